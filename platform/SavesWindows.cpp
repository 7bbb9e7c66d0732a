// SPDX-License-Identifier: GPL-3.0-or-later
// Saves on Windows: ReplaceFileW keeps what the file had beyond its content (its access list,
// attributes, creation time, streams); a file with several names, or in a folder that takes no
// new file, is written in place, its room reserved first.
#include "platform/Platform.h"

#include "platform/HandleWindows.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRandomGenerator>

#include <vector>

using namespace WindowsPlatform;

namespace {

bool isLink(const QString &path)
{
    const DWORD attributes = ::GetFileAttributesW(widePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// The file that a save writes: path, or where its links lead; empty when they lead nowhere.
QString saveTarget(const QString &path)
{
    if (!isLink(path))
        return QFileInfo(path).absoluteFilePath();
    const Handle file = openPath(path, FILE_READ_ATTRIBUTES);
    if (!file)
        return {};
    wchar_t buffer[32768];
    const DWORD length = ::GetFinalPathNameByHandleW(file.get(), buffer, DWORD(std::size(buffer)), FILE_NAME_NORMALIZED);
    if (length == 0 || length >= std::size(buffer))
        return {};
    QString target = QString::fromWCharArray(buffer, int(length));
    if (target.startsWith(QLatin1String("\\\\?\\UNC\\")))
        target = QLatin1String("\\\\") + target.mid(8);
    else if (target.startsWith(QLatin1String("\\\\?\\")))
        target = target.mid(4);
    return QDir::fromNativeSeparators(target);
}

// ".<name>.vornik-": the start of the hidden copies that saves of the file write beside it.
QString asidePrefix(const QString &name)
{
    return QLatin1Char('.') + name.left(255 - 1 - 8 - 6) + QLatin1String(".vornik-");
}

// A running save holds its copy open without letting it be deleted: what can be deleted is a
// killed save's.
void removeLeftoverCopies(const QString &folder, const QString &prefix)
{
    const QStringList leftovers = QDir(folder).entryList({prefix + QLatin1String("??????")},
                                                          QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : leftovers)
        ::DeleteFileW(widePath(folder + QLatin1Char('/') + name).c_str());
}

Handle createAsideCopy(const QString &folder, const QString &prefix, QString &asidePath)
{
    static const char symbols[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = prefix;
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(symbols[QRandomGenerator::global()->bounded(int(sizeof symbols) - 1)]);
        asidePath = folder + QLatin1Char('/') + name;
        Handle file(::CreateFileW(widePath(asidePath).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_HIDDEN, nullptr));
        if (file || ::GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return {};
}

int writeAllAndFlush(HANDLE file, const QByteArray &bytes)
{
    if (const int failure = writeAll(file, bytes.constData(), bytes.size()); failure != 0)
        return failure;
    return ::FlushFileBuffers(file) ? 0 : lastErrno();
}

struct InPlaceResult {
    int error = 0;
    bool touched = false; // whether the old content was already partly overwritten
};

// Writes bytes over the file, its room reserved first so that a full disk fails before a byte of
// the old content changes.
InPlaceResult overwriteInPlace(const QString &path, const QByteArray &bytes)
{
    const Handle file(::CreateFileW(widePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file)
        return {lastErrno(), false};
    LARGE_INTEGER size {}, end {};
    if (!::GetFileSizeEx(file.get(), &size))
        return {lastErrno(), false};
    if (bytes.size() > size.QuadPart) {
        end.QuadPart = bytes.size();
        if (!::SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) || !::SetEndOfFile(file.get()))
            return {lastErrno(), false};
    }
    LARGE_INTEGER start {};
    ::SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN);
    int error = writeAll(file.get(), bytes.constData(), bytes.size());
    end.QuadPart = bytes.size();
    if (error == 0 && (!::SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) || !::SetEndOfFile(file.get())))
        error = lastErrno();
    if (error == 0 && !::FlushFileBuffers(file.get()))
        error = lastErrno();
    return {error, true};
}

} // namespace

namespace Platform {

FileStamp fileStamp(const QString &path)
{
    FileStamp stamp;
    if (isLink(path)) {
        stamp.link = true;
        const Handle link = openPath(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
        BY_HANDLE_FILE_INFORMATION info {};
        if (link && ::GetFileInformationByHandle(link.get(), &info)) {
            stamp.linkDevice = info.dwVolumeSerialNumber;
            stamp.linkInode = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        }
        stamp.linkTarget = QFileInfo(path).symLinkTarget().toUtf8();
    }
    const Handle file = openPath(path, FILE_READ_ATTRIBUTES);
    BY_HANDLE_FILE_INFORMATION info {};
    if (file && ::GetFileInformationByHandle(file.get(), &info)) {
        stamp.exists = true;
        stamp.device = info.dwVolumeSerialNumber;
        stamp.inode = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        stamp.size = qint64((quint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
        const quint64 ticks = (quint64(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
        stamp.modifiedNs = qint64(ticks * 100);
    }
    return stamp;
}

// Windows has no folders where anyone may put a link that others follow (a symbolic link needs
// a privilege to make): only a link that leads nowhere is a risk.
LinkRisk linkRisk(const QString &path)
{
    if (!isLink(path))
        return LinkRisk::None;
    return openPath(path, FILE_READ_ATTRIBUTES) ? LinkRisk::None : LinkRisk::Dangling;
}

QString replaceFileContent(const QString &path, const QByteArray &bytes)
{
    if (linkRisk(path) == LinkRisk::Dangling)
        return systemReason(ENOENT);
    const QString target = saveTarget(path);
    if (target.isEmpty())
        return systemReason(ELOOP);
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    const DWORD attributes = ::GetFileAttributesW(widePath(target).c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && ::GetLastError() != ERROR_FILE_NOT_FOUND)
        return systemReason(lastErrno());
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return systemReason(EISDIR);
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY))
        return systemReason(EACCES);
    bool inPlace = false;
    if (exists) {
        const Handle file = openPath(target, FILE_READ_ATTRIBUTES);
        BY_HANDLE_FILE_INFORMATION info {};
        if (!file || !::GetFileInformationByHandle(file.get(), &info))
            return systemReason(lastErrno());
        if (::GetFileType(file.get()) != FILE_TYPE_DISK)
            return systemReason(ENOTSUP);
        // Replacing would part the names.
        inPlace = info.nNumberOfLinks > 1;
    }

    const QString prefix = asidePrefix(targetInfo.fileName());
    removeLeftoverCopies(folder, prefix);
    QString asidePath;
    Handle aside = createAsideCopy(folder, prefix, asidePath);
    if (!aside) {
        const int code = lastErrno();
        // A folder that takes no new file: the file alone can be written.
        if (exists && code == EACCES)
            return [&] { const int e = overwriteInPlace(target, bytes).error; return e == 0 ? QString() : systemReason(e); }();
        return systemReason(code);
    }
    int failure = writeAllAndFlush(aside.get(), bytes);
    aside.reset();
    bool keepAside = false;
    if (failure == 0 && !inPlace) {
        if (!exists) {
            ::SetFileAttributesW(widePath(asidePath).c_str(), FILE_ATTRIBUTE_NORMAL);
            if (::MoveFileExW(widePath(asidePath).c_str(), widePath(target).c_str(), MOVEFILE_WRITE_THROUGH))
                asidePath.clear();
            else
                failure = lastErrno();
        } else if (::ReplaceFileW(widePath(target).c_str(), widePath(asidePath).c_str(), nullptr,
                                  REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr)) {
            asidePath.clear();
        } else if (::GetLastError() == ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
            // The old file is gone and the new one kept its own name: it takes the file's.
            if (::MoveFileExW(widePath(asidePath).c_str(), widePath(target).c_str(), MOVEFILE_WRITE_THROUGH))
                asidePath.clear();
            else
                failure = lastErrno(), keepAside = true;
        } else {
            // A file open elsewhere without leave to be replaced, a file system without the call:
            // it can still be written where it is.
            inPlace = true;
        }
    }
    if (failure == 0 && inPlace) {
        const InPlaceResult result = overwriteInPlace(target, bytes);
        failure = result.error;
        keepAside = result.touched && failure != 0;
    }
    if (!asidePath.isEmpty() && !keepAside)
        ::DeleteFileW(widePath(asidePath).c_str());
    return failure == 0 ? QString() : systemReason(failure);
}

// A named mutex per file, in place of a lock on the file: a handle kept open on the file would
// stop the rename that replaces it. Windows gives an abandoned mutex to the next waiter.
FileLock::FileLock(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return;
    // As the lock's users expect: a missing file is created empty (a link that leads nowhere is
    // not followed to make its target).
    if (!info.exists() && !isLink(path))
        Handle(::CreateFileW(widePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, CREATE_NEW, 0, nullptr));
    const QByteArray key = QCryptographicHash::hash(QDir::cleanPath(info.absoluteFilePath()).toLower().toUtf8(),
                                                    QCryptographicHash::Sha1).toHex();
    const std::wstring name = (QStringLiteral("Local\\vornik-file-") + QString::fromLatin1(key)).toStdWString();
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name.c_str());
    if (!mutex)
        return;
    const DWORD waited = ::WaitForSingleObject(mutex, INFINITE);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        ::CloseHandle(mutex);
        return;
    }
    m_fd = int(reinterpret_cast<intptr_t>(mutex));
}

FileLock::~FileLock()
{
    if (m_fd >= 0) {
        const HANDLE mutex = reinterpret_cast<HANDLE>(intptr_t(m_fd));
        ::ReleaseMutex(mutex);
        ::CloseHandle(mutex);
    }
}

} // namespace Platform
