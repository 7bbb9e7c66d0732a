#include "tests/support/MainWindowFixture.h"

#include "app/TskinForm.h"

#include <QFile>
#include <QtTest>

QList<QByteArray> commandLineBytes(const QStringList &arguments)
{
    QList<QByteArray> bytes;
    for (const QString &argument : arguments)
        bytes << QFile::encodeName(argument);
    return bytes;
}

TmainForm &MainWindowFixture::start(const QStringList &arguments)
{
    return startWithArgumentBytes(commandLineBytes(arguments));
}

TmainForm &MainWindowFixture::startWithArgumentBytes(const QList<QByteArray> &arguments)
{
    m_window = std::make_unique<TmainForm>(folder.path(), arguments, prompts);
    // As the program's entry does: the appearance dialog after the window, owned by it.
    m_window->setSkinForm(new TskinForm(folder.path(), *m_window->edit(), prompts, m_window.get()));
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qWarning("the main window was not exposed");
    return *m_window;
}

bool MainWindowFixture::close()
{
    return m_window->close();
}
