// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/CompileFolders.h"

#include "base/Error.h"
#include "platform/Platform.h"
#include "workdir/WorkDirectory.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// Prepares the work directory for one compile and gathers the folders into the options handed to
// the compiler. prepareCompile drives the rest: it makes the unit folder, renews the link to the
// document's folder, places the copies from other tabs and lists the files that the kit's units
// hide. The folder names come from a digest of the document's folder plus a suffix for mode and
// debugging, so the same inputs lead back to the same folders and earlier compiled units can be
// reused. That reuse holds only while placeOpenTabCopies deletes the compiled files of each copy
// that changes.
void removeCompiledUnit(const QString &unitFolder, const QString &fileName)
{
    // The compiler names a unit's files after the unit in lower case.
    const QString unit = QFileInfo(fileName).completeBaseName();
    // Both spellings are tried, since on a file system that tells case apart the unit's files may
    // bear either; removing a name that is not there does nothing.
    for (const QString &name : {unit, unit.toLower()})
        for (const char *suffix : {".ppu", ".o"})
            QFile::remove(unitFolder + QLatin1Char('/') + name + QLatin1String(suffix));
}

QByteArray contentOf(const QString &path)
{
    // A file that cannot be opened reads as empty, the same as a file with no bytes.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file name for a document folder: the start of its path's digest, "untitled" for none.
QString folderName(const QString &documentFolder)
{
    // "untitled" cannot clash with a digest name, which holds hexadecimal digits only.
    if (documentFolder.isEmpty())
        return QStringLiteral("untitled");
    // The path is hashed as text, so two spellings of one folder get two names; prepareCompile
    // passes the absolute path.
    const QByteArray digest = QCryptographicHash::hash(QFile::encodeName(documentFolder), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex().left(16));
}

// Turbo Pascal's mode keeps the names the folders had before there were others.
QString optionsSuffix(bool debugging, CompilerMode mode)
{
    const QString modeSuffix = mode == CompilerMode::TurboPascal ? QString() : QLatin1Char('-') + compilerModeName(mode);
    return debugging ? modeSuffix + QStringLiteral("-debug") : modeSuffix;
}

} // namespace

void makeOwnWorkFolder(const QString &path)
{
    // The parent goes first: mkdir makes one level only, and a link left in the parent's place
    // would lead the second step elsewhere. For "units/ab" the order is "units", then "units/ab".
    for (const QString &folder : {QFileInfo(path).path(), path}) {
        const QFileInfo existing(folder);
        // The link test stands apart because exists() follows links and is false for one whose
        // target is gone.
        if (existing.isSymLink() || (existing.exists() && !existing.isDir()))
            QFile::remove(folder);
        // For a folder already there mkdir merely fails, and its contents stay.
        QDir().mkdir(folder);
    }
}

QString unitOutputFolder(const WorkDirectory &work, const QString &documentFolder, bool debugging, CompilerMode mode)
{
    return work.filePath(QStringLiteral("units/") + folderName(documentFolder) + optionsSuffix(debugging, mode));
}

QString openTabFolder(const WorkDirectory &work, const QString &documentFolder, bool debugging, CompilerMode mode)
{
    return work.filePath(QStringLiteral("open/") + folderName(documentFolder) + optionsSuffix(debugging, mode));
}

QString documentFolderLink(const WorkDirectory &work, const QString &documentFolder)
{
    // No suffix for mode or debugging: every kind of compile reads the same sources through the
    // one link.
    return work.filePath(QStringLiteral("folders/") + folderName(documentFolder));
}

void placeOpenTabCopies(const QString &folder, const QMap<QString, QByteArray> &copies, const QString &unitFolder)
{
    makeOwnWorkFolder(folder);
    const QDir placed(folder);
    // The first pass clears out copies that went or changed, so whatever is left already matches
    // its entry in the map.
    for (const QString &name : placed.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const auto copy = copies.constFind(name);
        if (copy != copies.constEnd() && contentOf(placed.filePath(name)) == *copy)
            continue;
        QFile::remove(placed.filePath(name));
        removeCompiledUnit(unitFolder, name);
    }
    for (auto copy = copies.constBegin(); copy != copies.constEnd(); ++copy) {
        const QString path = placed.filePath(copy.key());
        // Relies on the pass above: a file still here has the right bytes, and its compiled unit
        // stays valid.
        if (QFileInfo(path).isFile())
            continue; // the same as last time: kept above
        if (const int failure = Platform::replaceFile(path, copy.value(), false); failure != 0)
            throw Error(QStringLiteral("Cannot create file \"%1\". %2").arg(path, Platform::systemReason(failure)));
        // Needed for a copy that is new here: its unit may have been compiled from the file in the
        // document's folder.
        removeCompiledUnit(unitFolder, copy.key());
    }
}

namespace {

QStringList kitUnitFolders(const QString &programFolder)
{
    // The paths are joined as they stand, so programFolder must end with a separator.
    return {programFolder + QStringLiteral("lib/rtl/"), programFolder + QStringLiteral("lib/graph/")};
}

} // namespace

QStringList filesHiddenByKitUnits(const QString &programFolder, const QString &documentFolder, const QString &document)
{
    QSet<QString> kitUnits;
    // Names are compared in lower case: graph.ppu in the kit hides both Graph.pp and GRAPH.PAS.
    for (const QString &folder : kitUnitFolders(programFolder))
        for (const QFileInfo &unit : QDir(folder).entryInfoList({QStringLiteral("*.ppu")}, QDir::Files))
            kitUnits.insert(unit.completeBaseName().toLower());
    QStringList hidden;
    const QString documentName = QFileInfo(document).fileName();
    for (const QFileInfo &file : QDir(documentFolder).entryInfoList(
             {QStringLiteral("*.pas"), QStringLiteral("*.pp"), QStringLiteral("*.p")},
             QDir::Files | QDir::System | QDir::Hidden, QDir::Name | QDir::IgnoreCase))
        if (file.fileName() != documentName && kitUnits.contains(file.completeBaseName().toLower()))
            hidden << file.fileName();
    return hidden;
}

CompileOptions prepareCompile(const WorkDirectory &work, const QString &programFolder, const QString &currentFileName,
                              bool polish, const QMap<QString, QByteArray> &openCopies, bool debugging,
                              CompilerMode mode)
{
    CompileOptions options;
    options.debugging = debugging;
    options.mode = mode;
    if (polish)
        options.messageFile = polishMessageFilePath(programFolder);
    // An empty folder marks an untitled document from here on.
    const QString folder = currentFileName.isEmpty() ? QString() : QFileInfo(currentFileName).absolutePath();
    options.kitUnitFolders = kitUnitFolders(programFolder);
    options.unitOutputFolder = unitOutputFolder(work, folder, debugging, mode);
    makeOwnWorkFolder(options.unitOutputFolder);
    // An untitled document gets no link and no copies; openCopies is then ignored.
    if (!folder.isEmpty()) {
        options.documentFolder = documentFolderLink(work, folder);
        // Only the parent is made, since the last part of the path has to be free for the link.
        makeOwnWorkFolder(QFileInfo(options.documentFolder).path());
        // Made anew each time: whatever lies there is replaced, never followed.
        QFile::remove(options.documentFolder);
        QFile::link(folder, options.documentFolder);
        options.openTabFolder = openTabFolder(work, folder, debugging, mode);
        // Comes after the unit folder is set, because stale compiled units are deleted from it.
        placeOpenTabCopies(options.openTabFolder, openCopies, options.unitOutputFolder);
        options.hiddenByKit = filesHiddenByKitUnits(programFolder, folder, currentFileName);
    }
    return options;
}
