// SPDX-License-Identifier: GPL-3.0-or-later
// Documents and tab buffer files between the disk and the editor, each in its tab's disk format:
// code page 852 through the load and write paths, UTF-8 converted to and from code page 1250,
// code page 1250 as it is.
#pragma once

#include "text/DiskFormat.h"
#include "text/ReplacedCharacters.h"

#include <QString>

class Editor;

struct OpenedDocument {
    DiskFormat format;
    int lostCount = 0;     // characters that code page 1250 cannot hold: they read "_"
    int firstLostLine = 0; // 1-based line of the first of them
};

// Loads a document into the editor in the reading its bytes give (documentReading): UTF-8 or
// code page 1250 as they are read, code page 852 exactly as LoadEditorText does. Undo is emptied, the caret stands at 1,1, no
// change event is raised. Throws "Cannot open file …", leaving the editor as it was.
OpenedDocument loadDocument(Editor &edit, const QString &path);

// Loads a file holding documentBytes (a tab buffer) in the tab's format.
void loadInFormat(Editor &edit, const QString &path, const DiskFormat &format);

// The editor's text as a file in the format would hold it, the editor untouched: code page 852
// converted from a copy, with the editor's line-break style; UTF-8 with the format's mark and line
// breaks; code page 1250 with the format's line breaks. One final line break is left out.
QByteArray documentBytes(const Editor &edit, const DiskFormat &format);

// Saves: a code page 852 document through SaveEditorText; a UTF-8 or code page 1250 one written
// as documentBytes,
// after which the editor holds its text again as a save leaves it (undo emptied, caret at 1,1, one
// final empty line gone), nothing lost. Returns what the file received as "_" in place of a
// character its code page lacks (never anything for UTF-8).
ReplacedCharacters saveDocument(Editor &edit, const QString &path, const DiskFormat &format);
