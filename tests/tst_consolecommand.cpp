// SPDX-License-Identifier: GPL-3.0-or-later
// The console command runner with real processes: output, working directory, input, ends, stops;
// and the queue that commands wait in.
#include "compiler/ConsoleCommandRunner.h"

#include "base/HandlerQueue.h"
#include "tests/support/RunToEnd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <optional>
#include <signal.h>
#include <sys/stat.h>

namespace {

// Runs small system programs and compares their output, exit code and way of ending with what the
// runner reports. Most process tests go through runToEnd and look at one finished result; those
// about the event loop and stopping hold a ConsoleCommand themselves and collect its results from
// the finished signal. The last tests use HandlerQueue without a process: work runs at once when
// the queue is idle, and waits while a Busy object lives. Results and waiting work arrive through
// the event loop, so these tests poll for them.
ConsoleCommandResult runShell(const QString &script)
{
    return runToEnd(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, QDir::tempPath());
}

// Gone, or a zombie that nobody has reaped yet.
bool processEnded(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    // The state letter follows the program's name, which stands in brackets and may itself hold
    // brackets or spaces, so the last ")" counts. In "123 (cat) Z 1" it is at index 8, and the
    // state is at 10. The size check covers an empty or short read, which counts as still running.
    const qsizetype state = fields.lastIndexOf(')') + 2;
    return state < fields.size() && fields[state] == 'Z';
}

} // namespace

class TestConsoleCommand : public QObject {
    Q_OBJECT
private slots:
    // The order across the two channels can be compared only in merged output; two channels read
    // separately would lose it.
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
        // The pattern repeats after 251 bytes, zero included, so a block out of place does not
        // line up: 4096 bytes shift it by 80. The total is more than a Linux pipe holds by default
        // (64 KiB), so the output must be read while cat is still writing.
        for (int i = 0; i < 100000; ++i)
            bytes.append(char(i % 251));
        QFile file(dir.filePath(QStringLiteral("bytes")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        // Closing writes out what is still buffered, so cat finds the whole file.
        file.close();
        const ConsoleCommandResult result =
            runToEnd(QStringLiteral("/bin/cat"), {file.fileName()}, dir.path());
        QCOMPARE(result.output.size(), bytes.size());
        QVERIFY(result.output == bytes);
    }

    void runsInTheWorkingDirectory()
    {
        QTemporaryDir dir;
        const ConsoleCommandResult result = runToEnd(QStringLiteral("/bin/pwd"), {}, dir.path());
        // pwd prints the path with links resolved, so the expected path is made canonical in case
        // the temporary folder is reached through a link.
        QCOMPARE(result.output, QFile::encodeName(QDir(dir.path()).canonicalPath()) + '\n');
    }

    void argumentsAreNotParsed()
    {
        const ConsoleCommandResult result = runToEnd(
            QStringLiteral("/bin/echo"), {QStringLiteral("a b"), QStringLiteral("\"c\";$HOME|d")}, QDir::tempPath());
        // No shell stands between: the quotes, ";", "$HOME" and "|" reach echo as they are, and
        // echo joins its two arguments with a space.
        QCOMPARE(result.output, QByteArray("a b \"c\";$HOME|d\n"));
    }

    void inputIsTheNullDevice()
    {
        // timeout ends a cat that would wait for input forever, with code 124.
        const ConsoleCommandResult result = runToEnd(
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
        // $$ is the shell's own process id, so the started program itself dies by a signal. What
        // it wrote before that must still be in the result.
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
        // This source file serves as a file without execute permission. Running it is refused even
        // to root, who also needs at least one execute bit.
        QTest::newRow("not executable")
            << QFINDTESTDATA("tst_consolecommand.cpp") << QDir::tempPath() << QString::fromLocal8Bit(std::strerror(EACCES));
        // The program exists here, so the "no such file" reason can come only from the folder.
        QTest::newRow("missing working directory")
            << "/bin/true" << "/nonexistent/folder" << QString::fromLocal8Bit(std::strerror(ENOENT));
    }
    void reportsAProgramThatCannotStart()
    {
        QFETCH(QString, program);
        QFETCH(QString, workingDirectory);
        QFETCH(QString, reason);
        const ConsoleCommandResult result = runToEnd(program, {}, workingDirectory);
        QVERIFY(result.failedToStart);
        QVERIFY2(result.startError.contains(reason), qPrintable(result.startError));
        QCOMPARE(result.output, QByteArray());
        // A failed start must not leave the queue busy, or work given later would go on waiting.
        QVERIFY(!HandlerQueue::isBusy());
    }

    // start() returns at once: the event loop goes on while the program runs, and finished comes
    // from it, also for a program that cannot start.
    void theEventLoopGoesOnWhileItRuns()
    {
        ConsoleCommand command;
        QList<ConsoleCommandResult> ended;
        connect(&command, &ConsoleCommand::finished, this, [&](const ConsoleCommandResult &result) { ended << result; });
        command.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 0.5; echo done")},
                      QDir::tempPath());
        QVERIFY(command.isRunning());
        bool timerRan = false;
        // Fires after 20 ms, while the shell still sleeps for 500 ms. It stores isRunning() rather
        // than true, so a timer that ran only after the program's end would fail the test.
        QTimer::singleShot(20, [&] { timerRan = command.isRunning(); });
        QTRY_VERIFY(timerRan);
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(ended.first().output, QByteArray("done\n"));
        QVERIFY(!command.isRunning());

        command.start(QStringLiteral("/nonexistent/fpc"), {}, QDir::tempPath());
        // The same object is started a second time. The failure must not be reported from inside
        // start(), so the count is still 1 here and reaches 2 only once the event loop runs.
        QCOMPARE(ended.size(), 1);
        QTRY_COMPARE(ended.size(), 2);
        QVERIFY(ended.last().failedToStart);
    }

    // stop() ends the program and what it started, however it waits: a child blocked opening a
    // FIFO that nobody writes, as a compiler reading a planted include file is.
    void stopEndsTheWholeProcessGroup()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("stale.inc"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString pidFile = dir.filePath(QStringLiteral("child.pid"));
        ConsoleCommand command;
        QList<ConsoleCommandResult> ended;
        connect(&command, &ConsoleCommand::finished, this, [&](const ConsoleCommandResult &result) { ended << result; });
        // The shell starts cat in the background, writes its process id and waits. Opening a FIFO
        // for reading blocks until a writer comes, so neither process ends by itself.
        command.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QStringLiteral("echo started; cat stale.inc & echo $! > child.pid; wait")},
                      dir.path());
        // Waits for content and not just for the file, because the shell creates it before echo
        // writes the number.
        QTRY_VERIFY(QFileInfo(pidFile).size() > 0);
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const pid_t child = pid_t(file.readAll().trimmed().toInt());
        QVERIFY(child > 0);
        // Gives cat time to reach the blocking open before the stop.
        QTest::qWait(100);
        QVERIFY(command.isRunning());
        command.stop();
        QTRY_COMPARE(ended.size(), 1);
        QVERIFY(ended.first().stopped);
        // A stopped program dies by a signal, so crashed is set as well; stopped is what tells
        // this apart from a crash of its own.
        QVERIFY(ended.first().crashed);
        QCOMPARE(ended.first().output, QByteArray("started\n"));
        // Ended, not only orphaned: the kill reached the group.
        QTRY_VERIFY(processEnded(child));
    }

    void whenIdleRunsAtOnceWhenIdle()
    {
        bool ran = false;
        // whenIdle returns false when the work has already run and true when it has to wait.
        QVERIFY(!HandlerQueue::whenIdle([&] { ran = true; }));
        QVERIFY(ran);
    }

    // Work given while the queue is busy waits, in order, one of each kind, and runs from the event
    // loop once the busy state has ended; work that makes the queue busy again holds back the rest.
    void workWaitsWhileBusy()
    {
        QStringList events;
        // Held in an optional so that reset() can end the busy state in the middle of the test.
        auto busy = std::make_optional<HandlerQueue::Busy>();
        QVERIFY(HandlerQueue::whenIdle([&] { events << QStringLiteral("F9"); }, QStringLiteral("F9")));
        // Has the same kind as the work before it, so it never runs: the first of a kind keeps its
        // place.
        QVERIFY(HandlerQueue::whenIdle([&] { events << QStringLiteral("second F9"); }, QStringLiteral("F9")));
        std::optional<HandlerQueue::Busy> again;
        QVERIFY(HandlerQueue::whenIdle([&] { events << QStringLiteral("Ctrl+F9"); again.emplace(); }, QStringLiteral("Ctrl+F9")));
        QVERIFY(HandlerQueue::whenIdle([&] { events << QStringLiteral("F8"); }, QStringLiteral("F8")));
        QTest::qWait(50);
        QVERIFY(events.isEmpty());
        busy.reset();
        // Ending the busy state does not run the work on the spot; that is left to the event loop.
        QVERIFY(events.isEmpty());
        // F9 runs, then Ctrl+F9, which fills "again" and makes the queue busy once more, so F8
        // waits until that is reset.
        QTRY_COMPARE(events, QStringList({QStringLiteral("F9"), QStringLiteral("Ctrl+F9")}));
        QVERIFY(HandlerQueue::isWaiting());
        again.reset();
        QTRY_COMPARE(events, QStringList({QStringLiteral("F9"), QStringLiteral("Ctrl+F9"), QStringLiteral("F8")}));
        QVERIFY(!HandlerQueue::isWaiting());
    }

    void droppedWorkNeverRuns()
    {
        bool ran = false;
        {
            const HandlerQueue::Busy busy;
            HandlerQueue::whenIdle([&] { ran = true; }, QStringLiteral("F9"));
            // Dropped while the queue is still busy; once the block ends, the work would be free
            // to run. The wait after it gives the event loop time to show that nothing comes.
            HandlerQueue::dropWaiting();
        }
        QTest::qWait(50);
        QVERIFY(!ran);
        QVERIFY(!HandlerQueue::isWaiting());
    }
};

// Processes and timers need an event loop but no display, so a core application is enough.
QTEST_GUILESS_MAIN(TestConsoleCommand)
#include "tst_consolecommand.moc"
