// SPDX-License-Identifier: GPL-3.0-or-later
// The error box's text rule.
#include "app/ErrorBoxText.h"

#include <QtTest>

// Passes messages to errorBoxText and compares the text to be shown: a full stop is added only
// where the last character sorts after the full stop itself, and an empty message stays empty.
class TestErrorBox : public QObject {
    Q_OBJECT
private slots:
    void fullStopRule_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Unable to write to /x/config.cfg" << "Unable to write to /x/config.cfg.";
        QTest::newRow("digit") << "I/O error 5" << "I/O error 5.";
        QTest::newRow("full stop") << "Disk full." << "Disk full.";
        QTest::newRow("closing quote sorts before") << "Cannot open \"x\"" << "Cannot open \"x\"";
        // The slash is 2F, right after the full stop at 2E, so this row pins the boundary.
        QTest::newRow("slash sorts after") << "a/" << "a/.";
        QTest::newRow("comma sorts before") << "a," << "a,";
        QTest::newRow("empty") << "" << "";
    }
    void fullStopRule()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(errorBoxText(message), shown);
    }
};

QTEST_GUILESS_MAIN(TestErrorBox)
#include "tst_errorbox.moc"
