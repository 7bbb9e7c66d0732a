// SPDX-License-Identifier: GPL-3.0-or-later
// The tab record's text: what each tab is written as, that any path comes back whole, and that
// a record cut short or made by something else is no record at all.
#include "workdir/TabRecord.h"

#include <QtTest>

// addColumn and QFETCH carry each cell through Qt's metatype system, so the list type is declared
// to it at file scope, ahead of the class whose data columns use it.
Q_DECLARE_METATYPE(QList<TabRecordEntry>)

class TestTabRecord : public QObject {
    Q_OBJECT
private slots:
    // Each row is checked in both directions by writtenAndReadBack(), so the rows list their tabs
    // by rising position: that is the order parsing gives back.
    void writtenAndReadBack_data()
    {
        QTest::addColumn<QList<TabRecordEntry>>("tabs");
        QTest::addColumn<QByteArray>("text");
        const DiskFormat dos852;
        QTest::newRow("no tabs") << QList<TabRecordEntry>{} << QByteArray("vornik-tabs 1\n");
        QTest::newRow("untitled, changed") << QList<TabRecordEntry>{{0, QString(), dos852, true}}
                                           << QByteArray("vornik-tabs 1\n0 changed dos852 -\n");
        // Positions may have gaps, here 2 and then 5, so a tab's number is stored and not taken
        // from its line. A tab with no known format gets "-" in the format field.
        QTest::newRow("every format")
            << QList<TabRecordEntry>{{0, "/a.pas", DiskFormat{DiskFormat::Encoding::Utf8, true, LineBreak::CrLf}, false},
                                     {1, "/b.pas", DiskFormat{DiskFormat::Encoding::Utf8, false, LineBreak::Lf}, true},
                                     {2, "/c.pas", DiskFormat{DiskFormat::Encoding::Utf8, false, LineBreak::Cr}, false},
                                     {5, "/w.pas", DiskFormat{DiskFormat::Encoding::Windows1250, false, LineBreak::CrLf}, true},
                                     {6, "/x.pas", DiskFormat{DiskFormat::Encoding::Windows1250, false, LineBreak::Lf}, false},
                                     {7, "/d.pas", std::nullopt, true}}
            << QByteArray("vornik-tabs 1\n0 saved utf8bom-crlf /a.pas\n1 changed utf8-lf /b.pas\n"
                          "2 saved utf8-cr /c.pas\n5 changed cp1250-crlf /w.pas\n6 saved cp1250-lf /x.pas\n"
                          "7 changed - /d.pas\n");
        // Blanks separate the fields and a line break ends the entry, so both are escaped in a
        // path: the blank becomes %20, the break %0A, and "ż" its two UTF-8 bytes, %C5%BC.
        QTest::newRow("a path of blanks, a line break, a dash, a percent sign and Polish letters")
            << QList<TabRecordEntry>{{3, QStringLiteral("/home/ucz/zad 1\n-%ż.pas"), dos852, true}}
            << QByteArray("vornik-tabs 1\n3 changed dos852 /home/ucz/zad%201%0A%2D%25%C5%BC.pas\n");
        // A bare "-" in the path field means an untitled tab, so a file really named "-" is
        // written as %2D to stay apart from it.
        QTest::newRow("a path that is a dash") << QList<TabRecordEntry>{{0, "-", dos852, false}}
                                               << QByteArray("vornik-tabs 1\n0 saved dos852 %2D\n");
    }
    void writtenAndReadBack()
    {
        QFETCH(QList<TabRecordEntry>, tabs);
        QFETCH(QByteArray, text);
        QCOMPARE(tabRecordText(tabs), text);
        QCOMPARE(parseTabRecord(text), std::optional(tabs));
    }

    void notARecord_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another first line") << QByteArray("vornik-tabs 2\n0 changed dos852 -\n");
        QTest::newRow("cut short") << QByteArray("vornik-tabs 1\n0 changed dos852 /a.p");
        // Positions run from 0 to 49, so 50 is the first one past the end.
        QTest::newRow("position 50") << QByteArray("vornik-tabs 1\n50 changed dos852 -\n");
        QTest::newRow("a negative position") << QByteArray("vornik-tabs 1\n-1 changed dos852 -\n");
        QTest::newRow("a position twice") << QByteArray("vornik-tabs 1\n0 changed dos852 -\n0 saved dos852 -\n");
        QTest::newRow("an unknown state") << QByteArray("vornik-tabs 1\n0 lost dos852 -\n");
        QTest::newRow("an unknown format") << QByteArray("vornik-tabs 1\n0 changed utf16-lf -\n");
        QTest::newRow("code page 1250 without its line breaks") << QByteArray("vornik-tabs 1\n0 changed cp1250 -\n");
        // The blank after the format is there but nothing follows it; an untitled tab needs its
        // "-".
        QTest::newRow("no path") << QByteArray("vornik-tabs 1\n0 changed dos852 \n");
        QTest::newRow("a field too many") << QByteArray("vornik-tabs 1\n0 changed dos852 /a b\n");
        QTest::newRow("an empty line") << QByteArray("vornik-tabs 1\n\n");
    }
    void notARecord()
    {
        QFETCH(QByteArray, text);
        QCOMPARE(parseTabRecord(text), std::nullopt);
    }

    void readInTheOrderOfPositions()
    {
        // The entries stand in the text as 4 and then 1, and must come out as 1 and then 4.
        const auto tabs = parseTabRecord("vornik-tabs 1\n4 saved dos852 /e\n1 changed dos852 -\n");
        // Stops the test here if nothing was parsed, before the optional is dereferenced below.
        QVERIFY(tabs);
        QCOMPARE(tabs->size(), 2);
        QCOMPARE(tabs->at(0).position, 1);
        QCOMPARE(tabs->at(1).path, QStringLiteral("/e"));
    }
};

QTEST_GUILESS_MAIN(TestTabRecord)
#include "tst_tabrecord.moc"
