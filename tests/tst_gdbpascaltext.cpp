// SPDX-License-Identifier: GPL-3.0-or-later
// GDB's words about a Free Pascal program read as the student wrote it: values, types, names.
#include "debugger/GdbPascalText.h"

#include <QtTest>

// Feeds raw GDB output and hand-built file records to the debugger's text conversions and compares
// the result with the Pascal or Polish wording a student should see. Values, types and file
// records are table-driven: Qt Test calls each "_data" slot first, then runs the slot of the same
// name once per row, fetching columns by name and type, so both halves must agree on them. The
// spelling test stands apart and builds its own small Pascal source. The slots share no state, so
// rows can be added or reordered freely.
class TestGdbPascalText : public QObject {
    Q_OBJECT
private slots:
    void values_data()
    {
        QTest::addColumn<QByteArray>("gdb");
        QTest::addColumn<QString>("shown");
        // As GDB 13 printed them in its Pascal mode.
        QTest::newRow("integer") << QByteArray("100000") << QStringLiteral("100000");
        QTest::newRow("negative") << QByteArray("-5") << QStringLiteral("-5");
        QTest::newRow("real") << QByteArray("3.25") << QStringLiteral("3.25");
        QTest::newRow("boolean") << QByteArray("true") << QStringLiteral("true");
        QTest::newRow("enumeration") << QByteArray("zielony") << QStringLiteral("zielony");
        QTest::newRow("set") << QByteArray("[czerwony, niebieski]") << QStringLiteral("[czerwony, niebieski]");
        QTest::newRow("set of characters") << QByteArray("['a', 'x']") << QStringLiteral("['a', 'x']");
        QTest::newRow("ASCII string") << QByteArray("'Ala ma kota'") << QStringLiteral("'Ala ma kota'");
        // Codes from 128 up are decoded as code page 852 and merged with the quoted run before
        // them: 190, 162, 136 and 134 give ż, ó, ł and ć, all inside one pair of quotes.
        QTest::newRow("Polish string in code page 852") << QByteArray("'Za'#190#162#136#134") << QStringLiteral("'Zażółć'");
        QTest::newRow("only codes") << QByteArray("#164#168") << QStringLiteral("'ĄĘ'");
        // Code 10 has no printable form, so it stays a code and the literal closes before it and
        // opens again after it.
        QTest::newRow("control characters stay codes") << QByteArray("'a'#10'b'") << QStringLiteral("'a'#10'b'");
        QTest::newRow("a quote inside") << QByteArray("'It''s'") << QStringLiteral("'It''s'");
        QTest::newRow("empty string") << QByteArray("''") << QStringLiteral("''");
        // GDB gives a character as its number followed by its literal; only the literal is kept.
        QTest::newRow("character") << QByteArray("65 'A'") << QStringLiteral("'A'");
        QTest::newRow("Polish character") << QByteArray("190 #190") << QStringLiteral("'ż'");
        QTest::newRow("control character") << QByteArray("10 #10") << QStringLiteral("#10");
        QTest::newRow("the quote character") << QByteArray("39 ''''") << QStringLiteral("''''");
        QTest::newRow("array") << QByteArray("{2, 4, 6, 8, 10}") << QStringLiteral("{2, 4, 6, 8, 10}");
        QTest::newRow("record with a Polish string")
            << QByteArray("{x = 1, y = 2, nazwa = #189#162'w'}") << QStringLiteral("{x = 1, y = 2, nazwa = 'Żów'}");
        QTest::newRow("repeats") << QByteArray("{0 <repeats 16 times>, 5}") << QStringLiteral("{0 (16 razy), 5}");
        QTest::newRow("null pointer") << QByteArray("0x0") << QStringLiteral("nil");
        // The type prefix is dropped before the address is judged, so a typed null also reads nil,
        // while a typed address that is not null keeps its digits.
        QTest::newRow("null pointer with its type") << QByteArray("(^SmallInt) 0x0") << QStringLiteral("nil");
        QTest::newRow("pointer with its type") << QByteArray("(^SmallInt) 0x7ffff7fb8080") << QStringLiteral("0x7ffff7fb8080");
        QTest::newRow("a code after a word is no character") << QByteArray("x#1") << QStringLiteral("x#1");
        QTest::newRow("an unclosed quote stays") << QByteArray("'abc") << QStringLiteral("'abc");
        QTest::newRow("a code beyond a byte stays") << QByteArray("#999") << QStringLiteral("#999");
        // The address inside the message must survive: 0x0 turns into nil only as a whole value,
        // not wherever it occurs in the text.
        QTest::newRow("error text") << QByteArray("<error: Cannot access memory at address 0x0>")
                                    << QStringLiteral("<error: Cannot access memory at address 0x0>");
    }
    void values()
    {
        QFETCH(QByteArray, gdb);
        QFETCH(QString, shown);
        QCOMPARE(studentValueText(gdb), shown);
    }

    void types_data()
    {
        QTest::addColumn<QByteArray>("gdb");
        // The lower bound of each array dimension, which the C notation lacks. The upper bound is
        // lower + count - 1: "[5]" with 1 gives 1..5, and "[2]" with 0 gives 0..1.
        QTest::addColumn<QList<qint64>>("lowest");
        QTest::addColumn<QString>("shown");
        // As GDB 13 wrote them in its C mode.
        QTest::newRow("integer") << QByteArray("SmallInt") << QList<qint64>{} << QStringLiteral("SmallInt");
        QTest::newRow("named type") << QByteArray("TPunkt") << QList<qint64>{} << QStringLiteral("TPunkt");
        QTest::newRow("string") << QByteArray("ShortString") << QList<qint64>{} << QStringLiteral("string");
        QTest::newRow("array from 1") << QByteArray("SmallInt [5]") << QList<qint64>{1} << QStringLiteral("array[1..5] of SmallInt");
        QTest::newRow("array of records from 0") << QByteArray("TOsoba [2]") << QList<qint64>{0} << QStringLiteral("array[0..1] of TOsoba");
        // The leftmost C dimension becomes the outermost Pascal array, so [2][3] reads as 1..2
        // around 1..3.
        QTest::newRow("two dimensions") << QByteArray("SmallInt [2][3]") << QList<qint64>{1, 1}
                                        << QStringLiteral("array[1..2] of array[1..3] of SmallInt");
        // With no bounds given the count starts at 0, hence 0..2 for three elements.
        QTest::newRow("indices unknown") << QByteArray("SmallInt [3]") << QList<qint64>{} << QStringLiteral("array[0..2] of SmallInt");
        QTest::newRow("open array") << QByteArray("SmallInt []") << QList<qint64>{} << QStringLiteral("array of SmallInt");
        QTest::newRow("string behind a pointer") << QByteArray("Char [variable length]") << QList<qint64>{}
                                                 << QStringLiteral("array of Char");
        QTest::newRow("pointer") << QByteArray("SmallInt *") << QList<qint64>{} << QStringLiteral("^SmallInt");
        QTest::newRow("C's int") << QByteArray("int") << QList<qint64>{} << QStringLiteral("LongInt");
        // The text returned is the third argument that types() passes in for each row; here GDB's
        // own words are not usable as a type name.
        QTest::newRow("no name: the fallback") << QByteArray("<invalid type code 11>") << QList<qint64>{} << QStringLiteral("set");
    }
    void types()
    {
        QFETCH(QByteArray, gdb);
        QFETCH(QList<qint64>, lowest);
        QFETCH(QString, shown);
        QCOMPARE(pascalTypeName(gdb, lowest, QStringLiteral("set")), shown);
    }

    void fileRecords_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("never assigned") << 0u << QString() << QStringLiteral("(nieprzypisany)");
        QTest::newRow("assigned, closed") << 0xD7B0u << QStringLiteral("dane.txt") << QStringLiteral("'dane.txt' (zamknięty)");
        QTest::newRow("reset") << 0xD7B1u << QStringLiteral("wejście.txt") << QStringLiteral("'wejście.txt' (otwarty do odczytu)");
        // A quote in the file name is doubled, as in a Pascal string literal.
        QTest::newRow("rewrite") << 0xD7B2u << QStringLiteral("a'b") << QStringLiteral("'a''b' (otwarty do zapisu)");
        QTest::newRow("typed file reset") << 0xD7B3u << QStringLiteral("l.dat") << QStringLiteral("'l.dat' (otwarty do odczytu i zapisu)");
        QTest::newRow("append") << 0xD7B4u << QStringLiteral("log") << QStringLiteral("'log' (otwarty do dopisywania)");
    }
    void fileRecords()
    {
        QFETCH(quint32, mode);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        // Zero filling leaves the name terminated after its last character. The longest name in
        // the table has 11 characters and fills bytes 112 to 133, so the record has to be longer
        // than that.
        QByteArray record(fileRecordBytes, '\0');
        // The mode is stored in bytes 4 to 7, lowest byte first: 0xD7B1 becomes B1 D7 00 00.
        for (int i = 0; i < 4; ++i)
            record[4 + i] = char((mode >> (8 * i)) & 0xFF);
        // The name starts at byte 112 as UTF-16 units, low byte first: ś (U+015B) is stored as 5B
        // 01.
        for (qsizetype i = 0; i < name.size(); ++i) {
            record[112 + 2 * i] = char(name[i].unicode() & 0xFF);
            record[113 + 2 * i] = char(name[i].unicode() >> 8);
        }
        QCOMPARE(fileValueText(record.toHex()), shown);
        // Two bytes are too short to hold a mode or a name, so the answer is a question mark
        // rather than a read past the end.
        QCOMPARE(fileValueText("00ff"), QStringLiteral("?"));
    }

    void namesAsTheSourceSpellsThem()
    {
        // The comment holding "licznik" comes before the declaration and the lower-case use comes
        // after it, so the lookup passes only if comments are skipped and the first spelling in
        // code wins.
        const SourceSpellings spellings(QByteArray("program Suma;\r\n"
                                                   "{ licznik w komentarzu }\r\n"
                                                   "var Licznik, SUMA2: Integer;\r\n"
                                                   "  s: string; // 'NAPIS'\r\n"
                                                   "begin licznik := 1; writeln('Licznik') end."));
        QCOMPARE(spellings.of("licznik"), QStringLiteral("Licznik"));
        QCOMPARE(spellings.of("suma2"), QStringLiteral("SUMA2"));
        QCOMPARE(spellings.of("suma"), QStringLiteral("Suma"));
        // NAPIS occurs only inside a comment, so the name comes back as it was asked for, just
        // like $main, which the source does not contain at all.
        QCOMPARE(spellings.of("napis"), QStringLiteral("napis"));
        QCOMPARE(spellings.of("$main"), QStringLiteral("$main"));
        // Places follow the order of first appearance in the source, and a name that is not found
        // sorts after those that are.
        QVERIFY(spellings.firstPlace("licznik") < spellings.firstPlace("suma2"));
        QVERIFY(spellings.firstPlace("suma2") < spellings.firstPlace("nowhere"));
    }
};

// The conversions are called directly on byte arrays and strings, so the tests run without an
// application object.
QTEST_APPLESS_MAIN(TestGdbPascalText)
#include "tst_gdbpascaltext.moc"
