#pragma once
#include "RowCase.h"

#include <QLineEdit>
#include <QTabWidget>

namespace SuppliersCases {
const QString kCategories = QStringLiteral("frmKC供应商类别设置");
const QString kRegister = QStringLiteral("frm供应商设置");

// Categories 01 办公用品 and 02 工程维修.
inline void Categories(const TestDb& db) {
    db.Script("INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES ('01', '办公用品', 1, 0);\n"
              "INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES ('02', '工程维修', 0, 1);\n");
}
inline QStringList StoredCategories(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 供方类别编号, 类别名称 FROM 供方类别 ORDER BY ID"))
        out << r.value(0).toString() + " " + r.value(1).toString();
    return out;
}
// Suppliers A1 甲供方 (services 保洁 and 绿化) and B1 乙供方.
inline void Suppliers(const TestDb& db) {
    db.Script("INSERT INTO 供方信息 (供应商编号, 供应商名称, 开始日期) VALUES ('A1', '甲供方', '2015-01-01');\n"
              "INSERT INTO 供方信息 (供应商编号, 供应商名称, 开始日期) VALUES ('B1', '乙供方', '2016-01-01');\n"
              "INSERT INTO 供方服务内容信息 (供应商编号, 服务内容, 开始日期) VALUES ('A1', '保洁', '2015-01-01');\n"
              "INSERT INTO 供方服务内容信息 (供应商编号, 服务内容, 开始日期) VALUES ('A1', '绿化', '2016-01-01');\n");
}
inline QString Stored(const TestDb& db, const char* sql) { return db.Value(QString::fromUtf8(sql)).toString(); }
}

inline QList<RowCase> SuppliersRowCases() {
    using namespace SuppliersCases;
    return {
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
    };
}
