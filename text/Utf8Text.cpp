// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Utf8Text.h"

#include "text/CodePage.h"

#include <QString>

#include <algorithm>

namespace {

constexpr char bom[] = "\xEF\xBB\xBF";

} // namespace

// Follows the table of well-formed sequences of Unicode 15, section 3.9.
int utf8SequenceLength(QByteArrayView bytes, qsizetype i)
{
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
        c &= 0x7F >> length;
        for (int k = 1; k < length; ++k)
            c = (c << 6) | (uchar(bytes[i + k]) & 0x3F);
    }
    return c;
}

QByteArrayView byteOrderMark()
{
    return QByteArrayView(bom, 3);
}

bool startsWithByteOrderMark(QByteArrayView bytes)
{
    return bytes.startsWith(byteOrderMark());
}

Utf8Conversion utf8ToWindows1250(QByteArrayView utf8)
{
    Utf8Conversion result;
    result.text.reserve(utf8.size());
    int line = 1;
    for (qsizetype i = 0; i < utf8.size();) {
        const int length = std::max(1, utf8SequenceLength(utf8, i));
        const char32_t c = utf8CodePoint(utf8, i, length);
        const uchar converted = unicodeToWindows1250(c);
        if (converted == '_' && c != U'_') {
            if (result.lostCount++ == 0)
                result.firstLostLine = line;
        }
        // CR LF, a lone CR and a lone LF each end one line.
        if (c == U'\n' || (c == U'\r' && (i + 1 >= utf8.size() || utf8[i + 1] != '\n')))
            ++line;
        result.text.append(char(converted));
        i += length;
    }
    return result;
}

QByteArray windows1250ToUtf8(QByteArrayView text)
{
    return decodeCodePage(text, CodePage::Windows1250).toUtf8();
}
