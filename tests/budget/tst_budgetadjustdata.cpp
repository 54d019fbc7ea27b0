// The adjustment route data without the screen: what a route delete takes along when
// its code is shared, and the name test of a category edit.
#include "TestSupport.h"

#include "budget/BudgetAdjustData.h"

namespace {
// Routes A (system S) and, when shared, a second row carrying the code A (system T);
// two steps under A and one under B.
void Fixture(const TestDb& db, bool shared) {
    db.Exec("INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 体系编号, 科目类别) VALUES ('A', '甲', 'S', '全部科目')");
    if (shared)
        db.Exec("INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 体系编号, 科目类别) VALUES ('A', '乙', 'T', '全部科目')");
    db.Exec("INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('A', 1, '01', '100')");
    db.Exec("INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('A', 2, '01', '101')");
    db.Exec("INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('B', 1, '01', '100')");
}
}

class TestBudgetAdjustData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void deleteRoute_data() {
        QTest::addColumn<bool>("shared");
        QTest::addColumn<int>("stepsOfA");
        QTest::newRow("the steps go with the route") << false << 0;
        QTest::newRow("another route still carries the code") << true << 2;
    }
    void deleteRoute() {
        QFETCH(bool, shared);
        QFETCH(int, stepsOfA);
        TestDb db;
        Fixture(db, shared);
        BudgetAdjustData::DeleteRoute(db.Value("SELECT MIN(ID) FROM 预算调整审批路径设置").toLongLong());
        QCOMPARE(db.Count("预算调整审批路径设置"), shared ? 1 : 0);
        QCOMPARE(db.Count("预算调整审批路径", "审批路径编号 = 'A'"), stepsOfA);
        QCOMPARE(db.Count("预算调整审批路径", "审批路径编号 = 'B'"), 1);
        // A step added to a route without steps is its first.
        QCOMPARE(BudgetAdjustData::AddStep("A", "01", "100").number, stepsOfA + 1);
    }

    void updateCategory_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("sameRow");
        QTest::addColumn<int>("result");
        QTest::newRow("its own name") << "甲类" << true << int(BudgetAdjustData::SaveResult::Saved);
        QTest::newRow("another category's name") << "乙类" << true << int(BudgetAdjustData::SaveResult::NameTaken);
        QTest::newRow("a quote") << "O'类" << true << int(BudgetAdjustData::SaveResult::Saved);
        QTest::newRow("deleted elsewhere") << "丙类" << false << int(BudgetAdjustData::SaveResult::NotFound);
    }
    void updateCategory() {
        QFETCH(QString, name);
        QFETCH(bool, sameRow);
        QFETCH(int, result);
        TestDb db;
        const qint64 id = BudgetAdjustData::AddCategory("甲类", "说明").id;
        QVERIFY(BudgetAdjustData::AddCategory("乙类", QString()).id > id);
        QCOMPARE(int(BudgetAdjustData::AddCategory("乙类", QString()).result), int(BudgetAdjustData::SaveResult::NameTaken));
        if (!sameRow) BudgetAdjustData::DeleteCategory(id);
        QCOMPARE(int(BudgetAdjustData::UpdateCategory(id, name, QString())), result);
        QStringList names;
        for (const BudgetAdjustData::Category& c : BudgetAdjustData::LoadCategories()) names << c.name;
        QStringList expected{result == int(BudgetAdjustData::SaveResult::Saved) ? name : QStringLiteral("甲类"), "乙类"};
        if (!sameRow) expected.removeFirst();
        QCOMPARE(names, expected);
    }
};

QTEST_MAIN(TestBudgetAdjustData)
#include "tst_budgetadjustdata.moc"
