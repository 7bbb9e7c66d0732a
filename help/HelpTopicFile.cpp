// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/HelpTopicFile.h"

#include <QRegularExpression>

namespace {

// The patterns are matched against one trimmed line and anchored at both ends, so a marker with
// other text after it on its line doesn't count.
const QRegularExpression keysLine(QStringLiteral("^<!--\\s*klucze:(.*)-->\\s*$"));
const QRegularExpression builtInLine(QStringLiteral("^<!--\\s*wbudowana\\s*-->\\s*$"));
// No asterisk may stand inside the title: "**Źle**" opens a section, while "**Źle** bo" stays
// ordinary text.
const QRegularExpression sectionLine(QStringLiteral("^\\*\\*([^*]+)\\*\\*\\s*$"));

// Lowers the keys and drops blanks and repeats, keeping the order: "WriteLn, writeln,, Write"
// gives "writeln", "write". The order matters, as entryLink() links by the first key.
QStringList keysOf(const QString &list)
{
    QStringList keys;
    for (const QString &key : list.split(QLatin1Char(','))) {
        const QString trimmed = key.trimmed().toLower();
        if (!trimmed.isEmpty() && !keys.contains(trimmed))
            keys << trimmed;
    }
    return keys;
}

QString trimmedLines(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n')).trimmed();
}

// Reads the lines of one entry, its heading first.
HelpEntry entryOf(const QString &fileName, int headingLine, const QStringList &lines, QStringList &problems)
{
    HelpEntry entry;
    entry.topicFile = fileName;
    entry.line = headingLine;
    // Drops the "## " that parseHelpTopicFile() has already checked.
    entry.name = lines.first().mid(3).trimmed();
    // The next line to read. The marker lines move it on without joining shown, which keeps them
    // out of the viewer's Markdown.
    qsizetype at = 1;
    QStringList shown{lines.first()};
    if (at < lines.size()) {
        const QRegularExpressionMatch keys = keysLine.match(lines[at].trimmed());
        if (keys.hasMatch()) {
            entry.keys = keysOf(keys.captured(1));
            ++at;
        } else {
            // A missing keys line is reported but not skipped: the line is read below as content.
            problems << QStringLiteral("%1:%2: brak wiersza <!-- klucze: … --> pod nagłówkiem").arg(fileName).arg(headingLine);
        }
    }
    if (at < lines.size() && builtInLine.match(lines[at].trimmed()).hasMatch()) {
        entry.builtIn = true;
        ++at;
    }
    const QString nameKey = entry.name.toLower();
    // Gives each entry at least one key, so its heading always finds it. A name the keys line
    // already lists keeps its place there.
    if (!entry.keys.contains(nameKey))
        entry.keys.prepend(nameKey);

    QStringList summary;
    QStringList sectionText;
    QString sectionTitle;
    bool inCode = false;
    // Stores the section collected so far. Before the first title there is none, so the call made
    // by the first section line adds nothing.
    const auto closeSection = [&] {
        if (!sectionTitle.isEmpty())
            entry.sections << HelpSection{sectionTitle, trimmedLines(sectionText)};
        sectionText.clear();
    };
    for (; at < lines.size(); ++at) {
        const QString &line = lines[at];
        shown << line;
        if (line.trimmed().startsWith(QLatin1String("```")))
            inCode = !inCode;
        // Inside a fence a bold line is code and must not split the section.
        const QRegularExpressionMatch section = inCode ? QRegularExpressionMatch() : sectionLine.match(line.trimmed());
        if (section.hasMatch()) {
            closeSection();
            sectionTitle = section.captured(1).trimmed();
        } else if (sectionTitle.isEmpty()) {
            summary << line;
        } else {
            sectionText << line;
        }
    }
    // The last section has no following title line to close it.
    closeSection();
    entry.summary = trimmedLines(summary);
    entry.markdown = trimmedLines(shown) + QLatin1Char('\n');
    return entry;
}

} // namespace

HelpTopicFile parseHelpTopicFile(const QString &fileName, const QString &text)
{
    HelpTopicFile topic;
    topic.fileName = fileName;
    QString normalized = text;
    // Without this, files with CRLF line ends would keep a carriage return on each line; the line
    // count doesn't change.
    normalized.remove(QLatin1Char('\r'));
    const QStringList lines = normalized.split(QLatin1Char('\n'));
    QStringList entryLines;
    int headingLine = 0;
    bool inCode = false;
    const auto closeEntry = [&] {
        if (!entryLines.isEmpty())
            topic.entries << entryOf(fileName, headingLine, entryLines, topic.problems);
        entryLines.clear();
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.trimmed().startsWith(QLatin1String("```")))
            inCode = !inCode;
        if (!inCode && line.startsWith(QLatin1String("## "))) {
            closeEntry();
            headingLine = int(i) + 1;
        } else if (!inCode && entryLines.isEmpty() && line.startsWith(QLatin1String("# ")) && topic.title.isEmpty()) {
            // Only the first level-1 heading, and only ahead of the entries, names the topic;
            // inside an entry such a line is part of its text.
            topic.title = line.mid(2).trimmed();
            continue;
        }
        if (headingLine > 0)
            entryLines << line;
    }
    closeEntry();
    return topic;
}
