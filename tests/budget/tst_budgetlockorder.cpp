// The tables each save of a budget system holds, followed statement by statement as the
// console writes them (its lock hints included): every save takes them in the one order
// of BudgetSystemData::LockOrder(), so that two administrators' saves of one system never
// each hold what the other waits for.
#include "TestSupport.h"

#include "budget/BudgetAdjustData.h"
#include "budget/BudgetCopyData.h"
#include "budget/BudgetFormulaData.h"
#include "budget/BudgetItemData.h"
#include "budget/BudgetRouteData.h"
#include "budget/BudgetStepData.h"
#include "budget/BudgetSystemData.h"
#include "common/Session.h"
#include "db/Sql.h"
#include "db/StatementHook.h"

#include <QRegularExpression>
#include <functional>

namespace {
// System S with items X, A, B (B's formula names A, the profit formula B), two plan steps,
// and an adjustment route T1 of two steps; system U has no item; departments D1 and D2.
struct Fixture {
    // IDs of systems S and U, read back after their inserts because the database assigns them.
    qint64 s = 0, u = 0;
    // Maps the keys X, A, B, step1, step2, adjust1, adjust2 and T1 to row IDs. Each ID is taken as
    // the table's MAX(ID) right after its insert, so it assumes the newest row has the largest ID.
    QHash<QString, qint64> id;
    explicit Fixture(const TestDb& db) {
        db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称, 利润计算公式) VALUES ('S', '甲', 'R3E')");
        db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('U', '乙')");
        s = db.Value("SELECT ID FROM 预算体系索引 WHERE 体系编号 = 'S'").toLongLong();
        u = db.Value("SELECT ID FROM 预算体系索引 WHERE 体系编号 = 'U'").toLongLong();
        const QStringList codes{"X", "A", "B"};
        for (int i = 0; i < codes.size(); ++i) {
            // The sequence column is i + 1, so X, A and B get 1, 2 and 3, and only B is flagged as
            // having a formula.
            db.Exec("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式) VALUES (?, ?, ?, ?, ?)",
                    {s, i + 1, codes[i], codes[i] + QStringLiteral("项"), codes[i] == "B" ? 1 : 0});
            id[codes[i]] = db.Value("SELECT MAX(ID) FROM 预算体系明细表").toLongLong();
        }
        db.Exec("INSERT INTO 公式表 (体系明细ID, 公式) VALUES (?, 'R2E*2')", {id["B"]});
        // Each pass adds plan step n for S and step n of adjustment route T1, so both routes end
        // up with steps numbered 1 and 2.
        for (int n : {1, 2}) {
            db.Exec("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号) VALUES (?, ?, 'D1', 'P1')", {s, n});
            id[QStringLiteral("step%1").arg(n)] = db.Value("SELECT MAX(ID) FROM 预算审核路径设置").toLongLong();
            db.Exec("INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('T1', ?, 'D1', 'P1')", {n});
            id[QStringLiteral("adjust%1").arg(n)] = db.Value("SELECT MAX(ID) FROM 预算调整审批路径").toLongLong();
        }
        // The route header names its system by the code 'S', not by its ID.
        db.Exec("INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 体系编号) VALUES ('T1', '调整', 'S')");
        for (const char* dept : {"D1", "D2"})
            db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES (?, '部门')", {QString::fromUtf8(dept)});
        for (const char* post : {"P1", "P2"})
            db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES (?, '岗位', 'D1')", {QString::fromUtf8(post)});
        // Subject C backs the new item's code, and 5501 is the subject passed when the profit
        // formula is saved.
        for (const char* subject : {"X", "A", "B", "C", "5501"})
            db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES (?, '科目')", {QString::fromUtf8(subject)});
        // This still finds T1, because it is the only row ever inserted into that table.
        id["T1"] = db.Value("SELECT MAX(ID) FROM 预算调整审批路径设置").toLongLong();
    }
    // The item IDs in sequence order X, A, B. Saves take this list as the rows the caller read.
    QList<qint64> Items() const { return {id["X"], id["A"], id["B"]}; }
};

// The tables of the lock order a statement holds to its transaction's end: those it reads
// with a lock hint and those it writes.
QStringList HeldBy(const QString& sql) {
    // Captures the token just before an optional alias and WITH (UPDLOCK. For example, "FROM t1 a
    // WITH (UPDLOCK)" yields t1. A name spelled differently from LockOrder()'s entries is dropped
    // by the filter below.
    static const QRegularExpression locked(QStringLiteral("(\\S+)(?:\\s+\\w+)?\\s+WITH\\s*\\(\\s*UPDLOCK"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Only the statement's leading verb counts, so the target of an INSERT, UPDATE or DELETE is
    // found only when that verb opens the statement.
    static const QRegularExpression written(QStringLiteral("^\\s*(?:INSERT\\s+INTO|UPDATE|DELETE\\s+FROM)\\s+(\\S+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    // Lock hints are collected in the order they appear in the text.
    for (auto m = locked.globalMatch(sql); m.hasNext();) tables << m.next().captured(1);
    // The written table comes after the tables the same statement locks.
    if (const auto m = written.match(sql); m.hasMatch()) tables << m.captured(1);
    QStringList known;
    for (const QString& t : tables)
        if (BudgetSystemData::LockOrder().contains(t)) known << t;
    return known;
}

using Save = std::function<void(const Fixture&)>;
}
// Registers the lambda type so QTest can carry it as a data column.
Q_DECLARE_METATYPE(Save)

class TestBudgetLockOrder : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before any data row.
    void initTestCase() { TestSupport::InitEnvironment(); }

    void everySaveHoldsTheTablesInOneOrder_data() {
        using namespace BudgetItemData;
        QTest::addColumn<Save>("save");
        QTest::addColumn<QStringList>("holds");  // the tables first held, in their order
        const QString system = QStringLiteral("预算体系索引"), items = QStringLiteral("预算体系明细表"),
                      formulas = QStringLiteral("公式表"), steps = QStringLiteral("预算审核路径设置"),
                      routes = QStringLiteral("预算调整审批路径设置"), routeSteps = QStringLiteral("预算调整审批路径"),
                      departments = QStringLiteral("职能部门new"), positions = QStringLiteral("岗位信息new"),
                      subjects = QStringLiteral("财务科目");
        const ItemInput item{false, "C", "C项"};
        // Appending puts the new row (ID 0) after X, A and B. This row's expected holds do not
        // include the formula table.
        QTest::newRow("new item") << Save([item](const Fixture& fx) {
            InsertItem(fx.s, item, fx.Items(), fx.Items() << 0);
        }) << QStringList{system, subjects, items};
        // Placing the new row before X, A and B is the only difference from the row above, and it
        // adds the formula table to the expected holds.
        QTest::newRow("new item first") << Save([item](const Fixture& fx) {
            InsertItem(fx.s, item, fx.Items(), QList<qint64>{0} << fx.Items());
        }) << QStringList{system, subjects, items, formulas};
        // Changes X's code and name to C's. Only the subject and item tables are expected; the
        // system table is not.
        QTest::newRow("item changed") << Save([item](const Fixture& fx) {
            UpdateItem(fx.id["X"], {false, "X", "X项"}, item);
        }) << QStringList{subjects, items};
        QTest::newRow("item ended") << Save([](const Fixture& fx) { StopItem(fx.id["X"]); })
                                    << QStringList{system, items, formulas};
        QTest::newRow("item deleted") << Save([](const Fixture& fx) { DeleteItem(fx.id["X"]); })
                                      << QStringList{system, items, formulas};
        // StopItem on A, which B's formula names, is expected to be refused, yet to take the same
        // tables in the same order as ending X.
        QTest::newRow("item referred to, refused") << Save([](const Fixture& fx) { StopItem(fx.id["A"]); })
                                                   << QStringList{system, items, formulas};
        QTest::newRow("order saved") << Save([](const Fixture& fx) {
            // The new order is A, X, B, given against the read order X, A, B.
            SaveOrder(fx.s, fx.Items(), {fx.id["A"], fx.id["X"], fx.id["B"]});
        }) << QStringList{system, items, formulas};
        QTest::newRow("formula saved") << Save([](const Fixture& fx) {
            SaveFormula(fx.id["B"], "R2E*2", "R1E+R2E", fx.Items());
        }) << QStringList{system, items, formulas};
        QTest::newRow("profit formula saved") << Save([](const Fixture& fx) {
            BudgetFormulaData::SaveProfitFormula(fx.s, fx.id["B"], "5501", "R3E", fx.Items());
        }) << QStringList{system, subjects, items, formulas};
        // Loads S, changes only its code to S2 and saves against the loaded values. The fixture's
        // route header refers to the system by that code.
        QTest::newRow("system changed") << Save([](const Fixture& fx) {
            BudgetSystemData::SystemInput read = BudgetSystemData::AsRead(BudgetSystemData::LoadSystems(fx.s).value(0));
            BudgetSystemData::SystemInput now = read;
            now.code = "S2";
            BudgetSystemData::UpdateSystem(fx.s, read, now);
        }) << QStringList{system, routes};
        QTest::newRow("system ended") << Save([](const Fixture& fx) {
            // Ending a system is expected to hold only the system table.
            BudgetSystemData::SetSystemEnd(BudgetSystemData::LoadSystems(fx.s).value(0), QDate(2024, 6, 30));
        }) << QStringList{system};
        QTest::newRow("system deleted") << Save([](const Fixture& fx) {
            // U has no items and no routes.
            BudgetSystemData::DeleteSystem(BudgetSystemData::LoadSystems(fx.u).value(0));
        })
                                        << QStringList{system, routes};
        QTest::newRow("system with routes not deleted") << Save([](const Fixture& fx) {
            // S has route T1, so this delete is expected to be refused, yet to hold the same two
            // tables as deleting U.
            BudgetSystemData::DeleteSystem(BudgetSystemData::LoadSystems(fx.s).value(0));
        })
                                                        << QStringList{system, routes};
        QTest::newRow("system copied") << Save([](const Fixture& fx) {
            BudgetCopyData::CopySystem(fx.s, {"V", "丙", "丙字"});
        }) << QStringList{system, items, formulas, steps};
        // Adding a step takes the step table before the department and position tables it refers
        // to.
        QTest::newRow("plan step added") << Save([](const Fixture& fx) { BudgetRouteData::AppendStep(fx.s, "D2", "P2", ""); })
                                         << QStringList{system, steps, departments, positions};
        QTest::newRow("plan step deleted") << Save([](const Fixture& fx) {
            BudgetRouteData::DeleteStep(fx.s, BudgetRouteData::LoadRoute(fx.s).value(0));
        }) << QStringList{steps};
        QTest::newRow("plan step moved") << Save([](const Fixture& fx) {
            BudgetRouteData::MoveStep(fx.s, fx.id["step2"], fx.id["step1"], true);
        }) << QStringList{steps};
        QTest::newRow("plan steps parallel") << Save([](const Fixture& fx) { BudgetRouteData::SetParallel(fx.s, false, true); })
                                             << QStringList{system};
        QTest::newRow("plan step typed") << Save([](const Fixture& fx) {
            // Retypes step 1 to department D2 and position P2.
            BudgetStepData::UpdateStep(BudgetStepData::LoadSteps(fx.s, fx.id["step1"]).value(0), {1, "D2", "P2", ""});
        }) << QStringList{steps, departments, positions};
        QTest::newRow("plan steps swapped") << Save([](const Fixture& fx) {
            // Holds only the step table.
            BudgetStepData::SwapSteps(1, fx.id["step1"], fx.id["step2"], false);
        }) << QStringList{steps};
        QTest::newRow("adjustment route added") << Save([](const Fixture& fx) {
            BudgetAdjustData::AddRoute("S", {"T2", "调整二"});
        }) << QStringList{system, routes};
        QTest::newRow("adjustment route changed") << Save([](const Fixture& fx) {
            // Renames T1 from its stored name, so only the route header table is expected.
            BudgetAdjustData::UpdateRoute(fx.id["T1"], {"T1", "调整"}, {"T1", "调整甲"});
        }) << QStringList{routes};
        QTest::newRow("adjustment route ended") << Save([](const Fixture& fx) {
            BudgetAdjustData::StopRoute(BudgetAdjustData::LoadRoutes("S").value(0), QDate(2024, 6, 30));
        }) << QStringList{routes};
        QTest::newRow("adjustment route deleted") << Save([](const Fixture&) {
            // The route is deleted together with its loaded steps, taking the header before the
            // step table.
            BudgetAdjustData::DeleteRoute(BudgetAdjustData::LoadRoutes("S").value(0), BudgetAdjustData::LoadSteps("T1"));
        }) << QStringList{routes, routeSteps};
        QTest::newRow("adjustment step added") << Save([](const Fixture&) { BudgetAdjustData::AddStep("T1", "D2", "P2"); })
                                               << QStringList{routes, routeSteps, departments, positions};
        QTest::newRow("adjustment step changed") << Save([](const Fixture& fx) {
            // Changes both the department and the position, so both lookup tables are held after
            // the route tables.
            BudgetAdjustData::UpdateStep("T1", fx.id["adjust1"], "D1", "P1", "D2", "P2");
        }) << QStringList{routes, routeSteps, departments, positions};
        QTest::newRow("adjustment step changed, its department kept") << Save([](const Fixture& fx) {
            // The department stays D1, so the department table is not expected, only the position
            // table.
            BudgetAdjustData::UpdateStep("T1", fx.id["adjust1"], "D1", "P1", "D1", "P2");
        }) << QStringList{routes, routeSteps, positions};
        QTest::newRow("adjustment step deleted") << Save([](const Fixture&) {
            // Deleting one step holds only the route step table, not its header.
            BudgetAdjustData::DeleteStep("T1", BudgetAdjustData::LoadSteps("T1").value(0));
        }) << QStringList{routeSteps};
    }
    void everySaveHoldsTheTablesInOneOrder() {
        QFETCH(Save, save);
        QFETCH(QStringList, holds);
        // Each row gets a new database and fixture, so no row sees another row's changes.
        TestDb db;
        const Fixture fx(db);
        CurrentUserNo = QStringLiteral("8001");
        QStringList held;
        // Records each table the first time any statement holds it, so `held` is the order of
        // first acquisition. The previous hook is kept so it can be restored.
        const Sql::StatementHook before = Sql::SetStatementHook([&held](const QString& sql) {
            for (const QString& t : HeldBy(sql))
                if (!held.contains(t)) held << t;
        });
        save(fx);
        // Restored before the checks, because a failing QCOMPARE returns from this function early
        // and would otherwise leave the hook installed.
        Sql::SetStatementHook(before);
        // Requires exactly the expected tables in exactly the expected order.
        QCOMPARE(held, holds);
        const QStringList& order = BudgetSystemData::LockOrder();
        // Also checks the observed order against LockOrder() pair by pair, so a wrong expected
        // list cannot pass unnoticed. For example, system then items needs system's index to be
        // lower. HeldBy's filter keeps indexOf from returning -1.
        for (qsizetype k = 1; k < held.size(); ++k)
            QVERIFY2(order.indexOf(held[k - 1]) < order.indexOf(held[k]), qPrintable(held.join(" → ")));
    }
};

// Generates main(). The moc include that follows is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestBudgetLockOrder)
#include "tst_budgetlockorder.moc"
