#include "compiler/ProgramPaths.h"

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

QString programWorkingDirectory(const QString &documentPath, const QString &programFolder)
{
    const QString folder = documentPath.isEmpty() ? QFileInfo(programFolder).absolutePath()
                                                  : QFileInfo(documentPath).absolutePath();
    return QDir::cleanPath(folder);
}
