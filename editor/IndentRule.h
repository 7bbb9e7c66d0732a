// SPDX-License-Identifier: GPL-3.0-or-later
// How deep a line of Pascal is indented as it is typed: Enter keeps the line's indentation, one
// step more after a line that ends with a word whose part is written indented; `end` or `until`
// typed as a line's first word steps back to stand under the line that opened its block.
// Indentations are in columns.
#pragma once

#include "editor/PascalTokenizer.h"

#include <QByteArrayView>

#include <optional>

constexpr int indentStep = 2;

// A line's bytes without its break, the tokenizer's state at its start, and its indentation.
struct IndentedLine {
    QByteArrayView text;
    PascalLineState state;
    int indent = 0;
};

// Whether the line's last word, comments and blanks after it aside, is begin, then, do, else,
// repeat, of, var, const, type or record: the words whose part is written one step deeper.
bool opensIndentedPart(const IndentedLine &line);

// The indentation of the line that Enter made after `line`: one step deeper when the line opens an
// indented part, else the same.
int indentAfterLine(const IndentedLine &line);

// Whether the line's first word is `end` or `until` in any letter case, ending right at the caret
// (a byte offset in the line).
bool closingWordAt(const IndentedLine &line, int caret);

// The indentation that a line whose first word closes a block takes: that of the line holding the
// block's opener when it is known (the closing word stands under the line it closes); else that of
// the nearest line above holding more than blanks when that line opens an indented part, else one
// step back from it, never below 0; 0 with no line above. None when the line is indented no deeper
// than that already, so that typing the word again on the same line moves it no further.
std::optional<int> indentOfClosingWord(const IndentedLine &line, std::optional<int> openerIndent,
                                       const std::optional<IndentedLine> &above);
