// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Utf8Text.h"

#include "text/CodePage.h"

#include <QString>

#include <algorithm>

namespace {

// Measures and decodes UTF-8 one character at a time: utf8CodePoint checks nothing itself and
// relies on a nonzero length from utf8SequenceLength.
constexpr char bom[] = "\xEF\xBB\xBF";

} // namespace

// Follows the table of well-formed sequences of Unicode 15, section 3.9.
int utf8SequenceLength(QByteArrayView bytes, qsizetype i)
{
    // Past the end reads as 0, no continuation byte, so a sequence cut short after its second byte
    // returns 0.
    const auto at = [&](qsizetype k) { return k < bytes.size() ? uchar(bytes[k]) : 0; };
    const uchar lead = at(i);
    if (lead < 0x80)
        return 1;
    if (lead < 0xC2 || lead > 0xF4 || !utf8SecondByteFits(lead, at(i + 1)))
        return 0;
    const int length = lead <= 0xDF ? 2 : lead <= 0xEF ? 3 : 4;
    for (int k = 2; k < length; ++k)
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
    return length;
}

char32_t utf8CodePoint(QByteArrayView bytes, qsizetype i, int length)
{
    char32_t c = uchar(bytes[i]);
    if (length > 1) {
        // Drops the lead's length bits: for E2 82 AC the mask 0x0F leaves 2, and the loop gives
        // 0x20AC.
        c &= 0x7F >> length;
        for (int k = 1; k < length; ++k)
            c = (c << 6) | (uchar(bytes[i + k]) & 0x3F);
    }
    return c;
}

QByteArrayView byteOrderMark()
{
    // The explicit 3 leaves out the array's closing NUL.
    return QByteArrayView(bom, 3);
}

bool startsWithByteOrderMark(QByteArrayView bytes)
{
    return bytes.startsWith(byteOrderMark());
}
