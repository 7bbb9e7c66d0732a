// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's code page 1250 bytes and the widget's UTF-8: every byte value comes back, the
// widget always gets valid UTF-8, and any UTF-8 (valid or not) gives bytes without a fault.
#include "text/EditorEncoding.h"

#include "fuzz/FuzzSupport.h"
#include "text/CodePage.h"

#include <QList>
#include <QString>
#include <QUtf8StringView>

#include <cstdint>

namespace {

using Fuzz::require;

// The text with every CR LF and lone CR as LF.
QByteArray lfOnly(QByteArray text)
{
    return text.replace("\r\n", "\n").replace('\r', '\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    const QByteArray utf8 = editorBytesToWidgetUtf8(bytes, FinalBreak::Keep);
    require(QUtf8StringView(utf8).isValidUtf8());
    require(widgetUtf8ToEditorBytes(utf8, "\n") == lfOnly(bytes));
    require(widgetUtf8ToEditorBytes(utf8, "\r\n") == QByteArray(lfOnly(bytes)).replace("\n", "\r\n"));

    const QByteArray dropped = editorBytesToWidgetUtf8(bytes, FinalBreak::Drop);
    require(dropped == utf8 || dropped + '\n' == utf8);

    require(withLineBreaks(bytes, "\n") + (dropped == utf8 ? "" : "\n") == lfOnly(bytes));

    // The same bytes read as the widget's UTF-8: a character gives one byte at most and a
    // break its replacement; valid UTF-8 decodes as Qt decodes it.
    const QByteArray fromUtf8 = widgetUtf8ToEditorBytes(bytes, "\r\n");
    require(fromUtf8.size() <= 2 * bytes.size());
    if (QUtf8StringView(bytes).isValidUtf8() && !bytes.contains('\r') && !bytes.contains('\n')) {
        QByteArray expected;
        for (const char32_t character : QString::fromUtf8(bytes).toUcs4())
            expected += char(unicodeToWindows1250(character));
        require(fromUtf8 == expected);
    }
    return 0;
}
