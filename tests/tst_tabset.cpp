// SPDX-License-Identifier: GPL-3.0-or-later
// The document tab set through a real main window: opening, switching, new, save, save as,
// closing and the quit prompts, with real files and the buffer files in the work directory.
#include "documents/DocumentTexts.h"
#include "editor/EditorDocument.h"
#include "editor/OutputPane.h"
#include "tests/support/DocumentsFolder.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TabSetDriver.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QtTest>

#include <filesystem>
#include <fstream>

using Answer = Prompts::Answer;

namespace {

// The caption of a tab without a file. It also serves as that tab's tooltip and, after "Vornik -
// ", as the window title.
const QString untitled = QStringLiteral("Bez tytułu");

// The text each test file holds: its own name, so that a swapped text shows.
QByteArray textOf(const QString &name)
{
    // The names passed in are plain ASCII, so the bytes are the same in code page 852, code page
    // 1250 and UTF-8, and can be compared with a file, a buffer or the editor without conversion.
    // There is no line break at the end, so nothing is dropped on loading.
    return "text of " + name.toUtf8();
}

// One scripted answer a word: "yes", "no", "cancel", "no for all", "save <name>", "cancel dialog".
void script(ScriptedPrompts &prompts, const QStringList &answers, const QDir &folder)
{
    // The answers are queued before the action under test, because the prompts are answered while
    // that action runs. They are given in the order in which the questions and dialogs are
    // expected.
    for (const QString &answer : answers) {
        // The fixed words are compared whole, so "no" does not catch "no for all", nor "cancel"
        // catch "cancel dialog". Only "save " is matched as a prefix: "save new.pas" loses its
        // first five characters and becomes new.pas in the given folder. A misspelt word ends the
        // run through qFatal.
        if (answer == "yes")
            prompts.answerQuestion(Answer::Yes);
        else if (answer == "no")
            prompts.answerQuestion(Answer::No);
        else if (answer == "cancel")
            prompts.answerQuestion(Answer::Cancel);
        else if (answer == "no for all")
            prompts.answerQuestion(Answer::NoForAll);
        else if (answer == "cancel dialog")
            prompts.answerSaveDialog({});
        else if (answer.startsWith("save "))
            prompts.answerSaveDialog(folder.filePath(answer.mid(5)));
        else
            qFatal("unknown scripted answer %s", qPrintable(answer));
    }
}

} // namespace

// Each test writes its files into a documents folder of its own, starts a MainWindowFixture on
// them, drives the window through its menus, keys, mouse or drops, and then compares tabs, editor,
// title, output pane, prompts and files on disk. The fixture is a local of the test, so the window
// is gone before cleanup() removes the folder. Answers for prompts must be queued before the
// action that asks.
class TestTabSet : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and, for a data-driven one, before each row, so
    // no row sees files that another row wrote.
    void init()
    {
        m_docs = std::make_unique<DocumentsFolder>();
        m_folder = QDir(m_docs->path());
        // Several tests change the process-wide current folder to use relative paths; it is
        // remembered here for cleanup() to restore.
        m_startFolder = QDir::currentPath();
    }
    void cleanup()
    {
        // The current folder may be the documents folder, so the process leaves it before it is
        // deleted. QtTest calls this after a failed test too, so a failure does not pass a wrong
        // current folder on to the next test.
        QDir::setCurrent(m_startFolder);
        m_docs.reset();
    }

    // Paths on the command line are relative to the documents folder, and stay so.
    void commandLine_data()
    {
        // "files" are created on disk, "arguments" go to the program, "opened" are the file names
        // the tabs must then hold, and "shownCaptions" what the tab bar shows for them.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("shownCaptions");

        // f1.pas to f50.pas, of which the last two rows take 49 and 50 to stand on either side of
        // the argument limit.
        QStringList many;
        for (int i = 1; i <= 50; ++i)
            many << QStringLiteral("f%1.pas").arg(i);
        const QStringList none;
        QTest::newRow("no arguments") << none << none << none << none;
        QTest::newRow("two files, the second active") << QStringList{"a.pas", "b.pas"} << QStringList{"a.pas", "b.pas"}
                                                       << QStringList{"a.pas", "b.pas"} << QStringList{"a.pas", "b.pas"};
        // The tab keeps the relative path as it was given, while its caption is the last part of
        // it.
        QTest::newRow("relative path in a folder") << QStringList{"sub/c.pas"} << QStringList{"sub/c.pas"}
                                                   << QStringList{"sub/c.pas"} << QStringList{"c.pas"};
        QTest::newRow("missing first, existing second") << QStringList{"b.pas"} << QStringList{"missing.pas", "b.pas"}
                                                        << QStringList{"b.pas"} << QStringList{"b.pas"};
        QTest::newRow("only missing files") << none << QStringList{"missing.pas", "gone.pas"} << none << none;
        // On the command line a folder is passed over without an error, and the file after it
        // still opens. A dropped folder is treated otherwise: see unreadableFileLeavesNoTab().
        QTest::newRow("a folder is skipped") << QStringList{"sub/c.pas", "a.pas"} << QStringList{"sub", "a.pas"}
                                             << QStringList{"a.pas"} << QStringList{"a.pas"};
        // On Linux these characters are ordinary parts of a file name, so the file opens under its
        // full name; the caption alone is cut after the last of them, "m:n\o" giving "o".
        QTest::newRow("back-slash and colon end the caption's name")
            << QStringList{"p\\q.pas", "x:y.pas", "m:n\\o"} << QStringList{"p\\q.pas", "x:y.pas", "m:n\\o"}
            << QStringList{"p\\q.pas", "x:y.pas", "m:n\\o"} << QStringList{"q.pas", "y.pas", "o"};
        QTest::newRow("49 files") << many.mid(0, 49) << many.mid(0, 49) << many.mid(0, 49) << many.mid(0, 49);
        QTest::newRow("50 arguments open none") << many << many << none << none;
    }
    void commandLine()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, shownCaptions);
        for (const QString &name : files)
            m_docs->write(name, textOf(name));
        // Must come before the start, since the relative arguments are resolved against the
        // current folder.
        QDir::setCurrent(m_folder.path());
        MainWindowFixture app;
        MainWindow &w = app.start(arguments);

        // Holds for the rows with missing files and folders as well: on the command line they
        // raise no error prompt.
        QVERIFY(app.prompts.errors().isEmpty());
        // Not one of 50 or more is opened, and the pane says why.
        QCOMPARE(w.outputPane()->text(), arguments.size() >= 50 ? argumentLimitNote(int(arguments.size())) : QString());
        // With nothing opened the start-up tab stays: one untitled tab whose file name is the
        // empty string and whose text is empty.
        if (opened.isEmpty()) {
            QCOMPARE(captions(w), QStringList{untitled});
            QCOMPARE(fileNames(w), QStringList{QString()});
            QCOMPARE(w.windowTitle(), QStringLiteral("Vornik - Bez tytułu"));
            QCOMPARE(w.editor()->editorText(), QByteArray());
            return;
        }
        QCOMPARE(captions(w), shownCaptions);
        QCOMPARE(fileNames(w), opened);
        // The file opened last is the active one, so the index, the current file name and the
        // title all follow the end of the list.
        QCOMPARE(w.tabs()->tabIndex(), opened.size() - 1);
        QCOMPARE(w.documents().currentFileName, opened.last());
        QCOMPARE(w.windowTitle(), "Vornik - " + opened.last());
        for (int i = 0; i < opened.size(); ++i)
            QCOMPARE(tabText(w, i), textOf(opened[i]));
        // Opening alone must not mark a tab as changed, however many tabs were passed through on
        // the way.
        QVERIFY(!modifiedFlags(w).contains(true));
    }

    // A changed tab shows a mark before its caption, the caption itself unchanged, until a save;
    // each tab's tooltip is its document's full path, "Bez tytułu" for an untitled one.
    void changedMarkAndToolTip()
    {
        m_docs->write("a.pas", textOf("a.pas"));
        m_docs->write("sub/b.pas", textOf("b.pas"));
        QDir::setCurrent(m_folder.path());
        MainWindowFixture app;
        MainWindow &w = app.start({"a.pas", "sub/b.pas"});
        // The new tab is the third and becomes active, so the first text typed below goes into it
        // and not into a file.
        w.menu().newAction->trigger();
        const QStringList shown = {"a.pas", "b.pas", untitled};
        QCOMPARE(captions(w), shown);
        QCOMPARE(changedMarks(w), QList<bool>({false, false, false}));
        QCOMPARE(toolTips(w), QStringList({m_folder.filePath("a.pas"), m_folder.filePath("sub/b.pas"), untitled}));
        // Taken while no tab has a mark, to show below that the mark does not make a tab wider and
        // shift its neighbours.
        const int tabWidth = w.tabs()->tabRect(0).width();

        typeAtEnd(w, "x");
        switchTab(w, 0, TabSwitch::Click);
        typeAtEnd(w, "y");
        QCOMPARE(changedMarks(w), QList<bool>({true, false, true}));
        QCOMPARE(captions(w), shown);
        QCOMPARE(w.tabs()->tabRect(0).width(), tabWidth);

        // Tab 0 is active here, so its mark goes, while the mark of the untitled tab 2 stays.
        w.menu().saveAction->trigger();
        QCOMPARE(changedMarks(w), QList<bool>({false, false, true}));
        QCOMPARE(captions(w), shown);

        // Queued before Save As is triggered, because the dialog is answered inside the trigger.
        // The save turns the third tooltip from "Bez tytułu" into the file's path.
        app.prompts.answerSaveDialog(m_folder.filePath("c.pas"));
        switchTab(w, 2, TabSwitch::Click);
        w.menu().saveAsAction->trigger();
        QCOMPARE(changedMarks(w), QList<bool>({false, false, false}));
        QCOMPARE(toolTips(w), QStringList({m_folder.filePath("a.pas"), m_folder.filePath("sub/b.pas"),
                                           m_folder.filePath("c.pas")}));
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // A file that cannot be read is reported and leaves no tab bound to it: the tab that was
    // active comes back with its text, and the files after it are not opened.
    void unreadableFileLeavesNoTab_data()
    {
        // "arguments" are opened at start, "how" and "paths" say what is opened afterwards,
        // "opened" lists the tabs that remain, and "failing" is the file the error must name. An
        // empty "how" means that the command line itself holds the failing file.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QString>("failing");

        const QStringList none;
        QTest::newRow("command line, first") << QStringList{"locked.pas", "a.pas"} << "" << none << none << "locked.pas";
        QTest::newRow("command line, second") << QStringList{"a.pas", "locked.pas", "b.pas"} << "" << none
                                              << QStringList{"a.pas"} << "locked.pas";
        // b.pas comes before the failing file and keeps its tab; c.pas comes after it and is never
        // opened.
        QTest::newRow("open dialog") << QStringList{"a.pas"} << "dialog" << QStringList{"b.pas", "locked.pas", "c.pas"}
                                     << QStringList{"a.pas", "b.pas"} << "locked.pas";
        QTest::newRow("dropped") << QStringList{"a.pas"} << "drop" << QStringList{"locked.pas", "b.pas"}
                                 << QStringList{"a.pas"} << "locked.pas";
        QTest::newRow("dropped folder") << QStringList{"a.pas"} << "drop" << QStringList{"sub", "b.pas"}
                                        << QStringList{"a.pas"} << "sub";
    }
    void unreadableFileLeavesNoTab()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, how);
        QFETCH(QStringList, paths);
        QFETCH(QStringList, opened);
        QFETCH(QString, failing);
        // The test needs a file that exists and refuses to be read. Where the system has none, the
        // row is skipped and not failed.
        if (!QFileInfo(writeOnlyFile).exists())
            QSKIP("needs the kernel's write-only attribute files");
        for (const char *name : {"a.pas", "b.pas", "c.pas", "sub/d.pas"})
            m_docs->write(name, textOf(name));
        // The link gives the unreadable file an ordinary name in the documents folder, so it can
        // be passed, chosen and dropped like its neighbours.
        QVERIFY(QFile::link(writeOnlyFile, m_folder.filePath("locked.pas")));
        QStringList absolute;
        for (const QString &name : arguments)
            absolute << m_folder.filePath(name);
        MainWindowFixture app;
        MainWindow &w = app.start(absolute);
        if (how == "dialog") {
            QStringList chosen;
            for (const QString &name : paths)
                chosen << m_folder.filePath(name);
            app.prompts.answerOpenDialog(chosen);
            w.menu().openAction->trigger();
        } else if (how == "drop") {
            QList<QUrl> urls;
            for (const QString &name : paths)
                urls << QUrl::fromLocalFile(m_folder.filePath(name));
            dropFiles(w, urls);
        }

        // Exactly one error shows that opening stopped at the failing file. Taking the errors also
        // removes them from the prompts' list.
        const QStringList errors = app.prompts.takeErrors();
        QCOMPARE(errors.size(), 1);
        // The message must name the path as it was given, the link and not its target. The
        // system's reason follows it, and is compared for the locked file alone.
        QVERIFY2(errors[0].startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(m_folder.filePath(failing))),
                 qPrintable(errors[0]));
        if (failing == "locked.pas")
            QVERIFY2(errors[0].endsWith("Permission denied"), qPrintable(errors[0]));
        QStringList expectedNames, expectedCaptions;
        for (const QString &name : opened) {
            expectedNames << m_folder.filePath(name);
            expectedCaptions << name;
        }
        // When the first file fails, the start-up tab is what is left, with no file name and an
        // untitled caption.
        if (opened.isEmpty()) {
            expectedNames << QString();
            expectedCaptions << untitled;
        }
        QCOMPARE(captions(w), expectedCaptions);
        QCOMPARE(fileNames(w), expectedNames);
        // The active tab is the last one that opened. With a.pas open and locked.pas failing that
        // is tab 0, and the current file name and the title must be back at a.pas too.
        QCOMPARE(w.tabs()->tabIndex(), w.tabs()->count() - 1);
        QCOMPARE(w.documents().currentFileName, expectedNames.last());
        QCOMPARE(w.windowTitle(), windowTitleFor(expectedNames.last()));
        for (int i = 0; i < opened.size(); ++i)
            QCOMPARE(tabText(w, i), textOf(opened[i]));
    }

    void switchingKeepsBothTexts_data()
    {
        // The two tabs are neighbours, so one click, one key press or one turn of the wheel gets
        // from either to the other.
        QTest::addColumn<TabSwitch>("how");
        QTest::newRow("click") << TabSwitch::Click;
        QTest::newRow("keys") << TabSwitch::Key;
        QTest::newRow("mouse wheel") << TabSwitch::Wheel;
    }
    void switchingKeepsBothTexts()
    {
        QFETCH(TabSwitch, how);
        // "zażółć" in code page 852, LF breaks.
        const QString a = m_docs->write("a.pas", "za\xBE\xA2\x88\x86\nend.\n");
        const QString b = m_docs->write("b.pas", textOf("b.pas"));
        MainWindowFixture app;
        MainWindow &w = app.start({a, b});
        typeAtEnd(w, QStringLiteral(" ąę"));
        // The last file given is active after the start, so the typing went into b.pas.
        QCOMPARE(modifiedFlags(w), (QList<bool>{false, true}));
        w.outputPane()->setText("output");

        switchTab(w, 0, how);
        QCOMPARE(w.tabs()->tabIndex(), 0);
        // The text appears decoded, and the line break that ended the file is not shown as an
        // empty third line.
        QCOMPARE(w.editor()->widget()->text(), QStringLiteral("zażółć\nend."));
        QCOMPARE(w.editor()->caretLine(), 1);
        QCOMPARE(w.editor()->caretColumn(), 1);
        // Tab 0 was never edited. An undo offered here would belong to the edit in tab 1.
        QVERIFY(!w.editor()->widget()->isUndoAvailable());
        // A change of tab empties the output pane, so the text set above must be gone.
        QCOMPARE(w.outputPane()->text(), QString());
        QCOMPARE(w.windowTitle(), "Vornik - " + a);
        QCOMPARE(w.documents().currentFileName, a);
        // The buffer file is in the disk code page.
        QCOMPARE(readFileBytes(bufferPath(w, 1)), textOf("b.pas") + " \xA5\xA9");
        QCOMPARE(modifiedFlags(w), (QList<bool>{false, true}));

        switchTab(w, 1, how);
        QCOMPARE(w.tabs()->tabIndex(), 1);
        QCOMPARE(w.editor()->widget()->text(), QString::fromUtf8(textOf("b.pas")) + QStringLiteral(" ąę"));
        QCOMPARE(w.windowTitle(), "Vornik - " + b);
        // Parking tab 0 wrote its buffer with the file's own LF break and without the final one,
        // although nothing was typed into it.
        QCOMPARE(readFileBytes(bufferPath(w, 0)), QByteArray("za\xBE\xA2\x88\x86\nend."));
        QCOMPARE(modifiedFlags(w), (QList<bool>{false, true}));
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // Each tab keeps its document while another is shown: its undo and redo, caret, selection and
    // first visible line, in code page 852 and in UTF-8, characters code page 852 lacks included;
    // the buffer of a tab that has not changed since its last park is not written again.
    void switchingKeepsUndoCaretSelectionAndScroll_data()
    {
        // "utf8" chooses the encoding of the file that is edited; the second file is plain ASCII
        // in all rows.
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<TabSwitch>("how");
        QTest::newRow("code page 852, click") << false << TabSwitch::Click;
        QTest::newRow("code page 852, keys") << false << TabSwitch::Key;
        QTest::newRow("UTF-8, wheel") << true << TabSwitch::Wheel;
        QTest::newRow("UTF-8, click") << true << TabSwitch::Click;
    }
    void switchingKeepsUndoCaretSelectionAndScroll()
    {
        QFETCH(bool, utf8);
        QFETCH(TabSwitch, how);
        // 300 lines give enough text to scroll, so that the first visible line can be told from
        // the start of the document.
        QByteArray lines;
        for (int i = 1; i <= 300; ++i)
            lines += "writeln(" + QByteArray::number(i) + ");\r\n";
        // The UTF-8 file starts with a comment line holding "żółw", since the other lines are pure
        // ASCII and would not show an encoding. That moves the rest down by one line, which does
        // not matter: the checks below compare with values read from the editor or with the typed
        // words.
        const QString a = m_docs->write("a.pas", utf8 ? "// \xC5\xBC\xC3\xB3\xC5\x82w\r\n" + lines : lines);
        const QString b = m_docs->write("b.pas", textOf("b.pas"));
        MainWindowFixture app;
        MainWindow &w = app.start({a, b});
        switchTab(w, 0, how);
        QsciScintilla *sci = w.editor()->widget();
        // Two edits, one undone; "€" is not in code page 852.
        w.editor()->setCaretLine(200);
        typeInto(w, QStringLiteral("first€;"));
        w.editor()->setCaretLine(250);
        typeInto(w, QStringLiteral("second;"));
        // Takes back "second;" alone. The document then has something to undo and something to
        // redo, and both must survive the switch.
        w.editor()->executeEditorCommand(EditorCommand::ecUndo);
        const QByteArray text = w.editor()->editorText();
        // editorText() gives the text in the editor's one-byte form, where "€" is \x80, as in code
        // page 1250.
        QVERIFY(text.contains("first\x80;") && !text.contains("second"));
        // QScintilla counts lines and columns from 0 here, while setCaretLine() above counts from
        // 1.
        sci->setSelection(219, 3, 221, 2);
        // The scroll is set after the selection, because making a selection may scroll the view to
        // the caret. Position 190 is counted from 0, and the same number is read back after the
        // switch.
        sci->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 190UL);
        const int caretLine = w.editor()->caretLine(), caretColumn = w.editor()->caretColumn();
        const int selection = w.editor()->selectionLength();
        // An empty selection would make the comparison after the switch pass without proving
        // anything.
        QVERIFY(selection > 0);

        switchTab(w, 1, how);
        const QString buffer = bufferPath(w, 0);
        // The buffer as written when tab 0 is first left, with "first€;" in it, kept for
        // comparison with the second park.
        const QByteArray parked = readFileBytes(buffer);
        switchTab(w, 0, how);

        QCOMPARE(w.editor()->editorText(), text);
        QCOMPARE(w.editor()->caretLine(), caretLine);
        QCOMPARE(w.editor()->caretColumn(), caretColumn);
        QCOMPARE(w.editor()->selectionLength(), selection);
        QCOMPARE(sci->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 190L);
        // The text alone could have come from the buffer file. A redo that still works shows that
        // the document itself was kept.
        QVERIFY(sci->isRedoAvailable());
        w.editor()->executeEditorCommand(EditorCommand::ecRedo);
        QVERIFY(w.editor()->editorText().contains("second;"));
        // Two undos: the first takes back the redone "second;", the second "first€;".
        w.editor()->executeEditorCommand(EditorCommand::ecUndo);
        w.editor()->executeEditorCommand(EditorCommand::ecUndo);
        QVERIFY(!w.editor()->editorText().contains("first"));
        // Undone back to the saved text: no change.
        QCOMPARE(modifiedFlags(w), (QList<bool>{false, false}));

        // Unchanged since its park, tab 1's buffer is not written again (a park replaces a buffer
        // whole, with a file of its own); tab 0's, changed, is.
        const QString otherBuffer = bufferPath(w, 1);
        const std::filesystem::file_time_type otherWritten = std::filesystem::last_write_time(otherBuffer.toStdString());
        // A pause before the switch, so that a file written during it would carry a later time
        // than the one just recorded.
        QTest::qWait(5);
        switchTab(w, 1, how);
        QCOMPARE(std::filesystem::last_write_time(otherBuffer.toStdString()), otherWritten);
        // Both edits in tab 0 were undone since its first park, so the buffer written now must
        // differ from the one with "first€;".
        QVERIFY(readFileBytes(buffer) != parked);
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // Past the memory budget the least recently used tabs are kept on disk only: shown again,
    // such a tab reloads from its buffer with its text exact, in its own format, and no undo.
    void tabsPastTheBudgetAreKeptOnDiskOnly()
    {
        // Each document takes documentMemoryBytes(about 1000) of memory; the budget holds two.
        QByteArray text852 = "{ za\xBE\xA2\x88\x86 }";
        // Pads the text to exactly 1000 bytes with its line break: the opening takes 10 bytes, 988
        // times "x" follows, and then CR LF.
        text852 += QByteArray(1000 - text852.size() - 2, 'x') + "\r\n";
        QByteArray textUtf8 = "{ \xE2\x86\x92 }";
        // The same size in UTF-8: 7 bytes of opening, the arrow taking three of them, then 991
        // times "y" and CR LF.
        textUtf8 += QByteArray(1000 - textUtf8.size() - 2, 'y') + "\r\n";
        QStringList paths;
        for (int i = 0; i < 4; ++i)
            paths << m_docs->write(QStringLiteral("t%1.pas").arg(i), i == 2 ? textUtf8 : text852);
        MainWindowFixture app;
        MainWindow &w = app.start({paths[0]});
        // Set while one tab is open, so that the limit already works on the tabs opened next.
        app.setDocumentBudget(2 * documentMemoryBytes(1000) + 500);
        // Opens t1, t2 and t3 in turn, each one parking the tab before it. The order of parking is
        // 0, 1, 2, so tab 0 is the first to be dropped from memory.
        w.openDroppedFiles(paths.mid(1));
        QCOMPARE(w.tabs()->count(), 4);
        // Tab 3 shown; tabs 1 and 2 parked last, tab 0 first.
        QVERIFY(!app.keepsDocument(0));
        QVERIFY(app.keepsDocument(1));
        QVERIFY(app.keepsDocument(2));
        // Tab 2 is still in memory. Showing it parks tab 3, which makes tab 3 more recent than tab
        // 1.
        switchTab(w, 2, TabSwitch::Click);
        const QByteArray utf8Shown = w.editor()->editorText();
        typeAtEnd(w, "+");
        // Leaving tab 2 makes it the most recent parked tab, ahead of 3 and then 1. The budget
        // holds two, so tab 1 is dropped, as the checks below expect.
        switchTab(w, 0, TabSwitch::Click);
        // Reloaded from its buffer: the same text, the caret at the start, nothing to undo.
        QCOMPARE(w.editor()->editorText(), shownText(text852).chopped(2));
        QCOMPARE(w.editor()->caretLine(), 1);
        QVERIFY(!w.editor()->widget()->isUndoAvailable());
        QVERIFY(!app.keepsDocument(1));
        QVERIFY(app.keepsDocument(2));
        QVERIFY(app.keepsDocument(3));

        // Nothing kept: the UTF-8 tab, changed, reloads from its buffer as UTF-8, its change kept.
        app.setDocumentBudget(0);
        // With a budget of 0 the "+" typed into tab 2 can come back from its buffer file alone.
        // The arrow in its text would be damaged if the buffer were read in another encoding.
        switchTab(w, 2, TabSwitch::Click);
        QCOMPARE(w.editor()->editorText(), utf8Shown + "+");
        QVERIFY(!w.editor()->widget()->isUndoAvailable());
        // A reload must not clear the changed flag: the buffer holds text that the file on disk
        // does not have.
        QCOMPARE(modifiedFlags(w), (QList<bool>{false, false, true, false}));
        // Tab 2, which is on screen, reports false as well as the parked ones.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(app.keepsDocument(i), false);
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // A click on a tab leaves the keys to the editor, or gives them back: typing goes into the
    // text, and the arrows move the caret, not the tab.
    void clickOnATabLeavesTheKeysToTheEditor_data()
    {
        QTest::addColumn<int>("clicked");
        QTest::newRow("another tab") << 0;
        QTest::newRow("the active tab") << 1;
    }
    void clickOnATabLeavesTheKeysToTheEditor()
    {
        QFETCH(int, clicked);
        const QString a = m_docs->write("a.pas", textOf("a.pas"));
        const QString b = m_docs->write("b.pas", textOf("b.pas"));
        MainWindowFixture app;
        MainWindow &w = app.start({a, b});
        // The keys are moved away from the editor first. Otherwise the row that clicks the active
        // tab would pass even if the click did nothing about the focus.
        w.outputPane()->setFocus();
        QTest::mouseClick(w.tabs(), Qt::LeftButton, {}, w.tabs()->tabRect(clicked).center());
        QCOMPARE(QApplication::focusWidget(), w.editor()->widget());
        // Both documents have their caret at the start, so two steps right put it after "te", and
        // the "+" makes "te+xt of a.pas". Had the tab bar taken the arrows, the tab index would
        // have moved instead.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        typeInto(w, "+");
        QCOMPARE(w.tabs()->tabIndex(), clicked);
        QCOMPARE(w.editor()->editorText(), textOf(clicked ? "b.pas" : "a.pas").insert(2, '+'));
    }

    // Ctrl+Tab and Ctrl+PgDn in the editor go to the next tab, Ctrl+Shift+Tab and Ctrl+PgUp to
    // the previous one, wrapping at the ends; the tab left is parked and the one reached activated
    // as for a click, and the editor keeps the keys without typing anything.
    void keysSwitchTabsFromTheEditor_data()
    {
        // The key is carried as an int and cast back where it is pressed. "from" is the active tab
        // beforehand and "to" the one expected afterwards; with three tabs, going on from 2
        // reaches 0 and going back from 0 reaches 2.
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << ctrl << 0 << 1;
        QTest::newRow("Ctrl+Tab on the last tab") << int(Qt::Key_Tab) << ctrl << 2 << 0;
        QTest::newRow("Ctrl+PgDn") << int(Qt::Key_PageDown) << ctrl << 1 << 2;
        QTest::newRow("Ctrl+PgDn on the last tab") << int(Qt::Key_PageDown) << ctrl << 2 << 0;
        QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Tab) << ctrlShift << 2 << 1;
        QTest::newRow("Ctrl+Shift+Tab on the first tab") << int(Qt::Key_Tab) << ctrlShift << 0 << 2;
        QTest::newRow("Ctrl+PgUp") << int(Qt::Key_PageUp) << ctrl << 1 << 0;
        QTest::newRow("Ctrl+PgUp on the first tab") << int(Qt::Key_PageUp) << ctrl << 0 << 2;
    }
    void keysSwitchTabsFromTheEditor()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, from);
        QFETCH(int, to);
        const QStringList names = {"a.pas", "b.pas", "c.pas"};
        QStringList paths;
        for (const QString &name : names)
            paths << m_docs->write(name, textOf(name));
        MainWindowFixture app;
        MainWindow &w = app.start(paths);
        switchTab(w, from, TabSwitch::Click);
        // Changes the tab that will be left, so that a failed park, or a flag landing on the wrong
        // tab, shows below.
        typeAtEnd(w, "+");
        w.outputPane()->setText("output");

        QTest::keyClick(w.editor()->widget(), Qt::Key(key), modifiers);
        QCOMPARE(w.tabs()->tabIndex(), to);
        // An exact comparison, so that a tab character typed by Ctrl+Tab would be caught as well.
        QCOMPARE(w.editor()->editorText(), textOf(names[to]));
        QCOMPARE(tabText(w, from), textOf(names[from]) + "+");
        QCOMPARE(w.documents().currentFileName, paths[to]);
        QCOMPARE(w.windowTitle(), "Vornik - " + paths[to]);
        QCOMPARE(w.outputPane()->text(), QString());
        QCOMPARE(w.documents().isTabModified(from), true);
        QCOMPARE(w.documents().isTabModified(to), false);
        QCOMPARE(QApplication::focusWidget(), w.editor()->widget());
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // A tab whose buffer file cannot be written is not left, and its text stays in the editor.
    void tabThatCannotBeParkedIsKept_data()
    {
        // Each action needs the active tab parked before it can show another one. They all end in
        // the same checks, so none of them may go on after the park fails.
        QTest::addColumn<QString>("action");
        QTest::newRow("click") << "click";
        QTest::newRow("keys") << "key";
        QTest::newRow("mouse wheel") << "wheel";
        QTest::newRow("new") << "new";
        QTest::newRow("open dialog") << "open";
        QTest::newRow("drop") << "drop";
        QTest::newRow("quit, Yes for another tab") << "quit";
    }
    void tabThatCannotBeParkedIsKept()
    {
        QFETCH(QString, action);
        const QString a = m_docs->write("a.pas", textOf("a.pas"));
        const QString b = m_docs->write("b.pas", textOf("b.pas"));
        const QString c = m_docs->write("c.pas", textOf("c.pas"));
        MainWindowFixture app;
        MainWindow &w = app.start({a, b});
        // Parks tab 1 once, so its buffer file exists to be removed below. The "+" then gives tab
        // 0 an unsaved change of its own, held in a parked tab.
        switchTab(w, 0, TabSwitch::Click);
        typeAtEnd(w, "+");
        switchTab(w, 1, TabSwitch::Click);
        typeAtEnd(w, "x");
        QVERIFY(QFile::remove(bufferPath(w, 1)));
        // A folder in the buffer's place makes writing that file fail, without touching the rest
        // of the work directory.
        QVERIFY(QDir().mkdir(bufferPath(w, 1)));

        if (action == "click")
            switchTab(w, 0, TabSwitch::Click);
        else if (action == "key")
            QTest::keyClick(w.editor()->widget(), Qt::Key_PageUp, Qt::ControlModifier);
        else if (action == "wheel")
            turnWheel(w.tabs(), 120);
        else if (action == "new")
            w.menu().newAction->trigger();
        else if (action == "open") {
            // The dialog is answered with a good file, so the one thing that can fail is leaving
            // the active tab. The drop uses the same file.
            app.prompts.answerOpenDialog({c});
            w.menu().openAction->trigger();
        } else if (action == "drop")
            dropFiles(w, {QUrl::fromLocalFile(c)});
        else if (action == "quit") {
            // The changed tab 0 has to be shown during the quit, which means parking tab 1. That
            // fails, so the window stays open and a.pas on disk keeps its old text, although "yes"
            // was queued for it.
            app.prompts.answerQuestion(Answer::Yes);
            QVERIFY(!app.close());
            QCOMPARE(readFileBytes(a), textOf("a.pas"));
        }

        const QStringList errors = app.prompts.takeErrors();
        // One failed park gives one message, naming the buffer file and not the document.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(bufferPath(w, 1))),
                 qPrintable(errors[0]));
        // Also shows that New, Open and the drop left no half-made third tab behind.
        QCOMPARE(captions(w), (QStringList{"a.pas", "b.pas"}));
        QCOMPARE(w.tabs()->tabIndex(), 1);
        QCOMPARE(w.editor()->editorText(), textOf("b.pas") + "x");
        QCOMPARE(w.documents().currentFileName, b);
        QCOMPARE(w.windowTitle(), "Vornik - " + b);
        QCOMPARE(modifiedFlags(w), (QList<bool>{true, true}));

        // Once the buffer can be written again, both texts are there.
        QVERIFY(QDir().rmdir(bufferPath(w, 1)));
        switchTab(w, 0, TabSwitch::Click);
        QCOMPARE(w.editor()->editorText(), textOf("a.pas") + "+");
        QCOMPARE(tabText(w, 1), textOf("b.pas") + "x");
    }

    // Tabs after the closed one move down with their names, flags and buffer files.
    void closeUp_data()
    {
        // The rows close a tab in the middle, at each end, and the only one there is.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("closed");
        QTest::newRow("five tabs, close 2") << 5 << 2;
        QTest::newRow("five tabs, close the first") << 5 << 0;
        QTest::newRow("five tabs, close the last") << 5 << 4;
        QTest::newRow("the only tab") << 1 << 0;
    }
    void closeUp()
    {
        QFETCH(int, count);
        QFETCH(int, closed);
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << m_docs->write(QStringLiteral("f%1.pas").arg(i), textOf(QStringLiteral("f%1.pas").arg(i)));
        MainWindowFixture app;
        MainWindow &w = app.start(paths);
        // Tabs 1 and 3 changed, each parked once.
        QList<QByteArray> texts;
        QList<bool> flags;
        // Visits the tabs in order, each switch parking the one before, and builds the expected
        // texts and flags alongside. For five tabs the flags are false, true, false, true, false.
        for (int i = 0; i < count; ++i) {
            switchTab(w, i, TabSwitch::Click);
            if (i % 2)
                typeAtEnd(w, "+");
            texts << textOf(QStringLiteral("f%1.pas").arg(i)) + (i % 2 ? "+" : "");
            flags << bool(i % 2);
        }
        switchTab(w, closed, TabSwitch::Click);
        w.outputPane()->setText("output");
        w.closeTab();

        // Closing the only tab does not leave the window empty: an unchanged untitled tab takes
        // its place.
        if (count == 1) {
            paths = {QString()};
            texts = {QByteArray()};
            flags = {false};
        } else {
            // The three lists lose the same position, so later entries move down together. Closing
            // 2 of five leaves f0, f1, f3, f4 with the flags false, true, true, false.
            paths.removeAt(closed);
            texts.removeAt(closed);
            flags.removeAt(closed);
        }
        QCOMPARE(fileNames(w), paths);
        QStringList expectedCaptions;
        for (const QString &path : paths)
            expectedCaptions << tabCaption(path);
        QCOMPARE(captions(w), expectedCaptions);
        QCOMPARE(modifiedFlags(w), flags);
        QCOMPARE(changedMarks(w), flags);
        // Tab 0 becomes active after a close, whichever tab was closed.
        QCOMPARE(w.tabs()->tabIndex(), 0);
        for (int i = 0; i < paths.size(); ++i)
            QCOMPARE(tabText(w, i), texts[i]);
        QCOMPARE(w.documents().currentFileName, paths[0]);
        QCOMPARE(w.windowTitle(), windowTitleFor(paths[0]));
        // Tab 0 comes back from memory as it was parked: a changed one with its undo.
        QCOMPARE(w.editor()->caretLine(), 1);
        // When the first of five tabs is closed, f1.pas moves to position 0. It was changed, so
        // its undo must have moved with it.
        QCOMPARE(w.editor()->widget()->isUndoAvailable(), flags[0]);
        QCOMPARE(w.outputPane()->text(), QString());
        QVERIFY(w.editor()->widget()->hasFocus());

        // A new tab at a position that a closed tab held starts empty.
        w.menu().newAction->trigger();
        // Its position may match that of a buffer file written earlier for another tab, whose text
        // must not show up here.
        QCOMPARE(w.editor()->editorText(), QByteArray());
        QVERIFY(app.prompts.errors().isEmpty());
    }

    void closePrompts_data()
    {
        // "asked" is the exact list of prompts in order, with the save dialog entered as "save
        // dialog". "written" names the file the close must have written, or is empty.
        QTest::addColumn<bool>("untitledTab");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("written");

        // The question holds the file's short name, although the tab is opened by its full path;
        // without a name it is the question for an untitled tab.
        const QString named = closeQuestion("b.pas"), unnamed = closeQuestion({});
        QTest::newRow("unchanged asks nothing") << false << false << "menu" << QStringList() << QStringList() << true << "";
        QTest::newRow("Yes saves and closes") << false << true << "menu" << QStringList{"yes"} << QStringList{named}
                                              << true << "b.pas";
        QTest::newRow("No discards") << false << true << "middle click" << QStringList{"no"} << QStringList{named} << true
                                     << "";
        QTest::newRow("Cancel keeps the tab") << false << true << "menu" << QStringList{"cancel"} << QStringList{named}
                                              << false << "";
        QTest::newRow("untitled, Yes asks for a path")
            << true << true << "middle click" << QStringList{"yes", "save new.pas"}
            << QStringList{unnamed, "save dialog"} << true << "new.pas";
        // "Yes" followed by a cancelled dialog counts as a cancel: closing the tab then would lose
        // its text.
        QTest::newRow("untitled, Yes and a cancelled dialog keep the tab")
            << true << true << "menu" << QStringList{"yes", "cancel dialog"} << QStringList{unnamed, "save dialog"}
            << false << "";
        QTest::newRow("Ctrl+W, unchanged") << false << false << "Ctrl+W" << QStringList() << QStringList() << true << "";
        QTest::newRow("Ctrl+W, Yes saves and closes") << false << true << "Ctrl+W" << QStringList{"yes"}
                                                      << QStringList{named} << true << "b.pas";
        QTest::newRow("Ctrl+W, Cancel keeps the tab") << false << true << "Ctrl+W" << QStringList{"cancel"}
                                                      << QStringList{named} << false << "";
        QTest::newRow("Zamknij kartę, untitled, Yes asks for a path")
            << true << true << "Plik menu" << QStringList{"yes", "save new.pas"}
            << QStringList{unnamed, "save dialog"} << true << "new.pas";
    }
    void closePrompts()
    {
        QFETCH(bool, untitledTab);
        QFETCH(bool, changed);
        QFETCH(QString, trigger);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, asked);
        QFETCH(bool, closes);
        QFETCH(QString, written);
        const QString a = m_docs->write("a.pas", textOf("a.pas"));
        const QString b = m_docs->write("b.pas", textOf("b.pas"));
        MainWindowFixture app;
        MainWindow &w = app.start({a, b});
        // The tab to be closed is the last one in either case: the untitled tab at 2, or b.pas at
        // 1.
        if (untitledTab)
            w.menu().newAction->trigger();
        if (changed)
            typeAtEnd(w, "x");
        const int count = w.tabs()->count(), active = w.tabs()->tabIndex();
        // Remembered before the close, for the rows in which the tab must stay exactly as it was.
        const QByteArray text = w.editor()->editorText();
        script(app.prompts, answers, m_folder);

        if (trigger == "menu")
            w.menu().contextMenuClose->trigger();
        else if (trigger == "Plik menu")
            w.menu().closeTabAction->trigger();
        else if (trigger == "Ctrl+W") {
            // The key press has to reach a shortcut of the window, which Qt matches for an active
            // window.
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QTest::keyClick(w.editor()->widget(), Qt::Key_W, Qt::ControlModifier);
        } else // On the first tab, not the active one: the active tab closes all the same.
            QTest::mouseClick(w.tabs(), Qt::MiddleButton, {}, w.tabs()->tabRect(0).center());

        QCOMPARE(app.prompts.takeAsked(), asked);
        // An answer left over would mean that an expected prompt never came.
        QCOMPARE(app.prompts.unusedAnswers(), QStringList());
        QVERIFY(app.prompts.errors().isEmpty());
        if (closes) {
            QCOMPARE(w.tabs()->count(), count - 1);
            QCOMPARE(w.tabs()->tabIndex(), 0);
            QCOMPARE(w.editor()->editorText(), textOf("a.pas"));
        } else {
            QCOMPARE(w.tabs()->count(), count);
            QCOMPARE(w.tabs()->tabIndex(), active);
            QCOMPARE(w.editor()->editorText(), text);
            QVERIFY(w.documents().isTabModified(active));
        }
        // b.pas on disk is checked in every row, so "No", "Cancel" and the untitled rows also
        // prove that nothing was written to it.
        QCOMPARE(readFileBytes(b), textOf("b.pas") + (written == "b.pas" ? "x" : ""));
        QCOMPARE(QFileInfo::exists(m_folder.filePath("new.pas")), written == "new.pas");
        // The new tab was empty before the one typed character, so the file holds just that.
        if (written == "new.pas")
            QCOMPARE(readFileBytes(m_folder.filePath("new.pas")), QByteArray("x"));
    }

    // Tabs are given as names, "*" marking a changed one; "-" is an untitled tab.
    void quitPrompts_data()
    {
        // "how" is the way of quitting, "active" the tab shown beforehand, "asked" the prompts in
        // order, "closes" whether the window goes, and "written" the files saved on the way, also
        // when the quit is cancelled later.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<int>("active");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QStringList>("written");

        const QString untitledQuestion = quitQuestion({});
        const QStringList none;
        QTest::newRow("nothing changed asks nothing")
            << "close box" << QStringList{"a.pas", "b.pas"} << 1 << none << none << true << none;
        QTest::newRow("changed at 1 and 3, Cancel at 1")
            << "close box" << QStringList{"a.pas", "b.pas*", "c.pas", "d.pas*"} << 0 << QStringList{"cancel"}
            << QStringList{quitQuestion("b.pas")} << false << none;
        QTest::newRow("No and No close without saving")
            << "close box" << QStringList{"a.pas", "b.pas*", "c.pas", "d.pas*"} << 0 << QStringList{"no", "no"}
            << QStringList{quitQuestion("b.pas"), quitQuestion("d.pas")} << true << none;
        QTest::newRow("Yes and Yes save both")
            << "close box" << QStringList{"a.pas*", "b.pas*"} << 0 << QStringList{"yes", "yes"}
            << QStringList{quitQuestion("a.pas"), quitQuestion("b.pas")} << true << QStringList{"a.pas", "b.pas"};
        // The saves are not held back until the end: b.pas is written at its own "yes" and stays
        // written after the "cancel" for c.pas.
        QTest::newRow("Yes for a tab that is not active, then Cancel")
            << "close box" << QStringList{"a.pas", "b.pas*", "c.pas*"} << 2 << QStringList{"yes", "cancel"}
            << QStringList{quitQuestion("b.pas"), quitQuestion("c.pas")} << false << QStringList{"b.pas"};
        QTest::newRow("untitled, Yes and a cancelled dialog cancel the quit")
            << "close box" << QStringList{"-*", "b.pas*"} << 1 << QStringList{"yes", "cancel dialog"}
            << QStringList{untitledQuestion, "save dialog"} << false << none;
        QTest::newRow("untitled, Yes and a path")
            << "close box" << QStringList{"-*"} << 0 << QStringList{"yes", "save new.pas"}
            << QStringList{untitledQuestion, "save dialog"} << true << QStringList{"new.pas"};
        QTest::newRow("Ctrl+Q, nothing changed") << "Ctrl+Q" << QStringList{"a.pas", "b.pas"} << 1 << none << none
                                                 << true << none;
        QTest::newRow("Ctrl+Q, Yes for a tab that is not active, then Cancel")
            << "Ctrl+Q" << QStringList{"a.pas", "b.pas*", "c.pas*"} << 2 << QStringList{"yes", "cancel"}
            << QStringList{quitQuestion("b.pas"), quitQuestion("c.pas")} << false << QStringList{"b.pas"};
        QTest::newRow("two untitled, each shown as it is asked about")
            << "Ctrl+Q" << QStringList{"-*", "b.pas", "-*"} << 1 << QStringList{"no", "cancel"}
            << QStringList{untitledQuestion, untitledQuestion} << false << none;
        QTest::newRow("untitled saved, then Cancel")
            << "close box" << QStringList{"-*", "b.pas*"} << 1 << QStringList{"yes", "save new.pas", "cancel"}
            << QStringList{untitledQuestion, "save dialog", quitQuestion("b.pas")} << false << QStringList{"new.pas"};
        // After "no for all" at b.pas the untitled tab is not asked about, while the earlier "yes"
        // for a.pas keeps its effect.
        QTest::newRow("Nie dla wszystkich closes without asking about the rest")
            << "Ctrl+Q" << QStringList{"a.pas*", "b.pas*", "c.pas", "-*"} << 2 << QStringList{"yes", "no for all"}
            << QStringList{quitQuestion("a.pas"), quitQuestion("b.pas")} << true << QStringList{"a.pas"};
        QTest::newRow("Zakończ, No and Yes") << "Zakończ" << QStringList{"a.pas*", "b.pas*"} << 0
                                             << QStringList{"no", "yes"}
                                             << QStringList{quitQuestion("a.pas"), quitQuestion("b.pas")} << true
                                             << QStringList{"b.pas"};
    }

    void quitPrompts()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, tabs);
        QFETCH(int, active);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, asked);
        QFETCH(bool, closes);
        QFETCH(QStringList, written);
        MainWindowFixture app;
        MainWindow &w = app.start();
        QList<QByteArray> texts;
        for (int i = 0; i < tabs.size(); ++i) {
            // "b.pas*" becomes "b.pas" and "-*" becomes "-". The star is a mark of the table and
            // never part of a file name.
            const QString name = QString(tabs[i]).remove('*');
            if (name != "-") {
                // The file is written and chosen through the open dialog, which adds its tab after
                // those already there.
                app.prompts.answerOpenDialog({m_docs->write(name, textOf(name))});
                w.menu().openAction->trigger();
            } else if (i > 0) {
                // An untitled tab at position 0 needs no action, because the start-up tab serves
                // as it.
                w.menu().newAction->trigger();
            }
            if (i == 0 && name != "-") { // the untitled start-up tab makes way
                // The first named file opened at position 1, behind the start-up tab. Closing that
                // one brings the file to 0, so positions in the window match those in the row's
                // list.
                switchTab(w, 0, TabSwitch::Click);
                w.closeTab();
            }
            texts << (name == "-" ? QByteArray() : textOf(name));
            if (tabs[i].endsWith('*')) {
                // The tab just made is the active one, so the change goes into it. Its expected
                // text is extended in step.
                typeAtEnd(w, "x");
                texts.last() += "x";
            }
        }
        QCOMPARE(w.tabs()->count(), tabs.size());
        switchTab(w, active, TabSwitch::Click);
        // Forgets the open dialogs of the setup, which would otherwise stand ahead of the quit's
        // own questions.
        app.prompts.takeAsked();
        script(app.prompts, answers, m_folder);
        // Each question comes with its tab shown: selected, in the editor and in the title.
        QList<int> shown;
        // Runs while each question is being asked, before its answer takes effect. A failed
        // comparison leaves just this callback, but QtTest still records the failure for the test.
        app.prompts.whenAsked([&](const QString &question) {
            const int position = w.tabs()->tabIndex();
            shown << position;
            // Built from the tab on show, so a question about one tab asked while another is
            // selected would fail here.
            QCOMPARE(question, quitQuestion(w.documents().tabFileNames(position)));
            QCOMPARE(w.editor()->editorText(), texts[position]);
            QCOMPARE(w.windowTitle(), windowTitleFor(w.documents().tabFileNames(position)));
        });

        // close() returns whether the window accepted it. The key and the menu action return
        // nothing, so for them the visibility of the window tells.
        if (how == "close box") {
            QCOMPARE(app.close(), closes);
        } else {
            if (how == "Ctrl+Q") {
                QVERIFY(QTest::qWaitForWindowActive(&w));
                QTest::keyClick(w.editor()->widget(), Qt::Key_Q, Qt::ControlModifier);
            } else {
                w.menu().quitAction->trigger();
            }
            QCOMPARE(!w.isVisible(), closes);
        }
        QCOMPARE(app.prompts.takeAsked(), asked);
        QCOMPARE(app.prompts.unusedAnswers(), QStringList());
        QVERIFY(app.prompts.errors().isEmpty());
        // Changed tabs in rising order, which is the order in which the quit must go through them.
        QList<int> changedTabs;
        for (int i = 0; i < tabs.size(); ++i)
            if (tabs[i].endsWith('*'))
                changedTabs << i;
        // Each question was recorded with its tab, and a save dialog is no question. With
        // "untitled, Yes and a cancelled dialog", two prompts less one dialog leave one question,
        // so the tabs shown are just {0}.
        QCOMPARE(shown, changedTabs.first(asked.size() - asked.count("save dialog")));
        // "Nie dla wszystkich" is offered while a changed tab is still to come.
        QList<bool> offers;
        // The last changed tab has nothing after it to skip, so the answer is not offered there:
        // two changed tabs, both asked about, give true and then false.
        for (const int position : shown)
            offers << (position != changedTabs.last());
        QCOMPARE(app.prompts.takeNoForAllOffers(), offers);
        for (const QString &tab : tabs) {
            const QString name = QString(tab).remove('*');
            // Each named file is read back, so one that was not saved must still have its first
            // text on disk.
            if (name != "-")
                QCOMPARE(readFileBytes(m_folder.filePath(name)), textOf(name) + (written.contains(name) ? "x" : ""));
        }
        QCOMPARE(QFileInfo::exists(m_folder.filePath("new.pas")), written.contains("new.pas"));
        if (written.contains("new.pas"))
            QCOMPARE(readFileBytes(m_folder.filePath("new.pas")), QByteArray("x"));
        // The remaining checks read the tabs of a window that is still open.
        if (closes)
            return;
        // Nothing is lost: every tab still holds its text; the ones saved are saved as "Zapisz"
        // saves, under their new name, and no longer marked changed.
        for (int i = 0; i < tabs.size(); ++i) {
            QCOMPARE(tabText(w, i), texts[i]);
            const QString name = QString(tabs[i]).remove('*');
            // An untitled tab has no name to look up in "written". The rows that save to new.pas
            // do it from position 0, so the saved one is known by its position.
            const bool saved = written.contains(name) || (name == "-" && i == 0 && written.contains("new.pas"));
            QCOMPARE(w.documents().isTabModified(i), tabs[i].endsWith('*') && !saved);
            if (name == "-")
                QCOMPARE(w.tabs()->caption(i), saved ? QStringLiteral("new.pas") : untitled);
        }
        QCOMPARE(w.windowTitle(), windowTitleFor(w.documents().tabFileNames(w.tabs()->tabIndex())));
    }

    // A tab saved at a quit that was cancelled later is not asked about at the next quit.
    void savedAtACancelledQuitIsNotAskedAgain()
    {
        MainWindowFixture app;
        MainWindow &w = app.start({m_docs->write("b.pas", textOf("b.pas"))});
        typeAtEnd(w, "x");
        w.menu().newAction->trigger();
        typeAtEnd(w, "y");
        // "yes" is for b.pas and "cancel" for the untitled tab after it.
        script(app.prompts, {"yes", "cancel"}, m_folder);
        QVERIFY(!app.close());
        QCOMPARE(app.prompts.takeAsked(), (QStringList{quitQuestion("b.pas"), quitQuestion({})}));
        QCOMPARE(readFileBytes(m_folder.filePath("b.pas")), textOf("b.pas") + "x");
        QVERIFY(!w.documents().isTabModified(0));
        QVERIFY(w.documents().isTabModified(1));
        // One answer is enough for the second quit, since b.pas was saved and the untitled tab is
        // the one still changed.
        script(app.prompts, {"no"}, m_folder);
        QVERIFY(app.close());
        QCOMPARE(app.prompts.takeAsked(), QStringList{quitQuestion({})});
    }

    void openingStopsAtFiftyTabs()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        // 47 new tabs beside the start-up tab make 48, which leaves room for two.
        for (int i = 1; i < 48; ++i)
            w.menu().newAction->trigger();
        QCOMPARE(w.tabs()->count(), 48);
        QStringList five;
        for (const char *name : {"1.pas", "2.pas", "3.pas", "4.pas", "5.pas"})
            five << m_docs->write(name, textOf(name));
        // Five files for two places: the first two open at positions 48 and 49, and the other
        // three are named in a single note.
        app.prompts.answerOpenDialog(five);
        w.menu().openAction->trigger();
        QCOMPARE(w.tabs()->count(), 50);
        QCOMPARE(captions(w).mid(48), (QStringList{"1.pas", "2.pas"}));
        QCOMPARE(w.tabs()->tabIndex(), 49);
        QCOMPARE(w.editor()->editorText(), textOf("2.pas"));
        QCOMPARE(tabText(w, 48), textOf("1.pas"));
        QCOMPARE(w.outputPane()->text(), QStringLiteral("Można otworzyć najwyżej 50 kart: nie otwarto „3.pas”, „4.pas”, „5.pas”."));

        // At 50 tabs New and a drop open nothing, and say so; the open dialog still asks.
        w.outputPane()->clear();
        w.menu().newAction->trigger();
        dropFiles(w, {QUrl::fromLocalFile(five[2])});
        app.prompts.answerOpenDialog({five[3]});
        w.menu().openAction->trigger();
        // Two entries, one for each use of the open dialog. At 50 tabs the dialog still comes up,
        // because a chosen file may be open already and need no new tab.
        QCOMPARE(app.prompts.takeAsked(), (QStringList{"open dialog", "open dialog"}));
        QCOMPARE(w.tabs()->count(), 50);
        QCOMPARE(w.tabs()->tabIndex(), 49);
        QCOMPARE(w.windowTitle(), "Vornik - " + five[1]);
        // The three notes stand together because none of the refused actions changed the tab,
        // which would have emptied the pane.
        QCOMPARE(w.outputPane()->text().split('\n'),
                 (QStringList{"Można otworzyć najwyżej 50 kart: nie utworzono nowego dokumentu.",
                              "Można otworzyć najwyżej 50 kart: nie otwarto „3.pas”.",
                              "Można otworzyć najwyżej 50 kart: nie otwarto „4.pas”."}));

        // A file open already needs no new tab: its tab becomes active.
        dropFiles(w, {QUrl::fromLocalFile(five[0]), QUrl::fromLocalFile(five[4])});
        QCOMPARE(w.tabs()->count(), 50);
        QCOMPARE(w.tabs()->tabIndex(), 48);
        QCOMPARE(w.editor()->editorText(), textOf("1.pas"));
        QCOMPARE(w.outputPane()->text(), QStringLiteral("Można otworzyć najwyżej 50 kart: nie otwarto „5.pas”."));
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // A file open in a tab, however its path is spelled, is not opened a second time: its tab
    // becomes active with its unsaved text, so that two tabs never save over each other's edits.
    void fileOpenAlreadyActivatesItsTab_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("spelled");
        // Each way of opening gets the same four spellings of one file: its own path, a detour
        // through a folder, a symbolic link and a hard link.
        for (const char *how : {"command line", "open dialog", "drop"}) {
            QTest::addRow("%s, the same path", how) << how << "a.pas";
            QTest::addRow("%s, through a folder and back", how) << how << "sub/../a.pas";
            QTest::addRow("%s, a symbolic link", how) << how << "link.pas";
            QTest::addRow("%s, another hard link", how) << how << "hard.pas";
        }
        QTest::newRow("command line, relative") << "command line" << "relative";
    }
    void fileOpenAlreadyActivatesItsTab()
    {
        QFETCH(QString, how);
        QFETCH(QString, spelled);
        const QString a = m_docs->write("a.pas", textOf("a.pas"));
        const QString b = m_docs->write("b.pas", textOf("b.pas"));
        // The folder must exist for "sub/../a.pas" to lead anywhere.
        QVERIFY(m_folder.mkdir("sub"));
        QVERIFY(QFile::link(a, m_folder.filePath("link.pas")));
        QVERIFY(QFile::exists(m_folder.filePath("link.pas")));
        // A hard link is a second name of equal rank for the same file. Resolving paths cannot
        // reveal that, so the row passes only if the files themselves are compared.
        std::filesystem::create_hard_link(QFile::encodeName(a).toStdString(),
                                          QFile::encodeName(m_folder.filePath("hard.pas")).toStdString());
        // The relative spelling works because the current folder is set to the documents folder
        // before the start.
        const QString again = spelled == "relative" ? QStringLiteral("a.pas") : m_folder.filePath(spelled);
        QDir::setCurrent(m_folder.path());
        MainWindowFixture app;

        if (how == "command line") {
            // The file comes again right after itself and once more after b.pas. The last one
            // makes tab 0 active again, though b.pas was the last file to get a tab.
            MainWindow &w = app.start({a, again, b, again});
            QCOMPARE(captions(w), (QStringList{"a.pas", "b.pas"}));
            QCOMPARE(w.tabs()->tabIndex(), 0);
            // The tab keeps the path it was first opened under, not the later spelling.
            QCOMPARE(w.documents().currentFileName, a);
            QCOMPARE(w.windowTitle(), "Vornik - " + a);
            QCOMPARE(w.editor()->editorText(), textOf("a.pas"));
            QCOMPARE(tabText(w, 1), textOf("b.pas"));
            return;
        }
        MainWindow &w = app.start({a, b});
        switchTab(w, 0, TabSwitch::Click);
        // An unsaved change in the tab that is not on show: reading a.pas again from disk would
        // lose the "!".
        typeAtEnd(w, "!");
        switchTab(w, 1, TabSwitch::Click);
        if (how == "drop") {
            dropFiles(w, {QUrl::fromLocalFile(again)});
        } else {
            app.prompts.answerOpenDialog({again});
            w.menu().openAction->trigger();
        }
        QCOMPARE(captions(w), (QStringList{"a.pas", "b.pas"}));
        QCOMPARE(w.tabs()->tabIndex(), 0);
        QCOMPARE(w.documents().currentFileName, a);
        QCOMPARE(w.editor()->editorText(), textOf("a.pas") + "!");
        QCOMPARE(modifiedFlags(w), (QList<bool>{true, false}));
        // Going back to the tab must not save it either: the "!" stays in the editor alone.
        QCOMPARE(readFileBytes(a), textOf("a.pas"));
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // Every opened file in code page 1250 is named, in order, also when other files are opened
    // after it.
    void openingNotesSurviveTheFilesAfterThem_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("command line") << "command line";
        QTest::newRow("open dialog") << "open dialog";
        QTest::newRow("drop") << "drop";
    }
    void openingNotesSurviveTheFilesAfterThem()
    {
        QFETCH(QString, how);
        // Two files in code page 1250 stand between and before plain ones, so a note lost at the
        // next file would be missed. The "%2" in a name must come through as it is and not be
        // taken for a placeholder. The split literal keeps the "c" out of the hex escape before
        // it.
        const QStringList files = {
            m_docs->write("windows.pas", "{ ok }\n{ za\xBF\xF3\xB3\xE6 }"), // "zażółć" in code page 1250
            m_docs->write("plain.pas", "plain"),
            m_docs->write("box%2.pas", "{ \xB3\xB9" "cz\xEA }\r\n"), // "łączę" in code page 1250
            m_docs->write("last.pas", "last"),
        };
        MainWindowFixture app;
        // For the dialog and the drop the window starts without files, and they are opened into it
        // afterwards.
        MainWindow &w = app.start(how == "command line" ? files : QStringList());
        if (how == "drop") {
            dropFiles(w, {QUrl::fromLocalFile(files[0]), QUrl::fromLocalFile(files[1]), QUrl::fromLocalFile(files[2]),
                          QUrl::fromLocalFile(files[3])});
        } else if (how == "open dialog") {
            app.prompts.answerOpenDialog(files);
            w.menu().openAction->trigger();
        }
        QCOMPARE(captions(w).last(), QStringLiteral("last.pas"));
        // One line for each file in code page 1250, in the order of opening, and none for
        // plain.pas or last.pas.
        QCOMPARE(w.outputPane()->text().split('\n'),
                 (QStringList{"Plik „windows.pas” jest w stronie kodowej 1250 (z systemu Windows): tak zostanie zapisany.",
                              "Plik „box%2.pas” jest w stronie kodowej 1250 (z systemu Windows): tak zostanie zapisany."}));
        // Said once: a change of tab empties the pane.
        switchTab(w, 1, TabSwitch::Click);
        QCOMPARE(w.outputPane()->text(), QString());
    }

    // A command-line argument whose bytes are no UTF-8 (a Latin-2 name here) names a file that
    // no path of the program can reach: it is said, and never opened under another name.
    void argumentThatIsNoUtf8IsSaid()
    {
        // Paths are put together as bytes here, because a QString cannot hold the lone byte \xB1
        // of the name.
        const QByteArray folder = QFile::encodeName(m_folder.path()) + '/';
        // Decoding "zad\xB1.pas" with losses puts U+FFFD in place of the bad byte. A file of that
        // very name exists here, so a program that opened the decoded name would find it and be
        // caught.
        writeFileBytes(m_folder.filePath(QStringLiteral("zad\uFFFD.pas")), "the file its lossy decoding names");
        const std::filesystem::path latin2 = (folder + "zad\xB1.pas").toStdString();
        std::ofstream(latin2) << "Latin-2";
        // Removed by its bytes: the temporary folder's own removal cannot name it.
        const auto removeLatin2 = qScopeGuard([&latin2] { std::filesystem::remove(latin2); });
        QVERIFY(std::filesystem::is_regular_file((folder + "zad\xB1.pas").toStdString()));
        const QString polish = m_docs->write(QStringLiteral("żółw.pas"), "turtle");
        MainWindowFixture app;
        // Of the three, the first exists and cannot be named, the second does not exist and gets
        // no note, as for other missing arguments, and the third is a proper UTF-8 name that must
        // still open.
        MainWindow &w = app.startWithArgumentBytes(
            {folder + "zad\xB1.pas", folder + "missing\xB2.pas", QFile::encodeName(polish)});
        QCOMPARE(captions(w), QStringList{QStringLiteral("żółw.pas")});
        QCOMPARE(w.editor()->editorText(), QByteArray("turtle"));
        // The note writes the bad byte as the four characters \xB1, so the user can see which file
        // is meant.
        QCOMPARE(w.outputPane()->text(), QStringLiteral("Nie można otworzyć „") + m_folder.path()
                                     + QStringLiteral("/zad\\xB1.pas”: nazwa pliku nie jest poprawnym tekstem "
                                                      "UTF-8; zmień ją, aby otworzyć plik."));
        QVERIFY(app.prompts.errors().isEmpty());

        // Alone, it leaves the untitled tab.
        MainWindowFixture alone;
        MainWindow &v = alone.startWithArgumentBytes({folder + "zad\xB1.pas"});
        QCOMPARE(captions(v), QStringList{untitled});
        QVERIFY(v.outputPane()->text().startsWith(QStringLiteral("Nie można otworzyć „")));
    }

    void dropOpensLocalFilesInOrder()
    {
        const QString a = m_docs->write("a.pas", textOf("a.pas"));
        const QString c = m_docs->write("c.pas", textOf("c.pas"));
        MainWindowFixture app;
        MainWindow &w = app.start();
        // The web address between the two files is passed over without stopping the drop, and the
        // files open in the order they were dropped, not by name.
        dropFiles(w, {QUrl::fromLocalFile(c), QUrl("http://example.org/b.pas"), QUrl::fromLocalFile(a)});
        QCOMPARE(captions(w), (QStringList{untitled, "c.pas", "a.pas"}));
        QCOMPARE(w.windowTitle(), "Vornik - " + a);
        QCOMPARE(tabText(w, 1), textOf("c.pas"));
        QCOMPARE(w.editor()->editorText(), textOf("a.pas"));
    }

    void newTabIgnoresALeftOverBuffer()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        // Puts a file where the buffer of tab 1 belongs before there is such a tab. The new tab
        // must start empty and not take this text for its own.
        writeFileBytes(bufferPath(w, 1), "left over");
        typeAtEnd(w, "first");
        w.menu().newAction->trigger();
        QCOMPARE(captions(w), (QStringList{untitled, untitled}));
        QCOMPARE(w.editor()->editorText(), QByteArray());
        QCOMPARE(w.windowTitle(), QStringLiteral("Vornik - Bez tytułu"));
        QCOMPARE(modifiedFlags(w), (QList<bool>{true, false}));
        // The text of tab 0 was parked to make way for the new tab, and has to be found under
        // position 0.
        QCOMPARE(tabText(w, 0), QByteArray("first"));
    }

    // Save and Save As write the disk code page with the file's own line breaks and no final break,
    // and keep the editor as it was: its text, undo and redo, caret and scroll.
    void saveAndSaveAs()
    {
        QByteArray file;
        for (int i = 1; i <= 45; ++i)
            file += "line " + QByteArray::number(i) + " \x88\n"; // "ł"
        const QString path = m_docs->write("lf.pas", file);
        MainWindowFixture app;
        MainWindow &w = app.start({path});
        w.editor()->setCaretLine(40);
        w.editor()->setCaretColumn(7);
        typeInto(w, QStringLiteral("ż€"));
        QVERIFY(w.documents().isTabModified(0));

        w.menu().saveAction->trigger();
        // The file loses its final LF on saving; the LF breaks between the lines stay.
        QByteArray expected = file.chopped(1);
        expected.insert(expected.indexOf("line 40 ") + 6, "\xBE_");
        QCOMPARE(readFileBytes(path), expected);
        QCOMPARE(w.editor()->caretLine(), 40);
        QCOMPARE(w.editor()->caretColumn(), 9);
        QVERIFY(!w.documents().isTabModified(0));
        // Saving does not reload the file, so the edit can still be undone although the tab no
        // longer counts as changed.
        QVERIFY(w.editor()->widget()->isUndoAvailable());
        QCOMPARE(w.windowTitle(), "Vornik - " + path);

        const QString copy = m_folder.filePath("copy.pas");
        app.prompts.answerSaveDialog(copy);
        w.menu().saveAsAction->trigger();
        QCOMPARE(readFileBytes(copy), expected);
        QCOMPARE(w.editor()->caretLine(), 40);
        QCOMPARE(w.editor()->caretColumn(), 9);
        QVERIFY(w.editor()->widget()->isUndoAvailable());
        // After Save As the tab belongs to the copy: caption, file name, current file name and
        // title all change over together.
        QCOMPARE(captions(w), QStringList{"copy.pas"});
        QCOMPARE(fileNames(w), QStringList{copy});
        QCOMPARE(w.documents().currentFileName, copy);
        QCOMPARE(w.windowTitle(), "Vornik - " + copy);

        // A cancelled Save As changes nothing.
        typeAtEnd(w, "z");
        // An empty path stands for a cancelled dialog.
        app.prompts.answerSaveDialog({});
        w.menu().saveAsAction->trigger();
        QCOMPARE(w.documents().currentFileName, copy);
        QVERIFY(w.documents().isTabModified(0));
        QCOMPARE(readFileBytes(copy), expected);
        QCOMPARE(app.prompts.unusedAnswers(), QStringList());
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // A save that writes "_" for characters code page 852 lacks says so, with the file, how many and
    // the first one's line; the bytes written are those of the disk code page. The editor keeps
    // the characters, so that every save says it again.
    void saveSaysWhatWasWrittenAsUnderscore()
    {
        const QString path = m_docs->write("p852.pas", "x\r\n");
        MainWindowFixture app;
        MainWindow &w = app.start({path});
        typeAtEnd(w, QStringLiteral("\n„abc” –"));
        w.menu().saveAction->trigger();
        QCOMPARE(readFileBytes(path), QByteArray("x\r\n_abc_ _"));
        QCOMPARE(w.outputPane()->text(),
                 QStringLiteral("W pliku „p852.pas” zapisano 3 znaki spoza strony kodowej 852 jako _ (pierwszy w wierszu 2)."));
        QCOMPARE(w.editor()->widget()->text(), QStringLiteral("x\n„abc” –"));
        w.outputPane()->clear();
        // Saves again without an edit in between. The editor still holds the three characters, so
        // the same note must come back.
        w.menu().saveAction->trigger();
        QCOMPARE(w.outputPane()->text(),
                 QStringLiteral("W pliku „p852.pas” zapisano 3 znaki spoza strony kodowej 852 jako _ (pierwszy w wierszu 2)."));
        w.outputPane()->clear();

        typeAtEnd(w, QStringLiteral("€"));
        // The "%1" in the name must appear in the note as it stands and not be filled in as a
        // placeholder.
        const QString copy = m_folder.filePath("copy%1.pas");
        app.prompts.answerSaveDialog(copy);
        w.menu().saveAsAction->trigger();
        QCOMPARE(readFileBytes(copy), QByteArray("x\r\n_abc_ __"));
        QCOMPARE(w.outputPane()->text(),
                 QStringLiteral("W pliku „copy%1.pas” zapisano 4 znaki spoza strony kodowej 852 jako _ (pierwszy w wierszu 2)."));

        // Saved on closing: said after the tab has gone.
        w.outputPane()->clear();
        typeAtEnd(w, QStringLiteral("—"));
        app.prompts.answerQuestion(Answer::Yes);
        // The tab closes after the save and an untitled one takes its place. A change of tab
        // empties the pane, so the note has to be put there afterwards. The count is now 5, for
        // which Polish uses "znaków" in place of "znaki".
        w.closeActiveTab();
        QCOMPARE(captions(w), QStringList{untitled});
        QCOMPARE(readFileBytes(copy), QByteArray("x\r\n_abc_ ___"));
        QCOMPARE(w.outputPane()->text(),
                 QStringLiteral("W pliku „copy%1.pas” zapisano 5 znaków spoza strony kodowej 852 jako _ (pierwszy w wierszu 2)."));
        QVERIFY(app.prompts.errors().isEmpty());
    }

    void saveUntitledAsksForAPath()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        typeInto(w, "abc\ndef");
        w.editor()->setCaretColumn(2);
        app.prompts.answerSaveDialog({});
        w.menu().saveAction->trigger();
        // Takes the entry away as well, so the later check counts the dialogs after this point.
        QCOMPARE(app.prompts.takeAsked(), QStringList{"save dialog"});
        QCOMPARE(captions(w), QStringList{untitled});
        QCOMPARE(w.windowTitle(), QStringLiteral("Vornik - Bez tytułu"));
        QVERIFY(w.documents().isTabModified(0));
        QVERIFY(w.editor()->widget()->isUndoAvailable());
        QCOMPARE(w.editor()->caretLine(), 2);
        QCOMPARE(w.editor()->caretColumn(), 2);

        const QString path = m_folder.filePath("named.pas");
        app.prompts.answerSaveDialog(path);
        w.menu().saveAction->trigger();
        // A document that never came from a file is written with CR LF breaks.
        QCOMPARE(readFileBytes(path), QByteArray("abc\r\ndef"));
        QCOMPARE(captions(w), QStringList{"named.pas"});
        QCOMPARE(fileNames(w), QStringList{path});
        QCOMPARE(w.windowTitle(), "Vornik - " + path);
        QVERIFY(!w.documents().isTabModified(0));
        QCOMPARE(w.editor()->caretLine(), 2);
        QCOMPARE(w.editor()->caretColumn(), 2);

        // Named now: Save writes without asking.
        typeAtEnd(w, "!");
        w.menu().saveAction->trigger();
        // The one entry belongs to the save that gave the name; the save just above added none.
        QCOMPARE(app.prompts.takeAsked(), QStringList{"save dialog"});
        QCOMPARE(readFileBytes(path), QByteArray("abc\r\ndef!"));
    }

    void failedSaveKeepsTheText()
    {
        // "file" is a regular file, so no file can be created below it as "file/under.pas", and
        // the save is bound to fail.
        writeFileBytes(m_folder.filePath("file"), "x");
        MainWindowFixture app;
        MainWindow &w = app.start();
        typeInto(w, QStringLiteral("żółw"));
        const QString path = m_folder.filePath("file/under.pas");
        app.prompts.answerSaveDialog(path);
        w.menu().saveAsAction->trigger();
        QCOMPARE(app.prompts.takeErrors().size(), 1);
        // After the failure the text is still in the editor and the tab still counts as changed,
        // so the user can save it elsewhere.
        QCOMPARE(w.editor()->widget()->text(), QStringLiteral("żółw"));
        QVERIFY(w.documents().isTabModified(0));
        // The path is taken, the title still shows the previous one.
        QCOMPARE(w.documents().currentFileName, path);
        QCOMPARE(w.windowTitle(), QStringLiteral("Vornik - Bez tytułu"));
    }

    // The line-break style is the editor's, set by the file loaded last: a document or a buffer.
    void lineBreakStyleFollowsTheLastLoadedFile()
    {
        const QString lf = m_docs->write("lf.pas", "a\nb");
        MainWindowFixture app;
        MainWindow &w = app.start({lf});
        // A new tab loads nothing, so the LF style set by lf.pas stays and is used for x.pas.
        w.menu().newAction->trigger();
        typeInto(w, "one\ntwo");
        app.prompts.answerSaveDialog(m_folder.filePath("x.pas"));
        w.menu().saveAsAction->trigger();
        QCOMPARE(readFileBytes(m_folder.filePath("x.pas")), QByteArray("one\ntwo"));

        // A buffer of one line sets CR LF again when its tab is activated.
        w.menu().newAction->trigger();
        typeInto(w, "single");
        // Going to tab 0 and back parks tab 2 and activates it again. Its single line has no break
        // to take a style from, so CR LF is set, and the break typed next is saved that way.
        switchTab(w, 0, TabSwitch::Click);
        switchTab(w, 2, TabSwitch::Click);
        typeAtEnd(w, "\nline");
        app.prompts.answerSaveDialog(m_folder.filePath("y.pas"));
        w.menu().saveAsAction->trigger();
        QCOMPARE(readFileBytes(m_folder.filePath("y.pas")), QByteArray("single\r\nline"));
    }

private:
    // Made in init() and released in cleanup(), so the files last for one run of a test function.
    std::unique_ptr<DocumentsFolder> m_docs;
    QDir m_folder;
    QString m_startFolder;
};

// The tests create widgets and send them key and mouse events, which needs a full QApplication.
QTEST_MAIN(TestTabSet)
#include "tst_tabset.moc"
