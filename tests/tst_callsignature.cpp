// SPDX-License-Identifier: GPL-3.0-or-later
// What a call tip shows: a declaration's parameters and their places, which declaration serves
// the argument typed, and the call left open before the caret with the argument it stands in.
#include "help/CallSignature.h"

#include <QtTest>

namespace {

// Checks the text analysis behind call tips from both ends: declarations are split into parameters
// with their places and notes, and typed text is scanned for the call still open at its end. The
// two meet in the argument number, counted from 0, which innermostOpenCall reports and
// signatureForArgument uses to pick a declaration. Places are start and end offsets into the
// signature's own text, the end excluded, so this helper cuts the pieces out for comparison with
// readable strings.
QStringList parameterTexts(const CallSignature &signature)
{
    QStringList texts;
    for (const CallSignature::Range &range : signature.parameters)
        texts << signature.text.mid(range.start, range.end - range.start);
    return texts;
}

} // namespace

class TestCallSignature : public QObject {
    Q_OBJECT
private slots:
    // A name that stands alone in its group is marked together with its type. Names sharing a type
    // are marked singly, even the last, so Y2 comes without SmallInt. The square brackets round an
    // optional parameter are left out, and a semicolon or bracket inside a procedural type does
    // not end the parameter.
    void parameters_data()
    {
        QTest::addColumn<QString>("declaration");
        QTest::addColumn<QStringList>("parameters");
        QTest::addColumn<bool>("lastTakesMore");
        QTest::newRow("one name a group, with its type")
            << "function Copy(S: string; Index: Integer; Count: Integer): string;"
            << QStringList{"S: string", "Index: Integer", "Count: Integer"} << false;
        QTest::newRow("names of one type, each its own")
            << "procedure Line(X1, Y1, X2, Y2: SmallInt);" << QStringList{"X1", "Y1", "X2", "Y2"} << false;
        QTest::newRow("var and const are no names")
            << "procedure Assign(var F: File; const Name: string);" << QStringList{"var F: File", "const Name: string"}
            << false;
        QTest::newRow("an optional file and a list of any length")
            << "procedure WriteLn([var F: Text;] Args: ...);" << QStringList{"var F: Text", "Args: ..."} << true;
        QTest::newRow("a procedural type's brackets inside") << "procedure P(F: function(X: Real): Real; N: Byte);"
                                                             << QStringList{"F: function(X: Real): Real", "N: Byte"} << false;
        QTest::newRow("Polish letters in a name")
            << "procedure Rysuj(Długość: Integer);" << QStringList{"Długość: Integer"} << false;
    }
    void parameters()
    {
        QFETCH(QString, declaration);
        QFETCH(QStringList, parameters);
        QFETCH(bool, lastTakesMore);
        const QList<CallSignature> signatures = callSignatures(declaration);
        QCOMPARE(signatures.size(), 1);
        QCOMPARE(signatures[0].text, declaration);
        QCOMPARE(parameterTexts(signatures[0]), parameters);
        QCOMPARE(signatures[0].lastTakesMore, lastTakesMore);
    }

    // Notes are found under the name in lower case, and backquotes are dropped from the text. A
    // point naming X and Y gives both the same note. The plain paragraph and the point with a
    // range of names give none, which leaves three: s, x and y.
    void theNotesOfTheParameters()
    {
        const QHash<QString, QString> notes = parameterNotes("- `S` – tekst, z którego się kopiuje.\n"
                                                             "- `X`, `Y` – położenie punktu, `x:n` też.\n"
                                                             "\n"
                                                             "Zwykły akapit, nie punkt.\n"
                                                             "- `X1`…`Y2` – przednia ściana.");
        QCOMPARE(notes.value("s"), QStringLiteral("tekst, z którego się kopiuje."));
        QCOMPARE(notes.value("x"), QStringLiteral("położenie punktu, x:n też."));
        QCOMPARE(notes.value("y"), notes.value("x"));
        QCOMPARE(notes.size(), 3);
        const QList<CallSignature> line = callSignatures("procedure Line(var X1, Y1: SmallInt; Name: string);");
        QCOMPARE(line[0].names, (QStringList{"X1", "Y1", "Name"}));
    }

    // Empty brackets count as no parameters, the same as no brackets.
    void declarationsWithoutParametersGiveNone()
    {
        QVERIFY(callSignatures("function KeyPressed: Boolean;").isEmpty());
        QVERIFY(callSignatures("var TextAttr: Byte;").isEmpty());
        QVERIFY(callSignatures("procedure ClrScr();").isEmpty());
    }

    void theDeclarationForTheArgument()
    {
        const QList<CallSignature> signatures = callSignatures("function Random: Real;\n"
                                                               "function Random(L: LongInt): LongInt;\n"
                                                               "procedure Inc(var X: Integer; N: Integer);");
        // Random without parameters is dropped, leaving Random(L) and Inc. Argument 0 fits the
        // first of them; argument 1 is past Random's single parameter, so Inc serves it.
        QCOMPARE(signatures.size(), 2);
        QCOMPARE(signatureForArgument(signatures, 0)->text, QStringLiteral("function Random(L: LongInt): LongInt;"));
        QCOMPARE(signatureForArgument(signatures, 1)->text, QStringLiteral("procedure Inc(var X: Integer; N: Integer);"));
        // Past every parameter the first still shows, with nothing highlighted.
        QCOMPARE(signatureForArgument(signatures, 5)->text, signatures[0].text);
        QVERIFY(!signatures[0].parameterRange(5));
        QVERIFY(!signatureForArgument({}, 0));
        const QList<CallSignature> writeLn = callSignatures("procedure WriteLn(Args: ...);");
        // A list of any length takes all further arguments, so argument 7 falls on the same range
        // as argument 0.
        QCOMPARE(writeLn[0].parameterRange(7)->start, writeLn[0].parameterRange(0)->start);
    }

    // The argument is the number of commas at the call's own level. In "WriteLn(a, Copy(t, 1" the
    // innermost open call is Copy with one comma. Once Copy is closed its commas no longer count,
    // and WriteLn has two: after a and after the closing bracket.
    void openCall_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("routine");
        QTest::addColumn<int>("argument");
        QTest::newRow("just opened") << "  s := Copy(" << "Copy" << 0;
        QTest::newRow("after one comma") << "s := Copy(t, " << "Copy" << 1;
        QTest::newRow("a space before the bracket") << "Copy (t, 1, " << "Copy" << 2;
        QTest::newRow("a nested call counts its own commas") << "WriteLn(a, Copy(t, 1" << "Copy" << 1;
        QTest::newRow("a nested call closed") << "WriteLn(a, Copy(t, 1, 2), " << "WriteLn" << 2;
        // The comma lies inside square brackets, so Copy is still at argument 0.
        QTest::newRow("an index's commas") << "Copy(m[1, 2" << "Copy" << 0;
        // The inner bracket follows a comma, not a name, so it opens no call and Copy stays the
        // answer.
        QTest::newRow("an expression's brackets") << "Copy(s, (a + b" << "Copy" << 1;
        QTest::newRow("commas and brackets in a string") << "WriteLn('a, (b', " << "WriteLn" << 1;
        // A doubled quote stays within the string, so its comma is text and the one after the
        // string is counted.
        QTest::newRow("a quote in a string") << "WriteLn('it''s, ok', x" << "WriteLn" << 1;
        // Covers the three comment forms. Of all these commas one is code, the one after *), which
        // gives argument 1.
        QTest::newRow("in comments") << "Copy(s { , ( } (* , ) *), // ,\n 1" << "Copy" << 1;
        QTest::newRow("over lines") << "Copy(s,\n  1,\n  " << "Copy" << 2;
    }
    void openCall()
    {
        QFETCH(QString, text);
        QFETCH(QString, routine);
        QFETCH(int, argument);
        const std::optional<OpenCall> call = innermostOpenCall(text);
        QVERIFY(call);
        QCOMPARE(call->routine, routine);
        QCOMPARE(call->argument, argument);
        QCOMPARE(text.mid(call->bracket, 1), QStringLiteral("("));
    }

    // Nothing may be reported when brackets are balanced, hidden in a string or comment, or, as in
    // the last row, preceded by an operator where a routine's name would stand.
    void noCallLeftOpen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("closed") << "x := Copy(s, 1, 2);";
        QTest::newRow("no bracket") << "begin x := 1";
        QTest::newRow("a bracket in a string") << "WriteLn('(')";
        QTest::newRow("a bracket in a comment") << "{ Copy( } x";
        QTest::newRow("an expression's bracket alone") << "x := (a + ";
    }
    void noCallLeftOpen()
    {
        QFETCH(QString, text);
        QVERIFY(!innermostOpenCall(text));
    }
};

// Runs without an application object, which these functions on strings do not need.
QTEST_APPLESS_MAIN(TestCallSignature)
#include "tst_callsignature.moc"
