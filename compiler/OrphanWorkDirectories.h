// Work directories that an instance left behind when it ended without removing them (a crash, a
// killed process, a lost display): they hold the parked text of its tabs.
#pragma once

#include <QString>
#include <QStringList>

// The orphans for a program folder, oldest first: directories of the system temporary folder named
// "vornik-" and six characters, belonging to this user, not links, whose owner record names this
// program folder and a process that no longer runs. A directory without a readable owner record,
// another user's, or one whose process still runs is never listed. `except` (this instance's own
// directory) is never listed either.
QStringList findOrphanWorkDirectories(const QString &programFolder, const QString &except);

// The tab buffer files of a work directory ("<position>.pas", regular files only), by position.
QStringList tabBufferFiles(const QString &workDirectory);
