#include "terminal/RunAndWait.h"

#include "platform/Platform.h"
#include "terminal/RunHoldLine.h"
#include "terminal/TerminalCodePage.h"

namespace {

// What a shell gives for a command that could not be run.
constexpr int notStartedExitCode = 127;

QByteArray holdLine(const char *program, const Platform::ProgramEnd &end)
{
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

int runAndWait(const char *program)
{
    // Asked first: it takes the locale that the system's texts in the hold line are in.
    const bool utf8 = Platform::terminalSpeaksUtf8();
    Utf8ToDos852 typed;
    const Platform::TerminalRelay relay{[](QByteArrayView bytes) { return dos852ToUtf8(bytes); },
                                        [&typed](QByteArrayView chunk) { return typed.convert(chunk); }};
    const Platform::ProgramEnd end = Platform::runOnTerminal(program, utf8 ? &relay : nullptr);
    Platform::holdTerminal(holdLine(program, end));
    return exitCode(end);
}
