// SPDX-License-Identifier: GPL-3.0-or-later
// The load and write paths of code page 852, the documents' code page on disk: the editor keeps
// every character it reads, and the bytes are made where the text leaves it.
#pragma once

#include "text/ReplacedCharacters.h"

#include <QString>

#include <functional>

class Editor;
class QByteArray;

// Where a write path puts the bytes it made, in place of a file it names: for files that must be
// written another way (the work directory's, which are replaced and never written through).
using WriteBytes = std::function<void(const QByteArray &bytes)>;

// Loads the file's lines into the editor, each of its characters as it is. Undo is emptied, the
// caret stands at 1,1, the text is the saved one and no change event is raised.
void LoadEditorText(Editor &edit, const QString &path);

// Writes the editor's text to the file in the disk code page, with the editor's line breaks and
// one final line break left out, and makes it the saved text. The editor keeps its text, undo,
// redo, caret, selection and scroll; no change event is raised. A failed write throws and leaves
// the saved text as it was. Returns what the file received as "_" in place of a character the disk
// code page lacks.
ReplacedCharacters SaveEditorText(Editor &edit, const QString &path);
ReplacedCharacters SaveEditorText(Editor &edit, const WriteBytes &write);

// Writes the editor's text as SaveEditorText does, and leaves the saved text as it was: for a
// copy (a tab parked, the compiler's input).
void WriteEditorText(const Editor &edit, const QString &path);
void WriteEditorText(const Editor &edit, const WriteBytes &write);
