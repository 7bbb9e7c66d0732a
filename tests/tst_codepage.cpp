// SPDX-License-Identifier: GPL-3.0-or-later
// Code-page conversion between 852 and 1250, checked against the system's iconv and Qt's codecs.
#include "text/CodePage.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QtTest>

#include <iconv.h>

#include <optional>
#include <set>

namespace {

// Checks the single-byte conversion between code pages 852 and 1250 against independent
// references: the system's iconv for the byte map and Qt's decoders for the characters. The
// helpers build expected bytes and the sets of bytes without a counterpart; the tests then compare
// ConvertCodePage by single byte, by whole text and by place within a block. Tests that run both
// ways share the rows of directions_data. The processor-specific forms are compared with the
// portable form alone, so their agreement with iconv rests on the tests that go through
// ConvertCodePage.
const char *iconvName(CodePage page)
{
    return page == CodePage::Dos852 ? "CP852" : "CP1250";
}

// One byte converted by the system's iconv; nothing when iconv rejects it (no character,
// or no counterpart in the target code page).
std::optional<uchar> iconvByte(CodePage from, CodePage to, uchar byte)
{
    // iconv_open takes the target first and the source second, the reverse of this helper's
    // parameters. Swapped names would test the opposite direction.
    const iconv_t converter = iconv_open(iconvName(to), iconvName(from));
    // Failure is the value -1 cast to iconv_t, not a null pointer.
    if (converter == iconv_t(-1))
        qFatal("iconv cannot convert from %s to %s", iconvName(from), iconvName(to));
    char in = char(byte);
    char out[8];
    // iconv advances the pointers it is given, so it gets separate ones; out keeps marking the
    // start, and outPointer - out is the number of bytes written.
    char *inPointer = &in;
    char *outPointer = out;
    size_t inLeft = 1, outLeft = sizeof out;
    const size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    // A result counts when exactly one byte came out; an error, or an output of another length,
    // means no counterpart. The converter is already closed here, so both returns leave nothing
    // open.
    if (result == size_t(-1) || outPointer - out != 1)
        return std::nullopt;
    return uchar(out[0]);
}

// Both ends are included: 0xB0 to 0xB4 gives five bytes. The counter is an int, so a range ending
// at 0xFF would still end.
std::set<int> byteRange(int first, int last)
{
    std::set<int> bytes;
    for (int b = first; b <= last; ++b)
        bytes.insert(b);
    return bytes;
}

std::set<int> unite(std::initializer_list<std::set<int>> parts)
{
    std::set<int> all;
    for (const auto &part : parts)
        all.insert(part.begin(), part.end());
    return all;
}

// The bytes that have no counterpart in the other code page.
const std::set<int> dos852Missing = unite({byteRange(0xB0, 0xB4), byteRange(0xB9, 0xBC),
    byteRange(0xBF, 0xC5), byteRange(0xC8, 0xCE), byteRange(0xD9, 0xDC), {0xDF, 0xFE}});
// A brace pair such as {0x80, 0x82} is two single bytes, not a range; ranges go through byteRange.
// The groups add up to 2 + 4 + 2 + 7 + 2 + 7 + 5 = 29, the count the iconv test demands. The last
// group holds the positions to which 1250 assigns no character.
const std::set<int> windows1250Missing = unite({{0x80, 0x82}, byteRange(0x84, 0x87),
    {0x89, 0x8B}, byteRange(0x91, 0x97), {0x99, 0x9B}, {0xA6, 0xA9, 0xAE, 0xB1, 0xB5, 0xB6, 0xB7},
    {0x81, 0x83, 0x88, 0x90, 0x98}});

// Lets QCOMPARE print both sides of a mismatch readably. A std::set iterates in ascending order,
// so equal sets give equal text: {0xFE, 0xDF} becomes "DF FE".
QString hexList(const std::set<int> &values)
{
    QStringList hex;
    for (int value : values)
        hex << QString::number(value, 16).toUpper();
    return hex.join(' ');
}

// The index of a byte equals its value, so left(0x80) of the result is exactly the ASCII half.
QByteArray allBytes()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

// Takes numbers, because a QByteArray made from a plain string literal would stop at the first
// NUL.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray text;
    for (int value : values)
        text.append(char(value));
    return text;
}

} // namespace

// QTest::addColumn and QFETCH carry their values as meta types, so both enums are declared as
// such, outside the unnamed namespace.
Q_DECLARE_METATYPE(CodePage)
Q_DECLARE_METATYPE(ByteMapKernel)

class TestCodePage : public QObject {
    Q_OBJECT
private slots:
    // Every byte of either code page is a character that gives the byte back; a character that
    // the code page lacks gives "_".
    void everyByteIsACharacterOfItsOwn()
    {
        for (const CodePage page : {CodePage::Dos852, CodePage::Windows1250})
            for (int b = 0; b < 256; ++b)
                QCOMPARE(unicodeToCodePage(codePageToUnicode(uchar(b), page), page), uchar(b));
        // The en dash is in 1250 but not in 852, and the box corner U+2554 is the other way round,
        // at 0xC9 of 852. The last check uses a character beyond 16 bits.
        QCOMPARE(unicodeToCodePage(U'\u2013', CodePage::Dos852), uchar('_'));
        QCOMPARE(unicodeToCodePage(U'\u2554', CodePage::Windows1250), uchar('_'));
        QCOMPARE(unicodeToCodePage(U'\u2554', CodePage::Dos852), uchar(0xC9));
        QCOMPARE(unicodeToCodePage(U'\U0001F600', CodePage::Dos852), uchar('_'));
    }

    // Qt Test finds rows by the name of the test plus _data, hence the one-line wrappers below
    // that call this. A slot ending in _data is not run as a test itself.
    void directions_data()
    {
        QTest::addColumn<CodePage>("from");
        QTest::addColumn<CodePage>("to");
        QTest::newRow("852 to 1250") << CodePage::Dos852 << CodePage::Windows1250;
        QTest::newRow("1250 to 852") << CodePage::Windows1250 << CodePage::Dos852;
    }

    void everyByteAsIconvConvertsIt_data() { directions_data(); }
    void everyByteAsIconvConvertsIt()
    {
        QFETCH(CodePage, from);
        QFETCH(CodePage, to);
        QByteArray expected;
        std::set<int> rejected;
        for (int b = 0; b < 256; ++b) {
            const std::optional<uchar> converted = iconvByte(from, to, uchar(b));
            if (!converted)
                rejected.insert(b);
            expected.append(char(converted.value_or('_')));
            // The byte is converted alone here and again inside the 256-byte text below, so a
            // difference between short and long input shows up.
            QCOMPARE(uchar(ConvertCodePage(QByteArray(1, char(b)), from, to).at(0)),
                     uchar(expected.back()));
        }
        QCOMPARE(ConvertCodePage(allBytes(), from, to), expected);
        // Compares what iconv rejected with the fixed lists, so an iconv that maps some character
        // differently is noticed rather than silently taken as the reference.
        QCOMPARE(hexList(rejected),
                 hexList(from == CodePage::Dos852 ? dos852Missing : windows1250Missing));
        QCOMPARE(rejected.size(), std::size_t(29));
    }

    void asciiPassesUnchanged_data() { directions_data(); }
    void asciiPassesUnchanged()
    {
        QFETCH(CodePage, from);
        QFETCH(CodePage, to);
        const QByteArray source = "program Test;\r\nbegin\r\n\twriteln('a_b'); { x }\nend.\r\n";
        QCOMPARE(ConvertCodePage(source, from, to), source);
        const QByteArray ascii = allBytes().left(0x80);
        QCOMPARE(ConvertCodePage(ascii, from, to), ascii);
    }

    void emptyStaysEmpty_data() { directions_data(); }
    void emptyStaysEmpty()
    {
        QFETCH(CodePage, from);
        QFETCH(CodePage, to);
        // QByteArray compares by content, so a null and an empty array are equal; the two lines
        // differ in their input, not in the result they demand.
        QCOMPARE(ConvertCodePage(QByteArray(), from, to), QByteArray());
        QCOMPARE(ConvertCodePage(QByteArray(""), from, to), QByteArray());
    }

    void nulBytesAreKept()
    {
        // NULs stand in the middle, doubled and at the end, so a conversion that stopped at a
        // terminator would return a shorter text.
        const QByteArray disk = bytes({'a', 0, 0xA5, 0, 0, 'b', 0});
        const QByteArray editor = bytes({'a', 0, 0xB9, 0, 0, 'b', 0});
        QCOMPARE(ConvertCodePage(disk, CodePage::Dos852, CodePage::Windows1250), editor);
        QCOMPARE(ConvertCodePage(editor, CodePage::Windows1250, CodePage::Dos852), disk);
    }

    void polishLetters_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("disk");
        QTest::addColumn<int>("editor");
        QTest::newRow("ą") << QStringLiteral("ą") << 0xA5 << 0xB9;
        QTest::newRow("ć") << QStringLiteral("ć") << 0x86 << 0xE6;
        QTest::newRow("ę") << QStringLiteral("ę") << 0xA9 << 0xEA;
        QTest::newRow("ł") << QStringLiteral("ł") << 0x88 << 0xB3;
        QTest::newRow("ń") << QStringLiteral("ń") << 0xE4 << 0xF1;
        QTest::newRow("ó") << QStringLiteral("ó") << 0xA2 << 0xF3;
        QTest::newRow("ś") << QStringLiteral("ś") << 0x98 << 0x9C;
        QTest::newRow("ź") << QStringLiteral("ź") << 0xAB << 0x9F;
        QTest::newRow("ż") << QStringLiteral("ż") << 0xBE << 0xBF;
        QTest::newRow("Ą") << QStringLiteral("Ą") << 0xA4 << 0xA5;
        QTest::newRow("Ć") << QStringLiteral("Ć") << 0x8F << 0xC6;
        QTest::newRow("Ę") << QStringLiteral("Ę") << 0xA8 << 0xCA;
        QTest::newRow("Ł") << QStringLiteral("Ł") << 0x9D << 0xA3;
        QTest::newRow("Ń") << QStringLiteral("Ń") << 0xE3 << 0xD1;
        QTest::newRow("Ó") << QStringLiteral("Ó") << 0xE0 << 0xD3;
        QTest::newRow("Ś") << QStringLiteral("Ś") << 0x97 << 0x8C;
        QTest::newRow("Ź") << QStringLiteral("Ź") << 0x8D << 0x8F;
        QTest::newRow("Ż") << QStringLiteral("Ż") << 0xBD << 0xAF;
    }
    // Each row is checked against Qt's 852 decoder and against windows1250ToUnicode before the
    // conversions, so a mistyped byte in the table fails by itself.
    void polishLetters()
    {
        QFETCH(QString, letter);
        QFETCH(int, disk);
        QFETCH(int, editor);
        const QByteArray diskByte(1, char(disk));
        const QByteArray editorByte(1, char(editor));
        QStringDecoder fromDisk("IBM852");
        QCOMPARE(QString(fromDisk.decode(diskByte)), letter);
        QCOMPARE(QString(windows1250ToUnicode(uchar(editor))), letter);
        QCOMPARE(ConvertCodePage(diskByte, CodePage::Dos852, CodePage::Windows1250), editorByte);
        QCOMPARE(ConvertCodePage(editorByte, CodePage::Windows1250, CodePage::Dos852), diskByte);
    }

    void samePageReturnsTextUnchanged()
    {
        // The text includes bytes without a counterpart, such as 0xB0, which must stay as they are
        // and not turn into "_".
        const QByteArray text = allBytes() + allBytes();
        QCOMPARE(ConvertCodePage(text, CodePage::Dos852, CodePage::Dos852), text);
        QCOMPARE(ConvertCodePage(text, CodePage::Windows1250, CodePage::Windows1250), text);
    }

    // A high byte at every place of texts of every length up to a few blocks, so that both the
    // block path and the tail see one.
    void highByteAtEveryPlace()
    {
        for (int length = 1; length <= 48; ++length) {
            for (int place = 0; place < length; ++place) {
                QByteArray disk(length, 'x');
                // 0x88 in 852 and 0xB3 in 1250 are both "ł"; the rest of the text is ASCII, so a
                // single byte has to change.
                disk[place] = char(0x88);
                QByteArray editor(length, 'x');
                editor[place] = char(0xB3);
                QCOMPARE(ConvertCodePage(disk, CodePage::Dos852, CodePage::Windows1250), editor);
                QCOMPARE(ConvertCodePage(editor, CodePage::Windows1250, CodePage::Dos852), disk);
            }
        }
    }

    void longTextConvertsLikeItsBytes_data() { directions_data(); }
    void longTextConvertsLikeItsBytes()
    {
        QFETCH(CodePage, from);
        QFETCH(CodePage, to);
        // A fixed seed gives the same text in each run, so a failure can be repeated.
        QRandomGenerator random(852);
        QByteArray text;
        // One byte in eight is drawn from the full range and the others from ASCII. The length
        // leaves a tail: 10007 is 156 blocks of 64 bytes and 23 more.
        for (int i = 0; i < 10007; ++i)
            text.append(char(random.bounded(8) == 0 ? random.bounded(256) : random.bounded(128)));
        QByteArray expected;
        for (char byte : text)
            expected.append(ConvertCodePage(QByteArray(1, byte), from, to));
        const QByteArray original = text;
        QCOMPARE(ConvertCodePage(text, from, to), expected);
        QCOMPARE(text, original);
    }

    // Every form of the conversion this processor runs gives the portable form's bytes: texts of
    // every length over a few vector blocks (the tails too), ASCII with high bytes strewn in,
    // and every byte value at every place of a block.
    void everyFormGivesTheSameBytes_data()
    {
        QTest::addColumn<ByteMapKernel>("kernel");
        QTest::addColumn<CodePage>("from");
        QTest::addColumn<CodePage>("to");
        const QList<ByteMapKernel> kernels = availableByteMapKernels();
        // Indexed by the enumerator's number, so the order must match ByteMapKernel; a new form
        // needs its name here, or the index runs past the array.
        const char *names[] = {"portable", "AVX2", "AVX-512"};
        for (ByteMapKernel kernel : kernels) {
            const char *name = names[int(kernel)];
            QTest::addRow("%s, 852 to 1250", name) << kernel << CodePage::Dos852 << CodePage::Windows1250;
            QTest::addRow("%s, 1250 to 852", name) << kernel << CodePage::Windows1250 << CodePage::Dos852;
        }
    }

    void everyFormGivesTheSameBytes()
    {
        QFETCH(ByteMapKernel, kernel);
        QFETCH(CodePage, from);
        QFETCH(CodePage, to);
        QRandomGenerator random(1250);
        // Up to three 64-byte blocks and a tail of 8; length 0 is included.
        for (int length = 0; length <= 200; ++length) {
            QByteArray text;
            for (int i = 0; i < length; ++i)
                text.append(char(random.bounded(6) == 0 ? random.bounded(128, 256) : random.bounded(128)));
            QCOMPARE(ConvertCodePageWith(kernel, text, from, to),
                     ConvertCodePageWith(ByteMapKernel::Portable, text, from, to));
        }
        for (int place = 0; place < 64; ++place) {
            for (int b = 0; b < 256; ++b) {
                // 130 bytes are two 64-byte blocks and a tail of 2. The same value goes to the
                // same place of both blocks.
                QByteArray text(130, 'a');
                text[place] = text[place + 64] = char(b);
                QCOMPARE(ConvertCodePageWith(kernel, text, from, to),
                         ConvertCodePageWith(ByteMapKernel::Portable, text, from, to));
            }
        }
    }

    void windows1250CharactersAsQtDecodesThem()
    {
        QStringDecoder decoder("windows-1250");
        QVERIFY(decoder.isValid());
        for (int b = 0; b < 256; ++b) {
            const QString qt = decoder.decode(QByteArray(1, char(b)));
            // Checked before at(0) is read, since a decoder that gave no character would leave
            // nothing to index.
            QCOMPARE(qt.size(), 1);
            QCOMPARE(windows1250ToUnicode(uchar(b)), char16_t(qt.at(0).unicode()));
        }
        // Positions without an assigned character decode to the control character of the same
        // number, which keeps them reversible.
        QCOMPARE(windows1250ToUnicode(0x81), u'\u0081');
        QCOMPARE(windows1250ToUnicode(0x98), u'\u0098');
    }

    void everyByteSurvivesUnicode()
    {
        for (int b = 0; b < 256; ++b)
            QCOMPARE(unicodeToWindows1250(windows1250ToUnicode(uchar(b))), uchar(b));
    }

    // Every code point: the byte Qt's decoder gives that character, otherwise "_".
    void everyCharacterFindsItsByte()
    {
        QStringDecoder decoder("windows-1250");
        QHash<char32_t, uchar> byteOf;
        // Counts down because insert replaces: if two bytes decoded to one character, the lower
        // byte would be the one expected.
        for (int b = 255; b >= 0; --b) {
            const QString character = decoder.decode(QByteArray(1, char(b)));
            byteOf.insert(character.at(0).unicode(), uchar(b));
        }
        // Covers 0x110000 values, surrogates included. A plain comparison is made for each, and
        // the message is built for the first mismatch alone.
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            const uchar expected = byteOf.value(c, '_');
            if (unicodeToWindows1250(c) != expected)
                QFAIL(qPrintable(QString("U+%1").arg(quint32(c), 4, 16, QChar('0'))));
        }
        QCOMPARE(unicodeToWindows1250(U'€'), uchar(0x80));
        QCOMPARE(unicodeToWindows1250(U'\u2591'), uchar('_'));
        // The low 16 bits, 0x0105, are "ą"; a lookup that dropped the higher bits would wrongly
        // answer 0xB9. The next line goes beyond the last code point.
        QCOMPARE(unicodeToWindows1250(0x10105), uchar('_'));
        QCOMPARE(unicodeToWindows1250(0xFFFFFFFF), uchar('_'));
    }
};

// Nothing here needs a window, so the test runs on a QCoreApplication without a display.
QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
