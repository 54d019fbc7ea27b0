#pragma once
#include "RowCase.h"

#include <QLineEdit>

namespace SuppliersCases {
const QString kCategories = QStringLiteral("frmKC供应商类别设置");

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
    };
}
