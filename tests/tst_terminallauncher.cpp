// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the compiled program in a terminal emulator: which terminal, its command line, folder
// and locale, and what the run command is told when $TERMINAL is of no use or no terminal starts.
// Most terminals here are small scripts that write down how they were started; a terminal on a
// pseudo-terminal and the real xterm show what the program's output looks like there.
#include "compiler/TerminalLauncher.h"
#include "platform/Platform.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/TestFiles.h"
#include "tests/support/VirtualDisplay.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The folder of the built program, for the tests in which the real wait mode runs. The others pass
// a made-up folder, as their terminals never start what they are given.
const QString builtProgramFolder = QStringLiteral(VORNIK_PROGRAM_DIR);
const QString noTerminal = QStringLiteral("Nie można uruchomić programu: nie znaleziono emulatora terminala "
                                          "(sprawdzono zmienną TERMINAL, x-terminal-emulator i xterm).");
// Expected when the launcher picks xterm by itself, not when TERMINAL names it. The xterm test
// checks the black, the grey and the 80x25 again in the real window.
const QStringList consoleLikeXterm = {"-bg", "black", "-fg", "#c0c0c0", "-geometry", "80x25",
                                      "-fa", "DejaVu Sans Mono", "-fs", "12"};

QString unusableTerminalVariable(const QString &value)
{
    return QStringLiteral("Zmienna TERMINAL nie wskazuje programu, który można uruchomić: ") + value;
}

void makeExecutable(const QString &path, const QByteArray &contents)
{
    writeFileBytes(path, contents);
    // setPermissions replaces the whole set, so reading and writing are named along with
    // execution.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A terminal that writes its name, its working directory and its arguments, one a line, to
// `record` beside itself, or beside the name it was started by.
void writeRecordingTerminal(const QString &path, const QByteArray &mark = {})
{
    // Shell built-ins only, and mv by its path: PATH holds nothing but the terminals.
    makeExecutable(path, "#!/bin/sh\n"
                         "printf '%s\\n' \"${0##*/}" + mark + "\" \"$PWD\" \"$@\" > \"${0%/*}/record.tmp\"\n"
                         "/bin/mv \"${0%/*}/record.tmp\" \"${0%/*}/record\"\n");
}

// A program that writes Polish letters and a box in code page 852, as a compiled one does.
const QByteArray polishProgram = "#!/bin/sh\n"
                                 "printf 'Za\\276\\242\\210\\206 g\\251\\230l\\245 ja\\253\\344\\n"
                                 "\\332\\304\\304\\277\\n\\263  \\263\\n\\300\\304\\304\\331\\n'\n";
// What polishProgram writes, after conversion: octal 276 is byte BE, which is ż. Its plain line
// feeds appear as CR LF because the output passes through a terminal.
const QByteArray polishAsUtf8 = "Zażółć gęślą jaźń\r\n┌──┐\r\n│  │\r\n└──┘\r\n";
// The code is 0 because the script ends with a printf that succeeds.
const QByteArray holdLine = "Program zakończył działanie (kod 0). Naciśnij Enter, aby zamknąć okno.";

// The locale variables of a row: LANG, LC_ALL and every LC_* category, "-" for unset.
const QList<const char *> localeVariables = {"LANG", "LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LC_COLLATE",
                                             "LC_NUMERIC", "LC_TIME", "LC_MONETARY"};

// The rows cover each way the effective character set can come out as something other than UTF-8,
// plus one that needs no change.
void addLocaleRows()
{
    QTest::addColumn<QByteArrayList>("locale"); // "NAME=value" for each variable that is set
    QTest::newRow("LANG and every LC_* unset") << QByteArrayList{};
    QTest::newRow("LC_ALL=C") << QByteArrayList{"LC_ALL=C"};
    QTest::newRow("LC_ALL=C over a UTF-8 LANG") << QByteArrayList{"LANG=C.UTF-8", "LC_ALL=C"};
    QTest::newRow("LANG=POSIX") << QByteArrayList{"LANG=POSIX"};
    QTest::newRow("LC_CTYPE=C over a UTF-8 LANG") << QByteArrayList{"LANG=C.UTF-8", "LC_CTYPE=C"};
    QTest::newRow("a UTF-8 locale that may not be installed") << QByteArrayList{"LANG=pl_PL.UTF-8"};
    QTest::newRow("UTF-8 already") << QByteArrayList{"LC_ALL=C.UTF-8"};
}

// Sets the row's locale variables and unsets the others for its lifetime.
class LocaleOverride {
public:
    // A variable the row does not name ends up unset rather than left as the test's caller had it,
    // so the result does not depend on the machine's locale.
    explicit LocaleOverride(const QByteArrayList &settings)
    {
        for (const char *name : localeVariables) {
            QByteArray value;
            // The equals sign is part of the prefix compared, so a name matches as a whole. For
            // "LC_ALL=C" the value starts at offset 7.
            for (const QByteArray &setting : settings)
                if (setting.startsWith(QByteArray(name) + '='))
                    value = setting.mid(int(qstrlen(name)) + 1);
            // The override comes first and the unset after it, so that the variable is absent
            // while the test runs and not merely empty.
            m_overrides.push_back(std::make_unique<EnvironmentOverride>(name, value));
            if (value.isEmpty())
                qunsetenv(name);
        }
    }

private:
    // Held through pointers, one for each variable. The names are distinct, so the order in which
    // the overrides end does not matter.
    std::vector<std::unique_ptr<EnvironmentOverride>> m_overrides;
};

} // namespace

class TestTerminalLauncher : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each row as well as each test, so a record left by one row cannot
    // pass for the next one's.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_bin = m_dir->filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(m_bin));
    }

    void firstTerminalFoundRunsTheWaitMode_data()
    {
        QTest::addColumn<QString>("terminalVariable"); // "/" at the start: the bin folder's path
        QTest::addColumn<QStringList>("onPath");        // "x-terminal-emulator>lxterm": a link to lxterm elsewhere
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("note"); // %1: TERMINAL's value
        const QStringList both = {"x-terminal-emulator", "xterm"};
        const QString missing = unusableTerminalVariable("%1");
        // The window takes the program's title where the terminal is known to take one.
        const QStringList titled = {"-T", "zad1"};
        QTest::newRow("TERMINAL by name")
            << "mojterm" << QStringList{"mojterm", "x-terminal-emulator", "xterm"} << "mojterm" << QStringList() << "";
        QTest::newRow("TERMINAL as a path") << "/mojterm" << QStringList{"mojterm", "xterm"} << "mojterm" << QStringList() << "";
        QTest::newRow("TERMINAL missing") << "brak" << both << "x-terminal-emulator" << titled << missing;
        QTest::newRow("TERMINAL not executable") << "/README" << both << "x-terminal-emulator" << titled
                                                 << missing;
        QTest::newRow("TERMINAL a folder") << "/" << both << "x-terminal-emulator" << titled
                                           << missing;
        QTest::newRow("TERMINAL missing, no other") << "brak" << QStringList() << "" << QStringList()
                                                    << missing + '\n' + noTerminal;
        QTest::newRow("TERMINAL with arguments") << "xterm -fa Mono" << both << "xterm"
                                                 << QStringList{"-fa", "Mono"} + titled << "";
        QTest::newRow("TERMINAL with a quoted argument")
            << "mojterm -T \"Mój program\" -x\"\"" << QStringList{"mojterm"} << "mojterm"
            << QStringList{"-T", "Mój program", "-x"} << "";
        QTest::newRow("TERMINAL xterm keeps its profile") << "xterm" << QStringList{"xterm"} << "xterm" << titled << "";
        QTest::newRow("TERMINAL a link to xterm") << "mojxterm" << QStringList{"mojxterm>xterm"} << "mojxterm" << titled
                                                  << "";
        QTest::newRow("TERMINAL gnome-terminal") << "gnome-terminal" << QStringList{"gnome-terminal", "xterm"}
                                                 << "gnome-terminal" << QStringList{"--title", "zad1"} << "";
        QTest::newRow("TERMINAL xfce4-terminal") << "xfce4-terminal" << QStringList{"xfce4-terminal", "xterm"}
                                                 << "xfce4-terminal" << titled << "";
        QTest::newRow("TERMINAL empty") << "" << both << "x-terminal-emulator" << titled << "";
        QTest::newRow("TERMINAL blank") << "  " << both << "x-terminal-emulator" << titled << "";
        QTest::newRow("xterm last") << "" << QStringList{"xterm"} << "xterm" << consoleLikeXterm + titled << "";
        QTest::newRow("x-terminal-emulator that is xterm")
            << "" << QStringList{"x-terminal-emulator>lxterm", "xterm"} << "x-terminal-emulator" << consoleLikeXterm + titled
            << "";
        QTest::newRow("x-terminal-emulator that is another")
            << "" << QStringList{"x-terminal-emulator>mate-terminal", "xterm"} << "x-terminal-emulator" << titled << "";
        QTest::newRow("none") << "" << QStringList() << "" << QStringList() << noTerminal;
    }
    void firstTerminalFoundRunsTheWaitMode()
    {
        QFETCH(QString, terminalVariable);
        QFETCH(QStringList, onPath);
        QFETCH(QString, chosen);
        QFETCH(QStringList, options);
        QFETCH(QString, note);
        writeFileBytes(m_bin + "/README", "not a program\n");
        const QString elsewhere = m_dir->filePath(QStringLiteral("alternatives"));
        QVERIFY(QDir().mkpath(elsewhere));
        for (const QString &entry : onPath) {
            const QStringList link = entry.split('>');
            if (link.size() == 2) {
                writeRecordingTerminal(elsewhere + '/' + link[1]);
                QVERIFY(QFile::link(elsewhere + '/' + link[1], m_bin + '/' + link[0]));
            } else {
                writeRecordingTerminal(m_bin + '/' + entry);
            }
        }
        if (terminalVariable.startsWith('/'))
            terminalVariable.prepend(m_bin);
        note.replace("%1", terminalVariable);
        const EnvironmentOverride path("PATH", QFile::encodeName(m_bin));
        const EnvironmentOverride terminal("TERMINAL", terminalVariable.toUtf8());

        // Blanks, quotes, $(...) and a leading "-" reach the terminal as they stand: no shell.
        const QString folder = m_dir->filePath(QStringLiteral("-Prace $(touch zle) 'a\" b"));
        QVERIFY(QDir().mkpath(folder));
        const QString program = QStringLiteral("/tmp/vornik-x/run-1");
        const ProgramStart outcome = TerminalLauncher(QStringLiteral("/opt/Vornik $(x)/")).start(program, folder, "zad1");
        QCOMPARE(outcome.lines, note);
        QCOMPARE(outcome.started, !chosen.isEmpty());
        if (chosen.isEmpty())
            return;
        QTRY_VERIFY(QFileInfo::exists(m_bin + "/record"));
        const QStringList expected = QStringList{chosen, folder} + options +
                                     QStringList{"-e", "/opt/Vornik $(x)/vornik", "--run-and-wait", program, ""};
        QCOMPARE(QString::fromUtf8(readFileBytes(m_bin + "/record")).split('\n'), expected);
        QVERIFY(!QFileInfo::exists(folder + "/zle"));
        QVERIFY(!QFileInfo::exists(m_dir->filePath("zle")));
    }

    // A relative $TERMINAL names the file in Vornik's own current folder, and that file runs,
    // not a namesake in the document's folder, the terminal's working directory.
    void relativeTerminalRunsFromWhereItWasFound()
    {
        const QString start = m_dir->filePath(QStringLiteral("start"));
        const QString documents = m_dir->filePath(QStringLiteral("documents"));
        QVERIFY(QDir().mkpath(start) && QDir().mkpath(documents));
        writeRecordingTerminal(start + "/term.sh", " from the start folder");
        writeRecordingTerminal(documents + "/term.sh", " from the documents");
        // No PATH override is needed, as a value with a slash is a path and not a name to look up.
        const EnvironmentOverride terminal("TERMINAL", "./term.sh -x");
        const QString before = QDir::currentPath();
        // The folder is current just while the launcher is constructed and is changed back before
        // start(). The path must therefore be made absolute in the constructor; resolving it later
        // would miss the file.
        QVERIFY(QDir::setCurrent(start));
        TerminalLauncher launcher(QStringLiteral("/opt/vornik/"));
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(launcher.start(QStringLiteral("/tmp/run-1"), documents, "zad1").lines, QString());
        QTRY_VERIFY(QFileInfo::exists(start + "/record"));
        // The mark after the name tells which of the two scripts ran, and the second line shows
        // that it still ran in the document's folder.
        QCOMPARE(QString::fromUtf8(readFileBytes(start + "/record")).split('\n'),
                 (QStringList{"term.sh from the start folder", documents, "-x", "-e", "/opt/vornik/vornik",
                              "--run-and-wait", "/tmp/run-1", ""}));
        QVERIFY(!QFileInfo::exists(documents + "/record"));
    }

    // The program runs from a run link; the title its graphics window takes comes beside it.
    void titleReachesTheProgram()
    {
        // The title is printed without a line feed, so the file can be compared with it directly.
        makeExecutable(m_bin + "/term", "#!/bin/sh\n"
                                        "printf '%s' \"$VORNIK_PROGRAM_TITLE\" > \"${0%/*}/title.tmp\"\n"
                                        "/bin/mv \"${0%/*}/title.tmp\" \"${0%/*}/title\"\n");
        const EnvironmentOverride terminal("TERMINAL", QFile::encodeName(m_bin + "/term"));
        // A title already in the environment, as when Vornik itself was started with one, must be
        // replaced and not handed on.
        const EnvironmentOverride inherited("VORNIK_PROGRAM_TITLE", "poprzedni");
        const ProgramStart outcome =
            TerminalLauncher(QStringLiteral("/opt/vornik/")).start("/tmp/run-1", m_dir->path(), "Mój rysunek");
        QCOMPARE(outcome.lines, QString());
        QTRY_VERIFY(QFileInfo::exists(m_bin + "/title"));
        QCOMPARE(QString::fromUtf8(readFileBytes(m_bin + "/title")), QStringLiteral("Mój rysunek"));
    }

    void terminalThatCannotStart_data()
    {
        QTest::addColumn<QByteArray>("terminal");
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<QString>("reason");
        // The file is executable but has no #! line, so execv refuses it. A shell, or execvp,
        // would have tried it as a shell script instead.
        QTest::newRow("not a program") << QByteArray("garbage") << true << "execv: Exec format error";
        // The script itself could run; entering the working directory fails before it is reached.
        QTest::newRow("folder gone") << QByteArray("#!/bin/sh\n") << false << "chdir: No such file or directory";
    }
    void terminalThatCannotStart()
    {
        QFETCH(QByteArray, terminal);
        QFETCH(bool, folderExists);
        QFETCH(QString, reason);
        const QString path = m_bin + "/term";
        makeExecutable(path, terminal);
        const EnvironmentOverride variable("TERMINAL", QFile::encodeName(path));
        const QString folder = folderExists ? m_dir->path() : m_dir->filePath("gone");
        const ProgramStart outcome = TerminalLauncher(QStringLiteral("/opt/vornik/")).start("/tmp/run-1", folder, "zad1");
        QVERIFY(!outcome.started);
        // The reason names the system call that failed as well as its error, and the terminal is
        // given by its full path.
        QCOMPARE(outcome.lines, QStringLiteral("Nie można uruchomić terminala %1: %2").arg(path, reason));
    }

    // Whatever the user's locale, the wait mode relays the program's code page 852 to the
    // terminal in UTF-8, and its hold line is UTF-8 too.
    void programShowsInUtf8WhateverTheLocale_data() { addLocaleRows(); }
    void programShowsInUtf8WhateverTheLocale()
    {
        QFETCH(QByteArrayList, locale);
        const QString program = m_dir->filePath(QStringLiteral("run-1"));
        makeExecutable(program, polishProgram);
        // Linked under a name the launcher looks for by itself, because this test leaves TERMINAL
        // unset.
        QVERIFY(QFile::link(QStringLiteral(VORNIK_TEST_TERMINAL), m_bin + "/x-terminal-emulator"));
        const QString shown = m_dir->filePath(QStringLiteral("shown"));
        // Tells the test terminal where to write what it was sent.
        const EnvironmentOverride output("VORNIK_TEST_TERMINAL_OUTPUT", QFile::encodeName(shown));
        const EnvironmentOverride path("PATH", QFile::encodeName(m_bin));
        const EnvironmentOverride terminal("TERMINAL", {});
        // Follows the override for the same reason as in LocaleOverride: the variable should be
        // absent, not empty.
        qunsetenv("TERMINAL");
        const LocaleOverride locales(locale);

        QCOMPARE(TerminalLauncher(builtProgramFolder).start(program, m_dir->path(), "zad1").lines, QString());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(shown), 20000);
        // Enter, pressed at the hold line, is echoed.
        QCOMPARE(readFileBytes(shown), polishAsUtf8 + "\r\n" + holdLine + "\r\n");
    }

    // The environment is passed in and returned, so these rows need no change to the process's own
    // variables. LC_ALL outranks LC_CTYPE, which outranks LANG, and the first of them that is set
    // and not empty decides.
    void localeGivenToTheTerminal_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QString>("localeForAll"); // LC_ALL added or replaced; empty: unchanged
        QTest::newRow("none") << QStringList{"PATH=/bin"} << "C.UTF-8";
        QTest::newRow("LC_ALL=C") << QStringList{"LC_ALL=C", "LANG=C.UTF-8"} << "C.UTF-8";
        QTest::newRow("LC_CTYPE=C") << QStringList{"LC_CTYPE=C", "LANG=C.UTF-8", "LC_MESSAGES=C"} << "C.UTF-8";
        QTest::newRow("LANG=C") << QStringList{"LANG=C"} << "C.UTF-8";
        // The name ends in UTF-8, but no such locale exists, so judging by the name is not enough.
        QTest::newRow("not installed") << QStringList{"LANG=xx_YY.UTF-8"} << "C.UTF-8";
        QTest::newRow("LANG UTF-8") << QStringList{"LANG=C.UTF-8", "LC_MESSAGES=C"} << "";
        QTest::newRow("other spelling") << QStringList{"LANG=C.utf8"} << "";
        // LC_CTYPE alone decides the character set here, so the C in LANG does not matter.
        QTest::newRow("LC_CTYPE UTF-8") << QStringList{"LANG=C", "LC_CTYPE=C.UTF-8"} << "";
        QTest::newRow("LC_ALL UTF-8 over LANG=C") << QStringList{"LC_ALL=C.UTF-8", "LANG=C"} << "";
        QTest::newRow("empty LC_ALL is unset") << QStringList{"LC_ALL=", "LANG=C.UTF-8"} << "";
    }
    void localeGivenToTheTerminal()
    {
        QFETCH(QStringList, given);
        QFETCH(QString, localeForAll);
        QProcessEnvironment environment;
        // The second call takes everything after the first equals sign, which for "LC_ALL=" is an
        // empty value.
        for (const QString &variable : given)
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
        // Starts as a copy of the input, so the comparison also fails if another variable, such as
        // LC_MESSAGES, is lost or altered.
        QProcessEnvironment expected = environment;
        if (!localeForAll.isEmpty())
            expected.insert(QStringLiteral("LC_ALL"), localeForAll);
        QCOMPARE(Platform::withUtf8Locale(environment).toStringList(), expected.toStringList());
    }

    // The real xterm, found on PATH: a console-like window that reads the wait mode's UTF-8.
    void xtermShowsTheProgramAsAConsole()
    {
        const QString xterm = QStandardPaths::findExecutable(QStringLiteral("xterm"));
        if (xterm.isEmpty())
            QSKIP("xterm is not installed");
        QVERIFY(QFile::link(xterm, m_bin + "/xterm"));
        const QString program = m_dir->filePath(QStringLiteral("run-1"));
        makeExecutable(program, polishProgram);
        // xterm writes what it was sent into a log, as its resources ask.
        const QString log = m_dir->filePath(QStringLiteral("xterm.log"));
        const QString resources = m_dir->filePath(QStringLiteral("resources"));
        writeFileBytes(resources, "XTerm*logging: true\nXTerm*logFile: " + QFile::encodeName(log) + '\n');
        const VirtualDisplay display;
        const EnvironmentOverride onDisplay("DISPLAY", display.name());
        const EnvironmentOverride resourceFile("XENVIRONMENT", QFile::encodeName(resources));
        const EnvironmentOverride path("PATH", QFile::encodeName(m_bin));
        const EnvironmentOverride terminal("TERMINAL", {});
        qunsetenv("TERMINAL");
        const LocaleOverride locales({"LC_ALL=C"});

        QCOMPARE(TerminalLauncher(builtProgramFolder).start(program, m_dir->path(), "zad1").lines, QString());
        QTRY_VERIFY_WITH_TIMEOUT(readFileBytes(log).contains(holdLine), 20000);
        QVERIFY(readFileBytes(log).startsWith(polishAsUtf8));
        const QString window = x11Tool("xdotool", {"search", "--sync", "--class", "xterm"}).trimmed();
        QVERIFY(!window.isEmpty());
        // In a UTF-8 locale xterm reads UTF-8.
        QCOMPARE(x11Tool("xprop", {"-id", window, "WM_LOCALE_NAME"}), QString("WM_LOCALE_NAME(STRING) = \"C.UTF-8\"\n"));
        QVERIFY(x11Tool("xwininfo", {"-id", window}).contains("-geometry 80x25+"));
        // Its title is the program's, not the terminal's.
        QCOMPARE(x11Tool("xdotool", {"getwindowname", window}), QString("zad1\n"));
        const QString shot = m_dir->filePath(QStringLiteral("shot.png"));
        QCOMPARE(x11Tool("import", {"-window", window, shot}), QString());
        const QImage image(shot);
        QVERIFY(!image.isNull());
        QCOMPARE(image.pixelColor(image.width() - 2, image.height() - 2), QColor(Qt::black));
        // The text's pixels are light grey at their brightest.
        int brightest = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                brightest = qMax(brightest, qGray(image.pixel(x, y)));
        QCOMPARE(brightest, 0xc0);

        // Enter at the hold line closes the window.
        QCOMPARE(x11Tool("xdotool", {"windowfocus", "--sync", window, "key", "Return"}), QString());
        QTRY_COMPARE_WITH_TIMEOUT(x11Tool("xdotool", {"search", "--class", "xterm"}), QString(), 10000);
    }

private:
    // Runs an X tool on the test's display (PATH holds only the terminals) and gives its output.
    static QString x11Tool(const char *name, const QStringList &arguments)
    {
        // The full path is needed because QProcess would otherwise look the tool up on the
        // narrowed PATH.
        QProcess process;
        process.start(QStringLiteral("/usr/bin/") + QLatin1String(name), arguments);
        // Also false when the tool could not be started. The text returned is not empty, because
        // the callers read an empty answer as success or as no window left.
        if (!process.waitForFinished(20000))
            return QStringLiteral("<did not end>");
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // Giving it a new folder in init() deletes the one before, with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_bin;
};

QTEST_GUILESS_MAIN(TestTerminalLauncher)
#include "tst_terminallauncher.moc"
