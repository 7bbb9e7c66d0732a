// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/EditorEncoding.h"

#include "text/CodePage.h"

#include <cstring>
#include <optional>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The texts are mostly ASCII: runs of plain bytes are found eight at a time and copied whole.
constexpr quint64 everyByte = 0x0101010101010101u;
constexpr quint64 highBits = 0x8080808080808080u;

// Whether any of the eight bytes equals `byte` (below 0x80).
constexpr bool holdsByte(quint64 word, uchar byte)
{
    const quint64 x = word ^ (everyByte * byte);
    return ((x - everyByte) & ~x & highBits) != 0;
}

// The length of the run of bytes below 0x80 from `p`, other than the two given.
qsizetype plainRun(const uchar *p, const uchar *end, uchar stop1, uchar stop2)
{
    const uchar *q = p;
    for (quint64 word; end - q >= 8; q += 8) {
        std::memcpy(&word, q, 8);
        if ((word & highBits) || holdsByte(word, stop1) || holdsByte(word, stop2))
            break;
    }
    while (q < end && *q < 0x80 && *q != stop1 && *q != stop2)
        ++q;
    return q - p;
}

qsizetype highByteCount(const uchar *p, const uchar *end)
{
    qsizetype count = 0;
    for (quint64 word; end - p >= 8; p += 8) {
        std::memcpy(&word, p, 8);
        // The high bits moved to the bottom of each byte and summed into the top byte (at most 8).
        count += qsizetype((((word & highBits) >> 7) * everyByte) >> 56);
    }
    for (; p < end; ++p)
        count += *p >> 7;
    return count;
}

// Copies the run of bytes below 0x80 other than the two given from `p` to `out` and returns its
// length. Up to 16 bytes past the run may be written too: `out` must have room for them.
qsizetype copyPlainRun(const uchar *p, const uchar *end, char *out, uchar stop1, uchar stop2)
{
    const uchar *const start = p;
#if defined(__SSE2__)
    // Sixteen at a time, stored before they are looked at: a stop or a byte above 0x7F sets the
    // byte's top bit in the mask.
    const __m128i first = _mm_set1_epi8(char(stop1)), second = _mm_set1_epi8(char(stop2));
    for (; end - p >= 16; p += 16, out += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), bytes);
        const __m128i stops = _mm_or_si128(_mm_cmpeq_epi8(bytes, first), _mm_cmpeq_epi8(bytes, second));
        if (const int mask = _mm_movemask_epi8(_mm_or_si128(bytes, stops)))
            return p - start + __builtin_ctz(unsigned(mask));
    }
#endif
    const qsizetype run = plainRun(p, end, stop1, stop2);
    std::memcpy(out, p, size_t(run));
    return p - start + run;
}

char *putUtf8(char *out, char32_t c)
{
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

// Decodes one UTF-8 character at `i`, advancing it; a malformed sequence counts as one unknown
// character.
char32_t nextCharacter(QByteArrayView utf8, qsizetype &i)
{
    const auto lead = uchar(utf8[i++]);
    if (lead < 0x80)
        return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0)
        return 0xFFFD;
    char32_t c = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        if (i >= utf8.size() || (uchar(utf8[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (uchar(utf8[i++]) & 0x3F);
    }
    return c;
}

} // namespace

namespace {

// The code page whose bytes are characters one for one; none for UTF-8.
std::optional<CodePage> codePageOf(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Dos852: return CodePage::Dos852;
    case TextEncoding::Windows1250: return CodePage::Windows1250;
    case TextEncoding::Utf8: break;
    }
    return std::nullopt;
}

QByteArrayView withoutFinalBreak(QByteArrayView text)
{
    if (text.endsWith("\r\n"))
        return text.chopped(2);
    if (text.endsWith('\r') || text.endsWith('\n'))
        return text.chopped(1);
    return text;
}

} // namespace

QByteArray textToWidgetUtf8(QByteArrayView bytes, TextEncoding encoding, FinalBreak finalBreak)
{
    if (finalBreak == FinalBreak::Drop)
        bytes = withoutFinalBreak(bytes);
    const std::optional<CodePage> page = codePageOf(encoding);
    const auto *in = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *const last = in + bytes.size();
    // A byte above 0x7F takes at most three bytes of UTF-8, a line break never more than one;
    // the plain runs' copies may write 16 bytes beyond.
    QByteArray out(bytes.size() + 2 * highByteCount(in, last) + 16, Qt::Uninitialized);
    char *o = out.data();
    while (in < last) {
        const qsizetype run = copyPlainRun(in, last, o, '\r', '\r');
        o += run;
        in += run;
        if (in == last)
            break;
        const uchar b = *in++;
        if (b == '\r') {
            if (in < last && *in == '\n')
                ++in;
            *o++ = '\n';
        } else if (page) {
            o = putUtf8(o, codePageToUnicode(b, *page));
        } else {
            *o++ = char(b);
        }
    }
    out.truncate(o - out.constData());
    return out;
}

QByteArray widgetUtf8ToText(QByteArrayView utf8, TextEncoding encoding, QByteArrayView lineBreak,
                            FinalBreak finalBreak, ReplacedCharacters *replaced)
{
    if (finalBreak == FinalBreak::Drop)
        utf8 = withoutFinalBreak(utf8);
    const std::optional<CodePage> page = codePageOf(encoding);
    const auto *begin = reinterpret_cast<const uchar *>(utf8.data());
    const uchar *const last = begin + utf8.size();
    // A one-byte line break becomes lineBreak, any other character one byte at most; the plain
    // runs' copies may write 16 bytes beyond.
    QByteArray out(utf8.size() * std::max<qsizetype>(1, lineBreak.size()) + 16, Qt::Uninitialized);
    char *o = out.data();
    int line = 1;
    for (const uchar *in = begin; in < last;) {
        const qsizetype run = copyPlainRun(in, last, o, '\r', '\n');
        o += run;
        in += run;
        if (in == last)
            break;
        const uchar b = *in;
        if (b == '\r' || b == '\n') {
            ++in;
            if (b == '\r' && in < last && *in == '\n')
                ++in;
            std::memcpy(o, lineBreak.data(), size_t(lineBreak.size()));
            o += lineBreak.size();
            ++line;
        } else if (!page) {
            *o++ = char(b);
            ++in;
        } else {
            qsizetype i = in - begin;
            const char32_t character = nextCharacter(utf8, i);
            const uchar byte = unicodeToCodePage(character, *page);
            if (byte == '_' && character != U'_' && replaced && replaced->count++ == 0)
                replaced->firstLine = line;
            *o++ = char(byte);
            in = begin + i;
        }
    }
    out.truncate(o - out.constData());
    return out;
}
