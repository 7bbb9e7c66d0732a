// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/DocumentFiles.h"

#include "editor/Editor.h"
#include "platform/WholeFile.h"
#include "text/DocumentEncoding.h"
#include "text/EditorEncoding.h"
#include "text/Utf8Text.h"

namespace {

// The text without the byte-order mark, which is kept aside in the format.
QByteArrayView textOf(QByteArrayView bytes, const DiskFormat &format)
{
    if (format.isUtf8() && startsWithByteOrderMark(bytes))
        return bytes.sliced(byteOrderMark().size());
    return bytes;
}

DiskFormat formatOf(QByteArrayView bytes)
{
    switch (documentReading(bytes)) {
    case DocumentReading::Windows1250:
        return {DiskFormat::Encoding::Windows1250, false, lineBreakOf(bytes)};
    case DocumentReading::Utf8:
        return {DiskFormat::Encoding::Utf8, startsWithByteOrderMark(bytes), lineBreakOf(bytes)};
    case DocumentReading::Dos852:
        break;
    }
    return {};
}

} // namespace

DiskFormat loadDocument(Editor &edit, const QString &path, DiskVersion *version)
{
    // Taken before the read: a change while it reads is then told, never missed.
    const Platform::FileStamp stamp = Platform::fileStamp(path);
    const QByteArray bytes = readWholeFile(path);
    if (version)
        *version = DiskVersion(path, stamp, bytes);
    const DiskFormat format = formatOf(bytes);
    edit.loadText(textOf(bytes, format), format.encoding);
    return format;
}

void loadInFormat(Editor &edit, const QString &path, const DiskFormat &format)
{
    const QByteArray bytes = readWholeFile(path);
    edit.loadText(textOf(bytes, format), format.encoding);
}

QByteArray documentBytes(const Editor &edit, const DiskFormat &format, ReplacedCharacters *replaced)
{
    // A code page 852 document is written in the editor's style, set by the file loaded last.
    const LineBreak lineBreak = format.isDos852() ? edit.lineBreakStyle() : format.lineBreak;
    QByteArray bytes = format.isUtf8() && format.byteOrderMark ? byteOrderMark().toByteArray() : QByteArray();
    bytes += edit.textIn(format.encoding, lineBreakBytes(lineBreak), replaced);
    return bytes;
}

ReplacedCharacters saveDocument(Editor &edit, const QString &path, const DiskFormat &format, DiskVersion &version)
{
    ReplacedCharacters replaced;
    const QByteArray bytes = documentBytes(edit, format, &replaced);
    writeWholeFileOrThrow(path, bytes);
    version = DiskVersion(path, Platform::fileStamp(path), bytes);
    edit.setSavePoint();
    return replaced;
}
