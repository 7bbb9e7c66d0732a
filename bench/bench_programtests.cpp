// SPDX-License-Identifier: GPL-3.0-or-later
// 100 tests of a program that prints one line, run by the program tests' runner (each in a fresh
// folder, its output compared), against the same 100 processes run from a shell script, each with
// its input and output redirected, side by side in one run (goal: at most 1.2).
#include "bench/BenchRow.h"
#include "compiler/ProgramTestRun.h"
#include "tests/support/KitCompiler.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <vector>

namespace {

// Times two ways of running the same small compiled program over the same input files. main writes
// the numbered test files and a shell script with one line per test, and findProgramTests turns
// the files into the cases that runTests hands to the runner. Each round adds one time for the
// runner and one for the script, and the medians of the two make the printed row. A runner round
// in which a test does not pass ends the benchmark, so its time never reaches the row.
constexpr int testCount = 100;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

double runTests(const QString &program, const QList<ProgramTestCase> &cases, const QString &workFolder)
{
    ProgramTestRun testRun(program, cases, workFolder, {}, Comparison::Judge);
    QEventLoop loop;
    int passed = 0;
    // With the loop as context object the connection ends when the loop is destroyed, which
    // happens before testRun goes, so the lambda cannot run on dead locals.
    QObject::connect(&testRun, &ProgramTestRun::finished, &loop, [&](int count) {
        passed = count;
        loop.quit();
    });
    const double seconds = Bench::timed([&] {
        testRun.start();
        loop.exec();
    });
    if (passed != testCount)
        qFatal("%d of %d tests passed", passed, testCount);
    return seconds;
}

double runScript(const QString &script)
{
    return Bench::timed([&] {
        // execute gives a negative number when the shell cannot start or crashes, so the one
        // comparison covers that as well as a failing exit code.
        if (QProcess::execute(QStringLiteral("/bin/sh"), {script}) != 0)
            qFatal("the shell script failed");
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = qEnvironmentVariableIsSet("BENCH_ROUNDS") ? qEnvironmentVariableIntValue("BENCH_ROUNDS") : 11;
    KitCompiler kit;
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("zadanie"));
    // The compiler's output is the error signal here: empty means it compiled.
    if (const QByteArray output = kit.compile("program zadanie;\r\nbegin\r\n  writeln('wynik 42');\r\nend.\r\n", program);
        !output.isEmpty())
        qFatal("cannot compile: %s", output.constData());
    const QDir tests(folder.filePath(QStringLiteral("zadanie.testy")));
    tests.mkpath(QStringLiteral("."));
    // The shell's > creates a file but not its folder, so this one must exist before the script
    // runs.
    QDir(folder.path()).mkpath(QStringLiteral("wyniki"));
    QByteArray script = "cd '" + QFile::encodeName(folder.path()) + "' || exit 1\n";
    // For i = 7 this writes 7.in holding 7, 7.out holding the expected line, and a script line
    // that reads 7.in and writes wyniki/7.txt.
    for (int i = 1; i <= testCount; ++i) {
        const QByteArray name = QByteArray::number(i);
        writeFile(tests.filePath(QString::fromLatin1(name + ".in")), name + "\n");
        writeFile(tests.filePath(QString::fromLatin1(name + ".out")), "wynik 42\n");
        script += "./zadanie < zadanie.testy/" + name + ".in > wyniki/" + name + ".txt\n";
    }
    const QString scriptPath = folder.filePath(QStringLiteral("testy.sh"));
    writeFile(scriptPath, script);
    const QList<ProgramTestCase> cases = findProgramTests(folder.filePath(QStringLiteral("zadanie.pas"))).cases;
    if (cases.size() != testCount)
        qFatal("found %d tests", int(cases.size()));

    std::vector<double> runner, shell;
    // A first round of each warms the caches.
    runTests(program, cases, kit.work().path());
    runScript(scriptPath);
    for (int round = 0; round < rounds; ++round) {
        runner.push_back(runTests(program, cases, kit.work().path()));
        shell.push_back(runScript(scriptPath));
    }
    // Runner first, shell as the floor: 0.22 s against 0.20 s is a ratio of 1.1, within the goal.
    Bench::printTimeRow("100 tests of a one-line program (against a shell script running them)", Bench::median(runner),
                        Bench::median(shell), {Bench::Goal::AtMost, 1.2});
    return EXIT_SUCCESS;
}
