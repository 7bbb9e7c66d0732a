/*
 * Converts single characters between Unicode and code page 1250, in both directions from one
 * 256-entry table that Qt's decoder fills on first use.
 */
#include "editor/CodePage.h"

#include <QStringDecoder>
#include <array>

namespace {

struct Table1250 {
    std::array<char16_t, 256> unicode{};
    Table1250()
    {
        QStringDecoder decoder("windows-1250");
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            const QString s = decoder.decode(QByteArrayView(&c, 1));
            // A byte that decodes to nothing keeps its own value, so no entry stays unset.
            unicode[b] = s.isEmpty() ? char16_t(b) : s.at(0).unicode();
        }
    }
};

const Table1250 &table()
{
    static const Table1250 t;
    return t;
}

} // namespace

char16_t windows1250ToUnicode(uchar byte)
{
    return table().unicode[byte];
}

uchar unicodeToWindows1250(char32_t character)
{
    if (character < 0x80)
        return uchar(character);
    for (int b = 0x80; b < 256; ++b)
        if (table().unicode[b] == character)
            return uchar(b);
    return '_';
}
