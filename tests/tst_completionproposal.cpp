// SPDX-License-Identifier: GPL-3.0-or-later
// The completion popup in the real main window: Ctrl+Space, narrowing, inserting, closing.
#include "editor/CompletionProposal.h"
#include "editor/Editor.h"
#include "editor/TabStrip.h"
#include "tests/support/MainWindowFixture.h"
#include "text/CodePage.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <Qsci/qsciscintilla.h>

namespace {

// Drives the completion list with simulated keys in a started main window, then compares what the
// list shows and what the editor holds. Test texts mark the caret with "|": setTextWithCaret turns
// them into bytes and a caret position, press sends the keys, and shownList and textWithCaret turn
// the outcome back into text. The list file must be in place before the window starts, as start()
// sees to, because a list that cannot be opened is reported during start-up. One table covers the
// key handling; the separate tests cover undo, placement, focus and the list file itself.
const QByteArray threeLines("writeln\nwrite\nwhile");

// Gives one Windows-1250 byte for each UTF-16 unit, so an index in the test text is also a byte
// index in the editor's line.
QByteArray toEditorBytes(const QString &text)
{
    QByteArray bytes;
    for (QChar c : text)
        bytes.append(char(unicodeToWindows1250(c.unicode())));
    return bytes;
}

QString fromEditorBytes(const QByteArray &bytes)
{
    QString text;
    for (char b : bytes)
        text.append(QChar(windows1250ToUnicode(uchar(b))));
    return text;
}

// The text with "|" at the caret puts the caret there.
void setTextWithCaret(Editor &edit, const QString &textWithCaret)
{
    // The text must hold a "|"; the first one counts as the caret, and it is taken out before the
    // text reaches the editor.
    const qsizetype caret = textWithCaret.indexOf('|');
    const QString before = textWithCaret.left(caret);
    edit.setEditorText(toEditorBytes(QString(textWithCaret).remove(caret, 1)));
    edit.setCaretLine(int(before.count('\n')) + 1);
    edit.setCaretColumn(int(before.size() - before.lastIndexOf('\n')));
}

QString textWithCaret(const Editor &edit)
{
    // The editor's text is split at CR LF and joined again with "\n", so the expected texts can be
    // written with plain "\n".
    QStringList lines = fromEditorBytes(edit.editorText()).split(QStringLiteral("\r\n"));
    QString &line = lines[edit.caretLine() - 1];
    line.insert(edit.caretColumn() - 1, '|');
    return lines.join('\n');
}

// The shown entries joined with ",", the selected one marked ">"; "<closed>" when not shown.
QString shownList(const CompletionProposal &proposal)
{
    // An open list without entries gives an empty text, so closed needs a text of its own; the
    // rows for "wrx" depend on the difference.
    if (!proposal.isVisible())
        return QStringLiteral("<closed>");
    QStringList entries;
    for (int row = 0; row < proposal.count(); ++row)
        entries << (row == proposal.currentRow() ? ">" : "") + proposal.item(row)->text();
    return entries.join(',');
}

// An open popup comes before the focused widget. The result can be null when no widget has the
// focus, which press checks.
QWidget *keyTarget()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::focusWidget();
}

// Keys as a user types them: \x01 Ctrl+Space, \x03 Ctrl+Shift+Space, \x02 Down, \n Enter, \t Tab,
// \x1b Escape, \b Backspace; any other character is typed.
void press(const QString &keys)
{
    for (QChar c : keys) {
        // Looked up anew for each key, because the key before it may have opened or closed the
        // list.
        QWidget *target = keyTarget();
        // A failure here leaves press alone: the calling test is marked as failed but still runs
        // its next lines.
        QVERIFY(target);
        switch (c.unicode()) {
        case 0x01: QTest::keyClick(target, Qt::Key_Space, Qt::ControlModifier); break;
        case 0x03: QTest::keyClick(target, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier); break;
        case 0x02: QTest::keyClick(target, Qt::Key_Down); break;
        case '\n': QTest::keyClick(target, Qt::Key_Return); break;
        case '\t': QTest::keyClick(target, Qt::Key_Tab); break;
        case 0x1b: QTest::keyClick(target, Qt::Key_Escape); break;
        case '\b': QTest::keyClick(target, Qt::Key_Backspace); break;
        // The character travels as the event's text, with no key code, so letters outside ASCII
        // such as "ą" can be typed too.
        default: QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

} // namespace

class TestCompletionProposal : public QObject {
    Q_OBJECT
private:
    // A window on a program folder whose lib/cmds.hlp holds `list`; a null list means no file.
    MainWindow &start(MainWindowFixture &app, const QByteArray &list)
    {
        // Null and empty differ: QByteArray() removes the file, while an empty but non-null array
        // would write an empty one.
        if (list.isNull())
            QFile::remove(app.folder.filePath("lib/cmds.hlp"));
        else
            app.folder.writeFile("lib/cmds.hlp", list);
        MainWindow &w = app.start();
        w.activateWindow();
        // Without an active window there may be no focused widget for press to send to. This only
        // warns, since QVERIFY leaves with a plain return, which a function returning a reference
        // cannot do.
        if (!QTest::qWaitForWindowActive(&w))
            qWarning("the main window did not become active");
        return w;
    }

private slots:
    void keys_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("after");
        const QString closed = QStringLiteral("<closed>");
        // Entries that begin with the word before the caret are offered in file order with the
        // first one selected: "wr" fits writeln and write, but not while.
        QTest::newRow("wr offers two, writeln selected") << threeLines << "wr|" << "\x01" << ">writeln,write" << "wr|";
        QTest::newRow("Enter inserts the selected entry") << threeLines << "wr|" << "\x01\n" << closed << "writeln|";
        QTest::newRow("WR: ASCII case ignored") << threeLines << "WR|" << "\x01" << ">writeln,write" << "WR|";
        QTest::newRow("Tab inserts the entry moved to") << threeLines << "wr|" << "\x01\x02\t" << closed << "write|";
        QTest::newRow("typing narrows") << threeLines << "w|" << "\x01h" << ">while" << "wh|";
        // A list that is already open stays open with no entries, unlike Ctrl+Space on a word that
        // fits nothing, which opens none.
        QTest::newRow("narrowed to nothing stays open") << threeLines << "wr|" << "\x01x" << "" << "wrx|";
        QTest::newRow("then Enter changes nothing") << threeLines << "wr|" << "\x01x\n" << closed << "wrx|";
        QTest::newRow("( inserts, then is typed") << threeLines << "wr|" << "\x01(" << closed << "writeln(|";
        // The full stop inserts writeln and is typed; the word after it is empty, so the list
        // opens again with all three entries.
        QTest::newRow(". opens again for every entry")
            << threeLines << "wr|" << "\x01." << ">writeln,write,while" << "writeln.|";
        QTest::newRow("Backspace widens") << threeLines << "wh|" << "\x01\b" << ">writeln,write,while" << "w|";
        QTest::newRow("Backspace on an empty word deletes and closes") << threeLines << "x.|" << "\x01\b" << closed << "x|";
        QTest::newRow("Escape closes") << threeLines << "wr|" << "\x01\x1b" << closed << "wr|";
        QTest::newRow("a character above z is typed and closes") << threeLines << "wr|" << "\x01ą" << closed << "wrą|";
        // Enter replaces the word on both sides of the caret: "write" becomes "writeln" and " x"
        // stays. Space does the same, whereas "(" leaves the "ite" after the caret.
        QTest::newRow("Enter replaces the word continuing after the caret")
            << threeLines << "wr|ite x" << "\x01\n" << closed << "writeln| x";
        QTest::newRow("space replaces it too, then is typed") << threeLines << "wr|ite" << "\x01 " << closed << "writeln |";
        QTest::newRow("( replaces only up to the caret") << threeLines << "wr|ite" << "\x01(" << closed << "writeln(|ite";
        QTest::newRow("word after a bracket, on another line")
            << threeLines << "begin\n  x(wr|\nend" << "\x01\n" << closed << "begin\n  x(writeln|\nend";
        QTest::newRow(":= belongs to the word, so nothing opens") << threeLines << "a:=wr|" << "\x01" << closed << "a:=wr|";
        // Case is ignored for ASCII letters alone: "Ż" is byte AF and the entry starts with BF,
        // "ż". The literal is split because "ab" after \xBF would be read as further hex digits.
        QTest::newRow("Polish capital does not match the small letter")
            << QByteArray("\xBF" "aba") << "Ża|" << "\x01" << closed << "Ża|";
        QTest::newRow("Polish small letter matches") << QByteArray("\xBF" "aba") << "ża|" << "\x01\n" << closed << "żaba|";
        QTest::newRow("Ctrl+Shift+Space does nothing") << threeLines << "wr|" << "\x03" << closed << "wr|";
        QTest::newRow("no list file: nothing opens, nothing typed") << QByteArray() << "wr|" << "\x01" << closed << "wr|";
        QTest::newRow(". with the list closed does not open it") << threeLines << "wr|" << "." << closed << "wr.|";
        QTest::newRow("final line break gives no empty entry")
            << QByteArray("writeln\nwrite\nwhile\r\n") << "|" << "\x01" << ">writeln,write,while" << "|";
        // An empty word is the beginning of any entry, even of an empty one; the word "w" in the
        // next row is not, so the empty line drops out there.
        QTest::newRow("empty middle line shown for an empty word")
            << QByteArray("writeln\n\nwhile") << "|" << "\x01" << ">writeln,,while" << "|";
        QTest::newRow("empty middle line not shown for a word")
            << QByteArray("writeln\n\nwhile") << "w|" << "\x01" << ">writeln,while" << "w|";
    }
    void keys()
    {
        QFETCH(QByteArray, list);
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, after);
        MainWindowFixture app;
        MainWindow &w = start(app, list);
        setTextWithCaret(*w.editor(), before);
        press(keys);
        QCOMPARE(shownList(*w.proposal()), shown);
        QCOMPARE(textWithCaret(*w.editor()), after);
        // Once the list is closed, the focus must be back in the editor, or further typing would
        // go astray.
        if (!w.proposal()->isVisible())
            QCOMPARE(QApplication::focusWidget(), w.editor()->widget());
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // A frame of code page 852 beside the word is no part of it: the entry replaces the word alone.
    void frameBesideTheWordStays()
    {
        MainWindowFixture app;
        MainWindow &w = start(app, threeLines);
        // Set through the widget, since "║" has no place in Windows-1250 and toEditorBytes could
        // not carry it. It takes one column, so the caret after "wr" is at column 6.
        w.editor()->widget()->setText(QStringLiteral("x(║wr"));
        w.editor()->setCaretColumn(6);
        press("\x01\n");
        QCOMPARE(w.editor()->widget()->text(), QStringLiteral("x(║writeln"));
    }

    void insertionIsOneUndoStep()
    {
        MainWindowFixture app;
        MainWindow &w = start(app, threeLines);
        setTextWithCaret(*w.editor(), "wr|ite");
        // Made after the text is set, so it records only what the insertion changes.
        QSignalSpy changes(w.editor(), &Editor::edited);
        press("\x01\n");
        QCOMPARE(textWithCaret(*w.editor()), QStringLiteral("writeln|"));
        QVERIFY(!changes.isEmpty());
        w.editor()->executeEditorCommand(EditorCommand::ecUndo);
        QCOMPARE(fromEditorBytes(w.editor()->editorText()), QStringLiteral("write"));
        // Removing "write" and inserting "writeln" must form one step: a single undo brings the
        // word back and leaves nothing more to undo.
        QVERIFY(!w.editor()->widget()->isUndoAvailable());
    }

    void caretBeyondTheLineEnd()
    {
        MainWindowFixture app;
        MainWindow &w = start(app, threeLines);
        setTextWithCaret(*w.editor(), "wr|");
        // The line "wr" ends at column 3, so the word at column 6 is empty and the whole list is
        // offered. Inserting fills columns 3 to 5 with three spaces.
        w.editor()->setCaretColumn(6);
        press("\x01");
        QCOMPARE(shownList(*w.proposal()), QStringLiteral(">writeln,write,while"));
        press("\n");
        QCOMPARE(textWithCaret(*w.editor()), QStringLiteral("wr   writeln|"));
    }

    void sizeAndPlace()
    {
        MainWindowFixture app;
        // Ten entries are more than the eight rows that fit, so the scroll bar has to appear.
        MainWindow &w = start(app, "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\n");
        setTextWithCaret(*w.editor(), "x\n  |");
        press("\x01");
        CompletionProposal &list = *w.proposal();
        QVERIFY(list.isVisible());
        QCOMPARE(list.width(), 260);
        // The whole-number division lets a remainder of less than one row pass.
        QCOMPARE(list.viewport()->height() / list.visualItemRect(list.item(0)).height(), 8);
        QVERIFY(list.verticalScrollBar()->isVisible());
        const QRect caret = w.editor()->caretRect();
        // QRect's bottom is its last pixel row, so one more pixel puts the list directly below the
        // caret: a caret from y 100 with height 16 ends at 115, and the list starts at 116.
        QCOMPARE(list.frameGeometry().topLeft(), caret.bottomLeft() + QPoint(0, 1));
        // The two spaces before the caret keep it off the left edge; at column 1 the place check
        // could not tell the caret's x from the edge's.
        QVERIFY(caret.left() > w.editor()->widget()->viewport()->mapToGlobal(QPoint(0, 0)).x());
    }

    void anotherWindowTakingTheFocusCloses()
    {
        MainWindowFixture app;
        MainWindow &w = start(app, threeLines);
        setTextWithCaret(*w.editor(), "wr|");
        press("\x01");
        QVERIFY(w.proposal()->isVisible());
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Polled, because the change of focus may reach the list through later events. Closing
        // this way inserts nothing.
        QTRY_VERIFY(!w.proposal()->isVisible());
        QCOMPARE(textWithCaret(*w.editor()), QStringLiteral("wr|"));
    }

    void shippedListOffersWhatIsTyped()
    {
        MainWindowFixture app;
        // Calls app.start() directly, since start() would replace or remove the list that the
        // fixture's folder holds.
        MainWindow &w = app.start();
        const QByteArrayList &entries = w.proposal()->itemList();
        for (const char *word : {"begin", "end", "program", "WriteLn", "ReadLn", "ClrScr", "IntToStr", "Power", "StrLen", "FindFirst"})
            QVERIFY2(entries.contains(word), word);
        setTextWithCaret(*w.editor(), "wri|");
        press("\x01");
        // "wri" finds both entries despite their capitals, and the inserted text takes the entry's
        // spelling: "wri" becomes "WriteLn".
        QCOMPARE(shownList(*w.proposal()), QStringLiteral(">Write,WriteLn"));
        press("\x02\n");
        QCOMPARE(textWithCaret(*w.editor()), QStringLiteral("WriteLn|"));
    }

    void unreadableListStopsStartUp()
    {
        MainWindowFixture app;
        QFile::remove(app.folder.filePath("lib/cmds.hlp"));
        // A folder in the file's place cannot be opened as a file even by root, whom missing
        // permissions would not stop. The file has to go first, or mkdir would fail.
        QVERIFY(QDir().mkdir(app.folder.filePath("lib/cmds.hlp")));
        MainWindow &w = app.start();
        const QStringList errors = app.prompts.takeErrors();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(app.folder.filePath("lib/cmds.hlp"))),
                 qPrintable(errors[0]));
        // The steps after it were not carried out.
        QCOMPARE(w.tabs()->count(), 0);
        setTextWithCaret(*w.editor(), "wr|");
        press("\x01");
        QCOMPARE(shownList(*w.proposal()), QStringLiteral("<closed>"));
    }
};

// The tests need widgets, so this main function creates a full QApplication.
QTEST_MAIN(TestCompletionProposal)
#include "tst_completionproposal.moc"
