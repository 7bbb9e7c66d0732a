// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menus and context menus, with their shortcuts and handlers.
#include "app/MainWindow.h"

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

// Appends one clickable item to a menu and returns it; the menu owns the action, so the pointers
// kept in m_menu are for reading and switching items and must not be deleted. Nothing is connected
// here: an item does something on a click only once it has its row in the table at the end of
// createMenus.
QAction *addItem(QMenu *menu, const char *name, const QString &caption, const QList<QKeySequence> &keys = {})
{
    QAction *action = menu->addAction(caption);
    // Each byte of the name becomes one character, which is right for plain ASCII only. A letter
    // such as ó takes two bytes in UTF-8 and would turn into two wrong characters, so names leave
    // such letters out ("Otwrz1") while captions, built with QStringLiteral, keep them ("Otwórz").
    action->setObjectName(QString::fromLatin1(name));
    // An empty list leaves the item without a key. With several keys all of them trigger the item,
    // but the menu shows the first one: undo shows Ctrl+Z and also answers to Alt+Backspace. The
    // context stays Qt's default, the whole window, unless the caller changes it.
    action->setShortcuts(keys);
    return action;
}

// Separators get a name and a returned pointer just as items do, so a single one can be found or
// hidden later without counting positions in the menu.
QAction *addSeparator(QMenu *menu, const char *name)
{
    QAction *separator = menu->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

// Works for menus placed directly on the bar, which owns them. A submenu hangs from a QMenu
// instead, so the recent files menu is built by hand in createMenus.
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
    // The group is a child of the action it serves, so it is freed together with it and needs no
    // field of its own.
    auto *group = new QActionGroup(action);
    // Under the plain exclusive policy the checked member of a group cannot be unchecked by a
    // click. In a group of one that would leave the option on for good after the first click; the
    // optional policy lets a second click turn it off.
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
    // Being the action's parent only settles who frees it. Qt listens for an action's keys once
    // the action is added to a widget, so without this call the keys would do nothing.
    window->addAction(action);
    return action;
}

} // namespace

// Builds the menu bar, then the two context menus, and connects their items last. The editor, the
// tab strip and the output pane must exist already, because actions are added to the first and
// signals are connected on all three. It is meant to run once: a second call would add every menu
// to the bar again.
void MainWindow::createMenus()
{
    QMenuBar *mainMenu = menuBar();
    mainMenu->setObjectName(QStringLiteral("mainMenu"));

    m_menu.fileMenu = addMenu(mainMenu, "Plik1", QStringLiteral("Plik"));
    m_menu.newAction = addItem(m_menu.fileMenu, "Nowy1", QStringLiteral("Nowy"), {QKeySequence(Qt::CTRL | Qt::Key_N)});
    m_menu.separatorAfterNew = addSeparator(m_menu.fileMenu, "N1");
    m_menu.openAction = addItem(m_menu.fileMenu, "Otwrz1", QStringLiteral("Otwórz"), {QKeySequence(Qt::CTRL | Qt::Key_O)});
    m_menu.saveAction = addItem(m_menu.fileMenu, "Zapisz1", QStringLiteral("Zapisz"), {QKeySequence(Qt::CTRL | Qt::Key_S)});
    m_menu.saveAsAction = addItem(m_menu.fileMenu, "Zapiszjako1", QStringLiteral("Zapisz jako..."));
    m_menu.separatorBeforeRecent = addSeparator(m_menu.fileMenu, "NOstatnie1");
    // The submenu starts empty, and its entries have no row in the handler table below, so
    // whatever fills it has to connect them as well.
    m_menu.recentFilesMenu = m_menu.fileMenu->addMenu(QStringLiteral("Ostatnie pliki"));
    m_menu.recentFilesMenu->setObjectName(QStringLiteral("Ostatniepliki1"));
    m_menu.separatorAfterRecent = addSeparator(m_menu.fileMenu, "N10");
    m_menu.closeTabAction = addItem(m_menu.fileMenu, "Zamknijkarte1", QStringLiteral("Zamknij kartę"),
                                   {QKeySequence(Qt::CTRL | Qt::Key_W)});
    m_menu.quitAction = addItem(m_menu.fileMenu, "Zakoncz1", QStringLiteral("Zakończ"), {QKeySequence(Qt::CTRL | Qt::Key_Q)});
    // aboutToShow comes before the menu is drawn, so what the handler changes is already visible
    // when it opens. A shortcut triggers its item without opening the menu, so no command may rely
    // on this handler having just run. The guard matters because an exception must not escape from
    // a slot into Qt's event handling.
    connect(m_menu.fileMenu, &QMenu::aboutToShow, this, [this] { guarded([&] { fileMenuOpening(); }); });

    m_menu.editMenu = addMenu(mainMenu, "Edycja1", QStringLiteral("Edycja"));
    // The editor's keys for undo and redo are these items', shown beside them; Ctrl+Y is the redo
    // key of the desktops students know. They act where the editor has the keyboard, as the
    // editor's own keys do.
    m_menu.undoAction = addItem(m_menu.editMenu, "Cofnij1", QStringLiteral("Cofnij"),
                             {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
    m_menu.redoAction = addItem(m_menu.editMenu, "Dalej1", QStringLiteral("Dalej"),
                            {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                             QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Backspace)});
    // Qt checks this shortcut context against the widgets an action has been added to, and accepts
    // focus in such a widget or in one of its children. That is why both items are added to the
    // editor's widget besides standing in the menu.
    for (QAction *item : {m_menu.undoAction, m_menu.redoAction}) {
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_editor->widget()->addAction(item);
    }
    m_menu.separatorAfterRedo = addSeparator(m_menu.editMenu, "N4");
    // These four carry no keys here. The editor's context menu has items with the same captions,
    // but they are separate actions with their own names and handlers ("Kopiuj2" here, "Kopiuj1"
    // there), so enabling or disabling one set leaves the other as it was.
    m_menu.editMenuCut = addItem(m_menu.editMenu, "Wytnij1", QStringLiteral("Wytnij"));
    m_menu.editMenuCopy = addItem(m_menu.editMenu, "Kopiuj2", QStringLiteral("Kopiuj"));
    m_menu.editMenuPaste = addItem(m_menu.editMenu, "Wklej2", QStringLiteral("Wklej"));
    m_menu.editMenuSelectAll = addItem(m_menu.editMenu, "Zaznaczwszystko2", QStringLiteral("Zaznacz wszystko"));
    m_menu.separatorBeforeFind = addSeparator(m_menu.editMenu, "N7");
    m_menu.findAction = addItem(m_menu.editMenu, "Znajdz1", QStringLiteral("Znajdź..."), {QKeySequence(Qt::CTRL | Qt::Key_F)});
    m_menu.findNextAction = addItem(m_menu.editMenu, "Znajdznastepny1", QStringLiteral("Znajdź następny"), {QKeySequence(Qt::Key_F3)});
    m_menu.replaceAction = addItem(m_menu.editMenu, "Zamien1", QStringLiteral("Zamień..."), {QKeySequence(Qt::CTRL | Qt::Key_H)});
    m_menu.goToLineAction = addItem(m_menu.editMenu, "Przejdzdowiersza1", QStringLiteral("Przejdź do wiersza..."),
                                {QKeySequence(Qt::CTRL | Qt::Key_G)});
    // The editor's own key map has no key for the matching brace, and Ctrl+[ and Ctrl+] are its
    // paragraph moves.
    m_menu.goToPairAction = addItem(m_menu.editMenu, "Przejdzdopary1", QStringLiteral("Przejdź do pary"),
                                    {QKeySequence(Qt::CTRL | Qt::Key_E)});
    connect(m_menu.editMenu, &QMenu::aboutToShow, this, [this] { guarded([&] { editMenuOpening(); }); });
    // The counterpart of the opening handler: it runs whenever the menu goes away, whether an item
    // was chosen or the menu was dismissed. Both items are passed in because undoItemsClosed is
    // not a member of the window and cannot reach m_menu.
    connect(m_menu.editMenu, &QMenu::aboutToHide, this, [this] { undoItemsClosed(m_menu.undoAction, m_menu.redoAction); });

    m_menu.compileMenu = addMenu(mainMenu, "Kompilacja1", QStringLiteral("Kompilacja"));
    m_menu.runAction = addItem(m_menu.compileMenu, "Uruchom1", QStringLiteral("Uruchom"), {QKeySequence(Qt::CTRL | Qt::Key_F9)});
    m_menu.compileAction = addItem(m_menu.compileMenu, "Kompiluj1", QStringLiteral("Kompiluj"), {QKeySequence(Qt::Key_F9)});
    m_menu.separatorBeforeDebugging = addSeparator(m_menu.compileMenu, "N9");
    m_menu.stepIntoAction = addItem(m_menu.compileMenu, "Krokzwejsciem1", QStringLiteral("Krok z wejściem"), {QKeySequence(Qt::Key_F7)});
    m_menu.stepOverAction = addItem(m_menu.compileMenu, "Krok1", QStringLiteral("Krok"), {QKeySequence(Qt::Key_F8)});
    m_menu.runToCursorAction = addItem(m_menu.compileMenu, "Uruchomdokursora1", QStringLiteral("Uruchom do kursora"),
                                       {QKeySequence(Qt::Key_F4)});
    m_menu.continueAction = addItem(m_menu.compileMenu, "Kontynuuj1", QStringLiteral("Kontynuuj"), {QKeySequence(Qt::Key_F5)});
    m_menu.stopAction = addItem(m_menu.compileMenu, "Przerwij1", QStringLiteral("Przerwij"), {QKeySequence(Qt::CTRL | Qt::Key_F2)});
    m_menu.breakpointAction = addItem(m_menu.compileMenu, "Punktprzerwania1", QStringLiteral("Punkt przerwania"),
                                      {QKeySequence(Qt::CTRL | Qt::Key_F8)});
    m_menu.watchAction = addItem(m_menu.compileMenu, "Obserwujwyrazenie1", QStringLiteral("Obserwuj wyrażenie..."),
                                        {QKeySequence(Qt::CTRL | Qt::Key_F7)});

    m_menu.optionsMenu = addMenu(mainMenu, "Opcje1", QStringLiteral("Opcje"));
    m_menu.appearanceAction = addItem(m_menu.optionsMenu, "Wyglad1", QStringLiteral("Wygląd"));
    m_menu.fontAction = addItem(m_menu.optionsMenu, "Czcionka1", QStringLiteral("Czcionka"));
    m_menu.separatorAfterFont = addSeparator(m_menu.optionsMenu, "N5");
    m_menu.wordWrapAction = addItem(m_menu.optionsMenu, "Zawijajwiersze1", QStringLiteral("Zawijaj wiersze"));
    m_menu.separatorAfterWordWrap = addSeparator(m_menu.optionsMenu, "N6");
    // Alt+Enter is the main Enter key (Return) and the keypad's Enter alike; the first key is the
    // one the menu shows, and Qt names only the keypad's "Enter".
    m_menu.fullScreenAction = addItem(m_menu.optionsMenu, "Penyekran1", QStringLiteral("Pełny ekran"),
                         {QKeySequence(Qt::ALT | Qt::Key_Enter), QKeySequence(Qt::ALT | Qt::Key_Return)});
    m_menu.separatorAfterFullScreen = addSeparator(m_menu.optionsMenu, "N8");
    m_menu.polishMessagesAction = addItem(m_menu.optionsMenu, "Komunikatykompilatorapopolsku1",
                                                    QStringLiteral("Komunikaty kompilatora po polsku"));
    m_menu.smartIndentAction = addItem(m_menu.optionsMenu, "Inteligentnewciecia1", QStringLiteral("Inteligentne wcięcia"));
    // These four items become checkable here. Qt flips the check mark before it emits triggered,
    // so a toggle handler that reads isChecked() sees the new state, not the one before the click.
    makeDottedCheckItem(m_menu.wordWrapAction);
    makeDottedCheckItem(m_menu.fullScreenAction);
    makeDottedCheckItem(m_menu.polishMessagesAction);
    makeDottedCheckItem(m_menu.smartIndentAction);
    // Shortcuts work in full screen too, when the menu bar may be hidden.
    addActions(mainMenu->actions());
    // Tabs in strip order, wrapping at the ends, as a click on the next or previous one.
    QAction *nextTab = addWindowKeys(this, "nextTab", {QKeySequence(Qt::CTRL | Qt::Key_Tab),
                                                       QKeySequence(Qt::CTRL | Qt::Key_PageDown)});
    QAction *previousTab = addWindowKeys(this, "previousTab", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                                                               QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
    // The argument is the direction, 1 for the next tab and -1 for the previous one. With the tab
    // strip as the context object, the connection ends when the strip is destroyed. These two
    // actions are connected here directly and have no row in the table below.
    connect(nextTab, &QAction::triggered, m_tabs, [this] { m_tabs->stepByUser(1); });
    connect(previousTab, &QAction::triggered, m_tabs, [this] { m_tabs->stepByUser(-1); });

    // Both calls must stay above the handler table: they set the contextMenu... and
    // outputPaneClear pointers, which the table copies at the moment it is built.
    m_menu.editorContextMenu = createEditorContextMenu();
    m_menu.outputPaneContextMenu = createOutputPaneContextMenu();

    // One row for each item made with addItem. A new item needs a row here, or clicking it does
    // nothing. The type accepts only member functions that take no arguments and return void, so a
    // handler such as mayClose, which returns bool, does not fit.
    const std::pair<QAction *, void (MainWindow::*)()> handlers[] = {
        {m_menu.newAction, &MainWindow::newDocument},
        {m_menu.openAction, &MainWindow::openDocuments},
        {m_menu.saveAction, &MainWindow::saveDocument},
        {m_menu.saveAsAction, &MainWindow::saveDocumentAs},
        {m_menu.closeTabAction, &MainWindow::closeTabCommand},
        {m_menu.quitAction, &MainWindow::quit},
        {m_menu.undoAction, &MainWindow::undo},
        {m_menu.redoAction, &MainWindow::redo},
        {m_menu.editMenuCut, &MainWindow::editMenuCutTriggered},
        {m_menu.editMenuCopy, &MainWindow::editMenuCopyTriggered},
        {m_menu.editMenuPaste, &MainWindow::editMenuPasteTriggered},
        {m_menu.editMenuSelectAll, &MainWindow::editMenuSelectAllTriggered},
        {m_menu.findAction, &MainWindow::findText},
        {m_menu.findNextAction, &MainWindow::findNext},
        {m_menu.replaceAction, &MainWindow::replaceText},
        {m_menu.goToLineAction, &MainWindow::goToLine},
        {m_menu.goToPairAction, &MainWindow::goToPair},
        {m_menu.runAction, &MainWindow::run},
        {m_menu.compileAction, &MainWindow::compile},
        {m_menu.stepIntoAction, &MainWindow::stepInto},
        {m_menu.stepOverAction, &MainWindow::stepOver},
        {m_menu.runToCursorAction, &MainWindow::runToCursor},
        {m_menu.continueAction, &MainWindow::continueRunning},
        {m_menu.stopAction, &MainWindow::stop},
        {m_menu.breakpointAction, &MainWindow::toggleBreakpoint},
        {m_menu.watchAction, &MainWindow::addWatch},
        {m_menu.appearanceAction, &MainWindow::showAppearanceDialog},
        {m_menu.fontAction, &MainWindow::chooseFont},
        {m_menu.wordWrapAction, &MainWindow::toggleWordWrap},
        {m_menu.fullScreenAction, &MainWindow::toggleFullScreen},
        {m_menu.polishMessagesAction, &MainWindow::togglePolishMessages},
        {m_menu.smartIndentAction, &MainWindow::toggleSmartIndent},
        {m_menu.contextMenuSelectAll, &MainWindow::contextMenuSelectAllTriggered},
        {m_menu.contextMenuCut, &MainWindow::contextMenuCutTriggered},
        {m_menu.contextMenuCopy, &MainWindow::contextMenuCopyTriggered},
        {m_menu.contextMenuPaste, &MainWindow::contextMenuPasteTriggered},
        {m_menu.contextMenuClose, &MainWindow::contextMenuCloseTriggered},
        {m_menu.outputPaneClear, &MainWindow::clearOutputPane},
    };
    for (const auto &[action, handler] : handlers)
        connectHandler(action, handler);
}

// Fills the context menu fields of m_menu as a side effect and returns the menu itself for the
// caller to store. Its object name is "editMenu", yet the field m_menu.editMenu is the Edycja menu
// of the bar, whose object name is "Edycja1"; keep the two apart when searching by name.
QMenu *MainWindow::createEditorContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("editMenu"));
    m_menu.contextMenuSelectAll = addItem(menu, "Zaznaczwszystko1", QStringLiteral("Zaznacz wszystko"));
    m_menu.contextSeparatorAfterSelectAll = addSeparator(menu, "N3");
    m_menu.contextMenuCut = addItem(menu, "Wytnij", QStringLiteral("Wytnij"));
    m_menu.contextMenuCopy = addItem(menu, "Kopiuj1", QStringLiteral("Kopiuj"));
    m_menu.contextMenuPaste = addItem(menu, "Wklej1", QStringLiteral("Wklej"));
    m_menu.contextSeparatorBeforeClose = addSeparator(menu, "N2");
    m_menu.contextMenuClose = addItem(menu, "Zamknij1", QStringLiteral("Zamknij"));

    QWidget *editor = m_editor->widget();
    // With this policy Qt emits customContextMenuRequested instead of passing the event to the
    // widget's own context menu handling, so this menu is the one that appears.
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this, [this, editor, menu](const QPoint &at) {
        // The handler runs first so that the items are up to date when the menu appears. The
        // result of guarded is not looked at, so the menu opens whichever value comes back.
        guarded([&] { editorContextMenuOpening(); });
        // popup returns at once, unlike exec, so this slot is over before the user picks anything;
        // the choice arrives later through the item's own triggered signal.
        menu->popup(editor->mapToGlobal(at));
    });
    return menu;
}

// Built like the editor's context menu, but its single item needs no preparation, so the menu
// opens without a handler running first. The window owns the menu, and the slot keeps only a plain
// pointer to it.
QMenu *MainWindow::createOutputPaneContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("memoMenu"));
    m_menu.outputPaneClear = addItem(menu, "Wyczy1", QStringLiteral("Wyczyść"));
    m_outputPane->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_outputPane, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &at) { menu->popup(m_outputPane->mapToGlobal(at)); });
    return menu;
}
