// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a compiled program on its test cases one after another without waiting for it, and tells
// each test's verdict as it ends.
#pragma once

#include "compiler/JudgeComparison.h"
#include "compiler/ProgramTestCases.h"
#include "compiler/ProgramTestVerdict.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QProcess;
class QTemporaryDir;

// Each test runs in a fresh folder inside workFolder (removed after it), holding a copy of
// NAME.files, with NAME.in as its standard input (the null device without one), NAME.args as its
// arguments, no terminal, and the limits given: at the time limit, or once it has written more
// than the output limit, it is stopped; no file it writes grows past that limit either. A test's
// processes all end with it: the program and whatever it started. The window goes on meanwhile:
// nothing waits in an event loop of its own. Main thread only.
class ProgramTestRun : public QObject {
    Q_OBJECT
public:
    ProgramTestRun(QString program, QList<ProgramTestCase> cases, QString workFolder, ProgramTestLimits limits,
                   Comparison comparison, QObject *parent = nullptr);
    // A test still running is stopped, with every process it started.
    ~ProgramTestRun() override;

    // Starts the first test and returns at once; every signal follows from the event loop.
    void start();
    bool isRunning() const { return m_running; }
    // Ends the running test's processes at once; no verdict is told for it, and finished follows
    // with stopped set.
    void stop();

    const ProgramTestLimits &limits() const { return m_limits; }

signals:
    void testEnded(const ProgramTestResult &result);
    // After the last test's verdict, or after a stop.
    void finished(int passed, int total, bool stopped);

private:
    void startNext();
    void startTest(const ProgramTestCase &testCase);
    void readOutput();
    void readErrorOutput();
    void limitReached(bool time);
    void processEnded(const ProgramTestCase &testCase);
    void endTest(const ProgramTestResult &result);
    void endProcesses();

    const QString m_program;
    const QList<ProgramTestCase> m_cases;
    const QString m_workFolder;
    const ProgramTestLimits m_limits;
    const Comparison m_comparison;
    qsizetype m_next = 0;
    int m_passed = 0;
    bool m_running = false;
    bool m_stopped = false;

    // The running test's.
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QProcess> m_ended;
    std::unique_ptr<QTemporaryDir> m_folder;
    qint64 m_group = 0;
    ProgramRunEnd m_end;
    qint64 m_written = 0;
    QTimer m_timeLimit;
    QTimer m_step;
    QElapsedTimer m_clock;
};
