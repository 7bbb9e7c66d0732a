// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's completion popup `proposal`: Ctrl+Space lists the entries that begin with the word
// before the caret, typing narrows the list, and the chosen entry replaces the word.
#pragma once

#include "editor/CompletionList.h"

#include <QByteArray>
#include <QList>
#include <QListWidget>

class Editor;

class CompletionProposal : public QListWidget {
    Q_OBJECT
public:
    // Attached to `editor` for its lifetime; takes Ctrl+Space from it.
    explicit CompletionProposal(Editor *editor);

    // The entries, code page 1250 bytes, in the order they are offered.
    void setItemList(QList<QByteArray> items) { m_items = std::move(items); }
    const QList<QByteArray> &itemList() const { return m_items; }

    // Opens the list under the caret for the typed word; nothing opens when no entry begins
    // with it.
    void execute();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool interceptEditorKey(const QKeyEvent &event);
    QByteArray typedWord() const;
    void showEntriesFor(QByteArrayView word);
    void placeUnderCaret();
    void insertSelected(Completion::InsertKey key, char character = 0);
    void typeIntoEditor(QKeyEvent *event);
    void closeToEditor();

    Editor *m_editor;
    QList<QByteArray> m_items;
    // The entries shown, as the rows hold them.
    QList<QByteArray> m_shown;
    // Column (0-based) of the typed word's first character in the caret's line.
    qsizetype m_wordStart = 0;
};
