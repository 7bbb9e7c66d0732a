// SPDX-License-Identifier: GPL-3.0-or-later
// Breakpoints in the real main window, without a session: toggled at the caret and in the margin,
// kept on their lines as lines are typed above them, through the compile command's rewriting of
// the text, with their tab through switches and the closing of tabs before it.
#include "editor/Editor.h"
#include "editor/LineMarkers.h"
#include "tests/support/CommandKeys.h"
#include "tests/support/DocumentsFolder.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TabSetDriver.h"

#include <QtTest>
#include <Qsci/qsciscintilla.h>

namespace {

QByteArray lines(int count)
{
    QByteArray text;
    for (int line = 1; line <= count; ++line)
        text += "  writeln(" + QByteArray::number(line) + ");\r\n";
    return text;
}

} // namespace

class TestLineMarkers : public QObject {
    Q_OBJECT
private slots:
    void toggledAtTheCaretAndInTheMargin()
    {
        MainWindowFixture app;
        MainWindow &w = app.start({m_documents.write("a.pas", lines(10))});
        w.editor()->setCaretLine(3);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F8, Qt::ControlModifier));
        QCOMPARE(LineMarkers::breakpointLines(*w.editor()), QList<int>{3});
        // A click in the marks' margin, beside line 5.
        QsciScintilla *sci = w.editor()->widget();
        const int y = int(sci->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL,
                                              sci->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 4UL)));
        const int x = sci->marginWidth(0) + sci->marginWidth(LineMarkers::margin) / 2;
        QTest::mouseClick(sci->viewport(), Qt::LeftButton, {}, QPoint(x, y + 3));
        QCOMPARE(LineMarkers::breakpointLines(*w.editor()), (QList<int>{3, 5}));
        w.editor()->setCaretLine(3);
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F8, Qt::ControlModifier));
        QCOMPARE(LineMarkers::breakpointLines(*w.editor()), QList<int>{5});
        // The line keeps its text colour: the dot is in the margin only.
        QCOMPARE(sci->SendScintilla(QsciScintillaBase::SCI_MARKERGET, 4UL) & ~(1 << 1), 0);
    }

    void theyMoveWithTheTextAndOutliveACompile()
    {
        MainWindowFixture app;
        MainWindow &w = app.start({m_documents.write("a.pas", "program a;\r\nbegin\r\n" + lines(4) + "end.\r\n")});
        w.editor()->setCaretLine(4);
        w.toggleBreakpoint();
        w.editor()->setCaretLine(2);
        QTest::keyClick(w.editor()->widget(), Qt::Key_End);
        QTest::keyClick(w.editor()->widget(), Qt::Key_Return);
        QCOMPARE(LineMarkers::breakpointLines(*w.editor()), QList<int>{5});
        w.compile();
        QVERIFY(commandsEnded());
        QCOMPARE(LineMarkers::breakpointLines(*w.editor()), QList<int>{5});
    }

    void theyStayWithTheirTab()
    {
        MainWindowFixture app;
        MainWindow &w = app.start({m_documents.write("a.pas", lines(9)), m_documents.write("b.pas", lines(9)),
                                  m_documents.write("c.pas", lines(9))});
        // c is active: 7; b gets 2 and 4.
        w.editor()->setCaretLine(7);
        w.toggleBreakpoint();
        switchTab(w, 1, TabSwitch::Click);
        QCOMPARE(LineMarkers::breakpointLines(*w.editor()), QList<int>{});
        for (const int line : {2, 4}) {
            w.editor()->setCaretLine(line);
            w.toggleBreakpoint();
        }
        switchTab(w, 2, TabSwitch::Key);
        QCOMPARE(LineMarkers::breakpointLines(*w.editor()), QList<int>{7});
        switchTab(w, 1, TabSwitch::Click);
        QCOMPARE(LineMarkers::breakpointLines(*w.editor()), (QList<int>{2, 4}));
        // Tab a closes: b and c move down a place, each with its own.
        switchTab(w, 0, TabSwitch::Click);
        w.closeActiveTab();
        QCOMPARE(captions(w), (QStringList{"b.pas", "c.pas"}));
        QCOMPARE(LineMarkers::breakpointLines(*w.editor()), (QList<int>{2, 4}));
        switchTab(w, 1, TabSwitch::Click);
        QCOMPARE(LineMarkers::breakpointLines(*w.editor()), QList<int>{7});
    }

private:
    DocumentsFolder m_documents;
};

QTEST_MAIN(TestLineMarkers)
#include "tst_linemarkers.moc"
