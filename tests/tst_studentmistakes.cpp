// SPDX-License-Identifier: GPL-3.0-or-later
// Wrong programs of the kinds students write, compiled by the real compiler with the kit's message
// file as the build makes it and shown as the output pane shows them: the first message must be
// wholly Polish, with no English word of the compiler's own vocabulary (the words of its English
// message file) beside the names the program wrote, and its head must still place the caret.
#include "base/IntegerText.h"
#include "compiler/CompilerArguments.h"
#include "compiler/CompilerMessageFields.h"
#include "compiler/CompilerOutput.h"
#include "compiler/ConsoleCommandRunner.h"
#include "platform/Platform.h"
#include "tests/support/RunToEnd.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/TestFiles.h"
#include "workdir/WorkDirectory.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <memory>

namespace {

// Words a program itself is made of, which a message may name: reserved words, standard types and
// routines, directives.
const QSet<QString> pascalWords = {
    "and", "array", "asm", "begin", "case", "const", "constructor", "destructor", "div", "do", "downto",
    "else", "end", "file", "for", "function", "goto", "if", "implementation", "in", "inherited", "inline",
    "interface", "label", "mod", "nil", "not", "object", "of", "or", "packed", "procedure", "program",
    "record", "repeat", "set", "shl", "shr", "string", "then", "to", "type", "unit", "until", "uses",
    "var", "while", "with", "xor", "forward", "absolute", "external", "integer", "shortint", "smallint",
    "longint", "byte", "word", "cardinal", "longword", "int64", "qword", "real", "single", "double",
    "extended", "boolean", "char", "text", "pointer", "shortstring", "ansistring", "true", "false",
    "writeln", "write", "readln", "read", "abs", "sqr", "sqrt", "length", "inc", "dec", "ord", "chr",
    "eof", "ifdef", "endif", "ifndef", "define"};

// English words of the compiler's message texts that are Polish words too.
const QSet<QString> polishToo = {"operator", "element", "symbol", "format", "plus", "minus", "moment", "data", "zero"};

// Every word of the compiler's English messages: the vocabulary a Polish line must not hold.
QSet<QString> englishVocabulary()
{
    QSet<QString> words;
    // Matches a lower-case key, an equals sign, five digits, a group of capitals or hyphens and
    // then the text, which is captured. A line such as key_a=01234_E_Type expected would give
    // "Type expected".
    static const QRegularExpression message(QStringLiteral("^[a-z][a-z0-9_]*=\\d{5}_[A-Z-]*_(.*)$"));
    // Words count from three letters on. Of the two-letter ones only the five listed are taken,
    // and only as whole words, so of or to never enter the set from here.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}|\\b(is|an|at|be|it)\\b"));
    for (const QByteArray &line : readFileBytes(QStringLiteral(VORNIK_ENGLISH_MESSAGES)).split('\n')) {
        // Trimming removes the CR that splitting at LF may leave, and Latin-1 turns any byte into
        // a character, so no line fails to decode.
        const QRegularExpressionMatch text = message.match(QString::fromLatin1(line.trimmed()));
        // Comments, blank lines and the further lines of a longer text do not have this form and
        // add no words.
        if (!text.hasMatch())
            continue;
        // Stored in lower case, since the test lowers each word before it looks it up.
        for (QRegularExpressionMatchIterator at = word.globalMatch(text.captured(1)); at.hasNext();)
            words.insert(at.next().captured().toLower());
    }
    return words;
}

} // namespace

// Compiles one wrong program per row and checks the first line the output pane would show. The
// set-up collects the English vocabulary and prepares one work directory with the compiler and its
// configuration, which all rows share. Each row writes its program over the same source.pas, runs
// the compiler and converts the output. It then compares the head with the compiler's own, looks
// for a Polish key word, and searches the rest of the line for English words.
class TestStudentMistakes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_english = englishVocabulary();
        // With a wrong path or a pattern that no longer fits, the set would be empty and the
        // search for English words would pass on every row. The size and the two known words below
        // guard against that.
        QVERIFY2(m_english.size() > 1000, qPrintable(QString::number(m_english.size())));
        QVERIFY(m_english.contains(QStringLiteral("identifier")) && m_english.contains(QStringLiteral("expected")));
        m_work = std::make_unique<WorkDirectory>();
        // The directory must exist before the compiler is copied and the configuration written
        // into it.
        m_work->create();
        m_work->copyCompilerDriver(m_program.path());
        m_work->copyNativeCompiler(m_program.path());
        m_work->writeCompilerConfig(m_program.path());
    }
    // Releases the work directory when the last row is done, without waiting for the test object
    // to be destroyed.
    void cleanupTestCase() { m_work.reset(); }

    void firstMessageIsPolish_data()
    {
        QTest::addColumn<QString>("line");     // the whole program, one line
        // Looked up as a plain substring with letter case respected, so a row may give part of a
        // word, but "THEN" does not match "then".
        QTest::addColumn<QString>("polish");   // a key word the message must hold
        const auto row = [](const char *name, const char *line, const char *polish) {
            QTest::newRow(name) << QString::fromUtf8(line) << QString::fromUtf8(polish);
        };
        // The message quotes the name in capitals though the program has it in small letters; the
        // check for English words ignores case, so the name still counts as the program's own.
        row("missing semicolon", "program p; begin writeln(1) writeln(2) end.", "identyfikator „WRITELN”");
        row("missing begin", "program p; writeln(1); end.", "składni");
        // The source stops before the block is closed, so the complaint is about the file's end
        // and not about a place inside the line.
        row("missing end", "program p; begin writeln(1);", "Plik");
        row("missing final dot", "program p; begin end", "koniec pliku");
        row("missing program name", "program; begin end.", "identyfikatora");
        row("a number for a name", "program 5; begin end.", "liczba całkowita");
        row("unknown identifier", "program p; begin writeln(licznik); end.", "identyfikator");
        row("misspelt writeln", "program p; begin writenl('a'); end.", "identyfikator");
        // Three characters make a string constant, while the single one in the next row is a
        // character. The two rows therefore expect different words.
        row("string into integer", "program p; var i: integer; begin i := 'abc'; end.", "stała tekstowa");
        row("character into integer", "program p; var i: integer; begin i := 'a'; end.", "integer");
        row("number into string", "program p; var s: string; begin s := 5; end.", "string");
        row("real into integer", "program p; var i: integer; begin i := 2.5; end.", "typy");
        row("two characters into char", "program p; var c: char; begin c := 'ab'; end.", "stała tekstowa");
        row("integer as condition", "program p; var i: integer; begin if i then i := 1; end.", "typy");
        row("missing unit", "program p; uses brakmodul; begin end.", "modułu");
        row("a Windows unit", "program pas_ms; uses windows; begin end.", "modułu");
        // The text is saved as source.pas, so the unit's name does not agree with the name of its
        // file.
        row("a unit compiled as program", "unit abc; interface implementation end.", "modułu");
        row("missing include file", "program p; {$I brak.inc} begin end.", "dołączanego");
        row("illegal character", "program p; begin writeln(1) ` end.", "znak");
        row("too many parameters", "program p; procedure pr(x: integer); begin end; begin pr(1, 2); end.", "parametrów");
        row("too many for abs", "program p; var i: integer; begin i := abs(1, 2); end.", "parametrów");
        row("wrong parameter type", "program p; procedure pr(x: integer); begin end; begin pr('a'); end.", "parametru");
        // A var parameter takes only a variable of its own type. A longint that could be converted
        // when passed by value is refused here.
        row("var parameter of another type",
            "program p; procedure pr(var x: integer); begin end; var l: longint; begin pr(l); end.", "var");
        row("duplicate identifier", "program p; var a, a: integer; begin end.", "zadeklarowany");
        row("procedure named like a variable", "program p; var x: integer; procedure x; begin end; begin end.",
            "zadeklarowany");
        row("assignment to a constant", "program p; const n = 5; begin n := 6; end.", "zmiennej");
        row("division by zero", "program p; var i: integer; begin i := 5 div 0; end.", "zero");
        row("unterminated string", "program p; begin writeln('abc); end.", "apostrof");
        // The second apostrophe closes the string after it, so s stands there as a stray name, and
        // the third opens a new string that runs to the end of the line.
        row("apostrophe inside a string", "program p; begin writeln('it's'); end.", "składni");
        row("goto to an undeclared label", "program p; label 10; begin goto 20; end.", "identyfikator");
        row("label never placed", "program p; label 10; begin goto 10; end.", "Etykieta");
        row("label not declared", "program p; begin 10: writeln; end.", "Etykieta");
        row("real loop variable", "program p; var r: real; begin for r := 1 to 2 do ; end.", "porządkowego");
        row("missing to", "program p; var i: integer; begin for i := 1 3 do ; end.", "„TO”");
        row("missing until", "program p; var i: integer; begin repeat i := 1; end.", "„UNTIL”");
        row("div on reals", "program p; var r: real; begin r := r div 2; end.", "div");
        row("missing then", "program p; var i: integer; begin if i > 0 writeln(i); end.", "THEN");
        row("missing do", "program p; var i: integer; begin for i := 1 to 3 writeln(i); end.", "DO");
        // In Pascal a single equals sign compares, so the line is an expression where a statement
        // is needed.
        row("equals for assignment", "program p; var i: integer; begin i = 1; end.", "wyrażenie");
        // The condition ends at i, and the compiler meets := where it wants then.
        row("assignment in a condition", "program p; var i: integer; begin if i := 1 then ; end.", "THEN");
        row("missing parenthesis", "program p; begin writeln((1 + 2); end.", "„)”");
        row("writing an array", "program p; var a: array[1..3] of integer; begin writeln(a); end.", "wypisywać");
        row("two indexes for one", "program p; var a: array[1..3] of integer; begin a[1, 2] := 1; end.", "indeksować");
        row("unknown type", "program p; var x: liczba; begin end.", "identyfikator");
        row("procedure used as value", "program p; procedure pr; begin end; var i: integer; begin i := pr; end.",
            "procedura");
        row("duplicate case value", "program p; var i: integer; begin case i of 1: ; 1: ; end; end.", "case");
        row("case on a real", "program p; var r: real; begin case r of 1: ; end; end.", "porządkowego");
        row("reading a record", "program p; type t = record x: integer; end; var v: t; begin readln(v); end.",
            "czytać");
        row("unknown record field", "program p; type t = record x: integer; end; var v: t; begin v.y := 1; end.",
            "pola");
        row("forward without body", "program p; procedure pr; forward; begin end.", "forward");
        // A short string keeps its length in one byte, which makes 255 the largest size that can
        // be declared.
        row("string longer than 255", "program p; var s: string[300]; begin end.", "255");
        row("range the wrong way round", "program p; var a: array[5..1] of integer; begin end.", "zakresu");
        row("set of integer", "program p; var s: set of integer; begin end.", "zbioru");
        row("a number too big", "program p; var i: integer; begin i := 99999999999999999999; end.", "integer");
        // G is no hexadecimal digit, so no valid number follows the dollar sign.
        row("not a hexadecimal number", "program p; var i: integer; begin i := $G1; end.", "całkowite");
        row("subtracting characters", "program p; var s: string; begin s := 'a' - 'b'; end.", "działania");
        row("exit with a value in a procedure", "program p; begin exit(5); end.", "Procedura");
        row("constant and variable of one name", "program p; const k = 1; var k: integer; begin end.", "zadeklarowany");
        // The semicolon already ends the if statement, and the else after it belongs to nothing.
        row("semicolon before else",
            "program p; var i: integer; begin if i > 0 then writeln(1); else writeln(2); end.", "ELSE");
        // Without var the name i cannot begin a declaration, so the compiler asks for the
        // program's begin.
        row("declaration without var", "program p; i: integer; begin end.", "BEGIN");
        row("uses after var", "program p; var i: integer; uses crt; begin end.", "USES");
        row("function without result type", "program p; function f; begin end; begin end.", "wyniku");
        row("type name assigned", "program p; begin integer := 5; end.", "zmiennej");
        row("a variable without type", "program p; var i; begin end.", "„:”");
        row("expression cut short", "program p; var i: integer; begin i := i + ; end.", "wyrażenie");
        // The comparison runs from left to right: 1 < i gives a Boolean, which is then compared
        // with the integer 5. That is why the type is named in the message.
        row("chained comparison", "program p; var i: integer; begin if 1 < i < 5 then ; end.", "„Boolean”");
        row("not a number for sqrt", "program p; begin writeln(sqrt('a')); end.", "typ");
        row("unknown assembler instruction", "program p; begin asm movx eax, 1 end; end.", "rozkaz");
        row("16-bit addressing", "program p; begin asm mov ax, [bx+si] end; end.", "Asembler");
        // The brace is never closed, so the rest of the source is comment and the file ends inside
        // it, end. included.
        row("end of comment missing", "program p; begin { writeln; end.", "Plik");
        // The condition is still open when the file ends, and the message must name the directive
        // that would close it.
        row("end of directive missing", "program p; {$ifdef X} begin end.", "ENDIF");
    }
    void firstMessageIsPolish()
    {
        QFETCH(QString, line);
        QFETCH(QString, polish);
        const QByteArray source = line.toUtf8() + "\r\n";
        QFile file(m_work->filePath(QStringLiteral("source.pas")));
        // A short write would leave a different program on disk, so the count is checked too.
        // Closing the file next flushes it before the compiler, another process, reads it.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(source) == source.size());
        file.close();
        CompileOptions options;
        // Without this option the run would not use the Polish message file, whose texts the rows
        // check.
        options.messageFile = polishMessageFilePath(m_program.path());
        const ConsoleCommandResult result = runToEnd(m_work->filePath(Platform::compilerDriverName()),
                                                              compilerArguments(options, file.fileName()), m_work->path());
        // Every row must fail to compile, or there is no error message to judge. The compiler's
        // output is printed if one succeeds.
        QVERIFY2(result.exitCode != 0, result.output.constData());
        const QString shown = compilerOutputText(result, {true, line});
        // Only the first message is judged for its language, as one mistake can set off others
        // after it.
        const QString first = shown.section(QLatin1Char('\n'), 0, 0);

        // The head stays the compiler's, so the caret goes where the compiler says.
        const QString raw = decodeCompilerOutput(result.output).section(QLatin1Char('\n'), 0, 0);
        // The head has to begin with the bare file name, with no folder in front.
        QVERIFY2(first.startsWith(QLatin1String("source.pas(")), qPrintable(first));
        // The head is all that comes before the first blank. Taken from the shown text and from
        // the raw output it must be the same, so the conversion may change only what follows it.
        QCOMPARE(first.section(QLatin1Char(' '), 0, 0), raw.section(QLatin1Char(' '), 0, 0));
        const std::optional<CompilerMessageFields> place = compilerMessageFields(first), rawPlace = compilerMessageFields(raw);
        // Both lines must parse before their fields are read below. The positions are then
        // compared as numbers, separately for line and column.
        QVERIFY(place && rawPlace);
        QCOMPARE(integerValue(place->line), integerValue(rawPlace->line));
        QCOMPARE(integerValue(place->column), integerValue(rawPlace->column));

        QVERIFY2(first.contains(polish), qPrintable(first));
        // This looks at the whole shown text, not only its first line: neither the driver's
        // closing remark nor the path of the work directory may reach the student.
        QVERIFY2(!shown.contains(QLatin1String("returned an error exitcode")) && !shown.contains(m_work->path()),
                 qPrintable(shown));
        // Matches unaccented letters only, so a Polish letter splits a word: "składni" is seen as
        // "sk" and "adni". Such pieces matter only if they happen to equal an English word.
        static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
        // Holds every word of the program, the text inside its strings too, so that a message
        // quoting any of them is not blamed for it.
        QSet<QString> written;
        for (QRegularExpressionMatchIterator at = word.globalMatch(line); at.hasNext();)
            written.insert(at.next().captured().toLower());
        QStringList english;
        // Less the head and any file name the message quotes.
        static const QRegularExpression fileName(QStringLiteral("\\S+\\.(pas|inc)\\b"));
        // The pattern takes everything back to the previous blank, so brak.inc goes as a whole,
        // with any quotation mark in front of it.
        const QString message = first.section(QLatin1Char(' '), 1).remove(fileName);
        for (QRegularExpressionMatchIterator at = word.globalMatch(message); at.hasNext();) {
            const QString found = at.next().captured();
            const QString lower = found.toLower();
            const bool programWord = pascalWords.contains(lower) || written.contains(lower);
            // A word is reported only if it is in the English vocabulary and no exception covers
            // it. THEN, for example, is lowered to then, found among the Pascal words and let
            // through, even when the program lacks it.
            if (m_english.contains(lower) && !programWord && !polishToo.contains(lower))
                english << found;
        }
        // The words are gathered first and checked once, so a failure lists all of them beside the
        // message.
        QVERIFY2(english.isEmpty(), qPrintable(first + QStringLiteral("\n  English: ") + english.join(' ')));
    }

private:
    // Declared before the work directory, so it is destroyed after it. The set-up copies the
    // compiler from this folder, and each row takes the message file from it.
    TempProgramFolder m_program;
    // A pointer, because the directory is made in the set-up and released in the clean-up, not
    // together with the test object.
    std::unique_ptr<WorkDirectory> m_work;
    QSet<QString> m_english;
};

// No window is opened here, so a main without the GUI is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestStudentMistakes)
#include "tst_studentmistakes.moc"
