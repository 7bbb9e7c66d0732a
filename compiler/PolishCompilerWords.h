// SPDX-License-Identifier: GPL-3.0-or-later
// The compiler's own words inside its Polish messages. The message file gives the sentences, but
// the compiler's code fills in some of their values in English: the names of tokens in syntax errors
// ("identifier", "end of file", "const string") and of types ("Constant String", "SmallInt" for the
// student's integer). These turn into the Polish words, or into the type as the student wrote it.
#pragma once

#include "compiler/CompilerMode.h"

#include <QString>

// `output` with every quoted compiler word, „identifier NAME” … „end of file”, „Constant String”,
// „<enumeration type>”, in Polish (after „oczekiwano” in the genitive), and the types the
// compiler names by what they stand for in the program's mode (SmallInt, ShortString, LongWord)
// named as `programText` spells them (integer, string, cardinal) where it spells them so and never
// writes the compiler's name itself. The program's mode is the one its {$mode} directive names,
// else the one it was compiled in. Names the student wrote and each line's head `name(line,col)`
// stay as they are.
QString polishCompilerWords(const QString &output, const QString &programText,
                            CompilerMode compiledIn = CompilerMode::TurboPascal);

// `output` without the driver's last line of a failed compile, "Error: /path/ppcx64 returned an
// error exitcode", which names the work directory: dropped after the compiler's own line that the
// compile was stopped, else replaced by "Kompilacja nie powiodła się.".
QString withoutDriverExitLine(const QString &output);
