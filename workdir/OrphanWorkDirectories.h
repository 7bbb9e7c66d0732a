// SPDX-License-Identifier: GPL-3.0-or-later
// Work directories that an instance left behind when it ended without removing them (a crash, a
// killed process, a lost display): they hold the parked text of its tabs and its tab record.
#pragma once

#include "platform/Platform.h"
#include "text/DiskFormat.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

// One tab of the session that an orphan was left by, as far as a later start can restore it.
struct LostTab {
    int position = 0;
    QString buffer;                   // its parked text, a file of this user; empty when none
    QString path;                     // its document; empty when untitled
    std::optional<DiskFormat> format; // none for a directory without a tab record: the buffer's bytes tell
    bool changed = false;
};

// A work directory of this program folder whose instance has ended, held locked by this instance
// for as long as the object lives, so that no other start takes it meanwhile.
struct OrphanWorkDirectory {
    QString path;
    Platform::DirectoryLock lock;
    bool hasTabRecord = false;
    QList<LostTab> tabs; // in the order of the lost session's strip

    // Whether any tab holds text that was not saved: a changed tab with its parked text.
    bool holdsUnsavedText() const;
};

// The orphans for a program folder, oldest first: directories in any of
// Platform::temporaryFolders() named "vornik-" and six characters, private to this user (mode
// 0700, not links), whose lock this instance could take (no running instance holds it), whose
// owner record names this program folder, and whose records and buffers are all regular files of
// this user. A directory with another user's file in it, or whose lock cannot be checked, is
// never listed, nor is `except` (this instance's own directory). An empty directory without an
// owner record, a minute old (its instance ended before writing one), is listed without tabs.
//
// The tabs come from the tab record: a changed tab with its buffer when the buffer is there; an
// unchanged tab, or a changed one whose text was never parked, by its document alone. A
// directory without a tab record (an older instance's) gives each buffer as an untitled, changed
// tab.
std::vector<OrphanWorkDirectory> findOrphanWorkDirectories(const QString &programFolder, const QString &except);
