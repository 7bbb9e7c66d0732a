// SPDX-License-Identifier: GPL-3.0-or-later
// Programs compiled with the kit, run on real test folders: verdicts and their lines as each test
// ends, the limits, files in and out, Polish letters, and no process left behind.
#include "compiler/ProgramTestRun.h"

#include "tests/support/EncodedText.h"
#include "tests/support/KitCompiler.h"
#include "tests/support/ProcessGroup.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// All nine Polish letters with marks, in both cases. The capital Ł stands last, so a copy without
// it differs from this text in its final letter only.
const QString polish = u"Zażółć gęślą jaźń ĄĘŚĆŻŹŃÓŁ"_qs;

// Each program's source, code page 852.
const std::pair<const char *, QByteArray> programs[] = {
    {"suma", "program suma;\r\nvar a, b: longint;\r\nbegin\r\n  readln(a, b);\r\n  writeln(a + b);\r\nend.\r\n"},
    {"echo", "program echo;\r\nvar s: string;\r\nbegin\r\n  while not eof do begin\r\n    readln(s);\r\n"
             "    writeln(s);\r\n  end;\r\nend.\r\n"},
    // Writes its process number where its argument says, starts a child, and both loop for ever.
    {"petla", "program petla;\r\nuses baseunix;\r\nvar f: text;\r\nbegin\r\n  assign(f, paramstr(1));\r\n"
              "  rewrite(f);\r\n  writeln(f, fpgetpid);\r\n  close(f);\r\n  fpfork;\r\n  while true do ;\r\nend.\r\n"},
    {"zakres", "program zakres;\r\n{$R+}\r\nvar t: array[1..3] of integer;\r\n  i: integer;\r\nbegin\r\n"
               "  i := 5;\r\n  t[i] := 1;\r\n  writeln(t[1]);\r\nend.\r\n"},
    {"pliki", "program pliki;\r\nvar we, wy: text;\r\n  a, b: longint;\r\nbegin\r\n  assign(we, 'dane.txt');\r\n"
              "  reset(we);\r\n  readln(we, a, b);\r\n  close(we);\r\n  assign(wy, 'wyniki.txt');\r\n  rewrite(wy);\r\n"
              "  writeln(wy, a + b);\r\n  writeln(wy, a * b);\r\n  close(wy);\r\nend.\r\n"},
    {"polski", "program polski;\r\nbegin\r\n  writeln('" + inCodePage(polish, CodePage::Dos852) + "');\r\nend.\r\n"},
    {"potop", "program potop;\r\nbegin\r\n  while true do\r\n    writeln('potop potop potop potop potop potop');\r\nend.\r\n"},
    {"duzyplik", "program duzyplik;\r\nvar f: text;\r\nbegin\r\n  assign(f, 'duzy.txt');\r\n  rewrite(f);\r\n"
                 "  while true do\r\n    writeln(f, 'wiersz wiersz wiersz wiersz wiersz');\r\nend.\r\n"},
    {"argumenty", "program argumenty;\r\nvar i: integer;\r\nbegin\r\n  for i := 1 to paramcount do\r\n"
                  "    writeln(paramstr(i));\r\nend.\r\n"},
};

// What a run reported through its signals. The counts start at -1, which no finished run gives, so
// a run whose finished signal never came can't be taken for one that passed 0 of 0.
struct RunOutcome {
    QStringList lines;
    int passed = -1;
    int total = -1;
    bool stopped = false;
};

} // namespace

// Each test lays a folder zadanie.testy under its own temporary folder, runs one of the programs
// compiled at the start on it, and compares the lines made from the testEnded results and the
// counts from finished. run() does this to the end of the run; the tests of stop() and of
// destruction build ProgramTestRun themselves, as they must act while a program still runs.
class TestProgramTestRun : public QObject {
    Q_OBJECT
private slots:
    // The programs are compiled once for the whole class, each to a file of its own name in
    // m_programs. compile() is expected to return no bytes, so a failure shows in the comparison
    // what came back, and Qt Test then runs none of the tests.
    void initTestCase()
    {
        QVERIFY(m_programs.isValid());
        for (const auto &[name, source] : programs)
            QCOMPARE(m_kit.compile(source, program(name)), QByteArray());
    }

    // A new folder for each test, as a leftover zadanie.testy would add its cases to the next
    // one's. The assignment deletes the folder of the test before.
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    // Qt Test calls this after each test, so every way a run can end is checked here: passed, over
    // a limit, stopped, destroyed or never started. The work directory is shared by all the runs,
    // so a folder left by one would show up here.
    void cleanup()
    {
        // Each test's folder goes with it.
        QCOMPARE(QDir(m_kit.work().path()).entryList({"test-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
    }

    void allPass()
    {
        // The three pairs differ in their line ends: LF, CRLF and none at all. The names keep
        // their leading zero in the lines, "test 01" and not "test 1".
        lay({{"01.in", "1 2\n"}, {"01.out", "3\n"}, {"02.in", "10 -4\r\n"}, {"02.out", "6\r\n"},
             {"10.in", "2000000000 0"}, {"10.out", "2000000000"}});
        const RunOutcome outcome = run("suma");
        QCOMPARE(outcome.lines.size(), 3);
        QVERIFY2(outcome.lines[0].startsWith("test 01: zaliczony ("), qPrintable(outcome.lines[0]));
        QVERIFY2(outcome.lines[1].startsWith("test 02: zaliczony ("), qPrintable(outcome.lines[1]));
        QVERIFY2(outcome.lines[2].startsWith("test 10: zaliczony ("), qPrintable(outcome.lines[2]));
        // The time has a decimal comma and two digits after it. The fixed 0 before the comma also
        // demands that the program end in under a second.
        QVERIFY(QRegularExpression("^test 01: zaliczony \\(0,\\d\\d s\\)$").match(outcome.lines[0]).hasMatch());
        QCOMPARE(outcome.passed, 3);
        QCOMPARE(outcome.total, 3);
        QVERIFY(!outcome.stopped);
    }

    void wrongAnswerSaysItsFirstDifferentLine()
    {
        // echo gives back its input, so the .in file is the program's answer. In test 1 the third
        // line is 12 against 11; in test 2 the output ends after x while y is still expected,
        // which is said as the end of the output and not as an empty line.
        lay({{"1.in", "a\nb\n12\nd\n"}, {"1.out", "a\nb\n11\nd\n"}, {"2.in", "x\n"}, {"2.out", "x\ny\n"}});
        const RunOutcome outcome = run("echo");
        QCOMPARE(outcome.lines, (QStringList{"test 1: zła odpowiedź — wiersz 3: oczekiwano „11”, jest „12”",
                                             "test 2: zła odpowiedź — wiersz 2: oczekiwano „y”, jest koniec wyjścia"}));
        QCOMPARE(outcome.passed, 0);
        QCOMPARE(outcome.total, 2);
    }

    // The time limit stops the program and the child it started; the next test still runs.
    void endlessLoopIsStoppedWithItsChildren()
    {
        // petla writes its process number to the path in its first argument, which is how the test
        // learns which processes to look for. encodeName gives the path as the file system's
        // bytes.
        const QString pidFile = m_folder->filePath("pid");
        // The limit file takes a decimal comma: 0,3 becomes 300 ms, which run() passes on from the
        // folder.
        lay({{"1.args", QFile::encodeName(pidFile)}, {"1.out", "nigdy\n"}, {"limit", "0,3"}});
        QElapsedTimer clock;
        clock.start();
        const RunOutcome outcome = run("petla");
        QCOMPARE(outcome.lines, QStringList{"test 1: przekroczony czas (0,3 s)"});
        // Far above the 0,3 s limit, to leave time for starting and ending the processes, yet
        // below the default limit of 5 s, so a limit file that was ignored would fail here.
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        // The program's process number serves as the number of its group, so this holds only while
        // the run starts each program as the leader of a new group; the forked child inherits it.
        // Text that is no number gives 0, and the check below keeps a missing file from passing as
        // an empty group.
        const qint64 group = readFileBytes(pidFile).trimmed().toLongLong();
        QVERIFY(group > 0);
        QTRY_COMPARE(runningProcessesOfGroup(group), QList<qint64>());
    }

    void runtimeErrorIsExplained()
    {
        lay({{"1.out", "0\n"}});
        QCOMPARE(run("zakres").lines, QStringList{"test 1: błąd wykonania 201: wartość poza zakresem (wiersz 7)"});
    }

    // An exam task: dane.txt copied into the folder where it runs, wyniki.txt compared.
    void filesInAndOut()
    {
        // There is no .out file, so only wyniki.txt decides. Test 1 gives 3+4=7 and 3*4=12 and
        // passes although its expected file has CRLF; test 2 gives 10 and 25, so its second line
        // differs from 26. Test 3 has no .files folder at all.
        lay({{"1.files/dane.txt", "3 4\r\n"}, {"1.expected/wyniki.txt", "7\r\n12\r\n"},
             {"2.files/dane.txt", "5 5\n"}, {"2.expected/wyniki.txt", "10\n26\n"},
             {"3.expected/wyniki.txt", "0\n"}});
        const RunOutcome outcome = run("pliki");
        QCOMPARE(outcome.lines.size(), 3);
        QVERIFY2(outcome.lines[0].startsWith("test 1: zaliczony"), qPrintable(outcome.lines[0]));
        QCOMPARE(outcome.lines[1], "test 2: zła odpowiedź — wyniki.txt, wiersz 2: oczekiwano „26”, jest „25”");
        // Without dane.txt the program stops at reset: test 2's folder, with its files, is not test 3's.
        QCOMPARE(outcome.lines[2], "test 3: błąd wykonania 2: nie znaleziono pliku (wiersz 6)");
        // The test folder's own files stay as they were.
        QCOMPARE(readFileBytes(m_folder->filePath("zadanie.testy/1.files/dane.txt")), QByteArray("3 4\r\n"));
        // The program writes wyniki.txt into its current folder, so the file would be here if it
        // had been run in 1.files itself and not in a copy.
        QVERIFY(!QFileInfo::exists(m_folder->filePath("zadanie.testy/1.files/wyniki.txt")));
    }

    void polishLettersInTheExpectedOutput_data()
    {
        // The same text in three encodings, with nothing in the file's name to tell them apart:
        // the encoding has to be found from the bytes.
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("code page 852") << inCodePage(polish + "\r\n", CodePage::Dos852);
        QTest::newRow("code page 1250") << inCodePage(polish + "\r\n", CodePage::Windows1250);
        QTest::newRow("UTF-8") << (polish + "\n").toUtf8();
    }
    void polishLettersInTheExpectedOutput()
    {
        QFETCH(QByteArray, expected);
        // Test 2 expects the text without its last letter. It must fail, and its line shows that
        // both the expected text and the program's code page 852 output are turned into proper
        // letters for the pane.
        lay({{"1.out", expected}, {"2.out", (u"Zażółć gęślą jaźń ĄĘŚĆŻŹŃÓ"_qs + "\n").toUtf8()}});
        const RunOutcome outcome = run("polski");
        QCOMPARE(outcome.lines.size(), 2);
        QVERIFY2(outcome.lines[0].startsWith("test 1: zaliczony"), qPrintable(outcome.lines[0]));
        QCOMPARE(outcome.lines[1], "test 2: zła odpowiedź — wiersz 1: oczekiwano „Zażółć gęślą jaźń ĄĘŚĆŻŹŃÓ”, jest „"
                                       + polish + "”");
    }

    // Input written in UTF-8 or code page 1250 reaches the program as code page 852, which it
    // writes back.
    void polishLettersInTheInput()
    {
        // Neither input is in code page 852, so each must be converted on its way in. The expected
        // file of test 2 has no line end, while echo writes one, and still passes.
        lay({{"1.in", (polish + "\n").toUtf8()}, {"1.out", (polish + "\n").toUtf8()},
             {"2.in", inCodePage(polish + "\r\n", CodePage::Windows1250)}, {"2.out", inCodePage(polish, CodePage::Dos852)}});
        QCOMPARE(run("echo").passed, 2);
    }

    void hundredTests()
    {
        // Enough tests to show their order: sorted as text, 10 would come straight after 1, and
        // the second line would be that of test 10.
        QList<std::pair<QString, QByteArray>> files;
        for (int i = 1; i <= 100; ++i) {
            const QByteArray line = "wiersz " + QByteArray::number(i) + '\n';
            files.append({QString::number(i) + ".in", line});
            // One wrong test in the middle, so a failure is seen to stop neither the tests after
            // it nor their counting.
            files.append({QString::number(i) + ".out", i == 57 ? QByteArray("inny\n") : line});
        }
        lay(files);
        const RunOutcome outcome = run("echo");
        QCOMPARE(outcome.lines.size(), 100);
        QCOMPARE(outcome.passed, 99);
        QCOMPARE(outcome.total, 100);
        for (int i = 1; i <= 100; ++i) {
            // The colon and space belong to the head: without them "test 1" would also match the
            // line of test 10 or 100.
            const QString head = QStringLiteral("test %1: ").arg(i);
            QVERIFY2(outcome.lines[i - 1].startsWith(head + (i == 57 ? "zła odpowiedź" : "zaliczony")),
                     qPrintable(outcome.lines[i - 1]));
        }
    }

    // A flood of output is stopped at the limit, and the test after it runs.
    void outputLimit()
    {
        // Both tests flood, so the second verdict proves that the run went on after the first.
        // There is no limit file, so the default limits hold.
        lay({{"1.out", "x\n"}, {"2.out", "x\n"}});
        QElapsedTimer clock;
        clock.start();
        const RunOutcome outcome = run("potop");
        QCOMPARE(outcome.lines, (QStringList{"test 1: przekroczony rozmiar wyjścia (10 MiB)",
                                             "test 2: przekroczony rozmiar wyjścia (10 MiB)"}));
        // Two floods together must end before the default time limit of a single test, 5 s.
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
    }

    void fileSizeLimit()
    {
        lay({{"1.expected/duzy.txt", "x\n"}});
        ProgramTestLimits limits;
        // outputBytes bounds the files a program writes as well as its output, and the line states
        // the limit in force: 1024 * 1024 bytes are 1 MiB.
        limits.outputBytes = 1024 * 1024;
        QCOMPARE(run("duzyplik", limits).lines, QStringList{"test 1: przekroczony rozmiar pliku (1 MiB)"});
    }

    void arguments()
    {
        // Quotes keep "dwa trzy" one argument, and the line end after it adds none. Test 2 has no
        // .args file, so the program writes nothing; its empty .out is an expectation of no
        // output, not a missing one.
        lay({{"1.args", "jeden \"dwa trzy\"\n"}, {"1.out", "jeden\ndwa trzy\n"}, {"2.out", ""}});
        QCOMPARE(run("argumenty").passed, 2);
    }

    void aProgramThatCannotStart()
    {
        lay({{"1.out", "3\n"}});
        // No program of this name is compiled in initTestCase, so the path leads to no file. The
        // test still gets its line, of which only the start is compared, as the reason comes from
        // the system.
        const RunOutcome outcome = run("brak");
        QCOMPARE(outcome.lines.size(), 1);
        QVERIFY2(outcome.lines[0].startsWith("test 1: nie można uruchomić programu: "), qPrintable(outcome.lines[0]));
        QCOMPARE(outcome.passed, 0);
    }

    // stop() ends the running test's processes at once; no verdict comes for it, nor a later test.
    void stopEndsTheRunningTest()
    {
        const QString pidFile = m_folder->filePath("pid");
        lay({{"1.args", QFile::encodeName(pidFile)}, {"1.out", "x\n"}, {"2.out", "x\n"}});
        const ProgramTestFolder tests = findProgramTests(m_folder->filePath("zadanie.pas"));
        // Built here and not through run(), which returns only after the end. The limits are the
        // defaults, as the folder's own time limit is not passed on.
        ProgramTestRun testRun(program("petla"), tests.cases, m_kit.work().path(), {}, Comparison::Judge);
        RunOutcome outcome;
        connect(&testRun, &ProgramTestRun::testEnded, this,
                [&](const ProgramTestResult &result) { outcome.lines << testResultLine(result, {}); });
        connect(&testRun, &ProgramTestRun::finished, this, [&](int passed, int total, bool stopped) {
            outcome = {outcome.lines, passed, total, stopped};
        });
        testRun.start();
        QVERIFY(testRun.isRunning());
        // The file exists from the program's rewrite on, before the number is in it, so the wait
        // is for a number above 0 and not for the file.
        QTRY_VERIFY(readFileBytes(pidFile).trimmed().toLongLong() > 0);
        const qint64 group = readFileBytes(pidFile).trimmed().toLongLong();
        // Two processes: the program and the child it forks after closing the file. Stopping
        // before the child exists would not show that stop() ends it too.
        QTRY_COMPARE(runningProcessesOfGroup(group).size(), 2);
        testRun.stop();
        // stop() returns before finished is emitted: total is still -1 here, and the signal comes
        // once the wait below lets the event loop run.
        QCOMPARE(outcome.total, -1);
        QTRY_VERIFY(outcome.stopped);
        QVERIFY(!testRun.isRunning());
        QCOMPARE(outcome.lines, QStringList());
        QCOMPARE(outcome.passed, 0);
        QTRY_COMPARE(runningProcessesOfGroup(group), QList<qint64>());
    }

    // A run destroyed while its test runs leaves no process behind either.
    void destroyedWhileRunning()
    {
        const QString pidFile = m_folder->filePath("pid");
        lay({{"1.args", QFile::encodeName(pidFile)}, {"1.out", "x\n"}});
        // Held by pointer so that the test picks the moment of destruction. stop() is not called:
        // the destructor alone must end both processes.
        auto testRun = std::make_unique<ProgramTestRun>(program("petla"),
                                                        findProgramTests(m_folder->filePath("zadanie.pas")).cases,
                                                        m_kit.work().path(), ProgramTestLimits{}, Comparison::Judge);
        testRun->start();
        QTRY_VERIFY(readFileBytes(pidFile).trimmed().toLongLong() > 0);
        const qint64 group = readFileBytes(pidFile).trimmed().toLongLong();
        testRun.reset();
        QTRY_COMPARE(runningProcessesOfGroup(group), QList<qint64>());
    }

private:
    // The one place that names a compiled program: initTestCase compiles to this path and the runs
    // start from it.
    QString program(const QString &name) const { return m_programs.filePath(name); }

    // Writes the test folder zadanie.testy beside zadanie.pas: each file by its path in it.
    void lay(const QList<std::pair<QString, QByteArray>> &files)
    {
        const QDir tests(m_folder->filePath("zadanie.testy"));
        for (const auto &[path, bytes] : files) {
            // The path may have a folder in it: for 1.files/dane.txt this makes
            // zadanie.testy/1.files. mkpath also succeeds when the folder is already there.
            tests.mkpath(QFileInfo(tests.filePath(path)).path());
            writeFileBytes(tests.filePath(path), bytes);
        }
    }

    // Runs the program on the tests beside zadanie.pas to their end; each result as its line.
    RunOutcome run(const QString &name, std::optional<ProgramTestLimits> limits = std::nullopt)
    {
        // The folder is found from the path of zadanie.pas alone; that file is never written.
        const ProgramTestFolder tests = findProgramTests(m_folder->filePath("zadanie.pas"));
        // Without limits from the caller, the folder's time limit is used with the default output
        // limit. Limits given by the caller are taken whole, and a limit file in the folder then
        // has no effect.
        ProgramTestLimits used = limits.value_or(ProgramTestLimits{});
        if (!limits)
            used.timeMs = tests.timeLimitMs;
        ProgramTestRun testRun(program(name), tests.cases, m_kit.work().path(), used, Comparison::Judge);
        RunOutcome outcome;
        QEventLoop loop;
        // The loop is the receiver of both connections. It is destroyed before outcome and
        // testRun, which ends the connections, so nothing testRun does in its destructor can reach
        // an outcome that is gone.
        connect(&testRun, &ProgramTestRun::testEnded, &loop,
                [&](const ProgramTestResult &result) { outcome.lines << testResultLine(result, testRun.limits()); });
        connect(&testRun, &ProgramTestRun::finished, &loop, [&](int passed, int total, bool stopped) {
            outcome.passed = passed;
            outcome.total = total;
            outcome.stopped = stopped;
            loop.quit();
        });
        // Ends the wait if finished never comes. The outcome then keeps its -1 counts, so the test
        // fails on them and doesn't hang.
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        // quit() does nothing before exec(), so finished has to come from the event loop and not
        // from within start(), even when the program can't be started; otherwise the wait would
        // last until the timer.
        testRun.start();
        loop.exec();
        return outcome;
    }

    // Lives as long as the class, unlike m_folder: the programs compiled at the start serve all
    // the tests.
    QTemporaryDir m_programs;
    KitCompiler m_kit;
    std::unique_ptr<QTemporaryDir> m_folder;
};

// No window is needed, but the run's signals, timers and the waits need the event loop of a
// QCoreApplication.
QTEST_GUILESS_MAIN(TestProgramTestRun)
#include "tst_programtestrun.moc"
