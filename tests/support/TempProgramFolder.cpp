#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

TempProgramFolder::TempProgramFolder()
{
    if (!m_dir.isValid())
        qFatal("cannot create a temporary program folder");
    // The compiler kit of the built program folder, shared read-only by every test; not what a
    // run of the program there wrote (its settings, an untitled document's executable).
    const QDir built(QStringLiteral(VORNIK_PROGRAM_DIR));
    const QStringList notTheKit = {QStringLiteral("config.cfg"), QStringLiteral("vornik"), QStringLiteral("bez_tytulu")};
    for (const QFileInfo &entry : built.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (notTheKit.contains(entry.fileName()))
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
