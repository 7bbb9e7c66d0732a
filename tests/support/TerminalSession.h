// SPDX-License-Identifier: GPL-3.0-or-later
// A command run as the only program of a pseudo-terminal, the way a terminal emulator runs it:
// its output is read, its cursor position queries answered, keys typed, the window resized.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <optional>
#include <sys/types.h>
#include <termios.h>

class TerminalSession {
public:
    struct Setup {
        // LC_ALL for the command; empty: the locale variables stay as they are.
        QByteArray locale = "C.UTF-8";
        QString workingDirectory;
        unsigned short columns = 80;
        unsigned short rows = 24;
        // The command starts with SIGINT ignored, as under a launcher that ignores it.
        bool interruptIgnored = false;
    };

    // Starts the command (program and arguments) as a session leader with the terminal as its
    // controlling one, cooked as a new UTF-8 terminal is (IUTF8 set). It starts with SIGTERM
    // blocked, so that what it starts shows whether it empties the mask.
    TerminalSession(const QStringList &command, const Setup &setup);
    ~TerminalSession();
    TerminalSession(const TerminalSession &) = delete;
    TerminalSession &operator=(const TerminalSession &) = delete;

    // Reads until the output holds text; false when it does not within the time.
    bool waitForOutput(QByteArrayView text, int timeoutMs = 20000);
    QByteArray output() const { return m_output; }
    // Reads and answers for a while, as a terminal does between two keys.
    void readFor(int ms);

    void type(QByteArrayView keys);
    void resize(unsigned short columns, unsigned short rows);
    termios settings() const;

    // Reads until the command has ended and gives its wait status; nothing when it runs on.
    std::optional<int> waitForExit(int timeoutMs = 20000);

private:
    // Reads what is there within the time; false once the terminal has no program left.
    bool readSome(int timeoutMs);

    int m_master = -1;
    pid_t m_pid = -1;
    std::optional<int> m_status;
    bool m_ended = false;
    QByteArray m_output;
    qsizetype m_scannedForQueries = 0;
};
