// The main window's menus and context menus, with their shortcuts and handlers.
#include "app/TmainForm.h"

#include "app/ErrorGuard.h"
#include "editor/Editor.h"
#include "editor/OutputPane.h"
#include "editor/TabStrip.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <Qsci/qsciscintilla.h>

namespace {

QAction *addItem(QMenu *menu, const char *name, const QString &caption, const QList<QKeySequence> &keys = {})
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    return action;
}

QAction *addSeparator(QMenu *menu, const char *name)
{
    QAction *separator = menu->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

QMenu *addMenu(QMenuBar *bar, const char *name, const QString &caption)
{
    QMenu *menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// A check item drawn with a dot: Qt draws the dot only inside an exclusive group, and one
// shared group would make the items exclusive, so each gets its own.
void makeDottedCheckItem(QAction *action)
{
    auto *group = new QActionGroup(action);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    action->setCheckable(true);
    group->addAction(action);
}

// Keys of the window that no menu shows.
QAction *addWindowKeys(QWidget *window, const char *name, const QList<QKeySequence> &keys)
{
    auto *action = new QAction(window);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    window->addAction(action);
    return action;
}

} // namespace

void TmainForm::createMenus()
{
    QMenuBar *mainMenu = menuBar();
    mainMenu->setObjectName(QStringLiteral("mainMenu"));

    Plik1 = addMenu(mainMenu, "Plik1", QStringLiteral("Plik"));
    Nowy1 = addItem(Plik1, "Nowy1", QStringLiteral("Nowy"), {QKeySequence(Qt::CTRL | Qt::Key_N)});
    N1 = addSeparator(Plik1, "N1");
    Otwrz1 = addItem(Plik1, "Otwrz1", QStringLiteral("Otwórz"), {QKeySequence(Qt::CTRL | Qt::Key_O)});
    Zapisz1 = addItem(Plik1, "Zapisz1", QStringLiteral("Zapisz"), {QKeySequence(Qt::CTRL | Qt::Key_S)});
    Zapiszjako1 = addItem(Plik1, "Zapiszjako1", QStringLiteral("Zapisz jako..."));
    NOstatnie1 = addSeparator(Plik1, "NOstatnie1");
    Ostatniepliki1 = Plik1->addMenu(QStringLiteral("Ostatnie pliki"));
    Ostatniepliki1->setObjectName(QStringLiteral("Ostatniepliki1"));
    connect(Plik1, &QMenu::aboutToShow, this, [this] { guarded([&] { Plik1Click(); }); });

    Edycja1 = addMenu(mainMenu, "Edycja1", QStringLiteral("Edycja"));
    Cofnij1 = addItem(Edycja1, "Cofnij1", QStringLiteral("Cofnij"));
    Dalej1 = addItem(Edycja1, "Dalej1", QStringLiteral("Dalej"));
    N4 = addSeparator(Edycja1, "N4");
    Wytnij1 = addItem(Edycja1, "Wytnij1", QStringLiteral("Wytnij"));
    Kopiuj2 = addItem(Edycja1, "Kopiuj2", QStringLiteral("Kopiuj"));
    Wklej2 = addItem(Edycja1, "Wklej2", QStringLiteral("Wklej"));
    Zaznaczwszystko2 = addItem(Edycja1, "Zaznaczwszystko2", QStringLiteral("Zaznacz wszystko"));
    N7 = addSeparator(Edycja1, "N7");
    Znajdz1 = addItem(Edycja1, "Znajdz1", QStringLiteral("Znajdź..."), {QKeySequence(Qt::CTRL | Qt::Key_F)});
    Znajdznastepny1 = addItem(Edycja1, "Znajdznastepny1", QStringLiteral("Znajdź następny"), {QKeySequence(Qt::Key_F3)});
    Zamien1 = addItem(Edycja1, "Zamien1", QStringLiteral("Zamień..."), {QKeySequence(Qt::CTRL | Qt::Key_H)});
    Przejdzdowiersza1 = addItem(Edycja1, "Przejdzdowiersza1", QStringLiteral("Przejdź do wiersza..."),
                                {QKeySequence(Qt::CTRL | Qt::Key_G)});
    connect(Edycja1, &QMenu::aboutToShow, this, [this] { guarded([&] { Edycja1Click(); }); });

    Kompilacja1 = addMenu(mainMenu, "Kompilacja1", QStringLiteral("Kompilacja"));
    Uruchom1 = addItem(Kompilacja1, "Uruchom1", QStringLiteral("Uruchom"), {QKeySequence(Qt::CTRL | Qt::Key_F9)});
    Kompiluj1 = addItem(Kompilacja1, "Kompiluj1", QStringLiteral("Kompiluj"), {QKeySequence(Qt::Key_F9)});
    N8 = addSeparator(Kompilacja1, "N8");
    Krokzwejsciem1 = addItem(Kompilacja1, "Krokzwejsciem1", QStringLiteral("Krok z wejściem"), {QKeySequence(Qt::Key_F7)});
    Krok1 = addItem(Kompilacja1, "Krok1", QStringLiteral("Krok"), {QKeySequence(Qt::Key_F8)});
    Uruchomdokursora1 = addItem(Kompilacja1, "Uruchomdokursora1", QStringLiteral("Uruchom do kursora"), {QKeySequence(Qt::Key_F4)});
    Kontynuuj1 = addItem(Kompilacja1, "Kontynuuj1", QStringLiteral("Kontynuuj"), {QKeySequence(Qt::Key_F5)});
    Przerwij1 = addItem(Kompilacja1, "Przerwij1", QStringLiteral("Przerwij"), {QKeySequence(Qt::CTRL | Qt::Key_F2)});
    Punktprzerwania1 = addItem(Kompilacja1, "Punktprzerwania1", QStringLiteral("Punkt przerwania"),
                               {QKeySequence(Qt::CTRL | Qt::Key_F8)});
    Obserwujwyrazenie1 = addItem(Kompilacja1, "Obserwujwyrazenie1", QStringLiteral("Obserwuj wyrażenie..."),
                                 {QKeySequence(Qt::CTRL | Qt::Key_F7)});

    Opcje1 = addMenu(mainMenu, "Opcje1", QStringLiteral("Opcje"));
    Wyglad1 = addItem(Opcje1, "Wyglad1", QStringLiteral("Wygląd"));
    Czcionka1 = addItem(Opcje1, "Czcionka1", QStringLiteral("Czcionka"));
    N5 = addSeparator(Opcje1, "N5");
    Zawijajwiersze1 = addItem(Opcje1, "Zawijajwiersze1", QStringLiteral("Zawijaj wiersze"));
    N6 = addSeparator(Opcje1, "N6");
    // Alt+Enter is the main Enter key (Return) and the keypad's Enter alike; the first key is the
    // one the menu shows, and Qt names only the keypad's "Enter".
    Penyekran1 = addItem(Opcje1, "Penyekran1", QStringLiteral("Pełny ekran"),
                         {QKeySequence(Qt::ALT | Qt::Key_Enter), QKeySequence(Qt::ALT | Qt::Key_Return)});
    makeDottedCheckItem(Zawijajwiersze1);
    makeDottedCheckItem(Penyekran1);
    // Shortcuts work in full screen too, when the menu bar may be hidden.
    addActions(mainMenu->actions());
    // Tabs in strip order, wrapping at the ends, as a click on the next or previous one.
    QAction *nextTab = addWindowKeys(this, "nextTab", {QKeySequence(Qt::CTRL | Qt::Key_Tab),
                                                       QKeySequence(Qt::CTRL | Qt::Key_PageDown)});
    QAction *previousTab = addWindowKeys(this, "previousTab", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                                                               QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
    connect(nextTab, &QAction::triggered, tabs, [this] { tabs->stepByUser(1); });
    connect(previousTab, &QAction::triggered, tabs, [this] { tabs->stepByUser(-1); });

    editMenu = createEditMenu();
    memoMenu = createMemoMenu();

    const std::pair<QAction *, void (TmainForm::*)()> handlers[] = {
        {Nowy1, &TmainForm::Nowy1Click},
        {Otwrz1, &TmainForm::Otwrz1Click},
        {Zapisz1, &TmainForm::Zapisz1Click},
        {Zapiszjako1, &TmainForm::Zapiszjako1Click},
        {Cofnij1, &TmainForm::Cofnij1Click},
        {Dalej1, &TmainForm::Dalej1Click},
        {Wytnij1, &TmainForm::Wytnij1Click},
        {Kopiuj2, &TmainForm::Kopiuj2Click},
        {Wklej2, &TmainForm::Wklej2Click},
        {Zaznaczwszystko2, &TmainForm::Zaznaczwszystko2Click},
        {Znajdz1, &TmainForm::Znajdz1Click},
        {Znajdznastepny1, &TmainForm::Znajdznastepny1Click},
        {Zamien1, &TmainForm::Zamien1Click},
        {Przejdzdowiersza1, &TmainForm::Przejdzdowiersza1Click},
        {Uruchom1, &TmainForm::Uruchom1Click},
        {Kompiluj1, &TmainForm::Kompiluj1Click},
        {Krokzwejsciem1, &TmainForm::Krokzwejsciem1Click},
        {Krok1, &TmainForm::Krok1Click},
        {Uruchomdokursora1, &TmainForm::Uruchomdokursora1Click},
        {Kontynuuj1, &TmainForm::Kontynuuj1Click},
        {Przerwij1, &TmainForm::Przerwij1Click},
        {Punktprzerwania1, &TmainForm::Punktprzerwania1Click},
        {Obserwujwyrazenie1, &TmainForm::Obserwujwyrazenie1Click},
        {Wyglad1, &TmainForm::Wyglad1Click},
        {Czcionka1, &TmainForm::Czcionka1Click},
        {Zawijajwiersze1, &TmainForm::Zawijajwiersze1Click},
        {Penyekran1, &TmainForm::Penyekran1Click},
        {Zaznaczwszystko1, &TmainForm::Zaznaczwszystko1Click},
        {Wytnij, &TmainForm::WytnijClick},
        {Kopiuj1, &TmainForm::Kopiuj1Click},
        {Wklej1, &TmainForm::Wklej1Click},
        {Zamknij1, &TmainForm::Zamknij1Click},
        {Wyczy1, &TmainForm::Wyczy1Click},
    };
    for (const auto &[action, handler] : handlers)
        connectHandler(action, handler);
}

QMenu *TmainForm::createEditMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("editMenu"));
    Zaznaczwszystko1 = addItem(menu, "Zaznaczwszystko1", QStringLiteral("Zaznacz wszystko"));
    N3 = addSeparator(menu, "N3");
    Wytnij = addItem(menu, "Wytnij", QStringLiteral("Wytnij"));
    Kopiuj1 = addItem(menu, "Kopiuj1", QStringLiteral("Kopiuj"));
    Wklej1 = addItem(menu, "Wklej1", QStringLiteral("Wklej"));
    N2 = addSeparator(menu, "N2");
    Zamknij1 = addItem(menu, "Zamknij1", QStringLiteral("Zamknij"));

    QWidget *editor = edit->widget();
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this, [this, editor, menu](const QPoint &at) {
        guarded([&] { editMenuPopup(); });
        menu->popup(editor->mapToGlobal(at));
    });
    return menu;
}

QMenu *TmainForm::createMemoMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("memoMenu"));
    Wyczy1 = addItem(menu, "Wyczy1", QStringLiteral("Wyczyść"));
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memo, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &at) { menu->popup(memo->mapToGlobal(at)); });
    return menu;
}
