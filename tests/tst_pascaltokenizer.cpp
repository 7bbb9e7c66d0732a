// SPDX-License-Identifier: GPL-3.0-or-later
// The Pascal tokenizer: golden tokens, carried line state, CR LF and the tricky words.
#include "editor/PascalTokenizer.h"

#include <QtTest>

namespace {

// Every token class, and comments, directives, asm and a property that run across lines.
const QList<QByteArray> fixture = {
    "{$MODE DELPHI}",
    "program Demo; // note",
    "{ open",
    "  still } x (* two",
    "lines *)(*$I inc.pas*){$R+",
    "  on}(*)",
    "*)const",
    "  Big = $FF; Ratio = 2.5E-3;",
    "  Few = 1..9; Tiny = 1e3;",
    "  Msg = 'It''s'#13#$0A'ok",
    "type TList = class",
    "  property Items[I: Integer;",
    "    J: Byte; K: Word]: Char read Get Readonly; default;",
    "  Readonly: Boolean; end;",
    "procedure Go; assembler; asm",
    "  mov al, 'end' { c } @@end: nop // c",
    "END; begin",
    "\tFinal := Sealed + Helper.Operator;",
    "asm {",
    "} db 1 end.",
};

// One entry for each fixture line, in the same order, written as render() writes it: the kind's
// name, the bytes in square brackets, a space between tokens. Long entries are adjacent literals
// that the compiler joins, so a comma marks the end of an entry; one missing or added shifts every
// entry after it.
const QStringList golden = {
    "Directive[{$MODE DELPHI}]",
    "Key[program] Space[ ] Identifier[Demo] Symbol[;] Space[ ] Comment[// note]",
    "Comment[{ open]",
    "Comment[  still }] Space[ ] Identifier[x] Space[ ] Comment[(* two]",
    "Comment[lines *)] Directive[(*$I inc.pas*)] Directive[{$R+]",
    "Directive[  on}] Comment[(*)]",
    "Comment[*)] Key[const]",
    "Space[  ] Identifier[Big] Space[ ] Symbol[=] Space[ ] Hex[$FF] Symbol[;] Space[ ] Identifier[Ratio] Space[ ] "
    "Symbol[=] Space[ ] Float[2.5E-3] Symbol[;]",
    "Space[  ] Identifier[Few] Space[ ] Symbol[=] Space[ ] Number[1] Symbol[.] Symbol[.] Number[9] Symbol[;] "
    "Space[ ] Identifier[Tiny] Space[ ] Symbol[=] Space[ ] Float[1e3] Symbol[;]",
    "Space[  ] Identifier[Msg] Space[ ] Symbol[=] Space[ ] String['It''s'] Char[#13] Char[#$0A] String['ok]",
    "Key[type] Space[ ] Identifier[TList] Space[ ] Symbol[=] Space[ ] Key[class]",
    "Space[  ] Key[property] Space[ ] Identifier[Items] Symbol[[] Identifier[I] Symbol[:] Space[ ] "
    "Identifier[Integer] Symbol[;]",
    "Space[    ] Identifier[J] Symbol[:] Space[ ] Identifier[Byte] Symbol[;] Space[ ] Identifier[K] Symbol[:] Space[ ] "
    "Identifier[Word] Symbol[]] Symbol[:] Space[ ] Identifier[Char] "
    "Space[ ] Key[read] Space[ ] Identifier[Get] Space[ ] Key[Readonly] Symbol[;] Space[ ] Key[default] Symbol[;]",
    "Space[  ] Identifier[Readonly] Symbol[:] Space[ ] Identifier[Boolean] Symbol[;] Space[ ] Key[end] Symbol[;]",
    "Key[procedure] Space[ ] Identifier[Go] Symbol[;] Space[ ] Key[assembler] Symbol[;] Space[ ] Key[asm]",
    "Asm[  mov al, 'end' ] Comment[{ c }] Asm[ @@end: nop ] Comment[// c]",
    "Key[END] Symbol[;] Space[ ] Key[begin]",
    "Space[\t] Identifier[Final] Space[ ] Symbol[:] Symbol[=] Space[ ] Identifier[Sealed] Space[ ] Symbol[+] "
    "Space[ ] Identifier[Helper] Symbol[.] Identifier[Operator] Symbol[;]",
    "Key[asm] Asm[ ] Comment[{]",
    "Comment[}] Asm[ db 1 ] Key[end] Symbol[.]",
};

// Gives the name used in the golden lines and in failure messages.
QString kindName(PascalToken kind)
{
    // Indexed by the enum's numeric value, so the names must stand in the order in which
    // PascalToken declares its kinds. A kind added there needs its name here at the same place.
    static const char *const names[] = {"Asm", "Comment", "Directive", "Identifier", "Key", "Number",
                                        "Float", "Hex", "Space", "String", "Char", "Symbol"};
    return QString::fromLatin1(names[int(kind)]);
}

// Tokenizes and checks that the spans tile the line exactly.
QList<PascalTokenSpan> tokenize(const QByteArray &line, PascalLineState &state)
{
    // The call reads the state left by the line before and leaves in it the state for the next
    // line, so callers pass one state through the lines in order.
    const QList<PascalTokenSpan> spans = tokenizePascalLine(line, state);
    // The byte at which the next span has to start. For "a b" with three spans of one byte it goes
    // 0, 1, 2, 3 and ends at the line's size. A gap, an overlap or an empty span stops the run.
    int next = 0;
    for (const PascalTokenSpan &span : spans) {
        // QVERIFY returns without a value and so cannot stand in a function that returns a list;
        // qFatal ends the whole program instead of one row.
        if (span.start != next || span.length <= 0)
            qFatal("spans do not tile the line \"%s\"", line.constData());
        next += span.length;
    }
    // Catches bytes left over after the last span. An empty line passes with no spans at all, as
    // both sides are 0.
    if (next != line.size())
        qFatal("spans do not cover the line \"%s\"", line.constData());
    return spans;
}

// Cuts each span's bytes out of the line, so a wrong boundary shows in the result as clearly as a
// wrong kind.
QString render(const QByteArray &line, const QList<PascalTokenSpan> &spans)
{
    QStringList tokens;
    for (const PascalTokenSpan &span : spans)
        tokens << kindName(span.kind) + '[' + QString::fromUtf8(line.mid(span.start, span.length)) + ']';
    return tokens.join(' ');
}

// The class of every byte of the line.
QList<PascalToken> byteClasses(const QByteArray &line, PascalLineState &state)
{
    // Each span adds its kind once for each of its bytes. As tokenize() has checked that the spans
    // tile the line, the index in this list is the byte offset in the line.
    QList<PascalToken> classes;
    for (const PascalTokenSpan &span : tokenize(line, state))
        classes.append(QList<PascalToken>(span.length, span.kind));
    return classes;
}

// A whole text as the editor holds it: lines split at CR LF, CR or LF, each break byte
// classed as the break of its line.
QList<PascalToken> textClasses(const QByteArray &text)
{
    QList<PascalToken> classes;
    PascalLineState state;
    qsizetype lineStart = 0;
    // Runs one step past the last byte so that the text after the last break is classed too. When
    // the text ends in a break, that last line is empty.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n')
            continue;
        // The line has to be tokenized before its break is classed, because the break's class
        // depends on the state in which the line ends.
        classes += byteClasses(text.mid(lineStart, i - lineStart), state);
        if (i == text.size())
            break;
        // A CR directly before an LF forms one break of two bytes, while a lone CR or LF is a
        // break of one. At the end of the text mid() gives just the byte that is left, so a final
        // CR counts as one.
        const qsizetype breakLength = text.mid(i, 2) == "\r\n" ? 2 : 1;
        classes.append(QList<PascalToken>(breakLength, pascalLineBreakToken(state)));
        // Steps over the LF of a CR LF so that it does not end a second, empty line. In "a\r\nb"
        // the break is met at 1, i moves to 2, and the next line starts at 3.
        i += breakLength - 1;
        lineStart = i + 1;
    }
    return classes;
}

// Builds a state as the tokenizer would leave it at a line's end. The comment, asm and property
// parts are independent, so a comment can be open inside asm or inside a property.
PascalLineState makeState(PascalOpenComment comment, bool inAsm = false, bool inProperty = false, int depth = 0)
{
    PascalLineState state;
    state.comment = comment;
    state.inAsm = inAsm;
    state.inProperty = inProperty;
    state.propertyDepth = depth;
    return state;
}

} // namespace

// The slots check the tokenizer from several sides: whole lines against golden text, the state at
// a line's end, single words, and line breaks. They go through tokenize(), directly or by way of
// byteClasses(), so nearly every line used here is also checked for spans that tile it. The state
// passed between lines is what the golden, restart and CR LF slots share as their subject.
class TestPascalTokenizer : public QObject {
    Q_OBJECT
private slots:
    void goldenTokens()
    {
        // Compared first, so that a line added to one list alone is reported as such and not as a
        // long difference in tokens.
        QCOMPARE(fixture.size(), golden.size());
        // One state goes through all the lines; the tokens of a line such as "  on}(*)" are right
        // only with what the line before left open.
        PascalLineState state;
        QStringList rendered;
        for (const QByteArray &line : fixture)
            rendered << render(line, tokenize(line, state));
        QCOMPARE(rendered, golden);
        // The last fixture line closes the comment and the asm block opened before it, so nothing
        // may be left open at the end.
        QCOMPARE(state, PascalLineState());
    }

    // The editor restarts at any line with the state stored (as an int) for the line before.
    void restartFromStoredState()
    {
        PascalLineState state;
        QList<int> startStates;
        QList<QList<PascalTokenSpan>> whole;
        for (const QByteArray &line : fixture) {
            // Taken before the line is tokenized, so startStates[n] is the state in which line n
            // begins.
            startStates << state.toInt();
            whole << tokenize(line, state);
        }
        for (int first = 0; first < fixture.size(); ++first) {
            // The resumed state has only what the int could carry. A restart at index 12, "    J:
            // Byte; K: Word]...", needs to know that a property is open with one bracket; without
            // that, the first ";" would end the property and Readonly would come out as an
            // identifier.
            PascalLineState resumed = PascalLineState::fromInt(startStates[first]);
            // Goes on to the last line, because something lost in the int may not show until a
            // later line needs it.
            for (int line = first; line < fixture.size(); ++line)
                QVERIFY2(tokenize(fixture[line], resumed) == whole[line],
                         qPrintable(QStringLiteral("restart at line %1, line %2").arg(first).arg(line)));
        }
    }

    void stateRoundTrip_data()
    {
        QTest::addColumn<PascalLineState>("state");
        QTest::newRow("normal") << PascalLineState();
        // An open comment and asm together: the int has to keep both, as the asm text goes on once
        // the comment closes.
        QTest::newRow("paren directive in asm") << makeState(PascalOpenComment::ParenDirective, true);
        QTest::newRow("deep property") << makeState(PascalOpenComment::Brace, false, true, 255);
        // Being in a property at depth 0 is not the same as being outside one, so the depth alone
        // cannot stand for both.
        QTest::newRow("property at depth 0") << makeState(PascalOpenComment::None, false, true, 0);
    }
    void stateRoundTrip()
    {
        QFETCH(PascalLineState, state);
        QVERIFY(state.toInt() >= 0);
        // Compares whole states, so a part dropped on the way to the int or back makes the row
        // fail.
        QCOMPARE(PascalLineState::fromInt(state.toInt()), state);
    }

    // Classes the same lines with both kinds of break, then drops the entries of the CR bytes;
    // what is left must be equal byte for byte, the LF entries included.
    void crLfClassesLikeLf()
    {
        // The break added at the end gives the last fixture line a break as well, which join()
        // alone would leave out.
        const QByteArray lf = fixture.join('\n') + '\n';
        QByteArray crLf = fixture.join("\r\n") + "\r\n";
        QList<PascalToken> crLfClasses = textClasses(crLf);
        // The loop below uses offsets in the text as indexes into the classes, which holds only
        // while there is one class for each byte.
        QCOMPARE(crLfClasses.size(), crLf.size());
        // Goes backwards so that a removal moves only entries already passed; going forwards, each
        // removed CR would put the later indexes off by one.
        for (qsizetype i = crLf.size() - 1; i >= 0; --i) {
            if (crLf[i] == '\r')
                crLfClasses.removeAt(i);
        }
        QCOMPARE(crLfClasses, textClasses(lf));
    }

    // Each row gives a line, the state it starts in and the state it must end in.
    void endState_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<PascalLineState>("start");
        QTest::addColumn<PascalLineState>("end");
        const PascalLineState normal;
        QTest::newRow("brace comment opens") << QByteArray("x { y") << normal << makeState(PascalOpenComment::Brace);
        QTest::newRow("closed then paren opens")
            << QByteArray("{ a } (* b") << normal << makeState(PascalOpenComment::Paren);
        // The star that opens the comment cannot also close it, so "(*)" leaves a comment open
        // where "(**)" would not.
        QTest::newRow("(*) opens") << QByteArray("(*)") << normal << makeState(PascalOpenComment::Paren);
        // Each kind of comment has its own closer: a brace inside a paren comment is plain text.
        QTest::newRow("paren closes only at *)")
            << QByteArray("} still") << makeState(PascalOpenComment::Paren) << makeState(PascalOpenComment::Paren);
        QTest::newRow("brace directive opens")
            << QByteArray("{$IFDEF X") << normal << makeState(PascalOpenComment::BraceDirective);
        QTest::newRow("paren directive opens")
            << QByteArray("(*$I a.inc") << normal << makeState(PascalOpenComment::ParenDirective);
        QTest::newRow("empty comment") << QByteArray("{}") << normal << normal;
        QTest::newRow("empty line in a comment")
            << QByteArray() << makeState(PascalOpenComment::Brace) << makeState(PascalOpenComment::Brace);
        // A line with no bytes must hand on every part of the state, here the open directive and
        // the asm around it.
        QTest::newRow("empty line in a directive")
            << QByteArray() << makeState(PascalOpenComment::ParenDirective, true)
            << makeState(PascalOpenComment::ParenDirective, true);
        QTest::newRow("line comment hides an opener") << QByteArray("// { (*") << normal << normal;
        QTest::newRow("string hides an opener") << QByteArray("s := '{(*';") << normal << normal;
        // The string ends at the end of its line even without a quote, and the brace within it
        // opens no comment.
        QTest::newRow("unclosed string ends with its line") << QByteArray("s := 'a { b") << normal << normal;
        QTest::newRow("asm opens") << QByteArray("begin asm") << normal << makeState(PascalOpenComment::None, true);
        QTest::newRow("comment in asm")
            << QByteArray("asm nop (* x") << normal << makeState(PascalOpenComment::Paren, true);
        QTest::newRow("asm ends") << QByteArray(" nop end;") << makeState(PascalOpenComment::None, true) << normal;
        // "end" after "@@" is part of a label, so both words here leave the asm block open.
        QTest::newRow("@@end does not end asm")
            << QByteArray("@@end: jmp @@end") << makeState(PascalOpenComment::None, true)
            << makeState(PascalOpenComment::None, true);
        // The ";" stands inside the index brackets and does not end the property. The state goes
        // on with one bracket open, hence depth 1.
        QTest::newRow("property bracket open")
            << QByteArray("property P[A: B;") << normal << makeState(PascalOpenComment::None, false, true, 1);
        QTest::newRow("property ends at ;")
            << QByteArray("property P: B read F;") << normal << normal;
        // The ";" within the comment does not end the property, and the comment's own brackets do
        // not count towards the depth.
        QTest::newRow("comment inside property")
            << QByteArray("property P (* ; *)") << normal << makeState(PascalOpenComment::None, false, true, 0);
    }
    void endState()
    {
        QFETCH(QByteArray, line);
        QFETCH(PascalLineState, start);
        QFETCH(PascalLineState, end);
        PascalLineState state = start;
        // The spans are not needed here, but tokenize() still checks that they tile the line.
        tokenize(line, state);
        QCOMPARE(state, end);
    }

    // The class of the `occurrence`-th appearance of `word` in a line tokenized from the
    // normal state.
    void wordClass_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<PascalToken>("kind");
        // The parameters turn the literals into QByteArray. Streamed straight into the row, a
        // literal would be stored as a QString and would not fit the columns declared above. The
        // occurrence counts from 0.
        const auto row = [](const char *name, const QByteArray &line, const QByteArray &word, int occurrence,
                            PascalToken kind) { QTest::newRow(name) << line << word << occurrence << kind;
        };
        // This row and the next three hold words that stay identifiers even where the dialect
        // gives them a meaning, as in "class sealed" or "record helper".
        row("Final", "Final := 1;", "Final", 0, PascalToken::Identifier);
        row("Sealed", "TA = class sealed end;", "sealed", 0, PascalToken::Identifier);
        row("Helper", "TH = record helper for T", "helper", 0, PascalToken::Identifier);
        row("Operator", "class operator Add(a, b: T): T;", "operator", 0, PascalToken::Identifier);
        row("upper case", "BEGIN", "BEGIN", 0, PascalToken::Key);
        row("mixed case", "bEgIn", "bEgIn", 0, PascalToken::Key);
        row("word prefix", "beginning", "beginning", 0, PascalToken::Identifier);
        // Readonly is a key word from "property" up to the ";" that ends it. This row and the two
        // after it look outside, inside and just past that ";".
        row("Readonly outside property", "Readonly := True;", "Readonly", 0, PascalToken::Identifier);
        row("Readonly in property", "property A: Integer read F Readonly;", "Readonly", 0, PascalToken::Key);
        row("Readonly after property", "property A: Integer read F; Readonly", "Readonly", 0, PascalToken::Identifier);
        row("Writeonly in property", "property A: Integer write F writeonly;", "writeonly", 0, PascalToken::Key);
        row("Implements in property", "property A: IX read F IMPLEMENTS IX;", "IMPLEMENTS", 0, PascalToken::Key);
        row("Implements outside", "Implements(x);", "Implements", 0, PascalToken::Identifier);
        // If the ";" between the two index parameters ended the property, "read" would come out as
        // an identifier.
        row("; in index brackets", "property A[I: Integer; J: Integer]: T read Get;", "read", 0, PascalToken::Key);
        row("Read outside property", "Read(x); Write(y);", "Write", 0, PascalToken::Identifier);
        row("property in a comment", "{property} x read y;", "read", 0, PascalToken::Identifier);
        row("asm", "asm mov eax, 1 end;", "asm", 0, PascalToken::Key);
        // The word takes in spaces, a comma and a number, and each of its bytes must be of the asm
        // class: the tokenizer does not split the text into smaller kinds.
        row("asm body", "asm mov eax, 1 end;", "mov eax, 1", 0, PascalToken::Asm);
        row("end closes asm", "asm mov eax, 1 end;", "end", 0, PascalToken::Key);
        row("after asm", "asm nop end; x", "x", 0, PascalToken::Identifier);
        row("upper case asm end", "ASM nop END", "END", 0, PascalToken::Key);
        // The first "end" stands inside the quotes, and that is the one looked up; the one that
        // closes the block comes after it.
        row("'end' in asm", "asm db 'end' end", "end", 0, PascalToken::Asm);
        row("@@end in asm", "asm @@end: end", "end", 0, PascalToken::Asm);
        row("pend in asm", "asm pend end", "pend", 0, PascalToken::Asm);
        row("Cdecl", "procedure P; Cdecl;", "Cdecl", 0, PascalToken::Key);
        // A dot followed by another dot starts a range and no fraction, so the number stops after
        // "1".
        row("range", "1..9", "1", 0, PascalToken::Number);
        row("real", "x := 3.14;", "3.14", 0, PascalToken::Float);
        row("exponent", "x := 1E+3;", "1E+3", 0, PascalToken::Float);
        // With no digit after it the "e" is no exponent; it starts a word of its own.
        row("e without digits", "x := 1e;", "e", 0, PascalToken::Identifier);
        row("dot without digits", "a[1].b", "1", 0, PascalToken::Number);
        row("hex", "x := $1f;", "$1f", 0, PascalToken::Hex);
        row("lone dollar", "x := $;", "$", 0, PascalToken::Symbol);
        row("char", "c := #65;", "#65", 0, PascalToken::Char);
        row("hex char", "c := #$41;", "#$41", 0, PascalToken::Char);
        row("lone hash", "c := #;", "#", 0, PascalToken::Symbol);
        row("quote in string", "s := 'a''b';", "'a''b'", 0, PascalToken::String);
        row("empty string", "s := '';", "''", 0, PascalToken::String);
        // Both bytes of the letter are checked. Outside strings and comments, bytes beyond ASCII
        // belong to no word.
        row("UTF-8 outside a string", "x := \xC5\xBC;", "\xC5\xBC", 0, PascalToken::Symbol);
        row("UTF-8 in an identifier", "za\xC5\xBC", "za", 0, PascalToken::Identifier);
        // These bytes are not valid UTF-8. The tokenizer works on bytes, so the string still runs
        // on to its closing quote.
        row("code page 1250 in a string", "s := '\xBF\xF3\xB3w';", "\xBF\xF3\xB3w", 0, PascalToken::String);
        row("directive", "{$I+} x", "{$I+}", 0, PascalToken::Directive);
        row("paren directive", "(*$I+*) x", "(*$I+*)", 0, PascalToken::Directive);
        // A "$" makes a directive when it directly follows the opener; after a space it is comment
        // text.
        row("dollar later in a comment", "{ $I+ }", "$I+", 0, PascalToken::Comment);
        // The sizes are given because a QByteArray made from a plain literal would stop at the
        // NUL.
        row("NUL is space", QByteArray("a\0b", 3), QByteArray("\0", 1), 0, PascalToken::Space);
    }
    void wordClass()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, word);
        QFETCH(int, occurrence);
        QFETCH(PascalToken, kind);
        // Starting from -1 makes the first search begin at byte 0, and each further one begins a
        // byte past the last hit.
        qsizetype at = -1;
        for (int i = 0; i <= occurrence; ++i)
            at = line.indexOf(word, at + 1);
        QVERIFY(at >= 0);
        PascalLineState state;
        const QList<PascalToken> classes = byteClasses(line, state);
        // Every byte of the word is looked at, so a word split between two kinds fails. The kinds
        // are compared by name so that a failure can be read.
        for (qsizetype i = at; i < at + word.size(); ++i)
            QCOMPARE(kindName(classes[i]), kindName(kind));
    }

    // Every extra reserved word of the dialect, in any case.
    void extraReservedWords_data()
    {
        QTest::addColumn<QByteArray>("word");
        for (const char *word : {"Cdecl", "Stdcall", "Finalization", "Safecall", "Dispid", "Threadvar", "Automated",
                                 "Dispinterface", "Resourcestring", "Stringresource", "overload", "Reintroduce",
                                 "deprecated", "platform", "package", "contains", "requires"}) {
            QTest::newRow(word) << QByteArray(word);
        }
    }
    void extraReservedWords()
    {
        QFETCH(QByteArray, word);
        // The row's own spelling and the two uniform ones must give the same kind, each from a
        // fresh state so that one spelling cannot affect the next.
        for (const QByteArray &spelling : {word, word.toUpper(), word.toLower()}) {
            PascalLineState state;
            const QList<PascalTokenSpan> spans = tokenize(spelling, state);
            // The word has to be one token; this also makes sure that spans[0] exists before it is
            // read.
            QCOMPARE(spans.size(), 1);
            QCOMPARE(kindName(spans[0].kind), kindName(PascalToken::Key));
        }
    }

    void lineBreakClass_data()
    {
        QTest::addColumn<PascalLineState>("state");
        QTest::addColumn<PascalToken>("kind");
        QTest::newRow("normal") << PascalLineState() << PascalToken::Space;
        QTest::newRow("in property") << makeState(PascalOpenComment::None, false, true) << PascalToken::Space;
        QTest::newRow("comment") << makeState(PascalOpenComment::Brace) << PascalToken::Comment;
        // An open comment decides the class before asm does, as the break lies inside the comment.
        QTest::newRow("paren comment in asm") << makeState(PascalOpenComment::Paren, true) << PascalToken::Comment;
        QTest::newRow("directive") << makeState(PascalOpenComment::ParenDirective) << PascalToken::Directive;
        QTest::newRow("asm") << makeState(PascalOpenComment::None, true) << PascalToken::Asm;
    }
    void lineBreakClass()
    {
        QFETCH(PascalLineState, state);
        QFETCH(PascalToken, kind);
        QCOMPARE(kindName(pascalLineBreakToken(state)), kindName(kind));
    }
};

QTEST_GUILESS_MAIN(TestPascalTokenizer)
#include "tst_pascaltokenizer.moc"
