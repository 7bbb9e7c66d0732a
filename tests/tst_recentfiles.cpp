// Recent files: the list's rule, its place in config.cfg, and the menu under "Plik".
#include "app/ConfigFile.h"
#include "tests/support/DocumentsFolder.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TabSetDriver.h"

#include <QDir>
#include <QMenu>
#include <QtTest>

namespace {

QStringList itemTexts(QMenu *menu, bool enabled)
{
    QStringList texts;
    for (QAction *item : menu->actions())
        if (item->isEnabled() == enabled)
            texts << item->text();
    return texts;
}

void showFileMenu(TmainForm &w)
{
    emit w.Plik1->aboutToShow();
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
        TmainForm &w = app.start();
        showFileMenu(w);
        QVERIFY2(!w.Ostatniepliki1->isEnabled(), "nothing to list yet");

        app.prompts.answerOpenDialog({a, b});
        w.Otwrz1->trigger();
        w.Nowy1->trigger();
        const QString c = docs.path("c.pas");
        app.prompts.answerSaveDialog(c);
        w.Zapisz1->trigger();
        QCOMPARE(ConfigFile(app.folder.path()).recentFiles(), (QStringList{c, b, a}));

        // A deleted file is greyed out; choosing a listed one that is open makes its tab active.
        QFile::remove(b);
        showFileMenu(w);
        QVERIFY(w.Ostatniepliki1->isEnabled());
        QCOMPARE(itemTexts(w.Ostatniepliki1, true), (QStringList{c, a}));
        QCOMPARE(itemTexts(w.Ostatniepliki1, false), QStringList{b});
        w.Ostatniepliki1->actions().at(2)->trigger();
        QCOMPARE(w.tabs->count(), 4);
        QCOMPARE(w.tabs->TabIndex(), 1);
        QCOMPARE(w.documents.CurrentFileName, a);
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
        TmainForm &w = app.start({a});
        QCOMPARE(w.tabs->count(), 1);
        QCOMPARE(w.documents.CurrentFileName, a);
        const QStringList errors = app.prompts.takeErrors();
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].startsWith("Unable to write to "));
    }

};

QTEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
