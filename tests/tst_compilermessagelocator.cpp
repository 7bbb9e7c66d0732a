// SPDX-License-Identifier: GPL-3.0-or-later
// The compiler message locator: the fields of the first line, the integer conversion, and the
// caret and red mark it leaves in the real editor.
#include "compiler/CompilerMessageLocator.h"
#include "compiler/ErrorLine.h"
#include "editor/Editor.h"
#include "tests/support/TestFiles.h"

#include <QtTest>
#include <Qsci/qsciscintilla.h>

class TestCompilerMessageLocator : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        // Created with the window as its argument, so the window must exist first; the test never
        // deletes the editor itself.
        m_edit = new Editor(m_window.get());
        m_edit->widget()->resize(600, 400);
        m_window->show();
        // Five lines; the caret stands where a command has put it back.
        m_edit->setEditorText("program p;\r\nbegin\r\n  writeln(x);\r\n  writeln(y);\r\nend.");
        m_edit->setCaretLine(2);
        m_edit->setCaretColumn(4);
    }
    void cleanup() { m_window.reset(); }

    // The caret lands one column past the reported one. The expected error text is empty where
    // nothing may be thrown.
    void firstLinePlacesTheCaret_data()
    {
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<bool>("shown");    // isErrorLineShown afterwards
        QTest::addColumn<bool>("marked");   // the caret's line red afterwards
        QTest::addColumn<int>("line");      // the caret afterwards
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("error"); // the error thrown, or empty
        const QString none;
        // Column 11 is reported and the caret goes to 12.
        QTest::newRow("error") << "source.pas(3,11) Error: Identifier not found \"x\""
                               << true << true << 3 << 12 << none;
        QTest::newRow("column 1 gives 2") << "source.pas(4,1) Fatal: Syntax error" << true << true << 4 << 2 << none;
        // Only the first comma and the first closing parenthesis end the fields; those in the
        // message text do not matter.
        QTest::newRow("later commas and parentheses")
            << "source.pas(4,3) Fatal: Syntax error, \";\" expected but \"identifier WRITELN\" found (x,y)"
            << true << true << 4 << 4 << none;
        QTest::newRow("line past the end") << "source.pas(99,2) Error: x" << true << true << 5 << 3 << none;
        QTest::newRow("line 0") << "source.pas(0,2) Error: x" << true << true << 1 << 3 << none;
        // Both hexadecimal forms are accepted: $3 is 3 and 0x0A is 10, so the caret goes to column
        // 11.
        QTest::newRow("hexadecimal") << "source.pas($3,0x0A) Error: x" << true << true << 3 << 11 << none;
        // The first line has only ten characters, yet the caret goes to column 41: the column is
        // not cut to the length of the line.
        QTest::newRow("column beyond the line") << "source.pas(1,40) Error: x" << true << true << 1 << 41 << none;
        QTest::newRow("leading blanks and sign") << "source.pas( +3, 2) Error: x" << true << true << 3 << 3 << none;
        // From here on the line does not start exactly with "source.pas(", so nothing is thrown,
        // marked or moved.
        QTest::newRow("no prefix") << "Fatal: Compilation aborted" << false << false << 2 << 4 << none;
        QTest::newRow("prefix in another case") << "Source.pas(3,11) Error: x" << false << false << 2 << 4 << none;
        QTest::newRow("prefix not at the start") << " source.pas(3,11) Error: x" << false << false << 2 << 4 << none;
        QTest::newRow("empty first line") << "" << false << false << 2 << 4 << none;
        QTest::newRow("another file") << "other.pas(3,11) Error: x" << false << false << 2 << 4 << none;
        // With no comma to end it, the line field runs to the end of the text and fails to
        // convert. The flag is already set by then, although no line is marked and the caret has
        // not moved.
        QTest::newRow("no comma: the line fails")
            << "source.pas(5) Fatal: There were 1 errors compiling module" << true << false << 2 << 4
            << "'5) Fatal: There were 1 errors compiling module' is not a valid integer value";
        QTest::newRow("empty line field") << "source.pas(,3) Error" << true << false << 2 << 4
                                          << "'' is not a valid integer value";
        QTest::newRow("bad column: the line is placed and marked")
            << "source.pas(3,x) Error" << true << true << 3 << 4 << "'x' is not a valid integer value";
        // Without the parenthesis the column field takes the rest of the text, "7 Error", which is
        // no number.
        QTest::newRow("no closing parenthesis") << "source.pas(3,7 Error" << true << true << 3 << 4
                                                << "'7 Error' is not a valid integer value";
    }
    void firstLinePlacesTheCaret()
    {
        QFETCH(QString, firstLine);
        QFETCH(bool, shown);
        QFETCH(bool, marked);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, error);
        bool errorLineShown = false;
        const QString thrown = errorOf([&] { locateFirstError(*m_edit, firstLine, errorLineShown); });
        // errorOf() gives a fixed text when nothing is thrown, so rows without an error are
        // compared as strictly as the others.
        QCOMPARE(thrown, error.isEmpty() ? QStringLiteral("<no error>") : error);
        QCOMPARE(errorLineShown, shown);
        QCOMPARE(m_edit->activeLineColor(), marked ? clRed : clNone);
        QCOMPARE(m_edit->caretLine(), line);
        QCOMPARE(m_edit->caretColumn(), column);
        // The caret must move without selecting text, or the next key typed would replace the
        // selection.
        QCOMPARE(m_edit->selectionLength(), 0);
    }

    // The flag, and not the colour, decides whether there is a mark to remove. A second call must
    // leave a colour set by something else alone.
    void markComesOffOnce()
    {
        bool errorLineShown = false;
        locateFirstError(*m_edit, QStringLiteral("source.pas(3,1) Error: x"), errorLineShown);
        QCOMPARE(m_edit->activeLineColor(), clRed);
        removeErrorMark(*m_edit, errorLineShown);
        QVERIFY(!errorLineShown);
        QCOMPARE(m_edit->activeLineColor(), clNone);
        // With the flag clear, nothing changes, whatever the colour.
        m_edit->setActiveLineColor(clLime);
        removeErrorMark(*m_edit, errorLineShown);
        QCOMPARE(m_edit->activeLineColor(), clLime);
    }

    void textToInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("decimal") << "12" << true << 12;
        QTest::newRow("leading blanks") << "  7" << true << 7;
        QTest::newRow("minus") << "-3" << true << -3;
        QTest::newRow("plus") << "+3" << true << 3;
        QTest::newRow("dollar hexadecimal") << "$1f" << true << 31;
        QTest::newRow("0x hexadecimal") << "0xFF" << true << 255;
        // The sign comes before the prefix: hexadecimal 10 is 16, negated to -16.
        QTest::newRow("negative hexadecimal") << "-$10" << true << -16;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        // Written as a long long and then cast, because 2147483648 without its sign does not fit
        // in an int.
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483648LL);
        QTest::newRow("too large") << "2147483648" << false << 0;
        // Too large even for 64 bits, so the range check must not rely on a wider integer holding
        // the value.
        QTest::newRow("far too large") << "99999999999999999999" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("blanks only") << "   " << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("prefix only") << "$" << false << 0;
        // Blanks are skipped in front of the number but refused behind it.
        QTest::newRow("trailing blank") << "12 " << false << 0;
        QTest::newRow("hexadecimal digit without prefix") << "1f" << false << 0;
        // These characters are digits in Unicode too, so a general digit test would let them
        // through; only ASCII digits count.
        QTest::newRow("digits of another script") << QString::fromUtf8("\u0661\u0662") << false << 0;
        QTest::newRow("text") << "abc" << false << 0;
    }
    void textToInteger()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        // The value column is compared only in valid rows; the 0 in the others is a filler. The
        // leading :: is needed because this method has the same name as the function and hides it.
        if (valid)
            QCOMPARE(::textToInteger(text), value);
        else
            QCOMPARE(errorOf([&] { ::textToInteger(text); }),
                     QStringLiteral("'%1' is not a valid integer value").arg(text));
    }

private:
    std::unique_ptr<QWidget> m_window;
    // Points to the current row's editor and is set anew by each init().
    Editor *m_edit = nullptr;
};

// Widgets need a full GUI application, so the variant without one would not do here.
QTEST_MAIN(TestCompilerMessageLocator)
#include "tst_compilermessagelocator.moc"
