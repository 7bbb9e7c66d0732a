// SPDX-License-Identifier: GPL-3.0-or-later
// The keys under a real window manager (openbox on Xvfb), pressed as real key presses through the
// X server: after every dialog they reach the editor, the tab-switching keys and a click on a tab
// leave the typing to the editor, and the cut and copy keys work on the X clipboard.
#include "app/QtPrompts.h"
#include "app/MainWindow.h"
#include "app/AppearanceDialog.h"
#include "editor/Editor.h"
#include "editor/OutputPane.h"
#include "editor/TabStrip.h"
#include "tests/support/DocumentsFolder.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TempProgramFolder.h"

#include <QClipboard>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <Qsci/qsciscintilla.h>

#include <memory>

namespace {

// Generous for a loaded machine.
constexpr int timeout = 10000;

// xdotool commands, run by a shell once the event loop turns, so that a modal dialog can open.
void pressLater(const QString &commands)
{
    QProcess::startDetached(QStringLiteral("sh"), {QStringLiteral("-c"), commands});
}

void press(const QStringList &arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

// Answers the next modal dialog with the xdotool commands once it has the keyboard; the flag
// tells when they have been sent. A dialog that never comes is not waited for longer than the
// timeout, so that a later test's dialog is not answered.
std::shared_ptr<bool> answerNextDialog(const QString &commands)
{
    auto answered = std::make_shared<bool>(false);
    auto *poll = new QTimer;
    QTimer::singleShot(timeout, poll, &QObject::deleteLater);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, commands, answered] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isActiveWindow() || !QApplication::focusWidget())
            return;
        poll->deleteLater();
        pressLater(commands);
        *answered = true;
    });
    poll->start(20);
    return answered;
}

// The window that has the X server's keyboard focus.
WId focusedWindow()
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
    xdotool.waitForFinished();
    return WId(xdotool.readAllStandardOutput().trimmed().toULongLong());
}

QString typed(const QString &text)
{
    return QStringLiteral("xdotool type --delay 30 '%1'").arg(text);
}

// The real program's window with the real dialogs, on a private program folder.
struct RealWindow {
    explicit RealWindow(const QStringList &arguments = {})
        : window(std::make_unique<MainWindow>(folder.path(), commandLineBytes(arguments), prompts))
    {
        prompts.setParent(window.get());
        prompts.setFocusAfterDialogs(window->editor()->widget());
        window->show();
    }
    TempProgramFolder folder;
    QtPrompts prompts;
    std::unique_ptr<MainWindow> window;
};

} // namespace

class TestFocusOpenbox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // The file dialog keeps its history in the home's settings: a home of the test's own.
        QVERIFY(m_home.isValid());
        m_homeOverride = std::make_unique<EnvironmentOverride>("HOME", m_home.path().toLocal8Bit());
        m_configOverride = std::make_unique<EnvironmentOverride>("XDG_CONFIG_HOME", m_home.filePath("config").toLocal8Bit());
    }

    // Whatever the dialog, however it closed and wherever the keys were before, the editor has
    // them: the next F9 compiles and the next letter is typed.
    void keysReachTheEditorAfterEveryDialog_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("open dialog: a full path, then Enter") << "open";
        QTest::newRow("save as dialog: a full path, then Enter") << "save as";
        QTest::newRow("font dialog: Enter") << "font";
        QTest::newRow("appearance dialog: closed by the window manager") << "appearance";
        QTest::newRow("question on closing a changed tab: Escape") << "question";
        QTest::newRow("error box: Enter") << "error";
    }
    void keysReachTheEditorAfterEveryDialog()
    {
        QFETCH(QString, dialog);
        DocumentsFolder documents;
        const QString document = documents.write("program.pas", "program p;\r\nbegin\r\nend.");
        RealWindow real({document});
        MainWindow &w = *real.window;
        QsciScintilla *editor = w.editor()->widget();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY_WITH_TIMEOUT(editor->hasFocus(), timeout);
        if (dialog == "question") {
            press({"type", "z"});
            QTRY_VERIFY_WITH_TIMEOUT(w.documents().isTabModified(0), timeout);
        }
        // Also when the keys were elsewhere before, they end with the editor.
        w.outputPane()->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(w.outputPane()->hasFocus(), timeout);

        if (dialog == "open") {
            // Typed fast enough that the name field's completion list is still showing at Enter.
            const QString other = documents.write("other.pas", "begin\r\nend.");
            answerNextDialog(typed(other) + "; sleep 0.3; xdotool key Return");
            press({"key", "ctrl+o"});
            QTRY_COMPARE_WITH_TIMEOUT(w.tabs()->count(), 2, timeout);
        } else if (dialog == "save as") {
            answerNextDialog(typed(documents.path("saved.pas")) + "; sleep 0.3; xdotool key Return");
            QTimer::singleShot(0, w.menu().saveAsAction, &QAction::trigger);
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(documents.path("saved.pas")), timeout);
        } else if (dialog == "font") {
            answerNextDialog("xdotool key Return");
            QTimer::singleShot(0, w.menu().fontAction, &QAction::trigger);
            QTRY_VERIFY_WITH_TIMEOUT(real.folder.readFile("config.cfg").contains("[Font]"), timeout);
        } else if (dialog == "appearance") {
            const auto answered = answerNextDialog("xdotool key alt+F4");
            QTimer::singleShot(0, w.menu().appearanceAction, &QAction::trigger);
            QTRY_VERIFY_WITH_TIMEOUT(*answered && !w.appearanceDialog()->isVisible(), timeout);
        } else if (dialog == "question") {
            const auto answered = answerNextDialog("xdotool key Escape");
            QTimer::singleShot(0, w.menu().contextMenuClose, &QAction::trigger);
            QTRY_VERIFY_WITH_TIMEOUT(*answered && !QApplication::activeModalWidget(), timeout);
            QCOMPARE(w.tabs()->count(), 1);
        } else if (dialog == "error") {
            // The document's place taken by a folder: Save cannot write it.
            QVERIFY(QFile::remove(document));
            QVERIFY(QDir().mkdir(document));
            const auto answered = answerNextDialog("xdotool key Return");
            press({"key", "ctrl+s"});
            QTRY_VERIFY_WITH_TIMEOUT(*answered && !QApplication::activeModalWidget(), timeout);
        }

        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), timeout);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), editor, timeout);
        // The window manager moves the X server's focus in its own time.
        QTRY_COMPARE_WITH_TIMEOUT(focusedWindow(), w.winId(), timeout);
        const QSignalSpy compile(w.menu().compileAction, &QAction::triggered);
        press({"key", "F9"});
        QTRY_COMPARE_WITH_TIMEOUT(compile.count(), 1, timeout);
        const qsizetype letters = w.editor()->editorText().count('q');
        press({"type", "q"});
        QTRY_COMPARE_WITH_TIMEOUT(w.editor()->editorText().count('q'), letters + 1, timeout);
    }

    // Real key presses in the editor switch tabs in strip order, wrapping at the ends, and type
    // nothing; a click on a tab leaves the next letter to the editor.
    void tabKeysAndClicksLeaveTheEditorTheKeys()
    {
        DocumentsFolder documents;
        const QStringList files = {documents.write("a.pas", "a"), documents.write("b.pas", "b"),
                                   documents.write("c.pas", "c")};
        RealWindow real(files);
        MainWindow &w = *real.window;
        QsciScintilla *editor = w.editor()->widget();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.tabs()->tabIndex(), 2);
        const std::pair<const char *, int> steps[] = {
            {"ctrl+Tab", 0}, {"ctrl+Tab", 1}, {"ctrl+shift+Tab", 0}, {"ctrl+shift+Tab", 2},
            {"ctrl+Next", 0}, {"ctrl+Prior", 2}, {"ctrl+Prior", 1},
        };
        for (const auto &[key, index] : steps) {
            press({"key", QString::fromLatin1(key)});
            QTRY_COMPARE_WITH_TIMEOUT(w.tabs()->tabIndex(), index, timeout);
            QCOMPARE(w.editor()->editorText(), QByteArray(1, char('a' + index)));
            QVERIFY(editor->hasFocus());
        }

        // Keys typed from the output pane go to the editor once a tab is clicked.
        w.outputPane()->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(!editor->hasFocus(), timeout);
        const QPoint tab = w.tabs()->mapToGlobal(w.tabs()->tabRect(0).center());
        press({"mousemove", QString::number(tab.x()), QString::number(tab.y()), "click", "1"});
        QTRY_COMPARE_WITH_TIMEOUT(w.tabs()->tabIndex(), 0, timeout);
        QTRY_VERIFY_WITH_TIMEOUT(editor->hasFocus(), timeout);
        press({"key", "End", "type", "q"});
        QTRY_COMPARE_WITH_TIMEOUT(w.editor()->editorText(), QByteArray("aq"), timeout);
    }

    // The X server's clipboard holds what the editor's keys copy and cut, so that the check of the
    // copy passes: no error box, and the cut text leaves the editor.
    void copyAndCutKeysOnTheXClipboard()
    {
        RealWindow real;
        MainWindow &w = *real.window;
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QStringList boxes;
        QTimer closer;
        connect(&closer, &QTimer::timeout, &closer, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                boxes << box->text();
                box->reject();
            }
        });
        closer.start(20);
        press({"type", "begin end"});
        QTRY_COMPARE_WITH_TIMEOUT(w.editor()->widget()->text(), QStringLiteral("begin end"), timeout);
        press({"key", "ctrl+a", "key", "ctrl+c"});
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), QStringLiteral("begin end"), timeout);
        QCOMPARE(w.editor()->widget()->text(), QStringLiteral("begin end"));
        press({"key", "Left", "key", "shift+End", "key", "ctrl+x"});
        QTRY_COMPARE_WITH_TIMEOUT(w.editor()->widget()->text(), QString(), timeout);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("begin end"));
        QCOMPARE(boxes, QStringList());
    }

private:
    QTemporaryDir m_home;
    std::unique_ptr<EnvironmentOverride> m_homeOverride, m_configOverride;
};

QTEST_MAIN(TestFocusOpenbox)
#include "tst_focus_openbox.moc"
