// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: beside the main window, not modal, an entry's text (its Markdown) with its
// links followed inside, the index with a search field that filters as one types (Polish letters
// typed or not), back and forward over the pages shown. Titled "Pomoc – " and the page's name.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class HelpIndex;
struct HelpEntry;
class QLineEdit;
class QListWidget;
class QTextBrowser;
class QToolButton;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // The index must outlive the window; `beside` is the window it opens next to.
    HelpWindow(const HelpIndex &index, QWidget *beside);

    void showEntry(const HelpEntry &entry);
    // The index filtered by the word, and a page of what it found.
    void showSearch(const QString &word);
    void showContents();
    // A page of its own ("Skróty klawiszowe", "O programie Vornik").
    void showPage(const QString &title, const QString &markdown);

    void back();
    void forward();

    // The name of the page shown ("writeln", "Spis treści"), for the title.
    QString pageTitle() const;
    QTextBrowser *browser() const { return m_browser; }
    QLineEdit *searchField() const { return m_search; }
    QListWidget *indexList() const { return m_list; }

private:
    struct Page {
        QString title;
        QString markdown;
    };
    void visit(Page page);
    void render();
    void filterIndex(const QString &text);
    void linkClicked(const QUrl &url);
    // On the screen of the window it opens beside: right of it where the screen has room, else
    // over its right part.
    void placeBeside();
    // Shown, raised and given the keys.
    void present();

    const HelpIndex &m_index;
    QWidget *m_beside;
    QLineEdit *m_search;
    QListWidget *m_list;
    QTextBrowser *m_browser;
    QToolButton *m_back;
    QToolButton *m_forward;
    QList<Page> m_history;
    qsizetype m_current = -1;
    bool m_placed = false;
};

// The Markdown link to an entry, "[WriteLn](#writeln)", by its first key.
QString entryLink(const HelpEntry &entry);
