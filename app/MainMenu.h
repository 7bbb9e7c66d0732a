// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menus: the menu bar's, the editor's and the output pane's context menus, and
// their items, by the names the program gives them.
#pragma once

class QAction;
class QMenu;

struct MainMenu {
    QMenu *Plik1, *Edycja1, *Kompilacja1, *Opcje1;
    QAction *Nowy1, *N1, *Otwrz1, *Zapisz1, *Zapiszjako1;
    QAction *Cofnij1, *Dalej1, *N4, *Wytnij1, *Kopiuj2, *Wklej2, *Zaznaczwszystko2;
    QAction *N7, *Znajdz1, *Znajdznastepny1, *Zamien1, *Przejdzdowiersza1, *Przejdzdopary1;
    QAction *Uruchom1, *Kompiluj1;
    QAction *N9, *Krokzwejsciem1, *Krok1, *Uruchomdokursora1, *Kontynuuj1, *Przerwij1, *Punktprzerwania1,
        *Obserwujwyrazenie1, *Testuj1;
    QAction *Wyglad1, *Czcionka1, *N5, *Zawijajwiersze1, *N6, *Penyekran1;
    QAction *N8, *Komunikatykompilatorapopolsku1, *Inteligentnewciecia1;
    QAction *Zaznaczwszystko1, *N3, *Wytnij, *Kopiuj1, *Wklej1, *N2, *Zamknij1;
    QAction *Wyczy1;
    // After the items above: the recent files, then closing the tab and quitting.
    QAction *NOstatnie1;
    QMenu *Ostatniepliki1;
    QAction *N10, *Zamknijkarte1, *Zakoncz1;
    // The context menus of the editor (Zaznaczwszystko1 to Zamknij1) and of the output pane (Wyczy1).
    QMenu *editMenu;
    QMenu *memoMenu;
};
