// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's placement under a real window manager: the real program is started and closed
// as a user would, the window manager is driven with wmctrl, and config.cfg is read afterwards.
// It needs an X display with openbox: ctest runs it under tests/with-display.sh and tests/with-openbox.sh.
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QtTest>

namespace {

// Generous for a loaded machine; a failed QTRY waits twice as long again before it reports.
constexpr int timeout = 5000;
const QRect wholeScreen(0, 0, 1024, 768);

QString outputOf(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeout))
        qWarning("%s did not finish", qPrintable(program));
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The value after "<label>:" in xwininfo's report, or -1.
int xwininfoValue(const QString &report, const QString &label)
{
    for (const QString &line : report.split('\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(label + ':'))
            return trimmed.mid(label.size() + 1).trimmed().toInt();
    }
    return -1;
}

// The values of one property as xprop lists them ("NAME(TYPE) = a, b, c"); none when it is unset.
QStringList propertyValues(const QString &window, const char *property)
{
    const QString report = outputOf("xprop", {"-id", window, QString::fromLatin1(property)}).trimmed();
    const qsizetype equals = report.indexOf(" = ");
    if (equals < 0)
        return {};
    return report.mid(equals + 3).split(", ");
}

// A program folder of its own with a copy of the built program: the program finds config.cfg beside
// its executable, and through a link it would find the shared one of the build.
struct ProgramFolder : TempProgramFolder {
    ProgramFolder()
    {
        if (!QFile::copy(QStringLiteral(VORNIK_PROGRAM_DIR "vornik"), filePath("vornik")))
            qFatal("cannot copy the program into its folder");
    }
    void writeSettings(const QByteArray &text) const { writeFile("config.cfg", text); }
    QByteArray settings() const { return readFile("config.cfg"); }
};

// One run of the real program, its main window as the window manager shows it.
class RunningProgram {
public:
    explicit RunningProgram(const ProgramFolder &folder)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        // A work directory left by a program that had to be killed goes with the folder.
        QDir().mkpath(folder.filePath("tmp"));
        environment.insert("TMPDIR", folder.filePath("tmp"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(folder.filePath("vornik"), {});
    }
    ~RunningProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(timeout);
        }
    }
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

    // Waits until the window manager has framed the window and shows it.
    bool waitForWindow()
    {
        return QTest::qWaitFor(
            [this] {
                m_window = windowOfProcess();
                return !m_window.isEmpty() && !frameMargins().isNull()
                       && outputOf("xwininfo", {"-id", m_window}).contains("IsViewable");
            },
            timeout);
    }

    // The window's outer rectangle on the screen, frame included.
    QRect outer() const { return client().marginsAdded(frameMargins()); }
    QSize clientSize() const { return client().size(); }

    bool maximized() const
    {
        const QStringList states = propertyValues(m_window, "_NET_WM_STATE");
        return states.contains("_NET_WM_STATE_MAXIMIZED_VERT") && states.contains("_NET_WM_STATE_MAXIMIZED_HORZ");
    }
    bool minimized() const { return propertyValues(m_window, "_NET_WM_STATE").contains("_NET_WM_STATE_HIDDEN"); }

    // What a user does with the window manager.
    void moveTo(QPoint place) { wmctrl({"-e", QStringLiteral("0,%1,%2,-1,-1").arg(place.x()).arg(place.y())}); }
    void maximize() { wmctrl({"-b", "add,maximized_vert,maximized_horz"}); }
    void restore() { wmctrl({"-b", "remove,maximized_vert,maximized_horz"}); }
    void minimize() { outputOf("xdotool", {"windowminimize", m_window}); }

    // Asks the window to close, as its close box does; true when the program then ended normally.
    bool close()
    {
        outputOf("wmctrl", {"-i", "-c", m_window});
        const bool ended = m_process.waitForFinished(timeout) && m_process.exitStatus() == QProcess::NormalExit
                           && m_process.exitCode() == 0;
        if (!ended)
            qWarning("the program did not end normally: %s", m_process.readAll().constData());
        return ended;
    }

private:
    QString windowOfProcess() const
    {
        const QString pid = QString::number(m_process.processId());
        for (const QString &line : outputOf("wmctrl", {"-l", "-p"}).split('\n')) {
            const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
            if (fields.size() > 2 && fields[2] == pid)
                return fields[0];
        }
        return {};
    }

    QRect client() const
    {
        const QString report = outputOf("xwininfo", {"-id", m_window});
        return QRect(xwininfoValue(report, "Absolute upper-left X"), xwininfoValue(report, "Absolute upper-left Y"),
                     xwininfoValue(report, "Width"), xwininfoValue(report, "Height"));
    }

    // _NET_FRAME_EXTENTS lists left, right, top, bottom.
    QMargins frameMargins() const
    {
        const QStringList extents = propertyValues(m_window, "_NET_FRAME_EXTENTS");
        if (extents.size() != 4)
            return {};
        return QMargins(extents[0].toInt(), extents[2].toInt(), extents[1].toInt(), extents[3].toInt());
    }

    void wmctrl(QStringList arguments) { outputOf("wmctrl", QStringList{"-i", "-r", m_window} + arguments); }

    QProcess m_process;
    QString m_window;
};

QByteArray placement(int maximized, int left, int top, int width, int height)
{
    return QStringLiteral("[Window]\r\nMaximized=%1\r\nLeft=%2\r\nTop=%3\r\nWidth=%4\r\nHeight=%5\r\n")
        .arg(maximized)
        .arg(left)
        .arg(top)
        .arg(width)
        .arg(height)
        .toLatin1();
}

} // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display with a window manager; ctest runs it on a display of its own with openbox");
        const QString root = outputOf("xwininfo", {"-root"});
        QCOMPARE(QSize(xwininfoValue(root, "Width"), xwininfoValue(root, "Height")), wholeScreen.size());
    }

    void threeStartsWithoutSettingsKeepTheDefaultPlace()
    {
        ProgramFolder folder;
        for (int start = 1; start <= 3; ++start) {
            RunningProgram app(folder);
            QVERIFY(app.waitForWindow());
            QTRY_COMPARE_WITH_TIMEOUT(app.outer().topLeft(), QPoint(112, 84), timeout);
            QCOMPARE(app.clientSize().width(), 800);
            QVERIFY(app.close());
            const QByteArray stored = folder.settings();
            QVERIFY2(stored == placement(0, 112, 84, 800, 600),
                     qPrintable(QStringLiteral("start %1 stored:\n%2").arg(start).arg(QString::fromLatin1(stored))));
        }
    }

    void moveByTheUserIsKept()
    {
        ProgramFolder folder;
        RunningProgram app(folder);
        QVERIFY(app.waitForWindow());
        QTRY_COMPARE_WITH_TIMEOUT(app.outer().topLeft(), QPoint(112, 84), timeout);
        app.moveTo(QPoint(300, 200));
        QTRY_COMPARE_WITH_TIMEOUT(app.outer().topLeft(), QPoint(300, 200), timeout);
        // Nothing moves it back.
        QTest::qWait(500);
        QCOMPARE(app.outer().topLeft(), QPoint(300, 200));
        QVERIFY(app.close());
        QCOMPARE(folder.settings(), placement(0, 300, 200, 800, 600));
    }

    void restoreFromAMaximizedStartTakesTheDesignBounds()
    {
        const QRect designBounds(507, 249, 808, 654);
        ProgramFolder folder;
        folder.writeSettings("[Window]\r\nMaximized=1\r\n");
        QByteArray stored;
        {
            RunningProgram app(folder);
            QVERIFY(app.waitForWindow());
            QTRY_VERIFY_WITH_TIMEOUT(app.maximized(), timeout);
            QTRY_COMPARE_WITH_TIMEOUT(app.outer(), wholeScreen, timeout);
            app.restore();
            QTRY_COMPARE_WITH_TIMEOUT(app.outer(), designBounds, timeout);
            QTest::qWait(500);
            QCOMPARE(app.outer(), designBounds);
            const int clientWidth = app.clientSize().width();
            QVERIFY(app.close());
            stored = folder.settings();
            const QByteArray expectedStart = "[Window]\r\nMaximized=0\r\nLeft=507\r\nTop=249\r\nWidth="
                                             + QByteArray::number(clientWidth) + "\r\nHeight=";
            QVERIFY2(stored.startsWith(expectedStart), stored.constData());
        }
        // The placement stored is the one the window stood in: the next start stands there again.
        RunningProgram again(folder);
        QVERIFY(again.waitForWindow());
        QTRY_COMPARE_WITH_TIMEOUT(again.outer(), designBounds, timeout);
        QVERIFY(again.close());
        QCOMPARE(folder.settings(), stored);
    }

    // The window opens where stored, then the user maximizes or minimizes it (or both) and closes it.
    void closeStoresThePlacement_data()
    {
        QTest::addColumn<bool>("maximize");
        QTest::addColumn<bool>("minimize");
        QTest::addColumn<QByteArray>("stored");
        const QByteArray normal = placement(0, 200, 100, 640, 480);
        QTest::newRow("normal") << false << false << normal;
        // Only Maximized is written; the normal placement stays as it was.
        QTest::newRow("maximized") << true << false << placement(1, 200, 100, 640, 480);
        QTest::newRow("minimized") << false << true << normal;
        QTest::newRow("minimized after a maximize") << true << true << normal;
    }
    void closeStoresThePlacement()
    {
        QFETCH(bool, maximize);
        QFETCH(bool, minimize);
        QFETCH(QByteArray, stored);
        ProgramFolder folder;
        folder.writeSettings(placement(0, 200, 100, 640, 480));
        RunningProgram app(folder);
        QVERIFY(app.waitForWindow());
        QTRY_COMPARE_WITH_TIMEOUT(app.outer().topLeft(), QPoint(200, 100), timeout);
        QCOMPARE(app.clientSize().width(), 640);
        if (maximize) {
            app.maximize();
            QTRY_VERIFY_WITH_TIMEOUT(app.maximized(), timeout);
            QTRY_COMPARE_WITH_TIMEOUT(app.outer(), wholeScreen, timeout);
            // Nothing undoes it.
            QTest::qWait(500);
            QVERIFY(app.maximized());
            QCOMPARE(app.outer(), wholeScreen);
        }
        if (minimize) {
            app.minimize();
            QTRY_VERIFY_WITH_TIMEOUT(app.minimized(), timeout);
        }
        QVERIFY(app.close());
        QCOMPARE(folder.settings(), stored);
    }
};

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
