// SPDX-License-Identifier: GPL-3.0-or-later
// Which reading a document opens in: a table of the hard cases, and generated Polish programs in
// both encodings, none of which may open in the other one.
#include "text/CodePage.h"
#include "text/DocumentEncoding.h"
#include "text/Utf8Text.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QtTest>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

Q_DECLARE_METATYPE(ReadingFit)
Q_DECLARE_METATYPE(DocumentReading)

namespace {

QByteArray inCodePage852(QStringView text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const std::optional<uchar> byte = unicodeToDos852(c.unicode());
        if (!byte)
            qFatal("the generated text holds %04X, which code page 852 lacks", c.unicode());
        bytes.append(char(*byte));
    }
    return bytes;
}

QByteArray inCodePage1250(QStringView text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const uchar byte = unicodeToWindows1250(c.unicode());
        if (byte == '_' && c != QLatin1Char('_'))
            qFatal("the generated text holds %04X, which code page 1250 lacks", c.unicode());
        bytes.append(char(byte));
    }
    return bytes;
}

// Pascal programs in Polish, from one seed: words, identifiers, string literals, comments and the
// frames Turbo Pascal programs draw, as one short piece or as lines of a program. The UTF-8 kind
// adds what only UTF-8 holds: typographic punctuation, arrows, mathematics, other Latin letters,
// Greek, Cyrillic, emoji, and now and then a word of another script beside a Polish one. The code
// page 1250 kind, as Windows editors write, has no frames (that code page holds none) but its
// typographic punctuation, and words of two letters or more.
class PolishPrograms {
public:
    enum class Kind { Dos852, Utf8, Windows1250 };

    explicit PolishPrograms(quint32 seed) : m_random(seed) {}

    QString next(Kind kind)
    {
        m_kind = kind;
        if (chance(2))
            return piece();
        const QString lineBreak = chance(2) ? QStringLiteral("\r\n") : QStringLiteral("\n");
        QStringList lines{QStringLiteral("program ") + identifier() + QLatin1Char(';')};
        const int count = int(m_random.bounded(2, 40));
        for (int i = 0; i < count; ++i)
            lines << QStringLiteral("  ") + statement();
        lines << QStringLiteral("end.");
        return lines.join(lineBreak) + (chance(2) ? lineBreak : QString());
    }

private:
    bool chance(int oneIn) { return m_random.bounded(oneIn) == 0; }
    template <typename List> const auto &pick(const List &list) { return list[m_random.bounded(int(std::size(list)))]; }

    QString word()
    {
        static const QString words[] = {
            "zażółć", "gęślą", "jaźń", "łódź", "źdźbło", "ćma", "koń", "dłoń", "pięść", "żółw", "źródło",
            "świat", "książka", "gałąź", "jeż", "mąż", "różnica", "liczba", "wynik", "suma", "średnia",
            "pierwiastek", "dzień", "słońce", "Łódź", "Gdańsk", "Poznań", "Kraków", "Wrocław", "Ślęża",
            "ŻÓŁW", "ŚWIAT", "GĘŚ", "Óśmy", "Ńa", "wąż", "nić", "cień", "jesień", "więcej", "mniej",
            "podaj", "wczytaj", "wypisz", "tablica", "łańcuch", "długość", "znaków", "pętla", "warunek",
            "już", "też", "się", "że", "ó", "ń", "Ń", "Ó", "ńóż", "ŃÓŻ", "óśm", "pójdź", "uczeń", "lekcja",
            "zadanie", "program", "koniec", "początek", "błąd", "wejście", "wyjście", "plik", "ciąg",
        };
        if (m_kind == Kind::Windows1250) {
            QString chosen = pick(words);
            while (chosen.size() < 2)
                chosen = pick(words);
            return chance(6) ? pick(windows1250Signs).arg(chosen) : chosen;
        }
        if (chance(6))
            return letters();
        if (m_kind == Kind::Utf8 && chance(4))
            return utf8Only();
        return pick(words);
    }

    // A short run of random Polish letters, as the words a fuzzer makes.
    QString letters()
    {
        static const QString polish = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
        static const QString latin = QStringLiteral("abcdeilnorstwyzABCZ");
        QString run;
        for (int n = int(m_random.bounded(2, 7)); n > 0; --n)
            run += chance(4) ? latin[m_random.bounded(latin.size())] : polish[m_random.bounded(polish.size())];
        return run;
    }

    // Typography around a word, as it is written.
    static inline const QString windows1250Signs[] = {"„%1”", "«%1»", "%1 —", "– %1", "%1…", "• %1", "§ %1", "%1°", "2×%1"};

    QString utf8Only()
    {
        static const QString signs[] = {
            "„", "”", "“", "‘", "’", "«", "»", "‹", "›", "–", "—", "…", "•", "€", "°", "×", "÷", "±", "→",
            "←", "↑", "↓", "⇒", "⇔", "≤", "≥", "≠", "≈", "√", "∞", "∑", "π", "α", "β", "Ω", "©", "®", "™",
            "½", "²", "³", "µ", "§", "¶", "·", "é", "è", "ü", "ö", "ä", "ß", "ñ", "ç", "č", "ř", "š", "ž",
            "ů", "ő", "ű", "ș", "ț", "ẞ", "привіт", "світ", "Ґ", "😀", "🎉", "✓", "✗", "★", "♥", "❤️", "■",
            "▶", "⌂", "①", "\u00A0", "\u200B", "\u00AD", "€100", "x²", "a\u0328", "o\u0301",
        };
        static const QString otherScripts[] = {"日本語", "中文", "שלום", "हिन्दी", "한국어", "ไทย", "العربية"};
        if (chance(8))
            return pick(otherScripts) + QStringLiteral(" (zażółć)");
        return pick(signs);
    }

    QString phrase()
    {
        QStringList words;
        for (int n = int(m_random.bounded(1, 8)); n > 0; --n)
            words << word();
        return words.join(chance(5) ? QString() : QStringLiteral(" "));
    }

    // Students write Polish identifiers, which the compiler then refuses; the file must still open.
    QString identifier()
    {
        QString name = chance(3) ? word() : QStringLiteral("x");
        for (int n = int(m_random.bounded(0, 3)); n > 0; --n)
            name += (chance(3) ? QStringLiteral("_") : QString()) + word();
        return chance(4) ? name + QString::number(m_random.bounded(100)) : name;
    }

    QString literal()
    {
        return QLatin1Char('\'') + phrase() + QLatin1Char('\'');
    }

    QString comment()
    {
        switch (m_random.bounded(3)) {
        case 0: return QStringLiteral("{ ") + phrase() + QStringLiteral(" }");
        case 1: return QStringLiteral("(*") + phrase() + QStringLiteral("*)");
        default: return QStringLiteral("// ") + phrase();
        }
    }

    QString frameLine()
    {
        static const QString single[] = {"┌─┐", "│ │", "└─┘", "├─┤", "┬┴┼"};
        static const QString twice[] = {"╔═╗", "║ ║", "╚═╝", "╠═╣", "╦╩╬"};
        const QString &edges = chance(2) ? pick(single) : pick(twice);
        const QString inside = edges[1] == QLatin1Char(' ') ? QLatin1Char(' ') + phrase() + QLatin1Char(' ')
                                                            : QString(int(m_random.bounded(1, 30)), edges[1]);
        return edges[0] + inside + edges[2];
    }

    QString piece()
    {
        switch (m_random.bounded(8)) {
        case 0: return word();
        case 5: case 6: case 7: return m_kind == Kind::Windows1250 ? phrase() : letters();
        case 1: return identifier();
        case 2: return QStringLiteral("writeln(") + literal() + QStringLiteral(");");
        case 3: return comment();
        default: return phrase();
        }
    }

    QString statement()
    {
        switch (m_random.bounded(7)) {
        case 0: return QStringLiteral("writeln(") + literal() + QStringLiteral(");");
        case 1: return identifier() + QStringLiteral(" := ") + literal() + QStringLiteral(";");
        case 2: return QStringLiteral("var ") + identifier() + QStringLiteral(": integer;");
        case 3: return comment();
        case 4:
            if (m_kind == Kind::Windows1250)
                return QStringLiteral("writeln('„") + phrase() + QStringLiteral("”');");
            return QStringLiteral("writeln('") + frameLine() + QStringLiteral("');");
        case 5: return QStringLiteral("if ") + identifier() + QStringLiteral(" > 0 then ") + identifier() + QStringLiteral(";");
        default: return QStringLiteral("begin ") + comment() + QStringLiteral(" end;");
        }
    }

    QRandomGenerator m_random;
    Kind m_kind = Kind::Dos852;
};

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char b) { return uchar(b) < 0x80; });
}

bool isPolishLetter(char16_t c)
{
    return std::u16string_view(u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ").find(c) != std::u16string_view::npos;
}

// The code page readings as their rules say, byte by byte.
ReadingFit plainWindows1250Fit(QByteArrayView bytes)
{
    bool polish = false;
    for (const char byte : bytes) {
        if (QByteArrayView("\x81\x83\x88\x90\x98").contains(byte))
            return ReadingFit::Impossible;
        polish = polish || isPolishLetter(windows1250ToUnicode(uchar(byte)));
    }
    return polish ? ReadingFit::Polish : ReadingFit::Possible;
}

ReadingFit plainDos852Fit(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char byte) { return isPolishLetter(dos852ToUnicode(uchar(byte))); })
        ? ReadingFit::Polish
        : ReadingFit::Possible;
}

// Valid UTF-8 with a multi-byte character, sequence by sequence.
bool plainUtf8Possible(QByteArrayView bytes)
{
    bool multiByte = false;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = utf8SequenceLength(bytes, i);
        if (length == 0)
            return false;
        multiByte = multiByte || length > 1;
        i += length;
    }
    return multiByte;
}

} // namespace

class TestDocumentEncoding : public QObject {
    Q_OBJECT
private slots:
    void recognises_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ReadingFit>("utf8Fit");
        QTest::addColumn<ReadingFit>("dos852Fit");
        QTest::addColumn<bool>("utf8");
        using F = ReadingFit;
        QTest::newRow("empty") << QByteArray() << F::Impossible << F::Possible << false;
        QTest::newRow("ASCII only: stays code page 852") << QByteArray("program a;\r\nbegin end.") << F::Impossible
                                                         << F::Possible << false;
        QTest::newRow("Polish letters") << QByteArray("za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87") << F::Strong << F::Possible
                                        << true;
        // Read as 852, "Ć" is "─ć" and "”" is "ÔÇŁ": Polish letters there do not outweigh UTF-8.
        QTest::newRow("Ć, whose 852 reading holds ć") << QByteArray("\xC4\x86ma") << F::Strong << F::Polish << true;
        QTest::newRow("typographic quotes only") << QByteArray("\xE2\x80\x9E" "a\xE2\x80\x9D") << F::Strong
                                                 << F::Polish << true;
        QTest::newRow("arrow") << QByteArray("{ \xE2\x86\x92 }") << F::Strong << F::Polish << true;
        QTest::newRow("box drawing") << QByteArray("\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90") << F::Strong << F::Possible
                                     << true;
        QTest::newRow("German, Cyrillic, Greek") << QByteArray("M\xC3\xBCller \xD0\xBC\xD0\xB8\xD1\x80 \xCF\x80")
                                                 << F::Strong << F::Possible << true;
        QTest::newRow("byte-order mark and ASCII") << QByteArray("\xEF\xBB\xBFx") << F::Strong << F::Possible << true;
        QTest::newRow("byte-order mark and CJK") << QByteArray("\xEF\xBB\xBF\xE4\xBD\xA0") << F::Strong << F::Polish
                                                 << true;
        QTest::newRow("CJK beside Polish letters") << QByteArray("\xE4\xBD\xA0 \xC5\xBC") << F::Strong << F::Polish
                                                   << true;
        // Code page 852 text that is valid UTF-8: ń, Ń and Ó start sequences no Polish text holds.
        QTest::newRow("852 writeln('ńóż'), UTF-8 U+48BE") << QByteArray("writeln('\xE4\xA2\xBE');") << F::Possible
                                                          << F::Polish << false;
        QTest::newRow("852 ŃÓŻ, UTF-8 U+38BD") << QByteArray("\xE3\xA2\xBD") << F::Possible << F::Polish << false;
        QTest::newRow("852 Óęż, UTF-8 U+0A7E") << QByteArray("\xE0\xA9\xBE") << F::Possible << F::Polish << false;
        QTest::newRow("852 ńżó, UTF-8 U+4FA2") << QByteArray("x\xE4\xBE\xA2y") << F::Possible << F::Polish << false;
        // Chinese alone reads as Polish letters in 852 (你 is "ńŻá"): no Polish program holds it.
        QTest::newRow("CJK alone") << QByteArray("\xE4\xBD\xA0\xE5\xA5\xBD") << F::Possible << F::Polish << false;
        // Neither reading is Polish: the bytes are valid UTF-8, as before.
        QTest::newRow("alef, 852 \"ÎÉ\"") << QByteArray("\xD7\x90") << F::Possible << F::Possible << true;
        QTest::newRow("C1 control, 852 \"┬Ç\"") << QByteArray("\xC2\x80") << F::Possible << F::Possible << true;
        QTest::newRow("four-byte character: emoji") << QByteArray("\xF0\x9F\x98\x80") << F::Strong << F::Polish << true;
        QTest::newRow("lone C4 at the end") << QByteArray("a\xC4") << F::Impossible << F::Possible << false;
        QTest::newRow("C4 before ASCII") << QByteArray("\xC4x\xC5\x82") << F::Impossible << F::Possible << false;
        // "zażółć gęślą jaźń" in code page 852: continuation bytes standing alone.
        QTest::newRow("code page 852 Polish") << QByteArray("za\xBE\xA2\x88\x86 g\xA9\x98l\xA5 ja\xAB\xE4")
                                              << F::Impossible << F::Polish << false;
        QTest::newRow("852 box drawing") << QByteArray("\xC9\xCD\xBB") << F::Impossible << F::Possible << false;
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << F::Impossible << F::Possible << false;
        QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << F::Impossible << F::Polish << false;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << F::Impossible << F::Possible << false;
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << F::Impossible << F::Possible << false;
        QTest::newRow("cut sequence") << QByteArray("\xE2\x80") << F::Impossible << F::Possible << false;
    }
    void recognises()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(ReadingFit, utf8Fit);
        QFETCH(ReadingFit, dos852Fit);
        QFETCH(bool, utf8);
        QCOMPARE(utf8ReadingFit(bytes), utf8Fit);
        QCOMPARE(dos852ReadingFit(bytes), dos852Fit);
        QCOMPARE(isUtf8Document(bytes), utf8);
    }

    // Generated programs of both kinds: every one opens in the encoding it was written in (an
    // ASCII one as code page 852, which reads it alike). Short 852 pieces that happen to be valid
    // UTF-8 must come up, or the corpus would not test what it is for.
    void generatedProgramsOpenInTheirEncoding()
    {
        PolishPrograms programs(20240515);
        const int samples = 30000;
        int valid852 = 0;
        QStringList wrong;
        const auto check = [&](const QString &text, const QByteArray &bytes, DocumentReading reading) {
            if (documentReading(bytes) != reading && wrong.size() < 5)
                wrong << QStringLiteral("%1 as %2: %3").arg(text).arg(int(reading)).arg(QString(bytes.toHex(' ')));
        };
        // Code page 1250 Polish text reads as Polish text in code page 852 only for Ą and Ź, which
        // are 852's ą and Ć: a text of those alone stays code page 852.
        const auto windows1250Reading = [](const QString &text) {
            return std::any_of(text.begin(), text.end(), [](QChar c) { return QStringLiteral("ąćęłńóśźżĆĘŁŃÓŚŻ").contains(c); })
                ? DocumentReading::Windows1250 : DocumentReading::Dos852;
        };
        check(QStringLiteral("writeln('ńóż');"), inCodePage852(u"writeln('ńóż');"), DocumentReading::Dos852);
        for (int i = 0; i < samples; ++i) {
            const QString dos = programs.next(PolishPrograms::Kind::Dos852);
            const QByteArray bytes = inCodePage852(dos);
            valid852 += utf8ReadingFit(bytes) != ReadingFit::Impossible;
            check(dos, bytes, DocumentReading::Dos852);
            const QString utf8 = programs.next(PolishPrograms::Kind::Utf8);
            check(utf8, utf8.toUtf8(), isAscii(utf8.toUtf8()) ? DocumentReading::Dos852 : DocumentReading::Utf8);
            const QString windows = programs.next(PolishPrograms::Kind::Windows1250);
            check(windows, inCodePage1250(windows), windows1250Reading(windows));
        }
        qInfo("%d of %d code page 852 programs are valid UTF-8", valid852, samples);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        QVERIFY2(valid852 >= samples / 400, qPrintable(QString::number(valid852)));
    }

    void recognisesWindows1250_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ReadingFit>("windows1250Fit");
        QTest::addColumn<DocumentReading>("reading");
        using F = ReadingFit;
        using R = DocumentReading;
        // The word of the Polish exercise that came as code page 1250: 852 reads ó as "ˇ".
        QTest::newRow("dwóch") << QByteArray("dw\xF3" "ch") << F::Polish << R::Windows1250;
        QTest::newRow("zażółć gęślą jaźń") << QByteArray("za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1") << F::Polish
                                          << R::Windows1250;
        QTest::newRow("Źródło, whose Ź is 852's Ć") << QByteArray("\x8Fr\xF3" "d\xB3o") << F::Polish << R::Windows1250;
        QTest::newRow("ść") << QByteArray("\x9C\xE6") << F::Polish << R::Windows1250;
        QTest::newRow("UTF-8 stays UTF-8") << QByteArray("za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87") << F::Polish << R::Utf8;
        QTest::newRow("852 Polish: ł and ś are no 1250 bytes")
            << QByteArray("za\xBE\xA2\x88\x86 g\xA9\x98l\xA5 ja\xAB\xE4") << F::Impossible << R::Dos852;
        QTest::newRow("852 ńóż: 1250 \"ä˘ľ\"") << QByteArray("\xE4\xA2\xBE") << F::Possible << R::Dos852;
        // Either reading has one Polish letter: a tie, and documents stay code page 852.
        QTest::newRow("852 wąs, 1250 wĄs") << QByteArray("w\xA5s") << F::Polish << R::Dos852;
        QTest::newRow("852 Ćma, 1250 Źma") << QByteArray("\x8Fma") << F::Polish << R::Dos852;
        // Frames: "│" and "┐" are 1250's ł and ż, "╩" its Ę, but "─" is Ä and the corners other letters.
        QTest::newRow("852 frame of a word") << QByteArray("\xDA\xC4\xC4\xC4\xC4\xBF\r\n\xB3Menu\xB3\r\n\xC0\xC4\xC4\xC4\xC4\xD9")
                                             << F::Polish << R::Dos852;
        QTest::newRow("852 sides beside blanks") << QByteArray("\xB3 Menu \xB3") << F::Polish << R::Dos852;
        QTest::newRow("852 tees") << QByteArray("\xCB\xCA\xCA\xCA\xCA\xCA\xCE") << F::Polish << R::Dos852;
        QTest::newRow("852 single frame corner") << QByteArray("\xC9\xCD\xBB") << F::Possible << R::Dos852;
        // No Polish in either reading: 1250's quotes are 852's ä and ö.
        QTest::newRow("1250 quotes, no Polish letter") << QByteArray("\x84" "Ala\x94") << F::Possible << R::Dos852;
        QTest::newRow("852 Käse") << QByteArray("K\x84se") << F::Possible << R::Dos852;
        QTest::newRow("ASCII") << QByteArray("program p;") << F::Possible << R::Dos852;
        QTest::newRow("empty") << QByteArray() << F::Possible << R::Dos852;
    }
    void recognisesWindows1250()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(ReadingFit, windows1250Fit);
        QFETCH(DocumentReading, reading);
        QCOMPARE(windows1250ReadingFit(bytes), windows1250Fit);
        QCOMPARE(documentReading(bytes), reading);
        QCOMPARE(isUtf8Document(bytes), reading == DocumentReading::Utf8);
    }

    // ASCII is skipped a word at a time and a reading stops once its answer is settled: with the
    // tricky bytes after and before ASCII runs of every length (so at every alignment and across
    // word ends), each reading agrees with a byte-by-byte reading of its rule, and the decision
    // with that of the tricky bytes alone (none of the run's characters is a letter).
    void asciiRunsChangeNoReading_data()
    {
        QTest::addColumn<QByteArray>("core");
        QTest::newRow("UTF-8 ą") << QByteArray("\xC4\x85");
        QTest::newRow("code page 852 ą beside a letter") << QByteArray("z\xA5" "b");
        QTest::newRow("code page 1250 ą beside a letter") << QByteArray("z\xB9" "b");
        QTest::newRow("code page 1250 Óś, valid UTF-8") << QByteArray("\xD3\x9C");
        QTest::newRow("undefined in 1250") << QByteArray("\x81");
        QTest::newRow("UTF-8 then undefined in 1250") << QByteArray("\xC4\x85 x \x90");
        QTest::newRow("cut UTF-8 at the end") << QByteArray("x\xC4");
        QTest::newRow("box drawing in UTF-8") << QByteArray("\xE2\x94\x80\xE2\x94\x90");
        QTest::newRow("code page 852 frame") << QByteArray("\xC9\xCD\xBB");
        QTest::newRow("CJK of code page 852 ńóż") << QByteArray("\xE4\xA2\xBE");
        QTest::newRow("four-byte emoji") << QByteArray("\xF0\x9F\x98\x80");
        QTest::newRow("852 then UTF-8") << QByteArray("\xA5  \xC4\x85");
        QTest::newRow("a lone continuation byte") << QByteArray("\x85");
    }
    void asciiRunsChangeNoReading()
    {
        QFETCH(QByteArray, core);
        const QByteArray filler = " ;.0=+ (1)\t:,-*/";
        const DocumentReading alone = documentReading(core);
        const ReadingFit utf8Alone = utf8ReadingFit(core);
        for (int before = 0; before <= 17; ++before) {
            for (int after = 0; after <= 17; ++after) {
                const QByteArray bytes = filler.left(before) + core + filler.left(after).repeated(2);
                const QByteArray row = "before " + QByteArray::number(before) + ", after " + QByteArray::number(after);
                QVERIFY2(windows1250ReadingFit(bytes) == plainWindows1250Fit(bytes), row);
                QVERIFY2(dos852ReadingFit(bytes) == plainDos852Fit(bytes), row);
                QVERIFY2((utf8ReadingFit(bytes) != ReadingFit::Impossible) == plainUtf8Possible(bytes), row);
                QVERIFY2(utf8ReadingFit(bytes) == utf8Alone, row);
                QVERIFY2(documentReading(bytes) == alone, row);
            }
        }
    }

    // Every character of code page 1250 written as UTF-8 (a 1250 document's text saved by a
    // UTF-8 editor) opens as UTF-8 again.
    void everyWindows1250CharacterInUtf8IsUtf8()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QVERIFY(isUtf8Document(decodeCodePage(all, CodePage::Windows1250).toUtf8()));
    }
};

QTEST_MAIN(TestDocumentEncoding)
#include "tst_documentencoding.moc"
