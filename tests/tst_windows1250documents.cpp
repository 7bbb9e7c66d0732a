// SPDX-License-Identifier: GPL-3.0-or-later
// Files from Windows editors, in code page 1250, through a real main window: they open with their
// Polish letters and a note in the output pane, stay code page 1250 through tab switches, saves and
// the tab record, and are compiled from a code page 852 copy; 852 files and new documents stay 852.
#include "documents/TabSet.h"
#include "editor/Editor.h"
#include "editor/OutputPane.h"
#include "tests/support/CommandKeys.h"
#include "tests/support/DocumentsFolder.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TabSetDriver.h"
#include "text/CodePage.h"

#include <QProcess>
#include <QtTest>

namespace {

QByteArray inCodePage1250(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes.append(char(unicodeToWindows1250(c.unicode())));
    return bytes;
}

// An exercise as a Windows editor saved it: Polish letters and typography, CR LF.
const QString exercise = QStringLiteral("program dwoch;\r\n{ Suma dwóch liczb – „zadanie” }\r\nvar a, b: integer;\r\n"
                                        "begin\r\n  writeln('Podaj dwie liczby, żółw gęślą jaźń:');\r\n"
                                        "  readln(a, b);\r\n  writeln('Suma: ', a + b);\r\nend.");

QString shownInEditor(const QString &text)
{
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

class TestWindows1250Documents : public QObject {
    Q_OBJECT
private slots:
    void opensWithItsLettersAndSavesBackUnchanged_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the exercise, CR LF") << inCodePage1250(exercise) << shownInEditor(exercise);
        QTest::newRow("LF") << inCodePage1250(QString(exercise).replace("\r\n", "\n")) << shownInEditor(exercise);
        QTest::newRow("one word") << QByteArray("{ dw\xF3" "ch }") << QStringLiteral("{ dwóch }");
    }
    void opensWithItsLettersAndSavesBackUnchanged()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, shown);
        const DocumentsFolder docs;
        const QString path = docs.write("dwoch.pas", file);
        MainWindowFixture app;
        MainWindow &w = app.start({path});
        QCOMPARE(w.editor()->widget()->text(), shown);
        QCOMPARE(w.outputPane()->text(), QStringLiteral("Plik „dwoch.pas” jest w stronie kodowej 1250 (z systemu Windows): "
                                                "tak zostanie zapisany."));
        QVERIFY(readFileBytes(w.work().filePath("tabs")).contains(" cp1250-"));
        w.menu().saveAction->trigger();
        QCOMPARE(readFileBytes(path), file);
        // What is typed is written in code page 1250 too.
        typeAtEnd(w, QStringLiteral(" śćź"));
        w.menu().saveAction->trigger();
        QCOMPARE(readFileBytes(path), file + " \x9C\xE6\x9F");
        const QString copy = docs.path("kopia.pas");
        app.prompts.answerSaveDialog(copy);
        w.menu().saveAsAction->trigger();
        QCOMPARE(readFileBytes(copy), file + " \x9C\xE6\x9F");
        QVERIFY(app.prompts.errors().isEmpty());
    }

    void staysCodePage1250ThroughTabSwitches()
    {
        const DocumentsFolder docs;
        const QByteArray file = inCodePage1250(exercise);
        const QString path = docs.write("dwoch.pas", file);
        MainWindowFixture app;
        MainWindow &w = app.start({path, docs.write("inny.pas", "x")});
        switchTab(w, 0, TabSwitch::Click);
        typeAtEnd(w, QStringLiteral("ą"));
        switchTab(w, 1, TabSwitch::Key);
        QCOMPARE(readFileBytes(bufferPath(w, 0)), file + "\xB9");
        switchTab(w, 0, TabSwitch::Key);
        QCOMPARE(w.editor()->widget()->text(), shownInEditor(exercise) + QStringLiteral("ą"));
        QVERIFY(w.documents().isTabModified(0));
        app.prompts.answerQuestion(Prompts::Answer::Yes);
        QVERIFY(app.close());
        QCOMPARE(readFileBytes(path), file + "\xB9");
    }

    // The program speaks code page 852 like every other, as its terminal expects; the document and
    // the editor stay as they were.
    void compilesFromACodePage852Copy()
    {
        const DocumentsFolder docs;
        const QByteArray file = inCodePage1250(QStringLiteral("program p;\r\nbegin\r\n  writeln('dwóch żółwi');\r\nend."));
        const QString path = docs.write("p.pas", file);
        MainWindowFixture app;
        MainWindow &w = app.start({path});
        const QString shown = w.editor()->widget()->text();
        w.editor()->setCaretLine(3);
        w.menu().compileAction->trigger();
        QVERIFY(commandsEnded());
        QVERIFY2(w.outputPane()->text().startsWith(QStringLiteral("Program został skompilowany poprawnie.")), qPrintable(w.outputPane()->text()));
        QCOMPARE(w.editor()->widget()->text(), shown);
        QCOMPARE(w.editor()->caretLine(), 3);
        QCOMPARE(readFileBytes(path), file);
        QProcess program;
        program.start(docs.path("p"), {});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.readAllStandardOutput(), QByteArray("dw\xA2" "ch \xBE\xA2\x88wi\n"));
    }

    void codePage852AndNewDocumentsStay852()
    {
        const DocumentsFolder docs;
        // A frame whose sides 1250 would read as ł: its lines are 1250's Ú and Ä.
        const QByteArray frame = "writeln('\xDA\xC4\xC4\xC4\xC4\xBF');\r\nwriteln('\xB3Menu\xB3');\r\n"
                                 "writeln('\xC0\xC4\xC4\xC4\xC4\xD9');";
        const QString framed = docs.write("ramka.pas", frame);
        const QString windows = docs.write("dwoch.pas", inCodePage1250(exercise));
        MainWindowFixture app;
        MainWindow &w = app.start({windows, framed});
        QCOMPARE(w.editor()->widget()->text(), QStringLiteral("writeln('┌────┐');\nwriteln('│Menu│');\nwriteln('└────┘');"));
        w.menu().newAction->trigger();
        typeInto(w, QStringLiteral("gęś"));
        const QString path = docs.path("nowy.pas");
        app.prompts.answerSaveDialog(path);
        w.menu().saveAction->trigger();
        QCOMPARE(readFileBytes(path), QByteArray("g\xA9\x98"));
    }
};

QTEST_MAIN(TestWindows1250Documents)
#include "tst_windows1250documents.moc"
