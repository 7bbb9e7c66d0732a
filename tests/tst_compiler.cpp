// SPDX-License-Identifier: GPL-3.0-or-later
// Real compiles with the built compiler kit, copied into a work directory as start-up does, and
// runs of what they build (graph programs on a virtual display).
#include "compiler/CompilerArguments.h"
#include "platform/Platform.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/RunToEnd.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/VirtualDisplay.h"
#include "workdir/WorkDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The CRLF line ends imitate a source saved under DOS or Windows. Four tests share this text, and
// those that run the result expect exactly "Hello, world" and one line feed.
const QByteArray helloWorld = "program hello;\r\nbegin\r\n  writeln('Hello, world');\r\nend.\r\n";

} // namespace

// Compiles small Pascal sources with a prepared kit and checks the messages, the exit code and, in
// many tests, what the built program prints. init() makes a new program folder and work directory
// for each test function and each data row, so no source.pas or executable is left from an earlier
// row. compile() writes the source and runs the driver in that directory, and the test then looks
// for the executable under the name "source". The virtual display is the one thing all rows share.
class TestCompiler : public QObject {
    Q_OBJECT
private slots:
    // One display serves the whole run. Only programsRunToTheirLastStatement() passes its name on,
    // through DISPLAY.
    void initTestCase() { m_display = std::make_unique<VirtualDisplay>(); }
    void cleanupTestCase() { m_display.reset(); }
    // QtTest calls this before each row of a data-driven test too, not just once for each
    // function.
    void init()
    {
        // The folder has to exist first, because prepare() copies the compiler out of it.
        m_program = std::make_unique<TempProgramFolder>();
        prepare(m_program->path());
    }
    void cleanup()
    {
        // The reverse of the order in init(): the work directory, whose fpc.cfg was written for
        // the program folder, goes before that folder.
        m_work.reset();
        m_program.reset();
    }

    void correctProgramCompilesSilently()
    {
        const ConsoleCommandResult result = compile(helloWorld);
        // A successful compile must print nothing at all, neither a logo nor a summary, so the
        // whole output is compared and not searched for errors.
        QCOMPARE(result.output, QByteArray());
        QCOMPARE(result.exitCode, 0);
        // The compiler names the executable after source.pas without its extension, so only the
        // platform's suffix has to be added.
        const QFileInfo executable(m_work->filePath(QStringLiteral("source") + Platform::executableSuffix()));
        QVERIFY(executable.isExecutable());
        const ConsoleCommandResult run = runToEnd(executable.filePath(), {}, m_work->path());
        QCOMPARE(run.output, QByteArray("Hello, world\n"));
    }

    // Replaces the work directory that init() prepared with one set up through a link whose name
    // holds a blank. A path cut at the blank would leave the compiler without its units.
    void programFolderWithBlanks()
    {
        // The kit reached through a folder named with blanks, standing unquoted in fpc.cfg.
        QTemporaryDir parent;
        const QString folder = parent.filePath(QStringLiteral("Program Files"));
        // The target is made absolute because a relative one would be looked up from the link's
        // own folder, the temporary parent, and not from the current folder.
        QVERIFY(QFile::link(QDir(m_program->path()).absolutePath(), folder));
        // The slash is added since the link's name has none at its end. The assignment in
        // prepare() destroys the earlier work directory only once the new object exists.
        prepare(folder + QLatin1Char('/'));
        // A missing file has size 0 as well, so this covers both a configuration that was not
        // written and an empty one.
        QVERIFY(QFile(m_work->filePath(QStringLiteral("fpc.cfg"))).size() > 0);
        // The program uses crt, so the compiler must find a unit the program asks for through the
        // configured folder, beyond what every program needs.
        const ConsoleCommandResult result = compile("program p;\r\nuses crt;\r\nbegin\r\n  ClrEol;\r\nend.\r\n");
        QCOMPARE(result.output, QByteArray());
        QVERIFY(QFileInfo::exists(m_work->filePath(QStringLiteral("source"))));
    }

    void errorNamesLineAndColumnFirst_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("firstLine");
        QTest::newRow("blanks")
            << QByteArray("program p;\r\nbegin\r\n  writeln(1);\r\n  writeln(undeclared);\r\nend.\r\n")
            << QByteArray("source.pas(4,11) Error: Identifier not found \"undeclared\"");
        // The tab is column 1, "i" column 2 and ":=" columns 4 and 5, which puts the name at
        // column 7. If a tab were widened to eight columns, the reported number would be larger.
        QTest::newRow("a tab counts one")
            << QByteArray("program p;\r\nvar i: integer;\r\nbegin\r\n\ti := missing;\r\nend.\r\n")
            << QByteArray("source.pas(4,7) Error: Identifier not found \"missing\"");
    }
    void errorNamesLineAndColumnFirst()
    {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, firstLine);
        const ConsoleCommandResult result = compile(source);
        // Only the text before the first line feed is compared. Later lines, such as the count of
        // errors, may differ without failing the row.
        QCOMPARE(result.output.left(result.output.indexOf('\n')), firstLine);
        // A failed compile must leave no executable, or a caller that looks for the file would run
        // a program that was never built from this source.
        QVERIFY(!QFileInfo::exists(m_work->filePath(QStringLiteral("source"))));
    }

    void polishMessages_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("output"); // its beginning; empty: none at all
        // The same source as in the silent compile above, now with a message file given: loading
        // that file must not print anything either.
        QTest::newRow("a correct program says nothing") << helloWorld << QByteArray();
        QTest::newRow("a unit program says nothing")
            << QByteArray("program p;\r\nuses crt, dos, sysutils;\r\nbegin\r\n  ClrEol;\r\nend.\r\n") << QByteArray();
        QTest::newRow("identifier not found")
            << QByteArray("program p;\r\nbegin\r\n  writeln(y);\r\nend.\r\n")
            << QByteArray("source.pas(3,11) Błąd: Nieznany identyfikator „y”\n"
                          "source.pas(5) Błąd krytyczny: Liczba błędów: 1\n"
                          "Błąd krytyczny: Kompilacja przerwana\n");
        QTest::newRow("syntax error")
            << QByteArray("program p;\r\nbegin\r\n  writeln(1)\r\n  writeln(2);\r\nend.\r\n")
            << QByteArray("source.pas(4,3) Błąd krytyczny: Błąd składni: oczekiwano „;”, a jest „identifier WRITELN”\n"
                          "Błąd krytyczny: Kompilacja przerwana\n");
        // Free Pascal's own translation makes this error a warning that is never shown, and drops
        // the specifier.
        QTest::newRow("an error the translation calls a warning")
            << QByteArray("program p;\r\n{$packrecords 3}\r\nbegin\r\nend.\r\n")
            << QByteArray("source.pas(2,2) Błąd: Niedozwolone wyrównanie rekordów „3”\n");
        // The source says "foo" and the message "FOO", since the compiler gives the name in
        // capitals.
        QTest::newRow("a message the translation lacks")
            << QByteArray("program p;\r\n{$optimization foo}\r\nbegin\r\nend.\r\n")
            << QByteArray("source.pas(2,2) Błąd: Niedozwolona optymalizacja „FOO”\n");
        // Both arguments must reach the text in their places: the missing unit first, then the
        // program that uses it.
        QTest::newRow("a unit the translation names without its user")
            << QByteArray("program prog;\r\nuses mojmodul;\r\nbegin\r\nend.\r\n")
            << QByteArray("source.pas(2,6) Błąd krytyczny: Nie znaleziono modułu mojmodul, którego używa prog\n");
    }
    // Compiles each source with the kit's Polish message file and compares how the output starts.
    void polishMessages()
    {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, output);
        const ConsoleCommandResult result = compile(source, polish());
        QVERIFY2(result.output.startsWith(output), result.output.constData());
        // Every text starts with an empty one, so the check above proves nothing for rows that
        // expect silence. This one makes an empty column mean no output at all.
        QCOMPARE(result.output.isEmpty(), output.isEmpty());
        // Exit code 0 is required exactly in the rows that expect silence; a row with a message
        // must also fail as a process.
        QCOMPARE(result.exitCode == 0, output.isEmpty());
    }

    // Programs written for other compilers: what the kit accepts beyond Turbo Pascal, and what it
    // gives them that Free Pascal lacks; each compiles with no word and prints what it should.
    void programsFromElsewhere_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QStringList>("options"); // beside the kit's own
        QTest::addColumn<QByteArray>("printed");   // empty: only that it printed a number, as a line
        // The loop multiplies 1 by 1 to 5, giving 120; adding 3 gives 123 and taking 1 away gives
        // 122.
        QTest::newRow("*= and +=") << QByteArray("program p;\r\nvar s, i: integer;\r\nbegin\r\n  s := 1;\r\n"
                                                 "  for i := 1 to 5 do s *= i;\r\n  s += 3; s -= 1; writeln(s);\r\nend.\r\n")
                                   << QStringList() << QByteArray("122\n");
        // The amounts are not fixed by the test, so the column stays empty and only the form of
        // the two lines is checked.
        QTest::newRow("MemAvail and MaxAvail") << QByteArray("program p;\r\nbegin\r\n  writeln(MemAvail);\r\n  writeln(MaxAvail);\r\nend.\r\n")
                                               << QStringList() << QByteArray();
        // The program asks before it allocates: MaxAvail must report at least 60000 bytes, and
        // GetMem must then really deliver them.
        QTest::newRow("enough for a Turbo Pascal program")
            << QByteArray("program p;\r\nvar q: pointer;\r\nbegin\r\n  if MaxAvail < 60000 then writeln('za malo') else\r\n"
                          "  begin GetMem(q, 60000); writeln('jest'); end;\r\nend.\r\n")
            << QStringList() << QByteArray("jest\n");
        // A program that allocates until no memory is left ends, as it did under DOS.
        QTest::newRow("allocating until none is left")
            << QByteArray("program p;\r\nvar q: pointer; n: longint;\r\nbegin\r\n  n := 0;\r\n"
                          "  while MaxAvail >= 1024 do begin GetMem(q, 1024); inc(n); end;\r\n"
                          "  if (n > 500) and (n < 700) then writeln('koniec');\r\nend.\r\n")
            << QStringList() << QByteArray("koniec\n");
        // A function declared in the program must win over the one the kit supplies, without a
        // duplicate identifier error.
        QTest::newRow("a MemAvail of the program's own")
            << QByteArray("program p;\r\nfunction MemAvail: longint;\r\nbegin\r\n  MemAvail := 7;\r\nend;\r\n"
                          "begin\r\n  writeln(MemAvail);\r\nend.\r\n")
            << QStringList() << QByteArray("7\n");
        // The same for a variable, which is another kind of symbol than the function it hides.
        QTest::newRow("a MaxAvail variable")
            << QByteArray("program p;\r\nvar MaxAvail: integer;\r\nbegin\r\n  MaxAvail := 3;\r\n  writeln(MaxAvail);\r\nend.\r\n")
            << QStringList() << QByteArray("3\n");
        // No warning waits for the day warnings are shown: the C runtime's files are found.
        QTest::newRow("hello world with warnings") << helloWorld << QStringList{"-vw"} << QByteArray("Hello, world\n");
        QTest::newRow("units with warnings")
            << QByteArray("program p;\r\nuses crt, dos, sysutils, strings;\r\nbegin\r\n  writeln(IntToStr(2));\r\nend.\r\n")
            << QStringList{"-vw"} << QByteArray("2\n");
    }
    // Does not go through compile(): the row's options reach the driver as they stand, without
    // what compilerArguments() would make of a CompileOptions.
    void programsFromElsewhere()
    {
        QFETCH(QByteArray, source);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, printed);
        QFile file(m_work->filePath(QStringLiteral("source.pas")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(source) == source.size());
        // Closing writes out what is still buffered, so that the compiler, a separate process,
        // reads the whole source.
        file.close();
        // The source name is appended to the row's local list, so the switches come before it on
        // the command line.
        const ConsoleCommandResult result = runToEnd(m_work->filePath(Platform::compilerDriverName()),
                                                              options << file.fileName(), m_work->path());
        QCOMPARE(result.output, QByteArray());
        const ConsoleCommandResult run = runToEnd(m_work->filePath(QStringLiteral("source")), {}, m_work->path());
        // A runtime error would show here even where the text was right. The row that allocates
        // until nothing is left must count 501 to 699 blocks of 1024 bytes and still end normally.
        QCOMPARE(run.exitCode, 0);
        if (!printed.isEmpty()) {
            QCOMPARE(run.output, printed);
            return;
        }
        // Trimming removes the last line feed, which would otherwise give an empty last element
        // that is no number. A program that prints nothing still yields one empty element and
        // fails.
        for (const QByteArray &line : run.output.trimmed().split('\n')) {
            bool number = false;
            // The conversion stands on the left because it sets the flag that the right side
            // reads.
            QVERIFY2(line.toLongLong(&number) >= 0 && number, run.output.constData());
        }
    }

    void programsRunToTheirLastStatement_data()
    {
        // Units started before the thread support that graph needs ended such a program at once
        // (runtime error 211), after a silent compile.
        const QByteArray drawing = "var driver, mode: integer;\r\n"
                                   "begin\r\n  driver := Detect;\r\n  InitGraph(driver, mode, '');\r\n"
                                   "  Line(0, 0, 100, 100);\r\n  CloseGraph;\r\n";
        // Only the unit list is given here; the test adds the word "uses" and the semicolon.
        QTest::addColumn<QByteArray>("uses");
        // A body may begin with declarations and leaves its "begin" open, because the test adds
        // the last statement and the closing "end.".
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("output");
        // graph stands last in every list, so the units named before it start up first, which is
        // the order that matters here.
        for (const char *uses : {"graph", "crt, graph", "sysutils, graph", "math, graph",
                                 "dos, sysutils, math, strings, graph"})
            QTest::newRow(uses) << QByteArray(uses) << drawing << QByteArray("last\n");
        // No graph this time: the program names cthreads itself, and doing so must neither clash
        // with the kit nor end the program early.
        QTest::newRow("cthreads, crt") << QByteArray("cthreads, crt") << QByteArray("begin\r\n  ClrEol;\r\n")
                                       << QByteArray("last\n");
        // Max gives 2, IntToStr makes the text "2" and StrLen counts 1, so one statement each from
        // math, sysutils and strings has to work.
        QTest::newRow("crt, dos, sysutils, math, strings")
            << QByteArray("crt, dos, sysutils, math, strings")
            << QByteArray("var s: array[0..9] of char;\r\n"
                          "begin\r\n  StrPCopy(s, IntToStr(Max(1, 2)));\r\n  writeln(StrLen(s));\r\n")
            << QByteArray("1\nlast\n");
    }
    // Appends a final writeln to each body. Seeing "last" proves that the program got through its
    // start and all its statements, which a silent compile alone does not.
    void programsRunToTheirLastStatement()
    {
        QFETCH(QByteArray, uses);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, output);
        const ConsoleCommandResult result =
            compile("program p;\r\nuses " + uses + ";\r\n" + body + "  writeln('last');\r\nend.\r\n");
        QCOMPARE(result.output, QByteArray());
        const QString executable = m_work->filePath(QStringLiteral("source") + Platform::executableSuffix());
        QVERIFY(QFileInfo(executable).isExecutable());
        // A graph program needs a display from its start, before it opens a window.
        const EnvironmentOverride display("DISPLAY", m_display->name());
        // The override above is a local object that lives to the end of the function, so DISPLAY
        // is still set while the program runs.
        const ConsoleCommandResult run = runToEnd(executable, {}, m_work->path());
        QCOMPARE(run.output, output);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!run.crashed);
    }

    // Pins down a name that programs cannot use: even one without a uses clause cannot declare an
    // identifier called like the thread support unit.
    void threadSupportUnitNameIsTaken()
    {
        const QByteArray name = Platform::threadSupportUnitName().toLatin1();
        // An empty name would turn the declaration below into a syntax error and hide the reason
        // for the failure.
        QVERIFY(!name.isEmpty());
        const ConsoleCommandResult result = compile("program x;\r\nvar " + name + ": integer;\r\nbegin\r\nend.\r\n");
        // Only the line is fixed, so the column may change.
        QVERIFY2(result.output.startsWith("source.pas(2,"), result.output.constData());
        // The message shows the identifier in capitals, however the source spells it.
        QVERIFY2(result.output.contains("Error: Duplicate identifier \"" + name.toUpper() + '"'),
                 result.output.constData());
        QVERIFY(result.exitCode != 0);
    }

    // A configuration in the user's home folder must not change a compile in the work directory.
    // The switch -l, which prints the logo, serves as a visible sign that the file was read.
    void homeConfigurationDoesNotTakePart()
    {
        QTemporaryDir home;
        QFile config(home.filePath(QStringLiteral(".fpc.cfg")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("-l\n");
        config.close();
        const EnvironmentOverride override("HOME", QFile::encodeName(home.path()));

        // Elsewhere the driver does read it: the logo comes first.
        const ConsoleCommandResult elsewhere = runToEnd(
            m_work->filePath(QStringLiteral("fpc")), {m_work->filePath(QStringLiteral("source.pas"))}, home.path());
        // The control run: it shows that the home file works when the driver starts in another
        // folder. Without it, the silence checked below could simply mean that the file had no
        // effect. source.pas is not written yet, but the logo comes before any complaint about
        // that.
        QVERIFY2(elsewhere.output.startsWith("Free Pascal Compiler"), elsewhere.output.constData());

        const ConsoleCommandResult result = compile(helloWorld);
        QCOMPARE(result.output, QByteArray());
        QVERIFY(QFileInfo::exists(m_work->filePath(QStringLiteral("source"))));
    }

private:
    // What start-up prepares for the compiler: the work directory, the copies of the compiler
    // driver and the native compiler from the program folder, and fpc.cfg.
    void prepare(const QString &programFolder)
    {
        // Also called in the middle of a test, where it replaces the directory init() made.
        // create() must come before the copies and the configuration, which are written into it.
        m_work = std::make_unique<WorkDirectory>();
        m_work->create();
        m_work->copyCompilerDriver(programFolder);
        m_work->copyNativeCompiler(programFolder);
        m_work->writeCompilerConfig(programFolder);
    }

    // Writes the source under the fixed name source.pas, which is why the expected messages begin
    // with it, and runs the driver in the work directory. A second call overwrites the first
    // source.
    ConsoleCommandResult compile(const QByteArray &source, const CompileOptions &options = {})
    {
        QFile file(m_work->filePath(QStringLiteral("source.pas")));
        // QVERIFY returns without a value and so cannot stand in a function with a result; qFatal
        // ends the whole run instead.
        if (!file.open(QIODevice::WriteOnly) || file.write(source) != source.size())
            qFatal("cannot write source.pas");
        // The driver is another process, so the text must have left this object's buffer before it
        // starts.
        file.close();
        return runToEnd(m_work->filePath(Platform::compilerDriverName()),
                                 compilerArguments(options, file.fileName()), m_work->path());
    }
    // The message file is used from its place in the program folder; prepare() makes no copy of
    // it.
    CompileOptions polish() const
    {
        CompileOptions options;
        options.messageFile = polishMessageFilePath(m_program->path());
        return options;
    }

    std::unique_ptr<TempProgramFolder> m_program;
    std::unique_ptr<WorkDirectory> m_work;
    std::unique_ptr<VirtualDisplay> m_display;
};

// No GUI application is needed: only the compiled graph programs, which are separate processes,
// use a display.
QTEST_GUILESS_MAIN(TestCompiler)
#include "tst_compiler.moc"
