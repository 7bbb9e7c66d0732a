// SPDX-License-Identifier: GPL-3.0-or-later
// Font, word wrap and full screen on a real main window, config.cfg in a temporary program folder.
#include "app/ColorBox.h"
#include "app/AppearanceDialog.h"
#include "editor/Editor.h"
#include "editor/OutputPane.h"
#include "editor/TabStrip.h"
#include "tests/support/MainWindowFixture.h"

#include <QMenuBar>
#include <QPushButton>
#include <QtTest>
#include <Qsci/qsciscintilla.h>

namespace {

// Drives the View options through the menu of a real main window and compares the widgets, the
// menu's check marks and the bytes of config.cfg. Each test has its own MainWindowFixture, so no
// settings pass from one test to another. A stored configuration is written before start(), and an
// answer to the font dialog is queued before the action that asks for it. Where the window manager
// moves or resizes the window, the tests wait for the geometry before they record or compare it.
ScriptedPrompts::FontChoice font(const QString &family, int points, TColor color, bool bold = false)
{
    QFont f(family);
    f.setPointSize(points);
    f.setBold(bold);
    return {f, color};
}

} // namespace

class TestViewOptions : public QObject {
    Q_OBJECT
private slots:
    void confirmedFontIsAppliedAndStored_data()
    {
        QTest::addColumn<int>("size");
        // The output pane's font stays two points below the editor's: 10 gives 8, 110 gives 108.
        QTest::addColumn<int>("memoSize");
        QTest::newRow("10") << 10 << 8;
        QTest::newRow("110") << 110 << 108;
    }
    void confirmedFontIsAppliedAndStored()
    {
        QFETCH(int, size);
        QFETCH(int, memoSize);
        MainWindowFixture app;
        // Only the size is stored, so the dialog must open with 14 from the file and with the
        // default colour, yellow.
        app.folder.writeFile("config.cfg", "[Font]\r\nSize=14\r\n");
        MainWindow &w = app.start();
        app.prompts.answerFont(font("DejaVu Sans Mono", size, clRed));
        w.menu().fontAction->trigger();
        // The queued answer was used, so the dialog really was asked for.
        QVERIFY(!app.prompts.fontAnswersLeft());
        QCOMPARE(app.prompts.fontsAsked().size(), 1);
        QCOMPARE(app.prompts.fontsAsked()[0].font.pointSize(), 14);
        QCOMPARE(app.prompts.fontsAsked()[0].color, clYellow);
        QCOMPARE(w.editor()->font().family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(w.editor()->font().pointSize(), size);
        QCOMPARE(w.editor()->fontColor(), clRed);
        QCOMPARE(w.outputPane()->font().pointSize(), memoSize);
        // Size is replaced where it stands, Family is added after it and the missing section goes
        // to the end. A TColor has red in its lowest byte, so clRed is 255.
        QCOMPARE(app.folder.readFile("config.cfg"),
                 "[Font]\r\nSize=" + QByteArray::number(size) + "\r\nFamily=DejaVu Sans Mono\r\n[Skin]\r\nColor2=255\r\n");
        QVERIFY(app.prompts.errors().isEmpty());
    }

    void boldIsAppliedButNotStored()
    {
        MainWindowFixture app;
        {
            MainWindow &w = app.start();
            app.prompts.answerFont(font("Liberation Mono", 16, clYellow, true));
            w.menu().fontAction->trigger();
            QVERIFY(w.editor()->font().bold());
            // The dialog's font keeps the bold too while the window lives, although the file never
            // gets it.
            QVERIFY(w.fontDialogFont().font.bold());
            // Closing adds the [Window] section that the comparison below ends with; its values
            // are left out of the check.
            QVERIFY(app.close());
            app.destroy();
        }
        // Face, size and colour only: no style.
        QVERIFY(app.folder.readFile("config.cfg")
                    .startsWith("[Font]\r\nFamily=Liberation Mono\r\nSize=16\r\n[Skin]\r\nColor2=65535\r\n[Window]\r\n"));
        // A second window on the same folder knows only what the file holds, so the bold is gone.
        MainWindow &again = app.start();
        QVERIFY(!again.editor()->font().bold());
        QCOMPARE(again.editor()->font().family(), QStringLiteral("Liberation Mono"));
        QCOMPARE(again.editor()->font().pointSize(), 16);
    }

    void cancelledFontChangesNothing()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        const QFont before = w.editor()->font();
        // No value stands for a dialog that was cancelled.
        app.prompts.answerFont(std::nullopt);
        w.menu().fontAction->trigger();
        QCOMPARE(app.prompts.fontsAsked().size(), 1);
        QCOMPARE(w.editor()->font(), before);
        QCOMPARE(w.outputPane()->font().pointSize(), 8);
        // Not even an unchanged configuration is written.
        QVERIFY(!app.folder.exists("config.cfg"));
    }

    // The dialog's colour and the editor's are separate: the appearance dialog changes the second
    // only. The font dialog therefore still opens with yellow over a lime text, and confirming it
    // puts yellow back in the editor and in the file.
    void fontDialogKeepsItsOwnColourAfterAppearanceChangedIt()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.appearanceDialog()->show();
        // Index 1 is the editor's text colour, stored as Color2: the boxes count from 0, the keys
        // from 1.
        w.appearanceDialog()->colorBoxes[1]->setSelected(clLime);
        QTest::mouseClick(w.appearanceDialog()->accept, Qt::LeftButton);
        w.appearanceDialog()->close();
        QCOMPARE(w.editor()->fontColor(), clLime);

        // The user confirms the dialog as it opened.
        app.prompts.answerFont(font("Courier New", 10, clYellow));
        w.menu().fontAction->trigger();
        QCOMPARE(app.prompts.fontsAsked()[0].color, clYellow);
        QCOMPARE(w.editor()->fontColor(), clYellow);
        // The appearance dialog has already written its own settings, so the new [Font] section
        // comes after them.
        QVERIFY(app.folder.readFile("config.cfg").endsWith("[Font]\r\nFamily=Courier New\r\nSize=10\r\n"));
        // Yellow is red plus green: 255 + 255 * 256 = 65535.
        QVERIFY(app.folder.readFile("config.cfg").contains("Color2=65535\r\n"));
    }

    void failedFontWriteKeepsTheFontApplied()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        // A folder in the file's place makes the write fail for root too, which file permissions
        // would not. It is made after start(), so the window itself starts as usual.
        QDir().mkdir(app.folder.filePath("config.cfg"));
        app.prompts.answerFont(font("DejaVu Sans Mono", 20, clWhite));
        w.menu().fontAction->trigger();
        // One message for the whole save, and the font below is applied all the same: 20 points in
        // the editor, 18 in the output pane.
        QCOMPARE(app.prompts.takeErrors(), QStringList{"Unable to write to " + app.folder.filePath("config.cfg")});
        QCOMPARE(w.editor()->font().pointSize(), 20);
        QCOMPARE(w.outputPane()->font().pointSize(), 18);
    }

    void wordWrapSwitchesAndIsStoredEachTime()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        // One long line to wrap and a CR LF break: wrapping is display only, so the text must come
        // back byte for byte at the end.
        const QByteArray text = QByteArray(300, 'x') + "\r\nend.";
        w.editor()->setEditorText(text);
        w.menu().wordWrapAction->trigger();
        QVERIFY(w.menu().wordWrapAction->isChecked());
        QVERIFY(w.editor()->wordWrap());
        QCOMPARE(w.editor()->widget()->wrapMode(), QsciScintilla::WrapWord);
        // Read while the window is still open: the switch itself writes the setting, not the
        // closing.
        QCOMPARE(app.folder.readFile("config.cfg"), QByteArray("[Settings]\r\nWordWrap=1\r\n"));
        w.menu().wordWrapAction->trigger();
        QVERIFY(!w.menu().wordWrapAction->isChecked());
        QCOMPARE(w.editor()->widget()->wrapMode(), QsciScintilla::WrapNone);
        QCOMPARE(app.folder.readFile("config.cfg"), QByteArray("[Settings]\r\nWordWrap=0\r\n"));
        QCOMPARE(w.editor()->editorText(), text);
        // Word wrap and full screen are independent check marks.
        QVERIFY(!w.menu().fullScreenAction->isChecked());
    }

    void failedWordWrapWriteKeepsTheWrap()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        QDir().mkdir(app.folder.filePath("config.cfg"));
        w.menu().wordWrapAction->trigger();
        // The failure is reported once and the switch is not taken back, so the menu and the
        // editor still agree.
        QCOMPARE(app.prompts.takeErrors().size(), 1);
        QVERIFY(w.editor()->wordWrap());
        QVERIFY(w.menu().wordWrapAction->isChecked());
    }

    void fullScreenRoundTrip_data()
    {
        QTest::addColumn<bool>("maximizedFirst");
        QTest::newRow("from a normal window") << false;
        QTest::newRow("from a maximized window") << true;
    }
    void fullScreenRoundTrip()
    {
        QFETCH(bool, maximizedFirst);
        MainWindowFixture app;
        app.folder.writeFile("config.cfg", "[Window]\r\nLeft=30\r\nTop=40\r\nWidth=500\r\nHeight=300\r\n");
        MainWindow &w = app.start();
        if (maximizedFirst) {
            w.showMaximized();
            QTRY_VERIFY(w.isMaximized());
        }
        // The window manager places the window some time after start(), so wait for the stored
        // corner. A maximized window has another corner and was waited for above.
        QTRY_VERIFY(maximizedFirst || w.frameGeometry().topLeft() == QPoint(30, 40));
        const QRect before = w.frameGeometry();
        // Wrap is switched on first, to see that it lasts through both changes of the window.
        w.menu().wordWrapAction->trigger();

        w.menu().fullScreenAction->trigger();
        QVERIFY(w.menu().fullScreenAction->isChecked());
        // The rectangle to return to is the one from just before the switch, maximized or not.
        QCOMPARE(w.savedWindowRect(), before);
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(w.isMaximized());
        // Qt hides a window when its flags change, so it has to be shown again on the way in and
        // on the way out.
        QVERIFY(w.isVisible());
        QVERIFY(w.menuBar()->isVisible());
        QVERIFY(w.menu().wordWrapAction->isChecked());
        QVERIFY(w.editor()->wordWrap());
        QVERIFY(w.acceptDrops());

        w.menu().fullScreenAction->trigger();
        QVERIFY(!w.menu().fullScreenAction->isChecked());
        QVERIFY(!(w.windowFlags() & Qt::FramelessWindowHint));
        // Leaving always gives a normal window, also in the row that began maximized; there it
        // only has the maximized window's rectangle.
        QVERIFY(!w.isMaximized());
        QVERIFY(w.isVisible());
        QTRY_COMPARE(w.frameGeometry(), before);
        QVERIFY(w.menu().wordWrapAction->isChecked());
        QVERIFY(w.acceptDrops());
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // The reverse order of the round trip: wrap is switched while the window is already in full
    // screen, and must not bring the frame back.
    void wordWrapInFullScreenLeavesItOn()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.menu().fullScreenAction->trigger();
        w.menu().wordWrapAction->trigger();
        QVERIFY(w.menu().fullScreenAction->isChecked());
        QVERIFY(w.isMaximized());
        QVERIFY(w.editor()->wordWrap());
    }

    void escapeInTheEditorLeavesFullScreen_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Esc") << Qt::KeyboardModifiers();
        QTest::newRow("Shift+Esc") << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Esc") << Qt::KeyboardModifiers(Qt::ControlModifier);
    }
    void escapeInTheEditorLeavesFullScreen()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        MainWindowFixture app;
        MainWindow &w = app.start();
        // With no config.cfg the window opens at its default corner; before must not be taken
        // until it is there.
        QTRY_COMPARE(w.frameGeometry().topLeft(), QPoint(112, 84));
        const QRect before = w.frameGeometry();
        w.menu().fullScreenAction->trigger();
        QsciScintilla *sci = w.editor()->widget();
        w.editor()->setEditorText("wr");
        // 2 is the number of letters already typed, "wr"; the list's words are separated by a
        // space.
        sci->SendScintilla(QsciScintillaBase::SCI_AUTOCSHOW, 2ul, "write writeln");
        // Without an open list the check after the key would prove nothing.
        QVERIFY(sci->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
        // One key press has two effects: the window leaves full screen and the editor handles the
        // key as well.
        QTest::keyClick(sci, Qt::Key_Escape, modifiers);
        QVERIFY(!w.menu().fullScreenAction->isChecked());
        QVERIFY(!w.isMaximized());
        QTRY_COMPARE(w.frameGeometry(), before);
        // The editor still had the key: Esc alone closes its list (with modifiers it does not).
        if (modifiers == Qt::NoModifier)
            QVERIFY(!sci->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
        // The key neither completed the word from the list nor typed anything.
        QCOMPARE(w.editor()->editorText(), QByteArray("wr"));
    }

    // Only the editor's Esc leaves full screen; the same key in the tabs or the output pane does
    // not.
    void escapeElsewhereStaysInFullScreen()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.menu().fullScreenAction->trigger();
        QTest::keyClick(w.tabs(), Qt::Key_Escape);
        QTest::keyClick(w.outputPane(), Qt::Key_Escape);
        QVERIFY(w.menu().fullScreenAction->isChecked());
        QVERIFY(w.isMaximized());
    }

    // In a normal window Esc must not act as a switch that turns full screen on or moves the
    // window.
    void escapeOutsideFullScreenChangesNothing()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        QTRY_COMPARE(w.frameGeometry().topLeft(), QPoint(112, 84));
        const QRect before = w.frameGeometry();
        QTest::keyClick(w.editor()->widget(), Qt::Key_Escape);
        QVERIFY(!w.menu().fullScreenAction->isChecked());
        QCOMPARE(w.frameGeometry(), before);
        QVERIFY(!(w.windowFlags() & Qt::FramelessWindowHint));
    }

    // The full screen's own rectangle must not replace the stored one: only Maximized changes,
    // from 0 to 1, and 30, 40, 500 and 300 stay for the normal window.
    void closingInFullScreenStoresMaximizedOnly()
    {
        MainWindowFixture app;
        const QByteArray stored = "[Window]\r\nMaximized=0\r\nLeft=30\r\nTop=40\r\nWidth=500\r\nHeight=300\r\n";
        app.folder.writeFile("config.cfg", stored);
        {
            MainWindow &w = app.start();
            w.menu().fullScreenAction->trigger();
            QVERIFY(app.close());
            // The first window goes before the second starts, and the block ends the reference to
            // it.
            app.destroy();
        }
        QCOMPARE(app.folder.readFile("config.cfg"),
                 QByteArray("[Window]\r\nMaximized=1\r\nLeft=30\r\nTop=40\r\nWidth=500\r\nHeight=300\r\n"));
        MainWindow &again = app.start();
        QVERIFY(again.isMaximized());
        // Full screen itself is not stored: the next start is maximized, but with a frame and an
        // unchecked menu item.
        QVERIFY(!(again.windowFlags() & Qt::FramelessWindowHint));
        QVERIFY(!again.menu().fullScreenAction->isChecked());
    }
};

QTEST_MAIN(TestViewOptions)
#include "tst_viewoptions.moc"
