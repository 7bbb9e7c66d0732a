// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/HelpIndex.h"

#include "help/FoldedText.h"
#include "terminal/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// The topics a course goes through, in that order, and their titles where a file has none.
const std::pair<const char *, const char16_t *> topicOrder[] = {
    {"slowa-kluczowe.md", u"Słowa kluczowe"},
    {"typy.md", u"Typy"},
    {"dyrektywy.md", u"Dyrektywy kompilatora"},
    {"system-we-wy.md", u"Wejście i wyjście"},
    {"system-teksty.md", u"Teksty i znaki"},
    {"system-matematyka.md", u"Liczby i matematyka"},
    {"system-porzadkowe.md", u"Typy porządkowe"},
    {"system-pamiec.md", u"Pamięć i wskaźniki"},
    {"system-pliki.md", u"Pliki, parametry i koniec programu"},
    {"crt.md", u"Moduł Crt"},
    {"graph.md", u"Moduł Graph"},
    {"sysutils.md", u"Moduł SysUtils"},
    {"math.md", u"Moduł Math"},
    {"dos.md", u"Moduł Dos"},
    {"bledy-wykonania.md", u"Błędy wykonania"},
    {"komunikaty-kompilatora.md", u"Komunikaty kompilatora"},
};

// Marks the keys that carry a compiler message's number; entryForCompilerMessage() tells them from
// the text keys by it.
const QString messageKeyPrefix = QStringLiteral("msg:");

// A file's place in topicOrder, counted from 0: "typy.md" gives 1. A name outside the table gets
// the table's length, 16, and so sorts after the listed ones.
int topicRank(const QString &fileName)
{
    int rank = 0;
    for (const auto &[name, title] : topicOrder) {
        if (fileName == QLatin1String(name))
            return rank;
        ++rank;
    }
    return rank;
}

QString builtInTopicTitle(const QString &fileName)
{
    for (const auto &[name, title] : topicOrder)
        if (fileName == QLatin1String(name))
            return QString::fromUtf16(title);
    // A file outside the table goes by its name without the last suffix: "moje.md" gives "moje".
    return QFileInfo(fileName).completeBaseName();
}

// Files outside the table share one rank, so the name has to tell them apart before the line
// decides. This keeps a file's entries side by side, which contents() needs.
bool contentsBefore(const HelpEntry &a, const HelpEntry &b)
{
    const int rankA = topicRank(a.topicFile);
    const int rankB = topicRank(b.topicFile);
    if (rankA != rankB)
        return rankA < rankB;
    if (a.topicFile != b.topicFile)
        return a.topicFile < b.topicFile;
    return a.line < b.line;
}

} // namespace

QString compilerMessageKey(int number)
{
    // Padded with zeros to five digits, 5000 giving "msg:05000"; the lookup compares whole
    // strings, so a key in a topic file needs the same padding.
    return messageKeyPrefix + QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
}

void HelpIndex::loadFolder(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.md")}, QDir::Files | QDir::Readable, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            m_problems << QStringLiteral("%1: nie można odczytać pliku").arg(name);
            continue;
        }
        addTopicFile(name, QString::fromUtf8(file.readAll()));
    }
}

void HelpIndex::addTopicFile(const QString &fileName, const QString &text)
{
    addTopic(parseHelpTopicFile(fileName, text));
}

// Merges the topic's entries into the sorted list, then rebuilds m_byKey and m_keyConflicts from
// nothing, since the sort may shift the positions that m_byKey holds. Problems only pile up.
void HelpIndex::addTopic(HelpTopicFile topic)
{
    m_topicTitles.insert(topic.fileName, topic.title.isEmpty() ? builtInTopicTitle(topic.fileName) : topic.title);
    m_problems << topic.problems;
    // Entries keep the contents' order, so that the first in it keeps a shared key whatever order the files came in.
    QList<HelpEntry> all = m_entries + topic.entries;
    std::stable_sort(all.begin(), all.end(), contentsBefore);
    m_entries = all;
    m_byKey.clear();
    m_keyConflicts.clear();
    QHash<QString, QStringList> places;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const HelpEntry &entry = m_entries[i];
        for (const QString &key : entry.keys) {
            places[key] << QStringLiteral("%1:%2").arg(entry.topicFile).arg(entry.line);
            // The first entry keeps the key: with positions 3 and 8 sharing one, m_byKey holds 3,
            // while places records both for the conflict list.
            if (!m_byKey.contains(key))
                m_byKey.insert(key, i);
        }
    }
    for (auto it = places.cbegin(); it != places.cend(); ++it)
        if (it.value().size() > 1)
            m_keyConflicts << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    // QHash has no fixed order of iteration; sorting makes the list come out the same each time.
    m_keyConflicts.sort();
}

void HelpIndex::addMessageFile(QByteArrayView fileText)
{
    m_messageTexts.addMessageFile(fileText);
}

const HelpEntry *HelpIndex::entryForKey(const QString &key) const
{
    // The parser stores keys in lower case, so lowering the query is enough to ignore case.
    const auto found = m_byKey.constFind(key.trimmed().toLower());
    return found == m_byKey.cend() ? nullptr : &m_entries[*found];
}

const HelpEntry *HelpIndex::entryForWord(const QString &word) const
{
    QString key = word.trimmed();
    // The whole word goes first, so a key that spells out a switch wins over the directive's bare
    // name.
    if (const HelpEntry *entry = entryForKey(key))
        return entry;
    // A directive: "{$R+}", "{$mode objfpc}", "$I" by the name after the dollar.
    static const QRegularExpression directive(QStringLiteral("^\\{?\\$([A-Za-z]+)"));
    // Only the letters after the dollar are captured: "{$R+}" is looked up as "$R", which
    // entryForKey() lowers to "$r".
    if (const QRegularExpressionMatch match = directive.match(key); match.hasMatch())
        return entryForKey(QLatin1Char('$') + match.captured(1));
    return nullptr;
}

// One pass puts an entry into the first group that fits and no other, so nothing is listed twice.
QList<const HelpEntry *> HelpIndex::search(const QString &text) const
{
    const QString wanted = foldedText(text.trimmed());
    // Every string contains the empty one, so without this each entry would match.
    if (wanted.isEmpty())
        return {};
    QList<const HelpEntry *> byNameStart;
    QList<const HelpEntry *> byNameOrKey;
    QList<const HelpEntry *> bySummary;
    for (const HelpEntry &entry : m_entries) {
        const QString name = foldedText(entry.name);
        if (name.startsWith(wanted)) {
            byNameStart << &entry;
            continue;
        }
        const bool inKey = std::any_of(entry.keys.cbegin(), entry.keys.cend(),
                                       [&](const QString &key) { return foldedText(key).contains(wanted); });
        if (name.contains(wanted) || inKey)
            byNameOrKey << &entry;
        else if (foldedText(entry.summary).contains(wanted))
            bySummary << &entry;
    }
    return byNameStart + byNameOrKey + bySummary;
}

const HelpEntry *HelpIndex::entryForCompilerMessage(const QString &line) const
{
    const ShownCompilerMessage shown = shownCompilerMessage(line, m_messageTexts.typeWords());
    // A number that no entry explains doesn't end the search; the text is tried next.
    if (shown.number)
        if (const HelpEntry *entry = entryForKey(compilerMessageKey(*shown.number)))
            return entry;
    if (shown.text.isEmpty())
        return nullptr;
    // The message numbers that have an entry, read back from the keys: "msg:05000" gives 5000.
    QSet<int> explained;
    for (auto it = m_byKey.cbegin(); it != m_byKey.cend(); ++it)
        if (it.key().startsWith(messageKeyPrefix))
            explained.insert(it.key().mid(messageKeyPrefix.size()).toInt());
    if (!explained.isEmpty())
        if (const std::optional<int> number = m_messageTexts.numberOf(shown.text, explained))
            return entryForKey(compilerMessageKey(*number));
    // The English text's start, a key of a message's entry: the longest that the text begins with.
    const QString lower = shown.text.toLower();
    const HelpEntry *best = nullptr;
    qsizetype bestLength = 0;
    for (const HelpEntry &entry : m_entries) {
        // Only entries with a number key may match by text; otherwise an ordinary entry's short
        // name could fit the start of a message, as startsWith() minds no word boundary.
        const bool explainsMessage = std::any_of(entry.keys.cbegin(), entry.keys.cend(),
                                                 [](const QString &key) { return key.startsWith(messageKeyPrefix); });
        if (!explainsMessage)
            continue;
        // A longer key beats a shorter one, "identifier not found" over "identifier"; of equal
        // lengths the earlier stays because the comparison is strict.
        for (const QString &key : entry.keys)
            if (key.size() > bestLength && !key.startsWith(messageKeyPrefix) && lower.startsWith(key)) {
                best = &entry;
                bestLength = key.size();
            }
    }
    return best;
}

// Takes the code from the number in the line or, for a crash line, from its wording: codes 1 to
// 255 are tried in rising order until one's meaning stands between ": " and " (". The lowest code
// wins where two share a meaning.
const HelpEntry *HelpIndex::entryForRuntimeError(const QString &line) const
{
    // At most three digits up to a word boundary, so "Runtime error 2010" doesn't match instead of
    // being read as 201.
    static const QRegularExpression numbered(QStringLiteral("(?:Błąd wykonania|Runtime error)\\s+(\\d{1,3})\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    std::optional<int> code;
    if (const QRegularExpressionMatch match = numbered.match(line); match.hasMatch()) {
        code = match.captured(1).toInt();
    } else if (line.contains(QStringLiteral("Błąd wykonania:"))) {
        // A crash by a signal names its meaning, which is one of a runtime error.
        for (int candidate = 1; candidate < 256 && !code; ++candidate)
            if (const std::optional<QString> meaning = runtimeErrorMeaning(candidate))
                if (line.contains(QStringLiteral(": ") + *meaning + QStringLiteral(" (")))
                    code = candidate;
    }
    if (!code)
        return nullptr;
    // The key may have two spellings, tried in this order: for 200 "błąd 200", then "błąd
    // wykonania 200".
    if (const HelpEntry *entry = entryForKey(QStringLiteral("błąd %1").arg(*code)))
        return entry;
    return entryForKey(QStringLiteral("błąd wykonania %1").arg(*code));
}

// Starts a new topic wherever the file name changes, which works because addTopic() keeps
// m_entries sorted by file. A file without entries doesn't appear.
QList<HelpContentsTopic> HelpIndex::contents() const
{
    QList<HelpContentsTopic> topics;
    for (const HelpEntry &entry : m_entries) {
        if (topics.isEmpty() || topics.last().fileName != entry.topicFile)
            topics << HelpContentsTopic{entry.topicFile, m_topicTitles.value(entry.topicFile), {}};
        topics.last().entries << &entry;
    }
    return topics;
}
