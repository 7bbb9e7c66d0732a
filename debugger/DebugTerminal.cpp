#include "debugger/DebugTerminal.h"

#include "compiler/TerminalLauncher.h"
#include "platform/Platform.h"

#include <QFile>

namespace {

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

void DebugTerminal::open(TerminalLauncher &launcher, const QString &infoPath, const QString &workingDirectory)
{
    close({});
    QFile::remove(infoPath);
    const ProgramStart start = launcher.startWaitMode({QStringLiteral("--debug-terminal"), infoPath}, workingDirectory);
    if (!start.started) {
        emit failed(start.lines);
        return;
    }
    m_infoPath = infoPath;
    m_announced = false;
    m_waitedMs = 0;
    m_poll.start();
}

void DebugTerminal::poll()
{
    m_waitedMs += pollMs;
    QFile info(m_infoPath);
    if (info.open(QIODevice::ReadOnly)) {
        const QString tty = QString::fromLocal8Bit(info.readAll().trimmed());
        m_poll.stop();
        m_announced = true;
        emit ready(tty);
        return;
    }
    if (m_waitedMs >= patienceMs) {
        m_poll.stop();
        m_infoPath.clear();
        emit failed(QStringLiteral("Terminal nie uruchomił trybu debugowania w ciągu %1 s.").arg(patienceMs / 1000));
    }
}

void DebugTerminal::close(const QByteArray &holdLine)
{
    m_poll.stop();
    if (m_infoPath.isEmpty())
        return;
    if (m_announced)
        Platform::endDebugTerminal(m_infoPath, holdLine);
    m_infoPath.clear();
}
