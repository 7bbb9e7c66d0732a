// SPDX-License-Identifier: GPL-3.0-or-later
// One topic file of the help (lib/help/*.md) split into its entries.
#pragma once

#include "help/HelpEntry.h"

#include <QList>
#include <QString>

struct HelpTopicFile {
    QString fileName; // "slowa-kluczowe.md"
    QString title;    // the file's level-1 heading; empty without one
    QList<HelpEntry> entries;
    // What does not keep the format, each "plik.md:12: what", for the teacher who wrote it.
    QStringList problems;
};

// Each level-2 heading outside code blocks begins an entry. Right under it stands the keys line
// "<!-- klucze: writeln, … -->", and may stand "<!-- wbudowana -->"; then the summary, then the
// sections, each a line "**Title**" alone followed by its text.
HelpTopicFile parseHelpTopicFile(const QString &fileName, const QString &text);
