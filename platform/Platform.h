// SPDX-License-Identifier: GPL-3.0-or-later
// Everything that differs between operating systems; one implementation file per OS.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QProcess;

namespace Platform {

// The suffix of an executable file name: empty here, ".exe" on Windows.
QString executableSuffix();

// The input/output error text for an errno value, as the error box shows it: "File not found",
// "File access denied", "Too many open files", "Disk full", "Invalid filename", or "I/O error %d"
// with the number for any other.
QString ioErrorText(int errorCode);

// The file names of the compiler driver and of the native compiler it runs, as they lie in the
// program folder and in the work directory.
QString compilerDriverName();
QString nativeCompilerName();

// The name of the compiler kit's unit (in lib/rtl/) that fpc.cfg loads into every program before
// the units it names, so that thread support starts first; empty where no such unit is needed.
QString threadSupportUnitName();

// The folder of the C runtime's start and end files (crtbegin.o, crtend.o) that a program linked
// against the C library needs, as the build found it; empty where there is none to give.
QString cRuntimeFolder();

// The folders a work directory may be made in, in the order they are tried, each once: $TMPDIR
// when it is set, /tmp, then the user's cache folder.
QStringList temporaryFolders();

// Creates a new directory that only this user may enter (mode 0700) in the folder parent, named
// namePrefix and six random characters, and returns its path (no trailing separator). On failure
// returns an empty text and sets errorCode to the errno value; a parent that is not an absolute
// path is refused with EINVAL, so that nothing is ever made in the current folder.
QString createPrivateDirectory(const QString &parent, const QString &namePrefix, int &errorCode);

// The system's text for an errno value (strerror).
QString systemReason(int errorCode);

// Reads the whole of the regular file at path into bytes and returns an empty text, or returns the
// system's reason (strerror) for the failure. What is not a regular file is refused without being
// read, and opening it never waits: a folder with "Is a directory", a FIFO, a device or a socket
// with "Operation not supported" (a FIFO would wait for a writer, a device may never end).
QString readRegularFile(const QString &path, QByteArray &bytes);

// Writes bytes into what stands at path and is not a regular file (a device, a FIFO), in place,
// and returns the system's reason (strerror) for a failure, or an empty text. It never waits for
// a FIFO to get a reader: one without a reader fails at once.
QString writeInPlace(const QString &path, const QByteArray &bytes);

// Removes the directory at path with everything in it, silently, working on the names' bytes
// as the file system holds them (a name need not be valid in any encoding). Symbolic links are
// removed as links and never followed, the path itself included; an entry that cannot be deleted
// is passed over and keeps the directories above it.
void removeDirectoryTree(const QString &path);

// 0 when path (a symbolic link followed) is a regular file that this user may read, else the
// errno value saying why not: the system's own for a path or a file out of reach (ENOENT, EACCES,
// ENOTDIR, ELOOP …), EISDIR for a folder, ENOTSUP for anything else (opened without waiting).
int regularFileReadError(const QString &path);

// Makes target (which must not exist) a file with the contents and permissions of source, a
// symbolic link followed: a second name of the same file where both lie on one file system and
// the system allows it (nothing is copied), a copy otherwise. Returns 0, or the errno value of the
// failure; a copy cut short (a full disk) is removed again.
int linkOrCopyFile(const QString &source, const QString &target);

// Replaces the file at path with a new one holding bytes: written beside it under a hidden
// temporary name, flushed to the disk when syncToDisk is set (the folder's entry too), then
// renamed over path. Whatever stood at path is replaced, never written through: a symbolic link or
// a second name of another file is left pointing where it pointed. A crash leaves the old file or
// the new one, each whole. The new file is this user's alone (mode 0600). Returns 0, or the errno
// value of the failure, which leaves the old file as it was and no temporary file behind.
int replaceFile(const QString &path, const QByteArray &bytes, bool syncToDisk);
// Flushes the file at path (not followed when it is a link) to the disk; returns 0 or the errno.
int syncFile(const QString &path);

// What tells a running process from a later one that gets the same number: the boot, the process
// number and the process's start time, as one line of text, for a person reading a work
// directory's owner record. Empty when no such process runs.
QByteArray processIdentity(qint64 pid);
QByteArray currentProcessIdentity();

// An exclusive lock on a directory, tried once without waiting and held until release() or the
// object's end. The kernel drops a lock when the process holding it ends, in whatever PID
// namespace it runs, and only then: a lock that can be taken means that no process holds it.
class DirectoryLock {
public:
    enum class State {
        Taken,         // this object holds the lock
        HeldElsewhere, // another open of the directory holds it: its process still runs
        Unknown,       // the directory cannot be opened or locked: nothing can be told
    };
    DirectoryLock() = default;
    explicit DirectoryLock(const QString &path);
    ~DirectoryLock();
    DirectoryLock(DirectoryLock &&other) noexcept;
    DirectoryLock &operator=(DirectoryLock &&other) noexcept;
    DirectoryLock(const DirectoryLock &) = delete;
    DirectoryLock &operator=(const DirectoryLock &) = delete;

    State state() const { return m_state; }
    bool taken() const { return m_state == State::Taken; }
    // The errno value behind State::Unknown.
    int errorCode() const { return m_errorCode; }
    void release();
    // Whether the locked directory is still the one at path: not removed, nor put elsewhere with
    // something else in its place.
    bool isAt(const QString &path) const;

private:
    int m_fd = -1;
    State m_state = State::Unknown;
    int m_errorCode = 0;
    // The directory's volume and file number, where the lock is held on a file beside it
    // (Windows: a handle open on the directory itself would keep it from going when removed).
    quint64 m_volume = 0, m_fileNumber = 0;
};

// Whether path is itself a directory (not a link to one) of the user running this program that
// only that user may enter, read or write: mode 0700 exactly.
bool isPrivateDirectory(const QString &path);
// Whether path is itself a regular file (not a link to one) of the user running this program.
bool isOwnFile(const QString &path);

// Whether this process may create, replace and remove files in the folder at path, with the
// privileges it has: write and search permission on a file system that takes writes.
bool canCreateFilesIn(const QString &path);

// Requests to end the program from outside (SIGTERM, SIGHUP and SIGINT here) are delivered to the
// handler on the event loop, one at a time, with the request's number, in place of ending the
// program at once. An empty handler gives them their default action again.
void setTerminationHandler(std::function<void(int)> handler);
// Ends the program as the request with that number would have ended it without a handler.
[[noreturn]] void endByTerminationRequest(int request);

// Runs work when the program ends through exit() without returning from main: Qt ends it that way
// when the connection to the display is lost. An empty work clears it.
void setAbruptExitHandler(std::function<void()> work);
// The system calls of the run terminal's wait mode (terminal/RunAndWait.h).

// How a program run on this terminal ended.
struct ProgramEnd {
    enum class Kind { Exited, Signalled, NotStarted };
    Kind kind = Kind::Exited;
    // The exit code, the number of the signal that ended it, or the errno that kept it from starting.
    int code = 0;
    // A signal's name ("SIGSEGV", or its number where it has none) and the system's description of
    // it; for a program not started, the system's reason (strerror) in `description`.
    QByteArray name;
    QByteArray description;
};

// What a relay changes on the way: the program's output as this terminal is to show it, and what
// this terminal sends as the program is to read it, one chunk at a time.
struct TerminalRelay {
    std::function<QByteArray(QByteArrayView)> toTerminal;
    std::function<QByteArray(QByteArrayView)> toProgram;
};

// Takes the C library's locale from the environment (also for the system's texts that follow) and
// tells whether this terminal speaks UTF-8: the locale's character set is UTF-8, and standard
// input and output are both terminals.
bool terminalSpeaksUtf8();
// Runs the program (its path as given, relative to the current folder and never searched for) in
// the current folder with this terminal's input and output, and returns how it ended; this
// terminal's settings are put back whatever the program left. With a relay, the program gets a
// pseudo-terminal of its own that starts with this terminal's settings and size, and every byte
// passes through the relay; this terminal is raw meanwhile. Without one, or when this terminal's
// settings cannot be read, it runs on this terminal directly, but for its standard error, which
// passes through this process. `printed` sees, as it comes and untranslated, what the program
// writes that passes through: all of it when relayed, its standard error otherwise (where a
// runtime error reports itself).
ProgramEnd runOnTerminal(const char *program, const TerminalRelay *relay,
                         const std::function<void(QByteArrayView)> &printed);
// Writes a line break and the line, then waits for Enter (a carriage return too) or the end of
// input; keys pressed before do not count.
void holdTerminal(QByteArrayView line);

// The system calls of the run terminal's debugging mode (terminal/DebugTerminalMode.h).

// How the debugging mode's relay ended: with the message that Vornik sent (empty: the window
// closes without a line), with none when Vornik or its session went away without one, or at the
// step that failed, with the system's reason (strerror).
struct DebugTerminalEnd {
    enum class Failure { None, Terminal, EndPipe, Announce };
    Failure failure = Failure::None;
    QByteArray reason;
    std::optional<QByteArray> message;
};
// Makes a pseudo-terminal for a program that the debugger starts, with this terminal's settings
// and size, writes its name, a line break, this terminal's window (its X window id, empty when the
// terminal gives none) and a line break into the file at infoPath (whole: it appears at once) and
// makes a pipe beside it, infoPath + ".end"; then relays between the two terminals through the
// relay, as runOnTerminal does with one, this terminal raw meanwhile, showing printed what the
// program writes, until a message comes through the pipe, or its writer closes it without one, or
// the process sessionPid (Vornik's, when above 0) ends, before it has opened the pipe too.
// Both files are removed before it returns.
DebugTerminalEnd relayDebugTerminal(const char *infoPath, const TerminalRelay &relay,
                                    const std::function<void(QByteArrayView)> &printed, qint64 sessionPid);
// Opens the end pipe of the debugging mode whose file is infoPath, to write to it later: held, it
// reaches the terminal even once the file's folder is gone, and its close at Vornik's end tells the
// terminal. The descriptor, or -1 with the system's reason in reason.
int openDebugTerminalEnd(const QString &infoPath, QString &reason);
// Sends the message (empty: the window closes without a line) through a pipe that
// openDebugTerminalEnd opened, and closes it.
void sendDebugTerminalEnd(int endPipe, const QByteArray &message);
// Both at once. Returns the system's reason when no such terminal waits, or an empty text.
QString endDebugTerminal(const QString &infoPath, const QByteArray &message);
// Ends the process at once (SIGKILL here); nothing when pid is not above 0.
void killProcess(qint64 pid);
// For a child between its start and its program: it leads a process group of its own, so that
// killProcessGroup reaches every process it starts (the compiler driver's compiler and linker).
// Only async-signal-safe calls.
void leadOwnProcessGroup();
// Ends at once every process of the group that pid leads; nothing when pid is not above 0.
void killProcessGroup(qint64 pid);
// The same for a QProcess, on every system: prepareProcessGroup before its start makes it lead a
// group of its own (a job object on Windows, which it enters before its first instruction);
// startedProcessGroup after the start gives the number that killProcessGroup takes (0: none);
// releaseProcessGroup, once the process has ended, frees what the group held (nothing here).
void prepareProcessGroup(QProcess &process);
qint64 startedProcessGroup(QProcess &process);
void releaseProcessGroup(qint64 group);
// For a program run on its tests, between its start and its program (only async-signal-safe
// calls): it leads a session of its own, so that it has no terminal and killProcessGroup reaches
// every process it starts; no file it writes may grow past fileSizeLimit bytes (the system ends it
// with the signal of isFileSizeLimitSignal then), and it leaves no core dump.
void isolateTestedProgram(qint64 fileSizeLimit);
// Whether a program ended by that signal was ended as a file it wrote grew past its limit.
bool isFileSizeLimitSignal(int signal);
// A signal's name, "SIGSEGV", or its number where it has none.
QByteArray signalName(int signal);

// A terminal emulator to run console programs in: the program by its absolute path, and the words
// that go before "-e" and the command it runs. An empty program: none was found.
struct TerminalEmulator {
    QString program;
    QStringList options;
    // The option that gives the window its title, followed by the title as the next word: "-T"
    // or "--title" for the terminals known to take it, empty for one that may not.
    QString titleOption;
    // $TERMINAL's value when it is set and names nothing that can run; the others were tried next.
    QString unusableTerminalVariable;
};

// The first of $TERMINAL (when set), x-terminal-emulator and xterm that is an executable file.
// $TERMINAL is split into words as a command line is, without a shell: its first names the
// terminal, the others are its options. A name with a separator is a path, a relative one taken
// from folder; any other name is looked up on PATH. $TERMINAL and a terminal other than xterm
// keep their own profile; an xterm chosen here (xterm itself, or x-terminal-emulator when it is
// xterm) opens as a console does: light grey on black, 80 x 25, in a font with the Polish letters
// and the box-drawing characters. x-terminal-emulator takes "-T" by Debian's rule for it.
TerminalEmulator findTerminalEmulator(const QString &folder);

// The environment with a UTF-8 locale for characters: unchanged when the locale that it names
// (LC_ALL, else LC_CTYPE, else LANG) is an installed UTF-8 one; otherwise LC_ALL is set to that
// locale's UTF-8 form where installed, or to C.UTF-8.
QProcessEnvironment withUtf8Locale(QProcessEnvironment environment);

// Where console programs get a console window of their own from the system (Windows), makes
// process start in a new one, to be given the wait mode's program and arguments directly, and
// returns true. False where a terminal emulator has to run them (findTerminalEmulator).
bool prepareConsoleWindow(QProcess &process);

// The folder of config.cfg when the program folder takes no files, with a trailing separator:
// $XDG_CONFIG_HOME/vornik/ here, %APPDATA%\Vornik\ on Windows.
QString userConfigFolder();

// Whether this build has the debugger (GDB with the debugging terminal); the Windows build has not.
bool debuggerAvailable();

// Gives the file at existingPath a second name, linkPath, on the same file: it keeps the file
// when existingPath is later replaced or deleted. Returns the system's reason on failure, or an
// empty text on success.
QString createHardLink(const QString &existingPath, const QString &linkPath);

} // namespace Platform

namespace Platform {

// Makes bytes the whole content of the file at path: a regular file, or none yet. A symbolic link
// is followed to its target (which need not exist yet). The new text is written and synced into a
// hidden copy beside the file, ".<name>.vornik-XXXXXX", before the file is touched, so that a full
// disk or a kill leaves the old content whole. The copy is renamed over the file when that keeps
// what the user did not ask to change: the file's only name, its owner, group, mode and access
// list. Otherwise (several hard links, an owner or group this process cannot give, an access list
// beyond the mode) the file is written in place, its room reserved first, and the copy removed
// after. A folder that takes no new file gets the in-place write without a copy. Copies left by
// earlier saves of the same file that were killed are removed first. A path whose links bear a
// risk (linkRisk) is refused: a dangling chain with "No such file or directory", another user's
// link in a shared folder with "Permission denied", as the kernel says. Returns the system's
// reason (strerror) on failure, or an empty text.
QString replaceFileContent(const QString &path, const QByteArray &bytes);

// What a path named when it was last read or written, to tell a change by another program: the
// file it reaches (links followed), its size and modification time, and whether the path itself
// is a symbolic link, that link's own identity and the target it names.
struct FileStamp {
    bool exists = false;
    quint64 device = 0, inode = 0;
    qint64 size = 0, modifiedNs = 0;
    bool link = false;
    quint64 linkDevice = 0, linkInode = 0;
    QByteArray linkTarget;
    bool operator==(const FileStamp &) const = default;
    // The same file with the same size and time (the link aside).
    bool sameFile(const FileStamp &other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size
            && modifiedNs == other.modifiedNs;
    }
    // The same link, or no link at both times.
    bool sameLink(const FileStamp &other) const
    {
        return link == other.link && linkDevice == other.linkDevice && linkInode == other.linkInode
            && linkTarget == other.linkTarget;
    }
};
FileStamp fileStamp(const QString &path);

// Why a save must not write through the symbolic links at path (None when path is no link), as the kernel's rule for links in
// shared folders (protected_symlinks) would refuse to follow them.
enum class LinkRisk {
    None,
    // The chain of links ends at nothing: a save would create a file where the link points.
    Dangling,
    // A link lies in a folder that anyone may write and that has the sticky bit, and neither this
    // user nor the folder's owner owns it: another user may have put it there.
    OtherUsersLink,
};
LinkRisk linkRisk(const QString &path);

// An exclusive advisory lock on the file at path, held while the object lives, for one
// read-modify-write of a file that is replaced by renaming (the lock follows the file to its new
// content). A missing file is created empty. Another holder, in this process too, is waited for:
// never take two for one file at once. Where the file is not a regular file or cannot be opened,
// nothing is held and the work goes on unlocked (its own write then reports any failure); a link
// that points at nothing is not followed to create its target.
class FileLock {
public:
    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace Platform
