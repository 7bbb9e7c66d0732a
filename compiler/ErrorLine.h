// SPDX-License-Identifier: GPL-3.0-or-later
// The caret on the first reported error, and the red mark on its line.
#pragma once

#include <QString>

class Editor;

// When firstLine (the output pane's first line) is a compiler message about source.pas, sets
// errorLineShown, moves the caret to the reported line, marks the caret's line red and moves the
// caret to the reported column plus 1, in this order. A field that is not a number throws Error
// at the step that reads it: a bad line leaves the caret unmoved and unmarked, a bad column
// leaves it on the marked line.
void locateFirstError(Editor &edit, const QString &firstLine, bool &errorLineShown);

// The same steps for a place already read as numbers: errorLineShown set, the caret on `line`
// with its line marked red, then on `column` plus 1.
void showErrorPlace(Editor &edit, int line, int column, bool &errorLineShown);

// Removes the mark and clears errorLineShown, when it is set.
void removeErrorMark(Editor &edit, bool &errorLineShown);

// Whether a key pressed in the editor removes the mark: any key but a modifier, which the editor
// sees on its own on the way to a menu shortcut (the Ctrl of Ctrl+F9), and which must leave it.
bool keyRemovesErrorMark(int key);
