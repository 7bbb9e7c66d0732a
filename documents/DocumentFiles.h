// SPDX-License-Identifier: GPL-3.0-or-later
// Documents and tab buffer files between the disk and the editor, each in its tab's disk format
// (code page 852, UTF-8 or code page 1250): the editor holds every character as it is read, and
// a character is written as "_" only where the document's own encoding lacks it.
#pragma once

#include "documents/DiskVersion.h"
#include "text/DiskFormat.h"
#include "text/ReplacedCharacters.h"

#include <QString>

class Editor;

// Loads a document into the editor in the reading its bytes give (documentReading), every
// character kept. Undo is emptied, the caret stands at 1,1, the text is the saved one and no
// change event is raised. Returns its format, and the version read in `version` when one is given.
// Throws "Cannot open file …", leaving the editor as it was.
DiskFormat loadDocument(Editor &edit, const QString &path, DiskVersion *version = nullptr);

// Loads a file holding documentBytes (a tab buffer) in the tab's format.
void loadInFormat(Editor &edit, const QString &path, const DiskFormat &format);

// The editor's text as a file in the format would hold it, the editor untouched: code page 852
// with the editor's line-break style; UTF-8 with the format's mark and line breaks; code page
// 1250 with the format's line breaks. One final line break is left out. What became "_" for want
// of the character in the format's code page is counted in `replaced`.
QByteArray documentBytes(const Editor &edit, const DiskFormat &format, ReplacedCharacters *replaced = nullptr);

// Writes documentBytes to the document at path and makes the editor's text the saved one; the
// editor keeps its text, undo, redo, caret and view; `version` becomes what was written. Returns
// what the file received as "_" in place of a character its code page lacks (never anything for
// UTF-8).
ReplacedCharacters saveDocument(Editor &edit, const QString &path, const DiskFormat &format, DiskVersion &version);
