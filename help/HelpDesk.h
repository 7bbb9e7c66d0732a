// SPDX-License-Identifier: GPL-3.0-or-later
// The help's commands of the main window: F1 on the word at the editor's caret or on the output
// pane's line, the contents, the table of the menus' keys, the program's own page; and the call
// tips, fed by the same index. The index is read from the program folder's lib/help/ when first
// needed, so that start-up does not wait for it.
#pragma once

#include "help/HelpIndex.h"

#include <QList>
#include <QObject>
#include <QString>

class CallTips;
class Editor;
class HelpWindow;
class OutputPane;
class QAction;
class QWidget;

class HelpDesk : public QObject {
    Q_OBJECT
public:
    // `programFolder` ends with "/"; everything given outlives this, the window's parent too.
    HelpDesk(const QString &programFolder, Editor &edit, OutputPane &pane, QWidget *mainWindow);

    // F1: where the output pane has the keys, the message or runtime error of its current line;
    // else the entry of the word at the editor's caret, the index filtered by it when it has
    // none, the contents where the caret touches no word.
    void helpAtKeys();
    void helpForWord(const QString &word);
    void helpForOutputLine(const QString &line);
    void showContents();
    // The keys of every item of the menus given (the menu bar's), as the items hold them now.
    void showShortcuts(const QList<QAction *> &menus);
    void showAbout();

    CallTips &callTips() const { return *m_callTips; }
    const HelpIndex &index();
    // Made the first time it is shown.
    HelpWindow *window();

private:
    QString m_programFolder;
    Editor &m_edit;
    OutputPane &m_pane;
    QWidget *m_mainWindow;
    HelpIndex m_index;
    bool m_loaded = false;
    CallTips *m_callTips;
    HelpWindow *m_window = nullptr;
};

// The Markdown table of the menus' keys: each item with keys, under its menu's name.
QString shortcutTable(const QList<QAction *> &menus);
// The page "O programie Vornik": the version, the licence, the components and theirs.
QString aboutPage(const QString &version);
