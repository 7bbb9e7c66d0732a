// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/EditorTextPaths.h"

#include "editor/Editor.h"
#include "platform/WholeFile.h"
#include "text/EditorEncoding.h"

namespace {

// Makes the code page 852 bytes for saves and plain writes alike, so a copy holds what a save
// would write. The path versions wrap a file writer in a callback and pass it to the callback
// versions.
QByteArray dos852Text(const Editor &edit, ReplacedCharacters *replaced = nullptr)
{
    return edit.textIn(TextEncoding::Dos852, lineBreakBytes(edit.lineBreakStyle()), replaced);
}

} // namespace

void LoadEditorText(Editor &edit, const QString &path)
{
    edit.loadText(readWholeFile(path), TextEncoding::Dos852);
}

ReplacedCharacters SaveEditorText(Editor &edit, const WriteBytes &write)
{
    ReplacedCharacters replaced;
    write(dos852Text(edit, &replaced));
    // Reached only once write has returned: when it throws, the text still counts as modified
    // against the earlier save point.
    edit.setSavePoint();
    return replaced;
}

ReplacedCharacters SaveEditorText(Editor &edit, const QString &path)
{
    return SaveEditorText(edit, [&path](const QByteArray &bytes) { writeWholeFileOrThrow(path, bytes); });
}

void WriteEditorText(const Editor &edit, const WriteBytes &write)
{
    write(dos852Text(edit));
}

void WriteEditorText(const Editor &edit, const QString &path)
{
    WriteEditorText(edit, [&path](const QByteArray &bytes) { writeWholeFileOrThrow(path, bytes); });
}
