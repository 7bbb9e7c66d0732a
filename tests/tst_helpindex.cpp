// SPDX-License-Identifier: GPL-3.0-or-later
// The help's index: topic files split into entries, and the entry found for a word, a search, a
// compiler message line and a runtime error sentence; and the real lib/help/ kept consistent.
#include "help/HelpIndex.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Small hand-written topics go once into a temporary folder and from there into one index that the
// lookup, search and contents tests query. Those tests compare against exact names, counts and
// line numbers, so adding an entry or a line to these texts changes what they must expect. Lookups
// run as tables: a `_data` slot lists inputs with the name of the entry wanted, and the slot of
// the same name without the suffix checks each row. Faulty topics, a missing folder and the real
// help each get an index of their own, so the shared one stays as loaded.
const QByteArray ioTopic = R"(# Wejście i wyjście

## WriteLn
<!-- klucze: writeln -->
<!-- wbudowana -->
Wypisuje tekst i przechodzi do nowego wiersza.

**Deklaracja**

```pascal
procedure WriteLn(Args: ...);
```

**Przykład**

```pascal
program P;
begin
  WriteLn('Ala');
end.
```

**Zobacz też**

[Write](#write)

## Write
<!-- klucze: write -->
Wypisuje tekst.

**Przykład**

```pascal
program P;
begin
  Write('## to nie nagłówek');
end.
```
)";

// There is no level-1 heading here, unlike in the first topic, so the title expected in the
// contents cannot come from this text. The second entry's keys carry the dollar but no braces or
// switch, which the directive rows of the word table depend on.
const QByteArray keywordTopic = R"(## Żółw
<!-- klucze: zolw, turtle -->
Zwierzę do przykładu z polskimi literami.

**Składnia**

```pascal
zolw;
```

## {$R+}
<!-- klucze: $r, $rangechecks -->
Sprawdza zakresy.

**Przykład**

```pascal
program P;
begin
end.
```
)";

// These keys take three forms: a compiler message number padded to five digits after `msg:`, the
// English wording in small letters, and a runtime error number. The compiler and runtime tables
// reach the same entries through different forms, so dropping one key fails only some of the rows.
const QByteArray messageTopic = R"(## Nie znaleziono identyfikatora
<!-- klucze: msg:05000, identifier not found -->
Kompilator nie zna nazwy.

**Co to znaczy**

Nazwa nie jest zadeklarowana.

## Oczekiwano czegoś innego
<!-- klucze: msg:02003, syntax error -->
Błąd składni.

## Błąd wykonania 200
<!-- klucze: 200, błąd 200, division by zero -->
Dzielenie przez zero.

## Błąd wykonania 216
<!-- klucze: 216, błąd 216, access violation -->
Zły adres pamięci.
)";

// The kit's message file as its lines look: Polish types and texts.
const QByteArray messageFile = "general_i_fatal=01012_I_Błąd krytyczny:\n"
                               "general_i_error=01013_I_Błąd:\n"
                               "scan_f_syn_expected=02003_F_Błąd składni, oczekiwano $1 ale napotkano $2\n"
                               "sym_e_id_not_found=05000_E_Nie odnaleziono identyfikatora $1\n"
                               "sym_e_other=05001_E_$1\n";

// The file closes when the local QFile goes out of scope, so its bytes are on disk by the time the
// caller loads the folder.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure as well. qFatal ends the whole run, because the later
    // tests would otherwise report confusing mismatches against a half-filled folder.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Keeps the order of the entries, so comparing two name lists also checks their ranking. The
// pointers must not be null.
QStringList names(const QList<const HelpEntry *> &entries)
{
    QStringList list;
    for (const HelpEntry *entry : entries)
        list << entry->name;
    return list;
}

// Each fault in full: a test message would be cut short.
void reportEach(const QStringList &faults)
{
    for (const QString &fault : faults)
        qWarning("%s", qPrintable(fault));
}

} // namespace

class TestHelpIndex : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this slot by its name once, before the other tests, and a check failing here
    // keeps them from running. The files must all be written before loadFolder reads them.
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        writeFile(m_folder.filePath(QStringLiteral("system-we-wy.md")), ioTopic);
        writeFile(m_folder.filePath(QStringLiteral("slowa-kluczowe.md")), keywordTopic);
        writeFile(m_folder.filePath(QStringLiteral("komunikaty-kompilatora.md")), messageTopic);
        // The text holds a valid-looking entry heading, but the name ends in .txt. Were the file
        // loaded, the index would hold 9 entries instead of 8.
        writeFile(m_folder.filePath(QStringLiteral("jak-dodac-haslo.txt")), "## Nie hasło\n");
        m_index.loadFolder(m_folder.path());
        m_index.addMessageFile(messageFile);
    }

    void entriesAreSplitByTheFormat()
    {
        // Two entries from the input and output topic, two from the keywords and four from the
        // messages: 2 + 2 + 4 = 8.
        QCOMPARE(m_index.entries().size(), 8);
        QVERIFY(m_index.problems().isEmpty());
        const HelpEntry *writeLn = m_index.entryForKey(QStringLiteral("writeln"));
        QVERIFY(writeLn);
        QCOMPARE(writeLn->name, QStringLiteral("WriteLn"));
        QVERIFY(writeLn->builtIn);
        QCOMPARE(writeLn->topicFile, QStringLiteral("system-we-wy.md"));
        QCOMPARE(writeLn->line, 3);
        QCOMPARE(writeLn->summary, QStringLiteral("Wypisuje tekst i przechodzi do nowego wiersza."));
        // A code block comes without its fences but keeps its last line break, whereas the section
        // text below is expected with no line break around it.
        QCOMPARE(writeLn->codeBlocks(QStringLiteral("Deklaracja")), QStringList{QStringLiteral("procedure WriteLn(Args: ...);\n")});
        QCOMPARE(writeLn->section(QStringLiteral("Zobacz też")), QStringLiteral("[Write](#write)"));
        // The viewer's text is the entry's own, without the comment lines and the next entry.
        QVERIFY(writeLn->markdown.startsWith(QStringLiteral("## WriteLn\nWypisuje tekst")));
        QVERIFY(!writeLn->markdown.contains(QStringLiteral("<!--")));
        QVERIFY(!writeLn->markdown.contains(QStringLiteral("## Write\n")));
        // A heading inside a code block begins no entry.
        const HelpEntry *write = m_index.entryForKey(QStringLiteral("write"));
        QVERIFY(write && !write->builtIn);
        QVERIFY(write->codeBlocks(QStringLiteral("Przykład")).first().contains(QStringLiteral("## to nie")));
        // The name is always a key.
        QVERIFY(m_index.entryForKey(QStringLiteral("żółw")));
    }

    void wordAtTheCaret_data()
    {
        // The word is passed as the editor might hold it, in any letter case and with or without a
        // directive's braces.
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("entry"); // empty: none
        QTest::newRow("as written") << "WriteLn" << "WriteLn";
        QTest::newRow("lower case") << "writeln" << "WriteLn";
        QTest::newRow("upper case") << "WRITELN" << "WriteLn";
        QTest::newRow("another key") << "Turtle" << "Żółw";
        QTest::newRow("directive with its switch") << "{$R+}" << "{$R+}";
        // The braces and the ` ON` must be dropped and the case ignored before the rest,
        // `$rangechecks`, equals a key.
        QTest::newRow("directive by its long name") << "{$RANGECHECKS ON}" << "{$R+}";
        QTest::newRow("dollar and name") << "$r" << "{$R+}";
        // Keys match as whole words here; finding an entry from a piece of its name is the work of
        // search.
        QTest::newRow("a word part is no key") << "Writel" << "";
        QTest::newRow("no entry") << "zmienna" << "";
        QTest::newRow("empty") << "" << "";
    }
    void wordAtTheCaret()
    {
        QFETCH(QString, word);
        QFETCH(QString, entry);
        const HelpEntry *found = m_index.entryForWord(word);
        // A null result becomes a null QString, which compares equal to the empty text that stands
        // for no entry in the table.
        QCOMPARE(found ? found->name : QString(), entry);
    }

    void searchWithAndWithoutPolishLetters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("word of a summary") << "wiersz" << QStringList{"WriteLn"};
        QTest::newRow("capital") << "Wiersz" << QStringList{"WriteLn"};
        // This row could be met by the key `zolw` alone; the `zwierze` row below has no such key,
        // so it proves that letters are folded in the summary too.
        QTest::newRow("without Polish letters") << "zolw" << QStringList{"Żółw"};
        QTest::newRow("Polish capitals") << "ŻÓŁW" << QStringList{"Żółw"};
        // Both names start with the text, so neither ranks higher and they keep their order in the
        // topic.
        QTest::newRow("the name's start first") << "write" << QStringList{"WriteLn", "Write"};
        QTest::newRow("inside a name, then in a summary") << "rite" << QStringList{"WriteLn", "Write"};
        QTest::newRow("by a key") << "turt" << QStringList{"Żółw"};
        QTest::newRow("summary with Polish letters typed plain") << "zwierze" << QStringList{"Żółw"};
        QTest::newRow("nothing") << "qqq" << QStringList{};
        // Blanks alone must give nothing, although a plain substring test would find them in
        // almost every summary.
        QTest::newRow("blank") << "  " << QStringList{};
    }
    void searchWithAndWithoutPolishLetters()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, entries);
        // Compares the lists in order, so a right set of entries in the wrong ranking fails.
        QCOMPARE(names(m_index.search(text)), entries);
    }

    void compilerMessageLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("entry");
        // The line carries no number, so the way to the entry leads through the message file: the
        // text fits `Nie odnaleziono identyfikatora $1` with $1 as `y`, that line has number
        // 05000, and `msg:05000` is a key.
        QTest::newRow("Polish text") << "source.pas(3,11) Błąd: Nie odnaleziono identyfikatora y" << "Nie znaleziono identyfikatora";
        QTest::newRow("Polish fatal") << "source.pas(4,3) Błąd krytyczny: Błąd składni, oczekiwano ; ale napotkano identifier WRITELN"
                                      << "Oczekiwano czegoś innego";
        // The loaded message file has only Polish texts, so an English line can be matched only by
        // the wording kept among the entry's keys.
        QTest::newRow("English text") << "source.pas(3,11) Error: Identifier not found \"y\"" << "Nie znaleziono identyfikatora";
        QTest::newRow("English fatal") << "source.pas(4,3) Fatal: Syntax error, \";\" expected but \"identifier WRITELN\" found"
                                       << "Oczekiwano czegoś innego";
        // The number wins over the text, which matches nothing here. It is shown as 2003 and has
        // to be padded to 02003 to meet the key.
        QTest::newRow("number shown") << "mojmodul.pas(7) Fatal: (2003) Cokolwiek" << "Oczekiwano czegoś innego";
        QTest::newRow("number shown without a place") << "Error: (5000) x" << "Nie znaleziono identyfikatora";
        // Message 05001 consists of `$1` alone and would fit any text at all, so such a pattern
        // must not be taken as a match.
        QTest::newRow("a message of arguments alone") << "source.pas(1,1) Błąd: cokolwiek" << "";
        QTest::newRow("a message without an entry") << "source.pas(2,2) Error: Illegal optimization specified \"FOO\"" << "";
        // No entry has the key for 9999, so the lookup must go on to the text instead of giving up
        // at the number.
        QTest::newRow("an unknown number") << "source.pas(2,2) Error: (9999) Identifier not found x" << "Nie znaleziono identyfikatora";
        QTest::newRow("not a message") << "Program został skompilowany poprawnie." << "";
    }
    void compilerMessageLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, entry);
        const HelpEntry *found = m_index.entryForCompilerMessage(line);
        QCOMPARE(found ? found->name : QString(), entry);
    }

    void runtimeErrorSentence_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("entry");
        QTest::newRow("Polish sentence") << "Błąd wykonania 200: dzielenie przez zero (wiersz 5)." << "Błąd wykonania 200";
        QTest::newRow("the program's own report") << "Runtime error 200 at $00000000004011B2" << "Błąd wykonania 200";
        // The sentence has no number; the signal's name has to lead to error 216, whose keys
        // include the access violation.
        QTest::newRow("a crash by a signal") << "Błąd wykonania: naruszenie ochrony pamięci (sygnał SIGSEGV)." << "Błąd wykonania 216";
        // A number without an entry gives none, rather than the nearest or a general one.
        QTest::newRow("a code without an entry") << "Błąd wykonania 201: wartość poza zakresem (wiersz 3)." << "";
        QTest::newRow("not an error") << "Program zakończył działanie (kod 3)." << "";
    }
    void runtimeErrorSentence()
    {
        QFETCH(QString, line);
        QFETCH(QString, entry);
        const HelpEntry *found = m_index.entryForRuntimeError(line);
        QCOMPARE(found ? found->name : QString(), entry);
    }

    void contentsKeepTheTopicsOrder()
    {
        const QList<HelpContentsTopic> topics = m_index.contents();
        QCOMPARE(topics.size(), 3);
        // The order expected is neither that of writing the files nor the alphabetical one, which
        // would put `komunikaty-kompilatora.md` first.
        QCOMPARE(topics[0].title, QStringLiteral("Słowa kluczowe"));
        QCOMPARE(names(topics[0].entries), (QStringList{"Żółw", "{$R+}"}));
        // A file's own level-1 heading names its topic.
        QCOMPARE(topics[1].title, QStringLiteral("Wejście i wyjście"));
        QCOMPARE(names(topics[1].entries), (QStringList{"WriteLn", "Write"}));
        QCOMPARE(topics[2].fileName, QStringLiteral("komunikaty-kompilatora.md"));
    }

    void formatFaultsAreNamed()
    {
        // A separate index, since the faults put in here would break the shared one's check for no
        // problems.
        HelpIndex index;
        index.addTopicFile(QStringLiteral("a.md"), QStringLiteral("## Jeden\n<!-- klucze: raz, wspólny -->\nx\n\n## Dwa\nbez kluczy\n"));
        index.addTopicFile(QStringLiteral("b.md"), QStringLiteral("## Trzy\n<!-- klucze: WSPÓLNY -->\n"));
        // In a.md `## Dwa` is the fifth line, and the fault is reported at the heading, not at the
        // line where the keys were expected. The empty body of `## Trzy` is no fault of format.
        QCOMPARE(index.problems(), QStringList{QStringLiteral("a.md:5: brak wiersza <!-- klucze: … --> pod nagłówkiem")});
        // The two spellings differ only in case, so they are one key, and the conflict lists each
        // heading's file and line.
        QCOMPARE(index.keyConflicts(), QStringList{QStringLiteral("wspólny: a.md:1, b.md:1")});
        // The first in the contents keeps the key.
        QCOMPARE(index.entryForKey(QStringLiteral("wspólny"))->name, QStringLiteral("Jeden"));
    }

    void missingFolderGivesNoEntries()
    {
        HelpIndex index;
        // Nothing creates this subfolder, so loading must leave the index empty and usable, with
        // lookups that return null.
        index.loadFolder(m_folder.filePath(QStringLiteral("brak")));
        QVERIFY(index.entries().isEmpty());
        QVERIFY(!index.entryForWord(QStringLiteral("writeln")));
    }

    // The help the build laid out: every link leads to an entry, every entry has an example and
    // keys of its own, and the format holds.
    void realHelpIsConsistent()
    {
        HelpIndex index;
        // The two literals are joined by the compiler with nothing between them, so the macro has
        // to end with a separator.
        index.loadFolder(QStringLiteral(VORNIK_PROGRAM_DIR "lib/help"));
        // Without this bound an empty or misplaced folder would pass, since the loop below would
        // find no entry to fault.
        QVERIFY(index.entries().size() > 100);
        QCOMPARE(index.problems(), QStringList());
        QCOMPARE(index.keyConflicts(), QStringList());
        // Captures what stands between `(#` and the next closing bracket: `[Write](#write)` gives
        // `write`. Links without the `#` are not looked at.
        static const QRegularExpression link(QStringLiteral("\\]\\(#([^)]*)\\)"));
        QStringList faults;
        for (const HelpEntry &entry : index.entries()) {
            const QString where = QStringLiteral("%1:%2 %3").arg(entry.topicFile).arg(entry.line).arg(entry.name);
            for (QRegularExpressionMatchIterator it = link.globalMatch(entry.markdown); it.hasNext();) {
                const QString key = it.next().captured(1);
                if (!index.entryForKey(key))
                    faults << where + QStringLiteral(": link #") + key + QStringLiteral(" leads nowhere");
            }
            // An entry with a `Źle` section is judged by the code there instead of by `Przykład`;
            // either way exactly one block is required.
            const bool message = entry.hasSection(QStringLiteral("Źle"));
            const QStringList examples = entry.codeBlocks(message ? QStringLiteral("Źle") : QStringLiteral("Przykład"));
            if (examples.size() != 1)
                faults << where + QStringLiteral(": %1 examples").arg(examples.size());
            // One of the three sections is enough.
            if (!entry.hasSection(QStringLiteral("Deklaracja")) && !entry.hasSection(QStringLiteral("Składnia"))
                && !entry.hasSection(QStringLiteral("Co to znaczy")))
                faults << where + QStringLiteral(": neither Deklaracja, Składnia nor Co to znaczy");
            if (entry.summary.isEmpty())
                faults << where + QStringLiteral(": no summary");
        }
        // Faults are gathered over the whole help and printed before the check, so one run shows
        // them all instead of stopping at the first.
        reportEach(faults);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, each shown above").arg(faults.size())));
    }

private:
    // The directory is deleted with the test object, so the files last through all the tests.
    QTemporaryDir m_folder;
    HelpIndex m_index;
};

// Starts a QCoreApplication only, so the test runs without a display. The moc file comes after the
// class because Q_OBJECT is used in a source file.
QTEST_GUILESS_MAIN(TestHelpIndex)
#include "tst_helpindex.moc"
