// SPDX-License-Identifier: GPL-3.0-or-later
// Call tips in the real window: after "(" following a routine of the help, its parameters, the
// one being typed highlighted; ")" and Escape close the tip; the option in Opcje and its place in
// config.cfg.
#include "editor/Editor.h"
#include "help/CallTips.h"
#include "help/HelpDesk.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/Typing.h"

#include <QtTest>
#include <Qsci/qsciscintilla.h>

namespace {

CallTips &tipsOf(MainWindow &w)
{
    return w.help()->callTips();
}

// The highlighted part of the tip shown.
QString highlighted(MainWindow &w)
{
    const CallTips &tips = tipsOf(w);
    return tips.shownText().mid(tips.highlighted().start, tips.highlighted().end - tips.highlighted().start);
}

} // namespace

class TestCallTips : public QObject {
    Q_OBJECT
private slots:
    void copyNamesThreeParametersAndFollowsTheCommas()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        QWidget *editor = w.editor()->widget();
        typeInto(editor, "s := Copy(");
        QVERIFY(tipsOf(w).isShown());
        QCOMPARE(tipsOf(w).shownText(), QStringLiteral("function Copy(S: string; Index: Integer; Count: Integer): string;\n"
                                                       "S – tekst, z którego się kopiuje."));
        QCOMPARE(highlighted(w), QStringLiteral("S: string"));
        typeInto(editor, "t, ");
        QCOMPARE(highlighted(w), QStringLiteral("Index: Integer"));
        QCOMPARE(tipsOf(w).shownText().section('\n', 1), QStringLiteral("Index – numer pierwszego kopiowanego znaku, od 1."));
        typeInto(editor, "Length(t), ");
        QCOMPARE(highlighted(w), QStringLiteral("Count: Integer"));
        // Back over the comma, into the second argument again.
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Backspace);
        // The widget tells of a change it did not type when it paints it.
        static_cast<QsciScintilla *>(editor)->viewport()->repaint();
        QCOMPARE(highlighted(w), QStringLiteral("Index: Integer"));
        typeInto(editor, ", 2)");
        QVERIFY(!tipsOf(w).isShown());
        QCOMPARE(w.editor()->editorText(), QByteArray("s := Copy(t, Length(t), 2)"));
        // The closed call's tip does not come back while typing goes on.
        typeInto(editor, ";");
        QVERIFY(!tipsOf(w).isShown());
    }

    void aNestedCallAndBackToTheOuterOne()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        QWidget *editor = w.editor()->widget();
        typeInto(editor, "WriteLn('a, (', Copy(");
        QVERIFY(tipsOf(w).shownText().startsWith("function Copy("));
        typeInto(editor, "s, 1, 2)");
        QVERIFY(tipsOf(w).shownText().startsWith("procedure WriteLn("));
        typeInto(editor, ")");
        QVERIFY(!tipsOf(w).isShown());
    }

    void escapeClosesIt()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        QWidget *editor = w.editor()->widget();
        typeInto(editor, "Delete(");
        QVERIFY(tipsOf(w).isShown());
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!tipsOf(w).isShown());
        typeInto(editor, "s, ");
        QVERIFY(!tipsOf(w).isShown());
        QCOMPARE(w.editor()->editorText(), QByteArray("Delete(s, "));
        // BackSpace over the call's bracket closes it too, however often the tip changed.
        typeInto(editor, "\nPos(a, ");
        QVERIFY(tipsOf(w).isShown());
        for (int key = 0; key < 3; ++key)
            QTest::keyClick(editor, Qt::Key_Backspace);
        static_cast<QsciScintilla *>(editor)->viewport()->repaint();
        QVERIFY(tipsOf(w).isShown());
        QTest::keyClick(editor, Qt::Key_Backspace);
        static_cast<QsciScintilla *>(editor)->viewport()->repaint();
        QVERIFY(!tipsOf(w).isShown());
    }

    void noTipForAWordWithoutADeclaration_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a routine of the program's own") << "Policz(";
        QTest::newRow("a reserved word") << "if (";
        QTest::newRow("a bracket in a string") << "x := 'Copy(";
        QTest::newRow("a routine without parameters") << "ClrScr(";
    }
    void noTipForAWordWithoutADeclaration()
    {
        QFETCH(QString, typed);
        MainWindowFixture app;
        MainWindow &w = app.start();
        typeInto(w.editor()->widget(), typed);
        QVERIFY(!tipsOf(w).isShown());
    }

    // Off, no tip comes; the choice is kept in config.cfg and read at the next start.
    void optionTurnsThemOffAndIsKept()
    {
        QByteArray stored;
        {
            MainWindowFixture app;
            MainWindow &w = app.start();
            QVERIFY(w.menu().callTipsAction->isChecked());
            typeInto(w.editor()->widget(), "Copy(");
            QVERIFY(tipsOf(w).isShown());
            w.menu().callTipsAction->trigger();
            QVERIFY(!tipsOf(w).isShown());
            typeInto(w.editor()->widget(), "s, Pos(");
            QVERIFY(!tipsOf(w).isShown());
            QCOMPARE(app.folder.readFile("config.cfg"), QByteArray("[Settings]\r\nCallTips=0\r\n"));
            stored = app.folder.readFile("config.cfg");
        }
        MainWindowFixture app;
        app.folder.writeFile("config.cfg", stored);
        MainWindow &w = app.start();
        QVERIFY(!w.menu().callTipsAction->isChecked());
        typeInto(w.editor()->widget(), "Copy(");
        QVERIFY(!tipsOf(w).isShown());
        w.menu().callTipsAction->trigger();
        typeInto(w.editor()->widget(), "Pos(");
        QVERIFY(tipsOf(w).isShown());
        QVERIFY(app.folder.readFile("config.cfg").contains("CallTips=1"));
    }
};

QTEST_MAIN(TestCallTips)
#include "tst_calltips.moc"
