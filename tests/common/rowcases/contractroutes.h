/*
 * Builds the row cases for two administration screens: the sheet of contract approval (会签) routes
 * and the contract handler screen. The seeding functions write fixed rows through TestDb, and each
 * case opens a screen with Drive, clicks or types into grid cells, then checks both what the grid
 * shows and what the tables store. Rows are located by their route number or post text (RowOf,
 * HandlerRow) rather than by index, because terminating, ticking or rereading can move or hide
 * them. ContractRoutesHeldCases builds the cases that go through ContractsCases' held helpers.
 * ContractRoutesRowCases appends the cases for typed edits surviving rereads (the door tables),
 * drop questions, editor placement and changes made meanwhile by another administrator.
 */
#pragma once
#include "RowCase.h"
#include "contracts.h"
#include "../../contracts/ContractsFixture.h"

#include "common/EditedRecord.h"
#include "common/KeyedDialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include <list>

namespace ContractRoutesCases {
// Screen names handed to Screens::Load and Drive::Open; kSheet is also the key the route sheet is
// loaded and opened by in OpenSheet.
const QString kSheet = QStringLiteral("frm合同审批会签路径");
const QString kHandlers = QStringLiteral("frm合同事务处理人设置");
// Route-sheet grid columns the cases click. The other action columns appear as bare numbers below:
// 7 terminate or restore, 8 coverage, 9 detailed route, 10 seal, 11 file name.
enum { cName = 2, cSingle = 3, cSave = 6 };
// Handler-grid columns. Column 2 holds the post text HandlerRow matches, 7 ends or restores, 8
// opens covered departments, 9 opens contract types, and 10 holds the stored ID that HandlersShown
// reads.
enum { hHolder = 3, hDraft = 4, hSave = 6 };

// Contract type T7 with the routes T7-0001 采购会签 and 特批 特批审批, both neither
// single-level nor needing the supervisor.
inline void Routes(const TestDb& db) {
    // The cases expect a route typed into the blank row of this sheet to be stored as T7-0002, and
    // they count the route table against these two rows (two here, four after one is added in
    // RoutesToSet).
    db.Script(QStringLiteral(
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('T7', '采购', '付款合同');\n"
        "INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 单级流转, 主管, LSH) VALUES ('T7-0001', '采购会签', 'T7', 0, 0, 1);\n"
        "INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 单级流转, 主管, LSH) VALUES ('特批', '特批审批', 'T7', 0, 0, 0);\n"));
}
// The route sheet of T7, as the contract-type screen opens it.
inline QWidget* OpenSheet() {
    // The title label gets its text and the type tag T7 after loading but before Drive::Open shows
    // the sheet. The tag on Label1 is what ties the sheet to contract type T7 in these cases.
    QWidget* d = Screens::Load(kSheet);
    auto* title = ::Find<QLabel>(d, "Label1");
    title->setText(QStringLiteral("合同类型“采购”的审批（会签）路径"));
    KeyedDialog::SetTag(title, QStringLiteral("T7"));
    return Drive::Open(kSheet);
}
// The column name is spliced in with arg and only the route number is bound, so column must be a
// real column of 合同会签路径设置. A NULL or missing value converts to an empty string, which is how the
// cases test that 终止日期 or 对应行政文件编号 is unset.
inline QString Route(const TestDb& db, const char* column, const char* number) {
    return db.Value(QStringLiteral("SELECT %1 FROM 合同会签路径设置 WHERE 路径编号 = ?").arg(QString::fromUtf8(column)),
                    {QString::fromUtf8(number)})
        .toString();
}

// The name of a case made from a table of doors, kept for the run.
inline const char* CaseName(const QByteArray& name) {
    // RowCase takes its name as a const char*, and a pointer into a temporary QByteArray would
    // dangle once the caller's expression ends. Each name is therefore copied into this static
    // list, whose nodes never move, so the pointer stays valid for the run. Nothing is ever
    // removed, and a repeated name is simply stored twice.
    static std::list<QByteArray> kept;
    kept.push_back(name);
    return kept.back().constData();
}

// Routes with the seal 合同章, the document kind K1 发文 and the terminated route 旧路径.
inline void RoutesToSet(const TestDb& db) {
    // The ended route 旧路径 is hidden until 查看已终止的路径 is ticked: the 查看已终止的路径 door and the
    // rename-and-untick case both depend on that.
    Routes(db);
    db.Script(QStringLiteral(
        "INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 单级流转, 主管, LSH, 终止日期) VALUES ('旧路径', '旧审批', 'T7', 0, 0, 0, '2025-12-01');\n"
        "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '公文');\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型) VALUES ('K1', '发文', '01');\n"
        "INSERT INTO XZ印章设置 (编号, 名称, 高度, 宽度) VALUES ('SSSSSSSSSSSSSSS', '合同章', 4, 4);\n"));
}
// The sheet's row of a route number; the blank last row for "".
inline int RowOf(QWidget* d, const QString& number) {
    // An empty number yields Rows() - 1, the blank entry row new routes are typed into. Any other
    // number is looked up in column 1 from the first non-fixed row. A route that is not shown, for
    // example after terminating with the tick off, gives -1, which the cases compare against.
    auto* g = Drive::Get<FlexGrid>(d, "MSFlexGrid1");
    if (number.isEmpty()) return g->Rows() - 1;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->TextMatrix(r, 1) == number) return r;
    return -1;
}
// A way the route sheet reads its routes again that the administrator did not ask as
// dropping what was typed.
struct SheetDoor {
    const char* name;
    std::function<void(const TestDb&, QWidget*)> take;
};
// Eight doors are listed, and ContractRoutesRowCases turns each one into its own case. Every door
// runs after T7-0001 has been renamed to 新名, set to single-level, and a route 新路径 has been typed
// into the blank row.
inline QList<SheetDoor> SheetDoors() {
    return {
        {"路径详细 opened and closed", [](const TestDb&, QWidget* d) {
             QString title;
             // The dialog's handler is set up before the click that opens it, and it only reads
             // Label1. The expected title carries 新名, so the detail dialog is shown the sheet's
             // unsaved name, not the stored one.
             InModal(QStringLiteral("frm合同会签路径详细设置"), [&title](QWidget* s) { title = Drive::Text(s, "Label1"); });
             // Column 9 of T7-0001 opens the detailed-route dialog. Settle then lets queued events
             // run, so the dialog has closed and the sheet has reacted before the title is
             // compared.
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "T7-0001"), 9);
             Drive::Settle();
             QCOMPARE(title, QStringLiteral("编辑“T7-0001 新名”的详细路径"));
         }},
        {"覆盖范围 opened and closed", [](const TestDb&, QWidget* d) {
             // An empty handler: the coverage dialog for 特批 (column 8) is opened and closed
             // without any change.
             InModal(QStringLiteral("frm合同会签路径覆盖范围设置"), {});
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "特批"), 8);
             Drive::Settle();
         }},
        {"用印设置: a seal chosen", [](const TestDb& db, QWidget* d) {
             // 合同章 is chosen in the seal dialog's list and confirmed with Command1. The route row
             // then shows a picture in column 10, and the seal name is stored at once.
             InModal(QStringLiteral("frm用印设置"), [](QWidget* s) {
                 Drive::ClickItem(s, "List1", QStringLiteral("合同章"));
                 Drive::Click(s, "Command1");
             });
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "T7-0001"), 10);
             Drive::Settle();
             // What the dialog changed is read again.
             QCOMPARE(Route(db, "印章名称", "T7-0001"), QStringLiteral("合同章"));
             // A non-null cell picture in the seal column is how the grid shows that a seal is set
             // for the route.
             QVERIFY(!Drive::Get<FlexGrid>(d, "MSFlexGrid1")->CellPicture(RowOf(d, "T7-0001"), 10).isNull());
         }},
        {"文件名称: a kind chosen", [](const TestDb& db, QWidget* d) {
             // Column 11 opens the file-name panel on the sheet itself, not a modal dialog, so no
             // InModal is needed. Command2 confirms the kind picked from List1, and the link is
             // stored immediately.
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "特批"), 11);
             Drive::ClickItem(d, "List1", QStringLiteral("K1 发文"));
             Drive::Click(d, "Command2");
             QCOMPARE(Route(db, "对应行政文件编号", "特批"), QStringLiteral("K1"));
         }},
        {"查看已终止的路径 ticked", [](const TestDb&, QWidget* d) {
             // Ticking Check1 reads the routes again including ended ones, so the terminated 旧路径
             // must now have a row.
             Drive::Click(d, "Check1");
             QVERIFY(RowOf(d, "旧路径") > 0);
         }},
        {"another route terminated", [](const TestDb&, QWidget* d) {
             // The yes answer is given before the click that asks the terminate question. With the
             // tick off, terminated routes are not listed, so 特批 leaves the grid.
             Drive::Answer(vbYes);
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "特批"), 7);
             QCOMPARE(RowOf(d, "特批"), -1);
         }},
        {"activated again", [](const TestDb&, QWidget* d) { ActivatedAgain(d); }},
        {"the read failing on a locked database", [](const TestDb& db, QWidget* d) {
             {
                 // A second SQLite connection, named "locker", is opened on the same database
                 // file. The exclusive transaction it begins is expected to make the sheet's read
                 // fail.
                 QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
                 other.setDatabaseName(db.path());
                 QVERIFY(other.open());
                 QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE"));
                 // Messages are cleared first, so the count of one covers only what the failing
                 // tick produced.
                 Drive::ClearMessages();
                 Drive::Click(d, "Check1");
                 QCOMPARE(Drive::Messages().size(), 1);  // the failed read, said once
                 QVERIFY(!Drive::Get<QAbstractButton>(d, "Check1")->isChecked());  // as it was
                 // The lock is released and the connection closed inside the inner block, so the
                 // QSqlDatabase object is gone before removeDatabase. Qt warns about removing a
                 // connection that is still in use.
                 QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
                 other.close();
             }
             QSqlDatabase::removeDatabase(QStringLiteral("locker"));
         }},
    };
}

// RoutesToSet with the contracts organisation; T7-0001 runs through D2/P1 会计, D2/P2
// 出纳, D1/P3 经理 and D1/P4 副经理 as steps 1 to 4, and 特批 covers D1.
inline void RoutesWithSteps(const TestDb& db) {
    // On top of RoutesToSet and the organisation, only step 4 (D1/P4) carries 决策权 = 1. The held
    // detail-dialog opening reads these four steps, and 特批's coverage dialog reads the single D1
    // row.
    RoutesToSet(db);
    ContractsFixture::Organisation(db);
    db.Script(QStringLiteral(
        "INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('T7-0001', 'D2', 'P1', 0, 1);\n"
        "INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('T7-0001', 'D2', 'P2', 0, 2);\n"
        "INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('T7-0001', 'D1', 'P3', 0, 3);\n"
        "INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('T7-0001', 'D1', 'P4', 1, 4);\n"
        "INSERT INTO 合同会签路径覆盖范围 (合同会签路径编号, 部门编号) VALUES ('特批', 'D1');\n"));
}

// The contracts organisation, its position category carrying attribute A1; handlers 1
// D2/P1 (张三) and 2 D2/P2 (vacant), both viewing without drafting.
inline void Handlers(const TestDb& db) {
    // Handlers are inserted in this order, and the cases refer to them as IDs 1 and 2 (the P1 and
    // P2 rows). StoredHandlers and EndedHandlers order by ID accordingly.
    ContractsFixture::Organisation(db);
    // Category 01 is given attribute A1. The screen's List1 then shows "A1 管理" ticked, and the
    // picker lists the positions of that attribute, such as "*G* E1 P1" and "*G* 0 P2" under $D2.
    db.Script(QStringLiteral(
        "INSERT INTO 岗位属性 (岗位属性, 岗位属性名称) VALUES ('A1', '管理');\n"
        "UPDATE 岗位类别 SET 岗位属性 = 'A1' WHERE 岗位类别编号 = '01';\n"
        "INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期) VALUES ('D2', 'P1', 0, 1, '2026-01-01');\n"
        "INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期) VALUES ('D2', 'P2', 0, 1, '2026-01-01');\n"));
}
// Handlers with the ended handler 3 D1/P3 (李四), viewing without drafting.
inline void HandlersWithEnded(const TestDb& db) {
    Handlers(db);
    // The ended handler becomes ID 3. Its 终止日期 keeps it out of the grid until 显示已终止处理人 is ticked.
    db.Exec("INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期, 终止日期) VALUES ('D1', 'P3', 0, 1, '2025-01-01', '2025-12-01')");
}
// Handlers with the contract type T7 采购 granted to handler 1 and D1 covered by handler 2.
inline void HandlersWithLists(const TestDb& db) {
    // T7 must exist before it is granted to handler 1, because the contract-type dialog lists it
    // as "T7 采购". The covered department D1 for handler 2 is what the coverage dialog shows.
    Handlers(db);
    db.Script(QStringLiteral(
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('T7', '采购', '付款合同');\n"
        "INSERT INTO 合同事务处理人合同类型授权 (处理人ID, 合同类型, 开始日期) VALUES ('1', 'T7', '2026-01-05');\n"
        "INSERT INTO 合同事务处理人覆盖部门 (处理人ID, 部门) VALUES ('2', 'D1');\n"));
}
// The handler grid's row of a position code-name text; the blank last row for "".
inline int HandlerRow(QWidget* f, const QString& post) {
    // Like RowOf, but it matches the post text in column 2, for example "P1 会计". An empty post
    // gives the blank last row, and a post that is not shown gives -1. After a new pick the row's
    // post text changes, so callers must look the row up by the new post.
    auto* g = Drive::Get<FlexGrid>(f, "MSFlexGrid1");
    if (post.isEmpty()) return g->Rows() - 1;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->TextMatrix(r, 2) == post) return r;
    return -1;
}
// A way the handler screen could replace the typed rows.
struct HandlerDoor {
    const char* name;
    std::function<void(QWidget*)> take;
};
// Three doors, each turned into one case by ContractRoutesRowCases.
inline QList<HandlerDoor> HandlerDoors() {
    return {
        {"显示已终止处理人 ticked", [](QWidget* f) {
             // The tick reads the handlers again including ended ones. The ended D1/P3 handler
             // from HandlersWithEnded must appear.
             Drive::Click(f, "Check1");
             QVERIFY(HandlerRow(f, QStringLiteral("P3 经理")) > 0);
         }},
        {"覆盖部门 opened and closed", [](QWidget* f) {
             // Column 8 of the P2 出纳 row opens the covered-departments dialog, which the empty
             // handler closes unchanged.
             InModal(QStringLiteral("frm合同事务处理人覆盖部门设置"), {});
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P2 出纳")), 8);
             Drive::Settle();
         }},
        {"对应合同类型 opened and closed", [](QWidget* f) {
             InModal(QStringLiteral("frm合同事务处理人对应合同类型设置"), {});
             // Column 9 of the P1 会计 row opens the contract-type dialog, closed unchanged.
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P1 会计")), 9);
             Drive::Settle();
         }},
    };
}

// Handlers with the department D3 工程部 under D1, holding the vacant P7 工程师.
inline void HandlersWithWorks(const TestDb& db) {
    // D3 hangs under D1 through 上级部门new, so the picker reaches it as $D1 then $D3. P7 has a NULL
    // 工号, which the grid shows as "无人" once it is picked.
    Handlers(db);
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 显示协调位置) VALUES ('D3', '工程部', '01', 3);\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('D3', 'D1', '2020-01-01');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('P7', '工程师', 'D3', '01', NULL);\n"));
}
// The handler rows listed (the blank last row left out), each as "ID|post|holder|drafting|
// viewing|save cell|end cell".
inline QStringList HandlersShown(QWidget* f) {
    // Each row is rearranged so the stored ID in column 10 comes first, then columns 2 to 7. The
    // loop stops before Rows() - 1 to leave out the blank entry row. For example, "2|P2
    // 出纳|无||有|保存|终止" is ID 2, vacant, not drafting, viewing, with save and end offered. An ended
    // row shows an empty save cell and 恢复 in the end cell.
    QStringList out;
    auto* g = Drive::Get<FlexGrid>(f, "MSFlexGrid1");
    for (int r = g->FixedRows(); r < g->Rows() - 1; ++r) {
        const QStringList row = Drive::GridRow(f, "MSFlexGrid1", r);
        // QStringList::value gives an empty string for a column past the row's end, so a short row
        // cannot throw.
        out << QStringList{row.value(10), row.value(2), row.value(3), row.value(4), row.value(5), row.value(6), row.value(7)}.join(
                   QLatin1Char('|'));
    }
    return out;
}
// The IDs of the ended handlers.
inline QStringList EndedHandlers(const TestDb& db) {
    // Only the IDs with an end date are returned, in ID order. The cases compare them with {"1"},
    // {"2"} or an empty list to see which handler an end touched.
    return JoinedRows(db, "SELECT ID FROM 合同事务处理人 WHERE 终止日期 IS NOT NULL ORDER BY ID");
}

// The stored handlers by ID: "department post drafting viewing".
inline QStringList StoredHandlers(const TestDb& db) {
    // Each handler is printed as department, post, drafting, viewing, with the rights as their
    // stored numbers. For example, "D2 P1 1 1" is the first handler after drafting was turned on.
    // Ordering by ID makes positions in the list stable across cases.
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 部门, 岗位, 起草, 查看 FROM 合同事务处理人 ORDER BY ID"))
        out << QStringLiteral("%1 %2 %3 %4").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString());
    return out;
}
}

// What the route sheet and the handler screen show: their grid's rows (a click moves the
// current cell to the row it acts on, as on any sheet).
inline QStringList SheetShown(QWidget* d, int lastCol) {
    // Unlike HandlersShown, this starts at row 0, so the fixed header rows are included. Each row
    // is cut to columns 0 through lastCol, and a final "enabled" line records whether the grid was
    // left enabled. The held cases compare these snapshots.
    QStringList out;
    auto* g = Drive::Get<FlexGrid>(d, "MSFlexGrid1");
    for (int r = 0; r < g->Rows(); ++r) out << Drive::GridRow(d, "MSFlexGrid1", r).mid(0, lastCol + 1).join(QLatin1Char('|'));
    out << QStringLiteral("enabled %1").arg(g->isEnabled());
    return out;
}

// Each HeldCase is given, in order, a name, a seeding function, an opener, a snapshot function,
// the action tried while held, and the action done again afterwards with its checks. The two
// terminate and end cases add a trailing 1. The list is converted by ContractsCases::HeldRowCase,
// and the held openings and one plain RowCase are appended.
inline QList<RowCase> ContractRoutesHeldCases() {
    using namespace ContractRoutesCases;
    using ContractsCases::HeldCase;
    // The openers and snapshot lambdas capture nothing, so they can be copied into every case that
    // shares them.
    const auto sheet = [] { return OpenSheet(); };
    const auto sheetShown = [](QWidget* d) { return SheetShown(d, 11); };
    const auto handlers = [] { return Drive::Open(kHandlers); };
    // The picker tree is added to the snapshot only while it is visible, listing the nodes under
    // $D2. A held action that leaves the picker open or closed differently therefore shows up in
    // the comparison.
    const auto handlersShown = [](QWidget* f) {
        QStringList out = SheetShown(f, 9);
        if (Drive::Get<QWidget>(f, "TreeView1")->isVisible()) out << Drive::NodeKeys(f, "TreeView1", "$D2");
        return out;
    };
    const QList<HeldCase> cases = {
        {"合同审批会签路径 held: 特批's 文件名称", RoutesToSet, sheet,
         [sheetShown](QWidget* d) {
             // The file-name action opens the Picture1 panel, so its visibility is added to the
             // snapshot.
             QStringList out = sheetShown(d);
             out << QStringLiteral("panel %1").arg(Drive::Get<QWidget>(d, "Picture1")->isVisible());
             return out;
         },
         [](QWidget* d) { Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "特批"), 11); },
         [](const TestDb& db, QWidget* d) {
             // Done again after the hold, the same click leads to picking K1 and confirming with
             // Command2. Only 特批 may get K1; T7-0001's link must stay empty.
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "特批"), 11);
             Drive::ClickItem(d, "List1", QStringLiteral("K1 发文"));
             Drive::Click(d, "Command2");
             QCOMPARE(Route(db, "对应行政文件编号", "特批"), QStringLiteral("K1"));
             QVERIFY(Route(db, "对应行政文件编号", "T7-0001").isEmpty());
         }},
        // Coming back to the sheet reads the routes again: a read that fails leaves them.
        {"合同审批会签路径 held: activated again", RoutesToSet, sheet, sheetShown, [](QWidget* d) { ActivatedAgain(d); },
         [](const TestDb& db, QWidget* d) {
             // The name is changed behind the sheet's back, so reactivating it must read the
             // routes again to show 特批审批二. The new name is the proof that the held attempt left
             // the reread working.
             db.Exec("UPDATE 合同会签路径设置 SET 路径名称 = '特批审批二' WHERE 路径编号 = '特批'");
             ActivatedAgain(d);
             QCOMPARE(Drive::Get<FlexGrid>(d, "MSFlexGrid1")->TextMatrix(RowOf(d, "特批"), cName), QStringLiteral("特批审批二"));
         }},
        {"合同审批会签路径 held: T7-0001 terminated", RoutesToSet, sheet, sheetShown,
         [](QWidget* d) {
             // The yes answer precedes the terminate click in both the held try and the retry,
             // because each click asks first.
             Drive::Answer(vbYes);
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "T7-0001"), 7);
         },
         [](const TestDb& db, QWidget* d) {
             Drive::Answer(vbYes);
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "T7-0001"), 7);
             // Only T7-0001 gets an end date, and with the tick off its row disappears.
             QVERIFY(!Route(db, "终止日期", "T7-0001").isEmpty());
             QVERIFY(Route(db, "终止日期", "特批").isEmpty());
             QCOMPARE(RowOf(d, "T7-0001"), -1);
         },
         1},
        {"合同审批会签路径 held: T7-0001's new name saved", RoutesToSet,
         [] {
             // The opener types 新名 before the hold, so the held save has a typed edit to lose or
             // keep.
             QWidget* d = OpenSheet();
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "T7-0001"), cName);
             Drive::Type(d, "Text1", "新名");
             return d;
         },
         sheetShown, [](QWidget* d) { Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "T7-0001"), cSave); },
         [](const TestDb& db, QWidget* d) {
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "T7-0001"), cSave);
             QCOMPARE(Route(db, "路径名称", "T7-0001"), QStringLiteral("新名"));
             QCOMPARE(Route(db, "路径名称", "特批"), QStringLiteral("特批审批"));
         }},
        {"合同事务处理人 held: 财务 clicked in the picker", Handlers,
         [] {
             // The opener selects the holder cell of the blank row and opens the picker with
             // Command1. The held action then clicks $D2 inside it.
             QWidget* f = Drive::Open(kHandlers);
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, ""), hHolder);
             Drive::Click(f, "Command1");
             return f;
         },
         handlersShown, [](QWidget* f) { Drive::ClickNode(f, "TreeView1", "$D2"); },
         [](const TestDb& db, QWidget* f) {
             Drive::ClickNode(f, "TreeView1", "$D2");
             // Position nodes are keyed "*G* <holder> <post>", with 0 for a vacant post. "*G* E1
             // P1" is the P1 position held by E1, and picking it fills department, post and holder
             // (columns 1 to 3).
             Drive::ClickNode(f, "TreeView1", "*G* E1 P1");
             QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", HandlerRow(f, "")).mid(1, 3), (QStringList{"D2 财务", "P1 会计", "E1 张三"}));
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, ""), hSave);
             // The new handler is third by ID, after the two seeded ones, and it is stored with
             // both rights set.
             QCOMPARE(StoredHandlers(db).value(2), QStringLiteral("D2 P1 1 1"));
         }},
        // The tick reads the handlers again: a read that fails leaves the list and the tick.
        {"合同事务处理人 held: 显示已终止处理人 ticked", HandlersWithEnded, handlers,
         [handlersShown](QWidget* f) {
             QStringList out = handlersShown(f);
             // The tick's own state is added to the snapshot, so a failed held reread must leave
             // it unticked.
             out << QStringLiteral("ticked %1").arg(Drive::Get<QAbstractButton>(f, "Check1")->isChecked());
             return out;
         },
         [](QWidget* f) { Drive::Click(f, "Check1"); },
         [](const TestDb&, QWidget* f) {
             Drive::Click(f, "Check1");
             QVERIFY(Drive::Get<QAbstractButton>(f, "Check1")->isChecked());
             // The ended D1/P3 row shows 恢复 in column 7, the restore action, instead of 终止.
             QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P3 经理"))).value(7), QStringLiteral("恢复"));
         }},
        // Each opening of the picker reads the departments: one that cannot read leaves it
        // closed.
        {"合同事务处理人 held: the picker opened again", Handlers,
         [] {
             // Command1 toggles the picker: the first click opens it and the second closes it. The
             // held click is therefore a second opening, which must read the departments again.
             QWidget* f = Drive::Open(kHandlers);
             Drive::Click(f, "Command1");
             Drive::Click(f, "Command1");
             return f;
         },
         handlersShown, [](QWidget* f) { Drive::Click(f, "Command1"); },
         [](const TestDb&, QWidget* f) {
             Drive::Click(f, "Command1");
             QVERIFY(Drive::Get<QWidget>(f, "TreeView1")->isVisible());
             // Without a parent key, NodeKeys gives the top-level nodes, and only $D1 is at the
             // top.
             QCOMPARE(Drive::NodeKeys(f, "TreeView1"), QStringList{"$D1"});
         }},
        {"合同事务处理人 held: 张三 ended", Handlers, handlers, handlersShown,
         [](QWidget* f) {
             Drive::Answer(vbYes);
             // Column 7 of the P1 会计 row ends that handler after the yes answer.
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P1 会计")), 7);
         },
         [](const TestDb& db, QWidget* f) {
             Drive::Answer(vbYes);
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P1 会计")), 7);
             // "IS NOT NULL" yields 1 or 0, so "P1|1", "P2|0" means only the first handler was
             // ended.
             QCOMPARE(JoinedRows(db, "SELECT 岗位, 终止日期 IS NOT NULL FROM 合同事务处理人 ORDER BY ID"), (QStringList{"P1|1", "P2|0"}));
             QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P1 会计"))).value(7), QStringLiteral("恢复"));
         },
         1},
        {"合同事务处理人 held: 张三's 起草 saved", Handlers,
         [] {
             QWidget* f = Drive::Open(kHandlers);
             // Up on a yes/no cell's editor turns it. Here it switches the P1 handler's drafting
             // on, which the save must then store as "D2 P1 1 1".
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P1 会计")), hDraft);
             Drive::Key(f, "Text1", Qt::Key_Up);
             return f;
         },
         handlersShown, [](QWidget* f) { Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P1 会计")), hSave); },
         [](const TestDb& db, QWidget* f) {
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P1 会计")), hSave);
             QCOMPARE(StoredHandlers(db), (QStringList{"D2 P1 1 1", "D2 P2 0 1"}));
         }},
    };
    // Every held case becomes a RowCase through HeldRowCase, which runs it against the held
    // database.
    QList<RowCase> out;
    for (const HeldCase& c : cases) out << ContractsCases::HeldRowCase(c);

    // The dialogs of the route sheet and the handler screen, and the handler screen
    // itself, opened under a held database.
    using ContractsCases::HeldOpening;
    // The stored rows a held opening is compared on: the routes, their steps and their coverage,
    // concatenated in ID order.
    const auto routeRows = [](const TestDb& db) {
        return JoinedRows(db, "SELECT * FROM 合同会签路径设置 ORDER BY ID") + JoinedRows(db, "SELECT * FROM 合同类型流转路径设置 ORDER BY ID") +
               JoinedRows(db, "SELECT * FROM 合同会签路径覆盖范围 ORDER BY ID");
    };
    // Likewise for the handler screen: handlers, their covered departments and their granted
    // contract types.
    const auto handlerRows = [](const TestDb& db) {
        return JoinedRows(db, "SELECT * FROM 合同事务处理人 ORDER BY ID") + JoinedRows(db, "SELECT * FROM 合同事务处理人覆盖部门 ORDER BY ID") +
               JoinedRows(db, "SELECT * FROM 合同事务处理人合同类型授权 ORDER BY ID");
    };
    // Each HeldOpening gives, in order, a name, a seeding function, the dialog's screen name, the
    // opener of the screen it is reached from, the click that opens it, the checks run inside it,
    // and the row dump.
    const QList<HeldOpening> openings = {
        // T7-0001 runs through four steps: opened whole, a fifth is proposed, and the
        // first step's position cannot be added a second time.
        {"合同审批会签路径: T7-0001's 路径详细 opened held", RoutesWithSteps, QStringLiteral("frm合同会签路径详细设置"), sheet,
         [](QWidget* d) { Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "T7-0001"), 9); },
         [](QWidget* s) {
             // Column 4 of MSFlexGrid2 lists the step numbers 1 to 4 seeded by RoutesWithSteps.
             // Combo5 shows the last step's position with its holder.
             QCOMPARE(Drive::GridColumn(s, "MSFlexGrid2", 4), (QStringList{"1", "2", "3", "4"}));
             QCOMPARE(Drive::Text(s, "Combo5"), QStringLiteral("P4 副经理 [王五]"));
             // Command6 starts a new step and proposes 5 in Text14, one past the highest seeded
             // step 4.
             Drive::Click(s, "Command6");
             QCOMPARE(Drive::Text(s, "Text14"), QStringLiteral("5"));
             // Command10 opens the department tree. D2 is clicked, then double-clicked, so its
             // positions can be chosen in Combo5. P1 会计 is already step 1, so Command9 must refuse
             // it with exactly one message.
             Drive::Click(s, "Command10");
             Drive::ClickNode(s, "TreeView1", "$D2");
             Drive::DblClickNode(s, "TreeView1", "$D2");
             Drive::Choose(s, "Combo5", "P1 会计 [张三]");
             Drive::ClearMessages();
             Drive::Click(s, "Command9");
             QCOMPARE(Drive::Messages(), QStringList{"此岗位信息已存在！"});
             Drive::Answer(vbOK);  // closing drops what was typed
         },
         routeRows},
        {"合同审批会签路径: 特批's 覆盖范围 opened held", RoutesWithSteps, QStringLiteral("frm合同会签路径覆盖范围设置"), sheet,
         [](QWidget* d) { Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "特批"), 8); },
         [](QWidget* s) {
             // 特批's coverage was seeded as D1 only, so the dialog lists just "D1 总部" and raises no
             // message.
             QCOMPARE(Drive::GridColumn(s, "MSFlexGrid1", 1), QStringList{"D1 总部"});
             QCOMPARE(Drive::Messages(), QStringList());
         },
         routeRows},
        {"合同审批会签路径: T7-0001's 用印设置 opened held", RoutesWithSteps, QStringLiteral("frm用印设置"), sheet,
         [](QWidget* d) { Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "T7-0001"), 10); },
         [](QWidget* s) {
             // The seal dialog offers 无 before the one seal seeded in RoutesToSet.
             QCOMPARE(s->windowTitle(), QStringLiteral("合同会签用印设置"));
             QCOMPARE(Drive::Items(s, "List1"), (QStringList{"无", "合同章"}));
             QCOMPARE(Drive::Messages(), QStringList());
         },
         routeRows},
        {"合同事务处理人 opened held", HandlersWithLists, kHandlers, {}, [](QWidget*) { Screens::Show(kHandlers); },
         [](QWidget* f) {
             // Column 2 lists both handlers and ends with "" for the blank entry row.
             QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 2), (QStringList{"P1 会计", "P2 出纳", ""}));
             QCOMPARE(Drive::Checked(f, "List1"), QStringList{"A1 管理"});
             // The picker lists the positions of the ticked attribute.
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, ""), hHolder);
             Drive::Click(f, "Command1");
             Drive::ClickNode(f, "TreeView1", "$D2");
             // Under $D2, E1's P1 and the vacant P2 ("0") are both positions of attribute A1.
             QCOMPARE(Drive::NodeKeys(f, "TreeView1", "$D2"), (QStringList{"*G* E1 P1", "*G* 0 P2"}));
             QCOMPARE(Drive::Messages(), QStringList());
         },
         handlerRows},
        {"合同事务处理人: 出纳's 覆盖部门 opened held", HandlersWithLists, QStringLiteral("frm合同事务处理人覆盖部门设置"), handlers,
         [](QWidget* f) { Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P2 出纳")), 8); },
         [](QWidget* d) {
             // Handler 2 (P2 出纳) covers D1, as seeded in HandlersWithLists.
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1), QStringList{"D1 总部"});
             QCOMPARE(Drive::Messages(), QStringList());
         },
         handlerRows},
        {"合同事务处理人: 会计's 合同类型 opened held", HandlersWithLists, QStringLiteral("frm合同事务处理人对应合同类型设置"), handlers,
         [](QWidget* f) { Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P1 会计")), 9); },
         [](QWidget* d) {
             // Handler 1 (P1 会计) is granted T7, listed as "T7 采购".
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1), QStringList{"T7 采购"});
             QCOMPARE(Drive::Messages(), QStringList());
         },
         handlerRows},
    };
    // The openings are appended after the held cases, in the order they are listed.
    for (const HeldOpening& c : openings) out << ContractsCases::HeldOpeningCase(c);

    // A route terminated whose routes cannot be read again: one box says it was
    // terminated; its row shows it ended, and "恢复" restores it.
    out << RowCase{"合同审批会签路径: T7-0001 terminated, the routes not read again", RoutesToSet, [](const TestDb& db) {
                       QWidget* d = OpenSheet();
                       {
                           // The refusal is scoped by the inner braces, so it covers only the
                           // terminate click. The restore click after the block reads normally.
                           ReadsRefused refused(QStringLiteral("合同会签路径设置"), QStringLiteral("UPDATE 合同会签路径设置"));
                           Drive::ClearMessages();
                           Drive::Answer(vbYes);
                           Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "T7-0001"), 7);
                           QCOMPARE(Drive::Messages().size(), 2);  // the question, then one box
                           // The message is matched by its prefix only, because the database error
                           // appended after it varies. The whole text is printed if the check
                           // fails.
                           QVERIFY2(Drive::LastMessage().startsWith(QStringLiteral("审批（会签）路径已终止。\n但重新读取时出错：")),
                                    qPrintable(Drive::LastMessage()));
                       }
                       // The end date is stored even though the reread failed. The grid then shows
                       // the row as ended without having read it again.
                       QVERIFY(!Route(db, "终止日期", "T7-0001").isEmpty());
                       const QStringList row = Drive::GridRow(d, "MSFlexGrid1", RowOf(d, "T7-0001"));
                       // Columns cSave through 11 show an empty save cell, 恢复 in column 7, and
                       // empty columns 8 to 11. An ended row offers only restoring.
                       QCOMPARE(row.mid(cSave, 6), (QStringList{"", "恢复", "", "", "", ""}));
                       // Restoring asks too, so the answer precedes the click. It clears T7-0001's
                       // end date, leaves 特批 untouched, and turns column 7 back to 终止.
                       Drive::Answer(vbYes);
                       Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "T7-0001"), 7);
                       QVERIFY(Route(db, "终止日期", "T7-0001").isEmpty());
                       QVERIFY(Route(db, "终止日期", "特批").isEmpty());
                       QCOMPARE(Drive::GridRow(d, "MSFlexGrid1", RowOf(d, "T7-0001")).value(7), QStringLiteral("终止"));
                   }};
    return out;
}

// Starts from the held cases and appends the edit, door, drop-question, editor and
// concurrent-change cases, so one list carries both.
inline QList<RowCase> ContractRoutesRowCases() {
    using namespace ContractRoutesCases;
    QList<RowCase> cases = ContractRoutesHeldCases();
    // The route sheet: a stored route renamed and made single-level, a new route typed
    // into the blank last row; the routes read again keep them; each row's "保存"
    // stores what was typed.
    // An ended route renamed while the ended ones are shown: hiding them asks first.
    cases.append({"合同审批会签路径: the ended 旧路径 renamed, 查看已终止的路径 cleared asks: 取消 keeps, 确定 hides", RoutesToSet,
                  [](const TestDb& db) {
         QWidget* d = OpenSheet();
         // The tick shows 旧路径 so it can be renamed. Clicking T7-0001's name cell afterwards moves
         // the editor off 旧路径, leaving 改名 in its row.
         Drive::Click(d, "Check1");
         Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "旧路径"), cName);
         Drive::Type(d, "Text1", "改名");
         Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "T7-0001"), cName);
         Drive::ClearMessages();
         // 取消 to the drop question must keep both the tick and the typed name. 确定 on the second
         // try hides 旧路径 and drops 改名, so the stored name stays 旧审批.
         Drive::Answer(vbCancel);
         Drive::Click(d, "Check1");
         QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
         QVERIFY(Drive::Get<QAbstractButton>(d, "Check1")->isChecked());
         QCOMPARE(Drive::Get<FlexGrid>(d, "MSFlexGrid1")->TextMatrix(RowOf(d, "旧路径"), cName), QStringLiteral("改名"));
         Drive::Answer(vbOK);
         Drive::Click(d, "Check1");
         QCOMPARE(RowOf(d, "旧路径"), -1);
         QCOMPARE(Route(db, "路径名称", "旧路径"), QStringLiteral("旧审批"));
     }});
    // One case per sheet door, each named by CaseName so the composed name outlives this loop.
    for (const SheetDoor& door : SheetDoors()) {
        // door is captured by value because the list returned by SheetDoors is a temporary, while
        // the lambda runs later.
        cases.append({CaseName(QByteArray("合同审批会签路径: rename T7-0001, type a new route, ") + door.name + ", save both"), RoutesToSet, [door](const TestDb& db) {
             QWidget* d = OpenSheet();
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "T7-0001"), cName);
             Drive::Type(d, "Text1", "新名");
             // Up on the single-level cell turns it from 否 to 是, which is later stored as 1.
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "T7-0001"), cSingle);
             Drive::Key(d, "Text1", Qt::Key_Up);
             // 新路径 goes into the blank row. After the save it is stored as T7-0002, and the route
             // count becomes four: three seeded plus this one.
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, ""), cName);
             Drive::Type(d, "Text1", "新路径");
             // The door runs here, between the typing and the checks, so it is the action that
             // must not drop the typed edits.
             door.take(db, d);
             auto* g = Drive::Get<FlexGrid>(d, "MSFlexGrid1");
             QCOMPARE(g->TextMatrix(RowOf(d, "T7-0001"), cName), QStringLiteral("新名"));
             QCOMPARE(g->TextMatrix(RowOf(d, "T7-0001"), cSingle), QStringLiteral("是"));
             QCOMPARE(g->TextMatrix(RowOf(d, ""), cName), QStringLiteral("新路径"));
             QVERIFY(EditedRecord::Of(g)->IsTyped());
             // Each row is saved by its own 保存 cell. After both saves nothing typed remains.
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "T7-0001"), cSave);
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, ""), cSave);
             QCOMPARE(Route(db, "路径名称", "T7-0001"), QStringLiteral("新名"));
             QCOMPARE(Route(db, "单级流转", "T7-0001"), QStringLiteral("1"));
             QCOMPARE(Route(db, "路径名称", "T7-0002"), QStringLiteral("新路径"));
             QCOMPARE(Route(db, "路径名称", "特批"), QStringLiteral("特批审批"));
             QCOMPARE(db.Count("合同会签路径设置"), 4);
             // Saved: nothing typed is left, and a reading shows the stored routes.
             QVERIFY(!EditedRecord::Of(g)->IsTyped());
             // Ticking twice reads the routes twice. The blank row comes back empty, and the new
             // route shows under its stored number T7-0002.
             Drive::Click(d, "Check1");
             Drive::Click(d, "Check1");
             QCOMPARE(g->TextMatrix(RowOf(d, ""), cName), QString());
             QCOMPARE(g->TextMatrix(RowOf(d, "T7-0002"), cName), QStringLiteral("新路径"));
         }});
    }
    // The handler screen: 张三's drafting right turned on, a position picked into the
    // blank last row; the list read again or a dialog of a row closed keeps them; each
    // row's "保存" stores what was typed.
    // An ended handler changed while the ended ones are shown: hiding them asks first.
    cases.append({"合同事务处理人: the ended 经理's 起草 changed, 显示已终止处理人 cleared asks: 取消 keeps, 确定 hides",
                  HandlersWithEnded, [](const TestDb& db) {
         // The stored handlers are taken before opening, so the final check proves that neither
         // answer stored anything.
         const QStringList before = StoredHandlers(db);
         QWidget* f = Drive::Open(kHandlers);
         Drive::Click(f, "Check1");
         Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P3 经理")), hDraft);
         // Up turns drafting on for the ended P3 row while it is shown, which makes the grid count
         // as typed.
         Drive::Key(f, "Text1", Qt::Key_Up);
         QVERIFY(EditedRecord::Of(Drive::Get<FlexGrid>(f, "MSFlexGrid1"))->IsTyped());
         Drive::ClearMessages();
         Drive::Answer(vbCancel);
         // 取消 keeps the tick and the P3 row. 确定 on the second untick hides it and drops the
         // change.
         Drive::Click(f, "Check1");
         QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
         QVERIFY(Drive::Get<QAbstractButton>(f, "Check1")->isChecked());
         QVERIFY(HandlerRow(f, QStringLiteral("P3 经理")) > 0);
         Drive::Answer(vbOK);
         Drive::Click(f, "Check1");
         QVERIFY(!Drive::Get<QAbstractButton>(f, "Check1")->isChecked());
         QCOMPARE(HandlerRow(f, QStringLiteral("P3 经理")), -1);
         QCOMPARE(StoredHandlers(db), before);
     }});
    // One case per handler door; the ended handler from HandlersWithEnded gives the tick door a
    // row to show.
    for (const HandlerDoor& door : HandlerDoors()) {
        cases.append({CaseName(QByteArray("合同事务处理人: 张三's 起草 on, pick 副经理 into the new row, ") + door.name + ", save both"),
                      HandlersWithEnded, [door](const TestDb& db) {
             QWidget* f = Drive::Open(kHandlers);
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P1 会计")), hDraft);
             Drive::Key(f, "Text1", Qt::Key_Up);
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, ""), hHolder);
             Drive::Click(f, "Command1");
             // D1 is opened and "*G* E4 P4" picked, so the blank row takes post P4 with holder E4.
             Drive::ClickNode(f, "TreeView1", "$D1");
             Drive::ClickNode(f, "TreeView1", "*G* E4 P4");
             door.take(f);
             auto* g = Drive::Get<FlexGrid>(f, "MSFlexGrid1");
             // Column hDraft shows 有 when drafting is on.
             QCOMPARE(g->TextMatrix(HandlerRow(f, QStringLiteral("P1 会计")), hDraft), QStringLiteral("有"));
             QCOMPARE(g->TextMatrix(HandlerRow(f, ""), 2), QStringLiteral("P4 副经理"));
             QCOMPARE(g->TextMatrix(HandlerRow(f, ""), hHolder), QStringLiteral("E4 王五"));
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P1 会计")), hSave);
             // The new row is found by its picked post, because the blank row's post is now P4
             // 副经理.
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P4 副经理")), hSave);
             QCOMPARE(Drive::Messages(), QStringList());
             // The ended P3 handler stays third, and the new P4 handler is fourth with drafting 1.
             // No message means both saves passed.
             QCOMPARE(StoredHandlers(db), (QStringList{"D2 P1 1 1", "D2 P2 0 1", "D1 P3 0 1", "D1 P4 1 1"}));
             QVERIFY(!EditedRecord::Of(g)->IsTyped());
         }});
    }
    // Another administrator ends or changes a handler: the tick of 显示已终止处理人 shows it,
    // and a save over it shows the row as stored.
    cases += QList<RowCase>{
        {"合同事务处理人: another ends 张三's handler: the tick on and off shows it", Handlers, [](const TestDb& db) {
             // The other administrator ends handler 1 directly in the database. The screen only
             // learns of it through the tick's reread.
             QWidget* f = Drive::Open(kHandlers);
             OtherAdmin(db).Exec("UPDATE 合同事务处理人 SET 终止日期 = '2026-02-01' WHERE ID = 1");
             Drive::Click(f, "Check1");
             // Ticked, handler 1 shows with an empty save cell and 恢复. Unticked, only handler 2
             // remains.
             QCOMPARE(HandlersShown(f), (QStringList{"1|P1 会计|E1 张三||有||恢复", "2|P2 出纳|无||有|保存|终止"}));
             Drive::Click(f, "Check1");
             QCOMPARE(HandlersShown(f), QStringList{"2|P2 出纳|无||有|保存|终止"});
         }},
        {"合同事务处理人: another moves 出纳's handler to 会计 with drafting: the tick shows it", Handlers, [](const TestDb& db) {
             QWidget* f = Drive::Open(kHandlers);
             OtherAdmin(db).Exec("UPDATE 合同事务处理人 SET 岗位 = 'P1', 起草 = 1 WHERE ID = 2");
             Drive::Click(f, "Check1");
             // Handler 2 is now listed under P1 with holder E1 and drafting 有, as stored by the
             // other administrator.
             QCOMPARE(HandlersShown(f), (QStringList{"1|P1 会计|E1 张三||有|保存|终止", "2|P1 会计|E1 张三|有|有|保存|终止"}));
         }},
        {"合同事务处理人: 张三's 起草 saved after another ended the handler: the end kept and shown", Handlers, [](const TestDb& db) {
             QWidget* f = Drive::Open(kHandlers);
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P1 会计")), hDraft);
             Drive::Key(f, "Text1", Qt::Key_Up);
             OtherAdmin(db).Exec("UPDATE 合同事务处理人 SET 终止日期 = '2026-02-01' WHERE ID = 1");
             Drive::ClearMessages();
             // The save of drafting passes without a message. Drafting is stored and the other
             // administrator's end date is kept, so the row shows as ended (恢复) and nothing stays
             // typed.
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P1 会计")), hSave);
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(StoredHandlers(db), (QStringList{"D2 P1 1 1", "D2 P2 0 1"}));
             QCOMPARE(EndedHandlers(db), QStringList{"1"});
             QCOMPARE(HandlersShown(f), (QStringList{"1|P1 会计|E1 张三|有|有||恢复", "2|P2 出纳|无||有|保存|终止"}));
             QVERIFY(!Drive::Typed(f));
             // Ticking twice shows that the end really is stored: with the tick off, handler 1 is
             // gone.
             Drive::Click(f, "Check1");
             Drive::Click(f, "Check1");
             QCOMPARE(HandlersShown(f), QStringList{"2|P2 出纳|无||有|保存|终止"});
         }},
        {"合同事务处理人: 出纳's 起草 saved after another moved it to 会计 and took its viewing: the row as stored", Handlers,
         [](const TestDb& db) {
             QWidget* f = Drive::Open(kHandlers);
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P2 出纳")), hDraft);
             Drive::Key(f, "Text1", Qt::Key_Up);
             // The other administrator changes the post and viewing. The save then writes only
             // drafting, which is what was typed, giving "D2 P1 1 0" for handler 2.
             OtherAdmin(db).Exec("UPDATE 合同事务处理人 SET 岗位 = 'P1', 查看 = 0 WHERE ID = 2");
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P2 出纳")), hSave);
             QCOMPARE(StoredHandlers(db), (QStringList{"D2 P1 0 1", "D2 P1 1 0"}));
             QCOMPARE(HandlersShown(f), (QStringList{"1|P1 会计|E1 张三||有|保存|终止", "2|P1 会计|E1 张三|有||保存|终止"}));
             QVERIFY(!Drive::Typed(f));
         }},
        {"合同事务处理人: 张三's 起草 typed, another ends the handler, 显示已终止处理人 cleared asks: 取消 keeps, 确定 drops", Handlers,
         [](const TestDb& db) {
             QWidget* f = Drive::Open(kHandlers);
             // Here the tick is on before the edit, so clearing it is what asks. 取消 keeps the
             // typed drafting over the row that was ended meanwhile.
             Drive::Click(f, "Check1");
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P1 会计")), hDraft);
             Drive::Key(f, "Text1", Qt::Key_Up);
             OtherAdmin(db).Exec("UPDATE 合同事务处理人 SET 终止日期 = '2026-02-01' WHERE ID = 1");
             Drive::ClearMessages();
             Drive::Answer(vbCancel);
             Drive::Click(f, "Check1");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QVERIFY(Drive::Get<QAbstractButton>(f, "Check1")->isChecked());
             QCOMPARE(HandlersShown(f).value(0), QStringLiteral("1|P1 会计|E1 张三|有|有|保存|终止"));
             QVERIFY(Drive::Typed(f));
             // 确定 drops the typing and hides the ended handler. Nothing is stored: handler 1's
             // drafting stays 0.
             Drive::Answer(vbOK);
             Drive::Click(f, "Check1");
             QVERIFY(!Drive::Get<QAbstractButton>(f, "Check1")->isChecked());
             QCOMPARE(HandlersShown(f), QStringList{"2|P2 出纳|无||有|保存|终止"});
             QVERIFY(!Drive::Typed(f));
             QCOMPARE(StoredHandlers(db), (QStringList{"D2 P1 0 1", "D2 P2 0 1"}));
         }},
    };
    // A department picked, then ended or deleted by another before the save: nothing is
    // stored, one box says so, the row keeps what was picked, and the picker opened again
    // no longer offers it.
    const QList<std::pair<const char*, const char*>> worksGone = {
        {"ended", "UPDATE 职能部门new SET 终止日期 = '2026-02-01' WHERE 职能部门编号 = 'D3'"},
        {"deleted", "DELETE FROM 职能部门new WHERE 职能部门编号 = 'D3'"},
    };
    // Two cases per change: a new handler under D3, and an existing handler moved to D3.
    for (const auto& change : worksGone) {
        const QByteArray how(change.first);
        const QString other = QString::fromUtf8(change.second);
        // "..." + how builds a QByteArray, which CaseName keeps for the run.
        cases.append({CaseName("合同事务处理人: a new handler under 工程部, which another " + how + " before the save"), HandlersWithWorks,
                      [other](const TestDb& db) {
             QWidget* f = Drive::Open(kHandlers);
             const QStringList before = StoredHandlers(db);
             // The blank row's index is taken before the pick, because after it the row is no
             // longer blank and HandlerRow("") would find the next blank one.
             const int r = HandlerRow(f, "");
             Drive::Click(f, "Command1");
             Drive::ClickNode(f, "TreeView1", "$D1");
             Drive::ClickNode(f, "TreeView1", "$D3");
             Drive::ClickNode(f, "TreeView1", "*G* 0 P7");
             // Columns 1 to 3 after the pick: department, post, and "无人" for the vacant P7.
             QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", r).mid(1, 3), (QStringList{"D3 工程部", "P7 工程师", "无人"}));
             OtherAdmin(db).Exec(other);
             Drive::ClearMessages();
             Drive::ClickCell(f, "MSFlexGrid1", r, hSave);
             // The save is refused with one message. Column 10 stays empty, showing that no ID was
             // stored, while the pick remains typed.
             QCOMPARE(Drive::Messages(), QStringList{"该部门已不存在"});
             QCOMPARE(StoredHandlers(db), before);
             QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", r).mid(1, 3), (QStringList{"D3 工程部", "P7 工程师", "无人"}));
             QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", r).value(10), QString());
             QVERIFY(Drive::Typed(f));
             // Reopening the picker and opening D1 reads the departments again, and D3 is no
             // longer among D1's children.
             Drive::Click(f, "Command1");
             Drive::ClickNode(f, "TreeView1", "$D1");
             QVERIFY(!Drive::NodeKeys(f, "TreeView1", "$D1").contains("$D3"));
         }});
        cases.append({CaseName("合同事务处理人: 张三's handler moved to 工程部, which another " + how + " before the save"),
                      HandlersWithWorks, [other](const TestDb& db) {
             QWidget* f = Drive::Open(kHandlers);
             const QStringList before = StoredHandlers(db);
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P1 会计")), hHolder);
             Drive::Click(f, "Command1");
             Drive::ClickNode(f, "TreeView1", "$D1");
             Drive::ClickNode(f, "TreeView1", "$D3");
             Drive::ClickNode(f, "TreeView1", "*G* 0 P7");
             OtherAdmin(db).Exec(other);
             Drive::ClearMessages();
             // Row 1 is used directly because, after the pick, its post text is P7, so HandlerRow
             // with "P1 会计" would no longer find it.
             Drive::ClickCell(f, "MSFlexGrid1", 1, hSave);
             QCOMPARE(Drive::Messages(), QStringList{"该部门已不存在"});
             QCOMPARE(StoredHandlers(db), before);
             QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 1).mid(1, 3), (QStringList{"D3 工程部", "P7 工程师", "无人"}));
             QVERIFY(Drive::Typed(f));
         }});
    }
    cases += QList<RowCase>{
        // ---- what is typed is what differs from what was read ----
        {"合同审批会签路径: T7-0001's name typed back, 单级 turned twice: closing asks nothing", Routes, [](const TestDb& db) {
             QWidget* d = OpenSheet();
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "T7-0001"), cName);
             Drive::Type(d, "Text1", "新名");
             Drive::Type(d, "Text1", "采购会签");
             Drive::Key(d, "Text1", Qt::Key_Return);  // on to 单级, over an unchanged cell
             // Up then Down turns 单级 twice, back to 否. The mid check then shows columns cName to 5
             // as they were read.
             Drive::Key(d, "Text1", Qt::Key_Up);
             Drive::Key(d, "Text1", Qt::Key_Down);
             Drive::Key(d, "Text1", Qt::Key_Return);
             Drive::Key(d, "Text1", Qt::Key_Return);
             QCOMPARE(Drive::GridRow(d, "MSFlexGrid1", RowOf(d, "T7-0001")).mid(cName, 4), (QStringList{"采购会签", "否", "不", ""}));
             // QPointer turns null if closing deletes the sheet, so the check that follows cannot
             // touch a deleted widget.
             const QPointer<QWidget> alive(d);
             Drive::ClearMessages();
             d->close();
             Drive::Settle();
             QCOMPARE(Drive::Messages(), QStringList());
             QVERIFY(!alive || !alive->isVisible());
             QCOMPARE(Route(db, "路径名称", "T7-0001"), QStringLiteral("采购会签"));
         }},
        {"合同审批会签路径: a new route's name typed: closing asks, 取消 keeps it", Routes, [](const TestDb& db) {
             QWidget* d = OpenSheet();
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, ""), cName);
             Drive::Type(d, "Text1", "新路径");
             Drive::ClearMessages();
             // 取消 to the drop question keeps the sheet open with 新路径. Saving afterwards stores it
             // as T7-0002.
             Drive::Answer(vbCancel);
             d->close();
             Drive::Settle();
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QVERIFY(d->isVisible());
             QCOMPARE(Drive::Get<FlexGrid>(d, "MSFlexGrid1")->TextMatrix(RowOf(d, ""), cName), QStringLiteral("新路径"));
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, ""), cSave);
             QCOMPARE(Route(db, "路径名称", "T7-0002"), QStringLiteral("新路径"));
         }},
        {"合同事务处理人: 起草 turned twice, 张三's position picked again: closing asks nothing", Handlers, [](const TestDb& db) {
             // Drafting is turned on and off again, and the same E1 P1 position is picked over
             // itself, so every cell is back to what was read.
             const QStringList before = StoredHandlers(db);
             QWidget* f = Drive::Open(kHandlers);
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P1 会计")), hDraft);
             Drive::Key(f, "Text1", Qt::Key_Up);
             Drive::Key(f, "Text1", Qt::Key_Down);
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P1 会计")), hHolder);
             Drive::Click(f, "Command1");
             Drive::ClickNode(f, "TreeView1", "$D2");
             Drive::ClickNode(f, "TreeView1", "*G* E1 P1");
             Drive::ClearMessages();
             f->close();
             Drive::Settle();
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(StoredHandlers(db), before);
         }},
        {"合同事务处理人: 出纳 picked into 张三's row: closing asks, 取消 keeps it", Handlers, [](const TestDb& db) {
             QWidget* f = Drive::Open(kHandlers);
             // P2 is picked into the first handler's row, which makes it typed. Closing asks, and
             // 取消 keeps the screen open.
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P1 会计")), hHolder);
             Drive::Click(f, "Command1");
             Drive::ClickNode(f, "TreeView1", "$D2");
             Drive::ClickNode(f, "TreeView1", "*G* 0 P2");
             Drive::ClearMessages();
             Drive::Answer(vbCancel);
             f->close();
             Drive::Settle();
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QVERIFY(f->isVisible());
             // Row 1 is used because its post now reads P2 出纳, the same as handler 2. Both
             // handlers are then stored with D2/P2.
             Drive::ClickCell(f, "MSFlexGrid1", 1, hSave);
             QCOMPARE(StoredHandlers(db), (QStringList{"D2 P2 0 1", "D2 P2 0 1"}));
         }},

        // ---- route sheet: the editor over a cell ----
        {"合同审批会签路径: type T7-0001's name, down, type, save", Routes, [](const TestDb& db) {
             QWidget* d = OpenSheet();
             // Row 1 is the first non-fixed row, T7-0001, and row 2 is 特批.
             Drive::ClickCell(d, "MSFlexGrid1", 1, cName);
             Drive::Type(d, "Text1", "新名");
             // The key goes to the grid itself and moves the current cell down, which hides the
             // Text1 editor.
             GridKey(d, "MSFlexGrid1", Qt::Key_Down);
             // The editor went with its cell: what still reaches it lands in no row.
             QVERIFY(!Drive::Get<QWidget>(d, "Text1")->isVisible());
             // Typing into the hidden editor must change no row: the name column still reads 新名,
             // 特批审批 and an empty blank row.
             Drive::Type(d, "Text1", "乙");
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", cName), (QStringList{"新名", "特批审批", ""}));
             // 特批 is saved first and must keep its stored name. The save of row 1 then stores only
             // T7-0001's 新名.
             Drive::ClickCell(d, "MSFlexGrid1", 2, cSave);
             Drive::ClickCell(d, "MSFlexGrid1", 1, cSave);
             QCOMPARE(Route(db, "路径名称", "T7-0001"), QStringLiteral("新名"));
             QCOMPARE(Route(db, "路径名称", "特批"), QStringLiteral("特批审批"));
         }},
        {"合同审批会签路径: click T7-0001's 单级, down, up, save 特批", Routes, [](const TestDb& db) {
             QWidget* d = OpenSheet();
             // The single-level editor is over row 1 when Down moves away. The later Up must reach
             // no cell, so every 单级 still reads 否.
             Drive::ClickCell(d, "MSFlexGrid1", 1, cSingle);
             GridKey(d, "MSFlexGrid1", Qt::Key_Down);
             QVERIFY(!Drive::Get<QWidget>(d, "Text1")->isVisible());
             // Up turns the yes/no cell the editor was laid over, and none once it is away.
             Drive::Key(d, "Text1", Qt::Key_Up);
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", cSingle), (QStringList{"否", "否", "否"}));
             // Saving 特批 and checking both routes shows that neither single-level flag was stored
             // as 1.
             Drive::ClickCell(d, "MSFlexGrid1", 2, cSave);
             QCOMPARE(Route(db, "单级流转", "特批"), QStringLiteral("0"));
             QCOMPARE(Route(db, "单级流转", "T7-0001"), QStringLiteral("0"));
         }},

        // ---- handler grid: the editor, its drop-down button and the picker ----
        {"合同事务处理人: click 张三's 起草, down, up, save 出纳", Handlers, [](const TestDb& db) {
             QWidget* f = Drive::Open(kHandlers);
             // The drafting editor opens on handler 1 and then leaves with Down. The stray Up
             // changes nothing, and only the blank row keeps the 有 it shows for a new handler.
             Drive::ClickCell(f, "MSFlexGrid1", 1, hDraft);
             GridKey(f, "MSFlexGrid1", Qt::Key_Down);
             QVERIFY(!Drive::Get<QWidget>(f, "Text1")->isVisible());
             Drive::Key(f, "Text1", Qt::Key_Up);
             QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", hDraft), (QStringList{"", "", "有"}));
             Drive::ClickCell(f, "MSFlexGrid1", 2, hSave);
             QCOMPARE(StoredHandlers(db), (QStringList{"D2 P1 0 1", "D2 P2 0 1"}));
         }},
        {"合同事务处理人: click 张三's holder, open the picker, down, save 出纳", Handlers, [](const TestDb& db) {
             QWidget* f = Drive::Open(kHandlers);
             // The picker is opened from the first handler's holder cell. Down must hide the tree,
             // its button and the editor together.
             Drive::ClickCell(f, "MSFlexGrid1", 1, hHolder);
             Drive::Click(f, "Command1");
             QVERIFY(Drive::Get<QWidget>(f, "TreeView1")->isVisible());
             GridKey(f, "MSFlexGrid1", Qt::Key_Down);
             // The picker went with the button of 张三's row: no pick can reach 出纳's row.
             for (const char* name : {"TreeView1", "Command1", "Text1"})
                 QVERIFY2(!Drive::Get<QWidget>(f, QString::fromUtf8(name))->isVisible(), name);
             Drive::ClickCell(f, "MSFlexGrid1", 2, hSave);
             QCOMPARE(StoredHandlers(db), (QStringList{"D2 P1 0 1", "D2 P2 0 1"}));
             // The post column is unchanged, so nothing picked could have reached the P2 row
             // before its save.
             QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 2), (QStringList{"P1 会计", "P2 出纳", ""}));
         }},
        // ---- routes and handlers written while another administrator changes them ----
        {"合同审批会签路径: rename T7-0001 while another changed its note and flag: theirs kept", Routes, [](const TestDb& db) {
             QWidget* d = OpenSheet();
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "T7-0001"), cName);
             Drive::Type(d, "Text1", "新名");
             // The other administrator changes 路径说明 and 单级流转 but not the name. The save writes
             // only the typed name and keeps their values, giving "新名|他的说明|1".
             OtherAdmin(db).Exec("UPDATE 合同会签路径设置 SET 路径说明 = '他的说明', 单级流转 = 1 WHERE 路径编号 = 'T7-0001'");
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "T7-0001"), cSave);
             QCOMPARE(JoinedRows(db, "SELECT 路径名称, 路径说明, 单级流转 FROM 合同会签路径设置 WHERE 路径编号 = 'T7-0001'"),
                      QStringList{"新名|他的说明|1"});
         }},
        {"合同审批会签路径: T7-0001's name changed by both: refused, the row keeps what is typed", Routes, [](const TestDb& db) {
             QWidget* d = OpenSheet();
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "T7-0001"), cName);
             Drive::Type(d, "Text1", "新名");
             // Both sides change 路径名称. The save is refused with ChangedMeanwhileText, the stored
             // 他名 stays, and the grid keeps the typed 新名 as still typed.
             OtherAdmin(db).Exec("UPDATE 合同会签路径设置 SET 路径名称 = '他名' WHERE 路径编号 = 'T7-0001'");
             Drive::ClearMessages();
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "T7-0001"), cSave);
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             QCOMPARE(Route(db, "路径名称", "T7-0001"), QStringLiteral("他名"));
             auto* g = Drive::Get<FlexGrid>(d, "MSFlexGrid1");
             QCOMPARE(g->TextMatrix(RowOf(d, "T7-0001"), cName), QStringLiteral("新名"));
             QVERIFY(EditedRecord::Of(g)->IsTyped());
             // Saved again, it is still over the name the sheet showed: refused again.
             Drive::ClearMessages();
             // The second save is refused the same way, because the edit is still measured against
             // the name the sheet read.
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "T7-0001"), cSave);
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             QCOMPARE(Route(db, "路径名称", "T7-0001"), QStringLiteral("他名"));
         }},
        {"合同审批会签路径: terminate a route another terminated: said, its date kept, read again", Routes, [](const TestDb& db) {
             QWidget* d = OpenSheet();
             // 特批 is terminated by the other administrator with their own 修改人. The sheet's
             // terminate then reports ChangedMeanwhileText as the second message, after the
             // question, and keeps their date and 修改人.
             OtherAdmin(db).Exec("UPDATE 合同会签路径设置 SET 终止日期 = '2026-02-01', 修改人 = '8009' WHERE 路径编号 = '特批'");
             Drive::Answer(vbYes);
             Drive::ClearMessages();
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "特批"), 7);
             QCOMPARE(Drive::Messages().value(1), ChangedMeanwhileText());
             QCOMPARE(Route(db, "修改人", "特批"), QStringLiteral("8009"));
             QVERIFY(Route(db, "终止日期", "特批").startsWith("2026-02-01"));
             // The reread hides 特批, because it is now stored as ended.
             QCOMPARE(RowOf(d, "特批"), -1);
         }},
        {"合同审批会签路径: a route added for a type another deleted: nothing stored, said", Routes, [](const TestDb& db) {
             QWidget* d = OpenSheet();
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, ""), cName);
             Drive::Type(d, "Text1", "新路径");
             // Deleting T7 makes the new route's type vanish. The save is refused, the route count
             // stays at the two seeded, and the blank row keeps 新路径.
             OtherAdmin(db).Exec("DELETE FROM 合同类型 WHERE 合同类型编号 = 'T7'");
             Drive::ClearMessages();
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, ""), cSave);
             QCOMPARE(Drive::Messages(), QStringList{"该合同类型已不存在"});
             QCOMPARE(db.Count("合同会签路径设置"), 2);
             QCOMPARE(Drive::Get<FlexGrid>(d, "MSFlexGrid1")->TextMatrix(RowOf(d, ""), cName), QStringLiteral("新路径"));
         }},
        {"合同事务处理人: 张三's 起草 turned on while another moved the handler to 经理: the position kept", Handlers, [](const TestDb& db) {
             QWidget* f = Drive::Open(kHandlers);
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P1 会计")), hDraft);
             Drive::Key(f, "Text1", Qt::Key_Up);
             // The other administrator moves handler 1 to D1/P3. Saving the typed drafting keeps
             // their position and stores only drafting, giving "D1 P3 1 1".
             OtherAdmin(db).Exec("UPDATE 合同事务处理人 SET 部门 = 'D1', 岗位 = 'P3' WHERE 岗位 = 'P1'");
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P1 会计")), hSave);
             QCOMPARE(StoredHandlers(db), (QStringList{"D1 P3 1 1", "D2 P2 0 1"}));
         }},
        {"合同事务处理人: 张三's position picked while another moved it: refused, typing kept; ending one another ended: said", Handlers, [](const TestDb& db) {
             QWidget* f = Drive::Open(kHandlers);
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P1 会计")), hHolder);
             Drive::Click(f, "Command1");
             Drive::ClickNode(f, "TreeView1", "$D1");
             Drive::ClickNode(f, "TreeView1", "*G* E4 P4");
             // Here both sides change the position, so the save of the picked P4 is refused. The
             // stored row stays D1/P3 with drafting 0.
             OtherAdmin(db).Exec("UPDATE 合同事务处理人 SET 部门 = 'D1', 岗位 = 'P3' WHERE 岗位 = 'P1'");
             Drive::ClearMessages();
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P4 副经理")), hSave);
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             QCOMPARE(StoredHandlers(db), (QStringList{"D1 P3 0 1", "D2 P2 0 1"}));
             // Read again, the row keeps the position picked.
             QVERIFY(HandlerRow(f, QStringLiteral("P4 副经理")) > 0);
             QVERIFY(EditedRecord::Of(Drive::Get<FlexGrid>(f, "MSFlexGrid1"))->IsTyped());
             // Handler 2 is ended by the other administrator. Ending it from the screen answers
             // with ChangedMeanwhileText, keeps their date, and the reread hides the row.
             OtherAdmin(db).Exec("UPDATE 合同事务处理人 SET 终止日期 = '2026-02-01' WHERE 岗位 = 'P2'");
             Drive::Answer(vbYes);
             Drive::ClearMessages();
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P2 出纳")), 7);
             QCOMPARE(Drive::Messages().value(1), ChangedMeanwhileText());
             QVERIFY(db.Value("SELECT 终止日期 FROM 合同事务处理人 WHERE 岗位 = 'P2'").toString().startsWith("2026-02-01"));
             QCOMPARE(HandlerRow(f, QStringLiteral("P2 出纳")), -1);
         }},
        // ---- an end acts on the record shown; a link goes only to a kind in use ----
        {"合同事务处理人: 出纳's handler ended after another moved it to 经理: refused, read again", Handlers, [](const TestDb& db) {
             QWidget* f = Drive::Open(kHandlers);
             // Handler 2 was moved by the other administrator before the end click. The end is
             // refused with two messages, the question and ChangedMeanwhileText, and nothing is
             // ended.
             OtherAdmin(db).Exec("UPDATE 合同事务处理人 SET 部门 = 'D1', 岗位 = 'P3' WHERE 岗位 = 'P2'");
             Drive::Answer(vbYes);
             Drive::ClearMessages();
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P2 出纳")), 7);
             QCOMPARE(Drive::Messages().size(), 2);
             QCOMPARE(Drive::Messages().value(1), ChangedMeanwhileText());
             QCOMPARE(EndedHandlers(db), QStringList());
             // Read again: the row shows the handler as stored now; ended then, it goes.
             QCOMPARE(HandlerRow(f, QStringLiteral("P2 出纳")), -1);
             Drive::Answer(vbYes);
             // After the reread the handler shows as P3 经理, and ending it from that row succeeds,
             // giving ID 2 as the only ended handler.
             Drive::ClickCell(f, "MSFlexGrid1", HandlerRow(f, QStringLiteral("P3 经理")), 7);
             QCOMPARE(EndedHandlers(db), QStringList{"2"});
         }},
        {"合同审批会签路径: 特批 terminated after another renamed it: refused, read again", Routes, [](const TestDb& db) {
             QWidget* d = OpenSheet();
             // A rename by the other administrator makes the terminate refused. The end date stays
             // empty, and the reread shows their name 特别审批 in cName.
             OtherAdmin(db).Exec("UPDATE 合同会签路径设置 SET 路径名称 = '特别审批' WHERE 路径编号 = '特批'");
             Drive::Answer(vbYes);
             Drive::ClearMessages();
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "特批"), 7);
             QCOMPARE(Drive::Messages().size(), 2);
             QCOMPARE(Drive::Messages().value(1), ChangedMeanwhileText());
             QVERIFY(Route(db, "终止日期", "特批").isEmpty());
             QCOMPARE(Drive::Get<FlexGrid>(d, "MSFlexGrid1")->TextMatrix(RowOf(d, "特批"), cName), QStringLiteral("特别审批"));
         }},
        {"合同审批会签路径: 特批 linked to K1, which another withdrew after the panel opened: refused, kinds read again", RoutesToSet,
         [](const TestDb& db) {
             QWidget* d = OpenSheet();
             // A kind another added after the sheet opened is offered: the kinds are read at the panel's opening.
             OtherAdmin(db).Exec("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型) VALUES ('K2', '收文', '01')");
             Drive::ClickCell(d, "MSFlexGrid1", RowOf(d, "特批"), 11);
             Drive::ClickItem(d, "List1", QStringLiteral("K2 收文"));
             // K2 is withdrawn (撤消日期) after it was picked. Command2 is refused with one message,
             // the panel stays open, and the kinds read again no longer list K2.
             OtherAdmin(db).Exec("UPDATE XZ文件名称 SET 撤消日期 = '2026-01-01' WHERE 文件编号 = 'K2'");
             Drive::ClearMessages();
             Drive::Click(d, "Command2");
             QCOMPARE(Drive::Messages(), QStringList{"该文件名称已不存在"});
             QVERIFY(Route(db, "对应行政文件编号", "特批").isEmpty());
             QVERIFY(Drive::Get<QWidget>(d, "Picture1")->isVisible());
             QCOMPARE(Drive::Get<QListWidget>(d, "List1")->findItems(QStringLiteral("K2 收文"), Qt::MatchExactly).size(), 0);
             // K1 is still current, so picking it and confirming stores the link for 特批.
             Drive::ClickItem(d, "List1", QStringLiteral("K1 发文"));
             Drive::Click(d, "Command2");
             QCOMPARE(Route(db, "对应行政文件编号", "特批"), QStringLiteral("K1"));
         }},
    };
    // Returns the held cases first, then all the cases appended here in the order they were added.
    return cases;
}
