#include "compiler/ConsoleCommandRunner.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <deque>

namespace {

int runningCommands = 0;
std::deque<std::function<void()>> deferredWork;

void runDeferredWork()
{
    // A deferred function may itself run a command; whatever is left then waits for its end.
    while (!deferredWork.empty() && runningCommands == 0) {
        const std::function<void()> work = std::move(deferredWork.front());
        deferredWork.pop_front();
        work();
    }
}

class RunningCommand {
public:
    RunningCommand() { ++runningCommands; }
    ~RunningCommand()
    {
        // Posted, not called: the handler that ran the command finishes first.
        if (--runningCommands == 0 && !deferredWork.empty())
            QTimer::singleShot(0, runDeferredWork);
    }
    RunningCommand(const RunningCommand &) = delete;
    RunningCommand &operator=(const RunningCommand &) = delete;
};

} // namespace

ConsoleCommandResult RunConsoleCommand(const QString &program, const QStringList &arguments,
                                       const QString &workingDirectory)
{
    const RunningCommand running;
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

bool ConsoleCommand::isRunning()
{
    return runningCommands > 0;
}

void ConsoleCommand::whenIdle(std::function<void()> work)
{
    if (runningCommands == 0 && deferredWork.empty()) {
        work();
        return;
    }
    deferredWork.push_back(std::move(work));
}
