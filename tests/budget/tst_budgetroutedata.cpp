// The plan approval route without the screen: a new step is numbered from what is
// stored and written only under a system that is still stored.
#include "OtherAdmin.h"
#include "TestSupport.h"

#include "budget/BudgetRouteData.h"

namespace {
// System S with steps 1 and 2; system T without steps.
struct Fixture {
    qint64 s = 0, t = 0;
    explicit Fixture(const TestDb& db) {
        db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('S', '甲')");
        db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('T', '乙')");
        s = db.Value("SELECT ID FROM 预算体系索引 WHERE 体系编号 = 'S'").toLongLong();
        t = db.Value("SELECT ID FROM 预算体系索引 WHERE 体系编号 = 'T'").toLongLong();
        for (int n : {1, 2})
            db.Exec("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号) VALUES (?, ?, 'D1', 'P1')", {s, n});
    }
};
}

class TestBudgetRouteData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // What another administrator does meanwhile, and what the new step of S gets.
    void aNewStep_data() {
        QTest::addColumn<QString>("other");     // committed before the save, or
        QTest::addColumn<QString>("between");   // tried between the save's first statement and the next
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("number");
        QTest::newRow("nothing") << QString() << QString() << true << 3;
        QTest::newRow("another added step 3") << "INSERT INTO 预算审核路径设置 (体系ID, 环节序号) SELECT ID, 3 FROM 预算体系索引 WHERE 体系编号 = 'S'"
                                              << QString() << true << 4;
        QTest::newRow("another deleted S") << "DELETE FROM 预算体系索引 WHERE 体系编号 = 'S'" << QString() << false << 0;
        // The save holds what it checks until it commits: the delete waits for it.
        QTest::newRow("S deleted as the save begins: the delete waits")
            << QString() << "DELETE FROM 预算体系索引 WHERE 体系编号 = 'S'" << true << 3;
    }
    void aNewStep() {
        QFETCH(QString, other);
        QFETCH(QString, between);
        QFETCH(bool, written);
        QFETCH(int, number);
        TestDb db;
        const Fixture fx(db);
        OtherAdmin admin(db);
        if (!other.isEmpty()) admin.Exec(other);
        std::unique_ptr<Meanwhile> meanwhile;
        if (!between.isEmpty()) meanwhile = admin.When("SELECT ID FROM 预算体系索引", between);
        const int before = db.Count("预算审核路径设置");
        const BudgetRouteData::Appended step = BudgetRouteData::AppendStep(fx.s, "D2", "P3", "备注");
        if (meanwhile) {
            QVERIFY(meanwhile->Ran());
            QVERIFY(!meanwhile->Committed());
        }
        QCOMPARE(step.outcome, written ? BudgetRouteData::Appended::Saved : BudgetRouteData::Appended::SystemGone);
        QCOMPARE(db.Count("预算审核路径设置"), before + (written ? 1 : 0));
        if (written) {
            QCOMPARE(step.number, number);
            QCOMPARE(db.Value("SELECT 环节序号 FROM 预算审核路径设置 WHERE ID = ?", {step.id}).toInt(), number);
        }
    }

    // A system without steps gets step 1; the flag of a system gone is not written.
    void firstStepAndTheFlag() {
        TestDb db;
        const Fixture fx(db);
        QCOMPARE(BudgetRouteData::AppendStep(fx.t, "D1", "P1", QString()).number, 1);
        QVERIFY(BudgetRouteData::SetParallel(fx.t, true));
        db.Exec("DELETE FROM 预算体系索引 WHERE ID = ?", {fx.t});
        QVERIFY(!BudgetRouteData::SetParallel(fx.t, false));
    }
};

QTEST_MAIN(TestBudgetRouteData)
#include "tst_budgetroutedata.moc"
