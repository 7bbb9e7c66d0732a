// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ClipboardAccessor.h"

#include <QClipboard>

// Cuts the text at its first NUL; with none, left(-1) keeps it whole.
QString ClipboardAccessor::plainTextOf(const QClipboard &clipboard)
{
    const QString text = clipboard.text();
    return text.left(text.indexOf(QChar(0)));
}
