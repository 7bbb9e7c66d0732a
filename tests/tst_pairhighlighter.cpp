// SPDX-License-Identifier: GPL-3.0-or-later
// The pair ends marked in the real window's editor as the caret moves, an end left open in its
// own mark, and the key that jumps to the other end.
#include "editor/Editor.h"
#include "editor/PairHighlighter.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/Typing.h"

#include <QtTest>
#include <Qsci/qsciscintilla.h>

namespace {

long send(MainWindow &w, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return w.editor()->widget()->SendScintilla(message, wParam, lParam);
}

// The runs of the widget's text that carry the indicator, as "start+length" in bytes.
QStringList marked(MainWindow &w, int indicator)
{
    QStringList runs;
    const long length = send(w, QsciScintillaBase::SCI_GETLENGTH);
    for (long position = 0; position < length;) {
        if (send(w, QsciScintillaBase::SCI_INDICATORVALUEAT, indicator, position) == 0) {
            ++position;
            continue;
        }
        const long end = send(w, QsciScintillaBase::SCI_INDICATOREND, indicator, position);
        runs << QStringLiteral("%1+%2").arg(position).arg(end - position);
        position = end;
    }
    return runs;
}

void placeCaret(MainWindow &w, long position)
{
    send(w, QsciScintillaBase::SCI_GOTOPOS, position);
}

} // namespace

class TestPairHighlighter : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_app = std::make_unique<MainWindowFixture>();
        m_window = &m_app->start();
    }
    void cleanup()
    {
        QCOMPARE(m_app->prompts.takeErrors(), QStringList());
        m_app.reset();
    }

    // Text in code page 1250 as the editor holds it; the caret as a byte position in the widget's
    // UTF-8, whose lines break with LF; the runs marked as matched and as left open.
    void marks_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QStringList>("matched");
        QTest::addColumn<QStringList>("open");
        QTest::newRow("brackets") << QByteArray("x := (a + b);") << 5 << QStringList{"5+1", "11+1"} << QStringList();
        QTest::newRow("begin and end") << QByteArray("begin\r\n  x;\r\nend.") << 2 << QStringList{"0+5", "11+3"}
                                       << QStringList();
        QTest::newRow("from end to begin") << QByteArray("begin\r\n  x;\r\nend.") << 14 << QStringList{"0+5", "11+3"}
                                           << QStringList();
        QTest::newRow("after a Polish letter") << QByteArray("s := '\xBF\xF3\xB3w'; (a)") << 16
                                               << QStringList{"16+1", "18+1"} << QStringList();
        QTest::newRow("an open begin") << QByteArray("begin\r\n  x;") << 0 << QStringList() << QStringList{"0+5"};
        QTest::newRow("a stray end") << QByteArray("x;\r\nend.") << 4 << QStringList() << QStringList{"3+3"};
        QTest::newRow("ends that touch") << QByteArray("f()") << 2 << QStringList{"1+2"} << QStringList();
        QTest::newRow("caret at no pair end") << QByteArray("begin x end") << 6 << QStringList() << QStringList();
    }
    void marks()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, caret);
        QFETCH(QStringList, matched);
        QFETCH(QStringList, open);
        MainWindow &w = *m_window;
        w.editor()->setEditorText(text);
        placeCaret(w, caret);
        QTRY_COMPARE(marked(w, PairHighlighter::matchedIndicator()), matched);
        QTRY_COMPARE(marked(w, PairHighlighter::openIndicator()), open);
    }

    // Marks follow the caret and the typing, and a selection shows none.
    void marksFollowTheCaret()
    {
        MainWindow &w = *m_window;
        typeInto(w.editor()->widget(), "begin\nx := (1);\nend");
        QTRY_COMPARE(marked(w, PairHighlighter::matchedIndicator()), QStringList({"0+5", "18+3"}));
        placeCaret(w, 13);
        QTRY_COMPARE(marked(w, PairHighlighter::matchedIndicator()), QStringList({"13+1", "15+1"}));
        placeCaret(w, 9);
        QTRY_COMPARE(marked(w, PairHighlighter::matchedIndicator()), QStringList());
        QTest::keyClick(w.editor()->widget(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(w.editor()->widget(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::qWait(50);
        QCOMPARE(marked(w, PairHighlighter::matchedIndicator()), QStringList());
        QCOMPARE(marked(w, PairHighlighter::openIndicator()), QStringList());
    }

    // Ctrl+E ("Przejdź do pary") moves between the ends; at an open end or none it stays.
    void keyJumpsToTheOtherEnd()
    {
        MainWindow &w = *m_window;
        QCOMPARE(w.menu().goToPairAction->text(), QStringLiteral("Przejdź do pary"));
        w.editor()->setEditorText("begin\r\n  if a then begin b := (c) end;\r\nend.");
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QWidget *editor = w.editor()->widget();
        const auto jump = [&] {
            QTest::keyClick(editor, Qt::Key_E, Qt::ControlModifier);
            return std::pair(w.editor()->caretLine(), w.editor()->caretColumn());
        };
        QCOMPARE(jump(), std::pair(3, 1));
        QCOMPARE(jump(), std::pair(1, 1));
        w.editor()->setCaretLine(2);
        w.editor()->setCaretColumn(15);
        QCOMPARE(jump(), std::pair(2, 28));
        QCOMPARE(jump(), std::pair(2, 13));
        w.editor()->setCaretColumn(24);
        QCOMPARE(jump(), std::pair(2, 26));
        w.editor()->setEditorText("begin x;");
        QCOMPARE(jump(), std::pair(1, 1));
        QCOMPARE(w.editor()->editorText(), QByteArray("begin x;"));
    }

private:
    std::unique_ptr<MainWindowFixture> m_app;
    MainWindow *m_window = nullptr;
};

QTEST_MAIN(TestPairHighlighter)
#include "tst_pairhighlighter.moc"
