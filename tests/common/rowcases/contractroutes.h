#pragma once
#include "RowCase.h"
#include "../../contracts/ContractsFixture.h"

#include "common/KeyedDialog.h"

#include <QLabel>

namespace ContractRoutesCases {
const QString kSheet = QStringLiteral("frm合同审批会签路径");
const QString kHandlers = QStringLiteral("frm合同事务处理人设置");
enum { cName = 2, cSingle = 3, cSave = 6 };
enum { hHolder = 3, hDraft = 4, hSave = 6 };

// Contract type T7 with the routes T7-0001 采购会签 and 特批 特批审批, both neither
// single-level nor needing the supervisor.
inline void Routes(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('T7', '采购', '付款合同');\n"
        "INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 单级流转, 主管, LSH) VALUES ('T7-0001', '采购会签', 'T7', 0, 0, 1);\n"
        "INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 单级流转, 主管, LSH) VALUES ('特批', '特批审批', 'T7', 0, 0, 0);\n"));
}
// The route sheet of T7, as the contract-type screen opens it.
inline QWidget* OpenSheet() {
    QWidget* d = Screens::Load(kSheet);
    auto* title = ::Find<QLabel>(d, "Label1");
    title->setText(QStringLiteral("合同类型“采购”的审批（会签）路径"));
    KeyedDialog::SetTag(title, QStringLiteral("T7"));
    return Drive::Open(kSheet);
}
inline QString Route(const TestDb& db, const char* column, const char* number) {
    return db.Value(QStringLiteral("SELECT %1 FROM 合同会签路径设置 WHERE 路径编号 = ?").arg(QString::fromUtf8(column)),
                    {QString::fromUtf8(number)})
        .toString();
}

// The contracts organisation, its position category carrying attribute A1; handlers 1
// D2/P1 (张三) and 2 D2/P2 (vacant), both viewing without drafting.
inline void Handlers(const TestDb& db) {
    ContractsFixture::Organisation(db);
    db.Script(QStringLiteral(
        "INSERT INTO 岗位属性 (岗位属性, 岗位属性名称) VALUES ('A1', '管理');\n"
        "UPDATE 岗位类别 SET 岗位属性 = 'A1' WHERE 岗位类别编号 = '01';\n"
        "INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期) VALUES ('D2', 'P1', 0, 1, '2026-01-01');\n"
        "INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期) VALUES ('D2', 'P2', 0, 1, '2026-01-01');\n"));
}
// The stored handlers by ID: "department post drafting viewing".
inline QStringList StoredHandlers(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 部门, 岗位, 起草, 查看 FROM 合同事务处理人 ORDER BY ID"))
        out << QStringLiteral("%1 %2 %3 %4").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString());
    return out;
}
}

inline QList<RowCase> ContractRoutesRowCases() {
    using namespace ContractRoutesCases;
    return {
        // ---- route sheet: the editor over a cell ----
        {"合同审批会签路径: type T7-0001's name, down, type, save", Routes, [](const TestDb& db) {
             QWidget* d = OpenSheet();
             Drive::ClickCell(d, "MSFlexGrid1", 1, cName);
             Drive::Type(d, "Text1", "新名");
             GridKey(d, "MSFlexGrid1", Qt::Key_Down);
             // The editor went with its cell: what still reaches it lands in no row.
             QVERIFY(!Drive::Get<QWidget>(d, "Text1")->isVisible());
             Drive::Type(d, "Text1", "乙");
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", cName), (QStringList{"新名", "特批审批", ""}));
             Drive::ClickCell(d, "MSFlexGrid1", 2, cSave);
             Drive::ClickCell(d, "MSFlexGrid1", 1, cSave);
             QCOMPARE(Route(db, "路径名称", "T7-0001"), QStringLiteral("新名"));
             QCOMPARE(Route(db, "路径名称", "特批"), QStringLiteral("特批审批"));
         }},
        {"合同审批会签路径: click T7-0001's 单级, down, up, save 特批", Routes, [](const TestDb& db) {
             QWidget* d = OpenSheet();
             Drive::ClickCell(d, "MSFlexGrid1", 1, cSingle);
             GridKey(d, "MSFlexGrid1", Qt::Key_Down);
             QVERIFY(!Drive::Get<QWidget>(d, "Text1")->isVisible());
             // Up turns the yes/no cell the editor was laid over, and none once it is away.
             Drive::Key(d, "Text1", Qt::Key_Up);
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", cSingle), (QStringList{"否", "否", "否"}));
             Drive::ClickCell(d, "MSFlexGrid1", 2, cSave);
             QCOMPARE(Route(db, "单级流转", "特批"), QStringLiteral("0"));
             QCOMPARE(Route(db, "单级流转", "T7-0001"), QStringLiteral("0"));
         }},

        // ---- handler grid: the editor, its drop-down button and the picker ----
        {"合同事务处理人: click 张三's 起草, down, up, save 出纳", Handlers, [](const TestDb& db) {
             QWidget* f = Drive::Open(kHandlers);
             Drive::ClickCell(f, "MSFlexGrid1", 1, hDraft);
             GridKey(f, "MSFlexGrid1", Qt::Key_Down);
             QVERIFY(!Drive::Get<QWidget>(f, "Text1")->isVisible());
             Drive::Key(f, "Text1", Qt::Key_Up);
             QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", hDraft), (QStringList{"", "", "有"}));
             Drive::ClickCell(f, "MSFlexGrid1", 2, hSave);
             QCOMPARE(StoredHandlers(db), (QStringList{"D2 P1 0 1", "D2 P2 0 1"}));
         }},
        {"合同事务处理人: click 张三's holder, open the picker, down, save 出纳", Handlers, [](const TestDb& db) {
             QWidget* f = Drive::Open(kHandlers);
             Drive::ClickCell(f, "MSFlexGrid1", 1, hHolder);
             Drive::Click(f, "Command1");
             QVERIFY(Drive::Get<QWidget>(f, "TreeView1")->isVisible());
             GridKey(f, "MSFlexGrid1", Qt::Key_Down);
             // The picker went with the button of 张三's row: no pick can reach 出纳's row.
             for (const char* name : {"TreeView1", "Command1", "Text1"})
                 QVERIFY2(!Drive::Get<QWidget>(f, QString::fromUtf8(name))->isVisible(), name);
             Drive::ClickCell(f, "MSFlexGrid1", 2, hSave);
             QCOMPARE(StoredHandlers(db), (QStringList{"D2 P1 0 1", "D2 P2 0 1"}));
             QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 2), (QStringList{"P1 会计", "P2 出纳", ""}));
         }},
    };
}
