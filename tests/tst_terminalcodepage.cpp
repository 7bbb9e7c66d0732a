// SPDX-License-Identifier: GPL-3.0-or-later
// The run terminal's conversions: code page 852 output to UTF-8, typed UTF-8 to code page 852,
// checked against the system's iconv.
#include "terminal/TerminalCodePage.h"

#include <QtTest>

#include <iconv.h>

namespace {

// The whole text converted by the system's iconv, which must accept all of it.
QByteArray iconvText(const char *from, const char *to, const QByteArray &text)
{
    // iconv_open takes the target encoding first, the reverse of this function's own parameter
    // order.
    const iconv_t converter = iconv_open(to, from);
    // Failure comes back as -1 cast to the descriptor type, not as null, so a null test would miss
    // it.
    if (converter == iconv_t(-1))
        qFatal("iconv cannot convert from %s to %s", from, to);
    QByteArray in = text;
    // Four bytes of room for each input byte: one code page 852 byte grows to at most three in
    // UTF-8, as box-drawing characters do, so 256 bytes fit easily into 1024.
    QByteArray out(text.size() * 4, '\0');
    char *inPointer = in.data();
    char *outPointer = out.data();
    size_t inLeft = size_t(in.size()), outLeft = size_t(out.size());
    const size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    // The result is already saved, so the descriptor is closed on both the good and the failing
    // path.
    iconv_close(converter);
    if (result == size_t(-1))
        qFatal("iconv rejects the text");
    // iconv has moved outPointer just past the last byte written; its distance from the start is
    // the real length, and the zero padding goes.
    out.truncate(outPointer - out.data());
    return out;
}

QByteArray allBytes()
{
    QByteArray bytes;
    // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

} // namespace

class TestTerminalCodePage : public QObject {
    Q_OBJECT
private slots:
    void programOutputAsIconvShowsIt()
    {
        QCOMPARE(dos852ToUtf8(allBytes()), iconvText("CP852", "UTF-8", allBytes()));
        QCOMPARE(dos852ToUtf8("\xDA\xC4\xBF Za\xBE\xA2\x88\x86\r\n\x1b[6n"),
                 QByteArray("┌─┐ Zażółć\r\n\x1b[6n"));
    }

    void everyLetterTypedReachesItsByte()
    {
        // The round trip works because code page 852 gives each byte its own character: 256
        // different characters must come back as the same 256 bytes, in order.
        const QByteArray typed = iconvText("CP852", "UTF-8", allBytes());
        Utf8ToDos852 converter;
        QCOMPARE(converter.convert(typed), allBytes());
    }

    void typedText_data()
    {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QByteArray>("read");
        QTest::newRow("Polish letters") << QByteArray("ąęŁŻ") << QByteArray("\xA5\xA9\x9D\xBD");
        QTest::newRow("keys stay the terminal's bytes")
            << QByteArray("\x1b[A\x1bOP\x03\x7f\r") << QByteArray("\x1b[A\x1bOP\x03\x7f\r");
        // The explicit length 3 keeps the zero byte and the b; without it the array would end at
        // the NUL and the row would test a lone "a".
        QTest::newRow("NUL") << QByteArray("a\0b", 3) << QByteArray("a\0b", 3);
        QTest::newRow("no counterpart") << QByteArray("€ ß€") << QByteArray("? \xE1?");
        // The four-byte character gives one question mark, not one for each of its bytes or UTF-16
        // halves.
        QTest::newRow("beyond the basic plane") << QByteArray("a😀b") << QByteArray("a?b");
        QTest::newRow("lone continuation byte") << QByteArray("a\x80z") << QByteArray("a?z");
        // 0xC5 announces a second byte, but ESC cannot be one: the lead byte becomes "?" and ESC
        // is read afresh, so the key survives.
        QTest::newRow("sequence cut by a key") << QByteArray("\xC5\x1b[B") << QByteArray("?\x1b[B");
        QTest::newRow("invalid byte") << QByteArray("\xFFz") << QByteArray("?z");
    }
    void typedText()
    {
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, read);
        Utf8ToDos852 converter;
        QCOMPARE(converter.convert(typed), read);
    }

    void sequenceSplitAcrossChunks()
    {
        const QByteArray typed = "zażółć😀€!";
        const QByteArray whole = "za\xBE\xA2\x88\x86?" "?!";
        // Cuts run from 1 to 17 of the 18 bytes, so neither chunk is empty. A cut at 3 leaves
        // "za\xC5" in the first, half of the letter ż.
        for (qsizetype cut = 1; cut < typed.size(); ++cut) {
            Utf8ToDos852 converter;
            QByteArray read = converter.convert(typed.left(cut));
            read += converter.convert(typed.mid(cut));
            QVERIFY2(read == whole, qPrintable(QStringLiteral("cut at %1").arg(cut)));
        }
        // One byte at a time.
        Utf8ToDos852 converter;
        QByteArray read;
        for (const char byte : typed)
            read += converter.convert(QByteArrayView(&byte, 1));
        QCOMPARE(read, whole);
    }

    // A chunk that breaks off the sequence the chunk before it began: the byte that broke it off
    // is read, as when both came in one chunk.
    void brokenSequenceAcrossChunks_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QByteArray>("read");
        QTest::newRow("lead byte, then a digit") << QByteArray("a\xDB") << QByteArray("7") << QByteArray("a?7");
        // Here each of the two bytes already held gives its own question mark, unlike a complete €
        // with no counterpart, which gives one.
        QTest::newRow("two of three bytes, then a letter") << QByteArray("\xE2\x82") << QByteArray("z") << QByteArray("??z");
        QTest::newRow("lead byte, then a key") << QByteArray("\xC5") << QByteArray("\x1b[B") << QByteArray("?\x1b[B");
        QTest::newRow("lead byte, then a letter") << QByteArray("\xC5") << QByteArray("\xC5\xBC") << QByteArray("?\xBE");
    }
    void brokenSequenceAcrossChunks()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QByteArray, read);
        QCOMPARE(Utf8ToDos852().convert(first + second), read);
        Utf8ToDos852 converter;
        // The first result is stored before the second call because the operands of + may be
        // evaluated in either order, and the converter carries state from chunk to chunk.
        const QByteArray fromFirst = converter.convert(first);
        QCOMPARE(fromFirst + converter.convert(second), read);
    }
};

QTEST_GUILESS_MAIN(TestTerminalCodePage)
#include "tst_terminalcodepage.moc"
