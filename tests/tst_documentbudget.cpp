// SPDX-License-Identifier: GPL-3.0-or-later
// Which tabs' documents memory keeps: the ones used last within the budget, the shown one
// counted, never one whose text is nowhere else, and positions that follow a closed tab.
#include "documents/DocumentBudget.h"

#include <QtTest>

class TestDocumentBudget : public QObject {
    Q_OBJECT
private slots:
    void leastRecentlyUsedGoFirst()
    {
        DocumentBudget budget(100);
        const auto anyMayGo = [](int) { return true; };
        budget.keep(0, 30);
        budget.keep(1, 30);
        budget.keep(2, 30);
        QCOMPARE(budget.fit(0, anyMayGo), QList<int>());
        // Kept again, 0 is the one used last; the shown document's 20 bytes push 1 out.
        budget.keep(0, 30);
        QCOMPARE(budget.fit(20, anyMayGo), QList<int>{1});
        QVERIFY(budget.holds(0) && !budget.holds(1) && budget.holds(2));
        QCOMPARE(budget.keptBytes(), 60);
        // A shown document larger than the budget leaves nothing kept.
        QCOMPARE(budget.fit(150, anyMayGo), (QList<int>{2, 0}));
        QCOMPARE(budget.keptBytes(), 0);
    }

    void onlyWhatLiesOnDiskGoes()
    {
        DocumentBudget budget(50);
        budget.keep(0, 40);
        budget.keep(1, 40);
        budget.keep(2, 40);
        // 0 has no buffer to come back from: 1 and 2 go, and the budget stays exceeded.
        QCOMPARE(budget.fit(0, [](int position) { return position != 0; }), (QList<int>{1, 2}));
        QVERIFY(budget.holds(0));
        QCOMPARE(budget.keptBytes(), 40);
    }

    void closeUpMovesThePositions()
    {
        DocumentBudget budget(1000);
        for (int position : {0, 2, 3, 5})
            budget.keep(position, 10 * (position + 1));
        budget.closeUp(2);
        QVERIFY(budget.holds(0));
        QVERIFY(budget.holds(2)); // was 3
        QVERIFY(budget.holds(4)); // was 5
        QVERIFY(!budget.holds(3) && !budget.holds(5));
        QCOMPARE(budget.keptBytes(), 10 + 40 + 60);
        // The order of use moves with them: the one kept first still goes first.
        budget.setBytes(100);
        QCOMPARE(budget.fit(0, [](int) { return true; }), QList<int>{0});
    }
};

QTEST_MAIN(TestDocumentBudget)
#include "tst_documentbudget.moc"
