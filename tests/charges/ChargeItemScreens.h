#pragma once
// Reading and driving the two item screens that share their edit area: charge items
// and deposit items (mode panel, code box lock, subject picking through the tree).
#include "Driver.h"

#include "common/StatusBar.h"

#include <QLineEdit>
#include <QTreeWidgetItemIterator>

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
// Item 78 (a deposit item too) posts to the top-level subject 2221 and has the tax
// subject taxSubject.
inline void ItemWithTaxSubject(const TestDb& db, const QString& taxSubject) {
    db.Exec(QStringLiteral("INSERT INTO SetupSFXM (DH, XM, 对应科目, 显示名称, 收费类别, 票据类型, 应税科目, 押金)"
                           " VALUES ('78', '税目项目', '2221', '税目', '押金', '发票', ?, 1)"),
            {taxSubject});
}
// Cases of a stored tax subject on an item that is edited and saved (with the subjects of
// CutOffSubjects and item 78): the box shows it, and the save keeps it unless another
// subject was picked.
inline void StoredTaxSubjectCases() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");           // Text4 when the item is clicked
    QTest::addColumn<bool>("pickPostingSubject"); // 2221 picked again before the save
    QTest::addColumn<QString>("pickTaxSubject");  // "": none picked
    QTest::addColumn<QString>("saved");           // 应税科目 after the save
    QTest::newRow("offered by the tree") << "2221" << "2221 应交税费" << false << "" << "2221";
    QTest::newRow("in a circle of parents, only the name changed") << "8001" << "8001 循环甲" << false << "" << "8001";
    QTest::newRow("under a missing parent, only the name changed") << "7001" << "7001 无上级" << false << "" << "7001";
    QTest::newRow("below a subject under a missing parent") << "700101" << "700101 无上级之下" << false << "" << "700101";
    QTest::newRow("not in the chart, the posting subject picked anew") << "8888" << "8888" << true << "" << "8888";
    QTest::newRow("in a circle of parents, another subject picked") << "8001" << "8001 循环甲" << false << "2221" << "2221";
    QTest::newRow("not in the chart, another subject picked") << "8888" << "8888" << true << "2221" << "2221";
}
// The grid row of an item code.
inline int RowOf(const QWidget* w, const QString& code) { return int(Drive::GridColumn(w, "Grid1", 1).indexOf(code)) + 1; }

// Opens every node of a tree, each as the user opens it, so that the whole tree can be
// read: the nodes below a node are made when it is first opened.
inline void OpenEveryNode(TreeView* tree) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it) (*it)->setExpanded(true);
}

// Opens the tree by the subject button and double-clicks the subject.
inline void PickSubject(QWidget* w, const char* button, const QString& code) {
    Drive::Click(w, button);
    Drive::DblClickNode(w, "TreeView1", "$" + code);
}

// Another window activated and then the screen's window again.
inline void AwayAndBack(QWidget* w) {
    QVERIFY(QTest::qWaitForWindowActive(w->window()));
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    w->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w->window()));
}

// One case of StoredTaxSubjectCases on a screen whose database holds the screen's own
// rows, the subjects of CutOffSubjects and item 78: the item is clicked, renamed and
// saved.
inline void SaveWithAStoredTaxSubject(const QString& screen, const TestDb& db) {
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(bool, pickPostingSubject);
    QFETCH(QString, pickTaxSubject);
    QFETCH(QString, saved);
    CutOffSubjects(db);
    ItemWithTaxSubject(db, stored);
    QWidget* w = Drive::Open(screen);
    Drive::ClickCell(w, "Grid1", RowOf(w, "78"), 2);
    QCOMPARE(Mode(w), QStringLiteral("修正"));
    QCOMPARE(Drive::Text(w, "Text4"), shown);
    Drive::Type(w, "Text1(1)", "税目项目改名");
    if (pickPostingSubject) PickSubject(w, "Command5", "2221");
    if (!pickTaxSubject.isEmpty()) PickSubject(w, "Command4", pickTaxSubject);
    Drive::ClearMessages();
    Drive::Click(w, "Command1");
    QCOMPARE(Drive::Messages(), QStringList());
    QCOMPARE(db.Value("SELECT XM FROM SetupSFXM WHERE DH = '78'").toString(), QStringLiteral("税目项目改名"));
    QCOMPARE(db.Value("SELECT 应税科目 FROM SetupSFXM WHERE DH = '78'").toString(), saved);
    QCOMPARE(Drive::GridColumn(w, "Grid1", 8).value(RowOf(w, "78") - 1), saved);
    if (saved == stored) {
        Drive::ClickCell(w, "Grid1", RowOf(w, "78"), 2);
        QCOMPARE(Drive::Text(w, "Text4"), shown);
    }
}
}
