// SPDX-License-Identifier: GPL-3.0-or-later
// The test command (Testuj) once its compile has succeeded: the compiled program run on the tests
// beside its document, each test's line in the output pane as it ends, the summary last.
#pragma once

#include "base/HandlerQueue.h"

#include <QObject>
#include <QString>

#include <optional>

class OutputPane;
class ProgramTestRun;

// Made for one run and deleted once it has ended; the queue of handlers (HandlerQueue) is busy
// meanwhile, so that a compile or a run pressed during the tests waits for them.
class ProgramTestCommand : public QObject {
    Q_OBJECT
public:
    // program is the compiled program, a file of the work directory's that is removed at the end;
    // document the compiled document's path, empty when it is untitled. Says in the pane where
    // the tests are or why there are none, and starts them.
    static ProgramTestCommand *start(OutputPane &pane, const QString &program, const QString &document,
                                     const QString &workFolder, QObject *parent);
    ~ProgramTestCommand() override;

    // Przerwij: ends the running test with its processes; the pane says so, and no test follows.
    void stop();

private:
    ProgramTestCommand(OutputPane &pane, const QString &program, QObject *parent);
    void finish();

    OutputPane &m_pane;
    const QString m_program;
    ProgramTestRun *m_run = nullptr;
    std::optional<HandlerQueue::Busy> m_busy;
};
