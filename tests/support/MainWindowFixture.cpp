#include "tests/support/MainWindowFixture.h"

#include <QtTest>

TmainForm &MainWindowFixture::start(const QStringList &arguments)
{
    m_window = std::make_unique<TmainForm>(folder.path(), arguments, prompts);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qWarning("the main window was not exposed");
    return *m_window;
}

bool MainWindowFixture::close()
{
    return m_window->close();
}
