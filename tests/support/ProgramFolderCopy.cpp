// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ProgramFolderCopy.h"

#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Recreates a folder tree entry by entry, descending into real folders and ending the process at
// the first entry it cannot reproduce. The names it makes must not exist at the target yet,
// because neither mkdir() nor link() replaces one.
void copyFolder(const QString &from, const QString &to)
{
    const QDir source(from);
    for (const QFileInfo &entry : source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.fileName() == QLatin1String("config.cfg"))
            continue;
        // Tested before isDir(), which follows links: a link to a folder would otherwise be walked
        // and its contents laid out again.
        if (entry.isSymLink()) {
            if (!QFile::link(entry.symLinkTarget(), target))
                qFatal("cannot link %s", qPrintable(target));
        } else if (entry.isDir()) {
            if (!QDir().mkdir(target) || !QFile::setPermissions(target, entry.permissions()))
                qFatal("cannot make %s", qPrintable(target));
            copyFolder(entry.absoluteFilePath(), target);
        } else if (Platform::linkOrCopyFile(entry.absoluteFilePath(), target) != 0) {
            qFatal("cannot copy %s", qPrintable(entry.absoluteFilePath()));
        }
    }
}

} // namespace

void copyBuiltProgramFolder(const QString &folder)
{
    copyFolder(QStringLiteral(VORNIK_PROGRAM_DIR), QDir::cleanPath(folder));
}
