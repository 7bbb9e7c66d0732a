// SPDX-License-Identifier: GPL-3.0-or-later
// F9 and Ctrl+F9 in the real window with the real compiler kit: what the output pane says, where
// the caret and the red mark go, which files are written, and what the compiled program prints.
// The run command's programs are started directly through the launcher seam, not in a terminal.
#include "compiler/ProgramLauncher.h"
#include "compiler/TerminalLauncher.h"
#include "editor/Editor.h"
#include "editor/EditorTextPaths.h"
#include "editor/OutputPane.h"
#include "editor/TabStrip.h"
#include "tests/support/CommandKeys.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Typing.h"
#include "text/CodePage.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <Qsci/qsciscintilla.h>

#include <memory>
#include <vector>

namespace {

// Presses the compile and run keys in a real window, lets a real compiler work on small Pascal
// programs, and checks the output pane, caret, error mark, files and the programs' own output.
// Around each test, init builds a new window with a DirectLauncher and a document folder, and
// cleanup demands that no unexpected error was shown. The text travels from the editor to
// source.pas in the work directory and on to the executable source; F9 delivers that to the
// document's folder or the program folder, while Ctrl+F9 hands a run link to the launcher.
// Commands go on after the key press, so a test must wait for their end before it looks at
// results.
const QString compiledForDocument = QStringLiteral(
    "Program został skompilowany poprawnie. Plik wykonywalny (exe) znajduje się w katalogu z programem.");
const QString compiledUntitled = QStringLiteral(
    "Program został skompilowany poprawnie. Plik wykonywalny (exe) znajduje się w katalogu z kompilatorem.");
const QString compiledAndStarted = QStringLiteral("Program został skompilowany poprawnie.");

const QByteArray helloWorld = "program hello;\r\nbegin\r\n  writeln('Hello, world');\r\nend.";
// GetDir(0, d) gives the current directory, so the printed line tells which working directory the
// program was started in.
const QByteArray printsItsFolder =
    "program folder;\r\nuses dos;\r\nvar d: string;\r\nbegin\r\n  GetDir(0, d);\r\n  writeln(d);\r\nend.";

// A text as a document on disk holds it: code page 852.
QByteArray dos852(const QString &text)
{
    // Goes through 1250, because ConvertCodePage maps between the two code pages and not from
    // Unicode. A character missing from either page ends as "_", so expected texts must use
    // characters that both have.
    QByteArray editorBytes;
    for (QChar character : text)
        editorBytes.append(char(unicodeToWindows1250(character.unicode())));
    return ConvertCodePage(editorBytes, CodePage::Windows1250, CodePage::Dos852);
}

// Starts each program as its own child, so that the test can read what it printed.
class DirectLauncher : public ProgramLauncher {
public:
    ProgramStart start(const QString &program, const QString &workingDirectory, const QString &title) override
    {
        // Records the request and reports success without a process. The entry's process is null,
        // so output() must not be called for it; the test runs the recorded path itself.
        if (startLater) {
            // As a terminal that has not come round to it yet.
            started.push_back({program, workingDirectory, title, nullptr});
            return {true, {}};
        }
        auto process = std::make_unique<QProcess>();
        process->setProgram(program);
        process->setWorkingDirectory(workingDirectory);
        // Error output is read together with standard output, so a runtime error message would
        // show up in the compared text.
        process->setProcessChannelMode(QProcess::MergedChannels);
        // A program that reads its input gets the end of file at once instead of waiting for a
        // user.
        process->setStandardInputFile(QProcess::nullDevice());
        process->start();
        // Waiting here turns a failed start into the returned error, as the caller expects the
        // outcome from this call and not from a later signal.
        if (!process->waitForStarted())
            return {false, process->errorString()};
        started.push_back({program, workingDirectory, title, std::move(process)});
        return {true, {}};
    }

    // Everything the n-th started program printed, once it has ended.
    QByteArray output(std::size_t n)
    {
        // Problems come back as marker texts rather than failures, so the QCOMPARE in the calling
        // test prints them beside the expected output.
        if (n >= started.size())
            return "<not started>";
        QProcess &process = *started[n].process;
        // Gives up after 30 seconds, so a program that hangs fails its test instead of blocking
        // the run.
        if (!process.waitForFinished(30000))
            return "<still running>";
        // readAll empties the buffer: a program's output can be fetched once, so keep it in a
        // variable if it is needed again.
        return process.readAll();
    }

    // Owns its process, which makes an entry movable but not copyable. Destroying the entry ends a
    // child that still runs, as QProcess kills it in its destructor.
    struct Started {
        QString program;
        QString workingDirectory;
        QString title;
        std::unique_ptr<QProcess> process;
    };
    // In order of starting; the index is the n of output(), and run-1 of a fresh window is entry
    // 0.
    std::vector<Started> started;
    bool startLater = false;
};

} // namespace

// Qt Test calls init and cleanup around each data row too, so rows share neither window, launcher
// nor document folder.
class TestCompileCommand : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_app = std::make_unique<MainWindowFixture>();
        // A plain pointer into the fixture: whoever replaces m_app must set it again, as
        // compilerLanguageIsChosenAndKept does.
        m_window = &m_app->start();
        // The link to an untitled program that a run in the built program folder left there.
        QFile::remove(m_app->folder.filePath("bez_tytulu"));
        auto launcher = std::make_unique<DirectLauncher>();
        // Taken before the move, because the window owns the launcher afterwards. The pointer is
        // good for as long as the window keeps this launcher.
        m_launcher = launcher.get();
        m_window->setProgramLauncher(std::move(launcher));
        m_documents = std::make_unique<QTemporaryDir>();
        QVERIFY(m_documents->isValid());
    }
    void cleanup()
    {
        // A test that provokes an error message must take it with takeErrors() itself; one left
        // over fails here, even when the test's own checks passed.
        QCOMPARE(m_app->prompts.takeErrors(), QStringList());
        // Ends the window before the next init builds another. m_window and m_launcher point
        // nowhere from here until init sets them.
        m_app.reset();
    }

    void correctProgram_data()
    {
        QTest::addColumn<bool>("titled");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("elsewhere"); // the document on another file system than the work directory
        QTest::newRow("untitled") << false << false << false;
        QTest::newRow("saved document") << true << false << false;
        QTest::newRow("changed document") << true << true << false;
        QTest::newRow("document on another file system") << true << false << true;
    }
    void correctProgram()
    {
        QFETCH(bool, titled);
        QFETCH(bool, modified);
        QFETCH(bool, elsewhere);
        MainWindow &w = *m_window;
        // Between two file systems a file can be neither renamed nor hard-linked, so delivering
        // the executable needs a real copy. The row is skipped where /dev/shm is missing or is on
        // the same device as the work directory.
        if (elsewhere) {
            m_documents = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/vornik-test-XXXXXX"));
            if (!m_documents->isValid()
                || QStorageInfo(m_documents->path()).device() == QStorageInfo(w.work().path()).device())
                QSKIP("no second file system here");
        }
        const QString document = m_documents->filePath("zad1.pas");
        if (titled)
            openDocument(document, helloWorld);
        else
            w.editor()->setEditorText(helloWorld);
        const QString title = w.windowTitle();
        // An older program of that name is replaced, also the untitled one's.
        const QString executable = titled ? m_documents->filePath("zad1") : m_app->folder.filePath("bez_tytulu");
        // The stale file is plain text without execute permission, so the checks below see whether
        // both its content and its permissions were replaced.
        writeFileBytes(executable, "stale");
        // The caret at the end of a selection, with something to undo.
        QTest::keyClick(w.editor()->widget(), Qt::Key_End);
        // The space typed at the end of the first line is the one edit that the undo at the end of
        // this test must take back.
        QTest::keyClick(w.editor()->widget(), Qt::Key_Space);
        w.editor()->widget()->setSelection(2, 0, 2, 3);
        QVERIFY(w.editor()->widget()->isUndoAvailable());
        // Set directly, because the typed space has already changed the text; the row decides the
        // flag, and the compile must leave it as it is.
        m_app->documents().tabs[0].changed = modified;
        // Taken after the edit and before F9, so it includes the typed space.
        const QByteArray text = w.editor()->editorText();

        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));

        QCOMPARE(w.outputPane()->text(), titled ? compiledForDocument : compiledUntitled);
        QVERIFY(QFileInfo(executable).isExecutable());
        QCOMPARE(runToTheEnd(executable), QByteArray("Hello, world\n"));
        // F9 clears both the source copy and the linked program from the work directory. After
        // Ctrl+F9 the program stays there, as other tests check.
        QVERIFY(!workFiles().contains("source.pas"));
        QVERIFY(!workFiles().contains("source"));
        // The editor as it was: text, caret, selection and undo.
        QCOMPARE(w.editor()->editorText(), text);
        QCOMPARE(w.editor()->caretLine(), 3);
        QCOMPARE(w.editor()->caretColumn(), 4);
        QCOMPARE(w.editor()->selectionLength(), 3);
        // A command that changed the text and then undid its change would leave a redo step
        // behind.
        QVERIFY(!w.editor()->widget()->isRedoAvailable());
        QCOMPARE(w.documents().isTabModified(0), modified);
        QCOMPARE(w.documents().currentFileName, titled ? document : QString());
        QCOMPARE(w.windowTitle(), title);
        QVERIFY(!w.isErrorLineShown());
        QCOMPARE(w.editor()->activeLineColor(), clNone);
        // Ctrl+Z undoes the last edit.
        w.editor()->executeEditorCommand(EditorCommand::ecUndo);
        // One undo leads back to the text without the space, so the compile has added no undo step
        // of its own.
        QCOMPARE(w.editor()->editorText(), helloWorld);
    }

    // F9 and Ctrl+F9 compile a copy: the editor keeps its text, undo, caret, selection and scroll,
    // also characters that code page 852 lacks, which reach the compiler as "_".
    void compilingLeavesTheEditorAsItWas_data()
    {
        QTest::addColumn<bool>("run");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("F9, code page 852") << false << false;
        QTest::newRow("Ctrl+F9, code page 852") << true << false;
        QTest::newRow("F9, UTF-8") << false << true;
        QTest::newRow("Ctrl+F9, UTF-8") << true << true;
    }
    void compilingLeavesTheEditorAsItWas()
    {
        QFETCH(bool, run);
        QFETCH(bool, utf8);
        MainWindow &w = *m_window;
        const QString path = m_documents->filePath("long.pas");
        QByteArray lines = "program p;\r\nbegin\r\n";
        // Two hundred lines make the document longer than the view, so that a scroll position
        // exists that could be lost.
        for (int i = 0; i < 200; ++i)
            lines += "  writeln(" + QByteArray::number(i) + ");\r\n";
        // "€" is in code page 1250 but not in 852.
        writeFileBytes(path, utf8 ? lines + "  writeln('\xE2\x82\xAC ż');\r\nend." : lines + "  writeln('x');\r\nend.");
        m_app->prompts.answerOpenDialog({path});
        w.menu().openAction->trigger();
        w.editor()->setCaretLine(150);
        // The typed line makes the tab modified and gives the last undo step. It also brings the
        // "€" that 852 lacks into both kinds of document.
        typeInto(w.editor()->widget(), QStringLiteral("  writeln('€');\n"));
        w.editor()->widget()->setSelection(120, 2, 120, 9);
        QsciScintilla *sci = w.editor()->widget();
        sci->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 100UL);
        const QByteArray text = w.editor()->editorText();
        // Read back instead of assuming 100, because Scintilla may limit the requested line to
        // what the text and the view allow.
        const long firstLine = sci->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);

        QVERIFY(pressAndFinish(sci, Qt::Key_F9, run ? Qt::ControlModifier : Qt::NoModifier));

        // The sentence shown after F9 begins with the same words, so one check serves both keys.
        QVERIFY2(w.outputPane()->text().startsWith(compiledAndStarted), qPrintable(w.outputPane()->text()));
        // The typed line prints "_" followed directly by the line end. The UTF-8 document's own
        // line has " ż" after its "€", so it cannot satisfy this check in its place.
        if (run)
            QVERIFY(m_launcher->output(0).contains("_\n"));
        QCOMPARE(w.editor()->editorText(), text);
        QCOMPARE(w.editor()->caretLine(), 121);
        QCOMPARE(w.editor()->caretColumn(), 10);
        QCOMPARE(w.editor()->selectionLength(), 7);
        QCOMPARE(sci->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), firstLine);
        QVERIFY(w.documents().isTabModified(w.tabs()->tabIndex()));
        w.editor()->executeEditorCommand(EditorCommand::ecUndo);
        // 0x80 is "€" in 1250. The apostrophe after it tells the typed line from the UTF-8
        // document's own, where a space follows.
        QVERIFY(!w.editor()->editorText().contains("\x80'"));
        // The typed "\n" is held as CR LF, so the undone line is 17 bytes long; the undo must
        // remove exactly those.
        QCOMPARE(w.editor()->editorText().size(), text.size() - QByteArray("  writeln('\x80');\r\n").size());
    }

    void wrongProgramPlacesTheCaret_data()
    {
        QTest::addColumn<bool>("polish"); // "Komunikaty kompilatora po polsku" on
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column"); // the compiler's column plus 1
        // Expected places are the caret's. In "  writeln(x);" the compiler names column 11, where
        // x stands, and the caret goes to 12. Sources are in code page 1250, so \xBF is "ż".
        const struct {
            const char *name;
            QByteArray source;
            int line;
            int column;
        } programs[] = {
            {"undeclared identifier", "program p;\r\nbegin\r\n  writeln(x);\r\nend.", 3, 12},
            {"missing semicolon", "program p;\r\nbegin\r\n  writeln(1)\r\n  writeln(2);\r\nend.", 4, 4},
            {"unterminated string", "program p;\r\nbegin\r\n  writeln('abc);\r\nend.", 3, 12},
            {"error on the last line", "program p;\r\nbegin\r\n  writeln(1);\r\nend", 4, 5},
            {"far below in a long file",
             "program p;\r\nbegin\r\n" + QByteArray("  writeln(1);\r\n").repeated(4000) + "  writeln(y);\r\nend.", 4003, 12},
            {"a Polish letter in an identifier", "program p;\r\nvar za\xBF: integer;\r\nbegin\r\nend.", 2, 8},
            {"unknown unit", "program p;\r\nuses nieznany;\r\nbegin\r\nend.", 2, 7},
            {"type mismatch", "program p;\r\nvar i: integer;\r\nbegin\r\n  i := 'a';\r\nend.", 4, 9},
        };
        // The eight programs run in both languages, 16 rows, since the place must be found
        // whichever language the pane shows.
        for (bool polish : {true, false})
            for (const auto &program : programs)
                QTest::addRow("%s, %s", program.name, polish ? "Polish" : "English")
                    << polish << program.source << program.line << program.column;
    }
    void wrongProgramPlacesTheCaret()
    {
        QFETCH(bool, polish);
        QFETCH(QByteArray, source);
        QFETCH(int, line);
        QFETCH(int, column);
        MainWindow &w = *m_window;
        // A fresh window starts with Polish messages on, so a single trigger turns them off. If
        // the default changed, the rows would silently swap languages without this check.
        QVERIFY(w.menu().polishMessagesAction->isChecked());
        if (!polish)
            w.menu().polishMessagesAction->trigger();
        w.editor()->setEditorText(source); // code page 1250, as the editor holds it
        w.editor()->setCaretLine(2);

        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));

        // The pane names the tab's title in place of source.pas and keeps the compiler's own
        // column, one less than the caret's.
        QVERIFY2(w.outputPane()->firstLine().startsWith(QStringLiteral("Bez tytułu(%1,%2) ").arg(line).arg(column - 1)),
                 qPrintable(w.outputPane()->text()));
        // The title contains a space, so it is cut off before splitting. From "(3,11) Błąd: ..."
        // the second word is "Błąd:"; from "(2,7) Błąd krytyczny: ..." it is "Błąd", which is why
        // both forms are accepted.
        const QString severity = w.outputPane()->firstLine().mid(QStringLiteral("Bez tytułu").size()).section(QLatin1Char(' '), 1, 1);
        QVERIFY2(polish ? severity == QStringLiteral("Błąd") || severity == QStringLiteral("Błąd:")
                        : severity == QStringLiteral("Error:") || severity == QStringLiteral("Fatal:"),
                 qPrintable(w.outputPane()->firstLine()));
        QCOMPARE(w.editor()->caretLine(), line);
        QCOMPARE(w.editor()->caretColumn(), column);
        QVERIFY(w.isErrorLineShown());
        QCOMPARE(w.editor()->activeLineColor(), clRed);
        const int firstShown = int(w.editor()->widget()->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
        const int shown = int(w.editor()->widget()->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
        QVERIFY(line - 1 >= firstShown && line - 1 < firstShown + shown);
        QVERIFY(!workFiles().contains("source.pas"));
        // A failed compile leaves no executable behind, and the line above checks that its source
        // copy is gone as well.
        QVERIFY(!m_app->folder.exists("bez_tytulu"));
    }

    void illegalCharacterIsShownAsTheDocumentsLetter_data()
    {
        QTest::addColumn<bool>("polish");
        QTest::addColumn<QString>("firstLine");
        // The compiler sees the 852 byte $BE and reports that number, while the editor holds the
        // same letter as 0xBF. The pane shows the letter itself but leaves the compiler's number
        // alone.
        QTest::newRow("Polish") << true << QStringLiteral("Bez tytułu(2,7) Błąd krytyczny: Niedozwolony znak 'ż' ($BE)");
        QTest::newRow("English") << false << QStringLiteral("Bez tytułu(2,7) Fatal: illegal character \"'ż'\" ($BE)");
    }
    void illegalCharacterIsShownAsTheDocumentsLetter()
    {
        QFETCH(bool, polish);
        QFETCH(QString, firstLine);
        if (!polish)
            m_window->menu().polishMessagesAction->trigger();
        m_window->editor()->setEditorText("program p;\r\nvar za\xBF: integer;\r\nbegin\r\nend.");
        QVERIFY(pressAndFinish(m_window->editor()->widget(), Qt::Key_F9));
        QCOMPARE(m_window->outputPane()->firstLine(), firstLine);
    }

    // F9 shows the compiler's words in Polish and the type as the document spells it, without the
    // driver's line that names the work directory; the caret still goes to the first message.
    void compilerWordsAreShownInPolish()
    {
        MainWindow &w = *m_window;
        w.editor()->setEditorText("program p;\r\nvar wiek: Integer;\r\nbegin\r\n  wiek := 'lat';\r\nend.");
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        // The whole text is compared, so a leftover line from the driver would fail the test.
        // "Integer" keeps the capital letter it has in the source.
        QCOMPARE(w.outputPane()->text(), QStringLiteral("Bez tytułu(4,11) Błąd: Niezgodne typy: jest stała tekstowa, a oczekiwano „Integer”\n"
                                                  "Bez tytułu(5,4) Błąd krytyczny: Liczba błędów: 1\n"
                                                  "Błąd krytyczny: Kompilacja przerwana\n"));
        QCOMPARE(w.editor()->caretLine(), 4);
        // In "  wiek := 'lat';" the string starts at column 11, so the caret goes to 12; the later
        // message at (5,4) does not move it.
        QCOMPARE(w.editor()->caretColumn(), 12);
    }

    // The pane shows a compile's messages from their first line, scrolled neither down (notes
    // before it were scrolled to their end) nor sideways, and a message wider than the pane can be
    // scrolled to its end.
    void paneShowsTheMessagesFromTheirFirstLine()
    {
        MainWindow &w = *m_window;
        // Fills the pane until it has scrolled down. Without that, the zero position checked after
        // the compile would prove nothing.
        for (int i = 0; i < 40; ++i)
            w.outputPane()->appendLine(QStringLiteral("note %1").arg(i));
        QVERIFY(w.outputPane()->verticalScrollBar()->value() > 0);
        QByteArray source = "program p;\r\nbegin\r\n";
        // Each line uses another undeclared name of more than 150 characters, which makes the
        // messages both numerous and wider than the pane.
        for (int i = 0; i < 30; ++i)
            source += "  x" + QByteArray(150, 'y') + QByteArray::number(i) + " := 1;\r\n";
        w.editor()->setEditorText(source + "end.");
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QVERIFY(w.outputPane()->text().count(QLatin1Char('\n')) > 3);
        QCOMPARE(w.outputPane()->verticalScrollBar()->value(), 0);
        QScrollBar *sideways = w.outputPane()->horizontalScrollBar();
        // The bar is shown once the pane has been laid out again, which may need a turn of the
        // event loop; a plain QVERIFY could look too early.
        QTRY_VERIFY(sideways->isVisible());
        QVERIFY(sideways->maximum() > 0);
        QCOMPARE(sideways->value(), 0);
        // Scrolled away on purpose: the zero position after the next F9 must then come from that
        // compile and not from the initial state.
        sideways->setValue(sideways->maximum());
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QCOMPARE(sideways->value(), 0);
        QCOMPARE(w.outputPane()->verticalScrollBar()->value(), 0);
    }

    // The check item speaks for the next compile at once, and config.cfg keeps it for the next start.
    void compilerLanguageIsChosenAndKept()
    {
        MainWindow &w = *m_window;
        const QByteArray wrong = "program p;\r\nbegin\r\n  writeln(x);\r\nend.";
        w.editor()->setEditorText(wrong);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QCOMPARE(w.outputPane()->firstLine(), QStringLiteral("Bez tytułu(3,11) Błąd: Nieznany identyfikator „x”"));
        QCOMPARE(w.editor()->caretLine(), 3);
        QCOMPARE(w.editor()->caretColumn(), 12);

        w.menu().polishMessagesAction->trigger();
        QVERIFY(!w.menu().polishMessagesAction->isChecked());
        // Read right after the trigger, so the choice is stored at once and not at exit. The exact
        // content also shows that no other setting is written.
        QCOMPARE(m_app->folder.readFile("config.cfg"), QByteArray("[Compiler]\r\nPolishMessages=0\r\n"));
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QCOMPARE(w.outputPane()->firstLine(), QStringLiteral("Bez tytułu(3,11) Error: Identifier not found \"x\""));

        // Closes the first window before a second fixture is built. Its launcher goes with it, so
        // m_launcher must not be used in the rest of this test.
        m_app.reset();
        m_app = std::make_unique<MainWindowFixture>();
        // Written between building the fixture and start(), because the window reads its settings
        // when it starts.
        m_app->folder.writeFile("config.cfg", "[Compiler]\r\nPolishMessages=0\r\n");
        m_window = &m_app->start();
        QVERIFY(!m_window->menu().polishMessagesAction->isChecked());
        m_window->menu().polishMessagesAction->trigger();
        QVERIFY(m_window->menu().polishMessagesAction->isChecked());
        QCOMPARE(m_app->folder.readFile("config.cfg"), QByteArray("[Compiler]\r\nPolishMessages=1\r\n"));
    }

    void markStaysUntilAClickOrKey_data()
    {
        // The action is a name that the test body turns into input; a new row needs a branch
        // there, or nothing would happen and the mark would just stay.
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("stays");
        QTest::newRow("left click") << "left click" << false;
        QTest::newRow("arrow key") << "arrow key" << false;
        QTest::newRow("typed letter") << "letter" << false;
        QTest::newRow("shifted letter") << "Shift+A" << false;
        QTest::newRow("right click") << "right click" << true;
        QTest::newRow("menu shortcut") << "Ctrl+F" << true;
        QTest::newRow("successful compile") << "F9 on a correct program" << true;
        QTest::newRow("open dialog cancelled") << "open cancelled" << true;
        // The mark belongs to the text it was found in.
        QTest::newRow("tab change by a click") << "tab click" << false;
        QTest::newRow("tab change by Ctrl+Tab") << "Ctrl+Tab" << false;
        QTest::newRow("new document") << "Ctrl+N" << false;
        QTest::newRow("open") << "open" << false;
        QTest::newRow("closing the tab") << "close" << false;
    }
    void markStaysUntilAClickOrKey()
    {
        QFETCH(QString, action);
        QFETCH(bool, stays);
        MainWindow &w = *m_window;
        QsciScintilla *editor = w.editor()->widget();
        w.editor()->setEditorText("program p;\r\nbegin\r\n  writeln(x);\r\nend.");
        QVERIFY(pressAndFinish(editor, Qt::Key_F9));
        QVERIFY(w.isErrorLineShown());

        if (action == "left click" || action == "right click") {
            // The point lies near the top of the view, on the first line, while the mark is on the
            // third: the click need not hit the marked line to clear it.
            QTest::mouseClick(editor->viewport(), action == "left click" ? Qt::LeftButton : Qt::RightButton,
                              {}, QPoint(60, 5));
            // A right click may open the context menu, which would otherwise keep taking the input
            // meant for the window.
            if (QWidget *contextMenu = QApplication::activePopupWidget())
                contextMenu->close();
        } else if (action == "arrow key") {
            QTest::keyClick(editor, Qt::Key_Down);
        } else if (action == "letter") {
            QTest::keyClick(editor, Qt::Key_A);
        } else if (action == "Shift+A") {
            QTest::keyClick(editor, Qt::Key_A, Qt::ShiftModifier);
        } else if (action == "Ctrl+F" || action == "Ctrl+N") {
            // Counts the action's signal, because for Ctrl+F an unchanged mark would also be the
            // result if the shortcut had not arrived at all.
            const QSignalSpy menu(action == "Ctrl+F" ? w.menu().findAction : w.menu().newAction, &QAction::triggered);
            QTest::keyClick(editor, action == "Ctrl+F" ? Qt::Key_F : Qt::Key_N, Qt::ControlModifier);
            QCOMPARE(menu.count(), 1);
        } else if (action == "F9 on a correct program") {
            // Neither the new text nor the successful compile takes the mark away; the pane's text
            // proves that the compile did succeed.
            w.editor()->setEditorText(helloWorld);
            QVERIFY(pressAndFinish(editor, Qt::Key_F9));
            QCOMPARE(w.outputPane()->text(), compiledUntitled);
        } else if (action == "tab click" || action == "Ctrl+Tab") {
            // The second tab is added first and then switched to by key or click, so the check on
            // the tab index confirms that the change really took place.
            w.tabs()->append(QStringLiteral("drugi"));
            if (action == "Ctrl+Tab")
                QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
            else
                QTest::mouseClick(w.tabs(), Qt::LeftButton, {}, w.tabs()->tabRect(1).center());
            QCOMPARE(w.tabs()->tabIndex(), 1);
        } else if (action == "open" || action == "open cancelled") {
            const QString other = m_documents->filePath("inny.pas");
            writeFileBytes(other, "program inny;\r\nbegin\r\nend.");
            // An empty list stands for a cancelled dialog. The tab count then stays 1, and with it
            // the mark stays.
            m_app->prompts.answerOpenDialog(action == "open" ? QStringList{other} : QStringList{});
            QTest::keyClick(editor, Qt::Key_O, Qt::ControlModifier);
            QCOMPARE(w.tabs()->count(), action == "open" ? 2 : 1);
        } else if (action == "close") {
            w.menu().contextMenuClose->trigger();
        }
        QCOMPARE(w.isErrorLineShown(), stays);
        QCOMPARE(w.editor()->activeLineColor(), stays ? clRed : clNone);
    }

    // Ctrl+F9 pressed while F9's compile runs waits for it, then compiles what the editor holds by
    // then and runs it: one compile at a time, each of the text as it started.
    void runPressedDuringACompileWaitsForIt()
    {
        MainWindow &w = *m_window;
        const QString document = m_documents->filePath("czekaj.pas");
        openDocument(document, "program czekaj;\r\nbegin\r\n  writeln('jeden');\r\nend.");
        // A plain key click, not pressAndFinish: the compile has to be still running when the text
        // is changed and Ctrl+F9 is pressed. The next line makes sure that it is.
        QTest::keyClick(w.editor()->widget(), Qt::Key_F9);
        QVERIFY(HandlerQueue::isBusy());
        w.editor()->setEditorText("program czekaj;\r\nbegin\r\n  writeln('dwa');\r\nend.");
        QTest::keyClick(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier);
        // The second command has been accepted but waits, so the launcher must not have been
        // called yet.
        QVERIFY(m_launcher->started.empty());
        QVERIFY(commandsEnded());
        QCOMPARE(w.outputPane()->text(), compiledAndStarted);
        QCOMPARE(m_launcher->started.size(), std::size_t(1));
        QCOMPARE(m_launcher->output(0), QByteArray("dwa\n"));
        QProcess first;
        first.start(m_documents->filePath("czekaj"), {});
        QVERIFY(first.waitForFinished(30000));
        // F9 compiled the text it was started with, "jeden", and the later run, which keeps its
        // program in the work directory, left that executable beside the document as it was.
        QCOMPARE(first.readAll(), QByteArray("jeden\n"));
    }

    // The window goes on while the compiler runs: when another tab is shown by its end, the first
    // error is shown in the compiled document's tab.
    void errorGoesToTheCompiledTab()
    {
        MainWindow &w = *m_window;
        const QString compiled = m_documents->filePath("blad.pas"), other = m_documents->filePath("inny.pas");
        writeFileBytes(compiled, "program blad;\r\nbegin\r\n  x := 1;\r\nend.");
        writeFileBytes(other, "program inny;\r\nbegin\r\nend.");
        w.openFileInNewTab(compiled);
        QTest::keyClick(w.editor()->widget(), Qt::Key_F9);
        // Checked before the tab changes; had the compile already ended, the test would not show
        // what it is for.
        QVERIFY(HandlerQueue::isBusy());
        w.openFileInNewTab(other);
        QCOMPARE(w.documents().currentFileName, other);
        QVERIFY(commandsEnded());
        // The command brought its own document back to the front. The pane names the file, and
        // (3,3) is where x stands in "  x := 1;".
        QCOMPARE(w.documents().currentFileName, compiled);
        QVERIFY(w.outputPane()->text().startsWith("blad.pas(3,3) "));
        QCOMPARE(w.editor()->caretLine(), 3);
        QVERIFY(w.isErrorLineShown());
    }

    void polishLettersReachTheProgramAsTheDocumentsCodePage()
    {
        MainWindow &w = *m_window;
        const QString text = QStringLiteral("Zażółć gęślą jaźń ĄĘŁŃÓŚŹŻ");
        const QString document = m_documents->filePath("polski.pas");
        openDocument(document, "program polski;\r\nbegin\r\n  writeln('" + dos852(text) + "');\r\nend.");

        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));

        QCOMPARE(w.outputPane()->text(), compiledAndStarted);
        QCOMPARE(m_launcher->started.size(), std::size_t(1));
        // The letters go from the 852 document through the editor's 1250 and back to 852 in
        // source.pas, so the program must print the very bytes of the document.
        QCOMPARE(m_launcher->output(0), dos852(text) + "\n");
        // It ran from a link of its own; nothing is written next to the document.
        QCOMPARE(m_launcher->started[0].program, w.work().filePath("run-1"));
        QCOMPARE(m_launcher->started[0].workingDirectory, m_documents->path());
        // Its window is titled with the document's name, not the link's.
        QCOMPARE(m_launcher->started[0].title, QStringLiteral("polski"));
        QVERIFY(!workFiles().contains("source.pas"));
        // After a run the linked program stays in the work directory beside its run link, whereas
        // F9 removes it. The document folder still holds the source alone.
        QVERIFY(workFiles().contains("source"));
        QVERIFY(workFiles().contains("run-1"));
        QCOMPARE(QDir(m_documents->path()).entryList(QDir::Files), QStringList{"polski.pas"});
    }

    void untitledProgramRunsInTheProgramFolder()
    {
        MainWindow &w = *m_window;
        // Listed before the run, so that a file or link left in the program folder shows up as a
        // difference at the end.
        const QStringList programFolderBefore = QDir(m_app->folder.path()).entryList(QDir::AllEntries);
        w.editor()->setEditorText(printsItsFolder);

        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));

        QCOMPARE(w.outputPane()->text(), compiledAndStarted);
        // The fixture's path ends with a separator that the current directory, as the program
        // prints it, does not have.
        const QString folder = m_app->folder.path().chopped(1);
        QCOMPARE(m_launcher->output(0), QFile::encodeName(folder) + "\n");
        QCOMPARE(m_launcher->started[0].title, QStringLiteral("Bez tytułu"));
        QCOMPARE(QDir(m_app->folder.path()).entryList(QDir::AllEntries), programFolderBefore);
    }

    void awkwardPathsReachNoShell()
    {
        MainWindow &w = *m_window;
        // If a shell saw this path, the touch commands in it would create files named zle1 to
        // zle3. The leading dash would also look like an option to a program that received the
        // bare name.
        const QString folder = m_documents->filePath("-Prace $(touch zle1) 'a\" b`touch zle2`");
        QVERIFY(QDir().mkpath(folder));
        const QString document = folder + "/-zad $(touch zle3) 'x'.pas";
        openDocument(document, printsItsFolder);

        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QCOMPARE(w.outputPane()->text(), compiledForDocument);
        // The executable's name is the document's name without ".pas"; the rest is kept character
        // for character.
        const QString executable = folder + "/-zad $(touch zle3) 'x'";
        QCOMPARE(runToTheEnd(executable, folder), QFile::encodeName(folder) + "\n");

        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        QCOMPARE(w.outputPane()->text(), compiledAndStarted);
        QCOMPARE(m_launcher->output(0), QFile::encodeName(folder) + "\n");

        // These are the folders in which an executed touch could have left its file: the
        // document's, its parent, the work and program folders and the test's own current
        // directory.
        for (const QString &place : {folder, m_documents->path(), w.work().path(), m_app->folder.path(), QDir::currentPath()})
            QCOMPARE(QDir(place).entryList({"zle*"}), QStringList());
    }

    void secondRunWhileTheFirstStillRuns()
    {
        MainWindow &w = *m_window;
        const QString document = m_documents->filePath("zad.pas");
        // The first program polls for a file named stop in its working directory, the document's
        // folder, so the test decides when it ends.
        openDocument(document, "program first;\r\nuses sysutils;\r\nbegin\r\n"
                               "  while not FileExists('stop') do Sleep(10);\r\n  writeln('first');\r\nend.");
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        QCOMPARE(w.outputPane()->text(), compiledAndStarted);

        // The compiler's link step replaces source while run-1, the same file, still runs.
        w.editor()->setEditorText("program second;\r\nbegin\r\n  writeln('second');\r\nend.");
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        QCOMPARE(w.outputPane()->text(), compiledAndStarted);
        QCOMPARE(m_launcher->started.size(), std::size_t(2));
        // A second run gets a new link, since run-1 still belongs to the running program.
        QCOMPARE(m_launcher->started[1].program, w.work().filePath("run-2"));
        QCOMPARE(m_launcher->output(1), QByteArray("second\n"));

        // Confirms that the first program ran all through the second compile; if it had ended
        // early, replacing source under it would have gone untested.
        QVERIFY(m_launcher->started[0].process->state() == QProcess::Running);
        writeFileBytes(m_documents->filePath("stop"), "");
        QCOMPARE(m_launcher->output(0), QByteArray("first\n"));
    }

    void compileBeforeTheTerminalStartsTheRun()
    {
        MainWindow &w = *m_window;
        // The launcher now reports a start that has not happened, leaving time for another compile
        // before run-1 is executed.
        m_launcher->startLater = true;
        w.editor()->setEditorText("program first;\r\nbegin\r\n  writeln('first');\r\nend.");
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        QCOMPARE(w.outputPane()->text(), compiledAndStarted);
        w.editor()->setEditorText("program second;\r\nbegin\r\n  writeln('second');\r\nend.");
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QCOMPARE(w.outputPane()->text(), compiledUntitled);
        // F9 removed source, yet the run link recorded earlier must still lead to the first
        // program, as the next line proves by running it.
        QVERIFY(!workFiles().contains("source"));
        QCOMPARE(runToTheEnd(m_launcher->started[0].program), QByteArray("first\n"));
    }

    void failingCompilerIsAFailedCompile_data()
    {
        QTest::addColumn<QByteArray>("compiler"); // the script in place of the driver; empty: none
        QTest::addColumn<QString>("text");
        // Not run at all: the driver would look for its compiler on PATH.
        QTest::newRow("missing") << QByteArray()
                                 << QStringLiteral("Nie można uruchomić kompilatora: <work>/fpc: No such file or directory");
        QTest::newRow("exit code, no output")
            << QByteArray("#!/bin/sh\nexit 3\n")
            << QStringLiteral("Kompilator zakończył pracę z kodem 3 i nie wypisał żadnego komunikatu.");
        // The shell sends the signal to itself, so it ends by a crash and not with an exit code,
        // which has a message of its own.
        QTest::newRow("crash, no output") << QByteArray("#!/bin/sh\nkill -SEGV $$\n")
                                          << QStringLiteral("Kompilator przerwał pracę i nie wypisał żadnego komunikatu.");
        // Exit code 0 is not enough: this script succeeds but prints something, and that alone
        // makes the compile count as failed, with its output shown as it is.
        QTest::newRow("any output on success") << QByteArray("#!/bin/sh\necho Free Pascal Compiler\n")
                                               << QStringLiteral("Free Pascal Compiler\n");
    }
    void failingCompilerIsAFailedCompile()
    {
        QFETCH(QByteArray, compiler);
        QFETCH(QString, text);
        MainWindow &w = *m_window;
        // The work directory is known only once the window exists, so the row holds a placeholder
        // that is filled in here.
        text.replace("<work>", w.work().path());
        replaceCompiler(compiler);
        w.editor()->setEditorText(helloWorld);
        w.editor()->setCaretLine(3);
        w.editor()->setCaretColumn(5);

        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QCOMPARE(w.outputPane()->text(), text);
        // Output that names no place in the source must leave the caret where it was.
        QCOMPARE(w.editor()->caretLine(), 3);
        QCOMPARE(w.editor()->caretColumn(), 5);
        QVERIFY(!m_app->folder.exists("bez_tytulu"));
        QVERIFY(!workFiles().contains("source.pas"));

        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        QCOMPARE(w.outputPane()->text(), text);
        // The run key goes through the same compile, so with a failing compiler nothing may reach
        // the launcher.
        QVERIFY(m_launcher->started.empty());
    }

    void messageWithoutAColumnIsAConversionError()
    {
        MainWindow &w = *m_window;
        // A script prints the message, because the test needs one with a line number but no comma
        // and column after it.
        replaceCompiler("#!/bin/sh\necho 'source.pas(5) Fatal: Unexpected end of file'\nexit 1\n");
        w.editor()->setEditorText(helloWorld);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QCOMPARE(m_app->prompts.takeErrors(),
                 QStringList{"'5) Fatal: Unexpected end of file' is not a valid integer value"});
        QCOMPARE(w.outputPane()->text(), QStringLiteral("Bez tytułu(5) Fatal: Unexpected end of file\n"));
        QVERIFY(w.isErrorLineShown());
        QCOMPARE(w.editor()->activeLineColor(), clNone);
        // The command ended inside the locator: its last step did not run.
        QVERIFY(workFiles().contains("source.pas"));
    }

    void sourceThatCannotBeWrittenStopsTheCommand()
    {
        MainWindow &w = *m_window;
        // A directory of that name makes creating the file fail, even for a user whom file
        // permissions would not stop.
        QVERIFY(QDir().mkdir(w.work().filePath("source.pas")));
        w.outputPane()->setText(QStringLiteral("earlier"));
        w.editor()->setEditorText(helloWorld);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        const QStringList errors = m_app->prompts.takeErrors();
        QCOMPARE(errors.size(), 1);
        // Only the beginning is compared, since the reason that follows comes from the system.
        QVERIFY2(errors[0].startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(w.work().filePath("source.pas"))),
                 qPrintable(errors[0]));
        // The command stopped before it touched the pane, so the earlier text must still be there.
        QCOMPARE(w.outputPane()->text(), QStringLiteral("earlier"));
        QCOMPARE(w.editor()->editorText(), helloWorld);
    }

    void executableThatCannotBeWrittenIsSaid()
    {
        MainWindow &w = *m_window;
        const QString document = m_documents->filePath("zad1.pas");
        openDocument(document, helloWorld);
        // A directory stands where the executable should go, so the compile succeeds and the
        // delivery fails.
        QVERIFY(QDir().mkdir(m_documents->filePath("zad1")));
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        const QStringList lines = w.outputPane()->text().split('\n');
        QCOMPARE(lines.size(), 2);
        // The success sentence stays, as the program did compile; the reason for the missing
        // executable follows on a second line.
        QCOMPARE(lines[0], compiledForDocument);
        QVERIFY2(lines[1].startsWith(QStringLiteral("Nie można zapisać pliku wykonywalnego: %1: ")
                                         .arg(m_documents->filePath("zad1"))),
                 qPrintable(lines[1]));
        QVERIFY(!workFiles().contains("source"));
    }

    void terminalThatCannotStartIsSaid_data()
    {
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("xtermOnPath");
        QTest::newRow("none found") << false << false;
        QTest::newRow("cannot start") << true << false;
        QTest::newRow("TERMINAL names nothing, xterm starts") << false << true;
    }
    void terminalThatCannotStartIsSaid()
    {
        QFETCH(bool, found);
        QFETCH(bool, xtermOnPath);
        MainWindow &w = *m_window;
        // Replaces the DirectLauncher, which the window owned, so m_launcher must not be used in
        // this test.
        w.setProgramLauncher(std::make_unique<TerminalLauncher>(m_app->folder.path()));
        // PATH holds the linker alone, so that no terminal emulator of this machine is found.
        const QString bin = m_documents->filePath("bin");
        QVERIFY(QDir().mkpath(bin));
        // The compiler runs ld.bfd from the folder in which it found ld.
        for (const char *linker : {"ld", "ld.bfd"})
            QVERIFY(QFile::link(QStandardPaths::findExecutable(linker), bin + '/' + linker));
        const EnvironmentOverride path("PATH", QFile::encodeName(bin));
        const QString terminal = m_documents->filePath("term");
        if (found) {
            // The file may be executed but is neither a binary nor a script with an interpreter
            // line, so it is found and then fails in execv.
            writeFileBytes(terminal, "garbage");
            QFile::setPermissions(terminal, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        if (xtermOnPath) {
            // It starts, and does nothing.
            writeFileBytes(bin + "/xterm", "#!/bin/sh\n");
            QFile::setPermissions(bin + "/xterm", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Without the found row's file this names a path that does not exist, which is the case of
        // a variable that points to nothing.
        const EnvironmentOverride variable("TERMINAL", QFile::encodeName(terminal));
        w.editor()->setEditorText(helloWorld);
        w.editor()->setCaretLine(2);

        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        const QString unusable =
            QStringLiteral("Zmienna TERMINAL nie wskazuje programu, który można uruchomić: ") + terminal;
        // Three outcomes: a terminal that is found but fails is reported alone; a useless variable
        // with xterm present gives success plus a warning; with neither, the warning is followed
        // by the list of what was tried.
        QCOMPARE(w.outputPane()->text(),
                 found        ? QStringLiteral("Nie można uruchomić terminala %1: execv: Exec format error").arg(terminal)
                 : xtermOnPath ? compiledAndStarted + '\n' + unusable
                              : unusable + QStringLiteral("\nNie można uruchomić programu: nie znaleziono emulatora "
                                                         "terminala (sprawdzono zmienną TERMINAL, x-terminal-emulator i xterm)."));
        QCOMPARE(w.editor()->caretLine(), 2);
        // The program stays in the work directory even though no terminal started, as the compile
        // itself succeeded.
        QVERIFY(workFiles().contains("source"));
        // The run link that nothing will start is gone again.
        QCOMPARE(workFiles().contains("run-1"), xtermOnPath);
    }

private:
    // Puts a document into the editor as opening it would: its file, path and window title.
    void openDocument(const QString &path, const QByteArray &dos852Text)
    {
        // The file has to exist before LoadEditorText reads it. The path and title are then set by
        // hand, so no dialog and no new tab are involved; the bytes are expected in code page 852.
        writeFileBytes(path, dos852Text);
        LoadEditorText(*m_window->editor(), path);
        m_app->documents().currentFileName = path;
        m_window->setWindowTitle(QStringLiteral("Vornik - ") + path);
    }

    void replaceCompiler(const QByteArray &script)
    {
        const QString driver = m_window->work().filePath(QStringLiteral("fpc"));
        // Removed first, so that writing cannot pass through a link to its target. An empty script
        // stops after this and leaves the work directory without a driver.
        QFile::remove(driver);
        if (script.isEmpty())
            return;
        writeFileBytes(driver, script);
        // The file must be executable, or the window would report a driver that cannot be started
        // instead of the behaviour the script plays.
        QFile::setPermissions(driver, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Lists files and leaves out directories, sorted by name; a folder called source.pas would not
    // appear here.
    QStringList workFiles() const { return QDir(m_window->work().path()).entryList(QDir::Files, QDir::Name); }

    // Runs in the temporary folder unless told otherwise. A program that cannot start or takes
    // over 30 seconds gives a marker text with the reason, which the caller's comparison then
    // prints.
    static QByteArray runToTheEnd(const QString &program, const QString &folder = QDir::tempPath())
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(folder);
        process.start(program, {});
        if (!process.waitForFinished(30000))
            return "<did not end: " + process.errorString().toUtf8() + ">";
        return process.readAll();
    }

    // Owns the window, and through it the launcher; the two plain pointers below merely look into
    // it and become invalid when it is reset.
    std::unique_ptr<MainWindowFixture> m_app;
    MainWindow *m_window = nullptr;
    DirectLauncher *m_launcher = nullptr;
    // Deleted with its contents when init replaces it. It stays past cleanup, so the window is
    // gone before its documents are.
    std::unique_ptr<QTemporaryDir> m_documents;
};

// The window under test consists of widgets, so the test needs the full application object that
// this macro creates.
QTEST_MAIN(TestCompileCommand)
#include "tst_compilecommand.moc"
