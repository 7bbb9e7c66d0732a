// SPDX-License-Identifier: GPL-3.0-or-later
// The tab strip raises its change events for the user's changes only, and steps through its tabs
// for the window's keys.
#include "editor/TabStrip.h"
#include "tests/support/TestFiles.h"

#include <QSignalSpy>
#include <QtTest>

// These tests drive a TabStrip by mouse, key, wheel and direct calls, then compare its index with
// the signals counted. A change by the user passes two signals: tabChanging comes while the old
// index still stands and hands its listener a bool that can refuse the change, and
// tabChangedByUser follows once the change has gone through. The table-driven tests take their
// rows from the slot of the same name ending in _data, which Qt Test runs first.
class TestTabStrip : public QObject {
    Q_OBJECT
private slots:
    void events_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("expectedIndex");
        // The count holds for both signals: 1 means one tabChanging and one tabChangedByUser, 0
        // means neither.
        QTest::addColumn<int>("events");
        QTest::newRow("click another tab") << "click" << 2 << 1;
        QTest::newRow("click the current tab") << "click current" << 0 << 0;
        QTest::newRow("arrow key") << "key" << 1 << 1;
        QTest::newRow("mouse wheel") << "wheel" << 1 << 1;
        QTest::newRow("program sets the index") << "set" << 2 << 0;
        QTest::newRow("program appends") << "append" << 0 << 0;
        // Index 0 stays current but now stands for b.pas, so another tab is shown without an
        // event.
        QTest::newRow("program deletes the current tab") << "delete" << 0 << 0;
        QTest::newRow("program changes a caption") << "caption" << 0 << 0;
    }
    void events()
    {
        QFETCH(QString, action);
        QFETCH(int, expectedIndex);
        QFETCH(int, events);
        QWidget window;
        auto *tabs = new TabStrip(&window);
        tabs->resize(600, 20);
        for (const char *caption : {"Bez tytułu", "b.pas", "c.pas"})
            tabs->append(QString::fromUtf8(caption));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QList<int> indexAtChanging;
        // A spy would only count the signal; reading the index inside the handler also shows that
        // it has not moved yet. Connecting after the appends keeps the set-up out of the record.
        connect(tabs, &TabStrip::tabChanging, this, [&](bool &) { indexAtChanging << tabs->tabIndex(); });
        QSignalSpy changed(tabs, &TabStrip::tabChangedByUser);

        if (action == "click")
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
        else if (action == "click current")
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        else if (action == "key")
            QTest::keyClick(tabs, Qt::Key_Right);
        else if (action == "wheel") {
            // An angle delta of -120 is one wheel notch towards the user, which must move exactly
            // one tab on, from 0 to 1.
            QWheelEvent wheel(QPointF(tabs->tabRect(0).center()), tabs->mapToGlobal(QPointF(tabs->tabRect(0).center())),
                              {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QApplication::sendEvent(tabs, &wheel);
        } else if (action == "set")
            tabs->setTabIndex(2);
        else if (action == "append")
            tabs->append("d.pas");
        else if (action == "delete")
            tabs->deleteTab(0);
        else if (action == "caption")
            tabs->setCaption(0, "x.pas");

        QCOMPARE(tabs->tabIndex(), expectedIndex);
        QCOMPARE(changed.count(), events);
        // With an event the list must be exactly {0}, the index before the change; without one it
        // must be empty, so clicking the current tab does not even ask.
        QCOMPARE(indexAtChanging, events ? QList<int>{0} : QList<int>{});
    }

    // The window's tab-switching keys step through the strip in order, wrapping at both ends, with
    // both events as for a click.
    void stepsWrapAtTheEnds_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("to");
        QTest::newRow("next") << 0 << 1 << 1;
        // With three tabs, 2 + 1 = 3 runs past the end and wraps to 0; in the last row 0 - 1 = -1
        // wraps to 2.
        QTest::newRow("next from the last: the first") << 2 << 1 << 0;
        QTest::newRow("previous") << 2 << -1 << 1;
        QTest::newRow("previous from the first: the last") << 0 << -1 << 2;
    }
    void stepsWrapAtTheEnds()
    {
        QFETCH(int, from);
        QFETCH(int, step);
        QFETCH(int, to);
        TabStrip tabs;
        for (const char *caption : {"a", "b", "c"})
            tabs.append(QString::fromLatin1(caption));
        tabs.setTabIndex(from);
        QList<int> indexAtChanging;
        connect(&tabs, &TabStrip::tabChanging, this, [&](bool &) { indexAtChanging << tabs.tabIndex(); });
        QSignalSpy changed(&tabs, &TabStrip::tabChangedByUser);
        tabs.stepByUser(step);
        QCOMPARE(tabs.tabIndex(), to);
        QCOMPARE(indexAtChanging, QList<int>{from});
        QCOMPARE(changed.count(), 1);
    }

    // A start-up that stopped early leaves the strip without tabs; one tab has nowhere to go.
    void nowhereToStep()
    {
        TabStrip tabs;
        QSignalSpy changing(&tabs, &TabStrip::tabChanging);
        tabs.stepByUser(1);
        QCOMPARE(tabs.tabIndex(), -1);
        tabs.append("a");
        // With a single tab, wrapping leads back to index 0, which is no change, so tabChanging
        // must stay silent.
        tabs.stepByUser(-1);
        QCOMPARE(tabs.tabIndex(), 0);
        QCOMPARE(changing.count(), 0);
    }

    void appendingTheFirstTabIsQuiet()
    {
        TabStrip tabs;
        QSignalSpy changed(&tabs, &TabStrip::tabChangedByUser);
        QSignalSpy changing(&tabs, &TabStrip::tabChanging);
        tabs.append(QString::fromUtf8("Bez tytułu"));
        QCOMPARE(tabs.tabIndex(), 0);
        // Counts cannot be negative, so a sum of 0 proves that neither signal came, although the
        // index went from -1 to 0.
        QCOMPARE(changed.count() + changing.count(), 0);
    }

    void refusedChangeKeepsTheTab()
    {
        TabStrip tabs;
        tabs.append("a");
        tabs.append("b");
        // The bool arrives by reference, so clearing it here reaches the strip, which must then
        // keep index 0 and not emit tabChangedByUser.
        connect(&tabs, &TabStrip::tabChanging, this, [](bool &allow) { allow = false; });
        QSignalSpy changed(&tabs, &TabStrip::tabChangedByUser);
        QTest::keyClick(&tabs, Qt::Key_Right);
        QCOMPARE(tabs.tabIndex(), 0);
        QCOMPARE(changed.count(), 0);
    }

    void refusedOperationsNameTheIndex()
    {
        TabStrip tabs;
        tabs.append("a");
        // With one tab only index 0 is valid; the three calls try one far beyond the end, one
        // below zero and one just past the end.
        QCOMPARE(errorOf([&] { tabs.deleteTab(3); }), QStringLiteral("Failed to delete tab at index 3"));
        QCOMPARE(errorOf([&] { tabs.caption(-1); }), QStringLiteral("Failed to retrieve tab at index -1"));
        QCOMPARE(errorOf([&] { tabs.setCaption(1, "x"); }), QStringLiteral("Failed to set tab \"x\" at index 1"));
    }
};

// Widgets need a QApplication, which this macro creates before running the slots.
QTEST_MAIN(TestTabStrip)
#include "tst_tabstrip.moc"
