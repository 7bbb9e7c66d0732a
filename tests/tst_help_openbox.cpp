// SPDX-License-Identifier: GPL-3.0-or-later
// F1 and the help window in the real program under a window manager (openbox on Xvfb): F1 at a
// word opens its entry beside the main window, at a word without one the index filtered by it,
// on the output pane's compiler message or runtime error sentence that message's entry; the
// index's search with Polish letters typed or not, links, back and forward, the contents, the
// menus' keys and the program's own page.
#include "editor/Editor.h"
#include "editor/OutputPane.h"
#include "help/HelpDesk.h"
#include "help/HelpWindow.h"
#include "tests/support/CommandKeys.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/Typing.h"

#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>
#include <Qsci/qsciscintilla.h>

namespace {

// The text as the editor holds it, the caret on `line` (1-based) at `column` (1-based).
void showText(MainWindow &w, const QByteArray &text, int line, int column)
{
    w.editor()->setEditorText(text);
    w.editor()->setCaretLine(line);
    w.editor()->setCaretColumn(column);
    w.editor()->focus();
}

HelpWindow *helpWindow(MainWindow &w)
{
    return w.findChild<HelpWindow *>(QStringLiteral("helpWindow"));
}

// F1 pressed where the keys are, and the help window up.
HelpWindow *pressF1(MainWindow &w, QWidget *where, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Back in the main window, as Escape in the help window or a click in the editor puts the user.
    if (HelpWindow *open = helpWindow(w))
        open->close();
    w.activateWindow();
    if (!QTest::qWaitFor([&] { return w.isActiveWindow(); }, 20000))
        return nullptr;
    QTest::keyClick(where, Qt::Key_F1, modifiers);
    HelpWindow *help = helpWindow(w);
    if (help && !QTest::qWaitForWindowExposed(help))
        return nullptr;
    return help;
}

QStringList listed(const HelpWindow &help)
{
    QStringList names;
    for (int row = 0; row < help.indexList()->count(); ++row)
        names << help.indexList()->item(row)->text();
    return names;
}

} // namespace

class TestHelpOpenbox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }

    void f1AtAWordOpensItsEntry_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("controlKey");
        QTest::addColumn<QString>("title");
        QTest::newRow("writeln, in lower case") << QByteArray("begin\r\n  writeln('Cześć');\r\nend.") << 2 << 5 << false
                                                << "Pomoc – WriteLn";
        QTest::newRow("Assign, with Ctrl+F1") << QByteArray("  Assign(f, 'dane.txt');") << 1 << 9 << true
                                              << "Pomoc – Assign";
        QTest::newRow("SetColor, the caret just after it") << QByteArray("SetColor(Red);") << 1 << 9 << false
                                                           << "Pomoc – SetColor";
        QTest::newRow("begin") << QByteArray("program p;\r\nbegin\r\nend.") << 2 << 1 << false << "Pomoc – begin";
        QTest::newRow("a directive") << QByteArray("{$R+}") << 1 << 3 << false << "Pomoc – {$R+}";
    }
    void f1AtAWordOpensItsEntry()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(bool, controlKey);
        QFETCH(QString, title);
        MainWindowFixture app;
        MainWindow &w = app.start();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        showText(w, text, line, column);
        HelpWindow *help = pressF1(w, w.editor()->widget(), controlKey ? Qt::ControlModifier : Qt::NoModifier);
        QVERIFY(help);
        QCOMPARE(help->windowTitle(), title);
        // The entry's text rendered, the declaration and the example among it.
        QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Przykład")));
        QVERIFY(help->isVisible());
        QVERIFY(!help->isModal());
        // Beside the main window: right of it where the screen has room, else over its right part,
        // never over the editor's left side.
        QTRY_VERIFY(help->frameGeometry().left() > w.frameGeometry().left() + w.frameGeometry().width() / 3);
        QVERIFY(help->screen()->availableGeometry().contains(help->frameGeometry()));
        QCOMPARE(w.editor()->editorText(), text);
    }

    void f1AtAWordWithoutAnEntryShowsTheIndexFilteredByIt()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        showText(w, "  Wiersz := 1;", 1, 4);
        HelpWindow *help = pressF1(w, w.editor()->widget());
        QVERIFY(help);
        QCOMPARE(help->windowTitle(), QStringLiteral("Pomoc – Wiersz"));
        QCOMPARE(help->searchField()->text(), QStringLiteral("Wiersz"));
        QVERIFY(help->indexList()->count() > 0);
        QVERIFY(help->indexList()->count() < 100);
        QVERIFY(help->browser()->toPlainText().startsWith(QStringLiteral("Nie ma hasła „Wiersz”")));
        showText(w, "  xyzzyq := 1;", 1, 4);
        help = pressF1(w, w.editor()->widget());
        QVERIFY(help);
        QCOMPARE(help->indexList()->count(), 0);
        QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Indeks nie zna tego słowa")));
    }

    // The pane's message of a real compile, and a runtime error's sentence, each with the keys in
    // the pane.
    void f1OnTheOutputPaneExplainsTheMessage()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.editor()->setEditorText("program p;\r\nbegin\r\n  y := 1;\r\nend.");
        QVERIFY(pressAndFinish(w.editor()->widget(), Qt::Key_F9));
        QVERIFY(w.outputPane()->firstLine().contains(QStringLiteral("Nieznany identyfikator „y”")));
        w.outputPane()->setFocus();
        w.outputPane()->moveCursor(QTextCursor::Start);
        HelpWindow *help = pressF1(w, w.outputPane());
        QVERIFY(help);
        QCOMPARE(help->windowTitle(), QStringLiteral("Pomoc – Nie odnaleziono identyfikatora"));

        w.outputPane()->appendLine(QStringLiteral("Błąd wykonania 200: dzielenie przez zero (wiersz 5)."));
        w.outputPane()->setFocus();
        w.outputPane()->moveCursor(QTextCursor::End);
        help = pressF1(w, w.outputPane());
        QVERIFY(help);
        QCOMPARE(help->windowTitle(), QStringLiteral("Pomoc – Błąd wykonania 200"));
        // Its current line, not the first.
        w.outputPane()->moveCursor(QTextCursor::Start);
        help = pressF1(w, w.outputPane());
        QVERIFY(help);
        QCOMPARE(help->windowTitle(), QStringLiteral("Pomoc – Nie odnaleziono identyfikatora"));
    }

    void theIndexSearchTakesPolishLettersTypedOrNot_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("with Polish letters") << "błąd skł";
        QTest::newRow("without them") << "blad skl";
        QTest::newRow("in capitals") << "BŁĄD SKŁ";
    }
    void theIndexSearchTakesPolishLettersTypedOrNot()
    {
        QFETCH(QString, typed);
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.menu().helpContentsAction->trigger();
        HelpWindow *help = helpWindow(w);
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QVERIFY(help->indexList()->count() > 400);
        help->searchField()->setFocus();
        typeInto(help->searchField(), typed);
        QCOMPARE(listed(*help), QStringList{QStringLiteral("Błąd składni: oczekiwano czegoś innego")});
        QTest::keyClick(help->searchField(), Qt::Key_Return);
        QCOMPARE(help->windowTitle(), QStringLiteral("Pomoc – Błąd składni: oczekiwano czegoś innego"));
    }

    void linksBackAndForward()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        showText(w, "Copy", 1, 1);
        HelpWindow *help = pressF1(w, w.editor()->widget());
        QVERIFY(help);
        QCOMPARE(help->windowTitle(), QStringLiteral("Pomoc – Copy"));
        // The links of "Zobacz też" lead inside the window.
        emit help->browser()->anchorClicked(QUrl(QStringLiteral("#pos")));
        QCOMPARE(help->windowTitle(), QStringLiteral("Pomoc – Pos"));
        auto *back = help->findChild<QToolButton *>(QStringLiteral("helpBack"));
        auto *forward = help->findChild<QToolButton *>(QStringLiteral("helpForward"));
        QVERIFY(!forward->isEnabled());
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(help->windowTitle(), QStringLiteral("Pomoc – Copy"));
        QVERIFY(!back->isEnabled());
        QTest::mouseClick(forward, Qt::LeftButton);
        QCOMPARE(help->windowTitle(), QStringLiteral("Pomoc – Pos"));
        // A link to no entry leaves the page.
        emit help->browser()->anchorClicked(QUrl(QStringLiteral("#brak-takiego")));
        emit help->browser()->anchorClicked(QUrl(QStringLiteral("https://example.org/#pos")));
        QCOMPARE(help->windowTitle(), QStringLiteral("Pomoc – Pos"));
        // Escape closes it and the editor has the keys again.
        help->activateWindow();
        QTest::keyClick(help->browser(), Qt::Key_Escape);
        QVERIFY(!help->isVisible());
    }

    void theContentsListEveryTopicWithItsEntries()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.menu().helpContentsAction->trigger();
        HelpWindow *help = helpWindow(w);
        QCOMPARE(help->windowTitle(), QStringLiteral("Pomoc – Spis treści"));
        const QString text = help->browser()->toPlainText();
        QVERIFY(text.indexOf(QStringLiteral("Słowa kluczowe")) < text.indexOf(QStringLiteral("Moduł Crt")));
        QVERIFY(text.indexOf(QStringLiteral("Moduł Crt")) < text.indexOf(QStringLiteral("Komunikaty kompilatora")));
        QVERIFY(text.contains(QStringLiteral("WriteLn")));
        QVERIFY(text.contains(QStringLiteral("SetColor")));
    }

    void theMenusKeysAndTheProgramsPage()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        w.menu().helpShortcutsAction->trigger();
        HelpWindow *help = helpWindow(w);
        QCOMPARE(help->windowTitle(), QStringLiteral("Pomoc – Skróty klawiszowe"));
        const QString keys = help->browser()->toPlainText();
        for (const char *row : {"F9", "Kompiluj", "Ctrl+F9", "F1, Ctrl+F1", "Pomoc do słowa", "Alt+Enter"})
            QVERIFY2(keys.contains(QString::fromUtf8(row)), row);
        // Read from the items themselves: a key changed is a key shown.
        w.menu().compileAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F12));
        w.menu().helpShortcutsAction->trigger();
        QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Shift+F12")));

        w.menu().aboutAction->trigger();
        QCOMPARE(help->windowTitle(), QStringLiteral("Pomoc – O programie Vornik"));
        const QString about = help->browser()->toPlainText();
        QVERIFY(QRegularExpression(QStringLiteral("^Vornik \\d+\\.\\d+\\.\\d+\n")).match(about).hasMatch());
        for (const char *part : {"GPL-3.0-or-later", "Qt 6", "LGPL-3.0", "QScintilla", "GPL-3.0",
                                 "Free Pascal", "GPL-2.0", "wyjątkiem dla łączenia statycznego"})
            QVERIFY2(about.contains(QString::fromUtf8(part)), part);
    }
};

QTEST_MAIN(TestHelpOpenbox)
#include "tst_help_openbox.moc"
