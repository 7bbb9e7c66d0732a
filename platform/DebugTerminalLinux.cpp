// The run terminal's debugging mode on Linux: a pseudo-terminal for the program that the debugger
// starts, relayed to this terminal in UTF-8 until Vornik says the session is over, then the hold
// line; and what Vornik uses to end it and the program.
#include "platform/Platform.h"

#include "editor/TerminalCodePage.h"

#include <QFile>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

void writeAll(int fd, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        left -= written;
    }
}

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
    writeAll(fd, QByteArray(ttyName) + '\n');
    ::close(fd);
    return ::rename(temporary.constData(), infoPath) == 0;
}

// Relays until the end pipe brings its message, ended by a NUL byte: the hold line, or nothing
// for a window that closes at once. Typed keys the program's terminal cannot take yet wait.
QByteArray relay(int master, int endPipe, int resized, bool translate)
{
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    Utf8ToDos852 typed;
    QByteArray toProgram, message;
    bool inputOpen = true;
    char buffer[4096];
    const auto show = [&](QByteArrayView bytes) { writeAll(STDOUT_FILENO, translate ? dos852ToUtf8(bytes) : bytes.toByteArray()); };
    const auto passTyped = [&] {
        const ssize_t written = ::write(master, toProgram.constData(), size_t(toProgram.size()));
        if (written > 0)
            toProgram.remove(0, written);
        else if (written < 0 && errno != EAGAIN && errno != EINTR)
            toProgram.clear();
    };
    for (;;) {
        pollfd polled[4] = {{resized, POLLIN, 0},
                            {endPipe, POLLIN, 0},
                            {master, short(POLLIN | (toProgram.isEmpty() ? 0 : POLLOUT)), 0},
                            {STDIN_FILENO, POLLIN, 0}};
        const nfds_t count = inputOpen && toProgram.isEmpty() ? 4 : 3;
        if (::poll(polled, count, -1) < 0) {
            if (errno == EINTR)
                continue;
            return {};
        }
        if (polled[0].revents & POLLIN) {
            signalfd_siginfo signal;
            [[maybe_unused]] const ssize_t taken = ::read(resized, &signal, sizeof signal);
            winsize size{};
            if (::ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0)
                ::ioctl(master, TIOCSWINSZ, &size);
        }
        if (polled[2].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t got = ::read(master, buffer, sizeof buffer);
            if (got > 0)
                show(QByteArrayView(buffer, got));
        }
        if (polled[2].revents & POLLOUT)
            passTyped();
        if (count == 4 && (polled[3].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got > 0) {
                toProgram += translate ? typed.convert(QByteArrayView(buffer, got)) : QByteArray(buffer, got);
                passTyped();
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                inputOpen = false;
            }
        }
        if (polled[1].revents & POLLIN) {
            const ssize_t got = ::read(endPipe, buffer, sizeof buffer);
            if (got > 0)
                message += QByteArrayView(buffer, got);
            if (const qsizetype end = message.indexOf('\0'); end >= 0) {
                // What the program wrote before it ended is shown before the hold line.
                ssize_t left;
                while ((left = ::read(master, buffer, sizeof buffer)) > 0)
                    show(QByteArrayView(buffer, left));
                return message.first(end);
            }
        }
    }
}

void holdWindow(const QByteArray &line)
{
    if (::isatty(STDIN_FILENO))
        ::tcflush(STDIN_FILENO, TCIFLUSH);
    writeAll(STDOUT_FILENO, "\n" + line);
    char key = 0;
    ssize_t got;
    do {
        got = ::read(STDIN_FILENO, &key, 1);
    } while ((got < 0 && errno == EINTR) || (got == 1 && key != '\n' && key != '\r'));
}

} // namespace

namespace Platform {

int debugTerminal(const char *infoPath)
{
    std::setlocale(LC_ALL, "");
    const bool translate = std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
    termios outer{};
    const bool isTerminal = ::tcgetattr(STDIN_FILENO, &outer) == 0;
    // The program's terminal starts as this one is, but holds single-byte characters.
    termios settings = outer;
    settings.c_iflag &= ~tcflag_t(IUTF8);
    winsize size{};
    const bool sized = ::ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0;
    int master = -1, slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, isTerminal ? &settings : nullptr, sized ? &size : nullptr) != 0) {
        std::fprintf(stderr, "Nie można utworzyć terminala dla programu: %s\n", std::strerror(errno));
        return 1;
    }
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    // Opened for reading and writing, so that it never reports an end while Vornik has not
    // opened it yet.
    const QByteArray endPath = endPipePath(infoPath);
    if (::mkfifo(endPath.constData(), 0600) != 0) {
        std::fprintf(stderr, "Nie można utworzyć %s: %s\n", endPath.constData(), std::strerror(errno));
        return 1;
    }
    const int endPipe = ::open(endPath.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    sigset_t resize, usual;
    sigemptyset(&resize);
    sigaddset(&resize, SIGWINCH);
    ::sigprocmask(SIG_BLOCK, &resize, &usual);
    const int resized = ::signalfd(-1, &resize, SFD_CLOEXEC);
    if (endPipe < 0 || !announce(infoPath, name)) {
        std::fprintf(stderr, "Nie można przekazać nazwy terminala: %s\n", std::strerror(errno));
        ::unlink(endPath.constData());
        return 1;
    }
    if (isTerminal) {
        termios raw = outer;
        ::cfmakeraw(&raw);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    // The slave stays open here until the end: the program's terminal must not hang up between
    // the debugger's start and the program's, nor when the program ends.
    const QByteArray holdLine = relay(master, endPipe, resized, translate);
    if (isTerminal)
        ::tcsetattr(STDIN_FILENO, TCSADRAIN, &outer);
    ::close(slave);
    ::close(master);
    ::close(endPipe);
    ::close(resized);
    ::sigprocmask(SIG_SETMASK, &usual, nullptr);
    ::unlink(endPath.constData());
    ::unlink(infoPath);
    if (!holdLine.isEmpty())
        holdWindow(holdLine);
    return 0;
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
    writeAll(fd, holdLine + '\0');
    ::close(fd);
    return {};
}

void killProcess(qint64 pid)
{
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
}

} // namespace Platform
