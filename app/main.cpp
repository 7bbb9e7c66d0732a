// Program entry: title, main window, hidden appearance dialog, message loop.
#include "app/PolishTranslations.h"
#include "app/QtPrompts.h"
#include "app/TmainForm.h"
#include "app/TskinForm.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vornik"));
    installPolishTranslations(&app);

    QtPrompts prompts;
    TmainForm mainForm(QCoreApplication::applicationDirPath() + QLatin1Char('/'),
                       QCoreApplication::arguments().mid(1), prompts);
    prompts.setParent(&mainForm);
    TskinForm skinForm(mainForm.programFolder(), *mainForm.edit, prompts, &mainForm);
    mainForm.skinForm = &skinForm;
    mainForm.show();
    return QApplication::exec();
}
