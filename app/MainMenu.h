// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menus: the menu bar's, the editor's and the output pane's context menus, and
// their items, by the names the program gives them.
#pragma once

class QAction;
class QMenu;

struct MainMenu {
    QMenu *fileMenu, *editMenu, *compileMenu, *optionsMenu;
    QAction *newAction, *separatorAfterNew, *openAction, *saveAction, *saveAsAction;
    QAction *undoAction, *redoAction, *separatorAfterRedo, *editMenuCut, *editMenuCopy, *editMenuPaste, *editMenuSelectAll;
    QAction *separatorBeforeFind, *findAction, *findNextAction, *replaceAction, *goToLineAction, *goToPairAction;
    QAction *runAction, *compileAction;
    QAction *separatorBeforeDebugging, *stepIntoAction, *stepOverAction, *runToCursorAction, *continueAction, *stopAction, *breakpointAction,
        *watchAction;
    QAction *appearanceAction, *fontAction, *separatorAfterFont, *wordWrapAction, *separatorAfterWordWrap, *fullScreenAction;
    QAction *separatorAfterFullScreen, *polishMessagesAction, *smartIndentAction;
    QAction *contextMenuSelectAll, *contextSeparatorAfterSelectAll, *contextMenuCut, *contextMenuCopy, *contextMenuPaste, *contextSeparatorBeforeClose, *contextMenuClose;
    QAction *outputPaneClear;
    // After the items above: the recent files, then closing the tab and quitting.
    QAction *separatorBeforeRecent;
    QMenu *recentFilesMenu;
    QAction *separatorAfterRecent, *closeTabAction, *quitAction;
    // The context menus of the editor (contextMenuSelectAll to contextMenuClose) and of the output pane (outputPaneClear).
    QMenu *editorContextMenu;
    QMenu *outputPaneContextMenu;
};
