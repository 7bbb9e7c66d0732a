// SPDX-License-Identifier: GPL-3.0-or-later
// The search rules on plain Unicode text: case, whole words, bounds, wrapping, the offsets that
// carry a match into the widget's UTF-8, and the Polish texts that report the outcome.
#include "editor/TextSearch.h"

#include <QtTest>

// The test methods share names with the free functions they check, so calls inside the class carry
// a leading "::"; without it the name would resolve to the method. Offsets count UTF-16 units
// throughout.
class TestTextSearch : public QObject {
    Q_OBJECT
private slots:
    void findFirst_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("term");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<int>("from");
        // A bound of -1 means the search runs to the end of the text; in the "found" column -1
        // means no match.
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("found");
        QTest::newRow("Polish capitals without case") << "x ŻÓŁW" << "żółw" << false << false << 0 << -1 << 2;
        QTest::newRow("Polish capitals with case") << "Żółw żółw" << "żółw" << true << false << 0 << -1 << 5;
        QTest::newRow("ASCII with case") << "Begin begin" << "begin" << true << false << 0 << -1 << 6;
        QTest::newRow("part of a word") << "zolwik zolw" << "zolw" << false << false << 0 << -1 << 0;
        QTest::newRow("whole word after a longer one") << "zolwik zolw" << "zolw" << false << true << 0 << -1 << 7;
        // The zolw at 1 follows ż and the one at 6 is followed by ą. Both count as letters, so the
        // first whole word starts at 12.
        QTest::newRow("a Polish letter continues a word") << "żzolw zolwą zolw" << "zolw" << false << true << 0 << -1 << 12;
        QTest::newRow("digits and underscore continue a word") << "a_x x1 1x x" << "x" << false << true << 0 << -1 << 10;
        QTest::newRow("typographic quotes end a word") << "„kot”" << "kot" << false << true << 0 << -1 << 1;
        // The first character takes two UTF-16 units, so kot starts at 2 right after the second
        // half of a pair. The pair must be read as one letter to reject that match and go on to 6.
        QTest::newRow("a letter beyond the 16-bit range") << "𝑥kot kot" << "kot" << false << true << 0 << -1 << 6;
        // The letters on both sides do not spoil the match, because the term's own edges are
        // symbols and do not continue a word.
        QTest::newRow("a term of symbols between words") << "a:=b" << ":=" << false << true << 0 << -1 << 1;
        // The edge rule works on each side separately: the b at 1 is refused because a stands
        // before it, while the closing bracket sets no condition on what follows.
        QTest::newRow("a term ending in a symbol") << "ab( b(" << "b(" << false << true << 0 << -1 << 4;
        QTest::newRow("a term with a space") << "xa b a b" << "a b" << false << true << 0 << -1 << 5;
        QTest::newRow("no pattern characters") << "x(a.*" << "(a.*" << false << false << 0 << -1 << 1;
        QTest::newRow("from a position") << "abc abc" << "abc" << false << false << 1 << -1 << 4;
        // The match at 4 ends at 7, past the bound of 6, so it is refused although it starts
        // inside. The next row moves the bound to 7 and it is accepted.
        QTest::newRow("a match must end before the bound") << "abc abc" << "abc" << false << false << 1 << 6 << -1;
        QTest::newRow("a match ending at the bound") << "abc abc" << "abc" << false << false << 1 << 7 << 4;
        QTest::newRow("no match") << "abc" << "x" << false << false << 0 << -1 << -1;
        QTest::newRow("an empty term finds nothing") << "abc" << "" << false << false << 0 << -1 << -1;
        QTest::newRow("across a line break") << "a\nb" << "a\nb" << false << false << 0 << -1 << 0;
    }
    void findFirst()
    {
        QFETCH(QString, text);
        QFETCH(QString, term);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWords);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, found);
        const auto match = ::findFirst(text, term, {matchCase, wholeWords}, from, to);
        QCOMPARE(match ? int(match->start) : -1, found);
        if (match)
            QCOMPARE(match->length, term.size());
    }

    void findAllTakesMatchesThatDoNotOverlap()
    {
        // The search resumes where the last match ended: 0, then 2, and at 4 a single "a" is left,
        // too short for another.
        QCOMPARE(::findAll(u"aaaaa", u"aa", {}), (QList<TextMatch>{{0, 2}, {2, 2}}));
        // Starting at 1 skips the first "a"; case rules out the "A" at 2 and whole words rule out
        // both letters of "aa", which leaves 7.
        QCOMPARE(::findAll(u"a A aa a", u"a", {true, true}, 1), (QList<TextMatch>{{7, 1}}));
        QVERIFY(::findAll(u"abc", u"abc", {}, 0, 2).isEmpty());
    }

    void isMatchAt()
    {
        QVERIFY(::isMatchAt(u"x Abc", u"abc", {}, 2, 3));
        QVERIFY(!::isMatchAt(u"x Abc", u"abc", {true, false}, 2, 3));
        QVERIFY(!::isMatchAt(u"x Abcd", u"abc", {false, true}, 2, 3));
        // The stretch from 1 of length 4 is " abc". It contains the term, but a match has to cover
        // the stretch exactly.
        QVERIFY(!::isMatchAt(u"x abc", u"abc", {}, 1, 4));
    }

    void findNextWrapsAtTheEnd_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("found");
        QTest::addColumn<bool>("wrapped");
        QTest::newRow("at a match") << 3 << 3 << false;
        QTest::newRow("before a match") << 1 << 3 << false;
        // From 4 just "b" is left, so the match that began at 3 is not found again; the search
        // starts over and reports 0 as wrapped.
        QTest::newRow("inside the last match") << 4 << 0 << true;
        QTest::newRow("at the end") << 5 << 0 << true;
    }
    void findNextWrapsAtTheEnd()
    {
        QFETCH(int, from);
        QFETCH(int, found);
        QFETCH(bool, wrapped);
        const auto next = ::findNext(u"ab ab", u"ab", {}, from);
        QVERIFY(next);
        QCOMPARE(next->match.start, found);
        QCOMPARE(next->wrapped, wrapped);
        // A term that occurs nowhere gives no result even after the wrap, so the search ends
        // instead of going round.
        QVERIFY(!::findNext(u"ab ab", u"x", {}, from));
    }

    void replacedSpanRunsFromTheFirstMatchToTheLast()
    {
        const QString text = QStringLiteral("x ab y ab z");
        // The result covers 2 to 9 of the old text: both matches replaced and the " y " between
        // them kept, without the outer "x " and " z".
        QCOMPARE(::replacedSpan(text, {{2, 2}, {7, 2}}, u"ccc"), QStringLiteral("ccc y ccc"));
        QCOMPARE(::replacedSpan(text, {{2, 2}}, u""), QString());
        // No matches also give an empty string, the same as one match replaced by nothing, so a
        // caller cannot tell the two apart by the result.
        QCOMPARE(::replacedSpan(text, {}, u"c"), QString());
    }

    void positionAfterReplacing_data()
    {
        // "x ab y ab z" with both "ab" replaced by "ccc": "x ccc y ccc z".
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("after");
        QTest::newRow("before every match") << 1 << 1;
        QTest::newRow("at a match's start") << 2 << 2;
        // A position inside a match has no counterpart in the new text and moves to the end of the
        // replacement: 2 + 3 = 5.
        QTest::newRow("inside a match") << 3 << 5;
        QTest::newRow("at a match's end") << 4 << 5;
        QTest::newRow("between matches") << 5 << 6;
        // The second replacement starts at 8, one further on than its match at 7 because the first
        // grew by one, and ends at 11.
        QTest::newRow("inside the last match") << 8 << 11;
        QTest::newRow("after every match") << 10 << 12;
    }
    void positionAfterReplacing()
    {
        QFETCH(int, position);
        QFETCH(int, after);
        QCOMPARE(::positionAfterReplacing({{2, 2}, {7, 2}}, 3, position), after);
    }

    void utf8OffsetsCountEachCharactersBytes()
    {
        // a (1 byte), ą (2), € (3), 𝑥 (4, two UTF-16 units), b.
        const QString text = QStringLiteral("aą€𝑥b");
        // Offset 4 is left out because it would fall between the two halves of 𝑥. The last offset,
        // 6, is the end of the text and maps to the full 11 bytes.
        QCOMPARE(::utf8Offsets(text, {0, 1, 2, 3, 5, 6}), (QList<qsizetype>{0, 1, 3, 6, 10, 11}));
        QCOMPARE(text.toUtf8().size(), 11);
    }

    void replacedTextTakesThePolishPlural_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "Nie znaleziono „zolw”.";
        // Zero switches to another sentence, the one case here where the search term appears in
        // the text.
        QTest::newRow("1") << 1 << "Zamieniono 1 wystąpienie.";
        QTest::newRow("2") << 2 << "Zamieniono 2 wystąpienia.";
        QTest::newRow("4") << 4 << "Zamieniono 4 wystąpienia.";
        QTest::newRow("5") << 5 << "Zamieniono 5 wystąpień.";
        // Numbers ending in 12, 13 or 14 take "wystąpień" although they end in 2, 3 or 4, so the
        // last two digits matter, as 112 shows again below.
        QTest::newRow("11") << 11 << "Zamieniono 11 wystąpień.";
        QTest::newRow("12") << 12 << "Zamieniono 12 wystąpień.";
        QTest::newRow("14") << 14 << "Zamieniono 14 wystąpień.";
        // The singular belongs to 1 alone: 21 and 101 end in 1 but take "wystąpień".
        QTest::newRow("21") << 21 << "Zamieniono 21 wystąpień.";
        QTest::newRow("22") << 22 << "Zamieniono 22 wystąpienia.";
        QTest::newRow("101") << 101 << "Zamieniono 101 wystąpień.";
        QTest::newRow("112") << 112 << "Zamieniono 112 wystąpień.";
        QTest::newRow("1004") << 1004 << "Zamieniono 1004 wystąpienia.";
    }
    void replacedTextTakesThePolishPlural()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(::replacedText(u"zolw", count), text);
    }
};

QTEST_APPLESS_MAIN(TestTextSearch)
#include "tst_textsearch.moc"
