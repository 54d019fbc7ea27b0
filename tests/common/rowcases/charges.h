/*
 * Builds the row-level test cases for the charge setup screens: offices, bill types, charge and
 * deposit items, payment methods, posting subjects by collection period and house natures. Most
 * cases are a name, a seeding function from ChargesCases and a body that drives one screen through
 * Drive, then checks its widgets, its messages and the stored rows. The helpers seed small fixed
 * tables, read rows back as joined text for before-and-after comparison, and wrap recurring steps
 * such as a grid key that must be held, a sort refused while the database is held, or a save of
 * the office shown. Messages and status notes build up until Drive::ClearMessages or
 * DialogHooks::Clear, so cases clear them before the step they check, and Drive::Answer sets the
 * reply before the click that asks. ChargesRowCases returns its own list followed by
 * ChargesDeleteCases and ChargesParentCases, which describe each screen once as a DeleteScreen and
 * build cases with DeleteCase around another administrator's change.
 */
#pragma once
#include "RowCase.h"
#include "DeleteAfter.h"
#include "DatabaseHeld.h"
#include "OtherAdmin.h"
#include "ReadsRefused.h"

#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/StatusBar.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTimer>
#include <QtDebug>


namespace ChargesCases {
// Every column of the rows a query returns, nulls marked: what a case compares before
// and after a save that must write no stored row.
inline QStringList StoredRows(const TestDb& db, const char* sql) {
    // Nulls are written as "<null>" so that a Null turned into an empty text by a save shows up as
    // a difference; a plain join would print both as nothing and the before and after lists would
    // match.
    return JoinedRows(db, QString::fromUtf8(sql), QStringLiteral("<null>"));
}
// Panel 2 of StatusBar1 is where the cases expect "新增" while a new record is typed and "修正" while
// a listed record is shown, so this reads which of the two modes the screen is in.
inline QString ModePanel(const QWidget* w) { return Drive::Get<PanelStatusBar>(w, "StatusBar1")->PanelText(2); }
// The object name is looked up as given, so array-style names such as "Option1(0)" must be passed
// exactly; the result is the button's check state at the moment of the call.
inline bool Checked(const QWidget* w, const char* box) { return Drive::Get<QAbstractButton>(w, QString::fromUtf8(box))->isChecked(); }

// Another screen opened from the menu and closed again: the screen is the active window
// once more.
inline void AwayAndBack(QWidget* w, const char* another = "frm房屋性质设置") {
    // The screen must be active before leaving it; otherwise the final wait could succeed without
    // the screen ever having lost activation, and the case would not test coming back to it at
    // all.
    QVERIFY(QTest::qWaitForWindowActive(w->window()));
    // The other screen is opened by its form name through the same route the menu uses; the
    // deposit case passes frm收费项目设置 instead of the default.
    QWidget* other = Drive::Open(QString::fromUtf8(another));
    QVERIFY(other);
    QVERIFY(QTest::qWaitForWindowActive(other->window()));
    // Closing the other window and letting events settle before activating the first one, so that
    // its close and deactivation run before the screen's activation handling, which is the step
    // the callers check.
    other->window()->close();
    Drive::Settle();
    w->window()->activateWindow();
    // A QVERIFY failing here returns from this helper only; QtTest still records the failure for
    // the running case.
    QVERIFY(QTest::qWaitForWindowActive(w->window()));
}

// Two offices, 01 and 02, each with its own name, address and head.
inline void Offices(const TestDb& db) {
    // Office 01 carries 商用物业 0 and 02 carries 1; the cases expect 01 to show "居住物业" in Combo1.
    // Both offices point at department 01, which the first row creates so the department column
    // has a parent to show.
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('01', '总公司');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 办公地址, 对应部门代号, GYD_fzrName, 商用物业) VALUES ('01', '一号', '一路', '01', '甲', 0);\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 办公地址, 对应部门代号, GYD_fzrName, 商用物业) VALUES ('02', '二号', '二路', '01', '乙', 1);\n"));
}
// The code is passed as a bound parameter; the 删除 cases compare the result with an empty QString
// to check that the office is gone.
inline QString OfficeName(const TestDb& db, const char* code) {
    return db.Value("SELECT GYD_Name FROM 设置管理处 WHERE GYD_DH = ?", {QString::fromUtf8(code)}).toString();
}

// Bill types 01 普通发票 and 02 定额收据.
inline void BillTypes(const TestDb& db) {
    // 01 is the non-quota invoice with 50 copies and 02 the quota receipt with 100;
    // StoredBillTypes prints 份数 as the third field, so the seeded table reads {"01 普通发票 50", "02
    // 定额收据 100"}.
    db.Script(QStringLiteral(
        "INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, 类别, 行数) VALUES ('01', '普通发票', 0, 0, 50, 10000, '发票', 8);\n"
        "INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, 类别, 行数) VALUES ('02', '定额收据', 1, 10, 100, 10, '收据', 0);\n"));
}
// The stored bill types as "code name copies", by code.
inline QStringList StoredBillTypes(const TestDb& db) {
    // Rows come back ordered by code so that a list compared after a save does not depend on
    // insertion order or on the ID a new row receives.
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 票据类型代号, 票据类型, 份数 FROM 票据类型 ORDER BY 票据类型代号"))
        out << QStringLiteral("%1 %2 %3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
    return out;
}

// Subjects 60 > 6001 and 2241 > 224102; charge items 1 and 2, deposit items 9 and 10.
inline void Items(const TestDb& db) {
    // Four SetupSFXM rows: 1 and 2 are plain charge items, 9 and 10 carry 押金 = 1. The cases expect
    // the charge screen to list all four (1, 2, 9, 10) and the deposit screen to list only 9 and
    // 10 and propose 11 for a new one. The subjects form two parent-child pairs so the subject
    // tree can offer "$6001" and "$224102".
    db.Script(QStringLiteral(
        "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('60', '收入', NULL);\n"
        "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('6001', '主营业务收入', '60');\n"
        "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('2241', '其他应付款', NULL);\n"
        "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('224102', '装修保证金', '2241');\n"
        "INSERT INTO SetupSFXM (DH, XM, 对应科目, 显示名称, 收费类别, 票据类型) VALUES ('1', '住宅物业费', '6001', '物业费', '日常收费', '发票');\n"
        "INSERT INTO SetupSFXM (DH, XM, 对应科目, 显示名称, 收费类别, 票据类型) VALUES ('2', '水费', '6001', '水费', '代收费', '收据');\n"
        "INSERT INTO SetupSFXM (DH, XM, 对应科目, 显示名称, 收费类别, 票据类型, 押金) VALUES ('9', '装修押金', '224102', '装修押金', '押金', '发票', 1);\n"
        "INSERT INTO SetupSFXM (DH, XM, 对应科目, 显示名称, 收费类别, 票据类型, 押金) VALUES ('10', '门禁卡押金', '224102', '门禁卡', '押金', '收据', 1);\n"));
}
inline QString ItemName(const TestDb& db, const char* code) {
    // Returns the item's XM by code; deletions are checked by comparing this with an empty
    // QString.
    return db.Value("SELECT XM FROM SetupSFXM WHERE DH = ?", {QString::fromUtf8(code)}).toString();
}

// House natures 01 住宅 and 02 商铺.
inline void HouseNatures(const TestDb& db) {
    // Two natures, shown in List9 as "01 住宅" and "02 商铺", with 01 at list row 0 and 02 at row 1.
    db.Script(QStringLiteral(
        "INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('01', '住宅');\n"
        "INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('02', '商铺');\n"));
}

// Payment methods 现金 and 转账, without fees.
inline void PaymentMethods(const TestDb& db) {
    // Both methods are inserted without rate or subject, so those columns stay Null; delete cases
    // read them back as "现金|<null>".
    db.Script(QStringLiteral(
        "INSERT INTO 收款方式列表 (收款方式, 手续费) VALUES ('现金', 0);\n"
        "INSERT INTO 收款方式列表 (收款方式, 手续费) VALUES ('转账', 0);\n"));
}

// 现金 and 转账 without fees, and POS机 with a fee of 0.006 posted to 660302 手续费.
inline void PosMachine(const TestDb& db) {
    // Building on PaymentMethods puts POS机 third, which is why the POS机 cases click row 3 of
    // MSFlexGrid2.
    PaymentMethods(db);
    db.Script(QStringLiteral(
        "INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('660302', '手续费');\n"
        "INSERT INTO 收款方式列表 (收款方式, 手续费, 费率, 对应科目) VALUES ('POS机', 1, 0.006, '660302');\n"));
}
// POS机 as stored: "手续费|费率|对应科目|备注", a Null as <null>.
inline QString StoredPosMachine(const TestDb& db) {
    // QStringList::value(0) gives an empty string when POS机 is missing instead of failing, so a
    // deleted row compares as "".
    return JoinedRows(db, "SELECT 手续费, 费率, 对应科目, 备注 FROM 收款方式列表 WHERE 收款方式 = 'POS机'", "<null>").value(0);
}

// Item 01 住宅物业费 (日常收费) posted to 6001 when collected for this year and to 2203
// when collected in advance.
inline void PeriodSubjects(const TestDb& db) {
    // Seeds just enough for the period screen: item 01 in category 日常收费 and its two mappings, 收当年
    // to 6001 and 预收明年 to 2203, which show as grid rows 1 and 2 once 日常收费 is chosen in Combo2.
    db.Script(QStringLiteral(
        "INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('6001', '主营业务收入');\n"
        "INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('2203', '预收账款');\n"
        "INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('01', '住宅物业费', '日常收费');\n"
        "INSERT INTO 收款年月性质对应科目设置 (收费项目代号, 收费项目名称, 性质, 对应科目代号) VALUES ('01', '住宅物业费', '收当年', '6001');\n"
        "INSERT INTO 收款年月性质对应科目设置 (收费项目代号, 收费项目名称, 性质, 对应科目代号) VALUES ('01', '住宅物业费', '预收明年', '2203');\n"));
}

// A key in a grid: true when it was held (the current row stayed and the window said
// why), false when it moved the current row.
inline bool GridKeyHeld(QWidget* w, const char* grid, Qt::Key key = Qt::Key_Down) {
    // Held is decided by the row alone first: the row is read before the key and compared after
    // it. For example, at row 1 with a name typed, Key_Down leaving the row at 1 is held, and a
    // move to row 2 returns false.
    auto* g = Drive::Get<FlexGrid>(w, QString::fromUtf8(grid));
    const int before = g->Row();
    // The status notes are cleared before the key so that only the note raised by this key is
    // compared; a note left by an earlier step would make the list differ.
    DialogHooks::Clear();
    GridKey(w, grid, key);
    const bool held = g->Row() == before;
    if (held) {
        const QStringList notes = DialogHooks::StatusNotes();
        // A held key without exactly one KeyHeldNote logs the notes it did get, so a failing case
        // shows what the window said instead of a bare false.
        if (notes != QStringList{EditedRecord::KeyHeldNote()}) qWarning() << "held without its note:" << notes;
        return notes == QStringList{EditedRecord::KeyHeldNote()};
    }
    // A key that moved the row is reported as not held regardless of any note.
    return false;
}
// The same for a list box.
inline bool ListKeyHeld(QWidget* w, const char* list, Qt::Key key = Qt::Key_Down) {
    // QListWidget rows count from 0, so for House natures 01 is row 0 and 02 is row 1.
    auto* l = Drive::Get<QListWidget>(w, QString::fromUtf8(list));
    const int before = l->currentRow();
    DialogHooks::Clear();
    Drive::Key(w, QString::fromUtf8(list), key);
    // Same test as the grid version without the warning: the row must stay and the only status
    // note must be KeyHeldNote.
    return l->currentRow() == before && DialogHooks::StatusNotes() == QStringList{EditedRecord::KeyHeldNote()};
}
// An option clicked away and back again, as a user who changes their mind does.
// Item 2 shown: the items' order as listed.
inline QStringList ItemTwoShown(QWidget* w) {
    // Clicking row 2, column 2 shows the item on that row: item 2 on the charge screen and item 10
    // on the deposit screen. Messages are cleared so later counts start from zero, and column 1 is
    // returned as the order to compare after a refused sort.
    Drive::ClickCell(w, "Grid1", 2, 2);
    Drive::ClearMessages();
    return Drive::GridColumn(w, "Grid1", 1);
}
// The other sort chosen while the database is held: one box, the first sort still chosen.
inline void SortRefused(QWidget* w) {
    // Option3(1) is the second sort; with the database held the case expects one message and the
    // first sort still checked. The helper does not clear messages, so callers count from their
    // own last clear.
    Drive::Click(w, "Option3(1)");
    QCOMPARE(Drive::Messages().size(), 1);
    QVERIFY(Checked(w, "Option3(0)"));
    QVERIFY(!Checked(w, "Option3(1)"));
}
inline void ClickedAwayAndBack(QWidget* w, const char* other, const char* back) {
    // Clicks the other option and then the one first shown, leaving the visible choice as it was;
    // cases then expect the record not to count as typed.
    Drive::Click(w, QString::fromUtf8(other));
    Drive::Click(w, QString::fromUtf8(back));
}

// The window opened from the menu while another program holds the database: it stays
// closed and one box says the database is busy. Once the database is free it opens on
// what is stored, which `whole` checks.
inline void OpensOnlyOnWhatItRead(const TestDb& db, const char* screen, const std::function<void(QWidget*)>& whole) {
    // The held database is scoped to the block, so it is released at the closing brace before the
    // window is opened again.
    const QString name = QString::fromUtf8(screen);
    {
        DatabaseHeld held(db);
        Drive::ClearMessages();
        // Show returning false and Get returning null together check that a failed open leaves no
        // window behind to be reused.
        QVERIFY(!Screens::Show(name));
        QVERIFY(!Screens::Get(name));
        QCOMPARE(Drive::Messages().size(), 1);
        // Only the start of the message is compared, so whatever detail follows the busy text does
        // not matter.
        QVERIFY(Drive::LastMessage().startsWith(QStringLiteral("数据库正被其他用户或程序使用")));
    }
    Drive::ClearMessages();
    // With the database free, the same form opens visible and raises no message; `whole` then
    // checks what the window read.
    QWidget* w = Drive::Open(name);
    QVERIFY(w && w->isVisible());
    QCOMPARE(Drive::Messages(), QStringList());
    whole(w);
}

// The user moves on through the boxes with Enter, from the name box through the remark:
// each Enter moves the focus on and types nothing.
inline void EnterThroughTheRemark(QWidget* w) {
    // Focus starts on Text1(1), the name box, so the first Return must move it to Text1(2), the
    // remark.
    Drive::Get<QWidget>(w, "Text1(1)")->setFocus();
    FocusKey(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text1(2)"));
    FocusKey(Qt::Key_Return);
    // The second Return only has to leave the remark; where focus lands next is not checked.
    QVERIFY(QApplication::focusWidget()->objectName() != QStringLiteral("Text1(2)"));
}
// Item 1 (deposit item 9) shown with the remark 按月收取, item 2 (deposit item 10) with
// none: Enter through either remark leaves it as it was, typed nothing (the keys of the
// list move on), and 确定 stores it as it was.
inline void EnterKeepsTheRemark(const TestDb& db, const char* screen, const QString& withRemark, const QString& without) {
    // Only `withRemark` gets the text 按月收取; `without` keeps its seeded Null remark, which reads
    // back as an empty string.
    db.Exec("UPDATE SetupSFXM SET bz = '按月收取' WHERE DH = ?", {withRemark});
    QWidget* w = Drive::Open(QString::fromUtf8(screen));
    for (const QString& code : {withRemark, without}) {
        const QString remark = code == withRemark ? QStringLiteral("按月收取") : QString();
        // Grid rows start at 1 under the header, so the code's index in column 1 plus one is its
        // row: on the charge screen "1" gives row 1 and "2" gives row 2. The code must be listed,
        // or the index -1 would give row 0.
        const int row = int(Drive::GridColumn(w, "Grid1", 1).indexOf(code)) + 1;
        Drive::ClickCell(w, "Grid1", row, 2);
        EnterThroughTheRemark(w);
        // After two Returns the remark must still hold exactly the stored text, neither a new line
        // nor anything else.
        QCOMPARE(Drive::Get<QPlainTextEdit>(w, "Text1(2)")->toPlainText(), remark);
        QVERIFY(!EditedRecord::Of(Drive::Get<FlexGrid>(w, "Grid1"))->IsTyped());
        // The key goes toward the row's neighbour (Down from row 1, Up otherwise), so it can move;
        // a move shows the Enter keys left the record untyped.
        QVERIFY(!GridKeyHeld(w, "Grid1", row == 1 ? Qt::Key_Down : Qt::Key_Up));
        // Clicking back on the row and running Enter again puts the screen in the same state
        // before 确定, so the save is checked right after the Enter keys.
        Drive::ClickCell(w, "Grid1", row, 2);
        EnterThroughTheRemark(w);
        Drive::ClearMessages();
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Messages(), QStringList());
        // The stored remark must equal what was shown: 按月收取 for one code, empty for the other.
        QCOMPARE(db.Value("SELECT bz FROM SetupSFXM WHERE DH = ?", {code}).toString(), remark);
    }
}

// The sort option beside the one chosen taken with an arrow key while the database is
// held: one box, the first sort chosen again and the list in its order; once free, the
// arrow key chooses the sort by name.
inline void SortByKeyRefused(const TestDb& db, QWidget* w) {
    // Item 2's row is clicked first, so the refused sort must keep both the order and the record
    // shown.
    const QStringList order = ItemTwoShown(w);
    {
        DatabaseHeld held(db);
        // Right from Option3(0) is expected to choose the next sort, Option3(1).
        Drive::Key(w, "Option3(0)", Qt::Key_Right);
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY(Checked(w, "Option3(0)"));
        QVERIFY(!Checked(w, "Option3(1)"));
        // The order is compared too, since a refused sort must not reorder the list even when the
        // option is put back.
        QCOMPARE(Drive::GridColumn(w, "Grid1", 1), order);
    }
    Drive::ClearMessages();
    // Messages are cleared after the release so the free attempt is checked for raising none.
    Drive::Key(w, "Option3(0)", Qt::Key_Right);
    QCOMPARE(Drive::Messages(), QStringList());
    QVERIFY(Checked(w, "Option3(1)"));
    QVERIFY(!Checked(w, "Option3(0)"));
}

// Item `code`, the first row of the screen's list, with its remark stored with CR LF;
// another administrator then changes its rate. 确定 with nothing typed writes nothing;
// with a new name typed it writes the name alone: the remark keeps its CR LF and the
// rate is theirs.
inline void RemarkAndAnothersRateKept(const TestDb& db, const char* screen, const char* code, const QString& name,
                                      const QString& typed) {
    // The remark is stored with CR LF before the window opens, so the window reads that form; the
    // check afterwards shows a save does not rewrite it.
    db.Exec("UPDATE SetupSFXM SET bz = ? WHERE DH = ?", {QStringLiteral("按月\r\n收取"), QString::fromUtf8(code)});
    QWidget* w = Drive::Open(QString::fromUtf8(screen));
    // The helper clicks row 1, so the item under test must be first in the screen's list.
    QCOMPARE(Drive::GridColumn(w, "Grid1", 1).value(0), QString::fromUtf8(code));
    Drive::ClickCell(w, "Grid1", 1, 2);
    // The rate is changed after the window read the row and before 确定, so the save runs over a row
    // that changed meanwhile in a column the user did not touch.
    OtherAdmin(db).Exec(QStringLiteral("UPDATE SetupSFXM SET 税率 = 0.13 WHERE DH = '%1'").arg(QString::fromUtf8(code)));
    Drive::ClearMessages();
    Drive::Click(w, "Command1");
    QCOMPARE(Drive::Messages(), QStringList());
    const QString stored = QStringLiteral("SELECT XM, bz, 税率 FROM SetupSFXM WHERE DH = '%1'").arg(QString::fromUtf8(code));
    // JoinedRows with no null marker joins with "|"; the expected "name|按月\r\n收取|0.13" shows the
    // name as seeded, the remark with its CR LF and the other's rate.
    QCOMPARE(JoinedRows(db, stored), QStringList{name + QStringLiteral("|按月\r\n收取|0.13")});
    // The row is clicked again before typing, so the name is typed over what the window shows
    // after its own save.
    Drive::ClickCell(w, "Grid1", 1, 2);
    Drive::Type(w, "Text1(1)", typed);
    Drive::Click(w, "Command1");
    QCOMPARE(Drive::Messages(), QStringList());
    // Only the typed name changes; the remark keeps CR LF and the rate stays 0.13.
    QCOMPARE(JoinedRows(db, stored), QStringList{typed + QStringLiteral("|按月\r\n收取|0.13")});
}

// An office's columns as stored: "name|phone|end date", a null as <null>.
inline QStringList StoredOffice(const TestDb& db, const char* code) {
    // The query has four columns, name, phone, 办公地址 and end date, so expected strings have four
    // fields. The code is pasted into the SQL text, so it must not contain a quote.
    return JoinedRows(db, QStringLiteral("SELECT GYD_Name, GYD_tel, 办公地址, 终止日期 FROM 设置管理处 WHERE GYD_DH = '%1'")
                              .arg(QString::fromUtf8(code)),
                      QStringLiteral("<null>"));
}
// 保存 of the office shown, the question answered: the messages it gave.
inline QStringList OfficeSaved(QWidget* w) {
    Drive::ClearMessages();
    // The answer is set before the click so the save's question gets it; the list returned holds
    // that question followed by whatever the save said.
    Drive::Answer(vbYes);
    Drive::Click(w, "Command3D20");
    return Drive::Messages();
}
}

// Declared here because ChargesRowCases appends both lists before they are defined further down.
inline QList<RowCase> ChargesDeleteCases();
inline QList<RowCase> ChargesParentCases();

// Cases in this list are a name, a seed run on the fresh database and a body given the same
// TestDb; the body opens screens itself.
inline QList<RowCase> ChargesRowCases() {
    using namespace ChargesCases;
    return QList<RowCase>{
        {"管理处设置: click 01, down, save", Offices, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm管理处设置");
             // Row 1 is clicked first, then Down is expected to show 02 and move the row to 2,
             // since nothing was typed on 01.
             Drive::ClickCell(w, "Grid6", 1, 2);
             GridKey(w, "Grid6", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text9(0)"), QStringLiteral("02"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "Grid6")->Row(), 2);
             Drive::Type(w, "Text9(1)", "二号改");
             // The reply is set before Command3D20 because the save asks first; 01 must keep its
             // name and the grid must show the new name without reopening.
             Drive::Answer(vbYes);
             Drive::Click(w, "Command3D20");
             QCOMPARE(OfficeName(db, "01"), QStringLiteral("一号"));
             QCOMPARE(OfficeName(db, "02"), QStringLiteral("二号改"));
             QCOMPARE(Drive::GridColumn(w, "Grid6", 1), (QStringList{"01", "02"}));
             QCOMPARE(Drive::GridColumn(w, "Grid6", 2), (QStringList{"一号", "二号改"}));
         }},
        {"管理处设置: click 02, up, delete", Offices, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm管理处设置");
             Drive::ClickCell(w, "Grid6", 2, 2);
             // Up from 02 must load 01, and the delete question names the record shown, so 【01 一号】
             // in it proves which office Up left on screen.
             GridKey(w, "Grid6", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text9(1)"), QStringLiteral("一号"));
             Drive::Answer(vbYes);
             Drive::Click(w, "Command3D22");
             QCOMPARE(Drive::Messages().value(0), QStringLiteral("您确定要删除【01 一号】管理项目吗？"));
             QCOMPARE(db.Count("设置管理处"), 1);
             QCOMPARE(OfficeName(db, "02"), QStringLiteral("二号"));
             QCOMPARE(Drive::GridColumn(w, "Grid6", 1), QStringList{"02"});
         }},
        // ---- bill types ----
        {"票据类型设置: click 01, down, save", BillTypes, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm票据类型设置");
             // The same pattern on MSFlexGrid1: Down from 01 shows 02, whose 份数 100 appears in
             // Text4.
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("02"));
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("100"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 2);
             Drive::Type(w, "Text2", "定额收据改");
             // Command2 saves on this screen without a question or message; StoredBillTypes checks
             // that only 02's name changed.
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(StoredBillTypes(db), (QStringList{"01 普通发票 50", "02 定额收据改 100"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"01", "02"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"普通发票", "定额收据改"}));
         }},
        {"票据类型设置: click 02, up, delete", BillTypes, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm票据类型设置");
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("01"));
             Drive::Answer(vbYes);
             // Command3 asks "是否确认要删除01?"; after the delete the row number column reads {"1"}, so
             // the remaining row is renumbered, and Text1 shows 02.
             Drive::Click(w, "Command3");
             QCOMPARE(Drive::Messages().value(0), QStringLiteral("是否确认要删除01?"));
             QCOMPARE(StoredBillTypes(db), QStringList{"02 定额收据 100"});
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 0), QStringList{"1"});
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{"02"});
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("02"));
         }},
        // ---- charge and deposit items ----
        {"收费项目设置: click 1, down, save", Items, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm收费项目设置");
             Drive::ClickCell(w, "Grid1", 1, 2);
             GridKey(w, "Grid1", Qt::Key_Down);
             // Down from item 1 shows item 2 in Text1(0); the name typed into Text1(1) is saved by
             // Command1 without a message.
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("2"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "Grid1")->Row(), 2);
             Drive::Type(w, "Text1(1)", "自来水费");
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(ItemName(db, "1"), QStringLiteral("住宅物业费"));
             QCOMPARE(ItemName(db, "2"), QStringLiteral("自来水费"));
             // Only the first two names are compared because the grid also lists 9, 10 and the
             // new-record row.
             QCOMPARE(Drive::GridColumn(w, "Grid1", 2).mid(0, 2), (QStringList{"住宅物业费", "自来水费"}));
         }},
        {"押金项目设置: click 9, down, delete", Items, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm押金项目设置");
             // The deposit screen lists 9 and 10 first, which are rows 1 and 2.
             QCOMPARE(Drive::GridColumn(w, "Grid1", 1).mid(0, 2), (QStringList{"9", "10"}));
             Drive::ClickCell(w, "Grid1", 1, 2);
             GridKey(w, "Grid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("10"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "Grid1")->Row(), 2);
             Drive::Answer(vbYes);
             Drive::Click(w, "Command2");
             // The question names the code shown, 【10】, which proves Down moved the editor to 10
             // before 删除.
             QCOMPARE(Drive::Messages().value(0), QStringLiteral("您确定要删除【10】押金项目吗？"));
             QCOMPARE(ItemName(db, "10"), QString());
             QCOMPARE(ItemName(db, "9"), QStringLiteral("装修押金"));
             QCOMPARE(Drive::GridColumn(w, "Grid1", 1).value(0), QStringLiteral("9"));
         }},
        {"押金项目设置: 10 shown, another deletes it and stores a new item 10: 删除 leaves the new item, says the item is "
         "gone, the list read again; 9 renamed by another: 删除 leaves it too", Items, [](const TestDb& db) {
             // Row 2 shows deposit item 10 as read when the window opened.
             QWidget* w = Drive::Open("frm押金项目设置");
             Drive::ClickCell(w, "Grid1", 2, 2);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("10"));
             OtherAdmin other(db);
             // The same OtherAdmin is reused for both changes; here it deletes 10 and stores a new
             // 10 with another name, so the code still exists but the row read is gone.
             other.Script("DELETE FROM SetupSFXM WHERE DH = '10'; INSERT INTO SetupSFXM (DH, XM, 对应科目, 显示名称, 收费类别, 票据类型, 押金)"
                          " VALUES ('10', '钥匙押金', '224102', '钥匙', '押金', '收据', 1)");
             Drive::Answer(vbYes);
             Drive::Click(w, "Command2");
             // Two messages: the delete question, then the message that the item no longer exists;
             // the new 10 stays and the list is read again to show it.
             QCOMPARE(Drive::Messages().size(), 2);
             QCOMPARE(Drive::LastMessage(), QStringLiteral("该押金项目已不存在！"));
             QCOMPARE(ItemName(db, "10"), QStringLiteral("钥匙押金"));
             QCOMPARE(Drive::GridColumn(w, "Grid1", 2).mid(0, 2), (QStringList{"装修押金", "钥匙押金"}));
             Drive::ClickCell(w, "Grid1", 1, 2);
             // A rename of 9 between the click and 删除 is expected to be refused with the same
             // message, leaving 9 with the other's name.
             other.Exec("UPDATE SetupSFXM SET XM = '装修保证金' WHERE DH = '9'");
             Drive::ClearMessages();
             Drive::Answer(vbYes);
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::LastMessage(), QStringLiteral("该押金项目已不存在！"));
             QCOMPARE(ItemName(db, "9"), QStringLiteral("装修保证金"));
         }},
        {"收费项目设置: 2 shown, another deletes it and stores a new item 2: 删除 leaves the new item, says so, the list read "
         "again", Items, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm收费项目设置");
             // Same as the deposit case on the charge screen, whose message is "该项目已不存在！".
             Drive::ClickCell(w, "Grid1", 2, 2);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("2"));
             OtherAdmin(db).Script("DELETE FROM SetupSFXM WHERE DH = '2'; INSERT INTO SetupSFXM (DH, XM, 对应科目, 显示名称, 收费类别, 票据类型)"
                                   " VALUES ('2', '电费', '6001', '电费', '代收费', '收据')");
             Drive::Answer(vbYes);
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages().size(), 2);
             QCOMPARE(Drive::LastMessage(), QStringLiteral("该项目已不存在！"));
             QCOMPARE(ItemName(db, "2"), QStringLiteral("电费"));
             QCOMPARE(Drive::GridColumn(w, "Grid1", 2).mid(0, 2), (QStringList{"住宅物业费", "电费"}));
         }},
        // ---- payment methods ----
        {"收费方式设置: click 现金, down, save", PaymentMethods, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm收费方式设置");
             // Row 1 is 现金; Down shows 转账, whose remark is typed into Text1(3) and saved by
             // Command2 with "修改成功".
             Drive::ClickCell(w, "MSFlexGrid2", 1, 1);
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("转账"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid2")->Row(), 2);
             Drive::Type(w, "Text1(3)", "次日到账");
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList{"修改成功"});
             QCOMPARE(db.Value("SELECT 备注 FROM 收款方式列表 WHERE 收款方式 = '转账'").toString(), QStringLiteral("次日到账"));
             // 现金's remark must stay Null, not become an empty text, which would happen if the
             // save also wrote the other row.
             QVERIFY(db.Value("SELECT 备注 FROM 收款方式列表 WHERE 收款方式 = '现金'").isNull());
             // Column 5 shows the remark: empty for 现金 and the new text for 转账.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 5), (QStringList{"", "次日到账"}));
         }},
        // ---- posting subjects by collection period ----
        {"收款年月性质对应科目设置: click 收当年, down, delete", PeriodSubjects, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm收款年月性质对应科目设置");
             // A category must be chosen in Combo2 before the grid shows mappings; another
             // category shows none (see the 停车收费 checks).
             Drive::Choose(w, "Combo2", "日常收费");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("2203"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 2);
             Drive::Answer(vbYes);
             // Command3 deletes; the question names the mapping shown after Down, 预收明年, and only
             // 收当年 remains stored.
             Drive::Click(w, "Command3");
             QCOMPARE(Drive::Messages().value(0), QStringLiteral("确认要删除“住宅物业费 预收明年”的对应科目吗？"));
             QCOMPARE(db.Value("SELECT 性质 FROM 收款年月性质对应科目设置").toString(), QStringLiteral("收当年"));
             QCOMPARE(db.Count("收款年月性质对应科目设置"), 1);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), QStringList{"收当年"});
         }},

        // ---- a new record being typed stays under the keys of its list ----
        {"管理处设置: 新增, type 03, down, page down, save adds 03", Offices, [](const TestDb& db) {
             // The rows stored before the add are kept so that, after it, every row other than 03
             // can be compared unchanged.
             const QStringList before = StoredRows(db, "SELECT * FROM 设置管理处 ORDER BY GYD_ID");
             QWidget* w = Drive::Open("frm管理处设置");
             // Command1 starts a new office; its caption reads "取消" while the new record is being
             // typed.
             Drive::Click(w, "Command1");
             const std::pair<const char*, const char*> typed[] = {
                 {"Text9(0)", "03"}, {"Text9(1)", "三号"}, {"Text9(2)", "三路"}, {"Text9(3)", "丙"},
                 {"Text9(6)", "01 总公司"}, {"Text9(15)", "建设银行"}, {"Text9(16)", "6217000"}};
             // Each pair is a box and its text, typed in turn; Text9(6) takes the department as
             // "code name".
             for (const auto& [box, text] : typed) Drive::Type(w, box, text);
             Drive::Choose(w, "Combo1", "居住物业");
             // Down and PageDown in Grid6 must not leave the new record: every typed box is
             // compared with what was typed afterwards.
             GridKey(w, "Grid6", Qt::Key_Down);
             GridKey(w, "Grid6", Qt::Key_PageDown);
             for (const auto& [box, text] : typed) QCOMPARE(Drive::Text(w, box), QString::fromUtf8(text));
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
             Drive::Answer(vbYes);
             Drive::Click(w, "Command3D20");
             // The save asks the question for a new office and then reports success, in that
             // order.
             QCOMPARE(Drive::Messages(), (QStringList{"您确定要保存新增的管理项目吗？", "管理项目保存成功！"}));
             QCOMPARE(StoredRows(db, "SELECT * FROM 设置管理处 WHERE GYD_DH <> '03' ORDER BY GYD_ID"), before);
             QCOMPARE(OfficeName(db, "03"), QStringLiteral("三号"));
             QCOMPARE(Drive::GridColumn(w, "Grid6", 1), (QStringList{"01", "02", "03"}));
         }},
        {"票据类型设置: 新增, type 03, Ctrl+End, a typed digit, down, save adds 03", BillTypes, [](const TestDb& db) {
             const QStringList before = StoredRows(db, "SELECT * FROM 票据类型 ORDER BY ID");
             QWidget* w = Drive::Open("frm票据类型设置");
             Drive::Click(w, "Command1");
             Drive::Type(w, "Text1", "03");
             Drive::Type(w, "Text2", "专用发票");
             Drive::Type(w, "Text4", "25");
             // Ctrl+End and a typed digit in the grid must not move the editor off the new record;
             // this screen's Command1 reads "取消新增" while adding.
             Drive::Key(w, "MSFlexGrid1", Qt::Key_End, Qt::ControlModifier);
             GridKey(w, "MSFlexGrid1", Qt::Key_0);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("03"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("专用发票"));
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消新增"));
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList());
             // Comparing every other row with the earlier copy shows the save only inserted 03.
             QCOMPARE(StoredRows(db, "SELECT * FROM 票据类型 WHERE 票据类型代号 <> '03' ORDER BY ID"), before);
             QCOMPARE(StoredBillTypes(db), (QStringList{"01 普通发票 50", "02 定额收据 100", "03 专用发票 25"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"01", "02", "03"}));
         }},
        {"收费项目设置: type on the → row, Tab to the list, up, a typed digit, save adds 3", Items, [](const TestDb& db) {
             const QStringList before = StoredRows(db, "SELECT * FROM SetupSFXM ORDER BY DH");
             QWidget* w = Drive::Open("frm收费项目设置");
             // The charge screen opens on row 5, the new-record row after the four seeded items,
             // so what is typed there is a new item.
             QCOMPARE(Drive::Get<FlexGrid>(w, "Grid1")->Row(), 5);
             Drive::Type(w, "Text1(0)", "3");
             Drive::Type(w, "Text1(1)", "电费");
             Drive::Type(w, "Text3", "电费");
             // Command5 opens the subject tree and the double-click on "$6001" fills Text2 with
             // "6001 主营业务收入".
             Drive::Click(w, "Command5");
             Drive::DblClickNode(w, "TreeView1", "$6001");
             // Tab from Command1 is expected to put focus on Grid1, so the next keys go to the
             // grid as a user's would.
             Drive::Key(w, "Command1", Qt::Key_Tab);
             QCOMPARE(QApplication::focusWidget(), Drive::Get<QWidget>(w, "Grid1"));
             FocusKey(Qt::Key_Up);
             FocusKey(Qt::Key_1);
             // Up, a typed digit and Ctrl+Home must all leave the row at 5 with the typed fields
             // kept.
             FocusKey(Qt::Key_Home, Qt::ControlModifier);
             QCOMPARE(Drive::Get<FlexGrid>(w, "Grid1")->Row(), 5);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("3"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("电费"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("6001 主营业务收入"));
             QCOMPARE(ModePanel(w), QStringLiteral("新增"));
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(StoredRows(db, "SELECT * FROM SetupSFXM WHERE DH <> '3' ORDER BY DH"), before);
             QCOMPARE(ItemName(db, "3"), QStringLiteral("电费"));
             // The new item 3 is listed after 10, the last of the items read, rather than in code
             // order.
             QCOMPARE(Drive::GridColumn(w, "Grid1", 1).mid(0, 5), (QStringList{"1", "2", "9", "10", "3"}));
         }},
        {"押金项目设置: type on the → row, up, page up, Ctrl+Home, save adds 11", Items, [](const TestDb& db) {
             const QStringList before = StoredRows(db, "SELECT * FROM SetupSFXM ORDER BY DH");
             QWidget* w = Drive::Open("frm押金项目设置");
             // The deposit screen opens on row 3, the new-record row after 9 and 10.
             QCOMPARE(Drive::Get<FlexGrid>(w, "Grid1")->Row(), 3);
             // A lone Ctrl press in the code box types no character; the case then types 11 and
             // expects a normal add.
             Drive::Key(w, "Text1(0)", Qt::Key_Control);
             Drive::Type(w, "Text1(0)", "11");
             Drive::Type(w, "Text1(1)", "钥匙押金");
             Drive::Type(w, "Text3", "钥匙");
             Drive::Click(w, "Command5");
             Drive::DblClickNode(w, "TreeView1", "$224102");
             GridKey(w, "Grid1", Qt::Key_Up);
             GridKey(w, "Grid1", Qt::Key_PageUp);
             Drive::Key(w, "Grid1", Qt::Key_Home, Qt::ControlModifier);
             QCOMPARE(Drive::Get<FlexGrid>(w, "Grid1")->Row(), 3);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("11"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("钥匙押金"));
             QCOMPARE(ModePanel(w), QStringLiteral("新增"));
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(StoredRows(db, "SELECT * FROM SetupSFXM WHERE DH <> '11' ORDER BY DH"), before);
             QCOMPARE(ItemName(db, "11"), QStringLiteral("钥匙押金"));
             // An item added from the deposit screen is stored with 押金 = 1.
             QCOMPARE(db.Value("SELECT 押金 FROM SetupSFXM WHERE DH = '11'").toInt(), 1);
         }},
        {"收费方式设置: 新增, type 支票, Shift+Tab to the list, up, Ctrl+Home, save adds 支票", PaymentMethods,
         [](const TestDb& db) {
             const QStringList before = StoredRows(db, "SELECT * FROM 收款方式列表 ORDER BY ID");
             QWidget* w = Drive::Open("frm收费方式设置");
             Drive::Click(w, "Command1");
             Drive::Type(w, "Text1(0)", "支票");
             Drive::Type(w, "Text1(3)", "银行支票");
             // Backtab from Text1(0) is expected to reach MSFlexGrid2, so Up and Ctrl+Home are
             // pressed on the grid through the focus.
             Drive::Key(w, "Text1(0)", Qt::Key_Backtab);
             QCOMPARE(QApplication::focusWidget(), Drive::Get<QWidget>(w, "MSFlexGrid2"));
             FocusKey(Qt::Key_Up);
             FocusKey(Qt::Key_Home, Qt::ControlModifier);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("支票"));
             QCOMPARE(Drive::Text(w, "Text1(3)"), QStringLiteral("银行支票"));
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
             Drive::Click(w, "Command2");
             // Adding a payment method reports "新增成功"; the new method is listed third after 现金 and
             // 转账.
             QCOMPARE(Drive::Messages(), QStringList{"新增成功"});
             QCOMPARE(StoredRows(db, "SELECT * FROM 收款方式列表 WHERE 收款方式 <> '支票' ORDER BY ID"), before);
             QCOMPARE(db.Value("SELECT 备注 FROM 收款方式列表 WHERE 收款方式 = '支票'").toString(), QStringLiteral("银行支票"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"现金", "转账", "支票"}));
         }},
        {"收款年月性质对应科目设置: type 预收当年, up, a typed letter, save adds it", PeriodSubjects, [](const TestDb& db) {
             const QStringList before = StoredRows(db, "SELECT * FROM 收款年月性质对应科目设置 ORDER BY ID");
             QWidget* w = Drive::Open("frm收款年月性质对应科目设置");
             Drive::Choose(w, "Combo2", "日常收费");
             Drive::Choose(w, "Combo1", "01 住宅物业费");
             // Option1(2) is the 预收当年 nature, as the stored row checked below shows.
             Drive::Click(w, "Option1(2)");
             Drive::Type(w, "Text1(0)", "6001");
             Drive::Type(w, "Text1(1)", "主营业务收入");
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             // A letter typed into the grid must not change the editor: the nature and subject
             // stay and Command1 still reads "取消".
             GridKey(w, "MSFlexGrid1", Qt::Key_Z);
             QVERIFY(Drive::Get<QRadioButton>(w, "Option1(2)")->isChecked());
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("6001"));
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(StoredRows(db, "SELECT * FROM 收款年月性质对应科目设置 WHERE 性质 <> '预收当年' ORDER BY ID"), before);
             QCOMPARE(db.Value("SELECT 对应科目代号 FROM 收款年月性质对应科目设置 WHERE 性质 = '预收当年'").toString(),
                      QStringLiteral("6001"));
             // The new mapping is listed after the two seeded ones.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"收当年", "预收明年", "预收当年"}));
         }},
        {"房屋性质设置: 新增, type 03, down, End, save adds 03", HouseNatures, [](const TestDb& db) {
             const QStringList before = StoredRows(db, "SELECT * FROM FWXZK ORDER BY FWXZ_ID");
             QWidget* w = Drive::Open("frm房屋性质设置");
             // Command3D16 starts a new nature; its caption reads "取消" while adding, and
             // SSCommand2 saves.
             Drive::Click(w, "Command3D16");
             Drive::Type(w, "Text7(0)", "03");
             Drive::Type(w, "Text7(1)", "车位");
             Drive::Key(w, "List9", Qt::Key_Down);
             Drive::Key(w, "List9", Qt::Key_End);
             QCOMPARE(Drive::Text(w, "Text7(0)"), QStringLiteral("03"));
             QCOMPARE(Drive::Text(w, "Text7(1)"), QStringLiteral("车位"));
             QCOMPARE(Drive::Text(w, "Command3D16"), QStringLiteral("取消"));
             Drive::Click(w, "SSCommand2");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(StoredRows(db, "SELECT * FROM FWXZK WHERE FWXZ_DH <> '03' ORDER BY FWXZ_ID"), before);
             QCOMPARE(db.Value("SELECT FWXZ_XZ FROM FWXZK WHERE FWXZ_DH = '03'").toString(), QStringLiteral("车位"));
             // List9 shows each nature as "code name", the new one last.
             QCOMPARE(Drive::Items(w, "List9"), (QStringList{"01 住宅", "02 商铺", "03 车位"}));
         }},

        // ---- what is typed stays: keys, the window activated again, sorts; questions ----
        {"收费项目设置: type a new item on the → row, another screen opened and closed, save adds 3", Items,
         [](const TestDb& db) {
             const QStringList before = StoredRows(db, "SELECT * FROM SetupSFXM ORDER BY DH");
             QWidget* w = Drive::Open("frm收费项目设置");
             Drive::Type(w, "Text1(0)", "3");
             Drive::Type(w, "Text1(1)", "电费");
             Drive::Type(w, "Text3", "电费");
             Drive::Click(w, "Option1(0)");
             Drive::Click(w, "Command5");
             Drive::DblClickNode(w, "TreeView1", "$6001");
             // The default screen is opened and closed in between, so the charge screen is
             // activated again while a new item is typed on it.
             AwayAndBack(w);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("3"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("电费"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("6001 主营业务收入"));
             QVERIFY(Checked(w, "Option1(0)"));
             QCOMPARE(ModePanel(w), QStringLiteral("新增"));
             // Column 0 shows "→" on the current row instead of its number; index 4 is row 5, the
             // new-record row.
             QCOMPARE(Drive::GridColumn(w, "Grid1", 0).value(4), QStringLiteral("→"));
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(StoredRows(db, "SELECT * FROM SetupSFXM WHERE DH <> '3' ORDER BY DH"), before);
             QCOMPARE(ItemName(db, "3"), QStringLiteral("电费"));
             // Option1(0) on this screen is stored as 收费类别 日常收费.
             QCOMPARE(db.Value("SELECT 收费类别 FROM SetupSFXM WHERE DH = '3'").toString(), QStringLiteral("日常收费"));
         }},
        {"收费项目设置: a subject picked on the → row holds the keys, another screen opened and closed, nothing else typed", Items,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm收费项目设置");
             // Command4 opens the tree for the second subject box, Text4; picking a subject is the
             // only change on the new-record row.
             Drive::Click(w, "Command4");
             Drive::DblClickNode(w, "TreeView1", "$224102");
             // The pick alone makes the record typed: Up must stay on row 5.
             GridKey(w, "Grid1", Qt::Key_Up);
             QCOMPARE(Drive::Get<FlexGrid>(w, "Grid1")->Row(), 5);
             AwayAndBack(w);
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("224102 装修保证金"));
             QCOMPARE(ModePanel(w), QStringLiteral("新增"));
             Drive::Click(w, "Command1");
             // With no code typed the save is refused with "请输入代号" and the item count stays at the
             // seeded four.
             QCOMPARE(Drive::Messages(), QStringList{"请输入代号"});
             QCOMPARE(db.Count("SetupSFXM"), 4);
         }},
        {"收费项目设置: click 2, type, down, sort by name, another screen opened and closed, save stores 2", Items,
         [](const TestDb& db) {
             const QStringList before = StoredRows(db, "SELECT * FROM SetupSFXM WHERE DH <> '2' ORDER BY DH");
             QWidget* w = Drive::Open("frm收费项目设置");
             auto* grid = Drive::Get<FlexGrid>(w, "Grid1");
             Drive::ClickCell(w, "Grid1", 2, 2);
             Drive::Type(w, "Text1(1)", "自来水费");
             // Item 2's name is typed, so Down is held at row 2.
             GridKey(w, "Grid1", Qt::Key_Down);
             QCOMPARE(grid->Row(), 2);
             // Sorting by Option3(1) while typed keeps the typed item current: it is listed first
             // and the row follows it to 1.
             Drive::Click(w, "Option3(1)");
             QCOMPARE(Drive::GridColumn(w, "Grid1", 1).value(0), QStringLiteral("2"));
             QCOMPARE(grid->Row(), 1);
             GridKey(w, "Grid1", Qt::Key_Down);
             AwayAndBack(w);
             // After the sort, a key and coming back, the row, the code, the typed name and the 修正
             // mode are all kept.
             QCOMPARE(grid->Row(), 1);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("2"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("自来水费"));
             QCOMPARE(ModePanel(w), QStringLiteral("修正"));
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(ItemName(db, "2"), QStringLiteral("自来水费"));
             QCOMPARE(StoredRows(db, "SELECT * FROM SetupSFXM WHERE DH <> '2' ORDER BY DH"), before);
             // Saved: nothing typed, the keys show the rows again.
             GridKey(w, "Grid1", Qt::Key_Up);
             QCOMPARE(ModePanel(w), QStringLiteral("修正"));
             // Rows() counts every grid row, so Rows() - 2 is the row just above the last; Up from
             // where the save left the grid lands there.
             QCOMPARE(grid->Row(), grid->Rows() - 2);
         }},
        {"押金项目设置: type a new item on the → row, another screen opened and closed, save adds 11", Items,
         [](const TestDb& db) {
             const QStringList before = StoredRows(db, "SELECT * FROM SetupSFXM ORDER BY DH");
             QWidget* w = Drive::Open("frm押金项目设置");
             Drive::Key(w, "Text1(0)", Qt::Key_Control);
             Drive::Type(w, "Text1(0)", "11");
             Drive::Type(w, "Text1(1)", "钥匙押金");
             Drive::Type(w, "Text3", "钥匙");
             // Option2(0) is stored as 票据类型 发票 for the new deposit item.
             Drive::Click(w, "Option2(0)");
             Drive::Click(w, "Command5");
             Drive::DblClickNode(w, "TreeView1", "$224102");
             // The charge screen is opened and closed here, so the deposit screen is left for
             // another screen of its own kind.
             AwayAndBack(w, "frm收费项目设置");
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("11"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("钥匙押金"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("224102 装修保证金"));
             QVERIFY(Checked(w, "Option2(0)"));
             QCOMPARE(ModePanel(w), QStringLiteral("新增"));
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(StoredRows(db, "SELECT * FROM SetupSFXM WHERE DH <> '11' ORDER BY DH"), before);
             QCOMPARE(ItemName(db, "11"), QStringLiteral("钥匙押金"));
             QCOMPARE(db.Value("SELECT 票据类型 FROM SetupSFXM WHERE DH = '11'").toString(), QStringLiteral("发票"));
         }},
        {"押金项目设置: click 10, type, up, sort by bill type, save stores 10", Items, [](const TestDb& db) {
             const QStringList before = StoredRows(db, "SELECT * FROM SetupSFXM WHERE DH <> '10' ORDER BY DH");
             QWidget* w = Drive::Open("frm押金项目设置");
             auto* grid = Drive::Get<FlexGrid>(w, "Grid1");
             Drive::ClickCell(w, "Grid1", 2, 2);
             Drive::Type(w, "Text3", "门卡");
             GridKey(w, "Grid1", Qt::Key_Up);
             // Option3(4) sorts by bill type; the typed item 10 must stay current, its row keeps
             // the "→" at index 1 and the order becomes 1, →, 3.
             Drive::Click(w, "Option3(4)");
             QCOMPARE(grid->Row(), 2);
             QCOMPARE(Drive::GridColumn(w, "Grid1", 0), (QStringList{"1", "→", "3"}));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("10"));
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("门卡"));
             QCOMPARE(ModePanel(w), QStringLiteral("修正"));
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(db.Value("SELECT 显示名称 FROM SetupSFXM WHERE DH = '10'").toString(), QStringLiteral("门卡"));
             QCOMPARE(StoredRows(db, "SELECT * FROM SetupSFXM WHERE DH <> '10' ORDER BY DH"), before);
         }},
        {"收款年月性质对应科目设置: open, choose 日常收费, up and down show the mappings with nothing typed", PeriodSubjects,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm收款年月性质对应科目设置");
             // Before any category is chosen Command1 already reads "取消".
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
             Drive::Choose(w, "Combo2", "日常收费");
             auto* grid = Drive::Get<FlexGrid>(w, "MSFlexGrid1");
             // After 日常收费 the grid is on row 2, the last mapping.
             QCOMPARE(grid->Row(), 2);
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             QCOMPARE(grid->Row(), 1);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("6001"));
             // Row 1 is 收当年: Option1(1) is that nature and Command1 goes back to "新增" for a listed
             // mapping.
             QVERIFY(Checked(w, "Option1(1)"));
             QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("01 住宅物业费"));
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(grid->Row(), 2);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("2203"));
             // Row 2 is 预收明年, shown with Option1(3).
             QVERIFY(Checked(w, "Option1(3)"));
             // The mapping the keys reached is the one changed.
             Drive::Type(w, "Text1(0)", "6001");
             Drive::Type(w, "Text1(1)", "主营业务收入");
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             // The subject typed on row 2 holds Up, so the save writes 6001 into 预收明年, leaving 收当年
             // as seeded.
             QCOMPARE(grid->Row(), 2);
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(JoinedRows(db, "SELECT 性质, 对应科目代号 FROM 收款年月性质对应科目设置 ORDER BY ID"),
                      (QStringList{"收当年|6001", "预收明年|6001"}));
         }},
        {"收款年月性质对应科目设置: click 收当年, type, another category asks: cancel keeps all, save stores it", PeriodSubjects,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm收款年月性质对应科目设置");
             Drive::Choose(w, "Combo2", "日常收费");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // Clicking Option1(0) changes row 1's nature from 收当年 to 收历年, which makes the mapping
             // typed.
             Drive::Click(w, "Option1(0)");
             // Down in Combo2 while typed must leave the category and raise no question.
             Drive::Key(w, "Combo2", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Combo2"), QStringLiteral("日常收费"));
             QCOMPARE(Drive::Messages(), QStringList());
             Drive::Answer(vbCancel);
             // With 取消 as the reply, every message must be the drop question; the category,
             // mappings, item, nature and caption all stay.
             Drive::Choose(w, "Combo2", "停车收费");
             // (The driver picks the entry once more when the box shows another: asked again.)
             QVERIFY(!Drive::Messages().isEmpty());
             for (const QString& m : Drive::Messages()) QCOMPARE(m, EditedRecord::DropQuestion());
             QCOMPARE(Drive::Text(w, "Combo2"), QStringLiteral("日常收费"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"收当年", "预收明年"}));
             QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("01 住宅物业费"));
             QVERIFY(Checked(w, "Option1(0)"));
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
             Drive::ClearMessages();
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(JoinedRows(db, "SELECT 性质, 对应科目代号 FROM 收款年月性质对应科目设置 ORDER BY ID"),
                      (QStringList{"收历年|6001", "预收明年|2203"}));
             // Saved: another category is chosen without a question.
             Drive::Choose(w, "Combo2", "停车收费");
             QCOMPARE(Drive::Messages(), QStringList());
             // After the save, 停车收费 is chosen with no question and the grid shows none of its
             // mappings.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList());
         }},
        {"收款年月性质对应科目设置: click 收当年, type, 新增 asks: OK empties the subject", PeriodSubjects,
         [](const TestDb& db) {
             const QStringList before = StoredRows(db, "SELECT * FROM 收款年月性质对应科目设置 ORDER BY ID");
             QWidget* w = Drive::Open("frm收款年月性质对应科目设置");
             Drive::Choose(w, "Combo2", "日常收费");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // A subject typed on 收当年 makes the record typed, so 新增 asks.
             Drive::Type(w, "Text1(0)", "2203");
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command1");
             // 取消 keeps the editor: caption "新增" and the typed subject stay.
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("2203"));
             Drive::Answer(vbOK);
             Drive::Click(w, "Command1");
             // Messages were not cleared between the two clicks, so both questions are listed; the
             // OK reply empties the subject and starts a new mapping.
             QCOMPARE(Drive::Messages(), (QStringList{EditedRecord::DropQuestion(), EditedRecord::DropQuestion()}));
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QString());
             QCOMPARE(StoredRows(db, "SELECT * FROM 收款年月性质对应科目设置 ORDER BY ID"), before);
         }},
        {"收款年月性质对应科目设置: a subject picked for a new mapping holds the keys, another category keeps it", PeriodSubjects,
         [](const TestDb& db) {
             const QStringList before = StoredRows(db, "SELECT * FROM 收款年月性质对应科目设置 ORDER BY ID");
             QWidget* w = Drive::Open("frm收款年月性质对应科目设置");
             Drive::Choose(w, "Combo2", "日常收费");
             // The callback is queued before the click, so it runs the next time events are
             // processed and can pick 2203 in frm会计科目浏览 and close it while Command5 is being
             // handled.
             QTimer::singleShot(0, [] {
                 QWidget* picker = Screens::Get(QStringLiteral("frm会计科目浏览"));
                 QVERIFY(picker);
                 Drive::ClickNode(picker, "TreeView1", "$2203");
                 Drive::Click(picker, "Command1");
             });
             Drive::Click(w, "Command5");
             // Settle lets the picker's close and the subject's arrival in Text1(0) finish before
             // the checks.
             Drive::Settle();
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("2203"));
             // The picked subject holds Up: Command1 still reads "取消" and the subject stays.
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("2203"));
             // Switching to 押金 and back raises no question and keeps the picked subject and its
             // name.
             Drive::Choose(w, "Combo2", "押金");
             Drive::Choose(w, "Combo2", "日常收费");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("预收账款"));
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("2203"));
             Drive::Choose(w, "Combo1", "01 住宅物业费");
             Drive::Click(w, "Option1(0)");
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList());
             // OneRowAdded compares the stored rows with the earlier copy and expects exactly one
             // new row.
             OneRowAdded(before, StoredRows(db, "SELECT * FROM 收款年月性质对应科目设置 ORDER BY ID"));
             QCOMPARE(db.Value("SELECT 对应科目代号 FROM 收款年月性质对应科目设置 WHERE 性质 = '收历年'").toString(),
                      QStringLiteral("2203"));
         }},
        {"房屋性质设置: 新增 with nothing typed, down shows 02; type, down held, save stores 02", HouseNatures,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm房屋性质设置");
             Drive::Click(w, "Command3D16");
             QCOMPARE(Drive::Text(w, "Text7(0)"), QString());
             // With nothing typed on the new nature, Down leaves it and shows 02 with Command3D16
             // back to "新增".
             Drive::Key(w, "List9", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text7(0)"), QStringLiteral("02"));
             QCOMPARE(Drive::Text(w, "Text7(1)"), QStringLiteral("商铺"));
             QCOMPARE(Drive::Text(w, "Command3D16"), QStringLiteral("新增"));
             Drive::Type(w, "Text7(1)", "商铺用房");
             Drive::Key(w, "List9", Qt::Key_Up);
             Drive::Key(w, "List9", Qt::Key_Home);
             // Up and Home are held at row 1, 02, because its name was typed.
             QCOMPARE(Drive::Get<QListWidget>(w, "List9")->currentRow(), 1);
             QCOMPARE(Drive::Text(w, "Text7(1)"), QStringLiteral("商铺用房"));
             Drive::Click(w, "SSCommand2");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(JoinedRows(db, "SELECT FWXZ_DH, FWXZ_XZ FROM FWXZK ORDER BY FWXZ_ID"), (QStringList{"01|住宅", "02|商铺用房"}));
             // Saved: the keys show the natures again.
             Drive::Key(w, "List9", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text7(1)"), QStringLiteral("住宅"));
         }},
        {"房屋性质设置: click 01, type, 新增 asks: cancel keeps it, OK empties the boxes", HouseNatures, [](const TestDb& db) {
             const QStringList before = StoredRows(db, "SELECT * FROM FWXZK ORDER BY FWXZ_ID");
             QWidget* w = Drive::Open("frm房屋性质设置");
             Drive::ClickItem(w, "List9", 0);
             Drive::Type(w, "Text7(1)", "住宅楼");
             // 取消 leaves the typed name and the "新增" caption; 确定 empties the boxes and starts a
             // new nature.
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command3D16");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Command3D16"), QStringLiteral("新增"));
             QCOMPARE(Drive::Text(w, "Text7(1)"), QStringLiteral("住宅楼"));
             Drive::Answer(vbOK);
             Drive::Click(w, "Command3D16");
             QCOMPARE(Drive::Text(w, "Command3D16"), QStringLiteral("取消"));
             QCOMPARE(Drive::Text(w, "Text7(1)"), QString());
             QCOMPARE(StoredRows(db, "SELECT * FROM FWXZK ORDER BY FWXZ_ID"), before);
         }},
        {"房屋性质设置: 01 clicked again while its name is typed asks: 取消 keeps the typing, 确定 shows 01 as stored",
         HouseNatures, [](const TestDb& db) {
             const QStringList before = StoredRows(db, "SELECT * FROM FWXZK ORDER BY FWXZ_ID");
             QWidget* w = Drive::Open("frm房屋性质设置");
             Drive::ClickItem(w, "List9", 0);
             Drive::Type(w, "Text7(1)", "住宅楼");
             Drive::ClearMessages();
             Drive::Answer(vbCancel);
             // Clicking the same item again while typed asks first, as a click on another item
             // would.
             Drive::ClickItem(w, "List9", 0);
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Text7(1)"), QStringLiteral("住宅楼"));
             Drive::Answer(vbOK);
             Drive::ClickItem(w, "List9", 0);
             // Messages are not cleared between the two clicks, so there are two questions; 确定
             // shows 01 as stored.
             QCOMPARE(Drive::Messages(), QStringList(2, EditedRecord::DropQuestion()));
             QCOMPARE(Drive::Text(w, "Text7(1)"), QStringLiteral("住宅"));
             QCOMPARE(StoredRows(db, "SELECT * FROM FWXZK ORDER BY FWXZ_ID"), before);
         }},
        {"票据类型设置: 新增 with nothing typed, up shows 01; type, down held, save stores 01", BillTypes,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm票据类型设置");
             auto* grid = Drive::Get<FlexGrid>(w, "MSFlexGrid1");
             // Row 2 is clicked before 新增, so Up from the empty new record reaches 01 rather than
             // staying put.
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Text(w, "Text1"), QString());
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             QCOMPARE(grid->Row(), 1);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("01"));
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
             Drive::Type(w, "Text4", "60");
             // Check4 is stored as 无票据编号; with Text4 typed, Down is held at row 1.
             Drive::Click(w, "Check4");
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(grid->Row(), 1);
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("60"));
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(StoredBillTypes(db), (QStringList{"01 普通发票 60", "02 定额收据 100"}));
             QCOMPARE(db.Value("SELECT 无票据编号 FROM 票据类型 WHERE 票据类型代号 = '01'").toInt(), 1);
             // Saved: the keys show the bill types again.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(grid->Row(), 2);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("02"));
         }},
        {"票据类型设置: click 02, type, 新增 asks: cancel keeps it and save stores it", BillTypes, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm票据类型设置");
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             // Text6 is stored as 说明 for bill type 02.
             Drive::Type(w, "Text6", "停车场");
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
             QCOMPARE(Drive::Text(w, "Text6"), QStringLiteral("停车场"));
             // 取消 keeps the typing; the save that follows must store it on 02 and leave 01's 说明
             // Null.
             Drive::ClearMessages();
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(db.Value("SELECT 说明 FROM 票据类型 WHERE 票据类型代号 = '02'").toString(), QStringLiteral("停车场"));
             QVERIFY(db.Value("SELECT 说明 FROM 票据类型 WHERE 票据类型代号 = '01'").isNull());
         }},
        {"收费方式设置: 新增 with nothing typed, up shows 转账; a subject picked holds the keys, save stores it", PaymentMethods,
         [](const TestDb& db) {
             // 6603 is added for the subject tree; 现金 and 转账 stay without fee, rate or subject.
             db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('6603', '财务费用')");
             QWidget* w = Drive::Open("frm收费方式设置");
             auto* grid = Drive::Get<FlexGrid>(w, "MSFlexGrid2");
             Drive::ClickCell(w, "MSFlexGrid2", 1, 1);
             Drive::Click(w, "Command1");
             // The new record is empty, so Down leaves it for 转账 and Command1 reads "新增" again.
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(grid->Row(), 2);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("转账"));
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
             // Check1 is the fee tick, Text1(1) the rate and Text1(2) the subject; this screen
             // picks with a single ClickNode.
             Drive::Click(w, "Check1");
             Drive::Type(w, "Text1(1)", "0.6");
             Drive::Click(w, "Command4");
             Drive::ClickNode(w, "TreeView1", "$6603");
             // The picked subject makes the record typed, so Up stays on row 2.
             GridKey(w, "MSFlexGrid2", Qt::Key_Up);
             QCOMPARE(grid->Row(), 2);
             QCOMPARE(Drive::Text(w, "Text1(2)"), QStringLiteral("6603 财务费用"));
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList{"修改成功"});
             // 转账 is stored with fee 1, rate 0.6 and subject 6603, and 现金's Nulls remain.
             QCOMPARE(JoinedRows(db, "SELECT 收款方式, 手续费, 费率, 对应科目 FROM 收款方式列表 ORDER BY ID", "<null>"),
                      (QStringList{"现金|0|<null>|<null>", "转账|1|0.6|6603"}));
             // After the save Up moves again and shows 现金.
             GridKey(w, "MSFlexGrid2", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("现金"));
         }},
        {"收费方式设置: click 现金, type, 新增 asks: cancel keeps it", PaymentMethods, [](const TestDb& db) {
             const QStringList before = StoredRows(db, "SELECT * FROM 收款方式列表 ORDER BY ID");
             QWidget* w = Drive::Open("frm收费方式设置");
             Drive::ClickCell(w, "MSFlexGrid2", 1, 1);
             Drive::Type(w, "Text1(3)", "找零");
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command1");
             // 取消 keeps both the typed remark and 现金 in the editor, and nothing is written.
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
             QCOMPARE(Drive::Text(w, "Text1(3)"), QStringLiteral("找零"));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("现金"));
             QCOMPARE(StoredRows(db, "SELECT * FROM 收款方式列表 ORDER BY ID"), before);
         }},
        {"管理处设置: 新增 with nothing typed, down shows 02; a department picked holds the keys, save stores 02", Offices,
         [](const TestDb& db) {
             // Department 02 is added so the tree behind Command5 offers "$02".
             db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('02', '分公司')");
             QWidget* w = Drive::Open("frm管理处设置");
             auto* grid = Drive::Get<FlexGrid>(w, "Grid6");
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Text(w, "Text9(1)"), QString());
             // The empty new office lets Down move to 02.
             GridKey(w, "Grid6", Qt::Key_Down);
             QCOMPARE(grid->Row(), 2);
             QCOMPARE(Drive::Text(w, "Text9(0)"), QStringLiteral("02"));
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
             Drive::Click(w, "Command5");
             Drive::DblClickNode(w, "TreeView1", "$02");
             // The department picked from the tree holds Up on row 2.
             GridKey(w, "Grid6", Qt::Key_Up);
             QCOMPARE(grid->Row(), 2);
             QCOMPARE(Drive::Text(w, "Text9(6)"), QStringLiteral("02 分公司"));
             Drive::Answer(vbYes);
             Drive::Click(w, "Command3D20");
             // Only office 02 gets department 02; 01 keeps 01, and grid column 4 shows the
             // department names.
             QCOMPARE(db.Value("SELECT 对应部门代号 FROM 设置管理处 WHERE GYD_DH = '02'").toString(), QStringLiteral("02"));
             QCOMPARE(db.Value("SELECT 对应部门代号 FROM 设置管理处 WHERE GYD_DH = '01'").toString(), QStringLiteral("01"));
             QCOMPARE(Drive::GridColumn(w, "Grid6", 4), (QStringList{"总公司", "分公司"}));
         }},
        {"管理处设置: down with the database locked says so and keeps 01, unlocked it shows 02", Offices,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm管理处设置");
             auto* grid = Drive::Get<FlexGrid>(w, "Grid6");
             Drive::ClickCell(w, "Grid6", 1, 2);
             // The lock holds for the rest of the case unless released; Held confirms it was
             // taken.
             DatabaseHeld lock(db);
             QVERIFY(lock.Held());
             // The refused Down raises one message and leaves row 1 with 01's code and name.
             GridKey(w, "Grid6", Qt::Key_Down);
             QCOMPARE(Drive::Messages().size(), 1);
             QCOMPARE(grid->Row(), 1);
             QCOMPARE(Drive::Text(w, "Text9(0)"), QStringLiteral("01"));
             QCOMPARE(Drive::Text(w, "Text9(1)"), QStringLiteral("一号"));
             lock.Release();
             GridKey(w, "Grid6", Qt::Key_Down);
             QCOMPARE(grid->Row(), 2);
             QCOMPARE(Drive::Text(w, "Text9(1)"), QStringLiteral("二号"));
             // Still one message: the later Down raised none and messages were not cleared.
             QCOMPARE(Drive::Messages().size(), 1);
         }},
        {"房屋性质设置: down with the database locked says so and keeps 01; type, save stores 01", HouseNatures,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm房屋性质设置");
             auto* list = Drive::Get<QListWidget>(w, "List9");
             // Held before any key, so the very first Down in List9 is refused with one message
             // and row 0.
             DatabaseHeld lock(db);
             QVERIFY(lock.Held());
             Drive::Key(w, "List9", Qt::Key_Down);
             QCOMPARE(Drive::Messages().size(), 1);
             QCOMPARE(list->currentRow(), 0);
             QCOMPARE(Drive::Text(w, "Text7(0)"), QStringLiteral("01"));
             lock.Release();
             Drive::ClearMessages();
             Drive::Type(w, "Text7(1)", "住宅楼");
             Drive::Click(w, "SSCommand2");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(JoinedRows(db, "SELECT FWXZ_DH, FWXZ_XZ FROM FWXZK ORDER BY FWXZ_ID"), (QStringList{"01|住宅楼", "02|商铺"}));
             // After release the typed name is saved and List9 shows it.
             QCOMPARE(Drive::Items(w, "List9"), (QStringList{"01 住宅楼", "02 商铺"}));
         }},
        // ---- a read that fails changes nothing: the database held by another program ----
        {"收款年月性质对应科目设置: another category chosen while held: one box, category, items and mappings stay; then the save changes 收当年",
         PeriodSubjects, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm收款年月性质对应科目设置");
             Drive::Choose(w, "Combo2", "日常收费");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // The items in Combo1 are kept so they can be compared after the refused switch.
             const QStringList items = Drive::Items(w, "Combo1");
             Drive::ClearMessages();
             {
                 DatabaseHeld held(db);
                 QVERIFY(held.Held());
                 // PickFromDropDown is used inside the held block; the lock is released at the
                 // brace before the checks.
                 PickFromDropDown(w, "Combo2", "停车收费");
             }
             QCOMPARE(Drive::Messages().size(), 1);
             QCOMPARE(Drive::Text(w, "Combo2"), QStringLiteral("日常收费"));
             QCOMPARE(Drive::Items(w, "Combo1"), items);
             QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("01 住宅物业费"));
             // The category, items, selected item, mappings, subject, nature, caption and Command3
             // all stay as they were before the pick.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"收当年", "预收明年"}));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("6001"));
             QVERIFY(Checked(w, "Option1(1)"));
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
             QVERIFY(Drive::Get<QWidget>(w, "Command3")->isEnabled());
             Drive::Type(w, "Text1(0)", "2203");
             Drive::Type(w, "Text1(1)", "预收账款");
             Drive::ClearMessages();
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList());
             // The save then writes 2203 onto 收当年, the mapping still shown.
             QCOMPARE(JoinedRows(db, "SELECT 性质, 对应科目代号 FROM 收款年月性质对应科目设置 ORDER BY ID"),
                      (QStringList{"收当年|2203", "预收明年|2203"}));
         }},
        {"收费项目设置: a sort and 删除 while held: the option, the order, the item and 删除 stay; then 删除 deletes 2", Items,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm收费项目设置");
             const QStringList order = ItemTwoShown(w);
             {
                 DatabaseHeld held(db);
                 // SortRefused clicks the second sort and checks one message with the first sort
                 // still chosen.
                 SortRefused(w);
                 QCOMPARE(Drive::GridColumn(w, "Grid1", 1), order);
                 Drive::ClearMessages();
                 Drive::Answer(vbYes);
                 Drive::Click(w, "Command2");
                 // Messages are cleared before 删除, so exactly two are expected.
                 QCOMPARE(Drive::Messages().size(), 2);  // the question, then the error
             }
             // After release 删除 stays enabled and item 2 stays shown in 修正 mode with the order
             // unchanged.
             QVERIFY(Drive::Get<QWidget>(w, "Command2")->isEnabled());
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("2"));
             QCOMPARE(ModePanel(w), QStringLiteral("修正"));
             QCOMPARE(Drive::GridColumn(w, "Grid1", 1), order);
             Drive::Answer(vbYes);
             Drive::Click(w, "Command2");
             QCOMPARE(ItemName(db, "2"), QString());
             QCOMPARE(ItemName(db, "1"), QStringLiteral("住宅物业费"));
             // The second 删除 removes item 2, leaving three of the four seeded rows.
             QCOMPARE(db.Count("SetupSFXM"), 3);
         }},
        {"押金项目设置: a sort, the blank row and 删除 while held: item 10 stays shown with 删除; then 删除 deletes 10", Items,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm押金项目设置");
             const QStringList order = ItemTwoShown(w);
             {
                 DatabaseHeld held(db);
                 SortRefused(w);
                 // The blank row proposes a code it cannot read.
                 Drive::ClickCell(w, "Grid1", 3, 2);
                 // Two messages: the sort refusal's and this one, as nothing was cleared between
                 // them; the row stays 2.
                 QCOMPARE(Drive::Messages().size(), 2);
                 QCOMPARE(Drive::Get<FlexGrid>(w, "Grid1")->Row(), 2);
                 Drive::ClearMessages();
                 Drive::Answer(vbYes);
                 Drive::Click(w, "Command2");
                 QCOMPARE(Drive::Messages().size(), 2);  // the question, then the error
             }
             QCOMPARE(Drive::GridColumn(w, "Grid1", 1), order);
             QCOMPARE(Drive::GridColumn(w, "Grid1", 0).value(1), QStringLiteral("→"));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("10"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("门禁卡押金"));
             QCOMPARE(ModePanel(w), QStringLiteral("修正"));
             QVERIFY(Drive::Get<QWidget>(w, "Command2")->isEnabled());
             Drive::Answer(vbYes);
             Drive::Click(w, "Command2");
             QCOMPARE(ItemName(db, "10"), QString());
             QCOMPARE(ItemName(db, "9"), QStringLiteral("装修押金"));
             // After deleting 10 the screen goes to the new-record row.
             QCOMPARE(ModePanel(w), QStringLiteral("新增"));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("10"));  // proposed after 9
         }},
        {"管理处设置: 02 whose lock cannot be read: one box, 01 stays shown; the save changes 01", Offices, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm管理处设置");
             Drive::ClickCell(w, "Grid6", 1, 2);
             Drive::ClearMessages();
             {
                 // Reads on 房产信息编辑设定 whose SQL starts "SELECT o.GYD_ID" are refused only while
                 // `refused` is in scope.
                 const ReadsRefused refused("房产信息编辑设定", "SELECT o.GYD_ID");
                 Drive::ClickCell(w, "Grid6", 2, 2);
                 // A count above zero confirms the click on 02 did try that read, so the one
                 // message comes from it.
                 QVERIFY(refused.Refused() > 0);
             }
             QCOMPARE(Drive::Messages().size(), 1);
             QCOMPARE(Drive::Get<FlexGrid>(w, "Grid6")->Row(), 1);
             QCOMPARE(Drive::Text(w, "Text9(0)"), QStringLiteral("01"));
             QCOMPARE(Drive::Text(w, "Text9(1)"), QStringLiteral("一号"));
             // 01's boxes and office type stay, and the save that follows changes 01 only.
             QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("居住物业"));
             Drive::Type(w, "Text9(1)", "一号改");
             Drive::Answer(vbYes);
             Drive::Click(w, "Command3D20");
             QCOMPARE(OfficeName(db, "01"), QStringLiteral("一号改"));
             QCOMPARE(OfficeName(db, "02"), QStringLiteral("二号"));
         }},
        {"房屋性质设置: 取消 while held keeps the new nature being typed; then 确定 adds it", HouseNatures, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm房屋性质设置");
             Drive::Click(w, "Command3D16");
             Drive::Type(w, "Text7(0)", "03");
             Drive::Type(w, "Text7(1)", "车位");
             Drive::ClearMessages();
             {
                 DatabaseHeld held(db);
                 // Command3D16 reads "取消" while adding; clicked while held it raises one message
                 // and leaves the new nature typed.
                 Drive::Click(w, "Command3D16");
             }
             QCOMPARE(Drive::Messages().size(), 1);
             QCOMPARE(Drive::Text(w, "Command3D16"), QStringLiteral("取消"));
             QCOMPARE(Drive::Text(w, "Text7(1)"), QStringLiteral("车位"));
             // The list keys stay held, so the new nature is still the record being typed.
             QVERIFY(ListKeyHeld(w, "List9"));
             Drive::ClearMessages();
             Drive::Click(w, "SSCommand2");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(JoinedRows(db, "SELECT FWXZ_DH, FWXZ_XZ FROM FWXZK ORDER BY FWXZ_ID"),
                      (QStringList{"01|住宅", "02|商铺", "03|车位"}));
         }},
        {"收费方式设置: 现金 deleted, the list not read again: one box, 现金 gone from the list, the editor empty", PaymentMethods,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm收费方式设置");
             Drive::ClickCell(w, "MSFlexGrid2", 1, 1);
             Drive::ClearMessages();
             Drive::Answer(vbYes);
             {
                 // The refusal is scoped to the click of Command3.
                 const ReadsRefused refused("收款方式列表", "DELETE FROM 收款方式列表");
                 Drive::Click(w, "Command3");
             }
             // The deletion is reported as done, with the refused read appended to the same
             // message.
             QCOMPARE(Drive::Messages().size(), 2);  // the question, then the deletion said with the failed read
             QVERIFY2(Drive::Messages().last().startsWith(QStringLiteral("删除成功!")), qPrintable(Drive::Messages().last()));
             QCOMPARE(JoinedRows(db, "SELECT 收款方式 FROM 收款方式列表 ORDER BY ID"), QStringList{"转账"});
             // 现金 is gone from the grid though the list was not read again, the editor is empty,
             // and Command3 and Command2 are disabled.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), QStringList{"转账"});
             QCOMPARE(Drive::Text(w, "Text1(0)"), QString());
             QVERIFY(!Drive::Get<QWidget>(w, "Command3")->isEnabled());
             QVERIFY(!Drive::Get<QWidget>(w, "Command2")->isEnabled());
         }},

        // ---- typed means changed: typed back, chosen again, ticked twice hold nothing ----
        {"票据类型设置: typed back and ticked twice hold nothing; a real change holds the keys and 新增 asks", BillTypes,
         [](const TestDb&) {
             QWidget* w = Drive::Open("frm票据类型设置");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             // The name is typed back to its stored value and Check4 ticked twice, so the record
             // should count as untyped.
             Drive::Type(w, "Text2", "普通发票");
             Drive::Click(w, "Check4");
             Drive::Click(w, "Check4");
             // Not held: Down moves to 02.
             QVERIFY(!GridKeyHeld(w, "MSFlexGrid1"));
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("02"));
             Drive::ClearMessages();
             // With nothing typed 新增 asks nothing and Command1 reads "取消新增"; the second click
             // cancels the new record.
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消新增"));
             Drive::Click(w, "Command1");
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             Drive::Type(w, "Text2", "定额收据二");
             // A real change on 02 holds Up, and 新增 then asks; 取消 keeps the typed name.
             QVERIFY(GridKeyHeld(w, "MSFlexGrid1", Qt::Key_Up));
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("定额收据二"));
         }},
        {"房屋性质设置: typed back holds nothing; a real change holds the keys", HouseNatures, [](const TestDb&) {
             QWidget* w = Drive::Open("frm房屋性质设置");
             // Typing a new name and then the stored one must leave the record untyped.
             Drive::Type(w, "Text7(1)", "住宅楼");
             Drive::Type(w, "Text7(1)", "住宅");
             QVERIFY(!ListKeyHeld(w, "List9"));
             // The unheld Down has moved to 02.
             QCOMPARE(Drive::Text(w, "Text7(1)"), QStringLiteral("商铺"));
             Drive::Type(w, "Text7(1)", "商铺用房");
             QVERIFY(ListKeyHeld(w, "List9", Qt::Key_Up));
             QCOMPARE(Drive::Text(w, "Text7(1)"), QStringLiteral("商铺用房"));
         }},
        {"管理处设置: the type chosen again and the department picked again hold nothing; a real change holds", Offices,
         [](const TestDb&) {
             QWidget* w = Drive::Open("frm管理处设置");
             Drive::ClickCell(w, "Grid6", 1, 2);
             // Choosing the same office type and picking the same department again must not make
             // 01 typed.
             PickFromDropDown(w, "Combo1", "居住物业");
             Drive::Click(w, "Command5");
             Drive::DblClickNode(w, "TreeView1", "$01");
             QCOMPARE(Drive::Text(w, "Text9(6)"), QStringLiteral("01 总公司"));
             QVERIFY(!GridKeyHeld(w, "Grid6"));
             // Not held: Down shows 02.
             QCOMPARE(Drive::Text(w, "Text9(0)"), QStringLiteral("02"));
             // A different office type is a real change and holds Up on 02.
             PickFromDropDown(w, "Combo1", "公租物业");
             QVERIFY(GridKeyHeld(w, "Grid6", Qt::Key_Up));
             QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("公租物业"));
         }},
        {"收费项目设置: the subject picked again and the category clicked away and back hold nothing; a real change holds", Items,
         [](const TestDb&) {
             QWidget* w = Drive::Open("frm收费项目设置");
             Drive::ClickCell(w, "Grid1", 1, 2);
             Drive::Click(w, "Command5");
             // 6001 is the subject item 1 already shows, so picking it again is no change.
             Drive::DblClickNode(w, "TreeView1", "$6001");
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("6001 主营业务收入"));
             ClickedAwayAndBack(w, "Option1(1)", "Option1(0)");
             ClickedAwayAndBack(w, "Option2(1)", "Option2(0)");
             QVERIFY(!GridKeyHeld(w, "Grid1"));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("2"));
             // Command4 picks 224102 into Text4 on item 2, which the case expects to count as a
             // change.
             Drive::Click(w, "Command4");
             Drive::DblClickNode(w, "TreeView1", "$224102");
             QVERIFY(GridKeyHeld(w, "Grid1", Qt::Key_Up));
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("224102 装修保证金"));
         }},
        {"押金项目设置: a bill type clicked away and back and the subject picked again hold nothing; a real change holds", Items,
         [](const TestDb&) {
             QWidget* w = Drive::Open("frm押金项目设置");
             Drive::ClickCell(w, "Grid1", 1, 2);
             // On 9 the bill type is clicked away and back and 224102 picked again; none counts as
             // typed, so Down reaches 10.
             ClickedAwayAndBack(w, "Option2(1)", "Option2(0)");
             Drive::Click(w, "Command5");
             Drive::DblClickNode(w, "TreeView1", "$224102");
             QVERIFY(!GridKeyHeld(w, "Grid1"));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("10"));
             Drive::Click(w, "Option2(1)");  // the bill type it shows: nothing typed
             // Up then moves from 10 to 9.
             QVERIFY(!GridKeyHeld(w, "Grid1", Qt::Key_Up));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("9"));
             // On 9 the same click is a change, holding Down with Option2(1) still checked.
             Drive::Click(w, "Option2(1)");
             QVERIFY(GridKeyHeld(w, "Grid1", Qt::Key_Down));
             QVERIFY(Checked(w, "Option2(1)"));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("9"));
         }},
        {"收费方式设置: the fee ticked twice and typed back hold nothing; the subject picked holds, and 新增 asks", PaymentMethods,
         [](const TestDb& db) {
             // 转账 is given a fee, rate and subject so it can be compared with 现金, which has none.
             db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('6603', '财务费用')");
             db.Exec("UPDATE 收款方式列表 SET 手续费 = 1, 费率 = 0.6, 对应科目 = '6603' WHERE 收款方式 = '转账'");
             QWidget* w = Drive::Open("frm收费方式设置");
             Drive::ClickCell(w, "MSFlexGrid2", 1, 1);
             // On 现金 the fee is ticked twice and the remark typed and emptied, so Down is not held
             // and shows 转账.
             Drive::Click(w, "Check1");
             Drive::Click(w, "Check1");
             Drive::Type(w, "Text1(3)", "找零");
             Drive::Type(w, "Text1(3)", "");
             QVERIFY(!GridKeyHeld(w, "MSFlexGrid2"));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("转账"));
             // The subject shown picked again.
             Drive::Click(w, "Command4");
             Drive::ClickNode(w, "TreeView1", "$6603");
             QCOMPARE(Drive::Text(w, "Text1(2)"), QStringLiteral("6603 财务费用"));
             QVERIFY(!GridKeyHeld(w, "MSFlexGrid2", Qt::Key_Up));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("现金"));
             // On 现金 the fee tick with a picked subject is a real change, holding Down, and 新增
             // asks; 取消 keeps the subject.
             Drive::Click(w, "Check1");
             Drive::Click(w, "Command4");
             Drive::ClickNode(w, "TreeView1", "$6603");
             QVERIFY(GridKeyHeld(w, "MSFlexGrid2"));
             Drive::ClearMessages();
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Text1(2)"), QStringLiteral("6603 财务费用"));
         }},
        {"收款年月性质对应科目设置: the nature shown clicked and the subject picked again hold nothing; a real change holds",
         PeriodSubjects, [](const TestDb&) {
             QWidget* w = Drive::Open("frm收款年月性质对应科目设置");
             Drive::Choose(w, "Combo2", "日常收费");
             // Row 2 is 预收明年, already Option1(3) with 2203, so clicking its nature and picking
             // 2203 again change nothing.
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             Drive::Click(w, "Option1(3)");
             QTimer::singleShot(0, [] {
                 QWidget* picker = Screens::Get(QStringLiteral("frm会计科目浏览"));
                 QVERIFY(picker);
                 Drive::ClickNode(picker, "TreeView1", "$2203");
                 Drive::Click(picker, "Command1");
             });
             Drive::Click(w, "Command5");
             Drive::Settle();
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("2203"));
             // Not held: Up reaches 收当年 with 6001.
             QVERIFY(!GridKeyHeld(w, "MSFlexGrid1", Qt::Key_Up));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("6001"));
             // On 收当年, Option1(0) is a different nature and holds Down; 新增 then asks.
             Drive::Click(w, "Option1(0)");
             QVERIFY(GridKeyHeld(w, "MSFlexGrid1"));
             Drive::ClearMessages();
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
         }},
        // ---- a window opens only on what it has read ----
        {"收费项目设置: opened while held: closed, one box; free, it lists the items on the blank row", Items,
         [](const TestDb& db) {
             OpensOnlyOnWhatItRead(db, "frm收费项目设置", [](QWidget* w) {
                 // The first four codes are the seeded items and the last row of column 0 carries
                 // the new-record arrow, in 新增 mode.
                 QCOMPARE(Drive::GridColumn(w, "Grid1", 1).mid(0, 4), (QStringList{"1", "2", "9", "10"}));
                 QCOMPARE(Drive::GridColumn(w, "Grid1", 0).last(), QStringLiteral("→"));
                 QCOMPARE(ModePanel(w), QStringLiteral("新增"));
             });
         }},
        {"押金项目设置: opened while held: closed, one box; free, it lists the deposit items and proposes 11", Items,
         [](const TestDb& db) {
             OpensOnlyOnWhatItRead(db, "frm押金项目设置", [](QWidget* w) {
                 // Only the deposit items are listed, then the empty new-record row, and 11 is
                 // proposed as the next code.
                 QCOMPARE(Drive::GridColumn(w, "Grid1", 1), (QStringList{"9", "10", ""}));
                 QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("11"));
             });
         }},
        {"收费方式设置: opened while held: closed, one box; free, it lists the payment methods", PaymentMethods,
         [](const TestDb& db) {
             OpensOnlyOnWhatItRead(db, "frm收费方式设置", [](QWidget* w) {
                 QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"现金", "转账"}));
             });
         }},
        {"管理处设置: opened while held: closed, one box; free, it shows 01", Offices, [](const TestDb& db) {
             OpensOnlyOnWhatItRead(db, "frm管理处设置", [](QWidget* w) {
                 QCOMPARE(Drive::GridColumn(w, "Grid6", 1), (QStringList{"01", "02"}));
                 QCOMPARE(Drive::Text(w, "Text9(1)"), QStringLiteral("一号"));
             });
         }},
        {"票据类型设置: opened while held: closed, one box; free, it shows 01", BillTypes, [](const TestDb& db) {
             OpensOnlyOnWhatItRead(db, "frm票据类型设置", [](QWidget* w) {
                 QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"01", "02"}));
                 QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("普通发票"));
             });
         }},
        {"房屋性质设置: opened while held: closed, one box; free, it lists the natures", HouseNatures, [](const TestDb& db) {
             OpensOnlyOnWhatItRead(db, "frm房屋性质设置", [](QWidget* w) {
                 QCOMPARE(Drive::Items(w, "List9"), (QStringList{"01 住宅", "02 商铺"}));
             });
         }},
        {"收款年月性质对应科目设置: reads nothing to open: opens while held without a box", PeriodSubjects, [](const TestDb& db) {
             // The lock is taken before the window opens; the case expects it to open visible with
             // no message.
             DatabaseHeld held(db);
             QWidget* w = Drive::Open("frm收款年月性质对应科目设置");
             QVERIFY(w && w->isVisible());
             QCOMPARE(Drive::Messages(), QStringList());
         }},
        {"押金项目设置: the blank row's code not readable on coming back: one box, the fields as they were", Items,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm押金项目设置");
             // The new-record row proposes 11 before the window is activated again.
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("11"));
             {
                 DatabaseHeld held(db);
                 // ActivatedAgain under the held database raises one message for the code it could
                 // not read.
                 ActivatedAgain(w);
                 QCOMPARE(Drive::Messages().size(), 1);
             }
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("11"));
             QCOMPARE(ModePanel(w), QStringLiteral("新增"));
             QCOMPARE(Drive::GridColumn(w, "Grid1", 1), (QStringList{"9", "10", ""}));
             // The proposed code, the mode, the list and the untyped state are all kept.
             QVERIFY(!EditedRecord::Of(Drive::Get<FlexGrid>(w, "Grid1"))->IsTyped());
         }},
        // ---- sort options by key, Enter through the remark, 新增 asks ----
        {"收费项目设置: the next sort taken by an arrow key while held is put back over the order shown", Items,
         [](const TestDb& db) { SortByKeyRefused(db, Drive::Open("frm收费项目设置")); }},
        {"押金项目设置: the next sort taken by an arrow key while held is put back over the order shown", Items,
         [](const TestDb& db) { SortByKeyRefused(db, Drive::Open("frm押金项目设置")); }},
        {"收费项目设置: Enter through 按月收取 and through an empty remark types nothing; 确定 keeps them", Items,
         [](const TestDb& db) { EnterKeepsTheRemark(db, "frm收费项目设置", "1", "2"); }},
        {"押金项目设置: Enter through 按月收取 and through an empty remark types nothing; 确定 keeps them", Items,
         [](const TestDb& db) { EnterKeepsTheRemark(db, "frm押金项目设置", "9", "10"); }},
        {"管理处设置: 01's name typed, 新增 asks: 取消 keeps the typing, 确定 empties the boxes for a new office", Offices,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm管理处设置");
             Drive::ClickCell(w, "Grid6", 1, 2);
             // 01's name is typed, so 新增 asks.
             Drive::Type(w, "Text9(1)", "一号改");
             Drive::ClearMessages();
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
             // 取消 leaves the typed name, the other boxes and the held grid keys.
             QCOMPARE(Drive::Text(w, "Text9(1)"), QStringLiteral("一号改"));
             QCOMPARE(Drive::Text(w, "Text9(2)"), QStringLiteral("一路"));
             QVERIFY(GridKeyHeld(w, "Grid6"));
             Drive::ClearMessages();
             Drive::Answer(vbOK);
             Drive::Click(w, "Command1");
             // Messages were cleared before the second click, so only its question is listed; 确定
             // empties the boxes and the stored name stays.
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
             QCOMPARE(Drive::Text(w, "Text9(1)"), QString());
             QCOMPARE(Drive::Text(w, "Text9(2)"), QString());
             QCOMPARE(OfficeName(db, "01"), QStringLiteral("一号"));
         }},

        // ---- another administrator's change between the window's read and its save ----
        {"管理处设置: 02 terminated and given a phone by another, its name typed and saved: both kept, and shown as stored", Offices,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm管理处设置");
             Drive::ClickCell(w, "Grid6", 2, 2);
             // The other administrator changes columns the user does not type after the window
             // read 02.
             OtherAdmin(db).Exec("UPDATE 设置管理处 SET 终止日期 = '2026-06-30', GYD_tel = '0755-9' WHERE GYD_DH = '02'");
             Drive::Type(w, "Text9(1)", "二号改");
             QCOMPARE(OfficeSaved(w), (QStringList{"您确定要保存修改的管理项目吗？", "管理项目保存成功！"}));
             // The save writes the typed name and keeps the other's phone and end date; 01 stays
             // as seeded.
             QCOMPARE(StoredOffice(db, "02"), QStringList{"二号改|0755-9|二路|2026-06-30"});
             QCOMPARE(StoredOffice(db, "01"), QStringList{"一号|<null>|一路|<null>"});
             // The boxes show the office as stored now, the other's phone with it.
             QCOMPARE(Drive::Text(w, "Text9(1)"), QStringLiteral("二号改"));
             // After saving, the boxes show 02 as stored, the other's phone included, and the
             // record no longer counts as typed.
             QCOMPARE(Drive::Text(w, "Text9(4)"), QStringLiteral("0755-9"));
             QVERIFY(!EditedRecord::Of(Drive::Get<FlexGrid>(w, "Grid6"))->IsTyped());
         }},
        {"管理处设置: 01's phone typed where another changed it: one box, nothing written, the typing kept; a click shows 01 as stored",
         Offices, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm管理处设置");
             Drive::ClickCell(w, "Grid6", 1, 2);
             // The other changes 01's phone and name; the user then types the phone too, so both
             // wrote one column.
             OtherAdmin(db).Exec("UPDATE 设置管理处 SET GYD_tel = '0755-9', GYD_Name = '一号楼' WHERE GYD_DH = '01'");
             Drive::Type(w, "Text9(4)", "0755-2");
             Drive::Type(w, "Text9(2)", "一路改");
             // The save is refused with the changed-meanwhile message, nothing is written, and the
             // typed phone and address stay.
             QCOMPARE(OfficeSaved(w), (QStringList{"您确定要保存修改的管理项目吗？", ChangedMeanwhileText()}));
             QCOMPARE(StoredOffice(db, "01"), QStringList{"一号楼|0755-9|一路|<null>"});
             QCOMPARE(Drive::Text(w, "Text9(4)"), QStringLiteral("0755-2"));
             QCOMPARE(Drive::Text(w, "Text9(2)"), QStringLiteral("一路改"));
             // The list is read again: the other's name shows, on the office still typed.
             QCOMPARE(Drive::GridColumn(w, "Grid6", 2), (QStringList{"一号楼", "二号"}));
             QVERIFY(GridKeyHeld(w, "Grid6"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "Grid6")->Row(), 1);
             // A click on 01 asks before the typing goes; 确定 shows it as stored.
             Drive::ClearMessages();
             Drive::Answer(vbOK);
             // A click on 01 asks; with 确定 the boxes show 01 as stored, the other's phone and
             // name.
             Drive::ClickCell(w, "Grid6", 1, 2);
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Text9(4)"), QStringLiteral("0755-9"));
             QCOMPARE(Drive::Text(w, "Text9(1)"), QStringLiteral("一号楼"));
         }},
        {"管理处设置: 02 deleted by another, its name typed and saved: said gone, the typing kept, 02 gone from the list", Offices,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm管理处设置");
             Drive::ClickCell(w, "Grid6", 2, 2);
             // 02 is deleted after the window read it and before the name is typed.
             OtherAdmin(db).Exec("DELETE FROM 设置管理处 WHERE GYD_DH = '02'");
             Drive::Type(w, "Text9(1)", "二号改");
             // The save says the office is gone, the count stays 1 and the typing is kept with the
             // record still typed.
             QCOMPARE(OfficeSaved(w), (QStringList{"您确定要保存修改的管理项目吗？", "该管理项目已不存在！"}));
             QCOMPARE(db.Count("设置管理处"), 1);
             QCOMPARE(Drive::Text(w, "Text9(1)"), QStringLiteral("二号改"));
             QVERIFY(EditedRecord::Of(Drive::Get<FlexGrid>(w, "Grid6"))->IsTyped());
             // The list is read again and no longer has 02.
             QCOMPARE(Drive::GridColumn(w, "Grid6", 1), QStringList{"01"});
         }},
        {"房屋性质设置: 02 renamed where another deleted it: said gone, still typed, the list read again", HouseNatures,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm房屋性质设置");
             Drive::ClickItem(w, "List9", 1);
             OtherAdmin other(db);
             // 02 is deleted and 03 added, so the list read after the refused save differs from
             // the one the window opened on.
             other.Exec("DELETE FROM FWXZK WHERE FWXZ_DH = '02'");
             other.Exec("INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('03', '车位')");
             Drive::Type(w, "Text7(1)", "商铺用房");
             Drive::ClearMessages();
             Drive::Click(w, "SSCommand2");
             QCOMPARE(Drive::Messages(), QStringList{"该房屋性质已不存在！"});
             QCOMPARE(JoinedRows(db, "SELECT FWXZ_DH, FWXZ_XZ FROM FWXZK ORDER BY FWXZ_ID"), (QStringList{"01|住宅", "03|车位"}));
             QCOMPARE(Drive::Items(w, "List9"), (QStringList{"01 住宅", "03 车位"}));
             // Command3D16 still reads "新增", so the typed record is an edit of 02, not a new
             // nature.
             QCOMPARE(Drive::Text(w, "Command3D16"), QStringLiteral("新增"));
             // Still typed: a key in the list shows no other nature, and says why.
             DialogHooks::Clear();
             Drive::Key(w, "List9", Qt::Key_Down);
             // A key in the list is held with its note, and the editor keeps 02 and the typed
             // name.
             QCOMPARE(DialogHooks::StatusNotes(), QStringList{EditedRecord::KeyHeldNote()});
             QCOMPARE(Drive::Text(w, "Text7(0)"), QStringLiteral("02"));
             QCOMPARE(Drive::Text(w, "Text7(1)"), QStringLiteral("商铺用房"));
         }},
        {"房屋性质设置: 02 renamed by another and by the user: one box, nothing written, the list shows the other's name", HouseNatures,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm房屋性质设置");
             Drive::ClickItem(w, "List9", 1);
             // The other renames 02 before the user types another name, so both changed the name
             // column.
             OtherAdmin(db).Exec("UPDATE FWXZK SET FWXZ_XZ = '商业' WHERE FWXZ_DH = '02'");
             Drive::Type(w, "Text7(1)", "商铺用房");
             Drive::ClearMessages();
             Drive::Click(w, "SSCommand2");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             QCOMPARE(JoinedRows(db, "SELECT FWXZ_DH, FWXZ_XZ FROM FWXZK ORDER BY FWXZ_ID"), (QStringList{"01|住宅", "02|商业"}));
             QCOMPARE(Drive::Items(w, "List9"), (QStringList{"01 住宅", "02 商业"}));
             // The refused save reads the list again with the other's name while row 1 and the
             // typed name stay.
             QCOMPARE(Drive::Get<QListWidget>(w, "List9")->currentRow(), 1);
             QCOMPARE(Drive::Text(w, "Text7(1)"), QStringLiteral("商铺用房"));
             QVERIFY(ListKeyHeld(w, "List9", Qt::Key_Up));
         }},
        {"收费项目设置: 1's remark stored with CR LF, 确定 with nothing typed, then with its name typed: CR LF and another's rate kept",
         Items, [](const TestDb& db) { RemarkAndAnothersRateKept(db, "frm收费项目设置", "1", "住宅物业费", "住宅物业管理费"); }},
        {"押金项目设置: 9's remark stored with CR LF, 确定 with nothing typed, then with its name typed: CR LF and another's rate kept",
         Items, [](const TestDb& db) { RemarkAndAnothersRateKept(db, "frm押金项目设置", "9", "装修押金", "装修押金改"); }},
        {"押金项目设置: 9's remark typed where another changed it: one box, nothing written, the typing kept on 9",
         Items, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm押金项目设置");
             Drive::ClickCell(w, "Grid1", 1, 2);
             // The other changes 9's remark and rate; the user then types a remark and a name, so
             // the remark is a column both changed.
             OtherAdmin(db).Exec("UPDATE SetupSFXM SET bz = '他的', 税率 = 0.13 WHERE DH = '9'");
             Drive::Type(w, "Text1(2)", "我的");
             Drive::Type(w, "Text1(1)", "装修押金改");
             // Taken after the other's change and the typing, so the comparison shows the refused
             // save wrote nothing.
             const QStringList before = StoredRows(db, "SELECT * FROM SetupSFXM ORDER BY DH");
             Drive::ClearMessages();
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             QCOMPARE(StoredRows(db, "SELECT * FROM SetupSFXM ORDER BY DH"), before);
             QCOMPARE(ModePanel(w), QStringLiteral("修正"));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("9"));
             QCOMPARE(Drive::Get<QPlainTextEdit>(w, "Text1(2)")->toPlainText(), QStringLiteral("我的"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("装修押金改"));
             // The typed remark and name stay on 9 in 修正 mode, and the grid keys are held.
             QVERIFY(GridKeyHeld(w, "Grid1"));
         }},
        {"收费方式设置: POS机's rate changed to 0.008 by another, its remark typed and saved: the rate stays 0.008", PosMachine,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm收费方式设置");
             // Row 3 is POS机; its rate shows as 0.006 as seeded.
             Drive::ClickCell(w, "MSFlexGrid2", 3, 1);
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("0.006"));
             OtherAdmin(db).Exec("UPDATE 收款方式列表 SET 费率 = 0.008 WHERE 收款方式 = 'POS机'");
             Drive::Type(w, "Text1(3)", "次日到账");
             Drive::Click(w, "Command2");
             // Only the remark is typed, so the save succeeds and keeps the other's rate.
             QCOMPARE(Drive::Messages(), QStringList{"修改成功"});
             QCOMPARE(StoredPosMachine(db), QStringLiteral("1|0.008|660302|次日到账"));
             // Row 3's columns 1 to 5 show name, fee as "有", rate, subject as "code name" and
             // remark.
             QCOMPARE(Drive::GridRow(w, "MSFlexGrid2", 3).mid(1, 5), (QStringList{"POS机", "有", "0.008", "660302 手续费", "次日到账"}));
         }},
        {"收费方式设置: POS机's rate typed where another changed it: one box, nothing written, the typing kept; a click shows 0.008",
         PosMachine, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm收费方式设置");
             Drive::ClickCell(w, "MSFlexGrid2", 3, 1);
             OtherAdmin(db).Exec("UPDATE 收款方式列表 SET 费率 = 0.008 WHERE 收款方式 = 'POS机'");
             // The user types the rate the other changed, so the save is refused and nothing is
             // written.
             Drive::Type(w, "Text1(1)", "0.007");
             Drive::Type(w, "Text1(3)", "次日到账");
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             QCOMPARE(StoredPosMachine(db), QStringLiteral("1|0.008|660302|<null>"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("0.007"));
             QCOMPARE(Drive::Text(w, "Text1(3)"), QStringLiteral("次日到账"));
             // The list is read again: the other's rate shows, on the payment method still typed.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 3), (QStringList{"", "", "0.008"}));
             QVERIFY(GridKeyHeld(w, "MSFlexGrid2", Qt::Key_Up));
             // A click on POS机 asks before the typing goes; 确定 shows it as stored.
             Drive::ClearMessages();
             Drive::Answer(vbOK);
             // A click on POS机 asks; 确定 shows its stored rate and empty remark.
             Drive::ClickCell(w, "MSFlexGrid2", 3, 1);
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("0.008"));
             QCOMPARE(Drive::Text(w, "Text1(3)"), QString());
         }},
        {"收费方式设置: 转账 deleted by another, its remark typed and saved: said gone, the typing kept, 转账 gone from the list",
         PosMachine, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm收费方式设置");
             Drive::ClickCell(w, "MSFlexGrid2", 2, 1);
             // 转账 is deleted after the window read it.
             OtherAdmin(db).Exec("DELETE FROM 收款方式列表 WHERE 收款方式 = '转账'");
             Drive::Type(w, "Text1(3)", "次日到账");
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList{"该收款方式已不存在"});
             // Two methods remain; the list drops 转账 while the editor keeps it with the typing,
             // and Command2 is disabled.
             QCOMPARE(db.Count("收款方式列表"), 2);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"现金", "POS机"}));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("转账"));
             QCOMPARE(Drive::Text(w, "Text1(3)"), QStringLiteral("次日到账"));
             QVERIFY(!Drive::Get<QWidget>(w, "Command2")->isEnabled());
         }},
        {"收费方式设置: 支票 added by another, 支票 added by the user: refused by what is stored, the list shows the other's", PosMachine,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm收费方式设置");
             // The other adds 支票 before the user starts the same method.
             OtherAdmin(db).Exec("INSERT INTO 收款方式列表 (收款方式, 手续费) VALUES ('支票', 0)");
             Drive::Click(w, "Command1");
             Drive::Type(w, "Text1(0)", "支票");
             Drive::Click(w, "Command2");
             // The duplicate is refused, one 支票 stays stored, the list shows the other's, and the
             // new record stays with "取消".
             QCOMPARE(Drive::Messages(), QStringList{"“支票”收款方式已经设置"});
             QCOMPARE(db.Count("收款方式列表", "收款方式 = '支票'"), 1);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"现金", "转账", "POS机", "支票"}));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("支票"));
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
         }},
        {"票据类型设置: 02's copies changed by another, its name typed and saved: the copies stay", BillTypes, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm票据类型设置");
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             // The other changes 02's copies; the user types the name only.
             OtherAdmin(db).Exec("UPDATE 票据类型 SET 份数 = 200 WHERE 票据类型代号 = '02'");
             Drive::Type(w, "Text2", "定额收据改");
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList());
             // The save writes the name and keeps 200 copies.
             QCOMPARE(StoredBillTypes(db), (QStringList{"01 普通发票 50", "02 定额收据改 200"}));
         }},
        {"票据类型设置: 01's copies typed where another changed them: one box, nothing written, the typing kept", BillTypes,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm票据类型设置");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             // The other changes 01's copies and name; the user then types the copies.
             OtherAdmin(db).Exec("UPDATE 票据类型 SET 份数 = 80, 票据类型 = '普通发票甲' WHERE 票据类型代号 = '01'");
             Drive::Type(w, "Text4", "60");
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             // The save is refused: the other's values stay, the typed 60 stays, and the list
             // shows the other's name.
             QCOMPARE(StoredBillTypes(db), (QStringList{"01 普通发票甲 80", "02 定额收据 100"}));
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("60"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"普通发票甲", "定额收据"}));
             QVERIFY(GridKeyHeld(w, "MSFlexGrid1"));
         }},
        {"票据类型设置: 02 deleted by another, then 删除: said gone, the list read again", BillTypes, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm票据类型设置");
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             OtherAdmin other(db);
             other.Exec("DELETE FROM 票据类型 WHERE 票据类型代号 = '02'");
             // 02 is deleted and 03 added, so the reread list differs from the one first read.
             other.Exec("INSERT INTO 票据类型 (票据类型代号, 票据类型, 份数) VALUES ('03', '电子发票', 1)");
             Drive::Answer(vbYes);
             Drive::Click(w, "Command3");
             // The question names 02, then the delete reports it gone and the list shows 01 and
             // 03.
             QCOMPARE(Drive::Messages(), (QStringList{"是否确认要删除02?", "删除失败，该票据类型已不存在"}));
             QCOMPARE(StoredBillTypes(db), (QStringList{"01 普通发票 50", "03 电子发票 1"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"01", "03"}));
         }},
        {"收款年月性质对应科目设置: item 01 deleted by another, 收历年 added for it: said, nothing written, the items read again",
         PeriodSubjects, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm收款年月性质对应科目设置");
             Drive::Choose(w, "Combo2", "日常收费");
             // Item 01 is deleted after the category read it, so Combo1 still offers it.
             OtherAdmin(db).Exec("DELETE FROM SetupSFXM WHERE DH = '01'");
             Drive::Choose(w, "Combo1", "01 住宅物业费");
             Drive::Click(w, "Option1(0)");
             Drive::Type(w, "Text1(0)", "6001");
             Drive::Type(w, "Text1(1)", "主营业务收入");
             Drive::Click(w, "Command2");
             // The save says the item is gone, the two mappings stay, Combo1 is read again and
             // empty, and the typed subject and nature stay.
             QCOMPARE(Drive::Messages(), QStringList{"该收费项目已不存在！"});
             QCOMPARE(db.Count("收款年月性质对应科目设置"), 2);
             QCOMPARE(Drive::Items(w, "Combo1"), QStringList());
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("6001"));
             QVERIFY(Checked(w, "Option1(0)"));
         }},
        {"收款年月性质对应科目设置: 收当年's subject changed by another, its nature ticked and saved: the subject stays",
         PeriodSubjects, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm收款年月性质对应科目设置");
             Drive::Choose(w, "Combo2", "日常收费");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // The other sets 收当年 to 2203; the user only changes the nature.
             OtherAdmin(db).Exec("UPDATE 收款年月性质对应科目设置 SET 对应科目代号 = '2203' WHERE 性质 = '收当年'");
             Drive::Click(w, "Option1(0)");
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList());
             // The save writes 收历年 and keeps the other's 2203.
             QCOMPARE(JoinedRows(db, "SELECT 性质, 对应科目代号 FROM 收款年月性质对应科目设置 ORDER BY ID"),
                      (QStringList{"收历年|2203", "预收明年|2203"}));
         }},
    } + ChargesDeleteCases() + ChargesParentCases();
}

// Each delete of these screens over another administrator's change: the record changed
// meanwhile is not deleted (said, the list read again, the record shown as stored, a
// second 删除 deletes it); one gone, or deleted and stored anew under its code, is said
// gone and the list read again; an office that was given a lock row meanwhile stays.
inline QList<RowCase> ChargesDeleteCases() {
    using namespace ChargesCases;
    using namespace DeleteAfterCases;
    // The refusal text shared by every delete refused over a changed row.
    const QString refused = DeleteRefused();
    // The five DeleteScreen values hold, in order, the seed, a function that opens the screen on
    // the record, one that answers yes and clicks 删除, the stored-rows query and a function that
    // reads the rows the screen shows.
    const DeleteScreen payment{PosMachine,
                               [] {
                                   QWidget* w = Drive::Open("frm收费方式设置");
                                   // Row 3 of MSFlexGrid2 is POS机 once PosMachine has seeded it.
                                   Drive::ClickCell(w, "MSFlexGrid2", 3, 1);
                                   return w;
                               },
                               [](QWidget* w) {
                                   Drive::Answer(vbYes);
                                   Drive::Click(w, "Command3");
                               },
                               "SELECT 收款方式, 费率 FROM 收款方式列表 ORDER BY ID",
                               [](QWidget* w) { return Drive::GridColumn(w, "MSFlexGrid2", 1); }};
    const DeleteScreen bill{BillTypes,
                            [] {
                                QWidget* w = Drive::Open("frm票据类型设置");
                                Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
                                return w;
                            },
                            [](QWidget* w) {
                                Drive::Answer(vbYes);
                                Drive::Click(w, "Command3");
                            },
                            "SELECT 票据类型代号, 票据类型, 份数 FROM 票据类型 ORDER BY ID",
                            [](QWidget* w) { return Drive::GridColumn(w, "MSFlexGrid1", 1); }};
    const DeleteScreen nature{HouseNatures,
                              [] {
                                  QWidget* w = Drive::Open("frm房屋性质设置");
                                  // List row 1 is 02 商铺.
                                  Drive::ClickItem(w, "List9", 1);
                                  return w;
                              },
                              [](QWidget* w) {
                                  Drive::Answer(vbYes);
                                  Drive::Click(w, "Command3D18");
                              },
                              "SELECT FWXZ_DH, FWXZ_XZ FROM FWXZK ORDER BY FWXZ_ID",
                              [](QWidget* w) { return Drive::Items(w, "List9"); }};
    const DeleteScreen period{PeriodSubjects,
                              [] {
                                  QWidget* w = Drive::Open("frm收款年月性质对应科目设置");
                                  // 日常收费 must be chosen first or the grid holds no mappings; row 1
                                  // is 收当年.
                                  Drive::Choose(w, "Combo2", "日常收费");
                                  Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
                                  return w;
                              },
                              [](QWidget* w) {
                                  Drive::Answer(vbYes);
                                  Drive::Click(w, "Command3");
                              },
                              "SELECT 性质, 对应科目代号 FROM 收款年月性质对应科目设置 ORDER BY ID",
                              [](QWidget* w) {
                                  QStringList rows;
                                  // Row count comes from column 2's length; cells 2 and 3 of each
                                  // row are joined with "|" so they read like the stored query,
                                  // e.g. "收当年|2203".
                                  for (int r = 1; r <= Drive::GridColumn(w, "MSFlexGrid1", 2).size(); ++r)
                                      rows << Drive::GridRow(w, "MSFlexGrid1", r).mid(2, 2).join(QLatin1Char('|'));
                                  return rows;
                              }};
    // The offices with the lock rows of their codes ("锁" and the code).
    const DeleteScreen office{Offices,
                              [] {
                                  QWidget* w = Drive::Open("frm管理处设置");
                                  Drive::ClickCell(w, "Grid6", 2, 2);
                                  return w;
                              },
                              [](QWidget* w) {
                                  Drive::Answer(vbYes);
                                  Drive::Click(w, "Command3D22");
                              },
                              "SELECT GYD_DH, GYD_tel FROM 设置管理处 UNION ALL SELECT '锁' || 管理处, 锁定 FROM 房产信息编辑设定 ORDER BY 1",
                              [](QWidget* w) { return Drive::GridColumn(w, "Grid6", 1); }};
    // Expected first messages of each screen's delete question, reused across its cases.
    const QString askPayment = QStringLiteral("确定要删除POS机");
    const QString askBill = QStringLiteral("是否确认要删除02?");
    const QString askNature = QStringLiteral("确信要删除02 商铺");
    const QString askPeriod = QStringLiteral("确认要删除“住宅物业费 收当年”的对应科目吗？");
    const QString askOffice = QStringLiteral("您确定要删除【02 二号】管理项目吗？");
    // Each spec gives the other's SQL, the messages, the stored rows and the list shown; the
    // refused cases add a box with its value and the rows left after a second 删除.
    return {
        DeleteCase("收费方式设置 删除: POS机 renamed 刷卡机 with 费率 0.8 by another: refused, 刷卡机 shown; 删除 again deletes it", payment,
                   {"UPDATE 收款方式列表 SET 收款方式 = '刷卡机', 费率 = 0.8 WHERE 收款方式 = 'POS机'",
                    {askPayment, refused},
                    {"现金|<null>", "转账|<null>", "刷卡机|0.8"},
                    {"现金", "转账", "刷卡机"},
                    {"Text1(1)", "0.8"},
                    {"现金|<null>", "转账|<null>"}}),
        DeleteCase("收费方式设置 删除: POS机 deleted by another: said gone, the list read again", payment,
                   {"DELETE FROM 收款方式列表 WHERE 收款方式 = 'POS机'",
                    {askPayment, "该收款方式已不存在"},
                    {"现金|<null>", "转账|<null>"},
                    {"现金", "转账"},
                    {"Text1(0)", ""}}),
        DeleteCase("收费方式设置 删除: POS机 deleted and stored anew by another: the new one stays, said gone", payment,
                   {"DELETE FROM 收款方式列表 WHERE 收款方式 = 'POS机'; INSERT INTO 收款方式列表 (收款方式, 手续费, 费率, 对应科目)"
                    " VALUES ('POS机', 1, 0.006, '660302')",
                    {askPayment, "该收款方式已不存在"},
                    {"现金|<null>", "转账|<null>", "POS机|0.006"},
                    {"现金", "转账", "POS机"}}),
        DeleteCase("票据类型设置 删除: 02's copies changed by another: refused, 200 shown; 删除 again deletes it", bill,
                   {"UPDATE 票据类型 SET 份数 = 200 WHERE 票据类型代号 = '02'",
                    {askBill, refused},
                    {"01|普通发票|50", "02|定额收据|200"},
                    {"01", "02"},
                    {"Text4", "200"},
                    {"01|普通发票|50"}}),
        DeleteCase("票据类型设置 删除: 02 deleted and stored anew by another: the new one stays, said gone", bill,
                   {"DELETE FROM 票据类型 WHERE 票据类型代号 = '02'; INSERT INTO 票据类型 (票据类型代号, 票据类型, 份数) VALUES ('02', '定额收据', 100)",
                    {askBill, "删除失败，该票据类型已不存在"},
                    {"01|普通发票|50", "02|定额收据|100"},
                    {"01", "02"}}),
        DeleteCase("房屋性质设置 删除: 02 renamed 商业 by another: refused, 商业 shown; 删除 again deletes it", nature,
                   {"UPDATE FWXZK SET FWXZ_XZ = '商业' WHERE FWXZ_DH = '02'",
                    {askNature, refused},
                    {"01|住宅", "02|商业"},
                    {"01 住宅", "02 商业"},
                    {"Text7(1)", "商业"},
                    {"01|住宅"}}),
        DeleteCase("房屋性质设置 删除: 02 deleted by another: said gone, the list read again", nature,
                   {"DELETE FROM FWXZK WHERE FWXZ_DH = '02'", {askNature, "该房屋性质已不存在！"}, {"01|住宅"}, {"01 住宅"}}),
        DeleteCase("房屋性质设置 删除: 02 deleted and stored anew by another: the new one stays, said gone", nature,
                   {"DELETE FROM FWXZK WHERE FWXZ_DH = '02'; INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('02', '商铺')",
                    {askNature, "该房屋性质已不存在！"},
                    {"01|住宅", "02|商铺"},
                    {"01 住宅", "02 商铺"}}),
        DeleteCase("收款年月性质对应科目设置 删除: 收当年's subject changed by another: refused, 2203 shown; 删除 again deletes it", period,
                   {"UPDATE 收款年月性质对应科目设置 SET 对应科目代号 = '2203' WHERE 性质 = '收当年'",
                    {askPeriod, refused},
                    {"收当年|2203", "预收明年|2203"},
                    {"收当年|2203", "预收明年|2203"},
                    {"Text1(0)", "2203"},
                    {"预收明年|2203"}}),
        DeleteCase("收款年月性质对应科目设置 删除: 收当年 deleted by another: said gone, the list read again", period,
                   {"DELETE FROM 收款年月性质对应科目设置 WHERE 性质 = '收当年'",
                    {askPeriod, "该设置已不存在！"},
                    {"预收明年|2203"},
                    {"预收明年|2203"}}),
        DeleteCase("收款年月性质对应科目设置 删除: 收当年 deleted and stored anew by another: the new one stays, said gone", period,
                   {"DELETE FROM 收款年月性质对应科目设置 WHERE 性质 = '收当年'; INSERT INTO 收款年月性质对应科目设置"
                    " (收费项目代号, 收费项目名称, 性质, 对应科目代号) VALUES ('01', '住宅物业费', '收当年', '6001')",
                    {askPeriod, "该设置已不存在！"},
                    {"预收明年|2203", "收当年|6001"},
                    {"预收明年|2203", "收当年|6001"}}),
        DeleteCase("管理处设置 删除: 02's phone changed by another: refused, the phone shown; 删除 again deletes it", office,
                   {"UPDATE 设置管理处 SET GYD_tel = '0755-9' WHERE GYD_DH = '02'",
                    {askOffice, refused},
                    {"01|<null>", "02|0755-9"},
                    {"01", "02"},
                    {"Text9(4)", "0755-9"},
                    {"01|<null>"}}),
        DeleteCase("管理处设置 删除: 02 given a lock row by another: refused, the office and its lock row stay; 删除 again deletes both",
                   office,
                   {"INSERT INTO 房产信息编辑设定 (管理处, 锁定) VALUES ('02', 1)",
                    {askOffice, refused},
                    {"01|<null>", "02|<null>", "锁02|1"},
                    {"01", "02"},
                    {},
                    {"01|<null>"}}),
        DeleteCase("管理处设置 删除: 02 deleted by another: said gone, the list read again", office,
                   {"DELETE FROM 设置管理处 WHERE GYD_DH = '02'",
                    {askOffice, "该管理项目已不存在！"},
                    {"01|<null>"},
                    {"01"},
                    {"Text9(1)", ""}}),
        DeleteCase("管理处设置 删除: 02 deleted and stored anew by another: the new one stays, said gone", office,
                   {"DELETE FROM 设置管理处 WHERE GYD_DH = '02'; INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('02', '二号')",
                    {askOffice, "该管理项目已不存在！"},
                    {"01|<null>", "02|<null>"},
                    {"01", "02"}}),
    };
}
namespace ChargesCases {
// The offices 01 and 02 under department 01, and a second department 02 分公司.
inline void OfficesAndBranch(const TestDb& db) {
    // Offices plus department 02, so an office can be moved to a department that another then
    // ends.
    Offices(db);
    db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('02', '分公司')");
}
// 现金, 转账 and the subject 6603 财务费用.
inline void PaymentsAndSubject(const TestDb& db) {
    // 6603 is there to pick as a fee subject before another deletes or renames it.
    PaymentMethods(db);
    db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('6603', '财务费用')");
}
// Items and deposit items, and a subject 6002 其他业务收入 below 60.
inline void ItemsAndSubject(const TestDb& db) {
    // 6002 is a second subject under 60 for the item cases.
    Items(db);
    db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('6002', '其他业务收入', '60')");
}
// The item shown (row `row` of Grid1) given subject 6002 from the tree; another ends
// 6002 before 确定: said, nothing written, the typing kept.
inline void ItemSubjectEnded(const TestDb& db, const char* screen, int row, const QString& said) {
    QWidget* w = Drive::Open(QString::fromUtf8(screen));
    // Row `row` of Grid1 is clicked before the rows are taken, so `before` is what the window
    // read.
    Drive::ClickCell(w, "Grid1", row, 2);
    const QStringList before = StoredRows(db, "SELECT * FROM SetupSFXM ORDER BY DH");
    // Command5 opens the subject tree and the double-click on "$6002" fills Text2.
    Drive::Click(w, "Command5");
    Drive::DblClickNode(w, "TreeView1", "$6002");
    QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("6002 其他业务收入"));
    // The subject is deleted after being picked and before 确定.
    OtherAdmin(db).Exec("DELETE FROM 财务科目 WHERE 科目代号 = '6002'");
    Drive::ClearMessages();
    Drive::Click(w, "Command1");
    // The save says `said`, writes nothing, and keeps the picked subject with the record typed.
    QCOMPARE(Drive::Messages(), QStringList{said});
    QCOMPARE(StoredRows(db, "SELECT * FROM SetupSFXM ORDER BY DH"), before);
    QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("6002 其他业务收入"));
    QVERIFY(EditedRecord::Of(Drive::Get<FlexGrid>(w, "Grid1"))->IsTyped());
}
// The subject tree opened and closed, 6001 renamed by another, the tree opened again: it
// shows the subject as stored now.
inline void SubjectTreeReadAgain(const TestDb& db, const char* screen, const char* button) {
    QWidget* w = Drive::Open(QString::fromUtf8(screen));
    // Command5 is clicked to open the tree and again to close it before the rename; the third
    // click opens it again.
    Drive::Click(w, button);
    Drive::Click(w, button);
    OtherAdmin(db).Exec("UPDATE 财务科目 SET 科目名称 = '主营收入' WHERE 科目代号 = '6001'");
    Drive::Click(w, button);
    QVERIFY(Drive::Get<QWidget>(w, "TreeView1")->isVisible());
    // Picking 6001 after reopening gives the name as stored now.
    Drive::DblClickNode(w, "TreeView1", "$6001");
    QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("6001 主营收入"));
}
// The subject tree left open while another renames 6001 and removes 6002: a double-click
// on 6002 picks nothing and the tree no longer offers it; one on 6001 picks it by its
// name as stored now.
inline void SubjectPickedAsStored(const TestDb& db, const char* screen) {
    QWidget* w = Drive::Open(QString::fromUtf8(screen));
    Drive::ClickCell(w, "Grid1", 1, 2);
    // The subject shown for row 1 is kept to check that a failed pick leaves it.
    const QString before = Drive::Text(w, "Text2");
    Drive::Click(w, "Command5");
    // Both changes happen while the tree stays open.
    OtherAdmin(db).Exec("UPDATE 财务科目 SET 科目名称 = '主营收入' WHERE 科目代号 = '6001'");
    OtherAdmin(db).Exec("DELETE FROM 财务科目 WHERE 科目代号 = '6002'");
    // The double-click on deleted 6002 leaves Text2 unchanged, and the tree no longer has "$6002".
    Drive::DblClickNode(w, "TreeView1", "$6002");
    QCOMPARE(Drive::Text(w, "Text2"), before);
    QVERIFY(!Drive::NodeKeys(w, "TreeView1").contains(QStringLiteral("$6002")));
    // 6001 is picked with its new name.
    Drive::DblClickNode(w, "TreeView1", "$6001");
    QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("6001 主营收入"));
}
}

// A write under a parent another ended or renamed since the window read it, and what a
// window offers to pick from, read when the user opens it.
inline QList<RowCase> ChargesParentCases() {
    using namespace ChargesCases;
    using namespace DeleteAfterCases;
    // The success message of an office delete.
    const QString said = QStringLiteral("管理项目删除成功！");
    // 现金 (no fee: Null rate and subject), its subject rewritten as an empty text by
    // another program.
    const DeleteScreen cash{PaymentMethods,
                            [] {
                                QWidget* w = Drive::Open("frm收费方式设置");
                                Drive::ClickCell(w, "MSFlexGrid2", 1, 1);
                                return w;
                            },
                            [](QWidget* w) {
                                Drive::Answer(vbYes);
                                Drive::Click(w, "Command3");
                            },
                            "SELECT 收款方式, 对应科目 FROM 收款方式列表 ORDER BY ID",
                            [](QWidget* w) { return Drive::GridColumn(w, "MSFlexGrid2", 1); }};
    // 02's 说明 is stored with CR LF, so a rewrite to LF alone can be tested.
    const DeleteScreen billWithPurpose{[](const TestDb& db) {
                                           BillTypes(db);
                                           // char(13) and char(10) build CR LF in the SQL.
                                           db.Exec("UPDATE 票据类型 SET 说明 = '定额' || char(13) || char(10) || '收据'"
                                                   " WHERE 票据类型代号 = '02'");
                                       },
                                       [] {
                                           QWidget* w = Drive::Open("frm票据类型设置");
                                           Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
                                           return w;
                                       },
                                       [](QWidget* w) {
                                           Drive::Answer(vbYes);
                                           Drive::Click(w, "Command3");
                                       },
                                       "SELECT 票据类型代号, 票据类型 FROM 票据类型 ORDER BY ID",
                                       [](QWidget* w) { return Drive::GridColumn(w, "MSFlexGrid1", 1); }};
    const DeleteScreen office{Offices,
                              [] {
                                  QWidget* w = Drive::Open("frm管理处设置");
                                  Drive::ClickCell(w, "Grid6", 2, 2);
                                  return w;
                              },
                              [](QWidget* w) {
                                  Drive::Answer(vbYes);
                                  Drive::Click(w, "Command3D22");
                              },
                              "SELECT GYD_DH, GYD_tel FROM 设置管理处 ORDER BY 1",
                              [](QWidget* w) { return Drive::GridColumn(w, "Grid6", 1); }};
    return {
        // ---- a row rewritten in a form the window shows the same is deleted ----
        DeleteCase("收费方式设置 删除: 现金's Null subject rewritten as an empty text by another program: deleted", cash,
                   {"UPDATE 收款方式列表 SET 对应科目 = '' WHERE 收款方式 = '现金'",
                    {"确定要删除现金", "删除成功!"},
                    {"转账|<null>"},
                    {"转账"}}),
        DeleteCase("票据类型设置 删除: 02's purpose rewritten with LF for CR LF by another program: deleted", billWithPurpose,
                   {"UPDATE 票据类型 SET 说明 = '定额' || char(10) || '收据' WHERE 票据类型代号 = '02'",
                    {"是否确认要删除02?"},
                    {"01|普通发票"},
                    {"01"}}),
        DeleteCase("管理处设置 删除: 02's Null phone, fax and address in English rewritten as empty texts by another program: deleted",
                   office,
                   {"UPDATE 设置管理处 SET GYD_tel = '', 传真 = '', GYD_Name_eng = '' WHERE GYD_DH = '02'",
                    {QStringLiteral("您确定要删除【02 二号】管理项目吗？"), said},
                    {"01|<null>"},
                    {"01"}}),

        // ---- a parent ended meanwhile refuses the save ----
        {"管理处设置: 02 given department 02, which another ends before 保存: said, nothing written, the typing kept", OfficesAndBranch,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm管理处设置");
             Drive::ClickCell(w, "Grid6", 2, 2);
             // Department 02 is picked for office 02 through the tree behind Command5.
             Drive::Click(w, "Command5");
             Drive::DblClickNode(w, "TreeView1", "$02");
             QCOMPARE(Drive::Text(w, "Text9(6)"), QStringLiteral("02 分公司"));
             // The department is given an end date after the pick and before 保存.
             OtherAdmin(db).Exec("UPDATE 职能部门new SET 终止日期 = '2020-01-01' WHERE 职能部门编号 = '02'");
             const QStringList before = StoredRows(db, "SELECT * FROM 设置管理处 ORDER BY GYD_ID");
             // The save is refused, writes nothing and keeps the department typed; the tree no
             // longer offers "$02".
             QCOMPARE(OfficeSaved(w), (QStringList{"您确定要保存修改的管理项目吗？", "对应部门【02 分公司】已不存在！"}));
             QCOMPARE(StoredRows(db, "SELECT * FROM 设置管理处 ORDER BY GYD_ID"), before);
             QCOMPARE(Drive::Text(w, "Text9(6)"), QStringLiteral("02 分公司"));
             QVERIFY(EditedRecord::Of(Drive::Get<FlexGrid>(w, "Grid6"))->IsTyped());
             QVERIFY(!Drive::NodeKeys(w, "TreeView1").contains(QStringLiteral("$02")));
         }},
        {"管理处设置: a new office under department 02, which another ends before 保存: said, nothing added", OfficesAndBranch,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm管理处设置");
             Drive::Click(w, "Command1");
             Drive::Type(w, "Text9(0)", "03");
             Drive::Type(w, "Text9(1)", "三号");
             Drive::Type(w, "Text9(2)", "三路");
             Drive::Type(w, "Text9(3)", "丙");
             // A new office under 02, which is ended before 保存; nothing is added and the typed
             // code stays.
             PickFromDropDown(w, "Combo1", "居住物业");
             Drive::Click(w, "Command5");
             Drive::DblClickNode(w, "TreeView1", "$02");
             OtherAdmin(db).Exec("UPDATE 职能部门new SET 终止日期 = '2020-01-01' WHERE 职能部门编号 = '02'");
             QCOMPARE(OfficeSaved(w), (QStringList{"您确定要保存新增的管理项目吗？", "对应部门【02 分公司】已不存在！"}));
             QCOMPARE(db.Count("设置管理处"), 2);
             QCOMPARE(Drive::Text(w, "Text9(0)"), QStringLiteral("03"));
         }},
        {"管理处设置: the department picker opened again after another renamed 01 shows its new name", Offices,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm管理处设置");
             Drive::ClickCell(w, "Grid6", 1, 2);
             // Command5 is clicked to open and close the picker before the rename, so the third
             // click opens it again.
             Drive::Click(w, "Command5");
             Drive::Click(w, "Command5");
             OtherAdmin(db).Exec("UPDATE 职能部门new SET 职能部门名称 = '总公司本部' WHERE 职能部门编号 = '01'");
             Drive::Click(w, "Command5");
             // The picker lists the department by its new name, and picking it fills Text9(6) with
             // it.
             QCOMPARE(Drive::NodeTexts(w, "TreeView1"), QStringList{"01 总公司本部"});
             Drive::DblClickNode(w, "TreeView1", "$01");
             QCOMPARE(Drive::Text(w, "Text9(6)"), QStringLiteral("01 总公司本部"));
         }},
        {"收费方式设置: 转账 given a fee under 6603, which another deletes before 确定: said, nothing written, the typing kept",
         PaymentsAndSubject, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm收费方式设置");
             Drive::ClickCell(w, "MSFlexGrid2", 2, 1);
             // A fee with rate and subject 6603 is typed for 转账.
             Drive::Click(w, "Check1");
             Drive::Type(w, "Text1(1)", "0.6");
             Drive::Click(w, "Command4");
             Drive::ClickNode(w, "TreeView1", "$6603");
             // 6603 is deleted after the pick and before 确定.
             OtherAdmin(db).Exec("DELETE FROM 财务科目 WHERE 科目代号 = '6603'");
             const QStringList before = StoredRows(db, "SELECT * FROM 收款方式列表 ORDER BY ID");
             Drive::ClearMessages();
             Drive::Click(w, "Command2");
             // The save says the subject is gone, writes nothing, and keeps the typed subject.
             QCOMPARE(Drive::Messages(), QStringList{"对应科目【6603 财务费用】已不存在！"});
             QCOMPARE(StoredRows(db, "SELECT * FROM 收款方式列表 ORDER BY ID"), before);
             QCOMPARE(Drive::Text(w, "Text1(2)"), QStringLiteral("6603 财务费用"));
             QVERIFY(EditedRecord::Of(Drive::Get<FlexGrid>(w, "MSFlexGrid2"))->IsTyped());
         }},
        {"收费方式设置: the subject tree opened again after another renamed 6603 shows its new name", PaymentsAndSubject,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm收费方式设置");
             Drive::ClickCell(w, "MSFlexGrid2", 2, 1);
             Drive::Click(w, "Check1");
             // Command4 is clicked to open and close the tree before the rename.
             Drive::Click(w, "Command4");
             Drive::Click(w, "Command4");
             OtherAdmin(db).Exec("UPDATE 财务科目 SET 科目名称 = '手续费支出' WHERE 科目代号 = '6603'");
             Drive::Click(w, "Command4");
             Drive::ClickNode(w, "TreeView1", "$6603");
             // The reopened tree gives 6603's new name.
             QCOMPARE(Drive::Text(w, "Text1(2)"), QStringLiteral("6603 手续费支出"));
         }},
        {"收费项目设置: item 1 given subject 6002, which another deletes before 确定: said, nothing written", ItemsAndSubject,
         [](const TestDb& db) { ItemSubjectEnded(db, "frm收费项目设置", 1, QStringLiteral("所选科目已不存在，请重新选择！")); }},
        {"押金项目设置: deposit item 9 given subject 6002, which another deletes before 确定: said, nothing written", ItemsAndSubject,
         [](const TestDb& db) { ItemSubjectEnded(db, "frm押金项目设置", 1, QStringLiteral("所选科目已不存在，请重新选择！")); }},
        {"收费项目设置: the subject tree opened again after another renamed 6001 shows its new name", Items,
         [](const TestDb& db) { SubjectTreeReadAgain(db, "frm收费项目设置", "Command5"); }},
        {"押金项目设置: the subject tree opened again after another renamed 6001 shows its new name", Items,
         [](const TestDb& db) { SubjectTreeReadAgain(db, "frm押金项目设置", "Command5"); }},
        {"收费项目设置: the subject tree left open while another renames 6001 and removes 6002 picks them as stored", ItemsAndSubject,
         [](const TestDb& db) { SubjectPickedAsStored(db, "frm收费项目设置"); }},
        {"押金项目设置: the subject tree left open while another renames 6001 and removes 6002 picks them as stored", ItemsAndSubject,
         [](const TestDb& db) { SubjectPickedAsStored(db, "frm押金项目设置"); }},
        {"管理处设置: the department picker left open, 01 renamed by another, the window left and come back to: picks the new name",
         Offices, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm管理处设置");
             Drive::ClickCell(w, "Grid6", 1, 2);
             // The picker stays open while the other renames 01.
             Drive::Click(w, "Command5");
             OtherAdmin(db).Exec("UPDATE 职能部门new SET 职能部门名称 = '总公司本部' WHERE 职能部门编号 = '01'");
             // Activating the window again reads the picker again, so it lists the new name and
             // picking it fills Text9(6).
             ActivatedAgain(w);
             QCOMPARE(Drive::NodeTexts(w, "TreeView1"), QStringList{"01 总公司本部"});
             Drive::DblClickNode(w, "TreeView1", "$01");
             QCOMPARE(Drive::Text(w, "Text9(6)"), QStringLiteral("01 总公司本部"));
         }},
    };
}
