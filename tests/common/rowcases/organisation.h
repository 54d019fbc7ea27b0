#pragma once
#include "RowCase.h"
#include "../../organisation/AuthFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QWheelEvent>

namespace OrganisationCases {

// Attribute 0001 with the position categories PC1 to PC5, last written long ago.
inline void PostCategories(const TestDb& db) {
    db.Exec("INSERT INTO 岗位属性 (岗位属性, 岗位属性名称, 流水号) VALUES ('0001', '管理岗', 1)");
    for (int i = 1; i <= 5; ++i)
        db.Exec("INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称, 备注, 部门主管审批L, 部门主管审批X, 非阅处对象, 岗位属性, CzyDH, Updatedate)"
                " VALUES (?, ?, '', 0, 0, 0, '0001', '7000', '2020/01/01 08:00:00')",
                {QStringLiteral("PC%1").arg(i), QStringLiteral("类%1").arg(i)});
}
inline QStringList StoredPostCategories(const TestDb& db) {
    return JoinedRows(db, "SELECT 岗位类别编号, 岗位类别名称, 备注, 部门主管审批L, 部门主管审批X, 非阅处对象, 岗位属性, CzyDH, Updatedate"
                    " FROM 岗位类别 ORDER BY 岗位类别编号");
}

// Departments 01 (above 0101 and 0102) with a current position each, and 40 rights of
// 项目管理: more than the grid shows at once.
inline void SpecialRights(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('01', '总部');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0101', '财务部');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0102', '工程部');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0101', '01', '2010-01-01');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0102', '01', '2010-01-01');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 起始日期) VALUES ('P02', '工程师', '0102', '2015-01-01');\n"));
    for (int i = 0; i < 40; ++i) {
        const QString post = QStringLiteral("Q%1").arg(i, 2, 10, QLatin1Char('0'));
        db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 起始日期) VALUES (?, ?, '0101', '2015-01-01')",
                {post, QStringLiteral("岗%1").arg(i)});
        db.Exec("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES ('项目管理', '0101', ?)", {post});
    }
}
inline QStringList StoredRights(const TestDb& db) {
    return JoinedRows(db, "SELECT ID, 类型, 部门代号, 岗位代号 FROM 专项审核权限表 ORDER BY ID");
}
}

inline QList<RowCase> OrganisationRowCases() {
    using namespace OrganisationCases;
    return {
        {"岗位设置: PC4 clicked, 新增, PC9 typed, down, PageDown and a letter in the list, 确定 adds PC9", PostCategories,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm岗位设置");
             const QStringList before = StoredPostCategories(db);
             Drive::Choose(w, "Combo1", "0001 管理岗");
             Drive::ClickItem(w, "List1", "PC4 类4");
             Drive::Click(w, "cmdAdd");
             Drive::Type(w, "txtNumber", "PC9");
             Drive::Type(w, "txtName", "新类");
             Drive::Key(w, "List1", Qt::Key_Down);
             FocusKey(Qt::Key_PageDown);
             QTest::keyClick(QApplication::focusWidget(), 'P');
             // The typed category stays, still new.
             QCOMPARE(Drive::Text(w, "txtNumber"), QString("PC9"));
             QCOMPARE(Drive::Text(w, "txtName"), QString("新类"));
             QCOMPARE(Drive::Text(w, "cmdAdd"), QString("取消"));
             QCOMPARE(Drive::Get<QListWidget>(w, "List1")->currentRow(), 3);
             Drive::Answer(vbNo);
             Drive::Click(w, "cmdOk");
             QCOMPARE(Drive::Messages(), (QStringList{"岗位类别信息已经保存完毕,是否继续新增!"}));
             QStringList after = StoredPostCategories(db);
             QCOMPARE(after.size(), 6);
             QVERIFY(after.takeLast().startsWith("PC9|新类||0|0|0|0001|8001|"));
             QCOMPARE(after, before);
         }},
        {"专项权限设置: picker button of row 1, wheel, Enter and Space reach the grid only", SpecialRights, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm专项权限设置");
             auto* grid = Drive::Get<FlexGrid>(w, "MSFlexGrid1");
             Drive::Choose(w, "Combo1", "项目管理");
             QCOMPARE(grid->Rows(), 41);
             const QStringList before = StoredRights(db);
             // The focus on the button, then on the open tree.
             for (const char* focus : {"Command5", "TreeView1"}) {
                 Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
                 Drive::Click(w, "Command5");
                 if (QByteArray(focus) == "TreeView1") Drive::ClickNode(w, "TreeView1", "$0102");
                 QCOMPARE(QApplication::focusWidget(), Drive::Get<QWidget>(w, focus));
                 Wheel(grid->viewport(), 3);
                 QVERIFY(Drive::Get<QWidget>(w, "Command5")->isHidden());
                 QVERIFY(Drive::Get<QWidget>(w, "TreeView1")->isHidden());
                 QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
                 FocusKey(Qt::Key_Return);
                 FocusKey(Qt::Key_Space);
                 // No row added by 新增权限, nothing asked, nothing written.
                 QCOMPARE(grid->Rows(), 41);
                 QVERIFY(Drive::Messages().isEmpty());
                 QCOMPARE(StoredRights(db), before);
             }
             // A department picked after the button's own cell was clicked lands in that row only.
             const QStringList depts = Drive::GridColumn(w, "MSFlexGrid1", 3);
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             Drive::Click(w, "Command5");
             Drive::DblClickNode(w, "TreeView1", "$0102");
             QStringList expected = depts;
             expected[1] = "0102";
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 3), expected);
             QCOMPARE(StoredRights(db), before);
         }},
        {"授权处理项目设置: department 0101 clicked in the picker, down, 确定 takes 工程部's employee", LoadAuthFixture,
         [](const TestDb&) {
             QWidget* w = Drive::Open("frm授权处理项目设置");
             Drive::Click(w, "Command4");
             Drive::ClickNode(w, "TreeView1", "$0101");
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{});
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             // The keys list 工程部's employees and offices, as a click on it does.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{"1002"});
             const QStringList offered = Drive::Items(w, "List1");
             QVERIFY(!offered.isEmpty());
             QCOMPARE(TreeView::Key(Drive::Get<TreeView>(w, "TreeView1")->currentItem()), QString("$0102"));
             Drive::Click(w, "Command5");
             QCOMPARE(Drive::Text(w, "Text1"), QString("1002 李四"));
             Drive::Click(w, "Command4");
             Drive::ClickNode(w, "TreeView1", "$0102");
             QCOMPARE(Drive::Items(w, "List1"), offered);
         }},
    };
}
