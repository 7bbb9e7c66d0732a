// SPDX-License-Identifier: GPL-3.0-or-later
// The run terminal's wait mode: the built vornik running programs compiled with the real kit,
// on a pseudo-terminal that answers like a terminal emulator, and without a terminal.
#include "platform/Platform.h"
#include "terminal/RunReport.h"
#include "tests/support/RunToEnd.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/TerminalSession.h"
#include "workdir/WorkDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/wait.h>

namespace {

// The macro is a string literal joined directly to the program name, so its value has to end with
// a slash.
const QString vornik = QStringLiteral(VORNIK_PROGRAM_DIR "vornik");
// Starts with a blank because it follows a full sentence. The tests expect these UTF-8 bytes in
// both locales, even where the program's own output is not converted.
const QByteArray holdEnd = " Naciśnij Enter, aby zamknąć okno.";

// Fixture programs by name. Their strings are code page 852 bytes, as a document's are:
// 'Za'#190#162#136#134 is "Zażółć".
const QList<std::pair<QString, QByteArray>> programs = {
    {"polish", "program polish;\n"
               "begin\n"
               "  writeln('Za'#190#162#136#134' g'#169#152'l'#165' ja'#171#228);\n"
               "  writeln(#218#196#196#191);\n"
               "  writeln(#179'  '#179);\n"
               "  writeln(#192#196#196#217);\n"
               "end.\n"},
    {"codes", "program codes;\n"
              "var s: string; i: integer;\n"
              "begin\n"
              "  writeln('pisz');\n"
              "  readln(s);\n"
              "  write('kody:');\n"
              "  for i := 1 to length(s) do write(' ', ord(s[i]));\n"
              "  writeln;\n"
              "end.\n"},
    {"halt3", "program halt3;\nbegin\n  halt(3);\nend.\n"},
    {"nilpointer", "program nilpointer;\nvar p: ^integer;\nbegin\n  p := nil;\n  p^ := 1;\nend.\n"},
    {"terminate", "program terminate;\n"
                  "uses baseunix;\n"
                  "begin\n"
                  "  fpkill(fpgetpid, SIGTERM);\n"
                  "  writeln('SIGTERM zablokowany');\n"
                  "end.\n"},
    {"crtkilled", "program crtkilled;\nuses crt, baseunix;\nbegin\n  fpkill(fpgetpid, SIGKILL);\nend.\n"},
    {"waitline", "program waitline;\nbegin\n  writeln('czekam');\n  readln;\nend.\n"},
    {"crtkey", "program crtkey;\n"
               "uses crt;\n"
               "var c: char;\n"
               "begin\n"
               "  writeln('rozmiar ', ScreenWidth, 'x', ScreenHeight);\n"
               "  c := ReadKey;\n"
               "  writeln('klawisz ', ord(c));\n"
               "end.\n"},
    // Runtime errors, each at a line of its own (the kit compiles with line information).
    {"divzero", "program divzero;\nvar a, b: integer;\nbegin\n  a := 1; b := 0;\n  writeln(a div b);\nend.\n"},
    {"range", "program range;\n{$R+}\nvar b: 1..10; i: integer;\nbegin\n  i := 20;\n  b := i;\n  writeln(b);\nend.\n"},
    {"index", "program index;\n{$R+}\nvar a: array[1..10] of integer; i: integer;\nbegin\n  i := 11;\n"
              "  a[i] := 1;\n  writeln(a[1]);\nend.\n"},
    {"notfound", "program notfound;\nvar f: text;\nbegin\n  assign(f, 'nie_ma_takiego.txt');\n  reset(f);\nend.\n"},
    {"strtoint", "program konwersja;\nuses sysutils;\nvar i: longint;\nbegin\n  i := StrToInt('x');\n  writeln(i);\nend.\n"},
    {"recursion", "program recursion;\nprocedure r(n: longint);\nbegin\n  r(n + 1);\nend;\nbegin\n  r(0);\nend.\n"},
    // Without stack checking the recursion ends by a signal that no handler of the program sees.
    {"segv", "program segv;\n{$S-}\nprocedure r(n: longint);\nbegin\n  r(n + 1);\nend;\nbegin\n  r(0);\nend.\n"},
    {"halt200", "program halt200;\nbegin\n  halt(200);\nend.\n"},
    {"windowsize", "program windowsize;\n"
                   "uses baseunix, termio;\n"
                   "var size: TWinSize;\n"
                   "begin\n"
                   "  writeln('czekam');\n"
                   "  readln;\n"
                   "  fpioctl(1, TIOCGWINSZ, @size);\n"
                   "  writeln('okno ', size.ws_col, 'x', size.ws_row);\n"
                   "end.\n"},
};

// What the "polish" program shows once converted: its byte #190 becomes the two bytes of "ż", and
// #218#196#196#191 becomes the top of the frame. Line ends are CR LF because the terminal puts a
// CR before each line feed.
const QByteArray polishAsUtf8 = "Zażółć gęślą jaźń\r\n┌──┐\r\n│  │\r\n└──┘\r\n";
// The same text with the bytes left as written: #190 is \xBE, #162 is \xA2.
const QByteArray polishAsDos852 = "Za\xBE\xA2\x88\x86 g\xA9\x98l\xA5 ja\xAB\xE4\r\n"
                                  "\xDA\xC4\xC4\xBF\r\n\xB3  \xB3\r\n\xC0\xC4\xC4\xD9\r\n";

// The complete hold line of a program that ended by itself, for any exit code; no line end follows
// it, as vornik waits there for Enter.
QByteArray exitedLine(int code)
{
    return "Program zakończył działanie (kod " + QByteArray::number(code) + ")." + holdEnd;
}

// The locale decides the mode under test. With UTF-8 vornik relays and converts between the
// terminal and the program; with "C" the bytes pass unchanged and the terminal is not made raw.
const QByteArray utf8Locale = "C.UTF-8";
const QByteArray otherLocale = "C";

} // namespace

// initTestCase compiles all fixture programs once into m_programs; the tests then start the built
// vornik on them by name and look at the terminal's output, its settings and the exit status.
class TestRunAndWait : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests. The work directory has to be created first, then filled with the
    // driver, the compiler and the configuration, before the first program can be compiled.
    void initTestCase()
    {
        QVERIFY(QFileInfo(vornik).isExecutable());
        const TempProgramFolder kit;
        WorkDirectory work;
        work.create();
        work.copyCompilerDriver(kit.path());
        work.copyNativeCompiler(kit.path());
        work.writeCompilerConfig(kit.path());
        // Every program is compiled under the same name, source.pas, and only the finished
        // executable gets its own name. That is why the run reports below name source.pas for each
        // program.
        for (const auto &[name, source] : programs) {
            QFile file(work.filePath(QStringLiteral("source.pas")));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(source) == source.size());
            // Closing flushes the buffered text to disk; the compiler, another process, would
            // otherwise read an incomplete file.
            file.close();
            const ConsoleCommandResult result = runToEnd(
                work.filePath(Platform::compilerDriverName()), {file.fileName()}, work.path());
            // Success is told by silence: anything the compiler prints fails the set-up and is
            // shown as the message.
            QVERIFY2(result.output.isEmpty(), result.output.constData());
            // QFile::rename fails when the source is missing or the target exists, so this also
            // proves that an executable was made. Moving it away frees the name for the next
            // round.
            QVERIFY(QFile::rename(work.filePath(QStringLiteral("source")), program(name)));
        }
        // A plain file without execute permission, for the row that expects "Permission denied".
        QFile text(program(QStringLiteral("notexecutable.txt")));
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("writeln\n") == 8);
    }

    void programOutput_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("UTF-8 terminal") << utf8Locale << polishAsUtf8;
        QTest::newRow("other locale: as the program wrote it") << otherLocale << polishAsDos852;
    }
    void programOutput()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QByteArray, shown);
        TerminalSession session({vornik, QStringLiteral("--run-and-wait"), program("polish")}, setup(locale));
        QVERIFY(session.waitForOutput(exitedLine(0)));
        // The whole output is compared, so nothing else may appear. The program's text already
        // ends its line, and the further CR LF makes the empty line above the hold line.
        QCOMPARE(session.output(), shown + "\r\n" + exitedLine(0));
    }

    void typedLettersReachProgramAsDos852_data()
    {
        QTest::addColumn<QByteArrayList>("keys");
        QTest::addColumn<QByteArray>("read");
        // Each number is one byte the program read: z is 122, a is 97, then ż 190, ó 162, ł 136
        // and ć 134 in code page 852.
        QTest::newRow("Polish letters") << QByteArrayList{"zażółć\r"} << QByteArray("122 97 190 162 136 134");
        // 63 is "?". A letter without a counterpart gives one "?" however long it is in UTF-8,
        // here three bytes for the first and four for the second.
        QTest::newRow("no counterpart") << QByteArrayList{"€😀x\r"} << QByteArray("63 63 120");
        // The reads end in the middle of a letter: C5 alone, then BC with the C3 of the next one,
        // then B3. Converting each read by itself would lose both letters.
        QTest::newRow("letter split across reads")
            << QByteArrayList{"\xC5", "\xBC\xC3", "\xB3\r"} << QByteArray("190 162");
        // 0x7F is the erase key. It has to remove both UTF-8 bytes of "ą" and leave the "a", 97.
        QTest::newRow("erase takes one letter") << QByteArrayList{"aą\x7f\r"} << QByteArray("97");
    }
    void typedLettersReachProgramAsDos852()
    {
        QFETCH(QByteArrayList, keys);
        QFETCH(QByteArray, read);
        TerminalSession session({vornik, QStringLiteral("--run-and-wait"), program("codes")}, setup(utf8Locale));
        // The program's prompt shows that it is running and about to read, so no key is typed too
        // early.
        QVERIFY(session.waitForOutput("pisz"));
        for (const QByteArray &chunk : keys) {
            session.type(chunk);
            // Reading for a while between the chunks lets each reach vornik as a read of its own;
            // sent back to back they could arrive joined, and the split letter would not be
            // tested.
            session.readFor(150);
        }
        QVERIFY(session.waitForOutput(exitedLine(0)));
        // The line end is part of the match, so additional codes after the expected ones fail the
        // test.
        QVERIFY2(session.output().contains("kody: " + read + "\r\n"), session.output().constData());
    }

    void holdLineSaysHowProgramEnded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QByteArray>("ready");
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QByteArray>("shown");
        QTest::addColumn<QByteArray>("holdLine");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("interruptIgnored");
        const QByteArray interrupted = "Program został przerwany sygnałem SIGINT (Interrupt)." + holdEnd;
        // %1 stands for the program's full path, which the test function fills in.
        const QByteArray missing = "Nie można uruchomić programu %1: No such file or directory." + holdEnd;
        // Six rows in each of the two locales, as the hold line has to be the same with and
        // without the relay; three more rows follow for UTF-8 alone.
        for (const QByteArray &locale : {utf8Locale, otherLocale}) {
            const auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s, LC_ALL=%s", name, locale.constData()); };
            row("exit code") << "halt3" << locale << QByteArray() << QByteArray() << QByteArray()
                             << exitedLine(3) << 3 << false;
            // 0x03 is Ctrl+C. Death by a signal is passed on as 128 plus its number, so SIGINT, 2,
            // gives 130.
            row("Ctrl+C ends a program without crt")
                << "waitline" << locale << QByteArray("czekam") << QByteArray("\x03") << QByteArray()
                << interrupted << 128 + SIGINT << false;
            // An ignored signal stays ignored across exec, so the program dies here only if the
            // default action is restored before it starts.
            row("Ctrl+C ends it, though vornik was started ignoring it")
                << "waitline" << locale << QByteArray("czekam") << QByteArray("\x03") << QByteArray()
                << interrupted << 128 + SIGINT << true;
            // crt turns the terminal's signal keys off, so the same byte arrives as a key with
            // code 3 and the program ends normally with 0.
            row("crt reads Ctrl+C as a key") << "crtkey" << locale << QByteArray("rozmiar") << QByteArray("\x03")
                                             << QByteArray("klawisz 3") << exitedLine(0) << 0 << false;
            // SIGKILL leaves crt no chance to restore the terminal. The check of the terminal
            // flags in the test function matters most for this row; the code is 128 + 9 = 137.
            row("crt program killed, terminal left raw")
                << "crtkilled" << locale << QByteArray() << QByteArray() << QByteArray()
                << "Program został przerwany sygnałem SIGKILL (Killed)." + holdEnd << 128 + SIGKILL << false;
            // No fixture has this name, so there is no file to start; 127 is also what a shell
            // returns for a command it cannot find.
            row("missing program") << "missing" << locale << QByteArray() << QByteArray() << QByteArray()
                                   << missing << 127 << false;
        }
        QTest::newRow("runtime error") << "nilpointer" << utf8Locale << QByteArray() << QByteArray()
                                       << QByteArray("Runtime error 216")
                                       << "Błąd wykonania 216: naruszenie ochrony pamięci (wiersz 5)." + holdEnd << 216
                                       << false;
        // A signal mask is inherited across exec too. If it reached the program, SIGTERM would
        // stay pending and the program would go on to print that it was blocked.
        QTest::newRow("signal, though vornik's own mask blocks it")
            << "terminate" << utf8Locale << QByteArray() << QByteArray() << QByteArray()
            << "Program został przerwany sygnałem SIGTERM (Terminated)." + holdEnd << 128 + SIGTERM << false;
        QTest::newRow("not executable")
            << "notexecutable.txt" << utf8Locale << QByteArray() << QByteArray() << QByteArray()
            << "Nie można uruchomić programu %1: Permission denied." + holdEnd << 127 << false;
    }
    void holdLineSaysHowProgramEnded()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, locale);
        QFETCH(QByteArray, ready);
        QFETCH(QByteArray, keys);
        QFETCH(QByteArray, shown);
        QFETCH(QByteArray, holdLine);
        QFETCH(int, exitCode);
        QFETCH(bool, interruptIgnored);
        // The path is encoded as file names are on this system, to match the bytes vornik prints.
        holdLine.replace("%1", QFile::encodeName(program(name)));
        TerminalSession::Setup started = setup(locale);
        // Has to be set before the session is created, since it concerns the state vornik is
        // started in.
        started.interruptIgnored = interruptIgnored;
        TerminalSession session({vornik, QStringLiteral("--run-and-wait"), program(name)}, started);
        QVERIFY(session.waitForOutput(ready));
        session.type(keys);
        QVERIFY2(session.waitForOutput(holdLine), session.output().constData());
        QVERIFY(session.output().contains(shown));
        // The hold line begins on a line of its own and nothing follows it, even when the program
        // printed nothing.
        QVERIFY(session.output().endsWith("\r\n" + holdLine));
        const tcflag_t cooked = ICANON | ECHO | ISIG;
        // While vornik holds, line editing, echo and signal keys are all on again, whatever state
        // the program left the terminal in.
        QCOMPARE(session.settings().c_lflag & cooked, cooked);
        session.type("\r");
        const std::optional<int> status = session.waitForExit();
        // vornik itself exits normally, with a code, even when the program was ended by a signal.
        QVERIFY(status && WIFEXITED(*status));
        QCOMPARE(WEXITSTATUS(*status), exitCode);
    }

    // The hold line says what the error means and where, below the program's own report, and
    // the report file says it for Vornik.
    void runtimeErrorsAreExplained_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QByteArray>("shown"); // what the program printed above
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<int>("line"); // 0: none
        QTest::addColumn<int>("exitCode");
        // Eight rows in each locale; the line numbers in them are lines of the fixture's source
        // text.
        for (const QByteArray &locale : {utf8Locale, otherLocale}) {
            const auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s, LC_ALL=%s", name, locale.constData()); };
            row("division by zero") << "divzero" << locale << QByteArray("Runtime error 200 at $")
                                    << "Błąd wykonania 200: dzielenie przez zero (wiersz 5)." << 5 << 200;
            row("range check") << "range" << locale << QByteArray("Runtime error 201 at $")
                               << "Błąd wykonania 201: wartość poza zakresem (wiersz 6)." << 6 << 201;
            // Index 11 of an array with bounds 1..10 gives the same error 201 as a value out of
            // range.
            row("array index") << "index" << locale << QByteArray("Runtime error 201 at $")
                               << "Błąd wykonania 201: wartość poza zakresem (wiersz 6)." << 6 << 201;
            row("file not found") << "notfound" << locale << QByteArray("Runtime error 2 at $")
                                  << "Błąd wykonania 2: nie znaleziono pliku (wiersz 5)." << 5 << 2;
            row("StrToInt of no number")
                << "strtoint" << locale << QByteArray("EConvertError: \"x\" is an invalid integer")
                << "Błąd wykonania 217: nieobsłużony wyjątek EConvertError – tekst nie daje się zamienić na "
                   "wartość (wiersz 5)."
                << 5 << 217;
            row("stack overflow") << "recursion" << locale << QByteArray("Runtime error 202 at $")
                                  << "Błąd wykonania 202: przepełnienie stosu (wiersz 4)." << 4 << 202;
            // No handler of the program runs, so it prints no report and no line is known: line is
            // 0, and the code is 128 + 11 = 139.
            row("crash by a signal") << "segv" << locale << QByteArray()
                                     << "Błąd wykonania: naruszenie ochrony pamięci (sygnał SIGSEGV)." << 0
                                     << 128 + SIGSEGV;
            // The exit code equals that of a division by zero, but the program printed no error.
            // The code alone must not be taken for one, so the sentence is empty and the usual
            // hold line is expected.
            row("Halt(200) is no error") << "halt200" << locale << QByteArray() << QString() << 0 << 200;
        }
    }
    void runtimeErrorsAreExplained()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, locale);
        QFETCH(QByteArray, shown);
        QFETCH(QString, sentence);
        QFETCH(int, line);
        QFETCH(int, exitCode);
        const QString reportFile = m_programs.filePath(name + QStringLiteral(".end"));
        // Both locales use the same report name, so a file left by the earlier row could pass for
        // the one of this run.
        QFile::remove(reportFile);
        TerminalSession session({vornik, QStringLiteral("--run-and-wait"), program(name), QStringLiteral("--report"), reportFile},
                                setup(locale));
        // An empty sentence stands for a run without an error, which ends with the ordinary line.
        const QByteArray holdLine = sentence.isEmpty() ? exitedLine(exitCode) : sentence.toUtf8() + holdEnd;
        QVERIFY2(session.waitForOutput(holdLine), session.output().constData());
        QVERIFY(session.output().endsWith("\r\n" + holdLine));
        // indexOf gives -1 when the text is missing, which fails the next check. A row that
        // expects no text uses position 0, which passes.
        const qsizetype report = shown.isEmpty() ? 0 : session.output().indexOf(shown);
        // The program's own report has to start above the hold line, not inside it.
        QVERIFY2(report >= 0 && report < session.output().size() - holdLine.size(), session.output().constData());
        // Written before the window waits for Enter.
        QFile written(reportFile);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const RunReport said = readRunReport(written.readAll());
        QCOMPARE(said.sentence, sentence);
        // A place is present exactly when the row names a line; the guard below keeps an empty
        // optional from being dereferenced.
        QCOMPARE(said.place.has_value(), line > 0);
        if (line > 0)
            QCOMPARE(*said.place, (SourcePlace{QStringLiteral("source.pas"), line}));
        session.type("\r");
        const std::optional<int> status = session.waitForExit();
        QVERIFY(status && WIFEXITED(*status));
        QCOMPARE(WEXITSTATUS(*status), exitCode);
    }

    void reportCannotBeWritten()
    {
        // A folder where the report should go: the run and its hold line are as they would be.
        const QString reportFile = m_programs.filePath(QStringLiteral("folder.end"));
        // A folder of that name cannot be opened for writing as a file, whatever rights the user
        // running the tests has.
        QVERIFY(QDir().mkpath(reportFile));
        TerminalSession session({vornik, QStringLiteral("--run-and-wait"), program("divzero"), QStringLiteral("--report"), reportFile},
                                setup(utf8Locale));
        QVERIFY(session.waitForOutput("Błąd wykonania 200: dzielenie przez zero (wiersz 5)." + holdEnd));
        session.type("\r");
        // The wait status keeps the exit code in its second byte, so shifting by 8 gives 200. If
        // there was no exit, -1 stays -1 and the comparison fails.
        QCOMPARE(session.waitForExit().value_or(-1) >> 8, 200);
        QVERIFY(QFileInfo(reportFile).isDir());
    }

    void holdsUntilEnterOrEndOfInput_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QByteArray>("closeKey");
        // True where the relay is used: vornik makes the outer terminal raw, and the program has a
        // terminal of its own.
        QTest::addColumn<bool>("rawWhileRunning");
        QTest::newRow("Enter") << utf8Locale << QByteArray("\r") << true;
        // 0x04 is Ctrl+D, which a terminal in line mode turns into end of input.
        QTest::newRow("end of input") << utf8Locale << QByteArray("\x04") << true;
        QTest::newRow("Enter, not relayed") << otherLocale << QByteArray("\r") << false;
        QTest::newRow("end of input, not relayed") << otherLocale << QByteArray("\x04") << false;
    }
    void holdsUntilEnterOrEndOfInput()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QByteArray, closeKey);
        QFETCH(bool, rawWhileRunning);
        TerminalSession session({vornik, QStringLiteral("--run-and-wait"), program("waitline")}, setup(locale));
        const tcflag_t cooked = ICANON | ECHO | ISIG;
        QVERIFY(session.waitForOutput("czekam"));
        // The left side is true only with all three flags off; in the "C" locale at least one has
        // to be on.
        QCOMPARE((session.settings().c_lflag & cooked) == 0, rawWhileRunning);
        // The second Enter, pressed while the program runs, does not close the window.
        session.type("\r\r");
        QVERIFY(session.waitForOutput(exitedLine(0)));
        QVERIFY(session.settings().c_iflag & IUTF8);
        // The program's readln took the first Enter. The second was typed before the hold began,
        // so vornik must still be waiting here.
        QVERIFY(!session.waitForExit(300));
        session.type(closeKey);
        const std::optional<int> status = session.waitForExit();
        QVERIFY(status && WIFEXITED(*status));
        QCOMPARE(WEXITSTATUS(*status), 0);
    }

    void crtProgramSeesWindowAndReadsKey()
    {
        TerminalSession::Setup window = setup(utf8Locale);
        // A size other than the usual 80 columns, so that a default made up on the way would be
        // noticed.
        window.columns = 100;
        window.rows = 30;
        TerminalSession session({vornik, QStringLiteral("--run-and-wait"), program("crtkey")}, window);
        QVERIFY2(session.waitForOutput("rozmiar 100x30"), session.output().constData());
        // The two UTF-8 bytes reach ReadKey as the single byte 190; unconverted, the first code
        // would be 197.
        session.type("ż");
        QVERIFY2(session.waitForOutput("klawisz 190"), session.output().constData());
        QVERIFY(session.waitForOutput(exitedLine(0)));
    }

    void windowSizeChangeReachesProgram()
    {
        TerminalSession session({vornik, QStringLiteral("--run-and-wait"), program("windowsize")}, setup(utf8Locale));
        QVERIFY(session.waitForOutput("czekam"));
        // The order avoids a race: the program is waiting in readln and asks for the size only
        // after the Enter, when the window has already changed.
        session.resize(132, 43);
        session.type("\r");
        QVERIFY2(session.waitForOutput("okno 132x43"), session.output().constData());
    }

    void notOnTerminalRunsDirectly()
    {
        QProcess process;
        // Input that ends at once also ends the hold, so the process finishes without a key.
        process.setStandardInputFile(QProcess::nullDevice());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(m_programs.path());
        process.start(vornik, {QStringLiteral("--run-and-wait"), program("polish")});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        // Without a terminal nothing adds a CR, so the line ends are plain, and the program's
        // bytes stay in code page 852. The copy is needed because replace() changes the array in
        // place.
        QCOMPARE(process.readAll(), QByteArray(polishAsDos852).replace("\r\n", "\n") + "\n" + exitedLine(0));
    }

    void runsInCurrentFolder()
    {
        QProcess process;
        process.setStandardInputFile(QProcess::nullDevice());
        process.setWorkingDirectory(m_programs.path());
        // The relative path leads to the program only from the working directory set above.
        process.start(vornik, {QStringLiteral("--run-and-wait"), QStringLiteral("./halt3")});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 3);
    }

    // Neither form may start a program: a second program in place of an option, and an unknown
    // option where --report is expected. Both exit with 2, and the usage text goes to the error
    // output, not the standard one.
    void otherArgumentsAreRefused()
    {
        QProcess process;
        process.start(vornik, {QStringLiteral("--run-and-wait"), program("halt3"), program("polish")});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 2);
        process.start(vornik, {QStringLiteral("--run-and-wait"), program("halt3"), QStringLiteral("--raport"), program("x")});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 2);
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        QVERIFY(process.readAllStandardError().startsWith("Użycie: vornik --run-and-wait"));
    }

private:
    // Also gives paths of files that are not programs: the plain text file, and a name that does
    // not exist.
    QString program(const QString &name) const { return m_programs.filePath(name); }
    TerminalSession::Setup setup(const QByteArray &locale) const
    {
        TerminalSession::Setup setup;
        setup.locale = locale;
        // Sessions start in the programs' folder, which also holds the report files.
        setup.workingDirectory = m_programs.path();
        return setup;
    }

    // Lives as long as the test object, so the executables built in initTestCase serve all tests,
    // and is removed with it.
    QTemporaryDir m_programs;
};

// A main without a GUI is enough: the tests start processes and use terminals, but show no window.
QTEST_GUILESS_MAIN(TestRunAndWait)
#include "tst_runandwait.moc"
