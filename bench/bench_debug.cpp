// SPDX-License-Identifier: GPL-3.0-or-later
// Debugging, timed on the real main window under a window manager with xterm as the run
// terminal: F8 from the key to the marker on the next line, against GDB's own step of the same
// line; and F8 with no session to the marker on the first line, against F9 and Ctrl+F9 to the
// program's first output.
#include "app/MainWindow.h"
#include "bench/BenchRow.h"
#include "debugger/DebugSession.h"
#include "debugger/GdbSession.h"
#include "editor/Editor.h"
#include "editor/LineMarkers.h"
#include "platform/Platform.h"
#include "tests/support/DocumentsFolder.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TempProgramFolder.h"
#include "workdir/WorkDirectory.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <vector>

namespace {

constexpr int patienceMs = 30000;

// A hello-size program of many one-line steps; its first output is a file in its folder.
QByteArray program(const QString &marker)
{
    QByteArray text = "program krok;\r\nvar i: integer; f: text;\r\nbegin\r\n"
                      "  assign(f, '" + marker.toUtf8() + "'); rewrite(f); close(f);\r\n"
                      "  writeln('Hello, world');\r\n";
    for (int line = 0; line < 60; ++line)
        text += "  i := " + QByteArray::number(line) + ";\r\n";
    return text + "end.\r\n";
}

bool waitFor(const std::function<bool()> &condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > patienceMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// The run terminal's wait modes that this benchmark started, ended so that their windows close.
void closeHoldingTerminals()
{
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> arguments = cmdline.readAll().split('\0');
        if (arguments.size() > 1 && arguments[0] == QFile::encodeName(QStringLiteral(VORNIK_PROGRAM_DIR "vornik"))
            && arguments[1].startsWith("--"))
            ::kill(pid_t(entry.toLongLong()), SIGTERM);
    }
}

class Window {
public:
    Window()
    {
        QFile::link(QStringLiteral(VORNIK_PROGRAM_DIR "vornik"), m_folder.filePath(QStringLiteral("vornik")));
        m_source = m_documents.write(QStringLiteral("krok.pas"), program(QStringLiteral("started")));
        m_window = std::make_unique<MainWindow>(m_folder.path(), QList<QByteArray>{QFile::encodeName(m_source)}, m_prompts);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qFatal("the window was not shown");
    }
    MainWindow &window() { return *m_window; }
    DebugSession &session() { return m_window->debugSession(); }
    QString started() const { return m_documents.path(QStringLiteral("started")); }
    QString folder() const { return m_folder.path(); }
    QString source() const { return m_source; }

private:
    TempProgramFolder m_folder;
    DocumentsFolder m_documents;
    ScriptedPrompts m_prompts;
    QString m_source;
    std::unique_ptr<MainWindow> m_window;
};

// From F8 to the marker, line after line; the floor is GDB's -exec-next from the command to its
// stop, on the same program compiled the same way.
void stepRow(int rounds)
{
    Window w;
    w.window().menu().stepOverAction->trigger();
    if (!waitFor([&] { return w.session().state() == DebugSession::State::Stopped; }))
        qFatal("no first stop");
    std::vector<double> vornik;
    for (int round = 0; round < rounds; ++round) {
        // As the student does: the variables of the stop are shown before the next key.
        QSignalSpy shown(&w.session(), &DebugSession::variablesShown);
        shown.wait(patienceMs);
        const int line = LineMarkers::currentLine(*w.window().editor());
        QElapsedTimer timer;
        timer.start();
        w.window().menu().stepOverAction->trigger();
        if (!waitFor([&] { return LineMarkers::currentLine(*w.window().editor()) == line + 1; }))
            qFatal("no stop after line %d", line);
        vornik.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    w.window().menu().stopAction->trigger();

    // The same steps asked of GDB alone.
    WorkDirectory work;
    work.create();
    work.copyCompilerDriver(w.folder());
    work.copyNativeCompiler(w.folder());
    work.writeCompilerConfig(w.folder());
    QFile::copy(w.source(), work.filePath(QStringLiteral("source.pas")));
    QProcess fpc;
    fpc.setWorkingDirectory(work.path());
    fpc.start(work.filePath(Platform::compilerDriverName()),
              {QStringLiteral("-g"), QStringLiteral("-gw3"), QStringLiteral("-O-"), work.filePath(QStringLiteral("source.pas"))});
    fpc.waitForFinished(patienceMs);
    GdbSession gdb;
    gdb.start(GdbSession::findDebugger(), QProcessEnvironment::systemEnvironment());
    gdb.send("-gdb-set mi-async on");
    gdb.send("-gdb-set startup-with-shell off");
    gdb.send("-environment-cd " + miQuoted(QFile::encodeName(QFileInfo(w.source()).absolutePath())));
    gdb.send("-file-exec-and-symbols " + miQuoted(QFile::encodeName(work.filePath(QStringLiteral("source")))));
    gdb.send("-inferior-tty-set /dev/null");
    gdb.send("-break-insert -t PASCALMAIN");
    int stops = 0;
    QObject::connect(&gdb, &GdbSession::stopped, [&] { ++stops; });
    gdb.send("-exec-run");
    waitFor([&] { return stops == 1; });
    std::vector<double> floor;
    for (int round = 0; round < rounds; ++round) {
        const int before = stops;
        QElapsedTimer timer;
        timer.start();
        gdb.send("-exec-next");
        waitFor([&] { return stops > before; });
        floor.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    // The goal is the 50 ms; the ratio's bound only guards against what Vornik adds growing.
    const double seconds = Bench::median(vornik);
    Bench::printTimeRow("F8 to the marker on the next line (vs GDB's own step)", seconds, Bench::median(floor),
                        {Bench::Goal::AtMost, 50, "and <= 50 ms", seconds <= 0.05});
}

// From F8 with no session to the marker on the first line, against F9 and then Ctrl+F9 until the
// program has written its first output.
void firstLineRow(int rounds)
{
    Window w;
    std::vector<double> vornik, floor;
    const auto debugToFirstLine = [&] {
        QElapsedTimer timer;
        timer.start();
        w.window().menu().stepOverAction->trigger();
        if (!waitFor([&] { return w.session().state() == DebugSession::State::Stopped; }))
            qFatal("no first stop");
        vornik.push_back(double(timer.nsecsElapsed()) / 1e9);
        w.window().menu().stopAction->trigger();
        waitFor([&] { return !w.session().isActive(); });
    };
    const auto compileAndRun = [&] {
        QFile::remove(w.started());
        QElapsedTimer timer;
        timer.start();
        w.window().menu().compileAction->trigger();
        w.window().menu().runAction->trigger();
        if (!waitFor([&] { return QFile::exists(w.started()); }))
            qFatal("the program never started");
        floor.push_back(double(timer.nsecsElapsed()) / 1e9);
        closeHoldingTerminals();
    };
    debugToFirstLine();
    compileAndRun();
    vornik.clear();
    floor.clear();
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            debugToFirstLine();
            compileAndRun();
        } else {
            compileAndRun();
            debugToFirstLine();
        }
    }
    Bench::printTimeRow("F8 with no session to the first line (vs F9 + Ctrl+F9 to the first output)",
                        Bench::median(vornik), Bench::median(floor), {Bench::Goal::AtMost, 2});
    closeHoldingTerminals();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (GdbSession::findDebugger().isEmpty()) {
        std::puts("ROW\tdebugging: gdb is not installed\t-\t-\t-\t-\tnot run");
        return 0;
    }
    stepRow(31);
    firstLineRow(7);
    return 0;
}
