// SPDX-License-Identifier: GPL-3.0-or-later
// Between a text's bytes (a document, a tab buffer, the compiler's input: code page 852, code page
// 1250 or UTF-8, with any line breaks) and the widget's UTF-8 with LF breaks, which holds every
// character of each. A code page's 256 byte values all survive the round trip, NUL included;
// UTF-8 bytes pass unchanged, malformed ones too.
#pragma once

#include "text/DiskFormat.h"
#include "text/ReplacedCharacters.h"

#include <QByteArray>
#include <QByteArrayView>

enum class FinalBreak { Keep, Drop };
using TextEncoding = DiskFormat::Encoding;

// CR LF, lone CR and lone LF become LF; with Drop, one break at the very end is left out.
QByteArray textToWidgetUtf8(QByteArrayView bytes, TextEncoding encoding, FinalBreak finalBreak);

// Each LF (CR LF, lone CR) becomes `lineBreak`; with Drop, one break at the very end is left out,
// as a file is written. A character that the code page lacks becomes "_", and is counted in
// `replaced` when one is given (its lines counted from 1 in the widget's text).
QByteArray widgetUtf8ToText(QByteArrayView utf8, TextEncoding encoding, QByteArrayView lineBreak,
                            FinalBreak finalBreak = FinalBreak::Keep, ReplacedCharacters *replaced = nullptr);
