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
    };
}
