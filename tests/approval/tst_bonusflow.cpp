// The screen frm奖金类审批流程设置 driven as a user drives it: the flow grid, the
// submitting-department panel with its duplicate warning, the step pickers, step
// numbers through add, move and delete, and saves that fail.
#include "Driver.h"
#include "OtherAdmin.h"
#include "ReadsRefused.h"
#include "tst_bonusfixture.h"

#include "approval/frm奖金类审批流程设置.h"
#include "common/Errors.h"
#include "db/Sql.h"

#include <QLabel>

namespace {
const QString kScreen = QStringLiteral("frm奖金类审批流程设置");

// Each entry is "序:部门:岗位": "2:01:P4" inserts step number 2 under the flow with department 01 and
// position P4. Nothing here checks that the position belongs to the department, and the grid test
// relies on that.
void Steps(const TestDb& db, const QString& flow, const QStringList& steps) {  // "序:部门:岗位"
    for (const QString& s : steps)
        db.Exec("INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) VALUES (?, ?, ?, ?)",
                {flow, s.section(':', 0, 0).toInt(), s.section(':', 1, 1), s.section(':', 2, 2)});
}
// Stored steps of a flow as "序:部门:岗位", by number.
QStringList StoredSteps(const TestDb& db, const QString& flow) {
    QStringList out;
    // Ties between equal numbers are broken by ID, so steps that share a number still compare in a
    // fixed order.
    for (const auto& r : db.Rows("SELECT 序, 部门, 岗位 FROM 奖金类审批流程详细 WHERE 编号 = ? ORDER BY 序, ID", {flow}))
        out << r.value(0).toString() + ':' + r.value(1).toString() + ':' + r.value(2).toString();
    return out;
}
// Gives one string per grid row, cells joined by '/', starting at row 0. Row 0 holds no step: an
// empty MSFlexGrid2 still reports one row. Callers use mid(1) when they want the data rows only.
QStringList Grid(const QWidget* f, const QString& grid) {
    QStringList out;
    const auto* g = Drive::Get<FlexGrid>(f, grid);
    for (int r = 0; r < g->Rows(); ++r) out << Drive::GridRow(f, grid, r).join('/');
    return out;
}
bool Visible(const QWidget* f, const QString& name) { return Drive::Get<QWidget>(f, name)->isVisible(); }
bool Enabled(const QWidget* f, const QString& name) { return Drive::Get<QWidget>(f, name)->isEnabled(); }
}

class TestBonusFlow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void flowGridRowsAndClick() {
        ScreenFixture fx;
        LoadBonusOrg(fx.db);
        LoadBonusFlows(fx.db, {"JL-000001#1=", "JL-000002#2=|0101 财务部|0102 人事部", "JL-000003#3=|01 总公司"});
        Steps(fx.db, "JL-000002", {"1:0101:P2", "2:01:P4"});
        auto* f = Drive::Open<frm奖金类审批流程设置>("frm奖金类审批流程设置");
        QVERIFY(f);
        // A flow takes one grid row per submitting department and repeats its serial and code on
        // each. JL-000002, with two departments, fills rows 2 and 3, so four rows show three
        // flows.
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 0), (QStringList{"1", "2", "2", "3"}));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), (QStringList{"JL-000001", "JL-000002", "JL-000002", "JL-000003"}));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 2), (QStringList{"", "0101 财务部", "0102 人事部", "01 总公司"}));
        // Command6 adds a step. It stays disabled until a flow is current.
        QVERIFY(!Enabled(f, "Command6"));  // no flow chosen: no step can be added

        // Row 3 is JL-000002's second department. The click makes that flow current and colours
        // the code column of both its rows (2 and 3), while the rows of other flows keep their
        // colour.
        Drive::ClickCell(f, "MSFlexGrid1", 3, 2);
        QCOMPARE(f->CurrentFlow(), QStringLiteral("JL-000002"));
        const auto* g = Drive::Get<FlexGrid>(f, "MSFlexGrid1");
        for (int r : {2, 3}) QCOMPARE(g->CellBackColor(r, 1), QColor(128, 128, 255));
        for (int r : {1, 4}) QVERIFY(g->CellBackColor(r, 2) != QColor(128, 128, 255));
        // The department column shows the stored code with the name of the position's department.
        QCOMPARE(Grid(f, "MSFlexGrid2").mid(1), (QStringList{"1/0101 财务部/P2 会计/李二/1", "2/01 人事部/P4 人事专员/张三/2"}));
        // Once a flow is current, the buttons for adding a step (Command6), deleting the flow
        // (Command5) and editing its departments (Command7) are enabled.
        QVERIFY(Enabled(f, "Command6") && Enabled(f, "Command5") && Enabled(f, "Command7"));
    }

    void submittingDepartmentsOncePerFlow() {
        ScreenFixture fx;
        LoadBonusOrg(fx.db);
        LoadBonusFlows(fx.db, {"JL-000001#1=|0101 旧财务部"});  // stored before the department was renamed
        auto* f = Drive::Open<frm奖金类审批流程设置>("frm奖金类审批流程设置");
        QVERIFY(f);
        // Command4 opens the department panel (Picture1) for a new flow. TreeView2 nodes are keyed
        // "$" plus the department code.
        Drive::Click(f, "Command4");
        // 0101 collides with JL-000001 even though that flow stores it as 旧财务部, because the match
        // is by code. The warning names the department by its current name.
        Drive::TickNode(f, "TreeView2", "$0101");
        QVERIFY(Visible(f, "Picture2"));
        QCOMPARE(Drive::Text(f, "Label1(8)"), QStringLiteral("0101 财务部已经在JL-000001提交部门之中，不能重复"));
        // Saving while the warning stands stores nothing and keeps the warning.
        Drive::Click(f, "Command9");
        QCOMPARE(fx.db.Count("奖金类审批流程设置"), 1);
        QVERIFY(Visible(f, "Picture1") && Visible(f, "Picture2"));
        // Command12 dismisses the warning and unticks the department that caused it.
        Drive::Click(f, "Command12");
        QVERIFY(!Visible(f, "Picture2"));
        QVERIFY(!TreeView::Checked(Drive::Get<TreeView>(f, "TreeView2")->Node("$0101")));
        Drive::TickNode(f, "TreeView2", "$0102");
        Drive::TickNode(f, "TreeView2", "$01");
        QVERIFY(!Visible(f, "Picture2"));
        // The new flow gets code JL-000002 and serial 2. It stores its departments with a leading
        // '|', 01 before 0102, which is not the order in which they were ticked.
        Drive::Click(f, "Command9");
        QCOMPARE(StoredBonusFlows(fx.db), (QStringList{"JL-000001#1=|0101 旧财务部", "JL-000002#2=|01 总公司|0102 人事部"}));
        QVERIFY(!Visible(f, "Picture1"));
        QCOMPARE(f->CurrentFlow(), QStringLiteral("JL-000002"));

        // Editing the first flow ticks its department by code; ticking it again is no duplicate,
        // and no change: the department stays as stored.
        Drive::ClickCell(f, "MSFlexGrid1", 1, 2);
        Drive::Click(f, "Command7");
        auto* tree = Drive::Get<TreeView>(f, "TreeView2");
        QVERIFY(TreeView::Checked(tree->Node("$0101")));
        QVERIFY(!TreeView::Checked(tree->Node("$0102")));
        // Unticking and reticking leaves the set as it was read, so the save writes nothing and
        // the old name stays in the stored text.
        Drive::TickNode(f, "TreeView2", "$0101", false);
        Drive::TickNode(f, "TreeView2", "$0101");
        QVERIFY(!Visible(f, "Picture2"));
        Drive::Click(f, "Command9");
        QCOMPARE(StoredBonusFlows(fx.db), (QStringList{"JL-000001#1=|0101 旧财务部", "JL-000002#2=|01 总公司|0102 人事部"}));
    }

    // Saves whose lists cannot be read again: the box says what was saved. A new flow's
    // panel is put away (a second save would make another flow) and the flow is listed as
    // written and made current, so that its departments are edited and its steps added
    // (not those of the flow current before); a new step is listed as written and shown,
    // add mode over (a second save changes it rather than adding it again).
    void savesWhoseListsCannotBeReadAgain() {
        ScreenFixture fx;
        LoadBonusOrg(fx.db);
        LoadBonusFlows(fx.db, {"JL-000001#1="});
        Steps(fx.db, "JL-000001", {"1:01:P1"});
        auto* f = Drive::Open<frm奖金类审批流程设置>("frm奖金类审批流程设置");
        QVERIFY(f);
        Drive::ClickCell(f, "MSFlexGrid1", 1, 1);
        Drive::Click(f, "Command4");
        Drive::TickNode(f, "TreeView2", "$0102");
        {
            // The refusal is scoped to the save click. Every check after the block reads the
            // database normally.
            const ReadsRefused refused("奖金类审批流程设置", "INSERT INTO 奖金类审批流程设置");
            Drive::Click(f, "Command9");
        }
        QCOMPARE(Drive::Messages().size(), 1);
        // The single message must both confirm the save and carry the read error (错误号 23) naming
        // the table.
        QVERIFY2(SaysSavedButNotReadBack(Drive::Messages().first(), "审批流程已保存。", "错误号：23\n错误描述：", "奖金类审批流程设置"),
                 qPrintable(Drive::Messages().first()));
        // The insert went through despite the failed read: JL-000002 took serial 2, one past the
        // largest stored serial.
        QCOMPARE(StoredBonusFlows(fx.db), (QStringList{"JL-000001#1=NULL", "JL-000002#2=|0102 人事部"}));
        QVERIFY(!Visible(f, "Picture1"));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), (QStringList{"JL-000001", "JL-000002"}));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 2), (QStringList{"", "0102 人事部"}));
        QCOMPARE(f->CurrentFlow(), QStringLiteral("JL-000002"));
        // Grid row 2 is the new flow's row, selected as the current one.
        QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid1")->Row(), 2);
        // The step grid shows the new flow's empty list, not JL-000001's step.
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 2), QStringList());
        QVERIFY(Enabled(f, "Command7") && Enabled(f, "Command5") && Enabled(f, "Command6"));
        // Command7 now shows the new flow's own tick (0102), not those of the flow that was
        // current before.
        Drive::Click(f, "Command7");
        auto* tree = Drive::Get<TreeView>(f, "TreeView2");
        QVERIFY(TreeView::Checked(tree->Node("$0102")));
        QVERIFY(!TreeView::Checked(tree->Node("$01")));
        Drive::TickNode(f, "TreeView2", "$01");
        Drive::Click(f, "Command9");
        QCOMPARE(StoredBonusFlows(fx.db), (QStringList{"JL-000001#1=NULL", "JL-000002#2=|01 总公司|0102 人事部"}));
        QCOMPARE(f->CurrentFlow(), QStringLiteral("JL-000002"));

        Drive::ClickCell(f, "MSFlexGrid1", 1, 1);
        Drive::Click(f, "Command6");
        Drive::Type(f, "Text1(0)", "0101 财务部");
        Drive::Type(f, "Text1(1)", "P2 会计[李二]");
        Drive::ClearMessages();
        {
            const ReadsRefused refused("奖金类审批流程详细", "INSERT INTO 奖金类审批流程详细");
            Drive::Click(f, "Command2");
        }
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY2(SaysSavedButNotReadBack(Drive::Messages().first(), "审批环节已保存。", "错误号：23\n错误描述：", "奖金类审批流程详细"),
                 qPrintable(Drive::Messages().first()));
        const QString first = fx.db.Value("SELECT ID FROM 奖金类审批流程详细 WHERE 岗位 = 'P1'").toString();
        const QString id = fx.db.Value("SELECT ID FROM 奖金类审批流程详细 WHERE 岗位 = 'P2'").toString();
        // The step just written is listed with its new ID and number 2, after JL-000001's existing
        // step.
        QCOMPARE(Grid(f, "MSFlexGrid2").mid(1), (QStringList{"1/01 总公司/P1 总经理/王一/" + first, "2/0101 财务部/P2 会计/李二/" + id}));
        // The button reads 新增 again, so add mode is over. While adding it reads 取消.
        QCOMPARE(Drive::Text(f, "Command6"), QStringLiteral("新增"));
        // This second save changes the step just added instead of inserting another one. The flow
        // still has two steps, and number 2 now points at P3.
        Drive::Type(f, "Text1(1)", "P3 出纳[]");
        Drive::Click(f, "Command2");
        QCOMPARE(StoredSteps(fx.db, "JL-000001"), (QStringList{"1:01:P1", "2:0101:P3"}));
    }

    void stepNeedsDepartmentAndPosition_data() {
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("message");
        QTest::newRow("no department") << "" << "P2 会计[李二]" << "请选择部门";
        // A department text whose code is not stored counts as no department at all.
        QTest::newRow("no such department") << "99 无此部门" << "P2 会计[李二]" << "请选择部门";
        QTest::newRow("no position") << "0101 财务部" << "" << "请选择岗位";
        // A position code that is not stored gets a different message from an empty position
        // field.
        QTest::newRow("no such position") << "0101 财务部" << "P9 无此岗位" << "所选岗位已不存在或已终止，请重新选择岗位！";
    }
    void stepNeedsDepartmentAndPosition() {
        QFETCH(QString, department);
        QFETCH(QString, position);
        QFETCH(QString, message);
        ScreenFixture fx;
        LoadBonusOrg(fx.db);
        LoadBonusFlows(fx.db, {"JL-000001#1="});
        auto* f = Drive::Open<frm奖金类审批流程设置>("frm奖金类审批流程设置");
        QVERIFY(f);
        Drive::ClickCell(f, "MSFlexGrid1", 1, 1);
        Drive::Click(f, "Command6");
        Drive::Type(f, "Text1(0)", department);
        Drive::Type(f, "Text1(1)", position);
        Drive::ClearMessages();
        Drive::Click(f, "Command2");
        QCOMPARE(Drive::LastMessage(), message);
        // A refused step writes nothing.
        QCOMPARE(fx.db.Count("奖金类审批流程详细"), 0);
        QCOMPARE(Drive::Text(f, "Command6"), QStringLiteral("取消"));  // still adding
    }

    // Another console moved the steps after the list was read: ↓ on the first step, whose
    // neighbour is no longer the one shown, writes nothing; the box says so and the list
    // shows the steps as stored, the step still shown.
    void aMovePastANeighbourMovedMeanwhileIsRefused() {
        ScreenFixture fx;
        LoadBonusOrg(fx.db);
        LoadBonusFlows(fx.db, {"JL-000001#1="});
        Steps(fx.db, "JL-000001", {"1:01:P1", "2:0101:P2", "3:0102:P4"});
        auto* f = Drive::Open<frm奖金类审批流程设置>("frm奖金类审批流程设置");
        QVERIFY(f);
        Drive::ClickCell(f, "MSFlexGrid1", 1, 1);
        Drive::ClickCell(f, "MSFlexGrid2", 1, 1);
        // 5 - 序 turns numbers 2 and 3 into 3 and 2. P4 is now second and P2 third, while the
        // screen still lists P2 second.
        OtherAdmin(fx.db).Script("UPDATE 奖金类审批流程详细 SET 序 = 5 - 序 WHERE 岗位 IN ('P2', 'P4')");
        Drive::Click(f, "Command8(0)");  // down
        // The only message is the changed-meanwhile text. No other box appears.
        QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
        QCOMPARE(StoredSteps(fx.db, "JL-000001"), (QStringList{"1:01:P1", "2:0102:P4", "3:0101:P2"}));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 2), (QStringList{"P1 总经理", "P4 人事专员", "P2 会计"}));
        // Text1(2) still shows 1, so step 1 stays selected after the refusal.
        QCOMPARE(Drive::Text(f, "Text1(2)"), QStringLiteral("1"));
        // The list now shows the stored order: the move goes past the neighbour shown.
        Drive::Click(f, "Command8(0)");
        QCOMPARE(StoredSteps(fx.db, "JL-000001"), (QStringList{"1:0102:P4", "2:01:P1", "3:0101:P2"}));
        QCOMPARE(Drive::Messages().size(), 1);
    }

    void stepsAddedMovedAndDeletedByStoredNumber() {
        ScreenFixture fx;
        LoadBonusOrg(fx.db);
        LoadBonusFlows(fx.db, {"JL-000001#1=", "JL-000002#2="});
        // Step 2 names a position that is gone: it is not listed but keeps its number.
        Steps(fx.db, "JL-000001", {"1:01:P1", "2:01:PX"});
        Steps(fx.db, "JL-000002", {"1:01:P1"});
        auto* f = Drive::Open<frm奖金类审批流程设置>("frm奖金类审批流程设置");
        QVERIFY(f);
        Drive::ClickCell(f, "MSFlexGrid1", 1, 1);
        Drive::Click(f, "Command6");
        // The number field shows the place in the list: one step is listed, so the new one is 2.
        // The stored number is taken later from the largest stored number, which gives 3 because
        // the hidden PX step holds 2.
        QCOMPARE(Drive::Text(f, "Text1(2)"), QStringLiteral("2"));

        // Department picker, then the position list of its current holders.
        Drive::Click(f, "Command11(0)");
        Drive::ClickNode(f, "TreeView1", "$0102");
        QVERIFY(!Visible(f, "TreeView1"));
        QCOMPARE(Drive::Text(f, "Text1(0)"), QStringLiteral("0102 人事部"));
        // Each holder of a position gets its own entry, so P4 appears once for its main holder and
        // once for its part-time one. The vacant P3 is never offered (see the 0101 list below).
        QCOMPARE(Drive::Items(f, "List1"), (QStringList{"P4 人事专员[张三]", "P4 人事专员[李二]"}));
        Drive::Click(f, "Command11(1)");
        Drive::ClickItem(f, "List1", 0);
        QCOMPARE(Drive::Text(f, "Text1(1)"), QStringLiteral("P4 人事专员[张三]"));
        // Another department clears the position chosen for the first.
        Drive::Click(f, "Command11(0)");
        Drive::ClickNode(f, "TreeView1", "$0101");
        QCOMPARE(Drive::Text(f, "Text1(1)"), QString());
        QCOMPARE(Drive::Items(f, "List1"), (QStringList{"P2 会计[李二]"}));
        Drive::Click(f, "Command11(1)");
        Drive::ClickItem(f, "List1", 0);
        Drive::Click(f, "Command2");
        // The new step is stored as 3, past the hidden PX step.
        QCOMPARE(StoredSteps(fx.db, "JL-000001"), (QStringList{"1:01:P1", "2:01:PX", "3:0101:P2"}));
        QCOMPARE(Drive::Text(f, "Command6"), QStringLiteral("新增"));
        // Text1(2) shows the step's place in the list (2), not its stored number (3).
        QCOMPARE(Drive::Text(f, "Text1(2)"), QStringLiteral("2"));

        // Moving up from list place 2 swaps P2 with the listed neighbour P1, across the hidden PX.
        // P2 takes 1, P1 takes 3, and PX keeps 2.
        Drive::Click(f, "Command8(1)");  // up
        QCOMPARE(StoredSteps(fx.db, "JL-000001"), (QStringList{"1:0101:P2", "2:01:PX", "3:01:P1"}));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 2), (QStringList{"P2 会计", "P1 总经理"}));
        QCOMPARE(Drive::Text(f, "Text1(2)"), QStringLiteral("1"));
        Drive::Click(f, "Command8(1)");  // already first: nothing written
        QCOMPARE(StoredSteps(fx.db, "JL-000001"), (QStringList{"1:0101:P2", "2:01:PX", "3:01:P1"}));

        // The reply to the next confirm box is set before the click that raises it.
        Drive::Answer(vbYes);
        Drive::Click(f, "Command3");
        // The confirm box uses the list place (1), not a stored number.
        QCOMPARE(Drive::LastMessage(), QStringLiteral("确认要删除第 1 个审批环节？ "));
        // The remaining steps are renumbered down by one: PX goes from 2 to 1 and P1 from 3 to 2.
        // JL-000002's step keeps its number.
        QCOMPARE(StoredSteps(fx.db, "JL-000001"), (QStringList{"1:01:PX", "2:01:P1"}));
        QCOMPARE(StoredSteps(fx.db, "JL-000002"), (QStringList{"1:01:P1"}));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 2), (QStringList{"P1 总经理"}));
    }

    void deleteFlowWithItsSteps() {
        ScreenFixture fx;
        LoadBonusOrg(fx.db);
        LoadBonusFlows(fx.db, {"JL-000001#1=|01 总公司", "JL-000002#2="});
        Steps(fx.db, "JL-000001", {"1:01:P1", "2:0101:P2"});
        Steps(fx.db, "JL-000002", {"1:01:P1"});
        auto* f = Drive::Open<frm奖金类审批流程设置>("frm奖金类审批流程设置");
        QVERIFY(f);
        Drive::ClickCell(f, "MSFlexGrid1", 1, 2);
        // With No as the reply, both flows stay stored.
        Drive::Answer(vbNo);
        Drive::Click(f, "Command5");
        // The flow's code fills the place where the step text puts a number.
        QCOMPARE(Drive::LastMessage(), QStringLiteral("确认要删除第 JL-000001 个审批流程？ "));
        QCOMPARE(fx.db.Count("奖金类审批流程设置"), 2);
        Drive::Answer(vbYes);
        Drive::Click(f, "Command5");
        // JL-000001 goes together with its steps. JL-000002 and its own step stay.
        QCOMPARE(StoredBonusFlows(fx.db), QStringList{"JL-000002#2=NULL"});
        QCOMPARE(StoredSteps(fx.db, "JL-000001"), QStringList{});
        QCOMPARE(StoredSteps(fx.db, "JL-000002"), QStringList{"1:01:P1"});
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), QStringList{"JL-000002"});
        // The step grid is left with only its first row.
        QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid2")->Rows(), 1);
        // Steps wait until another flow is chosen.
        QVERIFY(!Enabled(f, "Command6") && !Enabled(f, "Command5") && !Enabled(f, "Command7"));
    }

    // A flow deleted by another console meanwhile: its save writes nothing, says so and lists the
    // flows as they are now. When they cannot be read, the screen stays as it was (the
    // panel with its ticks, the step as typed, the flow current) for another try.
    void flowDeletedElsewhere_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("write");
        QTest::newRow("departments saved") << "departments" << "SELECT 编号, 提交部门 FROM 奖金类审批流程设置";
        // The second column is passed as ReadsRefused's second argument. For each action it names
        // the statement refused during the first save.
        QTest::newRow("step added") << "step" << "SELECT ID FROM 奖金类审批流程设置";
    }
    void flowDeletedElsewhere() {
        QFETCH(QString, action);
        QFETCH(QString, write);
        ScreenFixture fx;
        LoadBonusOrg(fx.db);
        LoadBonusFlows(fx.db, {"JL-000001#1=|0102 人事部", "JL-000002#2="});
        Steps(fx.db, "JL-000001", {"1:01:P1"});
        auto* f = Drive::Open<frm奖金类审批流程设置>("frm奖金类审批流程设置");
        QVERIFY(f);
        Drive::ClickCell(f, "MSFlexGrid1", 1, 2);
        if (action == "departments") {
            Drive::Click(f, "Command7");
            Drive::TickNode(f, "TreeView2", "$01");
        } else {
            Drive::Click(f, "Command6");
            Drive::Type(f, "Text1(0)", "0101 财务部");
            Drive::Type(f, "Text1(1)", "P2 会计");
        }
        // Steps are removed first, then the flow, while the screen still lists JL-000001 as
        // current.
        fx.db.Exec("DELETE FROM 奖金类审批流程详细 WHERE 编号 = 'JL-000001'");
        fx.db.Exec("DELETE FROM 奖金类审批流程设置 WHERE 编号 = 'JL-000001'");
        const QString save = action == "departments" ? "Command9" : "Command2";
        // These snapshots show that a save whose list cannot be read leaves both grids exactly as
        // they were.
        const QStringList grid1 = Grid(f, "MSFlexGrid1"), grid2 = Grid(f, "MSFlexGrid2");
        Drive::ClearMessages();
        {
            const ReadsRefused refused("奖金类审批流程设置", write);
            Drive::Click(f, save);
            // A count above zero shows the save really ran the refused statement, so the check
            // below is not passing by accident.
            QVERIFY(refused.Refused() > 0);
        }
        QCOMPARE(Drive::Messages().size(), 1);
        QCOMPARE(Grid(f, "MSFlexGrid1"), grid1);
        QCOMPARE(Grid(f, "MSFlexGrid2"), grid2);
        QCOMPARE(f->CurrentFlow(), QStringLiteral("JL-000001"));
        if (action == "departments") QVERIFY(Visible(f, "Picture1"));
        else QCOMPARE(Drive::Text(f, "Text1(1)"), QStringLiteral("P2 会计"));

        // The second try reads normally and finds the flow gone. It closes the panel, reloads the
        // flow list, clears the steps and leaves no flow current.
        Drive::Click(f, save);
        QCOMPARE(Drive::Messages().size(), 2);
        QCOMPARE(Drive::LastMessage(), QStringLiteral("该审批流程已不存在!"));
        QVERIFY(!Visible(f, "Picture1"));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), QStringList{"JL-000002"});
        QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid2")->Rows(), 1);
        QCOMPARE(f->CurrentFlow(), QString());
        QCOMPARE(StoredBonusFlows(fx.db), QStringList{"JL-000002#2=NULL"});
        // In the step case, nothing is written under the deleted flow.
        QCOMPARE(fx.db.Count("奖金类审批流程详细"), 0);
    }

    void failingSaveChangesNothing_data() {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("action");
        QTest::newRow("new flow") << "BEFORE INSERT ON 奖金类审批流程设置" << "new flow";
        QTest::newRow("edited departments") << "BEFORE UPDATE ON 奖金类审批流程设置" << "edit flow";
        // Refusing the delete of the steps must also leave the flow row in place, because the
        // flows are compared unchanged below.
        QTest::newRow("flow deleted, steps refused") << "BEFORE DELETE ON 奖金类审批流程详细" << "delete flow";
        QTest::newRow("step added") << "BEFORE INSERT ON 奖金类审批流程详细" << "add step";
        // Deleting a step renumbers the ones after it. When that renumbering is refused, the
        // delete itself must not stand either.
        QTest::newRow("step deleted, renumbering refused") << "BEFORE UPDATE ON 奖金类审批流程详细" << "delete step";
        QTest::newRow("step moved") << "BEFORE UPDATE ON 奖金类审批流程详细" << "move step";
    }
    void failingSaveChangesNothing() {
        QFETCH(QString, trigger);
        QFETCH(QString, action);
        ScreenFixture fx;
        LoadBonusOrg(fx.db);
        LoadBonusFlows(fx.db, {"JL-000001#1=|0102 人事部"});
        Steps(fx.db, "JL-000001", {"1:01:P1", "2:0101:P2"});
        auto* f = Drive::Open<frm奖金类审批流程设置>("frm奖金类审批流程设置");
        QVERIFY(f);
        Drive::ClickCell(f, "MSFlexGrid1", 1, 2);
        // Step 1 is selected, so the delete-step and move actions act on it.
        Drive::ClickCell(f, "MSFlexGrid2", 1, 1);
        // An SQLite trigger with RAISE(ABORT) makes the chosen write fail with the text 拒绝写入. The
        // message shown must carry that text.
        fx.db.Exec("CREATE TRIGGER refuse " + trigger + " BEGIN SELECT RAISE(ABORT, '拒绝写入'); END");
        // Stored rows and both grids are captured before the action, so that each one can be
        // compared unchanged afterwards.
        const QStringList flows = StoredBonusFlows(fx.db), steps = StoredSteps(fx.db, "JL-000001");
        const QStringList grid1 = Grid(f, "MSFlexGrid1"), grid2 = Grid(f, "MSFlexGrid2");
        Drive::ClearMessages();
        if (action == "new flow" || action == "edit flow") {
            Drive::Click(f, action == "new flow" ? "Command4" : "Command7");
            Drive::TickNode(f, "TreeView2", "$01");
            Drive::Click(f, "Command9");
            QVERIFY(Visible(f, "Picture1"));  // the ticks stay for another try
        } else if (action == "delete flow") {
            Drive::Answer(vbYes);
            Drive::Click(f, "Command5");
        } else if (action == "add step") {
            Drive::Click(f, "Command6");
            Drive::Type(f, "Text1(0)", "0101 财务部");
            Drive::Type(f, "Text1(1)", "P3 出纳");
            Drive::Click(f, "Command2");
        } else if (action == "delete step") {
            Drive::Answer(vbYes);
            Drive::Click(f, "Command3");
        } else {
            // Down on step 1, whose renumbering the UPDATE trigger refuses.
            Drive::Click(f, "Command8(0)");
        }
        QVERIFY2(Drive::LastMessage().contains("拒绝写入"), qPrintable(Drive::LastMessage()));
        QCOMPARE(StoredBonusFlows(fx.db), flows);
        QCOMPARE(StoredSteps(fx.db, "JL-000001"), steps);
        QCOMPARE(Grid(f, "MSFlexGrid1"), grid1);
        QCOMPARE(Grid(f, "MSFlexGrid2"), grid2);
    }
};

QTEST_MAIN(TestBonusFlow)
#include "tst_bonusflow.moc"
