// SPDX-License-Identifier: GPL-3.0-or-later
// The editor operations against the real QScintilla widget.
#include "editor/Editor.h"
#include "editor/EditorTextPaths.h"
#include "platform/WholeFile.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Typing.h"

#include <QClipboard>
#include <QFile>
#include <QFontInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <Qsci/qsciscintilla.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Runs the Editor against a shown QScintilla widget and real files, comparing texts as bytes.
// init() makes a window with an Editor in it before each test and row, and cleanup() deletes the
// window; the temporary folder is shared by the whole run. Text goes in by setEditorText(), by a
// load or by typing, and editorText() gives it back in code page 1250 with CR LF between lines.
// SaveEditorText() writes it with the line break style of the last load. Signal spies tell the
// user's edits, which are announced, from the program's own replacements, which are not.
class TestEditor : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so no text, undo history or
    // line break style passes from one to the next.
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_edit = new Editor(m_window.get());
        // A fixed size and a shown window give the tests that send keys or ask for the first
        // visible line a laid-out view.
        m_edit->widget()->resize(600, 400);
        m_window->show();
        QVERIFY(m_dir.isValid());
    }
    void cleanup() { m_window.reset(); }

    void lineBreaksOnLoadAndReplace()
    {
        const QString path = m_dir.filePath("six.pas");
        writeFileBytes(path, "a\r\nb\r\n");
        m_edit->loadText(readWholeFile(path), TextEncoding::Windows1250);
        // The final line break does not make an empty third line: it is dropped on load, and below
        // by setEditorText() as well.
        QCOMPARE(m_edit->widget()->lines(), 2);
        QCOMPARE(m_edit->editorText(), QByteArray("a\r\nb"));
        m_edit->setEditorText("a\r\nb\r\n");
        QCOMPARE(m_edit->widget()->lines(), 2);
        QCOMPARE(m_edit->editorText(), QByteArray("a\r\nb"));
        // CR, LF and CR LF each end a line. Just one final break is dropped, so the two at the end
        // leave one.
        m_edit->setEditorText("x\ry\nz\r\n\r\n");
        QCOMPARE(m_edit->editorText(), QByteArray("x\r\ny\r\nz\r\n"));
    }

    void lineBreakStyleFollowsTheLastLoad_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("loaded");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("LF") << QByteArray("a\nb") << QByteArray("a\r\nb") << QByteArray("one\ntwo");
        QTest::newRow("CR") << QByteArray("a\rb") << QByteArray("a\r\nb") << QByteArray("one\rtwo");
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << QByteArray("a\r\nb") << QByteArray("one\r\ntwo");
        // A file that mixes LF and CR is saved with CR LF. Its last CR is a final line break and
        // is dropped on load.
        QTest::newRow("mixed") << QByteArray("a\nb\r") << QByteArray("a\r\nb") << QByteArray("one\r\ntwo");
        // A single line has no break to take the style from, so CR LF is used.
        QTest::newRow("one line") << QByteArray("a") << QByteArray("a") << QByteArray("one\r\ntwo");
    }
    void lineBreakStyleFollowsTheLastLoad()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, loaded);
        QFETCH(QByteArray, saved);
        const QString path = m_dir.filePath("style.pas");
        writeFileBytes(path, file);
        m_edit->loadText(readWholeFile(path), TextEncoding::Windows1250);
        // Inside the program every line ends in CR LF, whatever the file's style.
        QCOMPARE(m_edit->editorText(), loaded);
        // Replacing the text leaves the style as the load set it, so the file's breaks show up
        // between "one" and "two" in the saved file.
        m_edit->setEditorText("one\r\ntwo");
        const QString out = m_dir.filePath("out.pas");
        SaveEditorText(*m_edit, out);
        QCOMPARE(readFileBytes(out), saved);
    }

    void everyByteValueSurvivesLoadAndReplace()
    {
        QByteArray all;
        // CR and LF are left out because they would come back as CR LF. The other 254 values have
        // to survive, among them NUL and bytes to which code page 1250 gives no character, such as
        // 0x81.
        for (int b = 0; b < 256; ++b)
            if (b != '\r' && b != '\n')
                all.append(char(b));
        all = all + "\r\n" + all;
        const QString path = m_dir.filePath("bytes.pas");
        writeFileBytes(path, all);
        m_edit->loadText(readWholeFile(path), TextEncoding::Windows1250);
        QCOMPARE(m_edit->editorText(), all);
        // A second pass, from the editor back into it, must not change a byte either.
        m_edit->setEditorText(m_edit->editorText());
        QCOMPARE(m_edit->editorText(), all);
    }

    void characterOutsideTheCodePageReadsAsUnderscore()
    {
        // U+256C and the emoji are not in code page 1250. Each reads as one underscore, though the
        // emoji takes two UTF-16 units; ł and € read as B3 and 80.
        m_edit->widget()->setText(QStringLiteral("a\u256Cb\U0001F600c\u0142\u20AC"));
        QCOMPARE(m_edit->editorText(), QByteArray("a_b_c\xB3\x80"));
    }

    void caretPlacement_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("expectedLine");
        QTest::addColumn<int>("expectedColumn");
        QTest::newRow("line 0 clamps to 1") << 0 << 1 << 1 << 1;
        QTest::newRow("beyond the last line") << 99 << 1 << 3 << 1;
        // The caret may stand past the end of a line, so 40 is kept although the line ends at
        // column 11.
        QTest::newRow("column 40 beyond a 10-character line") << 1 << 40 << 1 << 40;
        QTest::newRow("column 0 clamps to 1") << 2 << 0 << 2 << 1;
        // Without word wrap the column stops at 1025, so 5000 is cut down to it.
        QTest::newRow("column limit") << 1 << 5000 << 1 << 1025;
        QTest::newRow("after a tab and a Polish letter") << 2 << 4 << 2 << 4;
    }
    void caretPlacement()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(int, expectedLine);
        QFETCH(int, expectedColumn);
        m_edit->setEditorText("0123456789\r\n\t\xB3xyz\r\nlast");
        m_edit->setCaretLine(line);
        m_edit->setCaretColumn(column);
        QCOMPARE(m_edit->caretLine(), expectedLine);
        QCOMPARE(m_edit->caretColumn(), expectedColumn);
    }

    void caretLineKeepsTheColumnAndWrapLiftsTheLimit()
    {
        m_edit->setEditorText("ab\r\nabcdef");
        m_edit->setCaretColumn(5);
        QCOMPARE(m_edit->caretColumn(), 5);
        m_edit->setCaretLine(2);
        QCOMPARE(m_edit->caretColumn(), 5);
        // With word wrap on, the limit of 1025 no longer holds: 2000 is kept, although the line
        // has six characters.
        m_edit->setWordWrap(true);
        m_edit->setCaretColumn(2000);
        QCOMPARE(m_edit->caretColumn(), 2000);
    }

    void tabCountsOneColumn()
    {
        m_edit->setEditorText("\tx");
        QsciScintilla *sci = m_edit->widget();
        // Position 1 is just after the tab, which is column 2 however wide the tab is drawn.
        sci->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 1);
        QCOMPARE(m_edit->caretColumn(), 2);
    }

    void selectionLength()
    {
        m_edit->setEditorText("abc\r\ndef");
        QsciScintilla *sci = m_edit->widget();
        QCOMPARE(m_edit->selectionLength(), 0);
        // The widget keeps a line break as a single LF, here between positions 3 and 4, but the
        // length counts it as CR LF. So this selection is 2 long, and the whole text is 3 + 2 + 3
        // = 8.
        sci->SendScintilla(QsciScintillaBase::SCI_SETSEL, 3, 4);
        QCOMPARE(m_edit->selectionLength(), 2);
        m_edit->executeEditorCommand(EditorCommand::ecSelectAll);
        QCOMPARE(m_edit->selectionLength(), 8);
    }

    // Typing, undo, redo and paste announce a change; replacing, loading or clearing the text and
    // moving the caret do not. The spy is emptied before each step, so every count belongs to that
    // step alone.
    void changeEvents()
    {
        QSignalSpy changes(m_edit, &Editor::edited);
        m_edit->setEditorText("begin");
        QCOMPARE(changes.count(), 0);
        m_edit->focus();
        typeInto(m_edit->widget(), "x");
        QVERIFY(changes.count() > 0);
        QCOMPARE(m_edit->editorText(), QByteArray("xbegin"));

        changes.clear();
        m_edit->setEditorText("fresh");
        QCOMPARE(changes.count(), 0);
        // The replacement also emptied the undo history, so undo finds nothing: "xbegin" does not
        // come back and no change is announced.
        m_edit->executeEditorCommand(EditorCommand::ecUndo);
        QCOMPARE(m_edit->editorText(), QByteArray("fresh"));
        QCOMPARE(changes.count(), 0);

        typeInto(m_edit->widget(), "y");
        changes.clear();
        m_edit->executeEditorCommand(EditorCommand::ecUndo);
        QVERIFY(changes.count() > 0);
        QCOMPARE(m_edit->editorText(), QByteArray("fresh"));
        changes.clear();
        m_edit->executeEditorCommand(EditorCommand::ecRedo);
        QVERIFY(changes.count() > 0);

        QGuiApplication::clipboard()->setText(QStringLiteral("paste"));
        changes.clear();
        // The redo put "y" back with the caret after it, so the paste lands between "y" and
        // "fresh".
        m_edit->executeEditorCommand(EditorCommand::ecPaste);
        QVERIFY(changes.count() > 0);
        QCOMPARE(m_edit->editorText(), QByteArray("ypastefresh"));

        const QString path = m_dir.filePath("quiet.pas");
        writeFileBytes(path, "x");
        changes.clear();
        LoadEditorText(*m_edit, path);
        m_edit->clearEditor();
        m_edit->setCaretLine(1);
        QCOMPARE(changes.count(), 0);
    }

    void replacementResetsCaretAndSelection()
    {
        m_edit->setEditorText("one\r\ntwo");
        m_edit->setCaretLine(2);
        m_edit->executeEditorCommand(EditorCommand::ecSelectAll);
        m_edit->setEditorText("three\r\nfour");
        QCOMPARE(m_edit->caretLine(), 1);
        QCOMPARE(m_edit->caretColumn(), 1);
        QCOMPARE(m_edit->selectionLength(), 0);
    }

    void nulBytesKeepTheTextWhole()
    {
        // The length of 9 counts the NUL; without it the literal would end after "ab".
        const QByteArray text("ab\0cd\r\nef", 9);
        m_edit->setEditorText(text);
        QCOMPARE(m_edit->editorText(), text);
    }

    void loadErrorLeavesTheLines()
    {
        m_edit->setEditorText("kept");
        const QString missing = m_dir.filePath("missing.pas");
        QCOMPARE(errorOf([&] { LoadEditorText(*m_edit, missing); }),
                 QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing));
        QCOMPARE(m_edit->editorText(), QByteArray("kept"));
    }

    void loadRefusesWhatIsNotARegularFile_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("reason");
        // The message ends in the system's own words for the error, so the expected text is asked
        // of strerror() rather than written out.
        QTest::newRow("a folder") << true << QString::fromLocal8Bit(std::strerror(EISDIR));
        QTest::newRow("a FIFO") << false << QString::fromLocal8Bit(std::strerror(ENOTSUP));
    }
    void loadRefusesWhatIsNotARegularFile()
    {
        QFETCH(bool, folder);
        QFETCH(QString, reason);
        const QTemporaryDir dir;
        const QString path = dir.filePath("not a file");
        const QByteArray name = QFile::encodeName(path);
        QVERIFY(folder ? ::mkdir(name, 0700) == 0 : ::mkfifo(name, 0600) == 0);
        m_edit->setEditorText("kept");
        // A load that blocked on opening the FIFO is let go after a while, so that it fails the
        // test instead of hanging it; the writer's open does not block when nobody reads.
        std::promise<void> returned;
        // The future moves into the thread, while the name is held by reference, so the thread has
        // to be joined before the name goes out of scope.
        std::thread unblocker([&name, done = returned.get_future()] {
            if (done.wait_for(std::chrono::seconds(5)) == std::future_status::timeout)
                if (const int fd = ::open(name, O_WRONLY | O_NONBLOCK); fd >= 0)
                    ::close(fd);
        });
        const QString error = errorOf([&] { LoadEditorText(*m_edit, path); });
        // Wakes the thread at once instead of after five seconds. This and join() stand before the
        // checks, because a failed QCOMPARE returns at once, and destroying a thread that is not
        // joined ends the program.
        returned.set_value();
        unblocker.join();
        QCOMPARE(error, QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
        QCOMPARE(m_edit->editorText(), QByteArray("kept"));
    }

    void saveErrorNamesTheFile()
    {
        writeFileBytes(m_dir.filePath("plain"), "x");
        // Nothing can be created below a plain file, not even by root. Just the start of the
        // message is compared, so the system's reason may vary.
        const QString underFile = m_dir.filePath("plain/doc.pas");
        QVERIFY(errorOf([&] { SaveEditorText(*m_edit, underFile); })
                    .startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(underFile)));
    }

    void fullDiskLeavesTheOldFileWhole()
    {
        // A folder of its own, because the test lists all the files in it and m_dir holds those of
        // other tests.
        const QTemporaryDir folder;
        const QString path = folder.filePath("doc.pas");
        writeFileBytes(path, "old document");
        m_edit->setEditorText(QByteArray(256 * 1024, 'x'));
        QString error;
        {
            // The text is 256 KiB and the limit 64 KiB, so the save cannot finish. The inner block
            // ends the limit's life before the checks run.
            const FileSizeLimit fullDisk(64 * 1024);
            error = errorOf([&] { SaveEditorText(*m_edit, path); });
        }
        QVERIFY(error.startsWith("Cannot create file"));
        QCOMPARE(readFileBytes(path), QByteArray("old document"));
        // Nothing but the old document is left, so no part-written file stays beside it after the
        // failure.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"doc.pas"});
    }

    void saveKeepsPermissionsAndFollowsLinks()
    {
        const QString target = m_dir.filePath("target.pas");
        const QString link = m_dir.filePath("link.pas");
        writeFileBytes(target, "old");
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        QVERIFY(QFile::link(target, link));
        m_edit->setEditorText("new");
        SaveEditorText(*m_edit, link);
        // The save must write through the link to its target, not put a plain file in the link's
        // place.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFileBytes(target), QByteArray("new"));
        // Qt reports the rights of the owner and, in another digit, those of the current user,
        // which depend on who runs the test. The mask drops the user digit and keeps owner, group
        // and others.
        const QFile::Permissions modeBits(0x7077);
        QCOMPARE(QFile::permissions(target) & modeBits, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    }

    void proportionalFontBecomesFixedPitch()
    {
        QFont proportional(QStringLiteral("DejaVu Sans"));
        proportional.setPointSize(12);
        proportional.setItalic(true);
        m_edit->setFont(proportional, clYellow);
        // QFontInfo tells of the font really found, while QFont repeats what was asked for. The
        // family may change, but the size and the italics have to stay.
        QVERIFY(QFontInfo(m_edit->font()).fixedPitch());
        QCOMPARE(m_edit->font().pointSize(), 12);
        QVERIFY(m_edit->font().italic());
    }

    void lineNumberMarginWidensWithTheCount()
    {
        QsciScintilla *sci = m_edit->widget();
        m_edit->setEditorText("x");
        const int fourDigits = sci->marginWidth(0);
        // 12000 lines need five digits, so the margin grows. 500 lines need just three, yet the
        // width returns to that of a single line: four digits are the least it has room for.
        m_edit->setEditorText(QByteArray("x\r\n").repeated(12000));
        QVERIFY(sci->marginWidth(0) > fourDigits);
        m_edit->setEditorText(QByteArray("x\r\n").repeated(500));
        QCOMPARE(sci->marginWidth(0), fourDigits);
    }

    // A document taken out and shown again is as it was: text, undo and redo, caret, selection
    // and scroll; meanwhile the editor shows an empty one, and no change event comes of either.
    void documentTakenAndShownAgain()
    {
        QsciScintilla *sci = m_edit->widget();
        m_edit->loadText(QByteArray("line\n").repeated(400) + "za\xBF\xF3\xB3\xE6", TextEncoding::Windows1250);
        sci->setCursorPosition(300, 0);
        typeInto(sci, "one ");
        sci->setCursorPosition(310, 0);
        typeInto(sci, "two ");
        // The two insertions stand in different lines and are separate undo steps. Taking back
        // "two " leaves one step to undo and one to redo, so the loss of either would show.
        m_edit->executeEditorCommand(EditorCommand::ecUndo);
        sci->setSelection(200, 1, 202, 3);
        sci->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 180UL);
        const QByteArray text = m_edit->editorText();
        const int selected = m_edit->selectionLength();
        QVERIFY(selected > 0);
        QSignalSpy changes(m_edit, &Editor::edited);
        QSignalSpy cleared(m_edit, &Editor::cleared);

        EditorDocument document = m_edit->takeDocument();
        QCOMPARE(m_edit->editorText(), QByteArray());
        QVERIFY(!sci->isUndoAvailable());
        QCOMPARE(cleared.count(), 1);
        typeInto(sci, "other");
        QCOMPARE(m_edit->editorText(), QByteArray("other"));
        // Typing "other" announced changes; they are dropped so that the count starts with
        // showDocument().
        changes.clear();

        m_edit->showDocument(std::move(document));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(m_edit->editorText(), text);
        QCOMPARE(m_edit->caretLine(), 203);
        QCOMPARE(m_edit->caretColumn(), 4);
        QCOMPARE(m_edit->selectionLength(), selected);
        QCOMPARE(sci->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 180L);
        QVERIFY(sci->isRedoAvailable());
        // Redo puts "two " back before its line, and the two undos below take back "two " and then
        // "one ".
        m_edit->executeEditorCommand(EditorCommand::ecRedo);
        QVERIFY(m_edit->editorText().contains("two line"));
        m_edit->executeEditorCommand(EditorCommand::ecUndo);
        m_edit->executeEditorCommand(EditorCommand::ecUndo);
        QVERIFY(!m_edit->editorText().contains("one"));
        QCOMPARE(m_edit->editorText().right(6), QByteArray("za\xBF\xF3\xB3\xE6"));
        // Lets queued events run, so that a late signal would be counted as well. The redo and the
        // two undos make the three.
        QTest::qWait(0);
        QCOMPARE(changes.count(), 3);
    }

    // What the widget keeps in a document rather than in its view is the same in a new one: the
    // text is UTF-8, Enter breaks with LF, tabs and indentation are as set, words end where they did.
    void newDocumentKeepsTheSettings()
    {
        QsciScintilla *sci = m_edit->widget();
        // Gathers the settings as numbers, so that those of two documents can be compared in one
        // go.
        const auto settings = [sci] {
            QList<long> values;
            for (unsigned int message : {QsciScintillaBase::SCI_GETCODEPAGE, QsciScintillaBase::SCI_GETEOLMODE,
                                         QsciScintillaBase::SCI_GETTABWIDTH, QsciScintillaBase::SCI_GETUSETABS,
                                         QsciScintillaBase::SCI_GETINDENT, QsciScintillaBase::SCI_GETTABINDENTS,
                                         QsciScintillaBase::SCI_GETBACKSPACEUNINDENTS, QsciScintillaBase::SCI_GETLEXER,
                                         QsciScintillaBase::SCI_GETUNDOCOLLECTION})
                values << sci->SendScintilla(message);
            // The first call has no buffer and gives the number of word characters; the second
            // fills a buffer of that size. Their hash stands for the whole set.
            QByteArray words(int(sci->SendScintilla(QsciScintillaBase::SCI_GETWORDCHARS)), Qt::Uninitialized);
            sci->SendScintilla(QsciScintillaBase::SCI_GETWORDCHARS, 0UL, words.data());
            values << long(qHash(words));
            return values;
        };
        const QList<long> first = settings();
        EditorDocument taken = m_edit->takeDocument();
        QCOMPARE(settings(), first);
        typeInto(sci, QStringLiteral("ż\nx"));
        QCOMPARE(m_edit->editorText(), QByteArray("\xBF\r\nx"));
        // Reads the widget's own buffer, past the Editor's conversion: ż is C5 BC there and the
        // break is LF, while editorText() gave BF and CR LF.
        QCOMPARE(QByteArrayView(reinterpret_cast<const char *>(sci->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER))),
                 QByteArrayView("\xC5\xBC\nx"));
    }

    // A document of one line comes back with CR LF as the style, as loading it from a file would.
    void shownDocumentSetsTheLineBreakStyle()
    {
        m_edit->loadText("a\nb", TextEncoding::Windows1250);
        EditorDocument lines = m_edit->takeDocument();
        m_edit->loadText("single", TextEncoding::Windows1250);
        EditorDocument single = m_edit->takeDocument();
        // Leaves CR as the current style, so that each document shown next has to change it: first
        // to LF, then to CR LF. A style left over from before would fail either check.
        m_edit->loadText("c\rd", TextEncoding::Windows1250);
        m_edit->showDocument(std::move(lines));
        QCOMPARE(m_edit->lineBreakStyle(), LineBreak::Lf);
        m_edit->showDocument(std::move(single));
        QCOMPARE(m_edit->lineBreakStyle(), LineBreak::CrLf);
    }

private:
    // Lives for the whole run and is not renewed by init(), so the tests use different file names
    // in it.
    QTemporaryDir m_dir;
    std::unique_ptr<QWidget> m_window;
    // Made anew by init() with m_window passed as its parent; the tests delete just the window, so
    // the pointer is stale between cleanup() and the next init().
    Editor *m_edit = nullptr;
};

QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
