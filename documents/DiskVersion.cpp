// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/DiskVersion.h"

#include <QHashFunctions>

namespace {

// A fast hash, not a cryptographic one: it tells another program's change from a new time on
// the same bytes, and a digest of a big file must not slow its opening (SHA-256 took as long as
// showing the text).
size_t digestOf(QByteArrayView bytes)
{
    return qHashBits(bytes.data(), size_t(bytes.size()), 0);
}

} // namespace

DiskVersion::DiskVersion(const QString &path, const Platform::FileStamp &stamp, QByteArrayView bytes)
    : m_known(true), m_path(path), m_stamp(stamp), m_digest(digestOf(bytes))
{
}

bool DiskVersion::changedOnDisk()
{
    if (!m_known)
        return false;
    const Platform::FileStamp now = Platform::fileStamp(m_path);
    if (!now.exists || now.sameFile(m_stamp))
        return false;
    // What is no regular file now (a folder in its place) has no version to read: the save says
    // what stops it.
    QByteArray bytes;
    if (!Platform::readRegularFile(m_path, bytes).isEmpty())
        return false;
    if (digestOf(bytes) != m_digest)
        return true;
    m_stamp = now;
    return false;
}

bool DiskVersion::linkSwappedIn() const
{
    if (!m_known)
        return false;
    const Platform::FileStamp now = Platform::fileStamp(m_path);
    return now.link && !now.sameLink(m_stamp);
}

bool DiskVersion::toldOf() const
{
    return m_told.exists && Platform::fileStamp(m_path).sameFile(m_told);
}

void DiskVersion::toldChange()
{
    m_told = Platform::fileStamp(m_path);
}
