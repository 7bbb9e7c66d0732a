// SPDX-License-Identifier: GPL-3.0-or-later
// What the output pane shows for a compiler run.
#pragma once

#include "compiler/CompilerMode.h"
#include "compiler/ConsoleCommandRunner.h"

#include <QByteArray>
#include <QString>

// The compiler's bytes decoded as UTF-8. A byte that is not part of valid UTF-8 is a byte of the
// document's own code page 852 text that the compiler quotes, and is shown as that letter.
QString decodeCompilerOutput(const QByteArray &output);

// What the shown text is made for: the compiler's messages in Polish (the kit's message file), and
// the program compiled, whose words name the types in them.
struct CompilerOutputWording {
    bool polish = false;
    QString programText;
    CompilerMode mode = CompilerMode::TurboPascal;
};

// The output pane's text after a compile: the decoded output, without the driver's line that names
// the work directory, and with the compiler's own words in Polish where its messages are. A
// compiler that did not start, or that failed (an exit code other than 0, or a crash) without
// writing anything, gives one line that says so; the empty text therefore means that the compile
// succeeded.
QString compilerOutputText(const ConsoleCommandResult &result, const CompilerOutputWording &wording = {});
