// What a save checks before it writes holds until it commits: two consoles saving at the
// same moment, the second starting its save just when the first makes its check, get two
// numbers, one row of a name, and no row under a parent deleted meanwhile. The second
// console waits for the first (the first's check is made inside its save's transaction,
// which holds the database for writing) and then finds what the first wrote.
#include "AtTheCheck.h"
#include "ModuleNodeAsRead.h"
#include "TestSupport.h"

#include "approval/BonusFlowData.h"
#include "approval/ExpensePathData.h"
#include "approval/SignOffData.h"
#include "budget/BudgetAdjustData.h"
#include "budget/BudgetRouteData.h"
#include "charges/OfficeData.h"
#include "charges/PaymentMethodData.h"
#include "contracts/ContractRouteData.h"
#include "contracts/RouteStepData.h"
#include "documents/DocumentRouteData.h"
#include "documents/KindOptionData.h"
#include "documents/SealData.h"
#include "documents/UrgencyData.h"
#include "organisation/PostCategoryData.h"
#include "shell/RoleData.h"

#include <functional>

namespace {
// The organisation the steps are made of.
const char* const kOrganisation =
    "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('01', '总公司');\n"
    "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P1', '总经理', '01');\n"
    "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P2', '副总经理', '01');\n";

// A save that numbers a new row after the highest stored one: the rows it needs, the text
// of its check as the embedded database runs it, the console's save (giving the number or
// code it stored), the other console's save of the same (its own check and insert in one
// statement), and the numbers stored, in the order of the rows.
struct Numbering {
    const char* name;
    const char* setup;
    const char* check;
    std::function<QString()> save;
    const char* other;
    const char* stored;
    QStringList numbers;  // what the console and then the other stored
};

QString Number(int n) { return QString::number(n); }

const QList<Numbering>& Numberings() {
    static const QList<Numbering> list = {
        {"sign-off flow nodes (顺序)",
         "INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别) VALUES ('F1', '报销', '费用');\n", "MAX(顺序)",
         [] { return Number(SignOffData::AddNode(1, "F1", "费用", "01", "P1").order); },
         "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序) SELECT 'F1', '01', 'P2', COALESCE(MAX(顺序), 0) + 1"
         " FROM 签报流程设置 WHERE 流程代号 = 'F1'",
         "SELECT 顺序 FROM 签报流程设置 WHERE 流程代号 = 'F1' ORDER BY ID", {"1", "2"}},
        {"expense path steps (环节序号)",
         "INSERT INTO 报销审批路径设置 (审批路径代号, 审批路径名称, 报销部门类别代号, 报销类别, 金额下限, 金额上限)"
         " VALUES ('E1', '差旅', 'C1', '差旅费', 0, 1000);\n",
         "MAX(审批环节序号)",
         [] {
             ExpensePathData::StepFields f;
             f.department = "01";
             f.position = "P1";
             return Number(ExpensePathData::AddStep(1, f).number);
         },
         "INSERT INTO 报销审批路径 (报销审批ID, 审批环节序号, 部门代号, 岗位代号) SELECT 1, COALESCE(MAX(审批环节序号), 0) + 1,"
         " '01', 'P2' FROM 报销审批路径 WHERE 报销审批ID = 1 AND 终止日期 IS NULL",
         "SELECT 审批环节序号 FROM 报销审批路径 ORDER BY ID", {"1", "2"}},
        {"contract route steps", "INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号) VALUES ('R1', '采购', 'HT');\n",
         "MAX(环节序号), 0) + 1 FROM 合同类型流转路径设置",
         [] {
             RouteStepData::Step step;
             step.dept = "01";
             step.post = "P1";
             RouteStepData::AddStep("R1", false, step);
             return Number(step.number);
         },
         "INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) SELECT 'R1', '01', 'P2', 0,"
         " COALESCE(MAX(环节序号), 0) + 1 FROM 合同类型流转路径设置 WHERE 路径编号 = 'R1'",
         "SELECT 环节序号 FROM 合同类型流转路径设置 ORDER BY ID", {"1", "2"}},
        {"bonus flow steps (序)", "INSERT INTO 奖金类审批流程设置 (编号) VALUES ('JL-1');\n", "MAX(序)",
         [] { return Number(BonusFlowData::AddStep("JL-1", "01", "P1").number); },
         "INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) SELECT 'JL-1', COALESCE(MAX(序), 0) + 1, '01', 'P2'"
         " FROM 奖金类审批流程详细 WHERE 编号 = 'JL-1'",
         "SELECT 序 FROM 奖金类审批流程详细 ORDER BY ID", {"1", "2"}},
        {"bonus flow codes", "", "MAX(流水号) FROM 奖金类审批流程设置",
         [] { return BonusFlowData::SaveFlow(QString(), {}, {"01 总公司"}).code; },
         "INSERT INTO 奖金类审批流程设置 (编号, 流水号, 提交部门) SELECT 'JL-' || substr('000000' || (COALESCE(MAX(流水号), 0) + 1), -6),"
         " COALESCE(MAX(流水号), 0) + 1, '|02 分公司' FROM 奖金类审批流程设置",
         "SELECT 编号 FROM 奖金类审批流程设置 ORDER BY ID", {"JL-000001", "JL-000002"}},
        {"budget plan route steps", "INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('T1', '体系');\n",
         "MAX(环节序号) FROM 预算审核路径设置",
         [] { return Number(BudgetRouteData::AppendStep(1, "01", "P1", QString()).number); },
         "INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号) SELECT 1, COALESCE(MAX(环节序号), 0) + 1, '01', 'P2'"
         " FROM 预算审核路径设置 WHERE 体系ID = 1",
         "SELECT 环节序号 FROM 预算审核路径设置 ORDER BY ID", {"1", "2"}},
        {"budget adjustment steps",
         "INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 体系编号) VALUES ('A', '调整', 'T1');\n", "MAX(审批序号)",
         [] { return Number(BudgetAdjustData::AddStep("A", "01", "P1").number); },
         "INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) SELECT 'A', COALESCE(MAX(审批序号), 0) + 1, '01', 'P2'"
         " FROM 预算调整审批路径 WHERE 审批路径编号 = 'A'",
         "SELECT 审批序号 FROM 预算调整审批路径 ORDER BY ID", {"1", "2"}},
        {"urgency levels (序)", "", "MAX(序) FROM XZ紧急程度",
         [] {
             UrgencyData::Level level;
             level.name = "平急";
             UrgencyData::AddLevel(level);
             return Number(level.order);
         },
         "INSERT INTO XZ紧急程度 (紧急程度, 序) SELECT '特急', COALESCE(MAX(序), 0) + 1 FROM XZ紧急程度",
         "SELECT 序 FROM XZ紧急程度 ORDER BY ID", {"1", "2"}},
        {"position attributes", "", "MAX(流水号)", [] { return PostCategoryData::AddPostAttribute("管理"); },
         "INSERT INTO 岗位属性 (岗位属性, 岗位属性名称, 流水号) SELECT substr('0000' || (COALESCE(MAX(流水号), 0) + 1), -4), '技术',"
         " COALESCE(MAX(流水号), 0) + 1 FROM 岗位属性",
         "SELECT 岗位属性 FROM 岗位属性 ORDER BY 流水号", {"0001", "0002"}},
        {"contract routes", "INSERT INTO 合同类型 (合同类型编号, 合同类型) VALUES ('HT', '采购合同');\n", "MAX(LSH)",
         [] {
             ContractRouteData::NewRoute route;
             route.typeCode = "HT";
             route.generate = true;
             route.name = "采购会签";
             return ContractRouteData::AddRoute(route, "8001").number;
         },
         "INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, LSH) SELECT 'HT-' || substr('0000' || (COALESCE(MAX(LSH), 0) + 1), -4),"
         " '另一个', 'HT', COALESCE(MAX(LSH), 0) + 1 FROM 合同会签路径设置 WHERE 合同类型编号 = 'HT'",
         "SELECT 路径编号 FROM 合同会签路径设置 ORDER BY ID", {"HT-0001", "HT-0002"}},
        {"document kind route steps (a proposed number)",
         "INSERT INTO XZ文件名称 (文件编号, 文件名称, 流程类型) VALUES ('K1', '发文', '多级');\n",
         "COUNT(*) FROM XZ文件默认流转路径设置",
         [] { return Number(DocumentRouteData::AddStep("K1", {"01", "P1", 1, false, false}, true).number); },
         "INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) SELECT 'K1', '01', 'P2',"
         " COUNT(*) + 1, 0, 0 FROM XZ文件默认流转路径设置 WHERE 文件编号 = 'K1'",
         "SELECT 环节序号 FROM XZ文件默认流转路径设置 ORDER BY ID", {"1", "2"}},
    };
    return list;
}

// A save that adds a row only while none of its kind is stored, or only under a parent
// that is stored: the rows it needs, its check as the embedded database runs it, the
// console's save (saying what it did), the other console's (its insert of the same row,
// or its delete of the parent with what hangs on it), what the console's save says the
// first time and when it runs again after the other's, and the rows that must number one
// (the row added once) or none (the rows left without their parent).
struct Check {
    const char* name;
    const char* setup;
    const char* check;
    std::function<QString()> save;
    const char* other;
    QString first;  // the console's save, the other waiting
    QString again;  // the same save once the other's is stored
    const char* count;
    int rows;
};

QString Said(bool ok, const char* yes, const char* no) { return QString::fromUtf8(ok ? yes : no); }

// What a change of the module and menu tree said.
QString Told(RoleData::NodeChange change) {
    switch (change) {
    case RoleData::NodeChange::Done: return QStringLiteral("done");
    case RoleData::NodeChange::LabelTaken: return QStringLiteral("label taken");
    case RoleData::NodeChange::HasChildren: return QStringLiteral("has items");
    case RoleData::NodeChange::Gone: return QStringLiteral("node gone");
    case RoleData::NodeChange::ChangedMeanwhile: return QStringLiteral("changed meanwhile");
    }
    return {};
}
// The module App (UniqueID 1) with its item 甲 (2); menu items whose node is not stored.
const char* const kModules =
    "INSERT INTO ApplicationModule (UniqueID, ApplicationModuleID, Name, Memo) VALUES (1, 'App', 'App', 'App');\n"
    "INSERT INTO ApplicationModule (UniqueID, ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES (2, '甲', '甲', 'App', 'App');\n";
const char* const kItemsWithoutNode =
    "SELECT COUNT(*) FROM ApplicationModule c WHERE c.SuperiorModuleID IS NOT NULL AND NOT EXISTS"
    " (SELECT 1 FROM ApplicationModule p WHERE p.Name = c.SuperiorModuleID AND p.Memo = c.Memo)";

const QList<Check>& Checks() {
    static const QList<Check> list = {
        {"payment method of a name", "", "FROM 收款方式列表 WHERE 收款方式",
         [] { return Said(PaymentMethodData::AddPaymentMethod("POS机", {}, QString()) > 0, "added", "name taken"); },
         "INSERT INTO 收款方式列表 (收款方式) SELECT 'POS机' WHERE NOT EXISTS (SELECT 1 FROM 收款方式列表 WHERE 收款方式 = 'POS机')",
         "added", "name taken", "SELECT COUNT(*) FROM 收款方式列表 WHERE 收款方式 = 'POS机'", 1},
        {"office of a code", "", "FROM 设置管理处 WHERE GYD_DH",
         [] {
             OfficeData::Office o;
             o.code = "01";
             o.name = "南山";
             o.departmentCode = "01";  // an office's department must be stored and in use
             return Said(OfficeData::AddOffice(o) == OfficeData::SaveResult::Saved, "added", "code taken");
         },
         "INSERT INTO 设置管理处 (GYD_DH, GYD_Name) SELECT '01', '北山' WHERE NOT EXISTS (SELECT 1 FROM 设置管理处 WHERE GYD_DH = '01')",
         "added", "code taken", "SELECT COUNT(*) FROM 设置管理处 WHERE GYD_DH = '01'", 1},
        {"seal of a name", "", "FROM XZ印章设置 WHERE 名称",
         [] {
             return Said(SealData::AddSeal(SealData::NewSeal{"党委章", 4, 4, "01", "P1", {}}) == SealData::AddResult::Added, "added",
                         "name taken");
         },
         "INSERT INTO XZ印章设置 (编号, 名称) SELECT 'S2', '党委章' WHERE NOT EXISTS (SELECT 1 FROM XZ印章设置 WHERE 名称 = '党委章')",
         "added", "name taken", "SELECT COUNT(*) FROM XZ印章设置 WHERE 名称 = '党委章'", 1},
        {"contract route position", "INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号) VALUES ('R1', '采购', 'HT');\n",
         "FROM 合同类型流转路径设置 WHERE 路径编号",
         [] {
             RouteStepData::Step step;
             step.dept = "01";
             step.post = "P1";
             return Said(RouteStepData::AddStep("R1", false, step) == RouteStepData::StepSave::Saved, "added", "position taken");
         },
         "INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) SELECT 'R1', '01', 'P1', 0, 9"
         " WHERE NOT EXISTS (SELECT 1 FROM 合同类型流转路径设置 WHERE 路径编号 = 'R1' AND 岗位编号 = 'P1')",
         "added", "position taken", "SELECT COUNT(*) FROM 合同类型流转路径设置 WHERE 岗位编号 = 'P1'", 1},
        {"group of a name", "", "[Group] where GroupName",
         [] {
             RoleData::GroupCheck taken = RoleData::GroupCheck::Ok;
             RoleData::InsertGroup({"G1", "财务组", QString(), "1"}, &taken);
             return Said(taken == RoleData::GroupCheck::Ok, "added", "taken");
         },
         "INSERT INTO [Group] (GroupID, GroupName) SELECT 'G2', '财务组' WHERE NOT EXISTS (SELECT 1 FROM [Group] WHERE GroupName = '财务组')",
         "added", "taken", "SELECT COUNT(*) FROM [Group] WHERE GroupName = '财务组'", 1},
        {"position bound to a group", "INSERT INTO [Group] (GroupID, GroupName) VALUES ('G1', '财务组');\n",
         "NOT EXISTS (SELECT 1 FROM 岗位权限设置",
         [] {
             return Said(RoleData::SaveBoundPositions("G1", {}, {"P1"}) == RoleData::UnderGroup::Written, "written", "group gone");
         },
         "INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) SELECT 'G1', 'P1', 1"
         " WHERE NOT EXISTS (SELECT 1 FROM 岗位权限设置 WHERE 组代号 = 'G1' AND 岗位代号 = 'P1' AND 授权 = 1)",
         "written", "written", "SELECT COUNT(*) FROM 岗位权限设置 WHERE 组代号 = 'G1' AND 岗位代号 = 'P1'", 1},
        {"sign-off node under a flow deleted", "INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别) VALUES ('F1', '报销', '费用');\n",
         "MAX(顺序)",
         [] {
             return Said(SignOffData::AddNode(1, "F1", "费用", "01", "P1").result == SignOffData::NodeResult::Added, "added", "flow gone");
         },
         "DELETE FROM 签报流程 WHERE 流程代号 = 'F1'; DELETE FROM 签报流程设置 WHERE 流程代号 = 'F1'", "added", "flow gone",
         "SELECT COUNT(*) FROM 签报流程设置 s WHERE NOT EXISTS (SELECT 1 FROM 签报流程 f WHERE f.流程代号 = s.流程代号)", 0},
        {"option under a document kind deleted", "INSERT INTO XZ文件名称 (文件编号, 文件名称) VALUES ('K1', '发文');\n",
         "FROM XZ文件辅助选项 WHERE",
         [] {
             return Said(KindOptionData::AddOption("K1", "急件").result == KindOptionData::Addition::Added, "added", "kind gone");
         },
         "DELETE FROM XZ文件名称 WHERE 文件编号 = 'K1'; DELETE FROM XZ文件辅助选项 WHERE 文件编号 = 'K1'", "added", "kind gone",
         "SELECT COUNT(*) FROM XZ文件辅助选项 o WHERE NOT EXISTS (SELECT 1 FROM XZ文件名称 k WHERE k.文件编号 = o.文件编号)", 0},
        {"expense path step under a path deleted",
         "INSERT INTO 报销审批路径设置 (审批路径代号, 审批路径名称, 报销部门类别代号, 报销类别, 金额下限, 金额上限)"
         " VALUES ('E1', '差旅', 'C1', '差旅费', 0, 1000);\n",
         "MAX(审批环节序号)",
         [] {
             ExpensePathData::StepFields f;
             f.department = "01";
             f.position = "P1";
             return Said(ExpensePathData::AddStep(1, f).result == ExpensePathData::StepResult::Saved, "added", "path gone");
         },
         "DELETE FROM 报销审批路径 WHERE 报销审批ID = 1; DELETE FROM 报销审批路径设置 WHERE ID = 1", "added", "path gone",
         "SELECT COUNT(*) FROM 报销审批路径 s WHERE NOT EXISTS (SELECT 1 FROM 报销审批路径设置 p WHERE p.ID = s.报销审批ID)", 0},
        {"module of a label", kModules, "ApplicationModule WHERE ApplicationModuleID",
         [] { return Told(RoleData::AddModule("财务").change); },
         "INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo) SELECT '财务', '财务', '财务'"
         " WHERE NOT EXISTS (SELECT 1 FROM ApplicationModule WHERE ApplicationModuleID = '财务')",
         "done", "label taken", "SELECT COUNT(*) FROM ApplicationModule WHERE ApplicationModuleID = '财务'", 1},
        {"menu item renamed to a label", kModules, "ApplicationModule WHERE ApplicationModuleID",
         [] { return Told(ModuleNodeAsRead::Rename(2, "乙")); },
         "INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) SELECT '乙', '乙', 'App', 'App'"
         " WHERE NOT EXISTS (SELECT 1 FROM ApplicationModule WHERE ApplicationModuleID = '乙' AND Memo = 'App')",
         "done", "done", "SELECT COUNT(*) FROM ApplicationModule WHERE ApplicationModuleID = '乙'", 1},
        {"menu item under a module deleted", kModules, "ApplicationModule WHERE UniqueID",
         [] { return Told(RoleData::AddMenuItem("乙", 1).change); },
         "DELETE FROM ApplicationModule WHERE UniqueID = 1; DELETE FROM ApplicationModule WHERE Memo = 'App'", "done", "node gone",
         kItemsWithoutNode, 0},
        {"menu item deleted while another is added under it", kModules, "ApplicationModule WHERE SuperiorModuleID",
         [] { return Told(ModuleNodeAsRead::Delete(2)); },
         "INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) SELECT '乙', '乙', '甲', 'App'"
         " WHERE EXISTS (SELECT 1 FROM ApplicationModule WHERE UniqueID = 2)",
         "done", "node gone", kItemsWithoutNode, 0},
    };
    return list;
}
}

class TestChecksHeld : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // Two consoles adding a numbered row at the same moment store two numbers, the
    // second console's after the first's.
    void twoSavesAtTheCheckGetTwoNumbers_data() {
        QTest::addColumn<int>("numbering");
        for (int i = 0; i < Numberings().size(); ++i) QTest::newRow(Numberings()[i].name) << i;
    }
    void twoSavesAtTheCheckGetTwoNumbers() {
        QFETCH(int, numbering);
        const Numbering& n = Numberings()[numbering];
        TestDb db;
        db.Script(QString::fromUtf8(kOrganisation) + QString::fromUtf8(n.setup));
        QVERIFY(SharedSqlite());
        AtTheCheck other(db, QString::fromUtf8(n.check), QString::fromUtf8(n.other));
        const QString mine = n.save();
        QVERIFY2(other.Started(), "the console's save made no such check");
        QVERIFY2(other.Waited(), "the other console's save was not held by the check");
        QVERIFY2(other.Committed(), qPrintable(other.Outcome()));
        QCOMPARE(mine, n.numbers.first());
        QStringList stored;
        for (const QSqlRecord& r : db.Rows(QString::fromUtf8(n.stored))) stored << r.value(0).toString();
        QCOMPARE(stored, n.numbers);
    }

    // A row added once, whoever saves it second; a row under a parent another deletes at
    // the same moment is deleted with it, or refused when the delete came first.
    void aSaveAtTheCheckIsHeld_data() {
        QTest::addColumn<int>("check");
        for (int i = 0; i < Checks().size(); ++i) QTest::newRow(Checks()[i].name) << i;
    }
    void aSaveAtTheCheckIsHeld() {
        QFETCH(int, check);
        const Check& c = Checks()[check];
        TestDb db;
        db.Script(QString::fromUtf8(kOrganisation) + QString::fromUtf8(c.setup));
        QVERIFY(SharedSqlite());
        AtTheCheck other(db, QString::fromUtf8(c.check), QString::fromUtf8(c.other));
        QCOMPARE(c.save(), c.first);
        QVERIFY2(other.Started(), "the console's save made no such check");
        QVERIFY2(other.Waited(), "the other console's save was not held by the check");
        QVERIFY2(other.Committed(), qPrintable(other.Outcome()));
        QCOMPARE(db.Value(QString::fromUtf8(c.count)).toInt(), c.rows);
        // Saved again, the console finds what the other stored, or that the parent is gone.
        QCOMPARE(c.save(), c.again);
        QCOMPARE(db.Value(QString::fromUtf8(c.count)).toInt(), c.rows);
    }
};

QTEST_MAIN(TestChecksHeld)
#include "tst_checksheld.moc"
