// SPDX-License-Identifier: GPL-3.0-or-later
// The set-up script's package commands, for a machine where every package is missing: what it
// runs as root and with password-less sudo, and the command it prints otherwise, which must work
// for whoever it names: a user that may use sudo, or, where there is no sudo, root. It runs with a
// PATH of the test's own (dpkg-query, sudo and apt-get of the test's, which only say what they
// were asked), so that nothing is ever installed; and the deb-src entries it adds for the Windows
// build.
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

enum class User { Root, Ordinary };
enum class Sudo { None, PasswordLess, AsksForPassword };
Q_DECLARE_METATYPE(User)
Q_DECLARE_METATYPE(Sudo)

namespace {

const QString setupScript = QStringLiteral(VORNIK_SOURCE_DIR "/scripts/setup.sh");

struct Outcome {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

const QByteArray update = "DEBIAN_FRONTEND=noninteractive apt-get update";
const QByteArray install = "DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ";

// What the test's apt-get was asked to do, a line each, "sudo " before what ran through sudo.
QByteArrayList aptCommands(const QByteArray &output)
{
    QByteArrayList ran;
    for (const QByteArray &line : output.split('\n'))
        if (line.startsWith("ran: "))
            ran << line.mid(5);
    return ran;
}

} // namespace

class TestSetup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Another user runs the script: the folder must be open to it.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadOther | QFile::ExeOther);
        const auto executable = [](const QString &path, const QByteArray &script) {
            writeFileBytes(path, script);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadOther | QFile::ExeOther);
        };
        const QString bin = m_dir.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkdir(bin));
        for (const char *tool : {"env", "id", "grep", "true"})
            QVERIFY(QFile::link(QStringLiteral("/usr/bin/") + tool, bin + '/' + tool));
        // No package is installed.
        executable(bin + "/dpkg-query", "#!/bin/sh\nexit 1\n");
        executable(bin + "/apt-get", "#!/bin/sh\nprintf 'ran: %sDEBIAN_FRONTEND=%s apt-get %s\\n' "
                                     "\"${VIA_SUDO:+sudo }\" \"${DEBIAN_FRONTEND-}\" \"$*\"\n");
        // Password-less when SUDO_ALLOWED is set, else -n refuses; without -n it would ask for the
        // password, which the test takes as given.
        const QString sudoBin = m_dir.filePath(QStringLiteral("sudo-bin"));
        QVERIFY(QDir().mkdir(sudoBin));
        executable(sudoBin + "/sudo", "#!/bin/sh\n"
                                      "if [ \"$1\" = -n ]; then shift; [ -n \"${SUDO_ALLOWED-}\" ] || exit 1; fi\n"
                                      "VIA_SUDO=1 exec \"$@\"\n");
        executable(m_dir.filePath(QStringLiteral("setup.sh")), readFileBytes(setupScript));
        m_bin = bin;
        m_sudoBin = sudoBin;
    }

    void printedCommandIsTheOneRun_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("someOfThePackages");
        QTest::newRow("building and running")
            << QStringList() << QStringList{"qt6-base-dev", "xterm", "gdb", "desktop-file-utils"};
        QTest::newRow("with the package's")
            << QStringList{"--package"} << QStringList{"qt6-base-dev", "xterm", "dpkg-dev", "file"};
        QTest::newRow("with the tests")
            << QStringList{"--tests"} << QStringList{"qt6-base-dev", "desktop-file-utils", "dpkg-dev", "xvfb", "openbox",
                                                     "lintian", "debootstrap"};
    }
    void printedCommandIsTheOneRun()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, someOfThePackages);

        const Outcome run = runSetup(arguments, User::Ordinary, Sudo::PasswordLess);
        QCOMPARE(run.exitCode, 0);
        const QByteArrayList ran = aptCommands(run.output);
        QCOMPARE(ran.size(), 2);
        QCOMPARE(ran[0], "sudo " + update);
        QVERIFY2(ran[1].startsWith("sudo " + install), ran[1].constData());
        const QByteArrayList packages = ran[1].mid(5 + install.size()).split(' ');
        for (const QString &package : someOfThePackages)
            QVERIFY2(packages.contains(package.toUtf8()), qPrintable(package));

        // The printed line, copied by a user that may use sudo, runs the same commands in the same order.
        const Outcome refused = runSetup(arguments, User::Ordinary, Sudo::AsksForPassword);
        QCOMPARE(refused.exitCode, 1);
        const QByteArray printed = printedCommand(refused.errors);
        QVERIFY2(printed.startsWith("sudo "), refused.errors.constData());
        QCOMPARE(aptCommands(runPrinted(printed, User::Ordinary, Sudo::AsksForPassword).output), ran);
    }

    // Whoever runs it, the command it runs or prints works for the one who must run it.
    void everyUserGetsACommandThatWorks_data()
    {
        QTest::addColumn<User>("user");
        QTest::addColumn<Sudo>("sudo");
        QTest::addColumn<QByteArray>("heading"); // empty: it installs
        QTest::addColumn<User>("administrator"); // who runs the printed line
        QTest::addColumn<QByteArray>("prefix");  // before each command run
        QTest::newRow("root without sudo") << User::Root << Sudo::None << QByteArray() << User::Root << QByteArray();
        QTest::newRow("root with sudo") << User::Root << Sudo::AsksForPassword << QByteArray() << User::Root << QByteArray();
        QTest::newRow("password-less sudo") << User::Ordinary << Sudo::PasswordLess << QByteArray() << User::Ordinary
                                            << QByteArray("sudo ");
        QTest::newRow("sudo asks for the password")
            << User::Ordinary << Sudo::AsksForPassword
            << QByteArray("Some Debian packages are missing. Install them with (as a user that may use sudo):")
            << User::Ordinary << QByteArray("sudo ");
        QTest::newRow("no sudo on the system")
            << User::Ordinary << Sudo::None
            << QByteArray("Some Debian packages are missing. An administrator must install them as root with:") << User::Root
            << QByteArray();
    }
    void everyUserGetsACommandThatWorks()
    {
        QFETCH(User, user);
        QFETCH(Sudo, sudo);
        QFETCH(QByteArray, heading);
        QFETCH(User, administrator);
        QFETCH(QByteArray, prefix);
        if ((user == User::Root || administrator == User::Root) && ::geteuid() != 0)
            QSKIP("root's part runs only when the test runs as root");

        const Outcome outcome = runSetup({}, user, sudo);
        QByteArrayList ran = aptCommands(outcome.output);
        if (heading.isEmpty()) {
            QCOMPARE(outcome.exitCode, 0);
        } else {
            QCOMPARE(outcome.exitCode, 1);
            QVERIFY(ran.isEmpty());
            QCOMPARE(outcome.errors.split('\n').value(0), heading);
            const Outcome copied = runPrinted(printedCommand(outcome.errors), administrator, sudo);
            QCOMPARE(copied.exitCode, 0);
            ran = aptCommands(copied.output);
        }
        QCOMPARE(ran.size(), 2);
        QCOMPARE(ran[0], prefix + update);
        QVERIFY2(ran[1].startsWith(prefix + install), ran[1].constData());
    }

    // The Windows build's deb-src entries: the Debian archives of apt's own entries, in either
    // form, with their suites, components and key; other archives and disabled entries left out.
    void sourceEntriesFollowTheDebianArchives_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QByteArray>("sources");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray debian = "Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\n"
                                  "Components: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n";
        QTest::newRow("deb822, with the security archive and another vendor's")
            << QByteArray()
            << QByteArray("Types: deb\n# a mirror's snapshot\nURIs: http://deb.debian.org/debian\n"
                          "Suites: bookworm bookworm-updates\nComponents: main\n"
                          "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n"
                          "Types: deb\nURIs: http://deb.debian.org/debian-security/\nSuites: bookworm-security\n"
                          "Components: main contrib\n\n"
                          "Types: deb\nURIs: https://deb.nodesource.com/node_20.x\nSuites: nodistro\nComponents: main\n")
            << debian + "Types: deb-src\nURIs: http://deb.debian.org/debian-security/\nSuites: bookworm-security\n"
                        "Components: main contrib\n\n";
        QTest::newRow("deb822, disabled or sources already")
            << QByteArray()
            << QByteArray("Types: deb\nEnabled: no\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\n\n"
                          "Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\n")
            << QByteArray();
        QTest::newRow("one-line entries")
            << QByteArray("# the school's mirror\n"
                          "deb [arch=amd64 signed-by=/etc/apt/keyrings/debian.gpg] http://ftp.pl.debian.org/debian bookworm main non-free-firmware\n"
                          "deb http://security.debian.org/debian-security bookworm-security main\n"
                          "deb-src http://ftp.pl.debian.org/debian bookworm main\n"
                          "deb https://packages.cloud.google.com/apt cloud-sdk main\n")
            << QByteArray()
            << QByteArray("Types: deb-src\nURIs: http://ftp.pl.debian.org/debian\nSuites: bookworm\n"
                          "Components: main non-free-firmware\nSigned-By: /etc/apt/keyrings/debian.gpg\n\n"
                          "Types: deb-src\nURIs: http://security.debian.org/debian-security\nSuites: bookworm-security\n"
                          "Components: main\n\n");
    }
    void sourceEntriesFollowTheDebianArchives()
    {
        QFETCH(QByteArray, list);
        QFETCH(QByteArray, sources);
        QFETCH(QByteArray, expected);
        QTemporaryDir apt;
        QVERIFY(apt.isValid());
        QVERIFY(QDir(apt.path()).mkdir(QStringLiteral("sources.list.d")));
        if (!list.isEmpty())
            writeFileBytes(apt.filePath(QStringLiteral("sources.list")), list);
        if (!sources.isEmpty())
            writeFileBytes(apt.filePath(QStringLiteral("sources.list.d/debian.sources")), sources);
        // The file the set-up writes is never read back as one of apt's own.
        writeFileBytes(apt.filePath(QStringLiteral("sources.list.d/vornik-deb-src.sources")),
                       "Types: deb\nURIs: http://example.org/debian\nSuites: x\nComponents: y\n");

        QProcess process;
        process.start(QStringLiteral(VORNIK_SOURCE_DIR "/scripts/debian-source-entries.sh"), {apt.path()});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardError(), QByteArray());
        QCOMPARE(process.readAllStandardOutput(), expected);
    }

private:
    // The command line the script printed for a person to copy.
    static QByteArray printedCommand(const QByteArray &errors)
    {
        const QByteArray line = errors.split('\n').value(1);
        return line.startsWith("  ") ? line.mid(2) : QByteArray();
    }

    Outcome runSetup(const QStringList &arguments, User user, Sudo sudo) const
    {
        return run(QStringList{QStringLiteral("/bin/bash"), m_dir.filePath(QStringLiteral("setup.sh"))} + arguments, user, sudo);
    }

    Outcome runPrinted(const QByteArray &line, User user, Sudo sudo) const
    {
        return run({QStringLiteral("/bin/sh"), QStringLiteral("-c"), QString::fromUtf8(line)}, user, sudo);
    }

    // An ordinary user is nobody when this test runs as root, so that the set-up never takes the
    // path that installs; root is this test's own user.
    Outcome run(QStringList command, User user, Sudo sudo) const
    {
        if (user == User::Ordinary && ::geteuid() == 0)
            command = QStringList{QStringLiteral("/usr/bin/setpriv"), QStringLiteral("--reuid=nobody"),
                                  QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups")} +
                      command;
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), sudo == Sudo::None ? m_bin : m_sudoBin + ':' + m_bin);
        if (sudo == Sudo::PasswordLess)
            environment.insert(QStringLiteral("SUDO_ALLOWED"), QStringLiteral("1"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_dir.path());
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(command.takeFirst(), command);
        if (!process.waitForFinished(30000))
            return {};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_sudoBin;
};

QTEST_GUILESS_MAIN(TestSetup)
#include "tst_setup.moc"
