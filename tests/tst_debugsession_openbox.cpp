// SPDX-License-Identifier: GPL-3.0-or-later
// Debugging in the real window under a window manager (openbox on Xvfb), with the real compiler
// kit, GDB and xterm as the run terminal: stepping over and into a routine, running to the caret,
// a breakpoint in a loop, the variables and a watch, a line typed into the terminal between two
// steps, Ctrl+F2 while the program waits, the program's end, a breakpoint moved by an edit, a
// change of the text during a session, and what is said when a session cannot start.
#include "app/MainWindow.h"
#include "debugger/DebugSession.h"
#include "debugger/VariablesPane.h"
#include "editor/Editor.h"
#include "editor/LineMarkers.h"
#include "editor/OutputPane.h"
#include "editor/TabStrip.h"
#include "platform/Platform.h"
#include "tests/support/CommandKeys.h"
#include "tests/support/DocumentsFolder.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/RealProgram.h"
#include "tests/support/TabSetDriver.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QListWidget>
#include <QtTest>
#include <Qsci/qsciscintilla.h>

#include <csignal>
#include <memory>

namespace {

constexpr int timeout = 20000;

// A first-week program, code page 852 on disk: 'Zażółć' is Z a BE A2 88 86.
const QByteArray sumProgram = "program Suma;\r\n"                  // 1
                              "var\r\n"                            // 2
                              "  t: array[1..5] of integer;\r\n"   // 3
                              "  i, s: integer;\r\n"               // 4
                              "  imie: string;\r\n"                // 5
                              "procedure Dodaj(x: integer);\r\n"   // 6
                              "begin\r\n"                          // 7
                              "  s := s + x;\r\n"                  // 8
                              "end;\r\n"                           // 9
                              "begin\r\n"                          // 10
                              "  imie := 'Za\xbe\xa2\x88\x86';\r\n" // 11
                              "  s := 0;\r\n"                      // 12
                              "  for i := 1 to 5 do\r\n"           // 13
                              "    t[i] := i * 10;\r\n"            // 14
                              "  for i := 1 to 5 do\r\n"           // 15
                              "    Dodaj(t[i]);\r\n"               // 16
                              "  writeln(s);\r\n"                  // 17
                              "end.\r\n";                          // 18

const QByteArray readingProgram = "program Czytaj;\r\n"            // 1
                                  "var s: string;\r\n"             // 2
                                  "begin\r\n"                      // 3
                                  "  writeln('Podaj imie:');\r\n"  // 4
                                  "  readln(s);\r\n"               // 5
                                  "  writeln(s);\r\n"              // 6
                                  "end.\r\n";                      // 7

// A program of two files: a unit beside it, code page 852 as well.
const QByteArray unitProgram = "program Dwa;\r\n"             // 1
                               "uses mojmodul;\r\n"            // 2
                               "begin\r\n"                     // 3
                               "  writeln(podwoj(21));\r\n"    // 4
                               "end.\r\n";                     // 5
const QByteArray unitSource = "unit mojmodul;\r\n"                         // 1
                              "interface\r\n"                              // 2
                              "function podwoj(n: integer): integer;\r\n"  // 3
                              "implementation\r\n"                         // 4
                              "function podwoj(n: integer): integer;\r\n"  // 5
                              "var s: string;\r\n"                         // 6
                              "begin\r\n"                                  // 7
                              "  s := 'Za\xbe\xa2\x88\x86';\r\n"           // 8
                              "  podwoj := n * 2;\r\n"                     // 9
                              "end;\r\n"                                   // 10
                              "end.\r\n";                                  // 11

const QByteArray divisionProgram = "program Dzielenie;\r\n"     // 1
                                   "var a, b: integer;\r\n"     // 2
                                   "begin\r\n"                  // 3
                                   "  a := 1; b := 0;\r\n"      // 4
                                   "  writeln(a div b);\r\n"    // 5
                                   "end.\r\n";                  // 6

bool alive(qint64 pid)
{
    return pid > 0 && !Platform::processIdentity(pid).isEmpty();
}

// The run terminal's debugging modes running now that the vornik at that path started (Vornik's
// own process in its terminal), by process id. Those of other tests running at the same time,
// each from a program folder of its own, are not this test's to count or end.
QList<qint64> debugTerminals(const QByteArray &vornik)
{
    QList<qint64> pids;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> arguments = cmdline.readAll().split('\0');
        if (arguments.size() > 1 && arguments[0] == vornik && arguments[1] == "--debug-terminal")
            pids << pid;
    }
    return pids;
}

// A child of the process by its command name (any child when empty), or 0.
qint64 childNamed(qint64 parent, const QByteArray &name)
{
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < 0)
            continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if ((name.isEmpty() || line.mid(open + 1, close - open - 1) == name) && fields.size() > 1 && fields[1].toLongLong() == parent)
            return entry.toLongLong();
    }
    return 0;
}

void xdotool(const QStringList &arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

// Whether the window that has the keys is a terminal's.
bool terminalIsActive()
{
    QProcess active, terminals;
    active.start(QStringLiteral("xdotool"), {"getactivewindow"});
    terminals.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--class", "xterm"});
    active.waitForFinished(timeout);
    terminals.waitForFinished(timeout);
    const QByteArray window = active.readAllStandardOutput().trimmed();
    return !window.isEmpty() && terminals.readAllStandardOutput().split('\n').contains(window);
}

// Keys typed into the run terminal, as the student types them.
void typeIntoTerminal(const QString &text)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"), {"search", "--sync", "--onlyvisible", "--class", "xterm"});
    search.waitForFinished(timeout);
    const QList<QByteArray> windows = search.readAllStandardOutput().trimmed().split('\n');
    xdotool({"windowactivate", "--sync", QString::fromLatin1(windows.last())});
    xdotool({"type", "--delay", "30", text});
    xdotool({"key", "Return"});
}

} // namespace

class TestDebugSessionOpenbox : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_app = std::make_unique<MainWindowFixture>();
        // The run terminal starts Vornik itself in its debugging mode.
        QVERIFY(QFile::link(QStringLiteral(VORNIK_PROGRAM_DIR "vornik"), m_app->folder.filePath("vornik")));
        m_vornik = QFile::encodeName(m_app->folder.filePath("vornik"));
    }
    void cleanup()
    {
        if (m_app && m_window)
            session().reset();
        m_app.reset();
        m_window = nullptr;
        // Terminals left holding their line end with their wait mode.
        for (const qint64 pid : debugTerminals(m_vornik))
            ::kill(pid_t(pid), SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(debugTerminals(m_vornik).isEmpty(), timeout);
    }

    void stepsOverAndIntoARoutine()
    {
        open(sumProgram);
        press(Qt::Key_F8);
        QVERIFY(stopsAt(11)); // the first statement of the main program
        press(Qt::Key_F8);
        QVERIFY(stopsAt(12));
        edit().setCaretLine(16);
        press(Qt::Key_F4);
        QVERIFY(stopsAt(16));
        press(Qt::Key_F8); // over Dodaj
        QVERIFY(stopsAt(15));
        press(Qt::Key_F8);
        QVERIFY(stopsAt(16));
        press(Qt::Key_F7); // into Dodaj
        QVERIFY(stopsAt(8));
        QTRY_COMPARE_WITH_TIMEOUT(session().pane().stack()->count(), 2, timeout);
        QCOMPARE(session().pane().stack()->item(0)->text(), QStringLiteral("Dodaj, wiersz 8"));
        QCOMPARE(session().pane().stack()->item(1)->text(), QStringLiteral("Suma, wiersz 16"));
        QCOMPARE(value("x"), QStringLiteral("20"));
        // As the program declares it, not as GDB names it (SmallInt).
        QCOMPARE(session().pane().rowOf("x")->text(1), QStringLiteral("integer"));
        // The caller's frame, clicked, shows its own variables.
        QSignalSpy shown(&session(), &DebugSession::variablesShown);
        QTest::mouseClick(session().pane().stack()->viewport(), Qt::LeftButton, {},
                          session().pane().stack()->visualItemRect(session().pane().stack()->item(1)).center());
        QVERIFY(shown.wait(timeout));
        QVERIFY(!session().pane().rowOf("x"));
        QCOMPARE(value("i"), QStringLiteral("2"));
    }

    // The unit that F9 compiled before is compiled again for the debugger, with what it reads.
    void stepsIntoAUnitBesideTheProgram()
    {
        m_documents.write(QStringLiteral("mojmodul.pas"), unitSource);
        open(unitProgram);
        press(Qt::Key_F9);
        QCOMPARE(memo().firstLine(), QStringLiteral("Program został skompilowany poprawnie. Plik wykonywalny (exe) "
                                                    "znajduje się w katalogu z programem."));
        press(Qt::Key_F7);
        QVERIFY(stopsAt(4));
        press(Qt::Key_F7); // into podwoj, in the unit's own tab
        QVERIFY(stopsAt(8));
        QCOMPARE(QFileInfo(window().documents().currentFileName).fileName(), QStringLiteral("mojmodul.pas"));
        QCOMPARE(window().tabs()->count(), 2);
        // The unit's frame names its real file, not the work directory's link to its folder.
        const QString unitPath = QFileInfo(window().documents().currentFileName).absoluteFilePath();
        QTRY_COMPARE_WITH_TIMEOUT(session().pane().stack()->count(), 2, timeout);
        QCOMPARE(session().pane().stack()->item(0)->text(), QStringLiteral("podwoj (%1), wiersz 8").arg(unitPath));
        QCOMPARE(session().pane().stack()->item(1)->text(), QStringLiteral("Dwa, wiersz 4"));
        QCOMPARE(value("n"), QStringLiteral("21"));
        QSignalSpy shown(&session(), &DebugSession::variablesShown);
        press(Qt::Key_F8);
        QVERIFY(stopsAt(9));
        QVERIFY(!shown.isEmpty() || shown.wait(timeout));
        QCOMPARE(value("s"), QStringLiteral("'Zażółć'"));
        QCOMPARE(session().pane().rowOf("s")->text(1), QStringLiteral("string"));
        // The compiled units stay in the work directory.
        QCOMPARE(QDir(QFileInfo(window().documents().currentFileName).path()).entryList({"*.ppu", "*.o"}), QStringList());
    }

    void stepsWithF8FromTheFirstLineToTheEnd()
    {
        open(sumProgram);
        QSignalSpy stops(&session(), &DebugSession::stoppedAt);
        QSignalSpy ended(&session(), &DebugSession::ended);
        QStringList loopValues;
        for (int presses = 0; presses < 60 && ended.isEmpty(); ++presses) {
            const qsizetype before = stops.size();
            QSignalSpy shown(&session(), &DebugSession::variablesShown);
            press(Qt::Key_F8);
            QTRY_VERIFY_WITH_TIMEOUT(stops.size() > before || !ended.isEmpty(), timeout);
            if (!ended.isEmpty())
                break;
            QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), timeout);
            if (LineMarkers::currentLine(edit()) == 14)
                loopValues << value("i");
        }
        QCOMPARE(ended.size(), 1);
        QCOMPARE(loopValues, (QStringList{"1", "2", "3", "4", "5"}));
        QCOMPARE(stops.first().first().toInt(), 11);
        QVERIFY(memo().text().contains(QStringLiteral("Program zakończył działanie (kod 0).")));
    }

    void runsToTheCaretFromNoSession()
    {
        open(sumProgram);
        edit().setCaretLine(15);
        press(Qt::Key_F4);
        QVERIFY(stopsAt(15));
        QCOMPARE(value("t"), QStringLiteral("{10, 20, 30, 40, 50}"));
    }

    void aBreakpointInALoopStopsFiveTimes()
    {
        open(sumProgram);
        edit().setCaretLine(16);
        press(Qt::Key_F8, Qt::ControlModifier);
        QCOMPARE(LineMarkers::breakpointLines(edit()), QList<int>{16});
        press(Qt::Key_F5);
        for (int i = 1; i <= 5; ++i) {
            QVERIFY(stopsAt(16));
            QTRY_COMPARE_WITH_TIMEOUT(value("i"), QString::number(i), timeout);
            // The loop variable changed since the last stop.
            QCOMPARE(VariablesPane::isMarkedChanged(session().pane().rowOf("i")), i > 1);
            QCOMPARE(value("s"), QString::number(10 * (i - 1) * i / 2));
            press(Qt::Key_F5);
        }
        // The program ends by itself: the session ends, the marks go, the terminal holds.
        QTRY_VERIFY_WITH_TIMEOUT(!session().isActive(), timeout);
        QCOMPARE(LineMarkers::currentLine(edit()), 0);
        QCOMPARE(LineMarkers::breakpointLines(edit()), QList<int>{16});
        QVERIFY(!session().pane().isShown());
        QVERIFY(memo().text().contains(QStringLiteral("Program zakończył działanie (kod 0).")));
        QTest::qWait(300);
        QCOMPARE(debugTerminals(m_vornik).size(), 1);
        typeIntoTerminal(QString());
        QTRY_VERIFY_WITH_TIMEOUT(debugTerminals(m_vornik).isEmpty(), timeout);
    }

    void theVariablesWithAWatchAndThePolishString()
    {
        open(sumProgram);
        edit().setCaretLine(16);
        press(Qt::Key_F4);
        QVERIFY(stopsAt(16));
        m_app->prompts.answerWatchExpression(QStringLiteral("t[i] * 2"));
        QSignalSpy shown(&session(), &DebugSession::variablesShown);
        press(Qt::Key_F7, Qt::ControlModifier);
        QVERIFY(shown.wait(timeout));
        QTreeWidget *tree = session().pane().tree();
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Obserwowane"));
        QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("t[i] * 2"));
        QCOMPARE(tree->topLevelItem(0)->child(0)->text(2), QStringLiteral("20"));
        QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("Globalne"));
        QCOMPARE(value("imie"), QStringLiteral("'Zażółć'"));
        QCOMPARE(session().pane().rowOf("imie")->text(1), QStringLiteral("string"));
        QCOMPARE(session().pane().rowOf("t")->text(1), QStringLiteral("array[1..5] of integer"));
        // An array opens to its elements.
        tree->expandItem(session().pane().rowOf("t"));
        QTRY_COMPARE_WITH_TIMEOUT(session().pane().rowOf("t")->childCount(), 5, timeout);
        QCOMPARE(session().pane().rowOf("t")->child(4)->text(0), QStringLiteral("[5]"));
        QCOMPARE(session().pane().rowOf("t")->child(4)->text(2), QStringLiteral("50"));
        // The watch stays for the next stop.
        press(Qt::Key_F8);
        QVERIFY(stopsAt(15));
        QCOMPARE(session().watches(), QStringList{"t[i] * 2"});
    }

    // Clicked, the pane takes the keys: Delete removes the watch, no key edits the program.
    void watchesAreRemovedAndKeysStayInThePane()
    {
        open(sumProgram);
        edit().setCaretLine(16);
        press(Qt::Key_F4);
        QVERIFY(stopsAt(16));
        for (const QString &watch : {QStringLiteral("t[i] * 2"), QStringLiteral("s"), QStringLiteral("nieznana")}) {
            m_app->prompts.answerWatchExpression(watch);
            QSignalSpy shown(&session(), &DebugSession::variablesShown);
            press(Qt::Key_F7, Qt::ControlModifier);
            QVERIFY(shown.wait(timeout));
        }
        QCOMPARE(m_app->prompts.takeAsked().size(), 3);
        QTreeWidget *tree = session().pane().tree();
        const QByteArray text = edit().editorText();
        QTreeWidgetItem *watches = tree->topLevelItem(0);
        QCOMPARE(watches->childCount(), 3);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(watches->child(0)).center());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QCOMPARE(session().watches(), (QStringList{"s", "nieznana"}));
        QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("s"));
        // A row that is no watch stays.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(1)->child(0)).center());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QCOMPARE(session().watches(), (QStringList{"s", "nieznana"}));
        QTest::mouseClick(session().pane().stack()->viewport(), Qt::LeftButton, {},
                          session().pane().stack()->visualItemRect(session().pane().stack()->item(0)).center());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QCOMPARE(edit().editorText(), text);
        QCOMPARE(m_app->prompts.takeAsked(), QStringList());
        // The pane's menu.
        QAction *removeAll = nullptr;
        for (QAction *action : tree->actions())
            if (action->text() == QStringLiteral("Usuń wszystkie"))
                removeAll = action;
        QVERIFY(removeAll && removeAll->isEnabled());
        removeAll->trigger();
        QCOMPARE(session().watches(), QStringList());
        QVERIFY(tree->topLevelItem(0)->text(0) != QStringLiteral("Obserwowane"));
        QVERIFY(!removeAll->isEnabled());
        press(Qt::Key_F8);
        QVERIFY(stopsAt(15));
        QVERIFY(tree->topLevelItem(0)->text(0) != QStringLiteral("Obserwowane"));
    }

    // A watch's Polish error is shown whole, wrapped in its row.
    void aBadWatchShowsItsWholeText()
    {
        open(sumProgram);
        press(Qt::Key_F8);
        QVERIFY(stopsAt(11));
        m_app->prompts.answerWatchExpression(QStringLiteral("nieznana_zmienna"));
        QSignalSpy shown(&session(), &DebugSession::variablesShown);
        press(Qt::Key_F7, Qt::ControlModifier);
        QVERIFY(shown.wait(timeout));
        QTreeWidget *tree = session().pane().tree();
        QTreeWidgetItem *row = tree->topLevelItem(0)->child(0);
        QCOMPARE(row->text(2), QStringLiteral("<nieznany symbol nieznana_zmienna>"));
        const QRect cell = tree->visualRect(tree->indexFromItem(row, 2));
        const QRect needed = tree->fontMetrics().boundingRect(cell.adjusted(0, 0, -8, 0), Qt::TextWordWrap, row->text(2));
        QVERIFY2(needed.width() <= cell.width() && needed.height() <= cell.height(),
                 qPrintable(QStringLiteral("%1x%2 in %3x%4").arg(needed.width()).arg(needed.height()).arg(cell.width()).arg(cell.height())));
        QCOMPARE(row->toolTip(2), row->text(2));
    }

    void aLineTypedIntoTheTerminalBetweenTwoSteps()
    {
        open(readingProgram);
        edit().setCaretLine(5);
        press(Qt::Key_F4);
        QVERIFY(stopsAt(5));
        press(Qt::Key_F8); // readln waits for the line
        QTRY_COMPARE_WITH_TIMEOUT(session().state(), DebugSession::State::Running, timeout);
        QTest::keyClick(edit().widget(), Qt::Key_F8);
        QVERIFY(memo().text().contains(QStringLiteral("Program działa")));
        QCOMPARE(session().state(), DebugSession::State::Running);
        typeIntoTerminal(QStringLiteral("Ola"));
        QVERIFY(stopsAt(6));
        QTRY_COMPARE_WITH_TIMEOUT(value("s"), QStringLiteral("'Ola'"), timeout);
    }

    // The program's runtime error is said as Ctrl+F9 says it: the sentence, the caret on its line,
    // the red line.
    void aRuntimeErrorIsShownAsCtrlF9ShowsIt()
    {
        open(divisionProgram);
        press(Qt::Key_F8);
        QVERIFY(stopsAt(4));
        edit().setCaretLine(1);
        QSignalSpy ended(&session(), &DebugSession::ended);
        // The debugger stops at the signal first; the program then reports it and ends.
        for (int presses = 0; presses < 5 && ended.isEmpty(); ++presses) {
            QSignalSpy stopped(&session(), &DebugSession::stoppedAt);
            press(Qt::Key_F5);
            QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty() || !stopped.isEmpty(), timeout);
        }
        QVERIFY(!ended.isEmpty());
        const QString sentence = QStringLiteral("Błąd wykonania 200: dzielenie przez zero (wiersz 5).");
        QTRY_VERIFY_WITH_TIMEOUT(memo().text().contains(sentence), timeout);
        QCOMPARE(edit().caretLine(), 5);
        QVERIFY(window().isErrorLineShown());
        QTest::qWait(300);
        QCOMPARE(debugTerminals(m_vornik).size(), 1);
        typeIntoTerminal(QString());
        QTRY_VERIFY_WITH_TIMEOUT(debugTerminals(m_vornik).isEmpty(), timeout);
    }

    // The work directory removed during a session: the end still reaches the terminal.
    void theTerminalHoldsWhenTheWorkDirectoryIsGone()
    {
        open(sumProgram);
        press(Qt::Key_F8);
        QVERIFY(stopsAt(11));
        QVERIFY(QDir(m_app->work().path()).removeRecursively());
        press(Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(!session().isActive(), timeout);
        QTest::qWait(300);
        QCOMPARE(debugTerminals(m_vornik).size(), 1);
        // Only a terminal at its hold line ends on Enter.
        typeIntoTerminal(QString());
        QTRY_VERIFY_WITH_TIMEOUT(debugTerminals(m_vornik).isEmpty(), timeout);
    }

    // Vornik killed during a session: its terminal says so and holds, and no program is left.
    void theTerminalHoldsWhenVornikIsKilled()
    {
        // The real program, from a copy of its own, so that its terminal runs this folder's vornik.
        QVERIFY(QFile::remove(m_app->folder.filePath("vornik")));
        const QString path = m_documents.write(QStringLiteral("czytaj.pas"), readingProgram);
        RealProgram vornik(m_app->folder, qgetenv("DISPLAY"), {path});
        QVERIFY(vornik.shown());
        vornik.key(QStringLiteral("F8"));
        QTRY_COMPARE_WITH_TIMEOUT(debugTerminals(m_vornik).size(), 1, timeout);
        // The program runs under the debugger once GDB has started it.
        qint64 debugger = 0;
        QTRY_VERIFY_WITH_TIMEOUT((debugger = childNamed(vornik.processId(), "gdb")) > 0 && childNamed(debugger, {}) > 0,
                                 timeout);
        const qint64 program = childNamed(debugger, {});
        vornik.signal(SIGKILL);
        QVERIFY(vornik.waitForEnd());
        QTRY_VERIFY_WITH_TIMEOUT(!alive(program), timeout);
        QTest::qWait(500);
        QCOMPARE(debugTerminals(m_vornik).size(), 1);
        typeIntoTerminal(QString());
        QTRY_VERIFY_WITH_TIMEOUT(debugTerminals(m_vornik).isEmpty(), timeout);
        m_window = nullptr;
    }

    // The program waits in ReadLn: the terminal has the keys, and the window has them back at the
    // next stop; nothing typed reaches the editor.
    void theTerminalTakesTheKeysWhileTheProgramWaits()
    {
        open(readingProgram);
        edit().setCaretLine(5);
        press(Qt::Key_F4);
        QVERIFY(stopsAt(5));
        const QByteArray text = edit().editorText();
        press(Qt::Key_F8);
        QTRY_VERIFY_WITH_TIMEOUT(!window().isActiveWindow(), timeout);
        QTRY_VERIFY_WITH_TIMEOUT(terminalIsActive(), timeout);
        // Typed as the student types, into whatever window has the keys.
        xdotool({"type", "--delay", "30", "42"});
        xdotool({"key", "Return"});
        QVERIFY(stopsAt(6));
        QTRY_COMPARE_WITH_TIMEOUT(value("s"), QStringLiteral("'42'"), timeout);
        QCOMPARE(edit().editorText(), text);
        QCOMPARE(m_app->prompts.takeAsked(), QStringList());
    }

    void ctrlF2LeavesNoProcessWhileTheProgramWaits()
    {
        open(readingProgram);
        edit().setCaretLine(5);
        press(Qt::Key_F4);
        QVERIFY(stopsAt(5));
        press(Qt::Key_F8);
        QTRY_COMPARE_WITH_TIMEOUT(session().state(), DebugSession::State::Running, timeout);
        const qint64 program = session().programPid(), debugger = session().debuggerPid();
        QVERIFY(alive(program));
        QVERIFY(alive(debugger));
        QCOMPARE(debugTerminals(m_vornik).size(), 1);
        press(Qt::Key_F2, Qt::ControlModifier);
        QVERIFY(!session().isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!alive(program), timeout);
        QTRY_VERIFY_WITH_TIMEOUT(!alive(debugger), timeout);
        QTRY_VERIFY_WITH_TIMEOUT(debugTerminals(m_vornik).isEmpty(), timeout);
        QCOMPARE(LineMarkers::currentLine(edit()), 0);
        QVERIFY(!session().pane().isShown());
    }

    void ctrlF2WhileTheTerminalStartsClosesItOnceUp()
    {
        open(sumProgram);
        press(Qt::Key_F8);
        QCOMPARE(session().state(), DebugSession::State::Starting);
        press(Qt::Key_F2, Qt::ControlModifier);
        QVERIFY(!session().isActive());
        // The terminal comes up after the session has ended, and closes at once.
        QTest::qWait(1500);
        QTRY_VERIFY_WITH_TIMEOUT(debugTerminals(m_vornik).isEmpty(), timeout);
    }

    void aBreakpointMovesWithTheTextAndStaysWithItsTab()
    {
        open(sumProgram);
        edit().setCaretLine(12);
        press(Qt::Key_F8, Qt::ControlModifier);
        // A line typed above it moves it down.
        edit().setCaretLine(10);
        edit().setCaretColumn(6);
        press(Qt::Key_Return);
        QCOMPARE(LineMarkers::breakpointLines(edit()), QList<int>{13});
        // Through a tab switch and back.
        window().newDocument();
        QCOMPARE(LineMarkers::breakpointLines(edit()), QList<int>{});
        switchTab(window(), 0, TabSwitch::Click);
        QCOMPARE(LineMarkers::breakpointLines(edit()), QList<int>{13});
        press(Qt::Key_F5);
        QVERIFY(stopsAt(13));
        QCOMPARE(edit().widget()->text(12).trimmed(), QStringLiteral("s := 0;"));
    }

    void changingTheTextAsksWhetherToEnd()
    {
        open(sumProgram);
        press(Qt::Key_F8);
        QVERIFY(stopsAt(11));
        // No: the session goes on with the old code, its line grey.
        m_app->prompts.answerQuestion(Prompts::Answer::No);
        edit().setCaretLine(17);
        QTest::keyClick(edit().widget(), Qt::Key_Space);
        QCOMPARE(m_app->prompts.takeAsked(), QStringList{"Program został zmieniony. Zakończyć debugowanie?"});
        QVERIFY(session().isActive());
        QVERIFY(LineMarkers::currentLineIsStale(edit()));
        QTest::keyClick(edit().widget(), Qt::Key_Space); // asked only once
        QCOMPARE(m_app->prompts.takeAsked(), QStringList());
        press(Qt::Key_F8);
        QVERIFY(stopsAt(12));
        QVERIFY(LineMarkers::currentLineIsStale(edit()));
        press(Qt::Key_F2, Qt::ControlModifier);
        // Yes: the session ends, the edit stays.
        press(Qt::Key_F8);
        QVERIFY(stopsAt(11));
        m_app->prompts.answerQuestion(Prompts::Answer::Yes);
        edit().setCaretLine(18);
        QTest::keyClicks(edit().widget(), "{z}");
        QVERIFY(!session().isActive());
        QVERIFY(edit().widget()->text(17).contains("{z}"));
    }

    void aCompileErrorIsShownAsF9ShowsIt()
    {
        open("program Zle;\r\nbegin\r\n  writeln(nieznana);\r\nend.\r\n");
        press(Qt::Key_F9);
        const QString shownByF9 = memo().text();
        // The document by its own name, as its tab names it.
        const QString document = QFileInfo(window().documents().currentFileName).fileName();
        QVERIFY2(shownByF9.startsWith(document + "(3,11) "), qPrintable(shownByF9));
        QVERIFY2(!shownByF9.contains("source.pas") && !shownByF9.contains(window().work().path()), qPrintable(shownByF9));
        edit().setCaretLine(1);
        press(Qt::Key_F8);
        QVERIFY(!session().isActive());
        QCOMPARE(memo().text(), shownByF9);
        QCOMPARE(edit().caretLine(), 3);
        QCOMPARE(edit().caretColumn(), 12);
        QVERIFY(debugTerminals(m_vornik).isEmpty());
    }

    void noDebuggerIsSaid()
    {
        open(sumProgram);
        const EnvironmentOverride noPath("PATH", QFile::encodeName(m_app->folder.path() + "nowhere"));
        press(Qt::Key_F8);
        QVERIFY(!session().isActive());
        QCOMPARE(memo().text(), QStringLiteral("Nie można debugować: nie znaleziono debuggera gdb (pakiet gdb)."));
    }

private:
    void open(const QByteArray &program)
    {
        const QString path = m_documents.write(QStringLiteral("program%1.pas").arg(++m_opened), program);
        m_window = &m_app->start({path});
    }
    MainWindow &window() { return *m_window; }
    DebugSession &session() { return window().debugSession(); }
    Editor &edit() { return *window().editor(); }
    OutputPane &memo() { return *window().outputPane(); }
    // A key pressed in the editor, once the window has the keys: the window manager gives them
    // back a moment after a terminal closes or opens.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        for (int waited = 0; !window().isActiveWindow() && waited < timeout; waited += 20)
            QTest::qWait(20);
        QTest::keyClick(edit().widget(), key, modifiers);
        // A key that compiles first: the compile ends before the session starts.
        QVERIFY(commandsEnded());
    }
    // Whether the program comes to stand at the line, marked and with the caret on it, and the
    // window takes the keys again (the window manager gives it them back a moment later).
    bool stopsAt(int line)
    {
        for (int waited = 0; waited < timeout; waited += 20) {
            if (session().state() == DebugSession::State::Stopped && LineMarkers::currentLine(edit()) == line
                && edit().caretLine() == line && window().isActiveWindow())
                return true;
            if (session().state() == DebugSession::State::Idle)
                break;
            QTest::qWait(20);
        }
        qWarning("expected a stop at line %d; it stands at %d; the pane says: %s", line, LineMarkers::currentLine(edit()),
                 qPrintable(memo().text()));
        return false;
    }
    // The value shown for the expression, once the pane shows it; a row missing reads "?".
    QString value(const QByteArray &expression)
    {
        for (int waited = 0; !session().pane().rowOf(expression) && waited < timeout; waited += 20)
            QTest::qWait(20);
        const QTreeWidgetItem *row = session().pane().rowOf(expression);
        return row ? row->text(2) : QStringLiteral("?");
    }

    std::unique_ptr<MainWindowFixture> m_app;
    MainWindow *m_window = nullptr;
    DocumentsFolder m_documents;
    // The run terminal's vornik in this test's program folder.
    QByteArray m_vornik;
    int m_opened = 0;
};

QTEST_MAIN(TestDebugSessionOpenbox)
#include "tst_debugsession_openbox.moc"
