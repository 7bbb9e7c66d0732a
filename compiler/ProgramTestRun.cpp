// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/ProgramTestRun.h"

#include "platform/Platform.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// What is kept of standard error: its end, where a runtime error reports itself.
constexpr qsizetype keptErrorOutput = 64 * 1024;

// Copies the files and folders inside `from` into the folder `to`; the reason of the first
// failure, or an empty text.
QString copyFolderContents(const QString &from, const QString &to)
{
    const QDir source(from), target(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        const QString copy = target.filePath(source.relativeFilePath(entry.filePath()));
        if (entry.isDir()) {
            if (!QDir().mkpath(copy))
                return QStringLiteral("nie można utworzyć folderu %1").arg(copy);
            continue;
        }
        QFile file(entry.filePath());
        if (!file.copy(copy))
            return QStringLiteral("nie można skopiować pliku %1: %2").arg(entry.fileName(), file.errorString());
    }
    return {};
}

// Whether the folder is still as it was made: an empty folder of this user's alone, no link.
bool isUntouched(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && !info.isSymLink()
        && info.permissions() == (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser)
        && QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

ProgramTestResult notRun(const ProgramTestCase &testCase, const QString &reason)
{
    ProgramTestResult result;
    result.name = testCase.name;
    result.verdict = ProgramTestResult::Verdict::NotRun;
    result.detail = reason;
    return result;
}

} // namespace

ProgramTestRun::ProgramTestRun(QString program, QList<ProgramTestCase> cases, QString workFolder,
                               ProgramTestLimits limits, Comparison comparison, QObject *parent)
    : QObject(parent), m_program(std::move(program)), m_cases(std::move(cases)), m_workFolder(std::move(workFolder)),
      m_limits(limits), m_comparison(comparison), m_timeLimit(this), m_step(this)
{
    m_timeLimit.setSingleShot(true);
    m_timeLimit.setTimerType(Qt::PreciseTimer);
    connect(&m_timeLimit, &QTimer::timeout, this, [this] { limitReached(true); });
    // Every step after the first goes through the event loop, so that no signal comes from
    // inside start() or stop(), and a stop between two tests ends the run once.
    m_step.setSingleShot(true);
    m_step.setInterval(0);
    connect(&m_step, &QTimer::timeout, this, &ProgramTestRun::startNext);
}

ProgramTestRun::~ProgramTestRun()
{
    if (m_process) {
        disconnect(m_process.get(), nullptr, this, nullptr);
        endProcesses();
        // Killed: it ends at once, before its folder goes.
        m_process->waitForFinished(5000);
    }
}

void ProgramTestRun::start()
{
    m_running = true;
    m_step.start();
}

void ProgramTestRun::stop()
{
    if (!m_running || m_stopped)
        return;
    m_stopped = true;
    if (m_process)
        endProcesses();
    else
        m_step.start();
}

void ProgramTestRun::startNext()
{
    if (m_stopped || m_next >= m_cases.size()) {
        m_folder.reset();
        m_running = false;
        emit finished(m_passed, int(m_cases.size()), m_stopped);
        return;
    }
    startTest(m_cases[m_next++]);
}

void ProgramTestRun::startTest(const ProgramTestCase &testCase)
{
    m_ended.reset();
    m_end = {};
    m_written = 0;
    if (!testCase.hasExpectation())
        return endTest(judgeTest(testCase, m_end, {}, m_comparison));
    if (!m_folder)
        m_folder = std::make_unique<QTemporaryDir>(m_workFolder + QStringLiteral("/test-XXXXXX"));
    if (!m_folder->isValid())
        return endTest(notRun(testCase, QStringLiteral("nie można utworzyć folderu testu: %1").arg(m_folder->errorString())));
    if (!testCase.filesFolder.isEmpty())
        if (const QString reason = copyFolderContents(testCase.filesFolder, m_folder->path()); !reason.isEmpty())
            return endTest(notRun(testCase, reason));
    QByteArray input;
    if (!testCase.inputFile.isEmpty())
        if (const QString reason = Platform::readRegularFile(testCase.inputFile, input); !reason.isEmpty())
            return endTest(notRun(testCase, QStringLiteral("nie można odczytać pliku %1.in: %2").arg(testCase.name, reason)));
    QStringList arguments;
    if (!testCase.argumentsFile.isEmpty()) {
        QByteArray text;
        if (const QString reason = Platform::readRegularFile(testCase.argumentsFile, text); !reason.isEmpty())
            return endTest(notRun(testCase, QStringLiteral("nie można odczytać pliku %1.args: %2").arg(testCase.name, reason)));
        arguments = testArgumentsFrom(text);
    }

    m_process = std::make_unique<QProcess>();
    QProcess &process = *m_process;
    process.setProgram(m_program);
    process.setArguments(arguments);
    process.setWorkingDirectory(m_folder->path());
    if (testCase.inputFile.isEmpty())
        process.setStandardInputFile(QProcess::nullDevice());
    process.setChildProcessModifier([limit = m_limits.outputBytes] { Platform::isolateTestedProgram(limit); });
    connect(&process, &QProcess::readyReadStandardOutput, this, &ProgramTestRun::readOutput);
    connect(&process, &QProcess::readyReadStandardError, this, &ProgramTestRun::readErrorOutput);
    connect(&process, &QProcess::finished, this, [this, testCase] { processEnded(testCase); });
    connect(&process, &QProcess::errorOccurred, this, [this, testCase](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        m_end.failedToStart = true;
        m_end.startError = m_process->errorString();
        processEnded(testCase);
    });
    m_clock.start();
    m_timeLimit.start(m_limits.timeMs);
    process.start();
    m_group = process.processId();
    if (!testCase.inputFile.isEmpty() && m_process) {
        m_process->write(programInputBytes(input));
        m_process->closeWriteChannel();
    }
}

void ProgramTestRun::readOutput()
{
    const QByteArray bytes = m_process->readAllStandardOutput();
    if (m_end.timedOut || m_end.outputLimited)
        return;
    m_written += bytes.size();
    m_end.output += bytes;
    if (m_written > m_limits.outputBytes)
        limitReached(false);
}

void ProgramTestRun::readErrorOutput()
{
    const QByteArray bytes = m_process->readAllStandardError();
    if (m_end.timedOut || m_end.outputLimited)
        return;
    m_written += bytes.size();
    m_end.errorOutput += bytes;
    if (m_end.errorOutput.size() > keptErrorOutput)
        m_end.errorOutput = m_end.errorOutput.right(keptErrorOutput);
    if (m_written > m_limits.outputBytes)
        limitReached(false);
}

void ProgramTestRun::limitReached(bool time)
{
    if (!m_process || m_end.timedOut || m_end.outputLimited)
        return;
    (time ? m_end.timedOut : m_end.outputLimited) = true;
    endProcesses();
}

void ProgramTestRun::processEnded(const ProgramTestCase &testCase)
{
    if (!m_process)
        return;
    m_timeLimit.stop();
    m_end.elapsedMs = m_clock.elapsed();
    if (!m_end.failedToStart) {
        readOutput();
        readErrorOutput();
        m_end.crashed = m_process->exitStatus() == QProcess::CrashExit;
        m_end.exitCode = m_process->exitCode();
        if (m_end.crashed) {
            m_end.signalName = Platform::signalName(m_end.exitCode);
            m_end.fileLimited = Platform::isFileSizeLimitSignal(m_end.exitCode);
        }
    }
    // What the program started and left running ends with it.
    Platform::killProcessGroup(m_group);
    m_group = 0;
    disconnect(m_process.get(), nullptr, this, nullptr);
    // This is the process's own signal: it is deleted later, at the next test or the run's end.
    m_ended = std::move(m_process);
    if (m_stopped) {
        m_step.start();
        return;
    }
    endTest(judgeTest(testCase, m_end, m_folder->path(), m_comparison));
}

void ProgramTestRun::endTest(const ProgramTestResult &result)
{
    // An empty folder as it was made is as fresh as a new one, and making and removing a folder
    // for each test takes longer than a short program's whole run on a busy disk.
    if (m_folder && !(m_folder->isValid() && isUntouched(m_folder->path())))
        m_folder.reset();
    if (result.passed())
        ++m_passed;
    emit testEnded(result);
    m_step.start();
}

void ProgramTestRun::endProcesses()
{
    Platform::killProcessGroup(m_group);
    // Before the child has made its session, the group is not there yet.
    m_process->kill();
}
