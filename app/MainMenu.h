// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menus: the menu bar's, the editor's and the output pane's context menus, and
// their items, named by their role (their object names, which users and tests see, are the
// program's own: "Kompiluj1", "Penyekran1" …).
#pragma once

class QAction;
class QMenu;

struct MainMenu {
    QMenu *fileMenu, *editMenu, *compileMenu, *optionsMenu, *helpMenu;
    // "Plik"; after the items below: the recent files, then closing the tab and quitting.
    QAction *newAction, *separatorAfterNew, *openAction, *saveAction, *saveAsAction;
    QAction *separatorBeforeRecent;
    QMenu *recentFilesMenu;
    QAction *separatorAfterRecent, *closeTabAction, *quitAction;
    // "Edycja".
    QAction *undoAction, *redoAction, *separatorAfterRedo;
    QAction *editMenuCut, *editMenuCopy, *editMenuPaste, *editMenuSelectAll;
    QAction *separatorBeforeFind, *findAction, *findNextAction, *replaceAction, *goToLineAction, *goToPairAction;
    // "Kompilacja".
    QAction *runAction, *compileAction;
    QAction *separatorBeforeDebugging, *stepIntoAction, *stepOverAction, *runToCursorAction, *continueAction;
    QAction *stopAction, *breakpointAction, *watchAction, *testAction;
    // "Opcje".
    QAction *appearanceAction, *fontAction, *separatorAfterFont, *wordWrapAction, *separatorAfterWordWrap;
    QAction *fullScreenAction, *separatorAfterFullScreen, *polishMessagesAction, *smartIndentAction, *callTipsAction;
    // "Pomoc".
    QAction *helpWordAction, *helpContentsAction, *helpShortcutsAction, *aboutAction;
    // "Tryb kompilatora": one of its items is checked, each holding its mode's name as its data.
    QMenu *compilerModeMenu;
    QAction *turboPascalModeAction, *freePascalModeAction, *objectPascalModeAction;
    // The editor's context menu.
    QMenu *editorContextMenu;
    QAction *contextMenuSelectAll, *contextSeparatorAfterSelectAll, *contextMenuCut, *contextMenuCopy;
    QAction *contextMenuPaste, *contextSeparatorBeforeClose, *contextMenuClose;
    // The output pane's context menu.
    QMenu *outputPaneContextMenu;
    QAction *outputPaneClear;
};
