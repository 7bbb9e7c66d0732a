// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menus and context menus, with their shortcuts and handlers.
#include "app/MainWindow.h"

#include "app/ConfigFile.h"

#include "base/ErrorGuard.h"
#include "debugger/DebugSession.h"
#include "documents/TabSet.h"
#include "compiler/CompilerMode.h"
#include "editor/EditMenuEnabling.h"
#include "editor/Editor.h"
#include "editor/FindBar.h"
#include "editor/OutputPane.h"
#include "editor/PairHighlighter.h"
#include "editor/TabStrip.h"
#include "help/CallTips.h"
#include "help/HelpDesk.h"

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

// Items of which one is checked, drawn with a dot.
void makeDottedChoice(const QList<QAction *> &actions)
{
    auto *group = new QActionGroup(actions.first());
    for (QAction *action : actions) {
        action->setCheckable(true);
        group->addAction(action);
    }
}

QAction *addModeItem(QMenu *menu, const char *name, const QString &caption, CompilerMode mode)
{
    QAction *action = addItem(menu, name, caption);
    action->setData(compilerModeName(mode));
    return action;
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

void MainWindow::createMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("mainMenu"));
    createFileMenu(bar);
    createEditMenu(bar);
    createCompileMenu(bar);
    createOptionsMenu(bar);
    createHelpMenu();
    // Shortcuts work in full screen too, when the menu bar may be hidden.
    addActions(bar->actions());
    createTabKeys();
    m_menu.editorContextMenu = createEditorContextMenu();
    m_menu.outputPaneContextMenu = createOutputPaneContextMenu();
}

void MainWindow::createFileMenu(QMenuBar *bar)
{
    m_menu.fileMenu = addMenu(bar, "Plik1", QStringLiteral("Plik"));
    m_menu.newAction = addItem(m_menu.fileMenu, "Nowy1", QStringLiteral("Nowy"), {QKeySequence(Qt::CTRL | Qt::Key_N)});
    m_menu.separatorAfterNew = addSeparator(m_menu.fileMenu, "N1");
    m_menu.openAction = addItem(m_menu.fileMenu, "Otwrz1", QStringLiteral("Otwórz"), {QKeySequence(Qt::CTRL | Qt::Key_O)});
    m_menu.saveAction = addItem(m_menu.fileMenu, "Zapisz1", QStringLiteral("Zapisz"), {QKeySequence(Qt::CTRL | Qt::Key_S)});
    m_menu.saveAsAction = addItem(m_menu.fileMenu, "Zapiszjako1", QStringLiteral("Zapisz jako..."));
    m_menu.separatorBeforeRecent = addSeparator(m_menu.fileMenu, "NOstatnie1");
    m_menu.recentFilesMenu = m_menu.fileMenu->addMenu(QStringLiteral("Ostatnie pliki"));
    m_menu.recentFilesMenu->setObjectName(QStringLiteral("Ostatniepliki1"));
    m_menu.separatorAfterRecent = addSeparator(m_menu.fileMenu, "N10");
    m_menu.closeTabAction = addItem(m_menu.fileMenu, "Zamknijkarte1", QStringLiteral("Zamknij kartę"),
                                   {QKeySequence(Qt::CTRL | Qt::Key_W)});
    m_menu.quitAction = addItem(m_menu.fileMenu, "Zakoncz1", QStringLiteral("Zakończ"), {QKeySequence(Qt::CTRL | Qt::Key_Q)});
    connect(m_menu.fileMenu, &QMenu::aboutToShow, this, [this] { guarded([&] { fileMenuOpening(); }); });

    connectHandler(m_menu.newAction, [this] { m_tabSet->newDocument(); });
    connectHandler(m_menu.openAction, [this] { m_tabSet->openFromDialog(); });
    connectHandler(m_menu.saveAction, [this] { m_tabSet->save(); });
    connectHandler(m_menu.saveAsAction, [this] { m_tabSet->saveAs(); });
    // The same as the context menu's "Zamknij".
    connectHandler(m_menu.closeTabAction, [this] { m_tabSet->closeActiveTab(); });
    // The same as the window's close box, with the same questions.
    connectHandler(m_menu.quitAction, [this] { close(); });
}

void MainWindow::createEditMenu(QMenuBar *bar)
{
    m_menu.editMenu = addMenu(bar, "Edycja1", QStringLiteral("Edycja"));
    // The editor's keys for undo and redo are these items', shown beside them; Ctrl+Y is the redo
    // key of the desktops students know. They act where the editor has the keyboard, as the
    // editor's own keys do.
    m_menu.undoAction = addItem(m_menu.editMenu, "Cofnij1", QStringLiteral("Cofnij"),
                             {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
    m_menu.redoAction = addItem(m_menu.editMenu, "Dalej1", QStringLiteral("Dalej"),
                            {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                             QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Backspace)});
    for (QAction *item : {m_menu.undoAction, m_menu.redoAction}) {
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_editor->widget()->addAction(item);
    }
    m_menu.separatorAfterRedo = addSeparator(m_menu.editMenu, "N4");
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
    connect(m_menu.editMenu, &QMenu::aboutToHide, this, [this] { undoItemsClosed(m_menu.undoAction, m_menu.redoAction); });

    connectHandler(m_menu.undoAction, [this] { undo(); });
    connectHandler(m_menu.redoAction, [this] { redo(); });
    connectEditorCommand(m_menu.editMenuCut, EditorCommand::ecCut);
    connectEditorCommand(m_menu.editMenuCopy, EditorCommand::ecCopy);
    connectEditorCommand(m_menu.editMenuPaste, EditorCommand::ecPaste);
    connectEditorCommand(m_menu.editMenuSelectAll, EditorCommand::ecSelectAll);
    connectHandler(m_menu.findAction, [this] { m_findBar->openFind(); });
    connectHandler(m_menu.findNextAction, [this] { m_findBar->findNext(); });
    connectHandler(m_menu.replaceAction, [this] { m_findBar->openReplace(); });
    connectHandler(m_menu.goToLineAction, [this] { goToLine(); });
    connectHandler(m_menu.goToPairAction, [this] { m_pairs->jumpToOtherEnd(); });
}

void MainWindow::createCompileMenu(QMenuBar *bar)
{
    m_menu.compileMenu = addMenu(bar, "Kompilacja1", QStringLiteral("Kompilacja"));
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
    m_menu.testAction = addItem(m_menu.compileMenu, "Testuj1", QStringLiteral("Testuj"), {QKeySequence(Qt::SHIFT | Qt::Key_F9)});

    connectHandler(m_menu.runAction, [this] { run(); });
    connectHandler(m_menu.compileAction, [this] { compile(); });
    connectHandler(m_menu.stepIntoAction, [this] { debugCommand(QStringLiteral("F7"), &DebugSession::stepInto); });
    connectHandler(m_menu.stepOverAction, [this] { debugCommand(QStringLiteral("F8"), &DebugSession::stepOver); });
    connectHandler(m_menu.runToCursorAction, [this] { debugCommand(QStringLiteral("F4"), &DebugSession::runToCursor); });
    connectHandler(m_menu.continueAction, [this] { debugCommand(QStringLiteral("F5"), &DebugSession::continueRunning); });
    connectHandler(m_menu.stopAction, [this] { stop(); });
    connectHandler(m_menu.breakpointAction, [this] { m_debug->toggleBreakpoint(); });
    connectHandler(m_menu.watchAction, [this] { m_debug->addWatch(); });
    connectHandler(m_menu.testAction, [this] { testProgram(); });
}

void MainWindow::createOptionsMenu(QMenuBar *bar)
{
    m_menu.optionsMenu = addMenu(bar, "Opcje1", QStringLiteral("Opcje"));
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
    makeDottedCheckItem(m_menu.wordWrapAction);
    makeDottedCheckItem(m_menu.fullScreenAction);
    makeDottedCheckItem(m_menu.polishMessagesAction);
    makeDottedCheckItem(m_menu.smartIndentAction);
    m_menu.compilerModeMenu = m_menu.optionsMenu->addMenu(QStringLiteral("Tryb kompilatora"));
    m_menu.compilerModeMenu->setObjectName(QStringLiteral("Trybkompilatora1"));
    m_menu.turboPascalModeAction = addModeItem(m_menu.compilerModeMenu, "TurboPascal1", QStringLiteral("Turbo Pascal"),
                                               CompilerMode::TurboPascal);
    m_menu.freePascalModeAction = addModeItem(m_menu.compilerModeMenu, "FreePascal1", QStringLiteral("Free Pascal"),
                                              CompilerMode::FreePascal);
    m_menu.objectPascalModeAction = addModeItem(m_menu.compilerModeMenu, "ObjectPascal1", QStringLiteral("Object Pascal"),
                                                CompilerMode::ObjectPascal);
    makeDottedChoice({m_menu.turboPascalModeAction, m_menu.freePascalModeAction, m_menu.objectPascalModeAction});

    connectHandler(m_menu.appearanceAction, [this] { showAppearanceDialog(); });
    connectHandler(m_menu.fontAction, [this] { chooseFont(); });
    connectHandler(m_menu.wordWrapAction, [this] { toggleWordWrap(); });
    connectHandler(m_menu.fullScreenAction, [this] { toggleFullScreen(); });
    connectHandler(m_menu.polishMessagesAction, [this] { togglePolishMessages(); });
    connectHandler(m_menu.smartIndentAction, [this] { toggleSmartIndent(); });
    for (QAction *mode : {m_menu.turboPascalModeAction, m_menu.freePascalModeAction, m_menu.objectPascalModeAction})
        connectHandler(mode, [this] { chooseCompilerMode(); });
}

// Tabs in strip order, wrapping at the ends, as a click on the next or previous one.
void MainWindow::createTabKeys()
{
    QAction *nextTab = addWindowKeys(this, "nextTab", {QKeySequence(Qt::CTRL | Qt::Key_Tab),
                                                       QKeySequence(Qt::CTRL | Qt::Key_PageDown)});
    QAction *previousTab = addWindowKeys(this, "previousTab", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                                                               QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
    connect(nextTab, &QAction::triggered, m_tabs, [this] { m_tabs->stepByUser(1); });
    connect(previousTab, &QAction::triggered, m_tabs, [this] { m_tabs->stepByUser(-1); });
}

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
    connectEditorCommand(m_menu.contextMenuSelectAll, EditorCommand::ecSelectAll);
    connectEditorCommand(m_menu.contextMenuCut, EditorCommand::ecCut);
    connectEditorCommand(m_menu.contextMenuCopy, EditorCommand::ecCopy);
    connectEditorCommand(m_menu.contextMenuPaste, EditorCommand::ecPaste);
    connectHandler(m_menu.contextMenuClose, [this] { m_tabSet->closeActiveTab(); });

    QWidget *editor = m_editor->widget();
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this, [this, editor, menu](const QPoint &at) {
        guarded([&] { editorContextMenuOpening(); });
        menu->popup(editor->mapToGlobal(at));
    });
    return menu;
}

QMenu *MainWindow::createOutputPaneContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("memoMenu"));
    m_menu.outputPaneClear = addItem(menu, "Wyczy1", QStringLiteral("Wyczyść"));
    // The error line painted in the editor stays.
    connectHandler(m_menu.outputPaneClear, [this] { m_outputPane->clear(); });
    m_outputPane->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_outputPane, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &at) { menu->popup(m_outputPane->mapToGlobal(at)); });
    return menu;
}

// "Pomoc" after "Opcje", and the call tips' option, the last of "Opcje". Ctrl+F1 is Turbo Pascal's
// key for the help at the word; the editor's own key map binds neither.
void MainWindow::createHelpMenu()
{
    m_menu.callTipsAction = addItem(m_menu.optionsMenu, "Podpowiedziparametrow1", QStringLiteral("Podpowiedzi parametrów"));
    makeDottedCheckItem(m_menu.callTipsAction);
    connect(m_menu.callTipsAction, &QAction::triggered, this, [this] {
        guarded([&] {
            m_help->callTips().setEnabled(m_menu.callTipsAction->isChecked());
            ConfigFile(m_configFolder).setCallTips(m_menu.callTipsAction->isChecked());
        });
    });

    m_menu.helpMenu = addMenu(menuBar(), "Pomoc1", QStringLiteral("Pomoc"));
    m_menu.helpWordAction = addItem(m_menu.helpMenu, "Pomocdoslowa1", QStringLiteral("Pomoc do słowa"),
                                    {QKeySequence(Qt::Key_F1), QKeySequence(Qt::CTRL | Qt::Key_F1)});
    m_menu.helpContentsAction = addItem(m_menu.helpMenu, "Spistresci1", QStringLiteral("Spis treści"));
    m_menu.helpShortcutsAction = addItem(m_menu.helpMenu, "Skrotyklawiszowe1", QStringLiteral("Skróty klawiszowe"));
    m_menu.aboutAction = addItem(m_menu.helpMenu, "OprogramieVornik1", QStringLiteral("O programie Vornik"));
    const std::pair<QAction *, std::function<void()>> handlers[] = {
        {m_menu.helpWordAction, [this] { m_help->helpAtKeys(); }},
        {m_menu.helpContentsAction, [this] { m_help->showContents(); }},
        {m_menu.helpShortcutsAction, [this] { m_help->showShortcuts(menuBar()->actions()); }},
        {m_menu.aboutAction, [this] { m_help->showAbout(); }},
    };
    for (const auto &[action, handler] : handlers)
        connect(action, &QAction::triggered, this, [this, handler] { guarded(handler); });
}
