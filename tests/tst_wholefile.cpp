// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file writes: a save keeps the file itself (owner, group, mode, hard links), a full disk
// leaves the old text, and the temporary copies carry a name a person recognises.
#include "platform/WholeFile.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <tuple>

namespace {

const QByteArray oldText = "program old;\r\nbegin\r\nend.";
const QByteArray newText = "program nowy;\r\nbegin\r\n  writeln('nowy')\r\nend.";

struct stat statusOf(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        qFatal("cannot stat %s", qPrintable(path));
    return status;
}

QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

// File system work under another user's identity in this thread, without root's privileges over
// files, as that user's own save would run.
class FileSystemIdentity {
public:
    FileSystemIdentity(uid_t uid, gid_t gid)
    {
        setfsgid(gid);
        setfsuid(uid);
    }
    ~FileSystemIdentity()
    {
        setfsuid(0);
        setfsgid(0);
    }
    FileSystemIdentity(const FileSystemIdentity &) = delete;
    FileSystemIdentity &operator=(const FileSystemIdentity &) = delete;
};

// A file system of its own, a few pages large, so that a disk fills up for root too: a tmpfs
// mounted in a mount namespace of this process, gone when the process ends.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const char *size)
    {
        static const int privateMounts = [] {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return errno;
            return 0;
        }();
        m_failure = privateMounts;
        const QByteArray options = QByteArray("size=") + size;
        if (m_failure == 0 && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) != 0)
            m_failure = errno;
    }
    ~SmallFileSystem()
    {
        if (m_failure == 0)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    // Empty when it is mounted, else why not.
    QString failure() const { return m_failure == 0 ? QString() : QString::fromLocal8Bit(std::strerror(m_failure)); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    int m_failure = 0;
};

} // namespace

class TestWholeFile : public QObject {
    Q_OBJECT
private slots:
    // saverUid -1: this process, as root. Where the saver cannot give the file's owner or group to
    // a new file, or the folder takes no new file, the file is written in place.
    void saveKeepsOwnerGroupAndMode_data()
    {
        QTest::addColumn<uint>("uid");
        QTest::addColumn<uint>("gid");
        QTest::addColumn<uint>("mode");
        QTest::addColumn<int>("saverUid");
        QTest::addColumn<uint>("folderMode");
        // 0777: any user may write in the folder, as in a shared group folder.
        QTest::newRow("root saves a file of another user") << 1000u << 1000u << 0640u << -1 << 0777u;
        QTest::newRow("root saves a file of nobody") << 65534u << 65534u << 0604u << -1 << 0777u;
        QTest::newRow("the saver is not in the file's group") << 65534u << 4242u << 0660u << 65534 << 0777u;
        QTest::newRow("the file belongs to another user") << 1000u << 4242u << 0666u << 65534 << 0777u;
        QTest::newRow("the folder takes no new file") << 65534u << 65534u << 0644u << 65534 << 0755u;
    }
    void saveKeepsOwnerGroupAndMode()
    {
        QFETCH(uint, uid);
        QFETCH(uint, gid);
        QFETCH(uint, mode);
        QFETCH(int, saverUid);
        QFETCH(uint, folderMode);
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        const QTemporaryDir folder;
        QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), folderMode), 0);
        const QString path = folder.filePath("zad1.pas");
        writeFileBytes(path, oldText);
        QCOMPARE(::chown(QFile::encodeName(path).constData(), uid, gid), 0);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);

        QString reason;
        if (saverUid < 0) {
            reason = writeWholeFile(path, newText);
        } else {
            const FileSystemIdentity saver{uid_t(saverUid), gid_t(saverUid)};
            reason = writeWholeFile(path, newText);
        }
        QCOMPARE(reason, QString());
        QCOMPARE(readFileBytes(path), newText);
        const struct stat saved = statusOf(path);
        QCOMPARE(uint(saved.st_uid), uid);
        QCOMPARE(uint(saved.st_gid), gid);
        QCOMPARE(uint(saved.st_mode & 07777), mode);
        QCOMPARE(entries(folder.path()), QStringList{"zad1.pas"});
    }

    // Every name of the file shows the new text; it stays one file with its mode.
    void hardLinksKeepTheNewText()
    {
        const QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir("kopie"));
        const QString path = folder.filePath("zad1.pas");
        const QString link = folder.filePath("kopie/zad1.pas");
        writeFileBytes(path, oldText);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);

        QCOMPARE(writeWholeFile(path, newText), QString());
        QCOMPARE(readFileBytes(path), newText);
        QCOMPARE(readFileBytes(link), newText);
        const struct stat saved = statusOf(path);
        QCOMPARE(saved.st_nlink, nlink_t(2));
        QCOMPARE(saved.st_ino, statusOf(link).st_ino);
        QCOMPARE(uint(saved.st_mode & 07777), 0640u);
        // A shorter text leaves nothing of the longer one behind.
        QCOMPARE(writeWholeFile(link, "end."), QString());
        QCOMPARE(readFileBytes(path), QByteArray("end."));
        QCOMPARE(entries(folder.path()), QStringList{"zad1.pas"});
    }

    // An access list that gives another user the right to write: kept, as the file is written in
    // place.
    void accessListIsKept()
    {
        const QTemporaryDir folder;
        const QString path = folder.filePath("wspolny.pas");
        writeFileBytes(path, oldText);
        // The kernel's form: a version, then (tag, permissions, id) for the owner, user 1000,
        // the owning group, the mask and the others, in that order.
        QByteArray list;
        const auto add = [&list](quint32 value, int size) {
            for (int i = 0; i < size; ++i)
                list += char((value >> (8 * i)) & 0xFF);
        };
        add(2, 4);
        for (const auto &[tag, permissions, id] : {std::tuple{0x01u, 6u, ~0u}, {0x02u, 6u, 1000u}, {0x04u, 4u, ~0u},
                                                 {0x10u, 6u, ~0u}, {0x20u, 0u, ~0u}}) {
            add(tag, 2);
            add(permissions, 2);
            add(id, 4);
        }
        const QByteArray name = QFile::encodeName(path);
        if (::setxattr(name.constData(), "system.posix_acl_access", list.constData(), size_t(list.size()), 0) != 0)
            QSKIP(qPrintable(QStringLiteral("no access lists here: ") + QString::fromLocal8Bit(std::strerror(errno))));

        QCOMPARE(writeWholeFile(path, newText), QString());
        QCOMPARE(readFileBytes(path), newText);
        QByteArray kept(256, '\0');
        const ssize_t size = ::getxattr(name.constData(), "system.posix_acl_access", kept.data(), size_t(kept.size()));
        QCOMPARE(kept.left(qMax<ssize_t>(size, 0)), list);
        QCOMPARE(entries(folder.path()), QStringList{"wspolny.pas"});
    }

    // The old text stays under every name of the file, and no copy is left: through a file size
    // limit (the new copy cannot be written) and on a small file system (with two hard links the
    // copy fits, but not the room that writing the file in place needs on top of it).
    void fullDiskLeavesTheOldText_data()
    {
        QTest::addColumn<bool>("twoLinks");
        QTest::addColumn<bool>("smallFileSystem");
        QTest::addColumn<int>("oldSize");
        QTest::addColumn<int>("newSize");
        QTest::addColumn<QString>("reason");
        QTest::newRow("renamed, file size limit") << false << false << 100 << 256 * 1024 << "File too large";
        QTest::newRow("in place, file size limit") << true << false << 100 << 256 * 1024 << "File too large";
        QTest::newRow("renamed, small file system") << false << true << 4096 << 80 * 1024 << "No space left on device";
        QTest::newRow("in place, small file system") << true << true << 4096 << 40 * 1024 << "No space left on device";
    }
    void fullDiskLeavesTheOldText()
    {
        QFETCH(bool, twoLinks);
        QFETCH(bool, smallFileSystem);
        QFETCH(int, oldSize);
        QFETCH(int, newSize);
        QFETCH(QString, reason);
        const QTemporaryDir plainFolder;
        // 64 KiB: 16 pages.
        std::unique_ptr<SmallFileSystem> small;
        if (smallFileSystem) {
            small = std::make_unique<SmallFileSystem>("64k");
            if (!small->failure().isEmpty())
                QSKIP(qPrintable("a small file system cannot be mounted here: " + small->failure()));
        }
        const QString folder = small ? small->path() : plainFolder.path();
        const QString path = folder + "/zad1.pas";
        const QString link = folder + "/kopia.pas";
        const QByteArray old(oldSize, 'o');
        writeFileBytes(path, old);
        if (twoLinks)
            QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
        const QStringList before = entries(folder);

        QString failure;
        {
            const std::unique_ptr<FileSizeLimit> limit = small ? nullptr : std::make_unique<FileSizeLimit>(64 * 1024);
            failure = writeWholeFile(path, QByteArray(newSize, 'n'));
        }
        QCOMPARE(failure, reason);
        QCOMPARE(readFileBytes(path), old);
        if (twoLinks)
            QCOMPARE(readFileBytes(link), old);
        QCOMPARE(entries(folder), before);
        // A text that fits is saved on the same disk.
        QCOMPARE(writeWholeFile(path, newText), QString());
        QCOMPARE(readFileBytes(twoLinks ? link : path), newText);
    }

    // A hidden name with the program's name in it, beside the file, for a new file, an existing
    // one and one written in place.
    void temporaryCopyIsNamedAfterTheFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("new file") << "new";
        QTest::newRow("existing file") << "existing";
        QTest::newRow("file with two links") << "two links";
    }
    void temporaryCopyIsNamedAfterTheFile()
    {
        QFETCH(QString, kind);
        const QTemporaryDir folder;
        const QString path = folder.filePath("p852.pas");
        if (kind != "new")
            writeFileBytes(path, oldText);
        if (kind == "two links")
            QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder.filePath("b.pas")).constData()), 0);
        CreatedNames created(folder.path());
        QCOMPARE(writeWholeFile(path, newText), QString());
        const QStringList names = created.take();
        QCOMPARE(names.size(), 1);
        QVERIFY2(QRegularExpression("^\\.p852\\.pas\\.vornik-[A-Za-z0-9]{6}$").match(names[0]).hasMatch(), qPrintable(names[0]));
        QVERIFY(!QFileInfo::exists(folder.filePath(names[0])));
        QCOMPARE(readFileBytes(path), newText);
    }

    // What a save killed before its rename left of the same file is removed at the next save;
    // a copy that a running save holds, and every other file, stay.
    void leftoversOfKilledSavesAreRemoved()
    {
        const QTemporaryDir folder;
        const QString path = folder.filePath("p852.pas");
        writeFileBytes(path, oldText);
        const QStringList removed = {".p852.pas.vornik-gMSwxY", ".p852.pas.vornik-000000"};
        const QStringList kept = {".p852.pas.vornik-Running", ".p852.pas.vornik-abc", ".p853.pas.vornik-gMSwxY",
                                  "p852.pas.gMSwxY"};
        for (const QString &name : removed + kept)
            writeFileBytes(folder.filePath(name), newText);
        // A save in progress in another instance holds its copy locked.
        QFile running(folder.filePath(".p852.pas.vornik-runnin"));
        writeFileBytes(running.fileName(), newText);
        QVERIFY(running.open(QIODevice::ReadOnly));
        QCOMPARE(::flock(running.handle(), LOCK_EX | LOCK_NB), 0);

        QCOMPARE(writeWholeFile(path, newText), QString());
        QStringList expected = kept + QStringList{"p852.pas", ".p852.pas.vornik-runnin"};
        expected.sort();
        QCOMPARE(entries(folder.path()), expected);
        running.close();
        QCOMPARE(writeWholeFile(path, newText), QString());
        QVERIFY(!QFileInfo::exists(running.fileName()));
    }
};

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
