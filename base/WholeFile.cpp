#include "base/WholeFile.h"

#include "base/Error.h"
#include "platform/Platform.h"

#include <QFileInfo>
#include <QSaveFile>

// A complete new file beside the old one, renamed over it: a full disk or a crash never leaves
// half a file. QSaveFile follows a symbolic link to its target, keeps the file's permissions and
// writes in place only where the folder takes no new file. Something that is not a regular file
// (a device) is written in place: renaming over it would replace it.
QString writeWholeFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return Platform::writeInPlace(path, bytes);
    // Unbuffered, so that a short write (the disk filled up) shows in write()'s count: buffered,
    // commit() reports success for a file cut short. Without commit() the new file is dropped.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    // A write cut short sets no reason; the next one fails and gives the system's.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return file.errorString();
        done += written;
    }
    return file.commit() ? QString() : file.errorString();
}

void writeWholeFileOrThrow(const QString &path, const QByteArray &bytes)
{
    if (const QString reason = writeWholeFile(path, bytes); !reason.isEmpty())
        throw Error(QStringLiteral("Cannot create file \"%1\". %2").arg(QFileInfo(path).absoluteFilePath(), reason));
}

QByteArray readWholeFile(const QString &path)
{
    QByteArray bytes;
    if (const QString reason = Platform::readRegularFile(path, bytes); !reason.isEmpty())
        throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(QFileInfo(path).absoluteFilePath(), reason));
    return bytes;
}
