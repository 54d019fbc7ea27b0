#pragma once
#include "RowCase.h"
#include "DatabaseHeld.h"
#include "OtherAdmin.h"
#include "../../approval/tst_bonusfixture.h"
#include "../../approval/tst_expensepathfixture.h"

#include "common/EditedRecord.h"
#include "common/Errors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace ApprovalCases {
// The form name handed to Drive::Open and Screens for the sign-off screen. SignOffMoved, the
// AsRead and PickedGone cases and the hand-written cases all open the screen through this one
// constant.
const QString kSignOff = QStringLiteral("frm签报流程设置");

// Relief flows SF01 甲 (node P1) and SF02 乙 (nodes P1 and P2) of category 01.
inline void SignOffs(const TestDb& db) {
    // SF02 gets two nodes with 顺序 1 and 2, so the readers start from {"P1:1", "P2:2"}. SF01 gets
    // one node. Both flows are of type 减免签报, which is why every sign-off case picks that type in
    // Combo1 before the flows are listed.
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '公司本部');\n"
        "INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('SF01', '甲', '减免签报', '01', '2023-01-01');\n"
        "INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('SF02', '乙', '减免签报', '01', '2023-02-01');\n"
        "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('SF01', 'D1', 'P1', 1, '减免签报');\n"
        "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('SF02', 'D1', 'P1', 1, '减免签报');\n"
        "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('SF02', 'D1', 'P2', 2, '减免签报');\n"));
}
// Returns "name|set-up date|end date". Each date is cut to its first 10 characters so a stored
// stamp compares as yyyy-MM-dd. A NULL end date gives an empty last part, as in "甲|2023-01-01|".
// When no row matches, the result is an empty QString, which the cases use to assert that a flow
// is gone.
inline QString Flow(const TestDb& db, const char* code) {
    // QList::value(0) on an empty result gives a default QSqlRecord. Its isEmpty() then selects
    // the empty-string branch below, so a missing flow needs no separate count query.
    const QSqlRecord r = db.Rows("SELECT 流程名称, 设置日期, 终止日期 FROM 签报流程 WHERE 流程代号 = ?", {QString::fromUtf8(code)}).value(0);
    return r.isEmpty() ? QString() : QStringList{r.value(0).toString(), r.value(1).toString().left(10), r.value(2).toString().left(10)}.join('|');
}
// The relief flows listed, one of their rows clicked and a key pressed in the list.
inline QWidget* SignOffMoved(int clicked, Qt::Key key) {
    QWidget* w = Drive::Open(kSignOff);
    // The grid lists only the flows of the chosen type. Until 减免签报 is chosen, neither fixture flow
    // is in MSFlexGrid1 to click.
    Drive::Choose(w, "Combo1", "减免签报");
    Drive::ClickCell(w, "MSFlexGrid1", clicked, 1);
    GridKey(w, "MSFlexGrid1", key);
    return w;
}

// The relief flows above, with the department D1 财务部 of their nodes and its vacant
// positions P1 会计 and P3 出纳.
inline void SignOffsWithPositions(const TestDb& db) {
    // P2 is named by SF02's node but gets no 岗位信息new row here. The cases expect List2 to show that
    // node by its code, as "财务部 P2", while P1 and P3 show their names 会计 and 出纳.
    SignOffs(db);
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('D1', '财务部', 1);\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P1', '会计', 'D1');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P3', '出纳', 'D1');\n"));
}
// The nodes of a flow as stored, as "position:顺序", in their order.
inline QStringList SignOffNodes(const TestDb& db, const char* flow) {
    QStringList out;
    // Ordering by 顺序 and then by ID keeps two nodes with the same 顺序 in insertion order, so the
    // list stays stable. SF02 in the fixture reads {"P1:1", "P2:2"}.
    for (const QSqlRecord& r : db.Rows("SELECT 岗位编号, 顺序 FROM 签报流程设置 WHERE 流程代号 = ? ORDER BY 顺序, ID", {QString::fromUtf8(flow)}))
        out << r.value(0).toString() + ':' + r.value(1).toString();
    return out;
}
// A date picked in a date box with the keyboard: year, month and day typed in turn.
inline void PickDate(const QWidget* screen, const char* name, const QDate& date) {
    // Drive::Get finds the child by object name. The date box named here must exist on the screen
    // for the steps below to act on it.
    auto* d = Drive::Get<QDateEdit>(screen, QString::fromUtf8(name));
    d->setFocus(Qt::TabFocusReason);  // as when tabbed into: the year is selected
    // For 2024-05-01 this types "20240501" with no separators. The QCOMPARE at the end fails if
    // the box did not take the digits as year, month and day in turn.
    QTest::keyClicks(d, date.toString(QStringLiteral("yyyyMMdd")));
    // Tab moves focus out of the date box, as a user leaving it would, before the date is read
    // back.
    QTest::keyClick(d, Qt::Key_Tab);
    QCOMPARE(d->date(), date);
}

// Paths A1 (ID 1, step P1) and A2 (ID 2, steps P2 and P3), both of category 01 for 办公费.
inline void ExpensePaths(const TestDb& db) {
    // Every expense case builds on this fixture. Steps 11, 21 and 22 come back from
    // StoredStepNumbers as "11=1", "21=1" and "22=2", so the first field of each step string is
    // the stored ID and the second is its step number.
    LoadExpenseSetting(db);
    AddExpensePath(db, "A1:01:办公费:0:100", 1);
    AddExpensePath(db, "A2:01:办公费:100:200", 2);
    // A1 has a single step, so a new step of A1 is proposed as number 2 (see txtLinkNumber in the
    // step cases).
    AddExpenseSteps(db, 1, {"11:1:01:P1"});
    AddExpenseSteps(db, 2, {"21:1:0101:P2", "22:2:0101:P3"});
}

// Flows JL-000001 (submitted by 01, steps P1 then P2) and JL-000002 (submitted by 0101,
// steps P2 then P4).
inline void BonusFlows(const TestDb& db) {
    LoadBonusOrg(db);
    // These strings read back unchanged from StoredBonusFlows, so a case can compare
    // StoredBonusFlows with the same two literals to prove that no flow row was touched.
    LoadBonusFlows(db, {"JL-000001#1=|01 总公司", "JL-000002#2=|0101 财务部"});
    // JL-000001 gets steps 1 = 01/P1 and 2 = 0101/P2, and JL-000002 gets 1 = 0101/P2 and 2 =
    // 0102/P4. The bonus cases compare BonusSteps against these, for example {"1:P1", "2:P2"}.
    db.Script(QStringLiteral(
        "INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) VALUES ('JL-000001', 1, '01', 'P1');\n"
        "INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) VALUES ('JL-000001', 2, '0101', 'P2');\n"
        "INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) VALUES ('JL-000002', 1, '0101', 'P2');\n"
        "INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) VALUES ('JL-000002', 2, '0102', 'P4');\n"));
}
// Lists a bonus flow's steps as "序:岗位" in 序 order, with ID breaking ties. JL-000001 reads {"1:P1",
// "2:P2"}, and an unknown flow reads as an empty list.
inline QStringList BonusSteps(const TestDb& db, const char* flow) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 序, 岗位 FROM 奖金类审批流程详细 WHERE 编号 = ? ORDER BY 序, ID", {QString::fromUtf8(flow)}))
        out << r.value(0).toString() + ':' + r.value(1).toString();
    return out;
}

// The message log grows through a case. After two drop questions it must equal Asked(2), so a
// later QCOMPARE with Asked(n) proves that no further box appeared.
inline QStringList Asked(int times) { return QStringList(times, EditedRecord::DropQuestion()); }
// Reads the grid's current row, which starts at 1 for the first data row in these cases. After a
// Down from row 1 it reads 2.
inline int CurrentRow(const QWidget* screen, const char* grid) { return Drive::Get<FlexGrid>(screen, QString::fromUtf8(grid))->Row(); }

// Every stored row of a table, every column (dates and stamps included), by ID.
inline QStringList StoredRows(const TestDb& db, const char* table) {
    // NULL columns come out as the text "NULL", so an emptied field and a NULL field differ. Cases
    // take this before and after an action: equal lists prove nothing was written, and OneRowAdded
    // checks that exactly one row came in.
    return JoinedRows(db, QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QString::fromUtf8(table)), QStringLiteral("NULL"));
}
inline bool HasFocus(const QWidget* screen, const char* name) {
    // Used after Shift+Tab to prove that focus reached the list before the list's keys are
    // pressed.
    return Drive::Get<QWidget>(screen, QString::fromUtf8(name))->hasFocus();
}

// The paths above and A3 (ID 3, no step).
inline void ThreeExpensePaths(const TestDb& db) {
    // A3 is given no step. That lets a 删除 of A3 go through, while A1 and A2, which have steps, are
    // refused as paths with steps.
    ExpensePaths(db);
    AddExpensePath(db, "A3:01:办公费:200:300", 3);
}
// Used by the *Shown readers to list the buttons usable, and by cases that check one control, such
// as cobGW or Command10.
inline bool Enabled(const QWidget* screen, const char* name) { return Drive::Get<QWidget>(screen, QString::fromUtf8(name))->isEnabled(); }
// What the expense screen shows: the path in the header, the marked path, the steps
// listed and the step in the editors with its positions.
inline QStringList ExpenseShown(const QWidget* w) {
    // The fields come in a fixed order, and cases index them by position: value(0) is the path
    // code in Text1(0), and value(5) is txtLinkNumber, the step number in the editors. Comparing
    // the whole list before and after an action held by the database proves that nothing on screen
    // moved.
    return {Drive::Text(w, "Text1(0)"), Drive::Text(w, "Text1(1)"), QString::number(CurrentRow(w, "MSFlexGrid1")),
            Drive::GridColumn(w, "MSFlexGrid2", 4).join('/'), QString::number(CurrentRow(w, "MSFlexGrid2")),
            Drive::Text(w, "txtLinkNumber"), Drive::Text(w, "Text3"), Drive::Text(w, "Text2"),
            Drive::Items(w, "cobGW").join('/') + '=' + Drive::Text(w, "cobGW"), Drive::Text(w, "comSAdd")};
}
// What the sign-off screen shows: the type, the flows, the flow in the boxes, its nodes and
// the buttons usable.
inline QStringList SignOffShown(const QWidget* w) {
    QStringList usable;
    // The usable buttons are collected in this fixed order and joined with commas. When nothing is
    // shown after the flows are read again, only "Command7" is listed.
    for (const char* b : {"Command7", "Command6", "Command9", "Command8", "Frame2", "Frame3"})
        if (Enabled(w, b)) usable << QString::fromUtf8(b);
    // With nothing shown, the list reads {"减免签报", "SF02 乙", "1", "", "", "", "", "新增",
    // "Command7"}. The eighth entry is Command7's caption, which switches between 新增 and 取消.
    return {Drive::Text(w, "Combo1"), Drive::GridColumn(w, "MSFlexGrid1", 1).join('/'), QString::number(CurrentRow(w, "MSFlexGrid1")),
            Drive::Text(w, "Text1"), Drive::Text(w, "Text2"), Drive::Text(w, "Combo2"), Drive::Items(w, "List2").join('/'),
            Drive::Text(w, "Command7"), usable.join(',')};
}
// What the bonus screen shows: the current flow, the flows, the steps and the step in the
// boxes, and the buttons usable.
inline QStringList BonusShown(const QWidget* w) {
    QStringList usable;
    // This works like SignOffShown, with the bonus screen's buttons: Command6 begins or cancels a
    // step, Command2 saves a step and Command3 deletes one.
    for (const char* b : {"Command7", "Command5", "Command6", "Command2", "Command3"})
        if (Enabled(w, b)) usable << QString::fromUtf8(b);
    // The first three entries are the department, position and step number editors Text1(0) to
    // Text1(2). Next come the current flow row, the positions of the steps, the current step row,
    // Command6's caption and the usable buttons.
    return {Drive::Text(w, "Text1(0)"), Drive::Text(w, "Text1(1)"), Drive::Text(w, "Text1(2)"),
            QString::number(CurrentRow(w, "MSFlexGrid1")), Drive::GridColumn(w, "MSFlexGrid2", 2).join('/'),
            QString::number(CurrentRow(w, "MSFlexGrid2")), Drive::Text(w, "Command6"), usable.join(',')};
}

// The bonus flows above, and P5 文员 of 0102 held by 王一 (0102 then offers P4 twice, once
// for each of its holders, and P5).
inline void BonusFlowsTwoPositions(const TestDb& db) {
    BonusFlows(db);
    // The holder is added with 主要岗位 = 0, so the new position is not that employee's main one. The
    // case built on this fixture picks "P5 文员[…]" from List1 under 0102.
    db.Script(QStringLiteral(
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES ('P5', '文员', '0102', 'E1');\n"
        "INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位) VALUES ('E1', 'P5', 0);\n"));
}

// The paths above with a stored set-up date and stamp, and no head-approval value on A2.
inline void DatedExpensePaths(const TestDb& db) {
    ExpensePaths(db);
    // Every path and step row gets CzyDH '07' and a fixed Updatedate. Later cases compare CzyDH: a
    // row the window writes reads 8001, and a row it leaves keeps 07. That shows which rows an
    // action touched.
    db.Script(QStringLiteral(
        "UPDATE 报销审批路径设置 SET 起始日期 = '2023-03-01', CzyDH = '07', Updatedate = '2023/03/01 10:00:00';\n"
        "UPDATE 报销审批路径设置 SET 本部门主管审批 = NULL WHERE ID = 2;\n"
        "UPDATE 报销审批路径 SET 起始日期 = '2023-03-01', 备注 = '旧', CzyDH = '07', Updatedate = '2023/03/01 10:00:00';\n"));
}
}

namespace ApprovalCases {
// A delete of the record shown after another console changed it meanwhile: its row
// changed, deleted, or deleted and stored again as a new row, or a child added under it.
// It acts only on the record as the window read it: nothing is deleted but what it read,
// one box says what happened, and the window shows what is stored now.
struct AsRead {
    // The case name. It is shown when the case runs and tells one table entry from another.
    const char* name;
    // Fills the database before the window opens, for example ThreeExpensePaths or BonusFlows.
    std::function<void(const TestDb&)> fixture;
    // The form name handed to Drive::Open, such as "frm报销审批路径设置".
    const char* screen;
    std::function<void(QWidget*)> show;  // the record shown
    const char* other;                   // another administrator's statements, meanwhile
    const char* button;                  // pressed; its question answered 是
    QStringList said;                    // every box, in order
    // Runs after the boxes have been compared. It gets the window, to check what is shown, and the
    // database, to check what is stored.
    std::function<void(QWidget*, const TestDb&)> check;
};
// Turns one table entry into a RowCase. The body runs the same five steps for every entry, so an
// entry only has to say what to show, what the other administrator writes, which button to press
// and what to expect.
inline RowCase AsReadCase(const AsRead& c) {
    // The lambda captures c by value, so the case keeps its own copy of the entry after the loop
    // in AsReadCases has moved on.
    return {c.name, c.fixture, [c](const TestDb& db) {
                QWidget* w = Drive::Open(QString::fromUtf8(c.screen));
                c.show(w);
                // The other administrator's script runs only after the record is shown. The
                // window's read is therefore older than the database, which is the situation every
                // entry tests.
                OtherAdmin(db).Script(QString::fromUtf8(c.other));
                // This clears the boxes raised while showing the record, so that `said` has to
                // list only the boxes raised by the button.
                Drive::ClearMessages();
                // The answer is set before the click, because the button asks its question during
                // the click and the question must be answered 是.
                Drive::Answer(vbYes);
                Drive::Click(w, QString::fromUtf8(c.button));
                // The comparison is exact, in order and in count. A question followed by a refusal
                // must be two boxes in that order, and a refusal raised before any question must
                // be one box.
                QCOMPARE(Drive::Messages(), c.said);
                c.check(w, db);
            }};
}

// A step of an expense path saved under a department another ended or deleted between the
// pick and the save: nothing written, said once, the step kept as typed.
struct ExpenseDepartmentGone {
    const char* name;
    bool newStep;  // a new step of A1, else A1's step 1 (01 / P1) re-pointed to 0101 / P2
    const char* other;
};
// Every entry uses the ExpensePaths fixture and the same picks. Only newStep and the other
// administrator's statement vary.
inline RowCase ExpenseDepartmentGoneCase(const ExpenseDepartmentGone& c) {
    return {c.name, ExpensePaths, [c](const TestDb& db) {
                // The step rows are taken before the window opens, so a later comparison proves
                // that the failed save wrote nothing.
                const QStringList steps = StoredRows(db, "报销审批路径");
                QWidget* w = Drive::Open("frm报销审批路径设置");
                // With newStep set, comSAdd begins a new step of A1. Otherwise the editors keep
                // A1's step 1, which the window shows when it opens, and the picks below re-point
                // that step.
                if (c.newStep) Drive::Click(w, "comSAdd");
                // Command1 opens the department picker, and the node must be clicked in it before
                // cobGW offers 0101's positions.
                Drive::Click(w, "Command1");
                Drive::ClickNode(w, "TreeView1", "$0101");
                Drive::Choose(w, "cobGW", "P2 会计[李二]");
                // The department is ended or deleted after it was picked but before the save, so
                // the window still shows it as chosen.
                OtherAdmin(db).Exec(QString::fromUtf8(c.other));
                Drive::ClearMessages();
                Drive::Click(w, "comSSave");
                // Only this one box is expected, with no question, so the check comes before
                // anything is written.
                QCOMPARE(Drive::Messages(), QStringList{QStringLiteral("所选部门已不存在或已终止，请重新选择部门！")});
                QCOMPARE(StoredRows(db, "报销审批路径"), steps);
                // The editors still count as typed, so the user's work is kept for a new pick
                // rather than thrown away.
                QVERIFY(Drive::Typed(w));
                QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("0101 财务部"));
                // The picker reads the departments again: an ended or deleted one is gone.
                Drive::Click(w, "Command1");
                // After the save has been refused, opening the picker again must build the tree
                // from the departments as stored now, without 0101.
                QVERIFY(!Drive::Get<TreeView>(w, "TreeView1")->Exists("$0101"));
            }};
}

// Collects the AsRead and ExpenseDepartmentGone tables into RowCases. Each entry names the screen,
// the record, the other administrator's SQL, the button and the expected boxes, and its check
// lambda states what must be stored and shown afterwards.
inline QList<RowCase> AsReadCases() {
    // The refusal shown when the row read has changed. The expected texts must match the screen's
    // texts character for character.
    const QString refused = QStringLiteral("该记录已被其他用户修改，本次删除没有执行。");
    // Clicks a row in column 2 of MSFlexGrid1. The expense and bonus screens both list their paths
    // or flows there, so clickPath(3) shows A3 and clickPath(1) shows JL-000001.
    const auto clickPath = [](int row) { return [row](QWidget* w) { Drive::ClickCell(w, "MSFlexGrid1", row, 2); }; };
    // Chooses the type first, because the flow grid is empty until a type is picked. signOff(2)
    // then shows SF02.
    const auto signOff = [](int row) {
        return [row](QWidget* w) {
            Drive::Choose(w, "Combo1", "减免签报");
            Drive::ClickCell(w, "MSFlexGrid1", row, 1);
        };
    };
    // Shows JL-000001 and then its step 1, so the step's delete button Command3 acts on step 1 of
    // that flow.
    const auto bonusStep1 = [](QWidget* w) {
        Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
        Drive::ClickCell(w, "MSFlexGrid2", 1, 2);
    };
    // These questions are compared exactly, including their spacing and any trailing blank, so
    // they must be copied as the screens build them.
    const QString askA3 = QStringLiteral("是否要删除  路径代号=A3的信息？"), askStep1 = QStringLiteral("是否要删除  环节=1的信息？"),
                  askFlow = QStringLiteral("确认要删除第 JL-000001 个审批流程？ "), askBonusStep = QStringLiteral("确认要删除第 1 个审批环节？ ");
    QList<RowCase> cases;
    for (const AsRead& c : QList<AsRead>{
             // ---- expense paths and their steps ----
             {"报销审批路径设置: 删除 of A3 another renamed meanwhile: refused, the paths read again", ThreeExpensePaths,
              "frm报销审批路径设置", clickPath(3), "UPDATE 报销审批路径设置 SET 审批路径名称 = '改名' WHERE ID = 3", "comDel",
              {askA3, refused},
              [](QWidget* w, const TestDb& db) {
                  // The renamed A3 is still stored: a changed row is not deleted.
                  QCOMPARE(db.Count("报销审批路径设置", "ID = 3"), 1);
                  // The refusal is followed by a new read of the list, which shows the other
                  // administrator's name for A3, and the editors show it too.
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"A1路径", "A2路径", "改名"}));
                  QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("改名"));
              }},
             {"报销审批路径设置: 删除 of A3 another gave a step meanwhile: refused as a path with steps", ThreeExpensePaths,
              "frm报销审批路径设置", clickPath(3),
              "INSERT INTO 报销审批路径 (ID, 报销审批ID, 审批环节序号, 部门代号, 岗位代号) VALUES (31, 3, 1, '01', 'P1')", "comDel",
              {QStringLiteral("审批路径代号= A3 有审批路径关联,不能删除!")},
              [](QWidget*, const TestDb& db) {
                  // Only one box is expected. The path's steps are found before the question, so
                  // no question comes and the path is kept.
                  QCOMPARE(db.Count("报销审批路径设置", "ID = 3"), 1);
                  // The other administrator's step 31 is kept with number 1.
                  QCOMPARE(StoredStepNumbers(db, 3), QStringList{"31=1"});
              }},
             {"报销审批路径设置: 删除 of A3 another ended meanwhile: refused", ThreeExpensePaths, "frm报销审批路径设置", clickPath(3),
              "UPDATE 报销审批路径设置 SET 终止日期 = '2024-01-01' WHERE ID = 3", "comDel", {askA3, refused},
              [](QWidget* w, const TestDb& db) {
                  QCOMPARE(db.Count("报销审批路径设置", "ID = 3"), 1);
                  // After the refusal, the list read again leaves out the ended A3, while its row
                  // stays stored.
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"A1", "A2"}));
              }},
             {"报销审批路径设置: 删除 of A3 another deleted and stored anew: said gone, the new A3 kept and listed", ThreeExpensePaths,
              "frm报销审批路径设置", clickPath(3),
              "DELETE FROM 报销审批路径设置 WHERE ID = 3; INSERT INTO 报销审批路径设置 (ID, 审批路径代号, 审批路径名称, 报销部门类别代号,"
              " 报销类别, 金额下限, 金额上限, 本部门主管审批, 备注) VALUES (9, 'A3', '新A3', '01', '办公费', 200, 300, 0, '')",
              "comDel", {askA3, QStringLiteral("该审批路径已不存在!")},
              [](QWidget* w, const TestDb& db) {
                  // The new A3 under ID 9 is left in place. The delete is tied to the row read (ID
                  // 3), not to the code A3.
                  QCOMPARE(JoinedRows(db, "SELECT ID, 审批路径名称 FROM 报销审批路径设置 WHERE 审批路径代号 = 'A3'"), QStringList{"9|新A3"});
                  // The new A3 is listed with its own name after the list is read again.
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"A1路径", "A2路径", "新A3"}));
              }},
             {"报销审批路径设置: 删除 of A2's step 1 another gave a level meanwhile: refused, the steps read again", ExpensePaths,
              "frm报销审批路径设置", clickPath(2), "UPDATE 报销审批路径 SET 层次 = '复核' WHERE ID = 21", "comSDel",
              {askStep1, refused},
              [](QWidget* w, const TestDb& db) {
                  QCOMPARE(StoredStepNumbers(db, 2), (QStringList{"21=1", "22=2"}));
                  // Column 2 of the step grid shows the level that the other administrator wrote
                  // on step 21.
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 2), (QStringList{"复核", ""}));
              }},
             {"报销审批路径设置: 删除 of A2's step 1 another ended meanwhile: refused", ExpensePaths, "frm报销审批路径设置", clickPath(2),
              "UPDATE 报销审批路径 SET 终止日期 = '2024-01-01' WHERE ID = 21", "comSDel", {askStep1, refused},
              [](QWidget* w, const TestDb& db) {
                  QCOMPARE(StoredStepNumbers(db, 2), (QStringList{"21=1", "22=2"}));
                  // The ended step 21 is no longer listed: only step 22 (P3 出纳) remains among the
                  // steps shown.
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 4), QStringList{"P3 出纳"});
              }},
             {"报销审批路径设置: 删除 of A2's step 1 another deleted and stored anew: said gone, the new step kept", ExpensePaths,
              "frm报销审批路径设置", clickPath(2),
              "DELETE FROM 报销审批路径 WHERE ID = 21; INSERT INTO 报销审批路径 (ID, 报销审批ID, 审批环节序号, 部门代号, 岗位代号)"
              " VALUES (23, 2, 1, '0101', 'P2')",
              "comSDel", {askStep1, QStringLiteral("该审批环节已不存在!")},
              [](QWidget* w, const TestDb& db) {
                  // The new step 23 is kept. The delete was meant for ID 21, which no longer
                  // exists.
                  QCOMPARE(StoredStepNumbers(db, 2), (QStringList{"22=2", "23=1"}));
                  // The list read again shows the new step first, because it carries number 1.
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 4), (QStringList{"P2 会计[李二]", "P3 出纳"}));
              }},
             // ---- sign-off flows ----
             {"签报流程设置: 删除 of SF01 another renamed meanwhile: refused, nothing deleted, the flows read again", SignOffs,
              "frm签报流程设置", signOff(1), "UPDATE 签报流程 SET 流程名称 = '他名' WHERE 流程代号 = 'SF01'", "Command9",
              {QStringLiteral("确认要删除 “SF01 甲” 的审批路径？"), refused},
              [](QWidget* w, const TestDb& db) {
                  // The name is the other administrator's and no end date is written: the refused
                  // delete left the flow as it was.
                  QCOMPARE(Flow(db, "SF01"), QStringLiteral("他名|2023-01-01|"));
                  // SF01's node is kept too. The nodes are not deleted when the flow is refused.
                  QCOMPARE(SignOffNodes(db, "SF01"), QStringList{"P1:1"});
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"SF01 他名", "SF02 乙"}));
                  // The editors still hold SF01 after the flows are read again.
                  QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF01"));
              }},
             {"签报流程设置: 删除 of SF02 another gave a node meanwhile: refused, the flow and every node kept, the nodes read again",
              SignOffsWithPositions, "frm签报流程设置", signOff(2),
              "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('SF02', 'D1', 'P3', 3, '减免签报')",
              "Command9", {QStringLiteral("确认要删除 “SF02 乙” 的审批路径？"), refused},
              [](QWidget* w, const TestDb& db) {
                  // Both the flow and all three nodes stay, the other administrator's P3 included.
                  // The node count differs from what the window read.
                  QCOMPARE(Flow(db, "SF02"), QStringLiteral("乙|2023-02-01|"));
                  QCOMPARE(SignOffNodes(db, "SF02"), (QStringList{"P1:1", "P2:2", "P3:3"}));
                  // List2 is read again and now shows the three nodes. P2 has no position row, so
                  // it shows by its code.
                  QCOMPARE(Drive::Items(w, "List2"), (QStringList{"财务部 会计", "财务部 P2", "财务部 出纳"}));
              }},
             {"签报流程设置: 删除 of SF02 another re-pointed a node of meanwhile: refused, nothing deleted", SignOffsWithPositions,
              "frm签报流程设置", signOff(2), "UPDATE 签报流程设置 SET 岗位编号 = 'P3' WHERE 流程代号 = 'SF02' AND 岗位编号 = 'P2'",
              "Command9", {QStringLiteral("确认要删除 “SF02 乙” 的审批路径？"), refused},
              [](QWidget*, const TestDb& db) {
                  QCOMPARE(Flow(db, "SF02"), QStringLiteral("乙|2023-02-01|"));
                  // A re-pointed node also counts as a change: the flow and both nodes stay, with
                  // P3 in place of P2.
                  QCOMPARE(SignOffNodes(db, "SF02"), (QStringList{"P1:1", "P3:2"}));
              }},
             {"签报流程设置: 终止 of SF01 another renamed meanwhile: refused, no end date written, the flows read again", SignOffs,
              "frm签报流程设置", signOff(1), "UPDATE 签报流程 SET 流程名称 = '他名' WHERE 流程代号 = 'SF01'", "Command8",
              {QStringLiteral("确认要终止 “SF01 甲” 的审批路径，终止日期为") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                   QStringLiteral("？"),
               ChangedMeanwhileText()},
              [](QWidget* w, const TestDb& db) {
                  // No end date is written: the third part of Flow stays empty.
                  QCOMPARE(Flow(db, "SF01"), QStringLiteral("他名|2023-01-01|"));
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"SF01 他名", "SF02 乙"}));
              }},
             // ---- bonus flows and their steps ----
             {"奖金类审批流程设置: 删除流程 of JL-000001 another gave a step meanwhile: refused, the other's step kept and listed",
              BonusFlows, "frm奖金类审批流程设置", clickPath(1),
              "INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) VALUES ('JL-000001', 3, '0102', 'P4')", "Command5",
              {askFlow, refused},
              [](QWidget* w, const TestDb& db) {
                  // The other administrator's step 3 is kept, and neither flow row is touched.
                  QCOMPARE(BonusSteps(db, "JL-000001"), (QStringList{"1:P1", "2:P2", "3:P4"}));
                  QCOMPARE(StoredBonusFlows(db), (QStringList{"JL-000001#1=|01 总公司", "JL-000002#2=|0101 财务部"}));
                  // The step grid is read again and now shows the three steps.
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 2), (QStringList{"P1 总经理", "P2 会计", "P4 人事专员"}));
              }},
             {"奖金类审批流程设置: 删除流程 of JL-000001 another gave a department meanwhile: refused, the flows read again",
              BonusFlows, "frm奖金类审批流程设置", clickPath(1),
              "UPDATE 奖金类审批流程设置 SET 提交部门 = '|01 总公司|0102 人事部' WHERE 编号 = 'JL-000001'", "Command5",
              {askFlow, refused},
              [](QWidget* w, const TestDb& db) {
                  QCOMPARE(BonusSteps(db, "JL-000001"), (QStringList{"1:P1", "2:P2"}));
                  // A flow with two submitting departments takes one row per department in the
                  // flow list, so JL-000001 now shows as the first two rows.
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"01 总公司", "0102 人事部", "0101 财务部"}));
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 2), (QStringList{"P1 总经理", "P2 会计"}));
              }},
             {"奖金类审批流程设置: 删除流程 of JL-000001 another changed a step of meanwhile: refused", BonusFlows,
              "frm奖金类审批流程设置", clickPath(1), "UPDATE 奖金类审批流程详细 SET 岗位 = 'P3' WHERE 编号 = 'JL-000001' AND 序 = 2",
              "Command5", {askFlow, refused},
              [](QWidget*, const TestDb& db) { QCOMPARE(BonusSteps(db, "JL-000001"), (QStringList{"1:P1", "2:P3"})); }},
             {"奖金类审批流程设置: 删除流程 of JL-000001 another deleted and stored anew: said gone, the new flow and its step kept",
              BonusFlows, "frm奖金类审批流程设置", clickPath(1),
              "DELETE FROM 奖金类审批流程详细 WHERE 编号 = 'JL-000001'; DELETE FROM 奖金类审批流程设置 WHERE 编号 = 'JL-000001';"
              " INSERT INTO 奖金类审批流程设置 (编号, 提交部门, 流水号) VALUES ('JL-000001', '|0102 人事部', 3);"
              " INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) VALUES ('JL-000001', 1, '0102', 'P4')",
              "Command5", {askFlow, QStringLiteral("该审批流程已不存在!")},
              [](QWidget* w, const TestDb& db) {
                  // The new JL-000001 and its step, which the other administrator stored, are left
                  // in place.
                  QCOMPARE(BonusSteps(db, "JL-000001"), QStringList{"1:P4"});
                  // In the list read again, the new JL-000001 comes after JL-000002.
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"JL-000002", "JL-000001"}));
              }},
             {"奖金类审批流程设置: 删除 of JL-000001's step 1 another changed meanwhile: refused, the steps read again", BonusFlows,
              "frm奖金类审批流程设置", bonusStep1, "UPDATE 奖金类审批流程详细 SET 岗位 = 'P3' WHERE 编号 = 'JL-000001' AND 序 = 1",
              "Command3", {askBonusStep, refused},
              [](QWidget* w, const TestDb& db) {
                  QCOMPARE(BonusSteps(db, "JL-000001"), (QStringList{"1:P3", "2:P2"}));
                  // The steps read again show step 1 at P3 出纳.
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 2), (QStringList{"P3 出纳", "P2 会计"}));
              }},
             {"奖金类审批流程设置: 删除 of JL-000001's step 1 another deleted and stored anew: said gone, the new step kept",
              BonusFlows, "frm奖金类审批流程设置", bonusStep1,
              "DELETE FROM 奖金类审批流程详细 WHERE 编号 = 'JL-000001' AND 序 = 1; INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位)"
              " VALUES ('JL-000001', 1, '01', 'P1')",
              "Command3", {askBonusStep, QStringLiteral("该审批环节已不存在!")},
              [](QWidget*, const TestDb& db) { QCOMPARE(BonusSteps(db, "JL-000001"), (QStringList{"1:P1", "2:P2"})); }},
         })
        cases << AsReadCase(c);
    // Each of these entries is run by ExpenseDepartmentGoneCase. They cover a new step and a
    // re-pointed step, each against a department that was ended and one that was deleted.
    for (const ExpenseDepartmentGone& c : QList<ExpenseDepartmentGone>{
             {"报销审批路径设置: a new step under 财务部, which another ended before 确定: nothing stored", true,
              "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '0101'"},
             {"报销审批路径设置: a new step under 财务部, which another deleted before 确定: nothing stored", true,
              "DELETE FROM 职能部门new WHERE 职能部门编号 = '0101'"},
             {"报销审批路径设置: step 1 re-pointed to 财务部, which another deleted before 确定: nothing stored", false,
              "DELETE FROM 职能部门new WHERE 职能部门编号 = '0101'"},
             {"报销审批路径设置: step 1 re-pointed to 财务部, which another ended before 确定: nothing stored", false,
              "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '0101'"},
         })
        cases << ExpenseDepartmentGoneCase(c);
    // These are appended last by ApprovalRowCases, after the hand-written cases.
    return cases;
}
}


namespace ApprovalCases {
// The text for a department that was ended or deleted between the pick and the save. The
// PickedGone entries share it across all three screens.
const QString kDepartmentGoneText = QStringLiteral("所选部门已不存在或已终止，请重新选择部门！");
// The same for a position. The sign-off, bonus and expense screens all raise this one text.
const QString kPositionGoneText = QStringLiteral("所选岗位已不存在或已终止，请重新选择岗位！");

// A write under a department or position another ended or deleted between the pick and the
// save: nothing written, said once, the picker and the list read again, the typing kept.
struct PickedGone {
    const char* name;
    std::function<void(const TestDb&)> fixture;
    const char* screen;
    // Shows the record and makes the picks, so the value that later goes stale is in the editors
    // before the other administrator writes.
    std::function<void(QWidget*)> pick;  // shows the record and picks
    const char* other;                   // another administrator's statement, meanwhile
    // The button whose check must find the stale pick.
    const char* button;                  // the save
    // The one box expected. It is compared as a one-element list, so a second box fails the case.
    QString said;
    std::function<void(QWidget*, const TestDb&)> check;
};
// The same order as AsReadCase, without Drive::Answer. The other administrator's statement runs
// through Exec rather than Script, so each entry gives one statement.
inline RowCase PickedGoneCase(const PickedGone& c) {
    return {c.name, c.fixture, [c](const TestDb& db) {
                QWidget* w = Drive::Open(QString::fromUtf8(c.screen));
                c.pick(w);
                OtherAdmin(db).Exec(QString::fromUtf8(c.other));
                Drive::ClearMessages();
                Drive::Click(w, QString::fromUtf8(c.button));
                // Exactly one box is expected, so a question raised before the check would fail
                // the case.
                QCOMPARE(Drive::Messages(), QStringList{c.said});
                c.check(w, db);
            }};
}

inline QList<RowCase> PickedGoneCases() {
    // Shows SF02 and clicks D1 in the tree. List1 then offers D1's vacant positions, where index 0
    // is 会计 and index 1 is 出纳, as the entry names show.
    const auto signOffPick = [](int position) {
        return [position](QWidget* w) {
            Drive::Choose(w, "Combo1", "减免签报");
            Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
            Drive::ClickNode(w, "TreeView1", "$D1");
            Drive::ClickItem(w, "List1", position);
        };
    };
    // SF02 keeps its two nodes and List2 keeps them shown. `offered` is what List1 shows once read
    // again.
    const auto signOffKept = [](const QStringList& offered) {
        return [offered](QWidget* w, const TestDb& db) {
            QCOMPARE(SignOffNodes(db, "SF02"), (QStringList{"P1:1", "P2:2"}));
            QCOMPARE(Drive::Items(w, "List2"), (QStringList{"财务部 会计", "财务部 P2"}));
            QCOMPARE(Drive::Items(w, "List1"), offered);
            // The tree keeps D1 only while D1 still offers a position. An ended D1 leaves both the
            // tree and List1 empty.
            QCOMPARE(Drive::Get<TreeView>(w, "TreeView1")->Exists("$D1"), !offered.isEmpty());
        };
    };
    // Begins a new step of JL-000001 with Command6. Command11(0) opens the department picker,
    // where 0102 is clicked, and Command11(1) opens the positions, where the first item is picked.
    const auto bonusNewStep = [](QWidget* w) {
        Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
        Drive::Click(w, "Command6");
        Drive::Click(w, "Command11(0)");
        Drive::ClickNode(w, "TreeView1", "$0102");
        Drive::Click(w, "Command11(1)");
        Drive::ClickItem(w, "List1", 0);
    };
    // `holders` is List1's item count after the save. bonusKept(false, 2) is used when 0102 was
    // ended and still lists two holders, and bonusKept(true, 0) when P4 was ended and List1 is
    // empty.
    const auto bonusKept = [](bool departmentOffered, int holders) {
        return [departmentOffered, holders](QWidget* w, const TestDb& db) {
            QCOMPARE(BonusSteps(db, "JL-000001"), (QStringList{"1:P1", "2:P2"}));
            QVERIFY(Drive::Typed(w));
            QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("0102 人事部"));
            QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("P4 人事专员[张三]"));
            // The typed department and position stay in the editors, and only the lists are read
            // again.
            QCOMPARE(Drive::Items(w, "List1").size(), holders);
            // The picker opened again offers the departments as stored now.
            Drive::Click(w, "Command11(0)");
            // The picker opened again shows 0102 only if the department still stands.
            QCOMPARE(Drive::Get<TreeView>(w, "TreeView1")->Exists("$0102"), departmentOffered);
        };
    };
    // A new step of A1: comSAdd, the picker, department 0101, then position P2.
    const auto expenseNewStep = [](QWidget* w) {
        Drive::Click(w, "comSAdd");
        Drive::Click(w, "Command1");
        Drive::ClickNode(w, "TreeView1", "$0101");
        Drive::Choose(w, "cobGW", "P2 会计[李二]");
    };
    QList<RowCase> cases;
    // Each PickedGone entry becomes a case through PickedGoneCase. The trailing blank in "财务部 会计 "
    // is how List1 shows the entry.
    for (const PickedGone& c : QList<PickedGone>{
             {"签报流程设置: → of 出纳, which another ended before →: nothing stored, the positions read again", SignOffsWithPositions,
              "frm签报流程设置", signOffPick(1), "UPDATE 岗位信息new SET 终止日期 = '2024-01-01' WHERE 岗位代号 = 'P3'", "Command1",
              kPositionGoneText, signOffKept({"财务部 会计 "})},
             {"签报流程设置: → of 出纳, which another deleted before →: nothing stored", SignOffsWithPositions, "frm签报流程设置",
              signOffPick(1), "DELETE FROM 岗位信息new WHERE 岗位代号 = 'P3'", "Command1", kPositionGoneText,
              signOffKept({"财务部 会计 "})},
             {"签报流程设置: → under 财务部, which another ended before →: nothing stored, the tree read again", SignOffsWithPositions,
              "frm签报流程设置", signOffPick(0), "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = 'D1'", "Command1",
              kDepartmentGoneText, signOffKept({})},
             {"奖金类审批流程设置: a new step under 人事部, which another ended before 保存: nothing stored, the typing kept",
              BonusFlows, "frm奖金类审批流程设置", bonusNewStep,
              "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '0102'", "Command2", kDepartmentGoneText,
              bonusKept(false, 2)},
             {"奖金类审批流程设置: a new step at 人事专员, which another ended before 保存: nothing stored, the holders read again",
              BonusFlows, "frm奖金类审批流程设置", bonusNewStep, "UPDATE 岗位信息new SET 终止日期 = '2024-01-01' WHERE 岗位代号 = 'P4'",
              "Command2", kPositionGoneText, bonusKept(true, 0)},
             {"奖金类审批流程设置: 人事部 ticked for JL-000001, which another ended before 保存: nothing stored, the ticks kept",
              BonusFlows, "frm奖金类审批流程设置",
              [](QWidget* w) {
                  Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
                  // Command7 opens the panel of submitting departments, where 0102 is ticked in
                  // TreeView2 before the save.
                  Drive::Click(w, "Command7");
                  Drive::TickNode(w, "TreeView2", "$0102");
              },
              "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '0102'", "Command9", kDepartmentGoneText,
              [](QWidget* w, const TestDb& db) {
                  QCOMPARE(StoredBonusFlows(db), (QStringList{"JL-000001#1=|01 总公司", "JL-000002#2=|0101 财务部"}));
                  auto* tree = Drive::Get<TreeView>(w, "TreeView2");
                  // The panel is read again: the ended 0102 is gone from TreeView2.
                  QVERIFY(!tree->Exists("$0102"));
                  // The stored department 01 is still ticked, so the user's ticks are redrawn over
                  // the tree read again.
                  QVERIFY(TreeView::Checked(tree->Node("$01")));
                  // The panel stays open for another choice.
                  QVERIFY(Drive::Get<QWidget>(w, "Picture1")->isVisible());
              }},
             {"报销审批路径设置: a new step at 会计, which another ended before 确定: nothing stored, the positions read again",
              ExpensePaths, "frm报销审批路径设置", expenseNewStep,
              "UPDATE 岗位信息new SET 终止日期 = '2024-01-01' WHERE 岗位代号 = 'P2'", "comSSave", kPositionGoneText,
              [](QWidget* w, const TestDb& db) {
                  QCOMPARE(StoredStepNumbers(db, 1), QStringList{"11=1"});
                  QVERIFY(Drive::Typed(w));
                  // comSAdd still reads 取消, so the new step is still being typed.
                  QCOMPARE(Drive::Text(w, "comSAdd"), QStringLiteral("取消"));
                  QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("0101 财务部"));
                  // cobGW is read again and is empty, because the only position offered under 0101
                  // was ended.
                  QCOMPARE(Drive::Items(w, "cobGW"), QStringList());
              }},
             {"报销审批路径设置: step 1 re-pointed to 会计, which another deleted before 确定: nothing stored", ExpensePaths,
              "frm报销审批路径设置",
              [](QWidget* w) {
                  // No comSAdd here, so the picks re-point the step shown on open, A1's step 1 (ID
                  // 11).
                  Drive::Click(w, "Command1");
                  Drive::ClickNode(w, "TreeView1", "$0101");
                  Drive::Choose(w, "cobGW", "P2 会计[李二]");
              },
              "DELETE FROM 岗位信息new WHERE 岗位代号 = 'P2'", "comSSave", kPositionGoneText,
              [](QWidget* w, const TestDb& db) {
                  // Step 11 keeps department 01 and position P1.
                  QCOMPARE(JoinedRows(db, "SELECT 部门代号, 岗位代号 FROM 报销审批路径 WHERE ID = 11"), QStringList{"01|P1"});
                  QVERIFY(Drive::Typed(w));
                  QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("0101 财务部"));
              }},
             {"签报流程设置: a new flow of category 公司本部, which another ended before 存盘: nothing stored, the categories read again",
              SignOffs, "frm签报流程设置",
              [](QWidget* w) {
                  Drive::Choose(w, "Combo1", "减免签报");
                  Drive::Click(w, "Command7");
                  Drive::Type(w, "Text1", "SF03");
                  Drive::Type(w, "Text2", "丙");
                  // The category is chosen last. Ending it in the database after this makes the
                  // category shown stale.
                  Drive::Choose(w, "Combo2", "01 公司本部");
              },
              "UPDATE 职能部门类别 SET 终止日期 = '2024-01-01' WHERE 部门类别代号 = '01'", "Command6",
              QStringLiteral("所选部门类别已不存在或已终止，请重新选择部门类别！"),
              [](QWidget* w, const TestDb& db) {
                  QCOMPARE(Flow(db, "SF03"), QString());
                  // Combo2 is read again, and no category is left to offer.
                  QCOMPARE(Drive::Items(w, "Combo2"), QStringList());
                  QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF03"));
                  // The new flow is still being typed: Command7 reads 取消 and the code stays in
                  // Text1.
                  QCOMPARE(Drive::Text(w, "Command7"), QStringLiteral("取消"));
              }},
             {"报销审批路径设置: a new path of category 管理处, which another deleted before 确定: nothing stored, the categories read again",
              ExpensePaths, "frm报销审批路径设置",
              [](QWidget* w) {
                  Drive::Click(w, "comAdd");
                  Drive::Type(w, "Text1(0)", "B1");
                  Drive::Type(w, "Text1(1)", "新路径");
                  Drive::Choose(w, "cobLB", "03 管理处");
                  Drive::Choose(w, "cobBX", "办公费");
                  Drive::Type(w, "Text1(2)", "0");
                  Drive::Type(w, "Text1(3)", "10");
              },
              "DELETE FROM 职能部门类别 WHERE 部门类别代号 = '03'", "comSave", QStringLiteral("所选部门类别已不存在，请重新选择部门类别！"),
              [](QWidget* w, const TestDb& db) {
                  // Only the fixture's two paths are stored.
                  QCOMPARE(db.Count("报销审批路径设置"), 2);
                  QVERIFY(Drive::Typed(w));
                  QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("B1"));
                  QCOMPARE(Drive::Text(w, "comAdd"), QStringLiteral("取消"));
                  // cobLB is read again and no longer offers 03.
                  QVERIFY(!Drive::Items(w, "cobLB").contains(QStringLiteral("03 管理处")));
              }},
         })
        cases << PickedGoneCase(c);

    // ← acts on the node as the list read it: one another re-pointed stays.
    cases << RowCase{"签报流程设置: ← on SF02's P2, which another re-pointed to 出纳 meanwhile: refused, the other's node kept, "
                     "the nodes read again",
                     SignOffsWithPositions, [](const TestDb& db) {
                         QWidget* w = Drive::Open(kSignOff);
                         Drive::Choose(w, "Combo1", "减免签报");
                         Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
                         // Item 1 of List2 is P2, SF02's second node.
                         Drive::ClickItem(w, "List2", 1);
                         OtherAdmin(db).Exec("UPDATE 签报流程设置 SET 岗位编号 = 'P3' WHERE 流程代号 = 'SF02' AND 岗位编号 = 'P2'");
                         Drive::ClearMessages();
                         Drive::Click(w, "Command2");
                         // This is the delete refusal, raised without a question, so only one box
                         // is expected.
                         QCOMPARE(Drive::Messages(), QStringList{"该记录已被其他用户修改，本次删除没有执行。"});
                         QCOMPARE(SignOffNodes(db, "SF02"), (QStringList{"P1:1", "P3:2"}));
                         // List2 is read again and now shows 出纳 in the second place.
                         QCOMPARE(Drive::Items(w, "List2"), (QStringList{"财务部 会计", "财务部 出纳"}));
                     }};
    return cases;
}

// A picker or tree offers the departments as stored when it is opened or needed, not as the
// window opened on: another renamed one, added one and ended one meanwhile.
inline QList<RowCase> FreshTreeCases() {
    QList<RowCase> cases;
    cases << RowCase{"签报流程设置: another renames 财务部 and adds 人事部 after SF01 was shown: SF02 shown offers them", SignOffsWithPositions,
                     [](const TestDb& db) {
                         QWidget* w = Drive::Open(kSignOff);
                         Drive::Choose(w, "Combo1", "减免签报");
                         Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
                         // With SF01 shown, the tree offers D1 under its stored name.
                         QCOMPARE(Drive::NodeTexts(w, "TreeView1"), QStringList{"D1 财务部"});
                         OtherAdmin(db).Script("UPDATE 职能部门new SET 职能部门名称 = '财务处' WHERE 职能部门编号 = 'D1';"
                                               " INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('D2', '人事部', 2)");
                         // Showing another flow rebuilds the tree, so the renamed D1 and the new
                         // D2 appear.
                         Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
                         QCOMPARE(Drive::NodeTexts(w, "TreeView1"), (QStringList{"D1 财务处", "D2 人事部"}));
                         OtherAdmin(db).Exec("UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = 'D1'");
                         // Returning to SF01 reads the tree again, and the ended D1 is left out.
                         Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
                         QCOMPARE(Drive::NodeTexts(w, "TreeView1"), QStringList{"D2 人事部"});
                     }};
    // Renames 0101, ends 0102 and adds 0103 under 01. The 上级部门new row places 0103 under 01 in the
    // tree.
    const char* orgChanged = "UPDATE 职能部门new SET 职能部门名称 = '财会部' WHERE 职能部门编号 = '0101';"
                             " UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '0102';"
                             " INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('0103', '法务部', 4);"
                             " INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0103', '01', '2015-01-01')";
    // Checks that a tree shows this change: 0103 present, 0102 gone, and 0101 under its new name.
    const auto offersNow = [](QWidget* w, const char* tree) {
        auto* t = Drive::Get<TreeView>(w, QString::fromUtf8(tree));
        QVERIFY(t->Exists("$0103"));
        QVERIFY(!t->Exists("$0102"));
        QCOMPARE(t->Node("$0101")->text(0), QStringLiteral("0101 财会部"));
    };
    cases << RowCase{"奖金类审批流程设置: another renames, ends and adds departments after the window opened: the step's picker and the "
                     "panel of submitting departments offer them as stored",
                     BonusFlows, [orgChanged, offersNow](const TestDb& db) {
                         QWidget* w = Drive::Open("frm奖金类审批流程设置");
                         Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
                         Drive::Click(w, "Command6");
                         Drive::Click(w, "Command11(0)");
                         // 0102 is offered before the other administrator's change, as the
                         // baseline.
                         QVERIFY(Drive::Get<TreeView>(w, "TreeView1")->Exists("$0102"));
                         // This closes the picker, so the next Command11(0) is an opening that
                         // must read the tree again.
                         Drive::Click(w, "Command11(0)");
                         OtherAdmin(db).Script(QString::fromUtf8(orgChanged));
                         Drive::Click(w, "Command11(0)");
                         offersNow(w, "TreeView1");
                         Drive::Click(w, "Command11(0)");
                         // The second Command6 cancels the new step, freeing the screen for the
                         // panel of submitting departments.
                         Drive::Click(w, "Command6");
                         Drive::Click(w, "Command7");
                         offersNow(w, "TreeView2");
                         // The panel, read again, keeps JL-000001's stored department 01 ticked.
                         QVERIFY(TreeView::Checked(Drive::Get<TreeView>(w, "TreeView2")->Node("$01")));
                     }};
    cases << RowCase{"报销审批路径设置: another renames and adds departments after the picker was opened: opened again, it offers "
                     "them as stored",
                     ExpensePaths, [](const TestDb& db) {
                         QWidget* w = Drive::Open("frm报销审批路径设置");
                         Drive::Click(w, "Command1");
                         QVERIFY(Drive::Get<TreeView>(w, "TreeView1")->Exists("$0101"));
                         // Closes the picker, so the click after the change opens it again.
                         Drive::Click(w, "Command1");
                         OtherAdmin(db).Script("UPDATE 职能部门new SET 职能部门名称 = '财会部' WHERE 职能部门编号 = '0101';"
                                               " INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0102', '人事部');"
                                               " INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0102', '01', '2015-01-01')");
                         Drive::Click(w, "Command1");
                         auto* tree = Drive::Get<TreeView>(w, "TreeView1");
                         QVERIFY(tree->Exists("$0102"));
                         QCOMPARE(tree->Node("$0101")->text(0), QStringLiteral("0101 财会部"));
                         OtherAdmin(db).Exec("UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '0102'");
                         // The picker is open after the earlier click, so it takes one click to
                         // close it and one to open it again.
                         Drive::Click(w, "Command1");
                         Drive::Click(w, "Command1");
                         // The tree object is the same one, rebuilt on opening, so the pointer
                         // taken earlier sees the ended 0102 removed.
                         QVERIFY(!tree->Exists("$0102"));
                     }};
    return cases;
}
}

// Builds every approval case. The hand-written list comes first, then the cases without paths,
// then the three generated lists.
inline QList<RowCase> ApprovalRowCases() {
    using namespace ApprovalCases;
    QList<RowCase> cases = {
        // ---- opening while another program holds the database: closed, one box; once free, whole ----
        {"签报流程设置 opened while the database is held: closed, one box; once free, whole and centred in the main window",
         SignOffs, [](const TestDb& db) {
             // The MDI area is shown with fixed scroll bar policies, so its viewport size, and
             // with it the centring below, does not depend on scroll bars appearing.
             QMdiArea area;
             area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             area.resize(1300, 700);
             area.show();
             QVERIFY(QTest::qWaitForWindowExposed(&area));
             // Screens places the sign-off window in this area. The check below reads its
             // QMdiSubWindow parent.
             Screens::SetMdiArea(&area);
             // The guard's destructor runs even when a failing QCOMPARE returns early from the
             // lambda. It closes the windows and detaches the area, which lives on this stack
             // frame.
             struct Reset {
                 ~Reset() { Drive::CloseAll(); Screens::SetMdiArea(nullptr); }
             } reset;
             StaysClosedWhileHeld(db, kSignOff);
             // The open attempted while the database was held left no subwindow in the area.
             QVERIFY(area.subWindowList().isEmpty());
             QWidget* w = Drive::Open(kSignOff);
             auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
             QVERIFY(sub);
             // The room left around the window: with 500x100 to spare, the window is expected at
             // (250, 50). A window larger than the viewport is clamped to 0.
             const QSize room = area.viewport()->size() - sub->size();
             QCOMPARE(sub->pos(), QPoint(std::max(0, room.width() / 2), std::max(0, room.height() / 2)));
             QCOMPARE(Drive::Items(w, "Combo2"), QStringList{"01 公司本部"});
             Drive::Choose(w, "Combo1", "减免签报");
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"SF01 甲", "SF02 乙"}));
             // Only the single box raised while the database was held. The open that succeeds
             // raises none.
             QCOMPARE(Drive::Messages().size(), 1);
         }},
        {"报销审批路径设置 opened while the database is held", ExpensePaths, [](const TestDb& db) {
             StaysClosedWhileHeld(db, "frm报销审批路径设置");
             QWidget* w = Drive::Open("frm报销审批路径设置");
             // The category and expense type boxes are filled once the database is free, including
             // category 09.
             QCOMPARE(Drive::Items(w, "cobLB"), (QStringList{"01 公司本部", "02 职能部门", "03 管理处", "09 撤销类别"}));
             QCOMPARE(Drive::Items(w, "cobBX"), (QStringList{"办公费", "差旅费", "结账退款"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"A1", "A2"}));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("A1"));
             // The window shows A1 on open, so its one step is listed.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 4), QStringList{"P1 总经理[王一]"});
             QCOMPARE(Drive::Messages().size(), 1);
         }},
        {"奖金类审批流程设置 opened while the database is held", BonusFlows, [](const TestDb& db) {
             StaysClosedWhileHeld(db, "frm奖金类审批流程设置");
             QWidget* w = Drive::Open("frm奖金类审批流程设置");
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"JL-000001", "JL-000002"}));
             // The bonus tree holds only the top node 01 when first shown.
             QCOMPARE(Drive::NodeKeys(w, "TreeView1"), QStringList{"$01"});
             QCOMPARE(Drive::Messages().size(), 1);
         }},
        // ---- sign-off flows ----
        {"签报流程设置: click SF01, down, save", SignOffs, [](const TestDb& db) {
             // SF01 clicked, then Down, so SF02 is in the editors.
             QWidget* w = SignOffMoved(1, Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF02"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("乙"));
             QCOMPARE(Drive::Items(w, "List2").size(), 2);
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 2);
             Drive::Type(w, "Text2", "乙改");
             Drive::Click(w, "Command6");
             // The save raises no box.
             QCOMPARE(Drive::Messages(), QStringList());
             // SF01 is untouched: the save wrote only the flow in the editors.
             QCOMPARE(Flow(db, "SF01"), QStringLiteral("甲|2023-01-01|"));
             QCOMPARE(Flow(db, "SF02"), QStringLiteral("乙改|2023-02-01|"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"SF01 甲", "SF02 乙改"}));
             // The set-up dates stay as stored.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 3), (QStringList{"2023-01-01", "2023-02-01"}));
         }},
        {"签报流程设置: click SF02, up, delete", SignOffs, [](const TestDb& db) {
             // Up from SF02 shows SF01, the flow this case deletes.
             QWidget* w = SignOffMoved(2, Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF01"));
             QCOMPARE(Drive::Items(w, "List2").size(), 1);
             Drive::Answer(vbYes);
             Drive::Click(w, "Command9");
             QCOMPARE(Drive::Messages().value(0), QStringLiteral("确认要删除 “SF01 甲” 的审批路径？"));
             QCOMPARE(Flow(db, "SF01"), QString());
             QCOMPARE(db.Count("签报流程设置", "流程代号 = 'SF01'"), 0);
             QCOMPARE(Flow(db, "SF02"), QStringLiteral("乙|2023-02-01|"));
             QCOMPARE(db.Count("签报流程设置", "流程代号 = 'SF02'"), 2);
             // The row number in column 0 is counted again after the delete, so SF02 becomes 1.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 0), QStringList{"1"});
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{"SF02 乙"});
         }},
        {"签报流程设置: new flow typed, keys in the flow list, save", SignOffs, [](const TestDb& db) {
             // Taken before the new flow is typed, so OneRowAdded can check that exactly one row
             // came in.
             const QStringList flows = StoredRows(db, "签报流程");
             QWidget* w = Drive::Open(kSignOff);
             Drive::Choose(w, "Combo1", "减免签报");
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             Drive::Click(w, "Command7");
             Drive::Type(w, "Text2", "丙");
             Drive::Choose(w, "Combo2", "01 公司本部");
             Drive::Type(w, "Text1", "SF03");
             // Back to the list with Shift+Tab, then the keys that would reach another flow.
             FocusKey(Qt::Key_Backtab);
             QVERIFY(HasFocus(w, "MSFlexGrid1"));
             // While a new flow is being typed, none of these keys may move the list off row 2.
             for (Qt::Key key : {Qt::Key_Up, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_S}) FocusKey(key);
             FocusKey(Qt::Key_Home, Qt::ControlModifier);
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 2);
             QCOMPARE(Drive::Text(w, "Command7"), QStringLiteral("取消"));
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF03"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("丙"));
             // A new flow starts with no nodes.
             QCOMPARE(Drive::Items(w, "List2"), QStringList());
             Drive::Click(w, "Command6");
             QCOMPARE(Drive::Messages(), QStringList());
             // Exactly one flow row is added, and the others are left as they were.
             OneRowAdded(flows, StoredRows(db, "签报流程"));
             QCOMPARE(db.Value("SELECT 流程名称 || ':' || 签报类别 || ':' || 部门类别 FROM 签报流程 WHERE 流程代号 = 'SF03'").toString(),
                      QStringLiteral("丙:减免签报:01"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"SF01 甲", "SF02 乙", "SF03 丙"}));
             // After the save, the list is read again and marks the new flow, and Command7 returns
             // to 新增.
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 3);
             QCOMPARE(Drive::Text(w, "Command7"), QStringLiteral("新增"));
         }},
        {"签报流程设置: click SF01, down, end", SignOffs, [](const TestDb& db) {
             QWidget* w = SignOffMoved(1, Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF02"));
             // Taken before the click, because the question and the stored end date both use
             // today's date.
             const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
             Drive::Answer(vbYes);
             Drive::Click(w, "Command8");
             QCOMPARE(Drive::Messages().value(0), QStringLiteral("确认要终止 “SF02 乙” 的审批路径，终止日期为") + today + QStringLiteral("？"));
             QCOMPARE(Flow(db, "SF01"), QStringLiteral("甲|2023-01-01|"));
             // Only SF02 gets today as its end date.
             QCOMPARE(Flow(db, "SF02"), QStringLiteral("乙|2023-02-01|") + today);
             // Column 4 of the flow list shows the end dates: empty for SF01 and today for SF02.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 4), (QStringList{"", today}));
         }},
        {"签报流程设置: 新增, SF55 typed, down and wheel on the type box, another type 取消, save", SignOffs, [](const TestDb& db) {
             const QStringList flows = StoredRows(db, "签报流程");
             QWidget* w = Drive::Open(kSignOff);
             Drive::Choose(w, "Combo1", "减免签报");
             Drive::Click(w, "Command7");
             Drive::Type(w, "Text1", "SF55");
             Drive::Type(w, "Text2", "新流程");
             Drive::Choose(w, "Combo2", "01 公司本部");
             // The closed type box holds its keys and wheel while the new flow is typed.
             Drive::Key(w, "Combo1", Qt::Key_Down);
             Drive::Key(w, "Combo1", Qt::Key_End);
             Wheel(Drive::Get<QWidget>(w, "Combo1"), 1);
             QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("减免签报"));
             QCOMPARE(Drive::Text(w, "Command7"), QStringLiteral("取消"));
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF55"));
             // Another type from the open drop-down asks; 取消 puts the type back.
             Drive::ClearMessages();
             Drive::Answer(vbCancel);
             // Picking another type from the open drop-down asks the drop question. 取消 keeps both
             // the type and the typing.
             PickFromDropDown(w, "Combo1", "更名签报");
             QCOMPARE(Drive::Messages(), Asked(1));
             QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("减免签报"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"SF01 甲", "SF02 乙"}));
             QCOMPARE(Drive::Text(w, "Command7"), QStringLiteral("取消"));
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF55"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("新流程"));
             QCOMPARE(Drive::Text(w, "Combo2"), QStringLiteral("01 公司本部"));
             Drive::Click(w, "Command6");
             // The save asks nothing more, so the log still holds the single question.
             QCOMPARE(Drive::Messages(), Asked(1));
             // SF55 is stored under 减免签报, the type kept, not the type briefly picked.
             OneRowAdded(flows, StoredRows(db, "签报流程"));
             QCOMPARE(db.Value("SELECT 流程名称 || ':' || 签报类别 || ':' || 部门类别 FROM 签报流程 WHERE 流程代号 = 'SF55'").toString(),
                      QStringLiteral("新流程:减免签报:01"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"SF01 甲", "SF02 乙", "SF55 新流程"}));
         }},
        {"签报流程设置: name of SF01 typed, keys held, another type 确定: listed, nothing written", SignOffs, [](const TestDb& db) {
             const QStringList flows = StoredRows(db, "签报流程");
             QWidget* w = Drive::Open(kSignOff);
             Drive::Choose(w, "Combo1", "减免签报");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             Drive::Type(w, "Text2", "甲改");
             // The typed name holds the flow list's keys too, so Down leaves row 1 shown.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             Drive::Key(w, "Combo1", Qt::Key_Down);
             QCOMPARE(CurrentRow(w, "MSFlexGrid1"), 1);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF01"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("甲改"));
             QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("减免签报"));
             Drive::ClearMessages();
             // 确定 drops the typing: the type changes, and the new type lists no flows here.
             Drive::Answer(vbOK);
             PickFromDropDown(w, "Combo1", "更名签报");
             QCOMPARE(Drive::Messages(), Asked(1));
             QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("更名签报"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList());
             QCOMPARE(Drive::Text(w, "Text2"), QString());
             // Dropping the typing writes nothing.
             QCOMPARE(StoredRows(db, "签报流程"), flows);
             // Nothing is typed now: the type box's keys list the next type at once.
             Drive::Key(w, "Combo1", Qt::Key_Up);
             // With nothing typed, the type box's keys change the type at once, and no question is
             // added.
             QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("收费标准调整签报"));
             QCOMPARE(Drive::Messages(), Asked(1));
         }},
        {"签报流程设置: nodes of SF02 moved, keys held, 取消 of ←, OK stores the order", SignOffs, [](const TestDb& db) {
             QWidget* w = Drive::Open(kSignOff);
             Drive::Choose(w, "Combo1", "减免签报");
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             const QStringList nodes = Drive::Items(w, "List2");
             QCOMPARE(nodes.size(), 2);
             Drive::ClickItem(w, "List2", 1);
             // Command3 moves the selected node up, so the nodes swap in List2.
             Drive::Click(w, "Command3");
             const QStringList moved{nodes[1], nodes[0]};
             QCOMPARE(Drive::Items(w, "List2"), moved);
             // The moves wait for "OK": the flow list and the type box keep to SF02.
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             Drive::Key(w, "Combo1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF02"));
             QCOMPARE(Drive::Items(w, "List2"), moved);
             // "←" reads the nodes again: it asks first.
             Drive::ClearMessages();
             Drive::Answer(vbCancel);
             // ← (Command2) reads the nodes again, so it first asks to drop the moves. 取消 keeps
             // the moved order and stores nothing.
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), Asked(1));
             QCOMPARE(Drive::Items(w, "List2"), moved);
             QCOMPARE(db.Count("签报流程设置", "流程代号 = 'SF02'"), 2);
             // OK (Command10) stores the moved order.
             Drive::Click(w, "Command10");
             QCOMPARE(JoinedRows(db, "SELECT 岗位编号 FROM 签报流程设置 WHERE 流程代号 = 'SF02' ORDER BY 顺序"), (QStringList{"P2", "P1"}));
             // Stored: the keys move again.
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             // Once stored, the keys move again without a question.
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF01"));
             QCOMPARE(Drive::Messages(), Asked(1));
         }},
        {"签报流程设置: 新增 with nothing typed, down and up show the flows", SignOffs, [](const TestDb&) {
             QWidget* w = Drive::Open(kSignOff);
             Drive::Choose(w, "Combo1", "减免签报");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // 新增 with SF01 shown empties the editors.
             Drive::Click(w, "Command7");
             QCOMPARE(Drive::Text(w, "Text1"), QString());
             // Nothing is typed, so Down leaves the new flow at once and shows SF02, with no
             // question.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF02"));
             QCOMPARE(Drive::Text(w, "Command7"), QStringLiteral("新增"));
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("甲"));
             QCOMPARE(Drive::Messages(), QStringList());
         }},
        {"签报流程设置: a name typed back, the category picked again, nodes moved and back: nothing held or asked; a real change is", SignOffs,
         [](const TestDb& db) {
             QWidget* w = Drive::Open(kSignOff);
             Drive::Choose(w, "Combo1", "减免签报");
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             const QStringList nodes = Drive::Items(w, "List2");
             // The name is typed and then typed back to its stored value, so it does not count as
             // a change.
             Drive::Type(w, "Text2", "乙改");
             Drive::Type(w, "Text2", "乙");
             Drive::Choose(w, "Combo2", "01 公司本部");
             Drive::ClickItem(w, "List2", 1);
             // Command3 moves the node up and Command4 moves it back down, leaving the order
             // unchanged.
             Drive::Click(w, "Command3");
             QCOMPARE(Drive::Items(w, "List2"), (QStringList{nodes[1], nodes[0]}));
             Drive::Click(w, "Command4");
             QCOMPARE(Drive::Items(w, "List2"), nodes);
             Drive::ClearMessages();
             // Everything equals what is stored, so the keys move and 新增 asks nothing.
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF01"));
             Drive::Click(w, "Command7");
             QCOMPARE(Drive::Text(w, "Command7"), QStringLiteral("取消"));
             QCOMPARE(Drive::Messages(), QStringList());
             // A real change holds the keys, and 新增 asks.
             Drive::Click(w, "Command7");
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF01"));
             // A real change: the name differs from the stored 甲.
             Drive::Type(w, "Text2", "甲改");
             // The change holds the keys, so SF01 stays shown.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF01"));
             Drive::Answer(vbCancel);
             // 新增 asks to drop the change. 取消 keeps the name typed, and the save below writes it.
             Drive::Click(w, "Command7");
             QCOMPARE(Drive::Messages(), Asked(1));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("甲改"));
             Drive::Click(w, "Command6");
             QCOMPARE(Flow(db, "SF01"), QStringLiteral("甲改|2023-01-01|"));
             QCOMPARE(Flow(db, "SF02"), QStringLiteral("乙|2023-02-01|"));
         }},
        {"签报流程设置: the type box's down while the database is held: type, flows, boxes and buttons stay; after, 终止 ends the flow shown",
         SignOffs, [](const TestDb& db) {
             QWidget* w = Drive::Open(kSignOff);
             Drive::Choose(w, "Combo1", "减免签报");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             const QStringList shown = SignOffShown(w);
             Drive::ClearMessages();
             {
                 // The database is held only inside this block: the object's end at the closing
                 // brace frees it, and the steps after the block act normally.
                 DatabaseHeld held(db);
                 Drive::Key(w, "Combo1", Qt::Key_Down);
                 // Each action attempted while held raises one box and leaves the screen as it
                 // was.
                 QCOMPARE(Drive::Messages().size(), 1);
                 QCOMPARE(SignOffShown(w), shown);
                 // A flow clicked, a node removed: the same.
                 Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
                 QCOMPARE(Drive::Messages().size(), 2);
                 QCOMPARE(SignOffShown(w), shown);
                 // Item 0 is SF01's only node. Its ← while held must not remove it: the node count
                 // stays 3 below.
                 Drive::ClickItem(w, "List2", 0);
                 Drive::Click(w, "Command2");
                 QCOMPARE(Drive::Messages().size(), 3);
                 QCOMPARE(SignOffShown(w), shown);
             }
             const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
             Drive::Answer(vbYes);
             Drive::Click(w, "Command8");
             // Three boxes from the held actions plus the end question.
             QCOMPARE(Drive::Messages().size(), 4);
             QCOMPARE(Drive::LastMessage(), QStringLiteral("确认要终止 “SF01 甲” 的审批路径，终止日期为") + today + QStringLiteral("？"));
             QCOMPARE(Flow(db, "SF01"), QStringLiteral("甲|2023-01-01|") + today);
             QCOMPARE(Flow(db, "SF02"), QStringLiteral("乙|2023-02-01|"));
             // All three nodes are still stored after the held ← attempt.
             QCOMPARE(db.Count("签报流程设置"), 3);
             Drive::Key(w, "Combo1", Qt::Key_Down);
             // After the end, the type box's Down moves to the next type, and Command7 is expected
             // to read 取消.
             QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("收费标准调整签报"));
             QCOMPARE(Drive::Text(w, "Command7"), QStringLiteral("取消"));
         }},
        {"签报流程设置: a flow clicked while the database is held keeps SF02 shown; after, 删除 deletes SF02", SignOffs, [](const TestDb& db) {
             QWidget* w = Drive::Open(kSignOff);
             Drive::Choose(w, "Combo1", "减免签报");
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             const QStringList shown = SignOffShown(w);
             Drive::ClearMessages();
             {
                 DatabaseHeld held(db);
                 // Clicking SF01 while held is refused, and SF02 stays shown.
                 Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
                 QCOMPARE(Drive::Messages().size(), 1);
                 QCOMPARE(SignOffShown(w), shown);
                 Drive::Answer(vbYes);
                 Drive::Click(w, "Command9");
                 // The held click's box, then the delete question and the delete error.
                 QCOMPARE(Drive::Messages().size(), 3);  // the question, then the error
                 QCOMPARE(SignOffShown(w), shown);
             }
             // Once freed, the same button deletes the flow still shown, SF02.
             Drive::Answer(vbYes);
             Drive::Click(w, "Command9");
             QCOMPARE(Drive::LastMessage(), QStringLiteral("确认要删除 “SF02 乙” 的审批路径？"));
             QCOMPARE(Flow(db, "SF02"), QString());
             QCOMPARE(db.Count("签报流程设置", "流程代号 = 'SF02'"), 0);
             QCOMPARE(Flow(db, "SF01"), QStringLiteral("甲|2023-01-01|"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{"SF01 甲"});
         }},
        // ---- expense-claim paths and their steps ----
        {"报销审批路径设置: click A1, down, save; click a step, down, delete", ExpensePaths, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm报销审批路径设置");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("A2"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 4), (QStringList{"P2 会计[李二]", "P3 出纳"}));
             // Down from A1 marks row 2 and shows A2 with its two steps.
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 2);
             Drive::Type(w, "Text1(1)", "二号路径");
             Drive::Click(w, "comSave");
             QCOMPARE(Drive::Messages(), QStringList());
             // A1 keeps its name: the save wrote only A2.
             QCOMPARE(db.Value("SELECT 审批路径名称 FROM 报销审批路径设置 WHERE ID = 1").toString(), QStringLiteral("A1路径"));
             QCOMPARE(db.Value("SELECT 审批路径名称 FROM 报销审批路径设置 WHERE ID = 2").toString(), QStringLiteral("二号路径"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"A1路径", "二号路径"}));

             Drive::ClickCell(w, "MSFlexGrid2", 1, 2);
             // Down in the step list shows step 22, numbered 2, which is then deleted.
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "txtLinkNumber"), QStringLiteral("2"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid2")->Row(), 2);
             Drive::Answer(vbYes);
             Drive::Click(w, "comSDel");
             // Only step 22 is deleted. A2 keeps step 21, and A1's step is untouched.
             QCOMPARE(StoredStepNumbers(db, 2), QStringList{"21=1"});
             QCOMPARE(StoredStepNumbers(db, 1), QStringList{"11=1"});
         }},
        {"报销审批路径设置: new path typed, keys in the path list, save", DatedExpensePaths, [](const TestDb& db) {
             const QStringList paths = StoredRows(db, "报销审批路径设置");
             QWidget* w = Drive::Open("frm报销审批路径设置");
             // A new step begun goes with the step panel when a new path is begun.
             Drive::Click(w, "comSAdd");
             Drive::Click(w, "comAdd");
             QCOMPARE(Drive::Text(w, "comSAdd"), QStringLiteral("新增"));
             Drive::Type(w, "Text1(1)", "七号路径");
             Drive::Type(w, "Text1(2)", "200");
             Drive::Type(w, "Text1(3)", "300");
             Drive::Choose(w, "cobLB", "02 职能部门");
             Drive::Choose(w, "cobBX", "结账退款");
             Drive::Type(w, "Text1(0)", "A7");
             // Back to the list with Shift+Tab, then the keys that would reach another path.
             FocusKey(Qt::Key_Backtab);
             QVERIFY(HasFocus(w, "MSFlexGrid1"));
             // While the new path is typed, none of these keys may move the path list off row 1.
             for (Qt::Key key : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End, Qt::Key_A}) FocusKey(key);
             FocusKey(Qt::Key_End, Qt::ControlModifier);
             QVERIFY(HasFocus(w, "MSFlexGrid1"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 1);
             QCOMPARE(Drive::Text(w, "comAdd"), QStringLiteral("取消"));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("A7"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("七号路径"));
             QCOMPARE(Drive::Text(w, "cobLB"), QStringLiteral("02 职能部门"));
             QCOMPARE(Drive::Text(w, "Text1(3)"), QStringLiteral("300"));
             // A new path starts with no steps.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), QStringList());
             Drive::Click(w, "comSave");
             QCOMPARE(Drive::Messages(), QStringList());
             // One path row is added, and the dated rows stay as they were.
             OneRowAdded(paths, StoredRows(db, "报销审批路径设置"));
             QCOMPARE(db.Value("SELECT 审批路径名称 || ':' || 报销部门类别代号 || ':' || 报销类别 FROM 报销审批路径设置 WHERE 审批路径代号 = 'A7'")
                          .toString(),
                      QStringLiteral("七号路径:02:结账退款"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"A1", "A2", "A7"}));
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 3);
         }},
        {"报销审批路径设置: new step typed, keys in the step and path lists, save", DatedExpensePaths, [](const TestDb& db) {
             const QStringList paths = StoredRows(db, "报销审批路径设置");
             const QStringList steps = StoredRows(db, "报销审批路径");
             QWidget* w = Drive::Open("frm报销审批路径设置");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::Click(w, "comSAdd");
             // A1 has one step, so the new step is proposed as 2.
             QCOMPARE(Drive::Text(w, "txtLinkNumber"), QStringLiteral("2"));
             Drive::Click(w, "Command1");
             Drive::ClickNode(w, "TreeView1", "$0101");
             Drive::Choose(w, "cobGW", "P2 会计[李二]");
             Drive::Type(w, "Text3", "复核");
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             GridKey(w, "MSFlexGrid2", Qt::Key_PageDown);
             // Keys in the step list do not leave the new step.
             GridKey(w, "MSFlexGrid2", Qt::Key_P);
             // The path list stays on the path the step is typed for.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             // Ctrl+End in the path list leaves A1 shown as well.
             Drive::Key(w, "MSFlexGrid1", Qt::Key_End, Qt::ControlModifier);
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 1);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("A1"));
             QCOMPARE(Drive::Text(w, "comSAdd"), QStringLiteral("取消"));
             QCOMPARE(Drive::Text(w, "txtLinkNumber"), QStringLiteral("2"));
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("复核"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("0101 财务部"));
             QCOMPARE(Drive::Text(w, "cobGW"), QStringLiteral("P2 会计[李二]"));
             Drive::Click(w, "comSSave");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(StoredRows(db, "报销审批路径设置"), paths);
             OneRowAdded(steps, StoredRows(db, "报销审批路径"));
             // A1 now has two steps, and the new one stores number 2, level 复核, department 0101
             // and position P2.
             QCOMPARE(StoredStepNumbers(db, 1).size(), 2);
             QCOMPARE(db.Value("SELECT 审批环节序号 || ':' || 层次 || ':' || 部门代号 || ':' || 岗位代号 FROM 报销审批路径 WHERE 报销审批ID = 1 AND ID <> 11")
                          .toString(),
                      QStringLiteral("2:复核:0101:P2"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 4), (QStringList{"P1 总经理[王一]", "P2 会计[李二]"}));
             QCOMPARE(Drive::Text(w, "comSAdd"), QStringLiteral("新增"));
         }},
        {"报销审批路径设置: step 21 of A2 edited, keys in both lists, 取消 of ↓, save", DatedExpensePaths, [](const TestDb& db) {
             const QStringList paths = StoredRows(db, "报销审批路径设置");
             QWidget* w = Drive::Open("frm报销审批路径设置");
             // Shows A2, whose step 21 (number 1) is in the editors.
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             QCOMPARE(Drive::Text(w, "txtLinkNumber"), QStringLiteral("1"));
             Drive::Type(w, "Text3", "初审");
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             // The typed level holds both lists on A2 and step 21.
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             QCOMPARE(CurrentRow(w, "MSFlexGrid1"), 2);
             QCOMPARE(CurrentRow(w, "MSFlexGrid2"), 1);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("A2"));
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("初审"));
             // A move shows the step again as stored: it asks first.
             Drive::ClearMessages();
             Drive::Answer(vbCancel);
             // The down-move button reads the steps again, so it asks first. 取消 keeps the numbers
             // and the typing.
             Drive::Click(w, "txtDown(1)");
             QCOMPARE(Drive::Messages(), Asked(1));
             QCOMPARE(StoredStepNumbers(db, 2), (QStringList{"21=1", "22=2"}));
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("初审"));
             Drive::Click(w, "comSSave");
             // The save asks nothing, so the log still holds the one question.
             QCOMPARE(Drive::Messages(), Asked(1));
             QCOMPARE(db.Value("SELECT 审批环节序号 || ':' || 层次 || ':' || 岗位代号 FROM 报销审批路径 WHERE ID = 21").toString(),
                      QStringLiteral("1:初审:P2"));
             // Only step 21 carries 初审.
             QCOMPARE(db.Count("报销审批路径", "层次 = '初审'"), 1);
             QCOMPARE(StoredRows(db, "报销审批路径设置"), paths);
             // Saved: the keys move again.
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "txtLinkNumber"), QStringLiteral("2"));
         }},
        {"报销审批路径设置: name of A1 typed, down held, 取消 of 新增, save; 新增 untyped, down shows A2", DatedExpensePaths, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm报销审批路径设置");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::Type(w, "Text1(1)", "一号路径");
             // The typed name holds the keys on A1.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("A1"));
             Drive::ClearMessages();
             Drive::Answer(vbCancel);
             // 取消 of the question keeps the typing and the caption 新增.
             Drive::Click(w, "comAdd");
             QCOMPARE(Drive::Messages(), Asked(1));
             QCOMPARE(Drive::Text(w, "comAdd"), QStringLiteral("新增"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("一号路径"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 4), QStringList{"P1 总经理[王一]"});
             Drive::Click(w, "comSave");
             QCOMPARE(Drive::Messages(), Asked(1));
             // Only A1's name changes. The dated rows keep their other fields.
             QCOMPARE(JoinedRows(db, "SELECT 审批路径名称 FROM 报销审批路径设置 ORDER BY ID"), (QStringList{"一号路径", "A2路径"}));
             // Saved: 新增 asks nothing, and with nothing typed the keys show the paths.
             Drive::Click(w, "comAdd");
             QCOMPARE(Drive::Text(w, "comAdd"), QStringLiteral("取消"));
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "comAdd"), QStringLiteral("新增"));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("A2"));
             QCOMPARE(Drive::Messages(), Asked(1));
         }},
        {"报销审批路径设置: typed back, ticked twice, the department picked again: nothing held or asked; another department is", ExpensePaths,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm报销审批路径设置");
             // Typed and typed back, so the name equals the stored one.
             Drive::Type(w, "Text1(1)", "一号");
             Drive::Type(w, "Text1(1)", "A1路径");
             // Two clicks leave Check1 as stored.
             Drive::Click(w, "Check1");
             Drive::Click(w, "Check1");
             Drive::Click(w, "Check2");
             // Ticking Check2 fills Text3 with 金蝶辅助账, and ticking it again must leave it as
             // stored.
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("金蝶辅助账"));
             Drive::Click(w, "Check2");
             Drive::Click(w, "Command1");
             // Picking the step's own department again keeps the stored position, so it is no
             // change.
             Drive::ClickNode(w, "TreeView1", "$01");
             QCOMPARE(Drive::Text(w, "cobGW"), QStringLiteral("P1 总经理[王一]"));
             Drive::ClearMessages();
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("A2"));
             // No question and no held key: all the edits above returned to the stored state.
             QCOMPARE(Drive::Messages(), QStringList());
             // Another department picked for step 21 holds both lists, and 新增 asks.
             Drive::Click(w, "Command1");
             // With A2 shown, step 21's stored department is 0101, so picking 01 is a real change.
             Drive::ClickNode(w, "TreeView1", "$01");
             QCOMPARE(Drive::Text(w, "cobGW"), QStringLiteral("P1 总经理[王一]"));
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("A2"));
             // The change holds both lists on A2's step 21.
             QCOMPARE(Drive::Text(w, "txtLinkNumber"), QStringLiteral("1"));
             Drive::Answer(vbCancel);
             Drive::Click(w, "comSAdd");
             QCOMPARE(Drive::Messages(), Asked(1));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("01 总公司"));
             Drive::Click(w, "comSSave");
             // The save stores department 01 and position P1 on step 21.
             QCOMPARE(db.Value("SELECT 审批环节序号 || ':' || 部门代号 || ':' || 岗位代号 FROM 报销审批路径 WHERE ID = 21").toString(),
                      QStringLiteral("1:01:P1"));
             // 取消 of a new step shows the step selected before as stored.
             Drive::Click(w, "comSAdd");
             Drive::Type(w, "Text3", "复核");
             Drive::Click(w, "comSAdd");
             QCOMPARE(Drive::Text(w, "comSAdd"), QStringLiteral("新增"));
             QCOMPARE(Drive::Text(w, "Text3"), QString());
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("01 总公司"));
             QCOMPARE(Drive::Text(w, "txtLinkNumber"), QStringLiteral("1"));
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "txtLinkNumber"), QStringLiteral("2"));
             QCOMPARE(Drive::Messages(), Asked(1));
         }},
        {"报销审批路径设置: A2 clicked, or down, while the database is held: A1 stays shown and marked; after, down shows A2 and 确定 saves it",
         ThreeExpensePaths, [](const TestDb& db) {
             // Runs twice, once with Down and once with a click, over a new window each time.
             for (bool key : {false, true}) {
                 QWidget* w = Drive::Open("frm报销审批路径设置");
                 const QStringList shown = ExpenseShown(w);
                 QCOMPARE(shown.value(0), QStringLiteral("A1"));
                 Drive::ClearMessages();
                 {
                     DatabaseHeld held(db);
                     if (key) GridKey(w, "MSFlexGrid1", Qt::Key_Down);
                     else Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
                     // The held move raises one box, and everything in ExpenseShown stays as
                     // before.
                     QCOMPARE(Drive::Messages().size(), 1);
                     QCOMPARE(ExpenseShown(w), shown);
                 }
                 // Once freed, Down shows A2.
                 GridKey(w, "MSFlexGrid1", Qt::Key_Down);
                 QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("A2"));
                 QCOMPARE(CurrentRow(w, "MSFlexGrid1"), 2);
                 // A different name on each pass, so each pass's save shows in the stored rows.
                 Drive::Type(w, "Text1(1)", key ? "二号" : "二");
                 Drive::Click(w, "comSave");
                 // The save raises no further box.
                 QCOMPARE(Drive::Messages().size(), 1);
                 QCOMPARE(JoinedRows(db, "SELECT 审批路径名称 FROM 报销审批路径设置 ORDER BY ID"),
                          (QStringList{"A1路径", key ? "二号" : "二", "A3路径"}));
                 // Closing the windows lets the second pass open its own window.
                 Drive::CloseAll();
             }
         }},
        {"报销审批路径设置: a step clicked, picked, begun or deleted while the database is held changes nothing; after, 确定 and 删除 act on step 22",
         ExpensePaths, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm报销审批路径设置");
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 2);
             // The first click builds and opens the picker, and the second closes it. The held
             // click below is then a reopening, which must read the tree.
             Drive::Click(w, "Command1");  // the picker made
             Drive::Click(w, "Command1");
             const QStringList shown = ExpenseShown(w);
             // Entry 5 is txtLinkNumber, showing step 22's number 2.
             QCOMPARE(shown.value(5), QStringLiteral("2"));
             Drive::ClearMessages();
             {
                 DatabaseHeld held(db);
                 Drive::ClickCell(w, "MSFlexGrid2", 1, 2);
                 QCOMPARE(Drive::Messages().size(), 1);
                 QCOMPARE(ExpenseShown(w), shown);
                 // The picker reads its tree at each opening: held, it stays shut.
                 Drive::Click(w, "Command1");
                 QCOMPARE(Drive::Messages().size(), 2);
                 // The picker stays shut when its tree cannot be read.
                 QVERIFY(!Drive::Get<QWidget>(w, "TreeView1")->isVisible());
                 QCOMPARE(ExpenseShown(w), shown);
                 Drive::Click(w, "comSAdd");
                 QCOMPARE(Drive::Messages().size(), 3);
                 QCOMPARE(ExpenseShown(w), shown);
                 Drive::Answer(vbYes);
                 Drive::Click(w, "comSDel");
                 // The held step click, the picker, comSAdd, then the delete question and its
                 // error: five boxes.
                 QCOMPARE(Drive::Messages().size(), 5);  // the question, then the error
                 QCOMPARE(ExpenseShown(w), shown);
                 // The position box stays usable, so the step in the editors can still be edited
                 // once freed.
                 QVERIFY(Enabled(w, "cobGW"));
             }
             Drive::Choose(w, "cobGW", "P2 会计[李二]");
             Drive::Click(w, "comSSave");
             QCOMPARE(db.Value("SELECT 审批环节序号 || ':' || 岗位代号 FROM 报销审批路径 WHERE ID = 22").toString(), QStringLiteral("2:P2"));
             // Step 21 keeps its fixture position: the save wrote step 22 only.
             QCOMPARE(db.Value("SELECT 审批环节序号 || ':' || 岗位代号 FROM 报销审批路径 WHERE ID = 21").toString(), QStringLiteral("1:P2"));
             Drive::Answer(vbYes);
             Drive::Click(w, "comSDel");
             // The delete question names step 2, the step that stayed shown throughout.
             QCOMPARE(Drive::LastMessage(), QStringLiteral("是否要删除  环节=2的信息？"));
             QCOMPARE(StoredStepNumbers(db, 2), QStringList{"21=1"});
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 4), QStringList{"P2 会计[李二]"});
             QCOMPARE(Drive::Text(w, "txtLinkNumber"), QStringLiteral("1"));
         }},
        {"报销审批路径设置: A3's 删除 while the database is held keeps it; after, 删除 deletes A3", ThreeExpensePaths, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm报销审批路径设置");
             Drive::ClickCell(w, "MSFlexGrid1", 3, 2);
             const QStringList shown = ExpenseShown(w);
             Drive::ClearMessages();
             {
                 DatabaseHeld held(db);
                 // While held, the delete cannot read A3's steps, so it raises one box and no
                 // question.
                 Drive::Click(w, "comDel");  // its steps are read before it asks
                 QCOMPARE(Drive::Messages().size(), 1);
                 QCOMPARE(ExpenseShown(w), shown);
                 QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"A1", "A2", "A3"}));
             }
             Drive::Answer(vbYes);
             Drive::Click(w, "comDel");
             // Once freed, the delete asks, removes A3 and reports success in the last box.
             QCOMPARE(Drive::LastMessage(), QStringLiteral("删除成功!"));
             QCOMPARE(JoinedRows(db, "SELECT 审批路径代号 FROM 报销审批路径设置 ORDER BY ID"), (QStringList{"A1", "A2"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"A1", "A2"}));
         }},
        // ---- bonus flows and their steps ----
        {"奖金类审批流程设置: click a flow, down; click a step, down, delete", BonusFlows, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm奖金类审批流程设置");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             // Down from JL-000001 shows JL-000002's steps.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 2), (QStringList{"P2 会计", "P4 人事专员"}));
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 2);
             Drive::ClickCell(w, "MSFlexGrid2", 1, 2);
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("P4 人事专员"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid2")->Row(), 2);
             Drive::Answer(vbYes);
             Drive::Click(w, "Command3");
             // The question names step 2, reached by Down in the step list.
             QCOMPARE(Drive::Messages().value(0), QStringLiteral("确认要删除第 2 个审批环节？ "));
             QCOMPARE(BonusSteps(db, "JL-000002"), QStringList{"1:P2"});
             QCOMPARE(BonusSteps(db, "JL-000001"), (QStringList{"1:P1", "2:P2"}));
         }},
        {"奖金类审批流程设置: new step typed, keys in the step and flow lists, save", BonusFlows, [](const TestDb& db) {
             const QStringList steps = StoredRows(db, "奖金类审批流程详细");
             QWidget* w = Drive::Open("frm奖金类审批流程设置");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::ClickCell(w, "MSFlexGrid2", 1, 2);
             Drive::Click(w, "Command6");
             // JL-000001 has two steps, so the new step is proposed as 3.
             QCOMPARE(Drive::Text(w, "Text1(2)"), QStringLiteral("3"));
             Drive::Click(w, "Command11(0)");
             Drive::ClickNode(w, "TreeView1", "$0102");
             Drive::Click(w, "Command11(1)");
             Drive::ClickItem(w, "List1", 0);
             // Keys in the step list do not leave the new step.
             for (Qt::Key key : {Qt::Key_Down, Qt::Key_End, Qt::Key_0}) GridKey(w, "MSFlexGrid2", key);
             // The flow list stays on the flow the step is typed for.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             GridKey(w, "MSFlexGrid1", Qt::Key_PageDown);
             // The flow list also stays on JL-000001.
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 1);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 2), (QStringList{"P1 总经理", "P2 会计"}));
             QCOMPARE(Drive::Text(w, "Command6"), QStringLiteral("取消"));
             QCOMPARE(Drive::Text(w, "Text1(2)"), QStringLiteral("3"));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("0102 人事部"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("P4 人事专员[张三]"));
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList());
             OneRowAdded(steps, StoredRows(db, "奖金类审批流程详细"));
             // The new step is stored as step 3 at P4.
             QCOMPARE(BonusSteps(db, "JL-000001"), (QStringList{"1:P1", "2:P2", "3:P4"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 2), (QStringList{"P1 总经理", "P2 会计", "P4 人事专员"}));
             QCOMPARE(Drive::Text(w, "Command6"), QStringLiteral("新增"));
             // A new flow begun ends the step being typed, so the flow list's keys are free
             // again once its panel is closed.
             Drive::Click(w, "Command6");
             Drive::Click(w, "Command4");
             QCOMPARE(Drive::Text(w, "Command6"), QStringLiteral("新增"));
             Drive::Click(w, "Command10");
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 2), (QStringList{"P2 会计", "P4 人事专员"}));
         }},
        {"奖金类审批流程设置: new step typed, 取消 of 新增流程 keeps it, save; 确定 empties it", BonusFlows, [](const TestDb& db) {
             const QStringList flows = StoredRows(db, "奖金类审批流程设置");
             const QStringList steps = StoredRows(db, "奖金类审批流程详细");
             QWidget* w = Drive::Open("frm奖金类审批流程设置");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::Click(w, "Command6");
             Drive::Type(w, "Text1(0)", "0102 人事部");
             Drive::Type(w, "Text1(1)", "P4 人事专员");
             Drive::ClearMessages();
             Drive::Answer(vbCancel);
             // 取消 of the question keeps the step being typed and leaves the new flow's panel
             // (Picture1) shut.
             Drive::Click(w, "Command4");
             QCOMPARE(Drive::Messages(), Asked(1));
             QVERIFY(!Drive::Get<QWidget>(w, "Picture1")->isVisible());
             QCOMPARE(Drive::Text(w, "Command6"), QStringLiteral("取消"));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("0102 人事部"));
             // The typed step still holds the flow list.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(CurrentRow(w, "MSFlexGrid1"), 1);
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), Asked(1));
             // The step kept after 取消 is saved as step 3.
             OneRowAdded(steps, StoredRows(db, "奖金类审批流程详细"));
             QCOMPARE(BonusSteps(db, "JL-000001"), (QStringList{"1:P1", "2:P2", "3:P4"}));
             // 确定: the step typed next goes with the new flow's panel.
             Drive::Click(w, "Command6");
             Drive::Type(w, "Text1(0)", "01 总公司");
             Drive::Answer(vbOK);
             // 确定 drops the step typed and opens the new flow's panel.
             Drive::Click(w, "Command4");
             QCOMPARE(Drive::Messages(), Asked(2));
             QVERIFY(Drive::Get<QWidget>(w, "Picture1")->isVisible());
             QCOMPARE(Drive::Text(w, "Text1(0)"), QString());
             QCOMPARE(Drive::Text(w, "Command6"), QStringLiteral("新增"));
             // With the step dropped, its save button is disabled.
             QVERIFY(!Drive::Get<QWidget>(w, "Command2")->isEnabled());
             Drive::Click(w, "Command10");
             // Closing the panel writes no flow row.
             QCOMPARE(StoredRows(db, "奖金类审批流程设置"), flows);
             QCOMPARE(BonusSteps(db, "JL-000001"), (QStringList{"1:P1", "2:P2", "3:P4"}));
         }},
        {"奖金类审批流程设置: step 1 edited, 取消 of ▼, departments saved, the step saved", BonusFlows, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm奖金类审批流程设置");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::ClickCell(w, "MSFlexGrid2", 1, 2);
             Drive::Type(w, "Text1(1)", "P3 出纳");
             Drive::ClearMessages();
             Drive::Answer(vbCancel);
             // The step's down-move button (Command8(0)) asks first. 取消 keeps the typing and
             // stores no move.
             Drive::Click(w, "Command8(0)");
             QCOMPARE(Drive::Messages(), Asked(1));
             QCOMPARE(BonusSteps(db, "JL-000001"), (QStringList{"1:P1", "2:P2"}));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("P3 出纳"));
             // The flow's departments saved: its steps are listed again under the step typed.
             Drive::Click(w, "Command7");
             Drive::TickNode(w, "TreeView2", "$0102");
             // Saving the departments closes the panel. It redraws the flow's steps but leaves the
             // position typed in the editors.
             Drive::Click(w, "Command9");
             QVERIFY(!Drive::Get<QWidget>(w, "Picture1")->isVisible());
             QCOMPARE(db.Value("SELECT 提交部门 FROM 奖金类审批流程设置 WHERE 编号 = 'JL-000001'").toString(),
                      QStringLiteral("|01 总公司|0102 人事部"));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("01 总公司"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("P3 出纳"));
             // The typed step still holds the step list.
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(CurrentRow(w, "MSFlexGrid2"), 1);
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), Asked(1));
             // Only step 1 changes, to P3, and JL-000002 keeps its steps.
             QCOMPARE(BonusSteps(db, "JL-000001"), (QStringList{"1:P3", "2:P2"}));
             QCOMPARE(BonusSteps(db, "JL-000002"), (QStringList{"1:P2", "2:P4"}));
         }},
        {"奖金类审批流程设置: 新增 with nothing typed, down and up show the steps", BonusFlows, [](const TestDb&) {
             QWidget* w = Drive::Open("frm奖金类审批流程设置");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::ClickCell(w, "MSFlexGrid2", 1, 2);
             // 新增 empties the editors. With nothing typed, Down leaves it and shows step 2.
             Drive::Click(w, "Command6");
             QCOMPARE(Drive::Text(w, "Text1(1)"), QString());
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("P2 会计"));
             QCOMPARE(Drive::Text(w, "Command6"), QStringLiteral("新增"));
             GridKey(w, "MSFlexGrid2", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("P1 总经理"));
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 2), (QStringList{"P2 会计", "P4 人事专员"}));
         }},
        {"奖金类审批流程设置: the position typed back, the department picked again: nothing held or asked; another department is", BonusFlows,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm奖金类审批流程设置");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::ClickCell(w, "MSFlexGrid2", 1, 2);
             // Typed and typed back to the stored position.
             Drive::Type(w, "Text1(1)", "P1");
             Drive::Type(w, "Text1(1)", "P1 总经理");
             Drive::Click(w, "Command11(0)");
             // Picking the stored department again leaves the position, so it is no change.
             Drive::ClickNode(w, "TreeView1", "$01");
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("P1 总经理"));
             Drive::ClearMessages();
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("P2 会计"));
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 2), (QStringList{"P2 会计", "P4 人事专员"}));
             // No question and no held key.
             QCOMPARE(Drive::Messages(), QStringList());
             // Another department (its position left behind) holds both lists; 新增 asks.
             Drive::ClickCell(w, "MSFlexGrid2", 2, 2);
             Drive::Click(w, "Command11(0)");
             // Picking 0101 for JL-000002's step 2 (stored under 0102) empties the position, and
             // that is a change.
             Drive::ClickNode(w, "TreeView1", "$0101");
             QCOMPARE(Drive::Text(w, "Text1(1)"), QString());
             GridKey(w, "MSFlexGrid2", Qt::Key_Up);
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             // The change holds both lists.
             QCOMPARE(CurrentRow(w, "MSFlexGrid2"), 2);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("0101 财务部"));
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command6");
             QCOMPARE(Drive::Messages(), Asked(1));
             Drive::Click(w, "Command11(1)");
             Drive::ClickItem(w, "List1", 0);
             // Saved with the first position offered under 0101, step 2 of JL-000002 becomes P2.
             Drive::Click(w, "Command2");
             QCOMPARE(BonusSteps(db, "JL-000002"), (QStringList{"1:P2", "2:P2"}));
             QCOMPARE(BonusSteps(db, "JL-000001"), (QStringList{"1:P1", "2:P2"}));
         }},
        {"奖金类审批流程设置: a flow clicked, a department picked, a step deleted while the database is held change nothing; after, 删除 acts on the step and the flow shown",
         BonusFlows, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm奖金类审批流程设置");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 2);
             const QStringList shown = BonusShown(w);
             Drive::ClearMessages();
             {
                 // While held, the flow click, the department picker and the step delete all leave
                 // the screen as shown.
                 DatabaseHeld held(db);
                 Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
                 QCOMPARE(Drive::Messages().size(), 1);
                 QCOMPARE(BonusShown(w), shown);
                 // The department tree is read at each opening: held, it stays shut.
                 Drive::Click(w, "Command11(0)");
                 QCOMPARE(Drive::Messages().size(), 2);
                 QVERIFY(!Drive::Get<QWidget>(w, "TreeView1")->isVisible());
                 QCOMPARE(BonusShown(w), shown);
                 Drive::Answer(vbYes);
                 Drive::Click(w, "Command3");
                 // The flow click, the picker, then the delete question and its error: four boxes.
                 QCOMPARE(Drive::Messages().size(), 4);  // the question, then the error
                 QCOMPARE(BonusShown(w), shown);
             }
             Drive::Answer(vbYes);
             Drive::Click(w, "Command3");
             // Once freed, the delete acts on step 2 of JL-000001, still shown.
             QCOMPARE(Drive::LastMessage(), QStringLiteral("确认要删除第 2 个审批环节？ "));
             QCOMPARE(BonusSteps(db, "JL-000001"), QStringList{"1:P1"});
             QCOMPARE(BonusSteps(db, "JL-000002"), (QStringList{"1:P2", "2:P4"}));
             Drive::Answer(vbYes);
             // Then the flow is deleted with its remaining step, leaving JL-000002 untouched.
             Drive::Click(w, "Command5");
             QCOMPARE(Drive::LastMessage(), QStringLiteral("确认要删除第 JL-000001 个审批流程？ "));
             QCOMPARE(StoredBonusFlows(db), QStringList{"JL-000002#2=|0101 财务部"});
             QCOMPARE(BonusSteps(db, "JL-000002"), (QStringList{"1:P2", "2:P4"}));
         }},
        {"奖金类审批流程设置: step P4 of JL-000002 picked again (another holder): nothing typed; P5 picked is typed", BonusFlowsTwoPositions,
         [](const TestDb&) {
             QWidget* w = Drive::Open("frm奖金类审批流程设置");
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 2);
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("P4 人事专员"));
             const auto pick = [w](const QString& position) {
                 Drive::Click(w, "Command11(0)");
                 Drive::ClickNode(w, "TreeView1", "$0102");
                 Drive::Click(w, "Command11(1)");
                 Drive::ClickItem(w, "List1", position);
             };
             // The same position under another holder: the editors show the new holder, but the
             // step counts as untyped.
             pick("P4 人事专员[李二]");
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("P4 人事专员[李二]"));
             // The record attached to the step grid tells whether the step differs from what is
             // stored.
             EditedRecord* step = EditedRecord::Of(Drive::Get<FlexGrid>(w, "MSFlexGrid2"));
             QVERIFY(!step->IsTyped());
             // The keys move, and 新增 asks nothing.
             GridKey(w, "MSFlexGrid2", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("P2 会计"));
             Drive::ClickCell(w, "MSFlexGrid2", 2, 2);
             pick("P4 人事专员[张三]");
             // 新增 and its cancel raise no question, because nothing differs.
             Drive::Click(w, "Command6");
             Drive::Click(w, "Command6");
             QCOMPARE(Drive::Messages(), QStringList());
             // Another position is a change: the keys stay, closing asks and 取消 keeps it.
             Drive::ClickCell(w, "MSFlexGrid2", 2, 2);
             // P5 is another position, so the step becomes typed.
             pick("P5 文员[王一]");
             QVERIFY(step->IsTyped());
             GridKey(w, "MSFlexGrid2", Qt::Key_Up);
             QCOMPARE(CurrentRow(w, "MSFlexGrid2"), 2);
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("P5 文员[王一]"));
             Drive::Answer(vbCancel);
             // Unloading the form asks to drop the typing. 取消 keeps the window open with the
             // typing.
             dynamic_cast<Form*>(w)->Unload();
             // Drive::Settle is called before the checks that follow. The window must still be
             // registered with Screens, and the typing must still be in place.
             Drive::Settle();
             QCOMPARE(Drive::Messages(), Asked(1));
             QVERIFY(Screens::Get("frm奖金类审批流程设置"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("P5 文员[王一]"));
         }},
        // ---- another administrator's changes between the window's read and its save ----
        {"报销审批路径设置: A1 shown, another changes its 备注 and 金额上限, its name typed: 确定 writes the name only, the "
         "editors then show A1 as stored", DatedExpensePaths, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm报销审批路径设置");
             // The other administrator's change lands after the window read A1, on fields the user
             // does not type.
             OtherAdmin(db).Exec("UPDATE 报销审批路径设置 SET 备注 = '他人备注', 金额上限 = 150 WHERE ID = 1");
             Drive::Type(w, "Text1(1)", "一号路径");
             Drive::Click(w, "comSave");
             QCOMPARE(Drive::Messages(), QStringList());
             // Only the name is written, stamped with CzyDH 8001. The other administrator's 备注 and
             // 金额上限 stay, and A2 keeps 07.
             QCOMPARE(JoinedRows(db, "SELECT 审批路径名称, 备注, 金额上限, CzyDH FROM 报销审批路径设置 ORDER BY ID"),
                      (QStringList{"一号路径|他人备注|150|8001", "A2路径||200|07"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 6), (QStringList{"150.00", "200.00"}));
             // After the save the editors show A1 as stored, including the other administrator's
             // fields.
             QCOMPARE(Drive::Text(w, "Text1(3)"), QStringLiteral("150.00"));
             QCOMPARE(Drive::Text(w, "Text1(4)"), QStringLiteral("他人备注"));
             // Nothing differs from what is stored: the keys move on.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("A2"));
         }},
        {"报销审批路径设置: A1's 金额上限 typed where another changed it: refused, nothing written, the typing kept, the list "
         "read again; a click shows A1 as stored", DatedExpensePaths, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm报销审批路径设置");
             const QStringList steps = StoredRows(db, "报销审批路径");
             // The other administrator changes the same field the user types (金额上限), so the save
             // is refused.
             OtherAdmin(db).Exec("UPDATE 报销审批路径设置 SET 金额上限 = 150, 审批路径名称 = '他名' WHERE ID = 1");
             Drive::Type(w, "Text1(3)", "180");
             Drive::Type(w, "Text1(4)", "我的备注");
             Drive::Click(w, "comSave");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             // Nothing is written: A1 keeps the other administrator's values and CzyDH 07.
             QCOMPARE(JoinedRows(db, "SELECT 审批路径名称, 备注, 金额上限, CzyDH FROM 报销审批路径设置 WHERE ID = 1"),
                      QStringList{"他名||150|07"});
             // The list is read again and shows the other administrator's name and limit.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"他名", "A2路径"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 6), (QStringList{"150.00", "200.00"}));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("A1路径"));
             // The typed limit and note stay in the editors. The name shows the old read, because
             // it was not typed.
             QCOMPARE(Drive::Text(w, "Text1(3)"), QStringLiteral("180"));
             QCOMPARE(Drive::Text(w, "Text1(4)"), QStringLiteral("我的备注"));
             // Still typed: the keys stay on A1, marked in the list read again.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(CurrentRow(w, "MSFlexGrid1"), 1);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("A1"));
             // A click on A1 asks before the typing goes; 确定 shows it as stored.
             Drive::ClearMessages();
             Drive::Answer(vbOK);
             // Clicking A1 asks to drop the typing. 确定 shows A1 as stored, with the note emptied.
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("他名"));
             QCOMPARE(Drive::Text(w, "Text1(3)"), QStringLiteral("150.00"));
             QCOMPARE(Drive::Text(w, "Text1(4)"), QString());
             QCOMPARE(StoredRows(db, "报销审批路径"), steps);
         }},
        {"报销审批路径设置: another renames A2 and changes A1, the window comes back: the list and A1's editors show them; "
         "typed, the editors stay and 确定 writes only what was typed", ExpensePaths, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm报销审批路径设置");
             OtherAdmin other(db);
             other.Exec("UPDATE 报销审批路径设置 SET 审批路径名称 = '他名' WHERE ID = 2");
             other.Exec("UPDATE 报销审批路径设置 SET 备注 = '他人备注' WHERE ID = 1");
             // Activating the window again reads the list and refreshes the editors while nothing
             // is typed.
             ActivatedAgain(w);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"A1路径", "他名"}));
             QCOMPARE(Drive::Text(w, "Text1(4)"), QStringLiteral("他人备注"));
             Drive::Type(w, "Text1(1)", "一号");
             // This change lands after the user typed a name.
             other.Exec("UPDATE 报销审批路径设置 SET 金额下限 = 50 WHERE ID = 1");
             ActivatedAgain(w);
             // The list shows the new lower limit, 50.00.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 5), (QStringList{"50.00", "100.00"}));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("一号"));
             // Because of the typing, the editors keep the value they read, 0.00.
             QCOMPARE(Drive::Text(w, "Text1(2)"), QStringLiteral("0.00"));
             QCOMPARE(CurrentRow(w, "MSFlexGrid1"), 1);
             Drive::Click(w, "comSave");
             QCOMPARE(Drive::Messages(), QStringList());
             // Only the name is written, and the other administrator's 金额下限 and 备注 stay.
             QCOMPARE(JoinedRows(db, "SELECT 审批路径名称, 金额下限, 备注 FROM 报销审批路径设置 ORDER BY ID"),
                      (QStringList{"一号|50|他人备注", "他名|100|"}));
         }},
        {"报销审批路径设置: 新增 step of A1 proposes 2, another adds a step 2 meanwhile: 确定 stores the new step as 3",
         ExpensePaths, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm报销审批路径设置");
             Drive::Click(w, "comSAdd");
             // The window proposes 2, the number after A1's one step.
             QCOMPARE(Drive::Text(w, "txtLinkNumber"), QStringLiteral("2"));
             Drive::Click(w, "Command1");
             Drive::ClickNode(w, "TreeView1", "$0101");
             Drive::Choose(w, "cobGW", "P2 会计[李二]");
             // The other administrator takes number 2 first.
             OtherAdmin(db).Exec("INSERT INTO 报销审批路径 (报销审批ID, 审批环节序号, 部门代号, 岗位代号) VALUES (1, 2, '01', 'P1')");
             Drive::Click(w, "comSSave");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(JoinedRows(db, "SELECT 审批环节序号, 岗位代号 FROM 报销审批路径 WHERE 报销审批ID = 1 ORDER BY ID"),
                      (QStringList{"1|P1", "2|P1", "3|P2"}));
             // The list read again shows steps 1 and 3. The other administrator's step is stored
             // but not listed among A1's steps in this grid.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"1", "3"}));
             QCOMPARE(Drive::Text(w, "txtLinkNumber"), QStringLiteral("3"));
         }},
        {"签报流程设置: SF01 shown, another renames it, a date picked: 存盘 writes the date only; a name typed over "
         "another's: refused, the typing kept, the flows read again", SignOffs, [](const TestDb& db) {
             QWidget* w = Drive::Open(kSignOff);
             Drive::Choose(w, "Combo1", "减免签报");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             OtherAdmin(db).Exec("UPDATE 签报流程 SET 流程名称 = '他名' WHERE 流程代号 = 'SF01'");
             // Only the date is changed in the editors, so the save writes the date over the other
             // administrator's name.
             PickDate(w, "DTPicker1", QDate(2024, 5, 1));
             Drive::Click(w, "Command6");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(Flow(db, "SF01"), QStringLiteral("他名|2024-05-01|"));
             Drive::Type(w, "Text2", "我名");
             Drive::Click(w, "Command6");
             // A name typed over the other administrator's is refused. The date written earlier
             // stays and the new name is not written.
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             QCOMPARE(Flow(db, "SF01"), QStringLiteral("他名|2024-05-01|"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"SF01 他名", "SF02 乙"}));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("我名"));
             // Still typed, so Down keeps SF01.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF01"));
             // A click on SF01 asks before the typing goes; 确定 shows it as stored.
             Drive::ClearMessages();
             Drive::Answer(vbOK);
             // Clicking SF01 asks to drop the typing. 确定 shows the other administrator's name.
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("他名"));
         }},
        {"签报流程设置: SF02 shown, another adds a node to it: → stores the new node after it; SF01 deleted by another: → "
         "writes nothing, says so, the flows read again", SignOffsWithPositions, [](const TestDb& db) {
             QWidget* w = Drive::Open(kSignOff);
             Drive::Choose(w, "Combo1", "减免签报");
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             OtherAdmin other(db);
             other.Exec("INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('SF02', 'D1', 'P3', 3, '减免签报')");
             // Picking D1 and its first offered position, then → (Command1), adds a node to SF02.
             Drive::ClickNode(w, "TreeView1", "$D1");
             Drive::ClickItem(w, "List1", 0);
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList());
             // The new node goes after the other administrator's P3, as number 4.
             QCOMPARE(SignOffNodes(db, "SF02"), (QStringList{"P1:1", "P2:2", "P3:3", "P1:4"}));
             other.Script("DELETE FROM 签报流程 WHERE 流程代号 = 'SF01'; DELETE FROM 签报流程设置 WHERE 流程代号 = 'SF01'");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             Drive::ClickNode(w, "TreeView1", "$D1");
             Drive::ClickItem(w, "List1", 0);
             Drive::Click(w, "Command1");
             // With SF01 deleted, → writes no node and says the flow is gone.
             QCOMPARE(Drive::Messages(), QStringList{"该流程已不存在"});
             QCOMPARE(db.Count("签报流程设置", "流程代号 = 'SF01'"), 0);
             // After the read, no flow is shown and only Command7 (新增) is usable.
             QCOMPARE(SignOffShown(w), (QStringList{"减免签报", "SF02 乙", "1", "", "", "", "", "新增", "Command7"}));
         }},
        {"奖金类审批流程设置: step 2 of JL-000001 shown, another deletes it, another position picked: 保存 says the step is "
         "gone, writes nothing, keeps the typing", BonusFlows, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm奖金类审批流程设置");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 2);
             OtherAdmin(db).Exec("DELETE FROM 奖金类审批流程详细 WHERE 编号 = 'JL-000001' AND 序 = 2");
             Drive::Click(w, "Command11(0)");
             Drive::ClickNode(w, "TreeView1", "$0102");
             Drive::Click(w, "Command11(1)");
             Drive::ClickItem(w, "List1", 0);
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList{"该审批环节已不存在!"});
             QCOMPARE(BonusSteps(db, "JL-000001"), QStringList{"1:P1"});
             QCOMPARE(BonusSteps(db, "JL-000002"), (QStringList{"1:P2", "2:P4"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 2), QStringList{"P1 总经理"});
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("0102 人事部"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("P4 人事专员[张三]"));
             // The typing goes only when agreed.
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command6");
             QCOMPARE(Drive::Messages().last(), EditedRecord::DropQuestion());
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("P4 人事专员[张三]"));
         }},
        {"签报流程设置: P2 of SF02 moved up, another adds P3 to SF02 meanwhile: OK stores P2 and P1 first and the other's "
         "P3 after them, the list read again", SignOffsWithPositions, [](const TestDb& db) {
             QWidget* w = Drive::Open(kSignOff);
             Drive::Choose(w, "Combo1", "减免签报");
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             Drive::ClickItem(w, "List2", 1);
             // P2 moved up, waiting for OK.
             Drive::Click(w, "Command3");
             OtherAdmin(db).Exec("INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称)"
                                 " VALUES ('SF02', 'D1', 'P3', 3, '减免签报')");
             // OK (Command10) stores the moved pair first and the other administrator's node after
             // them, then disables itself.
             Drive::Click(w, "Command10");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(SignOffNodes(db, "SF02"), (QStringList{"P2:1", "P1:2", "P3:3"}));
             QCOMPARE(Drive::Items(w, "List2"), (QStringList{"财务部 P2", "财务部 会计", "财务部 出纳"}));
             QVERIFY(!Enabled(w, "Command10"));
         }},
        {"签报流程设置: ← on SF02's P2, which another removed meanwhile: said, nothing else removed, the nodes read again",
         SignOffsWithPositions, [](const TestDb& db) {
             QWidget* w = Drive::Open(kSignOff);
             Drive::Choose(w, "Combo1", "减免签报");
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             OtherAdmin(db).Exec("DELETE FROM 签报流程设置 WHERE 流程代号 = 'SF02' AND 岗位编号 = 'P2'");
             Drive::ClickItem(w, "List2", 1);
             // ← on a node the other administrator removed says so and removes nothing else.
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList{"该流转节点已不存在"});
             QCOMPARE(SignOffNodes(db, "SF02"), QStringList{"P1:1"});
             QCOMPARE(Drive::Items(w, "List2"), QStringList{"财务部 会计"});
         }},
        {"签报流程设置: 终止 of SF01, which another deleted: said in plain words, the flows read again; 终止 of SF02, which "
         "another ended: refused, its end date kept; 删除 of a flow another deleted: said", SignOffs, [](const TestDb& db) {
             QWidget* w = Drive::Open(kSignOff);
             Drive::Choose(w, "Combo1", "减免签报");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             OtherAdmin other(db);
             other.Script("DELETE FROM 签报流程 WHERE 流程代号 = 'SF01'; DELETE FROM 签报流程设置 WHERE 流程代号 = 'SF01'");
             Drive::Answer(vbYes);
             // The end question, then a box saying the flow is gone: two boxes.
             Drive::Click(w, "Command8");
             QCOMPARE(Drive::Messages().size(), 2);
             QCOMPARE(Drive::LastMessage(), QStringLiteral("该流程已不存在"));
             // The list read again holds only SF02.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{"SF02 乙"});
             QCOMPARE(db.Count("签报流程", "流程代号 = 'SF01'"), 0);

             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // The other administrator ends SF02 after the window showed it.
             other.Exec("UPDATE 签报流程 SET 终止日期 = '2024-03-31' WHERE 流程代号 = 'SF02'");
             Drive::ClearMessages();
             Drive::Answer(vbYes);
             Drive::Click(w, "Command8");
             QCOMPARE(Drive::Messages().size(), 2);
             QCOMPARE(Drive::LastMessage(), ChangedMeanwhileText());
             // The other administrator's end date stays.
             QCOMPARE(Flow(db, "SF02"), QStringLiteral("乙|2023-02-01|2024-03-31"));
             // The flows read again are empty: the ended SF02 is not listed.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList());

             other.Exec("INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('SF03', '丙', '减免签报', '01', '2023-03-01')");
             // Choosing the type again lists the other administrator's new SF03.
             Drive::Choose(w, "Combo1", "减免签报");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF03"));
             other.Exec("DELETE FROM 签报流程 WHERE 流程代号 = 'SF03'");
             Drive::ClearMessages();
             Drive::Answer(vbYes);
             Drive::Click(w, "Command9");
             QCOMPARE(Drive::Messages().size(), 2);
             // Deleting the vanished SF03 says it is gone.
             QCOMPARE(Drive::LastMessage(), QStringLiteral("该流程已不存在"));
         }},
        {"奖金类审批流程设置: 人事部 ticked for JL-000001, another removes 总公司 from it meanwhile: 保存 adds 人事部 and leaves "
         "总公司 removed", BonusFlows, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm奖金类审批流程设置");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::Click(w, "Command7");
             Drive::TickNode(w, "TreeView2", "$0102");
             // The other administrator empties JL-000001's departments after the panel read them.
             OtherAdmin(db).Exec("UPDATE 奖金类审批流程设置 SET 提交部门 = NULL WHERE 编号 = 'JL-000001'");
             Drive::Click(w, "Command9");
             QCOMPARE(Drive::Messages(), QStringList());
             // Saving adds only the ticked 0102 to what is stored now, so 01 stays removed.
             QCOMPARE(StoredBonusFlows(db), (QStringList{"JL-000001#1=|0102 人事部", "JL-000002#2=|0101 财务部"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"0102 人事部", "0101 财务部"}));
         }},
        {"奖金类审批流程设置: a new flow with 人事部 ticked, another gives 人事部 to JL-000001 meanwhile: 保存 writes nothing, "
         "the warning names JL-000001 and the flows are read again", BonusFlows, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm奖金类审批流程设置");
             Drive::Click(w, "Command4");
             Drive::TickNode(w, "TreeView2", "$0102");
             // The other administrator gives 0102 to JL-000001 before the new flow is saved.
             OtherAdmin(db).Exec("UPDATE 奖金类审批流程设置 SET 提交部门 = '|01 总公司|0102 人事部' WHERE 编号 = 'JL-000001'");
             Drive::Click(w, "Command9");
             // No flow is added.
             QCOMPARE(StoredBonusFlows(db), (QStringList{"JL-000001#1=|01 总公司|0102 人事部", "JL-000002#2=|0101 财务部"}));
             QVERIFY(Drive::Get<QWidget>(w, "Picture2")->isVisible());
             // Picture2 shows a warning naming the flow that already has the department.
             QCOMPARE(Drive::Text(w, "Label1(8)"), QStringLiteral("0102 人事部已经在JL-000001提交部门之中，不能重复"));
             // The flow list is read again and shows JL-000001's two departments.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"01 总公司", "0102 人事部", "0101 财务部"}));
         }},
        {"奖金类审批流程设置: 删除流程 of JL-000001, which another deleted meanwhile: said, the flows read again", BonusFlows,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm奖金类审批流程设置");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             // Only the flow row is deleted, and its steps were not in the fixture's delete.
             OtherAdmin(db).Exec("DELETE FROM 奖金类审批流程设置 WHERE 编号 = 'JL-000001'");
             Drive::Answer(vbYes);
             Drive::Click(w, "Command5");
             QCOMPARE(Drive::Messages().size(), 2);
             QCOMPARE(Drive::LastMessage(), QStringLiteral("该审批流程已不存在!"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{"JL-000002"});
             // JL-000001 has no steps left, and the list shows JL-000002 alone.
             QCOMPARE(BonusSteps(db, "JL-000001"), QStringList());
         }},
        {"签报流程设置: SF01 and SF02 shown in turn, another deletes each and stores a new flow of its code with a node: 删除 "
         "of SF01 and 终止 of SF02 leave the new flows and their nodes, say the flow is gone, the flows read again",
         SignOffs, [](const TestDb& db) {
             QWidget* w = Drive::Open(kSignOff);
             Drive::Choose(w, "Combo1", "减免签报");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             OtherAdmin other(db);
             // Deletes a flow and its nodes, then stores a new flow of the same code with a P9
             // node, all in one script.
             const auto storedAnew = [&other](const char* code) {
                 const QString c = QString::fromUtf8(code);
                 other.Script("DELETE FROM 签报流程 WHERE 流程代号 = '" + c + "'; DELETE FROM 签报流程设置 WHERE 流程代号 = '" + c + "';"
                              " INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('" + c +
                              "', '新', '减免签报', '01', '2024-01-01'); INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序,"
                              " 签报类型名称) VALUES ('" + c + "', 'D1', 'P9', 1, '减免签报')");
             };
             storedAnew("SF01");
             Drive::Answer(vbYes);
             Drive::Click(w, "Command9");
             QCOMPARE(Drive::Messages().size(), 2);
             QCOMPARE(Drive::LastMessage(), QStringLiteral("该流程已不存在"));
             // The delete, aimed at the flow as read, leaves the new SF01 and its node.
             QCOMPARE(Flow(db, "SF01"), QStringLiteral("新|2024-01-01|"));
             QCOMPARE(SignOffNodes(db, "SF01"), QStringList{"P9:1"});
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"SF01 新", "SF02 乙"}));

             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF02"));
             storedAnew("SF02");
             Drive::ClearMessages();
             Drive::Answer(vbYes);
             // The end of SF02 likewise leaves the new SF02 without an end date.
             Drive::Click(w, "Command8");
             QCOMPARE(Drive::Messages().size(), 2);
             QCOMPARE(Drive::LastMessage(), QStringLiteral("该流程已不存在"));
             QCOMPARE(Flow(db, "SF02"), QStringLiteral("新|2024-01-01|"));
             QCOMPARE(SignOffNodes(db, "SF02"), QStringList{"P9:1"});
             // Both new flows are listed after the read.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"SF01 新", "SF02 新"}));
         }},
        {"签报流程设置: SF02 shown, another deletes it and stores a new SF02: → adds no node to the new flow, says the flow "
         "is gone", SignOffsWithPositions, [](const TestDb& db) {
             QWidget* w = Drive::Open(kSignOff);
             Drive::Choose(w, "Combo1", "减免签报");
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             // The new SF02 has no nodes.
             OtherAdmin(db).Script("DELETE FROM 签报流程 WHERE 流程代号 = 'SF02'; DELETE FROM 签报流程设置 WHERE 流程代号 = 'SF02';"
                                   " INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('SF02', '新', '减免签报',"
                                   " '01', '2024-01-01')");
             Drive::ClickNode(w, "TreeView1", "$D1");
             Drive::ClickItem(w, "List1", 0);
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{"该流程已不存在"});
             // → adds no node to the new SF02.
             QCOMPARE(SignOffNodes(db, "SF02"), QStringList());
         }},
        {"报销审批路径设置: steps 21 and 22 of A2 both numbered 1 (typed so): ↑ on 22 moves it first, numbered by places; ↑ "
         "again on the first says nothing and writes nothing; ↓ moves it back", ExpensePaths, [](const TestDb& db) {
             // Both steps of A2 are given number 1 before the window opens.
             OtherAdmin(db).Exec("UPDATE 报销审批路径 SET 审批环节序号 = 1 WHERE ID = 22");
             QWidget* w = Drive::Open("frm报销审批路径设置");
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 2);
             // The second listed step's position, remembered to follow it through the moves.
             const QString moved = Drive::GridColumn(w, "MSFlexGrid2", 4).value(1);
             QVERIFY(!moved.isEmpty());
             // ↑ on the second place moves it first and numbers both steps by place: 22 becomes 1
             // and 21 becomes 2.
             Drive::Click(w, "txtUp(0)");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(StoredStepNumbers(db, 2), (QStringList{"21=2", "22=1"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"1", "2"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 4).value(0), moved);
             QCOMPARE(CurrentRow(w, "MSFlexGrid2"), 1);
             // ↑ on the first place raises no box and writes nothing.
             Drive::Click(w, "txtUp(0)");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(StoredStepNumbers(db, 2), (QStringList{"21=2", "22=1"}));
             // ↓ on the first place moves it back, numbered 21 = 1 and 22 = 2.
             Drive::Click(w, "txtDown(1)");
             QCOMPARE(StoredStepNumbers(db, 2), (QStringList{"21=1", "22=2"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 4).value(1), moved);
         }},
    };
    // No path stored: a path typed into the editors is the user's, whether the screen just
    // opened or a new path was begun and cancelled (取消 finds no path to show).
    const struct {
        const char* name;
        bool addedAndCancelled;  // 新增 then 取消 before the path is typed
    } withoutPaths[] = {
        {"报销审批路径设置 without paths: a path typed, 确定 refused, 新增 asks: 取消 keeps it, 确定 empties it", false},
        {"报销审批路径设置 without paths, 新增 then 取消: a path typed, 确定 refused, 新增 asks: 取消 keeps it, 确定 empties it", true},
    };
    for (const auto& c : withoutPaths) {
        // Copies the flag so the case's lambda captures a bool by value, not the loop's reference.
        const bool addedAndCancelled = c.addedAndCancelled;
        // LoadExpenseSetting alone stores no path.
        cases << RowCase{c.name, LoadExpenseSetting, [addedAndCancelled](const TestDb& db) {
            QWidget* w = Drive::Open("frm报销审批路径设置");
            if (addedAndCancelled) {
                // 新增, then 取消 finding no path to show, raises the message and returns the caption
                // to 新增.
                Drive::Click(w, "comAdd");
                Drive::Click(w, "comAdd");
                QCOMPARE(Drive::Messages(), QStringList{"没有可以编辑的信息,请重新查询!"});
                QCOMPARE(Drive::Text(w, "comAdd"), QStringLiteral("新增"));
                Drive::ClearMessages();
            }
            const auto typePath = [w] {
                Drive::Type(w, "Text1(0)", "B1");
                Drive::Type(w, "Text1(1)", "新路径");
                Drive::Choose(w, "cobLB", "01 公司本部");
                Drive::Choose(w, "cobBX", "办公费");
                Drive::Type(w, "Text1(2)", "0");
                Drive::Type(w, "Text1(3)", "500");
            };
            typePath();
            // With no path stored, the save is refused with the same message.
            Drive::Click(w, "comSave");
            QCOMPARE(Drive::Messages(), QStringList{"没有可以编辑的信息,请重新查询!"});
            Drive::ClearMessages();
            Drive::Answer(vbCancel);
            // 新增 asks to drop the typed path. 取消 keeps every field.
            Drive::Click(w, "comAdd");
            QCOMPARE(Drive::Messages(), Asked(1));
            QCOMPARE(Drive::Text(w, "comAdd"), QStringLiteral("新增"));
            QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("B1"));
            QCOMPARE(Drive::Text(w, "Text1(3)"), QStringLiteral("500"));
            QCOMPARE(Drive::Text(w, "cobBX"), QStringLiteral("办公费"));
            Drive::Answer(vbOK);
            // 确定 drops the typing and starts a new path, with the fields empty and the caption 取消.
            Drive::Click(w, "comAdd");
            QCOMPARE(Drive::Messages(), Asked(2));
            QCOMPARE(Drive::Text(w, "comAdd"), QStringLiteral("取消"));
            QCOMPARE(Drive::Text(w, "Text1(0)"), QString());
            QCOMPARE(Drive::Text(w, "cobBX"), QString());
            // The new path typed again is saved.
            typePath();
            // The new path typed again saves with no further box.
            Drive::Click(w, "comSave");
            QCOMPARE(Drive::Messages(), Asked(2));
            QCOMPARE(JoinedRows(db, "SELECT 审批路径代号, 审批路径名称 FROM 报销审批路径设置"), QStringList{"B1|新路径"});
        }};
    }
    // The generated cases go after the hand-written ones. Each call builds its list again from its
    // tables.
    cases += AsReadCases();
    cases += PickedGoneCases();
    cases += FreshTreeCases();
    return cases;
}
