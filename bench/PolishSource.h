// SPDX-License-Identifier: GPL-3.0-or-later
// Realistic Pascal sources in code page 852 for the benchmarks: procedures with loops,
// assignments and calls, Polish comments and messages, CR LF line breaks.
#pragma once

#include "text/CodePage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Bench {

// The list is built on the first call and shared afterwards. The generators below put these
// sentences both between braces and between single quotes, so a new sentence must hold neither a
// closing brace nor an apostrophe, or the Pascal source around it breaks.
inline const QStringList &polishSentences()
{
    static const QStringList sentences = {
        QStringLiteral("Oblicza średnią wartość elementów tablicy"),
        QStringLiteral("Wczytaj liczbę całkowitą z klawiatury"),
        QStringLiteral("Błąd: dzielenie przez zero!"),
        QStringLiteral("Zażółć gęślą jaźń"),
        QStringLiteral("Sprawdź, czy plik wejściowy istnieje"),
        QStringLiteral("Wynik końcowy obliczeń"),
        QStringLiteral("Pętla główna programu"),
        QStringLiteral("Podaj współczynniki równania kwadratowego"),
        QStringLiteral("Brak pierwiastków rzeczywistych"),
        QStringLiteral("Ustaw kolor tła i napisów"),
    };
    return sentences;
}

// A repeatable choice of numbers and sentences.
class SourceRandom {
public:
    // Returns a number from 0 to bound - 1; bound must not be 0. The seed wraps modulo 2^32, and
    // its lowest eight bits are dropped because the low bits of such a generator repeat after
    // short periods.
    quint32 next(quint32 bound)
    {
        m_seed = m_seed * 1664525u + 1013904223u;
        return (m_seed >> 8) % bound;
    }
    const QString &sentence() { return polishSentences()[qsizetype(next(quint32(polishSentences().size())))]; }

private:
    // The fixed start gives every new SourceRandom the same sequence, so each run measures the
    // same text.
    quint32 m_seed = 1250;
};

inline QByteArray toDos852(const QString &text)
{
    // One byte is appended for each UTF-16 unit, so a length counted in QChars is also the length
    // in bytes before the code page conversion.
    QByteArray editorText;
    editorText.reserve(text.size());
    for (QChar character : text)
        editorText.append(char(unicodeToWindows1250(character.unicode())));
    return ConvertCodePage(editorText, CodePage::Windows1250, CodePage::Dos852);
}

// About `size` bytes (cut there) of longer procedures; about 3 % of the bytes lie above 0x7F.
inline QByteArray procedures(qsizetype size)
{
    SourceRandom random;
    QString text;
    for (int n = 0; text.size() < size; ++n) {
        text += QStringLiteral("{ %1 }\r\n").arg(random.sentence());
        text += QStringLiteral("procedure Oblicz%1(var tablica: TTablica; n: Integer);\r\n").arg(n);
        text += QStringLiteral("var\r\n\ti, suma: Integer;\r\n\tsrednia: Real;\r\n");
        text += QStringLiteral("begin\r\n\tsuma := 0;\r\n\tfor i := 1 to n do\r\n");
        text += QStringLiteral("\t\tsuma := suma + tablica[i] * %1;\r\n").arg(random.next(100));
        text += QStringLiteral("\t{ %1 }\r\n").arg(random.sentence());
        text += QStringLiteral("\tif n > 0 then\r\n\t\tsrednia := suma / n\r\n");
        text += QStringLiteral("\telse\r\n\t\tsrednia := 0;\r\n");
        text += QStringLiteral("\twriteln('%1', srednia:8:2);\r\n").arg(random.sentence());
        text += QStringLiteral("\twriteln('%1');\r\n").arg(random.sentence());
        text += QStringLiteral("\tWyswietl(suma, srednia, %1);\r\nend;\r\n\r\n").arg(random.next(16));
    }
    // Whole procedures were added until the text reached size, so the cut usually falls inside the
    // last one, possibly in mid-line. A size of 0 gives an empty text.
    return toDos852(text.left(size));
}

// Exactly `lines` lines, each ended by CR LF: procedure(n, random) gives the lines of the n-th
// procedure, as many procedures as it takes.
template <typename Procedure> QByteArray exactLines(int lines, Procedure procedure)
{
    SourceRandom random;
    QString text;
    int written = 0;
    for (int n = 0; written < lines; ++n)
        for (const QString &content : procedure(n, random)) {
            if (written == lines)
                break;
            text += content + QStringLiteral("\r\n");
            ++written;
        }
    return toDos852(text);
}

// Exactly `lines` lines of short procedures (about 17.5 bytes a line), each ended by CR LF.
inline QByteArray shortLines(int lines)
{
    return exactLines(lines, [](int n, SourceRandom &random) {
        QStringList procedure{QStringLiteral("{ %1 }").arg(random.sentence())};
        procedure << QStringLiteral("procedure K%1;").arg(n) << QStringLiteral("begin");
        procedure << QStringLiteral("\tsuma := suma + %1;").arg(random.next(100));
        procedure << QStringLiteral("\tif suma > %1 then").arg(random.next(1000));
        procedure << QStringLiteral("\t\twriteln('Wynik: ', suma);") << QStringLiteral("end;") << QString();
        return procedure;
    });
}

// Exactly `lines` lines of procedures (about 47 bytes a line, as a program of long lines has),
// each ended by CR LF.
inline QByteArray wideLines(int lines)
{
    return exactLines(lines, [](int n, SourceRandom &random) {
        QStringList procedure{QStringLiteral("{ %1 }").arg(random.sentence())};
        procedure << QStringLiteral("procedure Oblicz%1(var tablica: TTablica; n: Integer);").arg(n);
        procedure << QStringLiteral("var i, suma, licznik: Integer; srednia, wynik: Real;") << QStringLiteral("begin");
        procedure << QStringLiteral("\tfor i := 1 to n do suma := suma + tablica[i] * %1 + licznik;").arg(random.next(100));
        procedure << QStringLiteral("\tif n > 0 then srednia := suma / n else srednia := 0; { %1 }").arg(random.sentence());
        procedure << QStringLiteral("\twriteln('%1', srednia:8:2);").arg(random.sentence());
        procedure << QStringLiteral("end; { Oblicz%1 }").arg(n);
        return procedure;
    });
}

} // namespace Bench
