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

// Whether the document opens as UTF-8: its UTF-8 reading fits at least as well as its code page 852
// reading. A tie goes to UTF-8, so valid UTF-8 that is Polish in neither reading stays UTF-8.
bool isUtf8Document(QByteArrayView bytes);
