// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/FoldedText.h"

QString foldedText(const QString &text)
{
    QString folded;
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.isMark())
            continue;
        // Ł has no decomposition: its stroke is part of the letter.
        if (c == QChar(0x0141) || c == QChar(0x0142))
            folded += QLatin1Char('l');
        else
            folded += c.toCaseFolded();
    }
    return folded;
}
