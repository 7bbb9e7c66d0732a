// SPDX-License-Identifier: GPL-3.0-or-later
#include "workdir/OrphanWorkDirectories.h"

#include "workdir/TabRecord.h"
#include "workdir/WorkDirectory.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>

namespace {

// An owner record is two short lines, a tab record 50 lines of a path each; anything larger is
// not one.
constexpr qint64 maxRecordSize = 1 << 20;

// A record's bytes; none when it is missing. `foreign` is set when something stands there that is
// not a regular file of this user, or is too large to be a record.
std::optional<QByteArray> readRecord(const QString &path, bool &foreign)
{
    const QFileInfo record(path);
    if (!record.exists() && !record.isSymLink())
        return std::nullopt;
    QFile file(path);
    if (!Platform::isOwnFile(path) || record.size() > maxRecordSize || !file.open(QIODevice::ReadOnly)) {
        foreign = true;
        return std::nullopt;
    }
    return file.readAll();
}

// Every "<position>.pas" in the directory, by position, whatever it is.
std::map<int, QString> bufferFiles(const QString &directory)
{
    std::map<int, QString> byPosition;
    const QDir dir(directory);
    for (const QString &entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (const std::optional<int> position = WorkDirectory::bufferPosition(entry))
            byPosition.emplace(*position, dir.filePath(entry));
    return byPosition;
}

bool isEmptyDirectory(const QString &path)
{
    return QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Whether the directory's owner record names the program folder. A directory without one that is
// empty belongs to any, once it is a minute old: its instance ended before writing anything,
// while a younger one may be an instance's that has not locked it yet.
bool belongsTo(const QString &directory, const QString &programFolder)
{
    bool foreign = false;
    const std::optional<QByteArray> owner = readRecord(WorkDirectory::ownerRecordPath(directory), foreign);
    if (foreign)
        return false;
    if (!owner)
        return isEmptyDirectory(directory)
               && QFileInfo(directory).lastModified().secsTo(QDateTime::currentDateTime()) > 60;
    return OwnerRecord::parse(*owner).programFolder == QFile::encodeName(programFolder);
}

// Reads a locked orphan's tabs; false when it holds what this user did not put there.
bool readTabs(OrphanWorkDirectory &orphan)
{
    bool foreign = false;
    const std::optional<QByteArray> record = readRecord(WorkDirectory::tabRecordPath(orphan.path), foreign);
    const std::map<int, QString> buffers = bufferFiles(orphan.path);
    for (const auto &[position, buffer] : buffers)
        if (!Platform::isOwnFile(buffer))
            return false;
    if (foreign)
        return false;
    const std::optional<QList<TabRecordEntry>> entries = record ? parseTabRecord(*record) : std::nullopt;
    orphan.hasTabRecord = entries.has_value();
    if (!entries) {
        // Without a record that can be read, names cannot be trusted: every buffer is untitled.
        for (const auto &[position, buffer] : buffers)
            orphan.tabs.append({position, buffer, QString(), std::nullopt, true});
        return true;
    }
    for (const TabRecordEntry &entry : *entries) {
        const auto buffer = buffers.find(entry.position);
        const bool parked = entry.changed && buffer != buffers.end();
        orphan.tabs.append({entry.position, parked ? buffer->second : QString(), entry.path, entry.format, entry.changed});
    }
    return true;
}

} // namespace

bool OrphanWorkDirectory::holdsUnsavedText() const
{
    return std::any_of(tabs.begin(), tabs.end(), [](const LostTab &tab) { return tab.changed && !tab.buffer.isEmpty(); });
}

std::vector<OrphanWorkDirectory> findOrphanWorkDirectories(const QString &programFolder, const QString &except)
{
    const QString own = except.isEmpty() ? QString() : QFileInfo(except).absoluteFilePath();
    std::multimap<QDateTime, OrphanWorkDirectory> byAge;
    for (const QString &parent : Platform::temporaryFolders()) {
        const QFileInfoList entries = QDir(parent).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QFileInfo &entry : entries) {
            const QString path = entry.absoluteFilePath();
            if (!WorkDirectory::isWorkDirectoryName(entry.fileName()) || path == own || !Platform::isPrivateDirectory(path))
                continue;
            // The record first: another program folder's directories are not even locked, so that
            // this start never keeps that folder's own start from its orphans.
            if (!belongsTo(path, programFolder))
                continue;
            OrphanWorkDirectory orphan{path, Platform::DirectoryLock(path), false, {}};
            // Held: its instance runs. Unknown: it cannot be told, so it is left alone. Read again
            // once locked: until then its instance may have been writing it.
            if (!orphan.lock.taken() || !belongsTo(path, programFolder) || !readTabs(orphan))
                continue;
            byAge.emplace(entry.lastModified(), std::move(orphan));
        }
    }
    std::vector<OrphanWorkDirectory> orphans;
    for (auto &[age, orphan] : byAge)
        orphans.push_back(std::move(orphan));
    return orphans;
}
