// SPDX-License-Identifier: GPL-3.0-or-later
// What a document's file held when its tab last read or wrote it, so that a save or the window's
// activation can tell another program's change, and a symbolic link swapped in since.
#pragma once

#include "platform/Platform.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class DiskVersion {
public:
    // None known: an untitled document, a text recovered without its file's.
    DiskVersion() = default;
    // The bytes read from or written to path, which stood there as `stamp` tells.
    DiskVersion(const QString &path, const Platform::FileStamp &stamp, QByteArrayView bytes);

    // Whether this is what the file at path held; none is of any path.
    bool isOf(const QString &path) const { return m_known && path == m_path; }
    // Whether the file holds other bytes now: a new time or a new file with the same bytes is no
    // change (and is taken as the version from then on). A file gone, or what cannot be read as
    // one (a folder in its place), is none either: a save makes it again or says what stops it.
    bool changedOnDisk();
    // Whether the path is a symbolic link now that was not there, or was another, when this
    // version was read or written.
    bool linkSwappedIn() const;
    // Whether the change now on disk was told once already (toldChange), so that it is not asked
    // again.
    bool toldOf() const;
    void toldChange();

private:
    bool m_known = false;
    QString m_path;
    Platform::FileStamp m_stamp;
    Platform::FileStamp m_told;
    size_t m_digest = 0;
};
