// SPDX-License-Identifier: GPL-3.0-or-later
// The compiler output decoding on any bytes: valid UTF-8 comes through unchanged, and every other
// byte becomes its code page 852 letter, exactly as a plain sequence-by-sequence reading says.
#include "compiler/CompilerOutput.h"

#include "fuzz/FuzzSupport.h"
#include "text/CodePage.h"

#include <QStringDecoder>

#include <cstdint>

namespace {

using Fuzz::require;

bool isValidUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError() && text.toUtf8() == bytes;
}

// One code point as UTF-8 at each place where one begins, else one byte as its 852 letter.
QString referenceDecode(QByteArrayView bytes)
{
    QString text;
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype length = 1;
        while (length <= 4 && at + length <= bytes.size()) {
            const QByteArrayView part = bytes.sliced(at, length);
            if (isValidUtf8(part) && QString::fromUtf8(part).toUcs4().size() == 1)
                break;
            ++length;
        }
        if (length <= 4 && at + length <= bytes.size()) {
            text += QString::fromUtf8(bytes.sliced(at, length));
            at += length;
        } else {
            text += QChar(dos852ToUnicode(uchar(bytes[at])));
            ++at;
        }
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray output(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = decodeCompilerOutput(output);
    require(text.size() <= output.size());
    if (isValidUtf8(output))
        require(text == QString::fromUtf8(output));
    require(text == referenceDecode(output));
    return 0;
}
