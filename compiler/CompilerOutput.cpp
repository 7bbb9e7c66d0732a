#include "compiler/CompilerOutput.h"

#include "editor/CodePage.h"

namespace {

// The length of the valid UTF-8 sequence at `at` (shortest form, no surrogate, at most
// U+10FFFF), or 0 when the bytes there are none.
qsizetype validSequenceLength(const QByteArray &bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return uchar(bytes[at + i]); };
    const uchar lead = byte(0);
    qsizetype length = 0;
    char32_t minimum = 0, value = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, minimum = 0x80, value = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, minimum = 0x800, value = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, minimum = 0x10000, value = lead & 0x07;
    else
        return 0;
    if (at + length > bytes.size())
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString decodeCompilerOutput(const QByteArray &output)
{
    QString text;
    text.reserve(output.size());
    qsizetype validFrom = 0;
    for (qsizetype at = 0; at < output.size();) {
        if (const qsizetype length = validSequenceLength(output, at)) {
            at += length;
            continue;
        }
        text += QString::fromUtf8(output.constData() + validFrom, at - validFrom);
        text += QChar(dos852ToUnicode(uchar(output[at])));
        validFrom = ++at;
    }
    return text + QString::fromUtf8(output.constData() + validFrom, output.size() - validFrom);
}

QString compilerOutputText(const ConsoleCommandResult &result)
{
    if (result.failedToStart)
        return QStringLiteral("Nie można uruchomić kompilatora: %1").arg(result.startError);
    if (!result.output.isEmpty())
        return decodeCompilerOutput(result.output);
    if (result.crashed)
        return QStringLiteral("Kompilator przerwał pracę i nie wypisał żadnego komunikatu.");
    if (result.exitCode != 0)
        return QStringLiteral("Kompilator zakończył pracę z kodem %1 i nie wypisał żadnego komunikatu.")
            .arg(result.exitCode);
    return {};
}
