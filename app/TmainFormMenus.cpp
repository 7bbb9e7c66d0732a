// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menus and context menus, with their shortcuts and handlers.
#include "app/TmainForm.h"

#include "base/ErrorGuard.h"
#include "editor/EditMenuEnabling.h"
#include "editor/Editor.h"
#include "editor/OutputPane.h"
#include "editor/TabStrip.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <Qsci/qsciscintilla.h>

namespace {

// The menu becomes the action's parent and owner, so callers keep only a plain pointer. An empty
// key list, the default, leaves the item without a shortcut. The name is read as Latin-1, so it
// must stay within that range, while captions carry Polish letters and arrive as QString.
QAction *addItem(QMenu *menu, const char *name, const QString &caption, const QList<QKeySequence> &keys = {})
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    return action;
}

// A separator is itself a QAction. Giving it an object name and returning it lets other code find
// it or change its visibility along with the items around it.
QAction *addSeparator(QMenu *menu, const char *name)
{
    QAction *separator = menu->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

// The bar owns the new menu and holds it through the menu's own action. Those actions are what
// mainMenu->actions() lists in createMenus.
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
    // Parenting the group to its single action ties their lifetimes together, so nobody has to
    // keep or delete the group.
    auto *group = new QActionGroup(action);
    // Under the plain Exclusive policy a group always keeps one item checked, so a lone item could
    // be switched on by a click but never off again. ExclusiveOptional allows both directions.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // The item starts unchecked. From here on Qt flips the check mark on a click before it emits
    // triggered, so code reacting to that signal sees the new state, not the old one.
    action->setCheckable(true);
    group->addAction(action);
}

// Keys of the window that no menu shows.
QAction *addWindowKeys(QWidget *window, const char *name, const QList<QKeySequence> &keys)
{
    // Parenting to the window only settles ownership.
    auto *action = new QAction(window);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    // A shortcut is live only while its action belongs to some widget. No menu holds this action,
    // so without this call its keys would do nothing.
    window->addAction(action);
    return action;
}

} // namespace

// Builds the menu bar, the window-only keys and both context menus, then connects the items to
// their handlers in one pass at the end. The editor, tab strip and output pane must already exist,
// because m_edit, m_tabs and m_memo are used here directly. Call it once: a second call would
// append every menu again and overwrite the pointers in m_menu.
void TmainForm::createMenus()
{
    // QMainWindow creates its menu bar on the first call to menuBar() and owns it.
    QMenuBar *mainMenu = menuBar();
    mainMenu->setObjectName(QStringLiteral("mainMenu"));

    m_menu.Plik1 = addMenu(mainMenu, "Plik1", QStringLiteral("Plik"));
    m_menu.Nowy1 = addItem(m_menu.Plik1, "Nowy1", QStringLiteral("Nowy"), {QKeySequence(Qt::CTRL | Qt::Key_N)});
    m_menu.N1 = addSeparator(m_menu.Plik1, "N1");
    m_menu.Otwrz1 = addItem(m_menu.Plik1, "Otwrz1", QStringLiteral("Otwórz"), {QKeySequence(Qt::CTRL | Qt::Key_O)});
    m_menu.Zapisz1 = addItem(m_menu.Plik1, "Zapisz1", QStringLiteral("Zapisz"), {QKeySequence(Qt::CTRL | Qt::Key_S)});
    m_menu.Zapiszjako1 = addItem(m_menu.Plik1, "Zapiszjako1", QStringLiteral("Zapisz jako..."));
    m_menu.NOstatnie1 = addSeparator(m_menu.Plik1, "NOstatnie1");
    // Made directly on the parent menu because the addMenu helper takes only a menu bar. The
    // submenu gets no entries here and starts empty.
    m_menu.Ostatniepliki1 = m_menu.Plik1->addMenu(QStringLiteral("Ostatnie pliki"));
    m_menu.Ostatniepliki1->setObjectName(QStringLiteral("Ostatniepliki1"));
    m_menu.N10 = addSeparator(m_menu.Plik1, "N10");
    m_menu.Zamknijkarte1 = addItem(m_menu.Plik1, "Zamknijkarte1", QStringLiteral("Zamknij kartę"),
                                   {QKeySequence(Qt::CTRL | Qt::Key_W)});
    m_menu.Zakoncz1 = addItem(m_menu.Plik1, "Zakoncz1", QStringLiteral("Zakończ"), {QKeySequence(Qt::CTRL | Qt::Key_Q)});
    // aboutToShow fires before the menu appears, so Plik1Click can still adjust what the user is
    // about to see. Plik1 is a QMenu, not a QAction, so it cannot go in the handler table below
    // and is connected here. The guard matters because Qt does not support exceptions escaping
    // from a slot.
    connect(m_menu.Plik1, &QMenu::aboutToShow, this, [this] { guarded([&] { Plik1Click(); }); });

    m_menu.Edycja1 = addMenu(mainMenu, "Edycja1", QStringLiteral("Edycja"));
    // The editor's keys for undo and redo are these items', shown beside them; Ctrl+Y is the redo
    // key of the desktops students know. They act where the editor has the keyboard, as the
    // editor's own keys do.
    m_menu.Cofnij1 = addItem(m_menu.Edycja1, "Cofnij1", QStringLiteral("Cofnij"),
                             {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
    // Each list entry is a complete alternative, not a step in a longer sequence: pressing any one
    // of the three triggers Dalej1.
    m_menu.Dalej1 = addItem(m_menu.Edycja1, "Dalej1", QStringLiteral("Dalej"),
                            {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                             QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Backspace)});
    for (QAction *item : {m_menu.Cofnij1, m_menu.Dalej1}) {
        // With this context Qt looks at where the keyboard focus is relative to the widgets that
        // carry the action, instead of accepting the key across the whole window.
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Adding the action to the editor's widget is what makes focus inside the editor count for
        // that context. The menu remains the owner, since addAction on a widget does not transfer
        // ownership.
        m_edit->widget()->addAction(item);
    }
    m_menu.N4 = addSeparator(m_menu.Edycja1, "N4");
    // This item and the next three get no keys. Any key given through addItem would have Qt's
    // default window-wide context and so would not be limited to the editor, unlike the undo and
    // redo keys above.
    m_menu.Wytnij1 = addItem(m_menu.Edycja1, "Wytnij1", QStringLiteral("Wytnij"));
    m_menu.Kopiuj2 = addItem(m_menu.Edycja1, "Kopiuj2", QStringLiteral("Kopiuj"));
    m_menu.Wklej2 = addItem(m_menu.Edycja1, "Wklej2", QStringLiteral("Wklej"));
    m_menu.Zaznaczwszystko2 = addItem(m_menu.Edycja1, "Zaznaczwszystko2", QStringLiteral("Zaznacz wszystko"));
    m_menu.N7 = addSeparator(m_menu.Edycja1, "N7");
    m_menu.Znajdz1 = addItem(m_menu.Edycja1, "Znajdz1", QStringLiteral("Znajdź..."), {QKeySequence(Qt::CTRL | Qt::Key_F)});
    m_menu.Znajdznastepny1 = addItem(m_menu.Edycja1, "Znajdznastepny1", QStringLiteral("Znajdź następny"), {QKeySequence(Qt::Key_F3)});
    m_menu.Zamien1 = addItem(m_menu.Edycja1, "Zamien1", QStringLiteral("Zamień..."), {QKeySequence(Qt::CTRL | Qt::Key_H)});
    m_menu.Przejdzdowiersza1 = addItem(m_menu.Edycja1, "Przejdzdowiersza1", QStringLiteral("Przejdź do wiersza..."),
                                {QKeySequence(Qt::CTRL | Qt::Key_G)});
    // The editor's own key map has no key for the matching brace, and Ctrl+[ and Ctrl+] are its
    // paragraph moves.
    m_menu.Przejdzdopary1 = addItem(m_menu.Edycja1, "Przejdzdopary1", QStringLiteral("Przejdź do pary"),
                                    {QKeySequence(Qt::CTRL | Qt::Key_E)});
    // As with Plik1, the handler runs before the menu is drawn, so changes to the items' state
    // show up in this very opening.
    connect(m_menu.Edycja1, &QMenu::aboutToShow, this, [this] { guarded([&] { Edycja1Click(); }); });
    // aboutToHide comes on every close, whether an item was chosen or the menu was dismissed. A
    // disabled QAction also ignores its shortcut, so the enabled state in which these two are left
    // decides whether their keys work while the menu is closed.
    connect(m_menu.Edycja1, &QMenu::aboutToHide, this, [this] { undoItemsClosed(m_menu.Cofnij1, m_menu.Dalej1); });

    m_menu.Kompilacja1 = addMenu(mainMenu, "Kompilacja1", QStringLiteral("Kompilacja"));
    // F9 is shared by three items that differ only in the modifier: Ctrl+F9 here, plain F9 for
    // Kompiluj1 and Shift+F9 for Testuj1. Two enabled actions with the same key in the same window
    // make it ambiguous, and Qt then triggers neither, so check the whole menu before assigning a
    // key.
    m_menu.Uruchom1 = addItem(m_menu.Kompilacja1, "Uruchom1", QStringLiteral("Uruchom"), {QKeySequence(Qt::CTRL | Qt::Key_F9)});
    m_menu.Kompiluj1 = addItem(m_menu.Kompilacja1, "Kompiluj1", QStringLiteral("Kompiluj"), {QKeySequence(Qt::Key_F9)});
    m_menu.N9 = addSeparator(m_menu.Kompilacja1, "N9");
    m_menu.Krokzwejsciem1 = addItem(m_menu.Kompilacja1, "Krokzwejsciem1", QStringLiteral("Krok z wejściem"), {QKeySequence(Qt::Key_F7)});
    m_menu.Krok1 = addItem(m_menu.Kompilacja1, "Krok1", QStringLiteral("Krok"), {QKeySequence(Qt::Key_F8)});
    m_menu.Uruchomdokursora1 = addItem(m_menu.Kompilacja1, "Uruchomdokursora1", QStringLiteral("Uruchom do kursora"),
                                       {QKeySequence(Qt::Key_F4)});
    m_menu.Kontynuuj1 = addItem(m_menu.Kompilacja1, "Kontynuuj1", QStringLiteral("Kontynuuj"), {QKeySequence(Qt::Key_F5)});
    m_menu.Przerwij1 = addItem(m_menu.Kompilacja1, "Przerwij1", QStringLiteral("Przerwij"), {QKeySequence(Qt::CTRL | Qt::Key_F2)});
    m_menu.Punktprzerwania1 = addItem(m_menu.Kompilacja1, "Punktprzerwania1", QStringLiteral("Punkt przerwania"),
                                      {QKeySequence(Qt::CTRL | Qt::Key_F8)});
    m_menu.Obserwujwyrazenie1 = addItem(m_menu.Kompilacja1, "Obserwujwyrazenie1", QStringLiteral("Obserwuj wyrażenie..."),
                                        {QKeySequence(Qt::CTRL | Qt::Key_F7)});
    m_menu.Testuj1 = addItem(m_menu.Kompilacja1, "Testuj1", QStringLiteral("Testuj"), {QKeySequence(Qt::SHIFT | Qt::Key_F9)});

    m_menu.Opcje1 = addMenu(mainMenu, "Opcje1", QStringLiteral("Opcje"));
    m_menu.Wyglad1 = addItem(m_menu.Opcje1, "Wyglad1", QStringLiteral("Wygląd"));
    m_menu.Czcionka1 = addItem(m_menu.Opcje1, "Czcionka1", QStringLiteral("Czcionka"));
    m_menu.N5 = addSeparator(m_menu.Opcje1, "N5");
    m_menu.Zawijajwiersze1 = addItem(m_menu.Opcje1, "Zawijajwiersze1", QStringLiteral("Zawijaj wiersze"));
    m_menu.N6 = addSeparator(m_menu.Opcje1, "N6");
    // Alt+Enter is the main Enter key (Return) and the keypad's Enter alike; the first key is the
    // one the menu shows, and Qt names only the keypad's "Enter".
    m_menu.Penyekran1 = addItem(m_menu.Opcje1, "Penyekran1", QStringLiteral("Pełny ekran"),
                         {QKeySequence(Qt::ALT | Qt::Key_Enter), QKeySequence(Qt::ALT | Qt::Key_Return)});
    m_menu.N8 = addSeparator(m_menu.Opcje1, "N8");
    m_menu.Komunikatykompilatorapopolsku1 = addItem(m_menu.Opcje1, "Komunikatykompilatorapopolsku1",
                                                    QStringLiteral("Komunikaty kompilatora po polsku"));
    m_menu.Inteligentnewciecia1 = addItem(m_menu.Opcje1, "Inteligentnewciecia1", QStringLiteral("Inteligentne wcięcia"));
    // These four calls only make the items checkable and give them the dot. They set no initial
    // check mark, so a stored setting has to be applied separately.
    makeDottedCheckItem(m_menu.Zawijajwiersze1);
    makeDottedCheckItem(m_menu.Penyekran1);
    makeDottedCheckItem(m_menu.Komunikatykompilatorapopolsku1);
    makeDottedCheckItem(m_menu.Inteligentnewciecia1);
    // Shortcuts work in full screen too, when the menu bar may be hidden.
    addActions(mainMenu->actions());
    // Tabs in strip order, wrapping at the ends, as a click on the next or previous one.
    QAction *nextTab = addWindowKeys(this, "nextTab", {QKeySequence(Qt::CTRL | Qt::Key_Tab),
                                                       QKeySequence(Qt::CTRL | Qt::Key_PageDown)});
    QAction *previousTab = addWindowKeys(this, "previousTab", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                                                               QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
    // Using m_tabs as the context object makes Qt drop the connection when the tab strip is
    // destroyed, so a late key press cannot reach a deleted strip. The argument is a direction: 1
    // moves forward, -1 back.
    connect(nextTab, &QAction::triggered, m_tabs, [this] { m_tabs->stepByUser(1); });
    connect(previousTab, &QAction::triggered, m_tabs, [this] { m_tabs->stepByUser(-1); });

    // Both context menus must be built before the table below. It copies the action pointers as
    // they are at that moment, so Wytnij, Kopiuj1, Wyczy1 and the others have to be set by then.
    m_menu.editMenu = createEditMenu();
    m_menu.memoMenu = createMemoMenu();

    // Pairs each clickable item with its member function. A new item needs a row here, or it
    // appears in the menu and does nothing when clicked. Separators and submenus have no row, and
    // the two tab keys are already connected above.
    const std::pair<QAction *, void (TmainForm::*)()> handlers[] = {
        {m_menu.Nowy1, &TmainForm::Nowy1Click},
        {m_menu.Otwrz1, &TmainForm::Otwrz1Click},
        {m_menu.Zapisz1, &TmainForm::Zapisz1Click},
        {m_menu.Zapiszjako1, &TmainForm::Zapiszjako1Click},
        {m_menu.Zamknijkarte1, &TmainForm::Zamknijkarte1Click},
        {m_menu.Zakoncz1, &TmainForm::Zakoncz1Click},
        {m_menu.Cofnij1, &TmainForm::Cofnij1Click},
        {m_menu.Dalej1, &TmainForm::Dalej1Click},
        {m_menu.Wytnij1, &TmainForm::Wytnij1Click},
        {m_menu.Kopiuj2, &TmainForm::Kopiuj2Click},
        {m_menu.Wklej2, &TmainForm::Wklej2Click},
        {m_menu.Zaznaczwszystko2, &TmainForm::Zaznaczwszystko2Click},
        {m_menu.Znajdz1, &TmainForm::Znajdz1Click},
        {m_menu.Znajdznastepny1, &TmainForm::Znajdznastepny1Click},
        {m_menu.Zamien1, &TmainForm::Zamien1Click},
        {m_menu.Przejdzdowiersza1, &TmainForm::Przejdzdowiersza1Click},
        {m_menu.Przejdzdopary1, &TmainForm::Przejdzdopary1Click},
        {m_menu.Uruchom1, &TmainForm::Uruchom1Click},
        {m_menu.Kompiluj1, &TmainForm::Kompiluj1Click},
        {m_menu.Krokzwejsciem1, &TmainForm::Krokzwejsciem1Click},
        {m_menu.Krok1, &TmainForm::Krok1Click},
        {m_menu.Uruchomdokursora1, &TmainForm::Uruchomdokursora1Click},
        {m_menu.Kontynuuj1, &TmainForm::Kontynuuj1Click},
        {m_menu.Przerwij1, &TmainForm::Przerwij1Click},
        {m_menu.Punktprzerwania1, &TmainForm::Punktprzerwania1Click},
        {m_menu.Obserwujwyrazenie1, &TmainForm::Obserwujwyrazenie1Click},
        {m_menu.Testuj1, &TmainForm::Testuj1Click},
        {m_menu.Wyglad1, &TmainForm::Wyglad1Click},
        {m_menu.Czcionka1, &TmainForm::Czcionka1Click},
        {m_menu.Zawijajwiersze1, &TmainForm::Zawijajwiersze1Click},
        {m_menu.Penyekran1, &TmainForm::Penyekran1Click},
        {m_menu.Komunikatykompilatorapopolsku1, &TmainForm::Komunikatykompilatorapopolsku1Click},
        {m_menu.Inteligentnewciecia1, &TmainForm::Inteligentnewciecia1Click},
        {m_menu.Zaznaczwszystko1, &TmainForm::Zaznaczwszystko1Click},
        {m_menu.Wytnij, &TmainForm::WytnijClick},
        {m_menu.Kopiuj1, &TmainForm::Kopiuj1Click},
        {m_menu.Wklej1, &TmainForm::Wklej1Click},
        {m_menu.Zamknij1, &TmainForm::Zamknij1Click},
        {m_menu.Wyczy1, &TmainForm::Wyczy1Click},
    };
    // Every row takes the same route through connectHandler, so behaviour common to all item
    // handlers belongs there and not in the separate rows.
    for (const auto &[action, handler] : handlers)
        connectHandler(action, handler);
}

// Builds the editor's right-click menu and hooks it to the editor widget. Its items are separate
// actions from those in Edycja1, even where the captions match, so enabling or disabling one does
// not affect the other. Their handlers are connected later, by the table in createMenus.
QMenu *TmainForm::createEditMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("editMenu"));
    m_menu.Zaznaczwszystko1 = addItem(menu, "Zaznaczwszystko1", QStringLiteral("Zaznacz wszystko"));
    m_menu.N3 = addSeparator(menu, "N3");
    m_menu.Wytnij = addItem(menu, "Wytnij", QStringLiteral("Wytnij"));
    m_menu.Kopiuj1 = addItem(menu, "Kopiuj1", QStringLiteral("Kopiuj"));
    m_menu.Wklej1 = addItem(menu, "Wklej1", QStringLiteral("Wklej"));
    m_menu.N2 = addSeparator(menu, "N2");
    m_menu.Zamknij1 = addItem(menu, "Zamknij1", QStringLiteral("Zamknij"));

    QWidget *editor = m_edit->widget();
    // With this policy Qt emits customContextMenuRequested instead of calling the widget's own
    // context menu handler, so the editor's built-in menu does not open alongside this one.
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this, [this, editor, menu](const QPoint &at) {
        // Runs before popup so that the items are up to date when the menu appears. The result of
        // guarded is ignored, so the menu still opens after a failure the guard has dealt with.
        guarded([&] { editMenuPopup(); });
        // popup expects screen coordinates and returns at once, unlike exec. The menu must
        // therefore outlive this lambda, which it does because the form owns it.
        menu->popup(editor->mapToGlobal(at));
    });
    return menu;
}

// The output pane's counterpart of createEditMenu, with the single item Wyczy1. Its handler too
// comes from the table in createMenus.
QMenu *TmainForm::createMemoMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("memoMenu"));
    m_menu.Wyczy1 = addItem(menu, "Wyczy1", QStringLiteral("Wyczyść"));
    m_memo->setContextMenuPolicy(Qt::CustomContextMenu);
    // No preparation step precedes the popup, so the lambda runs no form handler and needs no
    // guard of its own.
    connect(m_memo, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &at) { menu->popup(m_memo->mapToGlobal(at)); });
    return menu;
}
