// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/FileMessagePlace.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

// The head of a message gives a file name and a place, and the name is then looked up in the
// document's folder alone; both steps turn down a name that holds a slash.
std::optional<FileMessagePlace> otherFileMessagePlace(const QString &line)
{
    static const QRegularExpression head(QStringLiteral("^([^/()\\s][^/()]*)\\((\\d{1,9})(?:,(\\d{1,9}))?\\) "));
    const QRegularExpressionMatch match = head.match(line);
    if (!match.hasMatch() || match.captured(1) == QLatin1String("source.pas"))
        return std::nullopt;
    return FileMessagePlace{match.captured(1), match.captured(2).toInt(),
                            match.captured(3).isEmpty() ? 0 : match.captured(3).toInt()};
}

QString fileInDocumentFolder(const QString &documentFolder, const QString &fileName)
{
    if (documentFolder.isEmpty() || fileName.isEmpty() || fileName.contains(QLatin1Char('/'))
        || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return {};
    const QFileInfo file(QDir(documentFolder).filePath(fileName));
    return file.isFile() ? file.absoluteFilePath() : QString();
}
