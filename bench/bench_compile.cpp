// F9 against the same compiler run directly on the same file, side by side in one run: the time
// the compile command adds around the compiler, as a ratio (goal: at most 1.05).
#include "app/TmainForm.h"
#include "bench/BenchRow.h"
#include "compiler/CompileFolders.h"
#include "compiler/ConsoleCommandRunner.h"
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

#include <algorithm>
#include <cstdio>
#include <vector>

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

// Runs F9 in a window and the kit's compiler directly on a work directory of its own, side by
// side, `rounds` times each, and prints the medians and their ratio.
void compareF9WithTheCompiler(const char *name, const QByteArray &source, int rounds)
{
    TempProgramFolder folder;
    ScriptedPrompts prompts;
    TmainForm window(folder.path(), {}, prompts);
    window.show();
    window.edit()->setEditorText(source);

    WorkDirectory direct;
    direct.create();
    direct.copyCompilerDriver(folder.path());
    direct.copyNativeCompiler(folder.path());
    direct.writeCompilerConfig(folder.path());
    const QString directSource = direct.filePath(QStringLiteral("source.pas"));
    writeFileBytes(directSource, ConvertCodePage(source, CodePage::Windows1250, CodePage::Dos852));
    const QString compiler = direct.filePath(Platform::compilerDriverName());
    // The options F9 passes by default for an untitled document, so that both sides do the same work.
    const CompileOptions options = prepareCompile(direct, folder.path(), {}, true, {});

    const auto timeF9 = [&] {
        QElapsedTimer timer;
        timer.start();
        window.menu().Kompiluj1->trigger();
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        if (!window.memo()->text().startsWith(QStringLiteral("Program został")))
            qFatal("%s does not compile: %s", name, qPrintable(window.memo()->text()));
        return elapsed;
    };
    const auto timeCompilerAlone = [&] {
        QElapsedTimer timer;
        timer.start();
        const ConsoleCommandResult result = RunConsoleCommand(compiler, compilerArguments(options, directSource), direct.path());
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        if (!result.output.isEmpty())
            qFatal("%s does not compile: %s", name, result.output.constData());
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
    Bench::printTimeRow(std::string("F9 on ") + name + " (vs fpc directly)", Bench::median(f9) / 1e3,
                        Bench::median(compilerAlone) / 1e3, {Bench::Goal::AtMost, 1.05});
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    compareF9WithTheCompiler("hello world", helloWorld, 41);
    compareF9WithTheCompiler("5,000-line program", longProgram(5000), 15);
    return 0;
}
