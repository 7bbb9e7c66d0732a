// SPDX-License-Identifier: GPL-3.0-or-later
// The rules that set the items of an edit menu as it opens: cut, copy and paste, and undo and redo.
#pragma once

class ClipboardAccessor;
class Editor;
class QAction;

struct EditMenuItems {
    QAction *cut;
    QAction *copy;
    QAction *paste;
};

// Cut and copy follow the selection, then paste follows the clipboard's plain text, read through
// `clipboard` or, when start-up never made one, directly. Paste comes last, so that an error
// reading the clipboard leaves it as it was with cut and copy already set.
void enableEditItems(const EditMenuItems &items, const Editor &edit, const ClipboardAccessor *clipboard);

// Undo and redo as the menu shows them while it is open: enabled when the editor has something to
// undo or redo. The keys they hold act in the editor only while they are enabled, so that the
// menu gives them back once it closes (undoItemsClosed).
void enableUndoItems(QAction *undo, QAction *redo, const Editor &edit);
void undoItemsClosed(QAction *undo, QAction *redo);
