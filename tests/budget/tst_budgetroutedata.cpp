// The plan approval route without the screen: a new step is numbered from what is
// stored and written only under a system, department and position that are still stored.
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
        // The departments and positions a step may name.
        for (const char* dept : {"D1", "D2"})
            db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES (?, '部门')", {QString::fromUtf8(dept)});
        for (const char* post : {"P1", "P3"})
            db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES (?, '岗位', 'D1')", {QString::fromUtf8(post)});
    }
};
}

class TestBudgetRouteData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // What another administrator does meanwhile, and what the new step of S (under D2 and
    // P3) gets. The tab offers ended systems, departments and positions: one stored, ended
    // or not, takes the step; one deleted is said, nothing written.
    void aNewStep_data() {
        using A = BudgetRouteData::Appended;
        QTest::addColumn<QString>("other");     // committed before the save, or
        QTest::addColumn<QString>("between");   // tried between the save's first statement and the next
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("number");
        QTest::newRow("nothing") << QString() << QString() << int(A::Saved) << 3;
        QTest::newRow("another added step 3") << "INSERT INTO 预算审核路径设置 (体系ID, 环节序号) SELECT ID, 3 FROM 预算体系索引 WHERE 体系编号 = 'S'"
                                              << QString() << int(A::Saved) << 4;
        QTest::newRow("another deleted S") << "DELETE FROM 预算体系索引 WHERE 体系编号 = 'S'" << QString() << int(A::SystemGone) << 0;
        QTest::newRow("another ended S") << "UPDATE 预算体系索引 SET 终止日期 = '2024-01-01' WHERE 体系编号 = 'S'" << QString()
                                         << int(A::Saved) << 3;
        QTest::newRow("another deleted D2") << "DELETE FROM 职能部门new WHERE 职能部门编号 = 'D2'" << QString() << int(A::DepartmentGone) << 0;
        QTest::newRow("another ended D2") << "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = 'D2'" << QString()
                                          << int(A::Saved) << 3;
        QTest::newRow("another deleted P3") << "DELETE FROM 岗位信息new WHERE 岗位代号 = 'P3'" << QString() << int(A::PositionGone) << 0;
        QTest::newRow("another ended P3") << "UPDATE 岗位信息new SET 终止日期 = '2024-01-01' WHERE 岗位代号 = 'P3'" << QString()
                                          << int(A::Saved) << 3;
        // The save holds what it checks until it commits: the delete waits for it.
        QTest::newRow("S deleted as the save begins: the delete waits")
            << QString() << "DELETE FROM 预算体系索引 WHERE 体系编号 = 'S'" << int(A::Saved) << 3;
        QTest::newRow("D2 deleted as the save checks it: the delete waits")
            << QString() << "DELETE FROM 职能部门new WHERE 职能部门编号 = 'D2'" << int(A::Saved) << 3;
    }
    void aNewStep() {
        QFETCH(QString, other);
        QFETCH(QString, between);
        QFETCH(int, outcome);
        QFETCH(int, number);
        TestDb db;
        const Fixture fx(db);
        OtherAdmin admin(db);
        if (!other.isEmpty()) admin.Exec(other);
        std::unique_ptr<Meanwhile> meanwhile;
        if (!between.isEmpty()) meanwhile = admin.When("SELECT COUNT(DISTINCT ID) FROM 预算体系索引", between);
        const int before = db.Count("预算审核路径设置");
        const BudgetRouteData::Appended step = BudgetRouteData::AppendStep(fx.s, "D2", "P3", "备注");
        if (meanwhile) {
            QVERIFY(meanwhile->Ran());
            QVERIFY(!meanwhile->Committed());
        }
        const bool written = outcome == int(BudgetRouteData::Appended::Saved);
        QCOMPARE(int(step.outcome), outcome);
        QCOMPARE(db.Count("预算审核路径设置"), before + (written ? 1 : 0));
        if (written) {
            QCOMPARE(step.number, number);
            QCOMPARE(db.Value("SELECT 环节序号 FROM 预算审核路径设置 WHERE ID = ?", {step.id}).toInt(), number);
        }
    }

    // A move takes a step past its neighbour as stored now: refused (nothing written) when
    // another moved one of the two or put a step between them, Gone when one of them is
    // no longer stored; the steps then hold their places as numbers. Another system's
    // steps are not touched.
    void aMove_data() {
        QTest::addColumn<QString>("other");       // committed after the window read a b c (1 2 3)
        QTest::addColumn<QString>("move");        // "step up|down neighbour"
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("stored");  // "number step" of S after
        QTest::newRow("b up past a") << QString() << "b up a" << int(Sql::Update::Saved) << QStringList{"1 b", "2 a", "3 c"};
        QTest::newRow("a down past b") << QString() << "a down b" << int(Sql::Update::Saved) << QStringList{"1 b", "2 a", "3 c"};
        QTest::newRow("a and b swapped by another, b up past a")
            << "UPDATE 预算审核路径设置 SET 环节序号 = 3 - 环节序号 WHERE 环节序号 IN (1, 2) AND 部门编号 <> 'T'"
            << "b up a" << int(Sql::Update::ChangedMeanwhile) << QStringList{"1 b", "2 a", "3 c"};
        QTest::newRow("d put between b and c by another, c up past b")
            << "UPDATE 预算审核路径设置 SET 环节序号 = 4 WHERE 部门编号 = 'c';"
               "INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号) SELECT ID, 3, 'd' FROM 预算体系索引 WHERE 体系编号 = 'S'"
            << "c up b" << int(Sql::Update::ChangedMeanwhile) << QStringList{"1 a", "2 b", "3 d", "4 c"};
        QTest::newRow("d added last by another, c up past b")
            << "INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号) SELECT ID, 4, 'd' FROM 预算体系索引 WHERE 体系编号 = 'S'"
            << "c up b" << int(Sql::Update::Saved) << QStringList{"1 a", "2 c", "3 b", "4 d"};
        QTest::newRow("a deleted by another, b up past a") << "DELETE FROM 预算审核路径设置 WHERE 部门编号 = 'a'"
                                                           << "b up a" << int(Sql::Update::Gone) << QStringList{"2 b", "3 c"};
        QTest::newRow("numbers out of line, c up past b")
            << "UPDATE 预算审核路径设置 SET 环节序号 = 环节序号 * 4 WHERE 部门编号 IN ('a', 'b', 'c')"
            << "c up b" << int(Sql::Update::Saved) << QStringList{"1 a", "2 c", "3 b"};
        QTest::newRow("the first up") << QString() << "a up b" << int(Sql::Update::ChangedMeanwhile)
                                      << QStringList{"1 a", "2 b", "3 c"};
    }
    void aMove() {
        QFETCH(QString, other);
        QFETCH(QString, move);
        QFETCH(int, result);
        QFETCH(QStringList, stored);
        TestDb db;
        const Fixture fx(db);
        db.Exec("DELETE FROM 预算审核路径设置");
        QHash<QString, qint64> id;
        for (const char* step : {"a", "b", "c"}) {
            db.Exec("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号) VALUES (?, ?, ?)",
                    {fx.s, int(id.size()) + 1, QString::fromUtf8(step)});
            id.insert(QString::fromUtf8(step), db.Value("SELECT MAX(ID) FROM 预算审核路径设置").toLongLong());
        }
        db.Exec("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号) VALUES (?, 1, 'T')", {fx.t});
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        const QStringList m = move.split(' ');
        const BudgetRouteData::Moved moved = BudgetRouteData::MoveStep(fx.s, id[m[0]], id[m[2]], m[1] == "up");
        QCOMPARE(int(moved.result), result);
        QStringList after;
        for (const QSqlRecord& r : db.Rows("SELECT 环节序号, 部门编号 FROM 预算审核路径设置 WHERE 体系ID = ? ORDER BY 环节序号, ID", {fx.s}))
            after << r.value(0).toString() + " " + r.value(1).toString();
        QCOMPARE(after, stored);
        QCOMPARE(db.Value("SELECT 环节序号 FROM 预算审核路径设置 WHERE 体系ID = ?", {fx.t}).toInt(), 1);
        // A move reports the step's place afterwards.
        if (result == int(Sql::Update::Saved))
            for (int i = 0; i < stored.size(); ++i)
                if (stored[i].endsWith(QLatin1Char(' ') + m[0])) QCOMPARE(moved.position, i + 1);
    }

    // A system without steps gets step 1; the flag is written over the flag the window
    // read: not over another's change of it, nor for a system gone.
    void firstStepAndTheFlag() {
        TestDb db;
        const Fixture fx(db);
        QCOMPARE(BudgetRouteData::AppendStep(fx.t, "D1", "P1", QString()).number, 1);
        QCOMPARE(BudgetRouteData::SetParallel(fx.t, false, true), Sql::Update::Saved);
        QCOMPARE(db.Value("SELECT 平行审批 FROM 预算体系索引 WHERE ID = ?", {fx.t}).toInt(), 1);
        // Another cleared it again: the tick made over the flag as read (set) is refused.
        OtherAdmin(db).Exec("UPDATE 预算体系索引 SET 平行审批 = 0 WHERE ID = ?", {fx.t});
        QCOMPARE(BudgetRouteData::SetParallel(fx.t, true, false), Sql::Update::ChangedMeanwhile);
        QCOMPARE(db.Value("SELECT 平行审批 FROM 预算体系索引 WHERE ID = ?", {fx.t}).toInt(), 0);
        // Ticked again over the flag as stored now: written.
        QCOMPARE(BudgetRouteData::SetParallel(fx.t, false, true), Sql::Update::Saved);
        QCOMPARE(db.Value("SELECT 平行审批 FROM 预算体系索引 WHERE ID = ?", {fx.t}).toInt(), 1);
        db.Exec("DELETE FROM 预算体系索引 WHERE ID = ?", {fx.t});
        QCOMPARE(BudgetRouteData::SetParallel(fx.t, true, false), Sql::Update::Gone);
    }

    // A plan step is deleted only as the window listed it (its number, department,
    // position and note); the later steps of its system move up only then.
    void stepDeletedAsRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("stored");
        const int changed = int(Sql::Update::ChangedMeanwhile);
        QTest::newRow("as read") << "" << int(Sql::Update::Saved) << QStringList{"1 a", "2 c"};
        QTest::newRow("note given meanwhile") << "UPDATE 预算审核路径设置 SET 备注 = '注' WHERE 部门编号 = 'b'" << changed
                                              << QStringList{"1 a", "2 b", "3 c"};
        QTest::newRow("position changed meanwhile") << "UPDATE 预算审核路径设置 SET 岗位编号 = 'P9' WHERE 部门编号 = 'b'" << changed
                                                    << QStringList{"1 a", "2 b", "3 c"};
        QTest::newRow("moved meanwhile") << "UPDATE 预算审核路径设置 SET 环节序号 = 5 - 环节序号 WHERE 部门编号 IN ('b', 'c')" << changed
                                         << QStringList{"1 a", "2 c", "3 b"};
        QTest::newRow("deleted meanwhile") << "DELETE FROM 预算审核路径设置 WHERE 部门编号 = 'b'" << int(Sql::Update::Gone)
                                           << QStringList{"1 a", "3 c"};
    }
    void stepDeletedAsRead() {
        QFETCH(QString, other);
        QFETCH(int, result);
        QFETCH(QStringList, stored);
        TestDb db;
        const Fixture fx(db);
        db.Exec("DELETE FROM 预算审核路径设置");
        for (const char* step : {"a", "b", "c"})
            db.Exec("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号) VALUES (?, (SELECT COUNT(*) + 1 FROM 预算审核路径设置), ?, 'P1')",
                    {fx.s, QString::fromUtf8(step)});
        const BudgetRouteData::Step read = BudgetRouteData::LoadRoute(fx.s).value(1);
        QCOMPARE(read.deptCode, QStringLiteral("b"));
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        QCOMPARE(int(BudgetRouteData::DeleteStep(fx.s, read)), result);
        QStringList after;
        for (const QSqlRecord& r : db.Rows("SELECT 环节序号, 部门编号 FROM 预算审核路径设置 ORDER BY 环节序号, ID"))
            after << r.value(0).toString() + " " + r.value(1).toString();
        QCOMPARE(after, stored);
    }
};

QTEST_MAIN(TestBudgetRouteData)
#include "tst_budgetroutedata.moc"
