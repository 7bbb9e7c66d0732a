// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Platform.h"

#include "base/Error.h"
#include "platform/WriteAllLinux.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// Empties the directory open as fd, deepest entries first, and closes fd.
void emptyDirectory(int fd)
{
    DIR *dir = fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    // All names first: removing entries while reading the directory may skip some.
    std::vector<QByteArray> names;
    while (const dirent *entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    for (const QByteArray &name : names) {
        // O_NOFOLLOW: a link, to a directory too, does not open here and is unlinked as a link.
        const int child = openat(dirfd(dir), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child >= 0) {
            emptyDirectory(child);
            unlinkat(dirfd(dir), name.constData(), AT_REMOVEDIR);
        } else {
            unlinkat(dirfd(dir), name.constData(), 0);
        }
    }
    closedir(dir);
}

// The fields after the command name of /proc/<pid>/stat; empty when there is no such process.
QList<QByteArray> processStatFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    // The command name stands in parentheses and may itself hold blanks and parentheses.
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return {};
    return line.mid(nameEnd + 2).trimmed().split(' ');
}

QByteArray bootIdentity()
{
    QFile boot(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    return boot.open(QIODevice::ReadOnly) ? boot.readAll().trimmed() : QByteArray("unknown-boot");
}

constexpr int terminationRequests[] = {SIGTERM, SIGHUP, SIGINT};
int requestPipe[2] = {-1, -1};
std::function<void(int)> terminationHandler;
std::function<void()> abruptExitWork;

// Signal context: only the pipe is written; the event loop reads it.
void onTerminationRequest(int request)
{
    const int saved = errno;
    const auto byte = char(request);
    [[maybe_unused]] const ssize_t ignored = ::write(requestPipe[1], &byte, 1);
    errno = saved;
}

void readTerminationRequests()
{
    char requests[16];
    const ssize_t count = ::read(requestPipe[0], requests, sizeof requests);
    for (ssize_t i = 0; i < count; ++i)
        if (terminationHandler)
            terminationHandler(requests[i]);
}

void runAbruptExitWork()
{
    if (const std::function<void()> work = std::exchange(abruptExitWork, nullptr))
        work();
}

// Writes all of bytes to fd, flushes them to the disk when asked, and closes it; returns 0, or
// the errno of the first failure. Errors of delayed writes (a full disk over the network, a
// quota) surface at the flush or the close.
int writeAllAndClose(int fd, const QByteArray &bytes, bool syncToDisk)
{
    int failure = writeAll(fd, bytes.constData(), bytes.size());
    if (failure == 0 && syncToDisk && ::fdatasync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    return failure;
}

// Takes the status of the file open as fd; returns 0 for a regular file, or the errno value that
// refuses anything else: fstat's own, EISDIR for a folder, ENOTSUP for a FIFO, a device or a socket.
int regularFileStatus(int fd, struct stat &status)
{
    if (::fstat(fd, &status) != 0)
        return errno;
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    return S_ISREG(status.st_mode) ? 0 : ENOTSUP;
}

// Copies what is left of in to out; returns 0 or the errno of the failure.
int copyContents(int in, int out, off_t size)
{
    while (size > 0) {
        const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, size_t(size), 0);
        if (copied > 0) {
            size -= copied;
            continue;
        }
        if (copied == 0)
            return EIO; // the source ended early
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL)
            return errno;
        // A kernel or file system that cannot: plain reads and writes.
        char block[65536];
        const ssize_t got = ::read(in, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : EIO;
        if (const int failure = writeAll(out, block, got); failure != 0)
            return failure;
        size -= got;
    }
    return 0;
}

} // namespace

namespace Platform {

QString systemReason(int errorCode)
{
    return QString::fromLocal8Bit(std::strerror(errorCode));
}

QString executableSuffix()
{
    return {};
}

QString ioErrorText(int errorCode)
{
    switch (errorCode) {
    case ENOENT:
        return QStringLiteral("File not found");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("File access denied");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Too many open files");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Disk full");
    case ENAMETOOLONG:
        return QStringLiteral("Invalid filename");
    default:
        return QStringLiteral("I/O error %1").arg(errorCode);
    }
}

QString compilerDriverName()
{
    return QStringLiteral("fpc");
}

QString nativeCompilerName()
{
#if defined(__x86_64__)
    return QStringLiteral("ppcx64");
#elif defined(__i386__)
    return QStringLiteral("ppc386");
#else
#error "No Free Pascal native compiler is known for this processor"
#endif
}

QString threadSupportUnitName()
{
    // lib/vornikthreads.pas: a name no student's program uses, for it can no longer be declared.
    return QStringLiteral("vornikthreads");
}

QString cRuntimeFolder()
{
    return QStringLiteral(VORNIK_C_RUNTIME_FOLDER);
}

QStringList temporaryFolders()
{
    QStringList folders;
    const auto add = [&folders](const QString &folder) {
        if (!folder.isEmpty() && !folders.contains(QDir::cleanPath(folder)))
            folders << QDir::cleanPath(folder);
    };
    add(qEnvironmentVariable("TMPDIR"));
    add(QStringLiteral("/tmp"));
    add(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
    return folders;
}

QString createPrivateDirectory(const QString &parent, const QString &namePrefix, int &errorCode)
{
    // A relative template would make the directory in the current folder.
    if (!QDir::isAbsolutePath(parent)) {
        errorCode = EINVAL;
        return {};
    }
    QByteArray path = QFile::encodeName(parent + QLatin1Char('/') + namePrefix + QLatin1String("XXXXXX"));
    if (!mkdtemp(path.data())) { // mode 0700
        errorCode = errno;
        return {};
    }
    errorCode = 0;
    return QFile::decodeName(path);
}

QString readRegularFile(const QString &path, QByteArray &bytes)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    struct stat status {};
    if (const int refusal = regularFileStatus(fd, status); refusal != 0) {
        ::close(fd);
        return systemReason(refusal);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file.errorString();
    }
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError ? QString() : file.errorString();
}

QString writeInPlace(const QString &path, const QByteArray &bytes)
{
    // O_NONBLOCK: opening a FIFO for writing would otherwise wait for a reader.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const int failure = writeAllAndClose(fd, bytes, false);
    return failure == 0 ? QString() : systemReason(failure);
}

void removeDirectoryTree(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    emptyDirectory(fd);
    ::rmdir(name.constData());
}

int regularFileReadError(const QString &path)
{
    // O_NONBLOCK: a FIFO would otherwise wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat status {};
    const int refusal = regularFileStatus(fd, status);
    ::close(fd);
    return refusal;
}

int linkOrCopyFile(const QString &source, const QString &target)
{
    const QByteArray from = QFile::encodeName(source), to = QFile::encodeName(target);
    if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    // Another file system (EXDEV), or a file of another owner under protected hard links (EPERM).
    // O_NONBLOCK: a FIFO would otherwise wait for a writer.
    const int in = ::open(from.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat status {};
    int failure = regularFileStatus(in, status);
    const int out = failure != 0 ? -1
                                 : ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 0777);
    if (failure == 0 && out < 0)
        failure = errno;
    if (out >= 0) {
        failure = copyContents(in, out, status.st_size);
        if (::close(out) != 0 && failure == 0)
            failure = errno;
        if (failure != 0)
            ::unlink(to.constData());
    }
    ::close(in);
    return failure;
}

int replaceFile(const QString &path, const QByteArray &bytes, bool syncToDisk)
{
    const QFileInfo target(path);
    QByteArray temporary = QFile::encodeName(target.path() + QLatin1String("/.") + target.fileName() + QLatin1String(".XXXXXX"));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // mode 0600
    if (fd < 0)
        return errno;
    int failure = writeAllAndClose(fd, bytes, syncToDisk);
    if (failure == 0 && ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(temporary.constData());
        return failure;
    }
    // The new name itself survives a power cut only once the folder is on the disk too.
    if (syncToDisk) {
        const int folder = ::open(QFile::encodeName(target.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    return 0;
}

int syncFile(const QString &path)
{
    // O_NONBLOCK: a FIFO would otherwise wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int failure = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return failure;
}

QByteArray processIdentity(qint64 pid)
{
    // Field 22 of the stat line, the start time after boot, is the 20th after the command name.
    const QList<QByteArray> fields = processStatFields(pid);
    if (fields.size() < 20 || fields[0] == "Z" || fields[0] == "X")
        return {};
    return bootIdentity() + ' ' + QByteArray::number(pid) + ' ' + fields[19];
}

QByteArray currentProcessIdentity()
{
    return processIdentity(::getpid());
}

DirectoryLock::DirectoryLock(const QString &path)
{
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0) {
        m_errorCode = errno;
        return;
    }
    // flock, not fcntl: its lock belongs to this open of the directory, so that a second open
    // in this same process finds it held as well.
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        m_errorCode = errno;
        m_state = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unknown;
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_state = State::Taken;
}

DirectoryLock::~DirectoryLock()
{
    release();
}

DirectoryLock::DirectoryLock(DirectoryLock &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_state(std::exchange(other.m_state, State::Unknown)),
      m_errorCode(other.m_errorCode)
{
}

DirectoryLock &DirectoryLock::operator=(DirectoryLock &&other) noexcept
{
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_state = std::exchange(other.m_state, State::Unknown);
        m_errorCode = other.m_errorCode;
    }
    return *this;
}

void DirectoryLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_state == State::Taken)
        m_state = State::Unknown;
}

bool DirectoryLock::isAt(const QString &path) const
{
    struct stat locked {}, named {};
    if (m_fd < 0 || ::fstat(m_fd, &locked) != 0 || locked.st_nlink == 0)
        return false;
    return ::lstat(QFile::encodeName(path).constData(), &named) == 0 && named.st_dev == locked.st_dev
        && named.st_ino == locked.st_ino;
}

bool isPrivateDirectory(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
           && status.st_uid == ::getuid() && (status.st_mode & 07777) == 0700;
}

bool isOwnFile(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode)
           && status.st_uid == ::getuid();
}

bool canCreateFilesIn(const QString &path)
{
    // The effective IDs, as a write would meet them: root passes every mode, but not a read-only
    // mount.
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

void setTerminationHandler(std::function<void(int)> handler)
{
    terminationHandler = std::move(handler);
    if (requestPipe[0] < 0 && terminationHandler) {
        if (::pipe2(requestPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            throw Error(ioErrorText(errno));
        auto *notifier = new QSocketNotifier(requestPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { readTerminationRequests(); });
    }
    struct sigaction action {};
    action.sa_handler = terminationHandler ? onTerminationRequest : SIG_DFL;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int request : terminationRequests)
        ::sigaction(request, &action, nullptr);
}

void endByTerminationRequest(int request)
{
    std::signal(request, SIG_DFL);
    std::raise(request);
    std::_Exit(128 + request);
}

void setAbruptExitHandler(std::function<void()> work)
{
    static const bool registered = std::atexit(runAbruptExitWork) == 0;
    Q_UNUSED(registered);
    abruptExitWork = std::move(work);
}

QString createHardLink(const QString &existingPath, const QString &linkPath)
{
    if (::link(QFile::encodeName(existingPath).constData(), QFile::encodeName(linkPath).constData()) != 0)
        return systemReason(errno);
    return {};
}

} // namespace Platform

namespace {

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The file a save writes: path, or the end of its chain of symbolic links; empty for a loop.
QString saveTarget(const QString &path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < 40 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? QString() : file.absoluteFilePath();
}

// ".<name>.vornik-": the start of the hidden copies a save of the file called name writes beside
// it, followed by six random letters or digits; the name is cut to keep within a name's 255 bytes.
QByteArray asidePrefix(const QByteArray &name)
{
    return '.' + name.left(255 - 1 - 8 - 6) + ".vornik-";
}

bool isAsideName(const QByteArray &candidate, const QByteArray &prefix)
{
    if (candidate.size() != prefix.size() + 6 || !candidate.startsWith(prefix))
        return false;
    for (const char c : candidate.sliced(prefix.size()))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Removes the copies that killed saves of the same file left in the folder: a running save holds
// its copy locked, and the kernel drops the lock of a process that ends.
void removeLeftoverCopies(int folderFd, const QByteArray &prefix)
{
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = listFd >= 0 ? fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return;
    }
    std::vector<QByteArray> leftovers;
    while (const dirent *entry = readdir(dir))
        if (isAsideName(entry->d_name, prefix))
            leftovers.emplace_back(entry->d_name);
    closedir(dir);
    for (const QByteArray &name : leftovers) {
        const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {}, named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
            && ::fstatat(folderFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(opened, named))
            ::unlinkat(folderFd, name.constData(), 0);
        ::close(fd);
    }
}

// Creates the hidden copy beside the file, locked; returns its descriptor, or -1 with errno.
int createAsideCopy(int folderFd, const QByteArray &prefix, mode_t mode, QByteArray &asideName)
{
    static const char symbols[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = prefix;
        for (int i = 0; i < 6; ++i)
            name += symbols[QRandomGenerator::global()->bounded(int(sizeof symbols) - 1)];
        const int fd = ::openat(folderFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // Another save's clean-up may have taken the new, not yet locked copy for a leftover, and
        // removes it. On a file system without locks the copy goes unlocked (and is never taken).
        const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        struct stat opened {}, named {};
        if (!taken && ::fstat(fd, &opened) == 0 && ::fstatat(folderFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && sameFile(opened, named)) {
            asideName = name;
            return fd;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Writes all of bytes at the start of fd; returns 0, or the errno of the first failure (ENOSPC for
// a write that takes nothing).
int writeAllAtStart(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        done += written;
    }
    return 0;
}

// Gives the new file open as fd what the old one at path had beyond its content: owner, group and
// mode (the mode last, since a change of owner clears the set-user-ID and set-group-ID bits).
// Returns whether it could; a file with several names cannot be replaced without parting them,
// nor one whose access list would be lost.
bool takeOverFile(int fd, const QByteArray &path, const struct stat &old)
{
    if (old.st_nlink > 1 || ::lgetxattr(path.constData(), "system.posix_acl_access", nullptr, 0) > 0)
        return false;
    struct stat own {};
    if (::fstat(fd, &own) != 0)
        return false;
    if ((own.st_uid != old.st_uid || own.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

struct InPlaceResult {
    int error = 0;
    bool touched = false; // whether the old content was already partly overwritten
};

// Writes bytes over the regular file at the folder's name, after reserving the room a longer text
// needs, so that a full disk fails before a byte of the old content changes.
InPlaceResult overwriteInPlace(int folderFd, const QByteArray &name, const struct stat &old, const QByteArray &bytes)
{
    const int fd = ::openat(folderFd, name.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {errno, false};
    // The file the save was decided for, not one put there since.
    struct stat opened {};
    if (const int code = ::fstat(fd, &opened) != 0 ? errno : sameFile(opened, old) ? 0 : ESTALE; code != 0) {
        ::close(fd);
        return {code, false};
    }
    // A file system that reserves nothing (EOPNOTSUPP) is written all the same.
    if (bytes.size() > opened.st_size && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0
        && errno != EOPNOTSUPP && errno != ENOSYS) {
        const int refused = errno;
        ::close(fd);
        return {refused, false};
    }
    int code = writeAllAtStart(fd, bytes);
    if (code == 0 && ::ftruncate(fd, off_t(bytes.size())) != 0)
        code = errno;
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    return {code, true};
}

void syncFolder(int folderFd)
{
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

namespace Platform {

FileStamp fileStamp(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    FileStamp stamp;
    struct stat own {}, reached {};
    if (::lstat(name.constData(), &own) == 0 && S_ISLNK(own.st_mode)) {
        stamp.link = true;
        stamp.linkDevice = own.st_dev;
        stamp.linkInode = own.st_ino;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(name.constData(), target.data(), size_t(target.size()));
        stamp.linkTarget = length >= 0 ? target.left(length) : QByteArray();
    }
    if (::stat(name.constData(), &reached) == 0) {
        stamp.exists = true;
        stamp.device = reached.st_dev;
        stamp.inode = reached.st_ino;
        stamp.size = reached.st_size;
        stamp.modifiedNs = qint64(reached.st_mtim.tv_sec) * 1000000000 + reached.st_mtim.tv_nsec;
    }
    return stamp;
}

LinkRisk linkRisk(const QString &path)
{
    QFileInfo file(QFileInfo(path).absoluteFilePath());
    if (!file.isSymLink())
        return LinkRisk::None;
    for (int depth = 0; depth < 40 && file.isSymLink(); ++depth) {
        struct stat link {}, folder {};
        if (::lstat(QFile::encodeName(file.absoluteFilePath()).constData(), &link) == 0
            && ::stat(QFile::encodeName(file.absolutePath()).constData(), &folder) == 0
            && (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH) && link.st_uid != ::geteuid()
            && link.st_uid != folder.st_uid)
            return LinkRisk::OtherUsersLink;
        file.setFile(file.symLinkTarget());
    }
    return file.exists() || file.isSymLink() ? LinkRisk::None : LinkRisk::Dangling;
}

QString replaceFileContent(const QString &path, const QByteArray &bytes)
{
    if (QFileInfo(path).isSymLink()) {
        switch (linkRisk(path)) {
        case LinkRisk::Dangling: return systemReason(ENOENT);
        case LinkRisk::OtherUsersLink: return systemReason(EACCES);
        case LinkRisk::None: break;
        }
    }
    const QString target = saveTarget(path);
    if (target.isEmpty())
        return systemReason(ELOOP);
    const QFileInfo targetInfo(target);
    const QByteArray name = QFile::encodeName(targetInfo.fileName());
    // O_PATH: a folder that may be entered but not listed still takes the save.
    const int folderFd = ::open(QFile::encodeName(targetInfo.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return systemReason(errno);
    struct stat old {};
    const bool exists = ::fstatat(folderFd, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    int failure = 0;
    if (!exists && errno != ENOENT)
        failure = errno;
    else if (exists && !S_ISREG(old.st_mode))
        failure = S_ISDIR(old.st_mode) ? EISDIR : ENOTSUP;
    else if (exists && ::faccessat(folderFd, name.constData(), W_OK, AT_EACCESS) != 0)
        failure = errno;
    if (failure != 0) {
        ::close(folderFd);
        return systemReason(failure);
    }

    const QByteArray prefix = asidePrefix(name);
    removeLeftoverCopies(folderFd, prefix);
    QByteArray asideName;
    // A new file gets the usual mode; a copy of an existing one stays private until it takes over.
    const int asideFd = createAsideCopy(folderFd, prefix, exists ? 0600 : 0666, asideName);
    if (asideFd < 0) {
        const int code = errno;
        // A folder that takes no new file: the file alone can be written.
        if (exists && (code == EACCES || code == EPERM))
            failure = overwriteInPlace(folderFd, name, old, bytes).error;
        else
            failure = code;
        ::close(folderFd);
        return failure == 0 ? QString() : systemReason(failure);
    }

    failure = writeAllAtStart(asideFd, bytes);
    bool inPlace = failure == 0 && exists && !takeOverFile(asideFd, QFile::encodeName(target), old);
    if (failure == 0 && ::fsync(asideFd) != 0)
        failure = errno;
    bool keepAside = false;
    if (failure == 0) {
        if (!inPlace) {
            if (::renameat(folderFd, asideName.constData(), folderFd, name.constData()) == 0) {
                syncFolder(folderFd);
                asideName.clear();
            } else if (exists && (errno == EPERM || errno == EACCES || errno == EBUSY)) {
                // A sticky folder, or a file mounted over: it can still be written where it is.
                inPlace = true;
            } else {
                failure = errno;
            }
        }
        if (failure == 0 && inPlace) {
            const InPlaceResult result = overwriteInPlace(folderFd, name, old, bytes);
            failure = result.error;
            // Once the old content is partly overwritten, the copy is the one whole text on disk.
            keepAside = result.touched && failure != 0;
        }
    }
    if (!asideName.isEmpty() && !keepAside)
        ::unlinkat(folderFd, asideName.constData(), 0);
    ::close(asideFd);
    ::close(folderFd);
    return failure == 0 ? QString() : systemReason(failure);
}

FileLock::FileLock(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // A writer replaces the file by renaming: a lock taken on the content it replaced is taken again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Only a regular file: opening a FIFO would give it the reader that its writer waits for.
        struct stat before {};
        if (::stat(name.constData(), &before) == 0 && !S_ISREG(before.st_mode))
            return;
        int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        // O_EXCL: a link that points at nothing is not followed to make its target.
        if (fd < 0 && errno == ENOENT)
            fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return;
        int locked;
        do
            locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        struct stat opened {}, named {};
        if (locked == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::stat(name.constData(), &named) == 0
            && sameFile(opened, named)) {
            m_fd = fd;
            return;
        }
        ::close(fd);
        if (locked != 0)
            return;
    }
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace Platform
