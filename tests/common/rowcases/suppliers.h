/*
 * Row-level cases for the supplier screen and the supplier category screen. Each case pairs a
 * name, a function that fills a TestDb, and a body that drives the open screen through Drive and
 * then compares what the database stores with what the screen shows. The fill functions build on
 * one another: SuppliersServingThree calls SuppliersServing, which calls Suppliers. OtherAdmin
 * writes through a second connection between the screen's read and its save. DatabaseHeld and
 * DbLock hold the database so that the screen's reads fail while they live. SuppliersRowCases
 * returns the two page-3 cases built from a table of steps, followed by the literal list.
 */
#pragma once
#include "RowCase.h"
#include "common/Action.h"
#include "DatabaseHeld.h"
#include "OtherAdmin.h"

#include "common/EditedRecord.h"
#include "common/Errors.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDate>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QMouseEvent>
#include <QTabBar>
#include <QTimer>
#include <QTabWidget>
#include <QWheelEvent>
#include <QtDebug>

namespace SuppliersCases {
// Screen names passed to Drive::Open, Screens::Show, Screens::Get and InModal: kCategories names
// the category screen and kRegister the supplier screen.
const QString kCategories = QStringLiteral("frmKC供应商类别设置");
const QString kRegister = QStringLiteral("frm供应商设置");

// Categories 01 办公用品 and 02 工程维修.
inline void Categories(const TestDb& db) {
    // 01 is goods only (物资 1, 服务 0) and 02 is service only, so a tick toggled in either column
    // shows up in CategoryRows as a changed 0 or 1.
    db.Script("INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES ('01', '办公用品', 1, 0);\n"
              "INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES ('02', '工程维修', 0, 1);\n");
}
// Each category as stored: "code name goods service".
inline QStringList CategoryRows(const TestDb& db) {
    // The expected lists join columns with '|', as in "01|办公用品|1|0". ORDER BY ID keeps the
    // insertion order, so 01 always comes before 02 in a comparison.
    return JoinedRows(db, QStringLiteral("SELECT 供方类别编号, 类别名称, 物资, 服务 FROM 供方类别 ORDER BY ID"));
}
// Unlike CategoryRows, code and name are joined with a space, giving "01 办公用品". These strings
// match the texts the cases choose in Combo1.
inline QStringList StoredCategories(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 供方类别编号, 类别名称 FROM 供方类别 ORDER BY ID"))
        out << r.value(0).toString() + " " + r.value(1).toString();
    return out;
}
// Suppliers A1 甲供方 (services 保洁 and 绿化) and B1 乙供方.
inline void Suppliers(const TestDb& db) {
    // A1 is row 1 and B1 is row 2 of MSFlexGrid1. A1's services are inserted 保洁 then 绿化, which
    // makes them rows 1 and 2 of MSFlexGrid2. B1 has no services.
    db.Script("INSERT INTO 供方信息 (供应商编号, 供应商名称, 开始日期) VALUES ('A1', '甲供方', '2015-01-01');\n"
              "INSERT INTO 供方信息 (供应商编号, 供应商名称, 开始日期) VALUES ('B1', '乙供方', '2016-01-01');\n"
              "INSERT INTO 供方服务内容信息 (供应商编号, 服务内容, 开始日期) VALUES ('A1', '保洁', '2015-01-01');\n"
              "INSERT INTO 供方服务内容信息 (供应商编号, 服务内容, 开始日期) VALUES ('A1', '绿化', '2016-01-01');\n");
}
// Returns the value db.Value gives for the query, as text. A null turns into an empty QString
// through QVariant::toString, so "no value" and an empty string compare alike here.
inline QString Stored(const TestDb& db, const char* sql) { return db.Value(QString::fromUtf8(sql)).toString(); }
// Every stored row of a table, all its columns, by ID.
inline QStringList StoredRows(const TestDb& db, const char* table) {
    // With "NULL" passed, a null column appears as the word NULL, as in
    // "C1|丙供方|NULL|2020-03-01|NULL|NULL". SELECT * puts the ID first, which the cases remove with
    // section('|', 1).
    return JoinedRows(db, QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QString::fromUtf8(table)), QStringLiteral("NULL"));
}
// The suppliers, with 保洁 of A1 ended last year.
inline void SuppliersOneServiceEnded(const TestDb& db) {
    // The end date is set one year before the run date, so it is in the past on whatever day the
    // case runs. Only 保洁 is ended; 绿化 stays open.
    Suppliers(db);
    db.Exec("UPDATE 供方服务内容信息 SET 结束日期 = ? WHERE 服务内容 = '保洁'",
            {QDate::currentDate().addYears(-1).toString(QStringLiteral("yyyy-MM-dd"))});
}
// The suppliers, and the department 01 总公司 that a supplier can serve.
inline void SuppliersAndDepartment(const TestDb& db) {
    Suppliers(db);
    // The department tree names nodes "$" plus the code, so this department is ticked as "$01".
    db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('01', '总公司')");
}
// The suppliers, A1 with a note of two lines stored with CR LF.
inline void SupplierWithNote(const TestDb& db) {
    Suppliers(db);
    // The note is compared back exactly, CR LF included, to check that a save or 终止 leaves a line
    // ending the user never typed unchanged.
    db.Exec("UPDATE 供方信息 SET 备注 = ? WHERE 供应商编号 = 'A1'", {QStringLiteral("一行\r\n二行")});
}
// The suppliers and the departments 0101, 0201 and 0202 (each on its own); A1 serves 0201.
inline void SuppliersServing(const TestDb& db) {
    Suppliers(db);
    // Each department is named "部门" plus its code; for example, 0202 becomes 部门0202, the name
    // quoted by the message in TickedDepartmentGone. No 上级部门new rows are added, so all three sit
    // at the top of the tree.
    for (const char* d : {"0101", "0201", "0202"})
        db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES (?, ?)",
                {QString::fromUtf8(d), QStringLiteral("部门") + QString::fromUtf8(d)});
    // A1 serves only 0201, so page 3 opens for A1 with "$0201" ticked and the other two unticked.
    db.Exec("INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES ('A1', '0201')");
}
// The suppliers and the departments 0101, 0201 and 0202; A1 serves all three.
inline void SuppliersServingThree(const TestDb& db) {
    // Adds 0101 and 0202 to SuppliersServing's 0201, so ServedBy(db, "A1") reads {"0101", "0201",
    // "0202"}.
    SuppliersServing(db);
    db.Exec("INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES ('A1', '0101')");
    db.Exec("INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES ('A1', '0202')");
}
// A click as the user makes it: pressed, the mouse moved a little with the button down,
// a paint and a queued call of the console meanwhile, released.
inline void ClickAsTheUser(QWidget* target, const QPoint& at) {
    // The move event reports no button of its own but lists LeftButton as held, as a real drag
    // does. sendEvent delivers it at once. processEvents then runs whatever the press queued, the
    // queued RunLater call included, before the release, so the screen handles those events with
    // the button still down. The release comes at the moved point, one pixel right and down from
    // `at`.
    QTest::mousePress(target, Qt::LeftButton, {}, at);
    QMouseEvent drag(QEvent::MouseMove, QPointF(at + QPoint(1, 1)), target->mapToGlobal(QPointF(at + QPoint(1, 1))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drag);
    target->window()->repaint();
    RunLater(target, [] {});
    QCoreApplication::processEvents();
    QTest::mouseRelease(target, Qt::LeftButton, {}, at + QPoint(1, 1));
}
// A click on a page's tab of the supplier screen, whatever the screen then makes of it.
inline void PressPage(QWidget* w, int page) {
    // tabRect gives the point in the tab bar's own coordinates, which is what ClickAsTheUser needs
    // because it sends the events to the bar. Going through mouse events, and not setCurrentIndex
    // as ShowPage does, lets the screen turn the change down.
    QTabBar* bar = Drive::Get<QTabWidget>(w, "SSTab1")->tabBar();
    ClickAsTheUser(bar, bar->tabRect(page).center());
}
inline QStringList ServedBy(const TestDb& db, const char* supplier) {
    // Sorted by department code, so a comparison does not depend on the order the rows were
    // inserted; a supplier serving nothing gives an empty list.
    return JoinedRows(db, QStringLiteral("SELECT 职能部门编号 FROM 供方对应部门 WHERE 供应商编号 = '%1' ORDER BY 职能部门编号")
                              .arg(QString::fromUtf8(supplier)));
}
inline bool Ticked(QWidget* w, const char* key) {
    // The key is a tree node key such as "$0201".
    return TreeView::Checked(Drive::Get<TreeView>(w, "TreeView1")->Node(QString::fromUtf8(key)));
}
// Drive::Messages collects the boxes shown since the last ClearMessages, so Asked(2) means the
// drop question was asked twice in a row.
inline QStringList Asked(int times) { return QStringList(times, EditedRecord::DropQuestion()); }
// Same yyyy-MM-dd form the end and registration dates are stored in, so it compares directly with
// Stored results.
inline QString SupplierToday() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
// Sets the tab index directly, without the mouse path PressPage takes.
inline void ShowPage(const QWidget* screen, int page) { Drive::Get<QTabWidget>(screen, "SSTab1")->setCurrentIndex(page); }
// A second connection holds the database locked while it lives: every read of the
// screen fails.
class DbLock {
public:
    // A separate QSQLITE connection named kName opens the same file and begins an exclusive
    // transaction, which keeps its lock until the destructor rolls it back. If open fails, no
    // transaction is begun.
    explicit DbLock(const TestDb& db) {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        c.setDatabaseName(db.path());
        if (c.open()) QSqlQuery(c).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    // The inner scope destroys the QSqlDatabase handle before removeDatabase; Qt warns when a
    // connection is removed while a handle to it is still alive. ROLLBACK ends the transaction
    // without writing anything.
    ~DbLock() {
        {
            QSqlDatabase c = QSqlDatabase::database(kName);
            QSqlQuery(c).exec(QStringLiteral("ROLLBACK"));
            c.close();
        }
        QSqlDatabase::removeDatabase(kName);
    }
    // Copies are deleted because each copy would roll back and remove the same named connection in
    // its destructor.
    DbLock(const DbLock&) = delete;
    DbLock& operator=(const DbLock&) = delete;

private:
    // One fixed connection name, so only one DbLock should live at a time; a second addDatabase
    // under the same name would replace the first connection.
    static constexpr const char* kName = "rowcase-lock";
};
// The categories and the suppliers, A1 in 01 办公用品, its details stored without a
// registration date.
inline void SuppliersInCategories(const TestDb& db) {
    // A1 gets category 01 and a 供方单位基本信息 row with only 中文名称 set. That leaves 注册日期 NULL, which the
    // registration-date cases start from.
    Categories(db);
    Suppliers(db);
    db.Exec("UPDATE 供方信息 SET 类别 = '01' WHERE 供应商编号 = 'A1'");
    db.Exec("INSERT INTO 供方单位基本信息 (供应商编号, 中文名称) VALUES ('A1', '甲公司')");
}
// The window opened while another program holds the database: it stays closed and one
// box says the database is busy. Once the database is free it opens on what is stored,
// which `whole` checks.
inline void OpensOnlyOnWhatItRead(const TestDb& db, const QString& screen, const std::function<void(QWidget*)>& whole) {
    {
        // While `held` lives: Show must fail, no screen may be registered, and exactly one box
        // must start with the busy text.
        DatabaseHeld held(db);
        Drive::ClearMessages();
        QVERIFY(!Screens::Show(screen));
        QVERIFY(!Screens::Get(screen));
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY(Drive::LastMessage().startsWith(QStringLiteral("数据库正被其他用户或程序使用")));
    }
    // The held attempt's box is cleared, so the empty-list comparison below counts only boxes from
    // this second open, made after `held` has released the database.
    Drive::ClearMessages();
    QWidget* w = Drive::Open(screen);
    QVERIFY(w && w->isVisible());
    QCOMPARE(Drive::Messages(), QStringList());
    whole(w);
}
// Page 1 of A1, whose details hold no registration date: the focus comes into the date
// box from 详细地址 with Tab, as the user moves through the boxes.
inline QDateEdit* TabIntoTheEmptyDate(QWidget* w) {
    // Row 1, column 2 chooses A1. Page 1 holds the details. Text11 is the box just before
    // DTPicker1 in tab order, so one Tab should land in the date.
    Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
    ShowPage(w, 1);
    auto* date = Drive::Get<QDateEdit>(w, "DTPicker1");
    Drive::Get<QWidget>(w, "Text11")->setFocus();
    FocusKey(Qt::Key_Tab);
    // Only warns when the focus lands elsewhere; the checks that follow then fail on their own.
    if (QApplication::focusWidget() != date) qWarning() << "the focus is on" << QApplication::focusWidget();
    return date;
}
// Tab, section after section, until the focus leaves the date box.
inline void TabOutOf(QDateEdit* date) {
    // A date edit takes each Tab as a move to its next section, so several may be needed before
    // the focus leaves. With three sections, the third Tab leaves. The limit of four turns a stuck
    // focus into the QVERIFY failure, not an endless loop.
    for (int i = 0; i < 4 && QApplication::focusWidget() == date; ++i) FocusKey(Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != date);
}
// A key in the supplier list: true when it was held (the list stayed on its row).
inline bool ListKeyHeld(QWidget* w, Qt::Key key) {
    auto* grid = Drive::Get<FlexGrid>(w, "MSFlexGrid1");
    // Compares the list row before and after one key. On A1 (row 1) with nothing typed, Down moves
    // to row 2 and the result is false. On the last row Down cannot move, so the cases call this
    // from row 1.
    const int before = grid->Row();
    GridKey(w, "MSFlexGrid1", key);
    return grid->Row() == before;
}
// Tested by the text, not date(): while blank, the box still holds a date, as the check on an
// untouched box shows (date() equals today).
inline bool ShowsNoDate(const QDateEdit* date) { return date->text().trimmed().isEmpty(); }
// Kept as a QVariant so that a stored NULL, checked with isNull after Delete, can be told apart
// from a stored date.
inline QVariant StoredRegistration(const TestDb& db) {
    return db.Value("SELECT 注册日期 FROM 供方单位基本信息 WHERE 供应商编号 = 'A1'");
}
// Thirty categories 01 to 30: more than the grid shows at once.
inline void ManyCategories(const TestDb& db) {
    // Codes are zero-padded to two digits, so i = 7 gives "07" with name 类别7. With a header row
    // and one new row, the grid then has 32 rows.
    for (int i = 1; i <= 30; ++i)
        db.Exec("INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES (?, ?, 1, 0)",
                {QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("类别%1").arg(i)});
}
}

namespace SuppliersCases {
// A1 shown on page 3 (0201 ticked); another runs `other` on department 0202, adds the
// department 0301 and gives A1 the department 0101; the user ticks 0202 and unticks
// 0201, then 确定: one box naming 0202, nothing written, the tree read again as stored
// (0202 gone, 0301 there, 0101 and 0201 ticked as stored), the user's untick of 0201
// kept and typed; 确定 again stores it.
inline void TickedDepartmentGone(const TestDb& db, const QString& other) {
    // `other` removes department 0202, either by deleting it or by giving it an end date. It runs
    // in one script with the other program's insert of 0301 and of A1 → 0101, all after the tree
    // was read.
    QWidget* w = Drive::Open(kRegister);
    Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
    ShowPage(w, 3);
    auto* tree = Drive::Get<TreeView>(w, "TreeView1");
    QVERIFY(Ticked(w, "$0201"));
    OtherAdmin(db).Script(other + QStringLiteral("; INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0301', '部门0301');"
                                                 " INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES ('A1', '0101')"));
    Drive::TickNode(w, "TreeView1", "$0202");
    Drive::TickNode(w, "TreeView1", "$0201", false);
    Drive::ClearMessages();
    Drive::Click(w, "Command12");
    // Only 0202 blocks the save. The message quotes its code and the name 部门0202 seeded by
    // SuppliersServing.
    QCOMPARE(Drive::Messages(), QStringList{QStringLiteral("部门【0202 部门0202】已不存在，对应部门没有保存！")});
    // Nothing of the user's was written: the store holds the other program's 0101 and the original
    // 0201.
    QCOMPARE(ServedBy(db, "A1"), (QStringList{"0101", "0201"}));
    // After the refusal the tree is rebuilt from the store: 0202 is gone and 0301 is there
    // unticked. 0101 is ticked because it is stored. 0201 stays unticked because the user's untick
    // is kept over what was read.
    QVERIFY(!tree->Node(QStringLiteral("$0202")));
    QVERIFY(tree->Node(QStringLiteral("$0301")));
    QVERIFY(Ticked(w, "$0101"));
    QVERIFY(!Ticked(w, "$0201"));
    QVERIFY(!Ticked(w, "$0301"));
    QVERIFY(EditedRecord::Of(tree)->IsTyped());
    Drive::ClearMessages();
    // The second 确定 finds every ticked department present, so it stores the tree as shown: 0101
    // only, with 0201 removed.
    Drive::Click(w, "Command12");
    QCOMPARE(Drive::Messages(), QStringList());
    QCOMPARE(ServedBy(db, "A1"), QStringList{"0101"});
    QVERIFY(!EditedRecord::Of(tree)->IsTyped());
}
// A1 shown; another program stores its start as "2015/2/1"; the user types `typed` as
// the start and 确定: `said` (nothing when saved), the start stored `stored` and listed so.
inline void StartSetByAnotherProgram(const TestDb& db, const char* typed, const QStringList& said, const char* stored) {
    // The other program writes the start as "2015/2/1", a form the screen does not use. Typing the
    // same day as "2015-02-01" saves with no box and leaves "2015/2/1" stored. Typing another day
    // ("2015-03-01") is refused with ChangedMeanwhileText, and the typing stays in Text3.
    QWidget* w = Drive::Open(kRegister);
    Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
    OtherAdmin(db).Exec("UPDATE 供方信息 SET 开始日期 = '2015/2/1' WHERE 供应商编号 = 'A1'");
    Drive::Type(w, "Text3", QString::fromUtf8(typed));
    Drive::ClearMessages();
    Drive::Click(w, "Command3");
    QCOMPARE(Drive::Messages(), said);
    QCOMPARE(Stored(db, "SELECT 开始日期 FROM 供方信息 WHERE 供应商编号 = 'A1'"), QString::fromUtf8(stored));
    // An empty `said` means the save went through, so the list's fifth column must show the stored
    // text. Otherwise Text3 must still hold what was typed.
    if (said.isEmpty()) QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 1).value(4), QString::fromUtf8(stored));
    else QCOMPARE(Drive::Text(w, "Text3"), QString::fromUtf8(typed));
}
}

// Returns the page-3 cases first and then the literal list. Each RowCase holds a name, a function
// that fills the database, and a body that takes the same TestDb.
inline QList<RowCase> SuppliersRowCases() {
    using namespace SuppliersCases;
    // A page shows only what it has read: page 3 reached while another program holds the
    // database stays where it was (page 2) with one box; once free, the same step shows
    // the department tree with A1's three ticks.
    QList<RowCase> pages;
    // Two ways to reach page 3 from page 2, both by mouse so that the screen can refuse: the 下一步
    // button Command7 through ClickAsTheUser, and the tab through PressPage.
    const QList<std::pair<const char*, std::function<void(QWidget*)>>> toPage3 = {
        {"供应商设置 departments: 下一步 to page 3 under the hold stays on page 2, one box; free, 下一步 shows A1's three "
         "ticks", [](QWidget* w) {
             auto* next = Drive::Get<QWidget>(w, "Command7");
             ClickAsTheUser(next, next->rect().center());
         }},
        {"供应商设置 departments: page 3's tab clicked under the hold stays on page 2, one box; free, the click shows "
         "A1's three ticks", [](QWidget* w) { PressPage(w, 3); }},
    };
    // The init-capture copies the std::function into each body; toPage3 is local, and the RowCases
    // returned outlive it.
    for (const auto& [name, step] : toPage3)
        pages << RowCase{name, SuppliersServingThree, [step = step](const TestDb& db) {
                             QWidget* w = Drive::Open(kRegister);
                             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
                             ShowPage(w, 2);
                             auto* tabs = Drive::Get<QTabWidget>(w, "SSTab1");
                             auto* tree = Drive::Get<TreeView>(w, "TreeView1");
                             Drive::ClearMessages();
                             {
                                 // Under the hold the page 3 read fails. The screen must stay on
                                 // page 2, still showing A1 in Text22, and show the single busy
                                 // box.
                                 DatabaseHeld held(db);
                                 step(w);
                             }
                             // Runs pending events so that boxes queued by the step are counted
                             // before the checks.
                             Drive::Settle();
                             QVERIFY2(Drive::Messages().size() == 1, qPrintable(Drive::Messages().join(" | ")));
                             QVERIFY2(Drive::LastMessage().startsWith(QStringLiteral("数据库正被其他用户或程序使用")),
                                      qPrintable(Drive::LastMessage()));
                             QCOMPARE(tabs->currentIndex(), 2);
                             QCOMPARE(Drive::Text(w, "Text22"), QStringLiteral("A1"));
                             Drive::ClearMessages();
                             // The same step, now with the database free, must reach page 3 with
                             // no box and with all three departments ticked as stored.
                             step(w);
                             QCOMPARE(tabs->currentIndex(), 3);
                             QCOMPARE(Drive::Messages(), QStringList());
                             QCOMPARE(tree->Count(), 3);
                             QVERIFY(Ticked(w, "$0101") && Ticked(w, "$0201") && Ticked(w, "$0202"));
                             // Nothing was typed: 确定 keeps the three.
                             Drive::Click(w, "Command12");
                             QCOMPARE(Drive::Messages(), QStringList());
                             QCOMPARE(ServedBy(db, "A1"), (QStringList{"0101", "0201", "0202"}));
                         }};
    return pages + QList<RowCase>{
        {"供应商类别设置: name of 01 typed, down, typed, 确定", Categories, [](const TestDb& db) {
             QWidget* w = Drive::Open(kCategories);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::Type(w, "Text2", "办公文具");
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 2);
             QVERIFY(!Drive::Get<QWidget>(w, "Text2")->isVisible());
             // The editor went with 01's cell: what reaches it now goes nowhere.
             Drive::Type(w, "Text2", "维修");
             Drive::Click(w, "Command2");
             QCOMPARE(StoredCategories(db), (QStringList{"01 办公文具", "02 工程维修"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"办公文具", "工程维修"}));
         }},
        {"供应商设置: click A1, down, save", Suppliers, [](const TestDb& db) {
             // Row 1 then Down shows B1, so the name typed is B1's. Command3 stores it and leaves
             // A1's name as it was.
             QWidget* w = Drive::Open(kRegister);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             // The keys choose a supplier as a click does.
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 2);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("B1"));
             Drive::Type(w, "Text2", "乙供方改");
             Drive::Click(w, "Command3");
             QCOMPARE(Stored(db, "SELECT 供应商名称 FROM 供方信息 WHERE 供应商编号 = 'A1'"), QStringLiteral("甲供方"));
             QCOMPARE(Stored(db, "SELECT 供应商名称 FROM 供方信息 WHERE 供应商编号 = 'B1'"), QStringLiteral("乙供方改"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"甲供方", "乙供方改"}));
         }},
        {"供应商设置: service 保洁 clicked, down, 终止", Suppliers, [](const TestDb& db) {
             // Page 2 holds the services. Clicking MSFlexGrid2 at row 1, column 3 chooses 保洁, and
             // Down moves to 绿化. Command8 then ends 绿化, not 保洁, and the list shows its end date in
             // column 5.
             QWidget* w = Drive::Open(kRegister);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::Get<QTabWidget>(w, "SSTab1")->setCurrentIndex(2);
             Drive::ClickCell(w, "MSFlexGrid2", 1, 3);
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid2")->Row(), 2);
             QCOMPARE(Drive::Text(w, "Text24"), QStringLiteral("绿化"));
             Drive::Click(w, "Command8");
             QCOMPARE(db.Count("供方服务内容信息", "服务内容 = '保洁' AND 结束日期 IS NULL"), 1);
             QCOMPARE(db.Count("供方服务内容信息", "服务内容 = '绿化' AND 结束日期 IS NOT NULL"), 1);
             QVERIFY(!Drive::GridRow(w, "MSFlexGrid2", 2).value(5).isEmpty());
         }},
        {"供应商设置: 新增, C1 typed, up, page up, ctrl+home, a letter, 确定 adds C1", Suppliers, [](const TestDb& db) {
             // `before` is read ahead of Command1 so that OneRowAdded sees exactly the row this
             // case adds. During the add, Command1 reads 取消新增 and Text1 stays enabled. None of the
             // keys below loads a stored supplier over the typing.
             QWidget* w = Drive::Open(kRegister);
             const QStringList before = StoredRows(db, "供方信息");
             Drive::Click(w, "Command1");
             Drive::Type(w, "Text1", "C1");
             Drive::Type(w, "Text2", "丙供方");
             Drive::Type(w, "Text3", "2020-03-01");
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             GridKey(w, "MSFlexGrid1", Qt::Key_PageUp);
             Drive::Key(w, "MSFlexGrid1", Qt::Key_Home, Qt::ControlModifier);
             GridKey(w, "MSFlexGrid1", Qt::Key_A);
             // The new supplier stays under the keys: no stored one is shown.
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 2);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("C1"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("丙供方"));
             QVERIFY(Drive::Get<QWidget>(w, "Text1")->isEnabled());
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消新增"));
             Drive::ClearMessages();
             Drive::Click(w, "Command3");
             QCOMPARE(Drive::Messages(), QStringList());
             const QStringList after = StoredRows(db, "供方信息");
             OneRowAdded(before, after);
             // After the ID is dropped, the new row reads code, name, a null, the typed start
             // date, and two nulls.
             QCOMPARE(after.last().section(QLatin1Char('|'), 1), QStringLiteral("C1|丙供方|NULL|2020-03-01|NULL|NULL"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"A1", "B1", "C1"}));
         }},
        {"供应商设置 services: 新增, 安保 typed, up, page up, 确定 adds 安保", SuppliersOneServiceEnded, [](const TestDb& db) {
             // `before` is taken after Command6 and Command2, so only the service added with
             // Command10 and confirmed with Command9 counts. The ended 保洁 is still listed, which
             // is why 安保 is the third row of MSFlexGrid2.
             QWidget* w = Drive::Open(kRegister);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::Click(w, "Command6");
             Drive::Click(w, "Command2");
             const QStringList before = StoredRows(db, "供方服务内容信息");
             Drive::Click(w, "Command10");
             Drive::Type(w, "Text24", "安保");
             Drive::Type(w, "Text25", "2020-01-01");
             GridKey(w, "MSFlexGrid2", Qt::Key_Up);
             GridKey(w, "MSFlexGrid2", Qt::Key_PageUp);
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid2")->Row(), 2);
             QCOMPARE(Drive::Text(w, "Text24"), QStringLiteral("安保"));
             QCOMPARE(Drive::Text(w, "Text25"), QStringLiteral("2020-01-01"));
             QCOMPARE(Drive::Text(w, "Command10"), QStringLiteral("取消新增"));
             Drive::ClearMessages();
             Drive::Click(w, "Command9");
             QCOMPARE(Drive::Messages(), QStringList());
             const QStringList after = StoredRows(db, "供方服务内容信息");
             OneRowAdded(before, after);
             QCOMPARE(after.last().section(QLatin1Char('|'), 1), QStringLiteral("A1|安保|2020-01-01|NULL|NULL"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 3), (QStringList{"保洁", "绿化", "安保"}));
         }},
        {"供应商设置: click A1, down, space: the keys stay in the list", Suppliers, [](const TestDb& db) {
             // A click on a row puts the focus in Text2. After Down the focus is in the grid, and
             // Space there must neither leave the grid nor change the row, so Up and Down keep
             // moving between A1 and B1.
             QWidget* w = Drive::Open(kRegister);
             auto* grid = Drive::Get<FlexGrid>(w, "MSFlexGrid1");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             // A click puts the focus into the name.
             QCOMPARE(QApplication::focusWidget(), Drive::Get<QWidget>(w, "Text2"));
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("乙供方"));
             QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
             QCOMPARE(grid->Row(), 1);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("A1"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("甲供方"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("乙供方"));
             QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
         }},
        {"供应商类别设置: 新增 99 typed, wheel, Enter, Space: the new category stays", ManyCategories, [](const TestDb& db) {
             // On this screen Command1 reads 取消 during an add. Return in Text1 moves to Text2. The
             // wheel scrolls the grid, which hides the editor. Return and Space then reach
             // whatever has the focus, and neither may confirm or cancel the add. Nothing is
             // stored until Command2: 30 rows before, 31 after.
             QWidget* w = Drive::Open(kCategories);
             auto* grid = Drive::Get<FlexGrid>(w, "MSFlexGrid1");
             Drive::Click(w, "Command1");
             QTest::keyClicks(Drive::Get<QLineEdit>(w, "Text1"), "99");
             Drive::Key(w, "Text1", Qt::Key_Return);
             Drive::Type(w, "Text2", "新类别");
             QVERIFY(Drive::Get<QWidget>(w, "Text2")->hasFocus());
             const int top = grid->TopRow();
             Wheel(grid->viewport(), -3);
             QVERIFY(grid->TopRow() < top);
             QVERIFY(!Drive::Get<QWidget>(w, "Text2")->isVisible());
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
             // Nothing was pressed: the new category is still being added.
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
             QCOMPARE(grid->Rows(), 32);
             QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 31).mid(1, 2), (QStringList{"99", "新类别"}));
             QCOMPARE(db.Count("供方类别"), 30);
             Drive::Click(w, "Command2");
             QCOMPARE(StoredCategories(db).last(), QStringLiteral("99 新类别"));
             QCOMPARE(db.Count("供方类别"), 31);
         }},
        {"供应商设置: details of A1 typed, the database locked, keys in the list held, 确定 stores them", Suppliers, [](const TestDb& db) {
             // While the DbLock lives, the keys must neither move the list nor show a box. The
             // typed 中文名称 survives and Command5 stores it. Once it is stored, after Command39,
             // Down shows B1 again.
             QWidget* w = Drive::Open(kRegister);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::Click(w, "Command6");
             Drive::Type(w, "Text8", "甲有限公司");
             Drive::Click(w, "Command39");
             Drive::ClearMessages();
             {
                 // The keys read nothing: no supplier is shown over the details typed.
                 const DbLock lock(db);
                 GridKey(w, "MSFlexGrid1", Qt::Key_Down);
                 Drive::Key(w, "MSFlexGrid1", Qt::Key_End, Qt::ControlModifier);
             }
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 1);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("A1"));
             Drive::Click(w, "Command6");
             QCOMPARE(Drive::Text(w, "Text8"), QStringLiteral("甲有限公司"));
             Drive::Click(w, "Command5");
             QCOMPARE(JoinedRows(db, "SELECT 供应商编号, 中文名称 FROM 供方单位基本信息"), QStringList{"A1|甲有限公司"});
             // Stored: the keys choose suppliers again.
             Drive::Click(w, "Command39");
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("B1"));
             QCOMPARE(Drive::Messages(), QStringList());
         }},
        {"供应商设置 services: 保洁 edited, keys in both lists held, 取消 of 新增, 确定 stores it", Suppliers, [](const TestDb& db) {
             // Text27 typed on 保洁 holds the list's Down. Drive::Answer sets the reply to the next
             // box: 取消 on Command10's drop question keeps the typing and the caption 新增. Command9
             // then stores the note without asking, since Messages stay at Asked(1).
             QWidget* w = Drive::Open(kRegister);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             ShowPage(w, 2);
             Drive::ClickCell(w, "MSFlexGrid2", 1, 3);
             Drive::Type(w, "Text27", "每日两次");
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid2")->Row(), 1);
             QCOMPARE(Drive::Text(w, "Text24"), QStringLiteral("保洁"));
             Drive::ClearMessages();
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command10");
             QCOMPARE(Drive::Messages(), Asked(1));
             QCOMPARE(Drive::Text(w, "Command10"), QStringLiteral("新增"));
             QCOMPARE(Drive::Text(w, "Text27"), QStringLiteral("每日两次"));
             ShowPage(w, 0);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("A1"));
             ShowPage(w, 2);
             Drive::Click(w, "Command9");
             QCOMPARE(Drive::Messages(), Asked(1));
             QCOMPARE(JoinedRows(db, "SELECT 服务内容, 备注 FROM 供方服务内容信息 ORDER BY ID", "NULL"),
                      (QStringList{"保洁|每日两次", "绿化|NULL"}));
             // Stored: 新增 asks nothing.
             Drive::Click(w, "Command10");
             QCOMPARE(Drive::Text(w, "Command10"), QStringLiteral("取消新增"));
             QCOMPARE(Drive::Messages(), Asked(1));
         }},
        {"供应商设置: name of A1 typed, 取消 of 显示终止 and of 新增, save; 确定 of 显示终止", Suppliers, [](const TestDb& db) {
             // Check1 and Command1 each ask before dropping the typed name. 取消 leaves Check1
             // unticked, the list unchanged and the caption 新增, and Command3 then saves without
             // asking. The second part answers 确定: the list shows only ended suppliers, empty
             // here, and the typed note is dropped unstored.
             QWidget* w = Drive::Open(kRegister);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::Type(w, "Text2", "甲供方改");
             Drive::ClearMessages();
             Drive::Answer(vbCancel);
             Drive::Click(w, "Check1");
             QCOMPARE(Drive::Messages(), Asked(1));
             QVERIFY(!Drive::Get<QCheckBox>(w, "Check1")->isChecked());
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"A1", "B1"}));
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), Asked(2));
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("甲供方改"));
             Drive::Click(w, "Command3");
             QCOMPARE(Drive::Messages(), Asked(2));
             QCOMPARE(JoinedRows(db, "SELECT 供应商编号, 供应商名称 FROM 供方信息 ORDER BY ID"), (QStringList{"A1|甲供方改", "B1|乙供方"}));
             // Typed again and dropped: the ended suppliers are listed, nothing is written.
             const QStringList stored = StoredRows(db, "供方信息");
             Drive::Type(w, "Text5", "不存");
             Drive::Answer(vbOK);
             Drive::Click(w, "Check1");
             QCOMPARE(Drive::Messages(), Asked(3));
             QVERIFY(Drive::Get<QCheckBox>(w, "Check1")->isChecked());
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList());
             QCOMPARE(Drive::Text(w, "Text5"), QString());
             QCOMPARE(StoredRows(db, "供方信息"), stored);
         }},
        {"供应商设置 departments: 01 ticked for A1, keys in the list held, 确定 stores it", SuppliersAndDepartment, [](const TestDb& db) {
             // A tick counts as typing: it holds the list's Down and survives a page switch. After
             // Command12 stores A1|01, Down moves to B1 again.
             QWidget* w = Drive::Open(kRegister);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             ShowPage(w, 3);
             Drive::TickNode(w, "TreeView1", "$01");
             ShowPage(w, 0);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("A1"));
             ShowPage(w, 3);
             QVERIFY(TreeView::Checked(Drive::Get<TreeView>(w, "TreeView1")->Node("$01")));
             Drive::Click(w, "Command12");
             QCOMPARE(JoinedRows(db, "SELECT 供应商编号, 职能部门编号 FROM 供方对应部门"), QStringList{"A1|01"});
             ShowPage(w, 0);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("B1"));
             QCOMPARE(Drive::Messages(), QStringList());
         }},
        {"供应商设置: A1's name typed back, its category chosen again, its details typed back, the empty date visited: "
         "nothing held or asked; a name typed is", SuppliersInCategories, [](const TestDb& db) {
             // Each value is typed back to what is stored: the name, the same category, the
             // details, and the empty date visited but left empty. Nothing then counts as typed,
             // so Down moves and 新增 toggles without a box.
             QWidget* w = Drive::Open(kRegister);
             const QStringList before = StoredRows(db, "供方信息");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::Type(w, "Text2", "甲供方改");
             Drive::Type(w, "Text2", "甲供方");
             Drive::Choose(w, "Combo1", "01 办公用品");
             ShowPage(w, 1);
             Drive::Get<QWidget>(w, "DTPicker1")->setFocus(Qt::TabFocusReason);
             Drive::Type(w, "Text8", "甲");
             Drive::Type(w, "Text8", "甲公司");
             QVERIFY(Drive::Get<QWidget>(w, "DTPicker1")->property("text").toString().trimmed().isEmpty());
             ShowPage(w, 0);
             Drive::ClearMessages();
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("B1"));
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消新增"));
             Drive::Click(w, "Command1");
             QVERIFY(Drive::Messages().isEmpty());
             // A real change holds the keys and asks before 新增.
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("A1"));
             // A real name change does hold Down and makes 新增 ask. 取消 keeps the typing, and
             // nothing is written to 供方信息.
             Drive::Type(w, "Text2", "甲供方改");
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("A1"));
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), Asked(1));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("甲供方改"));
             QCOMPARE(StoredRows(db, "供方信息"), before);
         }},
        {"供应商设置 departments: 01 ticked twice holds nothing; ticked, 终止 asks: 取消 keeps A1, 确定 ends it and shows it as stored",
         SuppliersAndDepartment, [](const TestDb& db) {
             // A tick followed by an untick matches the store, so the keys move. After a fresh
             // tick, Command4 (终止) asks. 取消 ends nothing and keeps the tick. 确定 stores today as
             // A1's end and drops the tick unstored, leaving 供方对应部门 empty.
             QWidget* w = Drive::Open(kRegister);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             ShowPage(w, 3);
             Drive::TickNode(w, "TreeView1", "$01");
             Drive::TickNode(w, "TreeView1", "$01", false);
             ShowPage(w, 0);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("B1"));
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("A1"));
             ShowPage(w, 3);
             Drive::TickNode(w, "TreeView1", "$01");
             ShowPage(w, 0);
             Drive::ClearMessages();
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command4");
             QCOMPARE(Drive::Messages(), Asked(1));
             QCOMPARE(db.Count("供方信息", "结束日期 IS NOT NULL"), 0);
             QVERIFY(TreeView::Checked(Drive::Get<TreeView>(w, "TreeView1")->Node("$01")));
             Drive::Answer(vbOK);
             Drive::Click(w, "Command4");
             QCOMPARE(Drive::Messages(), Asked(2));
             QCOMPARE(Stored(db, "SELECT 结束日期 FROM 供方信息 WHERE 供应商编号 = 'A1'"), SupplierToday());
             QVERIFY(!TreeView::Checked(Drive::Get<TreeView>(w, "TreeView1")->Node("$01")));
             QCOMPARE(db.Count("供方对应部门"), 0);
             // Nothing typed now: the keys move.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("B1"));
         }},
        {"供应商设置: A1's note typed, 终止 asks: 确定 ends A1, the note is as stored and the end date as listed before",
         Suppliers, [](const TestDb& db) {
             // On 确定, the typed note is dropped, not stored, along with ending A1. Text5 and Text4
             // are compared empty, while the list's fifth column shows today's date.
             QWidget* w = Drive::Open(kRegister);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::Type(w, "Text5", "不存");
             Drive::Answer(vbOK);
             Drive::Click(w, "Command4");
             QCOMPARE(Drive::Messages(), Asked(1));
             QCOMPARE(Stored(db, "SELECT 结束日期 FROM 供方信息 WHERE 供应商编号 = 'A1'"), SupplierToday());
             QCOMPARE(db.Count("供方信息", "备注 IS NOT NULL"), 0);
             QCOMPARE(Drive::Text(w, "Text5"), QString());
             QCOMPARE(Drive::Text(w, "Text4"), QString());
             QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 1).value(5), SupplierToday());
         }},
        {"供应商类别设置: 01's name typed, 退出 asks: 取消 keeps it; typed back, 退出 closes", Categories, [](const TestDb& db) {
             // Column 4 is 02's 服务 tick column; two clicks on 01's tick toggle it back to what is
             // stored. Command3 (退出) asks, and 取消 keeps the screen open with the typed name
             // listed. Once the name is typed back, 退出 asks nothing more and closes. QTRY_VERIFY
             // waits for the close.
             QWidget* w = Drive::Open(kCategories);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::Type(w, "Text2", "办公文具");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 4);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 4);
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command3");
             QCOMPARE(Drive::Messages(), Asked(1));
             QVERIFY(Screens::Get(kCategories));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"办公文具", "工程维修"}));
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::Type(w, "Text2", "办公用品");
             Drive::Click(w, "Command3");
             QCOMPARE(Drive::Messages(), Asked(1));
             QTRY_VERIFY(!Screens::Get(kCategories));
             QCOMPARE(StoredCategories(db), (QStringList{"01 办公用品", "02 工程维修"}));
         }},
        // ---- another administrator writes the same categories meanwhile ----
        {"供应商类别设置: 物资 of 02 ticked while another renamed 02: the name kept, the row shows it", Categories,
         [](const TestDb& db) {
             // Only 02's 物资 tick changed, so the save writes that column and keeps the other's
             // name. The row then shows the name as stored and both ticks as ●.
             QWidget* w = Drive::Open(kCategories);
             OtherAdmin(db).Exec("UPDATE 供方类别 SET 类别名称 = '维修工程' WHERE 供方类别编号 = '02'");
             Drive::ClickCell(w, "MSFlexGrid1", 2, 3);
             Drive::ClearMessages();
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(CategoryRows(db), (QStringList{"01|办公用品|1|0", "02|维修工程|1|1"}));
             QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 2).mid(1, 4), (QStringList{"02", "维修工程", "●", "●"}));
             QVERIFY(!EditedRecord::Of(Drive::Get<FlexGrid>(w, "MSFlexGrid1"))->IsTyped());
         }},
        {"供应商类别设置: 02's name typed over another's: refused, nothing written, typing kept, the list read again",
         Categories, [](const TestDb& db) {
             // The other changed 02's name, the same column the user typed, so the save is refused
             // with ChangedMeanwhileText and nothing is written. 01, untouched by the user, is
             // read again with the other's 服务 tick; 02 keeps the typing and stays typed.
             QWidget* w = Drive::Open(kCategories);
             OtherAdmin(db).Exec("UPDATE 供方类别 SET 类别名称 = '维修工程' WHERE 供方类别编号 = '02'");
             OtherAdmin(db).Exec("UPDATE 供方类别 SET 服务 = 1 WHERE 供方类别编号 = '01'");
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             Drive::Type(w, "Text2", "工程类");
             Drive::ClearMessages();
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             QCOMPARE(CategoryRows(db), (QStringList{"01|办公用品|1|1", "02|维修工程|0|1"}));
             // 01, untouched, shows what is stored now; 02 keeps what was typed.
             QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 1).mid(1, 4), (QStringList{"01", "办公用品", "●", "●"}));
             QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 2).mid(1, 2), (QStringList{"02", "工程类"}));
             QVERIFY(EditedRecord::Of(Drive::Get<FlexGrid>(w, "MSFlexGrid1"))->IsTyped());
         }},
        {"供应商类别设置: 02 ticked after another deleted it: said, nothing written, the list read again with 01's typing",
         Categories, [](const TestDb& db) {
             // The message quotes the deleted code 02. Nothing is written. The list, read again,
             // keeps 01's typed name, and the next 确定 stores it.
             QWidget* w = Drive::Open(kCategories);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::Type(w, "Text2", "办公文具");
             Drive::ClickCell(w, "MSFlexGrid1", 2, 3);
             OtherAdmin(db).Exec("DELETE FROM 供方类别 WHERE 供方类别编号 = '02'");
             Drive::ClearMessages();
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList{"代号为02的类别已不存在，类别列表已重新读取！"});
             QCOMPARE(CategoryRows(db), QStringList{"01|办公用品|1|0"});
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), QStringList{"办公文具"});
             // What is typed for 01 is saved by the next 确定.
             Drive::Click(w, "Command2");
             QCOMPARE(CategoryRows(db), QStringList{"01|办公文具|1|0"});
         }},
        // ---- another administrator writes the same supplier meanwhile ----
        {"供应商设置: another ends A1 meanwhile; its name typed, 确定: the name stored, A1 stays ended, its CR LF note "
         "as stored", SupplierWithNote, [](const TestDb& db) {
             // The save writes only the name. The other's end date and the CR LF note stay as
             // stored, and the screen then shows the end date in both the list and Text4.
             QWidget* w = Drive::Open(kRegister);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             OtherAdmin(db).Exec("UPDATE 供方信息 SET 结束日期 = '2020-06-30' WHERE 供应商编号 = 'A1'");
             Drive::Type(w, "Text2", "甲供方改");
             Drive::ClearMessages();
             Drive::Click(w, "Command3");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(JoinedRows(db, "SELECT 供应商名称, 结束日期, 备注 FROM 供方信息 WHERE 供应商编号 = 'A1'"),
                      QStringList{QStringLiteral("甲供方改|2020-06-30|一行\r\n二行")});
             // The row shows A1 as stored now.
             QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 1).value(5), QStringLiteral("2020-06-30"));
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("2020-06-30"));
         }},
        {"供应商设置: A1's note typed while another changed it: one box, nothing written, the typing kept; the row "
         "clicked again asks, and with the typing dropped shows the other's note", Suppliers, [](const TestDb& db) {
             // The other changed the note the user also typed, so the whole save is refused, the
             // typed name included, and the typing keeps the list's Down held. Messages().mid(1)
             // drops the conflict box, so Asked(2) counts the two questions the clicks on row 1
             // ask.
             QWidget* w = Drive::Open(kRegister);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             OtherAdmin(db).Exec("UPDATE 供方信息 SET 备注 = '他人的备注' WHERE 供应商编号 = 'A1'");
             const QStringList stored = StoredRows(db, "供方信息");
             Drive::Type(w, "Text2", "甲供方改");
             Drive::Type(w, "Text5", "我的备注");
             Drive::ClearMessages();
             Drive::Click(w, "Command3");
             QCOMPARE(Drive::Messages(), QStringList{QStringLiteral("该记录已被其他用户修改，本次保存没有执行。")});
             QCOMPARE(StoredRows(db, "供方信息"), stored);
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("甲供方改"));
             QCOMPARE(Drive::Text(w, "Text5"), QStringLiteral("我的备注"));
             QVERIFY(ListKeyHeld(w, Qt::Key_Down));
             // The row clicked again asks; 取消 keeps the typing, 确定 reads A1 afresh.
             Drive::Answer(vbCancel);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             QCOMPARE(Drive::Text(w, "Text5"), QStringLiteral("我的备注"));
             Drive::Answer(vbOK);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             QCOMPARE(Drive::Messages().mid(1), Asked(2));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("甲供方"));
             QCOMPARE(Drive::Text(w, "Text5"), QStringLiteral("他人的备注"));
             QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 1).value(6), QStringLiteral("他人的备注"));
         }},
        {"供应商设置 departments: 0101 ticked and 0201 unticked for A1 while another stored 0202 for it: 0101 and 0202 "
         "stored, 0202 shown ticked", SuppliersServing, [](const TestDb& db) {
             // The save applies only the user's own changes, adding 0101 and removing 0201, over
             // the store. The other's 0202 survives and then shows ticked.
             QWidget* w = Drive::Open(kRegister);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             ShowPage(w, 3);
             QVERIFY(Ticked(w, "$0201"));
             OtherAdmin(db).Exec("INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES ('A1', '0202')");
             Drive::TickNode(w, "TreeView1", "$0101");
             Drive::TickNode(w, "TreeView1", "$0201", false);
             Drive::ClearMessages();
             Drive::Click(w, "Command12");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(ServedBy(db, "A1"), (QStringList{"0101", "0202"}));
             QVERIFY(Ticked(w, "$0202"));
             QVERIFY(!Ticked(w, "$0201"));
         }},
        {"供应商设置 departments: 0101 unticked for A1 while another removed 0202 from it: 0201 alone stored, 0202 shown "
         "unticked; 0201 unticked and saved again: nothing stored, 0202 not stored again", SuppliersServingThree,
         [](const TestDb& db) {
             // Removing 0101 must not write back the 0202 that was ticked when read, since the
             // other removed it. The next untick of 0201 leaves A1 with no department.
             QWidget* w = Drive::Open(kRegister);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             ShowPage(w, 3);
             QVERIFY(Ticked(w, "$0202"));
             OtherAdmin(db).Exec("DELETE FROM 供方对应部门 WHERE 供应商编号 = 'A1' AND 职能部门编号 = '0202'");
             Drive::TickNode(w, "TreeView1", "$0101", false);
             Drive::ClearMessages();
             Drive::Click(w, "Command12");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(ServedBy(db, "A1"), QStringList{"0201"});
             QVERIFY(!Ticked(w, "$0202"));
             QVERIFY(Ticked(w, "$0201"));
             Drive::TickNode(w, "TreeView1", "$0201", false);
             Drive::Click(w, "Command12");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(ServedBy(db, "A1"), QStringList());
         }},
        {"供应商设置 departments: A1 deleted by another, 0101 ticked, 确定: said, nothing stored, the list read again, "
         "the tick kept", SuppliersServing, [](const TestDb& db) {
             // Saving for a supplier that no longer exists shows one box and stores nothing. The
             // list is read again without A1, and the tick stays on screen.
             QWidget* w = Drive::Open(kRegister);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             ShowPage(w, 3);
             OtherAdmin(db).Script("DELETE FROM 供方对应部门; DELETE FROM 供方信息 WHERE 供应商编号 = 'A1'");
             Drive::TickNode(w, "TreeView1", "$0101");
             Drive::ClearMessages();
             Drive::Click(w, "Command12");
             QCOMPARE(Drive::Messages(), QStringList{QStringLiteral("该供应商已不存在！")});
             QCOMPARE(db.Count("供方对应部门"), 0);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{"B1"});
             QVERIFY(Ticked(w, "$0101"));
         }},
        {"供应商设置 departments: 0202 deleted by another, ticked for A1 with 0201 unticked, 确定: one box, nothing written, "
         "the tree read again as stored with the untick kept; 确定 again stores it", SuppliersServing, [](const TestDb& db) {
             // 0202 is removed by deleting its row.
             TickedDepartmentGone(db, QStringLiteral("DELETE FROM 职能部门new WHERE 职能部门编号 = '0202'"));
         }},
        {"供应商设置 departments: 0202 ended by another, ticked for A1 with 0201 unticked, 确定: one box, nothing written, "
         "the tree read again as stored with the untick kept; 确定 again stores it", SuppliersServing, [](const TestDb& db) {
             // 0202 is removed by giving it an end date; the result must match the delete case.
             TickedDepartmentGone(db, QStringLiteral("UPDATE 职能部门new SET 终止日期 = '2024-05-01' WHERE 职能部门编号 = '0202'"));
         }},
        {"供应商设置: A1's start set by another program to 2015/2/1, the user types 2015-02-01, 确定: saved, the other's "
         "form kept", Suppliers, [](const TestDb& db) { StartSetByAnotherProgram(db, "2015-02-01", {}, "2015/2/1"); }},
        {"供应商设置: A1's start set by another program to 2015/2/1, the user types 2015-03-01, 确定: one box, nothing "
         "written, the typing kept", Suppliers, [](const TestDb& db) {
             // A different day from the one the other program stored counts as a conflict with
             // that program's change.
             StartSetByAnotherProgram(db, "2015-03-01", {ChangedMeanwhileText()}, "2015/2/1");
         }},
        // ---- a window opens only on what it has read ----
        {"供应商设置: opened while held: closed, one box; free, it lists A1 and B1 and offers the categories",
         SuppliersInCategories, [](const TestDb& db) {
             // `whole` checks the supplier list and the category choices read on the second open.
             OpensOnlyOnWhatItRead(db, kRegister, [](QWidget* w) {
                 QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"A1", "B1"}));
                 QCOMPARE(Drive::Items(w, "Combo1"), (QStringList{"01 办公用品", "02 工程维修"}));
             });
         }},
        {"供应商类别设置: opened while held: closed, one box, no blank row for a new category; free, it lists 01 and 02",
         Categories, [](const TestDb& db) {
             // Command1 reading 新增 means no add was left open by the failed attempt.
             OpensOnlyOnWhatItRead(db, kCategories, [](QWidget* w) {
                 QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"办公用品", "工程维修"}));
                 QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
             });
         }},
        {"供应商设置: 设置 while held: the category screen stays closed, one box, the category list as it was; free, it opens",
         SuppliersInCategories, [](const TestDb& db) {
             // Command14 opens the category screen from the supplier screen. Under the hold it
             // shows one box and opens nothing, and Combo1 keeps its items and its choice. InModal
             // is set up before the second click so that it can read the grid of the screen that
             // click opens.
             QWidget* w = Drive::Open(kRegister);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("01 办公用品"));
             {
                 DatabaseHeld held(db);
                 Drive::ClearMessages();
                 Drive::Click(w, "Command14");
                 QCOMPARE(Drive::Messages().size(), 1);
                 QVERIFY(!Screens::Get(kCategories));
             }
             QCOMPARE(Drive::Items(w, "Combo1"), (QStringList{"01 办公用品", "02 工程维修"}));
             QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("01 办公用品"));
             QStringList listed;
             InModal(kCategories, [&](QWidget* d) { listed = Drive::GridColumn(d, "MSFlexGrid1", 1); });
             Drive::Click(w, "Command14");
             QCOMPARE(listed, (QStringList{"01", "02"}));
         }},
        // ---- the registration date: its blank and no date are one value ----
        {"供应商设置: A1's empty 注册日期 tabbed through: blank, not typed; keys move, 新增 and closing ask nothing",
         SuppliersInCategories, [](const TestDb&) {
             // A blank 注册日期 offers today inside the box but shows blank once left, and is not
             // counted as typed. So Down moves to B1, 新增 toggles, and closing the window asks
             // nothing.
             QWidget* w = Drive::Open(kRegister);
             QDateEdit* date = TabIntoTheEmptyDate(w);
             QCOMPARE(date->date(), QDate::currentDate());  // offered to start from
             TabOutOf(date);
             QVERIFY(ShowsNoDate(date));
             ShowPage(w, 0);
             QVERIFY(!ListKeyHeld(w, Qt::Key_Down));
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("B1"));
             TabOutOf(TabIntoTheEmptyDate(w));
             ShowPage(w, 0);
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消新增"));
             Drive::Click(w, "Command1");
             TabOutOf(TabIntoTheEmptyDate(w));
             // Settle runs the close and its pending events before the screen registry is checked.
             w->window()->close();
             Drive::Settle();
             QVERIFY(!Screens::Get(kRegister));
             QCOMPARE(Drive::Messages(), QStringList());
         }},
        {"供应商设置: ↑↓ in A1's empty 注册日期, then leaving: today, typed, 确定 stores it; Delete: blank, typed, "
         "确定 stores Null; ↑ then leaving: the date shows, typed, 确定 stores it", SuppliersInCategories, [](const TestDb& db) {
             // Up then Down comes back to today, which now counts as typed, and Command5 stores
             // it. Delete blanks the box and Command5 stores NULL. In each case Typed clears once
             // stored.
             QWidget* w = Drive::Open(kRegister);
             QDateEdit* date = TabIntoTheEmptyDate(w);
             FocusKey(Qt::Key_Up);
             FocusKey(Qt::Key_Down);
             TabOutOf(date);
             QCOMPARE(date->date(), QDate::currentDate());
             QVERIFY(!ShowsNoDate(date));
             QVERIFY(Drive::Typed(w));
             Drive::Click(w, "Command5");
             QCOMPARE(StoredRegistration(db).toString(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
             QVERIFY(!Drive::Typed(w));
             date->setFocus(Qt::TabFocusReason);
             FocusKey(Qt::Key_Delete);
             TabOutOf(date);
             QVERIFY(ShowsNoDate(date));
             QVERIFY(Drive::Typed(w));
             Drive::Click(w, "Command5");
             QVERIFY(StoredRegistration(db).isNull());
             QVERIFY(!Drive::Typed(w));
             ShowPage(w, 0);
             QVERIFY(!ListKeyHeld(w, Qt::Key_Down));
             QCOMPARE(Drive::Messages(), QStringList());

             // The NULL just stored makes A1's date empty again, so the same helper applies. A
             // single Up leaves a date other than today. That date holds the list's Down until
             // Command5 stores it, after which Down moves.
             date = TabIntoTheEmptyDate(w);
             FocusKey(Qt::Key_Up);
             TabOutOf(date);
             QVERIFY(!ShowsNoDate(date));
             const QDate shown = date->date();
             QVERIFY(shown != QDate::currentDate());
             ShowPage(w, 0);
             QVERIFY(ListKeyHeld(w, Qt::Key_Down));
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("A1"));
             ShowPage(w, 1);
             QCOMPARE(date->date(), shown);
             Drive::Click(w, "Command5");
             QCOMPARE(StoredRegistration(db).toString(), shown.toString(QStringLiteral("yyyy-MM-dd")));
             ShowPage(w, 0);
             QVERIFY(!ListKeyHeld(w, Qt::Key_Down));
             QCOMPARE(Drive::Messages(), QStringList());
         }},
        // ---- the record as read, and the departments as stored when a supplier is shown ----
        {"供应商设置: 终止 of A1, which another renamed meanwhile: refused, nothing stored", Suppliers, [](const TestDb& db) {
             // 终止 compares the record as read, so a rename by another refuses it with
             // ChangedMeanwhileText and leaves every end date null.
             QWidget* w = Drive::Open(kRegister);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             OtherAdmin(db).Exec("UPDATE 供方信息 SET 供应商名称 = '甲供方改' WHERE 供应商编号 = 'A1'");
             Drive::ClearMessages();
             Drive::Click(w, "Command4");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             QCOMPARE(db.Count("供方信息", "结束日期 IS NOT NULL"), 0);
         }},
        {"供应商设置: 终止 of A1, whose 备注 another stored with CR LF: ended", SupplierWithNote, [](const TestDb& db) {
             // A CR LF note that the user never touched must not count as changed, so 终止 goes
             // through.
             QWidget* w = Drive::Open(kRegister);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::ClearMessages();
             Drive::Click(w, "Command4");
             QCOMPARE(db.Count("供方信息", "供应商编号 = 'A1' AND 结束日期 IS NOT NULL"), 1);
         }},
        {"供应商设置: service 保洁 终止, which another renamed meanwhile: refused, nothing stored", Suppliers, [](const TestDb& db) {
             // A service renamed by another makes its 终止 refused; no service gets an end date.
             QWidget* w = Drive::Open(kRegister);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::Get<QTabWidget>(w, "SSTab1")->setCurrentIndex(2);
             Drive::ClickCell(w, "MSFlexGrid2", 1, 3);
             OtherAdmin(db).Exec("UPDATE 供方服务内容信息 SET 服务内容 = '保洁改' WHERE 服务内容 = '保洁'");
             Drive::ClearMessages();
             Drive::Click(w, "Command8");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             QCOMPARE(db.Count("供方服务内容信息", "结束日期 IS NOT NULL"), 0);
         }},
        {"供应商设置 departments: 维修班 under 工程部 ended after the tree was made; B1 shown, 工程部 ticked: 工程部 alone stored",
         [](const TestDb& db) {
             // The 上级部门new row places 0201 under 02 from 2015-01-01, so the tree shows 0201
             // beneath 02.
             Suppliers(db);
             db.Script("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('02', '工程部');\n"
                       "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0201', '维修班');\n"
                       "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0201', '02', '2015-01-01');\n");
         },
         [](const TestDb& db) {
             QWidget* w = Drive::Open(kRegister);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             ShowPage(w, 3);
             auto* tree = Drive::Get<TreeView>(w, "TreeView1");
             QVERIFY(tree->Node(QStringLiteral("$0201")));
             // The end date is set after the tree was built. Choosing B1 and showing page 3 again
             // must rebuild the tree without 0201, so ticking 02 stores 02 alone.
             OtherAdmin(db).Exec("UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '0201'");
             // B1 picked in the suppliers list on its own page, then the departments shown again.
             ShowPage(w, 0);
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             ShowPage(w, 3);
             QVERIFY(!tree->Node(QStringLiteral("$0201")));
             Drive::TickNode(w, "TreeView1", "$02");
             Drive::ClearMessages();
             Drive::Click(w, "Command12");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(ServedBy(db, "B1"), QStringList{"02"});
         }},
        {"供应商设置 departments: 维修班 under 工程部 ended while the page is shown; 工程部 ticked: 维修班 not ticked, 工程部 stored",
         [](const TestDb& db) {
             // 0201 and 0202 both sit under 02, so ticking 02 reaches both children.
             Suppliers(db);
             db.Script("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('02', '工程部');\n"
                       "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0201', '维修班');\n"
                       "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0202', '水电班');\n"
                       "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0201', '02', '2015-01-01');\n"
                       "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0202', '02', '2015-01-01');\n");
         },
         [](const TestDb& db) {
             QWidget* w = Drive::Open(kRegister);
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             ShowPage(w, 3);
             auto* tree = Drive::Get<TreeView>(w, "TreeView1");
             QVERIFY(tree->Node(QStringLiteral("$0201")));
             // 0201 ends while page 3 is shown. Settle lets the tick's follow-up run. The tree
             // then drops 0201, ticks 0202 along with 02, and stores exactly those two.
             OtherAdmin(db).Exec("UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '0201'");
             Drive::TickNode(w, "TreeView1", "$02");
             Drive::Settle();
             QVERIFY(!tree->Node(QStringLiteral("$0201")));
             QVERIFY(Ticked(w, "$0202"));
             Drive::ClearMessages();
             Drive::Click(w, "Command12");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(ServedBy(db, "B1"), (QStringList{"02", "0202"}));
         }},
    };
}
