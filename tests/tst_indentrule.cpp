// SPDX-License-Identifier: GPL-3.0-or-later
// The indentation rules on texts: Enter one step deeper after the words that open an indented
// part, back to the statement's depth after a one-statement body, the same after any other line;
// a first `end`, `until`, `else`, `begin` or declaration word back where it belongs; comments and
// strings hide words.
#include "editor/IndentRule.h"

#include <QtTest>

// Checks three functions on short Pascal texts: the column where a line's text starts, the
// indentation for the line after Enter, and the new indentation of a first word just typed. The
// last two read the text through PascalTextLines and work on its last line, with the lines above
// as context. Each function has a table of rows and a slot that runs them, and indentations are
// counted in columns, with a step of two. Many rows come in near pairs, where a small change in
// the text turns the rule on or off.
class TestIndentRule : public QObject {
    Q_OBJECT
private slots:
    void lineIndentation_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("columns");
        QTest::newRow("none") << QByteArray("x := 1;") << 0;
        QTest::newRow("blanks") << QByteArray("   x") << 3;
        // A tab leads to the next multiple of 8 instead of adding a fixed width: from column 0 it
        // gives 8.
        QTest::newRow("a tab") << QByteArray("\tx") << 8;
        // Two blanks, then the tab moves on to 8 and the last blank makes 9; adding 8 for the tab
        // would give 11.
        QTest::newRow("blanks then a tab") << QByteArray("  \t x") << 9;
        QTest::newRow("a blank line") << QByteArray("    ") << 4;
    }
    void lineIndentation()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, columns);
        // The leading `::` is needed, because inside the class the plain name means this test
        // slot.
        QCOMPARE(::lineIndentation(line), columns);
    }

    // The text's last line is the one Enter ends; "|" marks a { comment left open above it.
    void afterLine_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("expected");
        // Each word ends a line indented by 4, so the next line goes to 4 + 2 = 6.
        for (const char *word : {"begin", "repeat", "of", "var", "const", "type", "record"})
            QTest::addRow("ends with %s", word) << QByteArray("    x ") + word << 6;
        QTest::newRow("capital letters") << QByteArray("BEGIN") << 2;
        QTest::newRow("then: a step deeper than its if") << QByteArray("  if a then") << 4;
        // The depth is taken from the `while` at 2, not from the 8 blanks of the line that ends
        // with `do`: 2 + 2 = 4.
        QTest::newRow("do on a line after its while") << QByteArray("  while a and\n        b do") << 4;
        QTest::newRow("else: a step deeper than its if") << QByteArray("  if a then\n    x\n  else") << 4;
        QTest::newRow("else of a case") << QByteArray("  case k of\n    1: x;\n  else") << 4;
        QTest::newRow("a comment after the word") << QByteArray("  if a then { why } // and") << 4;
        QTest::newRow("blanks after the word") << QByteArray("while a do  \t") << 2;
        QTest::newRow("a statement") << QByteArray("    writeln('x');") << 4;
        QTest::newRow("a statement left open") << QByteArray("    writeln('x',") << 4;
        QTest::newRow("the word in a string") << QByteArray("  writeln('begin')") << 2;
        QTest::newRow("the word in a comment") << QByteArray("  x := 1; { begin }") << 2;
        // The expected 2 is just the line's own indentation; a `begin` that counted would give 4.
        // In the next row the line starts at 0, so there the 2 does come from the step.
        QTest::newRow("the word inside a comment left open above") << QByteArray("|  begin") << 2;
        QTest::newRow("the word after that comment closes") << QByteArray("|} begin") << 2;
        // `dotted` starts with `do`, so words must be compared whole.
        QTest::newRow("an identifier that starts with the word") << QByteArray("x := dotted") << 0;
        // `var` adds a step only when it ends the line; with a declaration behind it the next line
        // stays at 0.
        QTest::newRow("a declaration after var") << QByteArray("var x: integer;") << 0;
        QTest::newRow("a declaration in a section") << QByteArray("var\n  x: integer;") << 2;
        QTest::newRow("end") << QByteArray("  end") << 2;
        QTest::newRow("an empty line") << QByteArray("   ") << 3;
        QTest::newRow("the body of then") << QByteArray("  if a then\n    x := 1;") << 2;
        QTest::newRow("the body of do, inside a block") << QByteArray("begin\n  for i := 1 to 3 do\n    x;") << 2;
        QTest::newRow("the body of else") << QByteArray("if a then\n  x\nelse\n  y;") << 0;
        // One statement finishes both bodies, so the result goes past the `if` at 2 to the `for`
        // at 0.
        QTest::newRow("nested bodies end together") << QByteArray("for i := 1 to 3 do\n  if a then\n    x;") << 0;
        QTest::newRow("a block as the body of do")
            << QByteArray("  for i := 1 to 3 do\n  begin\n    x;\n  end;") << 2;
        // The `end` closes a block whose `begin` shares a line with `do`, so the block is the
        // loop's body and the next line returns to the `for` at 2.
        QTest::newRow("a block begun on the line of do")
            << QByteArray("  for i := 1 to 3 do begin\n    x;\n  end;") << 2;
        // `until` stands at 4, but the whole repeat is the body of the `while`, so the next line
        // returns to 2.
        QTest::newRow("until ends its repeat") << QByteArray("  while a do\n    repeat\n      x;\n    until b;") << 2;
        // The line ends with a statement, yet its block is still open, which gives 2 + 2 = 4.
        QTest::newRow("a statement after begin on its line") << QByteArray("  begin x := 1;") << 4;
        // The last line's 10 blanks only align an argument; the statement began at 2 and that
        // depth is used.
        QTest::newRow("a call over two lines") << QByteArray("  writeln('a',\n          'b');") << 2;
        QTest::newRow("the body of then with brackets")
            << QByteArray("if (a > 0) and (b > 0) then\n  writeln((a + b) * 2);") << 0;
    }
    void afterLine()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, expected);
        const bool commentOpen = text.startsWith('|');
        // The mark is cut off and an opening brace put on a line of its own above. The tested line
        // moves down by one, which taking the last line allows for.
        const PascalTextLines lines(commentOpen ? "{\n" + text.mid(1) : text);
        QCOMPARE(indentAfterLine(lines, lines.lineCount() - 1), expected);
    }

    // The text's last line holds the word typed, the caret at the line's end unless a column is
    // given; -1: none.
    void firstWord_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("expected");
        QTest::newRow("end under its begin") << QByteArray("  begin\n    x;\n    end") << -1 << 2;
        QTest::newRow("until under its repeat") << QByteArray("repeat\n  x;\n  until") << -1 << 0;
        QTest::newRow("capitals") << QByteArray("begin\n  x;\n  END") << -1 << 0;
        // Column 5 is right after `end`, two blanks and three letters, with the semicolon behind
        // the caret. In the next row column 4 is inside the word, so nothing happens.
        QTest::newRow("typed before a semicolon") << QByteArray("begin\n  x;\n  end;") << 5 << 0;
        QTest::newRow("caret not at the word's end") << QByteArray("begin\n  x;\n  end") << 4 << -1;
        QTest::newRow("not the first word") << QByteArray("begin\n  x; end") << -1 << -1;
        QTest::newRow("a longer word") << QByteArray("begin\n  ending") << -1 << -1;
        QTest::newRow("after a comment") << QByteArray("begin\n  { c } end") << -1 << -1;
        // The word already stands where it belongs, and that is reported as no change rather than
        // as 0.
        QTest::newRow("there already: typed again, it stays") << QByteArray("begin\n  x;\nend") << -1 << -1;
        // With nothing to pair with, the line above decides: a statement at 4 gives 4 - 2 = 2.
        // Under a line that opens a part, as in the next row, that line's own depth is used
        // without a step back.
        QTest::newRow("end without opener: a step back from a statement") << QByteArray("    x := 1;\n    end") << -1 << 2;
        QTest::newRow("end without opener: under a line that opens a part") << QByteArray("  then\n    end") << -1 << 2;
        // 1 - 2 would be negative, so the result stops at 0.
        QTest::newRow("end without opener: not below the margin") << QByteArray(" x;\n  end") << -1 << 0;
        QTest::newRow("end without opener, top of the text") << QByteArray("  end") << -1 << 0;
        QTest::newRow("else under its if") << QByteArray("  if a then\n    x\n    else") << -1 << 2;
        // The `else` belongs to the nearest open `if`, the one at 2, not to the outer one at 0.
        QTest::newRow("else under the inner if") << QByteArray("if a then\n  if b then\n    x\n    else") << -1 << 2;
        QTest::newRow("else after a block") << QByteArray("if a then\nbegin\n  x;\nend\n  else") << -1 << 0;
        QTest::newRow("else of a case under the case")
            << QByteArray("  case k of\n    1: x;\n    2: y;\n    else") << -1 << 2;
        QTest::newRow("elsewhere is no else") << QByteArray("if a then\n  x\n  elsewhere") << -1 << -1;
        QTest::newRow("begin after do under its for") << QByteArray("  for i := 1 to 3 do\n    begin") << -1 << 2;
        QTest::newRow("begin after then under its if") << QByteArray("if a then\n  begin") << -1 << 0;
        QTest::newRow("begin after else under its if") << QByteArray("  if a then\n    x\n  else\n    begin") << -1 << 2;
        QTest::newRow("begin ends a var section") << QByteArray("var\n  i: integer;\n  j: real;\n  begin") << -1 << 0;
        // Here `begin` opens a nested block among statements and ends no section, so unlike in the
        // row above it is left alone.
        QTest::newRow("begin in a block stays") << QByteArray("begin\n  x;\n  begin") << -1 << -1;
        QTest::newRow("procedure ends a var section") << QByteArray("var\n  i: integer;\n  procedure") << -1 << 0;
        // The record's `end` closes only the record; the type section around it is still open, and
        // `var` goes back to its depth, 0.
        QTest::newRow("var after a type section with a record")
            << QByteArray("type\n  T = record\n    a: byte;\n  end;\n  var") << -1 << 0;
        // Inside a class a routine's word declares a method, so it must not be pulled back as if
        // it ended the type section.
        QTest::newRow("a method in a class stays") << QByteArray("type\n  T = class\n    procedure P;\n    function")
                                                   << -1 << -1;
        QTest::newRow("var as a statement's word stays") << QByteArray("begin\n  x;\n  var") << -1 << -1;
    }
    void firstWord()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, caret);
        QFETCH(int, expected);
        const PascalTextLines lines(text);
        const int last = lines.lineCount() - 1;
        // A caret below 0 stands for the end of the last line, so most rows need no column counted
        // by hand.
        const int at = caret < 0 ? int(lines.line(last).size()) : caret;
        // The function returns an optional; -1 can stand for no change because an indentation is
        // never negative.
        QCOMPARE(indentOfFirstWord(lines, last, at).value_or(-1), expected);
    }
};

QTEST_MAIN(TestIndentRule)
#include "tst_indentrule.moc"
