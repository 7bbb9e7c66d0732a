// SPDX-License-Identifier: GPL-3.0-or-later
// Which reading a document opens in, on generated Polish text and on any bytes: Polish text written
// in code page 852 never opens as UTF-8, nor as code page 1250 when made of words and frames; the
// same text with the characters only UTF-8 holds never opens as code page 852; Polish words written
// in code page 1250 open as code page 1250; only valid UTF-8 with a multi-byte character ever opens
// as UTF-8, and only bytes that code page 1250 reads as Polish letters ever open as code page 1250.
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

// Whole words of Polish programs and frame lines, which a Polish program writes apart: no piece of
// a frame is glued to a letter.
const QStringList &wordAlphabet()
{
    static const QStringList alphabet = {
        " ", " ", "\r\n", "'", ";", "writeln(", ");", "x", "begin", "end", "zażółć", "gęślą", "jaźń", "łódź",
        "źdźbło", "ćma", "koń", "pięść", "żółw", "źródło", "świat", "książka", "jeż", "mąż", "Łódź", "Gdańsk",
        "Kraków", "Ślęża", "ŻÓŁW", "ŚWIAT", "GĘŚ", "Óśmy", "już", "też", "się", "że", "ńóż", "ŃÓŻ", "pójdź",
        "uczeń", "błąd", "wejście", "ciąg", "liczba", "wynik", "suma",
    };
    return alphabet;
}

// Frame lines for code page 852 programs.
const QStringList &frameAlphabet()
{
    static const QStringList frames = {" ┌──┐ ", " └──┘ ", " ├─┤ ", " ╔══╗ ", " ╚═╝ ", " ╠═╣ ", " │ ", " ║ ", " ╦╩╩╬ "};
    return frames;
}

// Typography of code page 1250, apart from the words: glued to a word without Polish letters,
// "«" is code page 852's "ź" and the two readings tie.
const QStringList &windows1250Alphabet()
{
    static const QStringList alphabet = wordAlphabet() + QStringList{" „ ", " ” ", " « ", " » ", " — ", " – ", " … ", " • ", " § "};
    return alphabet;
}

QByteArray inCodePage1250(QStringView text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes.append(char(unicodeToWindows1250(c.unicode())));
    return bytes;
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

    if (mode % 5 == 0) {
        const QString text = Fuzz::fromAlphabet(input.rest(), dos852Alphabet());
        require(!isUtf8Document(inCodePage852(text)));
        const QByteArray utf8 = text.toUtf8();
        require(isUtf8Document(utf8) == !isAscii(utf8));
        return 0;
    }
    if (mode % 5 == 1) {
        const QByteArray utf8 = Fuzz::fromAlphabet(input.rest(), utf8Alphabet()).toUtf8();
        require(isUtf8Document(utf8) == !isAscii(utf8));
        return 0;
    }
    if (mode % 5 == 2) {
        const QString text = Fuzz::fromAlphabet(input.rest(), wordAlphabet() + frameAlphabet());
        require(documentReading(inCodePage852(text)) == DocumentReading::Dos852);
        return 0;
    }
    if (mode % 5 == 3) {
        // Ą and Ź alone are code page 852's ą and Ć: such a text reads as Polish either way.
        const QString text = Fuzz::fromAlphabet(input.rest(), windows1250Alphabet());
        const bool polish = std::any_of(text.begin(), text.end(), [](QChar c) { return QStringLiteral("ąćęłńóśźżĆĘŁŃÓŚŻ").contains(c); });
        require(documentReading(inCodePage1250(text)) == (polish ? DocumentReading::Windows1250 : DocumentReading::Dos852));
        return 0;
    }

    // Any bytes: the readings keep their ranges, and the choice follows them.
    const QByteArrayView bytes = input.rest();
    const ReadingFit utf8 = utf8ReadingFit(bytes), dos852 = dos852ReadingFit(bytes),
                     windows1250 = windows1250ReadingFit(bytes);
    const bool valid = isValidUtf8(bytes);
    require((utf8 == ReadingFit::Impossible) == (!valid || isAscii(bytes)));
    require(utf8 != ReadingFit::Polish);
    require(dos852 == ReadingFit::Possible || dos852 == ReadingFit::Polish);
    require(dos852 == (holdsPolishLetter(decodeCodePage(bytes, CodePage::Dos852)) ? ReadingFit::Polish : ReadingFit::Possible));
    const bool undefined = std::any_of(bytes.begin(), bytes.end(), [](char c) {
        return QByteArrayView("\x81\x83\x88\x90\x98").contains(c);
    });
    require(windows1250 == (undefined ? ReadingFit::Impossible
                            : holdsPolishLetter(decodeCodePage(bytes, CodePage::Windows1250)) ? ReadingFit::Polish
                                                                                             : ReadingFit::Possible));
    const DocumentReading reading = documentReading(bytes);
    require(isUtf8Document(bytes) == (reading == DocumentReading::Utf8));
    const bool utf8Polish = valid && !isAscii(bytes) && (startsWithByteOrderMark(bytes) || holdsPolishLetter(QString::fromUtf8(bytes)));
    if (utf8Polish)
        require(reading == DocumentReading::Utf8);
    if (reading == DocumentReading::Windows1250)
        require(windows1250 == ReadingFit::Polish && !utf8Polish);
    else
        require((reading == DocumentReading::Utf8) == (utf8Polish || utf8 >= dos852));
    return 0;
}
