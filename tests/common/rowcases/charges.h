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
    };
}
