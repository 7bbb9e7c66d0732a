// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a command on a pseudo-terminal that answers like a terminal emulator.
#include "tests/support/TerminalSession.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

// Byte strings that outlive the fork, since the child may not allocate.
struct CStrings {
    explicit CStrings(const QList<QByteArray> &strings) : bytes(strings)
    {
        // The non-const data() gives this struct its own copy of the bytes, and the pointers stay
        // good as long as `bytes` is left unchanged.
        for (QByteArray &string : bytes)
            pointers.push_back(string.data());
        // execve() finds the end of both lists by a null pointer.
        pointers.push_back(nullptr);
    }
    QList<QByteArray> bytes;
    std::vector<char *> pointers;
};

const QByteArray cursorPositionQuery = "\x1b[6n";

} // namespace

TerminalSession::TerminalSession(const QStringList &command, const Setup &setup)
{
    QList<QByteArray> arguments;
    for (const QString &argument : command)
        arguments << QFile::encodeName(argument);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!setup.locale.isEmpty())
        environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(setup.locale));
    environment.insert(QStringLiteral("TERM"), QStringLiteral("xterm"));
    QList<QByteArray> variables;
    for (const QString &variable : environment.toStringList())
        variables << variable.toLocal8Bit();
    CStrings argv(arguments), envp(variables);
    const QByteArray folder = QFile::encodeName(setup.workingDirectory);

    int slave = -1;
    winsize size{};
    size.ws_col = setup.columns;
    size.ws_row = setup.rows;
    if (::openpty(&m_master, &slave, nullptr, nullptr, &size) != 0)
        qFatal("cannot open a pseudo-terminal");
    termios settings{};
    ::tcgetattr(slave, &settings);
    // With IUTF8 the kernel's line editing erases a whole multi-byte character on backspace, not
    // just its last byte.
    settings.c_iflag |= IUTF8;
    ::tcsetattr(slave, TCSANOW, &settings);

    // The argument, environment and folder bytes are all built by now; the child just makes system
    // calls on them. It calls setsid() first, since only a session leader can take a controlling
    // terminal.
    m_pid = ::fork();
    if (m_pid == 0) {
        ::setsid();
        ::ioctl(slave, TIOCSCTTY, 0);
        ::dup2(slave, STDIN_FILENO);
        ::dup2(slave, STDOUT_FILENO);
        ::dup2(slave, STDERR_FILENO);
        ::close(slave);
        ::close(m_master);
        if (setup.interruptIgnored)
            ::signal(SIGINT, SIG_IGN);
        // An ignored signal and the signal mask both survive execve(), so the command starts with
        // them.
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGTERM);
        ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
        // execve() does not search PATH, so the command's first item must be a path. If either
        // call fails, the child ends with exit code 126, which waitForExit() reports within the
        // wait status.
        if (::chdir(folder.constData()) == 0)
            ::execve(argv.pointers[0], argv.pointers.data(), envp.pointers.data());
        ::_exit(126);
    }
    ::close(slave);
    if (m_pid < 0)
        qFatal("cannot fork");
}

TerminalSession::~TerminalSession()
{
    // waitForExit(0) collects a command that has already ended, so the kill goes to a process that
    // still runs.
    if (m_pid > 0 && !waitForExit(0)) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    ::close(m_master);
}

bool TerminalSession::readSome(int timeoutMs)
{
    pollfd polled{m_master, POLLIN, 0};
    if (m_ended || ::poll(&polled, 1, timeoutMs) <= 0)
        return false;
    char buffer[4096];
    const ssize_t got = ::read(m_master, buffer, sizeof buffer);
    // Reading fails with EIO once the last holder of the slave side is gone, which is why the
    // parent closed its own slave after the fork. An interrupted or empty read does not count as
    // the end.
    if (got <= 0) {
        // EIO: nothing holds the terminal any more.
        m_ended = got == 0 || (errno != EINTR && errno != EAGAIN);
        return false;
    }
    m_output.append(buffer, got);
    // A terminal answers each query; the cursor is said to stand in the top left corner.
    qsizetype query;
    while ((query = m_output.indexOf(cursorPositionQuery, m_scannedForQueries)) >= 0) {
        type("\x1b[1;1R");
        m_scannedForQueries = query + cursorPositionQuery.size();
    }
    // The last three bytes are looked at again, as a four-byte query may be split between reads:
    // after 10 bytes without a query the next search starts at 7. If a query ended at 10, the
    // position stays at 10 and it is not answered twice.
    m_scannedForQueries = qMax(m_scannedForQueries, m_output.size() - cursorPositionQuery.size() + 1);
    return true;
}

bool TerminalSession::waitForOutput(QByteArrayView text, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The search covers all output since the start, so text that came earlier satisfies the wait
    // at once. With a time of 0 nothing is read.
    while (!m_output.contains(text) && !m_ended && !deadline.hasExpired())
        readSome(int(qMax<qint64>(deadline.remainingTime(), 0)));
    return m_output.contains(text);
}

void TerminalSession::readFor(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!m_ended && !deadline.hasExpired())
        readSome(int(qMax<qint64>(deadline.remainingTime(), 0)));
}

void TerminalSession::type(QByteArrayView keys)
{
    if (::write(m_master, keys.data(), size_t(keys.size())) != keys.size())
        qFatal("cannot type into the pseudo-terminal");
}

void TerminalSession::resize(unsigned short columns, unsigned short rows)
{
    // When the size changes, the kernel sends SIGWINCH to the terminal's foreground process group.
    winsize size{};
    size.ws_col = columns;
    size.ws_row = rows;
    ::ioctl(m_master, TIOCSWINSZ, &size);
}

termios TerminalSession::settings() const
{
    // On Linux the master side reports the slave's settings, so this shows what the command has
    // made of them.
    termios settings{};
    ::tcgetattr(m_master, &settings);
    return settings;
}

std::optional<int> TerminalSession::waitForExit(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!m_status) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // A process can be collected just once, so the status is kept for later calls. The
            // output still in the terminal is then drained.
            m_status = status;
            while (readSome(0)) {
            }
            break;
        }
        if (deadline.hasExpired())
            return std::nullopt;
        // Reading while waiting keeps the command from blocking on a full terminal buffer. Once
        // the terminal has ended, readSome() returns at once, and the sleep keeps the loop from
        // spinning.
        if (!readSome(50) && m_ended)
            QThread::msleep(10);
    }
    return m_status;
}
