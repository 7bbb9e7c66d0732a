// SPDX-License-Identifier: GPL-3.0-or-later
// The documents of up to 50 tabs that share one editor, by 0-based tab position.
#pragma once

#include "documents/DiskVersion.h"
#include "text/DiskFormat.h"
#include "workdir/TabRecord.h"

#include <QList>
#include <QString>
#include <array>

// One tab of the strip and its document.
struct Tab {
    QString fileName; // the document; empty when untitled
    bool changed = false;
    // Whether the save point of the tab's editor document stands for its saved text, so that a
    // change undone back to it leaves the tab unchanged: not for a text recovered or read back
    // from its buffer with unsaved changes.
    bool unchangedAtSavePoint = true;
    // How the document lies on disk; the tab's buffer file is written the same way.
    DiskFormat format;
    // Whether the tab has been parked: its buffer file must then be there.
    bool parked = false;
    // The lines of its breakpoints (1-based) while its text is parked; the editor holds those of
    // the active tab.
    QList<int> breakpoints;
    // A debugging session's marks: whether the tab holds the program being debugged, and the line
    // where the program stands in it (0: it stands elsewhere).
    bool debugged = false;
    int stopLine = 0;
    // Whether its buffer file holds its text as it is now: a park then writes nothing.
    bool bufferCurrent = false;
    // What its document's file held when the tab last read or saved it.
    DiskVersion disk;
};

struct DocumentState {
    QString currentFileName; // the document in the editor; empty when untitled
    std::array<Tab, maxTabs> tabs{};

    // The tab's document and changed flag, by the names the program gives them.
    const QString &tabFileNames(int position) const { return tabs[position].fileName; }
    bool isTabModified(int position) const { return tabs[position].changed; }
};
