/*
 * Builds the budget screen cases as RowCase values: a name, a fixture that fills a TestDb, and a
 * body that drives the budget plan screen or the adjustment category dialog through Drive and then
 * compares what it shows, says and stores. Fixtures insert departments, positions, systems, items
 * and routes. Readers such as Route, AdjustSteps and StoredItems turn stored rows into the short
 * strings the expected lists are written in. Description structs become cases through their
 * builder functions, one case per table row. OtherAdmin writes between a window's read and its
 * save, DatabaseHeld keeps the database busy around one action, and BudgetRowCases joins
 * everything into one list.
 */
#pragma once
#include "RowCase.h"

#include "DatabaseHeld.h"
#include "OtherAdmin.h"
#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/TreeView.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <optional>

namespace BudgetCases {
// Name under which the budget plan screen is opened by Drive::Open and looked up by Screens::Show
// and Screens::Get. OpenOnTab and the systems-list openers pass it.
const QString kScreen = QStringLiteral("Frm预算计划体系设置");
// Name of the adjustment category dialog. Entries with tab -1 open it on its own. The route tab
// reaches it as a modal through Command19, and while it is open Screens::Get finds it under this
// name.
const QString kCategories = QStringLiteral("frm预算调整科目类别设置");

// The budget plan screen with the only system S selected, on tab `tab`.
inline QWidget* OpenOnTab(int tab) {
    QWidget* w = Drive::Open(kScreen);
    // Row 1 is the first system the list shows. The fixtures here insert S before T, and the cases
    // read Text2(0) as S after this click, so a case opened this way starts with S selected.
    Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
    // Sets the tab index directly instead of clicking the bar, so opening does not go through the
    // click path that PressTab exercises. Cases that want the screen's reaction to a click use
    // PressTab or ClickTab.
    Drive::Get<QTabWidget>(w, "SSTab1")->setCurrentIndex(tab);
    return w;
}
// Returns the first value the query reads, as text. A NULL column becomes an empty QString, which
// is why a blank note or date is compared with QString().
inline QString Stored(const TestDb& db, const char* sql, const QVariantList& params = {}) {
    return db.Value(QString::fromUtf8(sql), params).toString();
}

// Departments 01 > 0101 财务部 (positions 100 财务经理, 101 会计) and 0102 人事部
// (position 200 人事经理); system S with the adjustment routes TZ01 小额 (steps 0102/200
// and 0101/100) and TZ02 大额 (a note, category 管理费用类, step 0101/101).
inline void AdjustRoutes(const TestDb& db) {
    // Script order gives TZ01 its step 1 (0102/200) and step 2 (0101/100), so AdjustSteps(db,
    // "TZ01") reads {"1 0102 200", "2 0101 100"}. TZ01 has no note and no end date, so Route
    // prints it as "小额 1000 0 全部科目" followed by two trailing spaces. 管理费用类 is stored as a
    // category, the one TZ02 names.
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('01', '总公司');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0101', '财务部');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0102', '人事部');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0101', '01', '2015-01-01');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0102', '01', '2015-01-01');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('100', '财务经理', '0101');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('101', '会计', '0101');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('200', '人事经理', '0102');\n"
        "INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('S', '甲体系');\n"
        "INSERT INTO 预算调整科目类别 (科目类别) VALUES ('管理费用类');\n"
        "INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 体系编号, 上限, 下限, 科目类别, 设置日期)"
        " VALUES ('TZ01', '小额', 'S', 1000, 0, '全部科目', '2024-01-05');\n"
        "INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 体系编号, 上限, 下限, 科目类别, 设置日期, 说明)"
        " VALUES ('TZ02', '大额', 'S', 50000, 1000, '管理费用类', '2024-01-05', '大额说明');\n"
        "INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('TZ01', 1, '0102', '200');\n"
        "INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('TZ01', 2, '0101', '100');\n"
        "INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('TZ02', 1, '0101', '101');\n"));
}
// A stored route: "name upper lower category note end".
inline QString Route(const TestDb& db, const char* code) {
    // Reads the route by its code, bound as a parameter. QList::value(0) yields an empty
    // QSqlRecord when no row matches, so a missing route gives empty texts and 0 for both limits.
    const QSqlRecord r = db.Rows("SELECT 审批路径名称, 上限, 下限, 科目类别, 说明, 终止日期 FROM 预算调整审批路径设置"
                                 " WHERE 审批路径编号 = ?", {QString::fromUtf8(code)}).value(0);
    return QStringList{r.value(0).toString(), QString::number(r.value(1).toDouble()),
                       QString::number(r.value(2).toDouble()), r.value(3).toString(), r.value(4).toString(),
                       r.value(5).toString().left(10)}.join(' ');
}
// The stored steps of a route by number: "number dept post".
inline QStringList AdjustSteps(const TestDb& db, const char* route) {
    // Ordered by step number and then ID, so two rows sharing a number list in insertion order. A
    // route without steps gives an empty list, which the delete cases compare with QStringList().
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 审批序号, 部门编号, 岗位编号 FROM 预算调整审批路径 WHERE 审批路径编号 = ?"
                                       " ORDER BY 审批序号, ID", {QString::fromUtf8(route)}))
        out << QStringLiteral("%1 %2 %3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
    return out;
}

// System S with the items 1001 甲, 1002 乙, 1003 丙, 1004 丁 and 5001 合计 in this order;
// 合计 = R4E + R1E (丁 and 甲).
inline void Items(const TestDb& db) {
    // Only one system exists when this runs, so each INSERT … SELECT FROM 预算体系索引 below adds one
    // row, for S. With T already stored it would add one row per system, which is why ItemsAndT
    // stores T afterwards.
    db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('S', '甲体系')");
    const char* const items[][2] = {{"1001", "甲"}, {"1002", "乙"}, {"1003", "丙"}, {"1004", "丁"}, {"5001", "合计"}};
    // i runs from 0 to 4. 序 is i + 1, and the formula flag is 1 only for i == 4, the 5001 合计 row.
    // For example, 1003 丙 gets 序 3 and flag 0.
    for (int i = 0; i < 5; ++i) {
        const QString code = QString::fromUtf8(items[i][0]), name = QString::fromUtf8(items[i][1]);
        db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES (?, ?)", {code, name});
        db.Exec("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式) SELECT ID, ?, ?, ?, ? FROM 预算体系索引",
                {i + 1, code, name, i == 4 ? 1 : 0});
    }
    // The formula names rows by position: R4E is 丁 at 序 4 and R1E is 甲 at 序 1. The delete case
    // later expects it to become R3E+R1E once 1003 leaves row 3 and 丁 moves up.
    db.Exec("INSERT INTO 公式表 (体系明细ID, 公式) SELECT ID, 'R4E+R1E' FROM 预算体系明细表 WHERE 明细科目代号 = '5001'");
    // A subject of no item yet, for a new item.
    db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('6401', '成本')");
}
// The stored active items in their order.
inline QStringList StoredItems(const TestDb& db) {
    // Ended items (终止日期 set) are left out, which is how the 终止 cases see a row leave the list.
    // Ties on 序 fall back to ID, so an item stored at an existing place lists after the older one.
    QStringList codes;
    for (const QSqlRecord& r : db.Rows("SELECT 明细科目代号 FROM 预算体系明细表 WHERE 终止日期 IS NULL ORDER BY 序, ID"))
        codes << r.value(0).toString();
    return codes;
}
// Reads the formula of the 5001 item through 体系明细ID, so it follows the item even when its 序
// changes.
inline QString TotalFormula(const TestDb& db) {
    return Stored(db, "SELECT F.公式 FROM 公式表 F JOIN 预算体系明细表 D ON F.体系明细ID = D.ID WHERE D.明细科目代号 = '5001'");
}

// Departments D1 财务部 (P1 财务经理, P2 会计) and D2 办公室 (P3 主任); system S whose
// plan route runs through P1, P3 and P2 as steps 1, 2 and 3.
inline void PlanRoute(const TestDb& db) {
    // As in Items, the INSERT … SELECT FROM 预算体系索引 rows rely on S being the only system. They give
    // steps 1 D1 P1, 2 D2 P3 and 3 D1 P2, and PlanRouteAndT adds T only afterwards.
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D1', '财务部');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D2', '办公室');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P1', '财务经理', 'D1');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P2', '会计', 'D1');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P3', '主任', 'D2');\n"
        "INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('S', '甲体系');\n"
        "INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号) SELECT ID, 1, 'D1', 'P1' FROM 预算体系索引;\n"
        "INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号) SELECT ID, 2, 'D2', 'P3' FROM 预算体系索引;\n"
        "INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号) SELECT ID, 3, 'D1', 'P2' FROM 预算体系索引;\n"));
}
// The stored plan route by number: "number dept post".
inline QStringList PlanSteps(const TestDb& db) {
    // Reads the steps of every system, with no filter on 体系ID. The cases keep every step under S,
    // so the list is S's route, e.g. {"1 D1 P1", "2 D2 P3", "3 D1 P2"} right after PlanRoute.
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 环节序号, 部门编号, 岗位编号 FROM 预算审核路径设置 ORDER BY 环节序号, ID"))
        out << QStringLiteral("%1 %2 %3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
    return out;
}

// Systems S 甲体系 and T 乙体系 of the category 01 公司本部.
inline void Systems(const TestDb& db) {
    // Both systems belong to category 01 公司本部. Picking 公司本部 in Combo1 on S therefore picks the
    // value already there, which one TypedBack entry relies on to leave S as read.
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '公司本部');\n"
        "INSERT INTO 预算体系索引 (体系编号, 体系名称, 部门类别代号, 预算类型) VALUES ('S', '甲体系', '01', '预算主表');\n"
        "INSERT INTO 预算体系索引 (体系编号, 体系名称, 部门类别代号, 预算类型) VALUES ('T', '乙体系', '01', '预算主表');\n"));
}

// Every row a query reads, each as its values joined by "|": what a case compares before
// and after a save to see that no stored row was written.
inline QStringList AllRows(const TestDb& db, const char* sql) { return JoinedRows(db, QString::fromUtf8(sql)); }
// The items' stored rows but for their order (序), which an insertion renumbers.
inline QStringList ItemRows(const TestDb& db) {
    // Ordered by ID, so rows a save adds come after the fixture's five. Cases compare
    // ItemRows(db).mid(0, 5) with a snapshot to show that every column of the old rows except 序
    // stayed as it was.
    return AllRows(db, "SELECT ID, 体系ID, 明细科目代号, 科目名称, 是否有公式, 数据来源, 对应数据代号, 对应数据名称,"
                       " 月度预算输入方式, 起始日期, 终止日期, 备注, CzyDH, updatedate FROM 预算体系明细表 ORDER BY ID");
}
// The grid's current row as the FlexGrid reports it. Row 1 is the first record in these lists,
// e.g. S in MSFlexGrid1 or step 1 in MSFlexGrid4.
inline int CurrentRow(const QWidget* w, const char* grid) { return Drive::Get<FlexGrid>(w, grid)->Row(); }

// The adjustment categories 管理费用类 (note 办公) and 人工成本类.
inline void Categories(const TestDb& db) {
    // 管理费用类 is inserted first, so it is row 1 in the dialog's list and 人工成本类 is row 2. The ↓ and ↑
    // cases move between these two rows.
    db.Script(QStringLiteral(
        "INSERT INTO 预算调整科目类别 (科目类别, 说明) VALUES ('管理费用类', '办公');\n"
        "INSERT INTO 预算调整科目类别 (科目类别) VALUES ('人工成本类');\n"));
}

// A second system T 乙体系 after S, with nothing of its own: showing it replaces every tab.
inline void SystemT(const TestDb& db) { db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('T', '乙体系')"); }
// Items runs before SystemT because Items' INSERT … SELECT rows read every system. If T already
// existed, each item would be stored once for S and once for T.
inline void ItemsAndT(const TestDb& db) {
    Items(db);
    SystemT(db);
}
// PlanRoute's steps are also INSERT … SELECT from 预算体系索引, so T is added after them to keep the
// three steps under S alone.
inline void PlanRouteAndT(const TestDb& db) {
    PlanRoute(db);
    SystemT(db);
}
// AdjustRoutes names S by its code, so the order here only makes T stored after S, matching the
// cases that click row 2 for T.
inline void AdjustRoutesAndT(const TestDb& db) {
    AdjustRoutes(db);
    SystemT(db);
}

// A click on a tab of the budget plan screen, whatever the screen then makes of it (a
// tab whose lists cannot be read stays where it was).
inline void PressTab(QWidget* w, int tab) {
    // Clicks the centre of the tab's rectangle on the bar with QTest, so the screen handles it as
    // a user click and may refuse it. Nothing is asserted, because a refused tab stays where it
    // was.
    QTabBar* bar = Drive::Get<QTabWidget>(w, "SSTab1")->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
}
// A click on a tab of the budget plan screen, which shows it.
inline void ClickTab(QWidget* w, int tab) {
    PressTab(w, tab);
    // Asserts the click took effect. Use PressTab where the tab is expected to stay put, e.g.
    // under a hold or with an unreadable table.
    QCOMPARE(Drive::Get<QTabWidget>(w, "SSTab1")->currentIndex(), tab);
}
// The index shown in SSTab1, e.g. 1 once the items tab is open.
inline int CurrentTab(const QWidget* w) { return Drive::Get<QTabWidget>(w, "SSTab1")->currentIndex(); }
// The systems tab shown, ↓ and ↑ pressed in the systems list (which would show T and
// S again, each replacing every tab), then the given tab shown again.
inline void DownUpInTheSystems(QWidget* w, int back) {
    // Back on tab 0 first, since the keys go to the systems list MSFlexGrid1 pressed there.
    ClickTab(w, 0);
    GridKey(w, "MSFlexGrid1", Qt::Key_Down);
    GridKey(w, "MSFlexGrid1", Qt::Key_Up);
    // Row 1 and S in Text2(0) again mean the two keys ended where they began. Whatever the case
    // then checks on the tab it returns to has come through a move to T and back.
    QCOMPARE(CurrentRow(w, "MSFlexGrid1"), 1);
    QCOMPARE(Drive::Text(w, "Text2(0)"), QStringLiteral("S"));
    ClickTab(w, back);
}

// 新增 with nothing typed holds no key: the key in the list shows the next record, as a
// click on it would, and ends add mode.
struct UntypedAdd {
    // Case name as it appears in the run.
    const char* name;
    // Fills the database before the body runs, e.g. Systems or AdjustRoutes.
    std::function<void(const TestDb&)> fixture;
    int tab;  // of the budget plan screen; -1: the category dialog
    // Grid clicked at the given row, column 1, before 新增.
    const char* list;
    int row;  // clicked before 新增
    // Object name of the 新增 button. Its caption is read before and after, the only sign of add
    // mode the case uses.
    const char* add;
    // Grid that receives ↓. It need not be list: one entry clicks a step in MSFlexGrid5 and
    // presses ↓ in the routes list MSFlexGrid6.
    const char* keyList;
    // Box read after ↓ to see which record is shown.
    const char* box;
    const char* shown;  // in box after the key
};
// Captures the struct by value, so the lambda keeps its own copy of the pointers and the fixture
// after the description list is gone. For example, the systems entry clicks S on tab 0, presses
// Command1 and sees its caption change. It then presses ↓ in MSFlexGrid1 and expects Text1(0) to
// read T and Command1's caption to be back.
inline RowCase UntypedAddCase(const UntypedAdd& c) {
    return {c.name, c.fixture, [c](const TestDb&) {
                // A negative tab opens the category dialog alone. Any other value opens the plan
                // screen with S selected on that tab.
                QWidget* w = c.tab < 0 ? Drive::Open(kCategories) : OpenOnTab(c.tab);
                Drive::ClickCell(w, c.list, c.row, 1);
                // The caption before 新增. Add mode shows as a different caption, and its end as
                // this caption again.
                const QString normal = Drive::Text(w, c.add);
                Drive::Click(w, c.add);
                QVERIFY(Drive::Text(w, c.add) != normal);
                // The key goes to keyList, not to list. With nothing typed, ↓ shows the next
                // record even from add mode.
                GridKey(w, c.keyList, Qt::Key_Down);
                QCOMPARE(Drive::Text(w, c.box), QString::fromUtf8(c.shown));
                QCOMPARE(Drive::Text(w, c.add), normal);
                // No box at all, and in particular no drop question: nothing was typed, so add
                // mode held nothing to lose.
                QVERIFY(Drive::Messages().isEmpty());
            }};
}

// A box typed and typed back, or an entry picked that the box already showed: the record
// shows what it showed, so the key in the list shows the next record and nothing asks.
struct TypedBack {
    // Case name as it appears in the run.
    const char* name;
    std::function<void(const TestDb&)> fixture;
    int tab;  // of the budget plan screen; -1: the category dialog
    const char* list;
    int row;  // clicked first; the key ↓ is pressed there after the change
    // Edits applied after the click. They must end with every box as the record was read, e.g.
    // typing 甲体系改 and then 甲体系 into Text1(1).
    std::function<void(QWidget*)> change;
    // Box read after ↓ to see which record is shown.
    const char* box;
    const char* shown;  // in box after the key
};
// Clicks the record, runs the change and presses ↓ in the same list. If the screen took the record
// for edited, the key would be held or a drop question asked, so the case checks both the box and
// an empty message list.
inline RowCase TypedBackCase(const TypedBack& c) {
    return {c.name, c.fixture, [c](const TestDb&) {
                QWidget* w = c.tab < 0 ? Drive::Open(kCategories) : OpenOnTab(c.tab);
                Drive::ClickCell(w, c.list, c.row, 1);
                c.change(w);
                GridKey(w, c.list, Qt::Key_Down);
                QCOMPARE(Drive::Text(w, c.box), QString::fromUtf8(c.shown));
                QVERIFY(Drive::Messages().isEmpty());
            }};
}

// Something typed on a tab of system S, then a click on system T of the list: the
// question comes; 取消 keeps the typing and S, 确定 shows T on every tab.
struct OtherSystemClicked {
    // Case name as it appears in the run.
    const char* name;
    std::function<void(const TestDb&)> fixture;
    // Tab the typing is done on. On tab 0 no switch is needed before T is clicked.
    int tab;
    const char* list;  // the record clicked on that tab before typing, if any
    int row;
    // Box typed into. After 取消 it must still hold typed.
    const char* box;
    const char* typed;
    const char* shownForT;  // what the box shows for T; null: T's tab keeps the box as a new record
};
// Snapshots the systems, items and adjustment routes before anything is typed. The end of the case
// can then show that neither answer to the question wrote a row.
inline RowCase OtherSystemClickedCase(const OtherSystemClicked& c) {
    return {c.name, c.fixture, [c](const TestDb& db) {
                const QStringList before = AllRows(db, "SELECT * FROM 预算体系索引 ORDER BY ID") +
                                           ItemRows(db) + AllRows(db, "SELECT * FROM 预算调整审批路径设置 ORDER BY ID");
                QWidget* w = OpenOnTab(c.tab);
                if (c.list) Drive::ClickCell(w, c.list, c.row, 1);
                Drive::Type(w, c.box, c.typed);
                // The systems list is on tab 0, so a case that typed elsewhere goes back there
                // first. The typing stays in its box on the other tab, and the question still
                // comes.
                if (c.tab != 0) ClickTab(w, 0);
                // The reply is set before the click that raises the question.
                Drive::Answer(vbCancel);
                // Row 2, column 2 is T in the systems list.
                Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
                // Exactly one box, the drop question, with no error and no second question.
                QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
                // 取消 leaves the list on row 1 and both system code boxes on S, with the typing
                // still in its box.
                QCOMPARE(CurrentRow(w, "MSFlexGrid1"), 1);
                QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("S"));
                QCOMPARE(Drive::Text(w, "Text2(0)"), QStringLiteral("S"));
                QCOMPARE(Drive::Text(w, c.box), QString::fromUtf8(c.typed));
                Drive::ClearMessages();
                // The second try is answered 确定. The typing is dropped and T is shown, again after
                // exactly one question because the messages were cleared.
                Drive::Answer(vbOK);
                Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
                QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
                QCOMPARE(CurrentRow(w, "MSFlexGrid1"), 2);
                QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("T"));
                QCOMPARE(Drive::Text(w, "Text2(0)"), QStringLiteral("T"));
                // Entries differ on the box for T: 乙体系 for the name, "" for an items note because
                // T has no items, and null for the route, whose box T's tab keeps as a new record
                // and which is not checked.
                if (c.shownForT) QCOMPARE(Drive::Text(w, c.box), QString::fromUtf8(c.shownForT));
                // Nothing typed now: back to S without a question.
                Drive::ClearMessages();
                // Back to row 1 with nothing typed, so no question is expected.
                Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
                QVERIFY(Drive::Messages().isEmpty());
                QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("S"));
                // All three tables read as in the snapshot: neither 取消 nor 确定 wrote, and the trip
                // to T and back stored nothing.
                QCOMPARE(AllRows(db, "SELECT * FROM 预算体系索引 ORDER BY ID") + ItemRows(db) +
                             AllRows(db, "SELECT * FROM 预算调整审批路径设置 ORDER BY ID"),
                         before);
            }};
}

// What the budget screens show: every list (its rows and its current row), box, tick,
// button caption and enabled state, the tab, the tree's current node.
inline QStringList ScreenState(const QWidget* w) {
    // Walks every descendant widget of the window, at any depth, and turns each known kind into
    // one "name=value" line.
    QStringList state;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        const QString name = c->objectName();
        // Skips unnamed widgets and names starting with qt_, so Qt's own internal children do not
        // enter the state.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
        QString value;
        // FlexGrid comes first. Its value is every cell of every row, row 0 included, with cells
        // joined by | and rows by /. It is prefixed by the current row and EditedRow, in the form
        // "row R shown E: a|b/c|d".
        if (auto* g = qobject_cast<FlexGrid*>(c)) {
            QStringList rows;
            for (int r = 0; r < g->Rows(); ++r) {
                QStringList cells;
                for (int col = 0; col < g->Cols(); ++col) cells << g->TextMatrix(r, col);
                rows << cells.join(QLatin1Char('|'));
            }
            value = QStringLiteral("row %1 shown %2: ").arg(g->Row()).arg(g->EditedRow()) + rows.join(QLatin1Char('/'));
        } else if (auto* t = qobject_cast<TreeView*>(c)) {
            // A tree gives the key of its current item, plus " open" while visible, so a tree
            // shown or hidden by an action counts as a change.
            value = TreeView::Key(t->currentItem()) + (t->isVisible() ? QStringLiteral(" open") : QString());
        } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
            QStringList items;
            for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
            // A combo gives its current text followed by every item, as "current of a/b/c", so
            // both a new pick and a reread list show up.
            value = combo->currentText() + QStringLiteral(" of ") + items.join(QLatin1Char('/'));
        } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            value = b->text() + (b->isChecked() ? QStringLiteral(" ticked") : QString()) +
                    (b->isEnabled() ? QString() : QStringLiteral(" greyed"));
        } else if (auto* e = qobject_cast<QLineEdit*>(c)) {
            // A line edit gives its text, plus " locked" when read-only.
            value = e->text() + (e->isReadOnly() ? QStringLiteral(" locked") : QString());
        } else if (auto* tabs = qobject_cast<QTabWidget*>(c)) {
            // A tab widget gives only the index shown; its pages come through their own children.
            value = QString::number(tabs->currentIndex());
        } else {
            // Any other kind, such as labels, frames and pages, adds nothing.
            continue;
        }
        state << name + QLatin1Char('=') + value;
    }
    // By name: a tab shown raises its page above the others, which changes the order of
    // the children and nothing the user sees.
    state.sort();
    return state;
}

// Another program holds the database while the user acts (as on SQL Server a lock
// time-out or a deadlock would): the action changes nothing on the screen (but for what
// the user typed to start it) and says so in one box; once the database is free, the
// next save or delete acts on the record shown.
struct Held {
    const char* name;
    std::function<void(const TestDb&)> fixture;
    std::function<QWidget*()> open;  // the screen with a record shown
    std::function<void(QWidget*)> act;
    QStringList typed;  // the boxes the action types into
    int questions;      // the boxes the action asks, besides the error
    // Runs after the hold on the same window, showing that the next action now does what the held
    // one could not.
    std::function<void(QWidget*, const TestDb&)> then;
};
// For example, confirmed("Command34") with questions 1 asks, gets 是 and meets the hold on its
// write. That gives two boxes, the question and then the error, and deleteStep1 then deletes step
// 1.
inline RowCase HeldCase(const Held& c) {
    return {c.name, c.fixture, [c](const TestDb& db) {
                QWidget* w = c.open();
                // Cleared so that only boxes raised by c.act are counted.
                Drive::ClearMessages();
                // State before the action, taken after opening so that only the action's effect is
                // compared.
                QStringList before = ScreenState(w);
                {
                    // Only c.act runs inside this block. The checks and c.then come after held has
                    // left scope.
                    DatabaseHeld held(db);
                    c.act(w);
                }
                const QStringList messages = Drive::Messages();
                // The expected count is the questions plus the one error box. On failure the
                // message shows every box, joined by " | ".
                QVERIFY2(messages.size() == c.questions + 1, qPrintable(messages.join(QStringLiteral(" | "))));
                // The last box carries the database's lock error text, "database is locked".
                QVERIFY2(messages.last().contains(QStringLiteral("database is locked")), qPrintable(messages.last()));
                QStringList after = ScreenState(w);
                for (const QString& box : c.typed) {
                    // Matches the state lines of one typed box by its "name=" prefix. Those lines
                    // are dropped from both states, since the typing itself differs and is not the
                    // action's effect, e.g. Text9 after typing 4 and Enter.
                    const auto typed = [&box](const QString& s) { return s.startsWith(box + QLatin1Char('=')); };
                    before.removeIf(typed);
                    after.removeIf(typed);
                }
                // Everything else is as before the action: lists, current rows, captions, ticks
                // and the tab.
                QCOMPARE(after, before);
                // Cleared so that c.then checks its own boxes from empty.
                Drive::ClearMessages();
                c.then(w, db);
            }};
}

// Everything the budget screens read when they open: the categories 01 公司本部 (both
// systems S and T), the data line SJ01 报销费用支出, the adjustment categories, the route
// TZ01 of S.
inline void Opening(const TestDb& db) {
    // TZ01 here names 管理费用类 and has no steps. The category cases read that category back through
    // Combo15 on tab 4.
    Systems(db);
    Categories(db);
    db.Script(QStringLiteral(
        "INSERT INTO 数据提供 (提供数据编号, 提供数据名称) VALUES ('SJ01', '报销费用支出');\n"
        "INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 体系编号, 上限, 下限, 科目类别, 设置日期)"
        " VALUES ('TZ01', '小额', 'S', 1000, 0, '管理费用类', '2024-01-05');\n"));
}

// Compared with startsWith, so the box may add more text after it.
const QString kBusy = QStringLiteral("数据库正被其他用户或程序使用，本次操作没有执行。请稍后再试。");

// A window opened while another program holds the database stays closed and says why in
// one box; once the database is free it opens whole: as it opens when nothing holds it.
inline RowCase OpenedWhileHeldCase(const char* name, const QString& screen) {
    // The fixture is always Opening, so both screens find the rows they read on opening.
    return {name, Opening, [screen](const TestDb& db) {
                // The whole state of an open with nothing held. This is the reference the reopen
                // must match.
                const QStringList whole = ScreenState(Drive::Open(screen));
                // Closed so that the held open starts with no window at all.
                Drive::CloseAll();
                Drive::ClearMessages();
                {
                    DatabaseHeld held(db);
                    // Show returns false, and no window is left behind under the hold.
                    QVERIFY(!Screens::Show(screen));
                    QVERIFY(!Screens::Get(screen));
                }
                // Exactly one box, and it starts with kBusy.
                QCOMPARE(Drive::Messages().size(), 1);
                QVERIFY2(Drive::Messages().first().startsWith(kBusy), qPrintable(Drive::Messages().first()));
                Drive::ClearMessages();
                // After the hold the screen opens exactly as it did the first time, with no box.
                QCOMPARE(ScreenState(Drive::Open(screen)), whole);
                QVERIFY(Drive::Messages().isEmpty());
            }};
}
// A delete or a tick of the record shown after another console changed it meanwhile: its
// row changed, deleted, or deleted and stored again as a new row, or a child added under
// it. It acts only on the record as the window read it: nothing is written but what it
// read, one box says what happened, and the window shows what is stored now.
struct AsRead {
    const char* name;
    std::function<void(const TestDb&)> fixture;
    std::function<QWidget*()> open;  // the screen with the record shown
    const char* other;               // another administrator's statements, meanwhile
    const char* button;              // pressed; a question it asks answered 是
    QStringList said;                // every box, in order
    // Checks stored rows and the window after the boxes. Several entries click the button again
    // there to show it then acts on the record it now shows.
    std::function<void(QWidget*, const TestDb&)> check;
};
// The window opens and reads first, then OtherAdmin runs the statements, so the window holds the
// record as it was before them.
inline RowCase AsReadCase(const AsRead& c) {
    return {c.name, c.fixture, [c](const TestDb& db) {
                QWidget* w = c.open();
                OtherAdmin(db).Script(QString::fromUtf8(c.other));
                Drive::ClearMessages();
                // 是 is set ahead for the confirmation a delete asks. Entries whose button asks
                // nothing have no question in said.
                Drive::Answer(vbYes);
                Drive::Click(w, QString::fromUtf8(c.button));
                // said is the whole list in order, e.g. {askTZ01, refused} for a route delete: the
                // question, then the refusal.
                QCOMPARE(Drive::Messages(), c.said);
                c.check(w, db);
            }};
}

// A step of an adjustment route saved under a department another ended or deleted
// between the pick and the save: nothing written, said, the step kept as typed, the tree
// read again.
struct DepartmentGoneAtSave {
    const char* name;
    bool newStep;      // a new step of TZ01, else its step 1 (人事部 / 人事经理) re-pointed
    const char* dept;  // picked in the tree
    const char* post;  // then picked in the position box
    const char* other; // another's change after the picks ("": none)
    QStringList steps; // TZ01's steps stored afterwards
};
// Runs on tab 4 with AdjustRoutes. With newStep set, Command25(0) starts a new step of TZ01;
// otherwise step 1, the one shown, is re-pointed.
inline RowCase DepartmentGoneAtSaveCase(const DepartmentGoneAtSave& c) {
    return {c.name, AdjustRoutes, [c](const TestDb& db) {
                QWidget* w = OpenOnTab(4);
                if (c.newStep) Drive::Click(w, "Command25(0)");
                // Command22 comes before the node click, as in the other tree picks here. The tree
                // is found visible afterwards.
                Drive::Click(w, "Command22");
                // Tree keys are "$" followed by the department code, e.g. "$0102" for 人事部.
                Drive::ClickNode(w, "TreeView1", QStringLiteral("$") + QString::fromUtf8(c.dept));
                Drive::Choose(w, "Combo16", QString::fromUtf8(c.post));
                // other is tested by its first character. An empty string marks the live entries,
                // which skip OtherAdmin.
                if (*c.other) OtherAdmin(db).Exec(QString::fromUtf8(c.other));
                Drive::ClearMessages();
                Drive::Click(w, "Command25(1)");
                // TZ01's steps are compared in every entry. They are unchanged when the department
                // went, and include the new or re-pointed step when it was live.
                QCOMPARE(AdjustSteps(db, "TZ01"), c.steps);
                // Live entries save without a box, and there is nothing more to check.
                if (!*c.other) {
                    QVERIFY(Drive::Messages().isEmpty());
                    return;
                }
                QCOMPARE(Drive::Messages(), QStringList{QStringLiteral("所选审批部门已不存在或已终止，请重新选择审批部门")});
                // The step is still held as typed after the refusal.
                QVERIFY(Drive::Typed(w));
                // Text8(1) shows code and name, e.g. "0102 人事部". The codes here are four
                // characters long, so left(4) is the department picked.
                QCOMPARE(Drive::Text(w, "Text8(1)").left(4), QString::fromUtf8(c.dept));
                // The tree, still open, shows the departments as stored now.
                auto* tree = Drive::Get<TreeView>(w, "TreeView1");
                QVERIFY(tree->isVisible());
                // The tree was read again: the gone department's node is missing while root 01
                // remains. For the ended entries this means ended departments are not offered.
                QVERIFY(!tree->Exists(QStringLiteral("$") + QString::fromUtf8(c.dept)));
                QVERIFY(tree->Exists(QStringLiteral("$01")));
            }};
}

// Collects the AsRead cases, the DepartmentGoneAtSave cases and two start-date cases into one
// list.
inline QList<RowCase> AsReadCases() {
    // The refusal that every changed-meanwhile delete expects.
    const QString refused = QStringLiteral("该记录已被其他用户修改，本次删除没有执行。");
    // Makes an opener for a tab, optionally clicking a row in column 1 of a list. The values are
    // captured by copy, so the opener outlives this call.
    const auto onTab = [](int tab, const char* list = nullptr, int row = 0) {
        return [tab, list, row] {
            QWidget* w = OpenOnTab(tab);
            if (list) Drive::ClickCell(w, list, row, 1);
            return w;
        };
    };
    // Opens the category dialog on 管理费用类, row 1.
    const auto category = [] {
        QWidget* w = Drive::Open(kCategories);
        Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
        return w;
    };
    // The confirmation each delete asks first. said lists it before the refusal or the gone
    // message.
    const QString askTZ01 = QStringLiteral("确认要删除TZ01号审批路径设置？"), askStep1 = QStringLiteral("确认要删除第1审批环节?"),
                  askCategory = QStringLiteral("确认删除“管理费用类”科目类别?"), askPlanStep = QStringLiteral("是否要删除 1 财务部的设置？");
    QList<RowCase> cases;
    for (const AsRead& c : QList<AsRead>{
             // ---- budget systems ----
             {"预算体系: 删除体系 of S another renamed meanwhile: refused, the list read again and S shown as stored; then "
              "deleted as read",
              Systems,
              [] {
                  // Opens on the first system, S, without OpenOnTab's tab switch.
                  QWidget* w = Drive::Open(kScreen);
                  Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
                  return w;
              },
              "UPDATE 预算体系索引 SET 体系名称 = '甲改' WHERE 体系编号 = 'S'", "Command5", {refused},
              [](QWidget* w, const TestDb& db) {
                  // The other's rename stands and T is untouched: the refused delete wrote
                  // nothing.
                  QCOMPARE(AllRows(db, "SELECT 体系编号, 体系名称 FROM 预算体系索引 ORDER BY ID"), (QStringList{"S|甲改", "T|乙体系"}));
                  // The list was read again and shows the new name.
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"甲改", "乙体系"}));
                  QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("甲改"));
                  Drive::ClearMessages();
                  // A second 删除体系 now acts on S as read after the refusal, and asks nothing.
                  Drive::Click(w, "Command5");
                  QVERIFY(Drive::Messages().isEmpty());
                  QCOMPARE(AllRows(db, "SELECT 体系编号 FROM 预算体系索引"), QStringList{"T"});
              }},
             // ---- detail items ----
             {"预算明细科目: 删除项目 of 1002 another gave a note meanwhile: refused, 1002 shown as stored; then deleted as read",
              Items, onTab(1, "MSFlexGrid2", 2), "UPDATE 预算体系明细表 SET 备注 = '他注' WHERE 明细科目代号 = '1002'", "Command8",
              {refused},
              [](QWidget* w, const TestDb& db) {
                  QCOMPARE(StoredItems(db), (QStringList{"1001", "1002", "1003", "1004", "5001"}));
                  // 1002's note, as the other stored it, is shown after the refusal.
                  QCOMPARE(Drive::Text(w, "Text3(1)"), QStringLiteral("他注"));
                  Drive::ClearMessages();
                  Drive::Click(w, "Command8");
                  QVERIFY(Drive::Messages().isEmpty());
                  // The second click deletes 1002 alone.
                  QCOMPARE(StoredItems(db), (QStringList{"1001", "1003", "1004", "5001"}));
              }},
             {"预算明细科目: 终止项目 of 1002 another renamed meanwhile: refused, nothing ended", Items, onTab(1, "MSFlexGrid2", 2),
              "UPDATE 预算体系明细表 SET 科目名称 = '乙改' WHERE 明细科目代号 = '1002'", "Command9", {ChangedMeanwhileText()},
              [](QWidget*, const TestDb& db) {
                  QCOMPARE(StoredItems(db), (QStringList{"1001", "1002", "1003", "1004", "5001"}));
                  // No item got an end date.
                  QCOMPARE(db.Count("预算体系明细表", "终止日期 IS NOT NULL"), 0);
              }},
             {"预算明细科目: 删除项目 of 1002 another deleted and stored anew: said gone, the new 1002 kept", Items,
              onTab(1, "MSFlexGrid2", 2),
              "DELETE FROM 预算体系明细表 WHERE 明细科目代号 = '1002'; INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称)"
              " SELECT ID, 2, '1002', '乙' FROM 预算体系索引",
              "Command8", {QStringLiteral("该预算项目已不存在，请重新选择预算体系！")},
              [](QWidget*, const TestDb& db) {
                  // The new 1002, stored at 序 2 like the old one, is kept, so the list reads as
                  // before.
                  QCOMPARE(StoredItems(db), (QStringList{"1001", "1002", "1003", "1004", "5001"}));
              }},
             // ---- adjustment routes ----
             {"预算调整审批路径: 删除 of TZ01 another gave a note meanwhile: refused, the routes read again; then deleted as read",
              AdjustRoutes, onTab(4), "UPDATE 预算调整审批路径设置 SET 说明 = '他改' WHERE 审批路径编号 = 'TZ01'", "Command20(3)",
              {askTZ01, refused},
              [](QWidget* w, const TestDb& db) {
                  // The note 他改 stands. The end date is empty, hence the trailing space.
                  QCOMPARE(Route(db, "TZ01"), QStringLiteral("小额 1000 0 全部科目 他改 "));
                  QCOMPARE(AdjustSteps(db, "TZ01"), (QStringList{"1 0102 200", "2 0101 100"}));
                  // Column 8 of the routes list holds the notes, read again: 他改 for TZ01 and 大额说明
                  // for TZ02.
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid6", 8), (QStringList{"他改", "大额说明"}));
                  QCOMPARE(Drive::Text(w, "Text7(4)"), QStringLiteral("他改"));
                  Drive::Answer(vbYes);
                  // The second delete, with 是 set again, removes TZ01, and AdjustSteps shows its
                  // steps went with it.
                  Drive::Click(w, "Command20(3)");
                  QCOMPARE(db.Count("预算调整审批路径设置", "审批路径编号 = 'TZ01'"), 0);
                  QCOMPARE(AdjustSteps(db, "TZ01"), QStringList());
              }},
             {"预算调整审批路径: 删除 of TZ01 another gave a step meanwhile: refused, the other's step kept and listed",
              AdjustRoutes, onTab(4),
              "INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('TZ01', 3, '0102', '200')", "Command20(3)",
              {askTZ01, refused},
              [](QWidget* w, const TestDb& db) {
                  // The other's step 3 is kept, and both routes remain.
                  QCOMPARE(AdjustSteps(db, "TZ01"), (QStringList{"1 0102 200", "2 0101 100", "3 0102 200"}));
                  QCOMPARE(db.Count("预算调整审批路径设置"), 2);
                  // Column 4 is the position code, and the steps list now shows the other's third
                  // step.
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid5", 4), (QStringList{"200", "100", "200"}));
              }},
             {"预算调整审批路径: 删除 of TZ01 another changed a step of meanwhile: refused", AdjustRoutes, onTab(4),
              "UPDATE 预算调整审批路径 SET 岗位编号 = '101' WHERE 审批路径编号 = 'TZ01' AND 审批序号 = 2", "Command20(3)",
              {askTZ01, refused},
              [](QWidget* w, const TestDb& db) {
                  // Step 2 keeps the other's position 101, and the list shows it.
                  QCOMPARE(AdjustSteps(db, "TZ01"), (QStringList{"1 0102 200", "2 0101 101"}));
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid5", 4), (QStringList{"200", "101"}));
              }},
             {"预算调整审批路径: 删除 of TZ01 another deleted meanwhile: said gone, the routes read again", AdjustRoutes, onTab(4),
              "DELETE FROM 预算调整审批路径设置 WHERE 审批路径编号 = 'TZ01'", "Command20(3)",
              {askTZ01, QStringLiteral("TZ01号审批路径设置已经不存在")},
              [](QWidget* w, const TestDb& db) {
                  // The routes were read again: only TZ02 is left, and it is shown.
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid6", 1), QStringList{"TZ02"});
                  QCOMPARE(Drive::Text(w, "Text7(0)"), QStringLiteral("TZ02"));
                  // The other deleted only the route row, so TZ01's steps are still stored, and
                  // the failed delete did not touch them.
                  QCOMPARE(AdjustSteps(db, "TZ01"), (QStringList{"1 0102 200", "2 0101 100"}));
              }},
             {"预算调整审批路径: 删除 of TZ01 another deleted and stored anew: the new TZ01 stays and is shown", AdjustRoutes, onTab(4),
              "DELETE FROM 预算调整审批路径设置 WHERE 审批路径编号 = 'TZ01'; INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称,"
              " 体系编号, 上限, 下限, 科目类别, 设置日期) VALUES ('TZ01', '新小额', 'S', 500, 0, '全部科目', '2024-02-01')",
              "Command20(3)", {askTZ01, QStringLiteral("TZ01号审批路径设置已经不存在")},
              [](QWidget* w, const TestDb& db) {
                  // The new TZ01 has limits 500 and 0, no note and no end date, so it ends with
                  // two trailing spaces.
                  QCOMPARE(Route(db, "TZ01"), QStringLiteral("新小额 500 0 全部科目  "));
                  QCOMPARE(AdjustSteps(db, "TZ01"), (QStringList{"1 0102 200", "2 0101 100"}));
                  // Read again, the list has both routes, the new TZ01 after TZ02, and Text7(1)
                  // shows the new name.
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid6", 1), (QStringList{"TZ02", "TZ01"}));
                  QCOMPARE(Drive::Text(w, "Text7(1)"), QStringLiteral("新小额"));
              }},
             // ---- adjustment route steps ----
             {"预算调整审批环节: 删除 of step 1 another re-pointed meanwhile: refused, the steps read again", AdjustRoutes, onTab(4),
              "UPDATE 预算调整审批路径 SET 部门编号 = '0101', 岗位编号 = '101' WHERE 审批路径编号 = 'TZ01' AND 审批序号 = 1",
              "Command25(2)", {askStep1, refused},
              [](QWidget* w, const TestDb& db) {
                  // Step 1 stays as the other re-pointed it.
                  QCOMPARE(AdjustSteps(db, "TZ01"), (QStringList{"1 0101 101", "2 0101 100"}));
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid5", 4), (QStringList{"101", "100"}));
              }},
             {"预算调整审批环节: 删除 of step 1 another moved meanwhile: refused", AdjustRoutes, onTab(4),
              "UPDATE 预算调整审批路径 SET 审批序号 = 3 - 审批序号 WHERE 审批路径编号 = 'TZ01'", "Command25(2)", {askStep1, refused},
              [](QWidget* w, const TestDb& db) {
                  // 3 - 审批序号 swaps the two steps: old step 2 (0101/100) becomes 1 and old step 1
                  // (0102/200) becomes 2.
                  QCOMPARE(AdjustSteps(db, "TZ01"), (QStringList{"1 0101 100", "2 0102 200"}));
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid5", 4), (QStringList{"100", "200"}));
              }},
             {"预算调整审批环节: 删除 of step 1 another deleted and stored anew: said gone, the new step kept", AdjustRoutes, onTab(4),
              "DELETE FROM 预算调整审批路径 WHERE 审批路径编号 = 'TZ01' AND 审批序号 = 1; INSERT INTO 预算调整审批路径"
              " (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('TZ01', 1, '0102', '200')",
              "Command25(2)", {askStep1, QStringLiteral("第1审批环节已经不存在")},
              [](QWidget* w, const TestDb& db) {
                  // The re-stored step 1 carries the same values, so the steps read as before; the
                  // new row is kept, and the box says the old one is gone.
                  QCOMPARE(AdjustSteps(db, "TZ01"), (QStringList{"1 0102 200", "2 0101 100"}));
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid5", 4), (QStringList{"200", "100"}));
              }},
             // ---- adjustment categories ----
             {"预算调整科目类别: 删除 of 管理费用类 another changed meanwhile: refused, the list read again", Categories, category,
              "UPDATE 预算调整科目类别 SET 说明 = '他改' WHERE 科目类别 = '管理费用类'", "Command4", {askCategory, refused},
              [](QWidget* w, const TestDb& db) {
                  // Both categories remain.
                  QCOMPARE(db.Count("预算调整科目类别"), 2);
                  // Column 2 holds the notes, read again: 他改 and blank.
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"他改", ""}));
              }},
             {"预算调整科目类别: 删除 of 管理费用类 another deleted and added anew: said gone, the new one kept", Categories, category,
              "DELETE FROM 预算调整科目类别 WHERE 科目类别 = '管理费用类'; INSERT INTO 预算调整科目类别 (科目类别, 说明) VALUES ('管理费用类', '办公')",
              "Command4", {askCategory, QStringLiteral("管理费用类科目类别已经不存在")},
              [](QWidget* w, const TestDb& db) {
                  QCOMPARE(db.Count("预算调整科目类别"), 2);
                  // The re-added 管理费用类 now lists after 人工成本类.
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"人工成本类", "管理费用类"}));
              }},
             // ---- plan route steps and the parallel tick ----
             {"计划审批路径: 删除 of step 1 another gave a note meanwhile: refused, the route read again", PlanRoute,
              onTab(3, "MSFlexGrid4", 1), "UPDATE 预算审核路径设置 SET 备注 = '注' WHERE 环节序号 = 1", "Command34",
              {askPlanStep, refused},
              [](QWidget* w, const TestDb& db) {
                  // The three steps stand, and column 4 of the steps list shows the other's note
                  // on step 1.
                  QCOMPARE(PlanSteps(db), (QStringList{"1 D1 P1", "2 D2 P3", "3 D1 P2"}));
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid4", 4), (QStringList{"注", "", ""}));
              }},
             {"计划审批路径: 删除 of step 1 another deleted and stored anew: said gone, the new step kept", PlanRoute,
              onTab(3, "MSFlexGrid4", 1),
              "DELETE FROM 预算审核路径设置 WHERE 环节序号 = 1; INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号)"
              " SELECT ID, 1, 'D1', 'P1' FROM 预算体系索引",
              "Command34", {askPlanStep, QStringLiteral("该审批环节已不存在！")},
              [](QWidget* w, const TestDb& db) {
                  // The new step 1 is kept. Column 6 holds the position codes.
                  QCOMPARE(PlanSteps(db), (QStringList{"1 D1 P1", "2 D2 P3", "3 D1 P2"}));
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid4", 6), (QStringList{"P1", "P3", "P2"}));
              }},
             {"计划审批路径: 平行审批 ticked where another ticked it meanwhile: refused, the box shows it stored", PlanRoute, onTab(3),
              "UPDATE 预算体系索引 SET 平行审批 = 1", "Check2", {ChangedMeanwhileText()},
              [](QWidget* w, const TestDb& db) {
                  // The other's tick is stored, and the refused click left the box showing it.
                  QCOMPARE(Stored(db, "SELECT 平行审批 FROM 预算体系索引"), QStringLiteral("1"));
                  QVERIFY(Drive::Get<QAbstractButton>(w, "Check2")->isChecked());
                  // Cleared now over the flag as stored: written.
                  Drive::ClearMessages();
                  // Clicked again over the stored tick, the box clears and 0 is written with no
                  // box.
                  Drive::Click(w, "Check2");
                  QVERIFY(Drive::Messages().isEmpty());
                  QCOMPARE(Stored(db, "SELECT 平行审批 FROM 预算体系索引"), QStringLiteral("0"));
              }},
             {"计划审批路径: 平行审批 ticked for a system another deleted: said gone", PlanRoute, onTab(3), "DELETE FROM 预算体系索引",
              "Check2", {QStringLiteral("该预算体系已不存在！")},
              [](QWidget* w, const TestDb&) { QVERIFY(!Drive::Get<QAbstractButton>(w, "Check2")->isChecked()); }},
         })
        cases << AsReadCase(c);
    // Four entries have the department ended or deleted after the picks, and TZ01's steps are then
    // unchanged. In the two live ones, re-pointing step 1 to 0101/100 gives "1 0101 100" and "2
    // 0101 100", and a new step under 0102/200 becomes step 3.
    for (const DepartmentGoneAtSave& c : QList<DepartmentGoneAtSave>{
             {"预算调整审批环节: a new step under 人事部, which another ended before 保存: nothing stored", true, "0102", "200 人事经理",
              "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '0102'", {"1 0102 200", "2 0101 100"}},
             {"预算调整审批环节: a new step under 人事部, which another deleted before 保存: nothing stored", true, "0102", "200 人事经理",
              "DELETE FROM 职能部门new WHERE 职能部门编号 = '0102'", {"1 0102 200", "2 0101 100"}},
             {"预算调整审批环节: step 1 re-pointed to 财务部, which another deleted before 保存: nothing stored", false, "0101",
              "100 财务经理", "DELETE FROM 职能部门new WHERE 职能部门编号 = '0101'", {"1 0102 200", "2 0101 100"}},
             {"预算调整审批环节: step 1 re-pointed to 财务部, which another ended before 保存: nothing stored", false, "0101",
              "100 财务经理", "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '0101'", {"1 0102 200", "2 0101 100"}},
             {"预算调整审批环节: step 1 re-pointed to 财务部, live: stored", false, "0101", "100 财务经理", "",
              {"1 0101 100", "2 0101 100"}},
             {"预算调整审批环节: a new step under 人事部, live: stored", true, "0102", "200 人事经理", "",
              {"1 0102 200", "2 0101 100", "3 0102 200"}},
         })
        cases << DepartmentGoneAtSaveCase(c);
    // A start date another stored in another form, the same date the user typed: no refusal.
    cases << RowCase{"预算明细科目: 起始日期 of 1002 typed 2001-02-01 where another stored 2001/2/1: 修改 saves, no box",
                     [](const TestDb& db) {
                         // 1002 starts with a stored start date, 2001-01-01, so typing 2001-02-01
                         // changes that field.
                         Items(db);
                         db.Exec("UPDATE 预算体系明细表 SET 起始日期 = '2001-01-01' WHERE 明细科目代号 = '1002'");
                     },
                     [](const TestDb& db) {
                         QWidget* w = OpenOnTab(1);
                         Drive::ClickCell(w, "MSFlexGrid2", 2, 1);
                         Drive::Type(w, "Text3(0)", "2001-02-01");
                         Drive::Type(w, "Text3(1)", "改过");
                         // The other stores the very date just typed, only written as 2001/2/1.
                         OtherAdmin(db).Exec("UPDATE 预算体系明细表 SET 起始日期 = '2001/2/1' WHERE 明细科目代号 = '1002'");
                         Drive::ClearMessages();
                         // 修改 saves the typed start date and note.
                         Drive::Click(w, "Command11");
                         QVERIFY(Drive::Messages().isEmpty());
                         // The note is written and the date column reads 2001/2/1: the two forms
                         // counted as the same date, so the save was not refused.
                         QCOMPARE(Stored(db, "SELECT 起始日期 || '|' || 备注 FROM 预算体系明细表 WHERE 明细科目代号 = '1002'"),
                                  QStringLiteral("2001/2/1|改过"));
                     }}
          << RowCase{"预算体系: 启用日期 of S typed 2001-02-01 where another stored 2001/2/1: 修改 saves, no box",
                     [](const TestDb& db) {
                         Systems(db);
                         // S starts with 起始日期 2001-01-01. The user then types 2001-02-01 into
                         // Text1(2) and a note into Text1(3).
                         db.Exec("UPDATE 预算体系索引 SET 起始日期 = '2001-01-01' WHERE 体系编号 = 'S'");
                     },
                     [](const TestDb& db) {
                         QWidget* w = Drive::Open(kScreen);
                         Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
                         Drive::Type(w, "Text1(2)", "2001-02-01");
                         Drive::Type(w, "Text1(3)", "改过");
                         // The other stores the typed date in slash form.
                         OtherAdmin(db).Exec("UPDATE 预算体系索引 SET 起始日期 = '2001/2/1' WHERE 体系编号 = 'S'");
                         Drive::ClearMessages();
                         Drive::Click(w, "Command2");
                         QVERIFY(Drive::Messages().isEmpty());
                         // Saved with the note, and the date kept as the other wrote it.
                         QCOMPARE(Stored(db, "SELECT 起始日期 || '|' || 备注 FROM 预算体系索引 WHERE 体系编号 = 'S'"),
                                  QStringLiteral("2001/2/1|改过"));
                     }};
    return cases;
}
// A save that names a department, position or subject after another removed (or, where
// only a live one may be named, ended) it meanwhile: refused with one box, nothing
// written; and the boxes it is picked from read at each need. An end acts on the record
// as read.
inline QList<RowCase> LiveParentCases() {
    // The steps of a new plan step: 新增, then 办公室 and its position 主任.
    const auto newPlanStep = [](QWidget* w) {
        Drive::Click(w, "Command33");
        Drive::Choose(w, "Combo10", "D2 办公室");
        Drive::Choose(w, "Combo11", "P3 主任");
    };
    // PlanRoute's steps, which every refused entry expects to stay unchanged.
    const QStringList planSteps{"1 D1 P1", "2 D2 P3", "3 D1 P2"};
    return {
        {"计划审批路径: a new step under 办公室, which another deleted before 确定: refused, nothing stored", PlanRoute,
         [newPlanStep, planSteps](const TestDb& db) {
             QWidget* w = OpenOnTab(3);
             newPlanStep(w);
             // D2 is deleted after it was picked.
             OtherAdmin(db).Exec("DELETE FROM 职能部门new WHERE 职能部门编号 = 'D2'");
             Drive::ClearMessages();
             Drive::Click(w, "Command35");
             // One box, naming the department as it was picked.
             QCOMPARE(Drive::Messages(), QStringList{QStringLiteral("部门“D2 办公室”已不存在，请重新选择！")});
             QCOMPARE(PlanSteps(db), planSteps);
             // The department box no longer offers it, nor holds it.
             QVERIFY(!Drive::Items(w, "Combo10").contains("D2 办公室"));
             QCOMPARE(Drive::Text(w, "Combo10"), QString());
             // Add mode is still on, with the caption reading 取消新增.
             QCOMPARE(Drive::Text(w, "Command33"), QStringLiteral("取消新增"));
         }},
        {"计划审批路径: a new step at 主任, which another deleted before 确定: refused, nothing stored", PlanRoute,
         [newPlanStep, planSteps](const TestDb& db) {
             QWidget* w = OpenOnTab(3);
             newPlanStep(w);
             // P3 is deleted after it was picked, while the department 办公室 stays picked.
             OtherAdmin(db).Exec("DELETE FROM 岗位信息new WHERE 岗位代号 = 'P3'");
             Drive::ClearMessages();
             Drive::Click(w, "Command35");
             QCOMPARE(Drive::Messages(), QStringList{QStringLiteral("岗位“P3 主任”已不存在，请重新选择！")});
             QCOMPARE(PlanSteps(db), planSteps);
             QCOMPARE(Drive::Text(w, "Combo10"), QStringLiteral("D2 办公室"));
             // The position list was read again without P3.
             QVERIFY(!Drive::Items(w, "Combo11").contains("P3 主任"));
         }},
        {"计划审批路径: a new step under 办公室, which another ended before 确定: stored (ended ones are offered)", PlanRoute,
         [newPlanStep, planSteps](const TestDb& db) {
             QWidget* w = OpenOnTab(3);
             newPlanStep(w);
             // An ended department does not stop the save: plan steps accept ended ones, and step
             // 4 is stored.
             OtherAdmin(db).Exec("UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = 'D2'");
             Drive::ClearMessages();
             Drive::Click(w, "Command35");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(PlanSteps(db), planSteps + QStringList{"4 D2 P3"});
         }},
        {"计划审批路径: 新增 after another added 综合部: the department box offers it", PlanRoute, [](const TestDb& db) {
             QWidget* w = OpenOnTab(3);
             // D3 is stored after the tab read its departments.
             OtherAdmin(db).Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D3', '综合部')");
             Drive::Click(w, "Command33");
             // 新增 reads the departments again, so D3 is offered.
             QVERIFY(Drive::Items(w, "Combo10").contains("D3 综合部"));
         }},
        {"预算调整审批环节: a new step at 人事经理, which another ended before 保存: refused, nothing stored", AdjustRoutes,
         [](const TestDb& db) {
             QWidget* w = OpenOnTab(4);
             Drive::Click(w, "Command25(0)");
             Drive::Click(w, "Command22");
             Drive::ClickNode(w, "TreeView1", "$0102");
             Drive::Choose(w, "Combo16", "200 人事经理");
             // This time the position, not the department, is ended after it was picked.
             OtherAdmin(db).Exec("UPDATE 岗位信息new SET 终止日期 = '2024-01-01' WHERE 岗位代号 = '200'");
             Drive::ClearMessages();
             Drive::Click(w, "Command25(1)");
             QCOMPARE(Drive::Messages(), QStringList{QStringLiteral("所选审批岗位已不存在或已终止，请重新选择审批岗位")});
             QCOMPARE(AdjustSteps(db, "TZ01"), (QStringList{"1 0102 200", "2 0101 100"}));
             // The position box is emptied and holds no items.
             QVERIFY(Drive::Items(w, "Combo16").isEmpty());
         }},
        {"预算明细科目: 新增 of 1003, which another ended before 确定: refused, nothing stored, the subject boxes read again", Items,
         [](const TestDb& db) {
             QWidget* w = OpenOnTab(1);
             Drive::Click(w, "Command12");
             // 1003 is picked as the subject of a new item.
             Drive::Choose(w, "Combo3", "1003");
             const QStringList before = ItemRows(db);
             // Its subject is ended after the pick.
             OtherAdmin(db).Exec("UPDATE 财务科目 SET 终止日期 = '2024-01-01' WHERE 科目代号 = '1003'");
             Drive::ClearMessages();
             Drive::Click(w, "Command10");
             QCOMPARE(Drive::Messages(), QStringList{QStringLiteral("科目代码为1003的会计科目已不存在，科目列表已重新读取！")});
             // No item row was written.
             QCOMPARE(ItemRows(db), before);
             // The subject list was read again without 1003, though the box keeps the typed 1003.
             QVERIFY(!Drive::Items(w, "Combo3").contains("1003"));
             QCOMPARE(Drive::Text(w, "Combo3"), QStringLiteral("1003"));
         }},
        {"预算明细科目: 1002 given subject 1003, which another deleted before 修改: refused, nothing stored", Items,
         [](const TestDb& db) {
             QWidget* w = OpenOnTab(1);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 1);
             // 1002's subject is re-pointed to 1003.
             Drive::Choose(w, "Combo3", "1003");
             const QStringList before = ItemRows(db);
             OtherAdmin(db).Exec("DELETE FROM 财务科目 WHERE 科目代号 = '1003'");
             Drive::ClearMessages();
             Drive::Click(w, "Command11");
             QCOMPARE(Drive::Messages(), QStringList{QStringLiteral("科目代码为1003的会计科目已不存在，科目列表已重新读取！")});
             // Refused: the item rows are as before.
             QCOMPARE(ItemRows(db), before);
         }},
        {"预算明细科目: 新增 after another added subject 1005: the subject boxes offer it", Items, [](const TestDb& db) {
             QWidget* w = OpenOnTab(1);
             OtherAdmin(db).Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('1005', '戊')");
             Drive::Click(w, "Command12");
             // The new subject appears in both the code box and the name box after 新增.
             QVERIFY(Drive::Items(w, "Combo3").contains("1005"));
             QVERIFY(Drive::Items(w, "Combo4").contains("戊"));
         }},
        {"预算体系: 终止体系 of S, which another renamed meanwhile: refused, nothing stored", Systems, [](const TestDb& db) {
             QWidget* w = Drive::Open(kScreen);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             // The end date typed for 终止体系.
             Drive::Type(w, "Text1(10)", "2024-06-30");
             OtherAdmin(db).Exec("UPDATE 预算体系索引 SET 体系名称 = '甲改' WHERE 体系编号 = 'S'");
             Drive::ClearMessages();
             Drive::Click(w, "Command4");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             // 终止日期 is still NULL.
             QVERIFY(db.Value("SELECT 终止日期 FROM 预算体系索引 WHERE 体系编号 = 'S'").isNull());
         }},
        {"预算调整审批路径: 终止 of TZ01, which another renamed meanwhile: refused, the routes read again", AdjustRoutes,
         [](const TestDb& db) {
             QWidget* w = OpenOnTab(4);
             // TZ01, the route shown, is renamed after the tab read it.
             OtherAdmin(db).Exec("UPDATE 预算调整审批路径设置 SET 审批路径名称 = '小额改' WHERE 审批路径编号 = 'TZ01'");
             Drive::ClearMessages();
             Drive::Answer(vbYes);
             Drive::Click(w, "Command20(2)");
             // The confirmation, then the refusal.
             QCOMPARE(Drive::Messages(), (QStringList{QStringLiteral("确认要终止TZ01号审批路径设置？"), ChangedMeanwhileText()}));
             // Not stopped: the end date is empty, and the other's name is kept.
             QCOMPARE(Route(db, "TZ01"), QStringLiteral("小额改 1000 0 全部科目  "));
             // Text7(1) shows the name as read again.
             QCOMPARE(Drive::Text(w, "Text7(1)"), QStringLiteral("小额改"));
         }},
        {"预算调整审批路径: 终止 of TZ02, whose 说明 another stored with LF line breaks: stopped", AdjustRoutes,
         [](const TestDb& db) {
             // Stored before the window opens, so the window reads the note with its LF.
             db.Exec("UPDATE 预算调整审批路径设置 SET 说明 = ? WHERE 审批路径编号 = 'TZ02'", {QStringLiteral("第一行\n第二行")});
             QWidget* w = OpenOnTab(4);
             Drive::ClickCell(w, "MSFlexGrid6", 2, 1);
             Drive::ClearMessages();
             Drive::Answer(vbYes);
             Drive::Click(w, "Command20(2)");
             QCOMPARE(Drive::Messages(), QStringList{QStringLiteral("确认要终止TZ02号审批路径设置？")});
             // Stopped: TZ02 now has an end date, so the LF did not count as a change by another.
             QVERIFY(!db.Value("SELECT 终止日期 FROM 预算调整审批路径设置 WHERE 审批路径编号 = 'TZ02'").isNull());
         }},
    };
}
}  // namespace BudgetCases

// Assembles the cases of the budget screens: the built lists first, then AsReadCases and
// LiveParentCases, then the inline cases.
inline QList<RowCase> BudgetRowCases() {
    using namespace BudgetCases;
    // Collects the UntypedAdd, TypedBack and OtherSystemClicked cases and those of the two loops
    // after them.
    QList<RowCase> untyped;
    // Each entry gives the name, fixture, tab (-1 for the dialog), the list and row clicked, the
    // 新增 button, the list ↓ goes to, the box read and what it must show. For example, PlanRoute on
    // tab 3 clicks step 1 and, after ↓, expects 2 in Text5.
    for (const UntypedAdd& c : QList<UntypedAdd>{
             {"预算体系: 新增 with nothing typed, down shows T", Systems, 0, "MSFlexGrid1", 1, "Command1", "MSFlexGrid1",
              "Text1(0)", "T"},
             {"预算明细科目: 新增 with nothing typed, down shows 1003", Items, 1, "MSFlexGrid2", 2, "Command12",
              "MSFlexGrid2", "Combo3", "1003"},
             {"计划审批路径: 新增 with nothing typed, down shows step 2", PlanRoute, 3, "MSFlexGrid4", 1, "Command33",
              "MSFlexGrid4", "Text5", "2"},
             {"预算调整审批路径: 新增 with nothing typed, down shows TZ02", AdjustRoutes, 4, "MSFlexGrid6", 1,
              "Command20(0)", "MSFlexGrid6", "Text7(0)", "TZ02"},
             {"预算调整审批环节: 新增 with nothing typed, down shows step 2", AdjustRoutes, 4, "MSFlexGrid5", 1,
              "Command25(0)", "MSFlexGrid5", "Text8(0)", "2"},
             {"预算调整审批环节: 新增 with nothing typed, down in the routes shows TZ02", AdjustRoutes, 4, "MSFlexGrid5", 1,
              "Command25(0)", "MSFlexGrid6", "Text7(0)", "TZ02"},
             {"预算调整科目类别: 新增 with nothing typed, down shows 人工成本类", Categories, -1, "MSFlexGrid1", 1, "Command1",
              "MSFlexGrid1", "Text1(0)", "人工成本类"},
         })
        untyped << UntypedAddCase(c);
    // Builds a change that types each text in turn into one box. The initializer_list is copied
    // into a QList because its own array ends with the call that creates it, while the lambda runs
    // later.
    const auto type = [](const char* box, std::initializer_list<const char*> texts) {
        return [box, texts = QList<const char*>(texts)](QWidget* w) {
            // Each text replaces the last, so the box ends with the final one given.
            for (const char* t : texts) Drive::Type(w, box, t);
        };
    };
    // Every change ends with the boxes as read: a name typed back, a pick of the value shown, or a
    // formula key and its clear.
    for (const TypedBack& c : QList<TypedBack>{
             {"预算体系: the name typed and typed back, down shows T", Systems, 0, "MSFlexGrid1", 1,
              type("Text1(1)", {"甲体系改", "甲体系"}), "Text1(0)", "T"},
             {"预算体系: the category picked again, the end date typed and emptied again, down shows T", Systems, 0,
              "MSFlexGrid1", 1,
              [](QWidget* w) {
                  // 公司本部 is already S's category, so this pick changes nothing; the end date is
                  // typed and then emptied.
                  Drive::Choose(w, "Combo1", "公司本部");
                  Drive::Type(w, "Text1(10)", "2024-06-30");
                  Drive::Type(w, "Text1(10)", "");
              },
              "Text1(0)", "T"},
             {"编辑公式: the total's code typed and emptied again, down in the systems shows T", ItemsAndT, 0,
              "MSFlexGrid1", 1,
              [](QWidget* w) {
                  // The total's code is typed into the formula tab and cleared, then the case goes
                  // back to tab 0, where the list is.
                  ClickTab(w, 2);
                  Drive::Type(w, "Text10", "5001");
                  Drive::Type(w, "Text10", "");
                  ClickTab(w, 0);
              },
              "Text1(0)", "T"},
             {"预算明细科目: 有公式 picked again, another subject and back by its name, the note typed back, down "
              "shows 1003",
              Items, 1, "MSFlexGrid2", 2,
              [](QWidget* w) {
                  // 无 is picked again for 有公式, matching 1002's flag 0.
                  Drive::Choose(w, "Combo5", "无");
                  // Picking code 1003 fills the name box with 丙, and picking name 乙 brings the
                  // code back to 1002: the two boxes follow each other.
                  Drive::Choose(w, "Combo3", "1003");
                  QCOMPARE(Drive::Text(w, "Combo4"), QStringLiteral("丙"));
                  Drive::Choose(w, "Combo4", "乙");
                  QCOMPARE(Drive::Text(w, "Combo3"), QStringLiteral("1002"));
                  Drive::Type(w, "Text3(1)", "改过");
                  Drive::Type(w, "Text3(1)", "");
              },
              "Combo3", "1003"},
             {"编辑公式: a key and back, down in the items shows 1003", Items, 1, "MSFlexGrid2", 2,
              [](QWidget* w) {
                  ClickTab(w, 2);
                  // One formula key makes Text4 read 7, and Command14 clears it back to empty.
                  Drive::Click(w, "Command13(6)");
                  QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("7"));
                  Drive::Click(w, "Command14");
                  QCOMPARE(Drive::Text(w, "Text4"), QString());
                  ClickTab(w, 1);
              },
              "Combo3", "1003"},
             {"计划审批路径: 新增, a note typed and emptied again, down shows step 2", PlanRoute, 3, "MSFlexGrid4", 1,
              [](QWidget* w) {
                  // 新增 on the plan tab, with a note typed and then emptied. ↓ still leaves add
                  // mode and shows step 2.
                  Drive::Click(w, "Command33");
                  Drive::Type(w, "Text6", "新环节");
                  Drive::Type(w, "Text6", "");
              },
              "Text5", "2"},
             {"预算调整审批路径: the category picked again, the upper limit typed back, down shows TZ02", AdjustRoutes, 4,
              "MSFlexGrid6", 1,
              [](QWidget* w) {
                  Drive::Choose(w, "Combo15", "全部科目");
                  // The upper limit is typed as 2000 and then as 1000.00, the stored 1000 in the
                  // screen's two-decimal form.
                  Drive::Type(w, "Text7(2)", "2000");
                  Drive::Type(w, "Text7(2)", "1000.00");
              },
              "Text7(0)", "TZ02"},
             {"预算调整审批环节: another department and back, the position picked again, down shows step 2",
              AdjustRoutes, 4, "MSFlexGrid5", 1,
              [](QWidget* w) {
                  // The tree is opened, 财务部 and then 人事部 picked, the position picked again and the
                  // tree closed, so step 1 is as stored.
                  Drive::Click(w, "Command22");
                  Drive::ClickNode(w, "TreeView1", "$0101");
                  Drive::ClickNode(w, "TreeView1", "$0102");
                  Drive::Choose(w, "Combo16", "200 人事经理");
                  Drive::Click(w, "Command22");
              },
              "Text8(0)", "2"},
             {"预算调整科目类别: the name typed and typed back, down shows 人工成本类", Categories, -1, "MSFlexGrid1", 1,
              type("Text1(0)", {"差旅费类", "管理费用类"}), "Text1(0)", "人工成本类"},
         })
        untyped << TypedBackCase(c);
    // shownForT is 乙体系 for the systems tab, "" for the items note because T has no items, and null
    // for the route, whose box T's tab keeps as a new record.
    for (const OtherSystemClicked& c : QList<OtherSystemClicked>{
             {"预算体系: click S, type the name, click T asks: 取消 keeps S, 确定 shows T", ItemsAndT, 0, nullptr, 0,
              "Text1(1)", "甲体系改", "乙体系"},
             {"预算明细科目: click 1002, type, click T asks: 取消 keeps S, 确定 shows T", ItemsAndT, 1, "MSFlexGrid2", 2,
              "Text3(1)", "改过", ""},
             {"预算调整审批路径: click TZ01, type, click T asks: 取消 keeps S, 确定 shows T", AdjustRoutesAndT, 4,
              "MSFlexGrid6", 1, "Text7(1)", "小额改", nullptr},
         })
        untyped << OtherSystemClickedCase(c);

    // A step added or saved under route TZ01 that another console deleted meanwhile (its
    // steps left behind): nothing written, the box says the route is gone, and the routes
    // are read again, showing TZ02 with its step.
    for (const auto& [name, addStep] : QList<std::pair<const char*, bool>>{
             {"预算调整审批环节: TZ01 deleted by another, a step added: one box, nothing written, the routes read again",
              true},
             {"预算调整审批环节: TZ01 deleted by another, step 2 saved: one box, nothing written, the routes read again",
              false}}) {
        // Two runs: a new step added under 财务部, or step 2 clicked. Both pick 101 会计 and then lose
        // their route.
        untyped << RowCase{name, AdjustRoutes, [addStep = addStep](const TestDb& db) {
                               // Snapshot of every step row before anything is typed.
                               const QStringList before = AllRows(db, "SELECT * FROM 预算调整审批路径 ORDER BY ID");
                               QWidget* w = OpenOnTab(4);
                               if (addStep) {
                                   Drive::Click(w, "Command25(0)");
                                   Drive::Click(w, "Command22");
                                   Drive::ClickNode(w, "TreeView1", "$0101");
                               } else {
                                   Drive::ClickCell(w, "MSFlexGrid5", 2, 1);
                               }
                               Drive::Choose(w, "Combo16", "101 会计");
                               // The route row is deleted alone, leaving its steps behind.
                               OtherAdmin(db).Exec("DELETE FROM 预算调整审批路径设置 WHERE 审批路径编号 = 'TZ01'");
                               Drive::ClearMessages();
                               Drive::Click(w, "Command25(1)");
                               // One box, saying the route is gone.
                               QCOMPARE(Drive::Messages(), QStringList{"TZ01号审批路径设置已经不存在"});
                               // No step row was written or removed.
                               QCOMPARE(AllRows(db, "SELECT * FROM 预算调整审批路径 ORDER BY ID"), before);
                               // The routes were read again: TZ02 alone, shown with its single
                               // step at position 101.
                               QCOMPARE(Drive::GridColumn(w, "MSFlexGrid6", 1), QStringList{"TZ02"});
                               QCOMPARE(Drive::Text(w, "Text7(0)"), QStringLiteral("TZ02"));
                               QCOMPARE(Drive::GridColumn(w, "MSFlexGrid5", 4), QStringList{"101"});
                               // Nothing typed is left: the routes move at once.
                               QVERIFY(!EditedRecord::Of(Drive::Get<FlexGrid>(w, "MSFlexGrid5"))->IsTyped());
                           }};
    }

    // Another console changes item 1002's remark before the click on it, or after: the
    // click shows the remark as stored then; a remark typed over a change the click did
    // not see is refused, nothing written, the typing kept.
    for (const auto& [name, beforeClick] : QList<std::pair<const char*, bool>>{
             {"预算明细科目: 1002's remark changed by another, click 1002 shows it, the remark typed, 修改 saves", true},
             {"预算明细科目: click 1002, its remark changed by another, the remark typed, 修改 is refused", false}}) {
        // Two runs: the other writes 1002's remark before the click, or after it.
        untyped << RowCase{name, Items, [beforeClick = beforeClick](const TestDb& db) {
                               QWidget* w = OpenOnTab(1);
                               const auto other = [&db] {
                                   OtherAdmin(db).Exec("UPDATE 预算体系明细表 SET 备注 = '他人备注' WHERE 明细科目代号 = '1002'");
                               };
                               if (beforeClick) other();
                               Drive::ClickCell(w, "MSFlexGrid2", 2, 2);
                               // The click shows the remark as stored at that moment, both in the
                               // box and in column 10 of the row.
                               QCOMPARE(Drive::Text(w, "Text3(1)"), beforeClick ? QStringLiteral("他人备注") : QString());
                               QCOMPARE(Drive::GridRow(w, "MSFlexGrid2", 2).value(10),
                                        beforeClick ? QStringLiteral("他人备注") : QString());
                               // The late write comes after the click, so the window's copy of
                               // 1002 has no remark.
                               if (!beforeClick) other();
                               // Item rows before the save, used by the refused run.
                               const QStringList before = ItemRows(db);
                               Drive::Type(w, "Text3(1)", "我的备注");
                               Drive::ClearMessages();
                               Drive::Click(w, "Command11");
                               if (beforeClick) {
                                   // Early write: the window read it, so the typed remark replaces
                                   // it with no box.
                                   QVERIFY(Drive::Messages().isEmpty());
                                   QCOMPARE(Stored(db, "SELECT 备注 FROM 预算体系明细表 WHERE 明细科目代号 = '1002'"),
                                            QStringLiteral("我的备注"));
                               } else {
                                   // Late write: the save finds a change the click missed and
                                   // refuses.
                                   QCOMPARE(Drive::Messages(),
                                            QStringList{QStringLiteral("该记录已被其他用户修改，本次保存没有执行。")});
                                   QCOMPARE(ItemRows(db), before);
                                   // The typing stays in the box after the refusal.
                                   QCOMPARE(Drive::Text(w, "Text3(1)"), QStringLiteral("我的备注"));
                               }
                           }};
    }

    // ---- the database held by another program ----
    const auto openSystems = [] {
        // Opens on S on tab 0, without OpenOnTab's tab switch.
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
        return w;
    };
    // Same as onTab in AsReadCases: an opener for a tab and an optional row in column 1 of a list.
    const auto openAt = [](int tab, const char* list = nullptr, int row = 0) {
        return [tab, list, row] {
            QWidget* w = OpenOnTab(tab);
            if (list) Drive::ClickCell(w, list, row, 1);
            return w;
        };
    };
    // These helpers make c.act actions: click a button, click a row in column 1, press ↓ in a
    // grid, or click with 是 ready for the question.
    const auto click = [](const char* name) { return [name](QWidget* w) { Drive::Click(w, name); }; };
    const auto clickCell = [](const char* grid, int row) {
        return [grid, row](QWidget* w) { Drive::ClickCell(w, grid, row, 1); };
    };
    const auto down = [](const char* grid) { return [grid](QWidget* w) { GridKey(w, grid, Qt::Key_Down); }; };
    const auto confirmed = [](const char* button) {
        return [button](QWidget* w) {
            Drive::Answer(vbYes);
            Drive::Click(w, button);
        };
    };
    // S's name changed by 修改: S alone is written.
    const auto renameS = [](QWidget* w, const TestDb& db) {
        ClickTab(w, 0);
        QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("S"));
        Drive::Type(w, "Text1(1)", "甲体系改");
        Drive::Click(w, "Command2");
        QVERIFY(Drive::Messages().isEmpty());
        QCOMPARE(AllRows(db, "SELECT 体系编号, 体系名称 FROM 预算体系索引 ORDER BY ID"), (QStringList{"S|甲体系改", "T|乙体系"}));
    };
    // 1002's note changed by 修改: 1002 alone is written.
    const auto noteOf1002 = [](QWidget* w, const TestDb& db) {
        ClickTab(w, 1);
        QCOMPARE(Drive::Text(w, "Combo3"), QStringLiteral("1002"));
        Drive::Type(w, "Text3(1)", "改过");
        Drive::Click(w, "Command11");
        QVERIFY(Drive::Messages().isEmpty());
        QCOMPARE(AllRows(db, "SELECT 明细科目代号, 备注 FROM 预算体系明细表 WHERE 备注 IS NOT NULL"), QStringList{"1002|改过"});
    };
    // Step 1 deleted: the steps after it move up.
    const auto deleteStep1 = [](QWidget* w, const TestDb& db) {
        Drive::Answer(vbYes);
        Drive::Click(w, "Command34");
        QCOMPARE(Drive::Messages(), QStringList{"是否要删除 1 财务部的设置？"});
        QCOMPARE(PlanSteps(db), (QStringList{"1 D2 P3", "2 D1 P2"}));
    };
    // TZ01 deleted: TZ02 stays.
    const auto deleteTZ01 = [](QWidget* w, const TestDb& db) {
        Drive::Answer(vbYes);
        Drive::Click(w, "Command20(3)");
        QCOMPARE(Drive::Messages(), QStringList{"确认要删除TZ01号审批路径设置？"});
        QCOMPARE(Drive::GridColumn(w, "MSFlexGrid6", 1), QStringList{"TZ02"});
        QCOMPARE(db.Count("预算调整审批路径设置", "审批路径编号 = 'TZ01'"), 0);
        QCOMPARE(Route(db, "TZ02"), QStringLiteral("大额 50000 1000 管理费用类 大额说明 "));
    };
    // The tab pressed on the tab bar.
    const auto pressTab = [](int tab) { return [tab](QWidget* w) { PressTab(w, tab); }; };
    // Tab 1 reached again the same way: it lists the chart of accounts, and a new item
    // picks its subject there.
    const auto subjectsOffered = [](std::function<void(QWidget*)> again) {
        return [again](QWidget* w, const TestDb& db) {
            again(w);
            QCOMPARE(CurrentTab(w), 1);
            QVERIFY(Drive::Messages().isEmpty());
            QCOMPARE(Drive::Items(w, "Combo3"), (QStringList{"1001", "1002", "1003", "1004", "5001", "6401"}));
            QCOMPARE(Drive::Items(w, "Combo4"), (QStringList{"甲", "乙", "丙", "丁", "合计", "成本"}));
            Drive::Click(w, "Command12");
            Drive::Choose(w, "Combo3", "1004");
            QCOMPARE(Drive::Text(w, "Combo4"), QStringLiteral("丁"));
            Drive::Click(w, "Command10");
            QVERIFY(Drive::Messages().isEmpty());
            QCOMPARE(StoredItems(db), (QStringList{"1001", "1002", "1003", "1004", "5001", "1004"}));
        };
    };
    // Tab 3 reached again the same way: it lists the departments and S's steps, and a
    // new step picks its department there.
    const auto routeOffered = [](std::function<void(QWidget*)> again) {
        return [again](QWidget* w, const TestDb& db) {
            again(w);
            QCOMPARE(CurrentTab(w), 3);
            QVERIFY(Drive::Messages().isEmpty());
            QCOMPARE(Drive::Items(w, "Combo10"), (QStringList{"D1 财务部", "D2 办公室"}));
            QCOMPARE(Drive::GridColumn(w, "MSFlexGrid4", 6), (QStringList{"P1", "P3", "P2"}));
            Drive::Click(w, "Command33");
            Drive::Choose(w, "Combo10", "D2 办公室");
            Drive::Choose(w, "Combo11", "P3 主任");
            Drive::Click(w, "Command35");
            QVERIFY(Drive::Messages().isEmpty());
            QCOMPARE(PlanSteps(db), (QStringList{"1 D1 P1", "2 D2 P3", "3 D1 P2", "4 D2 P3"}));
        };
    };
    // TZ01's first step deleted.
    const auto deleteStepOfTZ01 = [](QWidget* w, const TestDb& db) {
        Drive::Answer(vbYes);
        Drive::Click(w, "Command25(2)");
        QCOMPARE(Drive::Messages(), QStringList{"确认要删除第1审批环节?"});
        QCOMPARE(AdjustSteps(db, "TZ01"), QStringList{"1 0101 100"});
        QCOMPARE(AdjustSteps(db, "TZ02"), QStringList{"1 0101 101"});
    };
    // Each Held entry gives a name, fixture, opener, the action under the hold, the boxes it
    // types, the questions it asks, and the check after.
    QList<RowCase> held;
    for (const Held& c : QList<Held>{
             {"预算体系: T clicked under the hold; a plan step added on tab 3 goes to S", PlanRouteAndT, openSystems,
              clickCell("MSFlexGrid1", 2), {}, 0,
              [](QWidget* w, const TestDb& db) {
                  // The click on T failed under the hold, so S is still the system, and a step
                  // added on tab 3 is stored under S.
                  ClickTab(w, 3);
                  // Text2(13) shows the system code on tab 3.
                  QCOMPARE(Drive::Text(w, "Text2(13)"), QStringLiteral("S"));
                  Drive::Click(w, "Command33");
                  Drive::Choose(w, "Combo10", "D2 办公室");
                  Drive::Choose(w, "Combo11", "P3 主任");
                  Drive::Click(w, "Command35");
                  QVERIFY(Drive::Messages().isEmpty());
                  // Step 4's system, found through 体系ID, is S.
                  QCOMPARE(Stored(db, "SELECT B.体系编号 FROM 预算审核路径设置 A JOIN 预算体系索引 B ON A.体系ID = B.ID"
                                      " WHERE A.环节序号 = 4"),
                           QStringLiteral("S"));
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid4", 6), (QStringList{"P1", "P3", "P2", "P3"}));
              }},
             {"预算体系: down under the hold; 修改 saves S", Systems, openSystems, down("MSFlexGrid1"), {}, 0, renameS},
             {"预算体系: 显示所有体系 under the hold stays clear; 修改 saves S", Systems, openSystems, click("Check1"), {}, 0,
              renameS},
             {"预算体系: 删除体系 under the hold; then it deletes S", Systems, openSystems, click("Command5"), {}, 0,
              [](QWidget* w, const TestDb& db) {
                  // The delete now goes through with no box, leaving T alone in the table and in
                  // the list.
                  Drive::Click(w, "Command5");
                  QVERIFY(Drive::Messages().isEmpty());
                  QCOMPARE(AllRows(db, "SELECT 体系编号 FROM 预算体系索引"), QStringList{"T"});
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{"T"});
              }},
             {"预算明细科目: 1003 clicked under the hold; 修改 saves 1002", ItemsAndT, openAt(1, "MSFlexGrid2", 2),
              clickCell("MSFlexGrid2", 3), {}, 0, noteOf1002},
             {"预算明细科目: down under the hold; 修改 saves 1002", ItemsAndT, openAt(1, "MSFlexGrid2", 2),
              down("MSFlexGrid2"), {}, 0, noteOf1002},
             {"预算明细科目: T clicked under the hold; 修改 saves 1002", ItemsAndT,
              [] {
                  QWidget* w = OpenOnTab(1);
                  Drive::ClickCell(w, "MSFlexGrid2", 2, 1);
                  ClickTab(w, 0);
                  return w;
              },
              clickCell("MSFlexGrid1", 2), {}, 0, noteOf1002},
             {"预算明细科目: ↓ under the hold moves nothing; ↓ and 保存序号", Items, openAt(1, "MSFlexGrid2", 2),
              click("Command27(1)"), {}, 0,
              [](QWidget* w, const TestDb& db) {
                  // ↓ (Command27(1)) moved nothing under the hold. Pressed now and followed by
                  // 保存序号 (Command28), it swaps 1002 and 1003.
                  Drive::Click(w, "Command27(1)");
                  Drive::Click(w, "Command28");
                  QVERIFY(Drive::Messages().isEmpty());
                  QCOMPARE(StoredItems(db), (QStringList{"1001", "1003", "1002", "1004", "5001"}));
              }},
             {"预算明细科目: 取消插入 under the hold keeps the blank row; the item typed there is stored", Items,
              [] {
                  QWidget* w = OpenOnTab(1);
                  Drive::ClickCell(w, "MSFlexGrid2", 2, 1);
                  // 插入一行 on 1002 opens a blank row at its place, typed with 6401.
                  Drive::Click(w, "Command26");
                  Drive::Type(w, "Combo3", "6401");
                  Drive::Type(w, "Combo4", "其他业务成本");
                  return w;
              },
              click("Command26"), {}, 0,
              [](QWidget* w, const TestDb& db) {
                  // The act pressed 取消插入 under the hold and failed, so the blank row and its
                  // typing remain, and 确定 stores 6401 at place 2.
                  Drive::Click(w, "Command10");
                  QVERIFY(Drive::Messages().isEmpty());
                  QCOMPARE(StoredItems(db), (QStringList{"1001", "6401", "1002", "1003", "1004", "5001"}));
              }},
             {"编辑公式: ↓ under the hold; 保存公式 stores 1002's formula", Items,
              [] {
                  QWidget* w = OpenOnTab(1);
                  Drive::ClickCell(w, "MSFlexGrid2", 2, 1);
                  ClickTab(w, 2);
                  return w;
              },
              click("Command42(1)"), {}, 0,
              [](QWidget* w, const TestDb& db) {
                  // Command42(1) under the hold moved nothing and 1002 is still shown, so the
                  // formula key 7 and 保存公式 store 1002's formula beside 5001's.
                  Drive::Click(w, "Command13(6)");
                  Drive::Click(w, "Command31");
                  QCOMPARE(Drive::Messages(), QStringList{"数据已保存！"});
                  QCOMPARE(AllRows(db, "SELECT D.明细科目代号, F.公式 FROM 公式表 F JOIN 预算体系明细表 D ON F.体系明细ID = D.ID"
                                       " ORDER BY D.ID"),
                           (QStringList{"1002|7", "5001|R4E+R1E"}));
              }},
             {"编辑公式: a row number, Enter under the hold; 保存公式 stores 1002's formula", Items,
              [] {
                  QWidget* w = OpenOnTab(1);
                  Drive::ClickCell(w, "MSFlexGrid2", 2, 1);
                  ClickTab(w, 2);
                  return w;
              },
              [](QWidget* w) {
                  // Row 4 is typed into Text9 and Enter pressed under the hold. Text9 is listed in
                  // typed, since the typing itself is not the action.
                  Drive::Type(w, "Text9", "4");
                  Drive::Key(w, "Text9", Qt::Key_Return);
              },
              {"Text9"}, 0,
              [](QWidget* w, const TestDb& db) {
                  // Still 1002: the Enter moved nothing.
                  QCOMPARE(Drive::Text(w, "Text2(8)"), QStringLiteral("1002"));
                  Drive::Click(w, "Command13(6)");
                  Drive::Click(w, "Command31");
                  QCOMPARE(Stored(db, "SELECT F.公式 FROM 公式表 F JOIN 预算体系明细表 D ON F.体系明细ID = D.ID"
                                      " WHERE D.明细科目代号 = '1002'"),
                           QStringLiteral("7"));
              }},
             {"编辑公式: 解析计算公式 under the hold; then it stores the expansion", Items,
              [] {
                  QWidget* w = OpenOnTab(2);
                  // The total's code is typed before the hold, so 解析计算公式 has something to expand.
                  Drive::Type(w, "Text10", "5001");
                  return w;
              },
              click("Command43(0)"), {}, 0,
              [](QWidget* w, const TestDb& db) {
                  Drive::Click(w, "Command43(0)");
                  QVERIFY(Drive::Messages().isEmpty());
                  QCOMPARE(Drive::Text(w, "Text2(8)"), QStringLiteral("5001"));
                  // Now stored: 5001 and its formula R4E+R1E in the system row.
                  QCOMPARE(AllRows(db, "SELECT 利润计算对应科目, 利润计算公式 FROM 预算体系索引"), QStringList{"5001|R4E+R1E"});
              }},
             {"计划审批路径: step 2 clicked under the hold; 删除 deletes step 1", PlanRoute, openAt(3, "MSFlexGrid4", 1),
              clickCell("MSFlexGrid4", 2), {}, 0, deleteStep1},
             {"计划审批路径: down under the hold; 删除 deletes step 1", PlanRoute, openAt(3, "MSFlexGrid4", 1),
              down("MSFlexGrid4"), {}, 0, deleteStep1},
             {"计划审批路径: 刷新列表 under the hold; 删除 deletes step 1", PlanRoute, openAt(3, "MSFlexGrid4", 1),
              click("Command36"), {}, 0, deleteStep1},
             {"计划审批路径: ↓ under the hold moves nothing; then ↓ moves step 1", PlanRoute, openAt(3, "MSFlexGrid4", 1),
              click("Command32(1)"), {}, 0,
              [](QWidget* w, const TestDb& db) {
                  Drive::Click(w, "Command32(1)");
                  QVERIFY(Drive::Messages().isEmpty());
                  // The ↓ now moves step 1 below step 2, and the moved step stays shown.
                  QCOMPARE(PlanSteps(db), (QStringList{"1 D2 P3", "2 D1 P1", "3 D1 P2"}));
                  QCOMPARE(Drive::Text(w, "Combo11"), QStringLiteral("P1 财务经理"));
              }},
             {"计划审批路径: 删除 under the hold; then it deletes step 1", PlanRoute, openAt(3, "MSFlexGrid4", 1),
              confirmed("Command34"), {}, 1, deleteStep1},
             {"计划审批路径: 平行审批 ticked under the hold stays clear; then it is stored for S", PlanRouteAndT, openAt(3),
              click("Check2"), {}, 0,
              [](QWidget* w, const TestDb& db) {
                  // The tick failed under the hold. This click stores 1 for S and leaves T at 0.
                  Drive::Click(w, "Check2");
                  QVERIFY(Drive::Messages().isEmpty());
                  QCOMPARE(AllRows(db, "SELECT 体系编号, 平行审批 FROM 预算体系索引 ORDER BY ID"), (QStringList{"S|1", "T|0"}));
              }},
             {"计划审批路径: another department chosen for a new step under the hold; the step is stored as chosen before",
              PlanRoute,
              [] {
                  // A new step on D1 财务部 and P2 会计 is typed before the hold; the act then moves
                  // the department box one down.
                  QWidget* w = OpenOnTab(3);
                  Drive::Click(w, "Command33");
                  Drive::Choose(w, "Combo10", "D1 财务部");
                  Drive::Choose(w, "Combo11", "P2 会计");
                  return w;
              },
              // The next department by its key (a pick from the drop-down goes the same way).
              [](QWidget* w) { Drive::Key(w, "Combo10", Qt::Key_Down); }, {}, 0,
              [](QWidget* w, const TestDb& db) {
                  Drive::Click(w, "Command35");
                  QVERIFY(Drive::Messages().isEmpty());
                  // The department change failed, so the step is stored as D1 P2.
                  QCOMPARE(PlanSteps(db).last(), QStringLiteral("4 D1 P2"));
              }},
             {"预算调整审批路径: TZ02 clicked under the hold; 删除 deletes TZ01", AdjustRoutes, openAt(4),
              clickCell("MSFlexGrid6", 2), {}, 0, deleteTZ01},
             {"预算调整审批路径: down under the hold; 删除 deletes TZ01", AdjustRoutes, openAt(4), down("MSFlexGrid6"), {}, 0,
              deleteTZ01},
             {"预算调整审批路径: 删除 under the hold; then it deletes TZ01", AdjustRoutes, openAt(4),
              confirmed("Command20(3)"), {}, 1, deleteTZ01},
             {"预算调整审批路径: 取消 of a new route under the hold; the route typed is stored", AdjustRoutes,
              [] {
                  QWidget* w = OpenOnTab(4);
                  // A new route TZ03 is typed before the hold, and the act presses 取消 under it.
                  Drive::Click(w, "Command20(0)");
                  Drive::Type(w, "Text7(0)", "TZ03");
                  Drive::Type(w, "Text7(1)", "中额");
                  return w;
              },
              click("Command20(0)"), {}, 0,
              [](QWidget* w, const TestDb& db) {
                  Drive::Click(w, "Command20(1)");
                  QVERIFY(Drive::Messages().isEmpty());
                  // The cancel failed, so 保存 stores TZ03 with limits 0 and 0, since none were
                  // typed.
                  QCOMPARE(Route(db, "TZ03"), QStringLiteral("中额 0 0 全部科目  "));
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid6", 1), (QStringList{"TZ01", "TZ02", "TZ03"}));
              }},
             {"预算调整审批环节: step 2 clicked under the hold; 删除 deletes step 1", AdjustRoutes, openAt(4),
              clickCell("MSFlexGrid5", 2), {}, 0, deleteStepOfTZ01},
             {"预算调整审批环节: down under the hold; 删除 deletes step 1", AdjustRoutes, openAt(4), down("MSFlexGrid5"), {}, 0,
              deleteStepOfTZ01},
             {"预算调整审批环节: 删除 under the hold; then it deletes step 1", AdjustRoutes, openAt(4),
              confirmed("Command25(2)"), {}, 1, deleteStepOfTZ01},
             {"预算调整审批环节: another department picked under the hold; the step shown is saved with its position",
              AdjustRoutes,
              [] {
                  QWidget* w = OpenOnTab(4);
                  // The tree is opened before the hold, and the act picks 财务部 under it.
                  Drive::Click(w, "Command22");
                  return w;
              },
              [](QWidget* w) { Drive::ClickNode(w, "TreeView1", "$0101"); }, {}, 0,
              [](QWidget* w, const TestDb& db) {
                  // Nothing was typed: the keys move through the steps.
                  Drive::Click(w, "Command22");
                  // The pick failed, so step 1 holds nothing typed and ↓ moves to step 2.
                  GridKey(w, "MSFlexGrid5", Qt::Key_Down);
                  QCOMPARE(Drive::Text(w, "Text8(0)"), QStringLiteral("2"));
                  GridKey(w, "MSFlexGrid5", Qt::Key_Up);
                  Drive::Click(w, "Command22");
                  Drive::ClickNode(w, "TreeView1", "$0101");
                  Drive::Choose(w, "Combo16", "101 会计");
                  Drive::Click(w, "Command25(1)");
                  QVERIFY(Drive::Messages().isEmpty());
                  // Step 1 is re-pointed to 0101/101 by a pick made after the hold.
                  QCOMPARE(AdjustSteps(db, "TZ01"), (QStringList{"1 0101 101", "2 0101 100"}));
              }},
             {"预算调整科目类别: 删除 under the hold; then it deletes 管理费用类", Categories,
              [] {
                  QWidget* w = Drive::Open(kCategories);
                  Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
                  return w;
              },
              confirmed("Command4"), {}, 1,
              [](QWidget* w, const TestDb& db) {
                  // The second delete removes 管理费用类 after one question.
                  Drive::Answer(vbYes);
                  Drive::Click(w, "Command4");
                  QCOMPARE(Drive::Messages(), QStringList{"确认删除“管理费用类”科目类别?"});
                  QCOMPARE(AllRows(db, "SELECT 科目类别 FROM 预算调整科目类别"), QStringList{"人工成本类"});
              }},
             // A tab shows only what it has read: under the hold it stays where it was.
             {"预算明细科目: 下一步 to tab 1 under the hold stays on tab 0; then 下一步 opens it with the subjects to pick",
              Items, openSystems, click("Command6"), {}, 0, subjectsOffered(click("Command6"))},
             {"预算明细科目: tab 1 clicked under the hold stays on tab 0; then the click opens it with the subjects to pick",
              Items, openSystems, pressTab(1), {}, 0, subjectsOffered(pressTab(1))},
             {"计划审批路径: 下一步 to tab 3 under the hold stays on tab 2; then 下一步 opens it with the departments and "
              "steps", PlanRoute, openAt(2), click("Command37"), {}, 0, routeOffered(click("Command37"))},
             {"计划审批路径: 上一步 to tab 3 under the hold stays on tab 4; then 上一步 opens it with the departments and "
              "steps", PlanRoute, openAt(4), click("Command24"), {}, 0, routeOffered(click("Command24"))},
             {"计划审批路径: tab 3 clicked under the hold stays on tab 0; then the click opens it with the departments and "
              "steps", PlanRoute, openSystems, pressTab(3), {}, 0, routeOffered(pressTab(3))},
         })
        held << HeldCase(c);
    // ---- windows opened while another program holds the database ----
    const QList<RowCase> opening = {
        OpenedWhileHeldCase("预算计划体系设置 opened under the hold: closed, one box; after, it opens whole", kScreen),
        OpenedWhileHeldCase("预算调整科目类别设置 opened under the hold: closed, one box; after, it opens whole", kCategories),
        {"预算调整审批路径: 调整科目类别设置 under the hold: the dialog stays closed, one box, the tab as it was; after, "
         "the dialog lists the categories",
         Opening, [](const TestDb& db) {
             // Combo15 shows 管理费用类, the category Opening stored for TZ01.
             QWidget* w = OpenOnTab(4);
             QCOMPARE(Drive::Text(w, "Combo15"), QStringLiteral("管理费用类"));
             Drive::ClearMessages();
             const QStringList before = ScreenState(w);
             bool opened = false;
             // Should the dialog open after all, it is closed again rather than left waiting.
             QTimer::singleShot(0, [&opened] {
                 if (auto* d = dynamic_cast<Form*>(Screens::Get(kCategories))) {
                     opened = true;
                     d->Unload();
                 }
             });
             {
                 // Only the click runs under the hold.
                 DatabaseHeld held(db);
                 Drive::Click(w, "Command19");
             }
             // Lets the queued check run before opened is read.
             Drive::Settle();
             QVERIFY(!opened);
             QVERIFY(!Screens::Get(kCategories));
             QCOMPARE(Drive::Messages().size(), 1);
             QVERIFY2(Drive::Messages().first().startsWith(kBusy), qPrintable(Drive::Messages().first()));
             // The tab is as before: the failed open changed nothing.
             QCOMPARE(ScreenState(w), before);
             Drive::ClearMessages();
             // After the hold the dialog opens modal, lists both categories and shows 新增 with its
             // normal caption.
             InModal(kCategories, [](QWidget* d) {
                 QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1), (QStringList{"管理费用类", "人工成本类"}));
                 QCOMPARE(Drive::Text(d, "Command1"), QStringLiteral("新增"));
             });
             Drive::Click(w, "Command19");
             QVERIFY(Drive::Messages().isEmpty());
             // Closing the dialog fills Combo15 with 全部科目 and both categories.
             QCOMPARE(Drive::Items(w, "Combo15"), (QStringList{"全部科目", "管理费用类", "人工成本类"}));
         }},
        {"预算调整审批路径: the category dialog closed under the hold: one box, the tab as it was; after, closing it "
         "lists the categories again",
         Opening, [](const TestDb& db) {
             QWidget* w = OpenOnTab(4);
             Drive::ClearMessages();
             const QStringList before = ScreenState(w);
             // optional lets the hold start inside the modal callback, while the dialog is open,
             // and end after the click returns.
             std::optional<DatabaseHeld> held;
             // The dialog opens with nothing held, and the hold begins before it closes.
             InModal(kCategories, [&held, &db](QWidget*) { held.emplace(db); });
             Drive::Click(w, "Command19");
             // The hold ends after the click.
             held.reset();
             // Closing under the hold gives one box and leaves the tab unchanged.
             QCOMPARE(Drive::Messages().size(), 1);
             QVERIFY2(Drive::Messages().first().startsWith(kBusy), qPrintable(Drive::Messages().first()));
             QCOMPARE(ScreenState(w), before);
             // A third category is stored while nothing holds the database.
             db.Exec("INSERT INTO 预算调整科目类别 (科目类别) VALUES ('差旅费类')");
             Drive::ClearMessages();
             InModal(kCategories);
             Drive::Click(w, "Command19");
             QVERIFY(Drive::Messages().isEmpty());
             // Closing the reopened dialog lists the new category as well.
             QCOMPARE(Drive::Items(w, "Combo15"), (QStringList{"全部科目", "管理费用类", "人工成本类", "差旅费类"}));
         }},
    };
    // The built lists come first, then the concurrency lists, then the inline cases below.
    return untyped + held + opening + AsReadCases() + LiveParentCases() + QList<RowCase>{
        // ---- a new record under the keys: the keys in the list leave it, the save adds it ----
        {"计划审批路径: 新增, type, down and Ctrl+End, 确定", PlanRoute, [](const TestDb& db) {
             // Snapshot of the three plan steps before the new one.
             const QStringList before = AllRows(db, "SELECT * FROM 预算审核路径设置 ORDER BY ID");
             QWidget* w = OpenOnTab(3);
             Drive::ClickCell(w, "MSFlexGrid4", 1, 2);
             Drive::Click(w, "Command33");
             Drive::Choose(w, "Combo10", "D2 办公室");
             Drive::Choose(w, "Combo11", "P3 主任");
             Drive::Type(w, "Text6", "新环节");
             // ↓ and Ctrl+End in the steps list are held. The new step stays current on row 1 with
             // its typing, and 新增 mode stays on.
             GridKey(w, "MSFlexGrid4", Qt::Key_Down);
             Drive::Key(w, "MSFlexGrid4", Qt::Key_End, Qt::ControlModifier);
             QCOMPARE(CurrentRow(w, "MSFlexGrid4"), 1);
             // Text5 shows 4, the number the new step will take.
             QCOMPARE(Drive::Text(w, "Text5"), QStringLiteral("4"));
             QCOMPARE(Drive::Text(w, "Combo10"), QStringLiteral("D2 办公室"));
             QCOMPARE(Drive::Text(w, "Combo11"), QStringLiteral("P3 主任"));
             QCOMPARE(Drive::Text(w, "Text6"), QStringLiteral("新环节"));
             QCOMPARE(Drive::Text(w, "Command33"), QStringLiteral("取消新增"));
             Drive::Click(w, "Command35");
             QVERIFY(Drive::Messages().isEmpty());
             // The old three rows are untouched, and the new row comes after them.
             QCOMPARE(AllRows(db, "SELECT * FROM 预算审核路径设置 ORDER BY ID").mid(0, 3), before);
             QCOMPARE(PlanSteps(db), (QStringList{"1 D1 P1", "2 D2 P3", "3 D1 P2", "4 D2 P3"}));
             QCOMPARE(Stored(db, "SELECT 备注 FROM 预算审核路径设置 WHERE 环节序号 = 4"), QStringLiteral("新环节"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid4", 6), (QStringList{"P1", "P3", "P2", "P3"}));
             // Saved, so 新增 mode has ended.
             QCOMPARE(Drive::Text(w, "Command33"), QStringLiteral("新增"));
         }},
        {"预算调整审批路径: 新增, type, down and PageDown, 保存", AdjustRoutes, [](const TestDb& db) {
             const QStringList before = AllRows(db, "SELECT * FROM 预算调整审批路径设置 ORDER BY ID");
             QWidget* w = OpenOnTab(4);
             Drive::ClickCell(w, "MSFlexGrid6", 1, 2);
             Drive::Click(w, "Command20(0)");
             Drive::Type(w, "Text7(0)", "TZ03");
             Drive::Type(w, "Text7(1)", "中额");
             Drive::Type(w, "Text7(2)", "5000");
             Drive::Type(w, "Text7(3)", "1000");
             Drive::Choose(w, "Combo15", "管理费用类");
             Drive::Type(w, "Text7(4)", "中额说明");
             // ↓ and PageDown are held: TZ03 stays current with its fields, and the button still
             // reads 取消.
             GridKey(w, "MSFlexGrid6", Qt::Key_Down);
             GridKey(w, "MSFlexGrid6", Qt::Key_PageDown);
             QCOMPARE(CurrentRow(w, "MSFlexGrid6"), 1);
             QCOMPARE(Drive::Text(w, "Text7(0)"), QStringLiteral("TZ03"));
             QCOMPARE(Drive::Text(w, "Text7(1)"), QStringLiteral("中额"));
             QCOMPARE(Drive::Text(w, "Text7(2)"), QStringLiteral("5000"));
             QCOMPARE(Drive::Text(w, "Combo15"), QStringLiteral("管理费用类"));
             QCOMPARE(Drive::Text(w, "Text7(4)"), QStringLiteral("中额说明"));
             QCOMPARE(Drive::Text(w, "Command20(0)"), QStringLiteral("取消"));
             // The steps below are still those of the route shown before.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid5", 4), (QStringList{"200", "100"}));
             // 保存 stores TZ03 under S, the system shown.
             Drive::Click(w, "Command20(1)");
             QVERIFY(Drive::Messages().isEmpty());
             // The two old routes are unchanged.
             QCOMPARE(AllRows(db, "SELECT * FROM 预算调整审批路径设置 ORDER BY ID").mid(0, 2), before);
             QCOMPARE(Route(db, "TZ03"), QStringLiteral("中额 5000 1000 管理费用类 中额说明 "));
             QCOMPARE(Stored(db, "SELECT 体系编号 FROM 预算调整审批路径设置 WHERE 审批路径编号 = 'TZ03'"), QStringLiteral("S"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid6", 1), (QStringList{"TZ01", "TZ02", "TZ03"}));
         }},
        {"预算调整审批环节: 新增, choose, down in the steps and in the routes, 保存", AdjustRoutes, [](const TestDb& db) {
             const QStringList before = AllRows(db, "SELECT * FROM 预算调整审批路径 ORDER BY ID");
             QWidget* w = OpenOnTab(4);
             Drive::ClickCell(w, "MSFlexGrid5", 1, 1);
             Drive::Click(w, "Command25(0)");
             Drive::Click(w, "Command22");
             Drive::ClickNode(w, "TreeView1", "$0101");
             Drive::Choose(w, "Combo16", "101 会计");
             GridKey(w, "MSFlexGrid5", Qt::Key_Down);
             // The route list stays on the route the step is typed for.
             GridKey(w, "MSFlexGrid6", Qt::Key_Down);
             // TZ01 is still on row 1 after ↓ in the routes.
             QCOMPARE(CurrentRow(w, "MSFlexGrid6"), 1);
             QCOMPARE(Drive::Text(w, "Text7(0)"), QStringLiteral("TZ01"));
             QCOMPARE(CurrentRow(w, "MSFlexGrid5"), 1);
             // The new step will be number 3.
             QCOMPARE(Drive::Text(w, "Text8(0)"), QStringLiteral("3"));
             QCOMPARE(Drive::Text(w, "Text8(1)"), QStringLiteral("0101 财务部"));
             QCOMPARE(Drive::Text(w, "Combo16"), QStringLiteral("101 会计"));
             QCOMPARE(Drive::Text(w, "Command25(0)"), QStringLiteral("取消"));
             Drive::Click(w, "Command25(1)");
             QVERIFY(Drive::Messages().isEmpty());
             // The three old step rows are unchanged, and TZ01 gains step 3, 0101/101.
             QCOMPARE(AllRows(db, "SELECT * FROM 预算调整审批路径 ORDER BY ID").mid(0, 3), before);
             QCOMPARE(AdjustSteps(db, "TZ01"), (QStringList{"1 0102 200", "2 0101 100", "3 0101 101"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid5", 4), (QStringList{"200", "100", "101"}));
             // Saved: the keys move through the routes again.
             GridKey(w, "MSFlexGrid6", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text7(0)"), QStringLiteral("TZ02"));
         }},
        {"预算明细科目: 插入一行, type, down and PageDown, 确定", Items, [](const TestDb& db) {
             const QStringList before = ItemRows(db);
             QWidget* w = OpenOnTab(1);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 2);
             // 插入一行 on 1002.
             Drive::Click(w, "Command26");
             Drive::Type(w, "Combo3", "6401");
             Drive::Type(w, "Combo4", "其他业务成本");
             Drive::Type(w, "Text3(1)", "插入的");
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             GridKey(w, "MSFlexGrid2", Qt::Key_PageDown);
             // The blank row stays current, with what was typed and insert-row mode.
             QCOMPARE(CurrentRow(w, "MSFlexGrid2"), 2);
             // Row 2 is the blank row, empty in column 1.
             QCOMPARE(Drive::GridRow(w, "MSFlexGrid2", 2).value(1), QString());
             QCOMPARE(Drive::Text(w, "Combo3"), QStringLiteral("6401"));
             QCOMPARE(Drive::Text(w, "Combo4"), QStringLiteral("其他业务成本"));
             QCOMPARE(Drive::Text(w, "Text3(1)"), QStringLiteral("插入的"));
             QCOMPARE(Drive::Text(w, "Command26"), QStringLiteral("取消插入"));
             QCOMPARE(Drive::Text(w, "Command12"), QStringLiteral("取消新增"));
             Drive::Click(w, "Command10");
             QVERIFY(Drive::Messages().isEmpty());
             // The five old rows keep every column except their order.
             QCOMPARE(ItemRows(db).mid(0, 5), before);
             // 6401, inserted at place 2, pushes the rest down.
             const QStringList order{"1001", "6401", "1002", "1003", "1004", "5001"};
             QCOMPARE(StoredItems(db), order);
             QCOMPARE(Stored(db, "SELECT 备注 FROM 预算体系明细表 WHERE 明细科目代号 = '6401'"), QStringLiteral("插入的"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), order);
             QCOMPARE(Drive::Text(w, "Command26"), QStringLiteral("插入一行"));
             // The new item is stored: the keys move through the items again.
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             // From row 2 (6401), ↓ reaches 1002 on row 3.
             QCOMPARE(Drive::Text(w, "Combo3"), QStringLiteral("1002"));
         }},
        {"预算明细科目: 新增, type, down and Ctrl+Home, 确定", Items, [](const TestDb& db) {
             const QStringList before = ItemRows(db);
             QWidget* w = OpenOnTab(1);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 2);
             Drive::Click(w, "Command12");
             Drive::Type(w, "Combo3", "6401");
             Drive::Type(w, "Combo4", "其他业务成本");
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             // Ctrl+Home is held too.
             Drive::Key(w, "MSFlexGrid2", Qt::Key_Home, Qt::ControlModifier);
             QCOMPARE(CurrentRow(w, "MSFlexGrid2"), 2);
             QCOMPARE(Drive::Text(w, "Combo3"), QStringLiteral("6401"));
             QCOMPARE(Drive::Text(w, "Command12"), QStringLiteral("取消新增"));
             Drive::Click(w, "Command10");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(ItemRows(db).mid(0, 5), before);
             // 新增 without an insert stores 6401 last.
             QCOMPARE(StoredItems(db), (QStringList{"1001", "1002", "1003", "1004", "5001", "6401"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"1001", "1002", "1003", "1004", "5001", "6401"}));
         }},
        {"预算体系: 新增, type, a letter and down, 确定", Systems, [](const TestDb& db) {
             const QStringList before = AllRows(db, "SELECT * FROM 预算体系索引 ORDER BY ID");
             QWidget* w = Drive::Open(kScreen);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // 新增 with S shown; then U and 丙体系 are typed.
             Drive::Click(w, "Command1");
             Drive::Type(w, "Text1(0)", "U");
             Drive::Type(w, "Text1(1)", "丙体系");
             Drive::Choose(w, "Combo1", "公司本部");
             // "T" would find system T in the code column.
             GridKey(w, "MSFlexGrid1", Qt::Key_T);
             // Neither the letter T nor ↓ leaves the new record: row 1 stays, with U and 丙体系 in
             // their boxes.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(CurrentRow(w, "MSFlexGrid1"), 1);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("U"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("丙体系"));
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消新增"));
             // Command3 is the 确定 that stores U.
             Drive::Click(w, "Command3");
             QVERIFY(Drive::Messages().isEmpty());
             // The S and T rows are unchanged.
             QCOMPARE(AllRows(db, "SELECT * FROM 预算体系索引 ORDER BY ID").mid(0, 2), before);
             QCOMPARE(Stored(db, "SELECT 体系名称 FROM 预算体系索引 WHERE 体系编号 = 'U'"), QStringLiteral("丙体系"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"S", "T", "U"}));
         }},
        {"预算调整科目类别: 新增, type, Shift+Tab to the list, down and PageDown, 确定", Categories, [](const TestDb& db) {
             const QStringList before = AllRows(db, "SELECT * FROM 预算调整科目类别 ORDER BY ID");
             QWidget* w = Drive::Open(kCategories);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             Drive::Click(w, "Command1");
             Drive::Type(w, "Text1(0)", "差旅费类");
             Drive::Type(w, "Text1(1)", "出差");
             // Shift+Tab from the key box puts focus on the list, as checked next, so the keys go
             // to the list itself.
             Drive::Key(w, "Text1(0)", Qt::Key_Backtab);
             QWidget* list = Drive::Get<QWidget>(w, "MSFlexGrid1");
             QCOMPARE(QApplication::focusWidget(), list);
             // Keys are sent to the focused list directly, as a user would press them.
             QTest::keyClick(list, Qt::Key_Down);
             QTest::keyClick(list, Qt::Key_PageDown);
             QCOMPARE(CurrentRow(w, "MSFlexGrid1"), 1);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("差旅费类"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("出差"));
             // In the dialog, the add-mode caption of Command1 is 取消.
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
             Drive::Click(w, "Command2");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(AllRows(db, "SELECT * FROM 预算调整科目类别 ORDER BY ID").mid(0, 2), before);
             // 差旅费类 is stored with its note.
             QCOMPARE(Stored(db, "SELECT 说明 FROM 预算调整科目类别 WHERE 科目类别 = '差旅费类'"), QStringLiteral("出差"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"管理费用类", "人工成本类", "差旅费类"}));
         }},
        // ---- adjustment routes ----
        {"预算调整审批路径: click TZ01, down, save", AdjustRoutes, [](const TestDb& db) {
             QWidget* w = OpenOnTab(4);
             Drive::ClickCell(w, "MSFlexGrid6", 1, 2);
             // ↓ from TZ01 shows TZ02 with its upper limit as 50000.00, its note, its category and
             // its single step 101.
             GridKey(w, "MSFlexGrid6", Qt::Key_Down);
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid6")->Row(), 2);
             QCOMPARE(Drive::Text(w, "Text7(0)"), QStringLiteral("TZ02"));
             QCOMPARE(Drive::Text(w, "Text7(2)"), QStringLiteral("50000.00"));
             QCOMPARE(Drive::Text(w, "Text7(4)"), QStringLiteral("大额说明"));
             QCOMPARE(Drive::Text(w, "Combo15"), QStringLiteral("管理费用类"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid5", 4), QStringList{"101"});
             // Renaming TZ02 and saving writes TZ02 alone.
             Drive::Type(w, "Text7(1)", "大额改");
             Drive::Click(w, "Command20(1)");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(Route(db, "TZ01"), QStringLiteral("小额 1000 0 全部科目  "));
             QCOMPARE(Route(db, "TZ02"), QStringLiteral("大额改 50000 1000 管理费用类 大额说明 "));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid6", 2), (QStringList{"小额", "大额改"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid6", 8), (QStringList{"", "大额说明"}));
         }},
        {"预算调整审批路径: click TZ02, up, stop", AdjustRoutes, [](const TestDb& db) {
             QWidget* w = OpenOnTab(4);
             Drive::ClickCell(w, "MSFlexGrid6", 2, 2);
             GridKey(w, "MSFlexGrid6", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text7(0)"), QStringLiteral("TZ01"));
             Drive::Answer(vbYes);
             Drive::Click(w, "Command20(2)");
             QCOMPARE(Drive::Messages(), QStringList{"确认要终止TZ01号审批路径设置？"});
             // Stopping writes today's date as the end. Route's left(10) makes it comparable with
             // this yyyy-MM-dd text, and column 7 lists it.
             const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
             QCOMPARE(Route(db, "TZ01"), "小额 1000 0 全部科目  " + today);
             QCOMPARE(Route(db, "TZ02"), QStringLiteral("大额 50000 1000 管理费用类 大额说明 "));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid6", 7), (QStringList{today, ""}));
         }},
        {"预算调整审批路径: click TZ01, down, delete", AdjustRoutes, [](const TestDb& db) {
             QWidget* w = OpenOnTab(4);
             Drive::ClickCell(w, "MSFlexGrid6", 1, 2);
             // ↓ from TZ01 to TZ02. The delete then removes TZ02 and leaves TZ01 shown with its
             // two steps.
             GridKey(w, "MSFlexGrid6", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text7(0)"), QStringLiteral("TZ02"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid5", 4), QStringList{"101"});
             Drive::Answer(vbYes);
             Drive::Click(w, "Command20(3)");
             QCOMPARE(Drive::Messages(), QStringList{"确认要删除TZ02号审批路径设置？"});
             QCOMPARE(db.Count("预算调整审批路径设置"), 1);
             QCOMPARE(Route(db, "TZ01"), QStringLiteral("小额 1000 0 全部科目  "));
             QCOMPARE(AdjustSteps(db, "TZ01"), (QStringList{"1 0102 200", "2 0101 100"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid6", 1), QStringList{"TZ01"});
             QCOMPARE(Drive::Text(w, "Text7(0)"), QStringLiteral("TZ01"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid5", 4), (QStringList{"200", "100"}));
         }},
        // ---- adjustment route steps ----
        {"预算调整审批环节: click step 1, down, save", AdjustRoutes, [](const TestDb& db) {
             QWidget* w = OpenOnTab(4);
             Drive::ClickCell(w, "MSFlexGrid5", 1, 1);
             // ↓ from step 1 shows step 2: 0101 财务部 with 100 财务经理.
             GridKey(w, "MSFlexGrid5", Qt::Key_Down);
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid5")->Row(), 2);
             QCOMPARE(Drive::Text(w, "Text8(0)"), QStringLiteral("2"));
             QCOMPARE(Drive::Text(w, "Text8(1)"), QStringLiteral("0101 财务部"));
             QCOMPARE(Drive::Text(w, "Combo16"), QStringLiteral("100 财务经理"));
             // The position is re-picked and saved, changing step 2 only.
             Drive::Choose(w, "Combo16", "101 会计");
             Drive::Click(w, "Command25(1)");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(AdjustSteps(db, "TZ01"), (QStringList{"1 0102 200", "2 0101 101"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid5", 4), (QStringList{"200", "101"}));
             // Column 2 holds the position names.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid5", 2), (QStringList{"人事经理", "会计"}));
         }},
        {"预算调整审批环节: click step 2, up, delete", AdjustRoutes, [](const TestDb& db) {
             QWidget* w = OpenOnTab(4);
             Drive::ClickCell(w, "MSFlexGrid5", 2, 1);
             // ↑ from step 2 goes back to step 1 (人事部). Its delete leaves 0101/100 as step 1.
             GridKey(w, "MSFlexGrid5", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text8(1)"), QStringLiteral("0102 人事部"));
             Drive::Answer(vbYes);
             Drive::Click(w, "Command25(2)");
             QCOMPARE(Drive::Messages(), QStringList{"确认要删除第1审批环节?"});
             QCOMPARE(AdjustSteps(db, "TZ01"), QStringList{"1 0101 100"});
             QCOMPARE(AdjustSteps(db, "TZ02"), QStringList{"1 0101 101"});
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid5", 3), QStringList{"0101"});
             QCOMPARE(Drive::Text(w, "Text8(1)"), QStringLiteral("0101 财务部"));
         }},
        // ---- detail items ----
        {"预算明细科目: click 1002, down, ↑, 保存序号", Items, [](const TestDb& db) {
             QWidget* w = OpenOnTab(1);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 2);
             // ↓ from 1002 to 1003, which is shown in both the item box and Text2(8).
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid2")->Row(), 3);
             QCOMPARE(Drive::Text(w, "Combo3"), QStringLiteral("1003"));
             QCOMPARE(Drive::Text(w, "Text2(8)"), QStringLiteral("1003"));
             // ↑ (Command27(0)) moves 1003 above 1002 in the list only; 保存序号 then stores the
             // order.
             Drive::Click(w, "Command27(0)");
             const QStringList moved{"1001", "1003", "1002", "1004", "5001"};
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), moved);
             QCOMPARE(Drive::Text(w, "Combo3"), QStringLiteral("1003"));
             Drive::Click(w, "Command28");
             QCOMPARE(StoredItems(db), moved);
             // 丁 and 甲 kept their rows: the total's formula still names them.
             QCOMPARE(TotalFormula(db), QStringLiteral("R4E+R1E"));
         }},
        {"预算明细科目: click 1003, down, 修改", Items, [](const TestDb& db) {
             QWidget* w = OpenOnTab(1);
             Drive::ClickCell(w, "MSFlexGrid2", 3, 2);
             // ↓ from 1003 to 1004 丁. The note typed and 修改 then write 1004 alone.
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Combo3"), QStringLiteral("1004"));
             QCOMPARE(Drive::Text(w, "Combo4"), QStringLiteral("丁"));
             Drive::Type(w, "Text3(1)", "改过");
             Drive::Click(w, "Command11");
             QCOMPARE(Stored(db, "SELECT 备注 FROM 预算体系明细表 WHERE 明细科目代号 = '1004'"), QStringLiteral("改过"));
             QCOMPARE(Stored(db, "SELECT 备注 FROM 预算体系明细表 WHERE 明细科目代号 = '1003'"), QString());
             QCOMPARE(Stored(db, "SELECT 科目名称 FROM 预算体系明细表 WHERE 明细科目代号 = '1003'"), QStringLiteral("丙"));
             // Column 10 holds the notes, and only 1004's is set.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 10), (QStringList{"", "", "", "改过", ""}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"1001", "1002", "1003", "1004", "5001"}));
         }},
        {"预算明细科目: click 1004, up, 删除项目", Items, [](const TestDb& db) {
             QWidget* w = OpenOnTab(1);
             Drive::ClickCell(w, "MSFlexGrid2", 4, 2);
             // ↑ from 1004 to 1003, which is then deleted without a question.
             GridKey(w, "MSFlexGrid2", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Combo3"), QStringLiteral("1003"));
             Drive::Click(w, "Command8");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(StoredItems(db), (QStringList{"1001", "1002", "1004", "5001"}));
             // 1003 left row 3, so 丁 moved from row 4 to row 3 and the total's R4E became R3E,
             // while R1E still names 甲.
             QCOMPARE(TotalFormula(db), QStringLiteral("R3E+R1E"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"1001", "1002", "1004", "5001"}));
             // The formula tab's item list MSFlexGrid3 is read again too.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid3", 1), (QStringList{"1001", "1002", "1004", "5001"}));
         }},
        // ---- plan route ----
        {"计划审批路径: click step 1, down, ↓", PlanRoute, [](const TestDb& db) {
             QWidget* w = OpenOnTab(3);
             Drive::ClickCell(w, "MSFlexGrid4", 1, 2);
             // ↓ from step 1 to step 2, P3 主任.
             GridKey(w, "MSFlexGrid4", Qt::Key_Down);
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid4")->Row(), 2);
             QCOMPARE(Drive::Text(w, "Text5"), QStringLiteral("2"));
             QCOMPARE(Drive::Text(w, "Combo11"), QStringLiteral("P3 主任"));
             // ↓ (Command32(1)) moves step 2 below step 3, giving 2 D1 P2 and 3 D2 P3.
             Drive::Click(w, "Command32(1)");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(PlanSteps(db), (QStringList{"1 D1 P1", "2 D1 P2", "3 D2 P3"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid4", 6), (QStringList{"P1", "P2", "P3"}));
             // The moved step stays shown.
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid4")->Row(), 3);
             QCOMPARE(Drive::Text(w, "Combo11"), QStringLiteral("P3 主任"));
         }},
        {"计划审批路径: click step 3, up, delete", PlanRoute, [](const TestDb& db) {
             QWidget* w = OpenOnTab(3);
             Drive::ClickCell(w, "MSFlexGrid4", 3, 2);
             // ↑ from step 3 to step 2 (D2 办公室). Its question names it, and the delete renumbers
             // D1 P2 to 2.
             GridKey(w, "MSFlexGrid4", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text5"), QStringLiteral("2"));
             Drive::Answer(vbYes);
             Drive::Click(w, "Command34");
             QCOMPARE(Drive::Messages(), QStringList{"是否要删除 2 办公室的设置？"});
             QCOMPARE(PlanSteps(db), (QStringList{"1 D1 P1", "2 D1 P2"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid4", 6), (QStringList{"P1", "P2"}));
         }},
        // ---- budget systems ----
        {"预算体系: click S, down, 修改", Systems, [](const TestDb& db) {
             QWidget* w = Drive::Open(kScreen);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             // ↓ from S to T. The name typed and 修改 then rename T alone.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 2);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("T"));
             QCOMPARE(Drive::Text(w, "Text2(0)"), QStringLiteral("T"));
             Drive::Type(w, "Text1(1)", "乙体系改");
             Drive::Click(w, "Command2");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(Stored(db, "SELECT 体系名称 FROM 预算体系索引 WHERE 体系编号 = 'S'"), QStringLiteral("甲体系"));
             QCOMPARE(Stored(db, "SELECT 体系名称 FROM 预算体系索引 WHERE 体系编号 = 'T'"), QStringLiteral("乙体系改"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"甲体系", "乙体系改"}));
         }},
        {"预算体系: click T, up, 终止体系", Systems, [](const TestDb& db) {
             QWidget* w = Drive::Open(kScreen);
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             // ↑ from T to S. 终止体系 then writes S's end date only, shown in column 8.
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("S"));
             Drive::Type(w, "Text1(10)", "2024-06-30");
             Drive::Click(w, "Command4");
             // left(10) drops any time part the stored date carries.
             QCOMPARE(Stored(db, "SELECT 终止日期 FROM 预算体系索引 WHERE 体系编号 = 'S'").left(10), QStringLiteral("2024-06-30"));
             QVERIFY(db.Value("SELECT 终止日期 FROM 预算体系索引 WHERE 体系编号 = 'T'").isNull());
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 8), (QStringList{"2024-06-30", ""}));
         }},
        // ---- adjustment categories ----
        {"预算调整科目类别: click 管理费用类, down, 确定", Categories, [](const TestDb& db) {
             QWidget* w = Drive::Open(kCategories);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // ↓ from 管理费用类 to 人工成本类. The note 工资 goes to it, and 办公 stays on 管理费用类.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("人工成本类"));
             Drive::Type(w, "Text1(1)", "工资");
             Drive::Click(w, "Command2");
             QCOMPARE(Stored(db, "SELECT 说明 FROM 预算调整科目类别 WHERE 科目类别 = '管理费用类'"), QStringLiteral("办公"));
             QCOMPARE(Stored(db, "SELECT 说明 FROM 预算调整科目类别 WHERE 科目类别 = '人工成本类'"), QStringLiteral("工资"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"办公", "工资"}));
         }},
        {"预算调整科目类别: click 人工成本类, up, 删除", Categories, [](const TestDb& db) {
             QWidget* w = Drive::Open(kCategories);
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             // ↑ from 人工成本类 to 管理费用类, so the delete asks about and removes 管理费用类.
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             Drive::Answer(vbYes);
             Drive::Click(w, "Command4");
             QCOMPARE(Drive::Messages(), QStringList{"确认删除“管理费用类”科目类别?"});
             QCOMPARE(db.Count("预算调整科目类别"), 1);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{"人工成本类"});
         }},
        // ---- typed records held from the lists of other tabs ----
        {"预算明细科目: 新增, type, ↓ ↑ in the systems list, 下一步, 确定", ItemsAndT, [](const TestDb& db) {
             // The subject the new item names is stored and in use.
             db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('660199', '其他费用')");
             // Item rows before the new item.
             const QStringList before = ItemRows(db);
             QWidget* w = OpenOnTab(1);
             Drive::Click(w, "Command12");
             Drive::Type(w, "Combo3", "660199");
             Drive::Type(w, "Combo4", "其他费用");
             Drive::Click(w, "Command39");
             // After ↓ and ↑ in the systems list the case ends on tab 0. 下一步 (Command6) then leads
             // back to the items tab, where the new item is still typed.
             DownUpInTheSystems(w, 0);
             Drive::Click(w, "Command6");
             // The typed item and 新增 mode came through both system changes.
             QCOMPARE(Drive::Text(w, "Combo3"), QStringLiteral("660199"));
             QCOMPARE(Drive::Text(w, "Combo4"), QStringLiteral("其他费用"));
             QCOMPARE(Drive::Text(w, "Command12"), QStringLiteral("取消新增"));
             Drive::Click(w, "Command10");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(ItemRows(db).mid(0, 5), before);
             QCOMPARE(StoredItems(db), (QStringList{"1001", "1002", "1003", "1004", "5001", "660199"}));
             QCOMPARE(Stored(db, "SELECT 科目名称 FROM 预算体系明细表 WHERE 明细科目代号 = '660199'"), QStringLiteral("其他费用"));
             // The item is stored under S.
             QCOMPARE(Stored(db, "SELECT B.体系编号 FROM 预算体系明细表 A JOIN 预算体系索引 B ON A.体系ID = B.ID"
                                 " WHERE A.明细科目代号 = '660199'"),
                      QStringLiteral("S"));
             // Stored: the systems list moves again.
             ClickTab(w, 0);
             // Saved, so ↓ in the systems list now moves to T.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("T"));
         }},
        {"计划审批路径: 新增, choose, ↓ ↑ in the systems list, 确定", PlanRouteAndT, [](const TestDb& db) {
             QWidget* w = OpenOnTab(3);
             Drive::Click(w, "Command33");
             Drive::Choose(w, "Combo10", "D2 办公室");
             Drive::Choose(w, "Combo11", "P3 主任");
             // After the trip through T, tab 3 still holds the new step, numbered 4.
             DownUpInTheSystems(w, 3);
             QCOMPARE(Drive::Text(w, "Text5"), QStringLiteral("4"));
             QCOMPARE(Drive::Text(w, "Combo11"), QStringLiteral("P3 主任"));
             QCOMPARE(Drive::Text(w, "Command33"), QStringLiteral("取消新增"));
             Drive::Click(w, "Command35");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(PlanSteps(db), (QStringList{"1 D1 P1", "2 D2 P3", "3 D1 P2", "4 D2 P3"}));
             // The step is stored under S, even though T was shown in between.
             QCOMPARE(Stored(db, "SELECT B.体系编号 FROM 预算审核路径设置 A JOIN 预算体系索引 B ON A.体系ID = B.ID"
                                 " WHERE A.环节序号 = 4"),
                      QStringLiteral("S"));
         }},
        {"预算调整审批路径: 新增, type, ↓ ↑ in the systems list, 保存", AdjustRoutesAndT, [](const TestDb& db) {
             QWidget* w = OpenOnTab(4);
             Drive::Click(w, "Command20(0)");
             Drive::Type(w, "Text7(0)", "TZ03");
             Drive::Type(w, "Text7(1)", "中额");
             Drive::Choose(w, "Combo15", "全部科目");
             // The typed TZ03 comes through the trip.
             DownUpInTheSystems(w, 4);
             QCOMPARE(Drive::Text(w, "Text7(0)"), QStringLiteral("TZ03"));
             QCOMPARE(Drive::Text(w, "Command20(0)"), QStringLiteral("取消"));
             Drive::Click(w, "Command20(1)");
             QVERIFY(Drive::Messages().isEmpty());
             // Stored with limits 0 and 0, under S.
             QCOMPARE(Route(db, "TZ03"), QStringLiteral("中额 0 0 全部科目  "));
             QCOMPARE(Stored(db, "SELECT 体系编号 FROM 预算调整审批路径设置 WHERE 审批路径编号 = 'TZ03'"), QStringLiteral("S"));
         }},
        {"预算调整审批环节: TZ09 added without steps, its step picked, ↑ in the routes, 保存", AdjustRoutes,
         [](const TestDb& db) {
             const QStringList before = AllRows(db, "SELECT * FROM 预算调整审批路径 ORDER BY ID");
             QWidget* w = OpenOnTab(4);
             Drive::ClickCell(w, "MSFlexGrid6", 2, 1);
             // 新增 with TZ02 shown. TZ09 is saved with no steps.
             Drive::Click(w, "Command20(0)");
             Drive::Type(w, "Text7(0)", "TZ09");
             Drive::Type(w, "Text7(1)", "九号");
             Drive::Choose(w, "Combo15", "全部科目");
             Drive::Click(w, "Command20(1)");
             // No steps: the step area waits for a first step by itself, holding no key.
             QCOMPARE(Drive::Text(w, "Command25(0)"), QStringLiteral("取消"));
             // With nothing typed in the step area, ↑ and ↓ move to TZ02 and back to TZ09, which
             // again waits with 取消.
             GridKey(w, "MSFlexGrid6", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text7(0)"), QStringLiteral("TZ02"));
             GridKey(w, "MSFlexGrid6", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text7(0)"), QStringLiteral("TZ09"));
             QCOMPARE(Drive::Text(w, "Command25(0)"), QStringLiteral("取消"));
             // A step is picked for TZ09.
             Drive::Click(w, "Command22");
             Drive::ClickNode(w, "TreeView1", "$0101");
             Drive::Choose(w, "Combo16", "101 会计");
             // Now that a step is typed, ↑ is held: row 3 and TZ09 stay.
             GridKey(w, "MSFlexGrid6", Qt::Key_Up);
             QCOMPARE(CurrentRow(w, "MSFlexGrid6"), 3);
             QCOMPARE(Drive::Text(w, "Text7(0)"), QStringLiteral("TZ09"));
             QCOMPARE(Drive::Text(w, "Text8(1)"), QStringLiteral("0101 财务部"));
             QCOMPARE(Drive::Text(w, "Combo16"), QStringLiteral("101 会计"));
             Drive::Click(w, "Command25(1)");
             QVERIFY(Drive::Messages().isEmpty());
             // The three old step rows are unchanged, and TZ09 gets its step 1.
             QCOMPARE(AllRows(db, "SELECT * FROM 预算调整审批路径 ORDER BY ID").mid(0, 3), before);
             QCOMPARE(AdjustSteps(db, "TZ09"), QStringList{"1 0101 101"});
             QCOMPARE(AdjustSteps(db, "TZ02"), QStringList{"1 0101 101"});
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid5", 4), QStringList{"101"});
             // Stored: the keys move through the routes again.
             GridKey(w, "MSFlexGrid6", Qt::Key_Up);
             // Saved, so ↑ reaches TZ02.
             QCOMPARE(Drive::Text(w, "Text7(0)"), QStringLiteral("TZ02"));
         }},
        {"编辑公式: keys pressed, down in the items and the systems, 保存公式", ItemsAndT, [](const TestDb& db) {
             QWidget* w = OpenOnTab(1);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 2);
             // Command7 leads to the formula of the item shown, here 1002.
             Drive::Click(w, "Command7");
             // Three keys build 5*2 in Text4.
             for (const char* key : {"Command13(4)", "Command13(15)", "Command13(1)"}) Drive::Click(w, key);
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("5*2"));
             ClickTab(w, 1);
             // ↓ in the items is held, so row 2 stays.
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(CurrentRow(w, "MSFlexGrid2"), 2);
             // The systems trip, ending back on the formula tab, keeps 5*2 for 1002.
             DownUpInTheSystems(w, 2);
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("5*2"));
             QCOMPARE(Drive::Text(w, "Text2(8)"), QStringLiteral("1002"));
             Drive::Click(w, "Command31");
             QCOMPARE(Drive::Messages(), QStringList{"数据已保存！"});
             QCOMPARE(Stored(db, "SELECT F.公式 FROM 公式表 F JOIN 预算体系明细表 D ON F.体系明细ID = D.ID"
                                 " WHERE D.明细科目代号 = '1002'"),
                      QStringLiteral("5*2"));
             // Two formulas are stored: 1002's new one and 5001's, unchanged.
             QCOMPARE(db.Count("公式表"), 2);
             QCOMPARE(TotalFormula(db), QStringLiteral("R4E+R1E"));
             // Stored: the item list moves again.
             ClickTab(w, 1);
             // Saved, so ↓ reaches 1003.
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text2(8)"), QStringLiteral("1003"));
         }},
        // ---- formulas and deletes while another administrator writes the same rows ----
        {"编辑公式: 5001's formula changed by another, 保存公式: refused, theirs stays, the typing kept", Items,
         [](const TestDb& db) {
             QWidget* w = OpenOnTab(1);
             Drive::ClickCell(w, "MSFlexGrid2", 5, 2);
             Drive::Click(w, "Command7");
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("R4E+R1E"));
             // The other changes 5001's formula after the window read R4E+R1E.
             OtherAdmin(db).Exec("UPDATE 公式表 SET 公式 = 'R2E+R3E'");
             // Two keys append +1.
             Drive::Click(w, "Command13(13)");
             Drive::Click(w, "Command13(0)");
             Drive::ClearMessages();
             Drive::Click(w, "Command31");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             // The other's formula stays.
             QCOMPARE(TotalFormula(db), QStringLiteral("R2E+R3E"));
             // The typing is kept: R4E+R1E+1.
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("R4E+R1E+1"));
         }},
        {"编辑公式: another swapped 1001 and 1002, 1003 picked, 保存公式: refused (R1E would name 1002), the list read "
         "again and the formula follows its items; saved again", Items, [](const TestDb& db) {
             QWidget* w = OpenOnTab(1);
             Drive::ClickCell(w, "MSFlexGrid2", 5, 2);
             Drive::Click(w, "Command7");
             // 3 - 序 over 序 1 and 2 swaps 1001 and 1002, and the other's formula follows them: R1E
             // becomes R2E.
             OtherAdmin(db).Script("UPDATE 预算体系明细表 SET 序 = 3 - 序 WHERE 序 IN (1, 2);"
                                   "UPDATE 公式表 SET 公式 = 'R4E+R2E'");
             Drive::Click(w, "Command13(13)");
             // Clicking row 3 (1003) in the formula's item list appends R3E.
             Drive::ClickCell(w, "MSFlexGrid3", 3, 1);
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("R4E+R1E+R3E"));
             Drive::ClearMessages();
             Drive::Click(w, "Command31");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             QCOMPARE(TotalFormula(db), QStringLiteral("R4E+R2E"));
             // The formula's item list was read again, with 1002 first.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid3", 1), (QStringList{"1002", "1001", "1003", "1004", "5001"}));
             // The typed formula follows its items: R1E named 1001, now on row 2, so R4E+R1E+R3E
             // becomes R4E+R2E+R3E.
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("R4E+R2E+R3E"));
             QCOMPARE(Drive::Text(w, "Text2(8)"), QStringLiteral("5001"));
             Drive::ClearMessages();
             // Saved again over the list as stored, it is accepted.
             Drive::Click(w, "Command31");
             QCOMPARE(Drive::Messages(), QStringList{"数据已保存！"});
             QCOMPARE(TotalFormula(db), QStringLiteral("R4E+R2E+R3E"));
         }},
        {"解析计算公式 after another stored another profit formula: refused, theirs stays", Items, [](const TestDb& db) {
             QWidget* w = OpenOnTab(2);
             // The other stores a profit formula before 解析计算公式 runs.
             OtherAdmin(db).Exec("UPDATE 预算体系索引 SET 利润计算公式 = 'R1E', 利润计算对应科目 = '1001'");
             Drive::Type(w, "Text10", "5001");
             Drive::ClearMessages();
             Drive::Click(w, "Command43(0)");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             // The other's values stay: R1E and 1001.
             QCOMPARE(Stored(db, "SELECT 利润计算公式 || '|' || 利润计算对应科目 FROM 预算体系索引"), QStringLiteral("R1E|1001"));
         }},
        {"预算调整科目类别: 删除 of a category another deleted meanwhile: said, the list read again", Categories,
         [](const TestDb& db) {
             QWidget* w = Drive::Open(kCategories);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // The category is deleted after the dialog read it.
             OtherAdmin(db).Exec("DELETE FROM 预算调整科目类别 WHERE 科目类别 = '管理费用类'");
             Drive::ClearMessages();
             Drive::Answer(vbYes);
             Drive::Click(w, "Command4");
             QCOMPARE(Drive::Messages(), (QStringList{"确认删除“管理费用类”科目类别?", "管理费用类科目类别已经不存在"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{"人工成本类"});
             // Only 人工成本类 is left.
             QCOMPARE(db.Count("预算调整科目类别"), 1);
         }},
        // ---- refreshes that keep what was typed ----
        {"预算体系: click S, type, 显示所有体系 ticked, down, 修改", Systems, [](const TestDb& db) {
             QWidget* w = Drive::Open(kScreen);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::Type(w, "Text1(1)", "甲体系改");
             // 显示所有体系 is ticked over typing: the list is read again and the typing kept.
             Drive::Click(w, "Check1");
             // ↓ is held on row 1.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(CurrentRow(w, "MSFlexGrid1"), 1);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("S"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("甲体系改"));
             Drive::Click(w, "Command2");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(Stored(db, "SELECT 体系名称 FROM 预算体系索引 WHERE 体系编号 = 'S'"), QStringLiteral("甲体系改"));
             QCOMPARE(Stored(db, "SELECT 体系名称 FROM 预算体系索引 WHERE 体系编号 = 'T'"), QStringLiteral("乙体系"));
             // Saved, so ↓ reaches T.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("T"));
         }},
        {"预算明细科目: click 1003, type, ↑, 修改", Items, [](const TestDb& db) {
             QWidget* w = OpenOnTab(1);
             Drive::ClickCell(w, "MSFlexGrid2", 3, 2);
             Drive::Type(w, "Text3(1)", "改过");
             // ↑ with a note typed moves 1003 above 1002, and the typing follows 1003.
             Drive::Click(w, "Command27(0)");
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"1001", "1003", "1002", "1004", "5001"}));
             QCOMPARE(Drive::Text(w, "Combo3"), QStringLiteral("1003"));
             QCOMPARE(Drive::Text(w, "Text3(1)"), QStringLiteral("改过"));
             // ↓ is held on row 2.
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(CurrentRow(w, "MSFlexGrid2"), 2);
             Drive::Click(w, "Command11");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(Stored(db, "SELECT 备注 FROM 预算体系明细表 WHERE 明细科目代号 = '1003'"), QStringLiteral("改过"));
             QCOMPARE(Stored(db, "SELECT 备注 FROM 预算体系明细表 WHERE 明细科目代号 = '1002'"), QString());
             // The note went to 1003 only.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 10), (QStringList{"", "改过", "", "", ""}));
         }},
        {"预算明细科目: subjects unreadable, tab 1 stays closed; readable, it opens with them, 新增, type, tab shown "
         "again, 确定", Items, [](const TestDb& db) {
             // The subject the new item names is stored and in use: seven subjects in all.
             db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('6602', '管理费用')");
             // Opened on tab 0, then the subject table is renamed away so tab 1 cannot read it.
             QWidget* w = OpenOnTab(0);
             db.Exec("ALTER TABLE 财务科目 RENAME TO 财务科目old");
             const QStringList before = ScreenState(w);
             // The press gives one box and changes nothing.
             PressTab(w, 1);
             QCOMPARE(Drive::Messages().size(), 1);
             QCOMPARE(ScreenState(w), before);
             // The table is readable again.
             db.Exec("ALTER TABLE 财务科目old RENAME TO 财务科目");
             Drive::ClearMessages();
             ClickTab(w, 1);
             // Seven subjects: those of the five items, 6401 and 6602.
             QCOMPARE(Drive::Items(w, "Combo3").size(), 7);
             Drive::Click(w, "Command12");
             Drive::Type(w, "Combo3", "6602");
             Drive::Type(w, "Combo4", "管理费用");
             // Going to tab 0 and back keeps the typing and the list.
             ClickTab(w, 0);
             ClickTab(w, 1);
             QCOMPARE(Drive::Items(w, "Combo3").size(), 7);
             QCOMPARE(Drive::Text(w, "Combo3"), QStringLiteral("6602"));
             QCOMPARE(Drive::Text(w, "Combo4"), QStringLiteral("管理费用"));
             Drive::Click(w, "Command10");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(StoredItems(db), (QStringList{"1001", "1002", "1003", "1004", "5001", "6602"}));
             QCOMPARE(Stored(db, "SELECT 科目名称 FROM 预算体系明细表 WHERE 明细科目代号 = '6602'"), QStringLiteral("管理费用"));
         }},
        {"计划审批路径: departments unreadable, tab 3 stays closed; readable, it opens with them, 新增, type, tab "
         "shown again, 确定", PlanRoute, [](const TestDb& db) {
             QWidget* w = OpenOnTab(0);
             // The department table is renamed away so tab 3 cannot read it.
             db.Exec("ALTER TABLE 职能部门new RENAME TO 职能部门old");
             const QStringList before = ScreenState(w);
             PressTab(w, 3);
             QCOMPARE(Drive::Messages().size(), 1);
             QCOMPARE(ScreenState(w), before);
             db.Exec("ALTER TABLE 职能部门old RENAME TO 职能部门new");
             Drive::ClearMessages();
             // Readable again, the click opens tab 3 with both departments.
             ClickTab(w, 3);
             QCOMPARE(Drive::Items(w, "Combo10"), (QStringList{"D1 财务部", "D2 办公室"}));
             Drive::Click(w, "Command33");
             Drive::Type(w, "Combo10", "D2 办公室");
             Drive::Type(w, "Combo11", "P3 主任");
             ClickTab(w, 0);
             ClickTab(w, 3);
             QCOMPARE(Drive::Items(w, "Combo10"), (QStringList{"D1 财务部", "D2 办公室"}));
             QCOMPARE(Drive::Text(w, "Combo10"), QStringLiteral("D2 办公室"));
             Drive::Click(w, "Command35");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(PlanSteps(db), (QStringList{"1 D1 P1", "2 D2 P3", "3 D1 P2", "4 D2 P3"}));
         }},
        {"预算调整审批路径: click TZ01, category chosen, category dialog closed, down, 保存", AdjustRoutes,
         [](const TestDb& db) {
             QWidget* w = OpenOnTab(4);
             Drive::ClickCell(w, "MSFlexGrid6", 1, 2);
             // 管理费用类 is chosen for TZ01. The dialog opened by Command19 is then closed at once by
             // the queued click on its Command3.
             Drive::Choose(w, "Combo15", "管理费用类");
             bool closed = false;
             // Queued so that it runs inside the dialog's modal loop.
             QTimer::singleShot(0, [&] {
                 QWidget* d = Screens::Get(kCategories);
                 QVERIFY(d);
                 Drive::Click(d, "Command3");
                 closed = true;
             });
             Drive::Click(w, "Command19");
             // The queued close ran.
             QVERIFY(closed);
             // The choice comes through the reread.
             QCOMPARE(Drive::Text(w, "Combo15"), QStringLiteral("管理费用类"));
             // ↓ is held, since TZ01 holds a typed change.
             GridKey(w, "MSFlexGrid6", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text7(0)"), QStringLiteral("TZ01"));
             Drive::Click(w, "Command20(1)");
             QVERIFY(Drive::Messages().isEmpty());
             // TZ01 is saved with 管理费用类, and TZ02 is untouched.
             QCOMPARE(Route(db, "TZ01"), QStringLiteral("小额 1000 0 管理费用类  "));
             QCOMPARE(Route(db, "TZ02"), QStringLiteral("大额 50000 1000 管理费用类 大额说明 "));
         }},
        {"预算调整科目类别: click 管理费用类, type, 新增, down, 确定", Categories, [](const TestDb& db) {
             const QStringList before = AllRows(db, "SELECT * FROM 预算调整科目类别 ORDER BY ID");
             QWidget* w = Drive::Open(kCategories);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // A new key is typed over 管理费用类 before 新增.
             Drive::Type(w, "Text1(0)", "差旅费类");
             // 新增 keeps the typed key and the note 办公 as a new record.
             Drive::Click(w, "Command1");
             // ↓ is held.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("差旅费类"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("办公"));
             Drive::Click(w, "Command2");
             QVERIFY(Drive::Messages().isEmpty());
             // The two old rows are unchanged, and 差旅费类 is stored with 办公.
             QCOMPARE(AllRows(db, "SELECT * FROM 预算调整科目类别 ORDER BY ID").mid(0, 2), before);
             QCOMPARE(Stored(db, "SELECT 说明 FROM 预算调整科目类别 WHERE 科目类别 = '差旅费类'"), QStringLiteral("办公"));
         }},
        // ---- actions that replace a typed record ask first ----
        {"预算体系: click S, type, 新增 asks: 取消 keeps, 修改", Systems, [](const TestDb& db) {
             QWidget* w = Drive::Open(kScreen);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::Type(w, "Text1(1)", "甲体系改");
             // 取消 to the drop question keeps the typing, and 新增 stays off.
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("甲体系改"));
             // 修改 stores the typed name.
             Drive::Click(w, "Command2");
             QCOMPARE(Stored(db, "SELECT 体系名称 FROM 预算体系索引 WHERE 体系编号 = 'S'"), QStringLiteral("甲体系改"));
             // Stored: 新增 asks nothing.
             Drive::ClearMessages();
             // With nothing typed now, 新增 asks nothing and enters add mode.
             Drive::Click(w, "Command1");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消新增"));
         }},
        {"预算明细科目: click 1002, type, ↓ of the formula tab asks: 取消 keeps, 确定 moves", Items, [](const TestDb& db) {
             const QStringList before = ItemRows(db);
             QWidget* w = OpenOnTab(1);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 2);
             Drive::Type(w, "Text3(1)", "改过");
             // Command7 leads to the formula tab with the note still typed.
             Drive::Click(w, "Command7");
             Drive::Answer(vbCancel);
             // ↓ on the formula tab (Command42(1)) asks, since the item's note is typed.
             Drive::Click(w, "Command42(1)");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Text2(8)"), QStringLiteral("1002"));
             QCOMPARE(Drive::Text(w, "Text3(1)"), QStringLiteral("改过"));
             QCOMPARE(CurrentRow(w, "MSFlexGrid2"), 2);
             Drive::Answer(vbOK);
             // 确定 drops the note and moves to 1003.
             Drive::Click(w, "Command42(1)");
             QCOMPARE(Drive::Text(w, "Text2(8)"), QStringLiteral("1003"));
             QCOMPARE(Drive::Text(w, "Text3(1)"), QString());
             // Nothing was written.
             QCOMPARE(ItemRows(db), before);
         }},
        {"编辑公式: keys pressed, 查看计算公式 asks: 取消 keeps, 保存公式", Items, [](const TestDb& db) {
             QWidget* w = OpenOnTab(1);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 2);
             Drive::Click(w, "Command7");
             // A formula key is typed, then 查看计算公式 (Command43(1)) asks. 取消 keeps the 7, which 保存公式
             // then stores.
             Drive::Click(w, "Command13(6)");
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command43(1)");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("7"));
             Drive::Click(w, "Command31");
             QCOMPARE(Stored(db, "SELECT F.公式 FROM 公式表 F JOIN 预算体系明细表 D ON F.体系明细ID = D.ID"
                                 " WHERE D.明细科目代号 = '1002'"),
                      QStringLiteral("7"));
         }},
        {"预算调整审批路径: click TZ01, type, 新增 asks: 取消 keeps, 保存", AdjustRoutes, [](const TestDb& db) {
             QWidget* w = OpenOnTab(4);
             Drive::ClickCell(w, "MSFlexGrid6", 1, 2);
             Drive::Type(w, "Text7(1)", "小额改");
             Drive::Answer(vbCancel);
             // 新增 over a typed name asks. 取消 keeps TZ01 shown with the typing.
             Drive::Click(w, "Command20(0)");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Command20(0)"), QStringLiteral("新增"));
             QCOMPARE(Drive::Text(w, "Text7(0)"), QStringLiteral("TZ01"));
             QCOMPARE(Drive::Text(w, "Text7(1)"), QStringLiteral("小额改"));
             Drive::Click(w, "Command20(1)");
             // 保存 stores the typed name, and TZ02 is untouched.
             QCOMPARE(Route(db, "TZ01"), QStringLiteral("小额改 1000 0 全部科目  "));
             QCOMPARE(Route(db, "TZ02"), QStringLiteral("大额 50000 1000 管理费用类 大额说明 "));
         }},
        {"预算调整审批环节: click step 2, choose, 新增 asks: 取消 keeps, 保存", AdjustRoutes, [](const TestDb& db) {
             QWidget* w = OpenOnTab(4);
             Drive::ClickCell(w, "MSFlexGrid5", 2, 1);
             Drive::Choose(w, "Combo16", "101 会计");
             Drive::Answer(vbCancel);
             // The position is re-picked on step 2, and 新增 asks; 取消 keeps the pick.
             Drive::Click(w, "Command25(0)");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Command25(0)"), QStringLiteral("新增"));
             QCOMPARE(Drive::Text(w, "Combo16"), QStringLiteral("101 会计"));
             // ↑ is held on step 2.
             GridKey(w, "MSFlexGrid5", Qt::Key_Up);
             QCOMPARE(CurrentRow(w, "MSFlexGrid5"), 2);
             Drive::Click(w, "Command25(1)");
             QCOMPARE(AdjustSteps(db, "TZ01"), (QStringList{"1 0102 200", "2 0101 101"}));
         }},
        {"预算明细科目: click 1002, type, 插入一行 asks: 取消 keeps, 修改", Items, [](const TestDb& db) {
             QWidget* w = OpenOnTab(1);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 2);
             Drive::Type(w, "Text3(1)", "改过");
             Drive::Answer(vbCancel);
             // 插入一行 over a typed note asks, and 取消 inserts nothing.
             Drive::Click(w, "Command26");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Command26"), QStringLiteral("插入一行"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"1001", "1002", "1003", "1004", "5001"}));
             QCOMPARE(Drive::Text(w, "Text3(1)"), QStringLiteral("改过"));
             Drive::Click(w, "Command11");
             // 修改 stores the note.
             QCOMPARE(Stored(db, "SELECT 备注 FROM 预算体系明细表 WHERE 明细科目代号 = '1002'"), QStringLiteral("改过"));
         }},
        // ---- records whose parts are saved by different buttons: the keys stay held until
        // every typed part is saved ----
        {"预算体系: click S, type the name and the end date, 修改, down, 终止体系, down", Systems, [](const TestDb& db) {
             QWidget* w = Drive::Open(kScreen);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::Type(w, "Text1(1)", "甲体系改");
             Drive::Type(w, "Text1(10)", "2024-06-30");
             // 修改 saves the name, but the end date belongs to 终止体系, so ↓ is still held.
             Drive::Click(w, "Command2");
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(CurrentRow(w, "MSFlexGrid1"), 1);
             QCOMPARE(Drive::Text(w, "Text1(10)"), QStringLiteral("2024-06-30"));
             // 终止体系 saves the date, so both typed parts are now stored.
             Drive::Click(w, "Command4");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(AllRows(db, "SELECT 体系编号, 体系名称, 终止日期 FROM 预算体系索引 ORDER BY ID"),
                      (QStringList{"S|甲体系改|2024-06-30", "T|乙体系|"}));
             // ↓ now reaches T.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("T"));
         }},
        {"预算明细科目: click 1002, type, formula keys, 保存公式, down, 修改, down", Items, [](const TestDb& db) {
             QWidget* w = OpenOnTab(1);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 2);
             Drive::Type(w, "Text3(1)", "改过");
             Drive::Click(w, "Command7");
             Drive::Click(w, "Command13(6)");
             // 保存公式 saves the formula, while the typed note still holds ↓.
             Drive::Click(w, "Command31");
             QCOMPARE(Drive::Messages(), QStringList{"数据已保存！"});
             ClickTab(w, 1);
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(CurrentRow(w, "MSFlexGrid2"), 2);
             QCOMPARE(Drive::Text(w, "Text3(1)"), QStringLiteral("改过"));
             // 修改 saves the note.
             Drive::Click(w, "Command11");
             QCOMPARE(Stored(db, "SELECT 备注 FROM 预算体系明细表 WHERE 明细科目代号 = '1002'"), QStringLiteral("改过"));
             QCOMPARE(Stored(db, "SELECT F.公式 FROM 公式表 F JOIN 预算体系明细表 D ON F.体系明细ID = D.ID"
                                 " WHERE D.明细科目代号 = '1002'"),
                      QStringLiteral("7"));
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Combo3"), QStringLiteral("1003"));
         }},
        {"编辑公式: a key, 查看计算公式 answered 确定 shows the stored formula again, the note typed, 修改, up",
         Items, [](const TestDb& db) {
             // The system's profit formula is set equal to 5001's own formula.
             db.Exec("UPDATE 预算体系索引 SET 利润计算公式 = 'R4E+R1E'");
             QWidget* w = OpenOnTab(1);
             Drive::ClickCell(w, "MSFlexGrid2", 5, 2);
             ClickTab(w, 2);
             Drive::Click(w, "Command13(6)");
             // The key appends 7.
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("R4E+R1E7"));
             Drive::Answer(vbOK);
             // 查看计算公式, answered 确定, drops the key and shows R4E+R1E again.
             Drive::Click(w, "Command43(1)");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("R4E+R1E"));
             ClickTab(w, 1);
             Drive::Type(w, "Text3(1)", "合计说明");
             Drive::Click(w, "Command11");
             QCOMPARE(Stored(db, "SELECT 备注 FROM 预算体系明细表 WHERE 明细科目代号 = '5001'"), QStringLiteral("合计说明"));
             // Nothing differs from what is stored: nothing holds the key, nothing asks.
             GridKey(w, "MSFlexGrid2", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Combo3"), QStringLiteral("1004"));
             // The one box is still the earlier question: the ↑ asked nothing.
             QCOMPARE(Drive::Messages().size(), 1);
             // The dropped key never reached the stored formula.
             QCOMPARE(TotalFormula(db), QStringLiteral("R4E+R1E"));
         }},
        {"编辑公式: the total's code typed, ↓ ↑ in the systems list, 解析计算公式", ItemsAndT, [](const TestDb& db) {
             QWidget* w = OpenOnTab(2);
             Drive::Type(w, "Text10", "5001");
             // The typed total code comes through the systems trip. 解析计算公式 then stores it for S
             // only.
             DownUpInTheSystems(w, 2);
             QCOMPARE(Drive::Text(w, "Text10"), QStringLiteral("5001"));
             Drive::Click(w, "Command43(0)");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(AllRows(db, "SELECT 体系编号, 利润计算对应科目, 利润计算公式 FROM 预算体系索引 ORDER BY ID"),
                      (QStringList{"S|5001|R4E+R1E", "T||"}));
             ClickTab(w, 0);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("T"));
         }},
        // ---- steps typed under the lists above them ----
        {"预算调整审批环节: click step 1, department and position picked, ↓ ↑ in the systems list, 保存",
         AdjustRoutesAndT, [](const TestDb& db) {
             QWidget* w = OpenOnTab(4);
             Drive::ClickCell(w, "MSFlexGrid5", 1, 1);
             Drive::Click(w, "Command22");
             Drive::ClickNode(w, "TreeView1", "$0101");
             Drive::Choose(w, "Combo16", "100 财务经理");
             // Step 1 re-pointed to 0101/100 comes through the trip.
             DownUpInTheSystems(w, 4);
             QCOMPARE(Drive::Text(w, "Text7(0)"), QStringLiteral("TZ01"));
             QCOMPARE(Drive::Text(w, "Text8(1)"), QStringLiteral("0101 财务部"));
             QCOMPARE(Drive::Text(w, "Combo16"), QStringLiteral("100 财务经理"));
             Drive::Click(w, "Command25(1)");
             QVERIFY(Drive::Messages().isEmpty());
             // Saved, so TZ01 has two equal steps, and TZ02 is untouched.
             QCOMPARE(AdjustSteps(db, "TZ01"), (QStringList{"1 0101 100", "2 0101 100"}));
             QCOMPARE(AdjustSteps(db, "TZ02"), QStringList{"1 0101 101"});
         }},
        // ---- another administrator writes the same system meanwhile ----
        {"计划审批路径: S deleted by another, a new step typed, 确定: said, nothing stored, the systems read again, "
         "the step typed kept", PlanRoute, [](const TestDb& db) {
             QWidget* w = OpenOnTab(3);
             // S is deleted by another right after the tab read it.
             OtherAdmin(db).Exec("DELETE FROM 预算体系索引 WHERE 体系编号 = 'S'");
             const QStringList before = AllRows(db, "SELECT * FROM 预算审核路径设置 ORDER BY ID");
             Drive::Click(w, "Command33");
             Drive::Choose(w, "Combo10", "D2 办公室");
             Drive::Choose(w, "Combo11", "P3 主任");
             Drive::ClearMessages();
             Drive::Click(w, "Command35");
             QCOMPARE(Drive::Messages(), QStringList{QStringLiteral("该预算体系已不存在！")});
             QCOMPARE(AllRows(db, "SELECT * FROM 预算审核路径设置 ORDER BY ID"), before);
             // The systems list, read again, is empty.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList());
             // The typed step is kept, still in 新增 mode.
             QCOMPARE(Drive::Text(w, "Combo10"), QStringLiteral("D2 办公室"));
             QCOMPARE(Drive::Text(w, "Combo11"), QStringLiteral("P3 主任"));
             QCOMPARE(Drive::Text(w, "Command33"), QStringLiteral("取消新增"));
         }},
        {"计划审批路径: a step another added meanwhile is listed when the tab is shown again; a new step comes after it",
         PlanRoute, [](const TestDb& db) {
             QWidget* w = OpenOnTab(3);
             // The other adds step 4 after the tab read three steps.
             OtherAdmin(db).Exec("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号)"
                                 " SELECT ID, 4, 'D2', 'P3' FROM 预算体系索引");
             Drive::Click(w, "Command33");
             Drive::Choose(w, "Combo10", "D1 财务部");
             // The tab index is set directly away and back, which reads the steps again.
             Drive::Get<QTabWidget>(w, "SSTab1")->setCurrentIndex(0);
             Drive::Get<QTabWidget>(w, "SSTab1")->setCurrentIndex(3);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid4", 6), (QStringList{"P1", "P3", "P2", "P3"}));
             QCOMPARE(Drive::Text(w, "Combo10"), QStringLiteral("D1 财务部"));
             Drive::Choose(w, "Combo11", "P1 财务经理");
             Drive::Click(w, "Command35");
             // The new step comes after the other's, as step 5.
             QCOMPARE(PlanSteps(db), (QStringList{"1 D1 P1", "2 D2 P3", "3 D1 P2", "4 D2 P3", "5 D1 P1"}));
         }},
        {"预算体系: another changes S's note meanwhile; its name typed, 修改: the name stored, the other's note kept and "
         "shown", Systems, [](const TestDb& db) {
             QWidget* w = OpenOnTab(0);
             // The other writes S's note, and the window's name save keeps it.
             OtherAdmin(db).Exec("UPDATE 预算体系索引 SET 备注 = '他人的备注' WHERE 体系编号 = 'S'");
             Drive::Type(w, "Text1(1)", "甲体系改");
             Drive::ClearMessages();
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(AllRows(db, "SELECT 体系名称, 备注 FROM 预算体系索引 WHERE 体系编号 = 'S'"),
                      QStringList{QStringLiteral("甲体系改|他人的备注")});
             // The other's note is shown in Text1(3).
             QCOMPARE(Drive::Text(w, "Text1(3)"), QStringLiteral("他人的备注"));
         }},
        {"预算体系: S's name typed while another renamed it: one box, nothing written, the typing kept; S clicked "
         "again asks, 取消 keeps the typing, 确定 shows the other's name", Systems,
         [](const TestDb& db) {
             QWidget* w = OpenOnTab(0);
             // The other renames S after the window read it.
             OtherAdmin(db).Exec("UPDATE 预算体系索引 SET 体系名称 = '他人体系' WHERE 体系编号 = 'S'");
             const QStringList before = AllRows(db, "SELECT * FROM 预算体系索引 ORDER BY ID");
             Drive::Type(w, "Text1(1)", "甲体系改");
             Drive::Type(w, "Text1(3)", "备注");
             Drive::ClearMessages();
             Drive::Click(w, "Command2");
             // The save is refused with one box.
             QCOMPARE(Drive::Messages(), QStringList{QStringLiteral("该记录已被其他用户修改，本次保存没有执行。")});
             // Nothing was written.
             QCOMPARE(AllRows(db, "SELECT * FROM 预算体系索引 ORDER BY ID"), before);
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("甲体系改"));
             // S clicked again asks; 取消 keeps the typing, 确定 shows S as stored now.
             Drive::ClearMessages();
             Drive::Answer(vbCancel);
             // S is clicked again with the name typed, and the question comes; 取消 keeps the
             // typing.
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("甲体系改"));
             Drive::Answer(vbOK);
             // 确定 drops the typing and reads S again.
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             // Two questions in all since the messages were cleared.
             QCOMPARE(Drive::Messages(), QStringList(2, EditedRecord::DropQuestion()));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("他人体系"));
             // The other's name is shown in both the box and the list row.
             QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 1).value(2), QStringLiteral("他人体系"));
         }},
        // A step shown is not edited ("确定" stores new steps only): what is typed over it
        // holds no key.
        {"计划审批路径: click step 1, type a note, down shows step 2", PlanRoute, [](const TestDb& db) {
             const QStringList before = AllRows(db, "SELECT * FROM 预算审核路径设置 ORDER BY ID");
             QWidget* w = OpenOnTab(3);
             Drive::ClickCell(w, "MSFlexGrid4", 1, 2);
             // A note typed over a shown step is not an edit. ↓ moves to step 2, the note is
             // cleared, no box comes and nothing is written.
             Drive::Type(w, "Text6", "备注");
             GridKey(w, "MSFlexGrid4", Qt::Key_Down);
             QCOMPARE(CurrentRow(w, "MSFlexGrid4"), 2);
             QCOMPARE(Drive::Text(w, "Text5"), QStringLiteral("2"));
             QCOMPARE(Drive::Text(w, "Text6"), QString());
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(AllRows(db, "SELECT * FROM 预算审核路径设置 ORDER BY ID"), before);
         }},
        // ---- moves while another administrator moves the same steps or items ----
        {"计划审批路径: step 2 moved up after another swapped steps 1 and 2: refused, said, the steps read again",
         PlanRoute, [](const TestDb& db) {
             QWidget* w = OpenOnTab(3);
             Drive::ClickCell(w, "MSFlexGrid4", 2, 2);
             // 3 - 环节序号 over steps 1 and 2 swaps them: D2 P3 becomes step 1 and D1 P1 step 2.
             OtherAdmin(db).Exec("UPDATE 预算审核路径设置 SET 环节序号 = 3 - 环节序号 WHERE 环节序号 IN (1, 2)");
             Drive::ClearMessages();
             // ↑ (Command32(0)) on what the window took for step 2 is refused.
             Drive::Click(w, "Command32(0)");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             QCOMPARE(PlanSteps(db), (QStringList{"1 D2 P3", "2 D1 P1", "3 D1 P2"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid4", 6), (QStringList{"P3", "P1", "P2"}));
             // The step shown stays shown on its row as read now, and moves from there.
             QCOMPARE(CurrentRow(w, "MSFlexGrid4"), 1);
             // The window still shows P3, now on row 1.
             QCOMPARE(Drive::Text(w, "Combo11"), QStringLiteral("P3 主任"));
             // ↓ moves it back to step 2 over the order as stored.
             Drive::Click(w, "Command32(1)");
             QCOMPARE(PlanSteps(db), (QStringList{"1 D1 P1", "2 D2 P3", "3 D1 P2"}));
         }},
        {"计划审批路径: step 3 moved up while another added step 4: moved past step 2, the steps read again", PlanRoute,
         [](const TestDb& db) {
             QWidget* w = OpenOnTab(3);
             Drive::ClickCell(w, "MSFlexGrid4", 3, 2);
             // The other adds step 4, and the ↑ on step 3 is not blocked by it.
             OtherAdmin(db).Exec("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号) SELECT ID, 4, 'D2', 'P3' FROM 预算体系索引");
             Drive::ClearMessages();
             Drive::Click(w, "Command32(0)");
             QVERIFY(Drive::Messages().isEmpty());
             // Step 3 moved past step 2, so D1 P2 is now 2 and D2 P3 is 3, while the other's step
             // 4 stays.
             QCOMPARE(PlanSteps(db), (QStringList{"1 D1 P1", "2 D1 P2", "3 D2 P3", "4 D2 P3"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid4", 6), (QStringList{"P1", "P2", "P3", "P3"}));
             // Column 1 is renumbered 1 to 4 after reading again.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid4", 1), (QStringList{"1", "2", "3", "4"}));
             // "↑" stays on its row, which holds the step from above.
             QCOMPARE(CurrentRow(w, "MSFlexGrid4"), 3);
             // The window stays on row 3, which now holds D2 P3 from above.
             QCOMPARE(Drive::Text(w, "Combo11"), QStringLiteral("P3 主任"));
         }},
        {"预算明细科目: 1002 moved down, 保存序号 after another swapped 1003 and 1004: refused, said, the list read again",
         Items, [](const TestDb& db) {
             QWidget* w = OpenOnTab(1);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 1);
             // 7 - 序 over 序 3 and 4 swaps 1003 and 1004.
             OtherAdmin(db).Exec("UPDATE 预算体系明细表 SET 序 = 7 - 序 WHERE 序 IN (3, 4)");
             // ↓ (Command27(1)) moves 1002 down in the list only.
             Drive::Click(w, "Command27(1)");
             Drive::ClearMessages();
             Drive::Click(w, "Command28");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             // The stored order is the other's.
             QCOMPARE(StoredItems(db), (QStringList{"1001", "1002", "1004", "1003", "5001"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"1001", "1002", "1004", "1003", "5001"}));
             // Column 0 is renumbered 1 to 5.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 0), (QStringList{"1", "2", "3", "4", "5"}));
             // 1002 stays the item shown; moved again over the list as stored, it is stored.
             QCOMPARE(CurrentRow(w, "MSFlexGrid2"), 2);
             // Moved again over the stored list, 1002 swaps with 1004.
             Drive::Click(w, "Command27(1)");
             Drive::Click(w, "Command28");
             QCOMPARE(StoredItems(db), (QStringList{"1001", "1004", "1002", "1003", "5001"}));
         }},
        {"预算明细科目: 终止 of 1002 after another ended it: its date kept, said, the row leaves the list", Items,
         [](const TestDb& db) {
             QWidget* w = OpenOnTab(1);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 1);
             // 1002 is ended by the other after the click.
             OtherAdmin(db).Exec("UPDATE 预算体系明细表 SET 终止日期 = '2024-01-01' WHERE 明细科目代号 = '1002'");
             Drive::ClearMessages();
             Drive::Click(w, "Command9");
             // One box says the item was already ended.
             QCOMPARE(Drive::Messages(), QStringList{"该预算项目已经终止，本次操作没有执行。"});
             // The other's end date stays.
             QCOMPARE(Stored(db, "SELECT 终止日期 FROM 预算体系明细表 WHERE 明细科目代号 = '1002'"), QStringLiteral("2024-01-01"));
             // 1002 is no longer among the active items.
             QCOMPARE(StoredItems(db), (QStringList{"1001", "1003", "1004", "5001"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"1001", "1003", "1004", "5001"}));
         }},
        {"预算明细科目: 保存序号 without a move after another swapped 1003 and 1004: theirs stays, the list read again",
         Items, [](const TestDb& db) {
             QWidget* w = OpenOnTab(1);
             // The other swaps the items and the user moves nothing, so 保存序号 writes nothing of its
             // own and the other's order stays.
             OtherAdmin(db).Exec("UPDATE 预算体系明细表 SET 序 = 7 - 序 WHERE 序 IN (3, 4)");
             Drive::ClearMessages();
             Drive::Click(w, "Command28");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(StoredItems(db), (QStringList{"1001", "1002", "1004", "1003", "5001"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"1001", "1002", "1004", "1003", "5001"}));
         }},
        {"预算明细科目: 1002 moved down, 保存序号 while another added 6001 at place 4: both stored", Items,
         [](const TestDb& db) {
             QWidget* w = OpenOnTab(1);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 1);
             // The other makes room at 序 4 and stores 6001 there. 1002's move down then swaps it
             // with 1003 only, and both changes stand.
             OtherAdmin(db).Script("UPDATE 预算体系明细表 SET 序 = 序 + 1 WHERE 序 >= 4;"
                                   "INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称) SELECT ID, 4, '6001', '主营业务成本' FROM 预算体系索引");
             Drive::Click(w, "Command27(1)");
             Drive::ClearMessages();
             Drive::Click(w, "Command28");
             QVERIFY(Drive::Messages().isEmpty());
             // The stored order and the list agree.
             QCOMPARE(StoredItems(db), (QStringList{"1001", "1003", "1002", "6001", "1004", "5001"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"1001", "1003", "1002", "6001", "1004", "5001"}));
         }},
        {"预算明细科目: 1002 moved down, a new item added after another swapped 1003 and 1004: refused, the item typed "
         "kept, the list read again", Items, [](const TestDb& db) {
             QWidget* w = OpenOnTab(1);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 1);
             // 1002 is moved down in the list, then the other swaps 1003 and 1004, so the new
             // item's save meets a changed order.
             Drive::Click(w, "Command27(1)");
             OtherAdmin(db).Exec("UPDATE 预算体系明细表 SET 序 = 7 - 序 WHERE 序 IN (3, 4)");
             Drive::Click(w, "Command12");
             Drive::Type(w, "Combo3", "6401");
             Drive::Type(w, "Combo4", "其他业务成本");
             // Item count before the save.
             const int items = db.Count("预算体系明细表");
             Drive::ClearMessages();
             Drive::Click(w, "Command10");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             // No row was added.
             QCOMPARE(db.Count("预算体系明细表"), items);
             // The list was read again as stored, and the typing is kept.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"1001", "1002", "1004", "1003", "5001"}));
             QCOMPARE(Drive::Text(w, "Combo3"), QStringLiteral("6401"));
             // Saved again over the list as stored, it comes last and their order stays.
             Drive::Click(w, "Command10");
             // Saved again, the new item is stored last and the other's order stays.
             QCOMPARE(StoredItems(db), (QStringList{"1001", "1002", "1004", "1003", "5001", "6401"}));
         }},
    };
}
