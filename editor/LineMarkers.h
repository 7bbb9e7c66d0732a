// SPDX-License-Identifier: GPL-3.0-or-later
// The debugger's marks in the editor: breakpoints as red dots in the margin beside the line
// numbers, the line where the program stands with an arrow and a background of its own (grey once
// the text no longer is the program's). Scintilla's markers keep them on their lines as the text
// above them changes. Lines are 1-based.
#pragma once

#include <QList>

class Editor;

namespace LineMarkers {

// Sets the marks' look and the margin they show in, which takes clicks; once per editor.
void define(Editor &edit);

QList<int> breakpointLines(const Editor &edit);
// Replaces every breakpoint with those given; lines beyond the text are passed over.
void setBreakpointLines(Editor &edit, const QList<int> &lines);
// Returns whether the line has one now.
bool toggleBreakpoint(Editor &edit, int line);
bool hasBreakpoint(const Editor &edit, int line);

// One line at most; stale draws it grey.
void showCurrentLine(Editor &edit, int line, bool stale);
void clearCurrentLine(Editor &edit);
// The line marked as the current one, or 0.
int currentLine(const Editor &edit);
bool currentLineIsStale(const Editor &edit);

// The margin that shows the marks; a click there toggles a breakpoint.
constexpr int margin = 1;

// Keeps every mark on its line while the program replaces the editor's text with one of the same
// lines (the code page round trip of a compile), which would drop them.
class Kept {
public:
    explicit Kept(Editor &edit);
    ~Kept();
    Kept(const Kept &) = delete;
    Kept &operator=(const Kept &) = delete;

private:
    Editor &m_edit;
    QList<std::pair<int, int>> m_masks; // 0-based line, marker mask
};

} // namespace LineMarkers
