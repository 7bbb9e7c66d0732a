// Program entry: title, icon, main window, hidden appearance dialog, message loop.
#include "app/ApplicationIcon.h"
#include "app/PolishTranslations.h"
#include "app/QtPrompts.h"
#include "app/TmainForm.h"
#include "app/TskinForm.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vornik"));
    QApplication::setWindowIcon(applicationIcon());
    // Ties the windows to the installed desktop entry (its icon and name in a Wayland session).
    QGuiApplication::setDesktopFileName(QStringLiteral("vornik"));
    installPolishTranslations(&app);

    QtPrompts prompts;
    TmainForm mainForm(QCoreApplication::applicationDirPath() + QLatin1Char('/'),
                       QCoreApplication::arguments().mid(1), prompts);
    prompts.setParent(&mainForm);
    TskinForm skinForm(&mainForm);
    mainForm.show();
    return QApplication::exec();
}
