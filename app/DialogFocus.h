// SPDX-License-Identifier: GPL-3.0-or-later
// Where the keys go once a modal dialog has closed.
#pragma once

class QWidget;

// Closes any popup the dialog left open (the file name field's completion list outlives a dialog
// accepted while it shows, and takes every key), then gives the keyboard back: to the modal
// dialog still open beneath, or else to `focus` (the editor) in its activated window.
void returnFocusAfterDialog(QWidget *focus);
