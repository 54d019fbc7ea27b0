#pragma once
#include "RowCase.h"

#include <QLineEdit>

namespace ChargesCases {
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
    };
}
