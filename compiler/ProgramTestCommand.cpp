// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/ProgramTestCommand.h"

#include "compiler/ProgramTestCases.h"
#include "compiler/ProgramTestRun.h"
#include "editor/OutputPane.h"

#include <QFile>

// Carries one test command from the search for tests to the summary line. start finds the tests,
// says in the pane where they are and connects the run's signals to it; the run then reports
// through the event loop until its finished signal leads to finish, which schedules the deletion.
// The destructor removes the program's file, so the path without tests goes through finish too.
ProgramTestCommand::ProgramTestCommand(OutputPane &pane, const QString &program, QObject *parent)
    : QObject(parent), m_pane(pane), m_program(program)
{
}

ProgramTestCommand::~ProgramTestCommand()
{
    // The run ends its processes first: the program's file goes after them.
    delete m_run;
    QFile::remove(m_program);
}

ProgramTestCommand *ProgramTestCommand::start(OutputPane &pane, const QString &program, const QString &document,
                                              const QString &workFolder, QObject *parent)
{
    auto *command = new ProgramTestCommand(pane, program, parent);
    const ProgramTestFolder tests = document.isEmpty() ? ProgramTestFolder{} : findProgramTests(document);
    if (const std::optional<QString> none = noTestsLine(document, tests)) {
        pane.appendLine(*none);
        command->finish();
        return command;
    }
    pane.appendLine(testFolderLine(tests));
    ProgramTestLimits limits;
    limits.timeMs = tests.timeLimitMs;
    // Held from before the run starts until finish; with no tests it is never taken.
    command->m_busy.emplace();
    // Made without a parent: the destructor deletes it, which fixes the order against the file's
    // removal.
    command->m_run = new ProgramTestRun(program, tests.cases, workFolder, limits, Comparison::Judge);
    connect(command->m_run, &ProgramTestRun::testEnded, command, [command](const ProgramTestResult &result) {
        command->m_pane.appendLine(testResultLine(result, command->m_run->limits()));
    });
    connect(command->m_run, &ProgramTestRun::finished, command, [command](int passed, int total, bool stopped) {
        command->m_pane.appendLine(stopped ? testsStoppedLine() : testSummaryLine(passed, total));
        command->finish();
    });
    command->m_run->start();
    return command;
}

void ProgramTestCommand::stop()
{
    // Null when there were no tests to run.
    if (m_run)
        m_run->stop();
}

void ProgramTestCommand::finish()
{
    // Released here and not with the object, whose deletion waits for the event loop.
    m_busy.reset();
    // Posted: the run's signal that ended it returns first.
    deleteLater();
}
