// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's widget: QScintilla's accessibility work only while an assistive technology
// listens, and the text changes told once an event or a command has made them.
#include "editor/Editor.h"
#include "editor/EditorWidget.h"
#include "tests/support/Typing.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QClipboard>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

namespace {

void typeKey(QWidget *widget, Qt::Key key, const QString &text = {})
{
    QTest::sendKeyEvent(QTest::Click, widget, key, text, Qt::NoModifier);
}

// QScintilla's own accessible object is the one with a text interface.
QAccessibleTextInterface *textInterfaceOf(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->textInterface() : nullptr;
}

// "zażółć", "gęślą" in the editor's code page 1250.
const QByteArray polishLines = "za\xBF\xF3\xB3\xE6\r\ng\xEA\x9Cl\xB9";

void placeCaretAtEnd(Editor &edit)
{
    edit.setCaretLine(edit.lineCount());
    edit.setCaretColumn(int(edit.caretLineText().size()) + 1);
}

} // namespace

class TestEditorWidget : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_edit = new Editor(m_window.get());
        m_edit->widget()->resize(600, 400);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_edit->focus();
    }
    void cleanup() { m_window.reset(); }

    // Each key is told once, after its change: the handler sees the new text.
    void typedKeysAreToldAfterTheirChange_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("letter") << Qt::Key_unknown << QStringLiteral("ż") << QByteArray("ab\r\nc\xBF");
        QTest::newRow("backspace") << Qt::Key_Backspace << QString() << QByteArray("ab\r\n");
        QTest::newRow("enter") << Qt::Key_Return << QString() << QByteArray("ab\r\nc\r\n");
    }
    void typedKeysAreToldAfterTheirChange()
    {
        QFETCH(Qt::Key, key);
        QFETCH(QString, text);
        QFETCH(QByteArray, after);
        m_edit->setEditorText("ab\r\nc");
        placeCaretAtEnd(*m_edit);
        QList<QByteArray> told;
        connect(m_edit, &Editor::edited, this, [&] { told << m_edit->editorText(); });
        typeKey(m_edit->widget(), key, text);
        QCOMPARE(told, QList<QByteArray>{after});
    }

    // A paste over a selection deletes and inserts: one telling, after both.
    void aCommandIsToldOnceItHasEnded()
    {
        m_edit->setEditorText("begin end");
        m_edit->widget()->setSelection(0, 0, 0, 5);
        QGuiApplication::clipboard()->setText(QStringLiteral("repeat"));
        QList<QByteArray> told;
        connect(m_edit, &Editor::edited, this, [&] { told << m_edit->editorText(); });
        m_edit->executeEditorCommand(EditorCommand::ecPaste);
        QCOMPARE(told, QList<QByteArray>{"repeat end"});
    }

    void aChangeFromOutsideIsToldFromTheEventLoop()
    {
        QSignalSpy changes(m_edit, &Editor::edited);
        m_edit->widget()->insert(QStringLiteral("x"));
        QCOMPARE(changes.count(), 0);
        QTRY_COMPARE(changes.count(), 1);
    }

    // A widget deleted by the event loop tells nothing afterwards.
    void deletedLaterWhileAChangeWaits()
    {
        QPointer<QsciScintilla> widget = m_edit->widget();
        widget->insert(QStringLiteral("x"));
        widget->deleteLater();
        QTRY_VERIFY(!widget);
    }

    void typedLinesWidenTheLineNumberMargin()
    {
        QsciScintilla *sci = m_edit->widget();
        m_edit->setEditorText(QByteArray("x\r\n").repeated(9998) + "x");
        const int fourDigits = sci->marginWidth(0);
        placeCaretAtEnd(*m_edit);
        typeKey(sci, Qt::Key_Return);
        QCOMPARE(m_edit->lineCount(), 10000);
        QVERIFY(sci->marginWidth(0) > fourDigits);
    }

    // While nothing listens, an insertion never reaches QScintilla's notification handler, where
    // its accessibility counts the characters before it, and the accessible object is a plain
    // one, without QScintilla's hook on every caret move.
    void unheardEditingSkipsTheAccessibilityWork()
    {
        QVERIFY(!QAccessible::isActive());
        m_edit->setEditorText(polishLines);
        placeCaretAtEnd(*m_edit);
        QSignalSpy notified(m_edit->widget(), &QsciScintilla::textChanged);
        QSignalSpy changes(m_edit, &Editor::edited);
        typeInto(m_edit->widget(), QStringLiteral("jaźń"));
        typeKey(m_edit->widget(), Qt::Key_Backspace);
        QCOMPARE(notified.count(), 0);
        QCOMPARE(changes.count(), 5);
        QVERIFY(!textInterfaceOf(m_edit->widget()));
        QCOMPARE(m_edit->editorText(), polishLines + "ja\x9F");
    }

    // An assistive technology that starts listening (the platform tells QAccessible's activation
    // observers) gets QScintilla's own accessibility: its text, and offsets counted in characters.
    void aListenerGetsTheWidgetsOwnAccessibility()
    {
        m_edit->setEditorText(polishLines);
        placeCaretAtEnd(*m_edit);
        QAccessible::setActive(true);
        const auto unheard = qScopeGuard([] { QAccessible::setActive(false); });
        auto *widget = static_cast<EditorWidget *>(m_edit->widget());
        QVERIFY(widget->accessibilityListened());
        QAccessibleTextInterface *text = textInterfaceOf(widget);
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 12);
        QCOMPARE(text->text(7, 12), QStringLiteral("gęślą"));

        QSignalSpy notified(widget, &QsciScintilla::textChanged);
        QSignalSpy changes(m_edit, &Editor::edited);
        typeInto(widget, QStringLiteral("ź"));
        widget->viewport()->repaint();
        QVERIFY(notified.count() > 0);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(text->characterCount(), 13);
        // Updated by QScintilla's caret hook.
        QCOMPARE(text->cursorPosition(), 13);

        QAccessible::setActive(false);
        QVERIFY(!widget->accessibilityListened());
        QVERIFY(!textInterfaceOf(widget));
        notified.clear();
        changes.clear();
        typeInto(widget, QStringLiteral("x"));
        QCOMPARE(notified.count(), 0);
        QCOMPARE(changes.count(), 1);
    }

private:
    std::unique_ptr<QWidget> m_window;
    Editor *m_edit = nullptr;
};

QTEST_MAIN(TestEditorWidget)
#include "tst_editorwidget.moc"
