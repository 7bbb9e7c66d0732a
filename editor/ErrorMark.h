// SPDX-License-Identifier: GPL-3.0-or-later
// The mark of an error's place in the editor: the caret on it and its line painted red, until a
// click or a key in the editor, undo or redo, or a new text takes it away.
#pragma once

#include <QString>

class Editor;

class ErrorMark {
public:
    explicit ErrorMark(Editor &edit) : m_edit(edit) {}

    // Whether the caret's line is marked red, until the mark is taken away.
    bool isShown() const { return m_shown; }

    // The mark counts as shown, the caret goes to `line` and its line turns red, then the caret
    // goes to `column` plus 1, in this order.
    void show(int line, int column);
    // The same steps for a place as the compiler's message gives it, as texts: each field is read
    // as a number at its own step, and one that is no number throws Error there (a bad line
    // leaves the caret unmoved and unmarked, a bad column leaves it on the marked line).
    void show(const QString &line, const QString &column);
    // Takes the red away, when the mark is shown.
    void remove();

    // Whether a key pressed in the editor takes the mark away: any key but a modifier, which the
    // editor sees on its own on the way to a menu shortcut (the Ctrl of Ctrl+F9), and which must
    // leave it.
    static bool isRemovedByKey(int key);

private:
    void markLine(int line);
    void placeColumn(int column);

    Editor &m_edit;
    bool m_shown = false;
};
