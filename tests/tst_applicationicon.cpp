// The program's icon: compiled into the program, in the sizes drawn, and carried by the main window
// and the appearance dialog.
#include "app/ApplicationIcon.h"
#include "app/TskinForm.h"
#include "tests/support/MainWindowFixture.h"

#include <QApplication>
#include <QtTest>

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

    void windowAndAppearanceDialogCarryIt()
    {
        QApplication::setWindowIcon(applicationIcon());
        MainWindowFixture app;
        TmainForm &window = app.start();
        const qint64 icon = QApplication::windowIcon().cacheKey();
        QCOMPARE(window.windowIcon().cacheKey(), icon);
        QCOMPARE(window.skinForm().windowIcon().cacheKey(), icon);
    }
};

QTEST_MAIN(TestApplicationIcon)
#include "tst_applicationicon.moc"
