// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 documents through a real main window: they open as UTF-8, survive tab switches, the
// compiler's input and the quit prompts, and are saved back as UTF-8; code page 852 stays 852.
#include "documents/TabSet.h"
#include "editor/Editor.h"
#include "editor/OutputPane.h"
#include "tests/support/CommandKeys.h"
#include "tests/support/DocumentsFolder.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TabSetDriver.h"
#include "text/CodePage.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

using Answer = Prompts::Answer;

namespace {

// The editor's code page 1250 text with CR LF breaks as the disk code page holds it.
QByteArray inCodePage852(const QByteArray &editorText)
{
    return ConvertCodePage(editorText, CodePage::Windows1250, CodePage::Dos852);
}

// The compiler reads any line break alike.
QByteArray withLfBreaks(QByteArray text)
{
    return text.replace("\r\n", "\n").replace('\r', '\n');
}

// Polish letters and the typography that code page 1250 has and code page 852 lacks.
const QString lines[] = {
    QStringLiteral("program zażółć; { ZAŻÓŁĆ GĘŚLĄ JAŹŃ }"),
    QStringLiteral("{ „cytat” ‘a’ – — … • © ® ± µ € ‰ · }"),
    QStringLiteral("begin writeln('gęś'); end."),
};

QByteArray joined(const QByteArray &lineBreak)
{
    QByteArray text;
    for (const QString &line : lines)
        text += line.toUtf8() + lineBreak;
    return text;
}

} // namespace

class TestUtf8Documents : public QObject {
    Q_OBJECT
private slots:
    void survivesSwitchCompileAndSave_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("LF") << joined("\n");
        QTest::newRow("CR LF with a byte-order mark") << "\xEF\xBB\xBF" + joined("\r\n");
        QTest::newRow("lone CR") << joined("\r");
        // Its buffer holds one line, which sets the editor's style to CR LF: the document keeps LF.
        QTest::newRow("one line, LF") << lines[0].toUtf8() + "\n";
    }
    void survivesSwitchCompileAndSave()
    {
        const DocumentsFolder docs;
        QFETCH(QByteArray, file);
        const QString utf8 = docs.write("utf8.pas", file);
        const QString dos = docs.write("dos.pas", "x\r\ny");
        MainWindowFixture app;
        MainWindow &w = app.start({utf8, dos});
        const QString shown = QString::fromUtf8(file.startsWith("\xEF") ? file.mid(3) : file)
                                  .replace("\r\n", "\n").replace('\r', '\n').chopped(1);

        switchTab(w, 0, TabSwitch::Click);
        QCOMPARE(w.editor()->widget()->text(), shown);
        QCOMPARE(w.outputPane()->text(), QString());
        // Parked and back again, in both directions.
        switchTab(w, 1, TabSwitch::Key);
        QCOMPARE(readFileBytes(bufferPath(w, 0)), file.chopped(file.endsWith("\r\n") ? 2 : 1));
        switchTab(w, 0, TabSwitch::Key);
        QCOMPARE(w.editor()->widget()->text(), shown);

        // The compiler's input: a code page 852 copy, the editor left as it was.
        typeAtEnd(w, QStringLiteral("ś"));
        const QString source = docs.path("source.pas");
        TabSet(app.documents(), *w.editor(), *w.tabs(), *w.outputPane(), w.work(), app.prompts, w)
            .writeActiveText([&source](const QByteArray &bytes) { writeFileBytes(source, bytes); });
        const QByteArray saved = file.chopped(file.endsWith("\r\n") ? 2 : 1) + "\xC5\x9B";
        QCOMPARE(withLfBreaks(readFileBytes(source)), withLfBreaks(inCodePage852(w.editor()->editorText())));
        QCOMPARE(w.editor()->widget()->text(), shown + QStringLiteral("ś"));
        QVERIFY(w.editor()->widget()->isUndoAvailable());
        QVERIFY(w.documents().isTabModified(0));

        w.editor()->setCaretLine(1);
        w.editor()->setCaretColumn(4);
        w.menu().saveAction->trigger();
        QCOMPARE(readFileBytes(utf8), saved);
        QCOMPARE(w.editor()->widget()->text(), shown + QStringLiteral("ś"));
        QCOMPARE(w.editor()->caretLine(), 1);
        QCOMPARE(w.editor()->caretColumn(), 4);
        QVERIFY(!w.documents().isTabModified(0));

        // Save As keeps the format, mark and line breaks included.
        const QString copy = docs.path("copy.pas");
        app.prompts.answerSaveDialog(copy);
        w.menu().saveAsAction->trigger();
        QCOMPARE(readFileBytes(copy), saved);
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // F9 compiles the document's letters in code page 852, as the program's terminal expects them;
    // what that code page lacks reads "_" in the program only.
    void compilesAsUtf8_data()
    {
        QTest::addColumn<QByteArray>("mark");
        QTest::newRow("no mark") << QByteArray();
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF");
    }
    void compilesAsUtf8()
    {
        QFETCH(QByteArray, mark);
        const QByteArray words = QStringLiteral("„zażółć” – gęślą € …").toUtf8();
        const QByteArray file = mark + "program p;\nbegin\n  writeln('" + words + "');\nend.\n";
        const DocumentsFolder docs;
        const QString path = docs.write("p.pas", file);
        MainWindowFixture app;
        MainWindow &w = app.start({docs.write("other.pas", "x"), path});
        switchTab(w, 0, TabSwitch::Click);
        switchTab(w, 1, TabSwitch::Click);
        w.editor()->setCaretLine(3);
        w.editor()->setCaretColumn(5);
        const QString shown = w.editor()->widget()->text();
        w.menu().compileAction->trigger();
        QVERIFY(commandsEnded());
        QVERIFY2(w.outputPane()->text().startsWith(QStringLiteral("Program został skompilowany poprawnie.")),
                 qPrintable(w.outputPane()->text()));
        QCOMPARE(w.editor()->widget()->text(), shown);
        QCOMPARE(w.editor()->caretLine(), 3);
        QCOMPARE(w.editor()->caretColumn(), 5);
        QVERIFY(!w.documents().isTabModified(1));
        QProcess program;
        program.start(docs.path("p"), {});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.readAllStandardOutput(), QByteArray("_za\xBE\xA2\x88\x86_ _ g\xA9\x98l\xA5 _ _\n"));
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // Only bytes whose UTF-8 reading fits a Polish program make a UTF-8 document.
    void otherFilesStayCodePage852_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("ASCII only") << QByteArray("begin\r\nend.") << QStringLiteral("begin\nend.")
                                    << QByteArray("begin\r\nend.\x88");
        // 852's C4 is a box-drawing line: it stays one.
        QTest::newRow("lone C4") << QByteArray("a\xC4\r\nb") << QStringLiteral("a\u2500\nb") << QByteArray("a\xC4\r\nb\x88");
        QTest::newRow("852 Polish") << QByteArray("\xBE\xA2\x88w\nb") << QStringLiteral("żółw\nb")
                                    << QByteArray("\xBE\xA2\x88w\nb\x88");
        // E4 A2 BE is also valid UTF-8: U+48BE, a CJK ideograph.
        QTest::newRow("852 ńóż, valid UTF-8") << QByteArray("writeln('\xE4\xA2\xBE');")
                                              << QStringLiteral("writeln('ńóż');")
                                              << QByteArray("writeln('\xE4\xA2\xBE');\x88");
    }
    void otherFilesStayCodePage852()
    {
        const DocumentsFolder docs;
        QFETCH(QByteArray, file);
        QFETCH(QString, shown);
        QFETCH(QByteArray, saved);
        const QString path = docs.write("dos.pas", file);
        MainWindowFixture app;
        MainWindow &w = app.start({path});
        QCOMPARE(w.editor()->widget()->text(), shown);
        typeAtEnd(w, QStringLiteral("ł"));
        w.menu().saveAction->trigger();
        QCOMPARE(readFileBytes(path), saved);
        QVERIFY(app.prompts.errors().isEmpty());
    }

    // New documents are code page 852, also after a UTF-8 one.
    void newDocumentIsCodePage852()
    {
        const DocumentsFolder docs;
        const QString utf8 = docs.write("utf8.pas", joined("\n"));
        MainWindowFixture app;
        MainWindow &w = app.start({utf8});
        w.menu().newAction->trigger();
        typeInto(w, QStringLiteral("gęś"));
        const QString path = docs.path("new.pas");
        app.prompts.answerSaveDialog(path);
        w.menu().saveAction->trigger();
        QCOMPARE(readFileBytes(path), QByteArray("g\xA9\x98"));
    }

    // Arrows and emoji stay in the editor and in the file: nothing is said, nothing replaced.
    void charactersBeyondTheCodePagesStay()
    {
        const DocumentsFolder docs;
        const QByteArray file = "{ ok }\n{ \xE2\x86\x92 }\n{ \xF0\x9F\x98\x80 \xE2\x86\x90 }";
        const QString path = docs.write("arrows.pas", file + "\n");
        const QString other = docs.write("other.pas", "x");
        MainWindowFixture app;
        MainWindow &w = app.start({other, path});
        QCOMPARE(w.outputPane()->text(), QString());
        QCOMPARE(w.editor()->widget()->text(), QStringLiteral("{ ok }\n{ \u2192 }\n{ \U0001F600 \u2190 }"));
        switchTab(w, 0, TabSwitch::Click);
        switchTab(w, 1, TabSwitch::Click);
        w.menu().saveAction->trigger();
        QCOMPARE(readFileBytes(path), file);
        QCOMPARE(w.outputPane()->text(), QString());
    }

    // Closing a tab moves the formats down with the tabs; the quit prompt saves in the format.
    void formatsMoveDownAndQuitSavesInFormat()
    {
        const DocumentsFolder docs;
        const QString a = docs.write("a.pas", "\xC4\x85");
        const QString b = docs.write("b.pas", "b");
        const QString c = docs.write("c.pas", "\xEF\xBB\xBF\xC5\x82");
        MainWindowFixture app;
        MainWindow &w = app.start({a, b, c});
        switchTab(w, 1, TabSwitch::Click);
        w.closeActiveTab();
        QCOMPARE(w.tabs()->count(), 2);
        switchTab(w, 1, TabSwitch::Click);
        QCOMPARE(w.editor()->widget()->text(), QStringLiteral("ł"));
        typeAtEnd(w, QStringLiteral("„"));
        app.prompts.answerQuestion(Answer::Yes);
        QVERIFY(app.close());
        QCOMPARE(readFileBytes(c), QByteArray("\xEF\xBB\xBF\xC5\x82\xE2\x80\x9E"));
        QCOMPARE(readFileBytes(a), QByteArray("\xC4\x85"));
    }

};

QTEST_MAIN(TestUtf8Documents)
#include "tst_utf8documents.moc"
