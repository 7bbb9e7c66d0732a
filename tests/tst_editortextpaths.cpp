// SPDX-License-Identifier: GPL-3.0-or-later
// The load and write paths through the real editor: disk code page 852, every character of it
// kept in the editor.
#include "base/Error.h"
#include "editor/Editor.h"
#include "editor/EditorTextPaths.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <Qsci/qsciscintilla.h>

namespace {

// "ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ" in code page 852.
const QByteArray polish852("\xA5\x86\xA9\x88\xE4\xA2\x98\xAB\xBE \xA4\x8F\xA8\x9D\xE3\xE0\x97\x8D\xBD");
// The same letters in the same order as polish852; a change to one needs the same change in the
// other.
const QString polish = QStringLiteral("ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ");

} // namespace

// Every test gets a new window and editor from init(), but the temporary folder is shared by them
// all, so each test uses file names of its own.
class TestEditorTextPaths : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_edit = new Editor(m_window.get());
        m_window->show();
    }
    void cleanup() { m_window.reset(); }

    void polishLettersRoundTrip()
    {
        const QString path = m_dir.filePath("polish.pas");
        const QByteArray file = "{ " + polish852 + " }\r\nwriteln('" + polish852 + "');\r\n";
        writeFileBytes(path, file);
        LoadEditorText(*m_edit, path);
        QCOMPARE(m_edit->widget()->text(), "{ " + polish + " }\nwriteln('" + polish + "');");
        SaveEditorText(*m_edit, path);
        // Loading drops the final CR LF and saving adds none, so the file comes back two bytes
        // shorter.
        QCOMPARE(readFileBytes(path), file.chopped(2));
    }

    // Every character of code page 852, the frames among them, comes back byte for byte.
    void everyByteOfCodePage852RoundTrips()
    {
        QByteArray file = "writeln('\xC9\xCD\xCD\xBB');\r\nwriteln('\xBA\xA5\xBE\xBA');\r\n"
                          "writeln('\xC8\xCD\xCD\xBC');\r\n";
        // The 128 high bytes form a last line without a break, so no final break is dropped and
        // the whole file can be compared.
        for (int b = 0x80; b < 0x100; ++b)
            file += char(b);
        const QString path = m_dir.filePath("frames.pas");
        writeFileBytes(path, file);
        LoadEditorText(*m_edit, path);
        QVERIFY(m_edit->widget()->text().startsWith(QStringLiteral("writeln('╔══╗');\nwriteln('║ąż║');\n")));
        QCOMPARE(SaveEditorText(*m_edit, path).count, 0);
        QCOMPARE(readFileBytes(path), file);
        QByteArray copy;
        // The callback assigns instead of appending, so the comparison holds only if the last call
        // brings the whole text.
        WriteEditorText(*m_edit, [&copy](const QByteArray &bytes) { copy = bytes; });
        QCOMPARE(copy, file);
    }

    void charactersWithoutCounterpartBecomeUnderscoreOnDiskOnly()
    {
        const QString path = m_dir.filePath("quotes.pas");
        // Four characters have no counterpart in 852: both quotes, the euro sign and the dash. The
        // frame corner has one, C9, and must not be counted.
        const QString text = QStringLiteral("s := \u201Ecena\u201D + 5\u20AC;\nx \u2013 \u2554");
        m_edit->widget()->setText(text);
        const ReplacedCharacters replaced = SaveEditorText(*m_edit, path);
        QCOMPARE(readFileBytes(path), QByteArray("s := _cena_ + 5_;\r\nx _ \xC9"));
        QCOMPARE(replaced.count, 4);
        QCOMPARE(replaced.firstLine, 1);
        QCOMPARE(m_edit->widget()->text(), text);
    }

    void saveKeepsTheEditorAsItWas()
    {
        const QString path = m_dir.filePath("state.pas");
        // Two empty last lines: one of them is written.
        m_edit->setEditorText(QByteArray("begin\r\n").repeated(100) + "end.\r\n\r\n\r\n");
        m_edit->widget()->resize(300, 100);
        m_edit->setCaretLine(50);
        m_edit->widget()->insert(QStringLiteral("x"));
        // Two insertions and one undo leave a step on both sides of the history, so the checks
        // after the save can see whether either was lost.
        m_edit->widget()->insert(QStringLiteral("y"));
        m_edit->executeEditorCommand(EditorCommand::ecUndo);
        m_edit->setCaretLine(60);
        m_edit->setCaretColumn(3);
        m_edit->widget()->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 40UL);
        QVERIFY(m_edit->isModified());
        // A change made outside the widget's events and the editor's commands is told from the
        // event loop.
        QCoreApplication::processEvents();
        QSignalSpy changes(m_edit, &Editor::edited);
        // Taken before the save as the reference for both the file and the editor: the file lacks
        // the final CR LF, the editor keeps it.
        const QByteArray before = m_edit->editorText();
        SaveEditorText(*m_edit, path);
        QCOMPARE(readFileBytes(path), before.chopped(2));
        QCOMPARE(m_edit->editorText(), before);
        // Saving moves the point that counts as unmodified but must not clear the history, which
        // the next two checks require.
        QVERIFY(!m_edit->isModified());
        QVERIFY(m_edit->widget()->isUndoAvailable());
        QVERIFY(m_edit->widget()->isRedoAvailable());
        QCOMPARE(m_edit->caretLine(), 60);
        QCOMPARE(m_edit->caretColumn(), 3);
        QCOMPARE(m_edit->widget()->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 40L);
        QCOMPARE(changes.count(), 0);
        // Undone past the save and redone back to it: the saved text again.
        m_edit->executeEditorCommand(EditorCommand::ecUndo);
        QVERIFY(m_edit->isModified());
        m_edit->executeEditorCommand(EditorCommand::ecRedo);
        QVERIFY(!m_edit->isModified());
    }

    void failedWriteLeavesTheEditorUntouched()
    {
        // A regular file stands where the path below needs a folder, so the write fails whatever
        // the user's permissions are.
        writeFileBytes(m_dir.filePath("file"), "x");
        m_edit->widget()->insert(QStringLiteral("ł\u20AC"));
        const QByteArray before = m_edit->editorText();
        QVERIFY_THROWS_EXCEPTION(Error, SaveEditorText(*m_edit, m_dir.filePath("file/under.pas")));
        QCOMPARE(m_edit->editorText(), before);
        QVERIFY(m_edit->widget()->isUndoAvailable());
        QVERIFY(m_edit->isModified());
        // The same text then goes to a usable path: the failed attempt must not have put the
        // underscore into the editor or blocked a later save.
        SaveEditorText(*m_edit, m_dir.filePath("ok.pas"));
        QCOMPARE(readFileBytes(m_dir.filePath("ok.pas")), QByteArray("\x88_"));
    }

    void asciiAndNulPassUntouched()
    {
        const QString path = m_dir.filePath("ascii.pas");
        // The length is given because the text holds a NUL. It counts ten characters and the
        // literal's own terminator, so the text ends in a second NUL and has no final break to
        // drop.
        const QByteArray text("a\tb\0c\r\n\x7F ~", 11);
        writeFileBytes(path, text);
        LoadEditorText(*m_edit, path);
        QCOMPARE(m_edit->editorText(), text);
        SaveEditorText(*m_edit, path);
        QCOMPARE(readFileBytes(path), text);
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QWidget> m_window;
    // Made anew by init() with the window as its parent; not to be used once cleanup() has
    // destroyed the window.
    Editor *m_edit = nullptr;
};

QTEST_MAIN(TestEditorTextPaths)
#include "tst_editortextpaths.moc"
