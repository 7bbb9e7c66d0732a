// SPDX-License-Identifier: GPL-3.0-or-later
// F9 against the same compiler started directly with posix_spawn on the same file and fpc.cfg,
// side by side in one run: F9 from the key press to the compiler's message painted in the output
// pane, the floor from the spawn to the compiler's end with its output read; the ratio is what the
// compile command adds around the compiler (goal: at most 1.03).
#include "app/MainWindow.h"
#include "bench/BenchRow.h"
#include "base/HandlerQueue.h"
#include "bench/PaintCounter.h"
#include "compiler/CompileFolders.h"
#include "editor/Editor.h"
#include "editor/OutputPane.h"
#include "platform/Platform.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/TestFiles.h"
#include "text/CodePage.h"
#include "workdir/WorkDirectory.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

const QByteArray helloWorld = "program hello;\r\nbegin\r\n  writeln('Hello, world');\r\nend.";

// A program of about `lines` lines: procedures with loops, conditions, strings and calls.
QByteArray longProgram(int lines)
{
    QByteArray text = "program dlugi;\r\nvar wynik: longint;\r\n";
    int procedures = 0;
    while (text.count('\n') < lines - 12) {
        const QByteArray n = QByteArray::number(++procedures);
        text += "procedure Oblicz" + n + "(ile: integer);\r\nvar i, suma: longint;\r\nbegin\r\n"
                "  suma := 0;\r\n  for i := 1 to ile do\r\n    if i mod 3 = 0 then\r\n"
                "      suma := suma + i * " + n + "\r\n    else\r\n      suma := suma - 1;\r\n"
                "  if suma > 1000 then\r\n    writeln('Wynik ', suma);\r\n  wynik := wynik + suma;\r\nend;\r\n\r\n";
    }
    text += "begin\r\n  wynik := 0;\r\n";
    for (int i = 1; i <= procedures; i += 97)
        text += "  Oblicz" + QByteArray::number(i) + "(10);\r\n";
    return text + "  writeln(wynik);\r\nend.";
}

// The compiler as a shell-less caller starts it: posix_spawn in the work directory, standard input
// the null device, standard output and error into one pipe read to its end. Returns the output.
QByteArray spawnCompiler(const std::vector<QByteArray> &command, const QByteArray &workDirectory)
{
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0)
        qFatal("pipe: %s", strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, workDirectory.constData());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    std::vector<char *> arguments;
    for (const QByteArray &argument : command)
        arguments.push_back(const_cast<char *>(argument.constData()));
    arguments.push_back(nullptr);
    pid_t child = 0;
    const int failure = posix_spawn(&child, command.front().constData(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (failure != 0)
        qFatal("cannot start %s: %s", command.front().constData(), strerror(failure));
    QByteArray bytes;
    char buffer[4096];
    for (ssize_t length; (length = ::read(output[0], buffer, sizeof buffer)) != 0;) {
        if (length > 0)
            bytes.append(buffer, length);
        else if (errno != EINTR)
            break;
    }
    ::close(output[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return bytes;
}

// Runs F9 in a window and the kit's compiler directly on a work directory of its own, side by
// side, `rounds` times each, and prints the medians and their ratio.
void compareF9WithTheCompiler(const char *name, const QByteArray &source, int rounds)
{
    TempProgramFolder folder;
    ScriptedPrompts prompts;
    MainWindow window(folder.path(), {}, prompts);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        qFatal("the main window did not become active");
    window.editor()->setEditorText(source);
    window.editor()->focus();
    QCoreApplication::processEvents();

    WorkDirectory direct;
    direct.create();
    direct.copyCompilerDriver(folder.path());
    direct.copyNativeCompiler(folder.path());
    direct.writeCompilerConfig(folder.path());
    const QString directSource = direct.filePath(QStringLiteral("source.pas"));
    writeFileBytes(directSource, ConvertCodePage(source, CodePage::Windows1250, CodePage::Dos852));
    const QByteArray compiler = QFile::encodeName(direct.filePath(Platform::compilerDriverName()));
    // The options F9 passes by default for an untitled document, so that both sides do the same work.
    const CompileOptions options = prepareCompile(direct, folder.path(), {}, true, {});
    std::vector<QByteArray> arguments = {compiler};
    for (const QString &argument : compilerArguments(options, directSource))
        arguments.push_back(QFile::encodeName(argument));
    const QByteArray workBytes = QFile::encodeName(direct.path());

    auto *painted = new PaintCounter(window.outputPane()->viewport());
    const auto timeF9 = [&] {
        window.outputPane()->clear();
        QCoreApplication::processEvents();
        painted->paints = 0;
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(window.editor()->widget(), Qt::Key_F9);
        // The message's repaint, as the event loop runs it once the compiler has ended.
        while (HandlerQueue::isWaiting() || painted->paints == 0)
            QCoreApplication::processEvents();
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        if (!window.outputPane()->text().startsWith(QStringLiteral("Program został")))
            qFatal("%s does not compile: %s", name, qPrintable(window.outputPane()->text()));
        return elapsed;
    };
    const auto timeCompilerAlone = [&] {
        QElapsedTimer timer;
        timer.start();
        const QByteArray output = spawnCompiler(arguments, workBytes);
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        if (!output.isEmpty())
            qFatal("%s does not compile: %s", name, output.constData());
        return elapsed;
    };
    // One round of each to warm the caches, then rounds in alternating order, so that neither
    // side always runs on the other's leftovers.
    timeF9();
    timeCompilerAlone();
    std::vector<double> f9, compilerAlone;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            f9.push_back(timeF9());
            compilerAlone.push_back(timeCompilerAlone());
        } else {
            compilerAlone.push_back(timeCompilerAlone());
            f9.push_back(timeF9());
        }
    }
    // Times are in milliseconds here, the row takes seconds.
    Bench::printTimeRow(std::string("F9 on ") + name + ", key to the message painted (vs fpc by posix_spawn)",
                        Bench::median(f9) / 1e3, Bench::median(compilerAlone) / 1e3, {Bench::Goal::AtMost, 1.03});
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // BENCH_ROUNDS changes the repetitions (for a profiler).
    const int rounds = qEnvironmentVariableIntValue("BENCH_ROUNDS");
    compareF9WithTheCompiler("hello world", helloWorld, rounds > 0 ? rounds : 41);
    compareF9WithTheCompiler("5,000-line program", longProgram(5000), rounds > 0 ? rounds : 15);
    return 0;
}
