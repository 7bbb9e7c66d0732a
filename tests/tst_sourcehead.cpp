// SPDX-License-Identifier: GPL-3.0-or-later
// What the head of a source says: a unit and its name, the units a program uses, and the file a
// unit is compiled from.
#include "editor/SourceHead.h"

#include <QtTest>

using Names = QList<QByteArray>;

// Passes short source texts to the functions that read a source's head and compares what they
// return. The unit name and the uses list are tested with a table of sources each, the file name
// with two direct calls. Everything works on byte arrays in memory: no file is opened and no state
// is shared.
class TestSourceHead : public QObject {
    Q_OBJECT
private slots:
    void unitName_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<bool>("unit");
        // The flag and the name are separate columns because a unit without a name is not the same
        // as no unit at all.
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("unit") << QByteArray("unit mojmodul;\ninterface\nimplementation\nend.") << true
                              << QByteArray("mojmodul");
        QTest::newRow("letter case kept, keyword in any case") << QByteArray("UNIT MojModul;") << true
                                                               << QByteArray("MojModul");
        // The blank, the line ends, the directive and all three comment styles must be skipped
        // before the keyword, and a comment again between the keyword and the name.
        QTest::newRow("after comments of every kind and a directive")
            << QByteArray("{ zadanie 3 }\r\n(* autor:\r\n   Ala *)\r\n// wersja 2\r\n{$mode tp}\r\n  unit\r\n  {x} dzielenie ;")
            << true << QByteArray("dzielenie");
        QTest::newRow("dotted name") << QByteArray("unit Moje.Narzedzia;") << true << QByteArray("Moje.Narzedzia");
        // The result holds a value here, an empty name, while the rows below expect no value.
        QTest::newRow("a header without a name") << QByteArray("unit;") << true << QByteArray();
        QTest::newRow("program") << QByteArray("program unit1;\nbegin end.") << false << QByteArray();
        QTest::newRow("program without its header") << QByteArray("uses crt;\nbegin end.") << false << QByteArray();
        QTest::newRow("the word inside a comment") << QByteArray("{unit x;}\nbegin end.") << false << QByteArray();
        QTest::newRow("an identifier that begins with it") << QByteArray("units := 3;") << false << QByteArray();
        // The open comment swallows the rest of the text, so the word unit in it does not count.
        QTest::newRow("a comment left open") << QByteArray("{ unit x;") << false << QByteArray();
        QTest::newRow("empty") << QByteArray() << false << QByteArray();
    }
    void unitName()
    {
        QFETCH(QByteArray, source);
        QFETCH(bool, unit);
        QFETCH(QByteArray, name);
        const std::optional<QByteArray> found = unitNameOf(source);
        // This check leaves the function when it fails, so the name below is read only when there
        // is one.
        QCOMPARE(found.has_value(), unit);
        if (unit)
            QCOMPARE(*found, name);
    }

    void usedUnits_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<Names>("units");
        QTest::newRow("program") << QByteArray("program prog;\nuses crt, MojModul;\nbegin end.")
                                 << Names{"crt", "MojModul"};
        // The names in parentheses belong to the program header and must not be taken for units,
        // though commas separate them too.
        QTest::newRow("header with parameters, comments between")
            << QByteArray("program p(input, output); { a } uses {b} dos,\n  (* c *) mojmodul ;") << Names{"dos", "mojmodul"};
        QTest::newRow("without a header") << QByteArray("uses mojmodul;\nbegin end.") << Names{"mojmodul"};
        // The path after in is passed over and only the unit's name is returned.
        QTest::newRow("a unit named with its file") << QByteArray("uses a in 'lib/a.pas', b;") << Names{"a", "b"};
        // Here uses comes after var, as a variable's name, so it starts no list.
        QTest::newRow("no uses") << QByteArray("program p;\nvar uses: integer;\nbegin end.") << Names{};
        QTest::newRow("a unit's own uses do not count") << QByteArray("unit u;\ninterface\nuses mojmodul;") << Names{};
    }
    void usedUnits()
    {
        QFETCH(QByteArray, source);
        QFETCH(Names, units);
        QCOMPARE(usedUnitsOf(source), units);
    }

    void unitSourceFile()
    {
        // The name is put in lower case and .pas is added; dots inside it stay, as the second call
        // shows.
        QCOMPARE(unitSourceFileName("MojModul"), QByteArray("mojmodul.pas"));
        QCOMPARE(unitSourceFileName("Moje.Narzedzia"), QByteArray("moje.narzedzia.pas"));
    }
};

QTEST_MAIN(TestSourceHead)
#include "tst_sourcehead.moc"
