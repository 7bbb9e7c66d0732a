// SPDX-License-Identifier: GPL-3.0-or-later
// A help topic file of any text: every level-2 heading outside code blocks begins one entry, in
// order and at its line; each entry's keys are lower case, once each, its name's among them; the
// word and the search find every entry by its name; and a shown compiler message keeps the end of
// its line.
#include "help/CompilerMessageTexts.h"
#include "help/FoldedText.h"
#include "help/HelpIndex.h"

#include "fuzz/FuzzSupport.h"

#include <cstdint>

namespace {

using Fuzz::require;

const QStringList alphabet = {
    QStringLiteral("## "), QStringLiteral("# "), QStringLiteral("\n"), QStringLiteral("```"),
    QStringLiteral("**"), QStringLiteral("<!-- klucze: "), QStringLiteral("<!-- wbudowana -->"),
    QStringLiteral(" -->"), QStringLiteral(","), QStringLiteral("a"), QStringLiteral("B"),
    QStringLiteral("ż"), QStringLiteral("Ł"), QStringLiteral(" "), QStringLiteral("("),
    QStringLiteral(")"), QStringLiteral("1"), QStringLiteral(":"), QStringLiteral("\r"),
};

// The headings' lines, 1-based, read by their plain rule.
QList<int> headingLines(const QStringList &lines)
{
    QList<int> found;
    bool inCode = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().startsWith(QLatin1String("```")))
            inCode = !inCode;
        else if (!inCode && lines[i].startsWith(QLatin1String("## ")))
            found << int(i) + 1;
    }
    return found;
}

void checkTopic(const QString &text)
{
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    const QStringList lines = plain.split(QLatin1Char('\n'));
    const HelpTopicFile topic = parseHelpTopicFile(QStringLiteral("a.md"), text);
    const QList<int> headings = headingLines(lines);
    require(topic.entries.size() == headings.size());
    for (qsizetype i = 0; i < topic.entries.size(); ++i) {
        const HelpEntry &entry = topic.entries[i];
        require(entry.line == headings[i]);
        const QString &heading = lines[entry.line - 1];
        require(entry.name == heading.mid(3).trimmed());
        require(entry.markdown.startsWith(heading.trimmed()));
        require(entry.keys.contains(entry.name.toLower()));
        for (const QString &key : entry.keys)
            require(key == key.toLower() && entry.keys.count(key) == 1 && (!key.isEmpty() || entry.name.isEmpty()));
    }

    HelpIndex index;
    index.addTopicFile(QStringLiteral("a.md"), text);
    for (const HelpEntry &entry : index.entries()) {
        const HelpEntry *byWord = index.entryForWord(entry.name);
        require(entry.name.trimmed().isEmpty() || (byWord && byWord->keys.contains(entry.name.toLower())));
        if (!foldedText(entry.name).trimmed().isEmpty())
            require(index.search(entry.name).contains(&entry));
    }
}

void checkShownMessage(const QString &line)
{
    const ShownCompilerMessage shown = shownCompilerMessage(line, CompilerMessageTexts().typeWords());
    require(line.trimmed().endsWith(shown.text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = Fuzz::fromAlphabet(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)), alphabet);
    checkTopic(text);
    checkShownMessage(text);
    return 0;
}
