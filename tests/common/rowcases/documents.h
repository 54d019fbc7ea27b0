#pragma once
#include "RowCase.h"
#include "../../documents/SealFixture.h"

#include "common/KeyedDialog.h"
#include "documents/AttachmentViewer.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace DocumentsCases {
const QString kKinds = QStringLiteral("FrmXZ文件类型及名称设置");
const QString kRoute = QStringLiteral("frmXZ文件默认流转路径设置");
const QString kLevels = QStringLiteral("frm文件紧急程度及处理时限设置");

// Types 01 行政公文 (kinds K001 发文, public, with two attachments, and K002 收文) and
// 02 通知 (kind K003 会议), and 03 备用 without kinds.
inline void Kinds(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '行政公文');\n"
        "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('02', '通知');\n"
        "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('03', '备用');\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 审批文件, 公用) VALUES ('K001', '发文', '01', '多级', 1, 1);\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 审批文件, 公用) VALUES ('K002', '收文', '01', '多级', 0, 0);\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 审批文件, 公用) VALUES ('K003', '会议', '02', '单级', 0, 1);\n"
        "INSERT INTO XZ文件附件模板 (行政文件ID, 文件编号, 模板标题, 模板文件类型, 模板内容) VALUES (1, 'K001', '样本一', 'doc', X'01');\n"
        "INSERT INTO XZ文件附件模板 (行政文件ID, 文件编号, 模板标题, 模板文件类型, 模板内容) VALUES (1, 'K001', '样本二', 'txt', X'02');\n"));
}
inline QString Stored(const TestDb& db, const char* sql, const QVariantList& params = {}) {
    return db.Value(QString::fromUtf8(sql), params).toString();
}
// Every stored row of a query, each column's value ("-" for a null, bytes in hex), so
// that a case sees any column written, the dates and stamps included.
inline QStringList TableRows(const TestDb& db, const char* sql) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows(QString::fromUtf8(sql))) {
        QStringList cells;
        for (int i = 0; i < r.count(); ++i) {
            const QVariant v = r.value(i);
            cells << (v.isNull() ? QStringLiteral("-")
                      : v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                            : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The kinds screen with type 01 and its kind K001 shown.
inline QWidget* ShowK001() {
    QWidget* w = Drive::Open(kKinds);
    Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
    Drive::ClickCell(w, "MSFlexGrid2", 1, 1);
    return w;
}

// D1 总部 over D2 财务; D2 holds P1 会计 and P2 出纳, D1 holds P3 经理. Kind K1 (type 01)
// routes through P1, P2 and P3 as steps 1, 2 and 3, none needing a reply.
inline void Route(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('D1', '总部', 1);\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('D2', '财务', 2);\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('D2', 'D1', '2020-01-01');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P1', '会计', 'D2');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P2', '出纳', 'D2');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P3', '经理', 'D1');\n"
        "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '公文');\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 公用) VALUES ('K1', '发文', '01', '多级', 1);\n"
        "INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('K1', 'D2', 'P1', 1, 0, 0);\n"
        "INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('K1', 'D2', 'P2', 2, 0, 0);\n"
        "INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('K1', 'D1', 'P3', 3, 0, 0);\n"));
}
// The steps by 环节序号: "post number reply".
inline QStringList Steps(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 岗位编号, 环节序号, 需要回复 FROM XZ文件默认流转路径设置 ORDER BY 环节序号, ID"))
        out << QStringLiteral("%1 %2 %3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
    return out;
}
// The route screen of K1, opened by the kinds screen's "流程设置".
inline QWidget* OpenRoute() {
    QWidget* kinds = Drive::Open(kKinds);
    Drive::ClickCell(kinds, "MSFlexGrid1", 1, 1);
    Drive::ClickCell(kinds, "MSFlexGrid2", 1, 1);
    Drive::Click(kinds, "Command7");
    Drive::Settle();
    QTest::qWait(20);
    Drive::Settle();
    return Screens::Get(kRoute);
}

// The auxiliary options 会签 and 盖章 of kind K1, and 回执 of K2.
inline void Options(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO XZ文件辅助选项 (文件编号, 选项) VALUES ('K1', '会签');\n"
        "INSERT INTO XZ文件辅助选项 (文件编号, 选项) VALUES ('K1', '盖章');\n"
        "INSERT INTO XZ文件辅助选项 (文件编号, 选项) VALUES ('K2', '回执');\n"));
}
// The options screen keyed for kind K1, as its opener shows it.
inline QWidget* OpenOptions() {
    const QString name = QStringLiteral("frmXZ文件辅助选项设置");
    QWidget* f = Screens::Load(name);
    Drive::Get<QLineEdit>(f, "Text1(0)")->setText(QStringLiteral("K1"));
    Drive::Get<QLineEdit>(f, "Text1(1)")->setText(QStringLiteral("发文"));
    Screens::Show(name);
    Drive::Settle();
    return f;
}

// The urgency levels 特急 (4 hours, exempting P1 会计), 紧急 (24 hours) and 一般 (72
// hours), with the organisation of Route.
inline void Levels(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('D1', '总部', 1);\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('D2', '财务', 2);\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('D2', 'D1', '2020-01-01');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P1', '会计', 'D2');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P2', '出纳', 'D2');\n"
        "INSERT INTO XZ紧急程度 (紧急程度, 时限, 岗位, 岗位编号, 序) VALUES ('特急', 4, '会计', 'P1', 1);\n"
        "INSERT INTO XZ紧急程度 (紧急程度, 时限, 序) VALUES ('紧急', 24, 2);\n"
        "INSERT INTO XZ紧急程度 (紧急程度, 时限, 序) VALUES ('一般', 72, 3);\n"));
}
// The stored levels by 序: "name hours codes".
inline QStringList StoredLevels(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 紧急程度, 时限, 岗位编号 FROM XZ紧急程度 ORDER BY 序, ID"))
        out << QStringLiteral("%1 %2 %3").arg(r.value(0).toString(), QString::number(r.value(1).toDouble()), r.value(2).toString());
    return out;
}
// The editor, the row marker and the picker button are put away.
inline bool EditorsAway(const QWidget* w) {
    for (const char* name : {"Text1", "Picture2", "Command7"})
        if (Drive::Get<QWidget>(w, QString::fromUtf8(name))->isVisible()) return false;
    return true;
}

// The seals 公章 (0101, P1, 4 × 4 cm) and 财务章 (0102, P2, 3 × 3 cm), both in use.
inline void Seals(const TestDb& db) {
    SealFixture::Organisation(db);
    db.Exec("INSERT INTO XZ印章设置 (编号, 名称, 高度, 宽度, 部门, 岗位, 文件) VALUES ('AAAAAAAAAAAAAAA', '公章', 4, 4, '0101', 'P1', ?)",
            {SealFixture::Png(40, 40)});
    db.Exec("INSERT INTO XZ印章设置 (编号, 名称, 高度, 宽度, 部门, 岗位, 文件) VALUES ('BBBBBBBBBBBBBBB', '财务章', 3, 3, '0102', 'P2', ?)",
            {SealFixture::Png(30, 30)});
    db.Script(QStringLiteral(
        "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '公文');\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 印章名称) VALUES ('K1', '发文', '01', '多级', '公章');\n"));
}
}

inline QList<RowCase> DocumentsRowCases() {
    using namespace DocumentsCases;
    return {
        // ---- document types ----
        {"文件类型: click 01, down, save", Kinds, [](const TestDb& db) {
             QWidget* w = Drive::Open(kKinds);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("02"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), QStringList{"K003"});
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 2);
             Drive::Type(w, "Text2", "通知公告");
             Drive::Click(w, "Command2");
             QCOMPARE(Stored(db, "SELECT 类型名称 FROM XZ文件类型 WHERE 类型编号 = '01'"), QStringLiteral("行政公文"));
             QCOMPARE(Stored(db, "SELECT 类型名称 FROM XZ文件类型 WHERE 类型编号 = '02'"), QStringLiteral("通知公告"));
             QCOMPARE(db.Count("XZ文件名称", "文件类型 = '01'"), 2);
             QCOMPARE(db.Count("XZ文件名称", "文件类型 = '02'"), 1);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"01", "02", "03"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"行政公文", "通知公告", "备用"}));
         }},
        {"文件类型: click 02, PageDown, delete", Kinds, [](const TestDb& db) {
             QWidget* w = Drive::Open(kKinds);
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             GridKey(w, "MSFlexGrid1", Qt::Key_PageDown);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("03"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), QStringList());
             Drive::Click(w, "Command3");
             QCOMPARE(Drive::LastMessage(), QString());
             QCOMPARE(db.Count("XZ文件类型"), 2);
             QCOMPARE(db.Count("XZ文件类型", "类型编号 = '03'"), 0);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"01", "02"}));
         }},

        {"文件类型: 新增 77, down, save", Kinds, [](const TestDb& db) {
             QWidget* w = Drive::Open(kKinds);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             const QStringList before = TableRows(db, "SELECT * FROM XZ文件类型 ORDER BY ID");
             Drive::Click(w, "Command1");
             Drive::Type(w, "Text1", "77");
             Drive::Type(w, "Text2", "公函");
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             GridKey(w, "MSFlexGrid1", Qt::Key_PageDown);
             GridKey(w, "MSFlexGrid1", Qt::Key_0);  // a letter searches the codes
             // The new type stays in the boxes, still being added.
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("77"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("公函"));
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 1);
             Drive::Click(w, "Command2");
             QCOMPARE(TableRows(db, "SELECT * FROM XZ文件类型 WHERE 类型编号 <> '77' ORDER BY ID"), before);
             QCOMPARE(Stored(db, "SELECT 类型名称 FROM XZ文件类型 WHERE 类型编号 = '77'"), QStringLiteral("公函"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"01", "02", "03", "77"}));
         }},

        // ---- document kinds ----
        {"文件名称: click K001, down, save", Kinds, [](const TestDb& db) {
             QWidget* w = ShowK001();
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("K002"));
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("收文"));
             Drive::Type(w, "Text4", "收文登记");
             Drive::Click(w, "Command5");
             QCOMPARE(Stored(db, "SELECT 文件名称 FROM XZ文件名称 WHERE 文件编号 = 'K001'"), QStringLiteral("发文"));
             QCOMPARE(Stored(db, "SELECT 文件名称 FROM XZ文件名称 WHERE 文件编号 = 'K002'"), QStringLiteral("收文登记"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"K001", "K002"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 2), (QStringList{"发文", "收文登记"}));
         }},
        {"文件名称: click K002, up, delete", Kinds, [](const TestDb& db) {
             QWidget* w = Drive::Open(kKinds);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 1);
             GridKey(w, "MSFlexGrid2", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("K001"));
             Drive::Click(w, "Command4");
             QCOMPARE(db.Count("XZ文件名称", "文件编号 = 'K001'"), 0);
             QCOMPARE(db.Count("XZ文件名称", "文件编号 = 'K002'"), 1);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), QStringList{"K002"});
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("K002"));
         }},
        {"文件名称: click K001, down, 公用", Kinds, [](const TestDb& db) {
             QWidget* w = ShowK001();
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QVERIFY(!Drive::Get<QAbstractButton>(w, "Check6")->isChecked());
             Drive::Click(w, "Check6");
             QCOMPARE(db.Value("SELECT 公用 FROM XZ文件名称 WHERE 文件编号 = 'K001'").toInt(), 1);
             QCOMPARE(db.Value("SELECT 公用 FROM XZ文件名称 WHERE 文件编号 = 'K002'").toInt(), 1);
             // Each row keeps its own switch when shown again.
             Drive::ClickCell(w, "MSFlexGrid2", 1, 1);
             QVERIFY(Drive::Get<QAbstractButton>(w, "Check6")->isChecked());
             Drive::Click(w, "Check6");
             Drive::ClickCell(w, "MSFlexGrid2", 2, 1);
             QVERIFY(Drive::Get<QAbstractButton>(w, "Check6")->isChecked());
             QCOMPARE(db.Value("SELECT 公用 FROM XZ文件名称 WHERE 文件编号 = 'K001'").toInt(), 0);
         }},
        {"文件名称: click K001, down, 流程设置", Kinds, [](const TestDb&) {
             QWidget* w = ShowK001();
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             Drive::Click(w, "Command7");
             Drive::Settle();
             QWidget* route = Screens::Get(kRoute);
             QVERIFY(route);
             QCOMPARE(Drive::Text(route, "Label1(0)"), QStringLiteral("K002 收文  多级流转"));
         }},

        {"文件名称: 新增 K099, down, ctrl+home, a letter, down in the types, save", Kinds, [](const TestDb& db) {
             QWidget* w = ShowK001();
             const QStringList kinds = TableRows(db, "SELECT * FROM XZ文件名称 ORDER BY ID");
             const QStringList rules = TableRows(db, "SELECT * FROM 编码规则 ORDER BY UniqueID");
             Drive::Click(w, "Command6");
             Drive::Type(w, "Text3", "K099");
             Drive::Type(w, "Text4", "公函");
             Drive::Type(w, "Text7", "行");
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             Drive::Key(w, "MSFlexGrid2", Qt::Key_Home, Qt::ControlModifier);
             GridKey(w, "MSFlexGrid2", Qt::Key_K);  // a letter searches the codes
             // The kind belongs to the type shown: the types list stays on it too.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("01"));
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("K099"));
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("公函"));
             QCOMPARE(Drive::Text(w, "Text7"), QStringLiteral("行"));
             QCOMPARE(Drive::Text(w, "Command6"), QStringLiteral("取消"));
             Drive::ClearMessages();
             Drive::Click(w, "Command5");
             QCOMPARE(Drive::LastMessage(), QString());
             QCOMPARE(TableRows(db, "SELECT * FROM XZ文件名称 WHERE 文件编号 <> 'K099' ORDER BY ID"), kinds);
             QCOMPARE(TableRows(db, "SELECT * FROM 编码规则 WHERE 编号 <> 'K099' ORDER BY UniqueID"), rules);
             QCOMPARE(Stored(db, "SELECT 文件名称 || 文件类型 FROM XZ文件名称 WHERE 文件编号 = 'K099'"), QStringLiteral("公函01"));
             QCOMPARE(Stored(db, "SELECT 文头 FROM 编码规则 WHERE 编号 = 'K099'"), QStringLiteral("行"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"K001", "K002", "K099"}));
             // Saved, the kind is shown and the lists follow the keys again.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("02"));
         }},

        // ---- attachments of a kind ----
        {"附件: click 样本一, down, delete", Kinds, [](const TestDb& db) {
             QWidget* w = ShowK001();
             Drive::ClickCell(w, "MSFlexGrid3", 1, 1);
             GridKey(w, "MSFlexGrid3", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text6"), QStringLiteral("样本二"));
             Drive::Click(w, "Command9");
             QCOMPARE(db.Count("XZ文件附件模板"), 1);
             QCOMPARE(Stored(db, "SELECT 模板标题 FROM XZ文件附件模板"), QStringLiteral("样本一"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid3", 2), QStringList{"样本一"});
         }},
        {"附件: click 样本一, down, upload", Kinds, [](const TestDb& db) {
             QTemporaryDir dir;
             const QString source = dir.filePath("new.txt");
             {
                 QFile f(source);
                 QVERIFY(f.open(QIODevice::WriteOnly));
                 f.write("new bytes");
             }
             QWidget* w = ShowK001();
             Drive::ClickCell(w, "MSFlexGrid3", 1, 1);
             GridKey(w, "MSFlexGrid3", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text6"), QStringLiteral("样本二"));
             Drive::Type(w, "Text6", "样本二新");
             Drive::Type(w, "Text5", source);
             Drive::Click(w, "Command10");
             QCOMPARE(Stored(db, "SELECT 模板标题 FROM XZ文件附件模板 WHERE ID = 1"), QStringLiteral("样本一"));
             QCOMPARE(db.Value("SELECT 模板内容 FROM XZ文件附件模板 WHERE ID = 1").toByteArray(), QByteArray("\x01"));
             QCOMPARE(Stored(db, "SELECT 模板标题 FROM XZ文件附件模板 WHERE ID = 2"), QStringLiteral("样本二新"));
             QCOMPARE(db.Value("SELECT 模板内容 FROM XZ文件附件模板 WHERE ID = 2").toByteArray(), QByteArray("new bytes"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid3", 2), (QStringList{"样本一", "样本二新"}));
         }},
        {"附件: click 样本一, down, view", Kinds, [](const TestDb&) {
             QTemporaryDir dir;
             AttachmentViewer::SetCacheFolder(dir.filePath("cache"));
             QList<QUrl> opened;
             AttachmentViewer::SetOpener([&](const QUrl& u) { opened << u; return true; });
             QWidget* w = ShowK001();
             Drive::ClickCell(w, "MSFlexGrid3", 1, 1);
             GridKey(w, "MSFlexGrid3", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text6"), QStringLiteral("样本二"));
             Drive::Click(w, "Command14");
             AttachmentViewer::SetOpener({});
             AttachmentViewer::SetCacheFolder({});
             QCOMPARE(opened.size(), 1);
             QCOMPARE(QFileInfo(opened[0].toLocalFile()).fileName(), QStringLiteral("2.txt"));
         }},

        {"附件: 新增, down, upload", Kinds, [](const TestDb& db) {
             QTemporaryDir dir;
             const QString source = dir.filePath("new.txt");
             {
                 QFile f(source);
                 QVERIFY(f.open(QIODevice::WriteOnly));
                 f.write("third");
             }
             QWidget* w = ShowK001();
             Drive::ClickCell(w, "MSFlexGrid3", 1, 1);
             const QStringList before = TableRows(db, "SELECT * FROM XZ文件附件模板 ORDER BY ID");
             Drive::Click(w, "Command11");
             Drive::Type(w, "Text6", "样本三");
             Drive::Type(w, "Combo1", "txt");
             Drive::Type(w, "Text5", source);
             GridKey(w, "MSFlexGrid3", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text6"), QStringLiteral("样本三"));
             QCOMPARE(Drive::Text(w, "Text5"), source);
             QCOMPARE(Drive::Text(w, "Command11"), QStringLiteral("取消新增"));
             Drive::ClearMessages();
             Drive::Click(w, "Command10");
             QCOMPARE(Drive::LastMessage(), QString());
             QCOMPARE(TableRows(db, "SELECT * FROM XZ文件附件模板 WHERE ID <= 2 ORDER BY ID"), before);
             QCOMPARE(db.Count("XZ文件附件模板"), 3);
             QCOMPARE(db.Value("SELECT 模板内容 FROM XZ文件附件模板 WHERE 模板标题 = '样本三'").toByteArray(), QByteArray("third"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid3", 2), (QStringList{"样本一", "样本二", "样本三"}));
         }},

        // ---- default route of a kind ----
        {"流转路径: click step 1, down, save", Route, [](const TestDb& db) {
             QWidget* route = OpenRoute();
             QVERIFY(route);
             Drive::ClickCell(route, "MSFlexGrid2", 1, 1);
             GridKey(route, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("2"));
             QCOMPARE(Drive::Text(route, "Text1"), Drive::GridRow(route, "MSFlexGrid2", 2).value(2));
             Drive::Click(route, "Check2");
             Drive::Click(route, "Command9");
             QCOMPARE(Steps(db), (QStringList{"P1 1 0", "P2 2 1", "P3 3 0"}));
             QCOMPARE(Drive::GridColumn(route, "MSFlexGrid2", 4), (QStringList{"否", "是", "否"}));
         }},
        {"流转路径: click step 1, down, delete", Route, [](const TestDb& db) {
             QWidget* route = OpenRoute();
             QVERIFY(route);
             Drive::ClickCell(route, "MSFlexGrid2", 1, 1);
             GridKey(route, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("2"));
             Drive::Click(route, "Command8");
             QCOMPARE(Steps(db), (QStringList{"P1 1 0", "P3 2 0"}));
             QCOMPARE(Drive::GridColumn(route, "MSFlexGrid2", 2).size(), 2);
             QCOMPARE(Drive::Text(route, "Text1"), QString());
         }},
        {"流转路径: click step 1, down, move up", Route, [](const TestDb& db) {
             QWidget* route = OpenRoute();
             QVERIFY(route);
             Drive::ClickCell(route, "MSFlexGrid2", 1, 1);
             GridKey(route, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("2"));
             Drive::Click(route, "Command32(0)");
             QCOMPARE(Steps(db), (QStringList{"P2 1 0", "P1 2 0", "P3 3 0"}));
             // The moved step stays shown, on its new row.
             QCOMPARE(Drive::Text(route, "Text1"), Drive::GridRow(route, "MSFlexGrid2", 1).value(2));
             QCOMPARE(Drive::Get<FlexGrid>(route, "MSFlexGrid2")->Row(), 1);
         }},
        {"流转路径: click step 3, up, move down", Route, [](const TestDb& db) {
             QWidget* route = OpenRoute();
             QVERIFY(route);
             Drive::ClickCell(route, "MSFlexGrid2", 3, 1);
             GridKey(route, "MSFlexGrid2", Qt::Key_Up);
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("2"));
             Drive::Click(route, "Command32(1)");
             QCOMPARE(Steps(db), (QStringList{"P1 1 0", "P3 2 0", "P2 3 0"}));
             QCOMPARE(Drive::Get<FlexGrid>(route, "MSFlexGrid2")->Row(), 3);
         }},

        {"流转路径: 新增, up, page up, save", Route, [](const TestDb& db) {
             // P4 文书 of D1, not on the route; the tree lists positions of categorised
             // departments and posts.
             db.Script(QStringLiteral(
                 "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '管理');\n"
                 "INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('01', '管理岗');\n"
                 "UPDATE 职能部门new SET 职能部门类别代号 = '01' WHERE 职能部门编号 = 'D1';\n"
                 "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) VALUES ('P4', '文书', 'D1', '01');\n"));
             QWidget* route = OpenRoute();
             QVERIFY(route);
             const QStringList before = TableRows(db, "SELECT * FROM XZ文件默认流转路径设置 ORDER BY ID");
             Drive::Click(route, "Command6");
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("4"));
             Drive::Click(route, "Command10");
             Drive::ClickNode(route, "TreeView1", "$D1");
             Drive::DblClickNode(route, "TreeView1", "GP4");
             Drive::Click(route, "Check2");
             GridKey(route, "MSFlexGrid2", Qt::Key_Up);
             GridKey(route, "MSFlexGrid2", Qt::Key_PageUp);
             QVERIFY(Drive::Text(route, "Text1").startsWith(QStringLiteral("P4 文书")));
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("4"));
             QCOMPARE(Drive::Text(route, "Command6"), QStringLiteral("取消"));
             Drive::ClearMessages();
             Drive::Click(route, "Command9");
             QCOMPARE(Drive::LastMessage(), QString());
             QCOMPARE(TableRows(db, "SELECT * FROM XZ文件默认流转路径设置 WHERE 岗位编号 <> 'P4' ORDER BY ID"), before);
             QCOMPARE(Steps(db), (QStringList{"P1 1 0", "P2 2 0", "P3 3 0", "P4 4 1"}));
             QCOMPARE(Drive::GridColumn(route, "MSFlexGrid2", 3), (QStringList{"1", "2", "3", "4"}));
         }},

        // ---- auxiliary options of a kind ----
        {"辅助选项: 新增, shift+tab, down, end, 确定", Options, [](const TestDb& db) {
             QWidget* f = OpenOptions();
             QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("会签"));
             const QStringList before = TableRows(db, "SELECT * FROM XZ文件辅助选项 ORDER BY ID");
             Drive::Click(f, "Command1");
             Drive::Type(f, "Text2", "存档");
             // Back to the list with Shift+Tab, then down and to its end.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
             QCOMPARE(QApplication::focusWidget(), Drive::Get<QWidget>(f, "List1"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
             QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("存档"));
             QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("取消"));
             Drive::ClearMessages();
             Drive::Click(f, "Command2");
             QCOMPARE(Drive::LastMessage(), QString());
             QCOMPARE(TableRows(db, "SELECT * FROM XZ文件辅助选项 WHERE 选项 <> '存档' ORDER BY ID"), before);
             QCOMPARE(Drive::Items(f, "List1"), (QStringList{"会签", "盖章", "存档"}));
             QCOMPARE(db.Count("XZ文件辅助选项", "文件编号 = 'K1' AND 选项 = '存档'"), 1);
         }},

        // ---- urgency levels, edited in the grid ----
        {"紧急程度: click 特急's hours, down, save", Levels, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLevels);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("4"));
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             // The editor never stays over 特急 while 紧急 is the current row.
             QVERIFY(EditorsAway(w));
             Drive::Click(w, "Command4");
             QCOMPARE(StoredLevels(db), (QStringList{"特急 4 P1", "紧急 24 ", "一般 72 "}));
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             Drive::Type(w, "Text1", "48");
             Drive::Click(w, "Command4");
             QCOMPARE(StoredLevels(db), (QStringList{"特急 4 P1", "紧急 48 ", "一般 72 "}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"4", "48", "72"}));
         }},
        {"紧急程度: click 特急's hours, down, delete", Levels, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLevels);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QVERIFY(EditorsAway(w));
             Drive::Answer(vbYes);
             Drive::Click(w, "Command5");
             QCOMPARE(Drive::LastMessage(), QStringLiteral("是否要删除紧急?"));
             QCOMPARE(StoredLevels(db), (QStringList{"特急 4 P1", "一般 72 "}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"特急", "一般"}));
         }},
        {"紧急程度: click 紧急's hours, up, move down", Levels, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLevels);
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             QVERIFY(EditorsAway(w));
             Drive::Click(w, "Command8(1)");
             QCOMPARE(StoredLevels(db), (QStringList{"紧急 24 ", "特急 4 P1", "一般 72 "}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"紧急", "特急", "一般"}));
         }},
        {"紧急程度: click 特急's positions, picker, down", Levels, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLevels);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 3);
             Drive::Click(w, "Command7");
             Drive::TickNode(w, "TreeView1", "GP2");
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             // The picker went with the button of 特急's row: its 确定 cannot reach 紧急.
             QVERIFY(!Drive::Get<QWidget>(w, "Picture1")->isVisible());
             QVERIFY(EditorsAway(w));
             QCOMPARE(StoredLevels(db), (QStringList{"特急 4 P1", "紧急 24 ", "一般 72 "}));
             Drive::ClickCell(w, "MSFlexGrid1", 2, 3);
             Drive::Click(w, "Command7");
             Drive::TickNode(w, "TreeView1", "GP2");
             Drive::Click(w, "Command1");
             QCOMPARE(StoredLevels(db), (QStringList{"特急 4 P1", "紧急 24 P2", "一般 72 "}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 3), (QStringList{"会计", "出纳", ""}));
         }},

        // ---- lists that show the record chosen ----
        {"印章设置: click 公章, down, save", Seals, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm印章设置");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("财务章"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 2);
             Drive::Type(w, "Text3", "5");
             Drive::Click(w, "Command6");
             QCOMPARE(db.Value("SELECT 高度 FROM XZ印章设置 WHERE 名称 = '公章'").toDouble(), 4.0);
             QCOMPARE(db.Value("SELECT 高度 FROM XZ印章设置 WHERE 名称 = '财务章'").toDouble(), 5.0);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"4", "5"}));
         }},
        {"印章设置: 新增, up, page down, save", Seals, [](const TestDb& db) {
             QTemporaryDir dir;
             const QString picture = dir.filePath(QStringLiteral("seal.png"));
             {
                 QFile f(picture);
                 QVERIFY(f.open(QIODevice::WriteOnly));
                 f.write(SealFixture::Png(20, 20));
             }
             QWidget* w = Drive::Open("frm印章设置");
             const QStringList before = TableRows(db, "SELECT * FROM XZ印章设置 ORDER BY ID");
             Drive::Click(w, "Command5");
             Drive::Type(w, "Text2", "合同章");
             Drive::Type(w, "Text3", "4.5");
             Drive::Type(w, "Text4", "4");
             Drive::Click(w, "Command1");
             Drive::ClickNode(w, "TreeView1", "$0101");
             Drive::Click(w, "Command10");
             Drive::Click(w, "Command2");
             Drive::ClickItem(w, "List1", 1);  // P3 文员, vacant
             DialogHooks::QueuePath(picture);
             auto* prompt = Drive::Get<QLabel>(w, "Label2");
             QTest::mouseClick(prompt, Qt::LeftButton, {}, prompt->rect().center());
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             GridKey(w, "MSFlexGrid1", Qt::Key_PageDown);
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("合同章"));
             QCOMPARE(Drive::Text(w, "Text6"), QStringLiteral("P3 文员"));
             QCOMPARE(Drive::Text(w, "Command5"), QStringLiteral("取消新增"));
             Drive::ClearMessages();
             Drive::Click(w, "Command6");
             QCOMPARE(Drive::LastMessage(), QString());
             QCOMPARE(TableRows(db, "SELECT * FROM XZ印章设置 WHERE 名称 <> '合同章' ORDER BY ID"), before);
             QCOMPARE(Stored(db, "SELECT 部门 || ' ' || 岗位 || ' ' || 高度 FROM XZ印章设置 WHERE 名称 = '合同章'"),
                      QStringLiteral("0101 P3 4.5"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"公章", "财务章", "合同章"}));
         }},
        {"用印设置: click 公章, down, 确定", Seals, [](const TestDb& db) {
             QWidget* d = Screens::Load(QStringLiteral("frm用印设置"));
             KeyedDialog::SetTag(d, QStringLiteral("K1"));
             Screens::Show(QStringLiteral("frm用印设置"));
             Drive::Settle();
             Drive::ClickItem(d, "List1", QStringLiteral("公章"));
             Drive::Key(d, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Text(d, "Text1"), QStringLiteral("财务章"));
             Drive::Click(d, "Command1");
             Drive::Settle();
             QCOMPARE(Drive::LastMessage(), QStringLiteral("行政文件用印设置成功！"));
             QCOMPARE(Stored(db, "SELECT 印章名称 FROM XZ文件名称 WHERE 文件编号 = 'K1'"), QStringLiteral("财务章"));
         }},
    };
}
