// The compiler work directory of this running instance: its creation, contents and removal.
#pragma once

#include <QByteArray>
#include <QString>

// The name of the owner record inside a work directory.
inline constexpr char ownerRecordName[] = "owner";

// The bytes of fpc.cfg for a program folder given with its trailing separator: four lines, each
// ended by CR LF, the folder unquoted and unconverted after "-Fu"; then, where the platform has a
// thread support unit, a fifth, "-Fa" and that unit's name.
QByteArray compilerConfigText(const QString &programFolder);

// Owns one private directory (under the system temporary folder, named "vornik-" and six random
// characters, mode 0700) that this instance created. Start-up runs create(), then the two copies and
// writeCompilerConfig(); remove() runs at exit and also when the object is destroyed. Only a
// directory that create() made is ever written to or removed: while there is none, path(),
// filePath() and every step that writes into the directory throw Error.
class WorkDirectory {
public:
    WorkDirectory() = default;
    ~WorkDirectory();
    WorkDirectory(const WorkDirectory &) = delete;
    WorkDirectory &operator=(const WorkDirectory &) = delete;

    // Creates the directory; does nothing when this instance already has one. A failure throws
    // Error carrying the input/output error text, and leaves the instance without a directory.
    void create();
    bool exists() const { return !m_name.isEmpty(); }

    // The directory without a trailing separator, and the path of a file inside it.
    QString path() const;
    QString filePath(const QString &fileName) const;

    // The path of the next run link, run-1, run-2, … in the order of the calls: each run of the
    // compiled program starts a name of its own for it, which a later compile cannot take away.
    QString nextRunLinkPath();

    // Copy the program folder's compiler driver and native compiler in, replacing older copies
    // and keeping them executable; a copy may be a hard link to the program folder's file
    // (Platform::linkOrCopyFile). The outcome of the copy is not checked.
    void copyCompilerDriver(const QString &programFolder) const;
    void copyNativeCompiler(const QString &programFolder) const;

    // Writes fpc.cfg whole (compilerConfigText); every step is checked and a failure throws Error
    // carrying the input/output error text.
    void writeCompilerConfig(const QString &programFolder) const;

    // Removes the directory with everything in it (DeleteDirectory), silently. Afterwards the
    // instance has no directory; without one it does nothing.
    void remove();
    // Lets the directory outlive this instance, with everything in it, for a later start to recover
    // its tabs. Afterwards the instance has no directory.
    void keep();

    // Writes the owner record: which process made the directory (Platform::processIdentity) and for
    // which program folder, so that a later start can tell an orphan from a directory in use.
    void writeOwnerRecord(const QString &programFolder) const;

private:
    void copyFromProgramFolder(const QString &programFolder, const QString &fileName) const;

    QString m_parent; // the temporary folder with its trailing "/"
    QString m_name;   // empty while there is no directory
    int m_runLinks = 0;
};
