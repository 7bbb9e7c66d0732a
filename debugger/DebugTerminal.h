// SPDX-License-Identifier: GPL-3.0-or-later
// The run terminal for a debugged program: the terminal's debugging mode makes the program's
// pseudo-terminal and names it in a file of the work directory, which is waited for without
// blocking; at the end it shows its hold line, or closes. Its end pipe is held open from then on,
// so that the message reaches it even when the work directory is gone, and Vornik's end (a kill
// included) closes it: the terminal then says that the session is gone.
#pragma once

#include <QObject>
#include <QList>
#include <QString>
#include <QTimer>

class TerminalLauncher;

class DebugTerminal : public QObject {
    Q_OBJECT
public:
    explicit DebugTerminal(QObject *parent = nullptr);
    // Closes a terminal still open, without a hold line.
    ~DebugTerminal() override;

    // Starts the terminal in workingDirectory with its name file at infoPath (which must not
    // exist), for the program of that title (programEnvironment); ready or failed follows. The launcher is used only during the call.
    void open(TerminalLauncher &launcher, const QString &infoPath, const QString &workingDirectory,
              const QString &title);
    // Ends the terminal's relay with the message (terminal/DebugTerminalMode.h): it shows a hold
    // line and waits for Enter, or closes at once on an empty message. One still starting is
    // closed once it is up, without a line. Nothing when it is not open.
    void close(const QByteArray &message);
    bool isOpen() const { return !m_infoPath.isEmpty(); }
    // The terminal's own window as the desktop knows it (an X window id), once ready; 0 when the
    // terminal gives none.
    quint64 windowId() const { return m_windowId; }

signals:
    // The program's terminal, e.g. "/dev/pts/3".
    void ready(const QString &ttyName);
    // Why the terminal cannot serve, in Polish, one line each.
    void failed(const QString &lines);

private:
    void poll();

    QString m_infoPath;
    int m_endPipe = -1;
    quint64 m_windowId = 0;
    QTimer m_poll;
    int m_waitedMs = 0;
    bool m_announced = false;
    // The name files of terminals closed while they were starting, with when that was.
    QList<std::pair<QString, int>> m_closing;
};
