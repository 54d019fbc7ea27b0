#pragma once
#include "RowCase.h"

#include "common/StatusBar.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlRecord>

namespace ChargesCases {
// Every column of the rows a query returns, nulls marked: what a case compares before
// and after a save that must write no stored row.
inline QStringList StoredRows(const TestDb& db, const char* sql) {
    return JoinedRows(db, QString::fromUtf8(sql), QStringLiteral("<null>"));
}
inline QString ModePanel(const QWidget* w) { return Drive::Get<PanelStatusBar>(w, "StatusBar1")->PanelText(2); }

// Two offices, 01 and 02, each with its own name, address and head.
inline void Offices(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('01', '总公司');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 办公地址, 对应部门代号, GYD_fzrName, 商用物业) VALUES ('01', '一号', '一路', '01', '甲', 0);\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 办公地址, 对应部门代号, GYD_fzrName, 商用物业) VALUES ('02', '二号', '二路', '01', '乙', 1);\n"));
}
inline QString OfficeName(const TestDb& db, const char* code) {
    return db.Value("SELECT GYD_Name FROM 设置管理处 WHERE GYD_DH = ?", {QString::fromUtf8(code)}).toString();
}

// Bill types 01 普通发票 and 02 定额收据.
inline void BillTypes(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, 类别, 行数) VALUES ('01', '普通发票', 0, 0, 50, 10000, '发票', 8);\n"
        "INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, 类别, 行数) VALUES ('02', '定额收据', 1, 10, 100, 10, '收据', 0);\n"));
}
// The stored bill types as "code name copies", by code.
inline QStringList StoredBillTypes(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 票据类型代号, 票据类型, 份数 FROM 票据类型 ORDER BY 票据类型代号"))
        out << QStringLiteral("%1 %2 %3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
    return out;
}

// Subjects 60 > 6001 and 2241 > 224102; charge items 1 and 2, deposit items 9 and 10.
inline void Items(const TestDb& db) {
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
    return db.Value("SELECT XM FROM SetupSFXM WHERE DH = ?", {QString::fromUtf8(code)}).toString();
}

// House natures 01 住宅 and 02 商铺.
inline void HouseNatures(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('01', '住宅');\n"
        "INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('02', '商铺');\n"));
}

// Payment methods 现金 and 转账, without fees.
inline void PaymentMethods(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 收款方式列表 (收款方式, 手续费) VALUES ('现金', 0);\n"
        "INSERT INTO 收款方式列表 (收款方式, 手续费) VALUES ('转账', 0);\n"));
}

// Item 01 住宅物业费 (日常收费) posted to 6001 when collected for this year and to 2203
// when collected in advance.
inline void PeriodSubjects(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('6001', '主营业务收入');\n"
        "INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('2203', '预收账款');\n"
        "INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('01', '住宅物业费', '日常收费');\n"
        "INSERT INTO 收款年月性质对应科目设置 (收费项目代号, 收费项目名称, 性质, 对应科目代号) VALUES ('01', '住宅物业费', '收当年', '6001');\n"
        "INSERT INTO 收款年月性质对应科目设置 (收费项目代号, 收费项目名称, 性质, 对应科目代号) VALUES ('01', '住宅物业费', '预收明年', '2203');\n"));
}
}

inline QList<RowCase> ChargesRowCases() {
    using namespace ChargesCases;
    return {
        {"管理处设置: click 01, down, save", Offices, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm管理处设置");
             Drive::ClickCell(w, "Grid6", 1, 2);
             GridKey(w, "Grid6", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text9(0)"), QStringLiteral("02"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "Grid6")->Row(), 2);
             Drive::Type(w, "Text9(1)", "二号改");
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
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("02"));
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("100"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 2);
             Drive::Type(w, "Text2", "定额收据改");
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
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("2"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "Grid1")->Row(), 2);
             Drive::Type(w, "Text1(1)", "自来水费");
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(ItemName(db, "1"), QStringLiteral("住宅物业费"));
             QCOMPARE(ItemName(db, "2"), QStringLiteral("自来水费"));
             QCOMPARE(Drive::GridColumn(w, "Grid1", 2).mid(0, 2), (QStringList{"住宅物业费", "自来水费"}));
         }},
        {"押金项目设置: click 9, down, delete", Items, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm押金项目设置");
             QCOMPARE(Drive::GridColumn(w, "Grid1", 1).mid(0, 2), (QStringList{"9", "10"}));
             Drive::ClickCell(w, "Grid1", 1, 2);
             GridKey(w, "Grid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("10"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "Grid1")->Row(), 2);
             Drive::Answer(vbYes);
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages().value(0), QStringLiteral("您确定要删除【10】押金项目吗？"));
             QCOMPARE(ItemName(db, "10"), QString());
             QCOMPARE(ItemName(db, "9"), QStringLiteral("装修押金"));
             QCOMPARE(Drive::GridColumn(w, "Grid1", 1).value(0), QStringLiteral("9"));
         }},
        // ---- payment methods ----
        {"收费方式设置: click 现金, down, save", PaymentMethods, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm收费方式设置");
             Drive::ClickCell(w, "MSFlexGrid2", 1, 1);
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("转账"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid2")->Row(), 2);
             Drive::Type(w, "Text1(3)", "次日到账");
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList{"修改成功"});
             QCOMPARE(db.Value("SELECT 备注 FROM 收款方式列表 WHERE 收款方式 = '转账'").toString(), QStringLiteral("次日到账"));
             QVERIFY(db.Value("SELECT 备注 FROM 收款方式列表 WHERE 收款方式 = '现金'").isNull());
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 5), (QStringList{"", "次日到账"}));
         }},
        // ---- posting subjects by collection period ----
        {"收款年月性质对应科目设置: click 收当年, down, delete", PeriodSubjects, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm收款年月性质对应科目设置");
             Drive::Choose(w, "Combo2", "日常收费");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("2203"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 2);
             Drive::Answer(vbYes);
             Drive::Click(w, "Command3");
             QCOMPARE(Drive::Messages().value(0), QStringLiteral("确认要删除“住宅物业费 预收明年”的对应科目吗？"));
             QCOMPARE(db.Value("SELECT 性质 FROM 收款年月性质对应科目设置").toString(), QStringLiteral("收当年"));
             QCOMPARE(db.Count("收款年月性质对应科目设置"), 1);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), QStringList{"收当年"});
         }},

        // ---- a new record being typed stays under the keys of its list ----
        {"管理处设置: 新增, type 03, down, page down, save adds 03", Offices, [](const TestDb& db) {
             const QStringList before = StoredRows(db, "SELECT * FROM 设置管理处 ORDER BY GYD_ID");
             QWidget* w = Drive::Open("frm管理处设置");
             Drive::Click(w, "Command1");
             const std::pair<const char*, const char*> typed[] = {
                 {"Text9(0)", "03"}, {"Text9(1)", "三号"}, {"Text9(2)", "三路"}, {"Text9(3)", "丙"},
                 {"Text9(6)", "01 总公司"}, {"Text9(15)", "建设银行"}, {"Text9(16)", "6217000"}};
             for (const auto& [box, text] : typed) Drive::Type(w, box, text);
             Drive::Choose(w, "Combo1", "居住物业");
             GridKey(w, "Grid6", Qt::Key_Down);
             GridKey(w, "Grid6", Qt::Key_PageDown);
             for (const auto& [box, text] : typed) QCOMPARE(Drive::Text(w, box), QString::fromUtf8(text));
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
             Drive::Answer(vbYes);
             Drive::Click(w, "Command3D20");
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
             Drive::Key(w, "MSFlexGrid1", Qt::Key_End, Qt::ControlModifier);
             GridKey(w, "MSFlexGrid1", Qt::Key_0);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("03"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("专用发票"));
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消新增"));
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(StoredRows(db, "SELECT * FROM 票据类型 WHERE 票据类型代号 <> '03' ORDER BY ID"), before);
             QCOMPARE(StoredBillTypes(db), (QStringList{"01 普通发票 50", "02 定额收据 100", "03 专用发票 25"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"01", "02", "03"}));
         }},
        {"收费项目设置: type on the → row, Tab to the list, up, a typed digit, save adds 3", Items, [](const TestDb& db) {
             const QStringList before = StoredRows(db, "SELECT * FROM SetupSFXM ORDER BY DH");
             QWidget* w = Drive::Open("frm收费项目设置");
             QCOMPARE(Drive::Get<FlexGrid>(w, "Grid1")->Row(), 5);
             Drive::Type(w, "Text1(0)", "3");
             Drive::Type(w, "Text1(1)", "电费");
             Drive::Type(w, "Text3", "电费");
             Drive::Click(w, "Command5");
             Drive::DblClickNode(w, "TreeView1", "$6001");
             Drive::Key(w, "Command1", Qt::Key_Tab);
             QCOMPARE(QApplication::focusWidget(), Drive::Get<QWidget>(w, "Grid1"));
             FocusKey(Qt::Key_Up);
             FocusKey(Qt::Key_1);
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
             QCOMPARE(Drive::GridColumn(w, "Grid1", 1).mid(0, 5), (QStringList{"1", "2", "9", "10", "3"}));
         }},
        {"押金项目设置: type on the → row, up, page up, Ctrl+Home, save adds 11", Items, [](const TestDb& db) {
             const QStringList before = StoredRows(db, "SELECT * FROM SetupSFXM ORDER BY DH");
             QWidget* w = Drive::Open("frm押金项目设置");
             QCOMPARE(Drive::Get<FlexGrid>(w, "Grid1")->Row(), 3);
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
             QCOMPARE(db.Value("SELECT 押金 FROM SetupSFXM WHERE DH = '11'").toInt(), 1);
         }},
        {"收费方式设置: 新增, type 支票, Shift+Tab to the list, up, Ctrl+Home, save adds 支票", PaymentMethods,
         [](const TestDb& db) {
             const QStringList before = StoredRows(db, "SELECT * FROM 收款方式列表 ORDER BY ID");
             QWidget* w = Drive::Open("frm收费方式设置");
             Drive::Click(w, "Command1");
             Drive::Type(w, "Text1(0)", "支票");
             Drive::Type(w, "Text1(3)", "银行支票");
             Drive::Key(w, "Text1(0)", Qt::Key_Backtab);
             QCOMPARE(QApplication::focusWidget(), Drive::Get<QWidget>(w, "MSFlexGrid2"));
             FocusKey(Qt::Key_Up);
             FocusKey(Qt::Key_Home, Qt::ControlModifier);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("支票"));
             QCOMPARE(Drive::Text(w, "Text1(3)"), QStringLiteral("银行支票"));
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
             Drive::Click(w, "Command2");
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
             Drive::Click(w, "Option1(2)");
             Drive::Type(w, "Text1(0)", "6001");
             Drive::Type(w, "Text1(1)", "主营业务收入");
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             GridKey(w, "MSFlexGrid1", Qt::Key_Z);
             QVERIFY(Drive::Get<QRadioButton>(w, "Option1(2)")->isChecked());
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("6001"));
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(StoredRows(db, "SELECT * FROM 收款年月性质对应科目设置 WHERE 性质 <> '预收当年' ORDER BY ID"), before);
             QCOMPARE(db.Value("SELECT 对应科目代号 FROM 收款年月性质对应科目设置 WHERE 性质 = '预收当年'").toString(),
                      QStringLiteral("6001"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"收当年", "预收明年", "预收当年"}));
         }},
        {"房屋性质设置: 新增, type 03, down, End, save adds 03", HouseNatures, [](const TestDb& db) {
             const QStringList before = StoredRows(db, "SELECT * FROM FWXZK ORDER BY FWXZ_ID");
             QWidget* w = Drive::Open("frm房屋性质设置");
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
             QCOMPARE(Drive::Items(w, "List9"), (QStringList{"01 住宅", "02 商铺", "03 车位"}));
         }},
    };
}
