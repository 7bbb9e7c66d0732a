// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PolishTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// Loads the Polish qtbase catalogue from Qt's own translations folder and installs it on the
// application; a translator that fails to load is deleted at once, not left to owner.
bool installPolishTranslations(QObject *owner)
{
    auto *translator = new QTranslator(owner);
    if (!translator->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
