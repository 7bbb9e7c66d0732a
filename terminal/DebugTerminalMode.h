// SPDX-License-Identifier: GPL-3.0-or-later
// The run terminal's debugging mode, `vornik --debug-terminal <file>`: a terminal for a program
// that the debugger starts, relayed as the wait mode relays its program, until Vornik ends the
// session with its message.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <QString>

#include <optional>

// Makes the program's pseudo-terminal and names it in the file at infoPath, with a pipe beside it
// (infoPath + ".end") that takes Vornik's message (Platform::endDebugTerminal). On a terminal that
// speaks UTF-8 the program's code page 852 is relayed in UTF-8; otherwise every byte as it is; a
// backtrace's files by the names of the names file beside infoPath (ShownNames::takeBeside).
// Then shows the hold line and waits for Enter, or ends at once on an empty message; for the
// program's exit code it first writes the run's report (debugReportPath) as the wait mode does,
// from what the program printed. A session that ends without a message (Vornik is gone) holds
// with a line that says so, as it does when the process sessionPid (Vornik's, when above 0) ends.
// Returns 0, or 1 when the program's terminal cannot be made or named (said on standard error).
int debugTerminal(const char *infoPath, qint64 sessionPid);

// Where the debugging mode of infoPath writes the report of a program's exit.
QString debugReportPath(const QString &infoPath);

// Vornik's messages to the debugging mode: the hold line to show, or the exit code of the program,
// whose report and hold line the mode makes; an empty message closes the window.
QByteArray debugEndWithLine(const QByteArray &holdLine);
QByteArray debugEndWithExit(int exitCode);
struct DebugEndMessage {
    QByteArray holdLine;
    std::optional<int> exitCode;
};
DebugEndMessage readDebugEndMessage(const QByteArray &message);
