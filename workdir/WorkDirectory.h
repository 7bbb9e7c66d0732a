// SPDX-License-Identifier: GPL-3.0-or-later
// The work directory of this running instance and its layout: the tab buffers (the parked text of
// the tabs, "<position>.pas"), the owner record, the tab record, the compiler kit's copies with
// fpc.cfg, the compiler's input and output (source.pas, source; a unit's unit/<name>.pas), the run
// links (run-1, …), the names their backtraces show (run-1.names, …) and the reports of their ends
// (run-1.end, …).
#pragma once

#include "platform/Platform.h"
#include "workdir/TabRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The owner record, for a person looking at a work directory and for the later starts that recover
// it: which process made the directory and for which program folder, one line each.
struct OwnerRecord {
    QByteArray process;       // Platform::processIdentity's line
    QByteArray programFolder; // the folder's bytes as the file system names them, its separator last

    QByteArray text() const;
    // The fields of a record's bytes; one that the bytes lack reads empty.
    static OwnerRecord parse(const QByteArray &text);
};

// The bytes of fpc.cfg for a program folder given with its trailing separator: four lines, each
// ended by CR LF, the folder unquoted and unconverted after "-Fu"; then a fifth, "-Fa" and the
// platform's thread support unit (where it has one), a comma and "vornikturbo"; then "-gl", "-Ct",
// "-Sc" and, where the platform names one, "-Fl" and the C runtime's folder.
QByteArray compilerConfigText(const QString &programFolder);

// Owns one private directory (named "vornik-" and six random characters, mode 0700) that this
// instance created, in the first of Platform::temporaryFolders() where that works. The instance
// holds an exclusive lock on it from before anything is written there until the end of the
// process: a later start takes a directory whose lock it can take for one left behind.
// Start-up runs create(), writeOwnerRecord(), the two copies and writeCompilerConfig(); remove()
// runs at exit and also when the object is destroyed. Only a directory that create() made is ever
// written to or removed: while there is none, path(), filePath() and every step that writes into
// the directory throw Error.
class WorkDirectory;

// The output pane's lines about where the work directory went: each temporary folder that did not
// take it and why, then the one that did; nothing when the first one did.
QStringList workDirectoryFolderNotes(const WorkDirectory &work);

class WorkDirectory {
public:
    // A temporary folder where the directory could not be made, and the errno value saying why.
    struct FailedFolder {
        QString folder;
        int errorCode;
    };
    enum class Durability {
        Cached, // survives the end of this process, kill -9 included: the system writes it later
        Synced, // on the disk before the write returns: survives a power cut too
    };

    WorkDirectory() = default;
    ~WorkDirectory();
    WorkDirectory(const WorkDirectory &) = delete;
    WorkDirectory &operator=(const WorkDirectory &) = delete;

    // Creates and locks the directory; does nothing when this instance already has one. Each
    // folder is tried in turn; when none takes it, throws Error carrying the input/output error
    // text of the first folder's failure, and leaves the instance without a directory. Either way
    // failedFolders() says where it failed and why.
    void create(const QStringList &folders = Platform::temporaryFolders());
    bool exists() const { return !m_name.isEmpty(); }
    const QList<FailedFolder> &failedFolders() const { return m_failedFolders; }
    // The temporary folder that holds the directory.
    QString parentFolder() const;

    // The directory without a trailing separator, and the path of a file inside it.
    QString path() const;
    QString filePath(const QString &fileName) const;
    // The tab buffer file of a tab position: "<position>.pas".
    QString bufferPath(int position) const { return filePath(bufferName(position)); }
    // The position whose tab buffer a file name is; none for any other name.
    static std::optional<int> bufferPosition(const QString &fileName);
    // Whether a directory's name is a work directory's: "vornik-" and six characters.
    static bool isWorkDirectoryName(const QString &name);
    // The records inside the work directory at `directory`, this instance's or another's.
    static QString ownerRecordPath(const QString &directory);
    static QString tabRecordPath(const QString &directory);

    // Replaces the file of that name whole (Platform::replaceFile): whatever was planted there, a
    // link or a second name of another file, is replaced and never written through, and a crash
    // leaves the old text or the new one. Throws Error "Cannot create file "%s". %s".
    void writeFile(const QString &fileName, const QByteArray &bytes, Durability durability = Durability::Cached) const;
    // The tab buffer of the position replaced the same way.
    void writeBuffer(int position, const QByteArray &bytes) const { writeFile(bufferName(position), bytes); }
    // The tab record replaced the same way. Returns the system's reason for a failure, or an
    // empty text: a record that cannot be written leaves the older one.
    QString writeTabRecord(const QList<TabRecordEntry> &tabs) const;
    // Puts every file of the directory on the disk, with the directory itself.
    void syncToDisk() const;

    // The path of the next run link, run-1, run-2, … in the order of the calls: each run of the
    // compiled program starts a name of its own for it, which a later compile cannot take away.
    QString nextRunLinkPath();
    // Where the run terminal's wait mode reports how the program run from that link ended
    // (RunReport): the link's name and ".end".
    static QString runReportPath(const QString &runLink) { return runLink + QStringLiteral(".end"); }

    // Copy the program folder's compiler driver and native compiler in, replacing older copies
    // and keeping them executable; a copy may be a hard link to the program folder's file
    // (Platform::linkOrCopyFile). A copy that cannot be made, or does not match its original in
    // size, throws Error: "Cannot open file "%s". %s" for the program folder's file (with the
    // system's own reason: a folder out of reach is no missing file), "Cannot create file "%s".
    // %s" for the copy; no copy is left then.
    void copyCompilerDriver(const QString &programFolder) const;
    void copyNativeCompiler(const QString &programFolder) const;
    // The system's reason why the compiler cannot be run from the directory (its driver or its
    // native compiler is not there as a file this user may read), or an empty text. The driver
    // would otherwise run whatever native compiler it finds on PATH.
    QString missingCompilerReason() const;

    // Writes fpc.cfg whole (compilerConfigText); every step is checked and a failure throws Error
    // carrying the input/output error text.
    void writeCompilerConfig(const QString &programFolder) const;

    // Removes the directory with everything in it (Platform::removeDirectoryTree), silently, and drops the lock.
    // Afterwards the instance has no directory; without one it does nothing.
    void remove();
    // Whether the directory is still there where it was made: not removed, nor put aside with
    // something else in its place. False while there is none.
    bool isInPlace() const;
    // The directory has gone (isInPlace() is false): the instance lets go of it and its lock,
    // touching nothing at its path, and has no directory until create() makes a new one.
    void leaveGone();
    // Lets the directory outlive this instance, with everything in it, for a later start to recover
    // its tabs; the lock goes with the process. Afterwards the instance has no directory.
    void keep();

    // Writes the owner record, for a person looking at the directory: which process made it
    // (Platform::processIdentity) and for which program folder, whose later starts recover it.
    // Written whole or not at all; a failure throws Error carrying the input/output error text.
    void writeOwnerRecord(const QString &programFolder) const;

private:
    static QString bufferName(int position);
    void copyFromProgramFolder(const QString &programFolder, const QString &fileName) const;
    void replaceOrThrowIoError(const QString &fileName, const QByteArray &bytes) const;

    QString m_parent; // the temporary folder with its trailing "/"
    QString m_name;   // empty while there is no directory
    Platform::DirectoryLock m_lock;
    QList<FailedFolder> m_failedFolders;
    int m_runLinks = 0;
};
