// SPDX-License-Identifier: GPL-3.0-or-later
// Indentation as Pascal is typed in the real window: one step deeper after begin and the other
// words, end and until back under their opener's line, the option in Opcje and its place in
// config.cfg.
#include "editor/Editor.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/Typing.h"

#include <QtTest>
#include <Qsci/qsciscintilla.h>

class TestSmartIndent : public QObject {
    Q_OBJECT
private slots:
    // What is typed, "\n" for Enter, and what the editor then holds (CR LF between lines).
    void typing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("begin and end") << "begin\nx := 1;\nend." << QByteArray("begin\r\n  x := 1;\r\nend.");
        QTest::newRow("end right after begin") << "begin\nend;" << QByteArray("begin\r\nend;");
        QTest::newRow("nested, each end under its opener's line")
            << "begin\nwhile c do\nbegin\nd;\nend;\nend."
            << QByteArray("begin\r\n  while c do\r\n    begin\r\n      d;\r\n    end;\r\nend.");
        QTest::newRow("an opener on a line of its own") << "if a then begin\nb;\nend;" << QByteArray("if a then begin\r\n  b;\r\nend;");
        QTest::newRow("a statement after then keeps its depth") << "if a then\nb;\nc;"
                                                                << QByteArray("if a then\r\n  b;\r\n  c;");
        QTest::newRow("repeat and until") << "repeat\nx;\nuntil y;" << QByteArray("repeat\r\n  x;\r\nuntil y;");
        QTest::newRow("var and type sections") << "var\nx: integer;\n" << QByteArray("var\r\n  x: integer;\r\n  ");
        QTest::newRow("record") << "type r = record\na: byte;\nend;"
                                << QByteArray("type r = record\r\n  a: byte;\r\nend;");
        QTest::newRow("case of") << "case k of\n1: a;\nend;" << QByteArray("case k of\r\n  1: a;\r\nend;");
        QTest::newRow("a word in a string or a comment") << "writeln('begin');\nx; { begin }\ny"
                                                         << QByteArray("writeln('begin');\r\nx; { begin }\r\ny");
        QTest::newRow("a word that goes on past end") << "begin\nendless := 1;"
                                                      << QByteArray("begin\r\n  endless := 1;");
        QTest::newRow("end as a word later in a line") << "begin\nx; end" << QByteArray("begin\r\n  x; end");
        QTest::newRow("Enter in the middle of a line") << "begin x" << QByteArray("begin\r\n  x");
    }
    void typing()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, expected);
        MainWindowFixture app;
        TmainForm &w = app.start();
        QVERIFY(w.menu().Inteligentnewciecia1->isChecked());
        if (typed == "begin x") {
            typeInto(w.edit()->widget(), typed);
            QTest::keyClick(w.edit()->widget(), Qt::Key_Left);
            QTest::keyClick(w.edit()->widget(), Qt::Key_Left);
            QTest::keyClick(w.edit()->widget(), Qt::Key_Delete);
            typeInto(w.edit()->widget(), "\n");
            QCOMPARE(w.edit()->CaretColumn(), 3);
        } else {
            typeInto(w.edit()->widget(), typed);
        }
        QCOMPARE(w.edit()->EditorText(), expected);
    }

    // Undo takes the step back away first, then the word.
    void undoTakesTheStepBackFirst()
    {
        MainWindowFixture app;
        TmainForm &w = app.start();
        typeInto(w.edit()->widget(), "begin\nx;\nend");
        QCOMPARE(w.edit()->EditorText(), QByteArray("begin\r\n  x;\r\nend"));
        w.edit()->ExecuteEditorCommand(EditorCommand::ecUndo);
        QCOMPARE(w.edit()->EditorText(), QByteArray("begin\r\n  x;\r\n  end"));
    }

    // Off, Enter keeps the line's indentation and nothing more; the choice is kept in config.cfg
    // and read at the next start.
    void optionTurnsItOffAndIsKept()
    {
        QByteArray stored;
        {
            MainWindowFixture app;
            TmainForm &w = app.start();
            w.menu().Inteligentnewciecia1->trigger();
            QVERIFY(!w.menu().Inteligentnewciecia1->isChecked());
            typeInto(w.edit()->widget(), "begin\n  x;\nend");
            QCOMPARE(w.edit()->EditorText(), QByteArray("begin\r\n  x;\r\n  end"));
            QCOMPARE(app.folder.readFile("config.cfg"), QByteArray("[Settings]\r\nSmartIndent=0\r\n"));
            stored = app.folder.readFile("config.cfg");
        }
        MainWindowFixture app;
        app.folder.writeFile("config.cfg", stored);
        TmainForm &w = app.start();
        QVERIFY(!w.menu().Inteligentnewciecia1->isChecked());
        typeInto(w.edit()->widget(), "begin\nx");
        QCOMPARE(w.edit()->EditorText(), QByteArray("begin\r\nx"));
        w.menu().Inteligentnewciecia1->trigger();
        typeInto(w.edit()->widget(), "\nrepeat\ny");
        QCOMPARE(w.edit()->EditorText(), QByteArray("begin\r\nx\r\nrepeat\r\n  y"));
        QVERIFY(app.folder.readFile("config.cfg").contains("SmartIndent=1"));
    }
};

QTEST_MAIN(TestSmartIndent)
#include "tst_smartindent.moc"
