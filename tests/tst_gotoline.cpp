// SPDX-License-Identifier: GPL-3.0-or-later
// "Przejdź do wiersza" (Ctrl+G): the caret at column 1 of the line given, within the text.
#include "editor/Editor.h"
#include "tests/support/MainWindowFixture.h"

#include <QtTest>
#include <Qsci/qsciscintilla.h>

// Drives the go-to-line command in a real main window, by shortcut and by menu action, with the
// line number prompt answered by the fixture. Each run starts a fresh window, sets the text,
// stores the answer, triggers the command and then reads the caret back. The answer has to be
// stored first, because the prompt is asked while the command runs.
class TestGoToLine : public QObject {
    Q_OBJECT
private slots:
    void theCaretGoesToColumn1_data()
    {
        QTest::addColumn<std::optional<int>>("answer");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::newRow("an earlier line") << std::optional<int>(2) << 2 << 1;
        QTest::newRow("the same line") << std::optional<int>(3) << 3 << 1;
        QTest::newRow("the last line") << std::optional<int>(5) << 5 << 1;
        QTest::newRow("past the end: the last line") << std::optional<int>(99) << 5 << 1;
        QTest::newRow("cancelled: nothing moves") << std::optional<int>() << 3 << 4;
    }
    void theCaretGoesToColumn1()
    {
        QFETCH(std::optional<int>, answer);
        QFETCH(int, line);
        QFETCH(int, column);
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.editor()->setEditorText("a\r\nbb\r\n  ccc\r\ndddd\r\neeeee");
        w.editor()->setCaretLine(3);
        w.editor()->setCaretColumn(4);
        app.prompts.answerLineNumber(answer);
        QTest::keyClick(w.editor()->widget(), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(app.prompts.takeAsked(), QStringList{"line number 1..5"});
        QCOMPARE(w.editor()->caretLine(), line);
        QCOMPARE(w.editor()->caretColumn(), column);
        QCOMPARE(w.editor()->selectionLength(), 0);
        QVERIFY(!w.documents().isTabModified(0));
    }

    // An empty document still has its one line, and a line far below comes into view.
    void theLineComesIntoView()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        app.prompts.answerLineNumber(1);
        w.menu().goToLineAction->trigger();
        QCOMPARE(app.prompts.takeAsked(), QStringList{"line number 1..1"});
        QCOMPARE(w.editor()->caretLine(), 1);

        w.editor()->setEditorText(QByteArray("x\r\n").repeated(3000));
        app.prompts.answerLineNumber(2500);
        w.menu().goToLineAction->trigger();
        QCOMPARE(w.editor()->caretLine(), 2500);
        auto *sci = w.editor()->widget();
        const int first = int(sci->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
        const int shown = int(sci->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
        QVERIFY(2499 >= first && 2499 < first + shown);
    }
};

QTEST_MAIN(TestGoToLine)
#include "tst_gotoline.moc"
