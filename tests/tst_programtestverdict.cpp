// SPDX-License-Identifier: GPL-3.0-or-later
// A test's verdict from how its run ended and what it left, and the output pane's Polish lines.
#include "compiler/ProgramTestVerdict.h"

#include "tests/support/EncodedText.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// The test tables hold these two types as columns, which addColumn and QFETCH pass through Qt's
// metatypes. The macro must stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(ProgramRunEnd)
Q_DECLARE_METATYPE(ProgramTestResult)

namespace {

using Verdict = ProgramTestResult::Verdict;

// A run that ended by itself with this output. The limit flags and the exit code keep their
// defaults, so only the comparison can fail it.
ProgramRunEnd printed(const QByteArray &output, qint64 elapsedMs = 20)
{
    ProgramRunEnd end;
    end.output = output;
    end.elapsedMs = elapsedMs;
    return end;
}

// A run that ended with an exit code. errorOutput is where the Pascal runtime's report would be,
// from which the line of the error is read.
ProgramRunEnd exited(int code, const QByteArray &errorOutput = {})
{
    ProgramRunEnd end;
    end.exitCode = code;
    end.errorOutput = errorOutput;
    return end;
}

// A run ended by a signal: crashed is set and the name says by which; the exit code is left alone.
ProgramRunEnd signalled(const QByteArray &name)
{
    ProgramRunEnd end;
    end.crashed = true;
    end.signalName = name;
    return end;
}

// A result as testResultLine gets it, made without judging. The name is fixed, so every line
// expected from it starts with "test 03: ".
ProgramTestResult result(Verdict verdict, qint64 elapsedMs = 0, const QString &detail = {})
{
    ProgramTestResult made;
    made.name = QStringLiteral("03");
    made.verdict = verdict;
    made.elapsedMs = elapsedMs;
    made.detail = detail;
    return made;
}

// A wrong answer. Without a file the difference is in the program's output; with a file and no
// difference, the file itself is missing.
ProgramTestResult wrong(std::optional<LineDifference> difference, const QString &file = {})
{
    ProgramTestResult made = result(Verdict::WrongAnswer);
    made.difference = std::move(difference);
    made.file = file;
    return made;
}

} // namespace

// The path from a finished run to the pane, without starting a program. judgeTest takes a case, a
// ProgramRunEnd filled in by hand and the folder the program ran in, and gives a
// ProgramTestResult; testResultLine turns that into text. The two steps are tested apart, so most
// line tests start from results made by the helpers above. The folder and summary lines are
// checked on values alone.
class TestProgramTestVerdict : public QObject {
    Q_OBJECT
private slots:
    // Every test starts with a new folder holding the expected output 1, 12, 3 and an empty run
    // folder, where a program would leave its files. m_case outlives a test and only its name and
    // output file are set again here, so a test that sets another field must do it on a copy.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QDir(m_dir->path()).mkpath("run");
        writeFileBytes(m_dir->filePath("03.out"), "1\n12\n3\n");
        m_case.name = "03";
        m_case.outputFile = m_dir->filePath("03.out");
    }

    void verdictOfTheRun_data()
    {
        QTest::addColumn<ProgramRunEnd>("end");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("detail");
        // The output is right in this run and in the flood below, so the rows show that a limit is
        // judged before the output is compared.
        ProgramRunEnd timedOut = printed("1\n12\n3\n");
        timedOut.timedOut = true;
        ProgramRunEnd flood = printed("1\n12\n3\n");
        flood.outputLimited = true;
        // The system ends a program that writes too large a file with SIGXFSZ, so this run is also
        // a crashed one. fileLimited has to be looked at first, or the verdict would be a runtime
        // error.
        ProgramRunEnd bigFile = signalled("SIGXFSZ");
        bigFile.fileLimited = true;
        ProgramRunEnd notStarted;
        notStarted.failedToStart = true;
        notStarted.startError = "Permission denied";
        QTest::newRow("right") << printed("1\n12\n3\n") << int(Verdict::Passed) << "";
        // The judge's comparison overlooks spaces at a line's end, CRLF line ends and empty lines
        // after the last one.
        QTest::newRow("right as a judge compares") << printed("1  \r\n12\r\n3\r\n\r\n") << int(Verdict::Passed) << "";
        QTest::newRow("wrong") << printed("1\n11\n3\n") << int(Verdict::WrongAnswer) << "";
        QTest::newRow("time, even when the output was right") << timedOut << int(Verdict::TimeLimit) << "";
        QTest::newRow("output limit") << flood << int(Verdict::OutputLimit) << "";
        QTest::newRow("file limit") << bigFile << int(Verdict::FileLimit) << "";
        QTest::newRow("not started") << notStarted << int(Verdict::NotRun)
                                     << "nie można uruchomić programu: Permission denied";
        QTest::newRow("runtime error with its line")
            << exited(201, "Runtime error 201 at $0000000000401105\n  $0000000000401105  main,  line 7 of source.pas\n")
            << int(Verdict::RuntimeError) << "błąd wykonania 201: wartość poza zakresem (wiersz 7)";
        // Neither a known meaning nor a line in the report: the number stands alone, with no colon
        // and no empty brackets.
        QTest::newRow("runtime error of an unknown meaning")
            << exited(250, "Runtime error 250 at $0000000000401105\n") << int(Verdict::RuntimeError)
            << "błąd wykonania 250";
        // With nothing in the error output, the code is the program's own, as from halt(3), and is
        // not called a runtime error number.
        QTest::newRow("an exit code without a report")
            << exited(3) << int(Verdict::RuntimeError) << "błąd wykonania: program zakończył się kodem 3";
        // A fault's signal is explained in words with its name after them; a signal without such
        // words, as in the next row, is given by name only.
        QTest::newRow("a fault's signal") << signalled("SIGSEGV") << int(Verdict::RuntimeError)
                                          << "błąd wykonania: naruszenie ochrony pamięci (sygnał SIGSEGV)";
        QTest::newRow("another signal") << signalled("SIGTERM") << int(Verdict::RuntimeError)
                                        << "błąd wykonania: program przerwał sygnał SIGTERM";
    }
    void verdictOfTheRun()
    {
        QFETCH(ProgramRunEnd, end);
        QFETCH(int, verdict);
        QFETCH(QString, detail);
        const ProgramTestResult judged = judgeTest(m_case, end, m_dir->filePath("run"), Comparison::Judge);
        // Verdicts are compared as int, as the table's column is, so a failure prints both
        // numbers.
        QCOMPARE(int(judged.verdict), verdict);
        QCOMPARE(judged.detail, detail);
        QCOMPARE(judged.name, QStringLiteral("03"));
    }

    void wrongAnswerSaysTheFirstDifferentLine()
    {
        const ProgramTestResult judged = judgeTest(m_case, printed("1\n11\n4\n"), m_dir->filePath("run"), Comparison::Judge);
        // The fields are the line counted from 1, the expected text and the text found. If there
        // were no difference, value_or would give an empty one, which fails the comparison without
        // reading an empty optional.
        QCOMPARE(judged.difference.value_or(LineDifference{}), (LineDifference{2, "12", "11"}));
        QVERIFY(judged.file.isEmpty());
    }

    void exactComparison()
    {
        // No run folder is given here: the case has no expected folder, so no file is looked for
        // in it.
        QCOMPARE(int(judgeTest(m_case, printed("1\n12\n3\n"), {}, Comparison::Exact).verdict), int(Verdict::Passed));
        // The space after 12 is a difference here, though the judge's comparison would let it
        // pass, and it is kept in the reported text.
        const ProgramTestResult judged = judgeTest(m_case, printed("1\n12 \n3\n"), {}, Comparison::Exact);
        QCOMPARE(judged.difference.value_or(LineDifference{}), (LineDifference{2, "12", "12 "}));
    }

    // The files the program must leave, compared as its output is; one it did not leave is said.
    void expectedFiles_data()
    {
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        // An entry is a path and the file's content after the first "="; a path that ends in "/"
        // makes a folder. A line of 0 means that no line is reported.
        QTest::newRow("all right") << QStringList{"wyniki.txt=5\r\n", "pod/b.txt=b\n"} << true << "" << 0;
        QTest::newRow("one missing") << QStringList{"wyniki.txt=5\n"} << false << "pod/b.txt" << 0;
        // A folder named pod/b.txt exists, but it is no file, so the result is the same as for a
        // missing one.
        QTest::newRow("a folder in its place") << QStringList{"wyniki.txt=5\n", "pod/b.txt/"} << false << "pod/b.txt" << 0;
        QTest::newRow("one different")
            << QStringList{"wyniki.txt=5\n6\n", "pod/b.txt=b\n"} << false << "wyniki.txt" << 2;
        // Only the expected files are looked up, so inny.txt is never compared. b.txt without its
        // line end still passes.
        QTest::newRow("more files left do not matter")
            << QStringList{"wyniki.txt=5\n", "pod/b.txt=b", "inny.txt=x"} << true << "" << 0;
    }
    void expectedFiles()
    {
        QFETCH(QStringList, left);
        QFETCH(bool, passed);
        QFETCH(QString, file);
        QFETCH(int, line);
        const QDir dir(m_dir->path());
        dir.mkpath("03.expected/pod");
        writeFileBytes(dir.filePath("03.expected/wyniki.txt"), "5\n");
        writeFileBytes(dir.filePath("03.expected/pod/b.txt"), "b\n");
        for (const QString &entry : left) {
            // section() with 0, 0 gives the text before the first "=", or the whole entry when it
            // has none, as the folder's entry does.
            const QString path = dir.filePath("run/" + entry.section('=', 0, 0));
            if (path.endsWith('/')) {
                dir.mkpath(path);
                continue;
            }
            dir.mkpath(QFileInfo(path).absolutePath());
            // All that follows the first "=", so the content may hold more of them.
            writeFileBytes(path, entry.section('=', 1).toUtf8());
        }
        ProgramTestCase testCase = m_case;
        // Without an output file the printed text is not compared: "whatever" must not fail the
        // rows that pass.
        testCase.outputFile.clear();
        testCase.expectedFolder = dir.filePath("03.expected");
        const ProgramTestResult judged = judgeTest(testCase, printed("whatever"), dir.filePath("run"), Comparison::Judge);
        QCOMPARE(judged.passed(), passed);
        QCOMPARE(judged.file, file);
        // A missing file gives no difference, so 0 stands for it, as in the table.
        QCOMPARE(judged.difference ? judged.difference->line : 0, line);
    }

    void aCaseWithNothingToCompare()
    {
        ProgramTestCase testCase;
        testCase.name = "07";
        // The input file is only named and never written: judging doesn't read it. With neither an
        // output file nor an expected folder there is nothing to pass or fail by, which is a
        // verdict of its own.
        testCase.inputFile = m_dir->filePath("07.in");
        const ProgramTestResult judged = judgeTest(testCase, printed("1"), {}, Comparison::Judge);
        QCOMPARE(int(judged.verdict), int(Verdict::NoExpectation));
        QCOMPARE(testResultLine(judged, {}), QStringLiteral("test 07: brak pliku 07.out ani folderu 07.expected"));
    }

    void anExpectedFileThatCannotBeRead()
    {
        // The file is named in the case but isn't on the disk. The program did run, yet the
        // verdict is NotRun and not a wrong answer, as there was nothing to hold its output
        // against.
        m_case.outputFile = m_dir->filePath("brak.out");
        const ProgramTestResult judged = judgeTest(m_case, printed("1"), {}, Comparison::Judge);
        QCOMPARE(int(judged.verdict), int(Verdict::NotRun));
        // The line names the file without its folder. Only the start is compared, as the reason
        // after it comes from the system.
        QVERIFY2(judged.detail.startsWith("nie można odczytać pliku brak.out: "), qPrintable(judged.detail));
    }

    void resultLines_data()
    {
        QTest::addColumn<ProgramTestResult>("result");
        QTest::addColumn<QString>("line");
        QTest::newRow("passed") << result(Verdict::Passed, 20) << "test 03: zaliczony (0,02 s)";
        QTest::newRow("passed in no time") << result(Verdict::Passed, 0) << "test 03: zaliczony (0,00 s)";
        // Thousandths of a second are dropped to leave two digits: 1234 ms is 1,23 s.
        QTest::newRow("passed in seconds") << result(Verdict::Passed, 1234) << "test 03: zaliczony (1,23 s)";
        QTest::newRow("wrong line") << wrong(LineDifference{2, "12", "11"})
                                    << "test 03: zła odpowiedź — wiersz 2: oczekiwano „12”, jest „11”";
        // A side without a value means that the text had ended there. An empty string is a line
        // with nothing in it and is shown as empty quotes, as two rows below.
        QTest::newRow("output ended early") << wrong(LineDifference{3, "3", std::nullopt})
                                            << "test 03: zła odpowiedź — wiersz 3: oczekiwano „3”, jest koniec wyjścia";
        QTest::newRow("output too long") << wrong(LineDifference{4, std::nullopt, "x"})
                                         << "test 03: zła odpowiedź — wiersz 4: oczekiwano końca wyjścia, jest „x”";
        QTest::newRow("an empty line") << wrong(LineDifference{1, "", "0"})
                                       << "test 03: zła odpowiedź — wiersz 1: oczekiwano „”, jest „0”";
        QTest::newRow("a file's line") << wrong(LineDifference{2, "5", "6"}, "wyniki.txt")
                                       << "test 03: zła odpowiedź — wyniki.txt, wiersz 2: oczekiwano „5”, jest „6”";
        // The end is that of a file here, "koniec pliku", where the program's output has "koniec
        // wyjścia".
        QTest::newRow("a file ended early") << wrong(LineDifference{2, "5", std::nullopt}, "wyniki.txt")
                                            << "test 03: zła odpowiedź — wyniki.txt, wiersz 2: oczekiwano „5”, jest koniec pliku";
        QTest::newRow("a file missing") << wrong(std::nullopt, "wyniki.txt")
                                        << "test 03: zła odpowiedź — brak pliku wyniki.txt";
        // Characters that can't be seen are written as # and their code, outside of which "12\r"
        // and "12\t" would look the same in the pane.
        QTest::newRow("control characters as Pascal writes them")
            << wrong(LineDifference{1, "12\r", "12\t"}) << "test 03: zła odpowiedź — wiersz 1: oczekiwano „12#13”, jest „12#9”";
        const QString longLine = QString(200, u'a');
        // At most 60 characters are shown, starting 20 before the difference. It is at index 70,
        // so the cut runs from 50 to 109: 20 letters a, the b and 39 more, with an ellipsis on
        // each side for what was left out. The expected line is cut at the same place.
        QTest::newRow("long lines cut around the difference")
            << wrong(LineDifference{1, longLine, QString(longLine).replace(70, 1, u'b')})
            << "test 03: zła odpowiedź — wiersz 1: oczekiwano „…" + QString(60, u'a') + "…”, jest „…"
                   + QString(20, u'a') + u'b' + QString(39, u'a') + "…”";
        // The difference is at index 0, so the cut starts with the line and has no ellipsis before
        // it. The short line is shown whole.
        QTest::newRow("long lines differing early")
            << wrong(LineDifference{1, longLine, "b"})
            << "test 03: zła odpowiedź — wiersz 1: oczekiwano „" + QString(60, u'a') + "…”, jest „b”";
        QTest::newRow("time") << result(Verdict::TimeLimit, 5000) << "test 03: przekroczony czas (5 s)";
        QTest::newRow("output limit") << result(Verdict::OutputLimit) << "test 03: przekroczony rozmiar wyjścia (10 MiB)";
        // The size comes from outputBytes, the same limit as for the output.
        QTest::newRow("file limit") << result(Verdict::FileLimit) << "test 03: przekroczony rozmiar pliku (10 MiB)";
        // For a runtime error and for a test not run, the detail is the whole text after the name.
        QTest::newRow("runtime error") << result(Verdict::RuntimeError, 0, "błąd wykonania 201: wartość poza zakresem (wiersz 7)")
                                       << "test 03: błąd wykonania 201: wartość poza zakresem (wiersz 7)";
        QTest::newRow("not run") << result(Verdict::NotRun, 0, "nie można uruchomić programu: Permission denied")
                                 << "test 03: nie można uruchomić programu: Permission denied";
    }
    void resultLines()
    {
        // The variable must have the column's name, and hides the helper result() within this
        // function.
        QFETCH(ProgramTestResult, result);
        QFETCH(QString, line);
        QCOMPARE(testResultLine(result, ProgramTestLimits{}), line);
    }

    void limitsAsTheLinesSayThem_data()
    {
        QTest::addColumn<int>("timeMs");
        QTest::addColumn<qint64>("outputBytes");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("output");
        // The column is qint64, and Qt Test demands that exact type in each row, hence the casts.
        QTest::newRow("defaults") << 5000 << qint64(10 * 1024 * 1024) << "przekroczony czas (5 s)"
                                  << "przekroczony rozmiar wyjścia (10 MiB)";
        // 1536 bytes are 1,5 times 1024. The fraction has only the digits it needs: 0,5 and 1,5
        // here, 1,25 below, and none for 5 s.
        QTest::newRow("fractions") << 500 << qint64(1536) << "przekroczony czas (0,5 s)"
                                   << "przekroczony rozmiar wyjścia (1,5 KiB)";
        // Below 1024 the size stays in bytes.
        QTest::newRow("small") << 1250 << qint64(100) << "przekroczony czas (1,25 s)"
                               << "przekroczony rozmiar wyjścia (100 B)";
    }
    void limitsAsTheLinesSayThem()
    {
        QFETCH(int, timeMs);
        QFETCH(qint64, outputBytes);
        QFETCH(QString, time);
        QFETCH(QString, output);
        const ProgramTestLimits limits{timeMs, outputBytes};
        // The elapsed time of this result is 0, so the time in the line can only be the limit's,
        // not the run's.
        QCOMPARE(testResultLine(result(Verdict::TimeLimit), limits), "test 03: " + time);
        QCOMPARE(testResultLine(result(Verdict::OutputLimit), limits), "test 03: " + output);
    }

    void summary_data()
    {
        QTest::addColumn<int>("passed");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("line");
        QTest::newRow("5 of 7") << 5 << 7 << "Zaliczono 5 z 7 testów.";
        // After "z" only 1 takes "testu"; every other total takes "testów", even 21, which ends in
        // 1.
        QTest::newRow("1 of 1") << 1 << 1 << "Zaliczono 1 z 1 testu.";
        QTest::newRow("0 of 2") << 0 << 2 << "Zaliczono 0 z 2 testów.";
        QTest::newRow("21 of 21") << 21 << 21 << "Zaliczono 21 z 21 testów.";
        QTest::newRow("100 of 100") << 100 << 100 << "Zaliczono 100 z 100 testów.";
    }
    void summary()
    {
        QFETCH(int, passed);
        QFETCH(int, total);
        QFETCH(QString, line);
        QCOMPARE(testSummaryLine(passed, total), line);
    }

    void folderLines()
    {
        ProgramTestFolder tests;
        tests.path = "/x/zadanie.testy";
        tests.shownName = "zadanie.testy";
        // The cases are left empty, as the line only counts them. The word has three forms here: 7
        // testów, 2 testy, 1 test.
        tests.cases.resize(7);
        QCOMPARE(testFolderLine(tests), QStringLiteral("Testy z folderu zadanie.testy: 7 testów, limit czasu 5 s."));
        tests.cases.resize(2);
        tests.timeLimitMs = 500;
        QCOMPARE(testFolderLine(tests), QStringLiteral("Testy z folderu zadanie.testy: 2 testy, limit czasu 0,5 s."));
        tests.cases.resize(1);
        tests.timeLimitMs = defaultTestTimeLimitMs;
        // What the limit file held when it gave no number. The line quotes it beside the time that
        // is used in its place, the default.
        tests.unreadableLimit = "dwie";
        QCOMPARE(testFolderLine(tests), QStringLiteral("Testy z folderu zadanie.testy: 1 test, limit czasu 5 s "
                                                       "(plik limit nie podaje liczby sekund: „dwie”)."));
        // There is still one case, so there is nothing to say and the tests can run.
        QCOMPARE(noTestsLine("/x/zadanie.pas", tests), std::nullopt);
        tests.cases.clear();
        QCOMPARE(noTestsLine("/x/zadanie.pas", tests).value_or(""),
                 QStringLiteral("W folderze zadanie.testy nie ma testów (plików NAZWA.in i NAZWA.out)."));
        // A folder without a path is one that wasn't found. The name zadanie.testy in the line is
        // then made from the program's file name.
        QCOMPARE(noTestsLine("/x/zadanie.pas", ProgramTestFolder{}).value_or(""),
                 QStringLiteral("Obok programu nie ma folderu testów zadanie.testy ani testy."));
        // An empty path is a program not yet saved. The folder is the same empty one as above, so
        // the path alone changes the line.
        QCOMPARE(noTestsLine("", ProgramTestFolder{}).value_or(""),
                 QStringLiteral("Testy programu leżą w folderze obok jego pliku: zapisz program, aby go przetestować."));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Starts each test with the name 03 and the output file from init(), which also undoes a
    // change of either.
    ProgramTestCase m_case;
};

// Judging works on values and files alone, so no window or display is needed.
QTEST_GUILESS_MAIN(TestProgramTestVerdict)
#include "tst_programtestverdict.moc"
