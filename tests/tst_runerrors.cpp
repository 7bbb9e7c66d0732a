// SPDX-License-Identifier: GPL-3.0-or-later
// A program started by Ctrl+F9 that ends by a runtime error: the output pane says it, and the
// caret goes to its line when the document that ran is still there, unchanged. Once through the
// real wait mode in a terminal, then with reports written by the test in the wait mode's place.
#include "compiler/ProgramLauncher.h"
#include "compiler/TerminalLauncher.h"
#include "editor/Editor.h"
#include "editor/OutputPane.h"
#include "editor/TabStrip.h"
#include "terminal/RunReport.h"
#include "tests/support/CommandKeys.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <Qsci/qsciscintilla.h>

namespace {

// Presses Ctrl+F9 in a main window on a Pascal program and checks what comes back through the run
// report: the sentence in the output pane, the caret's line and the red error line. Two tests let
// TerminalLauncher run the program in a test terminal; the other two install ReportingLauncher,
// which just collects report paths, and write the report themselves. The launcher has to be
// installed before the key press, and the report comes some time after the start, so its effects
// are waited for.
const QString compiledAndStarted = QStringLiteral("Program został skompilowany poprawnie.");
const QByteArray divisionByZero = "program dzielenie;\r\nvar a, b: integer;\r\nbegin\r\n  a := 1; b := 0;\r\n"
                                  "  writeln(a div b);\r\nend.";
// Names no file, because the error is in the program itself; an error in a unit puts the file name
// before the line.
const QString sentence = QStringLiteral("Błąd wykonania 200: dzielenie przez zero (wiersz 5).");

// Starts nothing; keeps where each run's report is to come.
class ReportingLauncher : public ProgramLauncher {
public:
    ProgramStart start(const QString &, const QString &, const QString &) override { return {true, {}}; }
    // Answers as a successful start does, so the window goes on to wait for a report at this path.
    ProgramStart startReporting(const QString &, const QString &, const QString &, const QString &reportFile) override
    {
        reportFiles << reportFile;
        return {true, {}};
    }
    // One entry for each reporting start, in order. A run through start() adds none, so a size of
    // 1 also shows that a report was asked for.
    QStringList reportFiles;
};

// As the wait mode writes it: whole, by a rename.
void writeReport(const QString &path, const RunReport &report)
{
    writeFileBytes(path + QStringLiteral(".tmp"), runReportText(report));
    // The final name appears with the content already complete, so a reader waiting for it can't
    // get half a report. QFile::rename does not overwrite, so nothing may exist at the path yet.
    QVERIFY(QFile::rename(path + QStringLiteral(".tmp"), path));
}

} // namespace

class TestRunErrors : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so every row gets a fresh window; the documents'
    // directory stays the same for the whole run.
    void init()
    {
        m_app = std::make_unique<MainWindowFixture>();
        m_window = &m_app->start();
        QVERIFY(m_documents.isValid());
    }
    void cleanup()
    {
        // An error message that a test did not take itself fails it here. This must come before
        // the reset, as the prompts belong to the fixture.
        QCOMPARE(m_app->prompts.takeErrors(), QStringList());
        m_app.reset();
    }

    void runtimeErrorInTheTerminalAndThePane()
    {
        MainWindow &w = *m_window;
        w.setProgramLauncher(std::make_unique<TerminalLauncher>(QStringLiteral(VORNIK_PROGRAM_DIR)));
        // A terminal that presses Enter at the hold line and writes down what it showed.
        const EnvironmentOverride terminal("TERMINAL", VORNIK_TEST_TERMINAL);
        const QString shown = m_documents.filePath("shown");
        const EnvironmentOverride output("VORNIK_TEST_TERMINAL_OUTPUT", QFile::encodeName(shown));
        const QString document = m_documents.filePath("dzielenie.pas");
        writeFileBytes(document, divisionByZero);
        w.openFileInNewTab(document);
        w.editor()->setCaretLine(2);

        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        // Compiled and started, but no report read yet: the error sentence is later added on a
        // line of its own below this message.
        QCOMPARE(w.outputPane()->text(), compiledAndStarted);
        QTRY_COMPARE_WITH_TIMEOUT(w.outputPane()->text(), compiledAndStarted + '\n' + sentence, 20000);
        QCOMPARE(w.editor()->caretLine(), 5);
        QCOMPARE(w.editor()->caretColumn(), 1);
        QVERIFY(w.isErrorLineShown());
        QCOMPARE(w.editor()->activeLineColor(), clRed);
        // The terminal writes its text in its own time, independent of the window reading the
        // report, so this needs its own wait.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(shown), 20000);
        const QByteArray terminalText = readFileBytes(shown);
        QVERIFY2(terminalText.contains("Runtime error 200 at $"), terminalText.constData());
        QVERIFY2(terminalText.contains("line 5 of dzielenie.pas\r\n"), terminalText.constData());
        QVERIFY2(terminalText.contains("\r\n" + sentence.toUtf8() + " Naciśnij Enter, aby zamknąć okno."),
                 terminalText.constData());
        // The report has been read and removed.
        QCOMPARE(QDir(w.work().path()).entryList({"*.end"}), QStringList());
    }

    // The backtrace in the terminal names the program by its own name and the unit by its real
    // path, not by the compiler's input and the work directory's link to the folder.
    void backtraceNamesTheStudentsFiles()
    {
        MainWindow &w = *m_window;
        w.setProgramLauncher(std::make_unique<TerminalLauncher>(QStringLiteral(VORNIK_PROGRAM_DIR)));
        const EnvironmentOverride terminal("TERMINAL", VORNIK_TEST_TERMINAL);
        // The space in the name takes a path with a space through the compiler, the backtrace and
        // the environment variable.
        QVERIFY(QDir(m_documents.path()).mkpath("zadanie 3"));
        const QString folder = m_documents.filePath("zadanie 3");
        const QString shown = folder + "/shown";
        const EnvironmentOverride output("VORNIK_TEST_TERMINAL_OUTPUT", QFile::encodeName(shown));
        writeFileBytes(folder + "/dzielenie.pas",
                       "unit dzielenie;\r\ninterface\r\nfunction dziel(a, b: integer): integer;\r\nimplementation\r\n"
                       "function dziel(a, b: integer): integer;\r\nbegin\r\n  dziel := a div b;\r\nend;\r\nend.");
        const QString document = folder + "/zadanie.pas";
        writeFileBytes(document, "program zadanie;\r\nuses dzielenie;\r\nbegin\r\n  writeln(dziel(1, 0));\r\nend.");
        w.openFileInNewTab(document);

        QTest::keyClick(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(shown), 20000);
        const QByteArray terminalText = readFileBytes(shown);
        const QByteArray unitPath = QFile::encodeName(QFileInfo(folder + "/dzielenie.pas").absoluteFilePath());
        QVERIFY2(terminalText.contains("line 7 of " + unitPath + "\r\n"), terminalText.constData());
        QVERIFY2(terminalText.contains("line 4 of zadanie.pas\r\n"), terminalText.constData());
        QVERIFY2(!terminalText.contains("source.pas") && !terminalText.contains("folders/"), terminalText.constData());
        QTRY_COMPARE_WITH_TIMEOUT(w.outputPane()->text(), compiledAndStarted + QStringLiteral(
            "\nBłąd wykonania 200: dzielenie przez zero (dzielenie.pas, wiersz 7)."), 20000);
        // The names were read and removed with the report.
        QTRY_COMPARE_WITH_TIMEOUT(QDir(w.work().path()).entryList({"*.names", "*.end"}), QStringList(), 20000);
    }

    // What happens between the start and the report, and whether the caret may then move. The body
    // compares these strings literally; "nothing" matches no branch.
    void caretGoesOnlyToTheTextThatRan_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("placed");
        QTest::newRow("nothing") << "nothing" << true;
        QTest::newRow("a letter typed") << "typed" << false;
        QTest::newRow("another tab shown") << "other tab" << false;
        QTest::newRow("back in its tab") << "there and back" << true;
        QTest::newRow("the same text in another document") << "same text elsewhere" << false;
    }
    void caretGoesOnlyToTheTextThatRan()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, placed);
        MainWindow &w = *m_window;
        auto launcher = std::make_unique<ReportingLauncher>();
        // Taken before the move, since the window owns the launcher afterwards; valid as long as
        // the window keeps it.
        ReportingLauncher &reports = *launcher;
        w.setProgramLauncher(std::move(launcher));
        const QString document = m_documents.filePath("dzielenie.pas");
        writeFileBytes(document, divisionByZero);
        w.openFileInNewTab(document);
        w.editor()->setCaretLine(2);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        QCOMPARE(reports.reportFiles.size(), 1);
        QCOMPARE(QFileInfo(reports.reportFiles[0]).path(), w.work().path());

        if (meanwhile == "typed") {
            QTest::keyClick(w.editor()->widget(), Qt::Key_Space);
        } else if (meanwhile == "other tab" || meanwhile == "there and back") {
            QTest::keyClick(w.editor()->widget(), Qt::Key_N, Qt::ControlModifier);
            if (meanwhile == "there and back")
                QTest::keyClick(w.editor()->widget(), Qt::Key_PageUp, Qt::ControlModifier);
        } else if (meanwhile == "same text elsewhere") {
            // The same bytes under another name: equal text is not enough, it has to be the
            // document that was started.
            const QString copy = m_documents.filePath("kopia.pas");
            writeFileBytes(copy, divisionByZero);
            w.openFileInNewTab(copy);
        }
        // Read after the interference, which may have moved the caret or shown another document.
        // Where placed is false, this line must stay.
        const int line = w.editor()->caretLine();
        // The report calls the program source.pas although the document is dzielenie.pas, so the
        // window has to map that name back to the document that ran.
        writeReport(reports.reportFiles[0], {sentence, SourcePlace{QStringLiteral("source.pas"), 5}});

        // The sentence comes in every row, even where the caret stays. Waiting for it first makes
        // sure the report was handled before the caret is checked.
        QTRY_VERIFY(w.outputPane()->text().endsWith(sentence));
        QCOMPARE(w.editor()->caretLine(), placed ? 5 : line);
        QCOMPARE(w.isErrorLineShown(), placed);
        QCOMPARE(w.editor()->activeLineColor(), placed ? clRed : clNone);
        QVERIFY(!QFileInfo::exists(reports.reportFiles[0]));
    }

    void normalEndSaysNothing()
    {
        MainWindow &w = *m_window;
        auto launcher = std::make_unique<ReportingLauncher>();
        ReportingLauncher &reports = *launcher;
        w.setProgramLauncher(std::move(launcher));
        w.editor()->setEditorText(divisionByZero);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        QCOMPARE(reports.reportFiles.size(), 1);
        writeReport(reports.reportFiles[0], {});
        // An empty report changes nothing visible, so its removal is the one sign that it was
        // read. Without this wait the checks below could pass too early.
        QTRY_VERIFY(!QFileInfo::exists(reports.reportFiles[0]));
        QCOMPARE(w.outputPane()->text(), compiledAndStarted);
        QVERIFY(!w.isErrorLineShown());
    }

private:
    std::unique_ptr<MainWindowFixture> m_app;
    // Points to the window started by m_app, so it is valid from init() until cleanup().
    MainWindow *m_window = nullptr;
    QTemporaryDir m_documents;
};

QTEST_MAIN(TestRunErrors)
#include "tst_runerrors.moc"
