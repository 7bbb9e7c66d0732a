// SPDX-License-Identifier: GPL-3.0-or-later
// Faults and bad input through the real main window: each case checks that a clear error is
// shown and that no tab's text is lost or changed, in the editor, the buffer files or on disk.
#include "app/ColorBox.h"
#include "app/AppearanceDialog.h"
#include "base/HandlerQueue.h"
#include "compiler/ProgramLauncher.h"
#include "documents/DocumentTexts.h"
#include "editor/CompletionProposal.h"
#include "editor/OutputPane.h"
#include "platform/Platform.h"
#include "tests/support/CommandKeys.h"
#include "tests/support/DocumentsFolder.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TabSetDriver.h"
#include "tests/support/VirtualDisplay.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using Answer = Prompts::Answer;

namespace {

const QByteArray textOfA = "program a;\r\nbegin\r\nend.";
const QByteArray textOfB = "program b;\r\nbegin\r\n  writeln('b')\r\nend.";
// As the editor holds it (code page 1250): "ąę" at the end.
const QByteArray untitledText = "untitled text \xB9\xEA";

// For the fault "disk full": no file may grow beyond a few bytes while the result lives.
std::unique_ptr<FileSizeLimit> fullDiskFor(const QString &fault)
{
    return fault == QLatin1String("disk full") ? std::make_unique<FileSizeLimit>(4) : nullptr;
}

// A process that has ended and that nobody has reaped yet.
bool processIsZombie(const QByteArray &pid)
{
    const QByteArray stat = readFileBytes(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
    const qsizetype state = stat.lastIndexOf(')') + 2;
    return state > 1 && state < stat.size() && stat[state] == 'Z';
}

void dropPaths(MainWindow &w, const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    dropFiles(w, urls);
}

QByteArray sha1(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

// A socket's file, which stays after the socket is closed.
bool makeSocket(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}

const QString compiledForDocument = QStringLiteral(
    "Program został skompilowany poprawnie. Plik wykonywalny (exe) znajduje się w katalogu z programem.");
const QString compiledAndStarted = QStringLiteral("Program został skompilowany poprawnie.");
// Prints the folder it runs in.
const QByteArray printsItsFolder =
    "program folder;\r\nuses dos;\r\nvar d: string;\r\nbegin\r\n  GetDir(0, d);\r\n  writeln(d);\r\nend.";

// Runs a program to its end in a folder and gives what it printed.
QByteArray runToTheEnd(const QString &program, const QString &folder)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, {});
    if (!process.waitForFinished(30000))
        return "<did not end: " + process.errorString().toUtf8() + ">";
    return process.readAll();
}

// Runs each started program to its end at once, in place of a terminal, and keeps what it printed.
class RecordingLauncher : public ProgramLauncher {
public:
    ProgramStart start(const QString &program, const QString &workingDirectory, const QString &) override
    {
        workingDirectories << workingDirectory;
        outputs << runToTheEnd(program, workingDirectory);
        return {true, {}};
    }
    QStringList workingDirectories;
    QList<QByteArray> outputs;
};

// Puts a script in place of the work directory's compiler driver.
void replaceCompiler(MainWindow &w, const QByteArray &script)
{
    const QString driver = w.work().filePath(QStringLiteral("fpc"));
    QFile::remove(driver);
    writeFileBytes(driver, script);
    QFile::setPermissions(driver, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace

class TestFaults : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_docs = std::make_unique<DocumentsFolder>();
        m_folder = QDir(m_docs->path());
    }
    void cleanup() { m_docs.reset(); }

    // The active tab's buffer cannot be written: the tab is not left, whatever leaves it.
    void parkingFails_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("reason");

        const QList<std::pair<const char *, const char *>> faults = {
            {"buffer is a folder", "Is a directory"},
            {"disk full", "File too large"},
        };
        for (const auto &[fault, reason] : faults)
            for (const char *action : {"click", "Ctrl+PgUp", "new", "open dialog", "drop", "quit, Yes for another tab"})
                QTest::addRow("%s, %s", fault, action) << QString(fault) << QString(action) << QString(reason);
    }
    void parkingFails()
    {
        QFETCH(QString, fault);
        QFETCH(QString, action);
        QFETCH(QString, reason);
        MainWindowFixture app;
        MainWindow &w = startThreeTabs(app);
        const QString work = w.work().path();
        const QString c = m_docs->write("c.pas", "program c;");

        const auto undo = applyWorkFault(w, fault);
        {
            const auto full = fullDiskFor(fault);
            if (action == "click")
                switchTab(w, 0, TabSwitch::Click);
            else if (action == "Ctrl+PgUp")
                QTest::keyClick(w.editor()->widget(), Qt::Key_PageUp, Qt::ControlModifier);
            else if (action == "new")
                w.menu().newAction->trigger();
            else if (action == "open dialog") {
                app.prompts.answerOpenDialog({c});
                w.menu().openAction->trigger();
            } else if (action == "drop")
                dropPaths(w, {c});
            else {
                app.prompts.answerQuestion(Answer::Yes);
                QVERIFY(!app.close());
                QCOMPARE(app.prompts.takeAsked(), QStringList{quitQuestion(m_folder.filePath("b.pas"))});
            }
        }
        QCOMPARE(shownErrors(app, work),
                 QStringList{"Cannot create file \"<work>/2.pas\". " + reason});
        QCOMPARE(w.tabs()->tabIndex(), 2);
        QCOMPARE(w.editor()->editorText(), untitledText);
        QCOMPARE(w.windowTitle(), QStringLiteral("Vornik - Bez tytułu"));
        undo();
        checkThreeTabs(w);
    }

    // Someone else removes the work directory: every step that needs it says so, and a tab whose
    // buffer went with it is not left bound to its document, whose Save would then empty it. The
    // tabs are kept on disk only, as past the memory budget.
    void workDirectoryDeletedWhileRunning()
    {
        MainWindowFixture app;
        MainWindow &w = startThreeTabs(app);
        app.setDocumentBudget(0);
        const QString work = w.work().path();
        const auto errors = [&] { return shownErrors(app, work); };
        QVERIFY(QDir(work).removeRecursively());

        switchTab(w, 0, TabSwitch::Click);
        QCOMPARE(errors(), QStringList{"Cannot create file \"<work>/2.pas\". No such file or directory"});
        QCOMPARE(w.tabs()->tabIndex(), 2);
        QCOMPARE(w.editor()->editorText(), untitledText);

        // The text in the editor can still be saved, and then closed.
        const QString saved = m_folder.filePath("saved.pas");
        app.prompts.answerSaveDialog(saved);
        w.menu().saveAction->trigger();
        QCOMPARE(readFileBytes(saved), ConvertCodePage(untitledText, CodePage::Windows1250, CodePage::Dos852));
        w.menu().contextMenuClose->trigger();
        QCOMPARE(errors(), QStringList{"Cannot open file \"<work>/0.pas\". No such file or directory"});
        QCOMPARE(w.tabs()->tabIndex(), 0);
        QCOMPARE(captions(w), (QStringList{untitledCaption(), "b.pas"}));
        QCOMPARE(w.documents().currentFileName, QString());
        QCOMPARE(w.windowTitle(), QStringLiteral("Vornik - Bez tytułu"));

        // Save asks for a path instead of writing the empty text over a.pas.
        app.prompts.answerSaveDialog({});
        w.menu().saveAction->trigger();
        QCOMPARE(app.prompts.takeAsked(), (QStringList{"save dialog", "save dialog"}));
        QCOMPARE(readFileBytes(m_folder.filePath("a.pas")), textOfA);

        // Quitting asks about b.pas, whose text is lost too: Yes reports it and writes nothing.
        app.prompts.answerQuestion(Answer::Yes);
        QVERIFY(!app.close());
        QCOMPARE(app.prompts.takeAsked(), QStringList{quitQuestion(m_folder.filePath("b.pas"))});
        QCOMPARE(errors().size(), 1);
        QCOMPARE(readFileBytes(m_folder.filePath("b.pas")), textOfB);
        // The next quit still cannot show b.pas, says so again, and closes at No.
        app.prompts.answerQuestion(Answer::No);
        QVERIFY(app.close());
        QCOMPARE(errors().size(), 1);
    }

    // With the work directory gone, the tabs that memory keeps still hold their texts: they come
    // back whole, and only a changed tab's park, which must write its buffer, fails.
    void keptTabsOutliveTheWorkDirectory()
    {
        MainWindowFixture app;
        MainWindow &w = startThreeTabs(app);
        const QString work = w.work().path();
        QVERIFY(QDir(work).removeRecursively());

        switchTab(w, 0, TabSwitch::Click);
        QCOMPARE(shownErrors(app, work), QStringList{"Cannot create file \"<work>/2.pas\". No such file or directory"});
        QCOMPARE(w.tabs()->tabIndex(), 2);
        app.prompts.answerSaveDialog(m_folder.filePath("saved.pas"));
        w.menu().saveAction->trigger();
        w.menu().contextMenuClose->trigger();
        QCOMPARE(w.editor()->editorText(), textOfA);
        switchTab(w, 1, TabSwitch::Click);
        QCOMPARE(w.editor()->editorText(), textOfB + "+");
        QCOMPARE(shownErrors(app, work), QStringList());

        app.prompts.answerQuestion(Answer::Yes);
        QVERIFY(app.close());
        QCOMPARE(readFileBytes(m_folder.filePath("b.pas")), textOfB + "+");
        QCOMPARE(shownErrors(app, work), QStringList());
    }

    // A buffer file lost on its own (a cleaner of old temporary files) is reported at activation
    // of a tab kept on disk only; a tab that memory keeps comes back whole.
    void lostBufferIsReportedAtActivation_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("kept");
        QTest::newRow("click") << "click" << false;
        QTest::newRow("close tab") << "close" << false;
        QTest::newRow("quit, the tab shown to be asked about") << "quit" << false;
        QTest::newRow("click, kept in memory") << "click" << true;
        QTest::newRow("close tab, kept in memory") << "close" << true;
    }
    void lostBufferIsReportedAtActivation()
    {
        QFETCH(QString, how);
        QFETCH(bool, kept);
        MainWindowFixture app;
        MainWindow &w = startThreeTabs(app);
        if (!kept)
            app.setDocumentBudget(0);
        const QString work = w.work().path();
        QVERIFY(QFile::remove(bufferPath(w, 1)));
        if (how == "click") {
            switchTab(w, 1, TabSwitch::Click);
        } else if (how == "close") {
            switchTab(w, 0, TabSwitch::Click);
            w.menu().contextMenuClose->trigger();
        } else {
            // Shown before its question, it is found lost and not asked about; the untitled tab
            // after it is, and Cancel there keeps the window.
            app.prompts.answerQuestion(Answer::Cancel);
            QVERIFY(!app.close());
            QCOMPARE(app.prompts.takeAsked(), QStringList{quitQuestion({})});
            switchTab(w, 1, TabSwitch::Click);
        }
        if (kept) {
            QCOMPARE(shownErrors(app, work), QStringList());
            QCOMPARE(w.editor()->editorText(), textOfB + "+");
            return;
        }
        QCOMPARE(shownErrors(app, work),
                 QStringList{QString("Cannot open file \"<work>/%1.pas\". No such file or directory")
                                 .arg(how == "close" ? 0 : 1)});
        const int lost = how == "close" ? 0 : 1;
        QCOMPARE(w.tabs()->tabIndex(), lost);
        QCOMPARE(w.tabs()->caption(lost), untitledCaption());
        QCOMPARE(w.documents().tabFileNames(lost), QString());
        QCOMPARE(w.documents().currentFileName, QString());
        QCOMPARE(w.windowTitle(), QStringLiteral("Vornik - Bez tytułu"));
        QCOMPARE(w.editor()->editorText(), QByteArray());
        QCOMPARE(readFileBytes(m_folder.filePath("b.pas")), textOfB);
        // Every other tab keeps its text.
        if (how == "close") {
            QCOMPARE(captions(w), (QStringList{untitledCaption(), untitledCaption()}));
            QCOMPARE(tabText(w, 1), untitledText);
        } else {
            QCOMPARE(tabText(w, 0), textOfA);
            QCOMPARE(tabText(w, 2), untitledText);
        }
        QCOMPARE(readFileBytes(m_folder.filePath("a.pas")), textOfA);
    }

    // config.cfg cannot be written by any of its writers: each reports it with the file's full
    // path, writes nothing anywhere, and no tab's text changes. "Akceptuj" then applies nothing,
    // the font and word wrap stay applied, and the program still ends.
    void settingsCannotBeWritten_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("writer");
        for (const char *fault : {"a folder", "a link to a full disk", "a link to a path under a regular file",
                                  "a FIFO no one reads", "a link to a file no one may read", "a dangling link"})
            for (const char *writer : {"Akceptuj", "Czcionka", "Zawijaj wiersze", "close"})
                QTest::addRow("%s, %s", fault, writer) << QString(fault) << QString(writer);
    }
    void settingsCannotBeWritten()
    {
        QFETCH(QString, fault);
        QFETCH(QString, writer);
        MainWindowFixture app;
        const QString config = app.folder.filePath("config.cfg");
        if (fault == "a folder")
            QVERIFY(QDir().mkdir(config));
        else if (fault == "a link to a full disk")
            QVERIFY(QFile::link("/dev/full", config));
        else if (fault == "a link to a path under a regular file") {
            app.folder.writeFile("plain", "x");
            QVERIFY(QFile::link(app.folder.filePath("plain/config.cfg"), config));
        } else if (fault == "a FIFO no one reads")
            QCOMPARE(::mkfifo(QFile::encodeName(config).constData(), 0600), 0);
        else if (fault == "a dangling link")
            // Treated as a document's: its target is never made.
            QVERIFY(QFile::link(app.folder.filePath("elsewhere.cfg"), config));
        else {
            if (!QFileInfo(writeOnlyFile).exists())
                QSKIP("needs the kernel's write-only attribute files");
            QVERIFY(QFile::link(writeOnlyFile, config));
        }
        MainWindow &w = startThreeTabs(app);
        // Opening the two documents could not store the recent files list: said once, not twice.
        const QStringList atStart = app.prompts.takeErrors();
        QCOMPARE(atStart.size(), 1);
        QVERIFY2(atStart.first().contains("config.cfg"), qPrintable(atStart.first()));
        // The defaults are used.
        QCOMPARE(w.frameGeometry().topLeft(), QPoint(112, 84));
        QCOMPARE(w.editor()->color(), clHotLight);

        if (writer == "Akceptuj") {
            w.appearanceDialog()->show();
            w.appearanceDialog()->colorBoxes[0]->setSelected(clRed);
            QTest::mouseClick(w.appearanceDialog()->accept, Qt::LeftButton);
            QCOMPARE(w.editor()->color(), clHotLight);
            w.appearanceDialog()->hide();
        } else if (writer == "Czcionka") {
            QFont chosen(QStringLiteral("DejaVu Sans Mono"));
            chosen.setPointSize(20);
            app.prompts.answerFont(ScriptedPrompts::FontChoice{chosen, clWhite});
            w.menu().fontAction->trigger();
            QCOMPARE(w.editor()->font().pointSize(), 20);
            QCOMPARE(w.editor()->fontColor(), clWhite);
        } else if (writer == "Zawijaj wiersze") {
            w.menu().wordWrapAction->trigger();
            QVERIFY(w.editor()->wordWrap());
        } else {
            app.prompts.answerQuestion(Answer::No);
            app.prompts.answerQuestion(Answer::No);
            QVERIFY(app.close());
        }
        QCOMPARE(app.prompts.takeErrors(), QStringList{"Unable to write to " + config});
        QVERIFY(!app.folder.exists("plain/config.cfg"));
        QVERIFY(!app.folder.exists("elsewhere.cfg"));
        QCOMPARE(QFileInfo(config).isFile(), fault == "a link to a file no one may read");
        if (writer == "close") {
            QCOMPARE(readFileBytes(m_folder.filePath("a.pas")), textOfA);
            QCOMPARE(readFileBytes(m_folder.filePath("b.pas")), textOfB);
        } else {
            checkThreeTabs(w);
        }
    }

    // A config.cfg that is not what the program wrote: defaults for what does not read, no error,
    // and the window's keys written at close with every other byte kept.
    void settingsFileFullOfJunk_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<TColor>("background");

        QByteArray binary;
        for (int i = 0; i < 256; ++i)
            binary += char(255 - i);
        const QByteArray tenMiB(10 << 20, '7');
        QTest::newRow("garbage text") << QByteArray("]]][[[\r\n=\r\n==x\r\n[Skin\r\nColor1=blue\r\n[Font]\r\nSize=ten\r\n")
                                      << 10 << clHotLight;
        QTest::newRow("binary bytes") << binary + binary << 10 << clHotLight;
        QTest::newRow("binary inside a section") << "[Skin]\r\nColor1=\0\x01\xFF\r\n\0[Font]\0\r\nSize=\xFF\xFE"_qba << 10
                                                 << clHotLight;
        QTest::newRow("a 10 MiB line without a key") << tenMiB << 10 << clHotLight;
        QTest::newRow("a 10 MiB number") << "[Skin]\r\nColor1=" + tenMiB + "\r\n" << 10 << clHotLight;
        QTest::newRow("a 10 MiB font name") << "[Font]\r\nFamily=" + tenMiB + "\r\n" << 10 << clHotLight;
        QTest::newRow("a font size beyond reason") << QByteArray("[Font]\r\nSize=2147483647\r\n") << 2147483647 << clHotLight;
        QTest::newRow("a negative font size") << QByteArray("[Font]\r\nSize=-5\r\n") << 10 << clHotLight;
        QTest::newRow("a window far off every screen")
            << QByteArray("[Window]\r\nLeft=-30000\r\nTop=40000\r\nWidth=800\r\nHeight=600\r\n") << 10
            << clHotLight;
    }
    void settingsFileFullOfJunk()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, fontSize);
        QFETCH(TColor, background);
        MainWindowFixture app;
        app.folder.writeFile("config.cfg", content);
        MainWindow &w = startThreeTabs(app);
        QCOMPARE(app.prompts.takeErrors(), QStringList());
        QCOMPARE(w.editor()->color(), background);
        QCOMPARE(w.editor()->font().pointSize(), fontSize);
        QVERIFY(!w.editor()->font().family().isEmpty());
        QVERIFY(!w.grab().isNull());
        checkThreeTabs(w);
        app.prompts.answerQuestion(Answer::No);
        app.prompts.answerQuestion(Answer::No);
        QVERIFY(app.close());
        QCOMPARE(app.prompts.takeErrors(), QStringList());
        const QByteArray stored = app.folder.readFile("config.cfg");
        QVERIFY(stored.startsWith(content));
        QVERIFY(stored.contains("\r\nMaximized=0\r\n"));
    }

    // A document that cannot be opened is reported with the system's reason, leaves no tab, and
    // the tabs that were there keep their texts.
    void documentsThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");

        const QList<std::pair<const char *, const char *>> kinds = {
            {"folder", "Is a directory"},
            {"fifo", "Operation not supported"},
            {"socket", "No such device or address"},
            {"unreadable", "Permission denied"},
            {"dangling link", "No such file or directory"},
            {"under a regular file", "Not a directory"},
        };
        for (const auto &[kind, reason] : kinds)
            for (const char *how : {"open dialog", "drop"})
                QTest::addRow("%s, %s", kind, how) << QString(kind) << QString(how) << QString(reason);
    }
    void documentsThatCannotBeOpened()
    {
        QFETCH(QString, kind);
        QFETCH(QString, how);
        QFETCH(QString, reason);
        const QString path = m_folder.filePath("bad.pas");
        if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        else if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "socket")
            QVERIFY(makeSocket(path));
        else if (kind == "unreadable") {
            if (!QFileInfo(writeOnlyFile).exists())
                QSKIP("needs the kernel's write-only attribute files");
            QVERIFY(QFile::link(writeOnlyFile, path));
        } else if (kind == "dangling link")
            QVERIFY(QFile::link(m_folder.filePath("gone.pas"), path));
        else
            QVERIFY(QFile::link(m_folder.filePath("a.pas/x.pas"), path));
        const QString after = m_docs->write("after.pas", "program after;");
        MainWindowFixture app;
        MainWindow &w = startThreeTabs(app);
        if (how == "drop") {
            dropPaths(w, {path, after});
        } else {
            app.prompts.answerOpenDialog({path, after});
            w.menu().openAction->trigger();
        }
        QCOMPARE(app.prompts.takeErrors(), QStringList{QString("Cannot open file \"%1\". %2").arg(path, reason)});
        checkThreeTabs(w);
    }

    // Save As over something that is not a regular file: it is written in place or refused, never
    // waited on and never replaced; a refusal keeps the text and its changed mark.
    void savingOverWhatIsNotAFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("a FIFO no one reads") << "fifo" << "Cannot create file \"<docs>/x.pas\". No such device or address";
        QTest::newRow("a link to a full disk") << "/dev/full" << "Cannot create file \"<docs>/x.pas\". No space left on device";
        QTest::newRow("a folder") << "folder" << "Cannot create file \"<docs>/x.pas\". Is a directory";
        QTest::newRow("a link to the null device") << "/dev/null" << "";
    }
    void savingOverWhatIsNotAFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        const QString path = m_folder.filePath("x.pas");
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        else
            QVERIFY(QFile::link(kind, path));
        MainWindowFixture app;
        MainWindow &w = startThreeTabs(app);
        app.prompts.answerSaveDialog(path);
        w.menu().saveAsAction->trigger();
        QCOMPARE(shownErrors(app, w.work().path()), error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(QFileInfo(path).isFile(), false);
        QCOMPARE(w.editor()->editorText(), untitledText);
        QCOMPARE(w.documents().isTabModified(2), !error.isEmpty());
        // The path is taken, as after any failed save.
        QCOMPARE(w.documents().tabFileNames(2), path);
        checkOtherTabs(w);
    }

    // Large and binary documents come through open, parking, activating and save whole.
    void largeAndBinaryDocuments_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("shown");

        QByteArray hundredMiB;
        const QByteArray line = "  writeln('0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 .');\r\n";
        hundredMiB.reserve((100 << 20) + line.size());
        while (hundredMiB.size() < (100 << 20))
            hundredMiB += line;
        hundredMiB.chop(2);
        // NUL bytes, control bytes and every byte that has a counterpart in both code pages.
        QByteArray binary = "\0\0begin\0end\x01\x02\x1B\x7F\xA5\xA9\0"_qba;
        QTest::newRow("100 MiB") << hundredMiB << hundredMiB;
        QTest::newRow("NUL and control bytes") << binary << ConvertCodePage(binary, CodePage::Dos852, CodePage::Windows1250);
    }
    void largeAndBinaryDocuments()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, shown);
        const QString path = m_docs->write("big.pas", content);
        MainWindowFixture app;
        MainWindow &w = startThreeTabs(app);
        app.prompts.answerOpenDialog({path});
        w.menu().openAction->trigger();
        QCOMPARE(app.prompts.takeErrors(), QStringList());
        QCOMPARE(sha1(w.editor()->editorText()), sha1(shown));
        switchTab(w, 0, TabSwitch::Click);
        switchTab(w, 3, TabSwitch::Click);
        QCOMPARE(sha1(w.editor()->editorText()), sha1(shown));
        w.menu().saveAction->trigger();
        QCOMPARE(app.prompts.takeErrors(), QStringList());
        QCOMPARE(sha1(readFileBytes(path)), sha1(content));
        w.menu().contextMenuClose->trigger();
        switchTab(w, 2, TabSwitch::Click);
        checkThreeTabs(w);
    }

    // With the strip full a drop opens nothing and says nothing; short of full it opens what fits.
    void dropOfTenFilesOnAlmostFullStrip_data()
    {
        QTest::addColumn<int>("tabsBefore");
        QTest::newRow("50 tabs") << 50;
        QTest::newRow("45 tabs") << 45;
    }
    void dropOfTenFilesOnAlmostFullStrip()
    {
        QFETCH(int, tabsBefore);
        MainWindowFixture app;
        MainWindow &w = startThreeTabs(app);
        // Every added tab holds a text of its own.
        for (int i = 3; i < tabsBefore; ++i) {
            w.menu().newAction->trigger();
            typeInto(w, QStringLiteral("tab %1").arg(i));
        }
        QStringList ten;
        for (int i = 0; i < 10; ++i)
            ten << m_docs->write(QStringLiteral("drop%1.pas").arg(i), "dropped " + QByteArray::number(i));
        dropPaths(w, ten);
        QCOMPARE(app.prompts.takeErrors(), QStringList());
        QCOMPARE(w.tabs()->count(), 50);
        for (int i = 3; i < 50; ++i) {
            const bool dropped = i >= tabsBefore;
            QCOMPARE(w.tabs()->caption(i), dropped ? QStringLiteral("drop%1.pas").arg(i - tabsBefore) : untitledCaption());
            QCOMPARE(tabText(w, i), dropped ? "dropped " + QByteArray::number(i - tabsBefore)
                                            : QStringLiteral("tab %1").arg(i).toUtf8());
        }
        QCOMPARE(w.tabs()->tabIndex(), 49);
        switchTab(w, 2, TabSwitch::Key);
        checkOtherTabs(w);
        QCOMPARE(w.tabs()->caption(2), untitledCaption());
        QCOMPARE(w.editor()->editorText(), untitledText);
    }

    // A completion list with 100,000 entries or with bytes that are no character works, and one
    // that cannot be read is reported at start-up, leaving a window that works all the same.
    void completionListFaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("inserted");

        QByteArray many;
        for (int i = 0; i < 100000; ++i)
            many += "entry" + QByteArray::number(i) + "\r\n";
        QTest::newRow("100,000 entries") << many << "entry9999" << QByteArray("entry9999");
        QTest::newRow("100,000 entries, the last") << many << "entry99999" << QByteArray("entry99999");
        // The five bytes code page 1250 leaves undefined, a lone CR, then a NUL that ends the text.
        QTest::newRow("invalid bytes") << "x\x81\x83\x88\x90\x98y\rzz\r\n\xFF\xFE\0after"_qba << "x" << "x\x81\x83\x88\x90\x98y"_qba;
        QTest::newRow("invalid bytes, after a NUL") << "x\0after"_qba << "af" << QByteArray("af");
    }
    void completionListFaults()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, typed);
        QFETCH(QByteArray, inserted);
        MainWindowFixture app;
        app.folder.writeFile("lib/cmds.hlp", content);
        MainWindow &w = startThreeTabs(app);
        QCOMPARE(app.prompts.takeErrors(), QStringList());
        typeAtEnd(w, "\n" + typed);
        QTest::keyClick(w.editor()->widget(), Qt::Key_Space, Qt::ControlModifier);
        QApplication::processEvents();
        if (w.proposal()->isVisible())
            QTest::keyClick(w.proposal(), Qt::Key_Return);
        QCOMPARE(w.editor()->editorText(), untitledText + "\r\n" + inserted);
        checkOtherTabs(w);
    }

    void unreadableCompletionListAtStartUp()
    {
        if (!QFileInfo(writeOnlyFile).exists())
            QSKIP("needs the kernel's write-only attribute files");
        MainWindowFixture app;
        QFile::remove(app.folder.filePath("lib/cmds.hlp"));
        QVERIFY(QFile::link(writeOnlyFile, app.folder.filePath("lib/cmds.hlp")));
        const QString a = m_docs->write("a.pas", textOfA);
        MainWindow &w = app.start({a});
        QCOMPARE(app.prompts.takeErrors(),
                 QStringList{"Cannot open file \"" + app.folder.filePath("lib/cmds.hlp") + "\". Permission denied"});
        // Start-up stopped there: no tab yet. Text typed now gets an untitled tab of its own, so
        // that opening a file does not drop it.
        QCOMPARE(w.tabs()->count(), 0);
        typeInto(w, "kept");
        QCOMPARE(captions(w), QStringList{untitledCaption()});
        QVERIFY(w.documents().isTabModified(0));
        app.prompts.answerOpenDialog({a});
        w.menu().openAction->trigger();
        QCOMPARE(captions(w), (QStringList{untitledCaption(), "a.pas"}));
        QCOMPARE(w.editor()->editorText(), textOfA);
        QCOMPARE(tabText(w, 0), QByteArray("kept"));
        switchTab(w, 0, TabSwitch::Click);
        QCOMPARE(w.editor()->editorText(), QByteArray("kept"));
        QCOMPARE(app.prompts.takeErrors(), QStringList());
        // It is asked about at quit.
        app.prompts.takeAsked();
        app.prompts.answerQuestion(Answer::No);
        QVERIFY(app.close());
        QCOMPARE(app.prompts.takeAsked(), QStringList{quitQuestion({})});
    }


    // Closing the active tab needs no buffer of its own; a Yes whose save fails keeps the tab.
    void closingWithUnusableWorkDirectory_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("error");
        QTest::newRow("buffer is a folder, No") << "buffer is a folder" << false << "";
        QTest::newRow("disk full, Yes") << "disk full" << true
                                        << "Cannot create file \"<docs>/new.pas\". File too large";
    }
    void closingWithUnusableWorkDirectory()
    {
        QFETCH(QString, fault);
        QFETCH(bool, save);
        QFETCH(QString, error);
        MainWindowFixture app;
        MainWindow &w = startThreeTabs(app);
        const QString work = w.work().path();
        const auto undo = applyWorkFault(w, fault);
        app.prompts.answerQuestion(save ? Answer::Yes : Answer::No);
        if (save)
            app.prompts.answerSaveDialog(m_folder.filePath("new.pas"));
        {
            const auto full = fullDiskFor(fault);
            w.menu().contextMenuClose->trigger();
        }
        QCOMPARE(app.prompts.unusedAnswers(), QStringList());
        QCOMPARE(shownErrors(app, work),
                 error.isEmpty() ? QStringList() : QStringList{error});
        undo();
        if (save) {
            // The tab stays, changed, and holds its text; the new path is taken, as after any
            // failed save.
            QCOMPARE(w.tabs()->count(), 3);
            QCOMPARE(w.editor()->editorText(), untitledText);
            QVERIFY(w.documents().isTabModified(2));
            return;
        }
        QCOMPARE(captions(w), (QStringList{"a.pas", "b.pas"}));
        QCOMPARE(w.tabs()->tabIndex(), 0);
        QCOMPARE(w.editor()->editorText(), textOfA);
        QCOMPARE(tabText(w, 1), textOfB + "+");
    }

    // F9 and Ctrl+F9 with a work directory that refuses the compiler input: the command stops
    // with the error, the output pane keeps what it held, and no tab's text changes.
    void compileWithUnusableWorkDirectory_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("run");
        QTest::addColumn<QString>("reason");

        const QList<std::pair<const char *, const char *>> faults = {
            {"source.pas is a folder", "Is a directory"},
            {"disk full", "File too large"},
        };
        for (const auto &[fault, reason] : faults) {
            QTest::addRow("%s, F9", fault) << QString(fault) << false << QString(reason);
            QTest::addRow("%s, Ctrl+F9", fault) << QString(fault) << true << QString(reason);
        }
    }
    void compileWithUnusableWorkDirectory()
    {
        QFETCH(QString, fault);
        QFETCH(bool, run);
        QFETCH(QString, reason);
        MainWindowFixture app;
        MainWindow &w = startThreeTabs(app);
        auto launcher = std::make_unique<RecordingLauncher>();
        RecordingLauncher &started = *launcher;
        w.setProgramLauncher(std::move(launcher));
        const QString work = w.work().path();
        w.outputPane()->setText(QStringLiteral("earlier"));
        std::function<void()> undo = [] {};
        if (fault == "source.pas is a folder") {
            QVERIFY(QDir().mkdir(w.work().filePath("source.pas")));
        } else if (fault != "disk full") {
            undo = applyWorkFault(w, fault);
        }
        {
            const auto full = fullDiskFor(fault);
            QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, run ? Qt::ControlModifier : Qt::NoModifier));
        }
        // The park before the compile meets the full disk first.
        QStringList errors{"Cannot create file \"<work>/source.pas\". " + reason};
        if (fault == "disk full")
            errors.prepend("Cannot create file \"<work>/2.pas\". " + reason);
        QCOMPARE(shownErrors(app, work), errors);
        QCOMPARE(w.outputPane()->text(), QStringLiteral("earlier"));
        QVERIFY(started.outputs.isEmpty());
        QCOMPARE(w.editor()->editorText(), untitledText);
        QVERIFY(w.documents().isTabModified(2));
        undo();
        checkThreeTabs(w);
    }

    // No compiler in the program folder: start-up stops with the copy that failed, and F9 and
    // Ctrl+F9 say in the output pane that the compiler cannot be started, and run nothing.
    void missingKit()
    {
        MainWindowFixture app;
        QVERIFY(QFile::remove(app.folder.filePath("fpc")));
        MainWindow &w = app.start();
        QCOMPARE(app.prompts.takeErrors(),
                 QStringList{"Cannot open file \"" + app.folder.filePath("fpc") + "\". No such file or directory"});
        auto launcher = std::make_unique<RecordingLauncher>();
        RecordingLauncher &started = *launcher;
        w.setProgramLauncher(std::move(launcher));
        typeInto(w, "program p; begin end.");
        for (const Qt::KeyboardModifier modifier : {Qt::NoModifier, Qt::ControlModifier}) {
            QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, modifier));
            QCOMPARE(w.outputPane()->text(), "Nie można uruchomić kompilatora: " + w.work().filePath("fpc") + ": No such file or directory");
            QCOMPARE(app.prompts.takeErrors(), QStringList());
        }
        QVERIFY(started.outputs.isEmpty());
        QVERIFY(!QFileInfo::exists(w.work().filePath("source.pas")));
        QCOMPARE(w.editor()->editorText(), QByteArray("program p; begin end."));
    }

    // The kit's driver never runs a native compiler found on PATH: one whose copy is gone, or could
    // not be made, is said missing instead.
    void compilerOnPathIsNeverRun()
    {
        const QString fake = m_folder.filePath("bin/" + Platform::nativeCompilerName());
        const QString ran = m_folder.filePath("fake compiler ran");
        m_docs->write("bin/" + Platform::nativeCompilerName(),
                      "#!/bin/sh\ntouch '" + QFile::encodeName(ran) + "'\necho Free Pascal from PATH\n");
        QVERIFY(QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const EnvironmentOverride path("PATH", QFile::encodeName(m_folder.filePath("bin")) + ':' + qgetenv("PATH"));
        MainWindowFixture app;
        MainWindow &w = startThreeTabs(app);
        QVERIFY(QFile::remove(w.work().filePath(Platform::nativeCompilerName())));
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QCOMPARE(w.outputPane()->text(), "Nie można uruchomić kompilatora: " + w.work().filePath(Platform::nativeCompilerName())
                                     + ": No such file or directory");
        QVERIFY(!QFileInfo::exists(ran));
        QCOMPARE(app.prompts.takeErrors(), QStringList());
        checkThreeTabs(w);
    }

    // Links planted in the work directory are replaced by the writes, never written through.
    void plantedLinksAreNotFollowed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("planted");
        for (const char *name : {"2.pas", "source.pas", "tabs"})
            for (const char *planted : {"symbolic link", "hard link"})
                QTest::addRow("%s, %s", name, planted) << QString(name) << QString(planted);
    }
    void plantedLinksAreNotFollowed()
    {
        QFETCH(QString, name);
        QFETCH(QString, planted);
        const QString target = m_docs->write("target.pas", "the user's document");
        MainWindowFixture app;
        MainWindow &w = startThreeTabs(app);
        const QString inWork = w.work().filePath(name);
        QFile::remove(inWork);
        if (planted == "symbolic link")
            QVERIFY(QFile::link(target, inWork));
        else
            QVERIFY(Platform::createHardLink(target, inWork).isEmpty());
        if (name == "2.pas") {
            switchTab(w, 0, TabSwitch::Click);
            switchTab(w, 2, TabSwitch::Click);
        } else if (name == "source.pas") {
            QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        } else {
            w.menu().newAction->trigger();
            typeInto(w, "x");
        }
        QCOMPARE(readFileBytes(target), QByteArray("the user's document"));
        QCOMPARE(app.prompts.takeErrors(), QStringList());
        if (name == "tabs") {
            QVERIFY(!QFileInfo(inWork).isSymLink());
            QCOMPARE(readFileBytes(inWork).count('\n'), 5);
            return;
        }
        checkThreeTabs(w);
    }

    // Without its temporary folder the program takes /tmp, then the user's cache folder, says so,
    // and opens the documents.
    void temporaryFolderThatCannotBeUsed()
    {
        const QString missing = m_folder.filePath("missing");
        const EnvironmentOverride tmpdir("TMPDIR", QFile::encodeName(missing));
        MainWindowFixture app;
        MainWindow &w = app.start({m_docs->write("a.pas", textOfA), m_docs->write("b.pas", textOfB)});
        QCOMPARE(app.prompts.takeErrors(), QStringList());
        QCOMPARE(w.work().parentFolder(), QStringLiteral("/tmp"));
        QCOMPARE(w.outputPane()->text(), "Nie można utworzyć katalogu roboczego w " + missing
                                     + ": No such file or directory\nKatalog roboczy jest w /tmp.");
        QCOMPARE(captions(w), (QStringList{"a.pas", "b.pas"}));
        QCOMPARE(tabText(w, 0), textOfA);
    }

    // When no folder takes the work directory, start-up stops with the error of the first, and the
    // pane names each folder tried and why. /tmp is made read-only for this run alone, in a mount
    // namespace of its own: the test runs itself again there.
    void noUsableTemporaryFolder()
    {
        if (qEnvironmentVariableIsSet("VORNIK_TEST_READ_ONLY_TMP")) {
            const QString file = m_docs->write("not a folder", "x");
            MainWindowFixture app;
            const EnvironmentOverride tmpdir("TMPDIR", QFile::encodeName(m_folder.filePath("missing")));
            const EnvironmentOverride cache("XDG_CACHE_HOME", QFile::encodeName(file));
            const QString a = m_docs->write("a.pas", textOfA);
            MainWindow &w = app.start({a});
            QCOMPARE(app.prompts.takeErrors(), QStringList{"File not found"});
            QCOMPARE(w.outputPane()->text(), "Nie można utworzyć katalogu roboczego w " + m_folder.filePath("missing")
                                         + ": No such file or directory\n"
                                           "Nie można utworzyć katalogu roboczego w /tmp: Read-only file system\n"
                                           "Nie można utworzyć katalogu roboczego w " + file + ": Not a directory");
            QVERIFY(!w.work().exists());
            return;
        }
        if (::geteuid() != 0)
            QSKIP("a mount namespace needs root");
        QProcess inner;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VORNIK_TEST_READ_ONLY_TMP", "1");
        // The test's own folders lie outside /tmp.
        environment.insert("TMPDIR", "/dev/shm");
        inner.setProcessEnvironment(environment);
        inner.setProcessChannelMode(QProcess::MergedChannels);
        inner.start("unshare", {"--mount", "--fork", "sh", "-c",
                                "mount --bind /tmp /tmp && mount -o remount,bind,ro /tmp && exec \"$0\" noUsableTemporaryFolder",
                                QCoreApplication::applicationFilePath()});
        QVERIFY(inner.waitForFinished(60000));
        const QByteArray output = inner.readAll();
        if (output.contains("mount: ") || output.contains("unshare: "))
            QSKIP("no mount namespace here: " + output);
        QVERIFY2(inner.exitCode() == 0, output.constData());
        QVERIFY2(output.contains("PASS   : TestFaults::noUsableTemporaryFolder()"), output.constData());
    }

    // A compiler that never ends: the window goes on while it runs. It takes keys (what is typed
    // is the next compile's), parks them, opens a drop at once; a second in, the pane says that a
    // compile runs; F9 again waits for it; Ctrl+F2 ends it with what it started and what waits,
    // and the pane says so. A compiler ended from outside is said as before, and what it started
    // ends with it.
    void hangingCompiler()
    {
        MainWindowFixture app;
        MainWindow &w = startThreeTabs(app);
        w.findChild<QTimer *>("parkAfterChangeTimer")->setInterval(1);
        const QString pidFile = m_folder.filePath("compiler.pid");
        replaceCompiler(w, "#!/bin/sh\necho $$ > '" + QFile::encodeName(pidFile) + "'\nsleep 600 &\necho $! >> '"
                               + QFile::encodeName(pidFile) + "'\nwait\n");
        QWidget *editor = w.editor()->widget();
        QTest::keyClick(editor, Qt::Key_F9);
        QTRY_COMPARE(readFileBytes(pidFile).split('\n').size(), 3);
        const QList<QByteArray> pids = readFileBytes(pidFile).trimmed().split('\n');
        QTRY_COMPARE(w.outputPane()->text(), QStringLiteral("Trwa kompilacja... Ctrl+F2 (Przerwij) ją przerywa."));
        typeInto(w, QStringLiteral("!"));
        QCOMPARE(w.editor()->editorText(), untitledText + "!");
        QTRY_COMPARE(ConvertCodePage(readFileBytes(bufferPath(w, 2)), CodePage::Dos852, CodePage::Windows1250),
                     untitledText + "!");
        QTest::keyClick(editor, Qt::Key_F9);
        QTest::keyClick(editor, Qt::Key_F9, Qt::ControlModifier);
        QCOMPARE(w.outputPane()->text(), QStringLiteral("Trwa kompilacja... Ctrl+F2 (Przerwij) ją przerywa.\n"
                                                  "F9 zaczeka na koniec trwającej kompilacji.\n"
                                                  "Ctrl+F9 zaczeka na koniec trwającej kompilacji."));
        const QString dropped = m_docs->write("dropped.pas", "program dropped;");
        dropPaths(w, {dropped});
        QCOMPARE(w.tabs()->count(), 4);
        switchTab(w, 2, TabSwitch::Click);
        QVERIFY(HandlerQueue::isBusy());

        QTest::keyClick(editor, Qt::Key_F2, Qt::ControlModifier);
        QVERIFY(commandsEnded(10000));
        QCOMPARE(w.outputPane()->text(), QStringLiteral("Kompilacja została przerwana."));
        for (const QByteArray &pid : pids)
            QTRY_VERIFY(::kill(pid_t(pid.toInt()), 0) != 0 || processIsZombie(pid));
        QTest::qWait(100);
        QCOMPARE(w.outputPane()->text(), QStringLiteral("Kompilacja została przerwana."));
        QCOMPARE(app.prompts.takeErrors(), QStringList());
        QCOMPARE(w.editor()->editorText(), untitledText + "!");
        checkOtherTabs(w);

        // Ended from outside.
        QFile::remove(pidFile);
        QTest::keyClick(editor, Qt::Key_F9);
        QTRY_COMPARE(readFileBytes(pidFile).split('\n').size(), 3);
        ::kill(pid_t(readFileBytes(pidFile).split('\n').first().toInt()), SIGKILL);
        QVERIFY(commandsEnded(10000));
        QCOMPARE(w.outputPane()->text(), QStringLiteral("Kompilator przerwał pracę i nie wypisał żadnego komunikatu."));
        // What it started goes with it.
        const QByteArray child = readFileBytes(pidFile).split('\n').at(1);
        QTRY_VERIFY(::kill(pid_t(child.toInt()), 0) != 0 || processIsZombie(child));
    }

    // A FIFO planted under an include file's or a unit's name blocks the real compiler: the window
    // answers, Ctrl+F2 ends the compile, and the next compile of a mended program works.
    void plantedFifo_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QString>("fifo");
        QTest::newRow("include file") << QByteArray("program p;\r\n{$I stale.inc}\r\nbegin\r\nend.") << "stale.inc";
        QTest::newRow("unit") << QByteArray("program p;\r\nuses mojmodul;\r\nbegin\r\nend.") << "mojmodul.pas";
    }
    void plantedFifo()
    {
        QFETCH(QByteArray, program);
        QFETCH(QString, fifo);
        const QString path = m_docs->write("fifo/p.pas", program);
        QCOMPARE(::mkfifo(QFile::encodeName(m_folder.filePath("fifo/" + fifo)).constData(), 0600), 0);
        MainWindowFixture app;
        MainWindow &w = app.start({path});
        QWidget *editor = w.editor()->widget();
        QTest::keyClick(editor, Qt::Key_F9);
        QTRY_COMPARE(w.outputPane()->text(), QStringLiteral("Trwa kompilacja... Ctrl+F2 (Przerwij) ją przerywa."));
        QVERIFY(HandlerQueue::isBusy());
        w.editor()->setCaretLine(2);
        QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
        typeInto(w, QStringLiteral("{ usuniete }"));
        QTest::keyClick(editor, Qt::Key_F2, Qt::ControlModifier);
        QVERIFY(commandsEnded(10000));
        QCOMPARE(w.outputPane()->text(), QStringLiteral("Kompilacja została przerwana."));
        QVERIFY(w.editor()->editorText().contains("{ usuniete }"));
        QVERIFY(pressAndFinish(editor, Qt::Key_F9));
        QCOMPARE(w.outputPane()->text(), compiledForDocument);
        QCOMPARE(app.prompts.takeErrors(), QStringList());
    }

    // Someone removes the work directory: the next park makes a new private, locked one with the
    // kit, says so in the pane, and parks there; F9 compiles in it.
    void deletedWorkDirectoryIsMadeAgain()
    {
        MainWindowFixture app;
        MainWindow &w = startThreeTabs(app);
        const QString gone = w.work().path();
        QVERIFY(QDir(gone).removeRecursively());
        w.findChild<QTimer *>("parkAfterChangeTimer")->setInterval(1);
        typeInto(w, QStringLiteral("!"));
        QTRY_VERIFY(w.work().path() != gone);
        const QString work = w.work().path();
        QVERIFY(!QFileInfo::exists(gone));
        QVERIFY(Platform::isPrivateDirectory(work));
        QCOMPARE(Platform::DirectoryLock(work).state(), Platform::DirectoryLock::State::HeldElsewhere);
        QVERIFY(w.outputPane()->text().endsWith(QStringLiteral("Katalog roboczy %1 został usunięty. Utworzono nowy, %2, i znów "
                                                         "odkłada się w nim niezapisany tekst.")
                                              .arg(gone, work)));
        QTRY_COMPARE(ConvertCodePage(readFileBytes(bufferPath(w, 2)), CodePage::Dos852, CodePage::Windows1250),
                     untitledText + "!");
        QCOMPARE(app.prompts.takeErrors(), QStringList());
        QVERIFY(QFileInfo(w.work().filePath("tabs")).isFile());
        w.editor()->setEditorText("program p; begin end.");
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QCOMPARE(w.outputPane()->text(), QStringLiteral(
            "Program został skompilowany poprawnie. Plik wykonywalny (exe) znajduje się w katalogu z kompilatorem."));
    }

    // A compiler that writes 100 MiB: all of it is shown, and the caret goes one past the column the
    // first line reports, or stays where it was when that line is no message.
    void compilerWritingAHundredMiB_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<int>("caretColumn");
        QTest::newRow("one long line") << QByteArray("#!/bin/sh\nhead -c 104857600 /dev/zero | tr '\\0' x\n") << 17;
        QTest::newRow("many message lines")
            << QByteArray("#!/bin/sh\nyes 'source.pas(1,3) Error: Illegal expression' | head -c 104857600\n") << 4;
    }
    void compilerWritingAHundredMiB()
    {
        QFETCH(QByteArray, script);
        QFETCH(int, caretColumn);
        MainWindowFixture app;
        MainWindow &w = startThreeTabs(app);
        replaceCompiler(w, script);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QCOMPARE(app.prompts.takeErrors(), QStringList());
        QCOMPARE(w.outputPane()->text().size(), 104857600);
        QCOMPARE(w.editor()->caretLine(), 1);
        QCOMPARE(w.editor()->caretColumn(), caretColumn);
        QCOMPARE(w.editor()->editorText(), untitledText);
        checkThreeTabs(w);
    }

    // Paths that a shell or an option parser would take apart reach the compiler, the written
    // executable and the started program's folder whole, and no command inside them runs.
    void awkwardDocumentPaths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("blanks") << "my  work folder";
        QTest::newRow("quotes") << "it's \"quoted\"";
        QTest::newRow("command substitution") << "$(touch zle1) `touch zle2`";
        QTest::newRow("newline") << "first\nsecond";
        QTest::newRow("leading dash") << "-o zle3";
    }
    void awkwardDocumentPaths()
    {
        QFETCH(QString, name);
        const QString folder = m_folder.filePath(name);
        QVERIFY(QDir().mkpath(folder));
        const QString document = folder + "/" + name + ".pas";
        writeFileBytes(document, printsItsFolder);
        MainWindowFixture app;
        MainWindow &w = startThreeTabs(app);
        auto launcher = std::make_unique<RecordingLauncher>();
        RecordingLauncher &started = *launcher;
        w.setProgramLauncher(std::move(launcher));
        app.prompts.answerOpenDialog({document});
        w.menu().openAction->trigger();
        QCOMPARE(w.windowTitle(), "Vornik - " + document);

        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QCOMPARE(w.outputPane()->text(), compiledForDocument);
        const QString executable = folder + "/" + name;
        QCOMPARE(runToTheEnd(executable, folder), QFile::encodeName(folder) + "\n");
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9, Qt::ControlModifier));
        QCOMPARE(w.outputPane()->text(), compiledAndStarted);
        QCOMPARE(started.workingDirectories, QStringList{folder});
        QCOMPARE(started.outputs, QList<QByteArray>{QFile::encodeName(folder) + "\n"});

        typeAtEnd(w, "\n{ saved }");
        w.menu().saveAction->trigger();
        QCOMPARE(readFileBytes(document), printsItsFolder + "\r\n{ saved }");
        QCOMPARE(app.prompts.takeErrors(), QStringList());
        for (const QString &place : {folder, m_folder.path(), w.work().path(), app.folder.path(), QDir::currentPath()})
            QCOMPARE(QDir(place).entryList({"zle*"}), QStringList());
        w.menu().contextMenuClose->trigger();
        switchTab(w, 2, TabSwitch::Click);
        checkThreeTabs(w);
    }

    // Every argument of the command line is a document: a file named like a toolkit option is
    // opened, and takes no other argument with it. The real program on a display of its own;
    // the title names the document opened last.
    void commandLineDocumentsThatLookLikeOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("title");
        QTest::newRow("an option without a value") << QStringList{"a.pas", "-reverse"} << "Vornik - -reverse";
        QTest::newRow("an option with a value") << QStringList{"a.pas", "-style", "b.pas"} << "Vornik - b.pas";
        QTest::newRow("the window title option") << QStringList{"-title", "b.pas"} << "Vornik - b.pas";
        QTest::newRow("a leading dash") << QStringList{"-zad.pas"} << "Vornik - -zad.pas";
    }
    void commandLineDocumentsThatLookLikeOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, title);
        for (const QString &name : arguments)
            m_docs->write(name, "program x;");
        TempProgramFolder folder;
        QVERIFY(QFile::copy(QStringLiteral(VORNIK_PROGRAM_DIR "vornik"), folder.filePath("vornik")));
        QVERIFY(QDir().mkpath(m_folder.filePath("tmp")));
        const VirtualDisplay display;
        QProcess vornik;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display.name());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        // The work directory, left behind when the program is ended, goes with the test's folder.
        environment.insert("TMPDIR", m_folder.filePath("tmp"));
        vornik.setProcessEnvironment(environment);
        vornik.setWorkingDirectory(m_folder.path());
        vornik.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        vornik.start(folder.filePath("vornik"), arguments);
        QVERIFY(vornik.waitForStarted());
        QString shown;
        for (int attempt = 0; attempt < 100 && shown.isEmpty(); ++attempt) {
            QProcess search;
            search.setProcessEnvironment(environment);
            search.start("xdotool", {"search", "--name", "^Vornik - ", "getwindowname", "%@"});
            search.waitForFinished();
            shown = QString::fromUtf8(search.readAllStandardOutput()).trimmed();
            if (shown.isEmpty())
                QTest::qWait(100);
        }
        vornik.terminate();
        vornik.waitForFinished();
        QCOMPARE(shown, title);
    }

private:
    // The error boxes shown since the last call, the work directory written <work> and the
    // documents' folder <docs>.
    QStringList shownErrors(MainWindowFixture &app, const QString &work)
    {
        QStringList errors = app.prompts.takeErrors();
        for (QString &error : errors)
            error.replace(work, "<work>").replace(m_folder.path(), "<docs>");
        return errors;
    }

    // a.pas unchanged at 0, b.pas changed at 1, a changed untitled tab at 2, active.
    MainWindow &startThreeTabs(MainWindowFixture &app)
    {
        const QString a = m_docs->write("a.pas", textOfA);
        const QString b = m_docs->write("b.pas", textOfB);
        MainWindow &w = app.start({a, b});
        typeAtEnd(w, "+");
        w.menu().newAction->trigger();
        typeInto(w, QStringLiteral("untitled text ąę"));
        return w;
    }

    // The two document tabs of startThreeTabs hold their texts, and their files are unchanged.
    void checkOtherTabs(MainWindow &w)
    {
        QCOMPARE(captions(w).mid(0, 2), (QStringList{"a.pas", "b.pas"}));
        QCOMPARE(tabText(w, 0), textOfA);
        QCOMPARE(tabText(w, 1), textOfB + "+");
        QCOMPARE(w.documents().tabFileNames(0), m_folder.filePath("a.pas"));
        QCOMPARE(w.documents().tabFileNames(1), m_folder.filePath("b.pas"));
        QVERIFY(!w.documents().isTabModified(0));
        QVERIFY(w.documents().isTabModified(1));
        QCOMPARE(readFileBytes(m_folder.filePath("a.pas")), textOfA);
        QCOMPARE(readFileBytes(m_folder.filePath("b.pas")), textOfB);
    }

    // Every tab of startThreeTabs holds its text, the untitled one active in the editor.
    void checkThreeTabs(MainWindow &w)
    {
        checkOtherTabs(w);
        QCOMPARE(w.tabs()->caption(2), untitledCaption());
        QCOMPARE(w.documents().tabFileNames(2), QString());
        QVERIFY(w.documents().isTabModified(2));
        QCOMPARE(w.tabs()->count(), 3);
        QCOMPARE(w.tabs()->tabIndex(), 2);
        QCOMPARE(w.editor()->editorText(), untitledText);
        QCOMPARE(w.windowTitle(), QStringLiteral("Vornik - Bez tytułu"));
    }

    // Makes the work directory refuse the active tab's buffer; returns what puts it right again.
    std::function<void()> applyWorkFault(MainWindow &w, const QString &fault)
    {
        const QString work = w.work().path();
        const QString buffer = bufferPath(w, 2);
        if (fault == "buffer is a folder") {
            QDir().mkdir(buffer);
            return [buffer] { QDir().rmdir(buffer); };
        }
        if (fault == "work directory is a file") {
            QDir().rename(work, work + ".away");
            writeFileBytes(work, "in the way");
            return [work] {
                QFile::remove(work);
                QDir().rename(work + ".away", work);
            };
        }
        return [] {};
    }

    std::unique_ptr<DocumentsFolder> m_docs;
    QDir m_folder;
};

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
