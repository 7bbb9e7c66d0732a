// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the debugger GDB through its machine interface: commands sent with tokens, answers
// read as they come and handed to the command that asked, the program's stops and runs as signals.
#pragma once

#include "debugger/MiRecord.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QTimer>

#include <functional>
#include <map>

class GdbSession : public QObject {
    Q_OBJECT
public:
    // Called with the command's result record: its class is done, running, error or exit.
    using Reply = std::function<void(const MiRecord &result)>;

    explicit GdbSession(QObject *parent = nullptr);
    // Ends the program and the debugger at once; nothing is left running.
    ~GdbSession() override;

    // The debugger on PATH by its absolute path; empty when none is installed.
    static QString findDebugger();

    // Starts the debugger (no shell, no init files) in its machine interface; failedToStart
    // follows when it cannot run. Commands sent before it has started wait for it.
    void start(const QString &debugger, const QProcessEnvironment &environment);
    // From start until finished.
    bool isActive() const { return m_process.state() != QProcess::NotRunning; }

    // Sends one command line (without token or line break); the reply, when given, is called with
    // its result record. Replies of a debugger that ends are never called.
    void send(const QByteArray &command, Reply reply = {});

    // The debugger's process while it runs, else 0.
    qint64 debuggerPid() const { return m_process.processId(); }
    // The program's process while the debugger runs it, else 0.
    qint64 programPid() const { return m_programPid; }
    // Whether the program runs (it was started or resumed and has not stopped since).
    bool programRunning() const { return m_programRunning; }

    // Ends the program at once and asks the debugger to exit, killing it when it has not done so
    // within a moment; finished follows.
    void end();

signals:
    void failedToStart(const QString &reason);
    // The program runs again (*running).
    void running();
    // The program stopped or ended (*stopped), with the record's results.
    void stopped(const MiValue &results);
    // What the debugger printed outside its records: console, target and log streams.
    void streamText(MiRecord::Kind kind, const QByteArray &text);
    // The debugger's process has ended.
    void finished();

private:
    void readAvailable();
    void handle(const MiRecord &record);
    void killProgram();

    QProcess m_process;
    QByteArray m_partialLine;
    quint64 m_nextToken = 1;
    std::map<quint64, Reply> m_replies;
    qint64 m_programPid = 0;
    bool m_programRunning = false;
    QTimer m_exitDeadline;
};
