// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/DocumentName.h"

#include <QFileInfo>

QString untitledCaption()
{
    return QStringLiteral("Bez tytułu");
}

QString documentShownName(const QString &path)
{
    return path.isEmpty() ? untitledCaption() : QFileInfo(path).fileName();
}
