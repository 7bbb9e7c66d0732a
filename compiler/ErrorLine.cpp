#include "compiler/ErrorLine.h"

#include "compiler/CompilerMessageLocator.h"
#include "editor/Editor.h"

#include <limits>

void locateFirstError(Editor &edit, const QString &firstLine, bool &errorLineShown)
{
    const std::optional<CompilerMessageFields> fields = compilerMessageFields(firstLine);
    if (!fields)
        return;
    errorLineShown = true;
    edit.setCaretLine(textToInteger(fields->line));
    edit.setActiveLineColor(clRed);
    const int column = textToInteger(fields->column);
    edit.setCaretColumn(column < std::numeric_limits<int>::max() ? column + 1 : column);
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
