// SPDX-License-Identifier: GPL-3.0-or-later
// The find and replace bar over the real editor of a real main window, driven by its keys, its
// fields and its buttons as the user drives them.
#include "editor/Editor.h"
#include "editor/FindBar.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/Typing.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <Qsci/qsciscintilla.h>

namespace {

// Looks a child of the bar up by object name and by type together, so a renamed widget and one of
// another class both come back null. qFatal then ends the whole run, which lets the callers use
// the pointer without a check.
template <typename Part> Part *part(MainWindow &w, const char *name)
{
    auto *found = w.findBar()->findChild<Part *>(QString::fromLatin1(name));
    if (!found)
        qFatal("the find bar has no %s", name);
    return found;
}

QLineEdit *termField(MainWindow &w) { return part<QLineEdit>(w, "findText"); }
QLineEdit *replacementField(MainWindow &w) { return part<QLineEdit>(w, "replaceText"); }
// QAbstractButton is the common base of push buttons and check boxes, so this one helper presses
// either; on a check box a click toggles, so a second click undoes the first.
void click(MainWindow &w, const char *name) { QTest::mouseClick(part<QAbstractButton>(w, name), Qt::LeftButton); }

// The raw widget, which takes the key events and counts lines and columns from 0. The wrapper from
// w.editor() counts the caret from 1 and hands the text over as code page 1250 bytes.
QsciScintilla *editor(MainWindow &w) { return w.editor()->widget(); }

// Ctrl+F (or Ctrl+H) from the editor, then the term typed into the bar.
void search(MainWindow &w, const QString &term, Qt::Key key = Qt::Key_F)
{
    QTest::keyClick(editor(w), key, Qt::ControlModifier);
    // A failed QVERIFY or QCOMPARE here returns from this helper, not from the test that called
    // it: the failure is recorded, but the caller runs on.
    QVERIFY(w.findBar()->isVisible());
    QCOMPARE(QApplication::focusWidget(), termField(w));
    // Opening the bar may have put the editor's selection into the field, so it is emptied before
    // the term is typed.
    termField(w)->clear();
    typeInto(termField(w), term);
}

// The selection as (start, length) in the editor's Unicode text, read from the widget itself.
QPair<int, int> selection(MainWindow &w)
{
    int fromLine, fromIndex, toLine, toIndex;
    auto *sci = w.editor()->widget();
    sci->getSelection(&fromLine, &fromIndex, &toLine, &toIndex);
    // With nothing selected getSelection gives -1 for all four values. The caret then stands for
    // both ends, so the result is its offset with length 0.
    if (fromLine < 0) {
        sci->getCursorPosition(&fromLine, &fromIndex);
        toLine = fromLine, toIndex = fromIndex;
    }
    // Turns line and index into one offset by adding up the lines above, line ends included. The
    // widget holds a single "\n" where editorText() gives "\r\n": in "zolw Zolw\r\nzolwik" the
    // second line starts at 9 + 1 = 10, not 11.
    const auto offset = [sci](int line, int index) {
        int at = index;
        for (int l = 0; l < line; ++l)
            at += sci->text(l).size();
        return at;
    };
    return {offset(fromLine, fromIndex), offset(toLine, toIndex) - offset(fromLine, fromIndex)};
}

} // namespace

// Every test builds its own fixture and window, so terms, ticked boxes and undo history don't
// carry over and the tests don't depend on their order.
class TestFindBar : public QObject {
    Q_OBJECT
private slots:
    void findNextGoesOnAndWrapsAtTheEnd()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.editor()->setEditorText("zolw Zolw\r\nzolwik");
        search(w, "zolw");
        QTest::keyClick(termField(w), Qt::Key_Return);
        QCOMPARE(selection(w), qMakePair(0, 4));
        QCOMPARE(w.findBar()->message(), QString());
        QTest::keyClick(termField(w), Qt::Key_Return);
        QCOMPARE(selection(w), qMakePair(5, 4));
        // F3 in the field does the same as Enter. The three matches, found without regard to case,
        // lie at 0, 5 and 10; the fourth search has nothing after 10, so it goes back to 0 and
        // says so.
        QTest::keyClick(termField(w), Qt::Key_F3);
        QCOMPARE(selection(w), qMakePair(10, 4));
        QTest::keyClick(termField(w), Qt::Key_F3);
        QCOMPARE(selection(w), qMakePair(0, 4));
        QCOMPARE(w.findBar()->message(), QStringLiteral("Koniec tekstu: szukano dalej od początku."));

        // Esc closes the bar; F3 in the editor goes on with the same term.
        QTest::keyClick(termField(w), Qt::Key_Escape);
        QVERIFY(!w.findBar()->isVisible());
        QCOMPARE(QApplication::focusWidget(), editor(w));
        // The selection still lies on the match at 0, so the search goes on to 5. As a match is
        // found, the bar has no message to show and stays closed.
        QTest::keyClick(editor(w), Qt::Key_F3);
        QCOMPARE(selection(w), qMakePair(5, 4));
        QVERIFY(!w.findBar()->isVisible());
        QCOMPARE(w.editor()->editorText(), QByteArray("zolw Zolw\r\nzolwik"));
        // Searching moves the selection but must not mark the document as changed.
        QVERIFY(!w.documents().isTabModified(0));
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // Esc belongs to the bar while it has the keyboard: it closes the bar and leaves full screen
    // alone; in the editor it leaves full screen and the bar alone.
    void escapeInTheBarAndInTheEditor()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.menu().fullScreenAction->trigger();
        QVERIFY(w.menu().fullScreenAction->isChecked());
        search(w, "x");
        QTest::keyClick(termField(w), Qt::Key_Escape);
        QVERIFY(!w.findBar()->isVisible());
        QVERIFY(w.menu().fullScreenAction->isChecked());

        // The document is empty, so "x" isn't found and the bar comes back to say it, while the
        // keyboard stays in the editor. That gives the state needed next: the bar is open, but Esc
        // goes to the editor.
        QTest::keyClick(editor(w), Qt::Key_F3);
        QVERIFY(w.findBar()->isVisible());
        QTest::keyClick(editor(w), Qt::Key_Escape);
        QVERIFY(!w.menu().fullScreenAction->isChecked());
        QVERIFY(w.findBar()->isVisible());
    }

    void noMatchSaysSoAndMovesNothing()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.editor()->setEditorText("abc\r\nabc");
        w.editor()->setCaretLine(2);
        w.editor()->setCaretColumn(2);
        search(w, "żółw");
        QTest::keyClick(termField(w), Qt::Key_Return);
        QCOMPARE(w.findBar()->message(), QStringLiteral("Nie znaleziono „żółw”."));
        QCOMPARE(selection(w), qMakePair(5, 0));

        // Closed, the bar comes back to say it, and the keyboard stays in the editor.
        QTest::keyClick(termField(w), Qt::Key_Escape);
        QTest::keyClick(editor(w), Qt::Key_F3);
        QVERIFY(w.findBar()->isVisible());
        QCOMPARE(w.findBar()->message(), QStringLiteral("Nie znaleziono „żółw”."));
        QCOMPARE(QApplication::focusWidget(), editor(w));
        QCOMPARE(w.editor()->caretLine(), 2);
        QCOMPARE(w.editor()->caretColumn(), 2);
    }

    void findNextWithoutATermOpensTheBar()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.editor()->setEditorText("abc");
        // No term has been given yet, so there is nothing to look for: F3 opens the bar and,
        // unlike after a failed search, moves the keyboard into the term field, without a message.
        QTest::keyClick(editor(w), Qt::Key_F3);
        QVERIFY(w.findBar()->isVisible());
        QCOMPARE(QApplication::focusWidget(), termField(w));
        QCOMPARE(w.findBar()->message(), QString());
    }

    void theBoxesSetCaseAndWholeWords_data()
    {
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<int>("found");
        // In "Zolw zolwik zolw" the words start at 0, 5 and 12. Matching case skips the capital at
        // 0, whole words skip "zolwik" at 5, so just both together reach 12. Each row has its
        // reason: "whole words" alone still stops at 0.
        QTest::newRow("neither") << false << false << 0;
        QTest::newRow("case") << true << false << 5;
        QTest::newRow("whole words") << false << true << 0;
        QTest::newRow("both") << true << true << 12;
    }
    void theBoxesSetCaseAndWholeWords()
    {
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWords);
        QFETCH(int, found);
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.editor()->setEditorText("Zolw zolwik zolw");
        search(w, "zolw");
        // The boxes start unticked in a new window, so one click sets an option; the "neither" row
        // would land on 5 if case were matched from the start.
        if (matchCase)
            click(w, "matchCase");
        if (wholeWords)
            click(w, "wholeWords");
        click(w, "findNextButton");
        QCOMPARE(selection(w), qMakePair(found, 4));
    }

    // The widget holds UTF-8 while the term counts UTF-16 units: a match after Polish letters is
    // selected exactly, and replacing it gives the right code page 1250 bytes.
    void polishLettersAreFoundWithoutCaseAndReplaced()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.editor()->setEditorText("\xB9\xEA \xAF\xF3\xB3w;"); // "ąę Żółw;"
        search(w, "żółw", Qt::Key_H);
        QTest::keyClick(termField(w), Qt::Key_Return);
        // "Żółw" starts at character 3 but at byte 5 in UTF-8, as ą and ę take two bytes each, and
        // it is 4 characters but 7 bytes long. Mixing up the two counts would select the wrong
        // piece.
        QCOMPARE(w.editor()->widget()->selectedText(), QStringLiteral("Żółw"));
        QTest::keyClick(termField(w), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), replacementField(w));
        typeInto(replacementField(w), "Żaba");
        click(w, "replaceAllButton");
        // The literal is split after \xAF because a hex escape takes in every hex digit that
        // follows, and "aba" would be read as part of the number.
        QCOMPARE(w.editor()->editorText(), QByteArray("\xB9\xEA \xAF" "aba;"));
        QCOMPARE(w.findBar()->message(), QStringLiteral("Zamieniono 1 wystąpienie."));
    }

    void replaceAllIsOneUndoStep_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QByteArray>("replaced");
        QTest::addColumn<QString>("message");
        QTest::newRow("without case") << QByteArray("Begin begin BEGIN") << "begin" << "start"
                                      << QByteArray("start start start") << "Zamieniono 3 wystąpienia.";
        // The replacement contains the term, so a search that went over its own output again would
        // never finish or would replace too much. Each original "a" must be replaced once.
        QTest::newRow("the replacement holds the term") << QByteArray("a a") << "a" << "aa" << QByteArray("aa aa")
                                                        << "Zamieniono 2 wystąpienia.";
        QTest::newRow("symbols") << QByteArray("x := 1; y := 2") << ":=" << "=" << QByteArray("x = 1; y = 2")
                                 << "Zamieniono 2 wystąpienia.";
        QTest::newRow("by nothing") << QByteArray("a-b-c") << "-" << "" << QByteArray("abc")
                                    << "Zamieniono 2 wystąpienia.";
        QTest::newRow("over several lines") << QByteArray("a\r\nb a\r\nc") << "a" << "cc"
                                            << QByteArray("cc\r\nb cc\r\nc") << "Zamieniono 2 wystąpienia.";
        // Polish has three forms after a number, and the rows here and the tests below cover them:
        // 1 wystąpienie, 2 or 3 wystąpienia, 5 wystąpień. 202 takes the same form as 2.
        QTest::newRow("five") << QByteArray("xxxxx") << "x" << "y" << QByteArray("yyyyy") << "Zamieniono 5 wystąpień.";
        QTest::newRow("no match") << QByteArray("abc") << "x" << "y" << QByteArray("abc") << "Nie znaleziono „x”.";
    }
    void replaceAllIsOneUndoStep()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, term);
        QFETCH(QString, replacement);
        QFETCH(QByteArray, replaced);
        QFETCH(QString, message);
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.editor()->setEditorText(text);
        // A change of its own first, so that one undo step too many would show.
        QTest::keyClick(editor(w), Qt::Key_End, Qt::ControlModifier);
        typeInto(editor(w), "!");
        const QByteArray typed = w.editor()->editorText();
        // Typing "!" marked the tab as changed. The flag is cleared by hand so that the later
        // check sees what the replacing alone does: a run without a match must leave the tab
        // unmodified.
        app.documents().tabs[0].changed = false;
        search(w, term, Qt::Key_H);
        typeInto(replacementField(w), replacement);
        click(w, "replaceAllButton");
        QCOMPARE(w.editor()->editorText(), replaced + "!");
        QCOMPARE(w.findBar()->message(), message);
        QCOMPARE(w.documents().isTabModified(0), replaced != text);

        QTest::keyClick(editor(w), Qt::Key_Z, Qt::ControlModifier);
        // After a replacement one undo brings back the text with its "!", however many matches
        // there were. In the "no match" row replacing must add no undo step, so the same key takes
        // back the "!" itself.
        QCOMPARE(w.editor()->editorText(), replaced == text ? text : typed);
        QTest::keyClick(editor(w), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.editor()->editorText(), replaced + "!");
    }

    // The caret keeps its place in the text around it, and the view does not jump.
    void replaceAllLeavesTheCaretByItsText()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.editor()->setEditorText(QByteArray("ab\r\n").repeated(200) + "ab x ab");
        w.editor()->setCaretLine(201);
        // Column 5 is just after "ab x" on the last line. One match lies before the caret there
        // and grows from 2 to 3 letters, so the column becomes 6; the match after the caret
        // doesn't count. In all there are 200 + 2 matches.
        w.editor()->setCaretColumn(5);
        auto *sci = editor(w);
        const int firstShown = int(sci->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
        search(w, "ab", Qt::Key_H);
        typeInto(replacementField(w), "ccc");
        click(w, "replaceAllButton");
        QCOMPARE(w.findBar()->message(), QStringLiteral("Zamieniono 202 wystąpienia."));
        QCOMPARE(w.editor()->caretLine(), 201);
        QCOMPARE(w.editor()->caretColumn(), 6);
        QCOMPARE(w.editor()->selectionLength(), 0);
        QCOMPARE(int(sci->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE)), firstShown);
    }

    void replaceInASelection()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.editor()->setEditorText("zolw\r\nzolw zolw\r\nzolw\r\nzolw");
        w.editor()->setCaretLine(2);
        QTest::keyClick(editor(w), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(editor(w), Qt::Key_End, Qt::ShiftModifier);
        search(w, "zolw", Qt::Key_H);
        QVERIFY(part<QCheckBox>(w, "inSelection")->isChecked());
        typeInto(replacementField(w), "X");
        click(w, "replaceAllButton");
        QCOMPARE(w.editor()->editorText(), QByteArray("zolw\r\nX X\r\nX\r\nzolw"));
        QCOMPARE(w.findBar()->message(), QStringLiteral("Zamieniono 3 wystąpienia."));
        // The selection follows its text, so that a second time finds nothing left in it.
        QCOMPARE(w.editor()->widget()->selectedText(), QStringLiteral("X X\nX"));
        click(w, "replaceAllButton");
        QCOMPARE(w.findBar()->message(), QStringLiteral("Nie znaleziono „zolw”."));

        // With the box unticked the whole text is searched again, and the two matches outside the
        // old selection, on the first and last lines, are replaced.
        click(w, "inSelection");
        click(w, "replaceAllButton");
        QCOMPARE(w.editor()->editorText(), QByteArray("X\r\nX X\r\nX\r\nX"));
        QCOMPARE(w.findBar()->message(), QStringLiteral("Zamieniono 2 wystąpienia."));

        // Inside an empty selection there is nothing to replace.
        w.editor()->setCaretLine(1);
        click(w, "inSelection");
        click(w, "replaceAllButton");
        QCOMPARE(w.findBar()->message(), QStringLiteral("Nic nie zaznaczono."));
        QCOMPARE(w.editor()->editorText(), QByteArray("X\r\nX X\r\nX\r\nX"));
    }

    void replaceOneAtATime()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.editor()->setEditorText("a b a b a");
        search(w, "a", Qt::Key_H);
        typeInto(replacementField(w), "cc");
        // The first press only finds: nothing was selected.
        click(w, "replaceButton");
        QCOMPARE(w.editor()->editorText(), QByteArray("a b a b a"));
        QCOMPARE(selection(w), qMakePair(0, 1));
        // The selected match is replaced and the next one selected in the same press. "a" became
        // "cc", so the next "a" has moved from 4 to 5.
        click(w, "replaceButton");
        QCOMPARE(w.editor()->editorText(), QByteArray("cc b a b a"));
        QCOMPARE(selection(w), qMakePair(5, 1));
        // Enter in the replacement field replaces too.
        QTest::keyClick(replacementField(w), Qt::Key_Return);
        QCOMPARE(w.editor()->editorText(), QByteArray("cc b cc b a"));
        click(w, "replaceButton");
        QCOMPARE(w.editor()->editorText(), QByteArray("cc b cc b cc"));
        QCOMPARE(w.findBar()->message(), QStringLiteral("Zamieniono 1 wystąpienie."));
        // Each single replacement is an undo step of its own: one undo brings back the last "a"
        // and leaves the two earlier replacements in place.
        QTest::keyClick(editor(w), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.editor()->editorText(), QByteArray("cc b cc b a"));
    }

    void openingTakesAOneLineSelectionAsTheTerm()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.editor()->setEditorText("begin\r\nend");
        // Shift+End stops before the line end, so the selection stays within one line and can
        // serve as the term. The term arrives selected, so typing would replace it.
        QTest::keyClick(editor(w), Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClick(editor(w), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(termField(w)->text(), QStringLiteral("begin"));
        QCOMPARE(termField(w)->selectedText(), QStringLiteral("begin"));
        QVERIFY(!replacementField(w)->isVisible());
        // Ctrl+H from the search field turns it into the replace bar; a selection over two lines
        // leaves the term alone.
        QTest::keyClick(termField(w), Qt::Key_H, Qt::ControlModifier);
        QVERIFY(replacementField(w)->isVisible());
        // The one-line selection is still there, but it gave the term; limiting the replacing to
        // it would leave out every other match.
        QVERIFY(!part<QCheckBox>(w, "inSelection")->isChecked());
        QTest::keyClick(editor(w), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor(w), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(termField(w)->text(), QStringLiteral("begin"));
        QVERIFY(!replacementField(w)->isVisible());
        QVERIFY(!part<QCheckBox>(w, "inSelection")->isVisible());
    }

    // The bar lies over the editor's top right corner, follows it, and lets the user edit on.
    void theBarStaysOverTheEditorWhileTheUserEdits()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        search(w, "x");
        // Both rectangles are compared as they stand, which holds as long as the bar and the
        // editor share a parent. The bar must touch the top edge, while up to 39 pixels may stay
        // free at the right.
        const auto insideTheEditor = [&] {
            const QRect bar = w.findBar()->geometry(), area = editor(w)->geometry();
            return area.contains(bar) && bar.top() == area.top() && area.right() - bar.right() < 40;
        };
        QVERIFY(insideTheEditor());
        w.resize(w.width() + 100, w.height());
        // The bar may be moved after resize() has returned, once events are handled, so the check
        // is repeated until it holds or times out.
        QTRY_VERIFY(insideTheEditor());
        // The click goes to the viewport, the part of a scroll area that takes the mouse, near the
        // top left corner and so away from the bar.
        QTest::mouseClick(editor(w)->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        typeInto(editor(w), "ab");
        QVERIFY(w.findBar()->isVisible());
        QCOMPARE(w.editor()->editorText(), QByteArray("ab"));
        click(w, "closeButton");
        QVERIFY(!w.findBar()->isVisible());
        QCOMPARE(QApplication::focusWidget(), editor(w));
    }
};

// Makes the QApplication that widgets need and runs the private slots, calling a test once for
// each row of its _data slot. The moc file is included below because the Q_OBJECT class is defined
// in this source file and not in a header.
QTEST_MAIN(TestFindBar)
#include "tst_findbar.moc"
