/*
 * Finds work directories whose owning process is gone and lists the tab texts inside them.
 * Candidates are filtered by name first, then by ownership and by their owner record, and sorted
 * by modification time. Nothing is changed on disk here.
 */
#include "compiler/OrphanWorkDirectories.h"

#include "compiler/WorkDirectory.h"
#include "platform/Platform.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <map>

namespace {

// An owner record is two short lines; anything larger is not one.
constexpr qint64 maxOwnerRecordSize = 8192;

bool isOrphan(const QString &directory, const QString &programFolder)
{
    // Ownership is settled before anything inside the directory is read.
    if (!Platform::isOwnDirectory(directory))
        return false;
    const QFileInfo record(directory + QLatin1Char('/') + QLatin1String(ownerRecordName));
    // The size is checked before readAll(), so a huge file is not loaded into memory.
    if (record.isSymLink() || !record.isFile() || record.size() > maxOwnerRecordSize)
        return false;
    QFile file(record.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The first line identifies the process and the second the program folder. The folder is
    // compared as file-system bytes, so a different spelling of the same folder does not match.
    if (lines.size() < 2 || lines[1] != QFile::encodeName(programFolder))
        return false;
    return !Platform::isProcessRunning(lines[0]);
}

} // namespace

QStringList findOrphanWorkDirectories(const QString &programFolder, const QString &except)
{
    const QString parent = QDir::tempPath();
    if (parent.isEmpty())
        return {};
    static const QRegularExpression name(QStringLiteral("^vornik-.{6}$"));
    const QString own = QFileInfo(except).absoluteFilePath();
    // Sorted by modification time, oldest first; a multimap keeps directories that share the same
    // time.
    std::multimap<QDateTime, QString> byAge;
    const QFileInfoList entries = QDir(parent).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (!name.match(entry.fileName()).hasMatch() || path == own)
            continue;
        if (isOrphan(path, programFolder))
            byAge.emplace(entry.lastModified(), path);
    }
    QStringList orphans;
    for (const auto &[age, path] : byAge)
        orphans << path;
    return orphans;
}

QStringList tabBufferFiles(const QString &workDirectory)
{
    // Leading zeros are refused, so 01.pas does not compete with 1.pas for position 1. Nine digits
    // at most fit an int.
    static const QRegularExpression name(QStringLiteral("^(0|[1-9][0-9]{0,8})\\.pas$"));
    // Numeric keys put 2.pas before 10.pas, which sorting by name would reverse.
    std::map<int, QString> byPosition;
    for (const QFileInfo &entry : QDir(workDirectory).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = name.match(entry.fileName());
        if (match.hasMatch() && !entry.isSymLink())
            byPosition.emplace(match.captured(1).toInt(), entry.absoluteFilePath());
    }
    QStringList files;
    for (const auto &[position, path] : byPosition)
        files << path;
    return files;
}
