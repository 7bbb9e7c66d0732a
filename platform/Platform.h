// Everything that differs between operating systems; one implementation file per OS.
#pragma once

#include <QByteArray>
#include <QString>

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

// Creates a new directory that only this user may enter, under the system temporary folder, named
// namePrefix and six random characters, and returns its path (no trailing separator). Throws Error
// carrying ioErrorText() when it cannot; an unusable temporary folder is never replaced by another.
QString createPrivateDirectory(const QString &namePrefix);

// Creates the file or empties an existing one, writes bytes as they stand and closes it. Each step
// is checked; a failure throws Error carrying ioErrorText() and may leave a partly written file.
void writeFileInPlace(const QString &path, const QByteArray &bytes);

// The terminal emulator that console programs run in: the first of $TERMINAL (when set),
// x-terminal-emulator and xterm that is an executable file (a name is looked up on PATH), as a
// path; empty when there is none. It runs a program given after "-e" with its arguments.
QString findTerminalEmulator();

// Gives the file at existingPath a second name, linkPath, on the same file: it keeps the file
// when existingPath is later replaced or deleted. Returns the system's reason on failure, or an
// empty text on success.
QString createHardLink(const QString &existingPath, const QString &linkPath);

} // namespace Platform
