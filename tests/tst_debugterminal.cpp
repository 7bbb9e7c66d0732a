// SPDX-License-Identifier: GPL-3.0-or-later
// The run terminal's debugging mode: the built vornik on a pseudo-terminal that answers like a
// terminal emulator, making a terminal for the debugged program, relaying it in UTF-8 and ending
// with the hold line that Vornik sends, or without one.
#include "platform/Platform.h"
#include "terminal/DebugTerminalMode.h"
#include "terminal/RunHoldLine.h"
#include "terminal/RunReport.h"
#include "tests/support/TerminalSession.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString vornik = QStringLiteral(VORNIK_PROGRAM_DIR "vornik");

QString waitForName(const QString &infoPath)
{
    QFile info(infoPath);
    for (int waited = 0; waited < 10000 && !info.exists(); waited += 10)
        QTest::qWait(10);
    if (!info.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(info.readAll().trimmed());
}

TerminalSession::Setup inFolder(const QString &folder)
{
    TerminalSession::Setup setup;
    setup.workingDirectory = folder;
    return setup;
}

} // namespace

class TestDebugTerminal : public QObject {
    Q_OBJECT
private slots:
    void relaysTheProgramsTerminalUntilTheHoldLine()
    {
        QTemporaryDir work;
        const QString info = work.filePath("debug-1");
        TerminalSession terminal({vornik, "--debug-terminal", info}, inFolder(work.path()));
        const QString tty = waitForName(info);
        QVERIFY2(tty.startsWith("/dev/pts/"), qPrintable(tty));
        QVERIFY(QFile::exists(info + ".end"));

        // What a program writes there in code page 852 shows in UTF-8; keys come back in 852.
        const int program = ::open(QFile::encodeName(tty).constData(), O_RDWR | O_NOCTTY);
        QVERIFY(program >= 0);
        QCOMPARE(::write(program, "Za\xbe\xa2\x88\x86\r\n", 8), 8);
        QVERIFY(terminal.waitForOutput("Zażółć"));
        terminal.type("ą\r");
        char typed[8] = {};
        ssize_t got = 0;
        for (int waited = 0; waited < 5000 && got < 2; waited += 10) {
            ::fcntl(program, F_SETFL, O_NONBLOCK);
            const ssize_t more = ::read(program, typed + got, sizeof typed - 1 - size_t(got));
            if (more > 0)
                got += more;
            QTest::qWait(10);
        }
        QCOMPARE(QByteArray(typed, int(got)).left(1), QByteArray("\xa5"));
        // Written just before the end, still shown before the hold line.
        QCOMPARE(::write(program, "koniec\r\n", 8), 8);
        ::close(program);

        QCOMPARE(Platform::endDebugTerminal(info, debugEndWithLine(exitedHoldLine(0))), QString());
        QVERIFY(terminal.waitForOutput(exitedHoldLine(0)));
        const QByteArray shown = terminal.output();
        QVERIFY(shown.indexOf("koniec") < shown.indexOf(exitedHoldLine(0)));
        terminal.type("\r");
        const std::optional<int> status = terminal.waitForExit();
        QVERIFY(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
        QVERIFY(!QFile::exists(info));
        QVERIFY(!QFile::exists(info + ".end"));
    }

    void anEmptyHoldLineClosesAtOnce()
    {
        QTemporaryDir work;
        const QString info = work.filePath("debug-1");
        TerminalSession terminal({vornik, "--debug-terminal", info}, inFolder(work.path()));
        QVERIFY(!waitForName(info).isEmpty());
        QCOMPARE(Platform::endDebugTerminal(info, {}), QString());
        QVERIFY(terminal.waitForExit(5000));
        QVERIFY(!terminal.output().contains("Enter"));
    }

    // Told the exit code, the terminal reads a runtime error in what the program printed, as the
    // wait mode does: its report and its hold line.
    void anExitCodeGivesTheRunReport()
    {
        QTemporaryDir work;
        const QString info = work.filePath("debug-1");
        TerminalSession terminal({vornik, "--debug-terminal", info}, inFolder(work.path()));
        const QString tty = waitForName(info);
        const int program = ::open(QFile::encodeName(tty).constData(), O_RDWR | O_NOCTTY);
        QVERIFY(program >= 0);
        const QByteArray printed = "Runtime error 200 at $00000000004011B2\r\n"
                                   "  $00000000004011B2  main,  line 5 of source.pas\r\n";
        QCOMPARE(::write(program, printed.constData(), size_t(printed.size())), ssize_t(printed.size()));
        ::close(program);
        QVERIFY(terminal.waitForOutput("line 5 of source.pas"));
        QCOMPARE(Platform::endDebugTerminal(info, debugEndWithExit(200)), QString());
        const RunReport expected = exitReport(printed, 200);
        QVERIFY(!expected.sentence.isEmpty());
        QVERIFY(terminal.waitForOutput(errorHoldLine(expected.sentence)));
        QFile report(debugReportPath(info));
        QVERIFY(report.open(QIODevice::ReadOnly));
        QCOMPARE(readRunReport(report.readAll()), expected);
        terminal.type("\r");
        QVERIFY(terminal.waitForExit());
    }

    // The pipe held by Vornik closed without a message: Vornik has ended, the terminal holds.
    void aSessionGoneWithoutAWordHolds()
    {
        QTemporaryDir work;
        const QString info = work.filePath("debug-1");
        TerminalSession terminal({vornik, "--debug-terminal", info}, inFolder(work.path()));
        QVERIFY(!waitForName(info).isEmpty());
        QString reason;
        const int held = Platform::openDebugTerminalEnd(info, reason);
        QVERIFY2(held >= 0, qPrintable(reason));
        // Even once its folder is gone.
        QVERIFY(work.remove());
        QTest::qWait(200);
        QVERIFY(!terminal.output().contains("Enter"));
        ::close(held);
        QVERIFY(terminal.waitForOutput(debuggingGoneHoldLine()));
        terminal.type("\r");
        QVERIFY(terminal.waitForExit());
    }

    // Vornik ends before it has opened the pipe: the terminal watches its process too.
    void aSessionWhoseProcessEndsHolds()
    {
        QTemporaryDir work;
        QProcess vornikStandIn;
        vornikStandIn.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(vornikStandIn.waitForStarted());
        const QString info = work.filePath("debug-1");
        TerminalSession terminal({vornik, "--debug-terminal", info, QString::number(vornikStandIn.processId())},
                                 inFolder(work.path()));
        QVERIFY(!waitForName(info).isEmpty());
        QTest::qWait(200);
        QVERIFY(!terminal.output().contains("Enter"));
        vornikStandIn.kill();
        QVERIFY(vornikStandIn.waitForFinished());
        QVERIFY(terminal.waitForOutput(debuggingGoneHoldLine()));
        terminal.type("\r");
        QVERIFY(terminal.waitForExit());
    }

    void aTerminalThatIsGoneIsSaid()
    {
        QTemporaryDir work;
        QVERIFY(!Platform::endDebugTerminal(work.filePath("debug-9"), exitedHoldLine(0)).isEmpty());
        // A plain file planted where the pipe should be takes no hold line.
        QFile planted(work.filePath("debug-8.end"));
        QVERIFY(planted.open(QIODevice::WriteOnly));
        planted.close();
        QVERIFY(!Platform::endDebugTerminal(work.filePath("debug-8"), exitedHoldLine(0)).isEmpty());
        QCOMPARE(planted.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDebugTerminal)
#include "tst_debugterminal.moc"
