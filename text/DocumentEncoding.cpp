#include "text/DocumentEncoding.h"

#include "text/CodePage.h"
#include "text/Utf8Text.h"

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

} // namespace

ReadingFit utf8ReadingFit(QByteArrayView bytes)
{
    bool multiByte = false, polish = false, unexpected = false;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = utf8SequenceLength(bytes, i);
        if (length == 0)
            return ReadingFit::Impossible;
        if (length > 1) {
            multiByte = true;
            const char32_t c = utf8CodePoint(bytes, i, length);
            polish = polish || isPolishLetter(c);
            unexpected = unexpected || !isExpectedInPolishText(c);
        }
        i += length;
    }
    if (!multiByte)
        return ReadingFit::Impossible;
    return startsWithByteOrderMark(bytes) || polish || !unexpected ? ReadingFit::Strong : ReadingFit::Possible;
}

ReadingFit dos852ReadingFit(QByteArrayView bytes)
{
    for (const char byte : bytes) {
        if (isPolishLetter(dos852ToUnicode(uchar(byte))))
            return ReadingFit::Polish;
    }
    return ReadingFit::Possible;
}

bool isUtf8Document(QByteArrayView bytes)
{
    const ReadingFit utf8 = utf8ReadingFit(bytes);
    // Code page 852 reads every byte and is never Strong: its reading is looked at only when it
    // can decide.
    if (utf8 == ReadingFit::Impossible || utf8 == ReadingFit::Strong)
        return utf8 == ReadingFit::Strong;
    return utf8 >= dos852ReadingFit(bytes);
}
