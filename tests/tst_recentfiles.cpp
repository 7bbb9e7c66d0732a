// SPDX-License-Identifier: GPL-3.0-or-later
// Recent files: the list's rule, its place in config.cfg, and the menu under "Plik".
#include "app/ConfigFile.h"
#include "tests/support/DocumentsFolder.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TabSetDriver.h"

#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QtTest>

#include <cstdlib>
#include <unistd.h>

namespace {

QStringList itemTexts(QMenu *menu, bool enabled)
{
    QStringList texts;
    for (QAction *item : menu->actions())
        if (item->isEnabled() == enabled)
            texts << item->text();
    return texts;
}

void showFileMenu(MainWindow &w)
{
    emit w.menu().fileMenu->aboutToShow();
}

} // namespace

class TestRecentFiles : public QObject {
    Q_OBJECT
private slots:
    void listRule_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("after");
        QStringList ten;
        for (int i = 1; i <= 10; ++i)
            ten << QStringLiteral("/d/%1.pas").arg(i);
        QTest::newRow("first") << QStringList() << "/d/a.pas" << QStringList{"/d/a.pas"};
        QTest::newRow("moved to the front") << QStringList{"/d/a.pas", "/d/b.pas"} << "/d/b.pas"
                                            << QStringList{"/d/b.pas", "/d/a.pas"};
        QTest::newRow("the eleventh drops the oldest") << ten << "/d/new.pas"
                                                       << (QStringList{"/d/new.pas"} + ten.mid(0, 9));
        QTest::newRow("relative made absolute") << QStringList() << "rel.pas"
                                                << QStringList{QDir::current().absoluteFilePath("rel.pas")};
        QTest::newRow("a line break cannot be stored") << QStringList{"/d/a.pas"} << "/d/x\ny.pas"
                                                       << QStringList{"/d/a.pas"};
    }
    void listRule()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, path);
        QFETCH(QStringList, after);
        QCOMPARE(withRecentFile(before, path), after);
    }

    // A section of its own at the end; the other keys stay as they were, in their order.
    void storedInASectionOfItsOwn()
    {
        const DocumentsFolder docs;
        const QByteArray settings = "[Skin]\r\nColor1=5\r\n[Window]\r\nLeft=3\r\nTop=4\r\n";
        const QString programFolder = QFileInfo(docs.write("config.cfg", settings)).path() + "/";
        // Bytes of a UTF-8 name, blanks and quotes at the ends survive.
        const QStringList paths{"/d/zażółć.pas", "/d/ lead.pas ", "/d/\"q\""};
        ConfigFile(programFolder).setRecentFiles(paths);
        QCOMPARE(readFileBytes(programFolder + "config.cfg"),
                 settings + "[Recent]\r\nFile1=/d/za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87.pas\r\nFile2=\"/d/ lead.pas \"\r\n"
                            "File3=/d/\"q\"\r\n");
        QCOMPARE(ConfigFile(programFolder).recentFiles(), paths);
        ConfigFile(programFolder).setRecentFiles({paths[1]});
        QCOMPARE(ConfigFile(programFolder).recentFiles(), QStringList{paths[1]});
        QCOMPARE(ConfigFile(programFolder).skinColor(1), 5);
    }

    void openedAndSavedFilesAreListed()
    {
        const DocumentsFolder docs;
        const QString a = docs.write("a.pas", "a");
        const QString b = docs.write("b.pas", "b");
        MainWindowFixture app;
        MainWindow &w = app.start();
        showFileMenu(w);
        QVERIFY2(!w.menu().recentFilesMenu->isEnabled(), "nothing to list yet");

        app.prompts.answerOpenDialog({a, b});
        w.menu().openAction->trigger();
        w.menu().newAction->trigger();
        const QString c = docs.path("c.pas");
        app.prompts.answerSaveDialog(c);
        w.menu().saveAction->trigger();
        QCOMPARE(ConfigFile(app.folder.path()).recentFiles(), (QStringList{c, b, a}));

        // A deleted file is greyed out; choosing a listed one that is open makes its tab active.
        QFile::remove(b);
        showFileMenu(w);
        QVERIFY(w.menu().recentFilesMenu->isEnabled());
        QCOMPARE(itemTexts(w.menu().recentFilesMenu, true), (QStringList{c, a}));
        QCOMPARE(itemTexts(w.menu().recentFilesMenu, false), QStringList{b});
        w.menu().recentFilesMenu->actions().at(2)->trigger();
        QCOMPARE(w.tabs()->count(), 4);
        QCOMPARE(w.tabs()->tabIndex(), 1);
        QCOMPARE(w.documents().currentFileName, a);
        QCOMPARE(ConfigFile(app.folder.path()).recentFiles(), (QStringList{a, c, b}));
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // A list that cannot be stored is said, and the file still opens.
    void unwritableSettingsDoNotStopTheOpen()
    {
        const DocumentsFolder docs;
        const QString a = docs.write("a.pas", "a");
        MainWindowFixture app;
        QDir().mkpath(app.folder.filePath("config.cfg"));
        MainWindow &w = app.start({a});
        QCOMPARE(w.tabs()->count(), 1);
        QCOMPARE(w.documents().currentFileName, a);
        const QStringList errors = app.prompts.takeErrors();
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].startsWith("Unable to write to "));
    }

    // Instances started together each add their files at the same moment: none is lost. Each
    // instance is this program again, started as a writer (initMain).
    void twoInstancesLoseNoEntries()
    {
        const DocumentsFolder folder;
        const QString programFolder = folder.path() + "/";
        for (int round = 0; round < 20; ++round) {
            QFile::remove(programFolder + "config.cfg");
            QProcess instances[2];
            for (int instance = 0; instance < 2; ++instance) {
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                environment.insert(writerVariable, programFolder + '|' + QString::number(instance));
                instances[instance].setProcessEnvironment(environment);
                instances[instance].setProcessChannelMode(QProcess::ForwardedChannels);
                instances[instance].start(QCoreApplication::applicationFilePath(), QStringList());
                QVERIFY(instances[instance].waitForStarted());
            }
            // Both wait for the end of their input, then write at once.
            for (QProcess &instance : instances)
                instance.closeWriteChannel();
            for (QProcess &instance : instances) {
                QVERIFY(instance.waitForFinished());
                QCOMPARE(instance.exitStatus(), QProcess::NormalExit);
                QCOMPARE(instance.exitCode(), 0);
            }
            QStringList stored = ConfigFile(programFolder).recentFiles();
            stored.sort();
            QStringList expected;
            for (int instance = 0; instance < 2; ++instance)
                for (int i = 0; i < writerFiles; ++i)
                    expected << writerFile(instance, i);
            QVERIFY2(stored == expected, qPrintable(QStringLiteral("round %1: %2").arg(round).arg(stored.join(' '))));
        }
    }

public:
    // A writer instance, before any application object (and so any other thread) exists: adds
    // its files to the recent list of the program folder named in the variable, once its input
    // has ended.
    static void initMain()
    {
        const QString job = qEnvironmentVariable(writerVariable);
        if (job.isEmpty())
            return;
        const QString programFolder = job.section('|', 0, 0);
        const int instance = job.section('|', 1).toInt();
        char byte;
        while (::read(STDIN_FILENO, &byte, 1) > 0) {
        }
        try {
            for (int i = 0; i < writerFiles; ++i)
                ConfigFile(programFolder).addRecentFile(writerFile(instance, i));
        } catch (const Error &) {
            std::_Exit(1);
        }
        std::_Exit(0);
    }

private:
    static constexpr const char *writerVariable = "VORNIK_TEST_RECENT_FILES_WRITER";
    static constexpr int writerFiles = maxRecentFiles / 2;
    static QString writerFile(int instance, int number) { return QStringLiteral("/d/%1-%2.pas").arg(instance).arg(number); }
};

QTEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
