// SPDX-License-Identifier: GPL-3.0-or-later
// How a document lies on disk: code page 852, UTF-8 with its own byte-order mark and line breaks,
// or code page 1250 (a file from a Windows editor) with its own line breaks.
#pragma once

#include "text/LineBreak.h"

struct DiskFormat {
    enum class Encoding { Dos852, Utf8, Windows1250 };
    Encoding encoding = Encoding::Dos852;
    // UTF-8 only: the mark is not text; it is kept aside and written back before the text.
    bool byteOrderMark = false;
    // UTF-8 and code page 1250: the document's own line breaks. A code page 852 document is
    // written with the editor's style, set by the file loaded last.
    LineBreak lineBreak = LineBreak::CrLf;

    bool isUtf8() const { return encoding == Encoding::Utf8; }
    bool isWindows1250() const { return encoding == Encoding::Windows1250; }
    bool isDos852() const { return encoding == Encoding::Dos852; }
};
