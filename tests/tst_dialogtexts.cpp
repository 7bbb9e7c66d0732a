// SPDX-License-Identifier: GPL-3.0-or-later
// Every label and button of every dialog shows its whole text at the fonts this system has: the
// design's places were made for a narrower font than what stands in for it here.
#include "app/FontDialog.h"
#include "app/AppearanceDialog.h"
#include "base/Colors.h"
#include "tests/support/MainWindowFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QStyle>
#include <QtTest>

namespace {

// What a widget's text needs beside its own frame: a check box's indicator, a button's margins.
int roomNeeded(const QWidget *widget, const QString &text)
{
    return widget->fontMetrics().horizontalAdvance(text);
}

// A text that runs up to the frame of the box beside it reads as cut off.
constexpr int gapBeforeSibling = 3;

// The width a widget's text may take: its own, less its frame, and never up to a sibling that
// begins right of it on the same height.
int roomGiven(const QWidget *widget)
{
    int room = widget->contentsRect().width();
    if (const auto *check = qobject_cast<const QCheckBox *>(widget))
        room -= check->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check) +
                check->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, check);
    else if (qobject_cast<const QAbstractButton *>(widget))
        room -= 2 * widget->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, widget);
    const QRect place = widget->geometry();
    for (const QObject *object : widget->parentWidget()->children()) {
        const auto *sibling = qobject_cast<const QWidget *>(object);
        if (!sibling || sibling == widget || !sibling->isVisibleTo(widget->parentWidget()))
            continue;
        const QRect other = sibling->geometry();
        if (other.left() > place.left() && other.top() < place.bottom() && other.bottom() > place.top())
            room = std::min(room, other.left() - place.left() - gapBeforeSibling);
    }
    return room;
}

void checkTexts(QWidget &dialog)
{
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    int checked = 0;
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->text().isEmpty() || !label->isVisible() || label->wordWrap())
            continue;
        ++checked;
        QVERIFY2(roomNeeded(label, label->text()) <= roomGiven(label),
                 qPrintable(QStringLiteral("\"%1\" needs %2 px, has %3")
                                .arg(label->text())
                                .arg(roomNeeded(label, label->text()))
                                .arg(roomGiven(label))));
    }
    for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>()) {
        if (button->text().isEmpty() || !button->isVisible())
            continue;
        ++checked;
        const QString text = QString(button->text()).remove(QLatin1Char('&'));
        QVERIFY2(roomNeeded(button, text) <= roomGiven(button),
                 qPrintable(QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(roomNeeded(button, text)).arg(roomGiven(button))));
    }
    QVERIFY(checked > 0);
    dialog.hide();
}

} // namespace

class TestDialogTexts : public QObject {
    Q_OBJECT
private slots:
    void appearanceDialog()
    {
        MainWindowFixture app;
        checkTexts(*app.start().appearanceDialog());
    }

    void fontDialog()
    {
        FontDialog dialog(QFont(QStringLiteral("Courier New"), 10), clBlack);
        checkTexts(dialog);
    }
};

QTEST_MAIN(TestDialogTexts)
#include "tst_dialogtexts.moc"
