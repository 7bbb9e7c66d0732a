// SPDX-License-Identifier: GPL-3.0-or-later
// Indentation as Pascal is typed in the real window: one step deeper after begin and the other
// words, end and until back under their opener's line, the option in Opcje and its place in
// config.cfg.
#include "editor/Editor.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/Typing.h"

#include <QtTest>
#include <Qsci/qsciscintilla.h>

// Sends key events to the editor in a real main window and compares the editor's whole text,
// blanks and line ends included, with the layout the indentation must give. Two data-driven tests
// cover the rules, first with short fragments and then with whole programs; the other tests cover
// BackSpace, undo and the option. Each test method builds its own MainWindowFixture, so no text or
// setting passes from one to another. The last test starts two windows in turn and carries
// config.cfg between them by its bytes.
class TestSmartIndent : public QObject {
    Q_OBJECT
private slots:
    // What is typed, "\n" for Enter, and what the editor then holds (CR LF between lines).
    void typing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("expected");
        // Enter after begin opens the next line at two blanks and Enter after the statement keeps
        // them. Typing end takes them off again, so the last line starts at column 1.
        QTest::newRow("begin and end") << "begin\nx := 1;\nend." << QByteArray("begin\r\n  x := 1;\r\nend.");
        QTest::newRow("end right after begin") << "begin\nend;" << QByteArray("begin\r\nend;");
        // The depth runs 0, 2, then 4 after do; begin goes back to 2 to stand under while, d; gets
        // 4, the first end returns to 2 and the last to 0.
        QTest::newRow("nested, each end under its opener's line")
            << "begin\nwhile c do\nbegin\nd;\nend;\nend."
            << QByteArray("begin\r\n  while c do\r\n  begin\r\n    d;\r\n  end;\r\nend.");
        // The end lines up with the start of the line that holds begin, not with the word begin
        // inside it.
        QTest::newRow("an opener on a line of its own") << "if a then begin\nb;\nend;" << QByteArray("if a then begin\r\n  b;\r\nend;");
        // The step after then lasts for one statement: b; stands at 2 and c; is back at 0 without
        // any end.
        QTest::newRow("a statement after a one-statement then goes back") << "if a then\nb;\nc;"
                                                                          << QByteArray("if a then\r\n  b;\r\nc;");
        QTest::newRow("repeat and until") << "repeat\nx;\nuntil y;" << QByteArray("repeat\r\n  x;\r\nuntil y;");
        // The text ends with Enter, so the blanks of the still empty line are compared too. A
        // section stays open after a declaration, unlike the single statement after then.
        QTest::newRow("var and type sections") << "var\nx: integer;\n" << QByteArray("var\r\n  x: integer;\r\n  ");
        QTest::newRow("record") << "type r = record\na: byte;\nend;"
                                << QByteArray("type r = record\r\n  a: byte;\r\nend;");
        QTest::newRow("case of") << "case k of\n1: a;\nend;" << QByteArray("case k of\r\n  1: a;\r\nend;");
        // Neither begin here opens a block, so the line after each of them must start without
        // blanks.
        QTest::newRow("a word in a string or a comment") << "writeln('begin');\nx; { begin }\ny"
                                                         << QByteArray("writeln('begin');\r\nx; { begin }\r\ny");
        // The first three letters spell end, yet the finished line must stand at two blanks. Only
        // the final text is compared, not where the line stood after its third letter.
        QTest::newRow("a word that goes on past end") << "begin\nendless := 1;"
                                                      << QByteArray("begin\r\n  endless := 1;");
        // The word end moves its line only when it comes first there; after x; the line stays at
        // 2.
        QTest::newRow("end as a word later in a line") << "begin\nx; end" << QByteArray("begin\r\n  x; end");
        // The typing test recognises this row by its typed text and handles it apart. If the text
        // changes here alone, the row is typed like the others and no longer splits a line.
        QTest::newRow("Enter in the middle of a line") << "begin x" << QByteArray("begin\r\n  x");
    }
    void typing()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, expected);
        MainWindowFixture app;
        MainWindow &w = app.start();
        // Nothing in this test sets the option, so this also proves that it is on by default. The
        // expected texts hold only with it on.
        QVERIFY(w.menu().smartIndentAction->isChecked());
        // Two Lefts bring the caret from behind x to just behind begin, and Delete removes the
        // blank between them. Enter then splits "beginx", so both blanks before x in the result
        // come from the editor.
        if (typed == "begin x") {
            typeInto(w.editor()->widget(), typed);
            QTest::keyClick(w.editor()->widget(), Qt::Key_Left);
            QTest::keyClick(w.editor()->widget(), Qt::Key_Left);
            QTest::keyClick(w.editor()->widget(), Qt::Key_Delete);
            typeInto(w.editor()->widget(), "\n");
            // Columns count from 1, so 3 is the place behind two blanks and in front of x.
            QCOMPARE(w.editor()->caretColumn(), 3);
        } else {
            typeInto(w.editor()->widget(), typed);
        }
        QCOMPARE(w.editor()->editorText(), expected);
    }

    // Small programs as textbooks lay them out, typed key by key without a blank of indentation:
    // the editor gives every line its depth.
    void textbookPrograms_data()
    {
        // A row holds the program as it must look in the end; the test derives the keys from it by
        // stripping the indentation. To change an expected depth, change the blanks in the row.
        QTest::addColumn<QStringList>("program");
        // The loop's statement stands at 4 and writeln(s) comes back to 2, as do without begin
        // covers one statement. The main begin also closes the var section and returns from 2 to
        // 0.
        QTest::newRow("for with one statement") << QStringList{
            "program Suma;",
            "var",
            "  i, s: integer;",
            "begin",
            "  s := 0;",
            "  for i := 1 to 10 do",
            "    s := s + i;",
            "  writeln(s);",
            "end.",
        };
        // After the inner loop's single statement at 6, writeln goes back one level to 4, where
        // the outer block still is, not to the outer for at 2.
        QTest::newRow("for with a block, nested for") << QStringList{
            "program Tabliczka;",
            "var",
            "  i, j: integer;",
            "begin",
            "  for i := 1 to 10 do",
            "  begin",
            "    for j := 1 to 10 do",
            "      write(i * j:4);",
            "    writeln;",
            "  end;",
            "  writeln('koniec');",
            "end.",
        };
        // The end before else has no semicolon, so the if goes on: else stands at 2 under that
        // end, and its one statement at 4 is followed by a return to 2.
        QTest::newRow("if with a block, else with one statement") << QStringList{
            "program Max;",
            "var",
            "  a, b: integer;",
            "begin",
            "  readln(a, b);",
            "  if a > b then",
            "  begin",
            "    writeln(a);",
            "    writeln('pierwsza');",
            "  end",
            "  else",
            "    writeln(b);",
            "  writeln('koniec');",
            "end.",
        };
        // The branch at 6 has no semicolon, and else if returns to 4 under its if. The second
        // branch does end with one, and until then goes to 2 under repeat.
        QTest::newRow("repeat, else if") << QStringList{
            "program Zgadnij;",
            "var",
            "  x, n: integer;",
            "begin",
            "  n := 7;",
            "  repeat",
            "    readln(x);",
            "    if x < n then",
            "      writeln('Za malo')",
            "    else if x > n then",
            "      writeln('Za duzo');",
            "  until x = n;",
            "  writeln('Brawo!');",
            "end.",
        };
        // Here else has a block of its own: end, else and begin all stand at 4, and after end; the
        // next statement stays at 4 inside the while block.
        QTest::newRow("while with a block, if and else blocks") << QStringList{
            "program Potegi;",
            "var",
            "  p: integer;",
            "begin",
            "  p := 1;",
            "  while p < 1000 do",
            "  begin",
            "    if p mod 2 = 0 then",
            "    begin",
            "      writeln(p);",
            "    end",
            "    else",
            "    begin",
            "      writeln('-');",
            "    end;",
            "    p := p * 3;",
            "  end;",
            "end.",
        };
        // Each section word closes the section before it: var after const, procedure after var.
        // The else of case stands at 2 under case, not under the labels at 4, and the loop below
        // it reaches 6 before end returns to 2.
        QTest::newRow("procedure, const and var, case") << QStringList{
            "program Dni;",
            "const",
            "  N = 7;",
            "var",
            "  d: integer;",
            "procedure Pisz(k: integer);",
            "var",
            "  i: integer;",
            "begin",
            "  case k of",
            "    1: writeln('poniedzialek');",
            "    2: writeln('wtorek');",
            "  else",
            "    for i := 1 to k do",
            "      write('*');",
            "  end;",
            "end;",
            "begin",
            "  readln(d);",
            "  if d <= N then",
            "    Pisz(d);",
            "end.",
        };
        // A record inside a type section ends under the line that opened it, so its end is at 2
        // and not under type. The following var closes the section and goes to 0.
        QTest::newRow("type, record, function") << QStringList{
            "program Punkty;",
            "type",
            "  TPunkt = record",
            "    x, y: real;",
            "  end;",
            "var",
            "  p: TPunkt;",
            "function Odleglosc(a: TPunkt): real;",
            "begin",
            "  Odleglosc := sqrt(sqr(a.x) + sqr(a.y));",
            "end;",
            "begin",
            "  p.x := 3;",
            "  p.y := 4;",
            "  with p do",
            "    writeln(x:0:1, ' ', y:0:1);",
            "  writeln(Odleglosc(p):0:1);",
            "end.",
        };
    }
    void textbookPrograms()
    {
        QFETCH(QStringList, program);
        MainWindowFixture app;
        MainWindow &w = app.start();
        QStringList typed;
        for (const QString &line : program)
            typed << line.trimmed();
        // Joining puts an Enter between lines but none after the last, so the text ends with
        // "end." and no empty line follows.
        typeInto(w.editor()->widget(), typed.join('\n'));
        QCOMPARE(QString::fromLatin1(w.editor()->editorText()), program.join("\r\n"));
    }

    // BackSpace in the indentation goes back one step of two; Tab there keeps its stops of 8, and
    // with the option off BackSpace goes back to those.
    void backSpaceStepsBack()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        QsciScintilla *editor = w.editor()->widget();
        typeInto(editor, "begin\nwhile a do\n");
        // After do the new line has four blanks, two for begin and two for the loop, which puts
        // the caret in column 5.
        QCOMPARE(w.editor()->caretColumn(), 5);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QCOMPARE(w.editor()->caretColumn(), 3);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QCOMPARE(w.editor()->caretColumn(), 1);
        QTest::keyClick(editor, Qt::Key_Tab);
        // From column 1 Tab goes to the first stop of 8, hence column 9, and not to the two blanks
        // of a smart step. The text compared below shows that it fills with blanks, not with a tab
        // character.
        QCOMPARE(w.editor()->caretColumn(), 9);
        typeInto(editor, "x");
        QCOMPARE(w.editor()->editorText(), QByteArray("begin\r\n  while a do\r\n        x"));
        // Home must stop in front of x, behind the blanks; from column 1 BackSpace would join the
        // lines. One press then takes eight blanks to six.
        QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QCOMPARE(w.editor()->editorText(), QByteArray("begin\r\n  while a do\r\n      x"));
        // The caret is still behind six blanks when the option goes off. The nearest stop of 8 to
        // the left is 0, so a single BackSpace removes all six.
        w.menu().smartIndentAction->trigger();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QCOMPARE(w.editor()->editorText(), QByteArray("begin\r\n  while a do\r\nx"));
    }

    // Undo takes the step back away first, then the word.
    void undoTakesTheStepBackFirst()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        typeInto(w.editor()->widget(), "begin\nx;\nend");
        QCOMPARE(w.editor()->editorText(), QByteArray("begin\r\n  x;\r\nend"));
        // One undo restores the two blanks and leaves the letters of end alone, so the move back
        // has to be an undo step separate from the typing.
        w.editor()->executeEditorCommand(EditorCommand::ecUndo);
        QCOMPARE(w.editor()->editorText(), QByteArray("begin\r\n  x;\r\n  end"));
    }

    // Off, Enter keeps the line's indentation and nothing more; the choice is kept in config.cfg
    // and read at the next start.
    void optionTurnsItOffAndIsKept()
    {
        // Declared outside the inner block because the first window and its fixture are gone when
        // the second one needs these bytes.
        QByteArray stored;
        {
            MainWindowFixture app;
            MainWindow &w = app.start();
            w.menu().smartIndentAction->trigger();
            QVERIFY(!w.menu().smartIndentAction->isChecked());
            // The two blanks before x; are typed here, as Enter after begin adds none. The next
            // line inherits them, and end stays at 2 because nothing moves it back.
            typeInto(w.editor()->widget(), "begin\n  x;\nend");
            QCOMPARE(w.editor()->editorText(), QByteArray("begin\r\n  x;\r\n  end"));
            // The whole file is compared while the window is still open: the change is stored at
            // once, and no other setting is written with it.
            QCOMPARE(app.folder.readFile("config.cfg"), QByteArray("[Settings]\r\nSmartIndent=0\r\n"));
            stored = app.folder.readFile("config.cfg");
        }
        MainWindowFixture app;
        // The file has to be there before start(), which is when the setting is read.
        app.folder.writeFile("config.cfg", stored);
        MainWindow &w = app.start();
        QVERIFY(!w.menu().smartIndentAction->isChecked());
        typeInto(w.editor()->widget(), "begin\nx");
        QCOMPARE(w.editor()->editorText(), QByteArray("begin\r\nx"));
        // Switching on works at once but leaves the lines already there alone: x stays at 0,
        // repeat follows it at 0, and only y after repeat gets two blanks.
        w.menu().smartIndentAction->trigger();
        typeInto(w.editor()->widget(), "\nrepeat\ny");
        QCOMPARE(w.editor()->editorText(), QByteArray("begin\r\nx\r\nrepeat\r\n  y"));
        QVERIFY(app.folder.readFile("config.cfg").contains("SmartIndent=1"));
    }
};

// The test needs widgets, so this main creates a full QApplication. The moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestSmartIndent)
#include "tst_smartindent.moc"
