// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/DocumentEncoding.h"

#include "text/CodePage.h"
#include "text/Utf8Text.h"

#include <QChar>

#include <string_view>

namespace {

bool isPolishLetter(char32_t c)
{
    return c < 0x10000 && std::u16string_view(u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ").find(char16_t(c)) != std::u16string_view::npos;
}

// Characters a Polish Pascal program may hold beside ASCII, by Unicode block. Left out are the
// C1 controls and the blocks that code page 852 bytes fall into when they happen to be valid
// UTF-8: Samaritan to Tibetan (after Ó), CJK symbols, kana and ideographs (after Ń and ń), and
// with them every other script no Polish program is written in.
bool isExpectedInPolishText(char32_t c)
{
    struct Block {
        char32_t first, last;
    };
    static constexpr Block blocks[] = {
        {0x00A0, 0x024F},   // Latin-1 Supplement, Latin Extended-A and -B
        {0x02B0, 0x036F},   // spacing modifiers (ˇ ˘ ˙ ˛ ˝ of code page 1250), combining accents
        {0x0370, 0x04FF},   // Greek, Cyrillic
        {0x1E00, 0x1EFF},   // Latin Extended Additional
        {0x2000, 0x2BFF},   // punctuation, currency, letterlike, arrows, mathematics, technical,
                            // box drawing, blocks, shapes, symbols, dingbats
        {0xFE00, 0xFE0F},   // variation selectors (emoji presentation)
        {0xFEFF, 0xFEFF},   // zero-width no-break space, the byte-order mark
        {0xFFFD, 0xFFFD},   // replacement character
        {0x1F000, 0x1FAFF}, // emoji and pictographs
    };
    for (const Block &block : blocks) {
        if (c >= block.first && c <= block.last)
            return true;
    }
    return false;
}

bool isWindows1250Undefined(uchar byte)
{
    return byte == 0x81 || byte == 0x83 || byte == 0x88 || byte == 0x90 || byte == 0x98;
}

bool isLetter(char16_t c)
{
    return c < 0x80 ? ((c | 0x20) >= u'a' && (c | 0x20) <= u'z') : QChar(c).isLetter();
}

// A character that one code page's Polish letter becomes in the other and that no word holds:
// box drawing but the vertical lines (frames border words: "│Menu│"), and modifier signs (˝ ˇ ¨).
bool isUnlikelyBesideLetters(char16_t c)
{
    if (c >= 0x2500 && c <= 0x257F)
        return c != 0x2502 && c != 0x2551;
    return QChar(c).category() == QChar::Symbol_Modifier;
}

// How much Polish text a code page's reading gives: its Polish letters that stand beside another
// letter, less its letters of other languages and the unlikely characters it puts beside letters.
int polishScore(QByteArrayView bytes, char16_t (*character)(uchar))
{
    int score = 0;
    char16_t before = u' ', current = bytes.isEmpty() ? u' ' : character(uchar(bytes[0]));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char16_t after = i + 1 < bytes.size() ? character(uchar(bytes[i + 1])) : u' ';
        if (current >= 0x80) {
            if (isPolishLetter(current)) {
                const auto beside = [current](char16_t c) { return c != current && isLetter(c); };
                score += beside(before) || beside(after);
            } else if (isLetter(current) || (isUnlikelyBesideLetters(current) && (isLetter(before) || isLetter(after)))) {
                --score;
            }
        }
        before = current;
        current = after;
    }
    return score;
}

char16_t windows1250Character(uchar byte)
{
    return windows1250ToUnicode(byte);
}

char16_t dos852Character(uchar byte)
{
    return dos852ToUnicode(byte);
}

bool windows1250Wins(QByteArrayView bytes)
{
    if (windows1250ReadingFit(bytes) != ReadingFit::Polish)
        return false;
    const int windows = polishScore(bytes, windows1250Character);
    return windows > 0 && windows > polishScore(bytes, dos852Character);
}

} // namespace

namespace {

// The UTF-8 reading, and whether it holds what no other encoding gives: a byte-order mark or a
// Polish letter.
struct Utf8Reading {
    ReadingFit fit;
    bool markOrPolish;
};

Utf8Reading readUtf8(QByteArrayView bytes)
{
    bool multiByte = false, polish = false, unexpected = false;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = utf8SequenceLength(bytes, i);
        if (length == 0)
            return {ReadingFit::Impossible, false};
        if (length > 1) {
            multiByte = true;
            const char32_t c = utf8CodePoint(bytes, i, length);
            polish = polish || isPolishLetter(c);
            unexpected = unexpected || !isExpectedInPolishText(c);
        }
        i += length;
    }
    if (!multiByte)
        return {ReadingFit::Impossible, false};
    const bool markOrPolish = startsWithByteOrderMark(bytes) || polish;
    return {markOrPolish || !unexpected ? ReadingFit::Strong : ReadingFit::Possible, markOrPolish};
}

} // namespace

ReadingFit utf8ReadingFit(QByteArrayView bytes)
{
    return readUtf8(bytes).fit;
}

ReadingFit dos852ReadingFit(QByteArrayView bytes)
{
    for (const char byte : bytes) {
        if (isPolishLetter(dos852ToUnicode(uchar(byte))))
            return ReadingFit::Polish;
    }
    return ReadingFit::Possible;
}

ReadingFit windows1250ReadingFit(QByteArrayView bytes)
{
    bool polish = false;
    for (const char byte : bytes) {
        if (isWindows1250Undefined(uchar(byte)))
            return ReadingFit::Impossible;
        polish = polish || isPolishLetter(windows1250ToUnicode(uchar(byte)));
    }
    return polish ? ReadingFit::Polish : ReadingFit::Possible;
}

DocumentReading documentReading(QByteArrayView bytes)
{
    const Utf8Reading read = readUtf8(bytes);
    const ReadingFit utf8 = read.fit;
    if (read.markOrPolish)
        return DocumentReading::Utf8;
    // Code page 1250 Polish text is now and then valid UTF-8 of characters a program may hold
    // ("Óś" is U+04DC, Cyrillic), never of a Polish letter.
    if (windows1250Wins(bytes))
        return DocumentReading::Windows1250;
    if (utf8 == ReadingFit::Strong)
        return DocumentReading::Utf8;
    // Code page 852 reads every byte and is never Strong: its reading is looked at only when it
    // can decide.
    if (utf8 == ReadingFit::Impossible)
        return DocumentReading::Dos852;
    return utf8 >= dos852ReadingFit(bytes) ? DocumentReading::Utf8 : DocumentReading::Dos852;
}

bool isUtf8Document(QByteArrayView bytes)
{
    return documentReading(bytes) == DocumentReading::Utf8;
}
