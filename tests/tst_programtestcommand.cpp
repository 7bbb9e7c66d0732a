// SPDX-License-Identifier: GPL-3.0-or-later
// Shift+F9 ("Testuj") in the real window with the real kit: the compile as F9 makes it, then each
// test's line in the output pane and the summary; a compile error stops it as F9 does; Ctrl+F2
// stops the tests while the window goes on.
#include "editor/Editor.h"
#include "editor/EditorTextPaths.h"
#include "editor/OutputPane.h"
#include "tests/support/CommandKeys.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <Qsci/qsciscintilla.h>

#include <memory>

namespace {

const QString compiledForDocument = QStringLiteral(
    "Program został skompilowany poprawnie. Plik wykonywalny (exe) znajduje się w katalogu z programem.");

const QByteArray sum = "program suma;\r\nvar a, b: longint;\r\nbegin\r\n  readln(a, b);\r\n  writeln(a + b);\r\nend.\r\n";
const QByteArray endless = "program petla;\r\nbegin\r\n  while true do ;\r\nend.\r\n";

} // namespace

class TestProgramTestCommand : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_app = std::make_unique<MainWindowFixture>();
        m_window = &m_app->start();
        m_documents = std::make_unique<QTemporaryDir>();
        QVERIFY(m_documents->isValid());
    }
    void cleanup()
    {
        QCOMPARE(m_app->prompts.takeErrors(), QStringList());
        m_app.reset();
    }

    // The tab's text is tested, changed and unsaved, as F9 compiles it.
    void testsTheTabsText()
    {
        const QString document = m_documents->filePath("zadanie.pas");
        openDocument(document, "program zepsuty;\r\nbegin\r\n  writeln(0);\r\nend.\r\n");
        m_window->editor()->setEditorText(sum);
        layTests({{"1.in", "1 2\n"}, {"1.out", "3\n"}, {"2.in", "2 2\n"}, {"2.out", "5\n"}, {"3.in", "0 0"}, {"3.out", "0"}});

        QVERIFY(pressAndFinish(m_window->editor()->widget(), Qt::Key_F9, Qt::ShiftModifier));

        const QStringList lines = m_window->outputPane()->text().split('\n');
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0], compiledForDocument);
        QCOMPARE(lines[1], "Testy z folderu zadanie.testy: 3 testy, limit czasu 5 s.");
        QVERIFY2(lines[2].startsWith("test 1: zaliczony ("), qPrintable(lines[2]));
        QCOMPARE(lines[3], "test 2: zła odpowiedź — wiersz 1: oczekiwano „5”, jest „4”");
        QVERIFY2(lines[4].startsWith("test 3: zaliczony ("), qPrintable(lines[4]));
        QCOMPARE(lines[5], "Zaliczono 2 z 3 testów.");
        // As F9: the executable beside the document; nothing of the run left in the work directory.
        QVERIFY(QFileInfo(m_documents->filePath("zadanie")).isExecutable());
        QCOMPARE(QDir(m_window->work().path()).entryList({"run-*", "test-*", "source*"}), QStringList());
    }

    void aCompileErrorStopsIt()
    {
        openDocument(m_documents->filePath("zadanie.pas"), "program zly;\r\nbegin\r\n  writeln(x);\r\nend.\r\n");
        layTests({{"1.out", "3\n"}});

        QVERIFY(pressAndFinish(m_window->editor()->widget(), Qt::Key_F9, Qt::ShiftModifier));

        QVERIFY2(m_window->outputPane()->firstLine().startsWith("zadanie.pas(3,11) "), qPrintable(m_window->outputPane()->text()));
        QVERIFY2(!m_window->outputPane()->text().contains("test"), qPrintable(m_window->outputPane()->text()));
        QCOMPARE(m_window->editor()->caretLine(), 3);
        QVERIFY(m_window->isErrorLineShown());
    }

    void withoutTests_data()
    {
        QTest::addColumn<bool>("titled");
        QTest::addColumn<QString>("line");
        QTest::newRow("untitled") << false
                                  << "Testy programu leżą w folderze obok jego pliku: zapisz program, aby go przetestować.";
        QTest::newRow("no folder") << true << "Obok programu nie ma folderu testów zadanie.testy ani testy.";
    }
    void withoutTests()
    {
        QFETCH(bool, titled);
        QFETCH(QString, line);
        if (titled)
            openDocument(m_documents->filePath("zadanie.pas"), sum);
        else
            m_window->editor()->setEditorText(sum);
        QVERIFY(pressAndFinish(m_window->editor()->widget(), Qt::Key_F9, Qt::ShiftModifier));
        QCOMPARE(m_window->outputPane()->text().split('\n').last(), line);
        QCOMPARE(QDir(m_window->work().path()).entryList({"run-*"}), QStringList());
    }

    // The window goes on during a long test: F9 waits for the tests, Ctrl+F2 ends them, and F9
    // runs then.
    void ctrlF2StopsTheTests()
    {
        openDocument(m_documents->filePath("zadanie.pas"), endless);
        layTests({{"1.out", "x\n"}, {"2.out", "x\n"}});
        QWidget *editor = m_window->editor()->widget();
        QTest::keyClick(editor, Qt::Key_F9, Qt::ShiftModifier);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->outputPane()->text().contains("Testy z folderu"), 60000);
        QTest::keyClick(editor, Qt::Key_F9);
        QVERIFY(m_window->outputPane()->text().endsWith("F9 zaczeka na koniec trwającej kompilacji."));
        QTest::qWait(200);
        QTest::keyClick(editor, Qt::Key_F2, Qt::ControlModifier);
        QTRY_VERIFY(m_window->outputPane()->text().endsWith("Testowanie zostało przerwane."));
        QVERIFY(!m_window->outputPane()->text().contains("test 1:"));
        QVERIFY(commandsEnded());
        // The waiting F9 was dropped with the tests, as a stop drops what waits for a compile.
        QVERIFY(m_window->outputPane()->text().endsWith("Testowanie zostało przerwane."));
        QCOMPARE(QDir(m_window->work().path()).entryList({"run-*", "test-*"}), QStringList());
    }

private:
    void openDocument(const QString &path, const QByteArray &dos852Text)
    {
        writeFileBytes(path, dos852Text);
        LoadEditorText(*m_window->editor(), path);
        m_app->documents().currentFileName = path;
    }

    void layTests(const QList<std::pair<QString, QByteArray>> &files)
    {
        const QDir tests(m_documents->filePath("zadanie.testy"));
        tests.mkpath(".");
        for (const auto &[name, bytes] : files)
            writeFileBytes(tests.filePath(name), bytes);
    }

    std::unique_ptr<MainWindowFixture> m_app;
    MainWindow *m_window = nullptr;
    std::unique_ptr<QTemporaryDir> m_documents;
};

QTEST_MAIN(TestProgramTestCommand)
#include "tst_programtestcommand.moc"
