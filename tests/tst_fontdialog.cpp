// SPDX-License-Identifier: GPL-3.0-or-later
// The font dialog "Czcionka" on its own, and the Qt prompts that show it.
#include "app/ColorBox.h"
#include "app/FontDialog.h"
#include "app/QtPrompts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

namespace {

// family() reports the name that was asked for, even if the system substitutes another face, so
// comparisons with "Courier New" don't depend on the installed fonts.
QFont courier(int points, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// findChildren searches the whole widget tree, and check boxes count as abstract buttons, so the
// effects' captions are collected along with the push buttons'.
QStringList texts(const QWidget &dialog)
{
    QStringList all;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        all << label->text();
    for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
        all << button->text();
    for (const QGroupBox *group : dialog.findChildren<QGroupBox *>())
        all << group->title();
    return all;
}

// Answers the font dialog that is about to open by pressing one of its buttons.
void answerWith(const char *buttonName, std::function<void(FontDialog &)> change = {})
{
    // Call this before the dialog opens: chooseFont blocks in the dialog's own event loop, and the
    // zero timer fires from inside that loop.
    QTimer::singleShot(0, [buttonName, change] {
        auto *dialog = qobject_cast<FontDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // The change runs before the click, while the dialog is still open, so the button decides
        // what becomes of the edits.
        if (change)
            change(*dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QString::fromLatin1(buttonName)), Qt::LeftButton);
    });
}

} // namespace

// All the tests but the last build a FontDialog directly and read its widgets without running it
// modally; the last goes through QtPrompts and needs answerWith to close the dialog.
class TestFontDialog : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheHeldFont_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QString>("style");
        QTest::newRow("regular") << courier(10) << "Normalny";
        QTest::newRow("italic") << courier(14, false, true) << "Kursywa";
        QTest::newRow("bold") << courier(36, true) << "Pogrubiony";
        QTest::newRow("bold italic") << courier(110, true, true) << "Pogrubiona kursywa";
    }
    void opensOnTheHeldFont()
    {
        QFETCH(QFont, font);
        QFETCH(QString, style);
        // Only underline is set, so a mix-up of the two effect boxes would show in the checks
        // below.
        font.setUnderline(true);
        FontDialog dialog(font, clHotLight);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Czcionka"));
        QCOMPARE(dialog.faces->currentItem()->text(), QStringLiteral("Courier New"));
        QCOMPARE(dialog.styles->currentItem()->text(), style);
        QCOMPARE(dialog.size->value(), font.pointSize());
        QVERIFY(dialog.underline->isChecked());
        QVERIFY(!dialog.strikeOut->isChecked());
        QCOMPARE(dialog.color->selected(), clHotLight); // a system colour shows as well
        // Nothing was touched since opening, so the font must come back as it went in.
        const QFont chosen = dialog.chosenFont();
        QCOMPARE(chosen.family(), font.family());
        QCOMPARE(chosen.pointSize(), font.pointSize());
        QCOMPARE(chosen.bold(), font.bold());
        QCOMPARE(chosen.italic(), font.italic());
        QVERIFY(chosen.underline());
        QCOMPARE(dialog.chosenColor(), clHotLight);
    }

    void speaksPolish()
    {
        FontDialog dialog(courier(10), clYellow);
        const QStringList shown = texts(dialog);
        // The literals are UTF-8, hence fromUtf8 for the Polish letters. contains compares whole
        // entries, so a caption with anything added, such as a colon, would not match.
        for (const char *text : {"Czcionka", "Styl czcionki", "Rozmiar", "Efekty", "Przekreślenie", "Podkreślenie",
                                 "Kolor", "Przykład", "OK", "Anuluj"})
            QVERIFY2(shown.contains(QString::fromUtf8(text)), text);
    }

    void offersFixedPitchFacesOnly()
    {
        FontDialog dialog(courier(10), clYellow);
        // An empty list would pass the loop without checking anything. Courier New is let through
        // by name, whatever the font database says of its pitch.
        QVERIFY(dialog.faces->count() > 1);
        for (int i = 0; i < dialog.faces->count(); ++i) {
            const QString face = dialog.faces->item(i)->text();
            QVERIFY2(face == "Courier New" || QFontDatabase::isFixedPitch(face), qPrintable(face));
        }
    }

    void sizesStayBetween10And110_data()
    {
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("size");
        // Out of range, the field refuses the key that would leave it: the size stays as it was.
        QTest::newRow("9 refused") << 9 << 12;
        QTest::newRow("10") << 10 << 10;
        QTest::newRow("110") << 110 << 110;
        // Typing 111 goes through 1 and 11; the last key would make 111, above 110, so 11 remains.
        QTest::newRow("third 1 of 111 refused") << 111 << 11;
    }
    void sizesStayBetween10And110()
    {
        QFETCH(int, typed);
        QFETCH(int, size);
        FontDialog dialog(courier(12), clYellow);
        dialog.show();
        // Empties the text only, so that the typed digits don't join the 12 already there. The
        // value stays 12, which is what the row that types 9 ends with.
        dialog.size->clear();
        QTest::keyClicks(dialog.size, QString::number(typed));
        // Turns the text into a value at once; Tab then leaves the field as a user would.
        dialog.size->interpretText();
        QTest::keyClick(dialog.size, Qt::Key_Tab);
        QCOMPARE(dialog.chosenFont().pointSize(), size);
        for (int i = 0; i < dialog.sizes->count(); ++i) {
            const int listed = dialog.sizes->item(i)->text().toInt();
            QVERIFY(listed >= 10 && listed <= 110);
        }
    }

    void sampleFollowsTheChoice()
    {
        FontDialog dialog(courier(10), clYellow);
        // The size is picked in the list, not the spin box, so the check of 24 below also proves
        // that the two are linked. The list must contain 24.
        dialog.sizes->setCurrentItem(dialog.sizes->findItems("24", Qt::MatchExactly).first());
        // Row 2 is bold, as the sample's check shows; row 1, used in the last test, is italic.
        dialog.styles->setCurrentRow(2);
        dialog.strikeOut->setChecked(true);
        dialog.color->setSelected(clRed);
        QCOMPARE(dialog.size->value(), 24);
        QCOMPARE(dialog.sample->font().pointSize(), 24);
        QVERIFY(dialog.sample->font().bold());
        QVERIFY(dialog.sample->font().strikeOut());
        QCOMPARE(dialog.sample->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(dialog.chosenColor(), clRed);
    }

    void promptsChangeTheFontOnlyWhenConfirmed()
    {
        QtPrompts prompts;
        QFont font = courier(10);
        TColor color = clYellow;
        // The size is changed before cancelling: without an edit, an unchanged font would prove
        // nothing.
        answerWith("cancel", [](FontDialog &d) { d.size->setValue(20); });
        QVERIFY(!prompts.chooseFont(font, color));
        QCOMPARE(font.pointSize(), 10);
        QCOMPARE(color, clYellow);

        answerWith("ok", [](FontDialog &d) {
            d.size->setValue(20);
            d.styles->setCurrentRow(1);
            d.color->setSelected(clLime);
        });
        // The font and colour are passed in as the starting choice and overwritten on OK. The
        // family was not edited and must survive the change of size and style.
        QVERIFY(prompts.chooseFont(font, color));
        QCOMPARE(font.pointSize(), 20);
        QVERIFY(font.italic());
        QCOMPARE(font.family(), QStringLiteral("Courier New"));
        QCOMPARE(color, clLime);
    }
};

QTEST_MAIN(TestFontDialog)
#include "tst_fontdialog.moc"
