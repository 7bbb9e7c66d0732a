// SPDX-License-Identifier: GPL-3.0-or-later
// Documents kept in UTF-8 on disk: reading their sequences and their byte-order mark. Which
// documents are UTF-8 is DocumentEncoding's decision.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The length of the well-formed UTF-8 sequence at `i` (no overlong form, no surrogate, nothing
// above U+10FFFF; 1 for a byte below 0x80), or 0 when the bytes there are none.
int utf8SequenceLength(QByteArrayView bytes, qsizetype i);

// Whether `second` may follow the lead byte `lead` (0xC2 to 0xF4) in a well-formed sequence: the
// second byte is where overlong forms, surrogates and code points beyond U+10FFFF are ruled out.
inline bool utf8SecondByteFits(uchar lead, uchar second)
{
    const uchar lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const uchar highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    return second >= lowest && second <= highest;
}

// The character of the sequence of `length` bytes at `i`, a length utf8SequenceLength gave.
char32_t utf8CodePoint(QByteArrayView bytes, qsizetype i, int length);

// The three bytes of the UTF-8 byte-order mark, when the bytes begin with them.
bool startsWithByteOrderMark(QByteArrayView bytes);
QByteArrayView byteOrderMark();
