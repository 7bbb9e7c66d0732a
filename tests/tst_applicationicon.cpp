// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon: compiled into the program, in the sizes drawn, given to the windows by the
// program's own start-up, and carried by the main window and the appearance dialog.
#include "app/ApplicationIcon.h"
#include "app/AppearanceDialog.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/RealProgram.h"
#include "tests/support/WindowIcon.h"

#include <QApplication>
#include <QScopeGuard>
#include <QtTest>

#include <csignal>

class TestApplicationIcon : public QObject {
    Q_OBJECT
private slots:
    void drawnSizesAreCompiledIn_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("48") << 48;
        QTest::newRow("256") << 256;
    }
    void drawnSizesAreCompiledIn()
    {
        QFETCH(int, size);
        const QIcon icon = applicationIcon();
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        // Drawn, not an empty placeholder: the middle is opaque.
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }

    // The real program on this test's display: what its main window offers the desktop is the
    // program's icon, in both drawn sizes, as its start-up set it.
    void startUpGivesTheWindowTheIcon()
    {
        TempProgramFolder folder;
        RealProgram program(folder, qgetenv("DISPLAY"), {});
        // Ended as a request from outside ends it, also when a check fails, so that its work
        // directory goes.
        const auto end = qScopeGuard([&program] {
            program.signal(SIGTERM);
            program.waitForEnd();
        });
        QVERIFY(program.shown());
        const QList<QImage> offered = windowIcons(program.windowId());
        QList<QSize> sizes;
        for (const QImage &image : offered) {
            sizes << image.size();
            QCOMPARE(image, applicationIcon().pixmap(image.size()).toImage().convertToFormat(QImage::Format_ARGB32));
        }
        QCOMPARE(sizes, (QList<QSize>{QSize(48, 48), QSize(256, 256)}));
    }

    // Neither window sets an icon of its own: each carries the one the application has.
    void windowAndAppearanceDialogCarryIt()
    {
        QApplication::setWindowIcon(applicationIcon());
        MainWindowFixture app;
        MainWindow &window = app.start();
        const qint64 icon = QApplication::windowIcon().cacheKey();
        QCOMPARE(window.windowIcon().cacheKey(), icon);
        QCOMPARE(window.appearanceDialog()->windowIcon().cacheKey(), icon);
    }
};

QTEST_MAIN(TestApplicationIcon)
#include "tst_applicationicon.moc"
