// SPDX-License-Identifier: GPL-3.0-or-later
// The compiler's own words inside its Polish messages, and the driver's closing line.
#include "compiler/CompilerOutput.h"
#include "compiler/PolishCompilerWords.h"

#include <QtTest>

namespace {

// The shared input for most rows. It names no mode, so its integer stands for SmallInt and its
// string for ShortString. The capital in "Integer" matters: expected texts repeat the type as it
// is spelled here, so changing it to "integer" would break the rows that expect „Integer”.
const QString turboProgram = QStringLiteral("program p;\nvar i: Integer; s: string;\nbegin\nend.\n");

} // namespace

// Compares strings in and out of the two text steps applied to compiler output, without starting a
// compiler. polishCompilerWords gets a message and the program's source, because a type is shown
// by the name the program uses for it; withoutDriverExitLine handles the closing line;
// compilerOutputText is then checked with both steps together. Qt Test runs a slot once for each
// row that its _data twin adds, so columns and QFETCH names have to agree.
class TestPolishCompilerWords : public QObject {
    Q_OBJECT
private slots:
    void compilerWordsTurnPolish_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");
        // The message as it comes in, with both words quoted. shownSyntax is the same sentence
        // without the quotes, for rows where both words turn into plain Polish descriptions.
        const QString syntax = QStringLiteral("source.pas(4,3) Błąd krytyczny: Błąd składni: oczekiwano „%1”, a jest „%2”");
        const QString shownSyntax = QStringLiteral("source.pas(4,3) Błąd krytyczny: Błąd składni: oczekiwano %1, a jest %2");
        // The kind and the name share one pair of quotes on the way in. The kind moves out in
        // front and is translated, while the quotes close around the name alone. A symbol such as
        // „;” stays as it was.
        QTest::newRow("a name after its kind") << turboProgram << syntax.arg(";", "identifier POWITANIE")
                                               << QStringLiteral("source.pas(4,3) Błąd krytyczny: Błąd składni: "
                                                                 "oczekiwano „;”, a jest identyfikator „POWITANIE”");
        // The Polish case follows the word in front: "oczekiwano" takes the genitive, so
        // identifier becomes "identyfikatora", while "jest" takes the nominative "liczba
        // całkowita".
        QTest::newRow("expected in the genitive") << turboProgram << syntax.arg("identifier", "ordinal const")
                                                  << shownSyntax.arg("identyfikatora", "liczba całkowita");
        // A keyword is something the student types, so BEGIN keeps its quotes and its capitals,
        // while "end of file" becomes a description and loses them.
        QTest::newRow("end of file") << turboProgram << syntax.arg("BEGIN", "end of file")
                                     << QStringLiteral("source.pas(4,3) Błąd krytyczny: Błąd składni: "
                                                       "oczekiwano „BEGIN”, a jest koniec pliku");
        QTest::newRow("constants") << turboProgram << syntax.arg("const real", "const string")
                                   << shownSyntax.arg("liczby rzeczywistej", "stała tekstowa");
        // The same "end of file" as two rows above, now on the expected side: "końca pliku"
        // instead of "koniec pliku".
        QTest::newRow("a character") << turboProgram << syntax.arg("end of file", "const char")
                                     << shownSyntax.arg("końca pliku", "stała znakowa");

        // The order is turned round here: %1 is what was found and %2 what was expected. A
        // translation that picked the case by position and not by the word before it would pass
        // the syntax rows and fail these.
        const QString mismatch = QStringLiteral("source.pas(4,8) Błąd: Niezgodne typy: jest „%1”, a oczekiwano „%2”");
        QTest::newRow("integer as written") << turboProgram << mismatch.arg("Constant String", "SmallInt")
                                            << QStringLiteral("source.pas(4,8) Błąd: Niezgodne typy: jest stała "
                                                              "tekstowa, a oczekiwano „Integer”");
        // Types keep their quotes, unlike the descriptions, since the new name is again one from
        // the program. ShortString is "string" here because long strings are not switched on.
        QTest::newRow("string") << turboProgram << mismatch.arg("SmallInt", "ShortString")
                                << mismatch.arg("Integer", "string");
        // Where the student wrote smallint too, the compiler's name may be either.
        QTest::newRow("smallint written") << QStringLiteral("var a: integer; b: SMALLINT;")
                                          << mismatch.arg("Char", "SmallInt") << mismatch.arg("Char", "SmallInt");
        // The program has no integer to take a name from, so SmallInt is left as the compiler gave
        // it.
        QTest::newRow("never written") << QStringLiteral("begin end.") << mismatch.arg("Char", "SmallInt")
                                       << mismatch.arg("Char", "SmallInt");
        // With this directive integer is LongInt, so LongInt takes the program's name and SmallInt
        // keeps its own: the reverse of the rows for turboProgram.
        QTest::newRow("integer is LongInt in the Object Pascal mode")
            << QStringLiteral("{$mode objfpc}\nvar a: integer;") << mismatch.arg("SmallInt", "LongInt")
            << mismatch.arg("SmallInt", "integer");
        // The directive is recognised in capitals too, and integer is SmallInt again, so LongInt
        // is what stays.
        QTest::newRow("the Turbo Pascal mode named") << QStringLiteral("{$MODE TP} var a: integer;")
                                                     << mismatch.arg("SmallInt", "LongInt")
                                                     << mismatch.arg("integer", "LongInt");
        // {$H+} makes string an AnsiString. ShortString is then a different type and has to keep
        // its name, or the message would say that string does not match string.
        QTest::newRow("long strings") << QStringLiteral("{$H+} var s: string;") << mismatch.arg("ShortString", "AnsiString")
                                      << mismatch.arg("ShortString", "string");
        QTest::newRow("cardinal") << QStringLiteral("var c: cardinal;") << mismatch.arg("Pointer", "LongWord")
                                  << mismatch.arg("Pointer", "cardinal");
        // The replacement reaches the innermost element type through both arrays. The words around
        // it go to lower case, and Byte, which the program does not write, keeps the compiler's
        // spelling.
        QTest::newRow("structured types") << turboProgram
                                          << mismatch.arg("Set Of Byte", "Array[1..2] Of Array[1..3] Of SmallInt")
                                          << mismatch.arg("set of Byte", "array[1..2] of array[1..3] of Integer");
        // The {Dynamic} mark is dropped together with the blank after it.
        QTest::newRow("a dynamic array and a typed file") << turboProgram
                                                          << mismatch.arg("{Dynamic} Array Of SmallInt", "File Of Char")
                                                          << mismatch.arg("array of Integer", "file of Char");
        // An enumeration reported this way has no name to quote, so the angle brackets and the
        // quotes give way to a phrase in the genitive.
        QTest::newRow("an enumeration") << turboProgram << mismatch.arg("ShortInt", "<enumeration type>")
                                        << QStringLiteral("source.pas(4,8) Błąd: Niezgodne typy: jest „ShortInt”, "
                                                          "a oczekiwano typu wyliczeniowego");
        // The wrapper in angle brackets and the ";Register" ending go, and the quotes close around
        // the signature alone. The parameter type inside is still replaced: SmallInt becomes
        // Integer.
        QTest::newRow("a procedure type") << turboProgram
                                          << mismatch.arg("ShortInt", "<procedure variable type of procedure(SmallInt);Register>")
                                          << QStringLiteral("source.pas(4,8) Błąd: Niezgodne typy: jest „ShortInt”, a "
                                                            "oczekiwano typu proceduralnego „procedure(Integer)”");

        // Names the student wrote stay, even where they read as the compiler's words.
        const QString unknown = QStringLiteral("source.pas(3,11) Błąd: Nieznany identyfikator „%1”");
        // Input and expected text are equal. "identifier" and "SmallInt" are translated in the
        // messages above, so the decision has to look at the message around the quotes and not
        // just at the quoted word.
        for (const char *name : {"identifier", "SmallInt", "Integer", "end"})
            QTest::newRow(name) << QStringLiteral("var SmallInt: byte;") << unknown.arg(name) << unknown.arg(name);
        QTest::newRow("a record type of the student's") << turboProgram << mismatch.arg("ShortInt", "punkt")
                                                        << mismatch.arg("ShortInt", "punkt");
        // Both lines change and the line break between them survives, so a replacement that stops
        // after the first match fails here.
        QTest::newRow("several lines") << turboProgram << mismatch.arg("Char", "SmallInt") + '\n' + mismatch.arg("Char", "SmallInt")
                                       << mismatch.arg("Char", "Integer") + '\n' + mismatch.arg("Char", "Integer");
        // Quotes pair up within one line. If the open quote of the first line reached the closing
        // one on the second, „SmallInt” there would not be seen as a word of its own.
        QTest::newRow("an unclosed quote") << turboProgram << QStringLiteral("x „SmallInt\n„SmallInt”")
                                           << QStringLiteral("x „SmallInt\n„Integer”");
    }
    void compilerWordsTurnPolish()
    {
        QFETCH(QString, program);
        QFETCH(QString, line);
        QFETCH(QString, shown);
        // No mode is passed, so these rows also fix what the default argument means: without a
        // directive, integer is SmallInt.
        QCOMPARE(polishCompilerWords(line, program), shown);
    }

    // Without a {$mode} in the program, its types are those of the mode it was compiled in.
    void typesOfTheModeCompiledIn_data()
    {
        QTest::addColumn<QString>("program");
        // The enum travels through QVariant in the test table, so it has to be a type QMetaType
        // can store, and QFETCH must ask for exactly the same type.
        QTest::addColumn<CompilerMode>("mode");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");
        const QString mismatch = QStringLiteral("source.pas(4,8) Błąd: Niezgodne typy: jest „%1”, a oczekiwano „%2”");
        const QString program = QStringLiteral("var a: integer;");
        QTest::newRow("Object Pascal: integer is LongInt") << program << CompilerMode::ObjectPascal
                                                           << mismatch.arg("Char", "LongInt") << mismatch.arg("Char", "integer");
        // The same message and program as the Free Pascal row below, with the opposite result; the
        // mode is the sole difference.
        QTest::newRow("Object Pascal: SmallInt is itself") << program << CompilerMode::ObjectPascal
                                                           << mismatch.arg("Char", "SmallInt") << mismatch.arg("Char", "SmallInt");
        QTest::newRow("Free Pascal: integer is SmallInt") << program << CompilerMode::FreePascal
                                                          << mismatch.arg("Char", "SmallInt") << mismatch.arg("Char", "integer");
        // A directive in the source outranks the mode passed in: Object Pascal alone would leave
        // SmallInt as it is.
        QTest::newRow("the program's {$mode tp} over Object Pascal")
            << "{$mode tp}" + program << CompilerMode::ObjectPascal << mismatch.arg("Char", "SmallInt")
            << mismatch.arg("Char", "integer");
    }
    void typesOfTheModeCompiledIn()
    {
        QFETCH(QString, program);
        QFETCH(CompilerMode, mode);
        QFETCH(QString, line);
        QFETCH(QString, shown);
        QCOMPARE(polishCompilerWords(line, program, mode), shown);
    }

    void driverExitLine_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("shown");
        const QString driver = QStringLiteral("Error: /tmp/vornik-a1B2c3/ppcx64 returned an error exitcode\n");
        // The compiler has already said that compilation was aborted, so the driver's line is
        // removed with its line break and nothing takes its place.
        QTest::newRow("after the compiler's stop")
            << "source.pas(3,11) Błąd: Nieznany identyfikator „y”\nsource.pas(5) Błąd krytyczny: Liczba błędów: 1\n"
               "Błąd krytyczny: Kompilacja przerwana\n" + driver
            << QStringLiteral("source.pas(3,11) Błąd: Nieznany identyfikator „y”\nsource.pas(5) Błąd krytyczny: "
                              "Liczba błędów: 1\nBłąd krytyczny: Kompilacja przerwana\n");
        QTest::newRow("in English") << "Fatal: Compilation aborted\n" + driver << QStringLiteral("Fatal: Compilation aborted\n");
        // With no such message before it, dropping the line would leave the failure unsaid, so a
        // Polish sentence replaces it. The linker row below shows that some other line in front is
        // not enough to drop it.
        QTest::newRow("alone") << driver << QStringLiteral("Kompilacja nie powiodła się.\n");
        QTest::newRow("after another line") << "/usr/bin/ld: cannot find -lX11\n" + driver
                                            << QStringLiteral("/usr/bin/ld: cannot find -lX11\nKompilacja nie powiodła się.\n");
        // The path may hold blanks, and output that ends without a line break gets none added.
        QTest::newRow("a path with blanks") << QStringLiteral("Error: /tmp/a b/ppcx64 returned an error exitcode")
                                            << QStringLiteral("Kompilacja nie powiodła się.");
        // The wording matches, but the line opens with a source position and not with "Error:", so
        // matching on the ending alone would be too wide.
        QTest::newRow("a compiler line that looks alike stays")
            << QStringLiteral("source.pas(2,1) Error: x returned an error exitcode\n")
            << QStringLiteral("source.pas(2,1) Error: x returned an error exitcode\n");
    }
    void driverExitLine()
    {
        QFETCH(QString, output);
        QFETCH(QString, shown);
        QCOMPARE(withoutDriverExitLine(output), shown);
    }

    // The output pane's text takes both, the words only with the Polish messages.
    void outputTextTakesBoth()
    {
        // A failed run whose output holds one line for each step, so a single comparison shows
        // that both were applied.
        ConsoleCommandResult result;
        result.exitCode = 1;
        result.output = "source.pas(4,8) Błąd: Niezgodne typy: jest „Constant String”, a oczekiwano „SmallInt”\n"
                        "Error: /tmp/vornik-x/ppcx64 returned an error exitcode\n";
        QCOMPARE(compilerOutputText(result, {true, turboProgram}),
                 QStringLiteral("source.pas(4,8) Błąd: Niezgodne typy: jest stała tekstowa, a oczekiwano „Integer”\n"
                                "Kompilacja nie powiodła się.\n"));
        // With the first option false the English line passes through unchanged, although
        // turboProgram would give SmallInt another name. The driver's line is still replaced, as
        // that step does not depend on the language of the messages.
        result.output = "source.pas(4,8) Error: Incompatible types: got \"Constant String\" expected \"SmallInt\"\n"
                        "Error: /tmp/vornik-x/ppcx64 returned an error exitcode\n";
        QCOMPARE(compilerOutputText(result, {false, turboProgram}),
                 QStringLiteral("source.pas(4,8) Error: Incompatible types: got \"Constant String\" expected \"SmallInt\"\n"
                                "Kompilacja nie powiodła się.\n"));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPolishCompilerWords)
#include "tst_polishcompilerwords.moc"
