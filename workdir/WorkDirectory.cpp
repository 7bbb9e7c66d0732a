// SPDX-License-Identifier: GPL-3.0-or-later
#include "workdir/WorkDirectory.h"

#include "base/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

namespace {

const QString namePrefix = QStringLiteral("vornik-");
const QString ownerRecordName = QStringLiteral("owner");
const QString tabRecordName = QStringLiteral("tabs");

} // namespace

QByteArray compilerConfigText(const QString &programFolder)
{
    // The folder's bytes as the file system names them: no code-page conversion.
    const QByteArray folder = QFile::encodeName(programFolder);
    QByteArray text = "-Mtp\r\n"
                      "-Rintel\r\n"
                      "-Fu" + folder + "lib/rtl/\r\n"
                      "-Fu" + folder + "lib/graph/\r\n";
    // -Fa takes the names of units, found on the -Fu folders above, loaded in that order; a second
    // -Fa would replace the first. Thread support comes first of all; then the kit's unit of what
    // Turbo Pascal had and Free Pascal lacks (MemAvail).
    QByteArray loaded = "vornikturbo";
    if (const QString threads = Platform::threadSupportUnitName(); !threads.isEmpty())
        loaded = threads.toLatin1() + ',' + loaded;
    text += "-Fa" + loaded + "\r\n";
    // Line information, so that a runtime error's backtrace names its line; and stack checking,
    // as Turbo Pascal did by default ($S+), so that an endless recursion is runtime error 202 at
    // its line instead of a crash by a signal that says nothing.
    text += "-gl\r\n-Ct\r\n";
    // C-style assignment operators (x += 1), which some exercises use and no Turbo Pascal program
    // can mistake.
    text += "-Sc\r\n";
    // The thread unit links the C library: the linker wants the C runtime's crtbegin.o and
    // crtend.o, which the compiler looks for on the library folders, warning when it does not find them.
    if (const QString runtime = Platform::cRuntimeFolder(); !runtime.isEmpty())
        text += "-Fl" + QFile::encodeName(runtime) + "/\r\n";
    return text;
}

namespace {

Error cannotCreate(const QString &path, int errorCode)
{
    return Error(QStringLiteral("Cannot create file \"%1\". %2")
                     .arg(QFileInfo(path).absoluteFilePath(), Platform::systemReason(errorCode)));
}

} // namespace

QByteArray OwnerRecord::text() const
{
    return process + '\n' + programFolder + '\n';
}

OwnerRecord OwnerRecord::parse(const QByteArray &text)
{
    const QList<QByteArray> lines = text.split('\n');
    return {lines.value(0), lines.value(1)};
}

QStringList workDirectoryFolderNotes(const WorkDirectory &work)
{
    QStringList notes;
    for (const WorkDirectory::FailedFolder &failed : work.failedFolders())
        notes << QStringLiteral("Nie można utworzyć katalogu roboczego w %1: %2")
                     .arg(failed.folder, Platform::systemReason(failed.errorCode));
    if (!notes.isEmpty() && work.exists())
        notes << QStringLiteral("Katalog roboczy jest w %1.").arg(work.parentFolder());
    return notes;
}

WorkDirectory::~WorkDirectory()
{
    remove();
}

void WorkDirectory::create(const QStringList &folders)
{
    if (exists())
        return;
    m_failedFolders.clear();
    for (const QString &folder : folders) {
        int errorCode = 0;
        const QString created = Platform::createPrivateDirectory(folder, namePrefix, errorCode);
        if (created.isEmpty()) {
            m_failedFolders.append({folder, errorCode});
            continue;
        }
        // Locked before anything is written there: an unlocked directory is one whose instance
        // has ended.
        Platform::DirectoryLock lock(created);
        if (!lock.taken()) {
            QDir().rmdir(created);
            m_failedFolders.append({folder, lock.errorCode()});
            continue;
        }
        const QFileInfo info(created);
        m_parent = info.path() + QLatin1Char('/');
        m_name = info.fileName();
        m_lock = std::move(lock);
        return;
    }
    throw Error(Platform::ioErrorText(m_failedFolders.isEmpty() ? ENOENT : m_failedFolders.first().errorCode));
}

QString WorkDirectory::parentFolder() const
{
    return QDir::cleanPath(QFileInfo(path()).path());
}

QString WorkDirectory::path() const
{
    if (!exists())
        throw Error(QStringLiteral("There is no work directory: it could not be created at start-up"));
    return m_parent + m_name;
}

QString WorkDirectory::filePath(const QString &fileName) const
{
    return path() + QLatin1Char('/') + fileName;
}

QString WorkDirectory::bufferName(int position)
{
    return QString::number(position) + QStringLiteral(".pas");
}

std::optional<int> WorkDirectory::bufferPosition(const QString &fileName)
{
    static const QRegularExpression name(QStringLiteral("^(0|[1-9][0-9]{0,8})\\.pas$"));
    const QRegularExpressionMatch match = name.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

bool WorkDirectory::isWorkDirectoryName(const QString &name)
{
    static const QRegularExpression pattern(QLatin1Char('^') + namePrefix + QStringLiteral(".{6}$"));
    return pattern.match(name).hasMatch();
}

QString WorkDirectory::ownerRecordPath(const QString &directory)
{
    return directory + QLatin1Char('/') + ownerRecordName;
}

QString WorkDirectory::tabRecordPath(const QString &directory)
{
    return directory + QLatin1Char('/') + tabRecordName;
}

void WorkDirectory::writeFile(const QString &fileName, const QByteArray &bytes, Durability durability) const
{
    const QString target = filePath(fileName);
    if (const int failure = Platform::replaceFile(target, bytes, durability == Durability::Synced); failure != 0)
        throw cannotCreate(target, failure);
}

QString WorkDirectory::writeTabRecord(const QList<TabRecordEntry> &tabs) const
{
    if (!exists())
        return QStringLiteral("There is no work directory");
    const int failure = Platform::replaceFile(tabRecordPath(path()), tabRecordText(tabs), false);
    return failure == 0 ? QString() : Platform::systemReason(failure);
}

void WorkDirectory::syncToDisk() const
{
    const QDir directory(path());
    for (const QString &name : directory.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        Platform::syncFile(directory.filePath(name));
    Platform::syncFile(path());
}

QString WorkDirectory::nextRunLinkPath()
{
    return filePath(QStringLiteral("run-%1").arg(++m_runLinks) + Platform::executableSuffix());
}

void WorkDirectory::copyCompilerDriver(const QString &programFolder) const
{
    copyFromProgramFolder(programFolder, Platform::compilerDriverName());
}

void WorkDirectory::copyNativeCompiler(const QString &programFolder) const
{
    copyFromProgramFolder(programFolder, Platform::nativeCompilerName());
}

void WorkDirectory::copyFromProgramFolder(const QString &programFolder, const QString &fileName) const
{
    // Neither a link nor a copy replaces a file; both keep the source's permissions. Start-up
    // does this every time: a hard link spares copying 4.5 MB where the folders share a disk.
    const QString source = programFolder + fileName, target = filePath(fileName);
    QFile::remove(target);
    const QFileInfo original(source);
    // The system's own reason: a program folder out of reach is no missing file.
    if (const int refusal = Platform::regularFileReadError(source); refusal != 0)
        throw Error(QStringLiteral("Cannot open file \"%1\". %2")
                        .arg(original.absoluteFilePath(), Platform::systemReason(refusal)));
    const int failure = Platform::linkOrCopyFile(source, target);
    if (failure != 0)
        throw cannotCreate(target, failure);
    // A copy cut short without a word would leave a driver that looks for its compiler elsewhere.
    if (QFileInfo(target).size() != original.size()) {
        QFile::remove(target);
        throw cannotCreate(target, EIO);
    }
}

QString WorkDirectory::missingCompilerReason() const
{
    for (const QString &name : {Platform::compilerDriverName(), Platform::nativeCompilerName()}) {
        const QString file = filePath(name);
        if (const int refusal = Platform::regularFileReadError(file); refusal != 0)
            return QStringLiteral("%1: %2").arg(file, Platform::systemReason(refusal));
    }
    return {};
}

void WorkDirectory::replaceOrThrowIoError(const QString &fileName, const QByteArray &bytes) const
{
    if (const int failure = Platform::replaceFile(filePath(fileName), bytes, false); failure != 0)
        throw Error(Platform::ioErrorText(failure));
}

void WorkDirectory::writeCompilerConfig(const QString &programFolder) const
{
    replaceOrThrowIoError(QStringLiteral("fpc.cfg"), compilerConfigText(programFolder));
}

void WorkDirectory::remove()
{
    if (!exists())
        return;
    Platform::removeDirectoryTree(path());
    m_parent.clear();
    m_name.clear();
    m_lock.release();
}

bool WorkDirectory::isInPlace() const
{
    return exists() && m_lock.isAt(path());
}

void WorkDirectory::leaveGone()
{
    m_parent.clear();
    m_name.clear();
    m_lock.release();
}

void WorkDirectory::keep()
{
    m_parent.clear();
    m_name.clear();
}

void WorkDirectory::writeOwnerRecord(const QString &programFolder) const
{
    replaceOrThrowIoError(ownerRecordName, OwnerRecord{Platform::currentProcessIdentity(), QFile::encodeName(programFolder)}.text());
}
