#include "platform/Platform.h"

#include "base/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QString systemReason(int errorCode)
{
    return QString::fromLocal8Bit(std::strerror(errorCode));
}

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

// Writes all of bytes to fd and closes it; returns 0, or the errno of the first failure (ENOSPC
// for a write that takes nothing). Errors of delayed writes (a full disk over the network, a
// quota) surface at the close.
int writeAllAndClose(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int code = written < 0 ? errno : ENOSPC;
            ::close(fd);
            return code;
        }
        data += written;
        left -= written;
    }
    return ::close(fd) == 0 ? 0 : errno;
}

} // namespace

namespace Platform {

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

QString createPrivateDirectory(const QString &namePrefix)
{
    // QDir::tempPath() is empty when TMPDIR names a missing folder; a relative template would
    // then create the directory in the current folder.
    const QString parent = QDir::tempPath();
    if (parent.isEmpty())
        throw Error(ioErrorText(ENOENT));
    QByteArray path = QFile::encodeName(parent + QLatin1Char('/') + namePrefix + QLatin1String("XXXXXX"));
    if (!mkdtemp(path.data())) // mode 0700
        throw Error(ioErrorText(errno));
    return QFile::decodeName(path);
}

QString readRegularFile(const QString &path, QByteArray &bytes)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    struct stat status {};
    int refusal = 0;
    if (::fstat(fd, &status) != 0)
        refusal = errno;
    else if (S_ISDIR(status.st_mode))
        refusal = EISDIR;
    else if (!S_ISREG(status.st_mode))
        refusal = ENOTSUP;
    if (refusal != 0) {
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
    const int failure = writeAllAndClose(fd, bytes);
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

bool linkOrCopyFile(const QString &source, const QString &target)
{
    // Another file system (EXDEV), or a file of another owner under protected hard links (EPERM):
    // QFile::copy clones where the file system can, and copies the bytes otherwise.
    if (::linkat(AT_FDCWD, QFile::encodeName(source).constData(), AT_FDCWD, QFile::encodeName(target).constData(),
                 AT_SYMLINK_FOLLOW) == 0)
        return true;
    return QFile::copy(source, target);
}

void writeFileInPlace(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw Error(ioErrorText(errno));
    if (const int failure = writeAllAndClose(fd, bytes); failure != 0)
        throw Error(ioErrorText(failure));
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

bool isProcessRunning(const QByteArray &identity)
{
    const QList<QByteArray> parts = identity.trimmed().split(' ');
    bool ok = false;
    const qint64 pid = parts.size() == 3 ? parts[1].toLongLong(&ok) : 0;
    return ok && pid > 0 && processIdentity(pid) == identity.trimmed();
}

bool isOwnDirectory(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
           && status.st_uid == ::getuid();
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
