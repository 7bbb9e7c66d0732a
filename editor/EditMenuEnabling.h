// SPDX-License-Identifier: GPL-3.0-or-later
// The rule that sets the cut, copy and paste items of an edit menu as it opens.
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
