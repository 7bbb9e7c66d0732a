// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/ConsoleCommandRunner.h"

#include "base/HandlerQueue.h"

#include <QEventLoop>
#include <QProcess>

ConsoleCommandResult RunConsoleCommand(const QString &program, const QStringList &arguments,
                                       const QString &workingDirectory)
{
    const HandlerQueue::Busy waiting;
    ConsoleCommandResult result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // QProcess would otherwise leave an open pipe there, and a program reading it would never end.
    process.setStandardInputFile(QProcess::nullDevice());

    QEventLoop loop;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop,
                     [&] { result.output += process.readAllStandardOutput(); });
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start();
    if (!process.waitForStarted(-1)) {
        result.failedToStart = true;
        result.startError = process.errorString();
        return result;
    }
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    result.output += process.readAllStandardOutput();
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    return result;
}
