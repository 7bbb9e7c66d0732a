// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/DocumentEncoding.h"

#include "text/CodePage.h"
#include "text/Utf8Text.h"

#include <QChar>

#include <array>
#include <cstring>
#include <string_view>

namespace {

// The first byte at or after `i` above 0x7F, or the size: plain ASCII is skipped a word at a time.
qsizetype asciiRunEnd(QByteArrayView bytes, qsizetype i)
{
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, sizeof word);
        if (word & 0x8080808080808080ULL)
            break;
    }
    while (i < size && uchar(data[i]) < 0x80)
        ++i;
    return i;
}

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
    const auto at = [&](qsizetype i) { return i >= 0 && i < bytes.size() ? character(uchar(bytes[i])) : u' '; };
    int score = 0;
    // ASCII bytes read as themselves in both code pages and score nothing.
    for (qsizetype i = asciiRunEnd(bytes, 0); i < bytes.size(); i = asciiRunEnd(bytes, i + 1)) {
        const char16_t current = at(i);
        if (current < 0x80)
            continue;
        const char16_t before = at(i - 1), after = at(i + 1);
        if (isPolishLetter(current)) {
            const auto beside = [current](char16_t c) { return c != current && isLetter(c); };
            score += beside(before) || beside(after);
        } else if (isLetter(current) || (isUnlikelyBesideLetters(current) && (isLetter(before) || isLetter(after)))) {
            --score;
        }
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

bool windows1250Wins(QByteArrayView bytes, ReadingFit windows1250)
{
    if (windows1250 != ReadingFit::Polish)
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

// All three readings, from one pass over the bytes.
struct Readings {
    Utf8Reading utf8;
    ReadingFit windows1250;
    ReadingFit dos852;
};

// For each byte above 0x7F: what it is in the two code pages.
enum ByteTrait : uchar { windows1250Undefined = 1, windows1250Polish = 2, dos852Polish = 4 };

const std::array<uchar, 256> &byteTraits()
{
    static const std::array<uchar, 256> traits = [] {
        std::array<uchar, 256> t{};
        for (int byte = 0x80; byte < 0x100; ++byte) {
            t[byte] = (isWindows1250Undefined(uchar(byte)) ? windows1250Undefined : 0)
                | (isPolishLetter(windows1250ToUnicode(uchar(byte))) ? windows1250Polish : 0)
                | (isPolishLetter(dos852ToUnicode(uchar(byte))) ? dos852Polish : 0);
        }
        return t;
    }();
    return traits;
}

Readings readAll(QByteArrayView bytes)
{
    const std::array<uchar, 256> &traits = byteTraits();
    bool utf8Valid = true, multiByte = false, polish = false, unexpected = false;
    uchar seen = 0; // the traits of every byte so far
    for (qsizetype i = asciiRunEnd(bytes, 0); i < bytes.size(); i = asciiRunEnd(bytes, i)) {
        int length = 1;
        if (utf8Valid) {
            length = utf8SequenceLength(bytes, i);
            if (length == 0) {
                utf8Valid = false;
                length = 1;
            } else {
                multiByte = true;
                const char32_t c = utf8CodePoint(bytes, i, length);
                polish = polish || isPolishLetter(c);
                unexpected = unexpected || !isExpectedInPolishText(c);
            }
        }
        for (const qsizetype end = i + length; i < end; ++i)
            seen |= traits[uchar(bytes[i])];
        // Nothing further can change an answer.
        if (!utf8Valid && (seen & windows1250Undefined) && (seen & dos852Polish))
            break;
    }
    Readings readings;
    readings.windows1250 = (seen & windows1250Undefined) ? ReadingFit::Impossible
        : (seen & windows1250Polish)                     ? ReadingFit::Polish
                                                         : ReadingFit::Possible;
    readings.dos852 = (seen & dos852Polish) ? ReadingFit::Polish : ReadingFit::Possible;
    if (!utf8Valid || !multiByte) {
        readings.utf8 = {ReadingFit::Impossible, false};
    } else {
        const bool markOrPolish = startsWithByteOrderMark(bytes) || polish;
        readings.utf8 = {markOrPolish || !unexpected ? ReadingFit::Strong : ReadingFit::Possible, markOrPolish};
    }
    return readings;
}

} // namespace

ReadingFit utf8ReadingFit(QByteArrayView bytes)
{
    return readAll(bytes).utf8.fit;
}

ReadingFit dos852ReadingFit(QByteArrayView bytes)
{
    return readAll(bytes).dos852;
}

ReadingFit windows1250ReadingFit(QByteArrayView bytes)
{
    return readAll(bytes).windows1250;
}

DocumentReading documentReading(QByteArrayView bytes)
{
    const Readings read = readAll(bytes);
    const ReadingFit utf8 = read.utf8.fit;
    if (read.utf8.markOrPolish)
        return DocumentReading::Utf8;
    // Code page 1250 Polish text is now and then valid UTF-8 of characters a program may hold
    // ("Óś" is U+04DC, Cyrillic), never of a Polish letter.
    if (windows1250Wins(bytes, read.windows1250))
        return DocumentReading::Windows1250;
    if (utf8 == ReadingFit::Strong)
        return DocumentReading::Utf8;
    // Code page 852 reads every byte and is never Strong: its reading is looked at only when it
    // can decide.
    if (utf8 == ReadingFit::Impossible)
        return DocumentReading::Dos852;
    return utf8 >= read.dos852 ? DocumentReading::Utf8 : DocumentReading::Dos852;
}

bool isUtf8Document(QByteArrayView bytes)
{
    return documentReading(bytes) == DocumentReading::Utf8;
}
