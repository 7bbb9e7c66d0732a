// SPDX-License-Identifier: GPL-3.0-or-later
#include "debugger/GdbSession.h"

#include "platform/Platform.h"

#include <QStandardPaths>

namespace {

// How long the debugger may take to exit once asked before it is killed.
constexpr int exitGraceMs = 1500;

} // namespace

GdbSession::GdbSession(QObject *parent) : QObject(parent)
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_exitDeadline.setSingleShot(true);
    m_exitDeadline.setInterval(exitGraceMs);
    connect(&m_exitDeadline, &QTimer::timeout, this, [this] { m_process.kill(); });
    connect(&m_process, &QProcess::readyRead, this, &GdbSession::readAvailable);
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only this error is passed on here: QProcess sends no finished when the start fails.
        if (error == QProcess::FailedToStart)
            emit failedToStart(m_process.errorString());
    });
    connect(&m_process, &QProcess::finished, this, [this] {
        m_exitDeadline.stop();
        m_replies.clear();
        // A debugger that died leaves its program to nobody: it must not run on.
        killProgram();
        emit finished();
    });
}

GdbSession::~GdbSession()
{
    // Nothing of the session may call back into an owner that is going.
    disconnect(&m_process, nullptr, this, nullptr);
    killProgram();
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

QString GdbSession::findDebugger()
{
    return QStandardPaths::findExecutable(QStringLiteral("gdb"));
}

void GdbSession::start(const QString &debugger, const QProcessEnvironment &environment)
{
    m_process.setProgram(debugger);
    // No init files: a user's .gdbinit could change what the answers look like.
    m_process.setArguments({QStringLiteral("--interpreter=mi3"), QStringLiteral("-q"), QStringLiteral("-nx")});
    m_process.setProcessEnvironment(environment);
    m_process.start();
}

// With token 7, -exec-run is written as 7-exec-run. A command without a reply gets a token too;
// handle finds nothing stored for its result and drops it.
void GdbSession::send(const QByteArray &command, Reply reply)
{
    const quint64 token = m_nextToken++;
    if (reply)
        m_replies.emplace(token, std::move(reply));
    m_process.write(QByteArray::number(token) + command + '\n');
}

void GdbSession::end()
{
    // No answer is waited for any more: what a reply would call (the variables' reader) may be
    // gone before this object is deleted.
    m_replies.clear();
    killProgram();
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.write("-gdb-exit\n");
    m_exitDeadline.start();
}

// The number is forgotten at once, so a second call cannot hit another process that has since been
// given it.
void GdbSession::killProgram()
{
    if (m_programPid > 0)
        Platform::killProcess(m_programPid);
    m_programPid = 0;
}

void GdbSession::readAvailable()
{
    m_partialLine += m_process.readAll();
    qsizetype start = 0;
    for (qsizetype end; (end = m_partialLine.indexOf('\n', start)) >= 0; start = end + 1) {
        const std::optional<MiRecord> record = parseMiRecord(QByteArrayView(m_partialLine).sliced(start, end - start));
        if (record)
            handle(*record);
    }
    m_partialLine.remove(0, start);
}

void GdbSession::handle(const MiRecord &record)
{
    switch (record.kind) {
    case MiRecord::Kind::Result:
        if (record.token) {
            const auto found = m_replies.find(*record.token);
            if (found != m_replies.end()) {
                // Taken out of the map before the call, so it runs at most once and stays alive
                // even if m_replies is changed or cleared meanwhile.
                const Reply reply = std::move(found->second);
                m_replies.erase(found);
                reply(record);
            }
        }
        return;
    case MiRecord::Kind::ExecAsync:
        if (record.className == "running") {
            // Set before the signal, so that its receivers already see the new state.
            m_programRunning = true;
            emit running();
        } else if (record.className == "stopped") {
            m_programRunning = false;
            emit stopped(record.results);
        }
        return;
    case MiRecord::Kind::NotifyAsync:
        if (record.className == "thread-group-started")
            m_programPid = record.results.string("pid").toLongLong();
        else if (record.className == "thread-group-exited")
            m_programPid = 0;
        return;
    case MiRecord::Kind::Console:
    case MiRecord::Kind::Target:
    case MiRecord::Kind::Log:
        emit streamText(record.kind, record.text);
        return;
    case MiRecord::Kind::StatusAsync:
    case MiRecord::Kind::Prompt:
        return;
    }
}
