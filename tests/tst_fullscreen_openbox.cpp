// SPDX-License-Identifier: GPL-3.0-or-later
// Full screen and the appearance dialog's place under a real window manager (openbox on Xvfb).
#include "app/AppearanceDialog.h"
#include "editor/Editor.h"
#include "editor/OutputPane.h"
#include "tests/support/MainWindowFixture.h"

#include <QMenuBar>
#include <QProcess>
#include <QWindow>
#include <QScreen>
#include <QtTest>
#include <Qsci/qsciscintilla.h>

namespace {

QString xprop(QWidget &w, const char *property)
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {"-id", QString::number(w.winId()), QString::fromLatin1(property)});
    p.waitForFinished();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// As the user drags it, with the window manager's own command; where exactly the window
// manager puts it is its affair.
void moveThroughTheWindowManager(QWidget &w, QPoint to)
{
    const QRect from = w.frameGeometry();
    QProcess::execute(QStringLiteral("wmctrl"), {"-i", "-r", QString::number(w.winId()), "-e",
                                                 QStringLiteral("0,%1,%2,-1,-1").arg(to.x()).arg(to.y())});
    QTRY_VERIFY2_WITH_TIMEOUT(w.frameGeometry().topLeft() != from.topLeft() && w.frameGeometry() != w.geometry(),
                              qPrintable(QStringLiteral("%1 %2").arg(QDebug::toString(w.frameGeometry()),
                                                                     xprop(w, "_NET_FRAME_EXTENTS"))),
                              5000);
}

// The window manager answers asynchronously: wait until the outer rectangle stops changing.
QRect settledFrame(QWidget &w)
{
    QRect last;
    for (int stable = 0, i = 0; stable < 5 && i < 100; ++i) {
        QTest::qWait(40);
        const QRect now = w.frameGeometry();
        stable = now == last ? stable + 1 : 0;
        last = now;
    }
    return last;
}

// As the user does it, with the window manager's own command.
void maximizeThroughTheWindowManager(QWidget &w)
{
    QProcess::execute(QStringLiteral("wmctrl"), {"-i", "-r", QString::number(w.winId()), "-b",
                                                 "add,maximized_vert,maximized_horz"});
}

void pressFullScreen(MainWindow &w)
{
    w.menu().fullScreenAction->trigger();
}

void pressEscapeInTheEditor(MainWindow &w)
{
    QTest::keyClick(w.editor()->widget(), Qt::Key_Escape);
}

} // namespace

class TestFullScreenOpenbox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("leaveWithEscape");
        const QByteArray normal = "[Window]\r\nLeft=60\r\nTop=50\r\nWidth=600\r\nHeight=400\r\n";
        const QByteArray maximized = "[Window]\r\nMaximized=1\r\n";
        QTest::newRow("normal, menu") << normal << false;
        QTest::newRow("normal, Esc") << normal << true;
        QTest::newRow("maximized, menu") << maximized << false;
        QTest::newRow("maximized, Esc") << maximized << true;
    }
    // Twice in a row: the second time the window manager's normal frame is known, and from a
    // maximized start the window is maximized again by the window manager in between.
    void roundTrip()
    {
        QFETCH(QByteArray, config);
        QFETCH(bool, leaveWithEscape);
        MainWindowFixture app;
        app.folder.writeFile("config.cfg", config);
        MainWindow &w = app.start();
        const bool maximized = config.contains("Maximized=1");
        for (int round = 0; round < 2; ++round) {
            if (maximized && round > 0) {
                maximizeThroughTheWindowManager(w);
                QTRY_VERIFY(w.isMaximized());
            }
            if (maximized)
                QTRY_VERIFY(w.isMaximized());
            else
                moveThroughTheWindowManager(w, QPoint(150 + 40 * round, 120 + 30 * round));
            const QRect before = settledFrame(w);

            pressFullScreen(w);
            QVERIFY(w.menu().fullScreenAction->isChecked());
            QCOMPARE(w.savedWindowRect(), before);
            QTRY_VERIFY(w.isMaximized());
            const QRect full = settledFrame(w);
            QCOMPARE(full, w.geometry()); // no frame, no caption
            QCOMPARE(full, w.screen()->availableGeometry());
            QVERIFY(w.menuBar()->isVisible());
            QTRY_VERIFY(w.isActiveWindow());

            if (leaveWithEscape)
                pressEscapeInTheEditor(w);
            else
                pressFullScreen(w);
            QVERIFY(!w.menu().fullScreenAction->isChecked());
            QCOMPARE(settledFrame(w), before);
            QVERIFY(!w.isMaximized());
            QVERIFY(w.frameGeometry() != w.geometry()); // frame and caption are back
            QTRY_VERIFY(w.isActiveWindow());
            // Still a drop target for the window manager's drag and drop.
            QVERIFY2(xprop(w, "XdndAware").contains(" = "), qPrintable(xprop(w, "XdndAware")));
        }
    }

    void closingInFullScreenStoresMaximizedOnly()
    {
        MainWindowFixture app;
        app.folder.writeFile("config.cfg", "[Window]\r\nLeft=60\r\nTop=50\r\nWidth=600\r\nHeight=400\r\n");
        MainWindow &w = app.start();
        settledFrame(w);
        pressFullScreen(w);
        QTRY_VERIFY(w.isMaximized());
        settledFrame(w);
        QVERIFY(app.close());
        QCOMPARE(app.folder.readFile("config.cfg"),
                 QByteArray("[Window]\r\nLeft=60\r\nTop=50\r\nWidth=600\r\nHeight=400\r\nMaximized=1\r\n"));
    }

    // The pane keeps the height the user gave it into full screen and back; the editor takes
    // the room that full screen adds.
    void fullScreenKeepsTheSplit()
    {
        MainWindowFixture app;
        app.folder.writeFile("config.cfg", "[Window]\r\nLeft=60\r\nTop=50\r\nWidth=600\r\nHeight=400\r\n"
                                           "[OutputPane]\r\nHeight=120\r\n");
        MainWindow &w = app.start();
        settledFrame(w);
        QWidget *editor = w.editor()->widget();
        QCOMPARE(w.outputPane()->height(), 120);
        const int editorHeight = editor->height();
        pressFullScreen(w);
        QTRY_VERIFY(w.isMaximized());
        settledFrame(w);
        QCOMPARE(w.outputPane()->height(), 120);
        QCOMPARE(w.outputPane()->mapTo(w.client(), QPoint(0, w.outputPane()->height())).y(), w.client()->height());
        QVERIFY(editor->height() > editorHeight + 200);
        pressFullScreen(w);
        QTRY_VERIFY(!w.isMaximized());
        settledFrame(w);
        QCOMPARE(w.outputPane()->height(), 120);
        QCOMPARE(editor->height(), editorHeight);
    }

    void appearanceDialogAtTheScreensMiddleEveryTime()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        settledFrame(w);
        for (int round = 0; round < 2; ++round) {
            w.appearanceDialog()->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.appearanceDialog()));
            QCOMPARE(settledFrame(*w.appearanceDialog()).topLeft(), QPoint(1024 / 2 - 143, 768 / 2 - 118));
            // The user moves it away before closing it.
            w.appearanceDialog()->windowHandle()->setFramePosition(QPoint(10, 10));
            QTRY_COMPARE(w.appearanceDialog()->frameGeometry().topLeft(), QPoint(10, 10));
            w.appearanceDialog()->hide();
        }
    }
};

QTEST_MAIN(TestFullScreenOpenbox)
#include "tst_fullscreen_openbox.moc"
