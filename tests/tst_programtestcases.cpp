// SPDX-License-Identifier: GPL-3.0-or-later
// A program's test cases found beside it: which folder, which files make a case, their order, the
// time limit, and the arguments of a case.
#include "compiler/ProgramTestCases.h"

#include "tests/support/EncodedText.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Makes each path in the folder: a trailing "/" makes a folder, anything else an empty file.
void lay(const QTemporaryDir &dir, const QStringList &paths)
{
    // Parent folders are made first, as a file cannot be created in a folder that does not exist.
    // The trailing "/" also lets a row make a folder with a file's name, such as "testy/x.in/".
    for (const QString &path : paths) {
        if (path.endsWith(u'/'))
            QDir().mkpath(dir.filePath(path));
        else {
            QDir().mkpath(QFileInfo(dir.filePath(path)).absolutePath());
            writeFileBytes(dir.filePath(path), {});
        }
    }
}

// A case as one line: its name, then the parts it has.
QString described(const ProgramTestCase &testCase)
{
    QString line = testCase.name + u':';
    // An empty path means that the case lacks that part. The order of this table, not of the files
    // on disk, sets the order of the words, so a case 1 with both files reads "1: in out".
    const std::pair<const QString *, const char *> parts[] = {
        {&testCase.inputFile, " in"},         {&testCase.outputFile, " out"},        {&testCase.argumentsFile, " args"},
        {&testCase.filesFolder, " files"},    {&testCase.expectedFolder, " expected"},
    };
    for (const auto &[path, name] : parts)
        if (!path->isEmpty())
            line += QLatin1String(name);
    return line;
}

} // namespace

// Lays out real files in a temporary folder and checks what findProgramTests makes of them, then
// tests the helpers for the time limit, the arguments and the name order on plain values. Cases
// are compared as short lines from described, so a failing row shows which part is missing.
class TestProgramTestCases : public QObject {
    Q_OBJECT
private slots:
    void casesOfTheFolderBesideTheProgram_data()
    {
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("cases");
        QTest::newRow("own folder") << QStringList{"zadanie.testy/1.in", "zadanie.testy/1.out"} << "zadanie.testy"
                                    << QStringList{"1: in out"};
        QTest::newRow("the shared folder") << QStringList{"testy/a.in", "testy/a.out"} << "testy"
                                           << QStringList{"a: in out"};
        // The program's own folder replaces the shared one and is not merged with it: case "a" is
        // missing from the result.
        QTest::newRow("own folder before the shared one")
            << QStringList{"testy/a.in", "testy/a.out", "zadanie.testy/b.out"} << "zadanie.testy" << QStringList{"b: out"};
        QTest::newRow("another program's folder is not this one's")
            << QStringList{"inne.testy/1.in", "inne.testy/1.out"} << "" << QStringList{};
        // The name alone is not enough. A plain file called "zadanie.testy" is passed over and the
        // search goes on to the shared folder.
        QTest::newRow("a file named as the folder is no folder")
            << QStringList{"zadanie.testy", "testy/1.out"} << "testy" << QStringList{"1: out"};
        // An empty folder is still reported as found, which tells it apart from the row for
        // another program's folder, where the name and path are empty.
        QTest::newRow("an empty folder") << QStringList{"zadanie.testy/"} << "zadanie.testy" << QStringList{};
        // Plain text order would put "10" before "2" and "a10" before "a9". The files are laid in
        // a mixed order so that the result cannot come from the order of creation.
        QTest::newRow("numbers in their order, then the rest")
            << QStringList{"testy/10.out", "testy/2.out", "testy/1.out", "testy/b.out", "testy/a10.out", "testy/a9.out"}
            << "testy" << QStringList{"1: out", "2: out", "10: out", "a9: out", "a10: out", "b: out"};
        QTest::newRow("every part")
            << QStringList{"testy/01.in", "testy/01.out", "testy/01.args", "testy/01.files/dane.txt",
                           "testy/01.expected/wyniki.txt"}
            << "testy" << QStringList{"01: in out args files expected"};
        QTest::newRow("files of a case alone, without output")
            << QStringList{"testy/p.files/dane.txt", "testy/p.expected/wyniki.txt"} << "testy"
            << QStringList{"p: files expected"};
        QTest::newRow("an input without its output is still a case")
            << QStringList{"testy/3.in"} << "testy" << QStringList{"3: in"};
        // Each entry misses by one detail: "limit" and "README" have no extension, "notatki.txt"
        // has another one, ".in" has no name before it, "x.in" is a folder and "y.files" is a
        // file.
        QTest::newRow("other files, folders named as files, the limit: no cases")
            << QStringList{"testy/limit", "testy/notatki.txt", "testy/.in", "testy/x.in/", "testy/y.files", "testy/README"}
            << "testy" << QStringList{};
        // The last extension alone is cut off, so both files land in the case "duzy.1".
        QTest::newRow("a name with dots keeps them")
            << QStringList{"testy/duzy.1.in", "testy/duzy.1.out"} << "testy" << QStringList{"duzy.1: in out"};
    }
    void casesOfTheFolderBesideTheProgram()
    {
        QFETCH(QStringList, layout);
        QFETCH(QString, folder);
        QFETCH(QStringList, cases);
        QTemporaryDir dir;
        lay(dir, layout);
        // The program file itself is not created by the rows; its path is enough to find the
        // folders beside it.
        const ProgramTestFolder tests = findProgramTests(dir.filePath(QStringLiteral("zadanie.pas")));
        QCOMPARE(tests.shownName, folder);
        QCOMPARE(tests.path, folder.isEmpty() ? QString() : dir.filePath(folder));
        QStringList found;
        for (const ProgramTestCase &testCase : tests.cases)
            found << described(testCase);
        QCOMPARE(found, cases);
        // described shows just that a part is present, so the input's full path is compared here.
        // Cases without an input are skipped because their path is empty.
        for (const ProgramTestCase &testCase : tests.cases)
            if (!testCase.inputFile.isEmpty())
                QCOMPARE(testCase.inputFile, dir.filePath(folder + u'/' + testCase.name + QStringLiteral(".in")));
    }

    void timeLimit_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("whole seconds") << QByteArray("2") << 2000;
        // A decimal comma is accepted like a dot, and the line ending is ignored: 0.5 s is 500 ms.
        QTest::newRow("a comma") << QByteArray("0,5\r\n") << 500;
        QTest::newRow("a dot") << QByteArray(" 1.25 \n") << 1250;
        // The hour itself is still allowed; the rows after it go past the bound.
        QTest::newRow("an hour") << QByteArray("3600") << 3600000;
        QTest::newRow("more than an hour") << QByteArray("3601") << -1;
        // Times 1000 this is far beyond an int, so the range has to be checked before the
        // conversion.
        QTest::newRow("more than an int of milliseconds") << QByteArray("88888999889989") << -1;
        // This is 3600000.1 ms. Cut to a whole number first, it would pass as exactly an hour.
        QTest::newRow("just over an hour") << QByteArray("3600,0001") << -1;
        QTest::newRow("zero") << QByteArray("0") << -1;
        // 0.1 ms would become 0, which is refused like the plain zero above.
        QTest::newRow("less than a millisecond") << QByteArray("0.0001") << -1;
        QTest::newRow("negative") << QByteArray("-1") << -1;
        QTest::newRow("a word") << QByteArray("pięć") << -1;
        QTest::newRow("with a unit") << QByteArray("5 s") << -1;
        QTest::newRow("an exponent") << QByteArray("1e3") << -1;
        QTest::newRow("empty") << QByteArray() << -1;
    }
    void timeLimit()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, milliseconds);
        // The function returns an optional, and -1 marks "no value" in the table. It cannot be
        // mistaken for a result, since negative limits are refused.
        QCOMPARE(timeLimitMsFrom(text).value_or(-1), milliseconds);
    }

    void limitFileOfTheFolder()
    {
        QTemporaryDir dir;
        lay(dir, {"zadanie.testy/1.out"});
        // Without a limit file the default applies. The steps below change that one file in the
        // same folder and search again each time, so their order matters.
        QCOMPARE(findProgramTests(dir.filePath("zadanie.pas")).timeLimitMs, defaultTestTimeLimitMs);
        writeFileBytes(dir.filePath("zadanie.testy/limit"), "0,2\n");
        ProgramTestFolder tests = findProgramTests(dir.filePath("zadanie.pas"));
        QCOMPARE(tests.timeLimitMs, 200);
        QVERIFY(!tests.unreadableLimit);
        writeFileBytes(dir.filePath("zadanie.testy/limit"), "dwie\n");
        tests = findProgramTests(dir.filePath("zadanie.pas"));
        QCOMPARE(tests.timeLimitMs, defaultTestTimeLimitMs);
        // The text that could not be read is handed back without its line break, while the default
        // limit stays in force.
        QCOMPARE(tests.unreadableLimit.value_or("<none>"), QStringLiteral("dwie"));
        // Read without waiting: a FIFO there is no time, and never blocks the search.
        QFile::remove(dir.filePath("zadanie.testy/limit"));
        // The limit file was removed just before because mkfifo fails when the path exists. An
        // ordinary open for reading would wait here for a writer that does not come, and the test
        // would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("zadanie.testy/limit")).constData(), 0600), 0);
        tests = findProgramTests(dir.filePath("zadanie.pas"));
        QCOMPARE(tests.timeLimitMs, defaultTestTimeLimitMs);
        QVERIFY(tests.unreadableLimit);
    }

    void arguments_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("arguments");
        // A run of blanks separates like a single one, so no empty argument appears between 20 and
        // abc.
        QTest::newRow("words") << QByteArray("10 20  abc") << QStringList{"10", "20", "abc"};
        QTest::newRow("lines") << QByteArray("10\r\n20\n") << QStringList{"10", "20"};
        // Quotes hold a blank inside one argument and are not part of it.
        QTest::newRow("quoted") << QByteArray("\"dwa slowa\" x") << QStringList{"dwa slowa", "x"};
        QTest::newRow("empty") << QByteArray("\n") << QStringList{};
        QTest::newRow("Polish letters in UTF-8") << QByteArray("źdźbło") << QStringList{u"źdźbło"_qs};
        // The same word in other bytes has to give the same argument. The call gets no hint about
        // the encoding, so it must be worked out from the bytes.
        QTest::newRow("Polish letters in code page 852") << inCodePage(u"źdźbło"_qs, CodePage::Dos852)
                                                         << QStringList{u"źdźbło"_qs};
    }
    void arguments()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, arguments);
        QCOMPARE(testArgumentsFrom(text), arguments);
    }

    void nameOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("less");
        QTest::newRow("2 before 10") << "2" << "10" << true;
        QTest::newRow("10 after 9") << "10" << "9" << false;
        QTest::newRow("leading zeros: value first") << "02" << "10" << true;
        // Both names have the value 1, so the text decides and "01" comes first. Without this
        // second step neither would be less, and their order would be left to the sort.
        QTest::newRow("same value: text decides") << "01" << "1" << true;
        QTest::newRow("prefix first") << "test" << "test1" << true;
        // After the common "t" the digits are compared as the numbers 2 and 10; character by
        // character "t10a" would come first.
        QTest::newRow("number inside") << "t2a" << "t10a" << true;
        QTest::newRow("letters") << "a" << "b" << true;
        QTest::newRow("equal") << "x1" << "x1" << false;
        // These 21 digits do not fit in a 64-bit integer, so the numbers cannot be compared by
        // converting them to one.
        QTest::newRow("long numbers") << "123456789012345678901" << "123456789012345678902" << true;
    }
    void nameOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, less);
        QCOMPARE(testNameLess(a, b), less);
        // Different names must compare the opposite way when swapped, while equal names are less
        // in neither direction. Sorting relies on both.
        if (a != b)
            QCOMPARE(testNameLess(b, a), !less);
    }
};

QTEST_GUILESS_MAIN(TestProgramTestCases)
#include "tst_programtestcases.moc"
