#include "compiler/DeleteDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void DeleteDirectory(const QString &parent, const QString &name)
{
    if (name.isEmpty())
        return;
    const QString dir = parent + name;
    // QDir::System lists broken links too; NoDotAndDotDot keeps "." and ".." out of the walk.
    const QFileInfoList entries = QDir(dir).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        // isDir() follows links, so a link is told apart first.
        if (!entry.isSymLink() && entry.isDir())
            DeleteDirectory(parent, name + QLatin1Char('/') + entry.fileName());
        else
            QFile::remove(dir + QLatin1Char('/') + entry.fileName());
    }
    QDir().rmdir(dir);
}
