// SPDX-License-Identifier: GPL-3.0-or-later
// The types of variables, fields and elements as a program's source declares them, by the routine
// that holds the line: the words the student wrote, which the debugging information lacks.
#include "debugger/PascalDeclarations.h"

#include <QtTest>

namespace {

// Every row of typeOf_data asks for a type at one of these lines, so each literal holds exactly
// one source line and the trailing numbers count from 1. A line added or removed in the middle
// shifts every row that points below it. Names recur on purpose: `i` is a global and a local of
// Dodaj, `n` is a global and a parameter of Podwoj, and `x` stands in a comment, in TPunkt and as
// a parameter of Wewn.
const QByteArray program =
    "program Typy;\r\n"                                                  // 1
    "type\r\n"                                                           // 2
    "  TKolor = (czerwony, zielony, niebieski);\r\n"                     // 3
    "  TPunkt = record x, y: integer; nazwa: string[10];\r\n"            // 4
    "    case nowy: boolean of true: (waga: word); false: (s: char) end;\r\n" // 5
    "  TTab = array[1..5] of TPunkt;\r\n"                                // 6
    "  TLiczba = integer;\r\n"                                           // 7
    "  TWsk = ^TPunkt;\r\n"                                              // 8
    "var\r\n"                                                            // 9
    "  i, Suma: Integer; { a comment: x: real; }\r\n"                    // 10
    "  w: word;\r\n"                                                     // 11
    "  s20: string[20];\r\n"                                             // 12
    "  t: TTab;\r\n"                                                     // 13
    "  m: array[0..2, 1..3] of char;\r\n"                                // 14
    "  n: TLiczba = 5;\r\n"                                              // 15
    "  wsk: TWsk;\r\n"                                                   // 16
    "  r: record a: byte; b: record c: longint end; end;\r\n"            // 17
    "const\r\n"                                                          // 18
    "  stala = 10;\r\n"                                                  // 19
    "  tab: array[1..2] of word = (1, 2);\r\n"                           // 20
    "procedure Dodaj(var a: integer; const b: TLiczba; c, d: real = 1.5);\r\n" // 21
    "var i: cardinal;\r\n"                                               // 22
    "  procedure Wewn(x: shortint);\r\n"                                 // 23
    "  begin\r\n"                                                        // 24
    "    a := x;\r\n"                                                    // 25
    "  end;\r\n"                                                         // 26
    "begin\r\n"                                                          // 27
    "  case a of 1: begin end; end;\r\n"                                 // 28
    "  Wewn(1);\r\n"                                                     // 29
    "end;\r\n"                                                           // 30
    "function Podwoj(n: int64): longint; forward;\r\n"                   // 31
    "function Podwoj(n: int64): longint;\r\n"                            // 32
    "begin\r\n"                                                          // 33
    "  Podwoj := n * 2;\r\n"                                             // 34
    "end;\r\n"                                                           // 35
    "begin\r\n"                                                          // 36
    "  i := 1;\r\n"                                                      // 37
    "end.\r\n";                                                          // 38

} // namespace

// Each test builds PascalDeclarations from a source text and asks typeOf for an expression at a
// line; the line picks the routine whose declarations are searched before the outer ones. Nothing
// is kept between tests, and the shared program text is constant. Answers are compared as spelled
// in the source, so the letter case of a type counts while that of the looked-up name does not.
class TestPascalDeclarations : public QObject {
    Q_OBJECT
private slots:
    void typeOf_data()
    {
        // The expression needs its QByteArray wrapper in each row: QtTest stores a bare string
        // literal as a QString, which fits the type column but not this one.
        QTest::addColumn<QByteArray>("expression");
        // A line of the program above, counted from 1; 0 lies before the first line and so in no
        // routine.
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("type");
        QTest::newRow("integer as written") << QByteArray("i") << 37 << "Integer";
        QTest::newRow("any letter case") << QByteArray("SUMA") << 37 << "Integer";
        QTest::newRow("word") << QByteArray("w") << 37 << "word";
        QTest::newRow("short string") << QByteArray("s20") << 37 << "string[20]";
        QTest::newRow("own type") << QByteArray("t") << 37 << "TTab";
        // An alias is not followed when it is the answer: `n` gives TLiczba, not the integer
        // behind it.
        QTest::newRow("own alias") << QByteArray("n") << 37 << "TLiczba";
        // Here the name has to be followed: `t` is a TTab, TTab is an array of TPunkt, and the
        // index leaves TPunkt.
        QTest::newRow("element of an own type") << QByteArray("t[3]") << 37 << "TPunkt";
        QTest::newRow("field of an element") << QByteArray("t[3].nazwa") << 37 << "string[10]";
        QTest::newRow("variant field") << QByteArray("t[1].waga") << 37 << "word";
        QTest::newRow("tag field") << QByteArray("t[1].nowy") << 37 << "boolean";
        QTest::newRow("two dimensions") << QByteArray("m") << 37 << "array[0..2, 1..3] of char";
        // One index uses up only the first range: 0..2 goes, and array[1..3] of char is left.
        QTest::newRow("one index of two") << QByteArray("m[1]") << 37 << "array[1..3] of char";
        QTest::newRow("both indices") << QByteArray("m[1, 2]") << 37 << "char";
        QTest::newRow("indices one by one") << QByteArray("m[1][2]") << 37 << "char";
        QTest::newRow("character of a string") << QByteArray("s20[2]") << 37 << "char";
        // Four steps: `wsk` is a TWsk, that is ^TPunkt, `^` leads to TPunkt, and its field `x` is
        // an integer.
        QTest::newRow("through a pointer") << QByteArray("wsk^.x") << 37 << "integer";
        QTest::newRow("written-out record") << QByteArray("r.b.c") << 37 << "longint";
        QTest::newRow("typed constant") << QByteArray("tab") << 37 << "array[1..2] of word";
        QTest::newRow("var parameter") << QByteArray("a") << 28 << "integer";
        QTest::newRow("const parameter") << QByteArray("b") << 28 << "TLiczba";
        QTest::newRow("parameter with a default") << QByteArray("d") << 28 << "real";
        QTest::newRow("local hides the global") << QByteArray("i") << 28 << "cardinal";
        QTest::newRow("nested routine's own") << QByteArray("x") << 25 << "shortint";
        QTest::newRow("outer routine's from a nested one") << QByteArray("a") << 25 << "integer";
        QTest::newRow("function result") << QByteArray("podwoj") << 34 << "longint";
        QTest::newRow("result") << QByteArray("result") << 34 << "longint";
        QTest::newRow("parameter after a forward") << QByteArray("n") << 34 << "int64";
        QTest::newRow("main program's global") << QByteArray("n") << 37 << "TLiczba";
        QTest::newRow("file scope alone") << QByteArray("i") << 0 << "Integer";
        QTest::newRow("a comment declares nothing") << QByteArray("x") << 37 << "";
        QTest::newRow("an expression") << QByteArray("t[i] * 2") << 37 << "";
        QTest::newRow("unknown name") << QByteArray("nieznana") << 37 << "";
        QTest::newRow("unknown field") << QByteArray("t[1].z") << 37 << "";
    }
    void typeOf()
    {
        QFETCH(QByteArray, expression);
        QFETCH(int, line);
        QFETCH(QString, type);
        QCOMPARE(PascalDeclarations(program).typeOf(expression, line), type);
    }

    void aUnitsInterfaceHoldsNoScope()
    {
        const QByteArray unit = "unit mojmodul;\r\n"                    // 1
                                "interface\r\n"                          // 2
                                "var licznik: word;\r\n"                 // 3
                                "function podwoj(n: integer): integer;\r\n" // 4
                                "implementation\r\n"                     // 5
                                "function podwoj(n: integer): integer;\r\n" // 6
                                "var s: string;\r\n"                     // 7
                                "begin\r\n"                              // 8
                                "  podwoj := n * 2;\r\n"                 // 9
                                "end;\r\n"                               // 10
                                "end.\r\n";
        const PascalDeclarations declarations(unit);
        QCOMPARE(declarations.typeOf("s", 9), QStringLiteral("string"));
        QCOMPARE(declarations.typeOf("n", 9), QStringLiteral("integer"));
        QCOMPARE(declarations.typeOf("licznik", 9), QStringLiteral("word"));
    }

    // Only a record written out in place is shortened for display; a type name passes through
    // unchanged.
    void aWrittenOutRecordShowsAsRecord()
    {
        QCOMPARE(shownDeclaredType(QStringLiteral("record a: byte; end")), QStringLiteral("record"));
        QCOMPARE(shownDeclaredType(QStringLiteral("TPunkt")), QStringLiteral("TPunkt"));
    }
};

// The parser needs no widgets, so the test runs on a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(TestPascalDeclarations)
#include "tst_pascaldeclarations.moc"
