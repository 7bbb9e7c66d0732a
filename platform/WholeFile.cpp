// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WholeFile.h"

#include "base/Error.h"
#include "platform/Platform.h"

#include <QFileInfo>

// Something that is not a regular file (a device) is written in place: renaming over it would
// replace it.
QString writeWholeFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return Platform::writeInPlace(path, bytes);
    return Platform::replaceFileContent(path, bytes);
}

void writeWholeFileOrThrow(const QString &path, const QByteArray &bytes)
{
    if (const QString reason = writeWholeFile(path, bytes); !reason.isEmpty())
        throw Error(QStringLiteral("Cannot create file \"%1\". %2").arg(QFileInfo(path).absoluteFilePath(), reason));
}

QByteArray readWholeFile(const QString &path)
{
    QByteArray bytes;
    if (const QString reason = Platform::readRegularFile(path, bytes); !reason.isEmpty())
        throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(QFileInfo(path).absoluteFilePath(), reason));
    return bytes;
}
