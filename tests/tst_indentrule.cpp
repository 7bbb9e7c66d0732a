// SPDX-License-Identifier: GPL-3.0-or-later
// The indentation rule: one step deeper after the words that open an indented part, the same
// after any other line, a first `end` or `until` back under its opener's line; comments and
// strings hide words.
#include "editor/IndentRule.h"

#include <QtTest>

class TestIndentRule : public QObject {
    Q_OBJECT
private slots:
    void afterLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("commentOpen"); // the line begins inside a { comment
        QTest::addColumn<int>("indent");
        QTest::addColumn<int>("expected");
        for (const char *word : {"begin", "then", "do", "else", "repeat", "of", "var", "const", "type", "record"})
            QTest::addRow("ends with %s", word) << QByteArray("x ") + word << false << 4 << 6;
        QTest::newRow("capital letters") << QByteArray("BEGIN") << false << 0 << 2;
        QTest::newRow("a comment after the word") << QByteArray("if a then { why } // and") << false << 2 << 4;
        QTest::newRow("blanks after the word") << QByteArray("while a do  \t") << false << 0 << 2;
        QTest::newRow("a statement") << QByteArray("writeln('x');") << false << 4 << 4;
        QTest::newRow("the word in a string") << QByteArray("writeln('begin')") << false << 2 << 2;
        QTest::newRow("the word in a comment") << QByteArray("x := 1; { begin }") << false << 2 << 2;
        QTest::newRow("the word inside a comment left open above") << QByteArray("  begin") << true << 2 << 2;
        QTest::newRow("the word after that comment closes") << QByteArray("} begin") << true << 0 << 2;
        QTest::newRow("an identifier that starts with the word") << QByteArray("x := dotted") << false << 0 << 0;
        QTest::newRow("a declaration after var") << QByteArray("var x: integer;") << false << 0 << 0;
        QTest::newRow("end") << QByteArray("end") << false << 2 << 2;
        QTest::newRow("an empty line") << QByteArray() << false << 3 << 3;
    }
    void afterLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, commentOpen);
        QFETCH(int, indent);
        QFETCH(int, expected);
        PascalLineState state;
        if (commentOpen)
            state.comment = PascalOpenComment::Brace;
        QCOMPARE(indentAfterLine({line, state, indent}), expected);
    }

    void closingWordAt_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("closing");
        QTest::newRow("end") << QByteArray("    end") << 7 << true;
        QTest::newRow("until") << QByteArray("  until") << 7 << true;
        QTest::newRow("capitals") << QByteArray("  END") << 5 << true;
        QTest::newRow("typed before a semicolon") << QByteArray("  end;") << 5 << true;
        QTest::newRow("caret not at the word's end") << QByteArray("    end") << 6 << false;
        QTest::newRow("not the first word") << QByteArray("    x; end") << 10 << false;
        QTest::newRow("a longer word") << QByteArray("    ending") << 10 << false;
        QTest::newRow("another word") << QByteArray("    begin") << 9 << false;
        QTest::newRow("after a comment") << QByteArray("    { c } end") << 13 << false;
    }
    void closingWordAt()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, caret);
        QFETCH(bool, closing);
        QCOMPARE(::closingWordAt({line, PascalLineState(), 0}, caret), closing);
    }

    void closingWordIndent_data()
    {
        QTest::addColumn<int>("indent");
        QTest::addColumn<int>("opener"); // the opener's line's indentation; -1: not found
        QTest::addColumn<QByteArray>("above"); // the nearest line above with more than blanks; "-": none
        QTest::addColumn<int>("expected");     // -1: none
        QTest::newRow("under its opener") << 6 << 2 << QByteArray("      x;") << 2;
        QTest::newRow("the opener decides over the line above") << 4 << 0 << QByteArray("  begin") << 0;
        QTest::newRow("no opener: a step back from a statement") << 4 << -1 << QByteArray("    x := 1;") << 2;
        QTest::newRow("no opener: under a line that opens a part") << 4 << -1 << QByteArray("  begin") << 2;
        QTest::newRow("no opener: not below the margin") << 1 << -1 << QByteArray(" x;") << 0;
        QTest::newRow("no opener, top of the text") << 2 << -1 << QByteArray("-") << 0;
        QTest::newRow("there already: typed again, it stays") << 2 << 2 << QByteArray("    x;") << -1;
        QTest::newRow("shallower than its opener") << 0 << 2 << QByteArray("    x;") << -1;
    }
    void closingWordIndent()
    {
        QFETCH(int, indent);
        QFETCH(int, opener);
        QFETCH(QByteArray, above);
        QFETCH(int, expected);
        std::optional<IndentedLine> lineAbove;
        if (above != "-")
            lineAbove = IndentedLine{above, PascalLineState(), int(above.size() - above.trimmed().size())};
        const QByteArray line = QByteArray(indent, ' ') + "end";
        const std::optional<int> got = indentOfClosingWord({line, PascalLineState(), indent},
                                                           opener < 0 ? std::nullopt : std::optional<int>(opener), lineAbove);
        QCOMPARE(got.value_or(-1), expected);
    }
};

QTEST_MAIN(TestIndentRule)
#include "tst_indentrule.moc"
