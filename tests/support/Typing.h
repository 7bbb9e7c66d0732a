// SPDX-License-Identifier: GPL-3.0-or-later
// Typing as the user does: one key event a character, Polish letters too.
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

// Types the text as keys into the widget; "\n" is the Enter key.
inline void typeInto(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
