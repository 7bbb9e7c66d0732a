// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/ConsoleCommandRunner.h"

#include "platform/Platform.h"

#include <QTimer>

ConsoleCommand::ConsoleCommand(QObject *parent) : QObject(parent)
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // QProcess would otherwise leave an open pipe there, and a program reading it would never end.
    m_process.setStandardInputFile(QProcess::nullDevice());
    Platform::prepareProcessGroup(m_process);
    connect(&m_process, &QProcess::readyReadStandardOutput, this,
            [this] { m_result.output += m_process.readAllStandardOutput(); });
    connect(&m_process, &QProcess::finished, this, [this] { end(); });
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || !m_running)
            return;
        m_result.failedToStart = true;
        m_result.startError = m_process.errorString();
        end();
    });
}

ConsoleCommand::~ConsoleCommand()
{
    disconnect(&m_process, nullptr, this, nullptr);
    stop();
}

void ConsoleCommand::start(const QString &program, const QStringList &arguments, const QString &workingDirectory)
{
    m_result = {};
    m_group = 0;
    m_running = true;
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    m_process.setWorkingDirectory(workingDirectory);
    m_process.start();
    m_group = Platform::startedProcessGroup(m_process);
}

void ConsoleCommand::stop()
{
    if (!m_running)
        return;
    m_result.stopped = true;
    Platform::killProcessGroup(m_group);
    // Before the child has made its group, the group is not there yet.
    m_process.kill();
}

void ConsoleCommand::end()
{
    if (!m_running)
        return;
    m_running = false;
    m_result.output += m_process.readAllStandardOutput();
    if (!m_result.failedToStart) {
        m_result.crashed = m_process.exitStatus() == QProcess::CrashExit;
        m_result.exitCode = m_process.exitCode();
    }
    // A program killed from outside leaves what it started: a compiler, a linker, maybe blocked.
    if (m_result.crashed)
        Platform::killProcessGroup(m_group);
    Platform::releaseProcessGroup(m_group);
    m_group = 0;
    // Queued: a failure to start may be told inside start().
    QTimer::singleShot(0, this, [this, result = m_result] { emit finished(result); });
}
