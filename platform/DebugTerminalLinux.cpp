// SPDX-License-Identifier: GPL-3.0-or-later
// The run terminal's debugging mode on Linux: a pseudo-terminal for the program that the debugger
// starts, relayed to this terminal until Vornik says the session is over; and what Vornik uses
// to end it and the program.
#include "platform/Platform.h"

#include "platform/TerminalRelayLinux.h"
#include "platform/WriteAllLinux.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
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
    const QByteArray temporary = QByteArray(infoPath) + ".tmp";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray line = QByteArray(ttyName) + '\n';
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

DebugTerminalEnd relayDebugTerminal(const char *infoPath, const TerminalRelay &relay)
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
    // Opened for reading and writing, so that it never reports an end while Vornik has not
    // opened it yet.
    const QByteArray endPath = endPipePath(infoPath);
    if (::mkfifo(endPath.constData(), 0600) != 0) {
        const DebugTerminalEnd end = failed(DebugTerminalEnd::Failure::EndPipe);
        closeTerminal();
        return end;
    }
    const int endPipe = ::open(endPath.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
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
    end.holdLine = relayTerminal(master, resized, relay, {}, endPipe);
    terminal.restore();
    closeTerminal();
    ::close(endPipe);
    ::unlink(endPath.constData());
    ::unlink(infoPath);
    return end;
}

QString endDebugTerminal(const QString &infoPath, const QByteArray &holdLine)
{
    const QByteArray path = QFile::encodeName(infoPath) + ".end";
    // Without blocking: a terminal that is gone has no reader, and the open fails at once.
    const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISFIFO(status.st_mode)) {
        ::close(fd);
        return QString::fromLocal8Bit(std::strerror(ENXIO));
    }
    const QByteArray message = holdLine + '\0';
    writeAll(fd, message.constData(), message.size());
    ::close(fd);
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

} // namespace Platform
