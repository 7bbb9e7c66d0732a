// SPDX-License-Identifier: GPL-3.0-or-later
// Converting UTF-8 documents to and from the editor's code page 1250.
#include "text/CodePage.h"
#include "text/DocumentEncoding.h"
#include "text/Utf8Text.h"

#include <QtTest>

// Checks the conversion between UTF-8 and the one-byte code page 1250 in both directions. The
// table-driven test feeds UTF-8 to utf8ToWindows1250 and compares the text, the number of
// characters lost and the line of the first loss, which is 0 when nothing is lost. The round trip
// starts from the other side, with bytes, and needs both functions to agree.
class TestUtf8Text : public QObject {
    Q_OBJECT
private slots:
    void toWindows1250_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("lostCount");
        QTest::addColumn<int>("firstLostLine");
        QTest::newRow("Polish letters") << QByteArray("\xC4\x85\xC5\x81\xC5\xBB") << QByteArray("\xB9\xA3\xAF") << 0 << 0;
        // „ ” – — … € and the middle dot: code page 1250 has them, code page 852 does not.
        QTest::newRow("typography 852 lacks")
            << QByteArray("\xE2\x80\x9E\xE2\x80\x9D\xE2\x80\x93\xE2\x80\x94\xE2\x80\xA6\xE2\x82\xAC\xC2\xB7")
            << QByteArray("\x84\x94\x96\x97\x85\x80\xB7") << 0 << 0;
        // A loss is also written as "_", so only lostCount tells the two apart.
        QTest::newRow("real underscores are not lost") << QByteArray("a_b") << QByteArray("a_b") << 0 << 0;
        // The emoji takes four bytes but counts as one loss and leaves one "_".
        QTest::newRow("lost on line 3 of CR LF lines, counted once each")
            << QByteArray("a\r\nb\r\n\xE2\x86\x92 \xF0\x9F\x98\x80") << QByteArray("a\r\nb\r\n_ _") << 2 << 3;
        QTest::newRow("lone CR and LF end lines too")
            << QByteArray("a\rb\nc\r\r\xCE\xB1") << QByteArray("a\rb\nc\r\r_") << 1 << 5;
        // The explicit sizes keep the bytes after the NUL, where a plain C string would end.
        QTest::newRow("NUL passes") << QByteArray("a\0\xC4\x85", 4) << QByteArray("a\0\xB9", 3) << 0 << 0;
    }
    void toWindows1250()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, text);
        QFETCH(int, lostCount);
        QFETCH(int, firstLostLine);
        const Utf8Conversion converted = utf8ToWindows1250(utf8);
        QCOMPARE(converted.text, text);
        QCOMPARE(converted.lostCount, lostCount);
        QCOMPARE(converted.firstLostLine, firstLostLine);
    }

    // Every byte of code page 1250, the five undefined ones included, comes back from UTF-8.
    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QByteArray utf8 = windows1250ToUtf8(all);
        QVERIFY(isUtf8Document(utf8));
        const Utf8Conversion back = utf8ToWindows1250(utf8);
        QCOMPARE(back.text, all);
        QCOMPARE(back.lostCount, 0);
        // Compared with Qt's own reading, as matching mistakes in both directions would still
        // round trip.
        QCOMPARE(QString::fromUtf8(windows1250ToUtf8("\xB9\x84\x94")), QStringLiteral("ą„”"));
    }
};

QTEST_MAIN(TestUtf8Text)
#include "tst_utf8text.moc"
