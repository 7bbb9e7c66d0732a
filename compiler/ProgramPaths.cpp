// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/ProgramPaths.h"

#include "base/DocumentName.h"

#include <QDir>
#include <QFileInfo>

QString executablePathFor(const QString &documentPath, const QString &executableSuffix)
{
    const qsizetype nameStart = documentPath.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = documentPath.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > nameStart;
    const QString executable = documentPath.left(dot) + executableSuffix;
    if (!hasExtension || executable.compare(documentPath, Qt::CaseInsensitive) == 0)
        return documentPath + QLatin1String(".bin");
    return executable;
}

QString programTitleFor(const QString &documentPath)
{
    if (documentPath.isEmpty())
        return untitledCaption();
    const QString name = documentPath.mid(documentPath.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

namespace {

// The folder of `path`, absolute. A path that begins with ":" is a file's, not one of Qt's
// resources, so it is read from the current folder like any other relative path.
QString absoluteFolderOf(const QString &path)
{
    return QFileInfo(path.startsWith(QLatin1Char(':')) ? QStringLiteral("./") + path : path).absolutePath();
}

} // namespace

QString programWorkingDirectory(const QString &documentPath, const QString &programFolder)
{
    return QDir::cleanPath(absoluteFolderOf(documentPath.isEmpty() ? programFolder : documentPath));
}
