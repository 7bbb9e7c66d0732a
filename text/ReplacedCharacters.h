// SPDX-License-Identifier: GPL-3.0-or-later
// What a code-page conversion wrote as "_": how many characters, and the line of the first.
#pragma once

#include <QByteArrayView>

struct ReplacedCharacters {
    int count = 0;     // characters that read "_" after the conversion although they were not "_"
    int firstLine = 0; // 1-based line of the first of them; 0 when there is none
};

// Compares a conversion that gives one byte for each byte (ConvertCodePage) with its input, which
// must be as long. Lines end at CR LF, at a lone CR and at a lone LF.
ReplacedCharacters replacedCharacters(QByteArrayView original, QByteArrayView converted);
