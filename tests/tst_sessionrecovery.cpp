// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery of unsaved tabs: which work directories are orphans, the session they give back, the
// tab record, the parks after a change and every 30 seconds, and the real program ended by kill -9,
// by a termination request and by a lost display, or running in another PID namespace.
#include "base/HandlerQueue.h"
#include "documents/DocumentTexts.h"
#include "documents/ParkTimer.h"
#include "documents/SessionRecovery.h"
#include "editor/OutputPane.h"
#include "platform/Platform.h"
#include "tests/support/DocumentsFolder.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/RealProgram.h"
#include "tests/support/TabSetDriver.h"
#include "tests/support/VirtualDisplay.h"
#include "text/CodePage.h"
#include "workdir/OrphanWorkDirectories.h"
#include "workdir/TabRecord.h"
#include "workdir/WorkDirectory.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using Answer = Prompts::Answer;

namespace {

// A default DiskFormat is DOS code page 852. The tests rely on this when they write raw bytes:
// \xBE in such a buffer is the letter ż.
const DiskFormat dos852;
const DiskFormat utf8Lf{DiskFormat::Encoding::Utf8, false, LineBreak::Lf};

// A work directory as an instance of the program folder leaves it when it ends without removing
// it: its owner record, its tab record (none: an older instance's) and its buffers by position.
QString leaveWorkDirectory(const QString &programFolder, const QList<TabRecordEntry> &tabs,
                           const QMap<int, QByteArray> &buffers, bool withTabRecord = true)
{
    int code = 0;
    // The prefix "vornik-" must stay the one that workDirectoriesOf filters by, and the one the
    // started window looks for in the temporary folder.
    const QString dir = Platform::createPrivateDirectory(QDir::tempPath(), QStringLiteral("vornik-"), code);
    // QVERIFY returns from a void function and cannot be used in a helper with a result, so a
    // failure here ends the whole run.
    if (dir.isEmpty())
        qFatal("cannot make a work directory");
    // The first line names a process, the second the program folder that decides whose orphan this
    // is. No lock is taken, which is what makes the directory look abandoned.
    writeFileBytes(dir + "/owner", "unknown-boot 4242 1\n" + QFile::encodeName(programFolder) + '\n');
    // No record file and a record without tabs are different cases: the first makes the window
    // bring back every buffer as an untitled tab, the second lists nothing to restore.
    if (withTabRecord)
        writeFileBytes(dir + "/tabs", tabRecordText(tabs));
    // The map's key is the tab's position in the record, and it becomes the file name: key 2 is
    // written as 2.pas.
    for (auto buffer = buffers.begin(); buffer != buffers.end(); ++buffer)
        writeFileBytes(dir + QStringLiteral("/%1.pas").arg(buffer.key()), buffer.value());
    return dir;
}

// A directory left with one changed untitled tab whose text is parked.
QString leaveOneParkedTab(const QString &programFolder, const QByteArray &text = "parked")
{
    // The fields of an entry are position, file name, format and the changed flag. An empty file
    // name means an untitled tab.
    return leaveWorkDirectory(programFolder, {{0, QString(), dos852, true}}, {{0, text}});
}

// Each tab's text as the editor shows it, visited in turn: a buffer may be in either format.
QList<QByteArray> tabTexts(MainWindow &w)
{
    QList<QByteArray> texts;
    for (int i = 0; i < w.tabs()->count(); ++i) {
        switchTab(w, i, TabSwitch::Key);
        texts << w.editor()->editorText();
    }
    return texts;
}

// The work directories of the temporary folder that instances of the program folder made and left.
QStringList workDirectoriesOf(const QString &programFolder)
{
    QStringList found;
    for (const QFileInfo &entry : QDir(QDir::tempPath()).entryInfoList({"vornik-*"}, QDir::Dirs)) {
        // The temporary folder is shared with other programs and tests, so directories are told
        // apart by the second line of their owner record. value(1) yields an empty array for a
        // record that is too short.
        const QByteArray record = readFileBytes(entry.filePath() + "/owner");
        if (record.split('\n').value(1) == QFile::encodeName(programFolder))
            found << entry.filePath();
    }
    return found;
}

QList<TabRecordEntry> tabRecordOf(const QString &workDirectory)
{
    // A record that cannot be parsed counts as no tabs, so a comparison fails with a message
    // instead of reading an empty optional.
    return parseTabRecord(readFileBytes(workDirectory + "/tabs")).value_or(QList<TabRecordEntry>{});
}

// Holds a directory's lock in a process of its own, in a PID namespace of its own when asked, until
// the object ends.
class LockHolder {
public:
    LockHolder(const QString &directory, bool ownNamespace)
    {
        // With -n flock gives up at once if the lock is taken, so "locked" is printed only once it
        // is held. With -o the child does not inherit the descriptor: the lock belongs to flock
        // alone and is gone as soon as that process is killed, even if sleep lives on.
        QStringList command = {"flock", "-n", "-o", directory, "sh", "-c", "echo locked; exec sleep 120"};
        // The process started is then unshare, and killing it would leave flock running with the
        // lock; --kill-child makes flock end with it.
        if (ownNamespace)
            command = QStringList{"unshare", "--pid", "--fork", "--mount-proc", "--kill-child"} + command;
        // start takes the list by reference, so it sees the arguments without the program name
        // whichever of the two is evaluated first.
        m_process.start(command.takeFirst(), command);
        // Waits up to 10 seconds for "locked". It is false as well when unshare is refused or the
        // tool is missing, which lets the caller skip its test.
        m_holding = m_process.waitForReadyRead(10000);
    }
    ~LockHolder()
    {
        // Killing releases the lock, and waiting makes sure that the process has ended before the
        // next test looks at the directory.
        m_process.kill();
        m_process.waitForFinished();
    }
    bool holding() const { return m_holding; }

private:
    QProcess m_process;
    bool m_holding = false;
};

// Sets or clears the immutable attribute, which even root cannot pass: such a file cannot be
// deleted, nor the directory that holds it.
bool setImmutable(const QString &path, bool immutable)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    // The present flags are read first so that the file's other attributes survive. If that fails,
    // nothing is written, as flags would then hold no real value.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

// Ends the window as a crash would: its work directory is left with everything in it, and its
// lock goes with it.
void crash(MainWindowFixture &app)
{
    // keep() has to come first: destroying the window without it removes the work directory, as
    // the tests that restart after a plain destroy() show.
    app.work().keep();
    app.destroy();
}

} // namespace

class TestSessionRecovery : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // QTest calls this after every row, also after a failed one. Taking the list and leaving
        // an empty one keeps directories of one row out of the next.
        for (const QString &dir : std::exchange(m_made, {})) {
            // An immutable file would stop the removal below. Both names are tried because the
            // window may have renamed the directory.
            setImmutable(dir + "/stuck", false);
            setImmutable(dir + "-nieusuniety/stuck", false);
            Platform::removeDirectoryTree(dir);
            Platform::removeDirectoryTree(dir + "-nieusuniety");
        }
    }

    // The record names the process for a person; the lock says that the instance runs.
    void ownerRecordAndLock()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        const QList<QByteArray> record = readFileBytes(w.work().filePath("owner")).split('\n');
        QCOMPARE(record.value(0), Platform::currentProcessIdentity());
        QCOMPARE(record.value(1), QFile::encodeName(app.folder.path()));
        QVERIFY(Platform::isPrivateDirectory(w.work().path()));
        QCOMPARE(Platform::DirectoryLock(w.work().path()).state(), Platform::DirectoryLock::State::HeldElsewhere);
        QCOMPARE(tabRecordOf(w.work().path()), (QList<TabRecordEntry>{{0, QString(), dos852, false}}));
    }

    void onlyOrphansAreOffered_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("orphan");
        QTest::newRow("its instance ended") << "ended" << true;
        QTest::newRow("its instance runs") << "locked here" << false;
        QTest::newRow("its instance runs in another process") << "locked elsewhere" << false;
        QTest::newRow("its instance runs in another PID namespace") << "locked in another namespace" << false;
        QTest::newRow("another program folder's") << "other folder" << false;
        QTest::newRow("without an owner record") << "no owner record" << false;
        QTest::newRow("mode 0777") << "mode 0777" << false;
        QTest::newRow("mode 0500") << "mode 0500" << false;
        QTest::newRow("a buffer that is a link") << "linked buffer" << false;
        QTest::newRow("a tab record that is a link") << "linked record" << false;
        QTest::newRow("another user's") << "other user" << false;
        QTest::newRow("a buffer of another user") << "other user's buffer" << false;
    }
    void onlyOrphansAreOffered()
    {
        QFETCH(QString, state);
        QFETCH(bool, orphan);
        if (state.startsWith("other user") && ::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        MainWindowFixture app;
        const DocumentsFolder docs;
        const QString outside = docs.write("outside.pas", "planted");
        const QString dir = made(leaveOneParkedTab(state == "other folder" ? "/elsewhere/" : app.folder.path()));
        std::optional<Platform::DirectoryLock> lock;
        std::optional<LockHolder> holder;
        if (state == "locked here")
            lock.emplace(dir);
        if (state == "locked elsewhere" || state == "locked in another namespace") {
            holder.emplace(dir, state.endsWith("namespace"));
            if (!holder->holding())
                QSKIP("unshare --pid cannot run here");
        }
        if (state == "no owner record")
            QVERIFY(QFile::remove(dir + "/owner"));
        if (state.startsWith("mode "))
            QVERIFY(::chmod(QFile::encodeName(dir).constData(), state.endsWith("0777") ? 0777 : 0500) == 0);
        if (state == "linked buffer") {
            QVERIFY(QFile::remove(dir + "/0.pas"));
            QVERIFY(QFile::link(outside, dir + "/0.pas"));
        }
        if (state == "linked record") {
            QVERIFY(QFile::rename(dir + "/tabs", docs.path("tabs")));
            QVERIFY(QFile::link(docs.path("tabs"), dir + "/tabs"));
        }
        const QString given = state == "other user" ? dir : dir + "/0.pas";
        if (state.startsWith("other user") && ::chown(QFile::encodeName(given).constData(), 65534, 65534) != 0)
            QFAIL("cannot give the file to another user");
        if (orphan)
            app.prompts.answerQuestion(Answer::Yes);
        MainWindow &w = app.start();
        QCOMPARE(app.prompts.takeAsked(), orphan ? QStringList{recoveryQuestion()} : QStringList());
        QCOMPARE(w.tabs()->count(), orphan ? 2 : 1);
        QCOMPARE(QFileInfo::exists(dir), !orphan);
        if (!orphan) {
            QCOMPARE(readFileBytes(dir + "/0.pas"), state == "linked buffer" ? QByteArray("planted") : "parked");
            QCOMPARE(QFileInfo::exists(dir + "/owner"), state != "no owner record");
        }
        ::chmod(QFile::encodeName(dir).constData(), 0700);
    }

    // The session in its order: a changed tab from its buffer, bound to its document, in its
    // format; an unchanged one from its file; an untitled changed one untitled; a file that is
    // gone is said once and skipped; a buffer of a tab that was saved later is not taken.
    void sessionComesBackInItsOrder()
    {
        const DocumentsFolder docs;
        const QString a = docs.write("a.pas", "saved a"), b = docs.write("b.pas", "b \xE2\x80\x9E\xC5\x82\xE2\x80\x9D");
        const QString e = docs.write("e.pas", "e as saved"), f = docs.write("f.pas", "f on disk");
        const QString gone = docs.path("gone.pas");
        MainWindowFixture app;
        const QString dir = made(leaveWorkDirectory(app.folder.path(),
                                                    {{0, a, dos852, true},
                                                     {1, b, DiskFormat{DiskFormat::Encoding::Utf8, false, LineBreak::CrLf}, false},
                                                     {2, QString(), dos852, true},
                                                     {3, gone, dos852, false},
                                                     {4, docs.path("d.pas"), utf8Lf, true},
                                                     {5, e, dos852, false},
                                                     {6, f, dos852, true},
                                                     {7, QString(), dos852, false},
                                                     {8, QString(), dos852, true}},
                                                    {{0, "a typed \xA5"}, {2, "untitled \xBE"}, {4, "d \xC5\xBC\nnext"},
                                                     {5, "e before its save"}, {8, "last \xBE"}}));
        app.prompts.answerQuestion(Answer::Yes);
        MainWindow &w = app.start();
        QCOMPARE(app.prompts.takeAsked(), QStringList{recoveryQuestion()});
        QVERIFY(!QFileInfo::exists(dir));
        QCOMPARE(captions(w), (QStringList{untitledCaption(), "a.pas", "b.pas", untitledCaption(), "d.pas", "e.pas",
                                           "f.pas", untitledCaption()}));
        QCOMPARE(w.outputPane()->text(), "Nie przywrócono karty " + gone + ": tego pliku już nie ma.");
        QCOMPARE(fileNames(w), (QStringList{QString(), a, b, QString(), docs.path("d.pas"), e, f, QString()}));
        QCOMPARE(modifiedFlags(w), (QList<bool>{false, true, false, true, true, false, false, true}));
        QVERIFY(w.documents().tabs[2].format.isUtf8());
        QVERIFY(w.documents().tabs[4].format.isUtf8() && w.documents().tabs[4].format.lineBreak == LineBreak::Lf);
        QVERIFY(!w.documents().tabs[1].format.isUtf8());
        // Every recovered text is in the new work directory, the active tab's too.
        for (const auto &[position, text] : std::map<int, QByteArray>{
                 {1, "a typed \xA5"}, {3, "untitled \xBE"}, {4, "d \xC5\xBC\nnext"}, {7, "last \xBE"}})
            QCOMPARE(readFileBytes(w.work().bufferPath(position)), text);
        const auto shown = [](const QByteArray &disk) { return ConvertCodePage(disk, CodePage::Dos852, CodePage::Windows1250); };
        QCOMPARE(tabTexts(w), (QList<QByteArray>{"", shown("a typed \xA5"), "b \x84\xB3\x94", shown("untitled \xBE"),
                                                 "d \xBF\r\nnext", "e as saved", "f on disk", shown("last \xBE")}));

        // Saved where it belongs, in its format.
        switchTab(w, 4, TabSwitch::Key);
        w.menu().saveAction->trigger();
        QCOMPARE(readFileBytes(docs.path("d.pas")), QByteArray("d \xC5\xBC\nnext"));
        QCOMPARE(app.prompts.takeErrors(), QStringList());
    }

    // Nothing unsaved, nothing asked: the directory goes quietly.
    void nothingUnsavedIsRemovedQuietly_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("removed");
        QTest::newRow("the kit and the records") << "kit" << true;
        QTest::newRow("buffers of saved and closed tabs") << "saved" << true;
        QTest::newRow("an empty directory a minute old") << "empty, old" << true;
        QTest::newRow("an empty directory just made") << "empty, new" << false;
    }
    void nothingUnsavedIsRemovedQuietly()
    {
        QFETCH(QString, left);
        QFETCH(bool, removed);
        const DocumentsFolder docs;
        const QString a = docs.write("a.pas", "saved a");
        MainWindowFixture app;
        QString dir;
        if (left == "kit") {
            dir = made(leaveWorkDirectory(app.folder.path(), {{0, QString(), dos852, false}}, {}));
            QVERIFY(QFile::copy(app.folder.filePath("fpc"), dir + "/fpc"));
            writeFileBytes(dir + "/fpc.cfg", compilerConfigText(app.folder.path()));
        } else if (left == "saved") {
            dir = made(leaveWorkDirectory(app.folder.path(), {{0, a, dos852, false}, {1, QString(), dos852, false}},
                                          {{0, "before the save"}, {1, "parked"}, {2, "a closed tab's"}}));
        } else {
            dir = made(leaveWorkDirectory(app.folder.path(), {}, {}, false));
            QVERIFY(QFile::remove(dir + "/owner"));
            if (left.endsWith("old")) {
                const timeval times[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
                QVERIFY(::utimes(QFile::encodeName(dir).constData(), times) == 0);
            }
        }
        MainWindow &w = app.start();
        QCOMPARE(app.prompts.takeAsked(), QStringList());
        QCOMPARE(QFileInfo::exists(dir), !removed);
        QCOMPARE(w.tabs()->count(), 1);
        QCOMPARE(w.outputPane()->text(), QString());
    }

    // A directory of an older instance, without a tab record: its buffers come back untitled.
    void orphansWithoutATabRecord_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void orphansWithoutATabRecord()
    {
        QFETCH(bool, restore);
        MainWindowFixture app;
        const QString folder = app.folder.path();
        // Positions with a gap, a UTF-8 buffer, and a second directory.
        const QString first = made(leaveWorkDirectory(folder, {}, {{0, "a\r\nb"}, {2, "c"}}, false));
        const QString second = made(leaveWorkDirectory(folder, {}, {{0, "\xC5\x82\xE2\x80\x9E"}}, false));
        app.prompts.answerQuestion(restore ? Answer::Yes : Answer::No);
        MainWindow &w = app.start();
        QCOMPARE(app.prompts.takeAsked(), QStringList{recoveryQuestion()});
        QVERIFY(!QFileInfo::exists(first));
        QVERIFY(!QFileInfo::exists(second));
        if (!restore) {
            QCOMPARE(w.tabs()->count(), 1);
            return;
        }
        const QList<QByteArray> texts = tabTexts(w);
        const QSet<QByteArray> recovered(texts.begin() + 1, texts.end());
        QCOMPARE(recovered, (QSet<QByteArray>{"a\r\nb", "c", "\xB3\x84"}));
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(w.tabs()->caption(i), untitledCaption());
            QVERIFY(w.documents().tabFileNames(i).isEmpty());
            QVERIFY(w.documents().isTabModified(i));
        }
        // A recovered tab asks before it is closed, as any changed tab does.
        app.prompts.answerQuestion(Answer::No);
        w.closeActiveTab();
        QCOMPARE(w.tabs()->count(), 3);
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // A parked frame of code page 852 comes back whole, and the recovered tab stays changed when
    // an edit is undone: its undo history holds no saved text.
    void recoveredFramesStayAndTheTabStaysChanged()
    {
        const DocumentsFolder docs;
        const QString path = docs.write("menu.pas", "x");
        const QByteArray frame = "writeln('\xC9\xCD\xCD\xBB');\r\nwriteln('\xC8\xCD\xCD\xBC');";
        MainWindowFixture app;
        made(leaveWorkDirectory(app.folder.path(), {{0, path, dos852, true}}, {{0, frame}}));
        app.prompts.answerQuestion(Answer::Yes);
        MainWindow &w = app.start();
        switchTab(w, 1, TabSwitch::Click);
        QCOMPARE(w.editor()->widget()->text(), QStringLiteral("writeln('╔══╗');\nwriteln('╚══╝');"));
        QVERIFY(w.documents().isTabModified(1));
        typeAtEnd(w, QStringLiteral("!"));
        w.editor()->executeEditorCommand(EditorCommand::ecUndo);
        QCoreApplication::processEvents();
        QVERIFY(w.documents().isTabModified(1));
        QCOMPARE(changedMarks(w).at(1), true);
        w.menu().saveAction->trigger();
        QCOMPARE(readFileBytes(path), frame);
        QVERIFY(!w.documents().isTabModified(1));
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // The command line's notes are still seen once the recovered tabs have opened after them.
    void commandLineNotesSurviveRecovery()
    {
        const DocumentsFolder docs;
        // "zażółć" in code page 1250, as a Windows editor writes it.
        const QString windows = docs.write("windows.pas", "{ za\xBF\xF3\xB3\xE6 }");
        MainWindowFixture app;
        made(leaveWorkDirectory(app.folder.path(), {{0, QString(), dos852, true}}, {{0, "parked"}}));
        app.prompts.answerQuestion(Answer::Yes);
        MainWindow &w = app.start({windows});
        QCOMPARE(w.tabs()->count(), 2);
        QCOMPARE(w.outputPane()->text(), windows1250Note(windows));
    }

    // What does not fit in the strip stays for a later start, and only that.
    void fullStripKeepsWhatWasNotTaken()
    {
        MainWindowFixture app;
        const auto session = [](char name) {
            QList<TabRecordEntry> tabs;
            QMap<int, QByteArray> buffers;
            for (int i = 0; i < 30; ++i) {
                tabs.append({i, QString(), dos852, true});
                buffers.insert(i, name + QByteArray::number(i));
            }
            return std::pair{tabs, buffers};
        };
        const auto [firstTabs, firstBuffers] = session('a');
        const auto [secondTabs, secondBuffers] = session('b');
        const QString first = made(leaveWorkDirectory(app.folder.path(), firstTabs, firstBuffers));
        const QString second = made(leaveWorkDirectory(app.folder.path(), secondTabs, secondBuffers));
        // The first is the older one.
        const timeval older[2] = {{::time(nullptr) - 100, 0}, {::time(nullptr) - 100, 0}};
        QVERIFY(::utimes(QFile::encodeName(first).constData(), older) == 0);
        app.prompts.answerQuestion(Answer::Yes);
        MainWindow &w = app.start();
        QCOMPARE(w.tabs()->count(), 50);
        QVERIFY(!QFileInfo::exists(first));
        QCOMPARE(tabText(w, 30), QByteArray("a29"));
        QCOMPARE(w.editor()->editorText(), QByteArray("b18"));
        QCOMPARE(tabRecordOf(second).size(), 11);
        QCOMPARE(tabRecordOf(second).first().position, 19);
        QCOMPARE(QDir(second).entryList({"*.pas"}).size(), 11);
        app.destroy();

        app.prompts.answerQuestion(Answer::Yes);
        MainWindow &again = app.start();
        QCOMPARE(again.tabs()->count(), 12);
        QCOMPARE(tabText(again, 1), QByteArray("b19"));
        QCOMPARE(again.editor()->editorText(), QByteArray("b29"));
        QVERIFY(!QFileInfo::exists(second));
    }

    // The record follows every change of the tabs; a tab saved since it was parked is not offered.
    void tabRecordFollowsTheTabs()
    {
        const DocumentsFolder docs;
        const QString a = docs.write("a.pas", "program a;"), b = docs.write("b.pas", "b \xC5\x82");
        MainWindowFixture app;
        MainWindow &w = app.start({a, b});
        const QString work = w.work().path();
        const DiskFormat bFormat = w.documents().tabs[1].format;
        QCOMPARE(tabRecordOf(work), (QList<TabRecordEntry>{{0, a, dos852, false}, {1, b, bFormat, false}}));
        typeAtEnd(w, "!");
        QCOMPARE(tabRecordOf(work).at(1).changed, true);
        w.menu().newAction->trigger();
        typeInto(w, "new");
        switchTab(w, 1, TabSwitch::Click);
        QCOMPARE(tabRecordOf(work), (QList<TabRecordEntry>{{0, a, dos852, false}, {1, b, bFormat, true},
                                                           {2, QString(), dos852, true}}));
        w.menu().saveAction->trigger();
        QVERIFY(!QFileInfo::exists(w.work().bufferPath(1)));
        switchTab(w, 0, TabSwitch::Click);
        w.menu().contextMenuClose->trigger();
        QCOMPARE(tabRecordOf(work), (QList<TabRecordEntry>{{0, b, bFormat, false}, {1, QString(), dos852, true}}));
        QCOMPARE(QDir(work).entryList({"*.pas"}), (QStringList{"0.pas", "1.pas"}));

        crash(app);
        app.prompts.answerQuestion(Answer::Yes);
        MainWindow &again = app.start();
        QCOMPARE(captions(again), (QStringList{untitledCaption(), "b.pas", untitledCaption()}));
        QCOMPARE(modifiedFlags(again), (QList<bool>{false, false, true}));
        QCOMPARE(again.editor()->editorText(), QByteArray("new"));
        QCOMPARE(tabTexts(again), (QList<QByteArray>{"", "b \xB3!", "new"}));
    }

    // A tab that is typed into goes on disk about 2 seconds after the first change, also while the
    // typing goes on without a pause.
    void parkedSoonAfterAChange()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        auto *afterChange = w.findChild<QTimer *>("parkAfterChangeTimer");
        QVERIFY(afterChange);
        QCOMPARE(afterChange->interval(), ParkTimer::afterChangeMs);
        QVERIFY(afterChange->isSingleShot());
        QVERIFY(!afterChange->isActive());
        afterChange->setInterval(200);
        QElapsedTimer typing;
        typing.start();
        QByteArray typed;
        while (typing.elapsed() < 1000 && !QFileInfo::exists(bufferPath(w, 0))) {
            typeInto(w, "x");
            typed += 'x';
            QTest::qWait(20);
        }
        QVERIFY2(QFileInfo::exists(bufferPath(w, 0)), "typing without a pause was never parked");
        QVERIFY(typing.elapsed() < 600);
        QTRY_COMPARE(readFileBytes(bufferPath(w, 0)), typed);
        QVERIFY(w.editor()->widget()->isUndoAvailable());
        QVERIFY(w.documents().isTabModified(0));
    }

    // The half-minute park leaves the editor as the user left it.
    void activeTabIsParkedWhileChanged()
    {
        const DocumentsFolder docs;
        const QString path = docs.write("a.pas", "begin\r\nend.");
        MainWindowFixture app;
        MainWindow &w = app.start({path});
        auto *timer = w.findChild<QTimer *>("parkTimer");
        QVERIFY(timer);
        QCOMPARE(timer->interval(), ParkTimer::intervalMs);
        timer->setInterval(5);
        QTest::qWait(50);
        QVERIFY2(!QFileInfo::exists(bufferPath(w, 0)), "an unchanged tab is not parked");

        w.editor()->setCaretLine(1);
        w.editor()->setCaretColumn(6);
        typeInto(w, QStringLiteral(" ż"));
        QTRY_COMPARE(readFileBytes(bufferPath(w, 0)), QByteArray("begin \xBE\r\nend."));
        QCOMPARE(w.editor()->widget()->text(), QStringLiteral("begin ż\nend."));
        QCOMPARE(w.editor()->caretLine(), 1);
        QCOMPARE(w.editor()->caretColumn(), 8);
        QVERIFY(w.editor()->widget()->isUndoAvailable());
        QVERIFY(w.documents().isTabModified(0));
    }

    // Typed text is parked while a dialog waits for its answer (a dialog's own event loop) and
    // while the compiler runs (here blocked on an include file that is a FIFO nobody writes).
    void parksWhateverRuns_data()
    {
        QTest::addColumn<QString>("timer");
        QTest::addColumn<bool>("compiling");
        QTest::newRow("every 30 seconds, a dialog open") << "parkTimer" << false;
        QTest::newRow("after a change, a dialog open") << "parkAfterChangeTimer" << false;
        QTest::newRow("every 30 seconds, a compile running") << "parkTimer" << true;
        QTest::newRow("after a change, a compile running") << "parkAfterChangeTimer" << true;
    }
    void parksWhateverRuns()
    {
        QFETCH(QString, timer);
        QFETCH(bool, compiling);
        const DocumentsFolder docs;
        const QString path = docs.write("a.pas", "{$I stale.inc}\r\nbegin\r\nend.");
        QCOMPARE(::mkfifo(QFile::encodeName(docs.path("stale.inc")).constData(), 0600), 0);
        MainWindowFixture app;
        MainWindow &w = app.start({path});
        w.findChild<QTimer *>(timer)->setInterval(1);
        w.editor()->setCaretLine(3);
        w.editor()->setCaretColumn(4);
        if (compiling) {
            QTest::keyClick(w.editor()->widget(), Qt::Key_F9);
            QVERIFY(HandlerQueue::isBusy());
            // Taken by the editor while the compiler waits.
            typeInto(w, QStringLiteral("x"));
            QTRY_COMPARE(readFileBytes(bufferPath(w, 0)), QByteArray("{$I stale.inc}\r\nbegin\r\nendx."));
            QVERIFY(HandlerQueue::isBusy());
            w.menu().stopAction->trigger();
            QTRY_VERIFY(!HandlerQueue::isWaiting());
            return;
        }
        typeInto(w, QStringLiteral("x"));
        QByteArray parked;
        QTimer::singleShot(0, &w, [&] {
            QDialog dialog(&w);
            QTimer::singleShot(0, &dialog, [&] {
                QVERIFY(QApplication::activeModalWidget());
                if (QTest::qWaitFor([&] { return QFileInfo::exists(bufferPath(w, 0)); }, 5000))
                    parked = readFileBytes(bufferPath(w, 0));
                dialog.reject();
            });
            dialog.exec();
        });
        QTRY_COMPARE(parked, QByteArray("{$I stale.inc}\r\nbegin\r\nendx."));
    }

    // An orphan that cannot be removed is said once and not offered again.
    void orphanThatCannotBeRemoved()
    {
        if (::geteuid() != 0)
            QSKIP("the immutable attribute needs root");
        MainWindowFixture app;
        const QString dir = made(leaveOneParkedTab(app.folder.path()));
        writeFileBytes(dir + "/stuck", "x");
        if (!setImmutable(dir + "/stuck", true))
            QSKIP("the temporary folder's file system has no immutable attribute");
        app.prompts.answerQuestion(Answer::Yes);
        MainWindow &w = app.start();
        QCOMPARE(app.prompts.takeAsked(), QStringList{recoveryQuestion()});
        QCOMPARE(w.tabs()->count(), 2);
        QCOMPARE(w.outputPane()->text(), QStringLiteral("Nie można usunąć katalogu %1 z poprzedniej sesji: zostaje jako "
                                                "%1-nieusuniety i nie będzie już proponowany.")
                                     .arg(dir));
        QVERIFY(QFileInfo::exists(dir + "-nieusuniety/stuck"));
        app.destroy();

        MainWindow &again = app.start();
        QCOMPARE(app.prompts.takeAsked(), QStringList());
        QCOMPARE(again.outputPane()->text(), QString());
    }

    // kill -9 a few seconds after typing: the text and the tabs' names come back.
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
            program.type("typed ");
            QTest::qWait(ParkTimer::afterChangeMs + 1000);
            program.signal(SIGKILL);
            QVERIFY(program.waitForEnd());
        }
        QCOMPARE(workDirectoriesOf(app.folder.path()).size(), 1);
        app.prompts.answerQuestion(Answer::Yes);
        MainWindow &w = app.start();
        QCOMPARE(captions(w), (QStringList{untitledCaption(), "a.pas", "b.pas"}));
        QCOMPARE(tabTexts(w), (QList<QByteArray>{"", "text of a \x84\xB3\x94", "typed text of b"}));
        QCOMPARE(modifiedFlags(w), (QList<bool>{false, false, true}));
        QCOMPARE(workDirectoriesOf(app.folder.path()), QStringList{w.work().path()});
    }

    // An instance in another PID namespace that shares the temporary folder is alive to every
    // other: its directory is never offered nor touched, and it goes on working.
    void instanceInAnotherPidNamespaceIsLeftAlone()
    {
        const DocumentsFolder docs;
        const QString a = docs.write("a.pas", "text of a");
        MainWindowFixture app;
        VirtualDisplay display;
        RealProgram program(app.folder, display.name(), {a}, {"unshare", "--pid", "--fork", "--mount-proc", "--kill-child"});
        if (!program.shown())
            QSKIP("unshare --pid cannot run the program here");
        program.type("typed ");
        QTest::qWait(ParkTimer::afterChangeMs + 1000);
        const QStringList dirs = workDirectoriesOf(app.folder.path());
        QCOMPARE(dirs.size(), 1);
        QCOMPARE(readFileBytes(dirs[0] + "/owner").split(' ').value(1), QByteArray("1"));
        const QByteArray parked = readFileBytes(dirs[0] + "/0.pas");
        QCOMPARE(parked, QByteArray("typed text of a"));

        // The same program folder, started beside it.
        app.start();
        QCOMPARE(app.prompts.takeAsked(), QStringList());
        app.destroy();
        QCOMPARE(readFileBytes(dirs[0] + "/0.pas"), parked);
        QVERIFY(QFileInfo::exists(dirs[0] + "/fpc"));

        // Still its own: a new tab parks the first.
        program.key("ctrl+n");
        QTRY_COMPARE(tabRecordOf(dirs[0]).size(), 2);
        program.signal(SIGKILL);
        QVERIFY(program.waitForEnd());
        QTRY_COMPARE(Platform::DirectoryLock(dirs[0]).state(), Platform::DirectoryLock::State::Taken);
        app.prompts.answerQuestion(Answer::Yes);
        MainWindow &after = app.start();
        QCOMPARE(captions(after), (QStringList{untitledCaption(), "a.pas"}));
        QCOMPARE(tabText(after, 1), QByteArray("typed text of a"));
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
            if (typed) {
                program.type("xyz");
                // Typed keys arrive asynchronously: wait until the program is idle again.
                QTest::qWait(300);
            }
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
        MainWindow &w = app.start();
        QCOMPARE(captions(w), (QStringList{untitledCaption(), "a.pas"}));
        QCOMPARE(tabTexts(w), (QList<QByteArray>{"", "xyzabc"}));
    }

private:
    // Hands the path through, so that a call can be wrapped around the one that makes the
    // directory, and remembers it for cleanup even if a later check fails.
    QString made(const QString &dir)
    {
        m_made << dir;
        return dir;
    }

    QStringList m_made;
};

// These tests open real windows, so a full application object and a display are needed.
QTEST_MAIN(TestSessionRecovery)
#include "tst_sessionrecovery.moc"
