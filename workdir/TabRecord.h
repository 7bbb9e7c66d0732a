// SPDX-License-Identifier: GPL-3.0-or-later
// The tab record of a work directory: what each tab position held, so that a later start can
// restore a session that ended without removing its directory, names and order included.
#pragma once

#include "text/DiskFormat.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The most tabs a session holds: their positions run from 0 to 49.
inline constexpr int maxTabs = 50;

struct TabRecordEntry {
    int position = 0;  // 0-based; its buffer file is "<position>.pas"
    QString path;      // the document's path; empty for an untitled one
    // How the document, and so its buffer, lies on disk; none when only the buffer's bytes can
    // tell (a tab whose buffer is moving).
    std::optional<DiskFormat> format;
    bool changed = false;

    bool operator==(const TabRecordEntry &other) const;
};

// The record's bytes: a first line "vornik-tabs 1", then one line a tab, "<position> changed|saved
// <format> <path>", the format "dos852" or "utf8" / "utf8bom" / "cp1250" with "-crlf", "-lf" or "-cr", the
// path's bytes percent-encoded ("-" for an untitled tab), so that any name fits on one line; a
// format that only the buffer tells is "-".
QByteArray tabRecordText(const QList<TabRecordEntry> &tabs);

// The tabs of a record, by position; none when the bytes are not a tab record (a record cut short
// or written by something else), positions out of 0-49 or given twice included.
std::optional<QList<TabRecordEntry>> parseTabRecord(const QByteArray &text);
