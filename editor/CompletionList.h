// SPDX-License-Identifier: GPL-3.0-or-later
// The completion list's pure rules: the entries of lib/cmds.hlp, the typed word, the entries shown
// for it and the text an inserted entry replaces. Texts are code page 1250 bytes, so a byte is a
// character; columns are 0-based and may lie beyond the end of the line.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace Completion {

// The characters that end a typed word and, typed while the list is open, insert its entry.
inline constexpr QByteArrayView endOfTokenChars = "()[]. ";
// The characters that open the list again after they were typed.
inline constexpr QByteArrayView triggerChars = ".";

// The entries of the completion list file at `path`; none when it does not exist. Throws
// "Cannot open file …" when it exists but cannot be read.
QList<QByteArray> readCompletionList(const QString &path);

// The entries of a completion list file: one a line at CR LF, CR or LF; a final break makes no
// empty entry; the text ends at its first NUL. Bytes, order and duplicates stay.
QList<QByteArray> entriesOfFile(QByteArrayView file);

// A character of code 32 or less, or one of endOfTokenChars.
bool breaksWord(char c);

// The column where the typed word before `caret` begins: back to a word break or the start of the
// line. A caret beyond the end of the line has an empty word, beginning at the caret.
qsizetype typedWordStart(QByteArrayView line, qsizetype caret);

// Whether `entry` begins with `word`, ASCII letters without regard to case, other bytes exactly.
bool entryMatches(QByteArrayView entry, QByteArrayView word);

// The entries that begin with `word`, in list order.
QList<QByteArray> shownEntries(const QList<QByteArray> &entries, QByteArrayView word);

// Columns [start, end) of the text an inserted entry replaces.
struct Range {
    qsizetype start;
    qsizetype end;
    friend bool operator==(const Range &, const Range &) = default;
};

// How the insertion was asked for: by Tab or Enter, or by an end-of-token character.
enum class InsertKey { TabOrEnter, EndOfToken };

// From the start of the typed word to the caret when an end-of-token character other than space
// inserts; otherwise to the end of the word at the caret, so that a word continuing after the caret
// is replaced too.
Range replacedRange(QByteArrayView line, qsizetype wordStart, qsizetype caret, InsertKey key, char character = 0);

} // namespace Completion
