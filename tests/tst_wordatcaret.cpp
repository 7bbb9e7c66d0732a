// SPDX-License-Identifier: GPL-3.0-or-later
// The word F1 explains: the identifier at the caret or just before it, or the directive the
// caret stands in.
#include "help/WordAtCaret.h"

#include <QtTest>

// Table-driven checks of wordAtCaret, each row giving a line, a caret column and the word
// expected. Columns count from 0 and mean the gap before that character: in "  WriteLn('x');" the
// word fills 2 to 8, so 9 is the caret just after it. No word gives an empty string, and a column
// past the end counts as the line's end.
class TestWordAtCaret : public QObject {
    Q_OBJECT
private slots:
    void word_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("word");
        QTest::newRow("inside") << "  WriteLn('x');" << 5 << "WriteLn";
        QTest::newRow("at its start") << "  WriteLn('x');" << 2 << "WriteLn";
        QTest::newRow("just after it") << "  WriteLn('x');" << 9 << "WriteLn";
        QTest::newRow("a word with digits and _") << "x := Line_2(a)" << 7 << "Line_2";
        QTest::newRow("between blanks") << "a  b" << 2 << "";
        QTest::newRow("past the line's end") << "begin" << 12 << "begin";
        QTest::newRow("an empty line") << "" << 0 << "";
        QTest::newRow("a directive with its switch") << "{$R+}" << 3 << "{$R+}";
        // Column 10 is inside the argument, yet the answer is the directive's name alone, without
        // a closing brace.
        QTest::newRow("a directive with an argument") << "{$mode objfpc}" << 10 << "{$mode";
        QTest::newRow("right after a directive's brace") << "{$I-} x" << 5 << "{$I-}";
        QTest::newRow("after a closed directive") << "{$I-} Reset(f)" << 8 << "Reset";
        QTest::newRow("a Polish letter ends a word") << "zażółć" << 1 << "za";
    }
    void word()
    {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(QString, word);
        QCOMPARE(wordAtCaret(line, column), word);
    }
};

QTEST_APPLESS_MAIN(TestWordAtCaret)
#include "tst_wordatcaret.moc"
