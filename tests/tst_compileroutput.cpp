// SPDX-License-Identifier: GPL-3.0-or-later
// What the output pane shows for a compiler run: its bytes decoded, or the reason it failed.
#include "compiler/CompilerOutput.h"

#include <QtTest>

class TestCompilerOutput : public QObject {
    Q_OBJECT
private slots:
    void decoding_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("source.pas(3,11) Error: x\n") << QStringLiteral("source.pas(3,11) Error: x\n");
        QTest::newRow("UTF-8") << QByteArray("Zażółć\n") << QStringLiteral("Zażółć\n");
        QTest::newRow("a code page 852 letter the compiler quotes")
            << QByteArray("source.pas(2,7) Fatal: illegal character \"'\xBE'\" ($BE)\n")
            << QStringLiteral("source.pas(2,7) Fatal: illegal character \"'ż'\" ($BE)\n");
        // A5 and A9 cannot begin a UTF-8 sequence. E4 can, but nothing follows it here, so it also
        // falls back to 852.
        QTest::newRow("852 letters that look like a UTF-8 lead")
            << QByteArray("\xA5\xA9\xE4") << QStringLiteral("ąęń");
        QTest::newRow("852 box characters") << QByteArray("\xB3\xC4") << QStringLiteral("│─");
        // Two 852 bytes that happen to form valid UTF-8 read as UTF-8: the compiler's own text wins.
        QTest::newRow("852 pair that is valid UTF-8") << QByteArray("\xC4\xB3") << QStringLiteral("ĳ");
        // The choice is made sequence by sequence and not once for the whole output: the middle
        // byte is 852 between two UTF-8 letters.
        QTest::newRow("UTF-8 next to 852") << QByteArray("ó\xA2ó") << QStringLiteral("óóó");
        QTest::newRow("cut sequence at the end") << QByteArray("a\xC5") << QStringLiteral("a┼");
        QTest::newRow("overlong form") << QByteArray("\xC0\x80") << QStringLiteral("└Ç");
        // These bytes would spell U+D800, which UTF-8 does not allow, so each is read by itself.
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QStringLiteral("ÝáÇ");
        QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80") << QStringLiteral("😀");
        // One past the limit: the four bytes would give U+110000.
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QStringLiteral("˘ÉÇÇ");
        // The explicit length is needed, as a plain literal would end at the NUL.
        QTest::newRow("NUL kept") << QByteArray("a\0b", 3) << QString::fromUtf16(u"a\0b", 3);
    }
    void decoding()
    {
        QFETCH(QByteArray, output);
        QFETCH(QString, text);
        QCOMPARE(decodeCompilerOutput(output), text);
    }

    void failedCompilerSaysWhy_data()
    {
        QTest::addColumn<bool>("failedToStart");
        QTest::addColumn<bool>("crashed");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("text");
        QTest::newRow("success") << false << false << 0 << QByteArray() << QString();
        QTest::newRow("did not start") << true << false << 0 << QByteArray()
                                       << "Nie można uruchomić kompilatora: execve: No such file or directory";
        QTest::newRow("exit code without output")
            << false << false << 1 << QByteArray()
            << "Kompilator zakończył pracę z kodem 1 i nie wypisał żadnego komunikatu.";
        QTest::newRow("crash without output") << false << true << 0 << QByteArray()
                                              << "Kompilator przerwał pracę i nie wypisał żadnego komunikatu.";
        QTest::newRow("exit code with output") << false << false << 1 << QByteArray("Fatal: x\n") << "Fatal: x\n";
        // Output counts even with exit code 0, and the single space comes back untrimmed.
        QTest::newRow("output on success is a failure") << false << false << 0 << QByteArray(" ") << " ";
    }
    void failedCompilerSaysWhy()
    {
        QFETCH(bool, failedToStart);
        QFETCH(bool, crashed);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(QString, text);
        ConsoleCommandResult result;
        result.failedToStart = failedToStart;
        // The reason is filled in only for a failed start, so the other rows run with it empty.
        result.startError = failedToStart ? QStringLiteral("execve: No such file or directory") : QString();
        result.crashed = crashed;
        result.exitCode = exitCode;
        result.output = output;
        QCOMPARE(compilerOutputText(result), text);
    }
};

// No window is involved, so the test runs without a display.
QTEST_GUILESS_MAIN(TestCompilerOutput)
#include "tst_compileroutput.moc"
