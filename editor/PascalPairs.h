// SPDX-License-Identifier: GPL-3.0-or-later
// The two ends of Pascal's pairs: the brackets ( ) and [ ], and the blocks that begin, case,
// record, try, repeat and asm open and end (until for repeat) closes. A declaration of an object
// or a class is a block too, so that its end closes no other. Comments, strings, directives and
// asm text hold no pair ends.
#pragma once

#include "editor/PascalTokenizer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

// Lines of a text as the highlighter reads them; 0-based, each without its line break.
class PascalLines {
public:
    virtual ~PascalLines() = default;
    virtual int lineCount() const = 0;
    // Valid until the next call.
    virtual QByteArrayView line(int index) const = 0;
    // The tokenizer's state at the start of the line.
    virtual PascalLineState stateAt(int index) const = 0;
};

// A whole text held in memory, split at LF (a CR before it is left out), its states tokenized
// from the top.
class PascalTextLines : public PascalLines {
public:
    explicit PascalTextLines(const QByteArray &text);
    int lineCount() const override { return int(m_lines.size()); }
    QByteArrayView line(int index) const override { return m_lines.at(index); }
    PascalLineState stateAt(int index) const override { return m_states.at(index); }

private:
    QList<QByteArray> m_lines;
    QList<PascalLineState> m_states;
};

// One end of a pair: its line, and its first byte and length in that line.
struct PairEnd {
    int line;
    int start;
    int length;
    bool operator==(const PairEnd &) const = default;
};

struct PairMatch {
    PairEnd here;
    // None when the pair is left open or its other end belongs to another kind of pair.
    std::optional<PairEnd> other;
    bool operator==(const PairMatch &) const = default;
};

// The pair end that the caret (a byte offset in the line) stands at: the one that begins at or
// holds the caret, else the one that ends at it; and its other end. None when the caret stands
// at no pair end.
std::optional<PairMatch> matchPairAt(const PascalLines &lines, int line, int column);
