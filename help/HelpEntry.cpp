// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/HelpEntry.h"

// Finds an entry's sections by exact title, the first of equal titles winning, and cuts the fenced
// code out of their Markdown. A title the entry lacks yields an empty text and so no blocks.
QString HelpEntry::section(const QString &title) const
{
    for (const HelpSection &each : sections)
        if (each.title == title)
            return each.text;
    return {};
}

bool HelpEntry::hasSection(const QString &title) const
{
    for (const HelpSection &each : sections)
        if (each.title == title)
            return true;
    return false;
}

QStringList HelpEntry::codeBlocks(const QString &title) const
{
    return fencedCodeBlocks(section(title));
}

QStringList fencedCodeBlocks(const QString &markdown)
{
    QStringList blocks;
    QString block;
    bool inside = false;
    for (const QString &line : markdown.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("```"))) {
            // Only a closing fence stores the block, so code whose fence never closes is dropped.
            if (inside)
                blocks << block;
            block.clear();
            inside = !inside;
            continue;
        }
        if (inside)
            block += line + QLatin1Char('\n');
    }
    return blocks;
}
