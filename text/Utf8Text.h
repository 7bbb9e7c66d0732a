// Documents kept in UTF-8 on disk: reading their sequences, and converting between UTF-8 and the
// editor's code page 1250. Which documents are UTF-8 is DocumentEncoding's decision.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The length of the well-formed UTF-8 sequence at `i` (no overlong form, no surrogate, nothing
// above U+10FFFF; 1 for a byte below 0x80), or 0 when the bytes there are none.
int utf8SequenceLength(QByteArrayView bytes, qsizetype i);

// The character of the sequence of `length` bytes at `i`, a length utf8SequenceLength gave.
char32_t utf8CodePoint(QByteArrayView bytes, qsizetype i, int length);

// The three bytes of the UTF-8 byte-order mark, when the bytes begin with them.
bool startsWithByteOrderMark(QByteArrayView bytes);
QByteArrayView byteOrderMark();

struct Utf8Conversion {
    QByteArray text;     // code page 1250; a character that code page lacks reads "_"
    int lostCount = 0;   // how many characters read "_" although they were not "_"
    int firstLostLine = 0; // 1-based line of the first of them; 0 when there is none
};

// UTF-8 (without a byte-order mark) to code page 1250; line breaks pass unchanged. The bytes must
// be valid UTF-8.
Utf8Conversion utf8ToWindows1250(QByteArrayView utf8);

// Code page 1250 to UTF-8; every byte value has a character, so nothing is lost.
QByteArray windows1250ToUtf8(QByteArrayView text);
