#pragma once
#include "RowCase.h"

#include <QDate>

namespace ApprovalCases {
const QString kSignOff = QStringLiteral("frm签报流程设置");

// Relief flows SF01 甲 (node P1) and SF02 乙 (nodes P1 and P2) of category 01.
inline void SignOffs(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '公司本部');\n"
        "INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('SF01', '甲', '减免签报', '01', '2023-01-01');\n"
        "INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('SF02', '乙', '减免签报', '01', '2023-02-01');\n"
        "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('SF01', 'D1', 'P1', 1, '减免签报');\n"
        "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('SF02', 'D1', 'P1', 1, '减免签报');\n"
        "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('SF02', 'D1', 'P2', 2, '减免签报');\n"));
}
inline QString Flow(const TestDb& db, const char* code) {
    const QSqlRecord r = db.Rows("SELECT 流程名称, 设置日期, 终止日期 FROM 签报流程 WHERE 流程代号 = ?", {QString::fromUtf8(code)}).value(0);
    return r.isEmpty() ? QString() : QStringList{r.value(0).toString(), r.value(1).toString().left(10), r.value(2).toString().left(10)}.join('|');
}
// The relief flows listed, one of their rows clicked and a key pressed in the list.
inline QWidget* SignOffMoved(int clicked, Qt::Key key) {
    QWidget* w = Drive::Open(kSignOff);
    Drive::Choose(w, "Combo1", "减免签报");
    Drive::ClickCell(w, "MSFlexGrid1", clicked, 1);
    GridKey(w, "MSFlexGrid1", key);
    return w;
}
}

inline QList<RowCase> ApprovalRowCases() {
    using namespace ApprovalCases;
    return {
        // ---- sign-off flows ----
        {"签报流程设置: click SF01, down, save", SignOffs, [](const TestDb& db) {
             QWidget* w = SignOffMoved(1, Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF02"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("乙"));
             QCOMPARE(Drive::Items(w, "List2").size(), 2);
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 2);
             Drive::Type(w, "Text2", "乙改");
             Drive::Click(w, "Command6");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(Flow(db, "SF01"), QStringLiteral("甲|2023-01-01|"));
             QCOMPARE(Flow(db, "SF02"), QStringLiteral("乙改|2023-02-01|"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"SF01 甲", "SF02 乙改"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 3), (QStringList{"2023-01-01", "2023-02-01"}));
         }},
        {"签报流程设置: click SF02, up, delete", SignOffs, [](const TestDb& db) {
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
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 0), QStringList{"1"});
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{"SF02 乙"});
         }},
        {"签报流程设置: click SF01, down, end", SignOffs, [](const TestDb& db) {
             QWidget* w = SignOffMoved(1, Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF02"));
             const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
             Drive::Answer(vbYes);
             Drive::Click(w, "Command8");
             QCOMPARE(Drive::Messages().value(0), QStringLiteral("确认要终止 “SF02 乙” 的审批路径，终止日期为") + today + QStringLiteral("？"));
             QCOMPARE(Flow(db, "SF01"), QStringLiteral("甲|2023-01-01|"));
             QCOMPARE(Flow(db, "SF02"), QStringLiteral("乙|2023-02-01|") + today);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 4), (QStringList{"", today}));
         }},
    };
}
