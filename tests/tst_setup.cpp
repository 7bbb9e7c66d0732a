// The set-up script's package commands: what it runs with password-less sudo, and the command it
// prints without, for a machine where every package is missing; and the deb-src entries it adds
// for the Windows build. It runs as an ordinary user with a sudo and a dpkg-query of the test's
// own, so that nothing is ever installed.
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

const QString setupScript = QStringLiteral(VORNIK_SOURCE_DIR "/scripts/setup.sh");

struct Outcome {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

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
        const QString bin = m_dir.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkdir(bin));
        const auto executable = [](const QString &path, const QByteArray &script) {
            writeFileBytes(path, script);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadOther | QFile::ExeOther);
        };
        // No package is installed.
        executable(bin + "/dpkg-query", "#!/bin/sh\nexit 1\n");
        // Password-less when SUDO_ALLOWED is set; it prints each command instead of running it.
        executable(bin + "/sudo", "#!/bin/sh\n"
                                  "[ \"$1\" = -n ] && shift\n"
                                  "if [ \"$*\" = true ]; then [ -n \"${SUDO_ALLOWED-}\" ]; exit; fi\n"
                                  "printf 'sudo: %s\\n' \"$*\"\n");
        executable(m_dir.filePath(QStringLiteral("setup.sh")), readFileBytes(setupScript));
        m_path = bin + QStringLiteral(":/usr/bin:/bin");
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

        const Outcome run = runAsUser(QStringList{QStringLiteral("/bin/bash"), m_dir.filePath("setup.sh")} + arguments, true);
        QCOMPARE(run.exitCode, 0);
        QByteArrayList ran;
        for (const QByteArray &line : run.output.split('\n'))
            if (line.startsWith("sudo: "))
                ran << line.mid(6);
        QCOMPARE(ran.size(), 2);
        QCOMPARE(ran[0], QByteArray("env DEBIAN_FRONTEND=noninteractive apt-get update"));
        const QByteArray install = "env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ";
        QVERIFY2(ran[1].startsWith(install), ran[1].constData());
        const QByteArrayList packages = ran[1].mid(install.size()).split(' ');
        for (const QString &package : someOfThePackages)
            QVERIFY2(packages.contains(package.toUtf8()), qPrintable(package));

        const Outcome refused = runAsUser(QStringList{QStringLiteral("/bin/bash"), m_dir.filePath("setup.sh")} + arguments, false);
        QCOMPARE(refused.exitCode, 1);
        const QByteArrayList lines = refused.errors.split('\n');
        QCOMPARE(lines.value(0), QByteArray("Some Debian packages are missing. Install them with:"));
        QVERIFY(lines.value(1).startsWith("  sudo "));
        // The administrator's copy of the printed line runs the same commands, in the same order.
        const Outcome copied = runAsUser({QStringLiteral("/bin/sh"), QStringLiteral("-c"), QString::fromUtf8(lines[1])}, true);
        QCOMPARE(copied.exitCode, 0);
        QCOMPARE(copied.output, "sudo: " + ran[0] + "\nsudo: " + ran[1] + '\n');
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
    // Runs the command as the user nobody when this test runs as root, so that the set-up never
    // takes the path that installs.
    Outcome runAsUser(QStringList command, bool sudoAllowed) const
    {
        if (::geteuid() == 0)
            command = QStringList{QStringLiteral("/usr/bin/setpriv"), QStringLiteral("--reuid=nobody"),
                                  QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups")} +
                      command;
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), m_path);
        if (sudoAllowed)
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
    QString m_path;
};

QTEST_GUILESS_MAIN(TestSetup)
#include "tst_setup.moc"
