// SPDX-License-Identifier: GPL-3.0-or-later
// Which encoding a document's bytes are read in when it opens: the reading that gives the text of a
// Polish Pascal program wins, not mere validity (short code page 852 texts are often valid UTF-8).
#pragma once

#include <QByteArrayView>

// How well one reading of the bytes fits a Polish Pascal program; ordered from worst to best.
enum class ReadingFit {
    Impossible, // the bytes are no text in this encoding, or it would read them as any other would
    Possible,   // text, but nothing in it speaks for this reading
    Polish,     // it holds Polish letters
    Strong,     // only this encoding gives such text
};

// The UTF-8 reading: Impossible unless the bytes are valid UTF-8 (utf8SequenceLength) with at least
// one multi-byte character; Strong when they begin with a byte-order mark, hold a Polish letter, or
// hold only characters a Polish program may contain (Latin letters, Greek, Cyrillic, punctuation and
// typographic quotes, arrows, mathematical and technical signs, box drawing, shapes, emoji);
// otherwise (CJK, Indic, Hebrew, control characters…) Possible. Code page 852 Polish text never
// reads as Strong: its only bytes that start a UTF-8 sequence, Ó, Ń and ń, start U+0800–U+0FFF and
// U+3000–U+4FFF.
ReadingFit utf8ReadingFit(QByteArrayView bytes);

// The code page 852 reading, which every byte has: Polish when it holds a Polish letter, otherwise
// Possible.
ReadingFit dos852ReadingFit(QByteArrayView bytes);

// The code page 1250 reading, the code page of files written by Windows editors: Impossible when
// the bytes hold one that code page leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98, which are
// code page 852's ü, â, ł, É and ś), Polish when it holds a Polish letter, otherwise Possible.
ReadingFit windows1250ReadingFit(QByteArrayView bytes);

enum class DocumentReading { Dos852, Utf8, Windows1250 };

// The reading a document opens in. UTF-8 when its reading holds a Polish letter or begins with a
// byte-order mark. Otherwise code page 1250 when
// that reading is possible and gives more Polish text than code page 852's: each counts its Polish
// letters that stand beside another letter (not the same one: a run of one frame piece is no
// word), less the letters of other languages it reads and the box drawing (but vertical lines)
// and modifier signs it puts beside letters; the two code pages read each other's Polish
// letters mostly as such letters, symbols and box drawing (852's "│" and "┐" are 1250's "ł" and
// "ż", but its "─" is "Ä"). A tie goes to code page 852. Otherwise UTF-8 when its reading is
// Strong, or when it fits at least as well as code page 852's (a tie goes to UTF-8, so valid UTF-8 that is Polish in neither
// reading stays UTF-8), and code page 852 when not.
DocumentReading documentReading(QByteArrayView bytes);

// Whether the document opens as UTF-8 (documentReading).
bool isUtf8Document(QByteArrayView bytes);
