// Program entry: title, main window, hidden appearance dialog, message loop.
#include "app/QtPrompts.h"
#include "app/TmainForm.h"
#include "app/TskinForm.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vornik"));
    // Qt's own dialogs and buttons speak Polish ("Tak", "Nie", "Anuluj").
    QTranslator qtPolish;
    if (qtPolish.load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtPolish);

    QtPrompts prompts;
    TmainForm mainForm(QCoreApplication::applicationDirPath() + QLatin1Char('/'),
                       QCoreApplication::arguments().mid(1), prompts);
    prompts.setParent(&mainForm);
    TskinForm skinForm(&mainForm);
    mainForm.show();
    return QApplication::exec();
}
