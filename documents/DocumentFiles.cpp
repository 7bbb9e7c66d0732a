// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/DocumentFiles.h"

#include "editor/Editor.h"
#include "editor/EditorTextPaths.h"
#include "platform/WholeFile.h"
#include "text/CodePage.h"
#include "text/DocumentEncoding.h"
#include "text/EditorEncoding.h"
#include "text/Utf8Text.h"

namespace {

Utf8Conversion loadUtf8(Editor &edit, QByteArrayView bytes)
{
    if (startsWithByteOrderMark(bytes))
        bytes = bytes.sliced(byteOrderMark().size());
    Utf8Conversion converted = utf8ToWindows1250(bytes);
    edit.LoadEditorBytes(converted.text);
    return converted;
}

QByteArray utf8Bytes(const QByteArray &text, const DiskFormat &format)
{
    QByteArray bytes = format.byteOrderMark ? byteOrderMark().toByteArray() : QByteArray();
    bytes += windows1250ToUtf8(withLineBreaks(text, lineBreakBytes(format.lineBreak)));
    return bytes;
}

void writeUtf8(const QString &path, const QByteArray &text, const DiskFormat &format)
{
    writeWholeFileOrThrow(path, utf8Bytes(text, format));
}

} // namespace

OpenedDocument loadDocument(Editor &edit, const QString &path)
{
    const QByteArray bytes = readWholeFile(path);
    OpenedDocument opened;
    const DocumentReading reading = documentReading(bytes);
    if (reading == DocumentReading::Windows1250) {
        // The editor's own code page: every byte is a character there, nothing is lost.
        opened.format = {DiskFormat::Encoding::Windows1250, false, lineBreakOf(bytes)};
        edit.LoadEditorBytes(bytes);
        return opened;
    }
    if (reading == DocumentReading::Dos852) {
        const QByteArray text = ConvertCodePage(bytes, CodePage::Dos852, CodePage::Windows1250);
        const ReplacedCharacters lost = replacedCharacters(bytes, text);
        opened.lostCount = lost.count;
        opened.firstLostLine = lost.firstLine;
        edit.LoadEditorBytes(text);
        return opened;
    }
    opened.format = {DiskFormat::Encoding::Utf8, startsWithByteOrderMark(bytes), lineBreakOf(bytes)};
    const Utf8Conversion converted = loadUtf8(edit, bytes);
    opened.lostCount = converted.lostCount;
    opened.firstLostLine = converted.firstLostLine;
    return opened;
}

void loadInFormat(Editor &edit, const QString &path, const DiskFormat &format)
{
    if (format.isUtf8())
        loadUtf8(edit, readWholeFile(path));
    else if (format.isWindows1250())
        edit.LoadEditorBytes(readWholeFile(path));
    else
        LoadEditorText(edit, path);
}

QByteArray documentBytes(const Editor &edit, const DiskFormat &format)
{
    if (format.isDos852()) {
        QByteArray bytes;
        WriteEditorText(edit, [&bytes](const QByteArray &written) { bytes = written; });
        return bytes;
    }
    if (format.isWindows1250())
        return withLineBreaks(edit.EditorText(), lineBreakBytes(format.lineBreak));
    return utf8Bytes(edit.EditorText(), format);
}

ReplacedCharacters saveDocument(Editor &edit, const QString &path, const DiskFormat &format)
{
    if (format.isDos852())
        return SaveEditorText(edit, path);
    // The editor's text taken once: written, then set again as a save leaves it.
    const QByteArray text = edit.EditorText();
    if (format.isWindows1250())
        writeWholeFileOrThrow(path, withLineBreaks(text, lineBreakBytes(format.lineBreak)));
    else
        writeUtf8(path, text, format);
    edit.setEditorText(text);
    return {};
}
