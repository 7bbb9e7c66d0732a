// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/MainWindowFixture.h"

#include "documents/TabSet.h"

#include <QFile>
#include <QtTest>

// Starts a real main window on the fixture's folder and prompts, and reaches into its tab set for
// tests. Both ways to start end in startWithArgumentBytes(); the other members use m_window and
// need a start before them.
QList<QByteArray> commandLineBytes(const QStringList &arguments)
{
    QList<QByteArray> bytes;
    for (const QString &argument : arguments)
        bytes << QFile::encodeName(argument);
    return bytes;
}

MainWindow &MainWindowFixture::start(const QStringList &arguments)
{
    return startWithArgumentBytes(commandLineBytes(arguments));
}

MainWindow &MainWindowFixture::startWithArgumentBytes(const QList<QByteArray> &arguments)
{
    // On a second start the new window is built before the old one is destroyed.
    m_window = std::make_unique<MainWindow>(folder.path(), arguments, prompts);
    m_window->show();
    // A window that is not exposed only logs a warning; the test goes on.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qWarning("the main window was not exposed");
    return *m_window;
}

bool MainWindowFixture::close()
{
    return m_window->close();
}

void MainWindowFixture::setDocumentBudget(qint64 bytes)
{
    m_window->m_tabSet->setDocumentBudget(bytes);
}

bool MainWindowFixture::keepsDocument(int position) const
{
    return m_window->m_tabSet->keepsDocument(position);
}
