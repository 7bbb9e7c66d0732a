// SPDX-License-Identifier: GPL-3.0-or-later
// ConvertCodePage on any bytes, at any alignment: a byte with a counterpart survives the trip
// to the other code page and back, and the block conversion agrees with byte-by-byte conversion.
#include "text/CodePage.h"

#include "fuzz/FuzzSupport.h"

#include <cstdint>

namespace {

using Fuzz::require;

// Every byte value converted alone, which takes the conversion's byte-at-a-time path.
QByteArray singleBytes(CodePage from, CodePage to)
{
    QByteArray single(256, Qt::Uninitialized);
    for (int byte = 0; byte < 256; ++byte)
        single[byte] = ConvertCodePage(QByteArray(1, char(byte)), from, to).at(0);
    return single;
}

QByteArray convertByteByByte(const QByteArray &text, CodePage from)
{
    static const QByteArray fromDisk = singleBytes(CodePage::Dos852, CodePage::Windows1250);
    static const QByteArray toDisk = singleBytes(CodePage::Windows1250, CodePage::Dos852);
    const QByteArray &single = from == CodePage::Dos852 ? fromDisk : toDisk;
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = single.at(uchar(text[i]));
    return out;
}

void checkRoundTrip(const QByteArray &text, CodePage from, CodePage to)
{
    const QByteArray there = ConvertCodePage(text, from, to);
    const QByteArray back = ConvertCodePage(there, to, from);
    require(there.size() == text.size() && back.size() == text.size());
    require(there == convertByteByByte(text, from));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto byte = uchar(text[i]);
        if (byte < 0x80)
            require(there[i] == text[i]);
        // "_" marks a character the other code page lacks; any other result must come back.
        if (there[i] != '_' || byte == '_')
            require(back[i] == text[i]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The first byte picks where the text starts, so that the blocks meet every alignment.
    const std::size_t skip = size > 0 ? data[0] % 16 : 0;
    if (skip >= size)
        return 0;
    const QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char *>(data) + skip, qsizetype(size - skip));
    checkRoundTrip(text, CodePage::Dos852, CodePage::Windows1250);
    checkRoundTrip(text, CodePage::Windows1250, CodePage::Dos852);
    require(ConvertCodePage(text, CodePage::Dos852, CodePage::Dos852) == text);
    return 0;
}
