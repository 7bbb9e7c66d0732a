// SPDX-License-Identifier: GPL-3.0-or-later
// The load and write paths: documents on disk are code page 852, the editor shows code page 1250.
#pragma once

#include "text/ReplacedCharacters.h"

#include <QString>

#include <functional>

class Editor;
class QByteArray;

// Where a write path puts the bytes it made, in place of a file it names: for files that must be
// written another way (the work directory's, which are replaced and never written through).
using WriteBytes = std::function<void(const QByteArray &bytes)>;

// Loads the file's lines into the editor and converts them to the editor's code page. Undo is
// emptied, the caret stands at 1,1, and no change event is raised.
void LoadEditorText(Editor &edit, const QString &path);

// Writes the editor's text to the file in the disk code page. Afterwards the editor shows what
// the file holds: characters the disk code page lacks read "_", one final empty line is gone,
// undo is emptied and the caret stands at 1,1; no change event is raised. A failed write throws
// and leaves the editor exactly as it was, so that no text is ever converted twice. Returns what
// the file received as "_" in place of a character the disk code page lacks.
ReplacedCharacters SaveEditorText(Editor &edit, const QString &path);
ReplacedCharacters SaveEditorText(Editor &edit, const WriteBytes &write);

// Writes the editor's text to the file as SaveEditorText does, and leaves the editor as it was:
// for a text that is emptied from the editor next (a tab parked).
void WriteEditorText(const Editor &edit, const QString &path);
void WriteEditorText(const Editor &edit, const WriteBytes &write);
