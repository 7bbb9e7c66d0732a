// SPDX-License-Identifier: GPL-3.0-or-later
// A double click on a line of the output pane: a compiler message about source.pas takes the
// caret to its place as the first-error locator does; any other line does nothing.
#include "editor/Editor.h"
#include "editor/OutputPane.h"
#include "tests/support/CommandKeys.h"
#include "tests/support/MainWindowFixture.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>
#include <Qsci/qsciscintilla.h>

namespace {

const QByteArray fiveLines = "program p;\r\nvar x: integer;\r\nbegin\r\n  x := y;\r\nend.";

// Double-clicks the middle of the given 0-based line of the output pane, as the user does.
void doubleClickLine(OutputPane *memo, int line)
{
    // A line of the pane is one text block, so the number counts line breaks in the text set, not
    // rows on the screen.
    const QTextBlock block = memo->document()->findBlockByNumber(line);
    // A failed check returns from this helper only: the failure is recorded, but the calling test
    // goes on to its own comparisons.
    QVERIFY(block.isValid());
    // The rectangle is in viewport coordinates, which is why the click goes to the viewport and
    // not to the pane itself. The line has to be in view; nothing here scrolls to it.
    const QRect area = memo->cursorRect(QTextCursor(block));
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, QPoint(20, area.center().y()));
}

} // namespace

class TestMessageLine : public QObject {
    Q_OBJECT
private slots:
    // Rows with moved false expect 2 and 3, the place where the test puts the caret before the
    // click. No row with moved true ends there, so a caret left alone can't pass for one that
    // moved.
    void aLineWithAPlaceTakesTheCaretThere_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<int>("caretColumn");
        QTest::newRow("error: the column plus 1") << "source.pas(4,8) Error: Identifier not found \"y\"" << true << 4 << 9;
        QTest::newRow("commas in the message") << "source.pas(3,1) Warning: a, b, (c)" << true << 3 << 2;
        QTest::newRow("no column: column 1")
            << "source.pas(5) Fatal: There were 1 errors compiling module, stopping" << true << 5 << 1;
        // The line is held to the last one, 5, while the column is still counted from the message:
        // 2 + 1 = 3.
        QTest::newRow("a line past the end") << "source.pas(99,2) Error: x" << true << 5 << 3;
        // Unlike the line, the column isn't cut to the text: 40 + 1 = 41 on a line of ten
        // characters.
        QTest::newRow("a column past the line's end") << "source.pas(1,40) Error: x" << true << 1 << 41;
        QTest::newRow("hexadecimal, as the locator reads it") << "source.pas($2,0x3) Error: x" << true << 2 << 4;
        QTest::newRow("no message") << "Fatal: Compilation aborted" << false << 2 << 3;
        QTest::newRow("another file") << "other.pas(4,8) Error: x" << false << 2 << 3;
        QTest::newRow("the prefix in another case") << "Source.pas(4,8) Error: x" << false << 2 << 3;
        QTest::newRow("the prefix not at the start") << " source.pas(4,8) Error: x" << false << 2 << 3;
        QTest::newRow("a line that is no number") << "source.pas(a,8) Error: x" << false << 2 << 3;
        QTest::newRow("a column that is no number") << "source.pas(4,b) Error: x" << false << 2 << 3;
        QTest::newRow("an empty line field") << "source.pas(,8) Error: x" << false << 2 << 3;
        QTest::newRow("no closing parenthesis") << "source.pas(4,8 Error: x" << false << 2 << 3;
        // The pane's text becomes "Free Pascal Compiler", an empty line and "end", so there is
        // still a block to click.
        QTest::newRow("an empty line") << "" << false << 2 << 3;
    }
    void aLineWithAPlaceTakesTheCaretThere()
    {
        QFETCH(QString, line);
        QFETCH(bool, moved);
        QFETCH(int, caretLine);
        QFETCH(int, caretColumn);
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.editor()->setEditorText(fiveLines);
        // The caret must be set after the text and before the click, since the rows that don't
        // move compare against this place.
        w.editor()->setCaretLine(2);
        w.editor()->setCaretColumn(3);
        // The line under test is the second: the first line is the locator's own business.
        const QString text = QStringLiteral("Free Pascal Compiler\n") + line + QStringLiteral("\nend");
        w.outputPane()->setText(text);
        doubleClickLine(w.outputPane(), 1);
        QCOMPARE(w.editor()->caretLine(), caretLine);
        QCOMPARE(w.editor()->caretColumn(), caretColumn);
        QCOMPARE(w.isErrorLineShown(), moved);
        QCOMPARE(w.editor()->activeLineColor(), moved ? clRed : clNone);
        // The focus follows the caret: the editor has it after a message with a place, and doesn't
        // after any other line.
        QCOMPARE(QApplication::focusWidget() == w.editor()->widget(), moved);
        QCOMPARE(w.outputPane()->text(), text);
        QVERIFY(app.prompts.errors().isEmpty());
    }

    void theSpaceBelowTheLastLineIsNoLine()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.editor()->setEditorText(fiveLines);
        w.outputPane()->setText(QStringLiteral("source.pas(4,8) Error: x"));
        QTest::mouseDClick(w.outputPane()->viewport(), Qt::LeftButton, {}, QPoint(20, w.outputPane()->viewport()->height() - 3));
        QCOMPARE(w.editor()->caretLine(), 1);
        QVERIFY(!w.isErrorLineShown());
    }

    // After a real compile every message line is at hand, and the pane takes no typing.
    void everyMessageOfACompile()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.editor()->setEditorText("program p;\r\nbegin\r\n  a := 1;\r\n  writeln(b);\r\nend.");
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        const QStringList lines = w.outputPane()->text().split('\n');
        int second = -1;
        for (int i = 0; i < lines.size() && second < 0; ++i)
            if (lines[i].startsWith(QStringLiteral("Bez tytułu(4,")))
                second = i;
        // The pane names the untitled document as its tab does.
        QVERIFY2(lines.value(0).startsWith(QStringLiteral("Bez tytułu(3,")) && second > 0, qPrintable(w.outputPane()->text()));
        // No click has happened yet: the compile itself has put the caret on the first error.
        QCOMPARE(w.editor()->caretLine(), 3);

        doubleClickLine(w.outputPane(), second);
        QCOMPARE(w.editor()->caretLine(), 4);
        // The b in "  writeln(b);" stands in column 11, and the caret goes one further, to 12.
        QCOMPARE(w.editor()->caretColumn(), 12);
        QCOMPARE(w.editor()->activeLineColor(), clRed);

        // Going back to the earlier message shows that a mark already set doesn't keep the next
        // double click from moving it.
        doubleClickLine(w.outputPane(), 0);
        QCOMPARE(w.editor()->caretLine(), 3);
        QCOMPARE(w.editor()->activeLineColor(), clRed);

        const QString output = w.outputPane()->text();
        w.outputPane()->setFocus();
        QTest::keyClicks(w.outputPane(), "xyz");
        QTest::keyClick(w.outputPane(), Qt::Key_Backspace);
        QCOMPARE(w.outputPane()->text(), output);
        QVERIFY(w.outputPane()->isReadOnly());

        // The mark comes off as the locator's does: at the next key in the editor.
        QTest::keyClick(w.editor()->widget(), Qt::Key_Right);
        QVERIFY(!w.isErrorLineShown());
        QCOMPARE(w.editor()->activeLineColor(), clNone);
        QVERIFY(app.prompts.errors().isEmpty());
    }
};

// The test opens real widgets, so it needs the application object this macro creates. The moc
// include after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestMessageLine)
#include "tst_messageline.moc"
