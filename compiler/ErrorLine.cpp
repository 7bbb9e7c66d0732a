// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/ErrorLine.h"

#include "base/IntegerText.h"
#include "compiler/CompilerMessageFields.h"
#include "editor/Editor.h"

#include <limits>

namespace {

void markErrorLine(Editor &edit, int line)
{
    edit.setCaretLine(line);
    edit.setActiveLineColor(clRed);
}

void placeErrorColumn(Editor &edit, int column)
{
    edit.setCaretColumn(column < std::numeric_limits<int>::max() ? column + 1 : column);
}

} // namespace

void locateFirstError(Editor &edit, const QString &firstLine, bool &errorLineShown)
{
    const std::optional<CompilerMessageFields> fields = compilerMessageFields(firstLine);
    if (!fields)
        return;
    errorLineShown = true;
    // Each field is read at its own step: a bad column leaves the caret on the marked line.
    markErrorLine(edit, textToInteger(fields->line));
    placeErrorColumn(edit, textToInteger(fields->column));
}

void showErrorPlace(Editor &edit, int line, int column, bool &errorLineShown)
{
    errorLineShown = true;
    markErrorLine(edit, line);
    placeErrorColumn(edit, column);
}

void removeErrorMark(Editor &edit, bool &errorLineShown)
{
    if (!errorLineShown)
        return;
    errorLineShown = false;
    edit.setActiveLineColor(clNone);
}

bool keyRemovesErrorMark(int key)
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
