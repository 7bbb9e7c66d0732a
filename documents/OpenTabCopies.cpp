// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/OpenTabCopies.h"

#include "text/CodePage.h"
#include "text/EditorEncoding.h"
#include "text/Utf8Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Gathers code page 852 copies of open tabs for a compile. openTabCopies picks the tabs and reads
// their buffer files, and compileTextOfBuffer converts each by its tab's format. Buffers are read
// as they lie on disk, so they must be written beforehand.
QByteArray compileTextOfBuffer(const QByteArray &buffer, const DiskFormat &format)
{
    if (format.isDos852())
        return buffer;
    if (format.isWindows1250())
        return ConvertCodePage(buffer, CodePage::Windows1250, CodePage::Dos852);
    const QByteArrayView text = startsWithByteOrderMark(buffer) ? QByteArrayView(buffer).sliced(3) : QByteArrayView(buffer);
    // Each character straight to its code page 852 byte; the buffer's breaks are all the format's.
    return widgetUtf8ToText(text, TextEncoding::Dos852, lineBreakBytes(format.lineBreak));
}

QMap<QString, QByteArray> openTabCopies(const DocumentState &state, int tabCount, int activePosition,
                                        const WorkDirectory &work, const QString &folder)
{
    QMap<QString, QByteArray> copies;
    // Empty when the folder does not exist; without the return below, it would equal the empty
    // path of a document whose folder is missing too.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty())
        return copies;
    for (int position = 0; position < tabCount && position < maxTabs; ++position) {
        const Tab &tab = state.tabs[position];
        const QString &path = tab.fileName;
        const DiskFormat &format = tab.format;
        // An unchanged UTF-8 or code page 1250 document still passes, as its file needs
        // converting.
        if (position == activePosition || path.isEmpty() || (!tab.changed && format.isDos852()))
            continue;
        const QFileInfo document(path);
        if (QFileInfo(document.absolutePath()).canonicalFilePath() != canonicalFolder)
            continue;
        QFile buffer(work.bufferPath(position));
        if (!buffer.open(QIODevice::ReadOnly))
            continue;
        copies.insert(document.fileName(), compileTextOfBuffer(buffer.readAll(), format));
    }
    return copies;
}
