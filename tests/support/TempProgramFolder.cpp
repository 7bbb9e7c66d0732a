// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TempProgramFolder.h"

#include "platform/Platform.h"
#include "workdir/WorkDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

TempProgramFolder::TempProgramFolder()
{
    if (!m_dir.isValid())
        qFatal("cannot create a temporary program folder");
    // The compiler kit and lib/ of the built program folder, shared read-only by every test. lib/
    // is a folder of its own, so that a test can put its own files there.
    const QDir built(QStringLiteral(VORNIK_PROGRAM_DIR));
    for (const QFileInfo &entry : built.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry.fileName() == QLatin1String("config.cfg") || entry.fileName() == QLatin1String("vornik"))
            continue;
        if (entry.fileName() == QLatin1String("lib")) {
            QDir(m_dir.path()).mkdir(QStringLiteral("lib"));
            for (const QFileInfo &inLib : QDir(entry.absoluteFilePath()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
                QFile::link(inLib.absoluteFilePath(), m_dir.filePath(QStringLiteral("lib/") + inLib.fileName()));
            continue;
        }
        QFile::link(entry.absoluteFilePath(), m_dir.filePath(entry.fileName()));
    }
}

namespace {

// The work directories in the temporary folders whose owner record names the program folder and
// whose process has ended.
void removeWorkDirectoriesLeftBy(const QString &programFolder)
{
    const QString folder = QFileInfo(programFolder).canonicalFilePath();
    for (const QString &temporary : Platform::temporaryFolders()) {
        for (const QFileInfo &entry : QDir(temporary).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (entry.isSymLink() || !WorkDirectory::isWorkDirectoryName(entry.fileName()))
                continue;
            QFile record(WorkDirectory::ownerRecordPath(entry.filePath()));
            if (!record.open(QIODevice::ReadOnly))
                continue;
            const QString owner = QFile::decodeName(OwnerRecord::parse(record.readAll()).programFolder);
            if (QFileInfo(owner).canonicalFilePath() != folder)
                continue;
            const Platform::DirectoryLock lock(entry.filePath());
            if (lock.taken())
                Platform::removeDirectoryTree(entry.filePath());
        }
    }
}

} // namespace

TempProgramFolder::~TempProgramFolder()
{
    removeWorkDirectoriesLeftBy(path());
}

QString TempProgramFolder::path() const
{
    return m_dir.path() + QLatin1Char('/');
}

void TempProgramFolder::writeFile(const QString &relative, const QByteArray &bytes) const
{
    QFile file(filePath(relative));
    QDir().mkpath(QFileInfo(file).absolutePath());
    // A linked file of the built program folder is replaced, never written through.
    if (QFileInfo(file).isSymLink())
        QFile::remove(file.fileName());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
}

QByteArray TempProgramFolder::readFile(const QString &relative) const
{
    QFile file(filePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool TempProgramFolder::exists(const QString &relative) const
{
    return QFileInfo::exists(filePath(relative));
}
