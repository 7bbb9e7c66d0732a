// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up floor: a bare Qt window holding a menu bar, a tab bar and one QsciScintilla with
// the focus, nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTabBar>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    for (const char *menu : {"Plik", "Edycja", "Kompilacja", "Opcje"})
        window.menuBar()->addMenu(QString::fromLatin1(menu))->addAction(QStringLiteral("Nowy"));
    auto *client = new QWidget(&window);
    auto *layout = new QVBoxLayout(client);
    auto *tabs = new QTabBar(client);
    tabs->addTab(QStringLiteral("Bez tytułu"));
    auto *edit = new QsciScintilla(client);
    layout->addWidget(tabs);
    layout->addWidget(edit);
    window.setCentralWidget(client);
    window.resize(808, 654);
    window.show();
    edit->setFocus();
    return QApplication::exec();
}
