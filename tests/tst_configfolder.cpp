// SPDX-License-Identifier: GPL-3.0-or-later
// Where config.cfg lives: beside the program when its folder takes new files, else in the user's
// configuration folder, made at the first write. The real program runs as a user who cannot write
// its folder, as under an installed package.
#include "app/ConfigFile.h"
#include "platform/Platform.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Mode 0755. QTemporaryDir makes its folder 0700, which would keep the user nobody from reaching
// what is inside.
const QFile::Permissions openToAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                     QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// The user that runs the program: nobody when this test runs as root, so that the folder's mode
// binds it as it binds a user under /usr/lib; else this user.
bool asNobody()
{
    return ::geteuid() == 0;
}

// Changes the owner of this one path and not of what lies in it, so callers name each level. Does
// nothing unless the test runs as root, as chown to another user needs that.
void giveToProgramUser(const QString &path)
{
    if (!asNobody())
        return;
    const passwd *nobody = ::getpwnam("nobody");
    QVERIFY(nobody);
    QCOMPARE(::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid), 0);
}

// The command run as the program's user.
QStringList asProgramUser(const QStringList &command)
{
    if (!asNobody())
        return command;
    return QStringList{QStringLiteral("/usr/bin/setpriv"), QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                       QStringLiteral("--clear-groups")}
           + command;
}

// The first of the paths that fail the shell's test (-r: readable, -x: enterable) for the program's
// user, or an empty text.
QString firstFailingForProgramUser(const QString &test, const QStringList &paths)
{
    const QStringList command = asProgramUser(QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                                          QStringLiteral("t=$1; shift; for f; do [ \"$t\" \"$f\" ] || { printf %s \"$f\"; exit 1; }; done"),
                                                          QStringLiteral("sh"), test}
                                              + paths);
    QProcess check;
    check.start(command.first(), command.mid(1));
    if (!check.waitForFinished(10000))
        return QStringLiteral("(the check did not end)");
    return check.exitCode() == 0 ? QString() : QString::fromLocal8Bit(check.readAllStandardOutput());
}

// Where the test's folder goes: the temporary folder, unless the program's user cannot reach it
// (a TMPDIR in root's home), then /tmp.
QString temporaryFolderForProgramUser()
{
    const QString folder = QDir::tempPath();
    return firstFailingForProgramUser(QStringLiteral("-x"), {folder}).isEmpty() ? folder : QStringLiteral("/tmp");
}

// The first path becomes File1: {"/a"} gives "[Recent]" and "File1=/a", both ended by CR LF. Whole
// files are compared with this, so it has to match the program's own output byte for byte.
QByteArray recentFilesOf(const QStringList &files)
{
    QByteArray text = "[Recent]\r\n";
    for (int i = 0; i < files.size(); ++i)
        text += "File" + QByteArray::number(i + 1) + '=' + files[i].toUtf8() + "\r\n";
    return text;
}

} // namespace

class TestConfigFolder : public QObject {
    Q_OBJECT
private slots:
    void writableProgramFolderKeepsItsFile()
    {
        QTemporaryDir program;
        const QString folder = program.path() + QLatin1Char('/');
        QCOMPARE(configFolderFor(folder), folder);
    }

    void firstWriteMakesTheMissingFolders()
    {
        QTemporaryDir home;
        // Set before userConfigFolder() reads it. The folder it names does not exist yet.
        const EnvironmentOverride configHome("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        const QString folder = home.filePath(QStringLiteral("config/vornik/"));
        QCOMPARE(userConfigFolder(), folder);
        ConfigFile config(folder);
        QCOMPARE(config.fontSize(), 10);
        QVERIFY2(!QFileInfo::exists(home.filePath(QStringLiteral("config"))), "a read made a folder");

        config.setFontSize(14);
        // A second ConfigFile has to get 14 from the disk, as it shares no object with the first.
        QCOMPARE(ConfigFile(folder).fontSize(), 14);
        QCOMPARE(readFileBytes(folder + QStringLiteral("config.cfg")), QByteArray("[Font]\r\nSize=14\r\n"));
        for (const QString &level : {QStringLiteral("config"), QStringLiteral("config/vornik")}) {
            struct stat status {};
            QCOMPARE(::stat(QFile::encodeName(home.filePath(level)).constData(), &status), 0);
            // The mask drops the file type and keeps the permission bits, so 0700 means that no
            // group or other user gets in, at both new levels.
            QCOMPARE(status.st_mode & 07777, mode_t(0700));
        }
    }

    // Whichever setting is the first to change, its write makes the folder.
    void everyWriterMakesTheMissingFolder_data()
    {
        // An index into the writers array of the test, so rows and array must keep the same order:
        // 3 is setPlacement().
        QTest::addColumn<int>("writer");
        QTest::newRow("colour") << 0;
        QTest::newRow("word wrap") << 1;
        QTest::newRow("font family") << 2;
        QTest::newRow("placement") << 3;
        QTest::newRow("recent file") << 4;
        QTest::newRow("Polish messages") << 5;
    }
    void everyWriterMakesTheMissingFolder()
    {
        QFETCH(int, writer);
        QTemporaryDir home;
        const EnvironmentOverride configHome("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        const QString folder = userConfigFolder();
        ConfigFile config(folder);
        const std::function<void()> writers[] = {
            [&] { config.setSkinColor(1, 0x123456); },
            [&] { config.setWordWrap(true); },
            [&] { config.setFontFamily(QStringLiteral("Courier New")); },
            [&] { config.setPlacement(true); },
            [&] { config.addRecentFile(home.filePath(QStringLiteral("a.pas"))); },
            [&] { config.setPolishCompilerMessages(false); },
        };
        writers[writer]();
        QVERIFY(QFileInfo(folder + QStringLiteral("config.cfg")).isFile());
    }

    // A regular file stands where a folder is needed, so making the folder fails for root too,
    // which a read-only mode would not ensure.
    void folderThatCannotBeMadeFailsTheWrite()
    {
        QTemporaryDir home;
        const QString file = home.filePath(QStringLiteral("file"));
        writeFileBytes(file, "x");
        const EnvironmentOverride configHome("XDG_CONFIG_HOME", QFile::encodeName(file));
        ConfigFile config(file + QStringLiteral("/vornik/"));
        QCOMPARE(errorOf([&] { config.setWordWrap(true); }),
                 QStringLiteral("Unable to write to ") + file + QStringLiteral("/vornik/config.cfg"));
    }

    void programUsesOneFileForReadsAndWrites_data()
    {
        QTest::addColumn<bool>("programFolderWritable");
        QTest::addColumn<bool>("configHomeSet");
        QTest::addColumn<QString>("expected"); // relative to the test's folder
        QTest::newRow("writable program folder") << true << true << QStringLiteral("program/config.cfg");
        QTest::newRow("read-only, XDG_CONFIG_HOME") << false << true << QStringLiteral("xdg/vornik/config.cfg");
        QTest::newRow("read-only, ~/.config") << false << false << QStringLiteral("home/.config/vornik/config.cfg");
    }
    void programUsesOneFileForReadsAndWrites()
    {
        QFETCH(bool, programFolderWritable);
        QFETCH(bool, configHomeSet);
        QFETCH(QString, expected);

        QTemporaryDir root(temporaryFolderForProgramUser() + QStringLiteral("/tst_configfolder-XXXXXX"));
        QVERIFY(root.isValid());
        QVERIFY(QFile::setPermissions(root.path(), openToAll));
        const auto folder = [&](const QString &name) {
            const QString path = root.filePath(name);
            QVERIFY(QDir().mkdir(path));
            QVERIFY(QFile::setPermissions(path, openToAll));
        };
        const QString program = root.filePath(QStringLiteral("program/"));
        folder(QStringLiteral("program"));
        folder(QStringLiteral("home"));
        folder(QStringLiteral("xdg"));
        folder(QStringLiteral("tmp"));
        // The executable's own folder is the program folder, so it holds files, not links into the
        // build folder, which the program's user may not reach.
        copyBuiltProgramFolder(program);

        // Each place that may hold the file holds a list of its own; only the one in use changes.
        const QString document = root.filePath(QStringLiteral("home/hello.pas"));
        writeFileBytes(document, "begin\r\nend.\r\n");
        const QStringList places = {QStringLiteral("program/config.cfg"), QStringLiteral("xdg/vornik/config.cfg"),
                                    QStringLiteral("home/.config/vornik/config.cfg")};
        for (const QString &place : places) {
            QDir().mkpath(QFileInfo(root.filePath(place)).path());
            writeFileBytes(root.filePath(place), recentFilesOf({QStringLiteral("/") + place}));
        }
        for (const QString &owned : {QStringLiteral("home"), QStringLiteral("home/.config"), QStringLiteral("home/.config/vornik"),
                                     QStringLiteral("home/.config/vornik/config.cfg"), QStringLiteral("xdg"),
                                     QStringLiteral("xdg/vornik"), QStringLiteral("xdg/vornik/config.cfg"), QStringLiteral("tmp")})
            giveToProgramUser(root.filePath(owned));
        if (programFolderWritable) {
            giveToProgramUser(program);
            giveToProgramUser(program + QStringLiteral("config.cfg"));
        }
        // Writable again afterwards, so that the folder can be removed.
        const auto reopen = qScopeGuard([&] { QFile::setPermissions(program, openToAll); });
        if (!programFolderWritable && !asNobody())
            QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));

        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
        if (configHomeSet)
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("xdg")));
        environment.insert(QStringLiteral("TMPDIR"), root.filePath(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        // What start-up reads must be within the user's reach, or the program stops on an error box
        // that nothing here would see.
        const QStringList startupReads = {program + QStringLiteral("vornik"), program + Platform::compilerDriverName(),
                                          program + Platform::nativeCompilerName(), program + QStringLiteral("lib/cmds.hlp"),
                                          document};
        const QString unreachable = firstFailingForProgramUser(QStringLiteral("-r"), startupReads);
        QVERIFY2(unreachable.isEmpty(), qPrintable(QStringLiteral("the program's user cannot read ") + unreachable));

        QProcess vornik;
        vornik.setProcessEnvironment(environment);
        vornik.setProcessChannelMode(QProcess::MergedChannels);
        const QStringList command = asProgramUser({program + QStringLiteral("vornik"), document});
        vornik.start(command.first(), command.mid(1));
        QVERIFY(vornik.waitForStarted());
        auto stop = qScopeGuard([&] {
            vornik.terminate();
            if (!vornik.waitForFinished(10000))
                vornik.kill();
            vornik.waitForFinished();
        });
        // Opening the document puts it first in the recent files, before the list that was read.
        const QByteArray wanted = recentFilesOf({document, QStringLiteral("/") + expected});
        QTRY_VERIFY_WITH_TIMEOUT(readFileBytes(root.filePath(expected)) == wanted || vornik.state() != QProcess::Running,
                                 30000);
        QVERIFY2(vornik.state() == QProcess::Running, vornik.readAll().constData());
        QCOMPARE(readFileBytes(root.filePath(expected)), wanted);
        stop.dismiss();
        vornik.terminate();
        QVERIFY(vornik.waitForFinished(30000));

        for (const QString &place : places)
            if (place != expected)
                QCOMPARE(readFileBytes(root.filePath(place)), recentFilesOf({QStringLiteral("/") + place}));
    }
};

// No display is needed in this process, and the child gets the offscreen platform.
QTEST_GUILESS_MAIN(TestConfigFolder)
#include "tst_configfolder.moc"
