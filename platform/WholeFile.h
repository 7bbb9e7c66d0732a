// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a whole file, and writing one so that it is never left half-written.
#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole new content of `path`, keeping the file itself: its owner, group,
// mode and every hard link; a symbolic link is written through (Platform::replaceFileContent).
// Returns the system's reason on failure (the old file then stays as it was), or an empty text on
// success.
QString writeWholeFile(const QString &path, const QByteArray &bytes);

// The same; a failure throws Error "Cannot create file "%s". %s" (the full path, then the reason).
void writeWholeFileOrThrow(const QString &path, const QByteArray &bytes);

// Every byte of `path`, unchanged; what is not a regular file is refused without waiting on it.
// Throws Error "Cannot open file "%s". %s" (the full path, then the system's reason).
QByteArray readWholeFile(const QString &path);
