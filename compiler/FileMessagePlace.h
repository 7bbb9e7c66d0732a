// SPDX-License-Identifier: GPL-3.0-or-later
// Compiler messages about another file of the program than source.pas: a unit or an include file
// beside the document.
#pragma once

#include <QString>

#include <optional>

// A place in a file named by a message, 1-based; column 0 when the message gives none.
struct FileMessagePlace {
    QString file;
    int line = 0;
    int column = 0;

    bool operator==(const FileMessagePlace &) const = default;
};

// The place of a message line that names a file other than source.pas by its name alone, as the
// compiler names the files it found on its search folders:
//   mojmodul.pas(5,3) Error: Identifier not found "x"
//   stale.inc(2) Fatal: Syntax error, ";" expected but "BEGIN" found
// Nothing for any other line, source.pas's own messages included.
std::optional<FileMessagePlace> otherFileMessagePlace(const QString &line);

// The path of the file of that name in the document's folder when it is a regular file there and
// the name is a plain file name (no folder, not "." or ".."); an empty text otherwise, and for an
// untitled document (empty folder): files elsewhere, the kit's units, are no document's.
QString fileInDocumentFolder(const QString &documentFolder, const QString &fileName);
