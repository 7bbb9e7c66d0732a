// SPDX-License-Identifier: GPL-3.0-or-later
// How deep a line of Pascal is indented as it is typed, the way textbooks lay programs out.
// Enter keeps the statement list's depth, and goes one step deeper after a word whose part is
// written indented; a one-statement body of `then`, `do` or `else` stands a step deeper than its
// `if`, `for`, `while` or `with`, and the line after it goes back to that statement's depth. A
// line's first word, as it is typed, may step it back: `end` and `until` under the line that opened
// their block, `else` under its `if`, a `begin` after `then`, `do` or `else` under its statement,
// and `begin` or a new declaration part (`var`, `const`, `type`, `label`, `procedure`,
// `function`) under the declaration section it ends. Lines are 0-based, indentations in columns.
#pragma once

#include "editor/PascalPairs.h"

#include <QByteArrayView>

#include <optional>

constexpr int indentStep = 2;

// The columns of the blanks that the line begins with, a tab reaching the next multiple of 8.
int lineIndentation(QByteArrayView line);

// The indentation of the line that Enter made after `line`, whose text ends where Enter was
// pressed.
int indentAfterLine(const PascalLines &lines, int line);

// The indentation that the line takes whose first word is one of those above, typed so that it
// ends at the caret (a byte offset in the line): for `end` or `until` whose opener is not found,
// that of the nearest line above holding more than blanks when that line opens an indented part,
// else one step back from it, never below 0. None for any other word, and when the line is
// indented no deeper than that already, so that typing the word again moves it no further.
std::optional<int> indentOfFirstWord(const PascalLines &lines, int line, int caret);
