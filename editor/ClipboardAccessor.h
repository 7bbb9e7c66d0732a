// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard accessor through which the edit menus read the clipboard's plain text.
#pragma once

#include <QString>

class QClipboard;

class ClipboardAccessor {
public:
    explicit ClipboardAccessor(QClipboard *clipboard) : m_clipboard(clipboard) {}

    QString plainText() const { return plainTextOf(*m_clipboard); }

    // The clipboard's plain text up to its first NUL; empty when it holds no text.
    static QString plainTextOf(const QClipboard &clipboard);

private:
    QClipboard *m_clipboard;
};
