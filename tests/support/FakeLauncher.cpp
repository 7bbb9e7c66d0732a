// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/FakeLauncher.h"

// Records each start and, by the mode in runs, runs the program to its end, leaves it running as a
// child, or does not run it. Both kinds of run merge error output into standard output and read
// input from the null device, so a program that waits for input meets its end at once.
ProgramStart FakeLauncher::start(const QString &program, const QString &workingDirectory, const QString &title)
{
    Started start{program, workingDirectory, title, nullptr};
    switch (runs) {
    case Runs::ToTheEnd:
        outputs << runToTheEnd(program, workingDirectory);
        break;
    case Runs::InBackground:
        start.process = std::make_unique<QProcess>();
        start.process->setProgram(program);
        start.process->setWorkingDirectory(workingDirectory);
        start.process->setProcessChannelMode(QProcess::MergedChannels);
        start.process->setStandardInputFile(QProcess::nullDevice());
        start.process->start();
        // A failed start returns before anything is recorded, so it takes no index in started or
        // output().
        if (!start.process->waitForStarted())
            return {false, start.process->errorString()};
        break;
    case Runs::Never:
        break;
    }
    started.push_back(std::move(start));
    return {true, {}};
}

// The report path is noted before the start, so it stays listed even when the start fails.
ProgramStart FakeLauncher::startReporting(const QString &program, const QString &workingDirectory,
                                          const QString &title, const QString &reportFile)
{
    reportFiles << reportFile;
    return start(program, workingDirectory, title);
}

// Problems come back as texts in angle brackets in place of the output.
QByteArray FakeLauncher::output(std::size_t n)
{
    if (n >= started.size())
        return "<not started>";
    if (!started[n].process)
        return "<not run in the background>";
    QProcess &process = *started[n].process;
    if (!process.waitForFinished(30000))
        return "<still running>";
    return process.readAll();
}

QByteArray runToTheEnd(const QString &program, const QString &folder)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, {});
    // Also false when the program could not be started; errorString() tells which.
    if (!process.waitForFinished(30000))
        return "<did not end: " + process.errorString().toUtf8() + ">";
    return process.readAll();
}
