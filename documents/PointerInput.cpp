// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/PointerInput.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

// Queues a right click at the pointer's position. postEvent takes ownership of the events and
// returns before they are delivered, so the widget handles them later, the press first.
void postRightClickUnderPointer()
{
    const QPoint global = QCursor::pos();
    QWidget *target = QApplication::widgetAt(global);
    if (!target)
        return;
    const QPointF local = target->mapFromGlobal(QPointF(global));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, local, QPointF(global),
                                                        Qt::RightButton, Qt::RightButton, Qt::NoModifier));
    // At the release no button is held any more, hence NoButton.
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, local, QPointF(global),
                                                        Qt::RightButton, Qt::NoButton, Qt::NoModifier));
}
