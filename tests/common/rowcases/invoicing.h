#pragma once
#include "RowCase.h"
#include "DatabaseHeld.h"
#include "OtherAdmin.h"
#include "ReadsRefused.h"

#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/Session.h"
#include "common/TreeView.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QWheelEvent>

namespace InvoicingCases {
// Items 01 物业费 and 02 停车费; office A with no stored settings.
inline void Items(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO SetupSFXM (DH, XM) VALUES ('01', '物业费');\n"
        "INSERT INTO SetupSFXM (DH, XM) VALUES ('02', '停车费');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('A', '甲项目');\n"));
}
inline QLineEdit* Editor(const QWidget* w) { return Drive::Get<QLineEdit>(w, "Text1"); }
inline void Enter(const QWidget* w) { QTest::keyClick(Editor(w), Qt::Key_Return); }
inline void TypeKeys(const QWidget* w, const char* keys) {
    for (const char* k = keys; *k; ++k) QTest::keyClick(Editor(w), *k);
}
// The number typed into 物业费's cell, the down key, Enter: the editor went with its
// cell, so Enter writes nothing and the number reaches no row. The save then finds
// nothing to refuse.
inline void NumberTypedThenDown(const TestDb& db, const char* screen, int numberCol, bool asks) {
    QWidget* w = Drive::Open(QString::fromUtf8(screen));
    Drive::Choose(w, "Combo1", "A 甲项目");
    Drive::ClickCell(w, "MSFlexGrid1", 1, numberCol);
    TypeKeys(w, "42");
    GridKey(w, "MSFlexGrid1", Qt::Key_Down);
    QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 2);
    QVERIFY(!Editor(w)->isVisible());
    Enter(w);
    QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", numberCol), (QStringList{"", ""}));
    Drive::ClearMessages();
    if (asks) Drive::Answer(vbYes);
    Drive::Click(w, "Command1");
    for (const QString& m : Drive::Messages()) QVERIFY2(!m.contains(QStringLiteral("数据不完整")), qPrintable(m));
    QCOMPARE(db.Count("税控盘收费项目设置"), 0);
}
// Items 01, 02 and 10 to 69: more than the grid shows at once.
inline void ManyItems(const TestDb& db) {
    Items(db);
    for (int i = 10; i < 70; ++i)
        db.Exec("INSERT INTO SetupSFXM (DH, XM) VALUES (?, ?)", {QString::number(i), QStringLiteral("项目%1").arg(i)});
}
// A number typed into row 40's cell, the wheel, then Enter and Space: the keys reach
// the grid alone (nothing is saved, nothing is asked), and the number the user typed
// stays in its own cell, not saved.
inline void NumberTypedThenWheel(const TestDb& db, const char* screen) {
    QWidget* w = Drive::Open(QString::fromUtf8(screen));
    auto* grid = Drive::Get<FlexGrid>(w, "MSFlexGrid1");
    Drive::Choose(w, "Combo1", "A 甲项目");
    Drive::ClickCell(w, "MSFlexGrid1", 40, 4);
    TypeKeys(w, "42");
    const int top = grid->TopRow();
    const QPoint at = grid->viewport()->rect().center();
    QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 360), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(grid->viewport(), &wheel);
    QVERIFY(grid->TopRow() < top);
    QVERIFY(!Editor(w)->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
    Drive::ClearMessages();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(Drive::Messages(), QStringList());
    QCOMPARE(db.Count("税控盘收费项目设置"), 0);
    QStringList numbers(grid->Rows() - 1);
    numbers[39] = QStringLiteral("42");
    QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 4), numbers);
    // A changed cell, as after Enter: the office's stored settings are no longer what
    // the grid shows, so they cannot be applied to other offices from here.
    QVERIFY(!Drive::Get<QWidget>(w, "Label2(0)")->isEnabled());
}
// Offices A 甲项目 and B 乙项目, items 01 物业费 and 02 停车费.
inline void TwoOffices(const TestDb& db) {
    Items(db);
    db.Exec("INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('B', '乙项目')");
}
// 物业费's number, name and rate typed and entered, as the user fills a row.
inline void FillFirstRow(const QWidget* w) {
    Drive::ClickCell(w, "MSFlexGrid1", 1, 4);
    TypeKeys(w, "42");
    Enter(w);  // on to the name, offered 物业费
    Enter(w);  // on to the rate
    TypeKeys(w, "6");
    Enter(w);  // on to 增值税特殊管理
}
// A number typed into 物业费's cell, then another cell clicked: the text goes with the
// cell it was typed into, so choosing office B asks nothing.
inline void LeftCellThenOffice(const char* screen) {
    QWidget* w = Drive::Open(QString::fromUtf8(screen));
    Drive::Choose(w, "Combo1", "A 甲项目");
    Drive::ClickCell(w, "MSFlexGrid1", 1, 4);
    TypeKeys(w, "42");
    Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
    QVERIFY(!Editor(w)->isVisible());
    Drive::ClearMessages();
    Drive::Choose(w, "Combo1", "B 乙项目");
    QCOMPARE(Drive::Messages(), QStringList());
    QCOMPARE(Drive::Get<QComboBox>(w, "Combo1")->currentText(), QStringLiteral("B 乙项目"));
}
// A number entered for A; B cannot be read: one box, no question (the read comes
// first), A stays on show with its number, and the number is still asked about before
// another office replaces it.
inline void OfficeUnreadKeepsTyped(const TestDb& db, const char* screen) {
    QWidget* w = Drive::Open(QString::fromUtf8(screen));
    auto* offices = Drive::Get<QComboBox>(w, "Combo1");
    Drive::Choose(w, "Combo1", "A 甲项目");
    Drive::ClickCell(w, "MSFlexGrid1", 1, 4);
    TypeKeys(w, "42");
    Enter(w);
    const bool applicable = Drive::Get<QWidget>(w, "Label2(0)")->isEnabled();
    Drive::ClearMessages();
    {
        DatabaseHeld held(db);
        PickFromDropDown(w, "Combo1", "B 乙项目");
    }
    QCOMPARE(Drive::Messages().size(), 1);  // the error alone
    QVERIFY2(!Drive::Messages().first().contains(EditedRecord::DropQuestion()), qPrintable(Drive::Messages().first()));
    QCOMPARE(offices->currentText(), QStringLiteral("A 甲项目"));
    QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 1).value(4), QStringLiteral("42"));
    QCOMPARE(Drive::Get<QWidget>(w, "Label2(0)")->isEnabled(), applicable);
    Drive::ClearMessages();
    Drive::Answer(vbCancel);
    PickFromDropDown(w, "Combo1", "B 乙项目");
    QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
    QCOMPARE(offices->currentText(), QStringLiteral("A 甲项目"));
    QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 1).value(4), QStringLiteral("42"));
}
// Office A with a stored row for 01 (11 物业费, rate 6), office B with none.
inline void StoredForA(const TestDb& db) {
    TwoOffices(db);
    db.Exec("INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('A', '01', '11', '物业费', '6')");
}
// A's stored row walked with Enter, cell by cell: nothing changes, so choosing B asks
// nothing; the number changed and entered, choosing A again asks.
inline void EnterAlongStoredRow(const char* screen) {
    QWidget* w = Drive::Open(QString::fromUtf8(screen));
    Drive::Choose(w, "Combo1", "A 甲项目");
    const QStringList row = Drive::GridRow(w, "MSFlexGrid1", 1);
    QCOMPARE(row.mid(4, 3), (QStringList{"11", "物业费", "6"}));
    Drive::ClickCell(w, "MSFlexGrid1", 1, 3);
    for (int i = 0; i < 5; ++i) Enter(w);
    QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 1), row);
    QVERIFY(Drive::Get<QWidget>(w, "Label2(0)")->isEnabled());
    Drive::ClearMessages();
    PickFromDropDown(w, "Combo1", "B 乙项目");
    QCOMPARE(Drive::Messages(), QStringList());
    QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("B 乙项目"));
    PickFromDropDown(w, "Combo1", "A 甲项目");
    Drive::ClickCell(w, "MSFlexGrid1", 1, 4);
    TypeKeys(w, "2");
    Enter(w);
    QVERIFY(!Drive::Get<QWidget>(w, "Label2(0)")->isEnabled());
    Drive::ClearMessages();
    Drive::Answer(vbCancel);
    PickFromDropDown(w, "Combo1", "B 乙项目");
    QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
    QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("A 甲项目"));
}
inline QString StoredSettings(const TestDb& db) {
    return JoinedRows(db, "SELECT 管理处 || ':' || DH || ':' || SKDH || ':' || SKXM || ':' || 税率 || ':' || "
                          "IFNULL(增值税特殊管理, '') FROM 税控盘收费项目设置 ORDER BY ID")
        .join(QLatin1Char(' '));
}

// 01 总部 (no office) with 0101 财务部 (office GL01) and 0102 工程部 (office GL02, no
// terminal) under it; the session may see every department.
inline void TerminalDepartments(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('01', '总部');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0101', '财务部');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0102', '工程部');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0101', '01', '2010-01-01');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0102', '01', '2010-01-01');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号, 百望云机构代码, 开户银行, 银行账号, 办公地址)"
        " VALUES ('GL01', '一号项目', '0101', 'ORG01', '工商银行', '6222', '一号路1号');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号, 百望云机构代码, 开户银行, 银行账号, 办公地址)"
        " VALUES ('GL02', '二号项目', '0102', NULL, '建设银行 9555', '9555', '二号路2号');\n"));
    CurrentDeptNo = QStringLiteral("0101");
    CurrentPostCode = QStringLiteral("G01");
    db.Exec("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES ('项目管理', '0101', 'G01')");
}
// The departments above, and 财务部's stored row with the paper terminal T001.
inline void TerminalWithRow(const TestDb& db) {
    TerminalDepartments(db);
    db.Exec("INSERT INTO 开票部门对应开票终端设置 (部门代号, 部门名称, 管理处代码, 管理处名称, 开票终端代码, 百望云机构代码,"
            " 百望云机构名称, 开户银行及账号, 营业地址及电话) VALUES ('0101', '财务部', 'GL01', '一号项目', 'T001', 'ORG01',"
            " '财务部开票', '工商银行 6222', '一号路1号')");
}
inline QString StoredTerminals(const TestDb& db) {
    return JoinedRows(db, "SELECT 部门代号, 开票终端代码, 开票机器地点 FROM 开票部门对应开票终端设置 ORDER BY ID", "<null>")
        .join(QLatin1Char(' '));
}

// ---- every window opens whole or not at all ----

// What each window of the invoicing settings shows once it has read: the items and
// offices, the departments, the addresses and the service settings.
inline void EveryWindow(const TestDb& db) {
    TwoOffices(db);
    TerminalDepartments(db);
    db.Script(QStringLiteral(
        "INSERT INTO 系统设置表 (名称, 值) VALUES ('电子发票接口URL', 'http://e');\n"
        "INSERT INTO 系统设置表 (名称, 值) VALUES ('扫码支付接口URL', 'http://pay');\n"
        "INSERT INTO 开票服务器及纳税人设置 (开票服务器域名, appKey, appSecret, userSalt, UserName, Password, 纳税人识别号,"
        " 纳税人名称, 纳税人地址电话, 纳税人银行账号) VALUES ('http://bw', 'k', 's', 'salt', 'u', 'p', '91', '公司', '地址', '银行');\n"));
}
// Opened while another program holds the database: the window stays closed and one box
// says why; once the database is free it opens on everything it reads.
inline void OpensWholeOrNot(const TestDb& db, const char* screen, const std::function<void(QWidget*)>& whole) {
    const QString name = QString::fromUtf8(screen);
    Drive::ClearMessages();
    {
        DatabaseHeld held(db);
        QVERIFY(!Screens::Show(name));
        Drive::Settle();
    }
    QVERIFY(!Screens::Get(name));
    QCOMPARE(Drive::Messages().size(), 1);
    QVERIFY2(Drive::Messages().first().startsWith(QStringLiteral("数据库正被其他用户或程序使用，本次操作没有执行。")),
             qPrintable(Drive::Messages().first()));
    QWidget* w = Drive::Open(name);
    QVERIFY(w);
    whole(w);
    QCOMPARE(Drive::Messages().size(), 1);
}
inline void ItemsAndOffices(QWidget* w) {
    QCOMPARE(Drive::Items(w, "Combo1"), (QStringList{"A 甲项目", "B 乙项目", "GL01 一号项目", "GL02 二号项目"}));
    QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"01 物业费", "02 停车费"}));
}

// ---- applying to several offices: all or nothing ----

// Offices A (its rows for 01 and 02), B, C and D (their old rows for 02); inserts for D
// are refused (a trigger), until the test drops it.
inline void FourOffices(const TestDb& db) {
    TwoOffices(db);
    db.Script(QStringLiteral(
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('C', '丙项目');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('D', '丁项目');\n"
        "INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('A', '01', '11', '物业', '6');\n"
        "INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('A', '02', '12', '停车', '9');\n"
        "INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('B', '02', '5', '旧', '3');\n"
        "INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('C', '02', '5', '旧', '3');\n"
        "INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('D', '02', '5', '旧', '3');\n"
        "CREATE TRIGGER refuse BEFORE INSERT ON 税控盘收费项目设置 WHEN NEW.管理处 = 'D'"
        " BEGIN SELECT RAISE(ABORT, 'refused'); END;\n"));
}
// The rows of B, C and D, "office:DH:SKDH" by office and item.
inline QString OtherOffices(const TestDb& db) {
    return JoinedRows(db, "SELECT 管理处 || ':' || DH || ':' || SKDH FROM 税控盘收费项目设置"
                          " WHERE 管理处 IN ('B', 'C', 'D') ORDER BY 管理处, DH")
        .join(QLatin1Char(' '));
}
// A's rows applied to B, C and D, D refused: no office changed, one box saying the
// action was not carried out, the panel still open with its ticks; once D is accepted
// the same 应用 replaces all three.
inline void ApplyAllOrNothing(const TestDb& db, const char* screen, const QString& done) {
    QWidget* w = Drive::Open(QString::fromUtf8(screen));
    Drive::Choose(w, "Combo1", "A 甲项目");
    Drive::Click(w, "Label2(0)");
    for (const char* office : {"B 乙项目", "C 丙项目", "D 丁项目"})
        Drive::TickItem(w, "List1", Drive::Items(w, "List1").indexOf(QString::fromUtf8(office)));
    const QStringList ticked = Drive::Checked(w, "List1");
    QCOMPARE(ticked.size(), 3);
    const QString before = OtherOffices(db);
    Drive::ClearMessages();
    Drive::Answer(vbYes);
    Drive::Click(w, "Command4");
    QCOMPARE(Drive::Messages().size(), 2);  // the question, then the failure
    QVERIFY2(Drive::Messages().last().startsWith(kRefusedLine), qPrintable(Drive::Messages().last()));
    QCOMPARE(OtherOffices(db), before);
    QVERIFY(Drive::Get<QWidget>(w, "Picture1")->isVisible());
    QCOMPARE(Drive::Checked(w, "List1"), ticked);
    QVERIFY(Drive::Get<QWidget>(w, "Command4")->isEnabled());
    db.Exec("DROP TRIGGER refuse");
    Drive::ClearMessages();
    Drive::Answer(vbYes);
    Drive::Click(w, "Command4");
    QCOMPARE(Drive::LastMessage(), done);
    QCOMPARE(OtherOffices(db), QStringLiteral("B:01:11 B:02:12 C:01:11 C:02:12 D:01:11 D:02:12"));
    QVERIFY(!Drive::Get<QWidget>(w, "Picture1")->isVisible());
}

// A's rows applied to B and C, C deleted by another after the window listed it: said,
// no office changed, the panel still open on the offices stored now with B still ticked;
// 应用 again replaces B alone.
inline void ApplyToAnOfficeGone(const TestDb& db, const char* screen, const QString& gone, const QString& done) {
    db.Exec("DROP TRIGGER refuse");
    QWidget* w = Drive::Open(QString::fromUtf8(screen));
    Drive::Choose(w, "Combo1", "A 甲项目");
    Drive::Click(w, "Label2(0)");
    for (const char* office : {"B 乙项目", "C 丙项目"})
        Drive::TickItem(w, "List1", Drive::Items(w, "List1").indexOf(QString::fromUtf8(office)));
    OtherAdmin(db).Exec("DELETE FROM 设置管理处 WHERE GYD_DH = 'C'");
    const QString before = OtherOffices(db);
    Drive::ClearMessages();
    Drive::Answer(vbYes);
    Drive::Click(w, "Command4");
    QCOMPARE(Drive::Messages().size(), 2);  // the question, then the office gone
    QCOMPARE(Drive::Messages().last(), gone);
    QCOMPARE(OtherOffices(db), before);
    QVERIFY(Drive::Get<QWidget>(w, "Picture1")->isVisible());
    QCOMPARE(Drive::Items(w, "List1"), (QStringList{"B 乙项目", "D 丁项目"}));
    QCOMPARE(Drive::Checked(w, "List1"), QStringList{"B 乙项目"});
    QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("A 甲项目"));
    Drive::ClearMessages();
    Drive::Answer(vbYes);
    Drive::Click(w, "Command4");
    QCOMPARE(Drive::LastMessage(), done);
    QCOMPARE(OtherOffices(db), QStringLiteral("B:01:11 B:02:12 C:02:5 D:02:5"));
}

// ---- a save keeps typed what it did not store ----

// Items 01 and 02, offices A and B, and the subject 6001.
inline void ItemsAndSubject(const TestDb& db) {
    TwoOffices(db);
    db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('6001', '主营业务收入')");
}
// 停车费 (row 2) given the subject 6001 through the picker, no item number; 物业费's
// number, name and rate entered too when `alsoRow1`. 保存 stores 物业费 (or nothing):
// 停车费's subject stays on show and typed, so choosing B asks; 取消 keeps it.
inline void SkippedRowStaysTyped(const TestDb& db, const char* screen, bool alsoRow1, bool asksToSave) {
    QWidget* w = Drive::Open(QString::fromUtf8(screen));
    Drive::Choose(w, "Combo1", "A 甲项目");
    if (alsoRow1) {
        Drive::ClickCell(w, "MSFlexGrid1", 1, 4);
        TypeKeys(w, "42");
        Enter(w);
        Enter(w);
        TypeKeys(w, "6");
        Enter(w);
    }
    Drive::ClickCell(w, "MSFlexGrid1", 2, 3);
    Drive::Click(w, "Command3");
    Drive::ClickNode(w, "TreeView1", "$6001");
    Drive::Click(w, "Command11");
    const QString picked = QStringLiteral("6001 主营业务收入");
    QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 2).value(3), picked);
    Drive::ClearMessages();
    if (asksToSave) Drive::Answer(vbYes);
    Drive::Click(w, "Command1");
    QCOMPARE(db.Count("税控盘收费项目设置"), alsoRow1 ? 1 : 0);
    QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 2).value(3), picked);
    QVERIFY(EditedRecord::Of(Drive::Get<FlexGrid>(w, "MSFlexGrid1"))->IsTyped());
    Drive::ClearMessages();
    Drive::Answer(vbCancel);
    PickFromDropDown(w, "Combo1", "B 乙项目");
    QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
    QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("A 甲项目"));
    QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 2).value(3), picked);
    if (alsoRow1) QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 1).mid(4, 3), (QStringList{"42", "物业费", "6"}));
}

// ---- another administrator's change between the window's read and its save ----

// Office A storing 01 (11 物业费, rate 6) and 02 (12 停车费, rate 9); office B none.
inline void StoredTwoForA(const TestDb& db) {
    StoredForA(db);
    db.Exec("INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('A', '02', '12', '停车费', '9')");
}
// A rate typed into a row's cell and entered.
inline void RateEntered(const QWidget* w, int row, const char* rate) {
    Drive::ClickCell(w, "MSFlexGrid1", row, 6);
    TypeKeys(w, rate);
    Enter(w);
}
// 保存, the question answered where the screen asks one.
inline void SaveGrid(QWidget* w, bool asks) {
    Drive::ClearMessages();
    if (asks) Drive::Answer(vbYes);
    Drive::Click(w, "Command1");
}
// A shown, then another changes 02's rate; the user changes 01's rate and saves: 02
// keeps the other's rate.
inline void AnothersRateKept(const TestDb& db, const char* screen, bool asks) {
    QWidget* w = Drive::Open(QString::fromUtf8(screen));
    Drive::Choose(w, "Combo1", "A 甲项目");
    OtherAdmin(db).Exec("UPDATE 税控盘收费项目设置 SET 税率 = '13' WHERE 管理处 = 'A' AND DH = '02'");
    RateEntered(w, 1, "7");
    SaveGrid(w, asks);
    QCOMPARE(StoredSettings(db), QStringLiteral("A:01:11:物业费:7: A:02:12:停车费:13:"));
    QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 6), (QStringList{"7", "13"}));
}
// A shown, then another stores a setting for 02; the user fills 02 and saves: refused,
// one setting for 02, the grid as typed.
inline void AddedByBoth(const TestDb& db, const char* screen, bool asks) {
    QWidget* w = Drive::Open(QString::fromUtf8(screen));
    Drive::Choose(w, "Combo1", "A 甲项目");
    OtherAdmin(db).Exec("INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('A', '02', '77', '停车', '3')");
    Drive::ClickCell(w, "MSFlexGrid1", 2, 4);
    TypeKeys(w, "42");
    Enter(w);  // on to the name, offered 停车费
    Enter(w);
    TypeKeys(w, "6");
    Enter(w);
    SaveGrid(w, asks);
    QCOMPARE(Drive::LastMessage(), ChangedMeanwhileText());
    QCOMPARE(StoredSettings(db), QStringLiteral("A:01:11:物业费:6: A:02:77:停车:3:"));
    QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 2).mid(4, 3), (QStringList{"42", "停车费", "6"}));
    QVERIFY(EditedRecord::Of(Drive::Get<FlexGrid>(w, "MSFlexGrid1"))->IsTyped());
}
// A shown, then another deletes A's setting for 02. 01's rate saved: 02 stays deleted.
// 02's rate saved instead: said, nothing written; saved again, 02 is stored as shown.
inline void DeletedByAnother(const TestDb& db, const char* screen, bool asks, bool typedInto02) {
    QWidget* w = Drive::Open(QString::fromUtf8(screen));
    Drive::Choose(w, "Combo1", "A 甲项目");
    OtherAdmin(db).Exec("DELETE FROM 税控盘收费项目设置 WHERE 管理处 = 'A' AND DH = '02'");
    if (!typedInto02) {
        RateEntered(w, 1, "7");
        SaveGrid(w, asks);
        QCOMPARE(StoredSettings(db), QStringLiteral("A:01:11:物业费:7:"));
        QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 2).mid(4, 3), (QStringList{"", "", ""}));
        return;
    }
    RateEntered(w, 2, "5");
    SaveGrid(w, asks);
    QCOMPARE(Drive::LastMessage(), QStringLiteral("第2行的税控项目设置已不存在，本次保存没有执行！"));
    QCOMPARE(StoredSettings(db), QStringLiteral("A:01:11:物业费:6:"));
    QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 2).mid(4, 3), (QStringList{"12", "停车费", "5"}));
    SaveGrid(w, asks);
    QCOMPARE(StoredSettings(db), QStringLiteral("A:01:11:物业费:6: A:02:12:停车费:5:"));
}
// A shown, then another deletes office A; 01 filled and saved: said, nothing written,
// the office list read again without A.
inline void OfficeDeletedByAnother(const TestDb& db, const char* screen, bool asks) {
    QWidget* w = Drive::Open(QString::fromUtf8(screen));
    Drive::Choose(w, "Combo1", "A 甲项目");
    OtherAdmin(db).Exec("DELETE FROM 设置管理处 WHERE GYD_DH = 'A'");
    FillFirstRow(w);
    SaveGrid(w, asks);
    QCOMPARE(Drive::LastMessage(), QStringLiteral("该管理处已不存在！"));
    QCOMPARE(db.Count("税控盘收费项目设置"), 0);
    QCOMPARE(Drive::Items(w, "Combo1"), QStringList{"B 乙项目"});
    QCOMPARE(Drive::Get<QComboBox>(w, "Combo1")->currentIndex(), -1);
    QVERIFY(!Drive::Get<QWidget>(w, "Command1")->isEnabled());
}

// ---- applying what the window read, never under the office's own code ----

// Offices A (01: 0012 物业 6 %, 02: 12 停车 9 %) and B (an old row for 02).
inline void AppliedFromA(const TestDb& db) {
    TwoOffices(db);
    db.Script(QStringLiteral(
        "INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('A', '01', '0012', '物业', '6');\n"
        "INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('A', '02', '12', '停车', '9');\n"
        "INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('B', '02', '5', '旧', '3');\n"));
}
// The rows of an office, "DH:SKDH:税率" by item.
inline QString OfficeRows(const TestDb& db, const char* office) {
    return JoinedRows(db, QStringLiteral("SELECT DH || ':' || SKDH || ':' || 税率 FROM 税控盘收费项目设置 WHERE 管理处 = '%1'"
                                         " ORDER BY DH, ID").arg(QString::fromUtf8(office)))
        .join(QLatin1Char(' '));
}
// The apply panel opened, B ticked, 应用 answered 是.
inline void ApplyToB(QWidget* w) {
    Drive::Click(w, "Label2(0)");
    Drive::TickItem(w, "List1", Drive::Items(w, "List1").indexOf(QStringLiteral("B 乙项目")));
    Drive::ClearMessages();
    Drive::Answer(vbYes);
    Drive::Click(w, "Command4");
}
// A shown; another changes A's 01 to 0099 / 9 %; A applied to B: one box, B unchanged,
// the grid read again showing A as stored (the panel still open with B ticked where
// `panelKept`); applied again from there, B gets A as stored.
inline void ApplyOverAnothersChange(const TestDb& db, const char* screen, const QString& refused, const QString& done,
                                    bool panelKept = false) {
    QWidget* w = Drive::Open(QString::fromUtf8(screen));
    Drive::Choose(w, "Combo1", "A 甲项目");
    OtherAdmin(db).Exec("UPDATE 税控盘收费项目设置 SET SKDH = '0099', 税率 = '9' WHERE 管理处 = 'A' AND DH = '01'");
    ApplyToB(w);
    QCOMPARE(Drive::Messages().size(), 2);  // the question, then the refusal
    QCOMPARE(Drive::LastMessage(), refused);
    QCOMPARE(OfficeRows(db, "B"), QStringLiteral("02:5:3"));
    QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 1).mid(4, 3), (QStringList{"0099", "物业", "9"}));
    QCOMPARE(Drive::Get<QWidget>(w, "Picture1")->isVisible(), panelKept);
    if (panelKept) QCOMPARE(Drive::Checked(w, "List1"), QStringList{"B 乙项目"});
    QVERIFY(!EditedRecord::Of(Drive::Get<FlexGrid>(w, "MSFlexGrid1"))->IsTyped());
    ApplyToB(w);
    QCOMPARE(Drive::LastMessage(), done);
    QCOMPARE(OfficeRows(db, "B"), QStringLiteral("01:0099:9 02:12:9"));
    QCOMPARE(OfficeRows(db, "A"), QStringLiteral("01:0099:9 02:12:9"));
}
// A second row of the office table under A's code (the table does not forbid it): the
// apply list of either A leaves both out; every office ticked (选择全部 where the screen
// has it) and applied, A keeps its own rows and B gets them.
inline void ApplyNeverUnderTheOwnCode(const TestDb& db, const char* screen, bool selectAll, const QString& done) {
    AppliedFromA(db);
    db.Exec("INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('A', '甲项目二')");
    db.Exec("INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('A', '99', '77', '未列', '1')");
    QWidget* w = Drive::Open(QString::fromUtf8(screen));
    const QString a = OfficeRows(db, "A");
    Drive::Choose(w, "Combo1", "A 甲项目二");
    Drive::Click(w, "Label2(0)");
    QCOMPARE(Drive::Items(w, "List1"), QStringList{"B 乙项目"});
    Drive::Click(w, "Image1");
    Drive::Choose(w, "Combo1", "A 甲项目");
    Drive::Click(w, "Label2(0)");
    QCOMPARE(Drive::Items(w, "List1"), QStringList{"B 乙项目"});
    if (selectAll) Drive::Click(w, "Check1");
    else Drive::TickItem(w, "List1", 0);
    QCOMPARE(Drive::Checked(w, "List1"), QStringList{"B 乙项目"});
    Drive::ClearMessages();
    Drive::Answer(vbYes);
    Drive::Click(w, "Command4");
    QCOMPARE(Drive::LastMessage(), done);
    QCOMPARE(OfficeRows(db, "A"), a);
    QCOMPARE(OfficeRows(db, "B"), QStringLiteral("01:0012:6 02:12:9"));
}

// ---- a delete acts on the row as read ----

// 财务部 shown; another's statements on its row; 删除 answered 是: what is said, what
// stays stored ("部门代号|开票终端代码|开票机器地点"), the paper code shown then (the
// department read again) and whether 删除 is still offered.
inline void DeleteOverAnother(const TestDb& db, const QString& other, const QString& said, const QString& stored,
                              const QString& shownPaper, bool deletable) {
    QWidget* w = Drive::Open("frm开票部门对应开票终端设置");
    Drive::ClickNode(w, "TreeView1", "$0101");
    OtherAdmin(db).Script(other);
    Drive::ClearMessages();
    Drive::Answer(vbYes);
    Drive::Click(w, "Command3");
    QCOMPARE(Drive::Messages().size(), 2);  // the question, then what was done
    QCOMPARE(Drive::LastMessage(), said);
    QCOMPARE(StoredTerminals(db), stored);
    QCOMPARE(Drive::Text(w, "Text1(0)"), shownPaper);
    QCOMPARE(Drive::Get<QWidget>(w, "Command3")->isEnabled(), deletable);
    QVERIFY(!EditedRecord::Of(Drive::Get<TreeView>(w, "TreeView1"))->IsTyped());
    if (!deletable) return;
    // The row as now shown is deleted.
    Drive::Answer(vbYes);
    Drive::Click(w, "Command3");
    QCOMPARE(db.Count("开票部门对应开票终端设置", "部门代号 = '0101'"), 0);
}

// ---- typing kept when the window closes ----

// Typed into a box of a settings window, then 关闭: the question; 取消 keeps the window
// and the typing, 确定 closes it. Nothing typed (or typed back), or saved: no question.
inline void CloseAsksAboutTyping(const TestDb& db, const char* screen, const char* box, const char* save) {
    const QString name = QString::fromUtf8(screen);
    QWidget* w = Drive::Open(name);
    const QString shown = Drive::Text(w, QString::fromUtf8(box));
    Drive::Type(w, QString::fromUtf8(box), QStringLiteral("typed"));
    Drive::Type(w, QString::fromUtf8(box), shown);
    Drive::ClearMessages();
    Drive::Click(w, "Command2");
    Drive::Settle();
    QCOMPARE(Drive::Messages(), QStringList());
    QVERIFY(!Screens::Get(name));

    w = Drive::Open(name);
    Drive::Type(w, QString::fromUtf8(box), QStringLiteral("http://typed"));
    Drive::Answer(vbCancel);
    Drive::Click(w, "Command2");
    Drive::Settle();
    QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
    QCOMPARE(Screens::Get(name), w);
    QVERIFY(w->isVisible());
    QCOMPARE(Drive::Text(w, QString::fromUtf8(box)), QStringLiteral("http://typed"));
    Drive::Answer(vbOK);
    Drive::Click(w, "Command2");
    Drive::Settle();
    QVERIFY(!Screens::Get(name));
    QCOMPARE(Drive::Messages().size(), 2);

    // Saved: closing asks nothing (the service settings say they were saved).
    const qsizetype savedSays = name == QStringLiteral("frm开票服务器及纳税人设置") ? 1 : 0;
    w = Drive::Open(name);
    Drive::Type(w, QString::fromUtf8(box), QStringLiteral("http://saved"));
    Drive::ClearMessages();
    Drive::Click(w, QString::fromUtf8(save));
    QCOMPARE(Drive::Messages().size(), savedSays);
    Drive::Click(w, "Command2");
    Drive::Settle();
    QVERIFY(!Screens::Get(name));
    QCOMPARE(Drive::Messages().size(), savedSays);
    Q_UNUSED(db);
}
}

inline QList<RowCase> InvoicingRowCases() {
    using namespace InvoicingCases;
    return {
        {"开票项目设置New: number typed in row 40, wheel, Enter, Space", ManyItems,
         [](const TestDb& db) { NumberTypedThenWheel(db, "frm开票项目设置New"); }},
        {"开票项目设置 (earlier): number typed in row 40, wheel, Enter, Space", ManyItems,
         [](const TestDb& db) { NumberTypedThenWheel(db, "frm开票项目设置"); }},
        {"开票项目设置New: number typed in 01, down, Enter, 保存", Items,
         [](const TestDb& db) { NumberTypedThenDown(db, "frm开票项目设置New", 4, true); }},
        {"开票项目设置 (earlier): number typed in 01, down, Enter, 保存", Items,
         [](const TestDb& db) { NumberTypedThenDown(db, "frm开票项目设置", 4, false); }},
        {"开票项目设置New: number of 01 entered, down, 保存 stores 01 only", Items, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm开票项目设置New");
             Drive::Choose(w, "Combo1", "A 甲项目");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 4);
             TypeKeys(w, "42");
             Enter(w);  // on to the name, offered 物业费
             Enter(w);  // on to the rate
             TypeKeys(w, "6");
             Enter(w);  // on to 增值税特殊管理, locked, with its picker button
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QVERIFY(!Drive::Get<QWidget>(w, "Command3")->isVisible());
             Enter(w);
             Drive::Answer(vbYes);
             Drive::Click(w, "Command1");
             QCOMPARE(db.Value("SELECT DH || ':' || SKDH || ':' || SKXM || ':' || 税率 FROM 税控盘收费项目设置").toString(),
                      QStringLiteral("01:42:物业费:6"));
             QCOMPARE(db.Count("税控盘收费项目设置"), 1);
             QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 2).mid(3, 7), (QStringList{"", "", "", "", "", "", ""}));
         }},
        // ---- typing kept ----
        {"开票部门对应开票终端设置: 工程部 typed, down, up, 保存 stores what was typed", TerminalDepartments,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm开票部门对应开票终端设置");
             Drive::ClickNode(w, "TreeView1", "$0102");
             Drive::Type(w, "Text1(0)", "T777");
             Drive::Type(w, "Text1(5)", "二楼");
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             Drive::Key(w, "TreeView1", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text2(0)"), QStringLiteral("0102"));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("T777"));
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{"部门【工程部】的开票终端信息保存成功！"});
             QCOMPARE(StoredTerminals(db), QStringLiteral("0102|T777|二楼"));
         }},
        {"开票部门对应开票终端设置: keys past a department without an office raise no box", TerminalDepartments,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm开票部门对应开票终端设置");
             Drive::ClickNode(w, "TreeView1", "$0101");
             Drive::ClearMessages();
             Drive::Key(w, "TreeView1", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text2(0)"), QStringLiteral("01"));
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text2(0)"), QStringLiteral("0101"));
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(DialogHooks::StatusNotes(), QStringList{"开票部门【总部】没有设置对应的管理处！"});
             Drive::Type(w, "Text1(0)", "T1");
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{"部门【财务部】的开票终端信息保存成功！"});
             QCOMPARE(StoredTerminals(db), QStringLiteral("0101|T1|<null>"));
         }},
        {"开票项目设置New: the list picker follows its keys: 免税, down, 确定 writes 不征税", Items, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm开票项目设置New");
             Drive::Choose(w, "Combo1", "A 甲项目");
             FillFirstRow(w);
             Drive::Click(w, "Command3");
             Drive::ClickNode(w, "TreeView2", "L2");
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("免税"));
             Drive::Key(w, "TreeView2", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("不征税"));
             Drive::Click(w, "Command6");
             QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 1).value(7), QStringLiteral("不征税"));
             Drive::Answer(vbYes);
             Drive::Click(w, "Command1");
             QCOMPARE(StoredSettings(db), QStringLiteral("A:01:42:物业费:6:不征税"));
         }},
        {"开票项目设置New: typed for A, keys and wheel on the office list held, B asked, 取消, 保存", TwoOffices,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm开票项目设置New");
             auto* offices = Drive::Get<QComboBox>(w, "Combo1");
             Drive::Choose(w, "Combo1", "A 甲项目");
             FillFirstRow(w);
             Drive::Key(w, "Combo1", Qt::Key_Down);
             Wheel(offices, 1);
             QCOMPARE(offices->currentText(), QStringLiteral("A 甲项目"));
             Drive::ClearMessages();
             Drive::Answer(vbCancel);
             Drive::Choose(w, "Combo1", "B 乙项目");
             // (The driver picks once more when the entry shown is not the one picked.)
             QVERIFY(!Drive::Messages().isEmpty());
             QCOMPARE(Drive::Messages().filter(EditedRecord::DropQuestion()), Drive::Messages());
             QCOMPARE(offices->currentText(), QStringLiteral("A 甲项目"));
             QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 1).mid(4, 3), (QStringList{"42", "物业费", "6"}));
             Drive::Answer(vbYes);
             Drive::Click(w, "Command1");
             QCOMPARE(StoredSettings(db), QStringLiteral("A:01:42:物业费:6:"));
             // Saved: B is chosen at once, and nothing typed for it is asked about.
             Drive::ClearMessages();
             Drive::Choose(w, "Combo1", "B 乙项目");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 1).value(4), QString());
         }},
        {"开票项目设置 (earlier): typed for A, B asked, 确定 drops it", TwoOffices, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm开票项目设置");
             auto* offices = Drive::Get<QComboBox>(w, "Combo1");
             Drive::Choose(w, "Combo1", "A 甲项目");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 4);
             TypeKeys(w, "42");
             Enter(w);
             Drive::Key(w, "Combo1", Qt::Key_Down);
             QCOMPARE(offices->currentText(), QStringLiteral("A 甲项目"));
             Drive::ClearMessages();
             Drive::Answer(vbOK);
             Drive::Choose(w, "Combo1", "B 乙项目");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(offices->currentText(), QStringLiteral("B 乙项目"));
             QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 1).value(4), QString());
             QCOMPARE(db.Count("税控盘收费项目设置"), 0);
             // Nothing typed for B: the keys choose offices again.
             Drive::Key(w, "Combo1", Qt::Key_Up);
             QCOMPARE(offices->currentText(), QStringLiteral("A 甲项目"));
         }},
        {"开票项目设置New: number typed, another cell clicked, B chosen without a question", TwoOffices,
         [](const TestDb&) { LeftCellThenOffice("frm开票项目设置New"); }},
        {"开票项目设置 (earlier): number typed, another cell clicked, B chosen without a question", TwoOffices,
         [](const TestDb&) { LeftCellThenOffice("frm开票项目设置"); }},
        {"开票项目设置New: number entered, B unread: one box and no question, A kept and still asked about", TwoOffices,
         [](const TestDb& db) { OfficeUnreadKeepsTyped(db, "frm开票项目设置New"); }},
        {"开票项目设置 (earlier): number entered, B unread: one box and no question, A kept and still asked about", TwoOffices,
         [](const TestDb& db) { OfficeUnreadKeepsTyped(db, "frm开票项目设置"); }},
        {"开票项目设置New: 定位 finds B, the question declined, 下一个 finds B again", TwoOffices, [](const TestDb&) {
             QWidget* w = Drive::Open("frm开票项目设置New");
             auto* offices = Drive::Get<QComboBox>(w, "Combo1");
             Drive::Choose(w, "Combo1", "A 甲项目");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 4);
             TypeKeys(w, "42");
             Enter(w);
             Drive::Type(w, "Text3", "乙");
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command7");
             QCOMPARE(offices->currentText(), QStringLiteral("A 甲项目"));
             Drive::ClearMessages();
             Drive::Answer(vbOK);
             Drive::Click(w, "Command7");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(offices->currentText(), QStringLiteral("B 乙项目"));
         }},

        // ---- a read that fails changes nothing ----
        {"开票部门对应开票终端设置: a department whose row cannot be read changes nothing; 保存 then changes 财务部's row",
         TerminalWithRow, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm开票部门对应开票终端设置");
             // Nothing shown yet: the click that fails leaves nothing to save.
             Drive::ClearMessages();
             {
                 DatabaseHeld held(db);
                 Drive::ClickNode(w, "TreeView1", "$0101");
             }
             QCOMPARE(Drive::Messages().size(), 1);
             QCOMPARE(Drive::Text(w, "Text2(0)"), QString());
             QVERIFY(!Drive::Get<QWidget>(w, "Command1")->isEnabled());
             Drive::ClickNode(w, "TreeView1", "$0101");
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("T001"));
             // 财务部 shown: 工程部 cannot be read, 财务部 and its row stay; and so they do when
             // the office is read but the row is not.
             Drive::ClearMessages();
             {
                 DatabaseHeld held(db);
                 Drive::ClickNode(w, "TreeView1", "$0102");
             }
             QCOMPARE(Drive::Messages().size(), 1);
             db.Exec("ALTER TABLE 开票部门对应开票终端设置 RENAME TO 终端设置old");
             Drive::ClickNode(w, "TreeView1", "$0102");
             QCOMPARE(Drive::Messages().size(), 2);
             db.Exec("ALTER TABLE 终端设置old RENAME TO 开票部门对应开票终端设置");
             QCOMPARE(Drive::Text(w, "Text2(0)"), QStringLiteral("0101"));
             QCOMPARE(Drive::Text(w, "Text2(2)"), QStringLiteral("GL01"));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("T001"));
             QCOMPARE(TreeView::Key(Drive::Get<TreeView>(w, "TreeView1")->currentItem()), QStringLiteral("$0101"));
             QVERIFY(Drive::Get<QWidget>(w, "Command3")->isEnabled());
             Drive::Type(w, "Text1(0)", "T555");
             Drive::ClearMessages();
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{"部门【财务部】的开票终端信息保存成功！"});
             QCOMPARE(StoredTerminals(db), QStringLiteral("0101|T555|<null>"));
             QCOMPARE(db.Value("SELECT 管理处代码 FROM 开票部门对应开票终端设置").toString(), QStringLiteral("GL01"));
         }},
        {"开票部门对应开票终端设置: 保存 not read back: one box, the row stays the department's, the next 保存 changes it",
         TerminalDepartments, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm开票部门对应开票终端设置");
             Drive::ClickNode(w, "TreeView1", "$0102");
             Drive::Type(w, "Text1(0)", "T7");
             Drive::ClearMessages();
             {
                 const ReadsRefused refused("开票部门对应开票终端设置", "insert into 开票部门对应开票终端设置");
                 Drive::Click(w, "Command1");
             }
             QCOMPARE(Drive::Messages().size(), 1);
             QVERIFY2(Drive::Messages().first().startsWith(QStringLiteral("部门【工程部】的开票终端信息保存成功！")),
                      qPrintable(Drive::Messages().first()));
             QVERIFY(Drive::Get<QWidget>(w, "Command3")->isEnabled());
             Drive::Type(w, "Text1(0)", "T8");
             Drive::Click(w, "Command1");
             QCOMPARE(StoredTerminals(db), QStringLiteral("0102|T8|<null>"));
         }},

        // ---- typed means changed ----
        {"开票部门对应开票终端设置: typed back holds nothing; a real change holds the tree's keys", TerminalWithRow,
         [](const TestDb&) {
             QWidget* w = Drive::Open("frm开票部门对应开票终端设置");
             Drive::ClickNode(w, "TreeView1", "$0101");
             Drive::Type(w, "Text1(5)", "二楼");
             Drive::Type(w, "Text1(5)", "");
             Drive::Type(w, "Text1(0)", "T001");
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text2(0)"), QStringLiteral("0102"));
             Drive::Type(w, "Text1(0)", "T2");
             DialogHooks::Clear();
             Drive::Key(w, "TreeView1", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text2(0)"), QStringLiteral("0102"));
             QCOMPARE(DialogHooks::StatusNotes(), QStringList{EditedRecord::KeyHeldNote()});
         }},
        {"开票项目设置New: Enter along A's stored row holds and asks nothing; a number changed asks", StoredForA,
         [](const TestDb&) { EnterAlongStoredRow("frm开票项目设置New"); }},
        {"开票项目设置 (earlier): Enter along A's stored row holds and asks nothing; a number changed asks", StoredForA,
         [](const TestDb&) { EnterAlongStoredRow("frm开票项目设置"); }},
        {"开票项目设置New: a number typed back before Enter, and the special entry picked again, ask nothing",
         [](const TestDb& db) {
             StoredForA(db);
             db.Exec("UPDATE 税控盘收费项目设置 SET 增值税特殊管理 = '免税' WHERE 管理处 = 'A'");
         },
         [](const TestDb&) {
             QWidget* w = Drive::Open("frm开票项目设置New");
             Drive::Choose(w, "Combo1", "A 甲项目");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 4);
             TypeKeys(w, "9");
             Editor(w)->selectAll();
             TypeKeys(w, "11");
             Enter(w);  // on to the name
             Enter(w);  // on to the rate
             Enter(w);  // on to 增值税特殊管理, with its picker button
             Drive::Click(w, "Command3");
             Drive::ClickNode(w, "TreeView2", "L2");
             Drive::Click(w, "Command6");
             QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 1).value(7), QStringLiteral("免税"));
             QVERIFY(Drive::Get<QWidget>(w, "Label2(0)")->isEnabled());
             Drive::ClearMessages();
             PickFromDropDown(w, "Combo1", "B 乙项目");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("B 乙项目"));
         }},
        // ---- every window opens whole or not at all ----
        {"开票项目设置New: opened while the database is held stays closed, one box; opens whole after", EveryWindow,
         [](const TestDb& db) { OpensWholeOrNot(db, "frm开票项目设置New", ItemsAndOffices); }},
        {"开票项目设置 (earlier): opened while the database is held stays closed, one box; opens whole after", EveryWindow,
         [](const TestDb& db) {
             OpensWholeOrNot(db, "frm开票项目设置", [](QWidget* w) {
                 QCOMPARE(Drive::Items(w, "Combo1").size(), 4);
                 QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"01 物业费", "02 停车费"}));
             });
         }},
        {"开票部门对应开票终端设置: opened while the database is held stays closed, one box; opens whole after", EveryWindow,
         [](const TestDb& db) {
             OpensWholeOrNot(db, "frm开票部门对应开票终端设置", [](QWidget* w) {
                 QCOMPARE(Drive::NodeKeys(w, "TreeView1"), QStringList{"$01"});
                 Drive::ClickNode(w, "TreeView1", "$0101");
                 QCOMPARE(Drive::Text(w, "Text2(2)"), QStringLiteral("GL01"));
             });
         }},
        {"电子发票接口设置: opened while the database is held stays closed, one box; opens whole after", EveryWindow,
         [](const TestDb& db) {
             OpensWholeOrNot(db, "frm电子发票接口设置", [](QWidget* w) { QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("http://e")); });
         }},
        {"扫码支付接口设置: opened while the database is held stays closed, one box; opens whole after", EveryWindow,
         [](const TestDb& db) {
             OpensWholeOrNot(db, "frm扫码支付接口设置", [](QWidget* w) { QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("http://pay")); });
         }},
        {"开票服务器及纳税人设置: opened while the database is held stays closed, one box; opens whole after", EveryWindow,
         [](const TestDb& db) {
             OpensWholeOrNot(db, "frm开票服务器及纳税人设置", [](QWidget* w) {
                 QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("http://bw"));
                 QCOMPARE(Drive::Text(w, "Text2(3)"), QStringLiteral("银行"));
             });
         }},

        // ---- applying to several offices: all or nothing ----
        {"开票项目设置New: 应用 to B, C and D with D refused changes no office; again after, all three", FourOffices,
         [](const TestDb& db) { ApplyAllOrNothing(db, "frm开票项目设置New", QStringLiteral("税控项目设置已应用到所选的管理处！")); }},
        {"开票项目设置 (earlier): 应用 to B, C and D with D refused changes no office; again after, all three", FourOffices,
         [](const TestDb& db) { ApplyAllOrNothing(db, "frm开票项目设置", QStringLiteral("应用到其他项目完成！")); }},

        {"开票项目设置New: 应用 to B and C, C deleted by another: said, no office changed, the panel on the offices stored now",
         FourOffices, [](const TestDb& db) {
             ApplyToAnOfficeGone(db, "frm开票项目设置New",
                                 QStringLiteral("管理处【C 丙项目】已不存在，税控项目设置没有应用到所选的管理处！"),
                                 QStringLiteral("税控项目设置已应用到所选的管理处！"));
         }},
        {"开票项目设置 (earlier): 应用 to B and C, C deleted by another: said, no office changed, the panel on the offices stored now",
         FourOffices, [](const TestDb& db) {
             ApplyToAnOfficeGone(db, "frm开票项目设置", QStringLiteral("项目【C 丙项目】已不存在，没有应用到所选项目！"),
                                 QStringLiteral("应用到其他项目完成！"));
         }},

        // ---- a save keeps typed what it did not store ----
        {"开票项目设置 (earlier): a subject picked for a row without a number, 保存 writes nothing: still asked", ItemsAndSubject,
         [](const TestDb& db) { SkippedRowStaysTyped(db, "frm开票项目设置", false, false); }},
        {"开票项目设置 (earlier): a subject picked for a row without a number, 保存 writes the other row: still asked",
         ItemsAndSubject, [](const TestDb& db) { SkippedRowStaysTyped(db, "frm开票项目设置", true, false); }},
        {"开票项目设置New: a subject picked for a row without a number, 保存: still asked", ItemsAndSubject,
         [](const TestDb& db) { SkippedRowStaysTyped(db, "frm开票项目设置New", true, true); }},

        // ---- typing kept when the window closes ----
        {"电子发票接口设置: an address typed, 关闭 asks; 取消 keeps it; saved, no question", EveryWindow,
         [](const TestDb& db) { CloseAsksAboutTyping(db, "frm电子发票接口设置", "Text1", "Command1"); }},
        {"扫码支付接口设置: an address typed, 关闭 asks; 取消 keeps it; saved, no question", EveryWindow,
         [](const TestDb& db) { CloseAsksAboutTyping(db, "frm扫码支付接口设置", "Text1", "Command1"); }},
        {"开票服务器及纳税人设置: a setting typed, 关闭 asks; 取消 keeps it; saved, no question", EveryWindow,
         [](const TestDb& db) { CloseAsksAboutTyping(db, "frm开票服务器及纳税人设置", "Text1(0)", "Command1"); }},
        // ---- another administrator's change between the window's read and its save ----
        {"开票项目设置New: 02's rate changed by another, 01's rate saved: 02 keeps the other's rate", StoredTwoForA,
         [](const TestDb& db) { AnothersRateKept(db, "frm开票项目设置New", true); }},
        {"开票项目设置 (earlier): 02's rate changed by another, 01's rate saved: 02 keeps the other's rate", StoredTwoForA,
         [](const TestDb& db) { AnothersRateKept(db, "frm开票项目设置", false); }},
        {"开票项目设置New: 02 stored by another while the user fills it: refused, one setting for 02", StoredForA,
         [](const TestDb& db) { AddedByBoth(db, "frm开票项目设置New", true); }},
        {"开票项目设置 (earlier): 02 stored by another while the user fills it: refused, one setting for 02", StoredForA,
         [](const TestDb& db) { AddedByBoth(db, "frm开票项目设置", false); }},
        {"开票项目设置New: 02's setting deleted by another, 01's rate saved: 02 stays deleted", StoredTwoForA,
         [](const TestDb& db) { DeletedByAnother(db, "frm开票项目设置New", true, false); }},
        {"开票项目设置New: 02's setting deleted by another, 02's rate saved: said, then stored as shown", StoredTwoForA,
         [](const TestDb& db) { DeletedByAnother(db, "frm开票项目设置New", true, true); }},
        {"开票项目设置 (earlier): 02's setting deleted by another, 02's rate saved: said, then stored as shown", StoredTwoForA,
         [](const TestDb& db) { DeletedByAnother(db, "frm开票项目设置", false, true); }},
        {"开票项目设置New: office A deleted by another, 01 filled and saved: said, nothing written, the offices read again",
         TwoOffices, [](const TestDb& db) { OfficeDeletedByAnother(db, "frm开票项目设置New", true); }},
        {"开票项目设置 (earlier): office A deleted by another, 01 filled and saved: said, nothing written, the offices read again",
         TwoOffices, [](const TestDb& db) { OfficeDeletedByAnother(db, "frm开票项目设置", false); }},
        {"开票部门对应开票终端设置: 财务部's place and its office's address changed by another, its paper code typed and saved: both kept",
         TerminalWithRow, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm开票部门对应开票终端设置");
             Drive::ClickNode(w, "TreeView1", "$0101");
             OtherAdmin other(db);
             other.Exec("UPDATE 开票部门对应开票终端设置 SET 开票机器地点 = '二楼' WHERE 部门代号 = '0101'");
             other.Exec("UPDATE 设置管理处 SET 办公地址 = '新路8号' WHERE GYD_DH = 'GL01'");
             Drive::Type(w, "Text1(0)", "T002");
             Drive::ClearMessages();
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{"部门【财务部】的开票终端信息保存成功！"});
             QCOMPARE(StoredTerminals(db), QStringLiteral("0101|T002|二楼"));
             QCOMPARE(db.Value("SELECT 办公地址 FROM 设置管理处 WHERE GYD_DH = 'GL01'").toString(), QStringLiteral("新路8号"));
             QCOMPARE(Drive::Text(w, "Text1(5)"), QStringLiteral("二楼"));
         }},
        {"开票部门对应开票终端设置: 财务部's paper code typed where another changed it: one box, nothing written, the typing kept",
         TerminalWithRow, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm开票部门对应开票终端设置");
             Drive::ClickNode(w, "TreeView1", "$0101");
             OtherAdmin(db).Exec("UPDATE 开票部门对应开票终端设置 SET 开票终端代码 = 'T009' WHERE 部门代号 = '0101'");
             Drive::Type(w, "Text1(0)", "T002");
             Drive::Type(w, "Text1(5)", "一楼");
             Drive::ClearMessages();
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             QCOMPARE(StoredTerminals(db), QStringLiteral("0101|T009|<null>"));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("T002"));
             QCOMPARE(Drive::Text(w, "Text1(5)"), QStringLiteral("一楼"));
             QVERIFY(EditedRecord::Of(Drive::Get<TreeView>(w, "TreeView1"))->IsTyped());
         }},
        {"开票部门对应开票终端设置: 财务部's row deleted by another, its place typed and saved: said, nothing written; saved again, added",
         TerminalWithRow, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm开票部门对应开票终端设置");
             Drive::ClickNode(w, "TreeView1", "$0101");
             OtherAdmin(db).Exec("DELETE FROM 开票部门对应开票终端设置 WHERE 部门代号 = '0101'");
             Drive::Type(w, "Text1(5)", "一楼");
             Drive::ClearMessages();
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{"部门【财务部】的开票终端信息已不存在！"});
             QCOMPARE(StoredTerminals(db), QString());
             QCOMPARE(Drive::Text(w, "Text1(5)"), QStringLiteral("一楼"));
             QVERIFY(!Drive::Get<QWidget>(w, "Command3")->isEnabled());
             Drive::ClearMessages();
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{"部门【财务部】的开票终端信息保存成功！"});
             QCOMPARE(StoredTerminals(db), QStringLiteral("0101|T001|一楼"));
         }},
        // ---- applying what the window read, never under the office's own code ----
        {"开票项目设置 (earlier): A's 01 changed by another, A applied to B: one box, B unchanged, A read again, the panel "
         "open with B ticked; applied again",
         AppliedFromA, [](const TestDb& db) {
             ApplyOverAnothersChange(db, "frm开票项目设置", QStringLiteral("当前项目的设置已被其他用户修改，没有应用到所选项目！"),
                                     QStringLiteral("应用到其他项目完成！"), true);
         }},
        {"开票项目设置New: A's 01 changed by another, A applied to B: one box, B unchanged, A read again; applied again",
         AppliedFromA, [](const TestDb& db) {
             ApplyOverAnothersChange(db, "frm开票项目设置New",
                                     QStringLiteral("管理处【甲项目】的税控项目设置已被其他用户修改，没有应用到所选的管理处！"),
                                     QStringLiteral("税控项目设置已应用到所选的管理处！"));
         }},
        {"开票项目设置 (earlier): a second office row under A's code: not offered, 选择全部 and 应用 leave A's rows", {},
         [](const TestDb& db) { ApplyNeverUnderTheOwnCode(db, "frm开票项目设置", true, QStringLiteral("应用到其他项目完成！")); }},
        {"开票项目设置New: a second office row under A's code: not offered, 应用 to every office leaves A's rows", {},
         [](const TestDb& db) { ApplyNeverUnderTheOwnCode(db, "frm开票项目设置New", false, QStringLiteral("税控项目设置已应用到所选的管理处！")); }},

        // ---- a delete acts on the row as read ----
        {"开票部门对应开票终端设置: 财务部's paper code changed by another, 删除: one box, nothing deleted, read again",
         TerminalWithRow, [](const TestDb& db) {
             DeleteOverAnother(db, "UPDATE 开票部门对应开票终端设置 SET 开票终端代码 = 'T009'",
                               QStringLiteral("该记录已被其他用户修改，本次删除没有执行。"), QStringLiteral("0101|T009|<null>"),
                               QStringLiteral("T009"), true);
         }},
        {"开票部门对应开票终端设置: 财务部's row deleted by another, 删除: said gone, the department read again", TerminalWithRow,
         [](const TestDb& db) {
             DeleteOverAnother(db, "DELETE FROM 开票部门对应开票终端设置",
                               QStringLiteral("部门【财务部】的开票终端信息已不存在！"), QString(), QString(), false);
         }},
        {"开票部门对应开票终端设置: 财务部's row replaced by another's new row, 删除: said gone, the new row kept and shown",
         TerminalWithRow, [](const TestDb& db) {
             DeleteOverAnother(db,
                               "DELETE FROM 开票部门对应开票终端设置; INSERT INTO 开票部门对应开票终端设置 (部门代号, 部门名称,"
                               " 管理处代码, 管理处名称, 开票终端代码, 百望云机构代码, 百望云机构名称, 开户银行及账号, 营业地址及电话)"
                               " VALUES ('0101', '财务部', 'GL01', '一号项目', 'T001', 'ORG01', '财务部开票', '工商银行 6222', '一号路1号')",
                               QStringLiteral("部门【财务部】的开票终端信息已不存在！"), QStringLiteral("0101|T001|<null>"),
                               QStringLiteral("T001"), true);
         }},

        // ---- the department as stored when the user acts ----
        {"开票部门对应开票终端设置: 工程部 renamed 工程二部 by another after it was shown, saved: the row holds 工程二部",
         TerminalDepartments, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm开票部门对应开票终端设置");
             Drive::ClickNode(w, "TreeView1", "$0102");
             OtherAdmin(db).Exec("UPDATE 职能部门new SET 职能部门名称 = '工程二部' WHERE 职能部门编号 = '0102'");
             Drive::Type(w, "Text1(0)", "T2");
             Drive::ClearMessages();
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{"部门【工程部】的开票终端信息保存成功！"});
             QCOMPARE(JoinedRows(db, "SELECT 部门代号, 部门名称, 开票终端代码 FROM 开票部门对应开票终端设置"),
                      QStringList{"0102|工程二部|T2"});
             QCOMPARE(Drive::Text(w, "Text2(1)"), QStringLiteral("工程二部"));
             QCOMPARE(Drive::NodeTexts(w, "TreeView1", "$01").value(1), QStringLiteral("0102 工程二部"));
         }},
        {"开票部门对应开票终端设置: 工程部 renamed 工程二部 by another after the window opened, clicked: shown by its new name",
         TerminalDepartments, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm开票部门对应开票终端设置");
             OtherAdmin(db).Exec("UPDATE 职能部门new SET 职能部门名称 = '工程二部' WHERE 职能部门编号 = '0102'");
             Drive::ClearMessages();
             Drive::ClickNode(w, "TreeView1", "$0102");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(Drive::Text(w, "Text2(1)"), QStringLiteral("工程二部"));
             Drive::Type(w, "Text1(0)", "T2");
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::LastMessage(), QStringLiteral("部门【工程二部】的开票终端信息保存成功！"));
             QCOMPARE(JoinedRows(db, "SELECT 部门名称 FROM 开票部门对应开票终端设置"), QStringList{"工程二部"});
         }},
        {"开票部门对应开票终端设置: 工程部 ended by another after it was shown, saved: said, nothing written, the typing kept",
         TerminalDepartments, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm开票部门对应开票终端设置");
             Drive::ClickNode(w, "TreeView1", "$0102");
             OtherAdmin(db).Exec("UPDATE 职能部门new SET 终止日期 = '2020-01-01' WHERE 职能部门编号 = '0102'");
             Drive::Type(w, "Text1(0)", "T2");
             Drive::ClearMessages();
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{"开票部门【工程部】已不存在！"});
             QCOMPARE(StoredTerminals(db), QString());
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("T2"));
             QVERIFY(EditedRecord::Of(Drive::Get<TreeView>(w, "TreeView1"))->IsTyped());
             QCOMPARE(Drive::NodeKeys(w, "TreeView1", "$01"), QStringList{"$0101"});
         }},
        {"开票部门对应开票终端设置: 工程部 ended by another after the window opened, clicked: said, not shown", TerminalDepartments,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm开票部门对应开票终端设置");
             OtherAdmin(db).Exec("UPDATE 职能部门new SET 终止日期 = '2020-01-01' WHERE 职能部门编号 = '0102'");
             Drive::ClearMessages();
             Drive::ClickNode(w, "TreeView1", "$0102");
             QCOMPARE(Drive::Messages(), QStringList{"开票部门【工程部】已不存在！"});
             QCOMPARE(Drive::Text(w, "Text2(0)"), QString());
             QCOMPARE(Drive::NodeKeys(w, "TreeView1", "$01"), QStringList{"$0101"});
         }},
        {"开票部门对应开票终端设置: 财务部's address rewritten with LF for CR LF by another program, 删除: deleted",
         [](const TestDb& db) {
             TerminalWithRow(db);
             db.Exec("UPDATE 开票部门对应开票终端设置 SET 营业地址及电话 = '一号路1号' || char(13) || char(10) || '电话1'");
         },
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm开票部门对应开票终端设置");
             Drive::ClickNode(w, "TreeView1", "$0101");
             OtherAdmin(db).Exec("UPDATE 开票部门对应开票终端设置 SET 营业地址及电话 = '一号路1号' || char(10) || '电话1'");
             Drive::ClearMessages();
             Drive::Answer(vbYes);
             Drive::Click(w, "Command3");
             QCOMPARE(Drive::Messages().size(), 2);
             QCOMPARE(Drive::LastMessage(), QStringLiteral("部门【财务部】\r\n对应的开票终端代码【T001】的信息已被删除！"));
             QCOMPARE(StoredTerminals(db), QString());
         }},
        // ---- applying only to offices in use ----
        {"开票项目设置New: 应用 to B and C, C ended by another: said, no office changed", FourOffices, [](const TestDb& db) {
             db.Exec("DROP TRIGGER refuse");
             QWidget* w = Drive::Open("frm开票项目设置New");
             Drive::Choose(w, "Combo1", "A 甲项目");
             Drive::Click(w, "Label2(0)");
             for (const char* office : {"B 乙项目", "C 丙项目"})
                 Drive::TickItem(w, "List1", Drive::Items(w, "List1").indexOf(QString::fromUtf8(office)));
             OtherAdmin(db).Exec("UPDATE 设置管理处 SET 终止日期 = '2020-01-01' WHERE GYD_DH = 'C'");
             const QString before = OtherOffices(db);
             Drive::ClearMessages();
             Drive::Answer(vbYes);
             Drive::Click(w, "Command4");
             QCOMPARE(Drive::Messages().size(), 2);
             QCOMPARE(Drive::LastMessage(), QStringLiteral("管理处【C 丙项目】已不存在，税控项目设置没有应用到所选的管理处！"));
             QCOMPARE(OtherOffices(db), before);
         }},
        {"开票项目设置 (earlier): 应用 to B and C, C ended by another: said, no office changed", FourOffices, [](const TestDb& db) {
             db.Exec("DROP TRIGGER refuse");
             QWidget* w = Drive::Open("frm开票项目设置");
             Drive::Choose(w, "Combo1", "A 甲项目");
             Drive::Click(w, "Label2(0)");
             for (const char* office : {"B 乙项目", "C 丙项目"})
                 Drive::TickItem(w, "List1", Drive::Items(w, "List1").indexOf(QString::fromUtf8(office)));
             OtherAdmin(db).Exec("UPDATE 设置管理处 SET 终止日期 = '2020-01-01' WHERE GYD_DH = 'C'");
             const QString before = OtherOffices(db);
             Drive::ClearMessages();
             Drive::Answer(vbYes);
             Drive::Click(w, "Command4");
             QCOMPARE(Drive::Messages().size(), 2);
             QCOMPARE(Drive::LastMessage(), QStringLiteral("项目【C 丙项目】已不存在，没有应用到所选项目！"));
             QCOMPARE(OtherOffices(db), before);
         }},
    };
}
