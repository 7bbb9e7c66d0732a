// SPDX-License-Identifier: GPL-3.0-or-later
// The console command runner with real processes: output, working directory, input, ends and deferral.
#include "compiler/ConsoleCommandRunner.h"

#include "base/HandlerQueue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstring>

namespace {

ConsoleCommandResult runShell(const QString &script)
{
    return RunConsoleCommand(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, QDir::tempPath());
}

} // namespace

class TestConsoleCommand : public QObject {
    Q_OBJECT
private slots:
    void mergesBothChannelsInArrivalOrder()
    {
        const ConsoleCommandResult result = runShell(QStringLiteral(
            "echo out1; echo err1 >&2; echo out2; echo err2 >&2; echo err3 >&2; echo out3"));
        QCOMPARE(result.output, QByteArray("out1\nerr1\nout2\nerr2\nerr3\nout3\n"));
        QCOMPARE(result.exitCode, 0);
        QVERIFY(!result.crashed);
        QVERIFY(!result.failedToStart);
    }

    void returnsLongOutputWholeWithNulBytes()
    {
        QTemporaryDir dir;
        QByteArray bytes;
        for (int i = 0; i < 100000; ++i)
            bytes.append(char(i % 251));
        QFile file(dir.filePath(QStringLiteral("bytes")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        const ConsoleCommandResult result =
            RunConsoleCommand(QStringLiteral("/bin/cat"), {file.fileName()}, dir.path());
        QCOMPARE(result.output.size(), bytes.size());
        QVERIFY(result.output == bytes);
    }

    void runsInTheWorkingDirectory()
    {
        QTemporaryDir dir;
        const ConsoleCommandResult result = RunConsoleCommand(QStringLiteral("/bin/pwd"), {}, dir.path());
        QCOMPARE(result.output, QFile::encodeName(QDir(dir.path()).canonicalPath()) + '\n');
    }

    void argumentsAreNotParsed()
    {
        const ConsoleCommandResult result = RunConsoleCommand(
            QStringLiteral("/bin/echo"), {QStringLiteral("a b"), QStringLiteral("\"c\";$HOME|d")}, QDir::tempPath());
        QCOMPARE(result.output, QByteArray("a b \"c\";$HOME|d\n"));
    }

    void inputIsTheNullDevice()
    {
        // timeout ends a cat that would wait for input forever, with code 124.
        const ConsoleCommandResult result = RunConsoleCommand(
            QStringLiteral("/usr/bin/timeout"), {QStringLiteral("10"), QStringLiteral("/bin/cat")}, QDir::tempPath());
        QCOMPARE(result.output, QByteArray());
        QCOMPARE(result.exitCode, 0);
    }

    void reportsTheExitCode()
    {
        const ConsoleCommandResult result = runShell(QStringLiteral("echo failing; exit 3"));
        QCOMPARE(result.output, QByteArray("failing\n"));
        QCOMPARE(result.exitCode, 3);
        QVERIFY(!result.crashed);
        QVERIFY(!result.failedToStart);
    }

    void reportsACrash()
    {
        const ConsoleCommandResult result = runShell(QStringLiteral("echo before; kill -SEGV $$"));
        QCOMPARE(result.output, QByteArray("before\n"));
        QVERIFY(result.crashed);
        QVERIFY(!result.failedToStart);
    }

    void reportsAProgramThatCannotStart_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("workingDirectory");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing program")
            << "/nonexistent/fpc" << QDir::tempPath() << QString::fromLocal8Bit(std::strerror(ENOENT));
        QTest::newRow("not executable")
            << QFINDTESTDATA("tst_consolecommand.cpp") << QDir::tempPath() << QString::fromLocal8Bit(std::strerror(EACCES));
        QTest::newRow("missing working directory")
            << "/bin/true" << "/nonexistent/folder" << QString::fromLocal8Bit(std::strerror(ENOENT));
    }
    void reportsAProgramThatCannotStart()
    {
        QFETCH(QString, program);
        QFETCH(QString, workingDirectory);
        QFETCH(QString, reason);
        const ConsoleCommandResult result = RunConsoleCommand(program, {}, workingDirectory);
        QVERIFY(result.failedToStart);
        QVERIFY2(result.startError.contains(reason), qPrintable(result.startError));
        QCOMPARE(result.output, QByteArray());
        QVERIFY(!HandlerQueue::isBusy());
    }

    void whenIdleRunsAtOnceWhenIdle()
    {
        bool ran = false;
        HandlerQueue::whenIdle([&] { ran = true; });
        QVERIFY(ran);
    }

    void workDeferredDuringACommandRunsAfterIt()
    {
        QStringList events;
        QTimer::singleShot(20, [&] {
            events << (HandlerQueue::isBusy() ? QStringLiteral("timer while running") : QStringLiteral("timer idle"));
            HandlerQueue::whenIdle([&] { events << QStringLiteral("first deferred"); });
            HandlerQueue::whenIdle([&] { events << QStringLiteral("second deferred"); });
        });
        const ConsoleCommandResult result = runShell(QStringLiteral("sleep 0.5; echo done"));
        QCOMPARE(result.output, QByteArray("done\n"));
        QVERIFY(!HandlerQueue::isBusy());
        events << QStringLiteral("command returned");
        // Deferred work would also sneak in here if it ran inside the handler that ran the command.
        HandlerQueue::whenIdle([&] { events << QStringLiteral("idle after"); });
        QTRY_COMPARE(events, QStringList({QStringLiteral("timer while running"), QStringLiteral("command returned"),
                                          QStringLiteral("first deferred"), QStringLiteral("second deferred"),
                                          QStringLiteral("idle after")}));
    }

    void deferredWorkMayRunACommandItself()
    {
        QStringList events;
        QTimer::singleShot(20, [&] {
            HandlerQueue::whenIdle([&] {
                QTimer::singleShot(20, [&] { HandlerQueue::whenIdle([&] { events << QStringLiteral("inner deferred"); }); });
                events << QString::fromLatin1(runShell(QStringLiteral("sleep 0.3; echo inner")).output.trimmed());
            });
            HandlerQueue::whenIdle([&] { events << QStringLiteral("outer deferred"); });
        });
        events << QString::fromLatin1(runShell(QStringLiteral("sleep 0.3; echo outer")).output.trimmed());
        QTRY_COMPARE(events, QStringList({QStringLiteral("outer"), QStringLiteral("inner"),
                                          QStringLiteral("outer deferred"), QStringLiteral("inner deferred")}));
    }
};

QTEST_GUILESS_MAIN(TestConsoleCommand)
#include "tst_consolecommand.moc"
