// SPDX-License-Identifier: GPL-3.0-or-later
// The run terminal's system calls on Linux: the program on this terminal, or on a pseudo-terminal
// of its own relayed through the translations given, and the wait for Enter.
#include "platform/Platform.h"

#include "platform/TerminalRelayLinux.h"
#include "platform/WriteAllLinux.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <pty.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char **environ;

namespace {

// What a child that could not run the program exits with, as a shell's would; the errno that it
// sends beforehand is what counts.
constexpr int notStartedExitCode = 127;

// How the program ended: its wait status, or the errno that kept it from starting.
struct Outcome {
    int status = 0;
    int startError = 0;
};

int waitStatus(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Sets a signal's handler for a scope and puts the old one back.
class SignalHandler {
public:
    SignalHandler(int signal, void (*handler)(int)) : m_signal(signal)
    {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, &m_previous);
    }
    ~SignalHandler() { ::sigaction(m_signal, &m_previous, nullptr); }
    SignalHandler(const SignalHandler &) = delete;
    SignalHandler &operator=(const SignalHandler &) = delete;

private:
    int m_signal;
    struct sigaction m_previous {};
};

// Copies what the program writes to its standard error on to this one, showing it to printed,
// until the program and whatever shares that error output are gone.
void passErrorOutput(int errors, const std::function<void(QByteArrayView)> &printed)
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(errors, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        writeAll(STDERR_FILENO, buffer, got);
        printed(QByteArrayView(buffer, got));
    }
}

// On this terminal as it is, but for the standard error that passes through this process, since a
// runtime error's report is printed there. Ctrl+C and Ctrl+\ reach this process too, which must
// stay to hold the window; the program gets default handlers and an empty mask all the same.
Outcome runDirectly(const char *program, const TerminalSettings &terminal,
                    const std::function<void(QByteArrayView)> &printed)
{
    const SignalHandler keepOnInterrupt(SIGINT, SIG_IGN);
    const SignalHandler keepOnQuit(SIGQUIT, SIG_IGN);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signalSet;
    sigfillset(&signalSet);
    posix_spawnattr_setsigdefault(&attributes, &signalSet);
    sigemptyset(&signalSet);
    posix_spawnattr_setsigmask(&attributes, &signalSet);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    int errors[2];
    const bool passed = ::pipe2(errors, O_CLOEXEC) == 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (passed)
        posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    char *arguments[] = {const_cast<char *>(program), nullptr};
    pid_t pid = 0;
    Outcome outcome;
    outcome.startError = posix_spawn(&pid, program, &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (passed) {
        ::close(errors[1]);
        if (outcome.startError == 0)
            passErrorOutput(errors[0], printed);
        ::close(errors[0]);
    }
    if (outcome.startError == 0)
        outcome.status = waitStatus(pid);
    terminal.restore();
    return outcome;
}

// In the forked child: the program as a shell would start it, whatever this process's own
// handlers and mask are. A failed exec sends its errno through the pipe.
[[noreturn]] void execProgram(const char *program, int errorPipe)
{
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    char *arguments[] = {const_cast<char *>(program), nullptr};
    ::execv(program, arguments);
    const int error = errno;
    [[maybe_unused]] const ssize_t sent = ::write(errorPipe, &error, sizeof error);
    ::_exit(notStartedExitCode);
}

// The errno that a failed exec sent, or 0 once the pipe closes on a successful one.
int startError(int errorPipe)
{
    int error = 0;
    ssize_t got;
    while ((got = ::read(errorPipe, &error, sizeof error)) < 0 && errno == EINTR) {
    }
    return got == ssize_t(sizeof error) ? error : 0;
}

// On a pseudo-terminal of its own that starts with this terminal's settings and size, while
// this terminal is raw.
Outcome runThroughPseudoTerminal(const char *program, const TerminalSettings &terminal,
                                 const Platform::TerminalRelay &translation,
                                 const std::function<void(QByteArrayView)> &printed)
{
    termios settings = terminal.programSettings();
    winsize size{};
    const bool sized = ::ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0;
    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0)
        return {0, errno};

    const ResizeSignal resized;

    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, &settings, sized ? &size : nullptr);
    if (pid == 0) {
        ::close(errorPipe[0]);
        execProgram(program, errorPipe[1]);
    }
    const int forkError = errno;
    ::close(errorPipe[1]);
    Outcome outcome;
    outcome.startError = pid < 0 ? forkError : startError(errorPipe[0]);
    ::close(errorPipe[0]);
    if (pid > 0) {
        if (outcome.startError == 0) {
            terminal.makeRaw();
            relayTerminal(master, resized, translation, printed);
        }
        ::close(master);
        outcome.status = waitStatus(pid);
    }
    terminal.restore();
    return outcome;
}

Platform::ProgramEnd programEnd(const Outcome &outcome)
{
    using Kind = Platform::ProgramEnd::Kind;
    if (outcome.startError != 0)
        return {Kind::NotStarted, outcome.startError, {}, std::strerror(outcome.startError)};
    if (WIFSIGNALED(outcome.status)) {
        const int signal = WTERMSIG(outcome.status);
        const char *abbreviation = ::sigabbrev_np(signal);
        const QByteArray name = abbreviation ? QByteArray("SIG") + abbreviation : QByteArray::number(signal);
        return {Kind::Signalled, signal, name, ::strsignal(signal)};
    }
    return {Kind::Exited, WEXITSTATUS(outcome.status), {}, {}};
}

} // namespace

namespace Platform {

bool terminalSpeaksUtf8()
{
    std::setlocale(LC_ALL, "");
    return std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0 && ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
}

ProgramEnd runOnTerminal(const char *program, const TerminalRelay *relay,
                         const std::function<void(QByteArrayView)> &printed)
{
    // A parent that ignored SIGCHLD would leave no status to wait for.
    ::signal(SIGCHLD, SIG_DFL);
    const TerminalSettings terminal(STDIN_FILENO);
    return programEnd(relay && terminal.saved() ? runThroughPseudoTerminal(program, terminal, *relay, printed)
                                                : runDirectly(program, terminal, printed));
}

// Keys pressed while the program ran do not count. A program that ended by a signal may have left
// the terminal raw: a carriage return ends the wait too.
void holdTerminal(QByteArrayView line)
{
    if (::isatty(STDIN_FILENO))
        ::tcflush(STDIN_FILENO, TCIFLUSH);
    showOnTerminal("\n" + line.toByteArray());
    char key = 0;
    ssize_t got;
    do {
        got = ::read(STDIN_FILENO, &key, 1);
    } while ((got < 0 && errno == EINTR) || (got == 1 && key != '\n' && key != '\r'));
}

} // namespace Platform
