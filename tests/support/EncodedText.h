// SPDX-License-Identifier: GPL-3.0-or-later
// A text as a file in a code page holds it.
#pragma once

#include "text/CodePage.h"

#include <QByteArray>
#include <QString>

inline QByteArray inCodePage(const QString &text, CodePage page)
{
    QByteArray bytes;
    for (const char32_t character : text.toUcs4())
        bytes.append(char(unicodeToCodePage(character, page)));
    return bytes;
}
