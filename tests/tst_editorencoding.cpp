// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's byte texts to the widget's UTF-8 and back: line breaks and every byte value at
// every place around the eight-byte runs the conversion copies whole, against Qt's own decoder.
#include "text/EditorEncoding.h"

#include <QStringDecoder>
#include <QtTest>

namespace {

// What the widget should hold: the bytes decoded as code page 1250, every break an LF.
QByteArray expectedUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1250");
    QString text = decoder(bytes);
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')).toUtf8();
}

QByteArray withCrLf(QByteArray bytes)
{
    return bytes.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
}

} // namespace

class TestEditorEncoding : public QObject {
    Q_OBJECT
private slots:
    void specialByteAtEveryPlace_data()
    {
        QTest::addColumn<QByteArray>("special");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("CR") << QByteArray("\r");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR CR LF") << QByteArray("\r\r\n");
        for (int b = 0x80; b < 0x100; b += 0x0B)
            QTest::addRow("byte %02X", b) << QByteArray(1, char(b));
        QTest::newRow("NUL") << QByteArray(1, '\0');
    }

    void specialByteAtEveryPlace()
    {
        QFETCH(QByteArray, special);
        // Plain padding, and padding of a Polish letter, which must not end a run early or late.
        for (char padding : {'a', char(0xB9)}) {
            for (int length = 0; length <= 20; ++length) {
                for (int place = 0; place <= length; ++place) {
                    QByteArray bytes(length, padding);
                    bytes.insert(place, special);
                    const QByteArray utf8 = editorBytesToWidgetUtf8(bytes, FinalBreak::Keep);
                    QCOMPARE(utf8, expectedUtf8(bytes));
                    QCOMPARE(widgetUtf8ToEditorBytes(utf8, "\r\n"), withCrLf(bytes));
                    const QByteArray lf = QByteArray(withCrLf(bytes)).replace("\r\n", "\n");
                    QCOMPARE(widgetUtf8ToEditorBytes(utf8, "\n"), lf);
                    // The lines as written with LF breaks: one final break left out.
                    QCOMPARE(withLineBreaks(bytes, "\n"), lf.endsWith('\n') ? lf.chopped(1) : lf);
                }
            }
        }
    }

    void everyByteValueSurvivesTheRoundTrip()
    {
        QByteArray bytes;
        for (int b = 0; b < 256; ++b)
            if (b != '\r' && b != '\n')
                bytes.append(char(b)).append("plain text ").append(char(b)).append(char(b));
        QCOMPARE(widgetUtf8ToEditorBytes(editorBytesToWidgetUtf8(bytes, FinalBreak::Keep), "\r\n"), bytes);
    }

    void onlyOneFinalBreakIsDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << QByteArray("one\ntwo");
        QTest::newRow("two breaks") << QByteArray("one\n\n") << QByteArray("one\n");
        QTest::newRow("LF CR") << QByteArray("one\n\r") << QByteArray("one\n");
        QTest::newRow("none") << QByteArray("one") << QByteArray("one");
        QTest::newRow("a break only") << QByteArray("\r\n") << QByteArray();
    }

    void onlyOneFinalBreakIsDropped()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, utf8);
        QCOMPARE(editorBytesToWidgetUtf8(bytes, FinalBreak::Drop), utf8);
    }

    void aCharacterCodePage1250LacksBecomesAnUnderscore()
    {
        QCOMPARE(widgetUtf8ToEditorBytes(QStringLiteral("a\u4E2Db\u0105c").toUtf8(), "\r\n"), QByteArray("a_b\xB9" "c"));
    }
};

QTEST_GUILESS_MAIN(TestEditorEncoding)
#include "tst_editorencoding.moc"
