#include "platform/Platform.h"

#include "base/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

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

void writeFileInPlace(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw Error(ioErrorText(errno));
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int code = written < 0 ? errno : ENOSPC;
            ::close(fd);
            throw Error(ioErrorText(code));
        }
        data += written;
        left -= written;
    }
    // Errors of delayed writes (a full disk over the network, a quota) surface here.
    if (::close(fd) != 0)
        throw Error(ioErrorText(errno));
}

QString findTerminalEmulator()
{
    QStringList candidates = {QStringLiteral("x-terminal-emulator"), QStringLiteral("xterm")};
    if (const QString chosen = qEnvironmentVariable("TERMINAL"); !chosen.isEmpty())
        candidates.prepend(chosen);
    for (const QString &candidate : candidates) {
        // A name with a separator is a path; findExecutable takes a bare name from PATH only.
        const QString found = candidate.contains(QLatin1Char('/')) ? candidate
                                                                  : QStandardPaths::findExecutable(candidate);
        const QFileInfo file(found);
        if (!found.isEmpty() && file.isFile() && file.isExecutable())
            return found;
    }
    return {};
}

QString createHardLink(const QString &existingPath, const QString &linkPath)
{
    if (::link(QFile::encodeName(existingPath).constData(), QFile::encodeName(linkPath).constData()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

} // namespace Platform
