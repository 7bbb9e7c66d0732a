// SPDX-License-Identifier: GPL-3.0-or-later
// The load and write paths through the real editor: disk code page 852, editor code page 1250.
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
const QString polish = QStringLiteral("ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ");

} // namespace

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
        QCOMPARE(readFileBytes(path), file.chopped(2));
    }

    void charactersWithoutCounterpartBecomeUnderscore()
    {
        const QString path = m_dir.filePath("box.pas");
        writeFileBytes(path, "\xC9\xCD\xBB a\tb");
        LoadEditorText(*m_edit, path);
        QCOMPARE(m_edit->EditorText(), QByteArray("___ a\tb"));

        m_edit->widget()->setText(QStringLiteral("s := \u201Ecena\u201D + 5\u20AC;\r\nx"));
        SaveEditorText(*m_edit, path);
        QCOMPARE(readFileBytes(path), QByteArray("s := _cena_ + 5_;\r\nx"));
        QCOMPARE(m_edit->EditorText(), QByteArray("s := _cena_ + 5_;\r\nx"));
    }

    void writeLeavesTheEditorAsTheFile()
    {
        const QString path = m_dir.filePath("state.pas");
        // Two empty last lines: one of them is written.
        m_edit->setEditorText("begin\r\nend.\r\n\r\n\r\n");
        m_edit->setCaretLine(2);
        m_edit->widget()->insert(QStringLiteral("x"));
        QVERIFY(m_edit->widget()->isUndoAvailable());
        // A change made outside the widget's events and the editor's commands is told from the
        // event loop.
        QCoreApplication::processEvents();
        QSignalSpy changes(m_edit, &Editor::OnChange);
        SaveEditorText(*m_edit, path);
        QCOMPARE(readFileBytes(path), QByteArray("begin\r\nxend.\r\n"));
        QCOMPARE(m_edit->EditorText(), QByteArray("begin\r\nxend.\r\n"));
        QVERIFY(!m_edit->widget()->isUndoAvailable());
        QCOMPARE(m_edit->CaretLine(), 1);
        QCOMPARE(m_edit->CaretColumn(), 1);
        QCOMPARE(changes.count(), 0);
    }

    void failedWriteLeavesTheEditorUntouched()
    {
        writeFileBytes(m_dir.filePath("file"), "x");
        m_edit->widget()->insert(QStringLiteral("ł\u20AC"));
        const QByteArray before = m_edit->EditorText();
        QVERIFY_THROWS_EXCEPTION(Error, SaveEditorText(*m_edit, m_dir.filePath("file/under.pas")));
        QCOMPARE(m_edit->EditorText(), before);
        QVERIFY(m_edit->widget()->isUndoAvailable());
        SaveEditorText(*m_edit, m_dir.filePath("ok.pas"));
        QCOMPARE(readFileBytes(m_dir.filePath("ok.pas")), QByteArray("\x88_"));
    }

    void asciiAndNulPassUntouched()
    {
        const QString path = m_dir.filePath("ascii.pas");
        const QByteArray text("a\tb\0c\r\n\x7F ~", 11);
        writeFileBytes(path, text);
        LoadEditorText(*m_edit, path);
        QCOMPARE(m_edit->EditorText(), text);
        SaveEditorText(*m_edit, path);
        QCOMPARE(readFileBytes(path), text);
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QWidget> m_window;
    Editor *m_edit = nullptr;
};

QTEST_MAIN(TestEditorTextPaths)
#include "tst_editortextpaths.moc"
