// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/RealProgram.h"

#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QtTest>

#include <csignal>

// Starts a program on a given X display and steers it from outside through short-lived xdotool
// processes. The constructor launches it and may wait for a window whose title matches; the id
// found there, or later by waitUntilShown(), is kept as text and passed along with typed text,
// keys and clicks. Until an id is found that text is empty, so input belongs after the window is
// shown. The destructor kills a program that still runs.
QString RealProgram::xdotool(const QByteArray &display, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromLatin1(display));
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("xdotool"), arguments);
    // The limit also bounds "search --sync", which blocks until a window matches: the constructor
    // gives up after 30 seconds with no window id.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

RealProgram::RealProgram(const TempProgramFolder &folder, const QByteArray &display, const QStringList &arguments,
                         const QStringList &wrapper, Wait wait)
    : m_display(display)
{
    const QString program = folder.filePath("vornik");
    // A program already in the folder is kept, so a second start from the same folder reuses the
    // first copy.
    if (!QFileInfo::exists(program) && !QFile::copy(QStringLiteral(VORNIK_PROGRAM_DIR "vornik"), program))
        qFatal("cannot copy the program");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromLatin1(display));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    if (wrapper.isEmpty()) {
        m_process.start(program, arguments);
    } else {
        // With the wrapper {"unshare", "--pid"}, unshare is started with "--pid", the program's
        // path and then its arguments. processId() and signal() then refer to the process started
        // for the wrapper.
        QStringList command = wrapper.mid(1);
        m_process.start(wrapper.first(), command << program << arguments);
    }
    // The search prints one id per line; of "123\n456" the first, "123", is kept.
    if (wait == Wait::ForWindow)
        m_window = xdotool(display, {"search", "--sync", "--onlyvisible", "--name", "^Vornik - "}).section('\n', 0, 0);
}

bool RealProgram::running()
{
    // A wait of no time notices a program that has ended meanwhile.
    return m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(0);
}

bool RealProgram::waitUntilShown(int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (m_window.isEmpty() && running() && waited.elapsed() < timeoutMs) {
        // Searches without --sync, so that the loop regains control and can notice an ended
        // program or the time limit.
        m_window = xdotool(m_display, {"search", "--onlyvisible", "--name", "^Vornik - "}).section('\n', 0, 0);
        if (m_window.isEmpty())
            QTest::qWait(50);
    }
    return !m_window.isEmpty();
}

RealProgram::~RealProgram()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

void RealProgram::type(const QString &text, int delayMs)
{
    xdotool(m_display, {"windowfocus", "--sync", m_window});
    xdotool(m_display, {"type", "--delay", QString::number(delayMs), text});
}

void RealProgram::key(const QString &keys)
{
    xdotool(m_display, {"windowfocus", "--sync", m_window});
    xdotool(m_display, {"key", keys});
}

void RealProgram::click(QPoint point)
{
    // With --window the point counts from the window's corner, not the screen's. One xdotool run
    // moves and clicks, in that order.
    xdotool(m_display, {"mousemove", "--sync", "--window", m_window, QString::number(point.x()),
                        QString::number(point.y()), "click", "1"});
}

void RealProgram::signal(int number)
{
    ::kill(pid_t(m_process.processId()), number);
}

bool RealProgram::waitForEnd(int timeoutMs)
{
    // The state is tested first because waitForFinished() returns false for a process that has
    // already ended.
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
}
