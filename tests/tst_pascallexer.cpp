// SPDX-License-Identifier: GPL-3.0-or-later
// The Pascal highlighter on a real QsciScintilla: styles, restyling after edits, colours, base font.
#include "editor/PascalLexer.h"
#include "editor/QtColors.h"

#include <Qsci/qsciscintilla.h>
#include <QtTest>

#include <cstdlib>

namespace {

// A text whose comment, directive and asm block run across lines.
const QByteArray sample = "program Demo; { comment\n"
                          "  goes on }\n"
                          "const Big = $FF; Half = 1.5; Ten = 10;\n"
                          "  S = 'It''s'#13; {$R+\n"
                          "  directive }\n"
                          "procedure P; assembler; asm\n"
                          "  mov al, 1\n"
                          "end;\n";

// The editor as the program sets it up: UTF-8, the lexer attached.
struct LexedEditor {
    // With `attach` false the widget starts without the lexer, for the test that sets the base
    // font first and attaches afterwards.
    LexedEditor(bool attach = true)
    {
        editor.setUtf8(true);
        if (attach)
            editor.setLexer(&lexer);
    }
    // Detaches while both objects still exist. The members go in reverse order of declaration, the
    // editor first and the lexer after it.
    ~LexedEditor() { editor.setLexer(nullptr); }

    long send(unsigned int message, long wParam = 0, long lParam = 0) const
    {
        return editor.SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
    }

    // Replaces the whole text. SCI_ADDTEXT takes a length, so the bytes go in as they are, line
    // breaks included, and it leaves the caret after the inserted text.
    void setBytes(const QByteArray &bytes)
    {
        send(QsciScintillaBase::SCI_CLEARALL);
        editor.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, static_cast<unsigned long>(bytes.size()),
                             bytes.constData());
    }
    // Returns a copy, since Scintilla's pointer holds only until the next change. Asking for that
    // pointer makes Scintilla move its gap to get the text in one piece, so a test that cares
    // where the gap lies must not call this, or styles() and verifyStyle() that use it, before its
    // gap checks.
    QByteArray bytes() const
    {
        const auto *text =
            static_cast<const char *>(editor.SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
        return QByteArray(text, send(QsciScintillaBase::SCI_GETLENGTH));
    }

    // Styles at once from the start of the text up to `end`, without waiting for a paint; -1 means
    // the end of the text.
    void colourise(long end = -1) { send(QsciScintillaBase::SCI_COLOURISE, 0, end); }
    int styleAt(qsizetype position) const { return int(send(QsciScintillaBase::SCI_GETSTYLEAT, long(position))); }
    long lineStart(int line) const { return send(QsciScintillaBase::SCI_POSITIONFROMLINE, line); }
    long lineEnd(int line) const { return send(QsciScintillaBase::SCI_GETLINEENDPOSITION, line); }

    // Every byte of `needle` (first found after `from`) has the style of `kind`.
    void verifyStyle(const QByteArray &needle, PascalToken kind, qsizetype from = 0) const
    {
        // The first match counts, so a needle that also occurs earlier in the text tests that
        // earlier place unless `from` skips it.
        const qsizetype at = bytes().indexOf(needle, from);
        QVERIFY2(at >= 0, needle.constData());
        // A failed check leaves only this helper; the calling test is marked as failed but runs
        // on.
        for (qsizetype i = at; i < at + needle.size(); ++i)
            QVERIFY2(styleAt(i) == PascalLexer::styleOf(kind),
                     qPrintable(QStringLiteral("\"%1\" byte %2: style %3, expected %4")
                                    .arg(QString::fromUtf8(needle))
                                    .arg(i - at)
                                    .arg(styleAt(i))
                                    .arg(PascalLexer::styleOf(kind))));
    }

    QList<int> styles() const
    {
        QList<int> result;
        for (qsizetype i = 0; i < bytes().size(); ++i)
            result << styleAt(i);
        return result;
    }

    // QScintilla stores a Qt font weight negated, which SCI_STYLEGETBOLD does not read.
    bool isBold(int style) const
    {
        // Bold as Qt weight 700 may come back as -700; its absolute value lies above Normal, 400.
        return std::abs(send(QsciScintillaBase::SCI_STYLEGETWEIGHT, style)) > QFont::Normal;
    }

    int fore(PascalToken kind) const
    {
        return int(send(QsciScintillaBase::SCI_STYLEGETFORE, PascalLexer::styleOf(kind)));
    }

    PascalLexer lexer;
    QsciScintilla editor;
};

// Scintilla keeps colours as 0xBBGGRR.
int scintillaColor(const QColor &color)
{
    // For example, red 0x12, green 0x34 and blue 0x56 give 0x563412, and pure red gives 0x0000FF.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace

// Tests that need an editor build their own LexedEditor, so no style or colour carries over. Most
// fill it with setBytes(), force styling with colourise() and then read styles back byte by byte;
// the typing and idle tests instead let the event loop do the styling and wait for it. The colour
// and font tests read what the lexer handed to Scintilla's style table.
class TestPascalLexer : public QObject {
    Q_OBJECT
private slots:
    void styles_data()
    {
        QTest::addColumn<QByteArray>("needle");
        QTest::addColumn<PascalToken>("kind");
        QTest::newRow("reserved word") << QByteArray("program") << PascalToken::Key;
        QTest::newRow("identifier") << QByteArray("Demo") << PascalToken::Identifier;
        QTest::newRow("symbol") << QByteArray(";") << PascalToken::Symbol;
        QTest::newRow("space") << QByteArray(" ") << PascalToken::Space;
        // The needle spans a line break, so the break inside an open comment must carry the
        // comment's style too; the directive row asks the same.
        QTest::newRow("comment") << QByteArray("{ comment\n  goes on }") << PascalToken::Comment;
        QTest::newRow("hex") << QByteArray("$FF") << PascalToken::Hex;
        QTest::newRow("real") << QByteArray("1.5") << PascalToken::Float;
        QTest::newRow("integer") << QByteArray("10") << PascalToken::Number;
        QTest::newRow("string") << QByteArray("'It''s'") << PascalToken::String;
        QTest::newRow("char") << QByteArray("#13") << PascalToken::Char;
        QTest::newRow("directive") << QByteArray("{$R+\n  directive }") << PascalToken::Directive;
        // The word `assembler` before it does not contain "asm", so the first match is the keyword
        // that opens the block.
        QTest::newRow("asm") << QByteArray("asm") << PascalToken::Key;
        // Starts and ends with a line break: both the one after `asm` and the one before `end`
        // belong to the block.
        QTest::newRow("asm body") << QByteArray("\n  mov al, 1\n") << PascalToken::Asm;
        QTest::newRow("end of asm") << QByteArray("end") << PascalToken::Key;
    }
    void styles()
    {
        QFETCH(QByteArray, needle);
        QFETCH(PascalToken, kind);
        LexedEditor e;
        e.setBytes(sample);
        e.colourise();
        e.verifyStyle(needle, kind);
    }

    // Styling requested for line 1 alone still carries a newly opened comment down to the
    // lines below, and takes it back when the brace goes.
    void openingCommentRestylesLaterLines()
    {
        LexedEditor e;
        e.setBytes("x := 1;\ny := 2;\nz := 3;\n");
        e.colourise();
        e.verifyStyle("z", PascalToken::Identifier);

        e.send(QsciScintillaBase::SCI_INSERTTEXT, 0, reinterpret_cast<long>("{"));
        e.colourise(e.lineEnd(0));
        e.verifyStyle("y := 2;\nz := 3;\n", PascalToken::Comment);

        // The second argument is a length: one byte from position 0, the brace.
        e.send(QsciScintillaBase::SCI_DELETERANGE, 0, 1);
        e.colourise(e.lineEnd(0));
        e.verifyStyle("z", PascalToken::Identifier);
        e.verifyStyle("3", PascalToken::Number);
    }

    // The user types an opening brace at the top of a shown editor.
    void typedBraceRestylesShownLines()
    {
        LexedEditor e;
        e.setBytes("x := 1;\ny := 2;\nz := 3;\n");
        e.editor.resize(400, 300);
        e.editor.show();
        // No colourise() in this test: the `z` checked next gets its style only because the editor
        // is shown and painted.
        QVERIFY(QTest::qWaitForWindowExposed(&e.editor));
        e.verifyStyle("z", PascalToken::Identifier);

        e.editor.setFocus();
        // setBytes() left the caret at the end of the text, so it has to go to the top before the
        // key is sent.
        e.send(QsciScintillaBase::SCI_GOTOPOS, 0);
        QTest::keyClick(&e.editor, '{');
        // The `x` directly after the brace shows that one character went in, with no closing brace
        // added to it.
        QCOMPARE(e.bytes().left(2), QByteArray("{x"));
        // Styling follows the key through the event loop, so the style is polled rather than read
        // once.
        QTRY_VERIFY(e.styleAt(e.bytes().indexOf('z')) == PascalLexer::styleOf(PascalToken::Comment));
    }

    // Styling from a later line resumes from the state stored for the line before.
    void resumesFromStoredLineState()
    {
        LexedEditor e;
        e.setBytes(sample);
        e.colourise();
        const QList<int> whole = e.styles();
        for (int line = 1; line < int(e.send(QsciScintillaBase::SCI_GETLINECOUNT)); ++line) {
            // Paints everything as Symbol first, so that a correct style cannot be a leftover from
            // the full pass. This changes styles only; the stored line states stay and are what
            // the next call relies on.
            e.send(QsciScintillaBase::SCI_STARTSTYLING, 0);
            e.send(QsciScintillaBase::SCI_SETSTYLING, e.bytes().size(), PascalLexer::styleOf(PascalToken::Symbol));
            e.send(QsciScintillaBase::SCI_COLOURISE, e.lineStart(line), -1);
            // Bytes before the line still carry the Symbol paint, so only the part from its start
            // is compared.
            QCOMPARE(e.styles().mid(e.lineStart(line)), whole.mid(e.lineStart(line)));
        }
    }

    // The text is read where it lies, either side of the editor's gap, which is left in place;
    // lines end at LF, CR LF or CR as Scintilla counts them, also with the gap between CR and LF.
    void stylesAcrossTheGap_data()
    {
        QTest::addColumn<QByteArray>("lineBreak");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("CR") << QByteArray("\r");
    }
    void stylesAcrossTheGap()
    {
        QFETCH(QByteArray, lineBreak);
        QByteArray text = sample;
        text.replace("\n", lineBreak);
        LexedEditor whole;
        whole.setBytes(text);
        whole.colourise();
        const QList<int> expected = whole.styles();
        const long lineCount = whole.send(QsciScintillaBase::SCI_GETLINECOUNT);

        // Tries every position after a byte. With CR LF the first line's CR is byte 23, so gap 24
        // falls between it and its LF.
        for (qsizetype gap = 1; gap <= text.size(); ++gap) {
            LexedEditor e;
            // Leaves out byte gap - 1 and then inserts it in its place, because Scintilla's gap
            // lies right after the latest insertion. Loading the whole text at once would put the
            // gap at the end.
            e.setBytes(text.left(gap - 1) + text.mid(gap));
            e.send(QsciScintillaBase::SCI_INSERTTEXT, long(gap - 1), reinterpret_cast<long>(text.mid(gap - 1, 1).constData()));
            // Checks the setup itself: without the gap at this place the rest of the round would
            // prove nothing.
            QCOMPARE(e.send(QsciScintillaBase::SCI_GETGAPPOSITION), long(gap));
            e.colourise();
            // The same position after styling shows that the lexer did not have the text moved
            // together in order to read it.
            QCOMPARE(e.send(QsciScintillaBase::SCI_GETGAPPOSITION), long(gap));
            for (qsizetype i = 0; i < text.size(); ++i)
                QVERIFY2(e.styleAt(i) == expected[i], qPrintable(QStringLiteral("gap %1, byte %2").arg(gap).arg(i)));
            // The line states must match as well, since later styling resumes from them even where
            // the styles already look right.
            for (long line = 0; line < lineCount; ++line)
                QCOMPARE(e.send(QsciScintillaBase::SCI_GETLINESTATE, line),
                         whole.send(QsciScintillaBase::SCI_GETLINESTATE, line));
        }
    }

    // What Scintilla has not asked for is styled while the event loop idles, in several blocks
    // of styles, as a plain line-by-line reading of the tokenizer styles it.
    void idleStylingReachesTheEnd()
    {
        // At least 3 MiB, too much for one block. Pieces 7, 1007, 2007 and so on hold a comment
        // that runs over a line break and end in CR LF, the others end in LF, so both open states
        // and mixed breaks occur throughout.
        QByteArray text;
        for (int i = 0; text.size() < 3 * 1024 * 1024; ++i)
            text += i % 1000 == 7 ? QByteArray("{ opened\n  closed } x := 'a';\r\n")
                                  : QByteArray("  Total := Total + ") + QByteArray::number(i) + " * $1F; // sum\n";
        LexedEditor e;
        e.setBytes(text);
        e.colourise(e.lineEnd(0));
        // Makes sure that work is left: if the first request had styled everything, the wait below
        // would pass without any idle styling.
        QVERIFY(e.send(QsciScintillaBase::SCI_GETENDSTYLED) < text.size());
        // QTRY runs the event loop while it waits, which gives the idle styling its turns.
        QTRY_COMPARE_WITH_TIMEOUT(e.send(QsciScintillaBase::SCI_GETENDSTYLED), long(text.size()), 20000);

        QByteArray expected;
        // Passed to every tokenizePascalLine() call and changed by it, so a comment left open on
        // one line is still open on the next.
        PascalLineState state;
        for (qsizetype from = 0; from < text.size();) {
            qsizetype end = from;
            while (end < text.size() && text[end] != '\n' && text[end] != '\r')
                ++end;
            // The tokenizer gets the line without its break. Style numbers stay below
            // STYLE_DEFAULT, as styleNumbersAreDistinct checks, so each fits in a char.
            for (const PascalTokenSpan &span : tokenizePascalLine(QByteArrayView(text).sliced(from, end - from), state))
                expected.append(span.length, char(PascalLexer::styleOf(span.kind)));
            // The break takes 2 bytes for CR LF, 1 for a lone CR or LF and 0 at the end of the
            // text, where `next` equals the size and the loop ends.
            const qsizetype next = end + (text.mid(end, 2) == "\r\n" ? 2 : end < text.size() ? 1 : 0);
            // The break gets its style from the state after the line, so the one after "{ opened"
            // differs from one between statements.
            expected.append(next - end, char(PascalLexer::styleOf(pascalLineBreakToken(state))));
            from = next;
        }
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (e.styleAt(i) != expected[i])
                QFAIL(qPrintable(QStringLiteral("byte %1: style %2, expected %3").arg(i).arg(e.styleAt(i)).arg(int(expected[i]))));
        }
    }

    void crLfStylesLikeLf()
    {
        LexedEditor lf;
        lf.setBytes(sample);
        lf.colourise();
        LexedEditor crLf;
        QByteArray crLfSample = sample;
        // replace() changes crLfSample itself, so the loop below walks the CR LF text and its
        // positions match those in crLfStyles.
        crLf.setBytes(crLfSample.replace("\n", "\r\n"));
        crLf.colourise();

        QList<int> crLfStyles = crLf.styles();
        // Goes backwards so that removing an entry does not shift the positions still to be
        // visited. What is left has one style per byte of the LF sample.
        for (qsizetype i = crLfSample.size() - 1; i >= 0; --i) {
            if (crLfSample[i] == '\r')
                crLfStyles.removeAt(i);
        }
        QCOMPARE(crLfStyles, lf.styles());
    }

    void defaultForegrounds_data()
    {
        QTest::addColumn<PascalToken>("kind");
        QTest::addColumn<TColor>("color");
        QTest::newRow("comment") << PascalToken::Comment << clScrollBar;
        QTest::newRow("key") << PascalToken::Key << clWhite;
        QTest::newRow("number") << PascalToken::Number << clLime;
        QTest::newRow("string") << PascalToken::String << clOlive;
        QTest::newRow("identifier") << PascalToken::Identifier << clNone;
        QTest::newRow("hex") << PascalToken::Hex << clNone;
    }
    void defaultForegrounds()
    {
        QFETCH(PascalToken, kind);
        QFETCH(TColor, color);
        LexedEditor e;
        // Three different components, so red and blue swapped on the way to Scintilla would show.
        const QColor fontColor(0x12, 0x34, 0x56);
        e.lexer.setBase(QFont("DejaVu Sans Mono", 12), fontColor, Qt::black);
        // The attribute itself stays clNone; only the colour given to Scintilla is replaced by the
        // font colour.
        QCOMPARE(e.lexer.attributeForeground(kind), color);
        const QColor shown = color == clNone ? fontColor : toQColor(color);
        QCOMPARE(e.fore(kind), scintillaColor(shown));
    }

    void setAttributeForeground()
    {
        LexedEditor e;
        const QColor fontColor(0x12, 0x34, 0x56);
        e.lexer.setBase(QFont("DejaVu Sans Mono", 12), fontColor, Qt::black);

        e.lexer.setAttributeForeground(PascalToken::Key, clRed);
        QCOMPARE(e.lexer.attributeForeground(PascalToken::Key), clRed);
        // Scintilla's order puts red in the lowest byte, so this is red, not blue.
        QCOMPARE(e.fore(PascalToken::Key), 0x0000FF);

        e.lexer.setAttributeForeground(PascalToken::Comment, clHotLight);
        QCOMPARE(e.fore(PascalToken::Comment), scintillaColor(QColor(0x00, 0x66, 0xCC)));

        // clNone follows the font colour, also when it changes later.
        e.lexer.setAttributeForeground(PascalToken::String, clNone);
        QCOMPARE(e.fore(PascalToken::String), scintillaColor(fontColor));
        const QColor newFontColor(0xAB, 0xCD, 0xEF);
        // A second setBase() has to do two things: give the new font colour to String, which is
        // clNone, and leave the red set for Key alone.
        e.lexer.setBase(QFont("DejaVu Sans Mono", 12), newFontColor, Qt::black);
        QCOMPARE(e.fore(PascalToken::String), scintillaColor(newFontColor));
        QCOMPARE(e.fore(PascalToken::Key), 0x0000FF);
    }

    // Both orders must end in the same styles: changes made while attached have to reach the
    // editor, and those made before have to be handed over when the lexer is attached.
    void setBaseKeepsStyleShape_data()
    {
        QTest::addColumn<bool>("attachFirst");
        QTest::newRow("lexer attached, then based") << true;
        QTest::newRow("based, then attached") << false;
    }
    void setBaseKeepsStyleShape()
    {
        QFETCH(bool, attachFirst);
        LexedEditor e(attachFirst);
        const QColor fontColor(0x12, 0x34, 0x56), background(0x20, 0x40, 0x60);
        QFont font("DejaVu Sans Mono", 14);
        // The base font is bold and italic so that a style which took its shape from it would
        // fail: Hex must still be plain and Directive italic but not bold.
        font.setBold(true);
        font.setItalic(true);
        e.lexer.setBase(font, fontColor, background);
        if (!attachFirst)
            e.editor.setLexer(&e.lexer);

        for (int i = 0; i < pascalTokenCount; ++i) {
            const auto kind = PascalToken(i);
            const int style = PascalLexer::styleOf(kind);
            const bool bold = kind != PascalToken::Directive && kind != PascalToken::Hex;
            const bool italic = kind == PascalToken::Directive;
            QCOMPARE(e.isBold(style), bold);
            QCOMPARE(bool(e.send(QsciScintillaBase::SCI_STYLEGETITALIC, style)), italic);
            QCOMPARE(e.send(QsciScintillaBase::SCI_STYLEGETSIZE, style), 14);
            QCOMPARE(e.send(QsciScintillaBase::SCI_STYLEGETBACK, style), scintillaColor(background));
            // Scintilla writes the name and a closing zero here; the expected name takes 17 bytes
            // of the 64.
            char name[64] = {};
            e.editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, static_cast<unsigned long>(style),
                                   static_cast<void *>(name));
            QCOMPARE(QByteArray(name), QByteArray("DejaVu Sans Mono"));
        }
        // Past a line's end the default style paints.
        QCOMPARE(e.send(QsciScintillaBase::SCI_STYLEGETBACK, QsciScintillaBase::STYLE_DEFAULT),
                 scintillaColor(background));
    }

    void styleNumbersAreDistinct()
    {
        QSet<int> styles;
        for (int i = 0; i < pascalTokenCount; ++i) {
            const int style = PascalLexer::styleOf(PascalToken(i));
            // From STYLE_DEFAULT, 32, Scintilla's predefined styles begin, such as the line number
            // one; a token placed there would change their look.
            QVERIFY(style >= 0 && style < QsciScintillaBase::STYLE_DEFAULT);
            styles.insert(style);
        }
        // The set drops duplicates, so its size equals the number of kinds only if no two share a
        // style.
        QCOMPARE(styles.size(), pascalTokenCount);
    }
};

// QsciScintilla is a widget, so a full QApplication is needed here.
QTEST_MAIN(TestPascalLexer)
#include "tst_pascallexer.moc"
