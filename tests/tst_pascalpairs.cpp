// SPDX-License-Identifier: GPL-3.0-or-later
// Pascal's pairs: brackets and begin/end blocks found from either end, what comments, strings and
// asm hide, the words that open no block (a record's case, a class forward), and ends left open.
#include "editor/PascalPairs.h"

#include <QtTest>

namespace {

// A text written with marks: "|" is the caret, «…» the end the caret stands at and ‹…› its other
// end. Gives the text without them, the caret and the ends, each as line and byte.
struct Marked {
    // UTF-8 bytes with the marks left out. Lines and columns count in this text, so a column is a
    // byte offset and not a character index.
    QByteArray text;
    // Both stay -1 when the marked text has no "|", which pairs() checks before it asks for a
    // match.
    int caretLine = -1, caretColumn = -1;
    std::optional<PairEnd> here, other;
};

// Copies the characters and lets a mark only record the current position, so marks take up no
// column. "x := |«(»a + ‹)›;" gives the text "x := (a + );", the caret at 0:5, here as {0, 5, 1}
// and other as {0, 10, 1}.
Marked unmark(const QString &marked)
{
    Marked result;
    int line = 0, column = 0;
    PairEnd here{}, other{};
    for (const QChar c : marked) {
        if (c == QLatin1Char('|')) {
            result.caretLine = line;
            result.caretColumn = column;
        } else if (c == QChar(0xAB)) {
            here = {line, column, 0};
        } else if (c == QChar(0xBB)) {
            // The length is the distance in bytes between the two marks, so a marked end has to
            // open and close on one line. A caret inside adds nothing: "«be|gin»" still has length
            // 5.
            here.length = column - here.start;
            result.here = here;
        } else if (c == QChar(0x2039)) {
            other = {line, column, 0};
        } else if (c == QChar(0x203A)) {
            other.length = column - other.start;
            result.other = other;
        } else {
            // Each QChar is encoded alone, so the rows must keep to characters of one UTF-16 unit.
            // In 's := 'żółw'; ' the four letters take 7 bytes, which puts the following begin at
            // byte 16 though it is character 13.
            const QByteArray bytes = QString(c).toUtf8();
            result.text += bytes;
            // The break byte is already in the text here; it ends the old line and counts in
            // neither line's columns. A CR before it is an ordinary byte of the line it ends.
            if (c == QLatin1Char('\n')) {
                ++line;
                column = 0;
            } else {
                column += int(bytes.size());
            }
        }
    }
    return result;
}

} // namespace

// pairs() runs once for each row of pairs_data(): unmark() turns the row into a text, a caret and
// the expected ends, and matchPairAt() must find these ends from the caret. The two slots after it
// build their texts by hand, for a comment carried in from an earlier line and for a pair many
// lines apart.
class TestPascalPairs : public QObject {
    Q_OBJECT
private slots:
    // Each row: the text with its marks; no «» means the caret stands at no pair end, «» without
    // ‹› an end whose pair is open.
    void pairs_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::newRow("bracket at the caret") << "x := |«(»a + ‹)›;";
        QTest::newRow("bracket before the caret") << "x := «(»|a + ‹)›;";
        QTest::newRow("closing bracket, back to its opener") << "x := ‹(›a + b«)»|;";
        // The caret touches two closing brackets, the one of "(c)" before it and the marked one
        // after it. The one that starts at the caret wins.
        QTest::newRow("nested brackets") << "a[‹(›b[1] + (c)|«)»]";
        QTest::newRow("square brackets") << "a|«[»i + b[j]‹]›";
        QTest::newRow("a bracket in a string or a comment is no end") << "w(|«(»'(' { ( } ‹)›)";
        QTest::newRow("brackets across lines") << "p(|«(»a,\n   b‹)›)";
        QTest::newRow("a bracket of the other kind leaves it open") << "a|«(»b]";
        // The ")" after "end" must not be taken: the block's end stops the search, and the bracket
        // counts as open.
        QTest::newRow("an open bracket stays within its block") << "begin f|«(»x; end; y)";
        QTest::newRow("caret at no pair end") << "writeln|;";
        QTest::newRow("caret in a comment") << "{ be|gin } x";

        QTest::newRow("begin, caret at its start") << "|«begin»\n  x := 1;\n‹end›.";
        QTest::newRow("begin, caret inside") << "«be|gin»\n  x := 1;\n‹end›.";
        QTest::newRow("begin, caret after it") << "«begin»|\n  x := 1;\n‹end›.";
        QTest::newRow("end back to its begin") << "‹begin›\n  if a then begin b end;\n«end»|.";
        QTest::newRow("letter case does not matter") << "‹BEGIN› x «End»|;";
        QTest::newRow("nested blocks are skipped") << "«begin»| begin case a of 1: b; end; end ‹end›";
        // The inner begin and end cancel out, so the first end left over belongs to the case. The
        // last one lies beyond the pair.
        QTest::newRow("case and its end") << "«case»| k of 1: begin x end; else y ‹end›; end";
        QTest::newRow("try and its end") << "|«try» f; except g ‹end›; end";
        QTest::newRow("try ... finally ... end") << "‹try› f; finally g; «end»|;";
        QTest::newRow("repeat and until") << "«repeat»| repeat x until a; ‹until› b;";
        QTest::newRow("until back to repeat") << "‹repeat› begin x end «until»| b;";
        QTest::newRow("record and its end") << "t = «record»| a: integer; ‹end›;";
        QTest::newRow("asm and its end, its text no pair end")
            << "«asm»| mov ax, 1; begin ( 'end' { end } ‹end›;";
        QTest::newRow("begin and end in comments and strings") << "«begin»| (* end *) s := 'end'; // end\n‹end›";
        QTest::newRow("a variant part opens no block") << "r = «record»| a: byte; case b: byte of 0: (c: word); 1: (d: char); ‹end›;";
        // This case has no end of its own, since the record's end closes both, so the caret there
        // stands at no pair end.
        QTest::newRow("caret at a variant part's case") << "r = record case| b of 0: (c: word) end;";
        QTest::newRow("an object's end closes it") << "«begin»| t := 1; o = object x: byte; end; ‹end›";
        QTest::newRow("a method pointer opens nothing") << "‹begin› p = procedure of object;\n«end»|";
        QTest::newRow("a class declares a block") << "c = ‹class›(TBase) x: byte; «end»|;";
        // Both forms count as forwards, with and without a base class. Were either taken as a
        // block, it would claim the end that belongs to begin.
        QTest::newRow("a class forward opens nothing") << "‹begin› c = class;\nd = class(TBase);\n«end»|";
        QTest::newRow("class members open nothing") << "‹class›(TObject) class function f: c; class var v: byte; «end»|;";
        QTest::newRow("a block left open") << "«begin»| x := 1;";
        QTest::newRow("an end with no opener") << "x := 1; «end»|.";
        QTest::newRow("until closes no begin") << "begin x «until»| a;";
        // The until belongs to the outer repeat, so the search from begin stops there with no
        // other end.
        QTest::newRow("a begin closed by until is open") << "repeat «begin»| x until a;";
        QTest::newRow("UTF-8 before the pair") << "s := 'żółw'; «begin»| ‹end›";
        QTest::newRow("CR LF lines") << "«begin»|\r\n  x;\r\n‹end›";
    }
    void pairs()
    {
        QFETCH(QString, marked);
        const Marked m = unmark(marked);
        QVERIFY(m.caretLine >= 0);
        const PascalTextLines lines(m.text);
        const std::optional<PairMatch> found = matchPairAt(lines, m.caretLine, m.caretColumn);
        if (!m.here) {
            // Without a marked end there is nothing more to compare, and going on would
            // dereference an empty optional.
            QVERIFY(!found);
            return;
        }
        QVERIFY(found);
        QCOMPARE(found->here, *m.here);
        // Compares two optionals: an open pair has to give an empty one, as the row without ‹›
        // does.
        QCOMPARE(found->other, m.other);
        // The other end leads back.
        if (m.other) {
            // Asks again with the caret at the first byte of the other end; the same two ends must
            // come back with their roles exchanged.
            const std::optional<PairMatch> back = matchPairAt(lines, m.other->line, m.other->start);
            QVERIFY(back);
            QCOMPARE(back->here, *m.other);
            QCOMPARE(back->other, m.here);
        }
    }

    // A comment left open above the caret's line hides its words: the line's state is the lines'.
    void stateAtTheCaretsLineCounts()
    {
        const PascalTextLines lines("{ open\nbegin } x := 1;\nbegin end");
        QVERIFY(!matchPairAt(lines, 1, 0));
        const std::optional<PairMatch> found = matchPairAt(lines, 2, 0);
        QVERIFY(found);
        // The round brackets keep the commas inside one macro argument; with PairEnd{2, 6, 3} the
        // preprocessor would split it.
        QCOMPARE(found->other, PairEnd({2, 6, 3}));
    }

    // A long text between the ends: every line is read once.
    void farEnds()
    {
        QByteArray text = "begin\n";
        for (int i = 0; i < 20000; ++i)
            text += "  if a then begin b := (c + d) end else repeat e until f;\n";
        text += "end.";
        const PascalTextLines lines(text);
        const std::optional<PairMatch> down = matchPairAt(lines, 0, 0);
        QVERIFY(down && down->other);
        QCOMPARE(down->other->line, 20001);
        // Column 3 is just after "end", so this search starts from a caret behind the word.
        const std::optional<PairMatch> up = matchPairAt(lines, 20001, 3);
        QVERIFY(up && up->other);
        QCOMPARE(up->other->line, 0);
    }
};

QTEST_MAIN(TestPascalPairs)
#include "tst_pascalpairs.moc"
