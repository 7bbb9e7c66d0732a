// SPDX-License-Identifier: GPL-3.0-or-later
// The edit commands of both edit menus and the rule that enables cut, copy and paste as one opens.
#include "editor/Editor.h"
#include "editor/OutputPane.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/Typing.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QtTest>
#include <Qsci/qsciscintilla.h>

namespace {

// Drives the edit items and keys of a started main window and checks the item states, the text,
// the selection and the clipboard. Each test starts a window of its own, but the clipboard is
// shared by the whole run, so a test that depends on its content fills or clears it first. The
// items take their states as their menu opens, so the text, selection and clipboard have to be in
// place before one of the two helpers opens it. These values name the contents that
// fillClipboard() can put there. Expected errors are taken from the fixture's prompts and
// compared.
enum class Clipboard { Text, EmptyText, TextAfterNul, Image };

void fillClipboard(Clipboard content)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    switch (content) {
    case Clipboard::Text: clipboard->setText(QStringLiteral("xy")); break;
    case Clipboard::EmptyText: clipboard->setText(QString()); break;
    // The NUL goes in front as a QChar, which gives a string of three characters that would be
    // empty if read as a C string. The row that uses it expects paste to be off.
    case Clipboard::TextAfterNul: clipboard->setText(QString(QChar(0)) + QStringLiteral("xy")); break;
    case Clipboard::Image: {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        clipboard->setImage(picture);
        break;
    }
    }
}

// Opens the main menu's "Edycja" as a click on it does, and closes it again.
void openEditMenuOfTheMainMenu(MainWindow &w)
{
    // popup() returns at once, where exec() would hold the test until an item is chosen. Callers
    // read the item states after hide(), so they see what this opening set.
    w.menu().editMenu->popup(w.mapToGlobal(QPoint(0, 0)));
    // A failed QVERIFY leaves only this helper: the test is marked as failed, but the caller goes
    // on.
    QVERIFY(w.menu().editMenu->isVisible());
    w.menu().editMenu->hide();
}

// Opens the editor's context menu as the context-menu key does, and closes it again.
void openContextMenuOfTheEditor(MainWindow &w)
{
    QWidget *editor = w.editor()->widget();
    // The event takes the point twice, in the widget's coordinates and in the screen's.
    // sendEvent() delivers it before returning, so it may live on the stack, and the menu has to
    // be visible right after the call.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(10, 10), editor->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(editor, &request);
    QVERIFY(w.menu().editorContextMenu->isVisible());
    w.menu().editorContextMenu->hide();
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

} // namespace

// Makes the enum a type that QVariant can hold, which the clipboard column of enablingRule relies
// on. The macro specialises a Qt template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Clipboard)

class TestEditCommands : public QObject {
    Q_OBJECT
private slots:
    // In these rows cut and copy follow the selection and paste follows the clipboard; neither has
    // an influence on the other.
    void enablingRule_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<Clipboard>("clipboard");
        QTest::addColumn<bool>("cutAndCopy");
        QTest::addColumn<bool>("paste");
        QTest::newRow("no selection, text on the clipboard") << QByteArray("abc") << false << Clipboard::Text << false << true;
        QTest::newRow("select all in a non-empty text") << QByteArray("abc") << true << Clipboard::Text << true << true;
        // Select all in an empty text selects nothing, so cut and copy stay off.
        QTest::newRow("select all in an empty text") << QByteArray() << true << Clipboard::Text << false << true;
        // Setting the text drops one final line break, so the two given here leave one. A
        // selection that holds just a line break still counts as a selection.
        QTest::newRow("select all of one line break") << QByteArray("\r\n\r\n") << true << Clipboard::Text << true << true;
        QTest::newRow("empty text on the clipboard") << QByteArray("abc") << true << Clipboard::EmptyText << true << false;
        QTest::newRow("clipboard text starting with NUL") << QByteArray("abc") << true << Clipboard::TextAfterNul << true << false;
        QTest::newRow("a picture on the clipboard") << QByteArray("abc") << false << Clipboard::Image << false << false;
    }
    void enablingRule()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, selectAll);
        QFETCH(Clipboard, clipboard);
        QFETCH(bool, cutAndCopy);
        QFETCH(bool, paste);
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.editor()->setEditorText(text);
        fillClipboard(clipboard);
        // Select all has to come after setEditorText(), which drops the selection, and before the
        // menus open, because the items take their states then.
        if (selectAll)
            w.menu().editMenuSelectAll->trigger();

        openEditMenuOfTheMainMenu(w);
        QCOMPARE(w.menu().editMenuCut->isEnabled(), cutAndCopy);
        QCOMPARE(w.menu().editMenuCopy->isEnabled(), cutAndCopy);
        QCOMPARE(w.menu().editMenuPaste->isEnabled(), paste);
        // Opening the main menu does not set the context menu's items, so the second menu is
        // opened over the same text and clipboard.
        openContextMenuOfTheEditor(w);
        QCOMPARE(w.menu().contextMenuCut->isEnabled(), cutAndCopy);
        QCOMPARE(w.menu().contextMenuCopy->isEnabled(), cutAndCopy);
        QCOMPARE(w.menu().contextMenuPaste->isEnabled(), paste);
        // These items depend on neither the selection nor the clipboard and stay enabled in every
        // row. The message names the item, as the loop has one failing line for all three.
        for (QAction *always : {w.menu().editMenuSelectAll, w.menu().contextMenuSelectAll, w.menu().contextMenuClose})
            QVERIFY2(always->isEnabled(), qPrintable(always->objectName()));
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // "Cofnij" and "Dalej" show whether there is anything to undo or redo while the menu is open,
    // and their keys, the menu's own, work in the editor whatever the menu showed last.
    void undoAndRedoItemsAndKeys()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        QsciScintilla *editor = w.editor()->widget();
        // Gives the two states as text, "1 0" for undo on and redo off, since arg() writes a bool
        // as 1 or 0. They are read before hide(), because the items answer for them only while the
        // menu is open.
        const auto shown = [&] {
            w.menu().editMenu->popup(w.mapToGlobal(QPoint(0, 0)));
            const QString states = QStringLiteral("%1 %2").arg(w.menu().undoAction->isEnabled()).arg(w.menu().redoAction->isEnabled());
            w.menu().editMenu->hide();
            return states;
        };
        QCOMPARE(shown(), QStringLiteral("0 0"));
        typeInto(editor, "ab");
        QCOMPARE(shown(), QStringLiteral("1 0"));
        // Letters typed in a row make one undo step, so a single Ctrl+Z takes back both.
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.editor()->editorText(), QByteArray());
        QCOMPARE(shown(), QStringLiteral("0 1"));
        QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(w.editor()->editorText(), QByteArray("ab"));
        QCOMPARE(shown(), QStringLiteral("1 0"));
        QTest::keyClick(editor, Qt::Key_Backspace, Qt::AltModifier);
        QCOMPARE(w.editor()->editorText(), QByteArray());
        // The menu last showed "1 0", with redo off, and the key redoes all the same.
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.editor()->editorText(), QByteArray("ab"));
        // Undone once more, so that the other redo key, Alt+Shift+Backspace, has something to
        // bring back.
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(w.editor()->editorText(), QByteArray("ab"));
        // A document swapped in brings its own history: nothing to undo in a new tab.
        w.menu().newAction->trigger();
        QCOMPARE(shown(), QStringLiteral("0 0"));
        // The pointer taken at the start still serves, since the tabs swap documents in one
        // widget. The menu last showed undo as off, and Ctrl+Z still has to take the letter back.
        typeInto(editor, "c");
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.editor()->editorText(), QByteArray());
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // Opens the context menu without a selection, then the main menu with one. The context menu's
    // copy item keeps its old state, off, until its own menu opens again.
    void eachMenuIsSetOnlyWhenItOpens()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.editor()->setEditorText("abc");
        openContextMenuOfTheEditor(w);
        QVERIFY(!w.menu().contextMenuCopy->isEnabled());
        w.menu().contextMenuSelectAll->trigger();
        openEditMenuOfTheMainMenu(w);
        QVERIFY(w.menu().editMenuCopy->isEnabled());
        QVERIFY(!w.menu().contextMenuCopy->isEnabled());
        // The editor's own keys work whatever the items show.
        QGuiApplication::clipboard()->clear();
        // The clipboard was cleared just before, so "abc" can only have come from this key, while
        // the context menu's copy item is still off.
        QTest::keyClick(w.editor()->widget(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboardText(), QStringLiteral("abc"));
    }

    // The items column holds object names of actions; the digit is part of the name and no count.
    // The clipboard starts as "xy", so "xy" in that column means that the row wrote nothing to it
    // or pasted from it. The last column is the length of the selection left at the end.
    void commands_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<int>("selection");
        QTest::newRow("Cofnij undoes") << "d" << false << QStringList{"Cofnij1"} << "abc" << "xy" << 0;
        QTest::newRow("Dalej redoes") << "d" << false << QStringList{"Cofnij1", "Dalej1"} << "abcd" << "xy" << 0;
        // Setting the text is not an undo step, so "abc" stays.
        QTest::newRow("Cofnij with nothing to undo") << "" << false << QStringList{"Cofnij1"} << "abc" << "xy" << 0;
        QTest::newRow("Wytnij in the main menu") << "" << true << QStringList{"Wytnij1"} << "" << "abc" << 0;
        QTest::newRow("Wytnij in the editor's menu") << "" << true << QStringList{"Wytnij"} << "" << "abc" << 0;
        QTest::newRow("Wytnij without a selection") << "" << false << QStringList{"Wytnij"} << "abc" << "xy" << 0;
        QTest::newRow("Kopiuj in the main menu") << "" << true << QStringList{"Kopiuj2"} << "abc" << "abc" << 3;
        QTest::newRow("Kopiuj in the editor's menu") << "" << true << QStringList{"Kopiuj1"} << "abc" << "abc" << 3;
        QTest::newRow("Wklej in the main menu") << "" << false << QStringList{"Wklej2"} << "xyabc" << "xy" << 0;
        QTest::newRow("Wklej replaces the selection") << "" << true << QStringList{"Wklej1"} << "xy" << "xy" << 0;
        QTest::newRow("Zaznacz wszystko in the main menu") << "" << false << QStringList{"Zaznaczwszystko2"} << "abc" << "xy" << 3;
        QTest::newRow("Zaznacz wszystko in the editor's menu") << "" << false << QStringList{"Zaznaczwszystko1"} << "abc" << "xy" << 3;
    }
    void commands()
    {
        QFETCH(QString, typed);
        QFETCH(bool, selectAll);
        QFETCH(QStringList, items);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        QFETCH(int, selection);
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.editor()->setEditorText("abc");
        // Columns count from 1, so 4 is the place after "abc", where a typed "d" gives "abcd".
        // With nothing typed the caret stands at 1, where a paste gives "xyabc".
        w.editor()->setCaretColumn(typed.isEmpty() ? 1 : 4);
        QTest::keyClicks(w.editor()->widget(), typed);
        QGuiApplication::clipboard()->setText(QStringLiteral("xy"));
        if (selectAll)
            w.editor()->executeEditorCommand(EditorCommand::ecSelectAll);
        // trigger() does nothing on a disabled action, and no menu is opened here to set the
        // states. Rows that expect a change therefore rely on the items being enabled from the
        // start.
        for (const QString &name : items)
            w.findChild<QAction *>(name)->trigger();
        QCOMPARE(QString::fromLatin1(w.editor()->editorText()), text);
        QCOMPARE(clipboardText(), clipboard);
        QCOMPARE(w.editor()->selectionLength(), selection);
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // Another program that takes the clipboard back at once, leaving it empty or with the older
    // text: the copy fails, and a cut keeps the selected text. The editor's own keys are the same
    // commands.
    void clipboardThatRefusesTheText_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("how"); // a menu item, or keys in the editor
        QTest::newRow("copy, left empty") << "" << "Kopiuj2";
        QTest::newRow("cut, left empty") << "" << "Wytnij";
        QTest::newRow("copy, the older text left") << "older" << "Kopiuj1";
        QTest::newRow("cut, the older text left") << "older" << "Wytnij1";
        QTest::newRow("Ctrl+C, the older text left") << "older" << "Ctrl+C";
        QTest::newRow("Ctrl+Ins, left empty") << "" << "Ctrl+Ins";
        QTest::newRow("Ctrl+X, the older text left") << "older" << "Ctrl+X";
        QTest::newRow("Shift+Del, left empty") << "" << "Shift+Del";
    }
    void clipboardThatRefusesTheText()
    {
        QFETCH(QString, left);
        QFETCH(QString, how);
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.editor()->setEditorText("abc");
        w.editor()->executeEditorCommand(EditorCommand::ecSelectAll);
        QClipboard *clipboard = QGuiApplication::clipboard();
        // The clipboard starts with a text other than "abc" in every row, so the copy does change
        // it.
        clipboard->setText(left.isEmpty() ? QStringLiteral("older") : left);
        // Plays the other program inside this process: when "abc" arrives, the handler puts the
        // other text in its place. Its own setText() emits dataChanged again, and the comparison
        // with "abc" ends that recursion.
        const auto refusal = connect(clipboard, &QClipboard::dataChanged, clipboard, [clipboard, left] {
            if (clipboard->text() == QStringLiteral("abc"))
                clipboard->setText(left);
        });
        // The value is first looked up as an object name. "Ctrl+C" names no action, so findChild()
        // gives null and the text is read as a key sequence for the editor.
        if (QAction *item = w.findChild<QAction *>(how))
            item->trigger();
        else
            QTest::keySequence(w.editor()->widget(), QKeySequence(how));
        // Comes before the checks, because a failed QCOMPARE returns at once and the clipboard
        // outlives the test: a handler left connected would refuse "abc" to later tests too.
        disconnect(refusal);
        QCOMPARE(app.prompts.takeErrors(), QStringList{"Clipboard copy operation failed"});
        QCOMPARE(w.editor()->editorText(), QByteArray("abc"));
        QCOMPARE(w.editor()->selectionLength(), 3);
        // For the cut rows this also shows that a refused cut does not count as an edit.
        QVERIFY(!w.documents().isTabModified(0));
    }

    // What the editor copies is on the clipboard as it shows it, whatever the selection.
    void copiesThatSucceed_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("clipboard");
        // The text is given with CR LF, and the clipboard is expected to hold LF.
        QTest::newRow("Polish letters") << "all" << QStringLiteral("zażółć\ngęślą");
        // A column copy ends each of its rows with a line break, the last one included.
        QTest::newRow("a column") << "column" << QStringLiteral("z\ng\n");
        QTest::newRow("a NUL byte, copied as a blank") << "nul" << QStringLiteral("ab cd");
    }
    void copiesThatSucceed()
    {
        QFETCH(QString, selection);
        QFETCH(QString, clipboard);
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.editor()->setEditorText("za\xBF\xF3\xB3\xE6\r\ng\xEA\x9Cl\xB9"); // code page 1250
        QWidget *editor = w.editor()->widget();
        if (selection == "nul") {
            // The length is given because the literal would otherwise end at the NUL, after "ab".
            w.editor()->setEditorText(QByteArray("ab\0cd", 5));
            w.editor()->executeEditorCommand(EditorCommand::ecSelectAll);
        } else if (selection == "all") {
            w.editor()->executeEditorCommand(EditorCommand::ecSelectAll);
        } else {
            // Down and then Right, with Alt and Shift held, stretch a rectangle from the start of
            // the text: two lines deep and one column wide, over "z" and "g".
            QTest::keyClick(editor, Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
            QTest::keyClick(editor, Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
        }
        // Cleared so that nothing left by an earlier row can pass for the copy.
        QGuiApplication::clipboard()->clear();
        w.menu().editMenuCopy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        QVERIFY(app.prompts.errors().isEmpty());
    }

    void clearingTheOutputKeepsTheErrorLine()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.outputPane()->setText(QStringLiteral("source.pas(1,1) Error: x"));
        // The colour is set directly, not by way of an error, so the last check shows just that
        // the clear command does not reset it.
        w.editor()->setActiveLineColor(clRed);
        w.menu().outputPaneClear->trigger();
        QCOMPARE(w.outputPane()->text(), QString());
        QCOMPARE(w.editor()->activeLineColor(), clRed);
    }

    // Start-up stops at the completion list, before the clipboard accessor is made.
    void menusOpenWithoutTheAccessor()
    {
        MainWindowFixture app;
        QFile::remove(app.folder.filePath("lib/cmds.hlp"));
        // A folder in the file's place makes the read fail whatever the user's rights, while root
        // could still open a file whose read permission was taken away.
        QVERIFY(QDir().mkdir(app.folder.filePath("lib/cmds.hlp")));
        MainWindow &w = app.start();
        // Takes the start-up's one error out of the list, so that the last check sees only what
        // opening the menus reports.
        QCOMPARE(app.prompts.takeErrors().size(), 1);
        fillClipboard(Clipboard::Text);
        openEditMenuOfTheMainMenu(w);
        QVERIFY(w.menu().editMenuPaste->isEnabled());
        fillClipboard(Clipboard::Image);
        openContextMenuOfTheEditor(w);
        QVERIFY(!w.menu().contextMenuPaste->isEnabled());
        QVERIFY(app.prompts.errors().isEmpty());
    }
};

QTEST_MAIN(TestEditCommands)
#include "tst_editcommands.moc"
