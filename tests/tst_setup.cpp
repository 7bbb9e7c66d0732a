// The set-up script's package commands: what it runs with password-less sudo, and the command it
// prints without, for a machine where every package is missing. It runs as an ordinary user with
// a sudo and a dpkg-query of the test's own, so that nothing is ever installed.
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
