// SPDX-License-Identifier: GPL-3.0-or-later
// The completion list's pure rules: the list file, the typed word, matching, the replaced range.
#include "editor/CompletionList.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using Completion::InsertKey;
using Completion::Range;

// Covers the completion list from its file to the text it replaces. entriesOfFile and
// readCompletionList produce the entries, typedWordStart finds the word before the caret,
// shownEntries filters by it, and replacedRange says which bytes an accepted entry overwrites.
// Words, entries and lines are byte arrays here, and positions are byte offsets from 0. The
// declaration below lets InsertKey be used as a column of test data.
Q_DECLARE_METATYPE(Completion::InsertKey)

class TestCompletionList : public QObject {
    Q_OBJECT
private slots:
    void entriesOfFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArrayList>("entries");
        QTest::newRow("empty file") << QByteArray() << QByteArrayList{};
        QTest::newRow("final LF makes no entry") << QByteArray("a\nb\n") << QByteArrayList{"a", "b"};
        QTest::newRow("final CR LF makes no entry") << QByteArray("a\r\nb\r\n") << QByteArrayList{"a", "b"};
        QTest::newRow("lone CR") << QByteArray("a\rb") << QByteArrayList{"a", "b"};
        // The LF ends one line and the lone CR after it ends another, empty one. Only CR followed
        // by LF counts as a single break.
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QByteArrayList{"a", "", "b"};
        QTest::newRow("empty middle line") << QByteArray("a\r\n\r\nb") << QByteArrayList{"a", "", "b"};
        // The last break closes the empty second line and does not open a third.
        QTest::newRow("empty last line before the final break") << QByteArray("a\n\n") << QByteArrayList{"a", ""};
        QTest::newRow("one break alone") << QByteArray("\n") << QByteArrayList{""};
        // The length of 7 carries the bytes past the NUL into the array. The NUL ends "b" as a
        // break would, and "c" and "d" are dropped.
        QTest::newRow("ends at NUL") << QByteArray("a\nb\0c\nd", 7) << QByteArrayList{"a", "b"};
        QTest::newRow("spaces, duplicates and order stay")
            << QByteArray(" x \nb\na\nb") << QByteArrayList{" x ", "b", "a", "b"};
        // The literal is split because a, b and a are hex digits and would otherwise be read as
        // part of the escape.
        QTest::newRow("bytes unchanged") << QByteArray("\xBF" "aba\n\x81\n") << QByteArrayList{"\xBF" "aba", "\x81"};
    }
    void entriesOfFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArrayList, entries);
        QCOMPARE(Completion::entriesOfFile(file), entries);
    }

    void typedWord_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QByteArray>("word");
        QTest::newRow("start of line") << QByteArray("wr") << 2 << QByteArray("wr");
        QTest::newRow("caret inside a word") << QByteArray("write") << 2 << QByteArray("wr");
        QTest::newRow("after a space") << QByteArray("a wr") << 4 << QByteArray("wr");
        QTest::newRow("after a tab") << QByteArray("\twr") << 3 << QByteArray("wr");
        QTest::newRow("after a control character") << QByteArray("\x01wr") << 3 << QByteArray("wr");
        // Each of these characters ends the word to its left and is not part of the new one, so
        // the word starts at offset 1.
        for (char c : QByteArray("()[]."))
            QTest::addRow("after %c", c) << (QByteArray(1, c) + "wr") << 3 << QByteArray("wr");
        QTest::newRow(":= belongs to the word") << QByteArray("a:=wr") << 5 << QByteArray("a:=wr");
        QTest::newRow("Polish letter belongs to the word") << QByteArray("\xBF" "ab") << 3 << QByteArray("\xBF" "ab");
        QTest::newRow("right after a break") << QByteArray("x.") << 2 << QByteArray();
        QTest::newRow("caret at the line end") << QByteArray("wr") << 2 << QByteArray("wr");
        // Offset 4 in a line of two bytes gives an empty word and not "wr".
        QTest::newRow("caret beyond the line end") << QByteArray("wr") << 4 << QByteArray();
    }
    void typedWord()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, caret);
        QFETCH(QByteArray, word);
        const qsizetype start = Completion::typedWordStart(line, caret);
        // Has to hold before the next line, where a start past the caret would pass mid a negative
        // length.
        QVERIFY(start <= caret);
        QCOMPARE(line.mid(start, caret - start), word);
    }

    void matching_data()
    {
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QByteArrayList>("shown");
        // The same list is written out again in matching, and both must be changed together. Its
        // empty entry shows only while no word is typed.
        const QByteArrayList all{"writeln", "write", "while", "", "\xBF" "aba", "[x]"};
        QTest::newRow("empty word shows every entry") << QByteArray() << all;
        QTest::newRow("prefix, list order") << QByteArray("wr") << QByteArrayList{"writeln", "write"};
        QTest::newRow("ASCII case ignored") << QByteArray("WRITE") << QByteArrayList{"writeln", "write"};
        QTest::newRow("whole entry") << QByteArray("writeln") << QByteArrayList{"writeln"};
        QTest::newRow("longer than every entry") << QByteArray("writelnx") << QByteArrayList{};
        QTest::newRow("Polish small letter") << QByteArray("\xBF") << QByteArrayList{"\xBF" "aba"};
        // AF and BF are the capital and small form of one letter, and only ASCII letters are
        // matched without regard to case.
        QTest::newRow("Polish capital does not match the small letter") << QByteArray("\xAF") << QByteArrayList{};
        QTest::newRow("other bytes exactly") << QByteArray("[") << QByteArrayList{"[x]"};
        // The codes of { and [ differ by 0x20, just as a small letter's and its capital's do, so
        // folding case on every byte would wrongly find "[x]".
        QTest::newRow("no case outside the letters") << QByteArray("{") << QByteArrayList{};
    }
    void matching()
    {
        QFETCH(QByteArray, word);
        QFETCH(QByteArrayList, shown);
        const QByteArrayList all{"writeln", "write", "while", "", "\xBF" "aba", "[x]"};
        QCOMPARE(Completion::shownEntries(all, word), shown);
    }

    void replacedRange_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("wordStart");
        QTest::addColumn<int>("caret");
        QTest::addColumn<InsertKey>("key");
        QTest::addColumn<char>("character");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        const QByteArray line("x wr ite(");
        QTest::newRow("Enter: word ends at the caret") << line << 2 << 4 << InsertKey::TabOrEnter << '\0' << 2 << 4;
        // The word runs from 2 to the parenthesis at 7, so accepting "writeln" after typing "wr"
        // replaces all of "write" and leaves no "ite" behind.
        QTest::newRow("Enter: word continues after the caret")
            << QByteArray("x write(") << 2 << 4 << InsertKey::TabOrEnter << '\0' << 2 << 7;
        QTest::newRow("space: like Enter") << QByteArray("x write(") << 2 << 4 << InsertKey::EndOfToken << ' ' << 2 << 7;
        // Unlike a space, this key leaves the rest of the word alone: only bytes 2 to 4 are
        // replaced.
        QTest::newRow("( : to the caret") << QByteArray("x write(") << 2 << 4 << InsertKey::EndOfToken << '(' << 2 << 4;
        QTest::newRow(". : to the caret") << QByteArray("x write") << 2 << 4 << InsertKey::EndOfToken << '.' << 2 << 4;
        QTest::newRow("word continues to the line end") << QByteArray("write") << 0 << 2 << InsertKey::TabOrEnter << '\0' << 0 << 5;
        // Nothing lies at offset 5 of a two-byte line, so the range is empty and stays at the
        // caret.
        QTest::newRow("caret beyond the line end") << QByteArray("wr") << 5 << 5 << InsertKey::TabOrEnter << '\0' << 5 << 5;
    }
    void replacedRange()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, wordStart);
        QFETCH(int, caret);
        QFETCH(InsertKey, key);
        QFETCH(char, character);
        QFETCH(int, start);
        QFETCH(int, end);
        // The parentheses around Range keep the comma in its braces from splitting the macro's
        // arguments.
        QCOMPARE(Completion::replacedRange(line, wordStart, caret, key, character), (Range{start, end}));
    }

    void readingTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("cmds.hlp");
        // A missing file is no error and gives an empty list.
        QCOMPARE(Completion::readCompletionList(path), QByteArrayList{});
        writeFileBytes(path, "writeln\r\nwrite\r\n");
        QCOMPARE(Completion::readCompletionList(path), (QByteArrayList{"writeln", "write"}));
        QFile::remove(path);
        // A folder under the file's name exists but cannot be opened as a file, which forces the
        // error case.
        QVERIFY(QDir().mkdir(path));
        // Only the beginning is compared, because the system's own reason follows it.
        QVERIFY(errorOf([&] { Completion::readCompletionList(path); })
                    .startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path)));
    }
};

QTEST_MAIN(TestCompletionList)
#include "tst_completionlist.moc"
