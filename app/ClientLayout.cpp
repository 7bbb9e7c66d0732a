// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ClientLayout.h"

#include "app/ConfigFile.h"

#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

ClientLayout::ClientLayout(QWidget &client, QWidget &tabs, QWidget &editorHost, QWidget &pane)
    : QObject(&client), m_client(client), m_tabs(tabs), m_pane(pane), m_splitter(new QSplitter(Qt::Vertical, &client)),
      m_paneHeight(defaultOutputPaneHeight)
{
    m_splitter->setObjectName(QStringLiteral("split"));
    m_splitter->addWidget(&editorHost);
    m_splitter->addWidget(&pane);
    // Neither part vanishes under a drag; the minimum heights let the pane be as low as the user
    // likes (a scroll area's own minimum is 70 pixels, more than its design height).
    m_splitter->setChildrenCollapsible(false);
    editorHost.setMinimumHeight(1);
    pane.setMinimumHeight(1);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { m_paneHeight = m_pane.height(); });
}

void ClientLayout::setPaneHeight(int height)
{
    m_paneHeight = std::max(0, height);
    fit();
}

// The pane takes its height when the client leaves room for it and the handle, else what room
// there is; the editor the rest.
void ClientLayout::fit()
{
    const int width = m_client.width();
    const int room = std::max(0, m_client.height() - editorTop);
    m_tabs.resize(width, m_tabs.height());
    m_splitter->setGeometry(0, editorTop, width, room);
    const int parts = std::max(0, room - m_splitter->handleWidth());
    const int pane = std::min(m_paneHeight, parts);
    m_splitter->setSizes({parts - pane, pane});
}
