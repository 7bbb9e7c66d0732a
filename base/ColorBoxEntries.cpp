// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ColorBoxEntries.h"

namespace {

struct Definition {
    TColor value;
    const char *name; // UTF-8
};

// Values are 0x00BBGGRR; system colours 0xFF000000 plus their index. The names are shown only: a
// colour is kept by its value.
const Definition definitions[] = {
    {0x000000, "Czarny"},
    {0x000080, "Kasztanowy"},
    {0x008000, "Zielony"},
    {0x008080, "Oliwkowy"},
    {0x800000, "Granatowy"},
    {0x800080, "Purpurowy"},
    {0x808000, "Morski"},
    {0x808080, "Szary"},
    {0xC0C0C0, "Srebrny"},
    {0x0000FF, "Czerwony"},
    {0x00FF00, "Limonkowy"},
    {0x00FFFF, "Żółty"},
    {0xFF0000, "Niebieski"},
    {0xFF00FF, "Fuksja"},
    {0xFFFF00, "Błękitny"},
    {0xFFFFFF, "Biały"},

    {0xC0DCC0, "Miętowy"},
    {0xF0CAA6, "Błękit nieba"},
    {0xF0FBFF, "Kremowy"},
    {0xA4A0A0, "Szary średni"},

    {systemColor(10), "Ramka aktywna"},
    {systemColor(2), "Tytuł aktywny"},
    {systemColor(12), "Obszar roboczy"},
    {systemColor(1), "Pulpit"},
    {systemColor(15), "Przycisk"},
    {systemColor(20), "Światło przycisku"},
    {systemColor(16), "Cień przycisku"},
    {systemColor(18), "Tekst przycisku"},
    {systemColor(9), "Tekst tytułu"},
    {systemColor(27), "Gradient tytułu aktywnego"},
    {systemColor(28), "Gradient tytułu nieaktywnego"},
    {systemColor(17), "Tekst szary"},
    {systemColor(13), "Zaznaczenie"},
    {systemColor(14), "Tekst zaznaczenia"},
    {systemColor(26), "Podświetlenie"},
    {systemColor(11), "Ramka nieaktywna"},
    {systemColor(3), "Tytuł nieaktywny"},
    {systemColor(19), "Tekst tytułu nieaktywnego"},
    {systemColor(24), "Tło podpowiedzi"},
    {systemColor(23), "Tekst podpowiedzi"},
    {systemColor(4), "Tło menu"},
    {systemColor(30), "Pasek menu"},
    {systemColor(29), "Zaznaczenie w menu"},
    {systemColor(7), "Tekst menu"},
    {systemColor(0), "Przewijanie"},
    {systemColor(21), "Ciemny cień 3D"},
    {systemColor(22), "Światło 3D"},
    {systemColor(5), "Tło okna"},
    {systemColor(6), "Ramka okna"},
    {systemColor(8), "Tekst okna"},
};

} // namespace

const QList<ColorBoxEntry> &colorBoxEntries()
{
    static const QList<ColorBoxEntry> entries = [] {
        QList<ColorBoxEntry> list;
        for (const Definition &d : definitions)
            list.append({d.value, QString::fromUtf8(d.name)});
        return list;
    }();
    return entries;
}
