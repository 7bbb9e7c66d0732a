// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/EditorDocument.h"

#include <Qsci/qsciscintilla.h>

#include <utility>

// Holds one reference on a widget's document and gives it back once: a move leaves its source with
// a null document, and release, which both the destructor and move assignment run, does nothing
// for null.
EditorDocument::EditorDocument(QsciScintilla *widget, void *document, View view, LineBreak lineBreak, qint64 length)
    : m_widget(widget), m_document(document), m_view(view), m_lineBreak(lineBreak), m_length(length)
{
}

EditorDocument::EditorDocument(EditorDocument &&other) noexcept
    : m_widget(other.m_widget), m_document(std::exchange(other.m_document, nullptr)), m_view(other.m_view),
      m_lineBreak(other.m_lineBreak), m_length(other.m_length)
{
}

EditorDocument &EditorDocument::operator=(EditorDocument &&other) noexcept
{
    if (this != &other) {
        // Comes before m_widget is overwritten, since the old document must go back to its own
        // widget.
        release();
        m_widget = other.m_widget;
        m_document = std::exchange(other.m_document, nullptr);
        m_view = other.m_view;
        m_lineBreak = other.m_lineBreak;
        m_length = other.m_length;
    }
    return *this;
}

EditorDocument::~EditorDocument()
{
    release();
}

void EditorDocument::release()
{
    // The QPointer reads null once the widget is destroyed.
    if (m_document && m_widget)
        m_widget->SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0UL, m_document);
    m_document = nullptr;
}
