// SPDX-License-Identifier: GPL-3.0-or-later
// A text's bytes to the widget's UTF-8 and back, for code pages 852 and 1250 and UTF-8: line
// breaks and every byte value at every place around the runs the conversion copies whole, against
// Qt's own decoder for code page 1250 and the code page table for 852.
#include "text/CodePage.h"
#include "text/EditorEncoding.h"

#include <QStringDecoder>
#include <QtTest>

// Drives textToWidgetUtf8 and widgetUtf8ToText from tables: a slot ending in _data fills the rows,
// and the slot of the same name then runs once for each row and fetches its columns by name.
// Expected bytes come either from expectedUtf8 and withCrLf, which normalise breaks without the
// functions under test, or from literals in the rows. The slots share no state, so each can run
// alone. TextEncoding is declared a metatype here because the tables carry it as a column.
Q_DECLARE_METATYPE(TextEncoding)

namespace {

// What the widget should hold: the bytes decoded in the code page, every break an LF.
QByteArray expectedUtf8(const QByteArray &bytes, TextEncoding encoding)
{
    QString text;
    // Anything but Windows1250 is decoded as 852, UTF-8 included, so callers may pass only the two
    // code pages.
    if (encoding == TextEncoding::Windows1250)
        text = QStringDecoder("windows-1250")(bytes);
    else
        text = decodeCodePage(bytes, CodePage::Dos852);
    // Pairs go first: "\r\r\n" becomes "\r\n" and then "\n\n", two breaks. Replacing the lone CR
    // first would make three of it.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')).toUtf8();
}

QByteArray withCrLf(QByteArray bytes)
{
    // Breaks are reduced to LF before they are widened; widening at once would turn a CR LF
    // already there into CR CR LF.
    return bytes.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
}

} // namespace

class TestEditorEncoding : public QObject {
    Q_OBJECT
private slots:
    void specialByteAtEveryPlace_data()
    {
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QByteArray>("special");
        // The first element names std::pair so that the list's type can be deduced; the braces of
        // the second then follow it.
        for (const auto &[name, encoding] : {std::pair{"852", TextEncoding::Dos852}, {"1250", TextEncoding::Windows1250}}) {
            QTest::addRow("%s CR LF", name) << encoding << QByteArray("\r\n");
            QTest::addRow("%s CR", name) << encoding << QByteArray("\r");
            QTest::addRow("%s LF", name) << encoding << QByteArray("\n");
            QTest::addRow("%s CR CR LF", name) << encoding << QByteArray("\r\r\n");
            // Twelve bytes, 80, 8B, 96 and so on up to F9; everyByteValueSurvivesTheRoundTrip
            // covers the ones between.
            for (int b = 0x80; b < 0x100; b += 0x0B)
                QTest::addRow("%s byte %02X", name, b) << encoding << QByteArray(1, char(b));
            // Built from a count, since QByteArray("\0") would stop at the NUL and be empty.
            QTest::addRow("%s NUL", name) << encoding << QByteArray(1, '\0');
        }
    }

    void specialByteAtEveryPlace()
    {
        QFETCH(TextEncoding, encoding);
        QFETCH(QByteArray, special);
        // Plain padding, and padding of a high byte, which must not end a run early or late.
        for (char padding : {'a', char(0xB9)}) {
            // Lengths 0 to 20 with every place in each give 231 texts for one padding. Length 0 is
            // the special bytes alone, and place == length puts them at the very end.
            for (int length = 0; length <= 20; ++length) {
                for (int place = 0; place <= length; ++place) {
                    QByteArray bytes(length, padding);
                    bytes.insert(place, special);
                    const QByteArray utf8 = textToWidgetUtf8(bytes, encoding, FinalBreak::Keep);
                    QCOMPARE(utf8, expectedUtf8(bytes, encoding));
                    // The way back is compared with the normalised bytes, not the original ones:
                    // the widget's text holds only LF, so a lone CR returns as CR LF.
                    QCOMPARE(widgetUtf8ToText(utf8, encoding, "\r\n"), withCrLf(bytes));
                    const QByteArray lf = QByteArray(withCrLf(bytes)).replace("\r\n", "\n");
                    QCOMPARE(widgetUtf8ToText(utf8, encoding, "\n"), lf);
                    // The lines as written to a file: one final break left out.
                    QCOMPARE(widgetUtf8ToText(utf8, encoding, "\n", FinalBreak::Drop), lf.endsWith('\n') ? lf.chopped(1) : lf);
                    // UTF-8 passes as it is, but for its breaks.
                    QCOMPARE(textToWidgetUtf8(bytes, TextEncoding::Utf8, FinalBreak::Keep), QByteArray(lf));
                    // Repeated B9 bytes are not valid UTF-8, so this also requires the UTF-8 path
                    // to hand on malformed input byte for byte.
                    QCOMPARE(widgetUtf8ToText(lf, TextEncoding::Utf8, "\r\n"), withCrLf(bytes));
                }
            }
        }
    }

    void everyByteValueSurvivesTheRoundTrip_data()
    {
        QTest::addColumn<TextEncoding>("encoding");
        QTest::newRow("852") << TextEncoding::Dos852;
        QTest::newRow("1250") << TextEncoding::Windows1250;
        QTest::newRow("UTF-8") << TextEncoding::Utf8;
    }

    void everyByteValueSurvivesTheRoundTrip()
    {
        QFETCH(TextEncoding, encoding);
        QByteArray bytes;
        // CR and LF are left out because a lone one would come back as CR LF. Each other value
        // stands before a plain run and twice after it, next to the following value, so bytes that
        // need converting also meet each other.
        for (int b = 0; b < 256; ++b)
            if (b != '\r' && b != '\n')
                bytes.append(char(b)).append("plain text ").append(char(b)).append(char(b));
        ReplacedCharacters replaced;
        QCOMPARE(widgetUtf8ToText(textToWidgetUtf8(bytes, encoding, FinalBreak::Keep), encoding, "\r\n",
                                  FinalBreak::Keep, &replaced),
                 bytes);
        // Bytes that code page 1250 leaves undefined, such as 81, must come back too and must not
        // count as replaced.
        QCOMPARE(replaced.count, 0);
    }

    // Frames and Polish letters of code page 852 are characters of their own in the widget.
    void dos852FramesAreUnicode()
    {
        const QByteArray frame("\xC9\xCD\xBB\r\n\xBA\xA5\xBA\r\n\xC8\xCD\xBC");
        QCOMPARE(QString::fromUtf8(textToWidgetUtf8(frame, TextEncoding::Dos852, FinalBreak::Drop)),
                 QStringLiteral("╔═╗\n║ą║\n╚═╝"));
    }

    void onlyOneFinalBreakIsDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << QByteArray("one\ntwo");
        QTest::newRow("two breaks") << QByteArray("one\n\n") << QByteArray("one\n");
        // LF CR is not a pair but two breaks, so dropping one leaves the other.
        QTest::newRow("LF CR") << QByteArray("one\n\r") << QByteArray("one\n");
        QTest::newRow("none") << QByteArray("one") << QByteArray("one");
        QTest::newRow("a break only") << QByteArray("\r\n") << QByteArray();
    }

    void onlyOneFinalBreakIsDropped()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, utf8);
        QCOMPARE(textToWidgetUtf8(bytes, TextEncoding::Windows1250, FinalBreak::Drop), utf8);
    }

    void aCharacterTheCodePageLacksBecomesAnUnderscore_data()
    {
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("firstLine");
        // The literal is split because a hex escape takes in every hex digit after it: "\xB9c"
        // would be read as one escape.
        QTest::newRow("1250: CJK") << TextEncoding::Windows1250 << QStringLiteral("a\u4E2Db\u0105c") << QByteArray("a_b\xB9" "c") << 1 << 1;
        QTest::newRow("852: en dash, euro, on line 3 of any breaks")
            << TextEncoding::Dos852 << QStringLiteral("a\r\nb_\n\u2013 \u20AC\u0105") << QByteArray("a\r\nb_\r\n_ _\xA5") << 2 << 3;
        // With nothing replaced firstLine is 0; real lines count from 1.
        QTest::newRow("852: a frame stays") << TextEncoding::Dos852 << QStringLiteral("╔═╗") << QByteArray("\xC9\xCD\xBB") << 0 << 0;
        QTest::newRow("1250: a frame goes") << TextEncoding::Windows1250 << QStringLiteral("╔═╗") << QByteArray("___") << 3 << 1;
        QTest::newRow("UTF-8: nothing goes") << TextEncoding::Utf8 << QStringLiteral("╔\u2013😀") << QStringLiteral("╔\u2013😀").toUtf8() << 0 << 0;
    }

    void aCharacterTheCodePageLacksBecomesAnUnderscore()
    {
        QFETCH(TextEncoding, encoding);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(int, count);
        QFETCH(int, firstLine);
        ReplacedCharacters replaced;
        QCOMPARE(widgetUtf8ToText(text.toUtf8(), encoding, "\r\n", FinalBreak::Keep, &replaced), bytes);
        QCOMPARE(replaced.count, count);
        QCOMPARE(replaced.firstLine, firstLine);
    }
};

// No widget is made, only byte arrays are converted, so a core application without a display is
// enough.
QTEST_GUILESS_MAIN(TestEditorEncoding)
#include "tst_editorencoding.moc"
