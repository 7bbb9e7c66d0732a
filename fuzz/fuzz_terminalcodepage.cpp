// SPDX-License-Identifier: GPL-3.0-or-later
// The run terminal's code page conversion on any bytes: typed UTF-8 converted in chunks gives
// what converting it whole gives, wherever it is cut, and the program's 852 bytes shown as UTF-8
// and typed back come back unchanged.
#include "terminal/TerminalCodePage.h"

#include "fuzz/FuzzSupport.h"

#include <QList>

#include <algorithm>
#include <cstdint>

namespace {

using Fuzz::require;

QByteArray convertInChunks(QByteArrayView typed, const QList<qsizetype> &cuts)
{
    Utf8ToDos852 converter;
    QByteArray bytes;
    qsizetype done = 0;
    for (const qsizetype cut : cuts) {
        bytes += converter.convert(typed.sliced(done, cut - done));
        done = cut;
    }
    return bytes + converter.convert(typed.sliced(done));
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::Input input(data, size);
    const int cutCount = input.byte() % 8;
    const QByteArrayView cutBytes = input.take(cutCount);
    const QByteArrayView bytes = input.rest();
    QList<qsizetype> cuts;
    for (const char cut : cutBytes)
        cuts.append(uchar(cut) % (bytes.size() + 1));
    std::sort(cuts.begin(), cuts.end());

    // The bytes as what the terminal sends.
    const QByteArray whole = Utf8ToDos852().convert(bytes);
    require(whole.size() <= bytes.size());
    require(convertInChunks(bytes, cuts) == whole);
    if (isAscii(bytes))
        require(whole == bytes);

    // The bytes as what the program writes: shown, then typed back, whole or in chunks.
    const QByteArray shown = dos852ToUtf8(bytes);
    const QString shownText = QString::fromUtf8(shown);
    require(shownText.toUtf8() == shown && shownText.size() == bytes.size());
    require(Utf8ToDos852().convert(shown) == bytes);
    QList<qsizetype> shownCuts;
    for (const qsizetype cut : cuts)
        shownCuts.append(cut % (shown.size() + 1));
    std::sort(shownCuts.begin(), shownCuts.end());
    require(convertInChunks(shown, shownCuts) == bytes);
    return 0;
}
