// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/SmartIndent.h"

#include "editor/Editor.h"
#include "editor/IndentRule.h"
#include "editor/WidgetLines.h"

#include <Qsci/qsciscintilla.h>

namespace {

long send(QsciScintilla *sci, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return sci->SendScintilla(message, wParam, lParam);
}

// The line's indentation becomes `indent`; the caret keeps its place in the text after it.
void reindent(QsciScintilla *sci, long line, int indent)
{
    const long caret = send(sci, QsciScintillaBase::SCI_GETCURRENTPOS);
    const long fromEnd = send(sci, QsciScintillaBase::SCI_GETLINEENDPOSITION, line) - caret;
    send(sci, QsciScintillaBase::SCI_SETLINEINDENTATION, line, indent);
    const long start = send(sci, QsciScintillaBase::SCI_GETLINEINDENTPOSITION, line);
    send(sci, QsciScintillaBase::SCI_GOTOPOS,
         std::max(start, send(sci, QsciScintillaBase::SCI_GETLINEENDPOSITION, line) - fromEnd));
    send(sci, QsciScintillaBase::SCI_CHOOSECARETX);
}

} // namespace

// Connected after the widget's own handler, which has kept the indentation of the line before.
SmartIndent::SmartIndent(Editor &edit) : QObject(&edit), m_edit(edit)
{
    connect(edit.widget(), &QsciScintillaBase::SCN_CHARADDED, this, &SmartIndent::characterTyped);
    connect(&edit, &Editor::keyPressed, this, &SmartIndent::keyPressed);
}

// Told before the widget handles the key. Its unindent step, the tab width of 8 unless set,
// rules both BackSpace and Tab in the indentation: BackSpace takes the indentation back one step
// of two, while Tab keeps its stops of 8.
void SmartIndent::keyPressed(int key)
{
    send(m_edit.widget(), QsciScintillaBase::SCI_SETINDENT, m_enabled && key == Qt::Key_Backspace ? indentStep : 0);
}

void SmartIndent::characterTyped(int character)
{
    const std::optional<StepBack> steppedBack = std::exchange(m_steppedBack, std::nullopt);
    if (!m_enabled)
        return;
    QsciScintilla *sci = m_edit.widget();
    const WidgetLines lines(sci);
    const long caret = send(sci, QsciScintillaBase::SCI_GETCURRENTPOS);
    const int line = int(send(sci, QsciScintillaBase::SCI_LINEFROMPOSITION, caret));
    const int indent = lines.indentation(line);
    const bool wordGoesOn = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z')
        || (character >= '0' && character <= '9') || character == '_';
    if (steppedBack && steppedBack->line == line && wordGoesOn) {
        reindent(sci, line, steppedBack->indent);
        return;
    }
    // The states of the lines before the one typed in are the highlighter's.
    lines.styleThrough(line - 1);
    if (character == '\n' || character == '\r') {
        if (line == 0)
            return;
        if (const int wanted = indentAfterLine(lines, line - 1); wanted != indent)
            reindent(sci, line, wanted);
        return;
    }
    const int column = int(caret - send(sci, QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    if (const std::optional<int> wanted = indentOfFirstWord(lines, line, column)) {
        reindent(sci, line, *wanted);
        m_steppedBack = StepBack{line, indent};
    }
}
