// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/CompilerMessageFile.h"

#include "text/CodePage.h"
#include "text/LineBreak.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <optional>

namespace {

// One message of a message file. A single-line entry reads
//   unit_f_cant_find_ppu=10022_F_Can't find unit $1 used by $2
// (number, type, text); a multi-line one opens with "=11025_[" and ends at a line "]".
struct Entry {
    QByteArray identifier;
    QByteArray number;
    QByteArray text;        // what follows "=" on a single line
    QList<QByteArray> lines; // a multi-line entry's lines, its first and its "]" included
};

bool isCommentOrBlank(const QByteArray &line)
{
    return line.isEmpty() || line.startsWith('#') || line.startsWith(';') || line.startsWith('%');
}

QList<Entry> entriesOf(QByteArrayView file)
{
    const QList<QByteArray> lines = linesOf(file);
    QList<Entry> entries;
    for (qsizetype at = 0; at < lines.size(); ++at) {
        const QByteArray &line = lines[at];
        const qsizetype equals = line.indexOf('=');
        if (isCommentOrBlank(line) || equals < 0)
            continue;
        Entry entry{line.left(equals), line.mid(equals + 1, 5), line.mid(equals + 1), {}};
        if (entry.text.mid(5, 2) == "_[") {
            entry.lines << line;
            while (++at < lines.size() && lines[at] != "]")
                entry.lines << lines[at];
            entry.lines << QByteArray("]");
        }
        entries << entry;
    }
    return entries;
}

// A single-line text split at its fields: number, type ("E", "F", "-W", "TL" …) and message.
struct Fields {
    QByteArray number;
    QByteArray type;
    QByteArray message;
};

std::optional<Fields> fieldsOf(const QByteArray &text)
{
    const qsizetype end = text.indexOf('_', 6);
    if (text.size() < 6 || text[5] != '_' || end < 0)
        return std::nullopt;
    return Fields{text.left(5), text.mid(6, end - 6), text.mid(end + 1)};
}

QSet<char> argumentsOf(const QByteArray &message)
{
    QSet<char> arguments;
    for (qsizetype at = 0; at + 1 < message.size(); ++at)
        if (message[at] == '$' && message[at + 1] >= '1' && message[at + 1] <= '9')
            arguments.insert(message[at + 1]);
    return arguments;
}

// The translated text under the English number and type, when it carries the same arguments:
// the type says how the compiler treats the message (an error or a warning), and the translation
// is older than the compiler. Nothing when it does not fit.
std::optional<QByteArray> translatedText(const QByteArray &english, const QByteArray &translated)
{
    const std::optional<Fields> own = fieldsOf(english), other = fieldsOf(translated);
    if (!own || !other || argumentsOf(own->message) != argumentsOf(other->message))
        return std::nullopt;
    return own->number + '_' + own->type + '_' + other->message;
}

// The single-line texts of a file by number, as UTF-8.
QHash<QByteArray, QByteArray> singleLineTexts(QByteArrayView file, std::optional<CodePage> codePage)
{
    QHash<QByteArray, QByteArray> texts;
    for (const Entry &entry : entriesOf(file))
        if (entry.lines.isEmpty())
            texts.insert(entry.number, codePage ? decodeCodePage(entry.text, *codePage).toUtf8() : entry.text);
    return texts;
}

std::optional<QByteArray> fittingText(const QHash<QByteArray, QByteArray> &texts, const Entry &english)
{
    const auto found = texts.constFind(english.number);
    return found == texts.constEnd() ? std::nullopt : translatedText(english.text, *found);
}

} // namespace

QByteArray polishMessageFile(QByteArrayView english, QByteArrayView polish852, QByteArrayView ours)
{
    const QHash<QByteArray, QByteArray> ourTexts = singleLineTexts(ours, std::nullopt);
    const QHash<QByteArray, QByteArray> polishTexts = singleLineTexts(polish852, CodePage::Dos852);

    QByteArray file = "# Free Pascal's messages in Polish: Vornik's own texts, then the translation's where it "
                      "matches the message, in English elsewhere; UTF-8.\n";
    for (const Entry &entry : entriesOf(english)) {
        if (!entry.lines.isEmpty()) {
            for (const QByteArray &line : entry.lines)
                file += line + '\n';
            continue;
        }
        std::optional<QByteArray> translated = fittingText(ourTexts, entry);
        if (!translated)
            translated = fittingText(polishTexts, entry);
        file += entry.identifier + '=' + translated.value_or(entry.text) + '\n';
    }
    return file;
}
