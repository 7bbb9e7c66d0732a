// SPDX-License-Identifier: GPL-3.0-or-later
// What the run terminal's two modes share on Linux (the wait mode and the debugging mode): this
// terminal's settings kept and put back, window-size changes read as data, and the relay between
// this terminal and the program's pseudo-terminal.
#pragma once

#include "platform/Platform.h"

#include <QByteArray>
#include <QByteArrayView>

#include <csignal>
#include <functional>
#include <termios.h>

// A terminal's settings as they were before the program, to be put back when it is over,
// whatever it left behind.
class TerminalSettings {
public:
    explicit TerminalSettings(int fd) : m_fd(fd), m_saved(::tcgetattr(fd, &m_settings) == 0) {}

    bool saved() const { return m_saved; }
    const termios &settings() const { return m_settings; }
    // The program's terminal starts as this one is, but holds single-byte characters: an erase
    // must not take a code page 852 letter for part of a UTF-8 sequence.
    termios programSettings() const;
    // Raw, so that every key reaches the program at once.
    void makeRaw() const;
    void restore() const
    {
        if (m_saved)
            ::tcsetattr(m_fd, TCSADRAIN, &m_settings);
    }

private:
    int m_fd;
    termios m_settings{};
    bool m_saved;
};

// While one lives, SIGWINCH is blocked and read as data from fd(), so that it takes its turn
// among the keys.
class ResizeSignal {
public:
    ResizeSignal();
    ~ResizeSignal();
    ResizeSignal(const ResizeSignal &) = delete;
    ResizeSignal &operator=(const ResizeSignal &) = delete;
    int fd() const { return m_fd; }

private:
    sigset_t m_usual{};
    int m_fd;
};

// Writes to this terminal; a write that fails is let go: the terminal is gone, and nobody is
// left to read it.
void showOnTerminal(QByteArrayView bytes);

// Passes bytes both ways between this terminal and the program's pseudo-terminal (master),
// through the translation, until the program and everything that shared its terminal are gone
// (reading it then fails with EIO, after all they wrote has been read: nothing is returned), or,
// given an end pipe, until a message ended by a NUL byte comes through it (what the program wrote
// before is shown first, and the message is returned without its NUL) or its last writer closes it
// without one, or, given sessionGone, once that descriptor (a process's pidfd) is readable (nothing
// is returned). Typed bytes the program's terminal cannot
// take yet wait, and this terminal is not read meanwhile. A window-size change (read from the
// resize signal's fd) is passed on before any key typed after it. printed, when set, sees each
// chunk of the program's output untranslated.
std::optional<QByteArray> relayTerminal(int master, const ResizeSignal &resized, const Platform::TerminalRelay &translation,
                         const std::function<void(QByteArrayView)> &printed, int endPipe = -1,
                                        int sessionGone = -1);
