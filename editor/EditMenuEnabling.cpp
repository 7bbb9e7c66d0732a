// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/EditMenuEnabling.h"

#include "editor/ClipboardAccessor.h"
#include "editor/Editor.h"

#include <QAction>
#include <QGuiApplication>
#include <Qsci/qsciscintilla.h>

// Derives the enabled state of the edit menu's actions from the editor's selection and undo
// history and from the clipboard. The undo pair is set by enableUndoItems on opening and released
// by undoItemsClosed.
void enableEditItems(const EditMenuItems &items, const Editor &edit, const ClipboardAccessor *clipboard)
{
    const bool selected = edit.selectionLength() > 0;
    items.cut->setEnabled(selected);
    items.copy->setEnabled(selected);
    const QString text = clipboard ? clipboard->plainText()
                                   : ClipboardAccessor::plainTextOf(*QGuiApplication::clipboard());
    items.paste->setEnabled(!text.isEmpty());
}

void enableUndoItems(QAction *undo, QAction *redo, const Editor &edit)
{
    undo->setEnabled(edit.widget()->isUndoAvailable());
    redo->setEnabled(edit.widget()->isRedoAvailable());
}

void undoItemsClosed(QAction *undo, QAction *redo)
{
    // Enabled whatever the history holds: the next edit gives something to undo, and a disabled
    // action would ignore its key.
    undo->setEnabled(true);
    redo->setEnabled(true);
}
