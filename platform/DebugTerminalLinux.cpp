// SPDX-License-Identifier: GPL-3.0-or-later
// The run terminal's debugging mode on Linux: a pseudo-terminal for the program that the debugger
// starts, relayed to this terminal until Vornik says the session is over; and what Vornik uses
// to end it and the program.
#include "platform/Platform.h"

#include "platform/TerminalRelayLinux.h"
#include "platform/WriteAllLinux.h"

#include <QFile>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

QByteArray endPipePath(const char *infoPath)
{
    return QByteArray(infoPath) + ".end";
}

// The terminal's name, written whole under a temporary name and renamed, so that Vornik never
// reads half of it.
bool announce(const char *infoPath, const char *ttyName)
{
    // X terminals name their window to the programs they run.
    const char *window = std::getenv("WINDOWID");
    const QByteArray temporary = QByteArray(infoPath) + ".tmp";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray line = QByteArray(ttyName) + '\n' + QByteArray(window ? window : "") + '\n';
    const int failure = writeAll(fd, line.constData(), line.size());
    ::close(fd);
    if (failure != 0) {
        errno = failure;
        return false;
    }
    return ::rename(temporary.constData(), infoPath) == 0;
}

Platform::DebugTerminalEnd failed(Platform::DebugTerminalEnd::Failure step)
{
    return {step, std::strerror(errno), {}};
}

} // namespace

namespace Platform {

DebugTerminalEnd relayDebugTerminal(const char *infoPath, const TerminalRelay &relay,
                                    const std::function<void(QByteArrayView)> &printed, qint64 sessionPid)
{
    const TerminalSettings terminal(STDIN_FILENO);
    termios settings = terminal.programSettings();
    winsize size{};
    const bool sized = ::ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0;
    int master = -1, slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, terminal.saved() ? &settings : nullptr, sized ? &size : nullptr) != 0)
        return failed(DebugTerminalEnd::Failure::Terminal);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    const auto closeTerminal = [&] {
        ::close(slave);
        ::close(master);
    };
    // Read only: once Vornik has opened it, its close (Vornik's end included) is the pipe's end.
    // Until then no end is reported, since the pipe has had no writer.
    const QByteArray endPath = endPipePath(infoPath);
    if (::mkfifo(endPath.constData(), 0600) != 0) {
        const DebugTerminalEnd end = failed(DebugTerminalEnd::Failure::EndPipe);
        closeTerminal();
        return end;
    }
    const int endPipe = ::open(endPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const ResizeSignal resized;
    if (endPipe < 0 || !announce(infoPath, name)) {
        const DebugTerminalEnd end = failed(DebugTerminalEnd::Failure::Announce);
        if (endPipe >= 0)
            ::close(endPipe);
        ::unlink(endPath.constData());
        closeTerminal();
        return end;
    }
    if (terminal.saved())
        terminal.makeRaw();
    // The slave stays open here until the end: the program's terminal must not hang up between
    // the debugger's start and the program's, nor when the program ends.
    DebugTerminalEnd end;
    // Readable once Vornik has ended, whoever its parent was: the terminal's is the emulator.
    const int vornik = sessionPid > 0 ? int(::syscall(SYS_pidfd_open, pid_t(sessionPid), 0)) : -1;
    end.message = relayTerminal(master, resized, relay, printed, endPipe, vornik);
    if (vornik >= 0)
        ::close(vornik);
    terminal.restore();
    closeTerminal();
    ::close(endPipe);
    ::unlink(endPath.constData());
    ::unlink(infoPath);
    return end;
}

int openDebugTerminalEnd(const QString &infoPath, QString &reason)
{
    const QByteArray path = QFile::encodeName(infoPath) + ".end";
    // Without blocking: a terminal that is gone has no reader, and the open fails at once.
    const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISFIFO(status.st_mode)) {
        ::close(fd);
        reason = QString::fromLocal8Bit(std::strerror(ENXIO));
        return -1;
    }
    return fd;
}

void sendDebugTerminalEnd(int endPipe, const QByteArray &message)
{
    if (endPipe < 0)
        return;
    const QByteArray whole = message + '\0';
    writeAll(endPipe, whole.constData(), whole.size());
    ::close(endPipe);
}

QString endDebugTerminal(const QString &infoPath, const QByteArray &message)
{
    QString reason;
    const int fd = openDebugTerminalEnd(infoPath, reason);
    if (fd < 0)
        return reason;
    sendDebugTerminalEnd(fd, message);
    return {};
}

void killProcess(qint64 pid)
{
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
}

void leadOwnProcessGroup()
{
    ::setpgid(0, 0);
}

void killProcessGroup(qint64 pid)
{
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
}

void prepareProcessGroup(QProcess &process)
{
    process.setChildProcessModifier([] { leadOwnProcessGroup(); });
}

qint64 startedProcessGroup(QProcess &process)
{
    return process.processId();
}

void releaseProcessGroup(qint64) {}

bool debuggerAvailable()
{
    return true;
}

} // namespace Platform
