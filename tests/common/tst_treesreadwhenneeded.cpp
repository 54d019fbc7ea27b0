// Department trees and pickers that are read when they are first needed (a picker's
// first opening, a page's first showing): while another program holds the database the
// gesture that needs the tree says so once and opens nothing; once the database is free
// the same gesture opens it on the departments as stored then (one another added
// meanwhile included).
#include "DatabaseHeld.h"
#include "Driver.h"
#include "OtherAdmin.h"

#include "../approval/tst_expensepathfixture.h"
#include "../contracts/ContractsFixture.h"
#include "common/KeyedDialog.h"
#include "common/Screens.h"

#include <QLabel>
#include <QTabWidget>
#include <functional>

namespace {
const QString kBusy = QStringLiteral("数据库正被其他用户或程序使用，本次操作没有执行。请稍后再试。");

// Departments 01 总公司 > 0101 财务部 and the budget systems S (a route with a step) and E
// (no route).
void BudgetSetting(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('01', '总公司');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0101', '财务部');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0101', '01', '2015-01-01');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('100', '财务经理', '0101');\n"
        "INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('S', '甲体系');\n"
        "INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('E', '丙体系');\n"
        "INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 体系编号, 上限, 下限, 科目类别, 设置日期)"
        " VALUES ('R1', '小额', 'S', 1000, 0, '全部科目', '2024-01-05');\n"
        "INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('R1', 1, '0101', '100');\n"));
}

// The budget plan screen with a system chosen, taken through the pages with the first
// `pages` of its 下一步 buttons (3: the page before the adjustment routes).
QWidget* BudgetAt(const QString& system, int pages = 3) {
    QWidget* f = Drive::Open("Frm预算计划体系设置");
    Drive::ClickCell(f, "MSFlexGrid1", int(Drive::GridColumn(f, "MSFlexGrid1", 1).indexOf(system)) + 1, 2);
    const char* const next[] = {"Command6", "Command7", "Command37"};
    for (int i = 0; i < pages; ++i) Drive::Click(f, next[i]);
    return f;
}
bool OnPage(QWidget* f, int page) { return Drive::Get<QTabWidget>(f, "SSTab1")->currentIndex() == page; }

// A case: the screen set up and opened up to the gesture, the gesture, and whether the
// tree it needs is on show (with the departments it holds).
struct Case {
    std::function<void(const TestDb&)> setting;
    std::function<QWidget*()> open;
    std::function<void(QWidget*)> gesture;
    std::function<bool(QWidget*)> shown;
    QString tree = QStringLiteral("TreeView1");
    QString added = QStringLiteral("0102");  // the department another adds under the top one
    QString top = QStringLiteral("01");
    // What another stores meanwhile, when it is no department (a subject), and its node
    // (none for a page whose lists are no tree).
    QString otherRow = {};
    QString otherKey = {};
};

bool Visible(QWidget* f, const char* name) { return Drive::Get<QWidget>(f, QString::fromUtf8(name))->isVisible(); }

QMap<QString, Case> Cases() {
    QMap<QString, Case> cases;
    cases["预算计划体系设置, the adjustment routes page"] = {
        BudgetSetting, [] { return BudgetAt("S"); }, [](QWidget* f) { Drive::Click(f, "Command23"); },
        [](QWidget* f) { return OnPage(f, 4); }};
    cases["预算计划体系设置, the plan route page"] = {
        BudgetSetting, [] { return BudgetAt("S", 2); }, [](QWidget* f) { Drive::Click(f, "Command37"); },
        [](QWidget* f) { return OnPage(f, 3); }, "", "", "", "SELECT 1", ""};
    cases["预算计划体系设置, the items page"] = {
        BudgetSetting, [] { return BudgetAt("S", 0); }, [](QWidget* f) { Drive::Click(f, "Command6"); },
        [](QWidget* f) { return OnPage(f, 1); }, "", "", "", "SELECT 1", ""};
    cases["预算计划体系设置, ▼ of the steps of a system without routes"] = {
        BudgetSetting,
        [] {
            QWidget* f = BudgetAt("E");
            Drive::Click(f, "Command23");
            return f;
        },
        [](QWidget* f) { Drive::Click(f, "Command22"); }, [](QWidget* f) { return Visible(f, "TreeView1"); }};
    cases["合同事务处理人设置, the position picker"] = {
        ContractsFixture::Organisation, [] { return Drive::Open("frm合同事务处理人设置"); },
        [](QWidget* f) { Drive::Click(f, "Command1"); }, [](QWidget* f) { return Visible(f, "TreeView1"); },
        "TreeView1", "D3", "D1"};
    cases["报销审批路径设置, the department picker"] = {
        [](const TestDb& db) {
            LoadExpenseSetting(db);
            AddExpensePath(db, "A1:01:办公费:0:100", 1);
        },
        [] {
            QWidget* f = Drive::Open("frm报销审批路径设置");
            Drive::Click(f, "comSAdd");
            return f;
        },
        [](QWidget* f) { Drive::Click(f, "Command1"); }, [](QWidget* f) { return Visible(f, "TreeView1"); }};
    cases["合同会签路径详细设置, the department picker"] = {
        [](const TestDb& db) {
            ContractsFixture::Organisation(db);
            db.Exec("INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号) VALUES ('R1', '采购会签', 'T1')");
        },
        [] {
            const QString screen = QStringLiteral("frm合同会签路径详细设置");
            QWidget* d = Screens::Load(screen);
            KeyedDialog::SetTag(::Find<QLabel>(d, "Label1"), QStringLiteral("R1"));
            KeyedDialog::SetTag(::Find<QLabel>(d, "Label2"), QStringLiteral("逐级"));
            return Drive::Open(screen);
        },
        [](QWidget* f) { Drive::Click(f, "Command10"); }, [](QWidget* f) { return Visible(f, "TreeView1"); },
        "TreeView1", "D3", "D1"};
    cases["供应商设置, the departments page"] = {
        ContractsFixture::Organisation,
        [] {
            QWidget* f = Drive::Open("frm供应商设置");
            for (const char* next : {"Command6", "Command2"}) Drive::Click(f, next);
            return f;
        },
        [](QWidget* f) { Drive::Click(f, "Command7"); },
        [](QWidget* f) { return Drive::Get<QTabWidget>(f, "SSTab1")->currentIndex() == 3; }, "TreeView1", "D3", "D1"};
    cases["收费方式设置, the subject tree"] = {
        [](const TestDb& db) {
            db.Script(QStringLiteral(
                "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('6603', '财务费用', NULL);\n"
                "INSERT INTO 收款方式列表 (收款方式, 手续费, 费率, 对应科目) VALUES ('网银', 1, 0.001, '6603');\n"));
        },
        [] {
            QWidget* f = Drive::Open("frm收费方式设置");
            Drive::ClickCell(f, "MSFlexGrid2", 1, 1);
            return f;
        },
        [](QWidget* f) { Drive::Click(f, "Command4"); }, [](QWidget* f) { return Visible(f, "TreeView1"); },
        "TreeView1", "", "", "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('5501', '新科目', NULL)", "$5501"};
    cases["印章设置, the department panel of an organisation empty at the opening"] = {
        [](const TestDb&) {}, [] { return Drive::Open("frm印章设置"); }, [](QWidget* f) { Drive::Click(f, "Command9"); },
        [](QWidget* f) { return Visible(f, "Picture4"); }, "TreeView1", "", "",
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('09', '新部')", "$09"};
    cases["收费项目设置, the subject tree"] = {
        [](const TestDb& db) { db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('6603', '财务费用', NULL)"); },
        [] { return Drive::Open("frm收费项目设置"); }, [](QWidget* f) { Drive::Click(f, "Command4"); },
        [](QWidget* f) { return Visible(f, "TreeView1"); }, "TreeView1", "", "",
        "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('5501', '新科目', NULL)", "$5501"};
    return cases;
}
}

class TstTreesReadWhenNeeded : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void heldThenFree_data() {
        QTest::addColumn<QString>("name");
        for (const QString& name : Cases().keys()) QTest::newRow(qPrintable(name)) << name;
    }
    void heldThenFree() {
        QFETCH(QString, name);
        const Case c = Cases().value(name);
        ScreenFixture fx;
        c.setting(fx.db);
        QWidget* f = c.open();
        QVERIFY(f);
        {
            DatabaseHeld held(fx.db);
            Drive::ClearMessages();
            c.gesture(f);
            QCOMPARE(Drive::Messages().size(), 1);
            QVERIFY2(Drive::Messages().first().startsWith(kBusy), qPrintable(Drive::Messages().first()));
            QVERIFY(!c.shown(f));
        }
        OtherAdmin other(fx.db);
        if (c.otherRow.isEmpty()) {
            other.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES (?, '新部')", {c.added});
            other.Exec("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES (?, ?, '2024/1/5')", {c.added, c.top});
        } else {
            other.Exec(c.otherRow);
        }
        Drive::ClearMessages();
        c.gesture(f);
        QCOMPARE(Drive::Messages(), QStringList());
        QVERIFY(c.shown(f));
        const QString key = c.otherRow.isEmpty() ? QStringLiteral("$") + c.added : c.otherKey;
        if (!key.isEmpty()) QVERIFY2(Drive::Get<TreeView>(f, c.tree)->Node(key), qPrintable(key));
    }
};

QTEST_MAIN(TstTreesReadWhenNeeded)
#include "tst_treesreadwhenneeded.moc"
