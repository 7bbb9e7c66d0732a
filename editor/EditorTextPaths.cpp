// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/EditorTextPaths.h"

#include "editor/Editor.h"
#include "editor/LineMarkers.h"
#include "platform/WholeFile.h"
#include "text/CodePage.h"
#include "text/EditorEncoding.h"

namespace {

// The bytes that the editor's line list writes for a text in the disk code page. The editor's
// text breaks its lines with CR LF alone: in that style only the final break goes.
QByteArray asLines(const Editor &edit, QByteArray disk)
{
    if (edit.lineBreakStyle() != LineBreak::CrLf)
        return withLineBreaks(disk, lineBreakBytes(edit.lineBreakStyle()));
    if (disk.endsWith("\r\n"))
        disk.chop(2);
    return disk;
}

} // namespace

// In one pass: the file's lines joined with CR LF and converted are the same bytes as the file
// converted, since the conversion keeps every byte below 0x80.
void LoadEditorText(Editor &edit, const QString &path)
{
    edit.LoadConvertedLinesFromFile(path, CodePage::Dos852);
}

ReplacedCharacters SaveEditorText(Editor &edit, const WriteBytes &write)
{
    const QByteArray text = edit.EditorText();
    const QByteArray disk = ConvertCodePage(text, CodePage::Windows1250, CodePage::Dos852);
    write(asLines(edit, disk));
    // The same lines come back: breakpoints and the debugger's line stay where they were.
    const LineMarkers::Kept marks(edit);
    edit.setEditorText(ConvertCodePage(disk, CodePage::Dos852, CodePage::Windows1250));
    return replacedCharacters(text, disk);
}

ReplacedCharacters SaveEditorText(Editor &edit, const QString &path)
{
    return SaveEditorText(edit, [&path](const QByteArray &bytes) { writeWholeFileOrThrow(path, bytes); });
}

void WriteEditorText(const Editor &edit, const WriteBytes &write)
{
    write(asLines(edit, ConvertCodePage(edit.EditorText(), CodePage::Windows1250, CodePage::Dos852)));
}

void WriteEditorText(const Editor &edit, const QString &path)
{
    WriteEditorText(edit, [&path](const QByteArray &bytes) { writeWholeFileOrThrow(path, bytes); });
}
