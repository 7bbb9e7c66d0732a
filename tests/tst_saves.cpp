// Saves that spoil nothing the user did not touch, through a real main window on real files: a
// code page 852 document keeps every character (its frames of box drawing among them) through
// opening, saving, parking and F9's copy; a save keeps undo, redo, caret and scroll; the changed
// mark and the questions on close and quit follow the text back to what was saved.
#include "editor/Editor.h"
#include "editor/OutputPane.h"
#include "tests/support/DocumentsFolder.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TabSetDriver.h"

#include <QProcess>
#include <QtTest>
#include <Qsci/qsciscintilla.h>

using Answer = Prompts::Answer;

namespace {

// A Turbo Pascal menu in code page 852: double frames, single frames, shades and Polish letters.
const QByteArray menu852 = "program menu;\r\nbegin\r\n"
                           "  writeln('\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB');\r\n"
                           "  writeln('\xBA Zaj\xA9" "cia \xBA');\r\n"
                           "  writeln('\xCC\xCD\xCD\xCD\xCD\xCD\xCD\xB9');\r\n"
                           "  writeln('\xDA\xC4\xC2\xC4\xBF \xB0\xB1\xB2\xDB');\r\n"
                           "  writeln('\xC0\xC4\xC1\xC4\xD9 \xBE\xA2\x88w');\r\n"
                           "  writeln('\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xBC');\r\n"
                           "end.";
const QString menuShown = QStringLiteral("program menu;\nbegin\n"
                                         "  writeln('╔══════╗');\n"
                                         "  writeln('║ Zajęcia ║');\n"
                                         "  writeln('╠══════╣');\n"
                                         "  writeln('┌─┬─┐ ░▒▓█');\n"
                                         "  writeln('└─┴─┘ żółw');\n"
                                         "  writeln('╚══════╝');\n"
                                         "end.");

} // namespace

class TestSaves : public QObject {
    Q_OBJECT
private slots:
    void codePage852FramesSaveByteForByte()
    {
        const DocumentsFolder docs;
        const QString path = docs.write("menu.pas", menu852);
        MainWindowFixture app;
        TmainForm &w = app.start({path});
        QCOMPARE(w.edit()->widget()->text(), menuShown);
        QCOMPARE(w.memo()->text(), QString());
        w.menu().Zapisz1->trigger();
        QCOMPARE(readFileBytes(path), menu852);
        QCOMPARE(w.memo()->text(), QString());
        // Typed: the frames stay, the typed letter is 852's.
        typeAtEnd(w, QStringLiteral(" { ą }"));
        w.menu().Zapisz1->trigger();
        QCOMPARE(readFileBytes(path), menu852 + " { \xA5 }");
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // Parked in its buffer and read back from it (memory keeps no tab not shown), the frames stay.
    void codePage852FramesSurviveParking()
    {
        const DocumentsFolder docs;
        const QString path = docs.write("menu.pas", menu852);
        MainWindowFixture app;
        TmainForm &w = app.start({path, docs.write("other.pas", "x")});
        app.setDocumentBudget(0);
        switchTab(w, 0, TabSwitch::Click);
        typeAtEnd(w, QStringLiteral("!"));
        switchTab(w, 1, TabSwitch::Click);
        QCOMPARE(readFileBytes(bufferPath(w, 0)), menu852 + "!");
        QVERIFY(!app.keepsDocument(0));
        switchTab(w, 0, TabSwitch::Click);
        QCOMPARE(w.edit()->widget()->text(), menuShown + "!");
        app.prompts.answerQuestion(Answer::Yes);
        QVERIFY(app.close());
        QCOMPARE(readFileBytes(path), menu852 + "!");
    }

    // F9 compiles the frames as the file holds them: the program prints them in code page 852.
    void codePage852FramesReachTheProgram()
    {
        const DocumentsFolder docs;
        const QString path = docs.write("menu.pas", menu852);
        MainWindowFixture app;
        TmainForm &w = app.start({path});
        typeAtEnd(w, QStringLiteral("{ \u2013 }"));
        w.menu().Kompiluj1->trigger();
        QVERIFY2(w.memo()->text().startsWith(QStringLiteral("Program został skompilowany poprawnie.")), qPrintable(w.memo()->text()));
        QCOMPARE(w.edit()->widget()->text(), menuShown + QStringLiteral("{ \u2013 }"));
        QProcess program;
        program.start(docs.path("menu"), {});
        QVERIFY(program.waitForFinished(30000));
        QByteArray expected;
        for (const QByteArray &line : menu852.split('\n'))
            if (line.startsWith("  writeln('"))
                expected += line.mid(11, line.indexOf("');") - 11) + '\n';
        QCOMPARE(program.readAllStandardOutput(), expected);
    }

    // Save keeps what the user did: text, undo and redo, caret, selection and scroll.
    void saveKeepsUndoRedoCaretAndScroll()
    {
        const DocumentsFolder docs;
        QByteArray file;
        for (int i = 1; i <= 200; ++i)
            file += "writeln(" + QByteArray::number(i) + ");\r\n";
        const QString path = docs.write("long.pas", file);
        MainWindowFixture app;
        TmainForm &w = app.start({path});
        QsciScintilla *sci = w.edit()->widget();
        w.edit()->setCaretLine(150);
        typeInto(w, QStringLiteral("a;"));
        w.edit()->setCaretLine(160);
        typeInto(w, QStringLiteral("b;"));
        w.edit()->ExecuteEditorCommand(EditorCommand::ecUndo);
        sci->setSelection(149, 2, 151, 4);
        sci->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 120UL);
        const QString text = sci->text();
        const int line = w.edit()->CaretLine(), column = w.edit()->CaretColumn(), selection = w.edit()->SelectionLength();
        w.menu().Zapisz1->trigger();
        QCOMPARE(sci->text(), text);
        QCOMPARE(w.edit()->CaretLine(), line);
        QCOMPARE(w.edit()->CaretColumn(), column);
        QCOMPARE(w.edit()->SelectionLength(), selection);
        QCOMPARE(sci->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 120L);
        QVERIFY(!w.documents().TabModified(0));
        QVERIFY(sci->isRedoAvailable());
        w.edit()->ExecuteEditorCommand(EditorCommand::ecRedo);
        QVERIFY(sci->text().contains("b;"));
        QVERIFY(w.documents().TabModified(0));
        w.edit()->ExecuteEditorCommand(EditorCommand::ecUndo);
        QVERIFY(!w.documents().TabModified(0));
        w.edit()->ExecuteEditorCommand(EditorCommand::ecUndo);
        QVERIFY(!sci->text().contains("a;"));
        QVERIFY(w.documents().TabModified(0));
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // Undone back to the text last saved (or opened), a tab is unchanged: no dot, no question.
    void changedMarkFollowsTheText_data()
    {
        QTest::addColumn<bool>("savedFirst");
        QTest::newRow("as opened") << false;
        QTest::newRow("as saved") << true;
    }
    void changedMarkFollowsTheText()
    {
        QFETCH(bool, savedFirst);
        const DocumentsFolder docs;
        const QString path = docs.write("a.pas", "program a;");
        MainWindowFixture app;
        TmainForm &w = app.start({path, docs.write("b.pas", "b")});
        switchTab(w, 0, TabSwitch::Click);
        if (savedFirst) {
            typeAtEnd(w, QStringLiteral(" { saved }"));
            w.menu().Zapisz1->trigger();
        }
        const QByteArray saved = readFileBytes(path);
        typeAtEnd(w, QStringLiteral(" x"));
        QCOMPARE(modifiedFlags(w), (QList<bool>{true, false}));
        QCOMPARE(changedMarks(w), (QList<bool>{true, false}));
        w.edit()->ExecuteEditorCommand(EditorCommand::ecUndo);
        QCOMPARE(modifiedFlags(w), (QList<bool>{false, false}));
        QCOMPARE(changedMarks(w), (QList<bool>{false, false}));
        // Redone it is a change again, also after a tab switch.
        w.edit()->ExecuteEditorCommand(EditorCommand::ecRedo);
        QCOMPARE(changedMarks(w), (QList<bool>{true, false}));
        switchTab(w, 1, TabSwitch::Click);
        switchTab(w, 0, TabSwitch::Click);
        w.edit()->ExecuteEditorCommand(EditorCommand::ecUndo);
        QCOMPARE(changedMarks(w), (QList<bool>{false, false}));
        // Nothing to ask on closing and quitting.
        w.CloseActiveTab();
        QCOMPARE(captions(w), QStringList{"b.pas"});
        QVERIFY(app.close());
        QCOMPARE(app.prompts.takeAsked(), QStringList());
        QCOMPARE(readFileBytes(path), saved);
    }

    // Undone past the save point, the text differs from the file again: it is changed.
    void undoPastTheSaveIsAChange()
    {
        const DocumentsFolder docs;
        const QString path = docs.write("a.pas", "a");
        MainWindowFixture app;
        TmainForm &w = app.start({path});
        typeAtEnd(w, QStringLiteral("b"));
        w.menu().Zapisz1->trigger();
        QVERIFY(!w.documents().TabModified(0));
        w.edit()->ExecuteEditorCommand(EditorCommand::ecUndo);
        QVERIFY(w.documents().TabModified(0));
        app.prompts.answerQuestion(Answer::No);
        QVERIFY(app.close());
        QCOMPARE(app.prompts.takeAsked().size(), 1);
        QCOMPARE(readFileBytes(path), QByteArray("ab"));
    }
};

QTEST_MAIN(TestSaves)
#include "tst_saves.moc"
