// SPDX-License-Identifier: GPL-3.0-or-later
// The installation: `cmake --install` into a temporary prefix, and the installed program run from
// there on an X display with a window manager, as a desktop starts it.
#include "platform/Platform.h"
#include "tests/support/RunToEnd.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WindowIcon.h"
#include "workdir/WorkDirectory.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>

namespace {

const QString buildTree = QStringLiteral(VORNIK_BUILD_DIR);
const QString sourceTree = QStringLiteral(VORNIK_SOURCE_DIR);
// Has to end with a slash, because lib is appended to it directly.
const QString builtProgramFolder = QStringLiteral(VORNIK_PROGRAM_DIR);

const QByteArray helloWorld = "program hello;\r\nbegin\r\n  writeln('Hello, world');\r\nend.\r\n";

// Runs xdotool to its end, at most timeoutMs, and returns its standard output (empty on a failure).
QString xdotool(const QStringList &arguments, int timeoutMs = 10000)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // Also false when xdotool could not be started. After a timeout the process is killed and
    // waited for, so that none is still running when the QProcess goes out of scope.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return process.exitCode() == 0 ? QString::fromUtf8(process.readAllStandardOutput()).trimmed() : QString();
}

bool withinBuildOrSource(const QString &path)
{
    for (const QString &tree : {buildTree, sourceTree})
        if (path.startsWith(QDir(tree).canonicalPath() + QLatin1Char('/')))
            return true;
    return false;
}

// The value of a key of a desktop entry that has one group.
QString desktopEntryValue(const QByteArray &entry, const QByteArray &key)
{
    for (const QByteArray &line : entry.split('\n'))
        if (line.startsWith(key + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    return {};
}

} // namespace

// All tests look at one installation, made once by initTestCase(); if that fails, Qt Test runs
// none of the others. The last test starts the installed program, which leaves a config.cfg in the
// shared program folder, so a test that needs the folder as installed belongs before it.
class TestInstall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        m_programFolder = installed(QStringLiteral("lib/vornik/"));
        const ConsoleCommandResult install =
            runToEnd(QStringLiteral(VORNIK_CMAKE_COMMAND),
                              {QStringLiteral("--install"), buildTree, QStringLiteral("--prefix"), m_prefix.path()},
                              m_prefix.path());
        // A crash and a failed start are checked beside the exit code, and the command's own
        // output becomes the failure message.
        QVERIFY2(install.exitCode == 0 && !install.crashed && !install.failedToStart, install.output.constData());
    }

    void programFolderHoldsWhatTheBuiltOneHolds()
    {
        const QStringList programs = {QStringLiteral("vornik"), Platform::compilerDriverName(),
                                      Platform::nativeCompilerName()};
        for (const QString &program : programs)
            QVERIFY2(QFileInfo(m_programFolder + program).isExecutable(), qPrintable(program));
        // Every file of the built lib/, whoever put it there, with the same bytes.
        const QDir built(builtProgramFolder + QStringLiteral("lib"));
        int files = 0;
        // The comparison goes one way, from the built folder to the installed one: a missing or
        // different file fails, an extra installed file does not.
        for (QDirIterator it(built.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext(); ++files) {
            const QString relative = built.relativeFilePath(it.next());
            const QString copy = m_programFolder + QStringLiteral("lib/") + relative;
            QVERIFY2(QFileInfo::exists(copy), qPrintable(relative));
            QVERIFY2(readFileBytes(copy) == readFileBytes(it.filePath()), qPrintable(relative));
        }
        // A wrong built folder would give an empty loop that passes, so at least one file must
        // have been compared.
        QVERIFY(files > 0);
    }

    void everyLinkOutlivesTheBuildFolder()
    {
        int links = 0;
        // The System filter is needed to list links whose target is missing; without it the
        // iterator would pass over the very links this test must catch.
        const auto entries = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot;
        for (QDirIterator it(m_prefix.path(), entries, QDirIterator::Subdirectories); it.hasNext();) {
            const QFileInfo entry(it.next());
            if (!entry.isSymLink())
                continue;
            ++links;
            // Follows a chain of links to its end and is empty when the end does not exist. A link
            // that passes through several others is thus judged by the file it finally reaches.
            const QString target = entry.canonicalFilePath();
            QVERIFY2(!target.isEmpty(), qPrintable(entry.filePath() + QStringLiteral(" leads nowhere")));
            QVERIFY2(!withinBuildOrSource(target), qPrintable(entry.filePath() + QStringLiteral(" -> ") + target));
        }
        QVERIFY(links > 0);
    }

    void kitLinksTheSystemsCompilerAndCarriesItsOwnUnits()
    {
        // The system's files, as the driver and the compiler it runs are found on PATH.
        const QStringList programs = {Platform::compilerDriverName(), Platform::nativeCompilerName()};
        for (const QString &program : programs) {
            const QFileInfo installedProgram(m_programFolder + program);
            QVERIFY2(installedProgram.isSymLink(), qPrintable(program));
            // Both sides are resolved fully, so it does not matter if the program on PATH is
            // itself a link.
            const QString system = QFileInfo(QStandardPaths::findExecutable(program)).canonicalFilePath();
            QVERIFY2(!system.isEmpty(), qPrintable(program));
            QCOMPARE(installedProgram.canonicalFilePath(), system);
        }
        for (const QString &own : {QStringLiteral("lib/cmds.hlp"), QStringLiteral("lib/help/slowa-kluczowe.md"),
                                   QStringLiteral("lib/rtl/vornikthreads.ppu"),
                                   QStringLiteral("lib/graph/graph.ppu"), QStringLiteral("lib/graph/graph.o")}) {
            const QFileInfo file(m_programFolder + own);
            // isFile() follows links, so a link to a regular file would pass it; the second check
            // demands a real copy.
            QVERIFY2(file.isFile() && !file.isSymLink(), qPrintable(own));
        }
    }

    void manualPagesAndDocumentation_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QByteArray>("heading");
        QTest::newRow("English") << QStringLiteral("share/man/man1/vornik.1.gz") << QByteArray("NAME");
        QTest::newRow("Polish") << QStringLiteral("share/man/pl/man1/vornik.1.gz") << QByteArray("NAZWA");
    }
    void manualPagesAndDocumentation()
    {
        QFETCH(QString, page);
        QFETCH(QByteArray, heading);
        QProcess man;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Fixes the line width, so that the text checked below is not broken differently from one
        // terminal to another.
        environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        man.setProcessEnvironment(environment);
        // The -l option takes the page from the given path instead of searching the installed
        // manuals. Formatting warnings go to standard error, which must stay empty.
        man.start(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                                          QStringLiteral("-l"), installed(page)});
        QVERIFY(man.waitForFinished(30000));
        QCOMPARE(man.exitCode(), 0);
        QCOMPARE(man.readAllStandardError(), QByteArray());
        const QByteArray text = man.readAllStandardOutput();
        // Looks for the first heading in the page's own language, directly followed by an indented
        // line with the program's name and a dash.
        QVERIFY2(QString::fromUtf8(text).contains(QRegularExpression(QString::fromUtf8(heading) + QStringLiteral("\n +vornik +- "))),
                 text.left(400).constData());
        QVERIFY(text.contains("config.cfg"));
        // The help's key and where the help lies.
        QVERIFY(text.contains("F1, Ctrl+F1"));
        QVERIFY(text.contains("lib/help/"));
        for (const QString &document : {QStringLiteral("README.md.gz"), QStringLiteral("changelog.gz"), QStringLiteral("copyright")})
            QVERIFY2(QFileInfo(installed(QStringLiteral("share/doc/vornik/") + document)).isFile(), qPrintable(document));
    }

    void commandLinkIsRelative()
    {
        // Relative, so that a prefix staged elsewhere and moved into place still works.
        const QString command = installed(QStringLiteral("bin/vornik"));
        const std::filesystem::path link = QFile::encodeName(command).toStdString();
        QVERIFY(std::filesystem::is_symlink(link));
        // The standard library is used because it returns the link's text as stored, while
        // QFileInfo::symLinkTarget() always gives an absolute path.
        QVERIFY(std::filesystem::read_symlink(link).is_relative());
        QCOMPARE(QFileInfo(command).canonicalFilePath(),
                 QFileInfo(m_programFolder + QStringLiteral("vornik")).canonicalFilePath());
    }

    // Prepares a work folder from the installed program folder and then runs the compiler driver
    // copied there, so the configuration written for that folder must lead to the units.
    void installedKitCompilesWithItsUnits()
    {
        WorkDirectory work;
        work.create();
        work.copyCompilerDriver(m_programFolder);
        work.copyNativeCompiler(m_programFolder);
        work.writeCompilerConfig(m_programFolder);
        const QString source = work.filePath(QStringLiteral("source.pas"));
        // Calls something from each of the three units, so a unit that can't be found stops the
        // compilation. The result is only built and never run, so graphics mode is not entered.
        writeFileBytes(source, "program p;\r\nuses crt, sysutils, graph;\r\nvar driver, mode: integer;\r\n"
                               "begin\r\n  driver := Detect;\r\n  InitGraph(driver, mode, '');\r\n"
                               "  CloseGraph;\r\n  ClrEol;\r\n  writeln(IntToStr(1));\r\nend.\r\n");
        const ConsoleCommandResult result =
            runToEnd(work.filePath(Platform::compilerDriverName()), {source}, work.path());
        // Even a warning or a banner counts as a failure, since the output must be empty.
        QCOMPARE(result.output, QByteArray());
        QVERIFY(QFileInfo(work.filePath(QStringLiteral("source"))).isExecutable());
    }

    void desktopEntryIsValidAndNamesWhatIsInstalled()
    {
        const QString path = installed(QStringLiteral("share/applications/vornik.desktop"));
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(QStringLiteral("desktop-file-validate"), {path});
        QVERIFY(validate.waitForFinished());
        const QByteArray report = validate.readAll();
        // The report is searched as well, because a warning need not change the exit code.
        QVERIFY2(validate.exitCode() == 0 && !report.contains("error:") && !report.contains("warning:"),
                 report.constData());

        const QByteArray entry = readFileBytes(path);
        // Takes the first word only, which drops arguments such as a placeholder for the file.
        const QString command = desktopEntryValue(entry, "Exec").section(QLatin1Char(' '), 0, 0);
        QVERIFY(QFileInfo(installed(QStringLiteral("bin/") + command)).isExecutable());
        // The type the entry is for is the one that the desktop gives Pascal files.
        const QString pascalType =
            QMimeDatabase().mimeTypeForFile(QStringLiteral("a.pas"), QMimeDatabase::MatchExtension).name();
        const QStringList types = desktopEntryValue(entry, "MimeType").split(QLatin1Char(';'));
        QVERIFY2(types.contains(pascalType), qPrintable(pascalType));
        const QString icon = desktopEntryValue(entry, "Icon");
        const QString theme = installed(QStringLiteral("share/icons/hicolor/"));
        for (const int size : {48, 256}) {
            const QImage image(theme + QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(icon));
            // An image that is missing or can't be decoded has size 0 x 0, so this one check
            // covers presence, format and dimensions.
            QCOMPARE(image.size(), QSize(size, size));
        }
        QVERIFY(readFileBytes(theme + QStringLiteral("scalable/apps/%1.svg").arg(icon)).contains("<svg"));
    }

    void installedProgramOpensItsFileAndStoresSettingsBesideItself()
    {
        // The test runs with openbox managing the display (tests/with-openbox.sh).
        QTemporaryDir documents;
        const QString document = documents.filePath(QStringLiteral("hello.pas"));
        writeFileBytes(document, helloWorld);

        QProcess vornik;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Makes Qt use X11 whatever the environment of the test says, because xdotool finds and
        // drives X11 windows only.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        vornik.setProcessEnvironment(environment);
        vornik.setProcessChannelMode(QProcess::MergedChannels);
        // Through the command in bin/, as a shell or the desktop entry starts it.
        vornik.start(installed(QStringLiteral("bin/vornik")), {document});
        QVERIFY(vornik.waitForStarted());

        // With --sync the search waits for a visible window to appear, hence the longer limit of
        // 30 seconds.
        const QString found = xdotool({"search", "--sync", "--onlyvisible", "--name", "^Vornik - "}, 30000);
        // A search may print several windows, one to a line; the first is used from here on.
        const QString window = found.section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(!window.isEmpty(), vornik.readAll().constData());
        const QList<QSize> iconSizes = windowIconSizes(window.toULong());
        QVERIFY2(iconSizes.contains(QSize(48, 48)) && iconSizes.contains(QSize(256, 256)),
                 qPrintable(QStringLiteral("%1 icons").arg(iconSizes.size())));
        QCOMPARE(xdotool({"getwindowname", window}), QStringLiteral("Vornik - ") + document);

        // Alt+F4 is the window manager's close, as the close box; the window may need the focus first.
        for (int attempt = 0; attempt < 20 && vornik.state() != QProcess::NotRunning; ++attempt) {
            xdotool({"windowactivate", "--sync", window, "key", "--clearmodifiers", "alt+F4"});
            // Besides pausing, this lets QProcess notice the exit. No event loop runs here, so
            // state() would otherwise not change.
            vornik.waitForFinished(500);
        }
        QVERIFY2(vornik.state() == QProcess::NotRunning, "the window did not close");
        QCOMPARE(vornik.exitStatus(), QProcess::NormalExit);
        QCOMPARE(vornik.exitCode(), 0);
        // The program folder is the executable's own, reached through the link in bin/.
        const QByteArray config = readFileBytes(m_programFolder + QStringLiteral("config.cfg"));
        // The window section is written when the window closes, so the file can be checked only
        // after the program has ended.
        QVERIFY2(config.contains("[Window]"), vornik.readAll().constData());
        // If the program took the folder of the link for its own, the settings would end up in
        // bin/.
        QVERIFY(!QFileInfo::exists(installed(QStringLiteral("bin/config.cfg"))));
    }

private:
    // Takes a path without a leading slash, relative to the prefix.
    QString installed(const QString &relative) const { return m_prefix.path() + QLatin1Char('/') + relative; }

    // Lives as long as the test object, so the installation is there for every test and is removed
    // at the end.
    QTemporaryDir m_prefix;
    QString m_programFolder; // ends with "/"
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
