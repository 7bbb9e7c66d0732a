// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/WidgetLines.h"

#include <Qsci/qscilexercustom.h>
#include <Qsci/qsciscintilla.h>

namespace {

long send(QsciScintilla *sci, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return sci->SendScintilla(message, wParam, lParam);
}

} // namespace

int WidgetLines::lineCount() const
{
    return int(send(m_sci, QsciScintillaBase::SCI_GETLINECOUNT));
}

QByteArrayView WidgetLines::line(int index) const
{
    const long start = send(m_sci, QsciScintillaBase::SCI_POSITIONFROMLINE, index);
    const long end = send(m_sci, QsciScintillaBase::SCI_GETLINEENDPOSITION, index);
    // The line's bytes alone: the whole text's pointer would move the gap, copying the document.
    const auto *bytes = reinterpret_cast<const char *>(send(m_sci, QsciScintillaBase::SCI_GETRANGEPOINTER, start, end - start));
    return QByteArrayView(bytes, end - start);
}

PascalLineState WidgetLines::stateAt(int index) const
{
    // Nothing precedes the first line, so it starts outside any comment, asm block or property.
    if (index == 0)
        return PascalLineState();
    return PascalLineState::fromInt(int(send(m_sci, QsciScintillaBase::SCI_GETLINESTATE, index - 1)));
}

// The lexer is asked directly: SCI_COLOURISE would repaint the whole view as well.
void WidgetLines::styleThrough(int index) const
{
    if (index < 0)
        return;
    const long end = send(m_sci, QsciScintillaBase::SCI_GETLINEENDPOSITION, index);
    const long styled = send(m_sci, QsciScintillaBase::SCI_GETENDSTYLED);
    // Styling resumes where it last stopped; without a custom lexer nothing happens and the stored
    // states stay as they are.
    if (auto *lexer = qobject_cast<QsciLexerCustom *>(m_sci->lexer()); lexer && styled < end)
        lexer->styleText(int(styled), int(end));
}

int WidgetLines::indentation(int index) const
{
    // Measured in columns, so a tab counts by its width, not as one byte.
    return int(send(m_sci, QsciScintillaBase::SCI_GETLINEINDENTATION, index));
}
