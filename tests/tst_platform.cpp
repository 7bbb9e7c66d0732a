// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's input/output error texts, its file replacement and copy, private directories,
// temporary folders and directory locks.
#include "base/Error.h"
#include "platform/Platform.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <memory>
#include <optional>

// Runs the platform functions on real files in temporary folders made anew for each row, which
// remove themselves when the slot ends. The file slots look at the returned code and also at what
// is left on disk: the target, its neighbours and leftover files. The lock slots use a second
// process as the other holder.
class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    // A link's risk for a save, and the whole-file write refusing a chain that ends at nothing
    // (it would make a file where the link points) with the kernel's words.
    void linkRisk_data()
    {
        QTest::addColumn<QString>("standing");
        QTest::addColumn<Platform::LinkRisk>("risk");
        QTest::newRow("a file") << "file" << Platform::LinkRisk::None;
        // With no entry at the path a save simply makes a new file there, so this is no risk.
        QTest::newRow("nothing") << "nothing" << Platform::LinkRisk::None;
        QTest::newRow("a link to a file") << "link" << Platform::LinkRisk::None;
        QTest::newRow("a dangling link") << "dangling" << Platform::LinkRisk::Dangling;
        QTest::newRow("a link to a dangling link") << "chain" << Platform::LinkRisk::Dangling;
    }
    void linkRisk()
    {
        QFETCH(QString, standing);
        QFETCH(Platform::LinkRisk, risk);
        QTemporaryDir dir;
        // The document's path is what the functions get; target is where the links lead, and it
        // exists beforehand in the "link" row alone.
        const QString path = dir.filePath(QStringLiteral("doc.pas")), target = dir.filePath(QStringLiteral("target.pas"));
        if (standing == "file")
            writeFileBytes(path, "old");
        else if (standing == "link") {
            writeFileBytes(target, "old");
            QVERIFY(QFile::link(target, path));
        } else if (standing == "dangling")
            QVERIFY(QFile::link(target, path));
        else if (standing == "chain")
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("middle")), path)
                    && QFile::link(target, dir.filePath(QStringLiteral("middle"))));
        // Asked before the write, because a successful write changes what stands at the path.
        QCOMPARE(Platform::linkRisk(path), risk);
        const QString reason = Platform::replaceFileContent(path, "new");
        // An empty text means success. The dangling rows must be refused with a reason.
        QCOMPARE(reason, risk == Platform::LinkRisk::Dangling ? QStringLiteral("No such file or directory") : QString());
        // Target may exist just in the row that made it. For the dangling ones this shows that the
        // refused write created nothing at the far end of the chain.
        QCOMPARE(QFileInfo::exists(target), standing == "link");
        { const Platform::FileLock lock(path); }
        // Checked again after a lock on the same path was taken and dropped: locking must not
        // create the file behind a dangling link either.
        QCOMPARE(QFileInfo::exists(target), standing == "link");
    }

    void ioErrorText_data()
    {
        // Several codes share one text, as EACCES, EPERM and EROFS do.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("ENOENT") << ENOENT << "File not found";
        QTest::newRow("EACCES") << EACCES << "File access denied";
        QTest::newRow("EPERM") << EPERM << "File access denied";
        QTest::newRow("EROFS") << EROFS << "File access denied";
        QTest::newRow("EMFILE") << EMFILE << "Too many open files";
        QTest::newRow("ENFILE") << ENFILE << "Too many open files";
        QTest::newRow("ENOSPC") << ENOSPC << "Disk full";
        QTest::newRow("EDQUOT") << EDQUOT << "Disk full";
        QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "Invalid filename";
        // Codes without a text of their own show their number. 20 and 21 are the values of ENOTDIR
        // and EISDIR on Linux, so these rows hold for its numbering.
        QTest::newRow("ENOTDIR") << ENOTDIR << "I/O error 20";
        QTest::newRow("EISDIR") << EISDIR << "I/O error 21";
    }
    void ioErrorText()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(Platform::ioErrorText(code), text);
    }

    // The new text is a new file renamed over the old one: what stood there is replaced and
    // never written through, and the file is this user's alone.
    void replaceFileNeverWritesThrough_data()
    {
        QTest::addColumn<QString>("standing");
        QTest::newRow("a regular file") << "file";
        QTest::newRow("a symbolic link to a file outside") << "link";
        QTest::newRow("a dangling symbolic link") << "dangling";
        QTest::newRow("a second name of a file outside") << "hard link";
        QTest::newRow("nothing") << "nothing";
    }
    void replaceFileNeverWritesThrough()
    {
        QFETCH(QString, standing);
        // The replaced path lies in one folder and what the links lead to in the other, so any
        // change in the second is a write that went through.
        QTemporaryDir dir, outside;
        const QString path = dir.filePath(QStringLiteral("0.pas")), target = outside.filePath(QStringLiteral("doc.pas"));
        writeFileBytes(target, "the user's document");
        // The old file is longer than the new text, 1000 bytes against 8, so writing over it
        // without cutting it would leave a tail behind.
        if (standing == "file")
            writeFileBytes(path, QByteArray(1000, 'x'));
        else if (standing == "link")
            QVERIFY(QFile::link(target, path));
        else if (standing == "dangling")
            QVERIFY(QFile::link(outside.filePath(QStringLiteral("missing.pas")), path));
        else if (standing == "hard link")
            QVERIFY(Platform::createHardLink(target, path).isEmpty());
        // The first pass meets what the row set up; the second, with sync on, replaces the file
        // made by the first.
        for (const bool sync : {false, true}) {
            // The size 8 is given so that the NUL in the middle does not end the text. CR LF and
            // NUL must reach the disk unchanged.
            const QByteArray bytes = QByteArray("a\r\nb\0c\r\n", 8) + (sync ? "synced" : "");
            QCOMPARE(Platform::replaceFile(path, bytes, sync), 0);
            QCOMPARE(readFileBytes(path), bytes);
        }
        const QFileInfo written(path);
        // isFile() follows links, so a link to a file would pass it; the second check shows that
        // the link itself is gone.
        QVERIFY(written.isFile() && !written.isSymLink());
        // permissions() also reports what the current user may do, in bits of its own. The mask
        // keeps the nine bits for owner, group and others, so that the comparison sees the plain
        // mode.
        const QFile::Permissions modeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
            | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(written.permissions() & modeBits, QFile::ReadOwner | QFile::WriteOwner);
        // For the hard link this is the telling check: both names share one file, and a write in
        // place would have changed the outside document too.
        QCOMPARE(readFileBytes(target), QByteArray("the user's document"));
        QVERIFY(!QFileInfo::exists(outside.filePath(QStringLiteral("missing.pas"))));
        // Hidden entries are listed as well, so a temporary file left behind under a dotted name
        // would show.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("0.pas")});
    }

    // A failure leaves the old file whole and no temporary file behind.
    void replaceFileFailure_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<int>("code");
        QTest::newRow("directory in the way") << "folder" << EISDIR;
        QTest::newRow("path under a regular file") << "plain/out.cfg" << ENOTDIR;
        QTest::newRow("missing folder") << "missing/out.cfg" << ENOENT;
        // 300 characters are more than the 255 bytes that common Linux file systems allow for a
        // name.
        QTest::newRow("name too long") << QString(300, QLatin1Char('n')) << ENAMETOOLONG;
        // A full disk is imitated by a limit on file size, which is why the code is EFBIG and not
        // ENOSPC.
        QTest::newRow("disk full") << "plain" << EFBIG;
    }
    void replaceFileFailure()
    {
        QFETCH(QString, relative);
        QFETCH(int, code);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        writeFileBytes(dir.filePath(QStringLiteral("plain")), "old text");
        // Taken before the call and compared after it, hidden entries included, to catch leftover
        // temporary files.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        {
            // The limit is lower than the 6 bytes to be written, and the other rows get none. The
            // inner block ends it before the folder is looked at again.
            const auto full = code == EFBIG ? std::make_unique<FileSizeLimit>(4) : nullptr;
            QCOMPARE(Platform::replaceFile(dir.filePath(relative), "-Mtp\r\n", false), code);
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        // In the "disk full" row this is the very file to be replaced, so its old text must have
        // survived the failed write.
        QCOMPARE(readFileBytes(dir.filePath(QStringLiteral("plain"))), QByteArray("old text"));
        QCOMPARE(Platform::ioErrorText(EISDIR), QStringLiteral("I/O error 21"));
    }

    // A copy where a link cannot be made (another file system) is whole or not there at all.
    void linkOrCopyFile_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<int>("code");
        QTest::newRow("copied") << "big" << false << 0;
        QTest::newRow("disk full") << "big" << true << EFBIG;
        QTest::newRow("missing source") << "missing" << false << ENOENT;
        QTest::newRow("source is a folder") << "folder" << false << EISDIR;
    }
    void linkOrCopyFile()
    {
        QFETCH(QString, source);
        QFETCH(bool, fullDisk);
        QFETCH(int, code);
        QTemporaryDir dir;
        // /dev/shm is usually a file system of its own, in memory. A hard link cannot cross file
        // systems, so the function has to copy.
        QTemporaryDir other(QStringLiteral("/dev/shm/vornik-test-XXXXXX"));
        if (!other.isValid())
            QSKIP("no second file system in /dev/shm");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        // Three times the limit used for the full disk, so that the copy fails after a part could
        // have been written.
        const QByteArray bytes(300000, 'k');
        writeFileBytes(dir.filePath(QStringLiteral("big")), bytes);
        // The execute bit is set so that the check at the end can tell whether the copy took over
        // the mode along with the bytes.
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("big")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString target = other.filePath(QStringLiteral("copy"));
        {
            const auto full = fullDisk ? std::make_unique<FileSizeLimit>(100000) : nullptr;
            QCOMPARE(Platform::linkOrCopyFile(dir.filePath(source), target), code);
        }
        // After any failure nothing may stand at the target, not even the part copied before the
        // limit was met.
        QCOMPARE(QFileInfo::exists(target), code == 0);
        if (code == 0) {
            QCOMPARE(readFileBytes(target), bytes);
            QVERIFY(QFileInfo(target).isExecutable());
        }
    }

    void privateDirectoryIsMadeOnlyInAnAbsoluteFolder()
    {
        QTemporaryDir dir;
        // Starts at a value that is not success, so the 0 checked below must have been set by the
        // call.
        int code = -1;
        const QString made = Platform::createPrivateDirectory(dir.path(), QStringLiteral("vornik-"), code);
        QCOMPARE(code, 0);
        QVERIFY(Platform::isPrivateDirectory(made));
        QCOMPARE(QFileInfo(made).path(), dir.path());
        QVERIFY(QFileInfo(made).fileName().startsWith(QLatin1String("vornik-")));

        const QString current = QDir::currentPath();
        // Makes the relative path resolve inside the temporary folder, where a directory made by
        // mistake would show in the listing below.
        QVERIFY(QDir::setCurrent(dir.path()));
        QVERIFY(Platform::createPrivateDirectory(QStringLiteral("relative"), QStringLiteral("vornik-"), code).isEmpty());
        QVERIFY(QDir::setCurrent(current));
        // EINVAL shows that the path was refused for being relative. A folder that is merely
        // missing gives ENOENT, as the last call does.
        QCOMPARE(code, EINVAL);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QFileInfo(made).fileName()});
        QVERIFY(Platform::createPrivateDirectory(dir.filePath(QStringLiteral("missing")), QStringLiteral("v-"), code).isEmpty());
        QCOMPARE(code, ENOENT);
    }

    void temporaryFoldersInOrder_data()
    {
        QTest::addColumn<QByteArray>("tmpdir");
        QTest::addColumn<QStringList>("folders");
        // The folder from TMPDIR comes first and loses its trailing slash.
        QTest::newRow("TMPDIR first") << QByteArray("/var/tmp/x/") << QStringList{"/var/tmp/x", "/tmp", "/c/cache"};
        QTest::newRow("TMPDIR unset") << QByteArray() << QStringList{"/tmp", "/c/cache"};
        // Once the slash is dropped this equals the fixed /tmp entry, and the folder must be
        // listed once.
        QTest::newRow("TMPDIR is /tmp") << QByteArray("/tmp/") << QStringList{"/tmp", "/c/cache"};
    }
    void temporaryFoldersInOrder()
    {
        QFETCH(QByteArray, tmpdir);
        QFETCH(QStringList, folders);
        const EnvironmentOverride cache("XDG_CACHE_HOME", "/c/cache");
        // The optional tells a variable that was not set from one set to an empty value, so that
        // each can be put back as it was.
        const std::optional<QByteArray> old =
            qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
        // Set up before the variable is changed. A failing QCOMPARE returns from the slot at once,
        // and the guard still restores TMPDIR for the slots that follow.
        const auto restore = qScopeGuard([&old] { old ? qputenv("TMPDIR", *old) : qunsetenv("TMPDIR"); });
        tmpdir.isEmpty() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpdir);
        QCOMPARE(Platform::temporaryFolders(), folders);
    }

    // A directory's lock says whether any process still holds it, whichever PID namespace that
    // process runs in; one that cannot be checked says so.
    void directoryLock_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::newRow("this process") << "this process";
        QTest::newRow("another process") << "another process";
        QTest::newRow("a process in another PID namespace") << "other namespace";
    }
    void directoryLock()
    {
        QFETCH(QString, holder);
        QTemporaryDir dir;
        using State = Platform::DirectoryLock::State;
        // Empty unless this process is the holder; the checks below use that to choose how to let
        // go.
        std::optional<Platform::DirectoryLock> held;
        QProcess process;
        if (holder == "this process") {
            held.emplace(dir.path());
            QCOMPARE(held->state(), State::Taken);
        } else {
            // With -n flock gives up at once if the lock is taken. With -o it closes the lock's
            // descriptor in the command it starts, so flock alone holds the lock and killing it
            // frees the directory even while sleep runs on. "locked" is printed once the lock is
            // held.
            QStringList command = {QStringLiteral("flock"), QStringLiteral("-n"), QStringLiteral("-o"), dir.path(), QStringLiteral("sh"),
                                   QStringLiteral("-c"), QStringLiteral("echo locked; exec sleep 60")};
            // Puts flock into a new PID namespace. --kill-child makes it end when the unshare
            // process is killed, as that is the process the slot can reach.
            if (holder == "other namespace")
                command = QStringList{QStringLiteral("unshare"), QStringLiteral("--pid"), QStringLiteral("--fork"),
                                      QStringLiteral("--mount-proc"), QStringLiteral("--kill-child")} + command;
            // start() takes the arguments by reference, so it sees the list without the program's
            // name whichever argument is evaluated first.
            process.start(command.takeFirst(), command);
            // The first output means that the lock is held. Making a namespace may need rights
            // that the machine does not give, so that row is skipped, while the plain flock row
            // must work.
            if (!process.waitForReadyRead(10000)) {
                if (holder == "other namespace")
                    QSKIP("unshare --pid cannot run here");
                QFAIL("flock did not take the lock");
            }
        }
        // This holds for the "this process" row too: a second lock object counts as another holder
        // even within one process.
        QCOMPARE(Platform::DirectoryLock(dir.path()).state(), State::HeldElsewhere);
        if (held) {
            held->release();
        } else {
            process.kill();
            QVERIFY(process.waitForFinished());
        }
        // The holder in a namespace of its own ends a moment after the unshare that waited for it.
        QTRY_COMPARE(Platform::DirectoryLock(dir.path()).state(), State::Taken);
        // A named object keeps the lock to the end of the slot, unlike the temporaries above,
        // which let go at the end of their statement. The last check therefore finds it held.
        const Platform::DirectoryLock taken(dir.path());
        QCOMPARE(taken.state(), State::Taken);
        QCOMPARE(Platform::DirectoryLock(dir.path()).state(), State::HeldElsewhere);
    }

    void directoryLockThatCannotBeChecked()
    {
        QTemporaryDir dir;
        // The link leads to a directory that exists and could be locked, so Unknown below comes
        // from the link itself and not from a missing target.
        QVERIFY(QFile::link(dir.path(), dir.filePath(QStringLiteral("link"))));
        using State = Platform::DirectoryLock::State;
        // Unknown is a state apart from HeldElsewhere and Taken, so a caller can tell a failed
        // check from a real answer.
        QCOMPARE(Platform::DirectoryLock(dir.filePath(QStringLiteral("missing"))).state(), State::Unknown);
        QCOMPARE(Platform::DirectoryLock(dir.filePath(QStringLiteral("link"))).state(), State::Unknown);
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
