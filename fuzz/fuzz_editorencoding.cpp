// SPDX-License-Identifier: GPL-3.0-or-later
// A text's bytes and the widget's UTF-8, for code pages 852 and 1250 and UTF-8: every byte value
// comes back, a code page's text gives the widget valid UTF-8, and any UTF-8 (valid or not) gives
// bytes without a fault, "_" counted for each character the code page lacks.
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

void checkCodePage(const QByteArray &bytes, TextEncoding encoding, CodePage page)
{
    const QByteArray utf8 = textToWidgetUtf8(bytes, encoding, FinalBreak::Keep);
    require(QUtf8StringView(utf8).isValidUtf8());
    ReplacedCharacters replaced;
    require(widgetUtf8ToText(utf8, encoding, "\n", FinalBreak::Keep, &replaced) == lfOnly(bytes));
    require(replaced.count == 0);
    require(widgetUtf8ToText(utf8, encoding, "\r\n") == QByteArray(lfOnly(bytes)).replace("\n", "\r\n"));

    const QByteArray dropped = textToWidgetUtf8(bytes, encoding, FinalBreak::Drop);
    require(dropped == utf8 || dropped + '\n' == utf8);
    require(widgetUtf8ToText(utf8, encoding, "\n", FinalBreak::Drop) == widgetUtf8ToText(dropped, encoding, "\n"));

    // The same bytes read as the widget's UTF-8: a character gives one byte at most and a
    // break its replacement; valid UTF-8 decodes as Qt decodes it, and each character the code
    // page lacks is one "_" counted.
    ReplacedCharacters lost;
    const QByteArray fromUtf8 = widgetUtf8ToText(bytes, encoding, "\r\n", FinalBreak::Keep, &lost);
    require(fromUtf8.size() <= 2 * bytes.size());
    require(lost.count <= fromUtf8.count('_'));
    require((lost.count == 0) == (lost.firstLine == 0));
    if (QUtf8StringView(bytes).isValidUtf8() && !bytes.contains('\r') && !bytes.contains('\n')) {
        QByteArray expected;
        int count = 0;
        for (const char32_t character : QString::fromUtf8(bytes).toUcs4()) {
            expected += char(unicodeToCodePage(character, page));
            count += expected.back() == '_' && character != U'_';
        }
        require(fromUtf8 == expected);
        require(lost.count == count);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    checkCodePage(bytes, TextEncoding::Dos852, CodePage::Dos852);
    checkCodePage(bytes, TextEncoding::Windows1250, CodePage::Windows1250);

    // UTF-8 passes unchanged but for its breaks, whatever its bytes.
    const QByteArray utf8 = textToWidgetUtf8(bytes, TextEncoding::Utf8, FinalBreak::Keep);
    require(utf8 == lfOnly(bytes));
    require(widgetUtf8ToText(utf8, TextEncoding::Utf8, "\n") == utf8);
    return 0;
}
