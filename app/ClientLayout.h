// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's client area: the tab strip on top, and under it the editor over the output
// pane, with a splitter between them that the user drags. The pane keeps its height as the window
// changes size (full screen included); the editor takes what is left.
#pragma once

#include <QObject>

class QSplitter;
class QWidget;

class ClientLayout : public QObject {
    Q_OBJECT
public:
    // The editor's top in the client area; row 20 between it and the strip stays free.
    static constexpr int editorTop = 21;

    // Lays out `tabs` and a splitter on `client`; the editor goes into `editorHost`, which holds the
    // editor's widget and what lies over it (the find bar). Every widget is the client's child.
    ClientLayout(QWidget &client, QWidget &tabs, QWidget &editorHost, QWidget &pane);

    // The pane's height as the user set it, which it shows whenever the client is tall enough.
    int paneHeight() const { return m_paneHeight; }
    // A negative height is taken as 0.
    void setPaneHeight(int height);
    // Follows the client area's size.
    void fit();

    QSplitter *splitter() const { return m_splitter; }

private:
    QWidget &m_client;
    QWidget &m_tabs;
    QWidget &m_pane;
    QSplitter *m_splitter;
    int m_paneHeight;
};
