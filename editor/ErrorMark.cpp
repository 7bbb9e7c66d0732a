// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ErrorMark.h"

#include "base/IntegerText.h"
#include "editor/Editor.h"

#include <limits>

// Shows an error's place by moving the caret there and turning the active line red, while m_shown
// lets remove reset the colour only when a mark is up.
void ErrorMark::markLine(int line)
{
    m_edit.setCaretLine(line);
    m_edit.setActiveLineColor(clRed);
}

void ErrorMark::placeColumn(int column)
{
    // Column 0 becomes caret column 1; the largest int stays as it is, since adding one would
    // overflow.
    m_edit.setCaretColumn(column < std::numeric_limits<int>::max() ? column + 1 : column);
}

void ErrorMark::show(int line, int column)
{
    m_shown = true;
    markLine(line);
    placeColumn(column);
}

void ErrorMark::show(const QString &line, const QString &column)
{
    m_shown = true;
    markLine(textToInteger(line));
    placeColumn(textToInteger(column));
}

void ErrorMark::remove()
{
    if (!m_shown)
        return;
    m_shown = false;
    m_edit.setActiveLineColor(clNone);
}

// A modifier pressed alone leaves the mark standing.
bool ErrorMark::isRemovedByKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return false;
    default:
        return true;
    }
}
