// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the tabs of a real main window as the user does, and reads back what every tab holds.
#pragma once

#include "app/MainWindow.h"
#include "editor/Editor.h"
#include "editor/TabStrip.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Typing.h"
#include "text/CodePage.h"

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <Qsci/qsciscintilla.h>

enum class TabSwitch { Click, Key, Wheel };

// Types the text as keys at the caret; "\n" is the Enter key.
inline void typeInto(MainWindow &w, const QString &text)
{
    typeInto(w.editor()->widget(), text);
}

inline void typeAtEnd(MainWindow &w, const QString &text)
{
    QTest::keyClick(w.editor()->widget(), Qt::Key_End, Qt::ControlModifier);
    typeInto(w, text);
}

// Whether the whole tab lies in the strip's visible part, left of its scroll buttons.
inline bool tabIsVisible(TabStrip *tabs, int index)
{
    int right = tabs->width();
    for (const QToolButton *button : tabs->findChildren<QToolButton *>())
        if (button->isVisible())
            right = std::min(right, button->x());
    const QRect rect = tabs->tabRect(index);
    return rect.left() >= 0 && rect.right() < right;
}

// One step of the wheel: down moves to the next tab, up to the previous one.
inline void turnWheel(TabStrip *tabs, int angle)
{
    const QPointF at(tabs->rect().center());
    QWheelEvent wheel(at, tabs->mapToGlobal(at), {}, {0, angle}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(tabs, &wheel);
}

// Moves to the tab as the user does: a click on it, or Ctrl+PgDn / Ctrl+PgUp in the editor or
// wheel steps towards it. A tab scrolled out of sight is reached with the keys.
inline void switchTab(MainWindow &w, int to, TabSwitch how)
{
    TabStrip *tabs = w.tabs();
    if (how == TabSwitch::Click && tabIsVisible(tabs, to)) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(to).center());
        return;
    }
    // The keys are the window's shortcuts, which only an active window takes: under a window
    // manager on a busy machine it may not be active yet.
    if (how == TabSwitch::Key)
        QVERIFY(QTest::qWaitForWindowActive(&w));
    for (int guard = 0; tabs->tabIndex() != to && guard < tabs->count(); ++guard) {
        const bool right = to > tabs->tabIndex();
        if (how == TabSwitch::Wheel)
            turnWheel(tabs, right ? -120 : 120);
        else
            QTest::keyClick(w.editor()->widget(), right ? Qt::Key_PageDown : Qt::Key_PageUp, Qt::ControlModifier);
    }
    QCOMPARE(tabs->tabIndex(), to);
}

inline QString bufferPath(MainWindow &w, int position)
{
    return w.work().bufferPath(position);
}

// A text with every line break as CR LF, as the editor gives its text.
inline QByteArray withCrLf(QByteArray text)
{
    text.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    return text;
}

// What a file in the disk code page shows in the editor, line breaks as CR LF.
inline QByteArray shownText(const QByteArray &disk)
{
    return withCrLf(ConvertCodePage(disk, CodePage::Dos852, CodePage::Windows1250));
}

// What the tab at the position holds: the editor's text for the active tab, its buffer file
// for any other.
inline QByteArray tabText(MainWindow &w, int position)
{
    if (position == w.tabs()->tabIndex())
        return w.editor()->editorText();
    return shownText(readFileBytes(bufferPath(w, position)));
}

// Every tab's document (empty when untitled) and changed flag, in strip order.
inline QStringList fileNames(MainWindow &w)
{
    QStringList names;
    for (int i = 0; i < w.tabs()->count(); ++i)
        names << w.documents().tabFileNames(i);
    return names;
}

inline QList<bool> modifiedFlags(MainWindow &w)
{
    QList<bool> flags;
    for (int i = 0; i < w.tabs()->count(); ++i)
        flags << w.documents().isTabModified(i);
    return flags;
}

// Every tab's changed mark as the strip shows it, in strip order: whether the mark's picture
// before the caption holds a visible pixel.
inline QList<bool> changedMarks(MainWindow &w)
{
    QList<bool> marks;
    for (int i = 0; i < w.tabs()->count(); ++i) {
        const QImage mark = w.tabs()->tabIcon(i).pixmap(w.tabs()->iconSize()).toImage();
        bool shown = false;
        for (int y = 0; y < mark.height() && !shown; ++y)
            for (int x = 0; x < mark.width() && !shown; ++x)
                shown = qAlpha(mark.pixel(x, y)) > 0;
        marks << shown;
    }
    return marks;
}

inline QStringList toolTips(MainWindow &w)
{
    QStringList all;
    for (int i = 0; i < w.tabs()->count(); ++i)
        all << w.tabs()->tabToolTip(i);
    return all;
}

// Every tab's caption, in strip order.
inline QStringList captions(MainWindow &w)
{
    QStringList all;
    for (int i = 0; i < w.tabs()->count(); ++i)
        all << w.tabs()->caption(i);
    return all;
}

// Drops the URLs on the window as a file manager does.
inline void dropFiles(MainWindow &w, const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    // Qt delivers the drop to the widget that took the drag when it entered.
    QDragEnterEvent enter(QPoint(10, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    QDropEvent drop(QPointF(10, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
}
