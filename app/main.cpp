// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: title, icon, main window, message loop; or the run terminal's wait mode.
#include "app/ApplicationIcon.h"
#include "app/PolishTranslations.h"
#include "app/QtPrompts.h"
#include "app/MainWindow.h"
#include "editor/Editor.h"
#include "terminal/DebugTerminalMode.h"
#include "terminal/RunAndWait.h"

#include <QApplication>
#include <Qsci/qsciscintilla.h>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    // The run command's terminal starts Vornik again to run the program and hold the window; no
    // window opens and no argument is taken for a document.
    if (argc > 1 && std::strcmp(argv[1], "--run-and-wait") == 0) {
        const bool reported = argc == 5 && std::strcmp(argv[3], "--report") == 0;
        if (argc != 3 && !reported) {
            std::fputs("Użycie: vornik --run-and-wait <program> [--report <plik>]\n", stderr);
            return 2;
        }
        return runAndWait(argv[2], reported ? argv[4] : nullptr);
    }
    // The same terminal for a program that the debugger starts on a terminal of its own.
    if (argc > 1 && std::strcmp(argv[1], "--debug-terminal") == 0) {
        if (argc != 3 && argc != 4) {
            std::fputs("Użycie: vornik --debug-terminal <plik> [<proces Vornika>]\n", stderr);
            return 2;
        }
        return debugTerminal(argv[2], argc == 4 ? QByteArray(argv[3]).toLongLong() : 0);
    }

    // Every argument is a document: the toolkit is given none to take as an option of its own,
    // so that a file named "-reverse" or "-style" opens like any other. Its bytes are kept as
    // they came, since a name need not be valid text.
    QList<QByteArray> documents;
    for (int i = 1; i < argc; ++i)
        documents << QByteArray(argv[i]);
    int toolkitArgumentCount = 1;
    QApplication app(toolkitArgumentCount, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vornik"));
    QApplication::setWindowIcon(applicationIcon());
    // Ties the windows to the installed desktop entry (its icon and name in a Wayland session).
    QGuiApplication::setDesktopFileName(QStringLiteral("vornik"));
    installPolishTranslations(&app);

    QtPrompts prompts;
    MainWindow mainForm(QCoreApplication::applicationDirPath() + QLatin1Char('/'),
                       documents, prompts);
    prompts.setParent(&mainForm);
    prompts.setFocusAfterDialogs(mainForm.editor()->widget());
    mainForm.show();
    return QApplication::exec();
}
