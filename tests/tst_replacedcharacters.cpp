// SPDX-License-Identifier: GPL-3.0-or-later
// Counting what a code-page conversion wrote as "_", and the line of the first.
#include "text/CodePage.h"
#include "text/ReplacedCharacters.h"

#include <QtTest>

class TestReplacedCharacters : public QObject {
    Q_OBJECT
private slots:
    void countsAndFindsTheFirstLine_data()
    {
        QTest::addColumn<QByteArray>("editorText");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("firstLine");
        // Code page 1250: 0x84 and 0x94 are the low and the right quotation mark, 0x96 the en dash.
        QTest::newRow("nothing to replace") << QByteArray("a_b\r\nc") << 0 << 0;
        QTest::newRow("a \"_\" of the text is no replacement") << QByteArray("_\r\n_\x84") << 1 << 2;
        QTest::newRow("CR LF is one break") << QByteArray("a\r\n\r\nb\x84" "abc\x94 \x96") << 3 << 3;
        QTest::newRow("lone CR and lone LF") << QByteArray("a\rb\nc\r\n\x96") << 1 << 4;
        QTest::newRow("first line") << QByteArray("\x80") << 1 << 1;
    }
    void countsAndFindsTheFirstLine()
    {
        QFETCH(QByteArray, editorText);
        QFETCH(int, count);
        QFETCH(int, firstLine);
        const QByteArray disk = ConvertCodePage(editorText, CodePage::Windows1250, CodePage::Dos852);
        const ReplacedCharacters replaced = replacedCharacters(editorText, disk);
        QCOMPARE(replaced.count, count);
        QCOMPARE(replaced.firstLine, firstLine);
    }
};

QTEST_APPLESS_MAIN(TestReplacedCharacters)
#include "tst_replacedcharacters.moc"
