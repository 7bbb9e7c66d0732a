// The documents of up to 50 tabs that share one editor, by 0-based tab position.
#pragma once

#include "text/DiskFormat.h"
#include "workdir/TabRecord.h"

#include <QString>
#include <array>

struct DocumentState {
    QString CurrentFileName;                      // the document in the editor; empty when untitled
    std::array<QString, maxTabs> TabFileNames;
    std::array<bool, maxTabs> TabModified{};
    // How each tab's document lies on disk; its buffer file is written the same way.
    std::array<DiskFormat, maxTabs> TabFormats{};
};
