// SPDX-License-Identifier: GPL-3.0-or-later
// The appearance dialog and its colour boxes, on a real main window and real config.cfg files.
#include "app/ColorBox.h"
#include "app/ConfigFile.h"
#include "app/AppearanceDialog.h"
#include "base/ColorBoxEntries.h"
#include "editor/Editor.h"
#include "editor/PascalLexer.h"
#include "tests/support/MainWindowFixture.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <Qsci/qsciscintilla.h>

namespace {

// Drives the appearance dialog as a user would and compares three places that must agree: its
// eight boxes, config.cfg and the colours the editor shows. A test that needs the window builds
// its own fixture, writes config.cfg first when start-up must find stored colours, then shows the
// dialog, sets boxes and clicks. The constant is the file expected after accepting the defaults.
// The helpers read boxes and editor in the same order, so their lists can be compared directly
// with the colours chosen.
const QByteArray defaultsWritten = "[Skin]\r\nColor1=-16777190\r\nColor2=65535\r\nColor3=16777215\r\nColor4=32896\r\n"
                                   "Color5=65280\r\nColor6=-16777216\r\nColor7=-16777199\r\nColor8=-16777190\r\n";

// A box with nothing selected reports -16777216 here, the same value as its Scroll Bar entry, so a
// test that must tell the two apart checks currentIndex as well.
QList<TColor> boxColors(const AppearanceDialog &dialog)
{
    QList<TColor> colors;
    for (const ColorBox *box : dialog.colorBoxes)
        colors << box->selected();
    return colors;
}

// What the editor and its highlighter show, in the order of the eight boxes.
QList<TColor> editorColors(MainWindow &w)
{
    PascalLexer *high = w.editor()->highlighter();
    return {w.editor()->color(), w.editor()->fontColor(), high->attributeForeground(PascalToken::Key),
            high->attributeForeground(PascalToken::String), high->attributeForeground(PascalToken::Number),
            high->attributeForeground(PascalToken::Comment)};
}

// Scintilla gives the colour as one number with red in the lowest byte and blue in the third, the
// layout TColor values have too. So 0x000080 comes out as red 128, green 0, blue 0.
QColor edgeColor(MainWindow &w)
{
    const long bgr = w.editor()->widget()->SendScintilla(QsciScintillaBase::SCI_GETEDGECOLOUR);
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void click(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// Qt Test runs the private slots as tests and feeds a slot from the one of the same name ending in
// _data. No fixture is shared between tests, so a config.cfg written by one cannot reach another.
class TestAppearanceDialog : public QObject {
    Q_OBJECT
private slots:
    // The rows take the ends of the three blocks that make up the 50 entries: 0 to 15 standard, 16
    // to 19 extended, 20 to 49 system colours. Inside the last block the place does not follow the
    // system colour's number: number 10 stands at 20, number 30 at 41 and number 29 at 42. The
    // remaining rows pin such places and the names shown with them.
    void entries_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<TColor>("color");
        QTest::addColumn<QString>("name");
        QTest::newRow("first standard") << 0 << TColor(0x000000) << "Black";
        QTest::newRow("last standard") << 15 << TColor(0xFFFFFF) << "White";
        QTest::newRow("first extended") << 16 << TColor(0xC0DCC0) << "Money Green";
        QTest::newRow("last extended") << 19 << TColor(0xA4A0A0) << "Medium Gray";
        QTest::newRow("first system") << 20 << systemColor(10) << "Active Border";
        QTest::newRow("named from clGradientActiveCaption") << 29 << systemColor(27) << "Gradient Active Caption";
        QTest::newRow("named from clGradientInactiveCaption") << 30 << systemColor(28) << "Gradient Inactive Caption";
        QTest::newRow("named from clHotLight") << 34 << clHotLight << "Hot Light";
        QTest::newRow("named from clMenuBar") << 41 << systemColor(30) << "Menu Bar";
        QTest::newRow("named from clMenuHighlight") << 42 << systemColor(29) << "Menu Highlight";
        QTest::newRow("scroll bar") << 44 << clScrollBar << "Scroll Bar";
        QTest::newRow("last system") << 49 << clWindowText << "Window Text";
    }
    void entries()
    {
        QFETCH(int, index);
        QFETCH(TColor, color);
        QFETCH(QString, name);
        ColorBox box;
        QCOMPARE(box.count(), 50);
        QCOMPARE(box.itemText(index), name);
        QCOMPARE(box.itemData(index).value<TColor>(), color);
        QVERIFY(!box.itemIcon(index).isNull());
        QCOMPARE(box.findData(color), index); // every value once
    }

    // Measures the first and the last of the 50 rows in the opened list, so both a standard and a
    // system colour are covered.
    void itemHeightIs16()
    {
        ColorBox box;
        box.showPopup();
        QCOMPARE(box.view()->sizeHintForRow(0), 16);
        QCOMPARE(box.view()->sizeHintForRow(49), 16);
        box.hidePopup();
    }

    // Three ways to miss the list: an ordinary colour, the value for no colour, and a system
    // colour whose number has no entry.
    void colourThatIsNoEntrySelectsNothing_data()
    {
        QTest::addColumn<TColor>("color");
        QTest::newRow("custom") << TColor(0x123456);
        QTest::newRow("none") << clNone;
        QTest::newRow("system colour without entry") << systemColor(25);
    }
    void colourThatIsNoEntrySelectsNothing()
    {
        QFETCH(TColor, color);
        ColorBox box;
        // White is selected first so that the -1 below proves an earlier selection is cleared, not
        // merely that a new box starts empty.
        box.setSelected(clWhite);
        box.setSelected(color);
        QCOMPARE(box.currentIndex(), -1);
        QCOMPARE(box.selected(), TColor(-16777216));
    }

    // Rows are 24 pixels apart. The eighth box starts at 4 + 24 * 7 = 172 and ends at 194, above
    // the buttons at 200. Labels and the defaults button keep their left positions however wide
    // the dialog gets; the boxes and the accept button move by the shift.
    void layout()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        AppearanceDialog &dialog = *w.appearanceDialog();
        QCOMPARE(dialog.objectName(), QStringLiteral("skinForm"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Wygląd"));
        const char *captions[] = {"Kolor tła:", "Kolor czcionki zwykłej:", "Czcionka (program, begin itp)",
                                  "Kolor łańcuchów ('tekst'):", "Kolor liczb:", "Kolor komentarzy:",
                                  "Kolor tła zaznaczenia:", "Kolor zaznaczonego tekstu:"};
        // The boxes and "Akceptuj" stand as far right of their design places as the dialog is
        // wider than its design, which the labels' font decides.
        const int shift = dialog.width() - 287;
        QVERIFY(shift >= 0);
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(dialog.labels[i]->text(), QString::fromUtf8(captions[i]));
            QCOMPARE(dialog.labels[i]->pos(), QPoint(8, 8 + 24 * i));
            QCOMPARE(dialog.colorBoxes[i]->geometry(), QRect(152 + shift, 4 + 24 * i, 129, 22));
            QCOMPARE(dialog.colorBoxes[i]->objectName(), QStringLiteral("ColorBox%1").arg(i + 1));
        }
        QCOMPARE(dialog.accept->text(), QStringLiteral("Akceptuj"));
        QCOMPARE(dialog.accept->geometry(), QRect(184 + shift, 200, 100, 25));
        QCOMPARE(dialog.defaultButton->text(), QStringLiteral("Domyślne"));
        QCOMPARE(dialog.defaultButton->geometry(), QRect(4, 200, 100, 25));
        // Qt makes push buttons in a dialog auto-default unless told otherwise, and Enter pressed
        // in a box could then trigger one of them. Both flags have to be off.
        for (QPushButton *button : {dialog.accept, dialog.defaultButton})
            QVERIFY(!button->isDefault() && !button->autoDefault());

        // The focus chain is a ring, so the walk starts at the first box and ends on returning to
        // it. Widgets that do not take focus by Tab are skipped. The accept button comes before
        // the defaults button although it stands to the right of it.
        QList<QWidget *> order{dialog.colorBoxes[0]};
        for (QWidget *next = order.last()->nextInFocusChain(); next != order.first(); next = next->nextInFocusChain())
            if (next->focusPolicy() & Qt::TabFocus)
                order << next;
        QList<QWidget *> wanted(dialog.colorBoxes.begin(), dialog.colorBoxes.end());
        wanted << dialog.accept << dialog.defaultButton;
        QCOMPARE(order, wanted);
    }

    void withoutSettingsShowsTheDefaultsAndAcceptWritesThem()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.appearanceDialog()->show();
        QCOMPARE(boxColors(*w.appearanceDialog()), (QList<TColor>{clHotLight, clYellow, clWhite, clOlive, clLime, clScrollBar,
                                                        clGrayText, clHotLight}));
        // The boxes were filled while no file existed. Starting from an empty file, the result
        // must be exactly the eight lines, with system colours written as negative numbers:
        // -16777216 + 26 = -16777190 for Hot Light.
        app.folder.writeFile("config.cfg", "");
        click(w.appearanceDialog()->accept);
        QCOMPARE(app.folder.readFile("config.cfg"), defaultsWritten);
        // Accepting again must replace the eight values in place; a second section or repeated
        // keys would change the bytes.
        click(w.appearanceDialog()->accept);
        QCOMPARE(app.folder.readFile("config.cfg"), defaultsWritten);
        QVERIFY(w.appearanceDialog()->isVisible());
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // Expects a screen of 1024 x 768, which puts the corner at 369, 266. The 143 is half the
    // design width of 287, so a dialog widened by its labels still starts at the same point. The
    // comparison is retried because the window's final position may arrive only after show
    // returns.
    void placedAtTheScreensMiddle()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.appearanceDialog()->show();
        QTRY_COMPARE(w.appearanceDialog()->frameGeometry().topLeft(), QPoint(1024 / 2 - 143, 768 / 2 - 118));
    }

    void acceptStoresThenApplies()
    {
        MainWindowFixture app;
        app.folder.writeFile("config.cfg", "[Font]\r\nSize=12\r\n");
        MainWindow &w = app.start();
        AppearanceDialog &dialog = *w.appearanceDialog();
        dialog.show();
        // The eight values all differ, so two boxes swapped on the way to the file or the editor
        // would show. Each must be an entry of the list, or its box would end up empty.
        const QList<TColor> chosen{0x000080, 0x008000, 0x800000, 0x800080, 0x808000, systemColor(13), 0xC0C0C0, clBlack};
        for (int i = 0; i < 8; ++i)
            dialog.colorBoxes[i]->setSelected(chosen[i]);
        click(dialog.accept);
        // The Font section has to survive and Skin is added after it. Colours are stored as signed
        // decimals: 0x000080 as 128, and system colour 13 as -16777216 + 13 = -16777203.
        QCOMPARE(app.folder.readFile("config.cfg"),
                 QByteArray("[Font]\r\nSize=12\r\n[Skin]\r\nColor1=128\r\nColor2=32768\r\nColor3=8388608\r\n"
                            "Color4=8388736\r\nColor5=8421376\r\nColor6=-16777203\r\nColor7=12632256\r\nColor8=0\r\n"));
        // The first six boxes can be read back from the editor and its highlighter. The last two
        // set the selection's colours, which selectionTakesBoxSeven looks for in the painted
        // picture.
        QCOMPARE(editorColors(w), chosen.mid(0, 6));
        // The edge line takes box 1's colour, the background: 0x000080 is red 128.
        QCOMPARE(edgeColor(w), QColor(0x80, 0, 0));
        QCOMPARE(w.editor()->font().pointSize(), 12); // the font keeps all but its colour
        // The font dialog keeps its own colour.
        QCOMPARE(w.fontDialogFont().color, clYellow);
        QCOMPARE(boxColors(dialog), chosen);
        QVERIFY(dialog.isVisible());
    }

    void selectionTakesBoxSeven()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.editor()->setEditorText("aaaaaaaa");
        QsciScintilla *sci = w.editor()->widget();
        sci->selectAll();
        w.appearanceDialog()->show();
        w.appearanceDialog()->colorBoxes[6]->setSelected(clRed);   // selection background
        w.appearanceDialog()->colorBoxes[7]->setSelected(clWhite); // selected text
        click(w.appearanceDialog()->accept);
        // The selected text's background is painted in box 7's colour.
        const QImage shot = sci->viewport()->grab().toImage();
        // Counts pixels that are exactly red. The letters cover part of the selection and their
        // size depends on the font, so the test asks for a minimum and not for an exact number.
        int red = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                red += shot.pixelColor(x, y) == QColor(255, 0, 0);
        QVERIFY2(red > 200, qPrintable(QString::number(red)));
    }

    // 255 is red and 16711680 is 0xFF0000, blue. Between the two showings the box is set to lime
    // and closed without accepting, and the file is changed behind the dialog's back. Blue at the
    // end means that the file was read again and that neither the old nor the abandoned colour was
    // kept.
    void everyShowingReloadsTheStoredColours()
    {
        MainWindowFixture app;
        app.folder.writeFile("config.cfg", "[Skin]\r\nColor3=255\r\n");
        MainWindow &w = app.start();
        AppearanceDialog &dialog = *w.appearanceDialog();
        dialog.show();
        QCOMPARE(dialog.colorBoxes[2]->selected(), clRed);
        dialog.colorBoxes[2]->setSelected(clLime);
        dialog.close();
        app.folder.writeFile("config.cfg", "[Skin]\r\nColor3=16711680\r\n");
        dialog.show();
        QCOMPARE(dialog.colorBoxes[2]->selected(), TColor(0xFF0000));
    }

    // The defaults button fills the boxes and nothing else; storing and applying wait for the
    // accept button. Two colours are stored that differ from the defaults, so the final showing
    // can prove that boxes 1 and 5 return to the file's values.
    void defaultsThenCloseChangeNothing()
    {
        MainWindowFixture app;
        const QByteArray stored = "[Skin]\r\nColor1=255\r\nColor5=16711680\r\n";
        app.folder.writeFile("config.cfg", stored);
        MainWindow &w = app.start();
        const QList<TColor> before = editorColors(w);
        AppearanceDialog &dialog = *w.appearanceDialog();
        dialog.show();
        click(dialog.defaultButton);
        QCOMPARE(boxColors(dialog), (QList<TColor>{clHotLight, clYellow, clWhite, clOlive, clLime, clScrollBar,
                                                   clGrayText, clHotLight}));
        QVERIFY(dialog.isVisible());
        dialog.close();
        QCOMPARE(app.folder.readFile("config.cfg"), stored);
        QCOMPARE(editorColors(w), before);
        dialog.show();
        QCOMPARE(dialog.colorBoxes[0]->selected(), clRed);
        QCOMPARE(dialog.colorBoxes[4]->selected(), TColor(0xFF0000));
    }

    // 1193046 is 0x123456, a colour outside the list. The editor uses it as stored, but the box
    // has no entry for it and stays empty. Accepting then writes what an empty box reports,
    // -16777216, and the strings turn to the Scroll Bar colour. Boxes count from 0 and stored
    // colours from 1, so colorBoxes[3] goes with Color4.
    void storedColourThatIsNoEntry()
    {
        MainWindowFixture app;
        app.folder.writeFile("config.cfg", "[Skin]\r\nColor4=1193046\r\n");
        MainWindow &w = app.start();
        QCOMPARE(w.editor()->highlighter()->attributeForeground(PascalToken::String), TColor(1193046));
        w.appearanceDialog()->show();
        QCOMPARE(w.appearanceDialog()->colorBoxes[3]->currentIndex(), -1);
        click(w.appearanceDialog()->accept);
        QCOMPARE(ConfigFile(app.folder.path()).skinColor(4), TColor(-16777216));
        QCOMPARE(w.editor()->highlighter()->attributeForeground(PascalToken::String), clScrollBar);
    }

    void failedWriteAppliesNothing()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        const QList<TColor> before = editorColors(w);
        // A folder under the file's name makes the write fail even for root, whom a read-only file
        // would not stop. It is made after start-up, so the window itself starts normally.
        QDir().mkdir(app.folder.filePath("config.cfg"));
        w.appearanceDialog()->show();
        w.appearanceDialog()->colorBoxes[0]->setSelected(clRed);
        w.appearanceDialog()->colorBoxes[1]->setSelected(clRed);
        click(w.appearanceDialog()->accept);
        QCOMPARE(app.prompts.takeErrors(), QStringList{"Unable to write to " + app.folder.filePath("config.cfg")});
        // Storing comes before applying, so after the failure the editor must still have its old
        // colours although two boxes were changed. The dialog stays open with the choice.
        QCOMPARE(editorColors(w), before);
        QVERIFY(w.appearanceDialog()->isVisible());
    }

    // Escape closes it as its close box does: what was not accepted is neither stored nor applied.
    void escapeClosesIt()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        const QList<TColor> before = editorColors(w);
        w.appearanceDialog()->show();
        w.appearanceDialog()->colorBoxes[0]->setSelected(clRed);
        // The key goes to a box here and to the accept button further down, since the widget with
        // the focus receives Escape first and has to let it through to the dialog.
        QTest::keyClick(w.appearanceDialog()->colorBoxes[0], Qt::Key_Escape);
        QVERIFY(!w.appearanceDialog()->isVisible());
        QCOMPARE(editorColors(w), before);
        QVERIFY(!QFileInfo::exists(app.folder.filePath("config.cfg")));
        w.appearanceDialog()->show();
        // Back to the default, not the red chosen before Escape: reopening discards what was not
        // accepted.
        QCOMPARE(w.appearanceDialog()->colorBoxes[0]->selected(), defaultSkinColor(1));
        QTest::keyClick(w.appearanceDialog()->accept, Qt::Key_Escape);
        QVERIFY(!w.appearanceDialog()->isVisible());
    }

    // Start-up does not build it: nothing it shows depends on when it was built.
    void madeOnFirstUse()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        // Must come before the first call of appearanceDialog, which builds the dialog. Later
        // calls return the same object, and as a child of the window it is deleted with it.
        QVERIFY(!w.findChild<AppearanceDialog *>());
        AppearanceDialog *dialog = w.appearanceDialog();
        QCOMPARE(dialog->parent(), &w);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(w.appearanceDialog(), dialog);
        QCOMPARE(w.findChildren<AppearanceDialog *>().size(), 1);
    }

    void wygladShowsItModally()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        bool wasModal = false;
        // Queued before the trigger because a modal dialog keeps trigger from returning until it
        // is closed. The timer fires inside the dialog's own event loop, notes the state and
        // closes it; without that close the test would hang.
        QTimer::singleShot(0, &w, [&] {
            wasModal = QApplication::activeModalWidget() == w.appearanceDialog() && w.appearanceDialog()->isVisible();
            w.appearanceDialog()->close();
        });
        w.menu().appearanceAction->trigger();
        QVERIFY(wasModal);
        QVERIFY(!w.appearanceDialog()->isVisible());
    }
};

// Creates the QApplication that the widgets need before running the slots.
QTEST_MAIN(TestAppearanceDialog)
#include "tst_appearancedialog.moc"
