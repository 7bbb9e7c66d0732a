// SPDX-License-Identifier: GPL-3.0-or-later
// The work directory: its creation and lock, the temporary folders it may go in, the compiler
// copies, fpc.cfg, the records, writes that never follow a link, and the removal at exit.
#include "base/Error.h"
#include "platform/Platform.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/TestFiles.h"
#include "workdir/WorkDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Compares the device numbers of the two paths. If either stat fails the answer is false, so a
// caller that needs a second file system skips its test instead of running it on a folder that is
// not there.
bool onAnotherFileSystem(const QString &path, const QString &other)
{
    struct stat first {}, second {};
    return ::stat(QFile::encodeName(path).constData(), &first) == 0
           && ::stat(QFile::encodeName(other).constData(), &second) == 0 && first.st_dev != second.st_dev;
}

// A file that cannot be opened reads as empty bytes, just like an empty one, so a comparison with
// the expected text fails without a separate check for the file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held. A failure ends the whole test program through qFatal, because a
// test whose files were not laid out proves nothing.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Hidden and system entries are included so that dot files and broken links show up too. Sorting
// by name lets a listing taken before a step be compared directly with one taken after it.
QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

// Makes a folder current for one test and puts the old one back.
class CurrentFolderOverride {
public:
    // The old folder is noted in the initializer, before the body changes it. Declare this object
    // after the QTemporaryDir it enters: it is then destroyed first, and the process has left the
    // folder by the time that is deleted.
    explicit CurrentFolderOverride(const QString &path) : m_old(QDir::currentPath())
    {
        if (!QDir::setCurrent(path))
            qFatal("cannot enter %s", qPrintable(path));
    }
    ~CurrentFolderOverride() { QDir::setCurrent(m_old); }

private:
    QString m_old;
};

// While it lives, this process cannot enter the folder: its mode is taken away, or, for root, whom
// no mode stops, the process acts as nobody (the folder, a temporary folder of root's, is 0700).
class FolderOutOfReach {
public:
    explicit FolderOutOfReach(const QString &folder)
        : m_folder(folder)
    {
        // Only the effective ids change. The real user stays root, which is what lets the
        // destructor switch back.
        if (::geteuid() == 0) {
            const passwd *nobody = ::getpwnam("nobody");
            // The group has to change before the user: once the process acts as nobody it no
            // longer has the right to change its group.
            if (!nobody || ::setegid(nobody->pw_gid) != 0 || ::seteuid(nobody->pw_uid) != 0)
                qFatal("cannot act as nobody");
            m_asRoot = true;
        } else if (!QFile::setPermissions(folder, QFile::Permissions())) {
            qFatal("cannot take the folder's mode away");
        }
    }
    ~FolderOutOfReach()
    {
        if (m_asRoot) {
            // The reverse order of the constructor: the user comes first, since only root may set
            // the group back.
            if (::seteuid(0) != 0 || ::setegid(0) != 0)
                qFatal("cannot act as root again");
        } else {
            // The owner's rights are given back so that the folder can be read again and deleted
            // at the end of the test.
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    // A copy would undo the change a second time, perhaps while another object still relies on it.
    FolderOutOfReach(const FolderOutOfReach &) = delete;
    FolderOutOfReach &operator=(const FolderOutOfReach &) = delete;

private:
    QString m_folder;
    // Remembers which way the constructor took. The destructor cannot ask geteuid again, because
    // by then it answers with nobody's id.
    bool m_asRoot = false;
};

} // namespace

// Each test makes its own WorkDirectory and calls create() before anything that needs the
// directory; remove() or the destructor then deletes it. Steps that should fail run inside
// errorOf, which gives the error's text for comparison. Tests that change TMPDIR, the current
// folder or the user do so through objects that put the old state back when they go out of scope,
// even when a QVERIFY returns early.
class TestWorkDirectory : public QObject {
    Q_OBJECT
private slots:
    void configTextIsCrLfLinesUnquoted()
    {
        // The program folder is passed with its closing slash and the library folders are appended
        // directly to it. Its blanks stand in the -Fu lines without quotes, and each line, the
        // last included, ends in CR LF.
        QCOMPARE(compilerConfigText(QStringLiteral("/opt/Program Files/Vornik 1/")),
                 QByteArray("-Mtp\r\n"
                            "-Rintel\r\n"
                            "-Fu/opt/Program Files/Vornik 1/lib/rtl/\r\n"
                            "-Fu/opt/Program Files/Vornik 1/lib/graph/\r\n"
                            "-Favornikthreads,vornikturbo\r\n"
                            "-gl\r\n"
                            "-Ct\r\n"
                            "-Sc\r\n"
                            "-Fl" + QFile::encodeName(Platform::cRuntimeFolder()) + "/\r\n"));
        // The -Fl line is compared with the same function that produced it, so this checks
        // separately that the folder really holds the C start-up objects.
        QVERIFY(QFileInfo(Platform::cRuntimeFolder() + "/crtbegin.o").isFile());
    }

    void configFileIsWrittenWhole()
    {
        WorkDirectory work;
        work.create();
        // The long path goes first on purpose: if the second, shorter text were written over the
        // first without cutting the file, the tail of the old one would still be there.
        work.writeCompilerConfig(QStringLiteral("/a much longer program folder/with blanks/"));
        work.writeCompilerConfig(QStringLiteral("/x y/"));
        QCOMPARE(readAll(work.filePath(QStringLiteral("fpc.cfg"))),
                 QByteArray("-Mtp\r\n-Rintel\r\n-Fu/x y/lib/rtl/\r\n-Fu/x y/lib/graph/\r\n-Favornikthreads,vornikturbo\r\n-gl\r\n-Ct\r\n"
                            "-Sc\r\n-Fl" + QFile::encodeName(Platform::cRuntimeFolder()) + "/\r\n"));
    }

    void configFileFailureIsAnIoError()
    {
        WorkDirectory work;
        work.create();
        // A folder under the file's name blocks the write even for root, whom a read-only mode
        // would not stop.
        QVERIFY(QDir(work.path()).mkdir(QStringLiteral("fpc.cfg")));
        QCOMPARE(errorOf([&] { work.writeCompilerConfig(QStringLiteral("/p/")); }),
                 Platform::ioErrorText(EISDIR));
    }

    void createsAPrivateDirectory()
    {
        WorkDirectory work;
        QVERIFY(!work.exists());
        work.create();
        QVERIFY(work.exists());
        const QFileInfo info(work.path());
        QVERIFY(info.isDir());
        QCOMPARE(info.path(), QDir::tempPath());
        QVERIFY(info.fileName().startsWith(QLatin1String("vornik-")));
        // "vornik-" is 7 characters and the part that differs between directories is 6, which
        // makes 13.
        QCOMPARE(info.fileName().size(), 13);
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(info.permissions() & others, QFile::Permissions());
        QCOMPARE(work.filePath(QStringLiteral("0.pas")), work.path() + QLatin1String("/0.pas"));

        const QString first = work.path();
        // A second create() on the same object keeps the directory it already has, so paths handed
        // out earlier stay valid.
        work.create();
        QCOMPARE(work.path(), first);
    }

    void twoInstancesGetTwoDirectories()
    {
        WorkDirectory first;
        WorkDirectory second;
        first.create();
        second.create();
        QVERIFY(first.path() != second.path());
        writeFile(first.filePath(QStringLiteral("0.pas")), "first");
        // Removing one instance's directory must not touch the other's, although both lie side by
        // side in the same temporary folder.
        second.remove();
        QCOMPARE(readAll(first.filePath(QStringLiteral("0.pas"))), QByteArray("first"));
    }

    void copiesTheCompilerReplacingOlderCopies()
    {
        const TempProgramFolder program;
        WorkDirectory work;
        work.create();
        const QString driver = work.filePath(Platform::compilerDriverName());
        // A file already stands under the driver's name but not under the native compiler's, so
        // both replacing and creating are covered.
        writeFile(driver, "an older copy");
        work.copyCompilerDriver(program.path());
        work.copyNativeCompiler(program.path());
        for (const QString &name : {Platform::compilerDriverName(), Platform::nativeCompilerName()}) {
            const QFileInfo copy(work.filePath(name));
            QVERIFY2(copy.isFile() && !copy.isSymLink(), qPrintable(name));
            QVERIFY2(copy.isExecutable(), qPrintable(name));
            QCOMPARE(readAll(copy.filePath()), readAll(program.filePath(name)));
        }
    }

    // Start-up links the compiler in where it can and copies it where it cannot: either way the
    // work directory holds executable files with the compiler's bytes, and removing the work
    // directory leaves the program folder's compiler whole.
    void compilerInTheWorkDirectoryOnEitherFileSystem_data()
    {
        QTest::addColumn<QString>("temporaryFolder");
        // An empty folder means that TMPDIR is left as it is.
        QTest::newRow("the program folder's file system") << QString();
        QTest::newRow("another file system") << QStringLiteral("/dev/shm");
    }

    void compilerInTheWorkDirectoryOnEitherFileSystem()
    {
        QFETCH(QString, temporaryFolder);
        const TempProgramFolder program;
        struct stat programFolder {}, other {};
        if (!temporaryFolder.isEmpty()
            && (::stat(QFile::encodeName(temporaryFolder).constData(), &other) != 0
                || ::stat(QFile::encodeName(program.path()).constData(), &programFolder) != 0
                || other.st_dev == programFolder.st_dev))
            QSKIP("no second file system for the temporary folder");
        const QStringList names = {Platform::compilerDriverName(), Platform::nativeCompilerName()};
        QList<QByteArray> originals;
        // The bytes are read before anything is linked or copied. A hard link shares its contents
        // with the program folder's file, so a change made through the work directory would show
        // in both places, and only this earlier reading can reveal it.
        for (const QString &name : names)
            originals << readAll(program.filePath(name));

        // The override must be in place before create() looks for a temporary folder. Being
        // optional, it can be set inside the if and still last until the end of the test.
        std::optional<EnvironmentOverride> tmpdir;
        if (!temporaryFolder.isEmpty())
            tmpdir.emplace("TMPDIR", QFile::encodeName(temporaryFolder));
        WorkDirectory work;
        work.create();
        QVERIFY(work.path().startsWith(QDir::tempPath()));
        work.copyCompilerDriver(program.path());
        work.copyNativeCompiler(program.path());
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QFileInfo copy(work.filePath(names[i]));
            QVERIFY2(copy.isFile() && !copy.isSymLink() && copy.isExecutable(), qPrintable(names[i]));
            QVERIFY2(readAll(copy.filePath()) == originals[i], qPrintable(names[i]));
        }
        // Removal may take away the work directory's names for the compiler but must not empty or
        // alter the files behind them; the loop below compares the originals once more.
        work.remove();
        for (qsizetype i = 0; i < names.size(); ++i)
            QVERIFY2(readAll(program.filePath(names[i])) == originals[i], qPrintable(names[i]));
    }

    // A copy that cannot be made is an error, and leaves no copy: the driver would otherwise run
    // the first native compiler it finds on PATH.
    void compilerCopyThatFailsIsAnError_data()
    {
        // The fault column selects the preparation in the test below. In the error column
        // <program> and <work> stand for folders whose names are known only while the test runs.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("error");
        QTest::newRow("driver missing") << "driver missing" << "Cannot open file \"<program>fpc\". No such file or directory";
        QTest::newRow("native compiler is a folder")
            << "native compiler is a folder" << "Cannot open file \"<program>ppcx64\". Is a directory";
        QTest::newRow("disk full on another file system")
            << "disk full" << "Cannot create file \"<work>/ppcx64\". File too large";
        // The system's own reason, never "No such file or directory" for a file that is there.
        QTest::newRow("program folder out of reach")
            << "out of reach" << "Cannot open file \"<program>fpc\". Permission denied";
        QTest::newRow("program folder under a file")
            << "under a file" << "Cannot open file \"<program>fpc\". Not a directory";
        QTest::newRow("driver a link to itself")
            << "link loop" << "Cannot open file \"<program>fpc\". Too many levels of symbolic links";
    }
    void compilerCopyThatFailsIsAnError()
    {
        QFETCH(QString, fault);
        QFETCH(QString, error);
        const TempProgramFolder program;
        std::optional<EnvironmentOverride> tmpdir;
        if (fault == "driver missing")
            QVERIFY(QFile::remove(program.filePath(Platform::compilerDriverName())));
        if (fault == "native compiler is a folder") {
            QVERIFY(QFile::remove(program.filePath(Platform::nativeCompilerName())));
            QVERIFY(QDir().mkdir(program.filePath(Platform::nativeCompilerName())));
        }
        if (fault == "disk full") {
            // On the same file system the compiler could be linked in without writing its bytes,
            // and the size limit that plays the full disk would never be reached.
            if (!onAnotherFileSystem(program.path(), QStringLiteral("/dev/shm")))
                QSKIP("no second file system for the temporary folder");
            tmpdir.emplace("TMPDIR", "/dev/shm");
        }
        // The folder handed to the copy steps, normally the program folder. For "under a file" it
        // becomes "plain/" below a regular file, so opening "plain/fpc" fails with "Not a
        // directory".
        QString folder = program.path();
        if (fault == "under a file") {
            writeFile(program.filePath(QStringLiteral("plain")), "x");
            folder = program.filePath(QStringLiteral("plain/"));
        }
        if (fault == "link loop") {
            QVERIFY(QFile::remove(program.filePath(Platform::compilerDriverName())));
            // The link's target is its own path, so following it never reaches a file and the
            // system gives up with its error for too many links.
            QVERIFY(QFile::link(program.filePath(Platform::compilerDriverName()), program.filePath(Platform::compilerDriverName())));
        }
        WorkDirectory work;
        work.create();
        // This has to wait for create(), since the work directory's name does not exist before it.
        error.replace("<program>", folder).replace("<work>", work.path());
        // The size limit and the change of user live only inside this lambda. They end when it is
        // left, also by an error, so the checks below and the removal of the work directory run
        // under normal conditions.
        const auto copyBoth = [&] {
            // The driver fits, the native compiler does not.
            const auto full = fault == "disk full"
                ? std::make_unique<FileSizeLimit>(QFileInfo(program.filePath(Platform::compilerDriverName())).size())
                : nullptr;
            // Root passes every mode: the copy is made as another user then, who cannot enter the folder.
            const auto outOfReach = fault == "out of reach" ? std::make_unique<FolderOutOfReach>(program.path()) : nullptr;
            // The driver goes first, and an error there ends the lambda before the native compiler
            // is tried. That is why the faults that hit the whole folder name fpc in their
            // message, and why ppcx64 must be absent in every row.
            work.copyCompilerDriver(folder);
            work.copyNativeCompiler(folder);
        };
        QCOMPARE(errorOf(copyBoth), error);
        QVERIFY(!QFileInfo::exists(work.filePath(Platform::nativeCompilerName())));
        QVERIFY(!work.missingCompilerReason().isEmpty());
    }

    void missingCompilerIsNamed()
    {
        const TempProgramFolder program;
        WorkDirectory work;
        work.create();
        // The driver is looked for before the native compiler: with both missing fpc is named,
        // with only the second missing ppcx64, and with both in place the reason is empty.
        QCOMPARE(work.missingCompilerReason(), work.filePath("fpc") + ": No such file or directory");
        work.copyCompilerDriver(program.path());
        QCOMPARE(work.missingCompilerReason(), work.filePath("ppcx64") + ": No such file or directory");
        work.copyNativeCompiler(program.path());
        QCOMPARE(work.missingCompilerReason(), QString());
    }

    // Whatever someone planted in the directory is replaced, never written through.
    void writesReplacePlantedLinks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("planted");
        // Every file name is paired with both kinds of link, giving rows such as "fpc.cfg,
        // symbolic link".
        for (const char *name : {"fpc.cfg", "owner", "tabs", "0.pas"})
            for (const char *planted : {"symbolic link", "hard link"})
                QTest::addRow("%s, %s", name, planted) << QString(name) << QString(planted);
    }
    void writesReplacePlantedLinks()
    {
        QFETCH(QString, name);
        QFETCH(QString, planted);
        // A hard link works only within one file system. This folder and the work directory are
        // both made in the default temporary folder, so they share one.
        const QTemporaryDir outside;
        const QString target = outside.filePath(QStringLiteral("doc.pas"));
        writeFile(target, "the user's document");
        WorkDirectory work;
        work.create();
        if (planted == "symbolic link")
            QVERIFY(QFile::link(target, work.filePath(name)));
        else
            QVERIFY(Platform::createHardLink(target, work.filePath(name)).isEmpty());
        if (name == "fpc.cfg")
            work.writeCompilerConfig(QStringLiteral("/p/"));
        else if (name == "owner")
            work.writeOwnerRecord(QStringLiteral("/p/"));
        else if (name == "tabs")
            QCOMPARE(work.writeTabRecord({{0, QString(), DiskFormat{}, true}}), QString());
        else
            work.writeFile(name, "parked");
        // Three things together show a replacement: the document outside kept its text, the name
        // is no longer a symbolic link, and what is read under it is not the document. For a hard
        // link the second check says nothing, so the first and third decide.
        QCOMPARE(readAll(target), QByteArray("the user's document"));
        QVERIFY(!QFileInfo(work.filePath(name)).isSymLink());
        QVERIFY(readAll(work.filePath(name)) != "the user's document");
    }

    // The directory is locked from its creation on: no other start takes it for one left behind.
    void directoryIsLockedWhileItExists()
    {
        WorkDirectory work;
        work.create();
        // The lock is tried from this same process, and it still has to count as held elsewhere.
        QCOMPARE(Platform::DirectoryLock(work.path()).state(), Platform::DirectoryLock::State::HeldElsewhere);
        // The path is copied now because path() refuses once the directory has been removed.
        const QString path = work.path();
        work.remove();
        QVERIFY(!QFileInfo::exists(path));
    }

    // The first temporary folder that takes the directory holds it; the pane is told of the others.
    void temporaryFoldersAreTriedInTurn()
    {
        const QTemporaryDir current;
        writeFile(current.filePath(QStringLiteral("plain")), "a file, not a folder");
        const QString missing = current.filePath(QStringLiteral("missing")), plain = current.filePath(QStringLiteral("plain"));
        WorkDirectory work;
        // The folders are tried in the order given: "missing" does not exist, "plain" is a file,
        // and the third takes the directory. The notes below list the two failures in that order
        // and end with the folder in use.
        work.create({missing, plain, current.path()});
        QCOMPARE(work.parentFolder(), current.path());
        QCOMPARE(workDirectoryFolderNotes(work),
                 (QStringList{"Nie można utworzyć katalogu roboczego w " + missing + ": No such file or directory",
                              "Nie można utworzyć katalogu roboczego w " + plain + ": Not a directory",
                              "Katalog roboczy jest w " + current.path() + "."}));
        WorkDirectory first;
        // The first folder succeeds, so "missing" is not reported although it is in the list; with
        // no failure there is no note about the folder in use either.
        first.create({current.path(), missing});
        QCOMPARE(workDirectoryFolderNotes(first), QStringList());

        // Without TMPDIR's folder the next one is taken, and the documents still open.
        const EnvironmentOverride tmpdir("TMPDIR", QFile::encodeName(missing));
        // Called without a list, create() starts from the folder TMPDIR names. That one is
        // missing, so exactly one failure is recorded before /tmp takes the directory.
        WorkDirectory fallback;
        fallback.create();
        QCOMPARE(fallback.parentFolder(), QStringLiteral("/tmp"));
        QCOMPARE(fallback.failedFolders().size(), 1);
    }

    void removalDeletesEverythingInsideAndNothingOutside()
    {
        const QTemporaryDir outside;
        writeFile(outside.filePath(QStringLiteral("keep.txt")), "outside");
        QVERIFY(QDir(outside.path()).mkdir(QStringLiteral("sub")));
        writeFile(outside.filePath(QStringLiteral("sub/deep.txt")), "deep");

        WorkDirectory work;
        work.create();
        const QString root = work.path();
        writeFile(work.filePath(QStringLiteral(".hidden")), "h");
        writeFile(work.filePath(QStringLiteral("readonly.pas")), "r");
        // A read-only file can still be deleted, because that depends on the rights of the folder
        // holding it.
        QVERIFY(QFile::setPermissions(work.filePath(QStringLiteral("readonly.pas")), QFile::ReadOwner));
        QVERIFY(QDir(root).mkpath(QStringLiteral("nested/deeper")));
        writeFile(work.filePath(QStringLiteral("nested/deeper/.x")), "x");
        writeFile(work.filePath(QStringLiteral("nested/file")), "f");
        // Links must be deleted as links. A removal that descended through this one would empty
        // the outside folder, which the checks at the end would show as missing keep.txt and sub.
        QVERIFY(QFile::link(outside.path(), work.filePath(QStringLiteral("outside-folder"))));
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("keep.txt")), work.filePath(QStringLiteral("nested/outside-file"))));
        // The target does not exist, so a test for existence that follows links would overlook
        // this entry and leave the directory not empty.
        QVERIFY(QFile::link(QStringLiteral("/nonexistent/target"), work.filePath(QStringLiteral("broken"))));

        work.remove();
        QVERIFY(!work.exists());
        QVERIFY(!QFileInfo::exists(root));
        QCOMPARE(entriesOf(outside.path()), QStringList({QStringLiteral("keep.txt"), QStringLiteral("sub")}));
        QCOMPARE(readAll(outside.filePath(QStringLiteral("keep.txt"))), QByteArray("outside"));
        QCOMPARE(readAll(outside.filePath(QStringLiteral("sub/deep.txt"))), QByteArray("deep"));
    }

    void namesThatAreNotUtf8AreRemovedToo()
    {
        // A program run by the student may name files with any bytes.
        WorkDirectory work;
        work.create();
        const QByteArray root = QFile::encodeName(work.path());
        // Raw system calls with byte strings are used because these names are not valid UTF-8 and
        // might not survive conversion to QString and back. One lies inside a folder with such a
        // name, so descending into it is covered as well.
        QVERIFY(::mkdir(root + "/d\xFF", 0700) == 0);
        for (const QByteArray &name : {QByteArray("/caf\xE9.pas"), QByteArray("/d\xFF/\xFE")}) {
            const int fd = ::open(root + name, O_WRONLY | O_CREAT | O_EXCL, 0600);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        work.remove();
        QVERIFY(!QFileInfo::exists(QFile::decodeName(root)));
    }

    void destructionRemovesTheDirectory()
    {
        // Declared outside the block so that the path outlives the WorkDirectory and can be
        // checked after its destructor has run.
        QString root;
        {
            WorkDirectory work;
            work.create();
            root = work.path();
            writeFile(work.filePath(QStringLiteral("fpc.cfg")), "x");
        }
        QVERIFY(!QFileInfo::exists(root));
    }

    void withoutADirectoryEveryStepRefuses()
    {
        const QTemporaryDir current;
        // Should a step go on with an empty path, relative names would land in the current folder.
        // Entering an empty temporary one makes such a stray write visible, and the sentinel shows
        // whether a removal went astray.
        const CurrentFolderOverride enter(current.path());
        writeFile(QStringLiteral("sentinel"), "s");
        const TempProgramFolder program;

        WorkDirectory work;
        work.create();
        // The object had a directory and lost it, and from here on each step must refuse with the
        // same text.
        work.remove();
        const QString refusal = errorOf([&] { work.path(); });
        QVERIFY(refusal.contains(QLatin1String("work directory")));
        QCOMPARE(errorOf([&] { work.filePath(QStringLiteral("source.pas")); }), refusal);
        QCOMPARE(errorOf([&] { work.copyCompilerDriver(program.path()); }), refusal);
        QCOMPARE(errorOf([&] { work.copyNativeCompiler(program.path()); }), refusal);
        QCOMPARE(errorOf([&] { work.writeCompilerConfig(program.path()); }), refusal);
        // A second remove() has nothing to delete and must do nothing, without raising an error.
        work.remove();
        QCOMPARE(entriesOf(current.path()), QStringList(QStringLiteral("sentinel")));
    }

    void failedCreationWritesNowhereAndRemovesNothing_data()
    {
        QTest::addColumn<QString>("firstFolder");
        QTest::addColumn<QString>("text");
        // When every folder fails, the error of the first one is reported. For a missing folder
        // that text is "File not found", unlike the system's wording used in the notes.
        QTest::newRow("a regular file first") << "plain" << Platform::ioErrorText(ENOTDIR);
        QTest::newRow("a missing folder first") << "missing" << "File not found";
    }
    void failedCreationWritesNowhereAndRemovesNothing()
    {
        QFETCH(QString, firstFolder);
        QFETCH(QString, text);
        const QTemporaryDir current;
        writeFile(current.filePath(QStringLiteral("plain")), "a file, not a folder");
        const CurrentFolderOverride enter(current.path());
        const QStringList before = entriesOf(current.path());
        // The root folder is watched too: with an empty folder name, a path built as name, slash
        // and file would point straight into it.
        const QStringList rootBefore = entriesOf(QStringLiteral("/"));
        {
            WorkDirectory work;
            // All four must fail: the row's folder, a path below a regular file, a relative name
            // and an empty one. A relative name is refused rather than resolved against the
            // current folder, which exists and could be written to.
            const QStringList folders = {current.filePath(firstFolder), current.filePath(QStringLiteral("plain/sub")),
                                         QStringLiteral("relative"), QString()};
            QCOMPARE(errorOf([&] { work.create(folders); }), text);
            QCOMPARE(work.failedFolders().size(), 4);
            // One note for each failure and no closing line, since no folder was taken. Notes keep
            // the order of the list, so index 2 is "relative".
            QCOMPARE(workDirectoryFolderNotes(work).size(), 4);
            QCOMPARE(workDirectoryFolderNotes(work).at(2),
                     QStringLiteral("Nie można utworzyć katalogu roboczego w relative: Invalid argument"));
            QVERIFY(!work.exists());
            QVERIFY(errorOf([&] { work.filePath(QStringLiteral("fpc.cfg")); }).contains(QLatin1String("work directory")));
            QVERIFY(errorOf([&] { work.writeCompilerConfig(current.path() + QLatin1Char('/')); }).contains(QLatin1String("work directory")));
            // After a failed create() there is nothing of its own to remove, so this must leave
            // the folders that were tried as they are.
            work.remove();
        }
        QCOMPARE(entriesOf(current.path()), before);
        QCOMPARE(readAll(current.filePath(QStringLiteral("plain"))), QByteArray("a file, not a folder"));
        QCOMPARE(entriesOf(QStringLiteral("/")), rootBefore);
    }

    // What later starts take for a work directory and for its tab buffers.
    void namesOfTheLayout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("directory");
        QTest::addColumn<std::optional<int>>("buffer");
        QTest::newRow("work directory") << "vornik-Ab3xY9" << true << std::optional<int>();
        QTest::newRow("five characters") << "vornik-Ab3xY" << false << std::optional<int>();
        QTest::newRow("seven characters") << "vornik-Ab3xY9z" << false << std::optional<int>();
        // With the extra letter in front and five at the end this name is 13 characters long, like
        // a real one, so the length alone cannot decide. The line break row below has the right
        // length and prefix and fails on its character.
        QTest::newRow("another prefix") << "xvornik-Ab3xY" << false << std::optional<int>();
        QTest::newRow("a line break") << "vornik-Ab\nxY9" << false << std::optional<int>();
        QTest::newRow("first buffer") << "0.pas" << false << std::optional<int>(0);
        QTest::newRow("last buffer") << "49.pas" << false << std::optional<int>(49);
        QTest::newRow("nine digits") << "123456789.pas" << false << std::optional<int>(123456789);
        // The limit is on digits, not on value: 1234567890 would still fit a 32-bit int, but nine
        // digits at most guarantee that any accepted number does.
        QTest::newRow("ten digits") << "1234567890.pas" << false << std::optional<int>();
        // Refusing leading zeros leaves each position a single file name: 7 is "7.pas" and nothing
        // else.
        QTest::newRow("leading zero") << "07.pas" << false << std::optional<int>();
        QTest::newRow("sign") << "-1.pas" << false << std::optional<int>();
        QTest::newRow("compiler input") << "source.pas" << false << std::optional<int>();
        QTest::newRow("longer suffix") << "1.pas~" << false << std::optional<int>();
    }
    void namesOfTheLayout()
    {
        QFETCH(QString, name);
        QFETCH(bool, directory);
        QFETCH(std::optional<int>, buffer);
        QCOMPARE(WorkDirectory::isWorkDirectoryName(name), directory);
        QCOMPARE(WorkDirectory::bufferPosition(name), buffer);
    }

    void ownerRecordReadsBackWhatWasWritten()
    {
        // The folder is kept as bytes in the file system's encoding, and the accented letter
        // checks that it comes back unchanged. In the text each of the two fields takes one line
        // with its own line end.
        const OwnerRecord record{"boot 42 start", QFile::encodeName(QStringLiteral("/opt/v\u00f3rnik/"))};
        QCOMPARE(record.text(), "boot 42 start\n" + QFile::encodeName(QStringLiteral("/opt/v\u00f3rnik/")) + "\n");
        const OwnerRecord read = OwnerRecord::parse(record.text());
        QCOMPARE(read.process, record.process);
        QCOMPARE(read.programFolder, record.programFolder);
        // A record cut off after its first line still parses, with an empty program folder.
        QCOMPARE(OwnerRecord::parse("only a process").programFolder, QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestWorkDirectory)
#include "tst_workdirectory.moc"
