// SPDX-License-Identifier: GPL-3.0-or-later
// The help's entries, loaded from the topic files of a folder (the program folder's lib/help/),
// and the ways to find one.
#pragma once

#include "help/CompilerMessageTexts.h"
#include "help/HelpEntry.h"
#include "help/HelpTopicFile.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A topic of the contents and its entries, in the files' order.
struct HelpContentsTopic {
    QString fileName;
    QString title;
    QList<const HelpEntry *> entries;
};

class HelpIndex {
public:
    // Reads every *.md of the folder, each a topic file; a folder that is missing gives no
    // entries. Of two entries with one key, the first in the contents keeps it (keyConflicts
    // says which).
    void loadFolder(const QString &folder);
    // Adds one topic file's text, for a file read elsewhere.
    void addTopicFile(const QString &fileName, const QString &text);
    // The compiler's message file by which a shown message's text gives its number.
    void addMessageFile(QByteArrayView fileText);

    // In the contents' order. The pointers that the lookups give stay valid until the next file
    // is added.
    const QList<HelpEntry> &entries() const { return m_entries; }

    // The entry with this key, in any letter case; nothing without one.
    const HelpEntry *entryForKey(const QString &key) const;
    // The entry for the word at the caret: "WriteLn", "writeln" and "WRITELN" alike; a
    // directive as written, "{$R+}" or "$mode", by its name.
    const HelpEntry *entryForWord(const QString &word) const;
    // The entries whose name, keys or summary hold the text, Polish letters typed or not, case
    // aside: those whose name begins with it first, then the name or a key holding it, then the
    // summary; each group in the contents' order. The empty text finds nothing.
    QList<const HelpEntry *> search(const QString &text) const;
    // The entry that explains a compiler message line of the output pane: by the message's
    // number where the line shows it, else by its text through the message files added, else by
    // the English text's start among the entries' keys.
    const HelpEntry *entryForCompilerMessage(const QString &line) const;
    // The entry of a runtime error sentence ("Błąd wykonania 200: dzielenie przez zero
    // (wiersz 5).", "Runtime error 201 at $…"), by its number; a crash by a signal by the
    // runtime error of the same meaning.
    const HelpEntry *entryForRuntimeError(const QString &line) const;

    // The contents: the topics in their fixed order (the files of other names after them, by
    // name), each with its entries in the file's order.
    QList<HelpContentsTopic> contents() const;

    // The keys given to more than one entry, each "klucz: plik.md:12, plik.md:40".
    QStringList keyConflicts() const { return m_keyConflicts; }
    // What does not keep the format, each "plik.md:12: what".
    QStringList problems() const { return m_problems; }

private:
    void addTopic(HelpTopicFile topic);

    QList<HelpEntry> m_entries;
    QHash<QString, qsizetype> m_byKey;
    QHash<QString, QString> m_topicTitles;
    QStringList m_keyConflicts;
    QStringList m_problems;
    CompilerMessageTexts m_messageTexts;
};

// The message number key of an entry: "msg:05000".
QString compilerMessageKey(int number);
