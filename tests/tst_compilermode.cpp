// SPDX-License-Identifier: GPL-3.0-or-later
// "Opcje" → "Tryb kompilatora" with the real compiler kit: the mode F9 compiles in, a program's own
// {$mode} over it, config.cfg keeping it, and the hint that follows a program which only the Free
// Pascal mode compiles, with the check behind it leaving no file and giving way to the next compile.
#include "compiler/CompileFolders.h"
#include "editor/Editor.h"
#include "editor/OutputPane.h"
#include "tests/support/CommandKeys.h"
#include "documents/TabSet.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestFiles.h"
#include "workdir/WorkDirectory.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QMenu>
#include <QtTest>
#include <Qsci/qsciscintilla.h>

#include <memory>

namespace {

// Runs F9 compiles in a real main window and reads the output pane for what they report. init
// gives each data row a fresh window, and the test then puts text in the editor or opens a
// document and presses F9. When a Turbo Pascal mode compile fails, a second compile, the mode
// check, follows in the background and may add the hint below as line two. That is why the tests
// save the pane's text right after F9, wait on modeCheckEnded and only then compare. The strings
// and sources here are shared by several tests.
const QString hint = QStringLiteral("W trybie Free Pascal ten program się kompiluje (Opcje → Tryb kompilatora)");
const QString compiledUntitled = QStringLiteral(
    "Program został skompilowany poprawnie. Plik wykonywalny (exe) znajduje się w katalogu z kompilatorem.");
const QString compiledForDocument = QStringLiteral(
    "Program został skompilowany poprawnie. Plik wykonywalny (exe) znajduje się w katalogu z programem.");

// The undeclared x fails in either mode, so this source must never earn the hint.
const QByteArray wrongInBothModes = "program zly;\r\nbegin\r\n  writeln(x);\r\nend.";
// The first message for this text is at (2,22), just past the closing parenthesis in column 21.
// Tests further down wait for that exact position, so an edit to line two of the program has to be
// carried over to them.
const QByteArray emptyParentheses = "program pusty;\r\nprocedure Powitanie();\r\nbegin\r\n  writeln('Witaj');\r\nend;\r\n"
                                    "begin\r\n  Powitanie();\r\nend.";
// Result is the Object Pascal mode's: the Free Pascal and Turbo Pascal modes do not know it.
const QByteArray objectPascalResult = "program wynik;\r\nfunction Dwa: integer;\r\nbegin\r\n  Result := 2;\r\nend;\r\n"
                                      "begin\r\n  writeln(Dwa);\r\nend.";

// Merged channels put a run-time error's text into the result, so a program that breaks off shows
// up in the comparison. A program that does not start or runs past 30 seconds gives a marker text
// instead, which matches no expected output and carries the reason into the failure report.
QByteArray runToTheEnd(const QString &program)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {});
    if (!process.waitForFinished(30000))
        return "<did not end: " + process.errorString().toUtf8() + ">";
    return process.readAll();
}

// Every file under a folder, relative to it, with its bytes.
QMap<QString, QByteArray> filesUnder(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Without Hidden a leftover dot file would go unseen. Folders themselves are not listed, so an
    // empty one left behind does not show here, and the tests look for mode-check separately.
    for (QDirIterator at(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories); at.hasNext();) {
        const QString path = at.next();
        // The map sorts by relative path, so two snapshots compare equal whatever order the
        // iterator walked in.
        files.insert(QDir(folder).relativeFilePath(path), readFileBytes(path));
    }
    return files;
}

} // namespace

// The tests share no state between rows: the window, its folders and the documents folder are all
// rebuilt in init.
class TestCompilerMode : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every data row, not just once per test function. The window is
    // already started when a test body begins, so a test that needs a config.cfg at start has to
    // build its own fixture.
    void init()
    {
        m_app = std::make_unique<MainWindowFixture>();
        m_window = &m_app->start();
        m_documents = std::make_unique<QTemporaryDir>();
        QVERIFY(m_documents->isValid());
    }
    // Runs after failed rows too. It waits for the check before the window goes away, and an error
    // prompt that a test did not expect fails the row here. After the reset m_window points to
    // nothing valid until the next init.
    void cleanup()
    {
        QVERIFY(m_app->modeCheckEnded());
        QCOMPARE(m_app->prompts.takeErrors(), QStringList());
        m_app.reset();
    }

    // The kinds of modern code that the Turbo Pascal mode rejects: the first message keeps the
    // caret and the red line, the hint comes under it, and in the Free Pascal mode the text
    // compiles and does what it says.
    void modernCodeCompilesInTheFreePascalMode_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column"); // the compiler's column plus 1
        QTest::addColumn<QByteArray>("prints");
        // Traced: in "procedure Powitanie();" the closing parenthesis is column 21 and the message
        // says 22, so the caret is expected at 23.
        QTest::newRow("an empty () in a procedure's header") << emptyParentheses << 2 << 23 << QByteArray("Witaj\n");
        QTest::newRow("an empty () in a function's header")
            << QByteArray("program los;\r\nfunction Siedem(): integer;\r\nbegin\r\n  Siedem := 7;\r\nend;\r\n"
                          "begin\r\n  writeln(Siedem());\r\nend.")
            << 2 << 19 << QByteArray("7\n");
        QTest::newRow("an initialised variable")
            << QByteArray("program zmienne;\r\nvar\r\n  licznik: integer = 5;\r\nbegin\r\n  writeln(licznik);\r\nend.")
            << 3 << 21 << QByteArray("5\n");
        QTest::newRow("an initialised variable of a procedure")
            << QByteArray("program lokalne;\r\nprocedure Licz;\r\nvar suma: integer = 10;\r\nbegin\r\n  writeln(suma);\r\n"
                          "end;\r\nbegin\r\n  Licz;\r\nend.")
            << 3 << 20 << QByteArray("10\n");
        // The message points at the opening parenthesis, column 15 of line two, where the reused
        // name has already been read.
        QTest::newRow("the program's name reused for a procedure")
            << QByteArray("program Suma;\r\nprocedure Suma(a, b: integer);\r\nbegin\r\n  writeln(a + b);\r\nend;\r\n"
                          "begin\r\n  Suma(2, 3);\r\nend.")
            << 2 << 16 << QByteArray("5\n");
        QTest::newRow("a function's result allocated and dereferenced")
            << QByteArray("program lista;\r\ntype\r\n  PWezel = ^TWezel;\r\n  TWezel = record\r\n    wartosc: integer;\r\n"
                          "  end;\r\nfunction Nowy(w: integer): PWezel;\r\nbegin\r\n  new(Nowy);\r\n  Nowy^.wartosc := w;\r\n"
                          "end;\r\nvar p: PWezel;\r\nbegin\r\n  p := Nowy(4);\r\n  writeln(p^.wartosc);\r\n  dispose(p);\r\nend.")
            << 9 << 12 << QByteArray("4\n");
        QTest::newRow("assignment between array types declared apart")
            << QByteArray("program tablice;\r\ntype\r\n  TTablica = array[1..3] of integer;\r\n"
                          "  TKopia = array[1..3] of integer;\r\nvar\r\n  a: TTablica;\r\n  b: TKopia;\r\n  i: integer;\r\n"
                          "begin\r\n  for i := 1 to 3 do a[i] := i;\r\n  b := a;\r\n  writeln(b[2]);\r\nend.")
            << 11 << 9 << QByteArray("2\n");
    }
    void modernCodeCompilesInTheFreePascalMode()
    {
        QFETCH(QByteArray, source);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QByteArray, prints);
        MainWindow &w = *m_window;
        // The check follows only failures in the Turbo Pascal mode, so the rows would prove
        // nothing if a fresh start had another mode chosen.
        QVERIFY(w.menu().turboPascalModeAction->isChecked());
        // Taken before the first compile, so the later comparison covers both the failed compile
        // and the check. Only names are compared, and contents may change.
        const QStringList workFiles = filesUnder(m_app->work().path()).keys();
        w.editor()->setEditorText(source);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        // The hint must not be in this text yet: it is inserted into the expected lines below, and
        // one already present would be counted twice and fail the comparison.
        const QString messages = w.outputPane()->text();
        // An unsaved text goes by "Bez tytułu" in place of a file name. The caret column less one
        // gives the compiler's: 23 in the first row becomes (2,22).
        QVERIFY2(messages.startsWith(QStringLiteral("Bez tytułu(%1,%2) ").arg(line).arg(column - 1)), qPrintable(messages));

        QVERIFY(m_app->modeCheckEnded());
        QStringList expected = messages.split(QLatin1Char('\n'));
        // Index 1 is directly under the first message, and the compiler's remaining lines must
        // follow unchanged.
        expected.insert(1, hint);
        QCOMPARE(w.outputPane()->text().split(QLatin1Char('\n')), expected);
        // Checked after the hint has arrived, so this also shows that adding it moves neither the
        // caret nor the red line.
        QCOMPARE(w.editor()->caretLine(), line);
        QCOMPARE(w.editor()->caretColumn(), column);
        QVERIFY(w.isErrorLineShown());
        QCOMPARE(w.editor()->activeLineColor(), clRed);
        // The check made no program, nor a link script, and its folder is gone.
        QVERIFY(!m_app->folder.exists("bez_tytulu"));
        QVERIFY(!QFileInfo::exists(m_app->work().filePath("mode-check")));
        QCOMPARE(filesUnder(m_app->work().path()).keys(), workFiles);

        // The text stays as it is and only the mode changes, so the success that follows is due to
        // the mode alone.
        w.menu().freePascalModeAction->trigger();
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QCOMPARE(w.outputPane()->text(), compiledUntitled);
        // The program is found under the same name whose absence was tested above, which shows
        // that the earlier test looked in the right place.
        QCOMPARE(runToTheEnd(m_app->folder.filePath("bez_tytulu")), prints);
    }

    // No hint where the Free Pascal mode fails too: a program wrong in either mode, and one that
    // names the Turbo Pascal mode itself, which the check's mode does not override.
    void noHintWhereTheFreePascalModeFailsToo_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::newRow("wrong in both modes") << wrongInBothModes;
        // The directive is put in front of a text that does compile in the Free Pascal mode, so
        // the missing hint can only come from the directive.
        QTest::newRow("the program's own {$mode tp}") << "{$mode tp}\r\n" + emptyParentheses;
    }
    void noHintWhereTheFreePascalModeFailsToo()
    {
        QFETCH(QByteArray, source);
        MainWindow &w = *m_window;
        w.editor()->setEditorText(source);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        const QString messages = w.outputPane()->text();
        QVERIFY2(messages.startsWith(QStringLiteral("Bez tytułu(")), qPrintable(messages));
        QVERIFY(m_app->modeCheckEnded());
        // The whole text is compared, so the check may add neither the hint nor messages of its
        // own.
        QCOMPARE(w.outputPane()->text(), messages);
        QVERIFY(!QFileInfo::exists(m_app->work().filePath("mode-check")));
    }

    // The option's mode is the compile's unless the program names its own; only the Turbo
    // Pascal mode's failures are checked.
    void programsOwnModeWinsOverTheOption_data()
    {
        QTest::addColumn<QString>("mode"); // the menu item's object name
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<bool>("compiles");
        QTest::newRow("Turbo Pascal, the program's {$mode objfpc}")
            << "TurboPascal1" << "{$mode objfpc}\r\n" + objectPascalResult << true;
        QTest::newRow("Object Pascal") << "ObjectPascal1" << objectPascalResult << true;
        QTest::newRow("Free Pascal, which lacks Result") << "FreePascal1" << objectPascalResult << false;
        QTest::newRow("Object Pascal, the program's {$mode fpc}")
            << "ObjectPascal1" << "{$mode fpc}\r\n" + objectPascalResult << false;
        // Without its directive this text compiles in the Free Pascal mode, so the failure shows
        // that the directive won over the menu.
        QTest::newRow("Free Pascal, the program's {$mode tp}")
            << "FreePascal1" << "{$mode tp}\r\n" + emptyParentheses << false;
    }
    void programsOwnModeWinsOverTheOption()
    {
        QFETCH(QString, mode);
        QFETCH(QByteArray, source);
        QFETCH(bool, compiles);
        MainWindow &w = *m_window;
        // The mode column has to match an action's object name exactly: findChild returns null for
        // an unknown name and the call would crash the test.
        w.findChild<QAction *>(mode)->trigger();
        w.editor()->setEditorText(source);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        const QString messages = w.outputPane()->text();
        if (compiles) {
            QCOMPARE(messages, compiledUntitled);
            // The rows that compile all use the program whose function returns 2, so one expected
            // output serves them.
            QCOMPARE(runToTheEnd(m_app->folder.filePath("bez_tytulu")), QByteArray("2\n"));
        } else {
            QVERIFY2(messages.startsWith(QStringLiteral("Bez tytułu(")), qPrintable(messages));
        }
        // Rows that fail get no hint either, since the mode chosen in the menu is not Turbo Pascal
        // in any of them.
        QVERIFY(m_app->modeCheckEnded());
        QCOMPARE(w.outputPane()->text(), messages);
    }

    // config.cfg's CompilerMode section gives the checked item at start; choosing the mode it
    // holds writes nothing.
    void storedModeIsShown_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("checked");
        // Empty bytes stand for no config.cfg at all: the test writes the file only when there is
        // something to put in it.
        QTest::newRow("none") << QByteArray() << "TurboPascal1";
        QTest::newRow("fpc") << QByteArray("[CompilerMode]\r\nMode=fpc\r\n") << "FreePascal1";
        QTest::newRow("in capitals") << QByteArray("[CompilerMode]\r\nMode=OBJFPC\r\n") << "ObjectPascal1";
        QTest::newRow("tp beside other settings")
            << QByteArray("[Compiler]\r\nPolishMessages=0\r\n[CompilerMode]\r\nMode=tp\r\n") << "TurboPascal1";
        // An unknown mode shows as Turbo Pascal, and the test below also expects the stored
        // "delphi" to survive a click on that item.
        QTest::newRow("a mode it has no item for") << QByteArray("[CompilerMode]\r\nMode=delphi\r\n") << "TurboPascal1";
    }
    void storedModeIsShown()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, checked);
        // The file has to be in place before start, so the window that init started is dropped.
        // Resetting first matters: a plain assignment would build the new fixture while the old
        // one still lived.
        m_app.reset();
        m_app = std::make_unique<MainWindowFixture>();
        if (!config.isEmpty())
            m_app->folder.writeFile("config.cfg", config);
        MainWindow &w = m_app->start();
        // Compares every item, so a second checked mode fails as surely as a missing one.
        for (QAction *item : w.menu().compilerModeMenu->actions())
            QCOMPARE(item->isChecked(), item->objectName() == checked);
        w.findChild<QAction *>(checked)->trigger();
        // With no file before, none may appear. With one, the bytes must stay as they were, so
        // "OBJFPC" keeps its capitals.
        QCOMPARE(m_app->folder.exists("config.cfg"), !config.isEmpty());
        if (!config.isEmpty())
            QCOMPARE(m_app->folder.readFile("config.cfg"), config);
    }

    // The mode chosen is the next start's too, and its compiles are in that mode.
    void modeSurvivesARestart()
    {
        m_window->menu().objectPascalModeAction->trigger();
        QCOMPARE(m_app->folder.readFile("config.cfg"), QByteArray("[CompilerMode]\r\nMode=objfpc\r\n"));
        // The new fixture starts with its own folder, so the saved bytes are carried over by hand
        // to stand for a restart.
        const QByteArray config = m_app->folder.readFile("config.cfg");
        m_app.reset();
        m_app = std::make_unique<MainWindowFixture>();
        m_app->folder.writeFile("config.cfg", config);
        MainWindow &w = m_app->start();
        QVERIFY(w.menu().objectPascalModeAction->isChecked());
        // This program needs Result, so its success proves that the stored mode reaches the
        // compiler and not just the check mark.
        w.editor()->setEditorText(objectPascalResult);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QCOMPARE(w.outputPane()->text(), compiledUntitled);
    }

    // The hint belongs to the messages it follows: once the pane shows anything else, none comes.
    void noHintOnceThePaneChanged()
    {
        MainWindow &w = *m_window;
        w.editor()->setEditorText(emptyParentheses);
        // A bare key click, because the test has to step in as soon as the first message shows,
        // while the check may still run. The wait below is bounded at four minutes.
        QTest::keyClick(w.editor()->widget(), Qt::Key_F9);
        QVERIFY(QTest::qWaitFor([&] { return w.outputPane()->firstLine().startsWith(QStringLiteral("Bez tytułu(2,22)")); }, 240000));
        w.menu().outputPaneClear->trigger();
        QVERIFY(m_app->modeCheckEnded());
        // Still empty after the check has ended, although this source would otherwise earn the
        // hint.
        QCOMPARE(w.outputPane()->text(), QString());
        QVERIFY(commandsEnded());
    }

    // The next compile and Przerwij drop a check that runs: it says nothing and leaves no file.
    void nextCompileOrStopDropsTheCheck_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("Przerwij") << "Ctrl+F2";
        QTest::newRow("F9 on a program wrong in both modes") << "F9 wrong";
        QTest::newRow("F9 on the same text") << "F9 same";
    }
    void nextCompileOrStopDropsTheCheck()
    {
        QFETCH(QString, then);
        MainWindow &w = *m_window;
        QWidget *editor = w.editor()->widget();
        w.editor()->setEditorText(emptyParentheses);
        QTest::keyClick(editor, Qt::Key_F9);
        QVERIFY(QTest::qWaitFor([&] { return w.outputPane()->firstLine().startsWith(QStringLiteral("Bez tytułu(2,22)")); }, 240000));
        QVERIFY(commandsEnded());
        // A precondition for all rows: if the check had already ended there would be nothing to
        // drop, and the test would pass without testing anything.
        QVERIFY(!m_app->modeCheckEnded(0));
        if (then == "Ctrl+F2") {
            const QString messages = w.outputPane()->text();
            QTest::keyClick(editor, Qt::Key_F2, Qt::ControlModifier);
            // Zero gives the check no time to wind down, so the key press itself must have ended
            // it and removed its folder.
            QVERIFY(m_app->modeCheckEnded(0));
            QVERIFY(!QFileInfo::exists(m_app->work().filePath("mode-check")));
            // Half a second of running events gives a late hint the chance to show up before the
            // text is compared.
            QTest::qWait(500);
            QCOMPARE(w.outputPane()->text(), messages);
            return;
        }
        if (then == "F9 wrong")
            w.editor()->setEditorText(wrongInBothModes);
        QVERIFY(pressAndFinish(editor, Qt::Key_F9));
        QVERIFY(m_app->modeCheckEnded());
        // For the same text the dropped check stays silent and the new one speaks, giving one
        // hint, where two would mean that the first got through. The program wrong in both modes
        // gives none.
        QCOMPARE(w.outputPane()->text().count(hint), then == "F9 same" ? 1 : 0);
        QVERIFY(!QFileInfo::exists(m_app->work().filePath("mode-check")));
    }

    // A document with a unit beside it: the check compiles both in the Free Pascal mode in a
    // folder of its own, leaving the document's folder and the real compile's units as they were.
    void checkLeavesTheFoldersAsTheyWere()
    {
        MainWindow &w = *m_window;
        const QString folder = m_documents->path();
        writeFileBytes(folder + "/mojmodul.pas",
                       "unit mojmodul;\r\ninterface\r\nfunction Podwoj(x: integer): integer;\r\nimplementation\r\n"
                       "function Podwoj(x: integer): integer;\r\nbegin\r\n  Podwoj := 2 * x;\r\nend;\r\nend.");
        const QString program = folder + "/zadanie.pas";
        writeFileBytes(program, "program zadanie;\r\nuses mojmodul;\r\nprocedure Pisz();\r\nbegin\r\n  writeln(Podwoj(21));\r\n"
                                "end;\r\nbegin\r\n  Pisz;\r\nend.");
        MainWindowFixture::tabSet(w).openInNewTab(program);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QVERIFY2(w.outputPane()->firstLine().startsWith(QStringLiteral("zadanie.pas(3,17) ")), qPrintable(w.outputPane()->text()));
        const QString units = unitOutputFolder(m_app->work(), folder);
        // Bytes are kept as well as names, because a check that wrote its Free Pascal units here
        // would replace files of the same name.
        const QMap<QString, QByteArray> compiledUnits = filesUnder(units);
        QVERIFY(compiledUnits.contains("mojmodul.ppu"));
        const QMap<QString, QByteArray> documentFiles = filesUnder(folder);
        QCOMPARE(documentFiles.keys(), QStringList({"mojmodul.pas", "zadanie.pas"}));

        QVERIFY(m_app->modeCheckEnded());
        // value returns an empty string when the pane has only one line, so a missing hint fails
        // the comparison instead of reading out of range.
        QCOMPARE(w.outputPane()->text().split(QLatin1Char('\n')).value(1), hint);
        QCOMPARE(filesUnder(folder), documentFiles);
        QCOMPARE(filesUnder(units), compiledUnits);
        QVERIFY(!QFileInfo::exists(m_app->work().filePath("mode-check")));
        // The document's own folder must be the only one under units, so the check may not leave
        // one of its own there.
        QCOMPARE(QDir(m_app->work().filePath("units")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList({QFileInfo(units).fileName()}));

        w.menu().freePascalModeAction->trigger();
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QCOMPARE(w.outputPane()->text(), compiledForDocument);
        QCOMPARE(runToTheEnd(folder + "/zadanie"), QByteArray("42\n"));
        // The unit's files still hold the bytes from the first compile. The document's folder is
        // not compared again, since the program now stands in it.
        QCOMPARE(filesUnder(units), compiledUnits);
    }

    // F9 on a unit that only the Free Pascal mode compiles gets the hint too.
    void unitGetsTheHint()
    {
        MainWindow &w = *m_window;
        w.editor()->setEditorText("unit nowy;\r\ninterface\r\nprocedure Pisz();\r\nimplementation\r\nprocedure Pisz();\r\n"
                                  "begin\r\n  writeln(1);\r\nend;\r\nend.");
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QVERIFY2(w.outputPane()->firstLine().startsWith(QStringLiteral("Bez tytułu(3,17) ")), qPrintable(w.outputPane()->text()));
        QVERIFY(m_app->modeCheckEnded());
        QCOMPARE(w.outputPane()->text().split(QLatin1Char('\n')).value(1), hint);
        w.menu().freePascalModeAction->trigger();
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        // A unit has its own success text with its name in it, and there is no program to run.
        QCOMPARE(w.outputPane()->text(), QStringLiteral("Moduł nowy został skompilowany poprawnie."));
    }

private:
    std::unique_ptr<MainWindowFixture> m_app;
    // Not owned: it points at the window that m_app started and is valid only as long as that
    // fixture is.
    MainWindow *m_window = nullptr;
    // Kept apart from the fixture's folders, so a test can tell what a compile writes beside a
    // document from what it writes elsewhere.
    std::unique_ptr<QTemporaryDir> m_documents;
};

QTEST_MAIN(TestCompilerMode)
#include "tst_compilermode.moc"
