// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DialogFocus.h"

#include <QApplication>
#include <QWidget>

void returnFocusAfterDialog(QWidget *focus)
{
    // Bounded: a popup that refuses to close must not hang the program.
    for (int popups = 0; popups < 8; ++popups) {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            break;
        popup->close();
    }
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->activateWindow();
        return;
    }
    if (!focus)
        return;
    focus->window()->activateWindow();
    focus->setFocus(Qt::OtherFocusReason);
}
