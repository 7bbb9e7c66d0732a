// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/HelpDesk.h"

#include "editor/Editor.h"
#include "editor/OutputPane.h"
#include "help/CallTips.h"
#include "help/HelpWindow.h"
#include "help/WordAtCaret.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTextBlock>

// The desk is a child of the main window, while the call tips it creates become a child of the
// editor, which CallTips names as its own parent.
HelpDesk::HelpDesk(const QString &programFolder, Editor &edit, OutputPane &pane, QWidget *mainWindow)
    : QObject(mainWindow), m_programFolder(programFolder), m_edit(edit), m_pane(pane), m_mainWindow(mainWindow)
{
    // The lookup runs when a call is typed, not here, so creating the tips does not load the
    // index. A name without an entry returns an empty Routine, for which CallTips::follow shows no
    // tip.
    m_callTips = new CallTips(edit, [this](const QString &name) {
        CallTips::Routine routine;
        if (const HelpEntry *entry = index().entryForWord(name)) {
            // An entry may have several declaration blocks; their signatures are gathered in
            // order, and signatureForArgument prefers the earlier ones.
            for (const QString &block : entry->codeBlocks(QStringLiteral("Deklaracja")))
                routine.signatures << callSignatures(block);
            routine.notes = parameterNotes(entry->section(QStringLiteral("Parametry")));
        }
        return routine;
    });
}

// Code here goes through this method and not through m_index, which is empty until the first call.
const HelpIndex &HelpDesk::index()
{
    // The flag is set before the loading, so the files are read once at most: a folder or message
    // file missing at that moment is not tried again later.
    if (!std::exchange(m_loaded, true)) {
        m_index.loadFolder(m_programFolder + QStringLiteral("lib/help"));
        // The Polish messages' texts tell a message line's number; a kit without them leaves the
        // English texts' keys.
        QFile messages(m_programFolder + QStringLiteral("lib/messages-pl.msg"));
        if (messages.open(QIODevice::ReadOnly))
            m_index.addMessageFile(messages.readAll());
    }
    return m_index;
}

HelpWindow *HelpDesk::window()
{
    // m_window is never reset, so the window has to outlive being closed; if it deleted itself,
    // the next call would return a dangling pointer.
    if (!m_window)
        m_window = new HelpWindow(index(), m_mainWindow);
    return m_window;
}

void HelpDesk::helpAtKeys()
{
    if (m_pane.hasFocus()) {
        helpForOutputLine(m_pane.textCursor().block().text());
        return;
    }
    // Code page 1250 bytes one a character: Pascal's words are ASCII.
    const QString line = QString::fromLatin1(m_edit.caretLineText());
    helpForWord(wordAtCaret(line, m_edit.caretColumn() - 1));
}

void HelpDesk::helpForWord(const QString &word)
{
    if (word.isEmpty())
        return showContents();
    if (const HelpEntry *entry = index().entryForWord(word))
        return window()->showEntry(*entry);
    window()->showSearch(word);
}

void HelpDesk::helpForOutputLine(const QString &line)
{
    // The line is tried as a compiler message first and as a runtime error only when that finds
    // nothing. A line that is neither opens the contents, so the key still brings up help.
    const HelpEntry *entry = index().entryForCompilerMessage(line);
    if (!entry)
        entry = index().entryForRuntimeError(line);
    if (entry)
        return window()->showEntry(*entry);
    showContents();
}

void HelpDesk::showContents()
{
    window()->showContents();
}

void HelpDesk::showShortcuts(const QList<QAction *> &menus)
{
    window()->showPage(QStringLiteral("Skróty klawiszowe"), shortcutTable(menus));
}

void HelpDesk::showAbout()
{
    window()->showPage(QStringLiteral("O programie Vornik"), aboutPage(QStringLiteral(VORNIK_VERSION)));
}

namespace {

// Rows are appended to one shared table as the menus are walked, so a submenu's rows stand where
// the submenu does. The path grows with each level, in the form "Menu → Submenu".
void addMenuRows(QString &table, const QMenu &menu, const QString &path)
{
    for (const QAction *item : menu.actions()) {
        // An item that opens a submenu gets no row of its own; the recursion lists what is inside
        // it.
        if (item->menu()) {
            addMenuRows(table, *item->menu(), path + QStringLiteral(" → ") + item->menu()->title());
            continue;
        }
        if (item->isSeparator() || item->shortcuts().isEmpty())
            continue;
        QStringList keys;
        for (const QKeySequence &key : item->shortcuts())
            keys << key.toString(QKeySequence::NativeText);
        // The three values are filled in by a single arg call, so a "%1" inside an item's text is
        // not taken for a place marker, as it could be with chained calls.
        table += QStringLiteral("| %1 | %2 | %3 |\n").arg(keys.join(QStringLiteral(", ")), item->text(), path);
    }
}

} // namespace

QString shortcutTable(const QList<QAction *> &menus)
{
    // The row of dashes makes the line above it the table's header in Markdown. It stays even when
    // no item has keys, which leaves a table without rows.
    QString table = QStringLiteral("# Skróty klawiszowe\n\n| Klawisze | Polecenie | Menu |\n|---|---|---|\n");
    // Actions that open no menu are passed over, even if they have keys themselves.
    for (const QAction *menuItem : menus)
        if (const QMenu *menu = menuItem->menu())
            addMenuRows(table, *menu, menu->title());
    return table;
}

QString aboutPage(const QString &version)
{
    // The pieces join into one literal with nothing between them, so a piece broken off in
    // mid-sentence has to end with a space. "%1" in the heading is the sole place marker, filled
    // with the version.
    return QStringLiteral(
               "# Vornik %1\n\n"
               "Edytor i kompilator programów w Pascalu dla uczniów, po polsku.\n\n"
               "Vornik jest wolnym oprogramowaniem: można go rozpowszechniać i zmieniać na warunkach "
               "Powszechnej Licencji Publicznej GNU (GPL) w wersji 3 albo (do wyboru) dowolnej późniejszej "
               "(GPL-3.0-or-later). Nie ma na niego żadnej gwarancji.\n\n"
               "## Składniki\n\n"
               "| Składnik | Licencja |\n|---|---|\n"
               "| Qt 6 | LGPL-3.0 |\n"
               "| QScintilla | GPL-3.0 |\n"
               "| Kompilator Free Pascal | GPL-2.0 lub późniejsza |\n"
               "| Biblioteka uruchomieniowa Free Pascala (moduły w każdym skompilowanym programie) | LGPL z wyjątkiem "
               "dla łączenia statycznego |\n\n"
               "Dzięki temu wyjątkowi program ucznia pozostaje na warunkach, które wybierze jego autor.\n")
        .arg(version);
}
