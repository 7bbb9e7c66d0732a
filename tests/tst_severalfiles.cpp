// SPDX-License-Identifier: GPL-3.0-or-later
// Programs of several files, compiled with the real kit in the real window: a unit and an include
// file beside the document are found, what they compile to stays in the work directory, a change
// on disk or in another tab is seen by the next F9, and a message or a runtime error about such a
// file opens it at its line.
#include "compiler/ProgramLauncher.h"
#include "debugger/DebugSession.h"
#include "editor/Editor.h"
#include "editor/OutputPane.h"
#include "editor/TabStrip.h"
#include "terminal/RunReport.h"
#include "tests/support/CommandKeys.h"
#include "tests/support/DocumentsFolder.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TabSetDriver.h"
#include "tests/support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <Qsci/qsciscintilla.h>

namespace {

const QByteArray program = "program prog;\r\nuses mojmodul;\r\nbegin\r\n  writeln(dwa);\r\n  {$I stale.inc}\r\nend.";
QByteArray unitReturning(const QByteArray &value)
{
    return "unit mojmodul;\r\ninterface\r\nfunction dwa: integer;\r\nimplementation\r\nfunction dwa: integer;\r\n"
           "begin\r\n  dwa := " + value + ";\r\nend;\r\nend.";
}
const QByteArray include = "writeln('z pliku');";
// One line from dwa and one from the include file, so a run that matches shows that both were
// found. The line ends are bare \n, as the compiled program prints them, although the sources use
// \r\n.
const QByteArray ranWith2 = "2\nz pliku\n";

// Runs each started program to its end at once, as a terminal would, and keeps what it printed;
// a report asked for is kept for the test to write.
class RunningLauncher : public ProgramLauncher {
public:
    // Blocks until the program ends, so a test can read outputs as soon as the key press returns.
    // The start is reported as successful whatever happened: a program that fails to start or runs
    // past 30 seconds shows up just as the text "<did not end>", which matches no expected output.
    ProgramStart start(const QString &program, const QString &workingDirectory, const QString &) override
    {
        QProcess process;
        // Runtime error text may come on the error channel; merged, it lies in the same bytes as
        // the program's own output, where runtimeErrorInAUnitOpensIt() looks for it.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(workingDirectory);
        process.start(program, {});
        outputs << (process.waitForFinished(30000) ? process.readAll() : QByteArray("<did not end>"));
        return {true, {}};
    }
    // Nothing is written to the report file here. The path is noted before the run, and the run
    // then goes through start(), so while programs are started this way reportFiles and outputs
    // share their indexes.
    ProgramStart startReporting(const QString &program, const QString &workingDirectory, const QString &title,
                                const QString &reportFile) override
    {
        reportFiles << reportFile;
        return start(program, workingDirectory, title);
    }
    QList<QByteArray> outputs;
    QStringList reportFiles;
};

// Hidden entries and folders are listed too, so a compile that left a dot file or a subfolder
// beside the program would be noticed. Sorting by name lets the tests compare with a fixed list. A
// folder that does not exist gives an empty list, the same as an empty one.
QStringList filesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A file's modification time moved on, so that no compiler takes it for the one it compiled.
void touchLater(const QString &path, int seconds)
{
    // The file has to be open for its time to be set, and ReadWrite opens it without cutting its
    // content. A failed QVERIFY here returns from this helper alone; the test that called it is
    // marked as failed but runs on.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
}

// The unit's value on line 7 ("  dwa := 2;") typed over, as the user would.
void retype(MainWindow &w, const QString &before, const QString &after)
{
    w.editor()->widget()->setSelection(6, 9, 6, 9 + int(before.size()));
    // Checked before typing: if an earlier step left another value, the new text would replace the
    // wrong characters and the later output would mislead.
    QCOMPARE(w.editor()->widget()->selectedText(), before);
    typeInto(w, after);
}

} // namespace

// Each test gets its own window, launcher and documents folder from init(), so tabs, outputs and
// compiled units do not carry over from one to the next. Tests that need another folder make a
// local DocumentsFolder and leave the common one alone.
class TestSeveralFiles : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and before every data row. The window is
    // started first, since the launcher is handed to it, and the three files are written before a
    // test opens or compiles anything.
    void init()
    {
        m_app = std::make_unique<MainWindowFixture>();
        m_window = &m_app->start();
        auto launcher = std::make_unique<RunningLauncher>();
        // The plain pointer is taken before the move, because the unique_ptr is empty afterwards.
        // It is how the tests read outputs and reportFiles while the window holds the launcher.
        m_launcher = launcher.get();
        m_window->setProgramLauncher(std::move(launcher));
        m_documents = std::make_unique<DocumentsFolder>();
        m_program = m_documents->write("prog.pas", program);
        m_unit = m_documents->write("mojmodul.pas", unitReturning("2"));
        m_documents->write("stale.inc", include);
    }
    // Runs after every test and data row. A test that brought up an error box it did not take
    // fails here, even if its own checks passed. The window goes before the documents folder,
    // which stays until the next init() replaces it.
    void cleanup()
    {
        QCOMPARE(m_app->prompts.takeErrors(), QStringList());
        m_app.reset();
    }

    void unitAndIncludeFileCompileAndRunLeavingTheFolderClean()
    {
        MainWindow &w = *m_window;
        w.openFileInNewTab(m_program);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QCOMPARE(w.outputPane()->text(), QStringLiteral("Program został skompilowany poprawnie. Plik wykonywalny (exe) "
                                                "znajduje się w katalogu z programem."));
        // The executable "prog" is the one addition: no object file, compiled unit or copied
        // source may appear beside the program.
        QCOMPARE(filesOf(m_documents->path()), (QStringList{"mojmodul.pas", "prog", "prog.pas", "stale.inc"}));
        // Started by the test itself and not through the launcher, which shows that the file left
        // in the folder is complete and runs on its own.
        QProcess run;
        run.start(m_documents->path("prog"), {});
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.readAll(), ranWith2);

        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        QCOMPARE(w.outputPane()->text(), QStringLiteral("Program został skompilowany poprawnie."));
        // A single entry, though two compiles were made: plain F9 started nothing, and Ctrl+F9 ran
        // the program once.
        QCOMPARE(m_launcher->outputs, QList<QByteArray>{ranWith2});
        QCOMPARE(filesOf(m_documents->path()), (QStringList{"mojmodul.pas", "prog", "prog.pas", "stale.inc"}));
        // The unit's compiled files lie in the work directory.
        QDir units(w.work().filePath("units"));
        QStringList compiled;
        // Every subfolder of units is gathered into one list, so a second compiled copy in another
        // subfolder would make the list longer and fail the comparison. The name filter lets other
        // files lie there.
        for (const QString &folder : units.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            compiled << QDir(units.filePath(folder)).entryList({"mojmodul.*"}, QDir::Files, QDir::Name);
        QCOMPARE(compiled, (QStringList{"mojmodul.o", "mojmodul.ppu"}));
    }

    // F9 on a unit compiles it where a program's units go, and says so; nothing lands beside it,
    // and the program that uses it runs with it.
    void f9OnAUnitCompilesIt()
    {
        MainWindow &w = *m_window;
        w.openFileInNewTab(m_unit);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QCOMPARE(w.outputPane()->text(), QStringLiteral("Moduł mojmodul został skompilowany poprawnie."));
        // No "prog" here, unlike after F9 on the program: a unit gives no executable, and its
        // compiled files stay out of the folder.
        QCOMPARE(filesOf(m_documents->path()), (QStringList{"mojmodul.pas", "prog.pas", "stale.inc"}));
        QDir units(w.work().filePath("units"));
        QStringList compiled;
        // No name filter this time: after compiling the unit alone, these two files must be the
        // whole content of the units subfolders.
        for (const QString &folder : units.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            compiled << QDir(units.filePath(folder)).entryList(QDir::Files, QDir::Name);
        QCOMPARE(compiled, (QStringList{"mojmodul.o", "mojmodul.ppu"}));
        // The folder "unit" in the work directory must be empty or absent after the compile;
        // filesOf() gives the same empty list for both.
        QCOMPARE(filesOf(w.work().filePath("unit")), QStringList());

        w.openFileInNewTab(m_program);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        QCOMPARE(m_launcher->outputs, QList<QByteArray>{ranWith2});
    }

    // A unit whose file is named otherwise than the unit: compiled all the same, its errors named
    // by its file and placed as a program's are, also by a double click.
    void unitErrorsNameItsOwnFile()
    {
        MainWindow &w = *m_window;
        // The text still says "unit mojmodul", and init() has put a mojmodul.pas with a correct
        // unit in the same folder. A message naming that file would send the user to the wrong
        // one.
        const QString document = m_documents->write("Modul.pas", unitReturning("trzy"));
        w.openFileInNewTab(document);
        const int tabs = w.tabs()->count();
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QVERIFY2(w.outputPane()->firstLine().startsWith(QStringLiteral("Modul.pas(7,10) Błąd: ")), qPrintable(w.outputPane()->text()));
        // Three names could leak through: the work directory's name for a program's source, the
        // file name made from the unit's name, and the work directory's own path.
        QVERIFY2(!w.outputPane()->text().contains("source.pas") && !w.outputPane()->text().contains("mojmodul.pas")
                     && !w.outputPane()->text().contains(w.work().path()),
                 qPrintable(w.outputPane()->text()));
        QCOMPARE(w.editor()->caretLine(), 7);
        // The caret's column reads one more than the message's: 11 for the 10 in (7,10). The other
        // tests that check a column expect the same step.
        QCOMPARE(w.editor()->caretColumn(), 11);
        QVERIFY(w.isErrorLineShown());
        // Moved away first, so that the double click has to bring the caret back; otherwise the
        // next check would pass with nothing done.
        w.editor()->setCaretLine(1);
        emit w.outputPane()->lineDoubleClicked(w.outputPane()->firstLine());
        QCOMPARE(w.editor()->caretLine(), 7);
        // The message is about the document already in front, so the double click must not open it
        // a second time.
        QCOMPARE(w.tabs()->count(), tabs);
    }

    // A program's messages name it and the real files, never the work directory.
    void messagesNameTheStudentsFiles()
    {
        MainWindow &w = *m_window;
        writeFileBytes(m_program, "program prog;\r\nuses mojmodul;\r\nbegin\r\n  writeln(trzy);\r\nend.");
        w.openFileInNewTab(m_program);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        const QString text = w.outputPane()->text();
        QVERIFY2(w.outputPane()->firstLine().startsWith(QStringLiteral("prog.pas(4,11) Błąd: ")), qPrintable(text));
        QVERIFY2(!text.contains("source.pas") && !text.contains(w.work().path()), qPrintable(text));
        QCOMPARE(w.editor()->caretLine(), 4);
        w.editor()->setCaretLine(1);
        emit w.outputPane()->lineDoubleClicked(w.outputPane()->firstLine());
        QCOMPARE(w.editor()->caretLine(), 4);
        QCOMPARE(w.editor()->activeLineColor(), clRed);
    }

    // Ctrl+F9 and F8 on a unit start nothing and name the open programs that use it.
    void runningAUnitNamesItsPrograms()
    {
        MainWindow &w = *m_window;
        // This program uses only crt, so it must be left out of the list. The next one has the
        // unit second in its uses clause and in other letter case, and must still be found, as
        // Pascal names ignore case.
        const QString other = m_documents->write("inny.pas", "program inny;\r\nuses crt;\r\nbegin\r\nend.");
        const QString second = m_documents->write("drugi.pas", "program drugi;\r\nuses crt, MojModul;\r\nbegin\r\nend.");
        w.openFileInNewTab(m_unit);
        const QString alone = QStringLiteral("Moduł mojmodul nie jest programem i nie uruchamia się sam: uruchamia się "
                                             "program, który go używa (uses mojmodul).\n");
        // At this point no program using the unit is open, which gives the second sentence its
        // "none" form. That prog.pas lies in the same folder does not count: open tabs are what is
        // searched.
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        QCOMPARE(w.outputPane()->text(), alone + QStringLiteral("Żaden otwarty program nie używa modułu mojmodul."));
        const int tabs = w.tabs()->count();
        w.openDroppedFiles({m_program, other, second, m_unit});
        // Four files are dropped but three tabs added, because the unit is open already. Dropped
        // last, it is also the tab in front, so the next key press is about the unit.
        QCOMPARE(w.tabs()->count(), tabs + 3);
        const QString named = alone + QStringLiteral("Otwarte programy, które go używają: prog.pas, drugi.pas.");
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        QCOMPARE(w.outputPane()->text(), named);
        // Ctrl+F9 and F8 give the same text. Without clearing the pane, the check after F8 would
        // pass on what Ctrl+F9 had left.
        w.outputPane()->clear();
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F8));
        QCOMPARE(w.outputPane()->text(), named);
        // Besides the messages, no trace of a start may be left: no debug session, no launched
        // program and no run-* entry in the work directory.
        QVERIFY(!w.debugSession().isActive());
        QCOMPARE(m_launcher->outputs, QList<QByteArray>{});
        QCOMPARE(QDir(w.work().path()).entryList({"run-*"}), QStringList());
    }

    // Another user's crt.pas or vornikturbo.pas beside a program in a shared folder never runs
    // inside it: the kit's units come first, and the pane names each such file.
    void kitUnitsComeBeforeTheFolder()
    {
        MainWindow &w = *m_window;
        DocumentsFolder shared;
        const QString document = shared.write("zad.pas", "program zad;\r\nuses crt;\r\nbegin\r\n  writeln('ok')\r\nend.");
        // Each unit prints from its initialization part, which runs before the program's first
        // statement. Were the crt.pas from the folder used, the output would begin with "obcy crt"
        // instead of being just "ok".
        for (const char *unit : {"crt", "vornikturbo"})
            shared.write(QString::fromLatin1(unit) + ".pas", "unit " + QByteArray(unit)
                                                             + ";\r\ninterface\r\nimplementation\r\nbegin\r\n"
                                                               "  writeln('obcy ', '"
                                                             + unit + "')\r\nend.");
        w.openFileInNewTab(document);
        // Both files are named, though the program's uses clause mentions crt alone. The notes
        // follow the success message after F9 and after Ctrl+F9 alike.
        const QString notes = QStringLiteral(
            "\nPlik crt.pas obok programu ma nazwę modułu kompilatora: program używa modułu kompilatora, nie tego pliku."
            "\nPlik vornikturbo.pas obok programu ma nazwę modułu kompilatora: program używa modułu kompilatora, nie "
            "tego pliku.");
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QCOMPARE(w.outputPane()->text(), QStringLiteral("Program został skompilowany poprawnie. Plik wykonywalny (exe) "
                                                "znajduje się w katalogu z programem.")
                                       + notes);
        QProcess run;
        run.start(shared.path("zad"), {});
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.readAll(), QByteArray("ok\n"));
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        QCOMPARE(w.outputPane()->text(), QStringLiteral("Program został skompilowany poprawnie.") + notes);
        QCOMPARE(m_launcher->outputs, QList<QByteArray>{"ok\n"});
    }

    // Quotes, spaces, $(x) and a letter outside ASCII are what a command line, a configuration
    // file or a macro expansion can split or replace. The folder must reach the compiler whole for
    // its unit and include file to be found.
    void folderWithAwkwardNameIsSearched()
    {
        MainWindow &w = *m_window;
        DocumentsFolder parent;
        const QString folder = parent.path(QStringLiteral("Zadanie \"2\" $(x) ż"));
        const QString document = parent.write(QStringLiteral("Zadanie \"2\" $(x) ż/prog.pas"), program);
        // The value 7 differs from the 2 in the common folder, so the output "7" can come just
        // from the unit in this folder.
        parent.write(QStringLiteral("Zadanie \"2\" $(x) ż/mojmodul.pas"), unitReturning("7"));
        parent.write(QStringLiteral("Zadanie \"2\" $(x) ż/stale.inc"), include);
        w.openFileInNewTab(document);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        QCOMPARE(w.outputPane()->text(), QStringLiteral("Program został skompilowany poprawnie."));
        QCOMPARE(m_launcher->outputs, QList<QByteArray>{"7\nz pliku\n"});
        // No "prog" in the list: Ctrl+F9 alone runs the program without leaving an executable in
        // its folder.
        QCOMPARE(filesOf(folder), (QStringList{"mojmodul.pas", "prog.pas", "stale.inc"}));
    }

    // A mojmodul.pas exists in the common folder, but a document without a file has no folder to
    // search, so the unit must stay unknown. The message uses the title of an unsaved document as
    // its file name, and no further tab is opened.
    void untitledDocumentSearchesNoFolder()
    {
        MainWindow &w = *m_window;
        w.editor()->setEditorText(program);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QCOMPARE(w.outputPane()->firstLine(), QStringLiteral("Bez tytułu(2,6) Błąd krytyczny: Nie znaleziono modułu mojmodul, którego używa prog"));
        QCOMPARE(w.tabs()->count(), 1);
    }

    // The program's own text stays the same between the two runs, so the second compile has to
    // notice the changed unit and include file by itself instead of reusing what the first one
    // made.
    void changeOnDiskIsSeenByTheNextCompile()
    {
        MainWindow &w = *m_window;
        w.openFileInNewTab(m_program);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        writeFileBytes(m_unit, unitReturning("3"));
        // Two writes this close together could carry the same time at the precision a compiler
        // keeps, and the old compiled unit would then look current. Two seconds ahead of now sets
        // them apart.
        touchLater(m_unit, 2);
        writeFileBytes(m_documents->path("stale.inc"), "writeln('zmieniony');");
        touchLater(m_documents->path("stale.inc"), 2);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        QCOMPARE(m_launcher->outputs, (QList<QByteArray>{ranWith2, "3\nzmieniony\n"}));
    }

    // The unit's tab holds text not yet saved: the compile takes that text, not the older file;
    // saved, the file is what counts again, and a change dropped with the tab is gone with it.
    void unitChangedInAnotherTabIsCompiledAsTheTabHoldsIt()
    {
        MainWindow &w = *m_window;
        w.openDroppedFiles({m_program});
        // This first run leaves a compiled unit with the value 2 behind, so the later runs also
        // show that an old result is not reused. Each step below has its own value, which tells
        // from the output which text was compiled.
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        w.openDroppedFiles({m_unit});
        const int unitTab = w.tabs()->tabIndex();
        retype(w, "2", "24");
        QVERIFY(w.documents().isTabModified(unitTab));
        // Dropping a file that is open already brings its tab to the front. The test switches
        // between the two tabs this way, since F9 compiles the one in front.
        w.openDroppedFiles({m_program});

        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        QCOMPARE(m_launcher->outputs.last(), QByteArray("24\nz pliku\n"));
        // The unsaved text must reach the compiler without being written to the user's file, and
        // the next check shows that no copy lands in the folder either.
        QCOMPARE(readFileBytes(m_unit), unitReturning("2"));
        QCOMPARE(filesOf(m_documents->path()), (QStringList{"mojmodul.pas", "prog.pas", "stale.inc"}));

        // Saved as 25: the file again.
        w.openDroppedFiles({m_unit});
        retype(w, "24", "25");
        // Saving acts on the tab in front, which is still the unit. The comparison after it covers
        // the whole file, so changed line ends would fail too.
        w.menu().saveAction->trigger();
        QCOMPARE(readFileBytes(m_unit), unitReturning("25"));
        w.openDroppedFiles({m_program});
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        QCOMPARE(m_launcher->outputs.last(), QByteArray("25\nz pliku\n"));

        // Changed again and closed without saving.
        w.openDroppedFiles({m_unit});
        retype(w, "25", "259");
        w.openDroppedFiles({m_program});
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        QCOMPARE(m_launcher->outputs.last(), QByteArray("259\nz pliku\n"));
        w.openDroppedFiles({m_unit});
        // The answer is set before closing, because the question comes up while the close action
        // runs. Exactly one question is then expected.
        m_app->prompts.answerQuestion(Prompts::Answer::No);
        w.menu().contextMenuClose->trigger();
        QCOMPARE(m_app->prompts.takeAsked().size(), 1);
        w.openDroppedFiles({m_program});
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        // Back to 25, the last saved value: had the text of the closed tab been kept for
        // compiling, this would still print 259.
        QCOMPARE(m_launcher->outputs.last(), QByteArray("25\nz pliku\n"));
    }

    // Two files, each closed and open beforehand, make four rows. The last two columns are where
    // the caret should be, not the message's numbers: (7,10) gives 7 and 11, and (1,9) gives 1 and
    // 10.
    void messageAboutAnotherFileOpensItAtItsLine_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("alreadyOpen");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        const QByteArray wrongUnit = unitReturning("x");
        for (bool open : {false, true}) {
            QTest::addRow("unit%s", open ? ", open in a tab" : "")
                << "mojmodul.pas" << wrongUnit << open
                << "mojmodul.pas(7,10) Błąd: Nieznany identyfikator „x”" << 7 << 11;
            QTest::addRow("include file%s", open ? ", open in a tab" : "")
                << "stale.inc" << QByteArray("writeln(y);") << open << "stale.inc(1,9) Błąd: Nieznany identyfikator „y”"
                << 1 << 10;
        }
    }
    void messageAboutAnotherFileOpensItAtItsLine()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QFETCH(bool, alreadyOpen);
        QFETCH(QString, firstLine);
        QFETCH(int, line);
        QFETCH(int, column);
        MainWindow &w = *m_window;
        // Replaces the correct file from init() before anything is opened, so the tab and the
        // compiler both get the faulty text.
        const QString path = m_documents->write(file, text);
        // Opened before the program, so that the program ends up in front and is what F9 compiles.
        if (alreadyOpen)
            w.openFileInNewTab(path);
        w.openFileInNewTab(m_program);
        const int tabs = w.tabs()->count();

        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QCOMPARE(w.outputPane()->firstLine(), firstLine);
        QCOMPARE(w.documents().currentFileName, path);
        // A file open already must be shown in its own tab; one that was not open adds exactly
        // one.
        QCOMPARE(w.tabs()->count(), alreadyOpen ? tabs : tabs + 1);
        QCOMPARE(w.editor()->caretLine(), line);
        QCOMPARE(w.editor()->caretColumn(), column);
        QVERIFY(w.isErrorLineShown());
        QCOMPARE(w.editor()->activeLineColor(), clRed);
        QCOMPARE(w.editor()->editorText(), text);

        // A double click on the program's own message goes back to the program, and on the other
        // file's to it again; the pane keeps the compiler's output throughout.
        const QStringList lines = w.outputPane()->text().split('\n');
        const QStringList programLines = lines.filter(QRegularExpression("^source\\.pas\\("));
        if (!programLines.isEmpty()) {
            w.outputLineDoubleClicked(programLines.first());
            QCOMPARE(w.documents().currentFileName, m_program);
            QVERIFY(w.isErrorLineShown());
            QCOMPARE(w.outputPane()->text().split('\n'), lines);
        }
        w.outputLineDoubleClicked(lines.first());
        QCOMPARE(w.outputPane()->text().split('\n'), lines);
        QCOMPARE(w.documents().currentFileName, path);
        QCOMPARE(w.editor()->caretLine(), line);
        QCOMPARE(w.editor()->caretColumn(), column);
    }

    // Each row breaks one condition for opening a file: it must lie in the program's folder, be
    // given by bare name, exist, be a file and come with a line. The rows with a path and without
    // a place use mojmodul.pas, which does exist, so it is the form of the message that stops
    // them.
    void filesOutsideTheFolderDoNothing_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("a unit of the kit") << "system.pp(120,3) Error: x";
        QTest::newRow("a path") << "../mojmodul.pas(7,10) Error: x";
        QTest::newRow("a file not there") << "inny.pas(7,10) Error: x";
        QTest::newRow("a folder") << "podfolder(7,10) Error: x";
        QTest::newRow("no place") << "mojmodul.pas Error: x";
    }
    void filesOutsideTheFolderDoNothing()
    {
        QFETCH(QString, message);
        MainWindow &w = *m_window;
        // Gives the row "a folder" something with that name to find; without it the row would only
        // repeat the one for a file that does not exist.
        QDir(m_documents->path()).mkdir("podfolder");
        w.openFileInNewTab(m_program);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        w.editor()->setCaretLine(3);
        const int tabs = w.tabs()->count();
        // Called directly with the row's text, since the compile before it succeeded and the pane
        // holds no such message.
        w.outputLineDoubleClicked(message);
        QCOMPARE(w.tabs()->count(), tabs);
        QCOMPARE(w.documents().currentFileName, m_program);
        QCOMPARE(w.editor()->caretLine(), 3);
        QVERIFY(!w.isErrorLineShown());
    }

    void runtimeErrorInAUnitOpensIt()
    {
        MainWindow &w = *m_window;
        writeFileBytes(m_unit, "unit mojmodul;\r\ninterface\r\nfunction dwa: integer;\r\nimplementation\r\n"
                               "function dwa: integer;\r\nvar z: integer;\r\nbegin\r\n  z := 0;\r\n  dwa := 2 div z;\r\n"
                               "end;\r\nend.");
        w.openFileInNewTab(m_program);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        QCOMPARE(m_launcher->outputs.size(), 1);
        QVERIFY2(m_launcher->outputs[0].contains("mojmodul.pas\n"), m_launcher->outputs[0].constData());
        // The launcher keeps output but no exit code, so the test gives 200, the Pascal code for
        // division by zero. The file and line in the sentence come from the backtrace in the
        // output.
        const RunReport report = exitReport(m_launcher->outputs[0], 200);
        QCOMPARE(report.sentence, QStringLiteral("Błąd wykonania 200: dzielenie przez zero (mojmodul.pas, wiersz 9)."));
        const QString reportFile = m_launcher->reportFiles.value(0);
        // The report is written under another name and then renamed, so that it appears under the
        // awaited name complete. QFile::rename does not overwrite, so it also fails if a report is
        // there already.
        writeFileBytes(reportFile + ".tmp", runReportText(report));
        QVERIFY(QFile::rename(reportFile + ".tmp", reportFile));

        // The window learns of the report through its event loop, so this check is repeated until
        // it holds or times out. The checks after it are made once, so the file, caret and error
        // line have to change together.
        QTRY_COMPARE(w.documents().currentFileName, m_unit);
        QCOMPARE(w.editor()->caretLine(), 9);
        QVERIFY(w.isErrorLineShown());
        QVERIFY(w.outputPane()->text().endsWith(report.sentence));
    }

private:
    std::unique_ptr<MainWindowFixture> m_app;
    MainWindow *m_window = nullptr;
    // Not owned: points to the launcher handed to the window in init(), and is of use only until
    // cleanup() takes the window down.
    RunningLauncher *m_launcher = nullptr;
    std::unique_ptr<DocumentsFolder> m_documents;
    QString m_program;
    QString m_unit;
};

QTEST_MAIN(TestSeveralFiles)
#include "tst_severalfiles.moc"
