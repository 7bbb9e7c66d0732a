// SPDX-License-Identifier: GPL-3.0-or-later
// The language mode a compile starts in: Turbo Pascal's, the kit's default, or Free Pascal's own.
// A program's {$mode} directive overrides it, as the compiler reads the source after its options.
#pragma once

#include <QString>

enum class CompilerMode { TurboPascal, FreePascal, ObjectPascal };

// The compiler's name of the mode, as -M takes it and config.cfg keeps it: "tp", "fpc", "objfpc".
QString compilerModeName(CompilerMode mode);
// The mode of that name, in any case; Turbo Pascal's for any other.
CompilerMode compilerModeNamed(const QString &name);
// The command line's option: "-Mtp", "-Mfpc", "-Mobjfpc".
QString compilerModeArgument(CompilerMode mode);
