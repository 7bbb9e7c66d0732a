// SPDX-License-Identifier: GPL-3.0-or-later
// Plain-text search in a document's Unicode text: the case rule, the whole-word rule, wrapping,
// the matches a replace-all changes, and the texts that report the outcome.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

struct SearchOptions {
    bool matchCase = false;
    // A match may not continue a word: the character before it and the one after it are not
    // word characters (letters, digits, "_") wherever the term itself begins or ends with one.
    bool wholeWords = false;
};

// Positions and lengths in UTF-16 units of the searched text.
struct TextMatch {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const TextMatch &) const = default;
};

// The first match that lies wholly inside [from, to); to < 0 means the end of the text.
std::optional<TextMatch> findFirst(QStringView text, QStringView term, SearchOptions options, qsizetype from = 0,
                                   qsizetype to = -1);

// Every match inside [from, to), left to right, none overlapping the one before.
QList<TextMatch> findAll(QStringView text, QStringView term, SearchOptions options, qsizetype from = 0,
                         qsizetype to = -1);

// Whether text[start, start + length) is exactly a match of the term.
bool isMatchAt(QStringView text, QStringView term, SearchOptions options, qsizetype start, qsizetype length);

struct NextMatch {
    TextMatch match;
    // Nothing matched from `from` to the end, so the search went on from the start.
    bool wrapped = false;
};
// The first match starting at or after `from`, else the first one in the whole text.
std::optional<NextMatch> findNext(QStringView text, QStringView term, SearchOptions options, qsizetype from);

// The part of `text` from the first match's start to the last one's end with every match
// (ascending, not overlapping) replaced: the one change a replace-all makes.
QString replacedSpan(QStringView text, const QList<TextMatch> &matches, QStringView replacement);

// Where a position of the text lies once the matches are replaced; one inside a match goes to
// the end of its replacement.
qsizetype positionAfterReplacing(const QList<TextMatch> &matches, qsizetype replacementLength, qsizetype position);

// The byte offsets in the UTF-8 form of `text` of the given UTF-16 positions, in ascending order.
QList<qsizetype> utf8Offsets(QStringView text, const QList<qsizetype> &positions);

// "Nie znaleziono „term”."
QString notFoundText(QStringView term);
// "Zamieniono 1 wystąpienie.", "… 3 wystąpienia.", "… 5 wystąpień."; none is the not-found text.
QString replacedText(QStringView term, int count);
// The note that a search went past the end and found its match from the start.
QString wrappedText();
