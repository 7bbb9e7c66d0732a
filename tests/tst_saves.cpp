// SPDX-License-Identifier: GPL-3.0-or-later
// Saves that spoil nothing the user did not touch, through a real main window on real files: a
// code page 852 document keeps every character (its frames of box drawing among them) through
// opening, saving, parking and F9's copy; a save keeps undo, redo, caret and scroll; the changed
// mark and the questions on close and quit follow the text back to what was saved.
#include "documents/DocumentTexts.h"
#include "editor/Editor.h"
#include "editor/OutputPane.h"
#include "platform/Platform.h"
#include "tests/support/CommandKeys.h"
#include "tests/support/DocumentsFolder.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TabSetDriver.h"

#include <QProcess>
#include <QtTest>
#include <Qsci/qsciscintilla.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Another program's change: a line appended, the file's time a second later, as an editor that
// writes in place leaves it.
void changeOutside(const QString &path, const QByteArray &appended)
{
    writeFileBytes(path, readFileBytes(path) + appended);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(1), QFileDevice::FileModificationTime));
}

// The window activated again, as when the user comes back from another program.
void activateAgain(MainWindow &w)
{
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QEvent activation(QEvent::ActivationChange);
    QApplication::sendEvent(&w, &activation);
    QCoreApplication::processEvents();
}

} // namespace

class TestSaves : public QObject {
    Q_OBJECT
private slots:
    void codePage852FramesSaveByteForByte()
    {
        const DocumentsFolder docs;
        const QString path = docs.write("menu.pas", menu852);
        MainWindowFixture app;
        MainWindow &w = app.start({path});
        QCOMPARE(w.editor()->widget()->text(), menuShown);
        QCOMPARE(w.outputPane()->text(), QString());
        w.menu().saveAction->trigger();
        QCOMPARE(readFileBytes(path), menu852);
        QCOMPARE(w.outputPane()->text(), QString());
        // Typed: the frames stay, the typed letter is 852's.
        typeAtEnd(w, QStringLiteral(" { ą }"));
        w.menu().saveAction->trigger();
        QCOMPARE(readFileBytes(path), menu852 + " { \xA5 }");
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // Parked in its buffer and read back from it (memory keeps no tab not shown), the frames stay.
    void codePage852FramesSurviveParking()
    {
        const DocumentsFolder docs;
        const QString path = docs.write("menu.pas", menu852);
        MainWindowFixture app;
        MainWindow &w = app.start({path, docs.write("other.pas", "x")});
        app.setDocumentBudget(0);
        switchTab(w, 0, TabSwitch::Click);
        typeAtEnd(w, QStringLiteral("!"));
        switchTab(w, 1, TabSwitch::Click);
        QCOMPARE(readFileBytes(bufferPath(w, 0)), menu852 + "!");
        QVERIFY(!app.keepsDocument(0));
        switchTab(w, 0, TabSwitch::Click);
        QCOMPARE(w.editor()->widget()->text(), menuShown + "!");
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
        MainWindow &w = app.start({path});
        typeAtEnd(w, QStringLiteral("{ \u2013 }"));
        w.menu().compileAction->trigger();
        QVERIFY(commandsEnded());
        QVERIFY2(w.outputPane()->text().startsWith(QStringLiteral("Program został skompilowany poprawnie.")), qPrintable(w.outputPane()->text()));
        QCOMPARE(w.editor()->widget()->text(), menuShown + QStringLiteral("{ \u2013 }"));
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
        MainWindow &w = app.start({path});
        QsciScintilla *sci = w.editor()->widget();
        w.editor()->setCaretLine(150);
        typeInto(w, QStringLiteral("a;"));
        w.editor()->setCaretLine(160);
        typeInto(w, QStringLiteral("b;"));
        w.editor()->executeEditorCommand(EditorCommand::ecUndo);
        sci->setSelection(149, 2, 151, 4);
        sci->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 120UL);
        const QString text = sci->text();
        const int line = w.editor()->caretLine(), column = w.editor()->caretColumn(), selection = w.editor()->selectionLength();
        w.menu().saveAction->trigger();
        QCOMPARE(sci->text(), text);
        QCOMPARE(w.editor()->caretLine(), line);
        QCOMPARE(w.editor()->caretColumn(), column);
        QCOMPARE(w.editor()->selectionLength(), selection);
        QCOMPARE(sci->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 120L);
        QVERIFY(!w.documents().isTabModified(0));
        QVERIFY(sci->isRedoAvailable());
        w.editor()->executeEditorCommand(EditorCommand::ecRedo);
        QVERIFY(sci->text().contains("b;"));
        QVERIFY(w.documents().isTabModified(0));
        w.editor()->executeEditorCommand(EditorCommand::ecUndo);
        QVERIFY(!w.documents().isTabModified(0));
        w.editor()->executeEditorCommand(EditorCommand::ecUndo);
        QVERIFY(!sci->text().contains("a;"));
        QVERIFY(w.documents().isTabModified(0));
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
        MainWindow &w = app.start({path, docs.write("b.pas", "b")});
        switchTab(w, 0, TabSwitch::Click);
        if (savedFirst) {
            typeAtEnd(w, QStringLiteral(" { saved }"));
            w.menu().saveAction->trigger();
        }
        const QByteArray saved = readFileBytes(path);
        typeAtEnd(w, QStringLiteral(" x"));
        QCOMPARE(modifiedFlags(w), (QList<bool>{true, false}));
        QCOMPARE(changedMarks(w), (QList<bool>{true, false}));
        w.editor()->executeEditorCommand(EditorCommand::ecUndo);
        QCOMPARE(modifiedFlags(w), (QList<bool>{false, false}));
        QCOMPARE(changedMarks(w), (QList<bool>{false, false}));
        // Redone it is a change again, also after a tab switch.
        w.editor()->executeEditorCommand(EditorCommand::ecRedo);
        QCOMPARE(changedMarks(w), (QList<bool>{true, false}));
        switchTab(w, 1, TabSwitch::Click);
        switchTab(w, 0, TabSwitch::Click);
        w.editor()->executeEditorCommand(EditorCommand::ecUndo);
        QCOMPARE(changedMarks(w), (QList<bool>{false, false}));
        // Nothing to ask on closing and quitting.
        w.closeActiveTab();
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
        MainWindow &w = app.start({path});
        typeAtEnd(w, QStringLiteral("b"));
        w.menu().saveAction->trigger();
        QVERIFY(!w.documents().isTabModified(0));
        w.editor()->executeEditorCommand(EditorCommand::ecUndo);
        QVERIFY(w.documents().isTabModified(0));
        app.prompts.answerQuestion(Answer::No);
        QVERIFY(app.close());
        QCOMPARE(app.prompts.takeAsked().size(), 1);
        QCOMPARE(readFileBytes(path), QByteArray("ab"));
    }

    // Ctrl+S finds the file changed by another program and asks: Yes saves over it, No reads the
    // other version into the tab, Cancel saves nothing.
    void outsideChangeIsAskedOnSave_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("overwrite") << Answer::Yes;
        QTest::newRow("reload") << Answer::No;
        QTest::newRow("cancel") << Answer::Cancel;
    }
    void outsideChangeIsAskedOnSave()
    {
        QFETCH(Answer, answer);
        const DocumentsFolder docs;
        const QString path = docs.write("a.pas", "program a;");
        MainWindowFixture app;
        MainWindow &w = app.start({path});
        changeOutside(path, "\r\n{ from elsewhere }");
        typeAtEnd(w, QStringLiteral(" { mine }"));
        app.prompts.answerQuestion(answer);
        w.menu().saveAction->trigger();
        QCOMPARE(app.prompts.takeAsked(),
                 QStringList{"Plik „a.pas” zmienił inny program, odkąd go otwarto lub zapisano. Zapisać go mimo to?\n\n"
                             "Tak – zapisz tekst z karty (zmiany tamtego programu przepadną).\n"
                             "Nie – wczytaj do karty wersję z dysku (zmiany z karty przepadną).\n"
                             "Anuluj – nie zapisuj."});
        const QByteArray outside = "program a;\r\n{ from elsewhere }";
        switch (answer) {
        case Answer::Yes:
            QCOMPARE(readFileBytes(path), QByteArray("program a; { mine }"));
            QVERIFY(!w.documents().isTabModified(0));
            // Written by the tab now: the next save asks nothing.
            typeAtEnd(w, QStringLiteral("!"));
            w.menu().saveAction->trigger();
            QCOMPARE(app.prompts.takeAsked(), QStringList());
            break;
        case Answer::No:
            QCOMPARE(readFileBytes(path), outside);
            QCOMPARE(w.editor()->widget()->text(), QStringLiteral("program a;\n{ from elsewhere }"));
            QVERIFY(!w.documents().isTabModified(0));
            break;
        case Answer::Cancel:
            QCOMPARE(readFileBytes(path), outside);
            QCOMPARE(w.editor()->widget()->text(), QStringLiteral("program a; { mine }"));
            QVERIFY(w.documents().isTabModified(0));
            break;
        case Answer::NoForAll:
            QFAIL("not offered for a save");
        }
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // A new time with the same bytes (touch, a copy back) is no change: nothing is asked.
    void sameBytesAreNoChange()
    {
        const DocumentsFolder docs;
        const QString path = docs.write("a.pas", "program a;");
        MainWindowFixture app;
        MainWindow &w = app.start({path});
        changeOutside(path, "");
        activateAgain(w);
        typeAtEnd(w, QStringLiteral("!"));
        w.menu().saveAction->trigger();
        QCOMPARE(app.prompts.takeAsked(), QStringList());
        QCOMPARE(readFileBytes(path), QByteArray("program a;!"));
    }

    // Back in the window, each tab whose file another program changed is shown and asked about,
    // once: an unchanged tab whether to read it again, a changed one whether to lose its changes.
    void outsideChangeIsSaidOnActivation()
    {
        const DocumentsFolder docs;
        const QString a = docs.write("a.pas", "program a;"), b = docs.write("b.pas", "program b;");
        MainWindowFixture app;
        MainWindow &w = app.start({a, b, docs.write("c.pas", "c")});
        switchTab(w, 1, TabSwitch::Click);
        typeAtEnd(w, QStringLiteral(" { mine }"));
        switchTab(w, 2, TabSwitch::Click);
        changeOutside(a, " { a elsewhere }");
        changeOutside(b, " { b elsewhere }");
        app.prompts.answerQuestion(Answer::Yes);
        app.prompts.answerQuestion(Answer::No);
        activateAgain(w);
        QCOMPARE(app.prompts.takeAsked(),
                 (QStringList{"Plik „a.pas” zmienił inny program. Wczytać go ponownie?",
                              "Plik „b.pas” zmienił inny program, a karta ma niezapisane zmiany. "
                              "Wczytać plik ponownie? Zmiany z karty przepadną."}));
        QCOMPARE(w.tabs()->tabIndex(), 1);
        QCOMPARE(w.editor()->widget()->text(), QStringLiteral("program b; { mine }"));
        QCOMPARE(modifiedFlags(w), (QList<bool>{false, true, false}));
        switchTab(w, 0, TabSwitch::Click);
        QCOMPARE(w.editor()->widget()->text(), QStringLiteral("program a; { a elsewhere }"));
        // Told once; the save of the tab kept still asks.
        activateAgain(w);
        QCOMPARE(app.prompts.takeAsked(), QStringList());
        switchTab(w, 1, TabSwitch::Click);
        app.prompts.answerQuestion(Answer::Yes);
        w.menu().saveAction->trigger();
        QCOMPARE(app.prompts.takeAsked().size(), 1);
        QCOMPARE(readFileBytes(b), QByteArray("program b; { mine }"));
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // A student replaces the file by a link to someone else's file: the save refuses, says why in
    // the pane, and the file the link names stays as it was.
    void saveRefusesALinkSwappedIn()
    {
        const DocumentsFolder docs;
        const QString path = docs.write("zad.pas", "program zad;");
        const QString other = docs.write("secret.cfg", "secret");
        MainWindowFixture app;
        MainWindow &w = app.start({path});
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::link(other, path));
        typeAtEnd(w, QStringLiteral("!"));
        w.menu().saveAction->trigger();
        QCOMPARE(readFileBytes(other), QByteArray("secret"));
        QCOMPARE(w.outputPane()->text(), linkSwappedInNote(path));
        QCOMPARE(w.outputPane()->text(),
                 QStringLiteral("Nie zapisano pliku „zad.pas”: w jego miejscu stoi teraz dowiązanie symboliczne, którego "
                                "nie było przy otwarciu, więc zapis trafiłby do innego pliku. Zapisz go pod inną nazwą."));
        QVERIFY(w.documents().isTabModified(0));
        QCOMPARE(app.prompts.takeAsked(), QStringList());
        // A link that stood there at the opening is the user's own: saved through.
        const QString linked = docs.path("linked.pas");
        QVERIFY(QFile::link(docs.write("real.pas", "program real;"), linked));
        app.prompts.answerOpenDialog({linked});
        w.menu().openAction->trigger();
        typeAtEnd(w, QStringLiteral("!"));
        w.menu().saveAction->trigger();
        QCOMPARE(readFileBytes(docs.path("real.pas")), QByteArray("program real;!"));
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // A link that points at nothing is never followed to make its target.
    void saveRefusesADanglingLink()
    {
        const DocumentsFolder docs;
        const QString path = docs.path("x.pas");
        QVERIFY(QFile::link(docs.path("made.pas"), path));
        MainWindowFixture app;
        MainWindow &w = app.start();
        typeInto(w, QStringLiteral("program x;"));
        app.prompts.answerSaveDialog(path);
        w.menu().saveAsAction->trigger();
        QVERIFY(!QFileInfo::exists(docs.path("made.pas")));
        QCOMPARE(w.outputPane()->text(), danglingLinkNote(path));
        QCOMPARE(captions(w), QStringList{"Bez tytułu"});
        QVERIFY(w.documents().isTabModified(0));
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // In a folder anyone may write with the sticky bit (/tmp, a class's folder), a link that
    // another user made is not followed, as the kernel's rule for such links says.
    void saveRefusesAnotherUsersLinkInASharedFolder()
    {
        if (::geteuid() != 0)
            QSKIP("giving a link to another user needs root");
        const passwd *nobody = ::getpwnam("nobody");
        QVERIFY(nobody);
        const DocumentsFolder docs;
        const QString shared = docs.path("shared");
        QVERIFY(QDir().mkdir(shared));
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        const QString target = docs.write("root.cfg", "root's");
        const QString link = shared + "/zad.pas";
        QVERIFY(QFile::link(target, link));
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        QCOMPARE(Platform::linkRisk(link), Platform::LinkRisk::OtherUsersLink);
        MainWindowFixture app;
        MainWindow &w = app.start();
        typeInto(w, QStringLiteral("program x;"));
        app.prompts.answerSaveDialog(link);
        w.menu().saveAsAction->trigger();
        QCOMPARE(readFileBytes(target), QByteArray("root's"));
        QCOMPARE(w.outputPane()->text(),
                 QStringLiteral("Nie zapisano pliku „zad.pas”: to dowiązanie symboliczne innego użytkownika w folderze, do "
                                "którego każdy może pisać; mogło zostać podstawione. Zapisz go pod inną nazwą."));
        QVERIFY(w.documents().isTabModified(0));
        // The same link made by the folder's owner is followed.
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), 0, 0), 0);
        QCOMPARE(Platform::linkRisk(link), Platform::LinkRisk::None);
        app.prompts.answerSaveDialog(link);
        w.menu().saveAsAction->trigger();
        QCOMPARE(readFileBytes(target), QByteArray("program x;"));
        QVERIFY(app.prompts.errors().isEmpty());
    }
};

QTEST_MAIN(TestSaves)
#include "tst_saves.moc"
