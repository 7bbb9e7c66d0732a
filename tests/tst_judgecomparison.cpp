// SPDX-License-Identifier: GPL-3.0-or-later
// The judge's comparison of a program's output with the expected one, and how the texts of a test
// are read: Polish letters compare right whether the expected file is code page 852, 1250 or UTF-8.
#include "compiler/JudgeComparison.h"

#include "tests/support/EncodedText.h"

#include <QtTest>

using Difference = std::optional<LineDifference>;
// A column of test data carries its values through the meta-type system, so both types are
// declared to it before addColumn and QFETCH name them.
Q_DECLARE_METATYPE(Difference)
Q_DECLARE_METATYPE(Comparison)

char *toString(const Difference &difference)
{
    // An empty optional stands for two texts that agree. QCOMPARE calls this overload for its
    // failure message and frees the string it gets, which is why the result comes from
    // QTest::toString and not from a local buffer.
    if (!difference)
        return QTest::toString("the same");
    // The quotes tell an empty line, shown as "", from a text that has already ended, shown as
    // <end>.
    const auto shown = [](const std::optional<QString> &line) {
        return line ? u'"' + *line + u'"' : QStringLiteral("<end>");
    };
    return QTest::toString(QStringLiteral("line %1: %2 against %3")
                               .arg(difference->line)
                               .arg(shown(difference->expected), shown(difference->actual)));
}

namespace {

// Lines count from 1. A literal converts to a line that is there, std::nullopt says that the text
// has ended: at(3, "3", std::nullopt) means that a third line was expected and the output stopped
// after two.
Difference at(int line, std::optional<QString> expected, std::optional<QString> actual)
{
    return LineDifference{line, std::move(expected), std::move(actual)};
}

// Holds the nine accented Polish letters in both cases, so one text is enough to try each of them
// in an encoding.
const QString polish = u"Zażółć gęślą jaźń ĄĘŚĆŻŹŃÓŁ"_qs;

} // namespace

class TestJudgeComparison : public QObject {
    Q_OBJECT
private slots:
    void firstDifference_data()
    {
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<Comparison>("comparison");
        QTest::addColumn<Difference>("difference");
        const Comparison judge = Comparison::Judge, exact = Comparison::Exact;
        QTest::newRow("same") << "1\n2\n" << "1\n2\n" << judge << Difference();
        QTest::newRow("second line") << "1\n12\n3\n" << "1\n11\n3\n" << judge << at(2, "12", "11");
        QTest::newRow("trailing spaces and tabs") << "1\n2\n" << "1  \n2\t \n" << judge << Difference();
        QTest::newRow("leading spaces count") << "1\n2\n" << "1\n 2\n" << judge << at(2, "2", " 2");
        QTest::newRow("spaces inside count") << "1 2\n" << "1  2\n" << judge << at(1, "1 2", "1  2");
        QTest::newRow("CR LF against LF") << "1\r\n2\r\n" << "1\n2\n" << judge << Difference();
        QTest::newRow("no final line break") << "1\n2\n" << "1\n2" << judge << Difference();
        QTest::newRow("empty lines at the end") << "1\n2\n\n\n" << "1\n2\n" << judge << Difference();
        QTest::newRow("blank lines at the end") << "1\n" << "1\n  \n\t\n" << judge << Difference();
        // Empty lines are dropped at the end only. Here the empty second line keeps its place and
        // is compared with "2".
        QTest::newRow("an empty line inside counts") << "1\n\n2\n" << "1\n2\n" << judge << at(2, "", "2");
        QTest::newRow("a line missing") << "1\n2\n3\n" << "1\n2\n" << judge << at(3, "3", std::nullopt);
        QTest::newRow("a line too many") << "1\n" << "1\n5\n" << judge << at(2, std::nullopt, "5");
        QTest::newRow("no output") << "42\n" << "" << judge << at(1, "42", std::nullopt);
        QTest::newRow("nothing expected, nothing given") << "\n" << "" << judge << Difference();
        // The lines reported have lost their trailing blanks too: "ab  " against "ac " comes back
        // as "ab" against "ac".
        QTest::newRow("shown without trailing blanks") << "ab  \n" << "ac \n" << judge << at(1, "ab", "ac");
        QTest::newRow("letter case counts") << "TAK\n" << "tak\n" << judge << at(1, "TAK", "tak");
        QTest::newRow("exact: same") << "1\r\n2" << "1\r\n2" << exact << Difference();
        QTest::newRow("exact: trailing space") << "1\n" << "1 \n" << exact << at(1, "1", "1 ");
        // An exact comparison breaks lines at LF and leaves the CR in the line, so the first lines
        // are "1\r" and "1".
        QTest::newRow("exact: line break style") << "1\r\n" << "1\n" << exact << at(1, "1\r", "1");
        QTest::newRow("exact: final line break") << "1\n" << "1" << exact << at(2, "", std::nullopt);
        QTest::newRow("exact: an empty line at the end") << "1\n" << "1\n\n" << exact << at(3, std::nullopt, "");
    }
    void firstDifference()
    {
        QFETCH(QString, expected);
        QFETCH(QString, actual);
        QFETCH(Comparison, comparison);
        QFETCH(Difference, difference);
        // The slot has the same name as the function under test and hides it; the leading ::
        // reaches the global one.
        QCOMPARE(::firstDifference(expected, actual, comparison), difference);
    }

    // The program writes code page 852; the expected file is read as a document is, so its Polish
    // letters are the program's in any of the three encodings.
    void polishLettersCompareRight_data()
    {
        QTest::addColumn<QByteArray>("expectedFile");
        QTest::newRow("code page 852") << inCodePage(polish + "\r\n", CodePage::Dos852);
        QTest::newRow("code page 1250") << inCodePage(polish + "\r\n", CodePage::Windows1250);
        QTest::newRow("UTF-8") << (polish + "\n").toUtf8();
        // The three bytes of the mark must not stay in the decoded text: trimmed() would not
        // remove them, and the comparison with the plain text would fail.
        QTest::newRow("UTF-8 with a byte-order mark") << "\xEF\xBB\xBF" + (polish + "\n").toUtf8();
    }
    void polishLettersCompareRight()
    {
        QFETCH(QByteArray, expectedFile);
        const QByteArray output = inCodePage(polish + "\n", CodePage::Dos852);
        // Both readings are checked against the known text first. Two texts decoded wrong in the
        // same way would still compare as equal below.
        QCOMPARE(textByDocumentRule(expectedFile).trimmed(), polish);
        QCOMPARE(programOutputText(output).trimmed(), polish);
        QCOMPARE(::firstDifference(textByDocumentRule(expectedFile), programOutputText(output), Comparison::Judge),
                 Difference());
        // One letter wrong is still found.
        const QByteArray wrong = inCodePage(u"Zażółć gęślą jaźn ĄĘŚĆŻŹŃÓŁ\n"_qs, CodePage::Dos852);
        // The wrong output has a plain n where ń belongs. The lines come back whole, and without
        // the line break, CR LF or LF, that ended them.
        QCOMPARE(::firstDifference(textByDocumentRule(expectedFile), programOutputText(wrong), Comparison::Judge),
                 at(1, polish, u"Zażółć gęślą jaźn ĄĘŚĆŻŹŃÓŁ"_qs));
    }

    // The input goes to the program in code page 852 whatever encoding the file was written in.
    void inputReachesTheProgramInItsCodePage_data()
    {
        QTest::addColumn<QByteArray>("inputFile");
        QTest::newRow("code page 852") << inCodePage(polish + "\r\n", CodePage::Dos852);
        QTest::newRow("code page 1250") << inCodePage(polish + "\r\n", CodePage::Windows1250);
        // The expected bytes have no byte-order mark, so it has to be dropped on the way to the
        // program, while the CR LF stays.
        QTest::newRow("UTF-8 with a byte-order mark") << "\xEF\xBB\xBF" + (polish + "\r\n").toUtf8();
    }
    void inputReachesTheProgramInItsCodePage()
    {
        QFETCH(QByteArray, inputFile);
        QCOMPARE(programInputBytes(inputFile), inCodePage(polish + "\r\n", CodePage::Dos852));
    }

    void inputWithoutLettersIsUnchanged()
    {
        QByteArray bytes = "3\n1 2 3\r\n";
        // The zero byte is appended as a character, because a string literal given to QByteArray
        // would end at it. The mixed LF and CR LF above must come through as they are, too.
        bytes.append('\0').append("\x01\x7F");
        QCOMPARE(programInputBytes(bytes), bytes);
    }
};

// Nothing here opens a window, so an application object without a GUI is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestJudgeComparison)
#include "tst_judgecomparison.moc"
