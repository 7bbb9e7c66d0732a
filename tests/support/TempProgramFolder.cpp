/*
 * Fills a temporary directory with symbolic links to the built program folder's entries, then
 * reads and writes files there by relative path. Failing to create the directory or write a file
 * ends the whole test process through qFatal, while a file that cannot be read comes back as empty
 * bytes.
 */
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

TempProgramFolder::TempProgramFolder()
{
    if (!m_dir.isValid())
        qFatal("cannot create a temporary program folder");
    // The compiler kit of the built program folder, shared read-only by every test.
    const QDir built(QStringLiteral(VORNIK_PROGRAM_DIR));
    for (const QFileInfo &entry : built.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        // A linked config.cfg would carry a test's writes through to the built folder that the
        // other tests share.
        if (entry.fileName() == QLatin1String("config.cfg") || entry.fileName() == QLatin1String("vornik"))
            continue;
        QFile::link(entry.absoluteFilePath(), m_dir.filePath(entry.fileName()));
    }
}

QString TempProgramFolder::path() const
{
    return m_dir.path() + QLatin1Char('/');
}

void TempProgramFolder::writeFile(const QString &relative, const QByteArray &bytes) const
{
    QFile file(filePath(relative));
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
}

QByteArray TempProgramFolder::readFile(const QString &relative) const
{
    QFile file(filePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool TempProgramFolder::exists(const QString &relative) const
{
    return QFileInfo::exists(filePath(relative));
}
