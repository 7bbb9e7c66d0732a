// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one console program without waiting for it, and hands over everything it wrote at its end.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

struct ConsoleCommandResult {
    QByteArray output;          // standard output and standard error merged in arrival order, whole
    int exitCode = 0;           // the program's exit code when it ended normally
    bool crashed = false;       // ended by a signal; exitCode then means nothing
    bool stopped = false;       // ended by stop(); crashed too
    bool failedToStart = false; // never ran; startError holds the system's reason
    QString startError;
};

// The window goes on while the program runs: nothing waits in a local event loop. Main thread only.
class ConsoleCommand : public QObject {
    Q_OBJECT
public:
    explicit ConsoleCommand(QObject *parent = nullptr);
    // A program still running is ended, with every process it started.
    ~ConsoleCommand() override;

    // Starts program with arguments (no shell: nothing is parsed or quoted) in workingDirectory,
    // with standard input the null device, in a process group of its own, and returns at once.
    // finished follows from the event loop, never from inside start(), also when it could not
    // start. Output that a child of the program writes after the program itself has ended is
    // not waited for; when the program is ended by a signal, what it started is ended too. One
    // program at a time.
    void start(const QString &program, const QStringList &arguments, const QString &workingDirectory);
    bool isRunning() const { return m_running; }
    // Ends the program and every process it started (a compiler waiting on a FIFO, its linker)
    // at once; finished follows with stopped set.
    void stop();

signals:
    void finished(const ConsoleCommandResult &result);

private:
    void end();

    QProcess m_process;
    ConsoleCommandResult m_result;
    qint64 m_group = 0;
    bool m_running = false;
};
