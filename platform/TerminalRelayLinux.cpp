// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TerminalRelayLinux.h"

#include "platform/WriteAllLinux.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

// Bytes travel between this terminal and the program's through one poll loop, which also takes in
// window-size changes, the end message and the end of the session. The terminal's settings are
// read once and not altered here: the program's settings and the raw ones are both changed copies,
// so the originals stay fit to be put back. The resize signal has to exist before the loop starts,
// as the loop polls its descriptor. Output is shown as it comes, while keys may have to wait in a
// queue for the program.
termios TerminalSettings::programSettings() const
{
    termios settings = m_settings;
    settings.c_iflag &= ~tcflag_t(IUTF8);
    return settings;
}

void TerminalSettings::makeRaw() const
{
    termios raw = m_settings;
    ::cfmakeraw(&raw);
    ::tcsetattr(m_fd, TCSANOW, &raw);
}

ResizeSignal::ResizeSignal()
{
    sigset_t resize;
    sigemptyset(&resize);
    sigaddset(&resize, SIGWINCH);
    ::sigprocmask(SIG_BLOCK, &resize, &m_usual);
    // Only a blocked signal stays pending for this descriptor to read, so the mask is set first.
    // Programs started meanwhile inherit the mask, though exec closes the descriptor.
    m_fd = ::signalfd(-1, &resize, SFD_CLOEXEC);
}

// Puts back the whole earlier mask, not just SIGWINCH, so nested objects must end in reverse
// order.
ResizeSignal::~ResizeSignal()
{
    ::close(m_fd);
    ::sigprocmask(SIG_SETMASK, &m_usual, nullptr);
}

void showOnTerminal(QByteArrayView bytes)
{
    writeAll(STDOUT_FILENO, bytes.data(), bytes.size());
}

std::optional<QByteArray> relayTerminal(int master, const ResizeSignal &resized, const Platform::TerminalRelay &translation,
                         const std::function<void(QByteArrayView)> &printed, int endPipe,
                                        int sessionGone)
{
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    // toProgram holds translated keys the master has not taken yet; message gathers the end pipe's
    // bytes over several reads.
    QByteArray toProgram, message;
    bool inputOpen = true;
    char buffer[4096];
    const auto show = [&](QByteArrayView bytes) {
        showOnTerminal(translation.toTerminal(bytes));
        if (printed)
            printed(bytes);
    };
    // A write may take only a part: of 10 bytes with 4 taken, 6 stay for the next POLLOUT. On a
    // lasting error the queue is dropped, or POLLOUT would be asked for again and again; the
    // reading side decides when the relay ends.
    const auto passTyped = [&] {
        const ssize_t written = ::write(master, toProgram.constData(), size_t(toProgram.size()));
        if (written > 0)
            toProgram.remove(0, written);
        else if (written < 0 && errno != EAGAIN && errno != EINTR)
            toProgram.clear();
    };
    for (;;) {
        // poll passes over an entry whose descriptor is negative.
        const bool takeKeys = inputOpen && toProgram.isEmpty();
        // The checks below go by these positions. POLLOUT is asked for only while keys wait, since
        // a master with room would otherwise wake poll at once every time.
        pollfd polled[5] = {{resized.fd(), POLLIN, 0},
                            {master, short(POLLIN | (toProgram.isEmpty() ? 0 : POLLOUT)), 0},
                            {takeKeys ? STDIN_FILENO : -1, POLLIN, 0},
                            {endPipe, POLLIN, 0},
                            {sessionGone, POLLIN, 0}};
        if (::poll(polled, 5, -1) < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (polled[0].revents & POLLIN) {
            signalfd_siginfo signal;
            // Reading takes the pending signal away; left there, it would keep the descriptor
            // readable and poll would never sleep.
            [[maybe_unused]] const ssize_t taken = ::read(resized.fd(), &signal, sizeof signal);
            winsize size{};
            if (::ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0)
                ::ioctl(master, TIOCSWINSZ, &size); // the kernel sends the program SIGWINCH
        }
        if (polled[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t got = ::read(master, buffer, sizeof buffer);
            if (got > 0)
                show(QByteArrayView(buffer, got));
            else if (got == 0 || (errno != EINTR && errno != EAGAIN))
                return std::nullopt;
        }
        if (polled[1].revents & POLLOUT)
            passTyped();
        if (polled[2].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got > 0) {
                toProgram += translation.toProgram(QByteArrayView(buffer, got));
                passTyped();
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                // The end of input does not end the relay: the program's output is still shown,
                // and the closed input no longer wakes poll.
                inputOpen = false;
            }
        }
        // Looked at before the end pipe: when both are ready in one pass, nothing is returned and
        // the pipe is not read.
        if (polled[4].revents & (POLLIN | POLLHUP | POLLERR))
            return std::nullopt;
        if (polled[3].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t got = ::read(endPipe, buffer, sizeof buffer);
            if (got > 0)
                message += QByteArrayView(buffer, got);
            // A message may come in pieces: "ab", then "c" with the NUL, gives "abc". Bytes after
            // the NUL are dropped.
            const qsizetype end = message.indexOf('\0');
            // The writer gone without a whole message: Vornik has ended, or its session.
            if (end < 0 && got == 0)
                return std::nullopt;
            if (end >= 0) {
                ssize_t left;
                // Ends when the master has nothing more to give, because it was made non-blocking
                // above; a blocking read would wait here for a program that is still running but
                // silent.
                while ((left = ::read(master, buffer, sizeof buffer)) > 0)
                    show(QByteArrayView(buffer, left));
                return message.first(end);
            }
        }
    }
}
