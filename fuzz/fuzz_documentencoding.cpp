// Which reading a document opens in, on generated Polish text and on any bytes: Polish text written
// in code page 852 never opens as UTF-8, the same text with the characters only UTF-8 holds never
// opens as code page 852, and only valid UTF-8 with a multi-byte character ever opens as UTF-8.
#include "text/CodePage.h"
#include "text/DocumentEncoding.h"
#include "text/Utf8Text.h"

#include "fuzz/FuzzSupport.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdint>

namespace {

using Fuzz::require;

// Pieces of Polish programs that code page 852 holds: ASCII, every Polish letter, frames.
const QStringList &dos852Alphabet()
{
    static const QStringList alphabet = [] {
        QStringList pieces = {"a", "z", "x1", " ", "'", ";", "{", "}", "_", "\n", "\r\n", "writeln('", "');",
                              "┌──┐", "└──┘", "├─┤", "╔══╗", "╚═╝", "╠═╣", "│", "║"};
        for (const QChar letter : QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"))
            pieces << QString(letter) << QString(letter) << QString(letter);
        return pieces;
    }();
    return alphabet;
}

// The same, and what only UTF-8 holds: typography, arrows, mathematics, other Latin letters,
// Greek, Cyrillic, emoji, and another script beside a Polish letter.
const QStringList &utf8Alphabet()
{
    static const QStringList alphabet = dos852Alphabet() + QStringList{
        "„", "”", "“", "’", "«", "»", "–", "—", "…", "•", "€", "°", "×", "÷", "±", "→", "←", "⇒", "≤", "≥",
        "≠", "√", "∞", "π", "Ω", "©", "™", "½", "²", "µ", "§", "é", "ü", "ö", "ß", "ñ", "č", "ř", "ů", "ő",
        "ș", "ẞ", "привіт", "Ґ", "😀", "✓", "★", "❤️", "▶", "\u00A0", "\u200B", "a\u0328", "\uFEFF",
        "日本 ż", "שלום ą", "हिन्दी ł",
    };
    return alphabet;
}

QByteArray inCodePage852(QStringView text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes.append(char(unicodeToDos852(c.unicode()).value()));
    return bytes;
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

bool isValidUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError() && text.toUtf8() == bytes;
}

bool holdsPolishLetter(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ").contains(c); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::Input input(data, size);
    const std::uint8_t mode = input.byte();

    if (mode % 3 == 0) {
        const QString text = Fuzz::fromAlphabet(input.rest(), dos852Alphabet());
        require(!isUtf8Document(inCodePage852(text)));
        const QByteArray utf8 = text.toUtf8();
        require(isUtf8Document(utf8) == !isAscii(utf8));
        return 0;
    }
    if (mode % 3 == 1) {
        const QByteArray utf8 = Fuzz::fromAlphabet(input.rest(), utf8Alphabet()).toUtf8();
        require(isUtf8Document(utf8) == !isAscii(utf8));
        return 0;
    }

    // Any bytes: the readings keep their ranges, and the choice follows them.
    const QByteArrayView bytes = input.rest();
    const ReadingFit utf8 = utf8ReadingFit(bytes), dos852 = dos852ReadingFit(bytes);
    const bool valid = isValidUtf8(bytes);
    require((utf8 == ReadingFit::Impossible) == (!valid || isAscii(bytes)));
    require(utf8 != ReadingFit::Polish);
    require(dos852 == ReadingFit::Possible || dos852 == ReadingFit::Polish);
    require(dos852 == (holdsPolishLetter(decodeCodePage(bytes, CodePage::Dos852)) ? ReadingFit::Polish : ReadingFit::Possible));
    const bool chosen = isUtf8Document(bytes);
    require(chosen == (utf8 >= dos852));
    if (valid && !isAscii(bytes) && (startsWithByteOrderMark(bytes) || holdsPolishLetter(QString::fromUtf8(bytes))))
        require(chosen);
    return 0;
}
