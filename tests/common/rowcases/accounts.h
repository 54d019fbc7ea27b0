#pragma once
#include "RowCase.h"
#include "../../accounts/AccountsFixture.h"

#include "accounts/frm会计科目浏览.h"

#include <QLineEdit>
#include <QPushButton>

namespace AccountsCases {
const QString kCategories = QStringLiteral("frm会计科目类别设置");

// 办公费 (tax 2221, subjects 6602 and 6603 assigned) and 差旅费 without tax subject.
inline void Categories(const TestDb& db) {
    AccountsFixture::Subjects("2221 6602 6603 660201>6602");
    AccountsFixture::Category("办公费", "2221");
    AccountsFixture::Category("差旅费", "");
    db.Exec("INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称) VALUES ('办公费', '6602', '名6602')");
    db.Exec("INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称) VALUES ('办公费', '6603', '名6603')");
}
// The stored categories by ID: "name/tax".
inline QStringList StoredCategories(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 类别, 税额科目 FROM 科目类别 ORDER BY ID"))
        out << r.value(0).toString() + "/" + r.value(1).toString();
    return out;
}
inline bool Shown(const QWidget* w, const char* name) { return Drive::Get<QWidget>(w, QString::fromUtf8(name))->isVisible(); }
inline frm会计科目浏览* SubjectPicker() { return Screens::Get<frm会计科目浏览>("frm会计科目浏览"); }
}

inline QList<RowCase> AccountsRowCases() {
    using namespace AccountsCases;
    return {
        {"会计科目类别设置: name of 办公费 typed, down, typed, 保存 of 办公费", Categories, [](const TestDb& db) {
             QWidget* w = Drive::Open(kCategories);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             Drive::Type(w, "Text1", "办公用品");
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             // The editor stayed with 办公费's cell: it is put away, and what reaches it
             // now goes nowhere.
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 2);
             QVERIFY(!Shown(w, "Text1"));
             Drive::Type(w, "Text1", "差旅");
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"办公用品", "差旅费", ""}));
             Drive::ClickCell(w, "MSFlexGrid1", 1, 4);
             QCOMPARE(Drive::LastMessage(), QStringLiteral("已保存！"));
             Drive::ClickCell(w, "MSFlexGrid1", 2, 4);
             QCOMPARE(StoredCategories(db), (QStringList{"办公用品/2221", "差旅费/"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"办公用品", "差旅费", ""}));
         }},
        {"会计科目类别设置: tax button of 办公费, down, 保存 of 差旅费", Categories, [](const TestDb& db) {
             QWidget* w = Drive::Open(kCategories);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             QVERIFY(Shown(w, "Command2"));
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             // The drop-down button belongs to 办公费's tax cell: no pick can reach 差旅费.
             QVERIFY(!Shown(w, "Command2"));
             Drive::ClickCell(w, "MSFlexGrid1", 2, 4);
             QCOMPARE(StoredCategories(db), (QStringList{"办公费/2221", "差旅费/"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"2221 名2221", " ", ""}));
         }},
        {"会计科目类别设置: picker open on the panel's blank row, up, 选择, 删除 of 6603", Categories, [](const TestDb& db) {
             QWidget* w = Drive::Open(kCategories);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 3);
             Drive::Click(w, "Command1");
             QVERIFY(SubjectPicker());
             GridKey(w, "MSFlexGrid2", Qt::Key_Up);
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid2")->Row(), 2);
             QVERIFY(!Shown(w, "Command1"));
             // The choice has no row to go to: 6603's row keeps its subject, and its
             // delete names and removes 6603.
             Drive::ClickNode(SubjectPicker(), "TreeView1", "$660201");
             Drive::Click(SubjectPicker(), "Command1");
             Drive::Settle();
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"6602", "6603", ""}));
             Drive::Answer(vbYes);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 3);
             QCOMPARE(Drive::LastMessage(), QStringLiteral("确认要删除 6603 名6603 这个对应科目？"));
             QCOMPARE(db.Value("SELECT COUNT(*) FROM 科目类别对应科目 WHERE 科目代号 = '6603'").toInt(), 0);
             QCOMPARE(db.Value("SELECT COUNT(*) FROM 科目类别对应科目 WHERE 科目代号 = '6602'").toInt(), 1);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"6602", ""}));
             // Back on the blank row, the button is there again and the pick lands in it.
             QVERIFY(Shown(w, "Command1"));
         }},
    };
}
