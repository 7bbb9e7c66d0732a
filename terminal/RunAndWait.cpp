// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/RunAndWait.h"

#include "platform/Platform.h"
#include "terminal/CodePageRelay.h"
#include "terminal/RunHoldLine.h"
#include "terminal/RunReport.h"

#include <QFile>

namespace {

// What a shell gives for a command that could not be run.
constexpr int notStartedExitCode = 127;

// What the program's end means, for the hold line and for Vornik.
RunReport reportOf(const Platform::ProgramEnd &end, const OutputTail &printed)
{
    switch (end.kind) {
    case Platform::ProgramEnd::Kind::NotStarted:
        return {};
    case Platform::ProgramEnd::Kind::Signalled:
        return signalReport(end.name);
    case Platform::ProgramEnd::Kind::Exited:
        break;
    }
    return exitReport(printed.bytes(), end.code);
}

QByteArray holdLine(const char *program, const Platform::ProgramEnd &end, const RunReport &report)
{
    if (!report.sentence.isEmpty())
        return errorHoldLine(report.sentence);
    switch (end.kind) {
    case Platform::ProgramEnd::Kind::NotStarted:
        return notStartedHoldLine(program, end.description);
    case Platform::ProgramEnd::Kind::Signalled:
        return signalledHoldLine(end.name, end.description);
    case Platform::ProgramEnd::Kind::Exited:
        break;
    }
    return exitedHoldLine(end.code);
}

int exitCode(const Platform::ProgramEnd &end)
{
    switch (end.kind) {
    case Platform::ProgramEnd::Kind::NotStarted:
        return notStartedExitCode;
    case Platform::ProgramEnd::Kind::Signalled:
        return 128 + end.code;
    case Platform::ProgramEnd::Kind::Exited:
        break;
    }
    return end.code;
}

} // namespace

int runAndWait(const char *program, const char *reportFile)
{
    // Asked first: it takes the locale that the system's texts in the hold line are in.
    const bool utf8 = Platform::terminalSpeaksUtf8();
    CodePageRelay relay(ShownNames::takeBeside(QFile::decodeName(program)));
    OutputTail printed;
    const Platform::ProgramEnd end = Platform::runOnTerminal(program, utf8 ? &relay.translated() : nullptr,
                                                             [&printed](QByteArrayView bytes) { printed.append(bytes); });
    const RunReport report = reportOf(end, printed);
    // Before the window waits: Vornik says it while the terminal still shows the program's end.
    // A report that cannot be written is not the program's fault; the hold line still says it all.
    if (reportFile)
        Platform::replaceFile(QFile::decodeName(reportFile), runReportText(report), false);
    Platform::holdTerminal(holdLine(program, end, report));
    return exitCode(end);
}
