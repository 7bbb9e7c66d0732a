// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/ReplacedCharacters.h"

namespace {

// Lines before the byte at `end`: one more for each CR LF, lone CR and lone LF ahead of it.
int lineAt(QByteArrayView text, qsizetype end)
{
    int line = 1;
    for (qsizetype i = 0; i < end; ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    return line;
}

} // namespace

ReplacedCharacters replacedCharacters(QByteArrayView original, QByteArrayView converted)
{
    ReplacedCharacters replaced;
    // Found by the "_" of the result: most texts hold few, and the search skips the rest fast.
    for (qsizetype i = converted.indexOf('_'); i >= 0; i = converted.indexOf('_', i + 1)) {
        if (original[i] == '_')
            continue;
        if (replaced.count++ == 0)
            replaced.firstLine = lineAt(original, i);
    }
    return replaced;
}
