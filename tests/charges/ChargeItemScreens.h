#pragma once
// Reading and driving the two item screens that share their edit area: charge items
// and deposit items (mode panel, code box lock, subject picking through the tree).
#include "Driver.h"

#include "common/StatusBar.h"

#include <QLineEdit>

namespace ChargeItemScreens {
inline QString Mode(const QWidget* w) { return Drive::Get<PanelStatusBar>(w, "StatusBar1")->PanelText(2); }
inline bool Enabled(const QWidget* w, const QString& name) { return Drive::Get<QWidget>(w, name)->isEnabled(); }
inline bool Locked(const QWidget* w) { return Drive::Get<QLineEdit>(w, "Text1(0)")->isReadOnly(); }
// Subjects cut off from the top level: 7001 under a missing 70 with 700101 below it, and
// 8001 and 8002 naming each other. Item 77 (a deposit item too) posts to 700101 with the
// tax subject 8001.
inline void CutOffSubjects(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('7001', '无上级', '70');\n"
        "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('700101', '无上级之下', '7001');\n"
        "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('8001', '循环甲', '8002');\n"
        "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('8002', '循环乙', '8001');\n"
        "INSERT INTO SetupSFXM (DH, XM, 对应科目, 显示名称, 收费类别, 票据类型, 应税科目, 押金)"
        " VALUES ('77', '无效科目项目', '700101', '无效', '押金', '发票', '8001', 1);\n"));
}
// The grid row of an item code.
inline int RowOf(const QWidget* w, const QString& code) { return int(Drive::GridColumn(w, "Grid1", 1).indexOf(code)) + 1; }

// Opens the tree by the subject button and double-clicks the subject.
inline void PickSubject(QWidget* w, const char* button, const QString& code) {
    Drive::Click(w, button);
    Drive::DblClickNode(w, "TreeView1", "$" + code);
}
}
