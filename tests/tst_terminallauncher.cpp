// Starting the compiled program in a terminal emulator: which terminal, its command line and
// folder, and what the run command is told when there is none or it cannot start. The terminals
// here are small scripts that write down how they were started.
#include "compiler/TerminalLauncher.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A terminal that writes its name, its working directory and its arguments, one a line, to
// `record` beside itself.
void writeRecordingTerminal(const QString &path)
{
    // Shell built-ins only, and mv by its path: PATH holds nothing but the terminals.
    writeFileBytes(path, "#!/bin/sh\n"
                         "printf '%s\\n' \"${0##*/}\" \"$PWD\" \"$@\" > \"${0%/*}/record.tmp\"\n"
                         "/bin/mv \"${0%/*}/record.tmp\" \"${0%/*}/record\"\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

class TestTerminalLauncher : public QObject {
    Q_OBJECT
private slots:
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
        QTest::addColumn<QStringList>("onPath");
        QTest::addColumn<QString>("chosen");
        const QStringList both = {"x-terminal-emulator", "xterm"};
        QTest::newRow("TERMINAL by name") << "mojterm" << QStringList{"mojterm", "x-terminal-emulator", "xterm"} << "mojterm";
        QTest::newRow("TERMINAL as a path") << "/mojterm" << QStringList{"mojterm", "xterm"} << "mojterm";
        QTest::newRow("TERMINAL missing") << "brak" << both << "x-terminal-emulator";
        QTest::newRow("TERMINAL with arguments is one name") << "xterm -fa Mono" << both << "x-terminal-emulator";
        QTest::newRow("TERMINAL empty") << "" << both << "x-terminal-emulator";
        QTest::newRow("xterm last") << "" << QStringList{"xterm"} << "xterm";
    }
    void firstTerminalFoundRunsTheWaitMode()
    {
        QFETCH(QString, terminalVariable);
        QFETCH(QStringList, onPath);
        QFETCH(QString, chosen);
        for (const QString &name : onPath)
            writeRecordingTerminal(m_bin + '/' + name);
        if (terminalVariable.startsWith('/'))
            terminalVariable.prepend(m_bin);
        const EnvironmentOverride path("PATH", QFile::encodeName(m_bin));
        const EnvironmentOverride terminal("TERMINAL", terminalVariable.toUtf8());

        // Blanks, quotes, $(...) and a leading "-" reach the terminal as they stand: no shell.
        const QString folder = m_dir->filePath(QStringLiteral("-Prace $(touch zle) 'a\" b"));
        QVERIFY(QDir().mkpath(folder));
        const QString program = QStringLiteral("/tmp/vornik-x/run-1");
        QCOMPARE(TerminalLauncher(QStringLiteral("/opt/Vornik $(x)/")).start(program, folder), QString());
        QTRY_VERIFY(QFileInfo::exists(m_bin + "/record"));
        QCOMPARE(QString::fromUtf8(readFileBytes(m_bin + "/record")).split('\n'),
                 (QStringList{chosen, folder, "-e", "/opt/Vornik $(x)/vornik", "--run-and-wait", program, ""}));
        QVERIFY(!QFileInfo::exists(folder + "/zle"));
        QVERIFY(!QFileInfo::exists(m_dir->filePath("zle")));
    }

    void noTerminal()
    {
        const EnvironmentOverride path("PATH", QFile::encodeName(m_bin));
        const EnvironmentOverride terminal("TERMINAL", "brak");
        QCOMPARE(TerminalLauncher(QStringLiteral("/opt/vornik/")).start("/tmp/run-1", m_dir->path()),
                 QStringLiteral("Nie można uruchomić programu: nie znaleziono emulatora terminala "
                                "(sprawdzono zmienną TERMINAL, x-terminal-emulator i xterm)."));
    }

    void terminalThatCannotStart_data()
    {
        QTest::addColumn<QByteArray>("terminal");
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a program") << QByteArray("garbage") << true << "execv: Exec format error";
        QTest::newRow("folder gone") << QByteArray("#!/bin/sh\n") << false << "chdir: No such file or directory";
    }
    void terminalThatCannotStart()
    {
        QFETCH(QByteArray, terminal);
        QFETCH(bool, folderExists);
        QFETCH(QString, reason);
        const QString path = m_bin + "/term";
        writeFileBytes(path, terminal);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const EnvironmentOverride variable("TERMINAL", QFile::encodeName(path));
        const QString folder = folderExists ? m_dir->path() : m_dir->filePath("gone");
        QCOMPARE(TerminalLauncher(QStringLiteral("/opt/vornik/")).start("/tmp/run-1", folder),
                 QStringLiteral("Nie można uruchomić terminala %1: %2").arg(path, reason));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_bin;
};

QTEST_GUILESS_MAIN(TestTerminalLauncher)
#include "tst_terminallauncher.moc"
