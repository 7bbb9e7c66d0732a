// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/TabStrip.h"

#include "base/Error.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

namespace {

// Extends QTabBar so that changes of the current tab made by the program stay quiet, while the
// user's are announced and can be refused. The program's methods that may move the current tab
// block signals; left clicks, keys, wheel turns and stepByUser go through userInput, which makes
// the change, undoes it, asks through tabChanging and repeats it if allowed. A changed mark is
// held twice, as the icon drawn and as the tab data that changedMark reads, so both must be set
// together.
constexpr int markSize = 8;

QIcon changedIcon(bool changed)
{
    QPixmap dot(markSize, markSize);
    dot.fill(Qt::transparent);
    if (changed) {
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xC0, 0x20, 0x20));
        // Half a pixel of inset keeps the smoothed circle within the pixmap: it spans 0.5 to 7.5
        // of 8.
        painter.drawEllipse(QRectF(0.5, 0.5, markSize - 1, markSize - 1));
    }
    return QIcon(dot);
}

} // namespace

TabStrip::TabStrip(QWidget *parent) : QTabBar(parent)
{
    setObjectName(QStringLiteral("tabs"));
    setDocumentMode(true);
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(true);
    // A strip that took the focus on a click would leave the typing nowhere; the window's keys
    // (Ctrl+Tab, Ctrl+PgDn and their reverses) switch tabs from the editor.
    setFocusPolicy(Qt::NoFocus);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    setIconSize(QSize(markSize, markSize));
}

void TabStrip::append(const QString &caption)
{
    // QTabBar makes the first tab added current and would signal that as a change.
    const QSignalBlocker quiet(this);
    const int index = addTab(caption);
    setTabIcon(index, changedIcon(false));
    setTabData(index, false);
}

QString TabStrip::caption(int index) const
{
    // QTabBar would answer a bad index with an empty string; throwing makes the mistake visible.
    if (index < 0 || index >= count())
        throw Error(QStringLiteral("Failed to retrieve tab at index %1").arg(index));
    return tabText(index);
}

void TabStrip::setCaption(int index, const QString &caption)
{
    if (index < 0 || index >= count())
        throw Error(QStringLiteral("Failed to set tab \"%1\" at index %2").arg(caption).arg(index));
    setTabText(index, caption);
}

void TabStrip::deleteTab(int index)
{
    if (index < 0 || index >= count())
        throw Error(QStringLiteral("Failed to delete tab at index %1").arg(index));
    // Removing the current tab makes QTabBar choose another, which is not the user's change.
    const QSignalBlocker quiet(this);
    removeTab(index);
}

void TabStrip::setChangedMark(int index, bool changed)
{
    if (index < 0 || index >= count())
        throw Error(QStringLiteral("Failed to retrieve tab at index %1").arg(index));
    if (changedMark(index) == changed)
        return;
    setTabIcon(index, changedIcon(changed));
    setTabData(index, changed);
}

bool TabStrip::changedMark(int index) const
{
    // An index out of range has no data and reads as false; setChangedMark throws for it before
    // asking.
    return tabData(index).toBool();
}

void TabStrip::setTabIndex(int index)
{
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
}

// QTabBar has no signal before a change: let it make the change quietly, undo it, and replay
// it between the two events.
template <typename Input> void TabStrip::userInput(Input &&passOn)
{
    const int before = currentIndex();
    {
        // This block must end before tabChanging is emitted, or the blocker would swallow that
        // signal too.
        const QSignalBlocker quiet(this);
        passOn();
    }
    const int after = currentIndex();
    if (after == before)
        return;
    setTabIndex(before);
    bool allow = true;
    emit tabChanging(allow);
    // A handler of tabChanging may have removed tabs, so the target index is checked again.
    if (!allow || after >= count())
        return;
    setTabIndex(after);
    emit tabChangedByUser();
}

void TabStrip::stepByUser(int step)
{
    if (count() < 2)
        return;
    // The second remainder brings a negative result back into range: with 3 tabs, tab 0 and step
    // -1, (-1 % 3 + 3) % 3 is 2. The check above also keeps the divisor from being zero.
    const int to = ((currentIndex() + step) % count() + count()) % count();
    userInput([&] { setCurrentIndex(to); });
}

void TabStrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        userInput([&] { QTabBar::mousePressEvent(event); });
    else
        QTabBar::mousePressEvent(event);
    // Sent for every button and after the change events, so a receiver sees the current tab as the
    // click left it.
    emit mousePressed(event->button(), event->position().toPoint());
}

void TabStrip::keyPressEvent(QKeyEvent *event)
{
    userInput([&] { QTabBar::keyPressEvent(event); });
}

void TabStrip::wheelEvent(QWheelEvent *event)
{
    userInput([&] { QTabBar::wheelEvent(event); });
}
