// SPDX-License-Identifier: GPL-3.0-or-later
#include "debugger/DebugTerminal.h"

#include "compiler/TerminalLauncher.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QFile>

#include <utility>

namespace {

// Waits for a starting debugging terminal without blocking: a timer looks for the name file at
// infoPath, takes the program's terminal and the window id from its first two lines, opens the end
// pipe and emits ready, or failed when that cannot be done. A non-empty m_infoPath means a
// terminal is open, and m_announced tells a ready one from one still starting. A terminal closed
// while starting moves to m_closing, which the same timer works through, so the timer runs until
// neither kind of waiting is left.
constexpr int pollMs = 5;
// A terminal emulator starts within a second or two; a slow machine gets more.
constexpr int patienceMs = 20000;

} // namespace

DebugTerminal::DebugTerminal(QObject *parent) : QObject(parent)
{
    m_poll.setInterval(pollMs);
    connect(&m_poll, &QTimer::timeout, this, &DebugTerminal::poll);
}

DebugTerminal::~DebugTerminal()
{
    close({});
}

void DebugTerminal::open(TerminalLauncher &launcher, const QString &infoPath, const QString &workingDirectory,
                         const QString &title)
{
    close({});
    QFile::remove(infoPath);
    // With Vornik's process, whose end the terminal watches until it has Vornik's end of its pipe.
    const ProgramStart start = launcher.startWaitMode(
        {QStringLiteral("--debug-terminal"), infoPath, QString::number(QCoreApplication::applicationPid())},
        workingDirectory, title);
    // failed is emitted inside this call, before m_infoPath is set, so isOpen() is already false
    // for its receiver.
    if (!start.started) {
        emit failed(start.lines);
        return;
    }
    m_infoPath = infoPath;
    m_windowId = 0;
    m_announced = false;
    m_waitedMs = 0;
    m_poll.start();
}

void DebugTerminal::poll()
{
    m_waitedMs += pollMs;
    // Terminals closed while they were starting close as soon as they are up.
    for (qsizetype i = m_closing.size() - 1; i >= 0; --i)
        if (QFile::exists(m_closing[i].first) || m_closing[i].second + patienceMs < m_waitedMs) {
            Platform::endDebugTerminal(m_closing[i].first, {});
            // The loop counts down, so a removal does not shift the entries still to be visited.
            m_closing.removeAt(i);
        }
    if (!m_infoPath.isEmpty() && !m_announced) {
        QFile info(m_infoPath);
        if (info.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> lines = info.readAll().split('\n');
            // A missing second line reads as empty and gives 0, the value for no known window.
            m_windowId = lines.value(1).trimmed().toULongLong();
            QString reason;
            m_endPipe = Platform::openDebugTerminalEnd(m_infoPath, reason);
            if (m_endPipe < 0) {
                // Cleared before the signal, so that a receiver may call open again.
                m_infoPath.clear();
                emit failed(QStringLiteral("Nie można połączyć się z terminalem debugowania: %1").arg(reason));
            } else {
                m_announced = true;
                emit ready(QString::fromLocal8Bit(lines.value(0).trimmed()));
            }
        } else if (m_waitedMs >= patienceMs) {
            m_infoPath.clear();
            emit failed(QStringLiteral("Terminal nie uruchomił trybu debugowania w ciągu %1 s.").arg(patienceMs / 1000));
        }
    }
    if (m_closing.isEmpty() && (m_infoPath.isEmpty() || m_announced))
        m_poll.stop();
}

void DebugTerminal::close(const QByteArray &message)
{
    if (m_infoPath.isEmpty())
        return;
    if (m_announced) {
        // The exchange leaves -1 behind, so the descriptor cannot be used a second time.
        Platform::sendDebugTerminalEnd(std::exchange(m_endPipe, -1), message);
    } else {
        m_closing.append({m_infoPath, m_waitedMs});
        m_poll.start();
    }
    m_infoPath.clear();
}
