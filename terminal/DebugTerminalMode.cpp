// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/DebugTerminalMode.h"

#include "platform/Platform.h"
#include "terminal/CodePageRelay.h"
#include "terminal/RunHoldLine.h"
#include "terminal/RunReport.h"
#include "terminal/ShownNames.h"

#include <QFile>

#include <cstdio>

namespace {

// Runs the terminal of one debugging session and defines the short messages that end it.
// debugTerminal blocks in the relay while the last output gathers in an OutputTail, then acts on
// how the relay ended: a failure, no message, or a message that readDebugEndMessage takes apart.
// The debugEndWith functions build those messages with the same two prefixes that the reader looks
// for, so both sides must change together.
const char *failureText(Platform::DebugTerminalEnd::Failure failure)
{
    switch (failure) {
    case Platform::DebugTerminalEnd::Failure::Terminal:
        return "Nie można utworzyć terminala dla programu";
    case Platform::DebugTerminalEnd::Failure::EndPipe:
        return "Nie można utworzyć kanału zakończenia debugowania";
    case Platform::DebugTerminalEnd::Failure::Announce:
    case Platform::DebugTerminalEnd::Failure::None:
        break;
    }
    return "Nie można przekazać nazwy terminala";
}

const QByteArray exitPrefix = "exit=";
const QByteArray linePrefix = "line=";

} // namespace

QString debugReportPath(const QString &infoPath)
{
    return infoPath + QStringLiteral(".report");
}

QByteArray debugEndWithLine(const QByteArray &holdLine)
{
    // An empty hold line becomes an empty message rather than a bare "line=".
    return holdLine.isEmpty() ? QByteArray() : linePrefix + holdLine;
}

QByteArray debugEndWithExit(int exitCode)
{
    return exitPrefix + QByteArray::number(exitCode);
}

DebugEndMessage readDebugEndMessage(const QByteArray &message)
{
    // "exit=3" gives exitCode 3, and "exit=0" gives a set 0, which differs from no code. "exit=x"
    // or an unknown prefix leaves both fields empty, and debugTerminal then closes without
    // holding, as for an empty message.
    DebugEndMessage read;
    bool number = false;
    if (message.startsWith(exitPrefix)) {
        const int code = message.mid(exitPrefix.size()).toInt(&number);
        if (number)
            read.exitCode = code;
    } else if (message.startsWith(linePrefix)) {
        read.holdLine = message.mid(linePrefix.size());
    }
    return read;
}

int debugTerminal(const char *infoPath, qint64 sessionPid)
{
    const bool utf8 = Platform::terminalSpeaksUtf8();
    CodePageRelay relay(ShownNames::takeBeside(QFile::decodeName(infoPath)));
    OutputTail printed;
    // The call's functions refer to relay and printed, so both are declared before it and outlive
    // it.
    const Platform::DebugTerminalEnd end = Platform::relayDebugTerminal(
        infoPath, utf8 ? relay.translated() : relay.unchanged(), [&printed](QByteArrayView bytes) { printed.append(bytes); }, sessionPid);
    if (end.failure != Platform::DebugTerminalEnd::Failure::None) {
        std::fprintf(stderr, "%s: %s\n", failureText(end.failure), end.reason.constData());
        return 1;
    }
    // No message at all is not the same as an empty one: here the session is gone and the user is
    // told, while an empty message ends without a hold line.
    if (!end.message) {
        Platform::holdTerminal(debuggingGoneHoldLine());
        return 0;
    }
    const DebugEndMessage message = readDebugEndMessage(*end.message);
    if (message.exitCode) {
        // As the wait mode does: what the program printed tells a runtime error and its line.
        const RunReport report = exitReport(printed.bytes(), *message.exitCode);
        // Written before the hold, which lasts until Enter, so that the report does not wait for
        // the user to close the window.
        Platform::replaceFile(debugReportPath(QFile::decodeName(infoPath)), runReportText(report), false);
        Platform::holdTerminal(report.sentence.isEmpty() ? exitedHoldLine(*message.exitCode) : errorHoldLine(report.sentence));
    } else if (!message.holdLine.isEmpty()) {
        Platform::holdTerminal(message.holdLine);
    }
    // 0 whatever the program's own exit code was, unlike runAndWait, which returns it.
    return 0;
}
