// SPDX-License-Identifier: GPL-3.0-or-later
// The variables of a stopped Free Pascal program as GDB reads them, of every kind a first-year
// program declares: the real compiler kit, the real debugger, the program on no terminal at all.
#include "debugger/FrameVariables.h"
#include "debugger/GdbSession.h"
#include "platform/Platform.h"
#include "tests/support/RunToEnd.h"
#include "tests/support/TempProgramFolder.h"
#include "workdir/WorkDirectory.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Code page 852: 'Zażółć' has ż BE, ó A2, ł 88, ć 86.
const QByteArray program =
    "program Zmienne;\r\n"                                           // 1
    "type\r\n"                                                       // 2
    "  TKolor = (czerwony, zielony, niebieski);\r\n"                 // 3
    "  TPunkt = record x, y: integer; nazwa: string[10]; end;\r\n"   // 4
    "  TZbior = set of TKolor;\r\n"                                  // 5
    "var\r\n"                                                        // 6
    "  i, Suma: integer;\r\n"                                        // 7
    "  t: array[1..5] of integer;\r\n"                               // 8
    "  r: real;\r\n"                                                 // 9
    "  b: boolean;\r\n"                                              // 10
    "  c: char;\r\n"                                                 // 11
    "  imie: string;\r\n"                                            // 12
    "  k: TKolor;\r\n"                                               // 13
    "  z: TZbior;\r\n"                                               // 14
    "  p: TPunkt;\r\n"                                               // 15
    "  wsk, pusty: ^integer;\r\n"                                    // 16
    "  f: text;\r\n"                                                 // 17
    "procedure Dodaj(var a: integer; ile: integer);\r\n"             // 18
    "var pom: integer;\r\n"                                          // 19
    "begin\r\n"                                                      // 20
    "  pom := a + ile;\r\n"                                          // 21
    "  a := pom;\r\n"                                                // 22
    "end;\r\n"                                                       // 23
    "begin\r\n"                                                      // 24
    "  Suma := 0;\r\n"                                               // 25
    "  for i := 1 to 5 do t[i] := i * 2;\r\n"                        // 26
    "  r := 3.25; b := true; c := 'A';\r\n"                          // 27
    "  imie := 'Za\xbe\xa2\x88\x86';\r\n"                            // 28
    "  k := zielony; z := [czerwony, niebieski];\r\n"                // 29
    "  p.x := 1; p.y := 2; p.nazwa := 'punkt';\r\n"                  // 30
    "  pusty := nil; new(wsk); wsk^ := 7;\r\n"                       // 31
    "  assign(f, 'dane.txt');\r\n"                                   // 32
    "  for i := 1 to 5 do\r\n"                                       // 33
    "    Dodaj(Suma, t[i]);\r\n"                                     // 34
    "  writeln(Suma);\r\n"                                           // 35
    "end.\r\n";

// Values too big to read whole.
const QByteArray bigProgram =
    "program Duze;\r\n"                                                    // 1
    "{$H+}\r\n"                                                            // 2
    "type TRek = record n: integer; tab: array[0..99999] of longint; end;\r\n" // 3
    "var\r\n"                                                              // 4
    "  s: string;\r\n"                                                     // 5
    "  t: array[1..2000000] of longint;\r\n"                               // 6
    "  r: TRek;\r\n"                                                       // 7
    "  i: longint;\r\n"                                                    // 8
    "begin\r\n"                                                            // 9
    "  setlength(s, 1000000);\r\n"                                         // 10
    "  for i := 1 to 1000000 do s[i] := chr(ord('a') + i mod 3);\r\n"      // 11
    "  for i := 1 to 2000000 do t[i] := i;\r\n"                            // 12
    "  r.n := 7;\r\n"                                                      // 13
    "  writeln(length(s));\r\n"                                            // 14
    "end.\r\n";

// name → type, value
using Table = QList<std::pair<QString, std::pair<QString, QString>>>;

// Keeps the order of the variables and drops their scope and children, so one QCOMPARE checks
// names, types, values and order together.
Table tableOf(const QList<DebugVariable> &variables)
{
    Table table;
    for (const DebugVariable &v : variables)
        table.append({v.name, {v.type, v.value}});
    return table;
}

} // namespace

// The program is compiled once, but each test gets a new debugger session from init(). A test
// first stops the program with runTo() and then asks for variables, because their values are read
// from the stopped process.
class TestFrameVariables : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A skip here skips every test of the class, as none can run without the debugger.
        if (GdbSession::findDebugger().isEmpty())
            QSKIP("gdb is not installed");
        // The work directory has to exist before the compiler's files and the source are put into
        // it.
        m_work.create();
        m_work.copyCompilerDriver(m_program.path());
        m_work.copyNativeCompiler(m_program.path());
        m_work.writeCompilerConfig(m_program.path());
        // The bytes are written as they stand, code page 852 letters and CRLF included, and the
        // line numbers in the comments beside the program are the ones the breakpoints use.
        m_work.writeFile(QStringLiteral("source.pas"), program);
        // -g and -gw3 ask for debug information in DWARF 3. -O- turns optimisation off; otherwise
        // variables could live in registers or vanish, and the values at a given line would not be
        // dependable.
        const ConsoleCommandResult result =
            runToEnd(m_work.filePath(Platform::compilerDriverName()),
                              {QStringLiteral("-g"), QStringLiteral("-gw3"), QStringLiteral("-O-"), m_work.filePath("source.pas")},
                              m_work.path());
        // Any message from the compiler fails the test and is shown by the comparison; the next
        // check makes sure that a program really came out.
        QCOMPARE(result.output, QByteArray());
        QVERIFY(QFileInfo(m_work.filePath("source")).isExecutable());
    }

    void init()
    {
        // FrameVariables works on a reference to the session, so the session is made first and, in
        // cleanup(), destroyed last.
        m_gdb = std::make_unique<GdbSession>();
        m_variables = std::make_unique<FrameVariables>(*m_gdb);
        // Pascal ignores case, so the debug information need not keep the declared spelling; names
        // such as Suma and TKolor are taken from the source text.
        m_variables->setSpellings(SourceSpellings(program));
        m_gdb->start(GdbSession::findDebugger(), QProcessEnvironment::systemEnvironment());
        // Has to be set before the program is started; it lets GDB take commands while the program
        // runs.
        m_gdb->send("-gdb-set mi-async on");
        m_gdb->send("-gdb-set startup-with-shell off");
        m_gdb->send("-file-exec-and-symbols " + miQuoted(m_work.filePath("source").toUtf8()));
        bool globalsRead = false;
        // The globals are read before the program has been started. The answer comes through the
        // event loop, so the test waits for the flag before it goes on.
        m_variables->readGlobals("source.pas", [&] { globalsRead = true; });
        QTRY_VERIFY(globalsRead);
    }
    void cleanup()
    {
        m_variables.reset();
        m_gdb.reset();
    }

    void everyKindOfVariable()
    {
        runTo(22);
        // The first watch gives t[1] * 2 = 4. The second names nothing in the program, so it has
        // no type and its value is the error text.
        const QList<DebugVariable> variables = read({"t[i] * 2", "nieznana"});
        // The declarations' own words: GDB's would be SmallInt, TPUNKT, ^SmallInt.
        const Table expected = {
            {"t[i] * 2", {"LongInt", "4"}},
            {"nieznana", {"", "<nieznany symbol nieznana>"}},
            {"a", {"integer", "0"}},
            {"ile", {"integer", "2"}},
            {"pom", {"integer", "2"}},
            {"i", {"integer", "1"}},
            {"Suma", {"integer", "0"}},
            {"t", {"array[1..5] of integer", "{2, 4, 6, 8, 10}"}},
            {"r", {"real", "3.25"}},
            {"b", {"boolean", "true"}},
            {"c", {"char", "'A'"}},
            {"imie", {"string", "'Zażółć'"}},
            {"k", {"TKolor", "zielony"}},
            {"z", {"TZbior", "[czerwony, niebieski]"}},
            {"p", {"TPunkt", "{x = 1, y = 2, nazwa = 'punkt'}"}},
            {"wsk", {"^integer", QString()}},
            {"pusty", {"^integer", "nil"}},
            {"f", {"text", "'dane.txt' (zamknięty)"}},
        };
        // A copy that can be changed, so that the address in wsk can be blanked to match the empty
        // value expected.
        Table actual = tableOf(variables);
        // A pointer's address is the heap's: only its form is checked.
        for (auto &[name, typeAndValue] : actual)
            if (name == "wsk") {
                QVERIFY2(typeAndValue.second.startsWith("0x"), qPrintable(typeAndValue.second));
                typeAndValue.second.clear();
            }
        // The order counts as well: the watches as given, then the routine's parameters and its
        // local, then the globals as declared.
        QCOMPARE(actual, expected);
        // One sample from each group: rows 0 and 1 are watches, 2 to 4 belong to Dodaj, and the
        // globals start at 5.
        QCOMPARE(variables[0].scope, DebugVariable::Scope::Watch);
        QCOMPARE(variables[2].scope, DebugVariable::Scope::Local);
        QCOMPARE(variables[5].scope, DebugVariable::Scope::Global);
    }

    void recordsAndArraysOpen()
    {
        runTo(22);
        const QList<DebugVariable> variables = read({});
        // Compares names exactly, case included, so a lookup of "Suma" also depends on the
        // declared spelling.
        const auto named = [&](const QString &name) {
            for (const DebugVariable &v : variables)
                if (v.name == name)
                    return v;
            return DebugVariable();
        };
        QVERIFY(named("t").isArray);
        // Element names carry the declared index, from 1 here, and their type is the array's
        // element type in the declaration's own words.
        QCOMPARE(tableOf(children(named("t"))),
                 (Table{{"[1]", {"integer", "2"}}, {"[2]", {"integer", "4"}}, {"[3]", {"integer", "6"}},
                        {"[4]", {"integer", "8"}}, {"[5]", {"integer", "10"}}}));
        QCOMPARE(tableOf(children(named("p"))),
                 (Table{{"x", {"integer", "1"}}, {"y", {"integer", "2"}}, {"nazwa", {"string[10]", "'punkt'"}}}));
        // Strings, sets, enumerations, pointers and files show all they have in the value and
        // offer nothing to open.
        for (const char *leaf : {"imie", "Suma", "z", "k", "wsk", "pusty", "f"})
            QVERIFY2(named(leaf).children.isEmpty(), qPrintable(leaf));
    }

    void anOuterFrameHasItsOwnVariables()
    {
        runTo(22);
        // Frame 0 is the innermost, Dodaj; frame 1 is the main program that called it. The watch
        // comes first in the answer and is evaluated in that outer frame, in the loop's first
        // pass.
        const QList<DebugVariable> outer = read({"i"}, 1);
        QCOMPARE(outer.first().value, QStringLiteral("1"));
        for (const DebugVariable &v : outer)
            QVERIFY2(v.name != "pom", "the routine's local in the main program's frame");
    }

    // Bounded reads: a long string's first characters and its length, a long array's first page
    // and its count, its elements a page at a time; what cannot be read is said in Polish.
    void bigValuesAreReadInPart()
    {
        // init() has already opened a session on the small program; this test needs another one on
        // its own program, so the old pair goes first, the reader before its session.
        m_variables.reset();
        m_gdb.reset();
        m_work.writeFile(QStringLiteral("duze.pas"), bigProgram);
        const ConsoleCommandResult compiled =
            runToEnd(m_work.filePath(Platform::compilerDriverName()),
                              {QStringLiteral("-g"), QStringLiteral("-gw3"), QStringLiteral("-O-"), m_work.filePath("duze.pas")},
                              m_work.path());
        QCOMPARE(compiled.output, QByteArray());
        m_gdb = std::make_unique<GdbSession>();
        m_variables = std::make_unique<FrameVariables>(*m_gdb);
        // The spellings must come from the program being debugged, here the big one.
        m_variables->setSpellings(SourceSpellings(bigProgram));
        m_gdb->start(GdbSession::findDebugger(), QProcessEnvironment::systemEnvironment());
        m_gdb->send("-gdb-set mi-async on");
        m_gdb->send("-gdb-set startup-with-shell off");
        m_gdb->send("-file-exec-and-symbols " + miQuoted(m_work.filePath("duze").toUtf8()));
        bool globalsRead = false;
        m_variables->readGlobals("duze.pas", [&] { globalsRead = true; });
        QTRY_VERIFY(globalsRead);
        // Made before the program starts, so that a stop cannot come before anyone listens.
        QSignalSpy stopped(m_gdb.get(), &GdbSession::stopped);
        m_gdb->send("-break-insert -t duze.pas:14");
        m_gdb->send("-exec-run");
        QVERIFY(stopped.wait(20000));

        // The first watch is not a complete expression; the second is one past the last element of
        // t.
        const QList<DebugVariable> variables = read({"t[2] +", "t[2000001]"});
        const auto named = [&](const QString &name) {
            for (const DebugVariable &v : variables)
                if (v.name == name)
                    return v;
            return DebugVariable();
        };
        QByteArray first;
        // Rebuilds what the program's own formula puts into s: i = 1 gives 'b', 2 gives 'c', 3
        // gives 'a', and so on up to the 200 characters that are shown.
        for (int i = 1; i <= 200; ++i)
            first += char('a' + i % 3);
        // No-break spaces group the thousands, so a number is not split at a line end.
        const QString million = QStringLiteral("1\u00a0000\u00a0000");
        // The ellipsis and the length stand outside the quotes, so they cannot be taken for part
        // of the string.
        QCOMPARE(named("s").value, QLatin1Char('\'') + QString::fromLatin1(first) + QStringLiteral("'… (%1 znaków)").arg(million));
        const DebugVariable t = named("t");
        // Each t[i] holds i, so the numbers shown also tell which elements were read.
        QVERIFY2(t.value.startsWith(QStringLiteral("{1, 2, 3, 4, ")), qPrintable(t.value));
        QVERIFY2(t.value.endsWith(QStringLiteral("20, …} (2\u00a0000\u00a0000 elementów)")),
                 qPrintable(t.value));
        // The field tab alone takes 100000 * 4 = 400000 bytes. The record as a whole gives only
        // this message, yet it can still be opened field by field, as checked at the end.
        QCOMPARE(named("r").value, QStringLiteral("<wartość za duża, by ją odczytać w całości>"));
        QCOMPARE(named("t[2] +").value, QStringLiteral("<błąd składni w wyrażeniu>"));
        // Only GDB's English wording is ruled out here; what is shown instead is left open.
        QVERIFY2(!named("t[2000001]").value.contains(QLatin1String("Cannot")), qPrintable(named("t[2000001]").value));

        // A page, then the row of the rest opens to the next page.
        QList<DebugVariable> page = children(t);
        // 100 elements and one more row that stands for the rest, [101..2000000].
        QCOMPARE(page.size(), 101);
        QCOMPARE(tableOf(page.mid(0, 2)), (Table{{"[1]", {"longint", "1"}}, {"[2]", {"longint", "2"}}}));
        QCOMPARE(page.last().name, QStringLiteral("[101..2000000]"));
        // The row of the rest is opened like any other variable: it gives elements 101 to 200 and
        // a new row that starts at 201.
        page = children(page.last());
        QCOMPARE(page.size(), 101);
        QCOMPARE(tableOf(page.mid(0, 1)), (Table{{"[101]", {"longint", "101"}}}));
        QCOMPARE(page.last().name, QStringLiteral("[201..2000000]"));
        // The record opens to its fields, the big one read in part.
        const QList<DebugVariable> fields = children(named("r"));
        QCOMPARE(fields.size(), 2);
        QCOMPARE(fields[0].value, QStringLiteral("7"));
        // tab runs from 0 to 99999, so the count is 100 000, not the upper bound.
        QVERIFY2(fields[1].value.endsWith(QStringLiteral("(100\u00a0000 elementów)")),
                 qPrintable(fields[1].value));
    }

    void theDebuggerEndsWithItsProgram()
    {
        // The program has to be running for its process number to be known.
        runTo(22);
        const qint64 pid = m_gdb->programPid();
        QVERIFY(pid > 0);
        // Proves that the identity is found while the process lives; without this, the empty one
        // at the end would say nothing.
        QVERIFY(!Platform::processIdentity(pid).isEmpty());
        QSignalSpy finished(m_gdb.get(), &GdbSession::finished);
        m_gdb->end();
        QVERIFY(finished.wait(5000));
        // Retried, because the program's process may disappear a moment after the debugger's own
        // end is reported.
        QTRY_VERIFY(Platform::processIdentity(pid).isEmpty());
    }

private:
    void runTo(int line)
    {
        // The spy has to exist before -exec-run, or a quick stop could be missed.
        QSignalSpy stopped(m_gdb.get(), &GdbSession::stopped);
        // -t makes the breakpoint temporary: it is deleted at the first hit, so the later calls of
        // Dodaj do not stop there.
        m_gdb->send("-break-insert -t source.pas:" + QByteArray::number(line));
        m_gdb->send("-exec-run");
        QVERIFY(stopped.wait(10000));
        const MiValue results = stopped.first().first().value<MiValue>();
        // GDB moves a breakpoint to a later line if the given one has no code; comparing the
        // reported line catches that. The line number arrives as text.
        QCOMPARE(results.field("frame")->string("line"), QByteArray::number(line));
    }
    QList<DebugVariable> read(const QStringList &watches, int frame = 0)
    {
        // Empty until the callback has run, which tells an answer with no variables from no answer
        // yet.
        std::optional<QList<DebugVariable>> read;
        m_variables->read("1", frame, watches, [&](const QList<DebugVariable> &variables) { read = variables; });
        // On failure the macro does a plain return, which does not compile in a function that
        // returns a list; the lambda gives it a void function to leave. After a timeout the
        // failure is recorded and the caller gets an empty list.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(read.has_value(), 10000); }();
        return read.value_or(QList<DebugVariable>());
    }
    // Waits for the answer in the same way as read(). The parent must come from a read at the
    // current stop, as its children are fetched from the live session.
    QList<DebugVariable> children(const DebugVariable &parent)
    {
        std::optional<QList<DebugVariable>> read;
        m_variables->readChildren(parent, [&](const QList<DebugVariable> &variables) { read = variables; });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(read.has_value(), 10000); }();
        return read.value_or(QList<DebugVariable>());
    }

    TempProgramFolder m_program;
    WorkDirectory m_work;
    // Declared before m_variables, so that it is destroyed after it even if cleanup() did not run.
    std::unique_ptr<GdbSession> m_gdb;
    std::unique_ptr<FrameVariables> m_variables;
};

// Creates a QCoreApplication: no display is needed, but there is an event loop to deliver the
// debugger's answers.
QTEST_GUILESS_MAIN(TestFrameVariables)
#include "tst_framevariables.moc"
