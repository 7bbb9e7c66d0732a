// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/CompilerMessageFields.h"

namespace {

const QString messagePrefix = QStringLiteral("source.pas(");

// The text up to, not including, the first `stop`; the whole text when there is none.
QString upTo(const QString &text, QChar stop)
{
    const qsizetype at = text.indexOf(stop);
    return at < 0 ? text : text.left(at);
}

} // namespace

std::optional<CompilerMessageFields> compilerMessageFields(const QString &firstLine)
{
    // What Free Pascal writes first when the failure lies in the source, line and column 1-based:
    //   source.pas(3,11) Error: Identifier not found "x"
    //   source.pas(4,3) Fatal: Syntax error, ";" expected but "identifier WRITELN" found
    // The message text may hold further commas and parentheses; only the first of each counts.
    if (!firstLine.startsWith(messagePrefix))
        return std::nullopt;
    CompilerMessageFields fields;
    fields.line = upTo(firstLine.mid(messagePrefix.size()), QLatin1Char(','));
    // Some messages carry a line and no column, and their line field is then no number:
    //   source.pas(5) Fatal: There were 1 errors compiling module, stopping
    const qsizetype comma = firstLine.indexOf(QLatin1Char(','));
    fields.column = upTo(comma < 0 ? firstLine : firstLine.mid(comma + 1), QLatin1Char(')'));
    return fields;
}
