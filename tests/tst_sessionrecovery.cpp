// Recovery of unsaved tabs: orphaned work directories offered at start-up, the park every 30
// seconds, and the real program ended by kill -9, by a termination request and by a lost display.
#include "compiler/ConsoleCommandRunner.h"
#include "compiler/OrphanWorkDirectories.h"
#include "compiler/WorkDirectory.h"
#include "documents/DocumentTexts.h"
#include "documents/ParkTimer.h"
#include "documents/SessionRecovery.h"
#include "editor/OutputPane.h"
#include "platform/Platform.h"
#include "tests/support/DocumentsFolder.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TabSetDriver.h"
#include "tests/support/VirtualDisplay.h"

#include <QDir>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <unistd.h>

using Answer = Prompts::Answer;

namespace {

enum class Owner { DeadProcess, ReusedNumber, RunningProcess, OtherProgramFolder, NoRecord, OtherUser };

// The identity of a process that has ended.
QByteArray deadIdentity()
{
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    if (!sleeper.waitForStarted())
        qFatal("cannot start sleep");
    const QByteArray identity = Platform::processIdentity(sleeper.processId());
    sleeper.kill();
    sleeper.waitForFinished();
    return identity;
}

// A work directory as an instance of the program folder leaves it, with the given tab buffers.
QString makeWorkDirectory(const QString &programFolder, Owner owner, const QList<QByteArray> &buffers)
{
    const QString dir = Platform::createPrivateDirectory(QStringLiteral("vornik-"));
    QByteArray identity = Platform::currentProcessIdentity();
    if (owner == Owner::DeadProcess || owner == Owner::OtherProgramFolder || owner == Owner::OtherUser)
        identity = deadIdentity();
    if (owner == Owner::ReusedNumber) // this process's number, another start time
        identity = identity.left(identity.lastIndexOf(' ')) + " 1";
    const QString folder = owner == Owner::OtherProgramFolder ? QStringLiteral("/elsewhere/") : programFolder;
    if (owner != Owner::NoRecord)
        writeFileBytes(dir + "/owner", identity + '\n' + QFile::encodeName(folder) + '\n');
    for (int i = 0; i < buffers.size(); ++i)
        if (!buffers[i].isNull())
            writeFileBytes(dir + QStringLiteral("/%1.pas").arg(i), buffers[i]);
    if (owner == Owner::OtherUser && ::chown(QFile::encodeName(dir).constData(), 65534, 65534) != 0)
        qFatal("cannot give the directory to another user");
    return dir;
}

// Each tab's text as the editor shows it, visited in turn: a buffer may be in either format.
QList<QByteArray> tabTexts(TmainForm &w)
{
    QList<QByteArray> texts;
    for (int i = 0; i < w.tabs->count(); ++i) {
        switchTab(w, i, TabSwitch::Key);
        texts << w.edit->EditorText();
    }
    return texts;
}

// The work directories that instances of the program folder made and left.
QStringList workDirectoriesOf(const QString &programFolder)
{
    QStringList found;
    for (const QFileInfo &entry : QDir(QDir::tempPath()).entryInfoList({"vornik-*"}, QDir::Dirs)) {
        const QByteArray record = readFileBytes(entry.filePath() + "/owner");
        if (record.split('\n').value(1) == QFile::encodeName(programFolder))
            found << entry.filePath();
    }
    return found;
}

QString xdotool(const QByteArray &display, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromLatin1(display));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The real program, run from a copy in the test's program folder, on a display of its own.
class RealProgram {
public:
    RealProgram(const TempProgramFolder &folder, const QByteArray &display, const QStringList &arguments)
        : m_display(display)
    {
        const QString program = folder.filePath("vornik");
        if (!QFileInfo::exists(program) && !QFile::copy(QStringLiteral(VORNIK_PROGRAM_DIR "vornik"), program))
            qFatal("cannot copy the program");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromLatin1(display));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(program, arguments);
        m_window = xdotool(display, {"search", "--sync", "--onlyvisible", "--name", "^Vornik - "});
    }
    ~RealProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    bool shown() const { return !m_window.isEmpty(); }
    void type(const QString &text)
    {
        xdotool(m_display, {"windowfocus", "--sync", m_window});
        xdotool(m_display, {"type", "--delay", "20", text});
        // Typed keys arrive asynchronously: wait until the title's program is idle again.
        QTest::qWait(300);
    }
    void signal(int number) { ::kill(pid_t(m_process.processId()), number); }
    bool waitForEnd() { return m_process.waitForFinished(20000); }
    QProcess &process() { return m_process; }

private:
    QByteArray m_display;
    QProcess m_process;
    QString m_window;
};

} // namespace

class TestSessionRecovery : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        for (const QString &dir : std::exchange(m_made, {}))
            Platform::removeDirectoryTree(dir);
    }

    void ownerRecordNamesThisProcessAndFolder()
    {
        MainWindowFixture app;
        TmainForm &w = app.start();
        const QList<QByteArray> record = readFileBytes(w.work.filePath("owner")).split('\n');
        QCOMPARE(record.value(0), Platform::currentProcessIdentity());
        QCOMPARE(record.value(1), QFile::encodeName(app.folder.path()));
        QVERIFY(Platform::isProcessRunning(record.value(0)));
        QVERIFY(!Platform::isProcessRunning(deadIdentity()));
    }

    void onlyOrphansAreOffered_data()
    {
        QTest::addColumn<Owner>("owner");
        QTest::addColumn<bool>("orphan");
        QTest::newRow("its process ended") << Owner::DeadProcess << true;
        QTest::newRow("its process number now another process's") << Owner::ReusedNumber << true;
        QTest::newRow("its process still runs") << Owner::RunningProcess << false;
        QTest::newRow("another program folder's") << Owner::OtherProgramFolder << false;
        QTest::newRow("without an owner record") << Owner::NoRecord << false;
        QTest::newRow("another user's") << Owner::OtherUser << false;
    }
    void onlyOrphansAreOffered()
    {
        QFETCH(Owner, owner);
        QFETCH(bool, orphan);
        if (owner == Owner::OtherUser && ::geteuid() != 0)
            QSKIP("giving a directory to another user needs root");
        MainWindowFixture app;
        const QString dir = made(makeWorkDirectory(app.folder.path(), owner, {"parked"}));
        if (orphan)
            app.prompts.answerQuestion(Answer::Yes);
        TmainForm &w = app.start();
        QCOMPARE(app.prompts.takeAsked(), orphan ? QStringList{recoveryQuestion()} : QStringList());
        QCOMPARE(w.tabs->count(), orphan ? 2 : 1);
        QCOMPARE(QFileInfo::exists(dir), !orphan);
        if (!orphan)
            QCOMPARE(readFileBytes(dir + "/0.pas"), QByteArray("parked"));
    }

    void twoOrphansAskOnce_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void twoOrphansAskOnce()
    {
        QFETCH(bool, restore);
        MainWindowFixture app;
        const QString folder = app.folder.path();
        // Positions with a gap, a UTF-8 buffer, and a second directory.
        const QString first = made(makeWorkDirectory(folder, Owner::DeadProcess, {"a\r\nb", QByteArray(), "c"}));
        const QString second = made(makeWorkDirectory(folder, Owner::DeadProcess, {"\xC5\x82\xE2\x80\x9E"}));
        app.prompts.answerQuestion(restore ? Answer::Yes : Answer::No);
        TmainForm &w = app.start();
        QCOMPARE(app.prompts.takeAsked(), QStringList{recoveryQuestion()});
        QVERIFY(!QFileInfo::exists(first));
        QVERIFY(!QFileInfo::exists(second));
        if (!restore) {
            QCOMPARE(w.tabs->count(), 1);
            return;
        }
        const QList<QByteArray> texts = tabTexts(w);
        const QSet<QByteArray> recovered(texts.begin() + 1, texts.end());
        QCOMPARE(recovered, (QSet<QByteArray>{"a\r\nb", "c", "\xB3\x84"}));
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(w.tabs->caption(i), QStringLiteral("Bez tytułu"));
            QVERIFY(w.documents.TabFileNames[i].isEmpty());
            QVERIFY(w.documents.TabModified[i]);
        }
        // A recovered tab asks before it is closed, as any changed tab does.
        app.prompts.answerQuestion(Answer::No);
        w.CloseActiveTab();
        QCOMPARE(w.tabs->count(), 3);
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // The command line's notes are still seen once the recovered tabs have opened after them.
    void commandLineNotesSurviveRecovery()
    {
        const DocumentsFolder docs;
        const QString arrows = docs.write("arrows.pas", "{ \xE2\x86\x92 }");
        MainWindowFixture app;
        made(makeWorkDirectory(app.folder.path(), Owner::DeadProcess, {"parked"}));
        app.prompts.answerQuestion(Answer::Yes);
        TmainForm &w = app.start({arrows});
        QCOMPARE(w.tabs->count(), 2);
        QCOMPARE(w.memo->text(), lostCharactersNote(arrows, 1, 1));
    }

    // What does not fit in the strip stays on disk for a later start.
    void fullStripKeepsTheRest()
    {
        MainWindowFixture app;
        QList<QByteArray> buffers;
        for (int i = 0; i < 52; ++i)
            buffers << "tab " + QByteArray::number(i);
        const QString dir = made(makeWorkDirectory(app.folder.path(), Owner::DeadProcess, buffers));
        app.prompts.answerQuestion(Answer::Yes);
        TmainForm &w = app.start();
        QCOMPARE(w.tabs->count(), 50);
        QCOMPARE(tabTexts(w).at(49), QByteArray("tab 48"));
        QVERIFY(QFileInfo::exists(dir + "/51.pas"));
    }

    // The park leaves the editor as the user left it.
    void activeTabIsParkedWhileChanged()
    {
        const DocumentsFolder docs;
        const QString path = docs.write("a.pas", "begin\r\nend.");
        MainWindowFixture app;
        TmainForm &w = app.start({path});
        auto *timer = w.findChild<QTimer *>("parkTimer");
        QVERIFY(timer);
        QCOMPARE(timer->interval(), ParkTimer::intervalMs);
        timer->setInterval(5);
        QTest::qWait(50);
        QVERIFY2(!QFileInfo::exists(bufferPath(w, 0)), "an unchanged tab is not parked");

        w.edit->setCaretLine(1);
        w.edit->setCaretColumn(6);
        typeInto(w, QStringLiteral(" ż"));
        QTRY_COMPARE(readFileBytes(bufferPath(w, 0)), QByteArray("begin \xBE\r\nend."));
        QCOMPARE(w.edit->widget()->text(), QStringLiteral("begin ż\nend."));
        QCOMPARE(w.edit->CaretLine(), 1);
        QCOMPARE(w.edit->CaretColumn(), 8);
        QVERIFY(w.edit->widget()->isUndoAvailable());
        QVERIFY(w.documents.TabModified[0]);
    }

    // A command's wait runs the event loop: the park waits until its handler has returned.
    void parkWaitsForARunningCommand()
    {
        MainWindowFixture app;
        TmainForm &w = app.start();
        typeInto(w, QStringLiteral("x"));
        w.findChild<QTimer *>("parkTimer")->setInterval(1);
        RunConsoleCommand(QStringLiteral("sleep"), {QStringLiteral("0.2")}, QDir::tempPath());
        QVERIFY(!QFileInfo::exists(bufferPath(w, 0)));
        QTRY_COMPARE(readFileBytes(bufferPath(w, 0)), QByteArray("x"));
    }

    // kill -9 leaves the parked text of the tabs that were not active.
    void killedProgramIsRecovered()
    {
        const DocumentsFolder docs;
        const QString a = docs.write("a.pas", "text of a \xE2\x80\x9E\xC5\x82\xE2\x80\x9D");
        const QString b = docs.write("b.pas", "text of b");
        MainWindowFixture app;
        {
            VirtualDisplay display;
            RealProgram program(app.folder, display.name(), {a, b});
            QVERIFY(program.shown());
            program.signal(SIGKILL);
            QVERIFY(program.waitForEnd());
        }
        QCOMPARE(workDirectoriesOf(app.folder.path()).size(), 1);
        app.prompts.answerQuestion(Answer::Yes);
        TmainForm &w = app.start();
        QCOMPARE(tabTexts(w), (QList<QByteArray>{"", "text of a \x84\xB3\x94"}));
        QCOMPARE(workDirectoriesOf(app.folder.path()), QStringList{w.work.path()});
    }

    // A termination request or a lost display parks the active tab and keeps the directory only
    // while something is unsaved.
    void abruptEnds_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("typed");
        for (const char *end : {"SIGTERM", "SIGHUP", "SIGINT", "lost display"}) {
            QTest::addRow("%s with unsaved text", end) << QString::fromLatin1(end) << true;
            QTest::addRow("%s, all saved", end) << QString::fromLatin1(end) << false;
        }
    }
    void abruptEnds()
    {
        const DocumentsFolder docs;
        QFETCH(QString, end);
        QFETCH(bool, typed);
        const QString a = docs.write("a.pas", "abc");
        MainWindowFixture app;
        {
            auto display = std::make_unique<VirtualDisplay>();
            RealProgram program(app.folder, display->name(), {a});
            QVERIFY(program.shown());
            if (typed)
                program.type("xyz");
            const std::map<QString, int> requests{{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
            if (requests.count(end))
                program.signal(requests.at(end));
            else
                display.reset();
            QVERIFY(program.waitForEnd());
            if (requests.count(end)) {
                QCOMPARE(program.process().exitStatus(), QProcess::CrashExit);
            }
        }
        const QStringList left = workDirectoriesOf(app.folder.path());
        QCOMPARE(left.size(), typed ? 1 : 0);
        if (!typed)
            return;
        QCOMPARE(readFileBytes(left[0] + "/0.pas"), QByteArray("xyzabc"));
        app.prompts.answerQuestion(Answer::Yes);
        TmainForm &w = app.start();
        QCOMPARE(tabTexts(w), (QList<QByteArray>{"", "xyzabc"}));
    }

private:
    QString made(const QString &dir)
    {
        m_made << dir;
        return dir;
    }

    QStringList m_made;
};

QTEST_MAIN(TestSessionRecovery)
#include "tst_sessionrecovery.moc"
