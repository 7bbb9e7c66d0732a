// SPDX-License-Identifier: GPL-3.0-or-later
// A document that the editor does not show: its text with its undo history, colouring and marks,
// where the view stood in it (caret, selection, scroll) and its line-break style. Made by
// Editor::takeDocument and shown again by Editor::showDocument. It holds a reference on the
// widget's document, given back when it goes; the widget must outlive it.
#pragma once

#include "text/LineBreak.h"

#include <QPointer>
#include <QtGlobal>

class QsciScintilla;

// What a document of `length` bytes takes in memory: its text and its colouring, a byte each for
// every byte of text, and a little of its own (the undo history aside).
constexpr qint64 documentMemoryBytes(qint64 length)
{
    return 2 * length + 4096;
}

class EditorDocument {
public:
    EditorDocument(EditorDocument &&other) noexcept;
    EditorDocument &operator=(EditorDocument &&other) noexcept;
    EditorDocument(const EditorDocument &) = delete;
    EditorDocument &operator=(const EditorDocument &) = delete;
    ~EditorDocument();

    qint64 memoryBytes() const { return documentMemoryBytes(m_length); }

private:
    friend class Editor;
    // Positions are the widget's bytes; the first line is a line of the text.
    struct View {
        long anchor = 0, caret = 0;
        long anchorSpace = 0, caretSpace = 0;
        long firstLine = 0, xOffset = 0;
    };
    EditorDocument(QsciScintilla *widget, void *document, View view, LineBreak lineBreak, qint64 length);
    void release();

    QPointer<QsciScintilla> m_widget;
    void *m_document = nullptr;
    View m_view;
    LineBreak m_lineBreak = LineBreak::CrLf;
    qint64 m_length = 0;
};
