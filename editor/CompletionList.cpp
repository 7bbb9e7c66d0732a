// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/CompletionList.h"

#include "platform/WholeFile.h"

#include <QFileInfo>
#include <algorithm>

namespace Completion {

// Turns the completion file's bytes into entries, finds the typed word in a line, filters the
// entries by it and works out which columns an insertion replaces. Nothing is kept between calls.
// typedWordStart and replacedRange share breaksWord, so both ends of a word follow one rule.
QList<QByteArray> readCompletionList(const QString &path)
{
    if (!QFileInfo::exists(path))
        return {};
    return entriesOfFile(readWholeFile(path));
}

QList<QByteArray> entriesOfFile(QByteArrayView file)
{
    if (const qsizetype nul = file.indexOf('\0'); nul >= 0)
        file = file.first(nul);
    QList<QByteArray> entries;
    qsizetype start = 0;
    while (start < file.size()) {
        qsizetype end = start;
        while (end < file.size() && file[end] != '\r' && file[end] != '\n')
            ++end;
        entries.append(file.sliced(start, end - start).toByteArray());
        // For "a\r\nb" the first entry ends at 1 and the next starts at 3. A lone CR or LF moves
        // on by one, so a blank line in the middle gives an empty entry.
        const bool crLf = file.sliced(end).startsWith("\r\n");
        start = end + (crLf ? 2 : 1);
    }
    return entries;
}

bool breaksWord(char c)
{
    return uchar(c) <= 32 || endOfTokenChars.contains(c);
}

qsizetype typedWordStart(QByteArrayView line, qsizetype caret)
{
    if (caret > line.size())
        return caret;
    qsizetype start = caret;
    while (start > 0 && !breaksWord(line[start - 1]))
        --start;
    return start;
}

namespace {

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

bool entryMatches(QByteArrayView entry, QByteArrayView word)
{
    // The size test comes first to keep std::equal inside the entry; an empty word matches any
    // entry.
    return entry.size() >= word.size()
        && std::equal(word.begin(), word.end(), entry.begin(),
                      [](char a, char b) { return asciiLower(a) == asciiLower(b); });
}

QList<QByteArray> shownEntries(const QList<QByteArray> &entries, QByteArrayView word)
{
    QList<QByteArray> shown;
    for (const QByteArray &entry : entries)
        if (entryMatches(entry, word))
            shown.append(entry);
    return shown;
}

Range replacedRange(QByteArrayView line, qsizetype wordStart, qsizetype caret, InsertKey key, char character)
{
    // In "writeln" with the caret at 3, "(" gives {0, 3} and keeps "teln", while Tab or space
    // gives {0, 7}.
    if (key == InsertKey::EndOfToken && character != ' ')
        return {wordStart, caret};
    qsizetype end = caret;
    while (end < line.size() && !breaksWord(line[end]))
        ++end;
    return {wordStart, end};
}

} // namespace Completion
