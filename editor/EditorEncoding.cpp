/*
 * Converts text between the editor's Windows-1250 bytes and the widget's UTF-8, and rewrites the
 * line breaks of byte text. Both conversions copy ASCII through and take CR LF, a lone CR and a
 * lone LF as one break each: towards the widget it becomes LF, on the way back the caller's line
 * break.
 */
#include "editor/EditorEncoding.h"

#include "editor/CodePage.h"

namespace {

// Reaches U+FFFF at most, in three bytes. U+0142 gives C5 82: 0x142 >> 6 is 5, and the low six
// bits are 2.
void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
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
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 when one, two or three bytes
    // follow.
    char32_t c = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The byte that breaks the sequence is not consumed, so it is read next in its own right:
        // C5 41 gives U+FFFD, then 'A'.
        if (i >= utf8.size() || (uchar(utf8[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (uchar(utf8[i++]) & 0x3F);
    }
    return c;
}

} // namespace

QByteArray editorBytesToWidgetUtf8(QByteArrayView bytes, FinalBreak finalBreak)
{
    qsizetype end = bytes.size();
    // One break goes at most: "a\r\n\r\n" still ends in a break, as "a\n".
    if (finalBreak == FinalBreak::Drop && end > 0) {
        if (bytes.endsWith("\r\n"))
            end -= 2;
        else if (bytes[end - 1] == '\r' || bytes[end - 1] == '\n')
            end -= 1;
    }
    QByteArray out;
    out.reserve(end + end / 8);
    for (qsizetype i = 0; i < end; ++i) {
        const auto b = uchar(bytes[i]);
        if (b == '\r') {
            if (i + 1 < end && bytes[i + 1] == '\n')
                ++i;
            out.append('\n');
        } else if (b < 0x80) {
            out.append(char(b));
        } else {
            appendUtf8(out, windows1250ToUnicode(b));
        }
    }
    return out;
}

QByteArray widgetUtf8ToEditorBytes(QByteArrayView utf8, QByteArrayView lineBreak)
{
    QByteArray out;
    out.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size();) {
        const auto b = uchar(utf8[i]);
        if (b == '\r' || b == '\n') {
            ++i;
            if (b == '\r' && i < utf8.size() && utf8[i] == '\n')
                ++i;
            out.append(lineBreak);
        } else if (b < 0x80) {
            out.append(char(b));
            ++i;
        } else {
            // nextCharacter moves `i` past the whole character, so this branch must not advance it
            // again.
            out.append(char(unicodeToWindows1250(nextCharacter(utf8, i))));
        }
    }
    return out;
}

QByteArray withLineBreaks(QByteArrayView text, QByteArrayView lineBreak)
{
    if (text.endsWith("\r\n"))
        text.chop(2);
    else if (text.endsWith('\r') || text.endsWith('\n'))
        text.chop(1);
    QByteArray out;
    out.reserve(text.size() + text.size() / 32);
    // Text between breaks is copied in whole runs; runStart is the first byte not yet copied.
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char b = text[i];
        if (b != '\r' && b != '\n')
            continue;
        out.append(text.sliced(runStart, i - runStart));
        out.append(lineBreak);
        if (b == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        runStart = i + 1;
    }
    out.append(text.sliced(runStart));
    return out;
}
