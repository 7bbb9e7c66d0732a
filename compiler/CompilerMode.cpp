// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/CompilerMode.h"

#include <array>
#include <utility>

namespace {

// One table maps each mode to its compiler name and is searched in both directions, so a name
// written from a mode reads back as that mode; both searches fall back to Turbo Pascal when
// nothing matches.
const std::array<std::pair<CompilerMode, const char *>, 3> modeNames = {{
    {CompilerMode::TurboPascal, "tp"},
    {CompilerMode::FreePascal, "fpc"},
    {CompilerMode::ObjectPascal, "objfpc"},
}};

} // namespace

QString compilerModeName(CompilerMode mode)
{
    for (const auto &[known, name] : modeNames)
        if (known == mode)
            return QLatin1String(name);
    return QStringLiteral("tp");
}

CompilerMode compilerModeNamed(const QString &name)
{
    // Blanks around the name are dropped before the comparison, so " FPC " still gives FreePascal.
    for (const auto &[mode, known] : modeNames)
        if (name.trimmed().compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return mode;
    return CompilerMode::TurboPascal;
}

QString compilerModeArgument(CompilerMode mode)
{
    return QStringLiteral("-M") + compilerModeName(mode);
}
