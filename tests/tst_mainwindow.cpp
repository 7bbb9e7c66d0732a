// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a whole: start-up, layout, menus, placement stored and restored.
#include "app/ClientLayout.h"
#include "app/PolishTranslations.h"
#include "editor/Editor.h"
#include "editor/OutputPane.h"
#include "editor/PascalLexer.h"
#include "editor/TabStrip.h"
#include "tests/support/CommandKeys.h"
#include "tests/support/MainWindowFixture.h"

#include <QActionGroup>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QSignalSpy>
#include <QtTest>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Counts the files of a folder replaced whole, by a copy renamed into place, as the settings file
// is written.
class FolderReplacements {
public:
    // The descriptor does not block, so of() can read what is queued and return. Replacements made
    // before the watch is added are not seen: create the object after the writes that should not
    // count.
    explicit FolderReplacements(const QString &folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // The copies' own names moved away keep the system from merging the replacements into one.
        if (m_fd < 0 || inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_FROM | IN_MOVED_TO) < 0)
            qFatal("inotify: %s", std::strerror(errno));
    }
    ~FolderReplacements() { ::close(m_fd); }
    // Reading takes the events out of the queue, those for other names included. A second call
    // therefore counts just what came after the first.
    int of(const QByteArray &name) const
    {
        int count = 0;
        // The events are read in place through a cast pointer, so the buffer needs the alignment
        // of inotify_event.
        alignas(inotify_event) char buffer[4096];
        // One read can return several events. Once the queue is empty the call gives -1 instead of
        // waiting, which ends the loop.
        for (ssize_t length; (length = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // Adds 1 for a file moved into the folder under this name, otherwise 0. The name
                // field is there only when len is above 0, so that is tested before the name is
                // read.
                count += (event->mask & IN_MOVED_TO) && event->len > 0 && name == event->name;
                // Events differ in length: the fixed header is followed by len bytes of name with
                // its padding. A step of the header's size alone would land inside the name.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

private:
    int m_fd;
};

QColor rgb(quint32 value)
{
    // The value is read as 0xRRGGBB and gives an opaque colour: 0x0066CC is red 0, green 0x66,
    // blue 0xCC. A TColor has its bytes the other way round, with red lowest.
    return QColor::fromRgb(value);
}

// A widget's rectangle in the client area's coordinates.
QRect inClient(MainWindow &w, QWidget *widget)
{
    // mapTo needs the widget to lie inside the client widget, at whatever depth. The size needs no
    // mapping.
    return QRect(widget->mapTo(w.client(), QPoint(0, 0)), widget->size());
}

// Drags the handle between the editor and the output pane by dy pixels, as the mouse does.
void dragSplitter(MainWindow &w, int dy)
{
    // Handle 1 lies between the first and the second widget of a splitter; handle 0 exists too but
    // is never shown.
    QSplitterHandle *handle = w.clientLayout()->splitter()->handle(1);
    const QPoint from = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    // The move is built by hand so that it reports the left button as held, without which a
    // splitter handle ignores it. The global position matters as well, since the handle works out
    // its new place from it.
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(0, dy)), handle->mapToGlobal(QPointF(from + QPoint(0, dy))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(0, dy));
}

} // namespace

// Each test starts a window from a fixture of its own. Settings have to be in the fixture's folder
// before app.start() reads them, and the written file is compared after app.close(). What must
// hold once the window is gone is checked after app.destroy(), when the reference to the window
// may no longer be used.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void firstStartWithoutSettings()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        QCOMPARE(w.windowTitle(), QStringLiteral("Vornik - Bez tytułu"));
        QCOMPARE(w.tabs()->count(), 1);
        QCOMPARE(w.tabs()->caption(0), QStringLiteral("Bez tytułu"));
        QCOMPARE(w.client()->size(), QSize(800, 600));
        // The position is that of the frame and the size above is that of the client area. The
        // settings file keeps the same pair, as the bytes compared after closing show: Left=112
        // and Top=84 beside Width=800 and Height=600.
        QCOMPARE(w.frameGeometry().topLeft(), QPoint(112, 84));
        QVERIFY(w.editor()->widget()->hasFocus());

        PascalLexer *high = w.editor()->highlighter();
        const int identifier = PascalLexer::styleOf(PascalToken::Identifier);
        QCOMPARE(high->paper(identifier), rgb(0x0066CC));
        QCOMPARE(high->color(identifier), rgb(0xFFFF00));
        QCOMPARE(high->color(PascalLexer::styleOf(PascalToken::Key)), rgb(0xFFFFFF));
        QCOMPARE(high->color(PascalLexer::styleOf(PascalToken::String)), rgb(0x808000));
        QCOMPARE(high->color(PascalLexer::styleOf(PascalToken::Number)), rgb(0x00FF00));
        QCOMPARE(high->color(PascalLexer::styleOf(PascalToken::Comment)), rgb(0xC8C8C8));
        QCOMPARE(w.editor()->font().pointSize(), 10);
        QVERIFY(!w.editor()->font().bold());
        QVERIFY(QFontInfo(w.editor()->font()).fixedPitch());
        QCOMPARE(w.editor()->fontColor(), clYellow);
        QVERIFY(!w.editor()->wordWrap());
        QVERIFY(!w.menu().wordWrapAction->isChecked());
        QCOMPARE(w.outputPane()->font().pointSize(), 8);

        QVERIFY(app.close());
        // Compared byte for byte, which fixes the order of the keys and the CR LF line ends. A
        // pane height that nobody changed adds no section of its own.
        QCOMPARE(app.folder.readFile("config.cfg"),
                 QByteArray("[Window]\r\nMaximized=0\r\nLeft=112\r\nTop=84\r\nWidth=800\r\nHeight=600\r\n"));
        QVERIFY(app.prompts.errors().isEmpty());
    }

    void workDirectoryLivesAsLongAsTheProgram()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        // The path is copied now because it is needed after app.destroy(), when the window can no
        // longer be asked.
        const QString work = w.work().path();
        QVERIFY(QFileInfo(work).fileName().startsWith("vornik-"));
        // The mask keeps the bits of the owner, the group and the others, and leaves out Qt's
        // separate bits for the current user (0x0700). The owner must have full access and nobody
        // else any.
        QCOMPARE(QFileInfo(work).permissions() & QFile::Permissions(0x7077),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const char *name : {"fpc", "ppcx64", "fpc.cfg"})
            QVERIFY2(QFileInfo::exists(work + '/' + name), name);
        QVERIFY(app.close());
        app.destroy();
        QVERIFY(!QFileInfo::exists(work));
    }

    void failedStartUpStepSkipsTheRestAndTheWindowStillOpens()
    {
        MainWindowFixture app;
        app.folder.writeFile("config.cfg", "[Skin]\r\nColor1=255\r\n");
        // The compiler driver cannot be copied into the work directory.
        QVERIFY(QFile::remove(app.folder.filePath("fpc")));
        MainWindow &w = app.start();
        QCOMPARE(app.prompts.takeErrors(),
                 QStringList{"Cannot open file \"" + app.folder.filePath("fpc") + "\". No such file or directory"});
        QCOMPARE(w.windowTitle(), QStringLiteral("Vornik - Bez tytułu"));
        QVERIFY(w.isVisible());
        // Opening the first tab and applying the colours come after the failed step, so there is
        // no tab and the editor has clHotLight in place of the stored 255.
        QCOMPARE(w.tabs()->count(), 0);
        QCOMPARE(w.editor()->color(), clHotLight);
        QVERIFY(!QFileInfo::exists(w.work().filePath("fpc.cfg")));
        QVERIFY(app.close());
        app.destroy();
        // Closing still stores the placement, and the section that was never applied stays in the
        // file, with [Window] added after it.
        QVERIFY(app.folder.readFile("config.cfg").startsWith("[Skin]\r\nColor1=255\r\n[Window]"));
    }

    void storedSettingsAreApplied()
    {
        MainWindowFixture app;
        // The colours are written in the forms a value may take: decimal, hexadecimal with $ or
        // 0x, and negative. As 32 bits, -16777203 is 0xFF00000D, which the last colour check
        // expects to be clHighlight. WordWrap=2 shows that a number other than 1 turns wrapping
        // on.
        app.folder.writeFile("config.cfg", "[Skin]\r\nColor1=255\r\nColor2=0\r\nColor3=$FF00\r\nColor4=0xFF0000\r\n"
                                           "Color5=16711935\r\nColor6=-16777203\r\n[Settings]\r\nWordWrap=2\r\n"
                                           "[Font]\r\nSize=14\r\nFamily=DejaVu Sans Mono\r\n"
                                           "[Window]\r\nLeft=10\r\nTop=20\r\nWidth=500\r\nHeight=300\r\n");
        MainWindow &w = app.start();
        PascalLexer *high = w.editor()->highlighter();
        QCOMPARE(w.editor()->color(), TColor(255));
        // A TColor has red in its lowest byte, so the stored 255 is pure red and equals 0xFF0000
        // in the order rgb() takes.
        QCOMPARE(high->paper(PascalLexer::styleOf(PascalToken::Symbol)), rgb(0xFF0000));
        QCOMPARE(high->color(PascalLexer::styleOf(PascalToken::Identifier)), rgb(0x000000));
        QCOMPARE(high->attributeForeground(PascalToken::Key), TColor(0xFF00));
        QCOMPARE(high->attributeForeground(PascalToken::String), TColor(0xFF0000));
        QCOMPARE(high->attributeForeground(PascalToken::Number), TColor(16711935));
        QCOMPARE(high->attributeForeground(PascalToken::Comment), clHighlight);
        QVERIFY(w.menu().wordWrapAction->isChecked());
        QVERIFY(w.editor()->wordWrap());
        QCOMPARE(w.editor()->font().pointSize(), 14);
        QCOMPARE(w.editor()->font().family(), QStringLiteral("DejaVu Sans Mono"));
        // The pane's font follows the editor's, two points smaller: 12 beside 14 here, 8 beside 10
        // on a first start.
        QCOMPARE(w.outputPane()->font().pointSize(), 12);
        QCOMPARE(w.frameGeometry().topLeft(), QPoint(10, 20));
        QCOMPARE(w.client()->size(), QSize(500, 300));
    }

    void emptyFamilyKeepsTheFace()
    {
        MainWindowFixture app;
        app.folder.writeFile("config.cfg", "[Font]\r\nFamily=\r\n");
        MainWindow &w = app.start();
        QCOMPARE(w.fontDialogFont().font.family(), QStringLiteral("Courier New"));
    }

    void maximizedStartAndClose()
    {
        MainWindowFixture app;
        const QByteArray stored = "[Window]\r\nMaximized=1\r\nLeft=1\r\nTop=2\r\nWidth=300\r\nHeight=200\r\n[Other]\r\nx=y\r\n";
        app.folder.writeFile("config.cfg", stored);
        MainWindow &w = app.start();
        QVERIFY(w.isMaximized());
        QVERIFY(app.close());
        // Closing a maximized window must not replace the stored normal placement with the size of
        // the screen. The keys and the section after them come back byte for byte.
        QCOMPARE(app.folder.readFile("config.cfg"), stored);
    }

    void minimizedCloseStoresTheNormalPlacement()
    {
        MainWindowFixture app;
        app.folder.writeFile("config.cfg", "[Window]\r\nLeft=30\r\nTop=40\r\nWidth=640\r\nHeight=480\r\n");
        MainWindow &w = app.start();
        w.setWindowState(Qt::WindowMaximized);
        // Both flags are set, as for a window minimized while it was maximized. It must count as
        // minimized when it closes.
        w.setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
        QVERIFY(w.isMinimized());
        QVERIFY(app.close());
        // Keys already in the file keep their places and a new one goes to the end of its section,
        // so Maximized comes last here but first in a file written from nothing. It is 0 although
        // the window was maximized before it was minimized.
        QCOMPARE(app.folder.readFile("config.cfg"),
                 QByteArray("[Window]\r\nLeft=30\r\nTop=40\r\nWidth=640\r\nHeight=480\r\nMaximized=0\r\n"));
    }

    // Each write replaces the whole file with a copy put on the disk first.
    void closingWritesTheSettingsOnce()
    {
        MainWindowFixture app;
        app.start();
        // The watch begins after the start, so that a write made while starting is not counted as
        // one of the closing.
        const FolderReplacements replaced(app.folder.path());
        QVERIFY(app.close());
        // Six keys are stored, yet the file is replaced once: they have to be gathered and written
        // together.
        QCOMPARE(replaced.of("config.cfg"), 1);
        QCOMPARE(app.folder.readFile("config.cfg"),
                 QByteArray("[Window]\r\nMaximized=0\r\nLeft=112\r\nTop=84\r\nWidth=800\r\nHeight=600\r\n"));
    }

    void unwritableSettingsAreReportedAndTheWindowStillCloses()
    {
        MainWindowFixture app;
        // A folder under the file's name makes the write fail whoever runs the test, which taking
        // away permissions would not do for root.
        QDir().mkdir(app.folder.filePath("config.cfg"));
        app.start();
        QVERIFY(app.close());
        QCOMPARE(app.prompts.takeErrors(), QStringList{"Unable to write to " + app.folder.filePath("config.cfg")});
    }

    void layoutFollowsTheClientArea_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::newRow("design") << QSize(800, 600);
        QTest::newRow("large") << QSize(1000, 700);
        // The strip and the free row take 21 pixels and the pane 50, together 71. At this height
        // nothing is left for the handle and the editor, so the pane must already give way.
        QTest::newRow("exactly 71 high") << QSize(400, 71);
        QTest::newRow("lower than 71") << QSize(300, 40);
    }
    // The strip on top, row 20 free, the editor from row 21 down to the splitter's handle, the
    // pane at the bottom in its design height when there is room for it; a client too low for it
    // squeezes the pane, which takes its height again once the client grows.
    void layoutFollowsTheClientArea()
    {
        QFETCH(QSize, client);
        MainWindowFixture app;
        MainWindow &w = app.start();
        const int handle = w.clientLayout()->splitter()->handleWidth();
        QVERIFY(handle > 0);
        // The second round goes back to the design size in the same window, which shows that a
        // squeezed pane takes its 50 pixels again.
        for (QSize size : {client, QSize(800, 600)}) {
            // The window is higher than its client area by what lies outside it, such as the menu
            // bar. That difference is added so that the client area itself gets the wanted size.
            w.resize(size.width(), size.height() + (w.height() - w.client()->height()));
            QTRY_COMPARE(w.client()->size(), size);
            const int cw = size.width(), ch = size.height();
            const QRect editor = inClient(w, w.editor()->widget()), pane = inClient(w, w.outputPane());
            QCOMPARE(w.tabs()->geometry(), QRect(0, 0, cw, 20));
            QCOMPARE(editor.top(), 21);
            QCOMPARE(editor.width(), cw);
            QCOMPARE(pane.width(), cw);
            // QRect::bottom() is the last row inside the rectangle, hence ch - 1 here and the + 1
            // in the next check.
            QCOMPARE(pane.bottom(), ch - 1);
            QCOMPARE(pane.top(), editor.bottom() + 1 + handle);
            // With a handle of 4 pixels and a client 600 high the editor gets 600 - 71 - 4 = 525
            // rows, 21 to 545; the handle takes 546 to 549 and the pane 550 to 599. The full pane
            // is expected as long as one row remains for the editor.
            if (ch - 71 - handle >= 1) {
                QCOMPARE(pane.height(), 50);
                QCOMPARE(editor.height(), ch - 71 - handle);
            } else {
                QVERIFY(pane.height() < 50);
            }
        }
    }

    // Dragged higher, the pane keeps its height as the window changes size, and the next start
    // shows it so; the file gains a section of its own after the keys it held.
    void paneHeightIsDraggedAndSurvivesARestart()
    {
        QByteArray stored;
        {
            MainWindowFixture app;
            MainWindow &w = app.start();
            // Up is negative: 100 pixels higher makes the pane 50 + 100 = 150 high.
            dragSplitter(w, -100);
            QCOMPARE(w.outputPane()->height(), 150);
            w.resize(w.width(), w.height() + 80);
            QTRY_COMPARE(w.outputPane()->height(), 150);
            QCOMPARE(w.clientLayout()->paneHeight(), 150);
            // Taking back the 80 pixels makes the stored window height 600 again, as the expected
            // file has it.
            w.resize(w.width(), w.height() - 80);
            QVERIFY(app.close());
            stored = app.folder.readFile("config.cfg");
            QCOMPARE(stored, QByteArray("[Window]\r\nMaximized=0\r\nLeft=112\r\nTop=84\r\nWidth=800\r\nHeight=600\r\n"
                                        "[OutputPane]\r\nHeight=150\r\n"));
        }
        // This fixture has a folder of its own, so the stored file is carried over by hand.
        // Closing without a drag must then leave it byte for byte the same.
        MainWindowFixture app;
        app.folder.writeFile("config.cfg", stored);
        MainWindow &w = app.start();
        QCOMPARE(w.outputPane()->height(), 150);
        QVERIFY(app.close());
        QCOMPARE(app.folder.readFile("config.cfg"), stored);
    }

    void storedPaneHeight_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("height");
        QTest::newRow("taller") << QByteArray("300") << 300;
        // A height may be written like a colour: $64 is 100. Text that is no number gives the
        // design height of 50, and a negative number is raised to 1.
        QTest::newRow("hexadecimal") << QByteArray("$64") << 100;
        QTest::newRow("no number") << QByteArray("hoch") << 50;
        QTest::newRow("negative") << QByteArray("-20") << 1;
        // The highest pane leaves the 21 rows on top, one row of the editor and the handle: 600 -
        // 21 - 1 - 4 = 574.
        QTest::newRow("taller than the window") << QByteArray("5000") << 600 - 21 - 1 - 4;
    }
    void storedPaneHeight()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, height);
        MainWindowFixture app;
        app.folder.writeFile("config.cfg", "[OutputPane]\r\nHeight=" + value + "\r\n");
        MainWindow &w = app.start();
        const int handle = w.clientLayout()->splitter()->handleWidth();
        // The bound is worked out again with the handle's real width, which depends on the style.
        // A handle of 6 pixels lowers 574 to 572, while 300 stays as it is.
        QCOMPARE(w.outputPane()->height(), std::min(height, 600 - 21 - 1 - handle));
    }

    void menus_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcuts");
        QTest::newRow("Nowy1") << "Nowy1" << "Nowy" << "Ctrl+N";
        QTest::newRow("Otwrz1") << "Otwrz1" << "Otwórz" << "Ctrl+O";
        QTest::newRow("Zapisz1") << "Zapisz1" << "Zapisz" << "Ctrl+S";
        // An empty last column is a check as well: the item must have no shortcut at all.
        QTest::newRow("Zapiszjako1") << "Zapiszjako1" << "Zapisz jako..." << "";
        QTest::newRow("Zamknijkarte1") << "Zamknijkarte1" << "Zamknij kartę" << "Ctrl+W";
        QTest::newRow("Zakoncz1") << "Zakoncz1" << "Zakończ" << "Ctrl+Q";
        QTest::newRow("Cofnij1") << "Cofnij1" << "Cofnij" << "Ctrl+Z, Alt+Backspace";
        QTest::newRow("Dalej1") << "Dalej1" << "Dalej" << "Ctrl+Y, Ctrl+Shift+Z, Alt+Shift+Backspace";
        QTest::newRow("Wytnij1") << "Wytnij1" << "Wytnij" << "";
        QTest::newRow("Kopiuj2") << "Kopiuj2" << "Kopiuj" << "";
        QTest::newRow("Wklej2") << "Wklej2" << "Wklej" << "";
        QTest::newRow("Zaznaczwszystko2") << "Zaznaczwszystko2" << "Zaznacz wszystko" << "";
        QTest::newRow("Znajdz1") << "Znajdz1" << "Znajdź..." << "Ctrl+F";
        QTest::newRow("Znajdznastepny1") << "Znajdznastepny1" << "Znajdź następny" << "F3";
        QTest::newRow("Zamien1") << "Zamien1" << "Zamień..." << "Ctrl+H";
        QTest::newRow("Przejdzdowiersza1") << "Przejdzdowiersza1" << "Przejdź do wiersza..." << "Ctrl+G";
        QTest::newRow("Przejdzdopary1") << "Przejdzdopary1" << "Przejdź do pary" << "Ctrl+E";
        QTest::newRow("Uruchom1") << "Uruchom1" << "Uruchom" << "Ctrl+F9";
        QTest::newRow("Kompiluj1") << "Kompiluj1" << "Kompiluj" << "F9";
        QTest::newRow("Krokzwejsciem1") << "Krokzwejsciem1" << "Krok z wejściem" << "F7";
        QTest::newRow("Krok1") << "Krok1" << "Krok" << "F8";
        QTest::newRow("Uruchomdokursora1") << "Uruchomdokursora1" << "Uruchom do kursora" << "F4";
        QTest::newRow("Kontynuuj1") << "Kontynuuj1" << "Kontynuuj" << "F5";
        QTest::newRow("Przerwij1") << "Przerwij1" << "Przerwij" << "Ctrl+F2";
        QTest::newRow("Punktprzerwania1") << "Punktprzerwania1" << "Punkt przerwania" << "Ctrl+F8";
        QTest::newRow("Obserwujwyrazenie1") << "Obserwujwyrazenie1" << "Obserwuj wyrażenie..." << "Ctrl+F7";
        QTest::newRow("Wyglad1") << "Wyglad1" << "Wygląd" << "";
        QTest::newRow("Czcionka1") << "Czcionka1" << "Czcionka" << "";
        QTest::newRow("Zawijajwiersze1") << "Zawijajwiersze1" << "Zawijaj wiersze" << "";
        // Qt has separate keys for Enter on the number pad and Return on the main keyboard, so the
        // item needs both. The order counts, because the shortcuts are compared as one joined
        // text.
        QTest::newRow("Penyekran1") << "Penyekran1" << "Pełny ekran" << "Alt+Enter, Alt+Return";
        QTest::newRow("Komunikatykompilatorapopolsku1")
            << "Komunikatykompilatorapopolsku1" << "Komunikaty kompilatora po polsku" << "";
        QTest::newRow("Inteligentnewciecia1") << "Inteligentnewciecia1" << "Inteligentne wcięcia" << "";
        QTest::newRow("Zaznaczwszystko1") << "Zaznaczwszystko1" << "Zaznacz wszystko" << "";
        QTest::newRow("Wytnij") << "Wytnij" << "Wytnij" << "";
        QTest::newRow("Kopiuj1") << "Kopiuj1" << "Kopiuj" << "";
        QTest::newRow("Wklej1") << "Wklej1" << "Wklej" << "";
        QTest::newRow("Zamknij1") << "Zamknij1" << "Zamknij" << "";
        QTest::newRow("Wyczy1") << "Wyczy1" << "Wyczyść" << "";
    }
    void menus()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcuts);
        MainWindowFixture app;
        MainWindow &w = app.start();
        // Items are found by object name, since captions repeat: "Kopiuj" stands in the Edit menu
        // and in the editor's context menu. Renaming an object breaks the row that looks for it.
        auto *item = w.findChild<QAction *>(name);
        QVERIFY(item);
        QCOMPARE(item->text(), caption);
        QStringList keys;
        for (const QKeySequence &key : item->shortcuts())
            keys << key.toString();
        QCOMPARE(keys.join(", "), shortcuts);
    }

    void menuOrder()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        // An entry that opens a submenu is listed by the name of its menu, any other by its own.
        // Joined with spaces, one comparison covers the names, their order and their number.
        auto names = [](const QList<QAction *> &actions) {
            QStringList result;
            for (QAction *a : actions)
                result << (a->menu() ? a->menu()->objectName() : a->objectName());
            return result.join(' ');
        };
        QCOMPARE(names(w.menuBar()->actions()), QStringLiteral("Plik1 Edycja1 Kompilacja1 Opcje1"));
        QCOMPARE(names(w.menu().fileMenu->actions()), QStringLiteral("Nowy1 N1 Otwrz1 Zapisz1 Zapiszjako1 NOstatnie1 Ostatniepliki1 "
                                                                "N10 Zamknijkarte1 Zakoncz1"));
        QCOMPARE(names(w.menu().editMenu->actions()), QStringLiteral("Cofnij1 Dalej1 N4 Wytnij1 Kopiuj2 Wklej2 Zaznaczwszystko2 "
                                                                  "N7 Znajdz1 Znajdznastepny1 Zamien1 Przejdzdowiersza1 Przejdzdopary1"));
        QCOMPARE(names(w.menu().compileMenu->actions()), QStringLiteral("Uruchom1 Kompiluj1 N9 Krokzwejsciem1 Krok1 "
                                                                             "Uruchomdokursora1 Kontynuuj1 Przerwij1 "
                                                                             "Punktprzerwania1 Obserwujwyrazenie1"));
        QCOMPARE(names(w.menu().optionsMenu->actions()), QStringLiteral("Wyglad1 Czcionka1 N5 Zawijajwiersze1 N6 Penyekran1 "
                                                                  "N8 Komunikatykompilatorapopolsku1 Inteligentnewciecia1"));
        QCOMPARE(names(w.menu().editorContextMenu->actions()), QStringLiteral("Zaznaczwszystko1 N3 Wytnij Kopiuj1 Wklej1 N2 Zamknij1"));
        QCOMPARE(names(w.menu().outputPaneContextMenu->actions()), QStringLiteral("Wyczy1"));
    }

    // No key serves two things: every shortcut of the menus and of the window (the tab-switching
    // keys) differs from the others and from the keys the editor binds.
    void noKeyIsBoundTwice()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        QHash<int, QString> owners;
        // A failed QVERIFY2 leaves this lambda and not the test. A clash is recorded under both
        // owners' names, the first owner stays, and the loops go on to look for more.
        auto bind = [&](int key, const QString &owner) {
            QVERIFY2(!owners.contains(key), qPrintable(QKeySequence(key).toString() + ": " + owners.value(key) + ", " + owner));
            owners.insert(key, owner);
        };
        // Looks through the window's actions at every depth, so those outside the menus, such as
        // the tab-switching ones, are bound too.
        for (QAction *item : w.findChildren<QAction *>())
            for (const QKeySequence &key : item->shortcuts())
                bind(key[0].toCombined(), item->objectName());
        for (QsciCommand *command : w.editor()->widget()->standardCommands()->commands())
            for (int key : {command->key(), command->alternateKey()})
                if (key)
                    bind(key, command->description());
        const std::pair<QKeyCombination, const char *> tabKeys[] = {
            {Qt::CTRL | Qt::Key_Tab, "nextTab"},
            {Qt::CTRL | Qt::Key_PageDown, "nextTab"},
            {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, "previousTab"},
            {Qt::CTRL | Qt::Key_PageUp, "previousTab"},
        };
        // Checks that the tab-switching keys were really among those gathered. Without it the test
        // would also pass if they had been lost altogether.
        for (const auto &[key, owner] : tabKeys)
            QCOMPARE(owners.value(key.toCombined()), QString::fromLatin1(owner));
    }

    void dottedCheckItemsAreIndependent()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        for (QAction *item : {w.menu().wordWrapAction, w.menu().fullScreenAction, w.menu().polishMessagesAction,
                              w.menu().smartIndentAction}) {
            QVERIFY(item->isCheckable());
            QVERIFY(item->actionGroup());
            // Each of these items is alone in its group. In one exclusive group, ticking full
            // screen would untick word wrap, which the last check rules out.
            QCOMPARE(item->actionGroup()->actions().size(), 1);
        }
        w.menu().wordWrapAction->setChecked(true);
        w.menu().fullScreenAction->setChecked(true);
        QVERIFY(w.menu().wordWrapAction->isChecked());
    }

    void shortcutsReachTheMenuFromTheEditor()
    {
        MainWindowFixture app;
        MainWindow &w = app.start();
        QSignalSpy compile(w.menu().compileAction, &QAction::triggered);
        QSignalSpy run(w.menu().runAction, &QAction::triggered);
        QSignalSpy fullScreen(w.menu().fullScreenAction, &QAction::triggered);
        QWidget *editor = w.editor()->widget();
        QVERIFY(pressAndFinish(editor, Qt::Key_F9));
        QVERIFY(pressAndFinish(editor, Qt::Key_F9, Qt::ControlModifier));
        QTest::keyClick(editor, Qt::Key_Return, Qt::AltModifier);
        // The keypad's Enter comes with a modifier of its own and must still reach the menu. With
        // the Return before it, full screen is triggered twice.
        QTest::keyClick(editor, Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier);
        QCOMPARE(compile.count(), 1);
        QCOMPARE(run.count(), 1);
        QCOMPARE(fullScreen.count(), 2);
        // The keys must end at the menu: had the editor handled Alt+Enter as well, its text would
        // no longer be empty.
        QCOMPARE(w.editor()->editorText(), QByteArray());
    }

    void restoredFromAMaximizedStartTakesTheDesignBounds()
    {
        MainWindowFixture app;
        app.folder.writeFile("config.cfg", "[Window]\r\nMaximized=1\r\n");
        MainWindow &w = app.start();
        QVERIFY(w.isMaximized());
        w.showNormal();
        // The file has no position, and the restored window takes a place other than the 112, 84
        // of a plain first start. QTRY_COMPARE waits, as the window manager may apply the change
        // later.
        QTRY_COMPARE(w.frameGeometry(), QRect(507, 249, 808, 654));
    }

    void standardButtonsSpeakPolish()
    {
        // The translations go in before the box is made, because the standard buttons get their
        // texts when they are created.
        QVERIFY(installPolishTranslations(this));
        QMessageBox box(QMessageBox::Question, "Zapisywanie...", "?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // The & that marks a button's access key is removed, so the check does not depend on which
        // letter has it.
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove('&'), QStringLiteral("Tak"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove('&'), QStringLiteral("Nie"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text().remove('&'), QStringLiteral("Anuluj"));
    }

    void formShowRunsOnce()
    {
        MainWindowFixture app;
        app.folder.writeFile("config.cfg", "[Window]\r\nLeft=30\r\nTop=40\r\n");
        MainWindow &w = app.start();
        // The window is moved away from its stored place before it is hidden. If showing it again
        // applied the settings a second time, it would jump back to 30, 40.
        w.move(200, 150);
        w.hide();
        w.show();
        QCOMPARE(w.frameGeometry().topLeft(), QPoint(200, 150));
    }
};

// These tests use real widgets, so they need the full application object and a display, unlike
// tests of plain text.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
