// The approval nodes of a sign-off flow on the screen frm签报流程设置: the department
// tree, the positions of a department, and appending, removing and reordering nodes.
#include "Driver.h"
#include "ReadsRefused.h"
#include "common/EditedRecord.h"

#include <QListWidget>
#include <QPushButton>

namespace {
const QString kScreen = QStringLiteral("frm签报流程设置");
const QString kRelief = QStringLiteral("减免签报");

// Departments by display position: 6 (a root), 1 > {3, 2}; 3 moved from 6 to 1 in 2015;
// 4 has ended, so its sub-department 5 is not shown either.
// Department 2 has P9 (vacant), P10 (张三) and the ended P11; 3 has P20 (李四).
// Flow F1 has the nodes P10, P9, P20 and PX, a position that no longer exists; F2 has P20.
void Fixture(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '公司本部');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('1', '总公司', 5);\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('2', '财务部', 3);\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('3', '工程部', 2);\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置, 终止日期) VALUES ('4', '旧部门', 4, '2020-01-01');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('5', '旧部门下属科', 6);\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('6', '独立中心', 1);\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('2', '1', '2010-01-01');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期, 终止日期) VALUES ('3', '6', '2010-01-01', '2014-12-31');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('3', '1', '2015-01-01');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('5', '4', '2010-01-01');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES ('P10', '会计', '2', 'E1');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES ('P9', ' 出纳 ', '2', NULL);\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 终止日期) VALUES ('P11', '旧岗', '2', '2020-01-01');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES ('P20', '工程师', '3', 'E2');\n"
        "INSERT INTO 员工档案 (工号, 姓名) VALUES ('E1', '张三');\n"
        "INSERT INTO 员工档案 (工号, 姓名) VALUES ('E2', '李四');\n"
        "INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('F1', '一号', '减免签报', '01', '2023-01-01');\n"
        "INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('F2', '二号', '减免签报', '01', '2023-01-01');\n"
        "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('F1', '2', 'P10', 1, '减免签报');\n"
        "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('F1', '2', 'P9', 2, '减免签报');\n"
        "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('F1', '3', 'P20', 3, '减免签报');\n"
        "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('F1', '2', 'PX', 4, '减免签报');\n"
        "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('F2', '3', 'P20', 1, '减免签报');\n"));
}

const QStringList kF1 = {"财务部 会计 [张三]", "财务部  出纳 ", "工程部 工程师 [李四]", "财务部 PX"};

// The screen with flow F1 (row 1) or F2 (row 2) selected.
QWidget* OpenFlow(int row) {
    QWidget* w = Drive::Open(kScreen);
    Drive::Choose(w, "Combo1", kRelief);
    Drive::ClickCell(w, "MSFlexGrid1", row, 1);
    return w;
}

// The stored nodes of a flow in their stored order, as "position:顺序".
QStringList Stored(const TestDb& db, const QString& flow) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 岗位编号, 顺序 FROM 签报流程设置 WHERE 流程代号 = ? ORDER BY 顺序, ID", {flow}))
        out << r.value(0).toString() + ":" + r.value(1).toString();
    return out;
}

bool OkEnabled(QWidget* w) { return Drive::Get<QPushButton>(w, "Command10")->isEnabled(); }
int Selected(QWidget* w) {
    auto* l = Drive::Get<QListWidget>(w, "List2");
    return l->currentItem() && l->currentItem()->isSelected() ? l->currentRow() : -1;
}
}

class TestSignOffNodes : public QObject {
    Q_OBJECT
private slots:
    // Active departments under their latest superior, by display position at each level.
    void departmentTree() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        QCOMPARE(Drive::TreeShape(w, "TreeView1"), (QStringList{"$6", "$1", "  $3", "  $2"}));
        QCOMPARE(Drive::NodeTexts(w, "TreeView1", "$1"), (QStringList{"3 工程部", "2 财务部"}));
    }

    // A department's own active positions, by the code's length and then the code.
    void positionsOfDepartment_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("vacant and held") << "$2" << QStringList{"财务部 出纳 ", "财务部 会计 [张三]"};
        QTest::newRow("no positions") << "$6" << QStringList{};
        QTest::newRow("sub-department's not included") << "$1" << QStringList{};
    }
    void positionsOfDepartment() {
        QFETCH(QString, key);
        QFETCH(QStringList, entries);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = OpenFlow(1);
        Drive::ClickNode(w, "TreeView1", "$3");
        Drive::ClickNode(w, "TreeView1", key);
        QCOMPARE(Drive::Items(w, "List1"), entries);
    }

    // The flow's nodes in their order, also one whose position no longer exists.
    void nodesOfFlow() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = OpenFlow(1);
        QCOMPARE(Drive::Items(w, "List2"), kF1);
        QCOMPARE(Selected(w), -1);
        Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
        QCOMPARE(Drive::Items(w, "List2"), QStringList{"工程部 工程师 [李四]"});
    }

    // "→" stores the position as the last node and then lists it; pressing again adds it again.
    void appendingNodes() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = OpenFlow(1);
        Drive::ClickNode(w, "TreeView1", "$2");
        Drive::Click(w, "Command1");  // nothing selected: nothing happens
        QCOMPARE(Drive::Items(w, "List2"), kF1);
        Drive::ClickItem(w, "List1", 1);
        Drive::Click(w, "Command1");
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(Stored(fx.db, "F1"), (QStringList{"P10:1", "P9:2", "P20:3", "PX:4", "P10:5", "P10:6"}));
        QCOMPARE(fx.db.Count("签报流程设置", "流程代号 = 'F1' AND 部门编号 = '2' AND 签报类型名称 = ?", {kRelief}), 5);
        QCOMPARE(Drive::Items(w, "List2"), kF1 + QStringList({"财务部 会计 [张三]", "财务部 会计 [张三]"}));
        // Each new entry carries its own row: removing the last one removes that row.
        Drive::ClickItem(w, "List2", 5);
        Drive::Click(w, "Command2");
        QCOMPARE(Stored(fx.db, "F1"), (QStringList{"P10:1", "P9:2", "P20:3", "PX:4", "P10:5"}));
    }

    // An insert that fails lists nothing.
    void failingAppendListsNothing() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("CREATE TRIGGER no_nodes BEFORE INSERT ON 签报流程设置 BEGIN SELECT RAISE(ABORT, 'no new nodes'); END");
        QWidget* w = OpenFlow(1);
        Drive::ClickNode(w, "TreeView1", "$2");
        Drive::ClickItem(w, "List1", 0);
        Drive::Click(w, "Command1");
        QVERIFY(Drive::LastMessage().startsWith(kRefusedLine + "错误号："));
        QVERIFY(Drive::LastMessage().contains("no new nodes"));
        QCOMPARE(Drive::Items(w, "List2"), kF1);
        QCOMPARE(fx.db.Count("签报流程设置", "流程代号 = 'F1'"), 4);
    }

    // "←" deletes the node and numbers the rest 1 … n in their stored order.
    void removingNode_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("first") << 0 << QStringList{"P9:1", "P20:2", "PX:3"};
        QTest::newRow("middle") << 1 << QStringList{"P10:1", "P20:2", "PX:3"};
        QTest::newRow("of a deleted position") << 3 << QStringList{"P10:1", "P9:2", "P20:3"};
    }
    void removingNode() {
        QFETCH(int, row);
        QFETCH(QStringList, stored);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = OpenFlow(1);
        Drive::Click(w, "Command2");  // nothing selected: nothing happens
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(fx.db.Count("签报流程设置", "流程代号 = 'F1'"), 4);
        Drive::ClickItem(w, "List2", row);
        Drive::Click(w, "Command2");
        QCOMPARE(Stored(fx.db, "F1"), stored);
        QStringList listed = kF1;
        listed.removeAt(row);
        QCOMPARE(Drive::Items(w, "List2"), listed);
        QCOMPARE(Selected(w), -1);
        QCOMPARE(Stored(fx.db, "F2"), QStringList{"P20:1"});
    }

    // A node removed whose list cannot be read again: the box says so, and the node leaves
    // the list all the same.
    void removedNodeWhoseListCannotBeReadAgain() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = OpenFlow(1);
        Drive::ClickItem(w, "List2", 0);
        Drive::ClearMessages();
        {
            const ReadsRefused refused("签报流程设置", "UPDATE 签报流程设置 SET 顺序");
            Drive::Click(w, "Command2");
            QVERIFY(refused.Refused() > 0);
        }
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY2(SaysSavedButNotReadBack(Drive::Messages().first(), "流转节点已删除。", "错误号：23\n错误描述：", "签报流程设置"),
                 qPrintable(Drive::Messages().first()));
        QCOMPARE(Stored(fx.db, "F1"), (QStringList{"P9:1", "P20:2", "PX:3"}));
        QCOMPARE(Drive::Items(w, "List2"), (QStringList{kF1[1], kF1[2], kF1[3]}));
    }

    // Removing while moves wait for "OK" drops the moves and keeps the stored order whole.
    void removingWithPendingMoves() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = OpenFlow(1);
        Drive::ClickItem(w, "List2", 2);
        Drive::Click(w, "Command3");  // P20 above P9, not yet stored
        Drive::ClickItem(w, "List2", 1);
        // The move not stored goes only when agreed.
        Drive::Answer(vbCancel);
        Drive::Click(w, "Command2");
        QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
        QCOMPARE(Stored(fx.db, "F1"), (QStringList{"P10:1", "P9:2", "P20:3", "PX:4"}));
        Drive::Answer(vbOK);
        Drive::Click(w, "Command2");  // removes P20
        QCOMPARE(Stored(fx.db, "F1"), (QStringList{"P10:1", "P9:2", "PX:3"}));
        QCOMPARE(Drive::Items(w, "List2"), (QStringList{kF1[0], kF1[1], kF1[3]}));
    }

    // A renumbering that fails takes the delete back with it.
    void failingRenumberKeepsNode() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("CREATE TRIGGER fixed_order BEFORE UPDATE ON 签报流程设置 BEGIN SELECT RAISE(ABORT, 'order is fixed'); END");
        QWidget* w = OpenFlow(1);
        Drive::ClickItem(w, "List2", 0);
        Drive::Click(w, "Command2");
        QVERIFY(Drive::LastMessage().contains("order is fixed"));
        QCOMPARE(Stored(fx.db, "F1"), (QStringList{"P10:1", "P9:2", "P20:3", "PX:4"}));
        QCOMPARE(Drive::Items(w, "List2"), kF1);
    }

    // "↑" and "↓" move the selected node in the list only and enable "OK", which stores
    // the listed order as 1 … n.
    void movingNodes_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("presses");  // u = "↑", d = "↓"
        QTest::addColumn<QList<int>>("order"); // the former rows in their new order
        QTest::addColumn<int>("selected");
        QTest::newRow("last to top") << 3 << "uuu" << QList<int>{3, 0, 1, 2} << 0;
        QTest::newRow("first down one") << 0 << "d" << QList<int>{1, 0, 2, 3} << 1;
        QTest::newRow("up at the top") << 0 << "u" << QList<int>{0, 1, 2, 3} << 0;
        QTest::newRow("down at the bottom") << 3 << "d" << QList<int>{0, 1, 2, 3} << 3;
        QTest::newRow("nothing selected") << -1 << "ud" << QList<int>{0, 1, 2, 3} << -1;
    }
    void movingNodes() {
        QFETCH(int, row);
        QFETCH(QString, presses);
        QFETCH(QList<int>, order);
        QFETCH(int, selected);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = OpenFlow(1);
        QVERIFY(!OkEnabled(w));
        if (row >= 0) Drive::ClickItem(w, "List2", row);
        for (QChar p : presses) Drive::Click(w, p == 'u' ? "Command3" : "Command4");
        QStringList expected;
        const QStringList posts = {"P10", "P9", "P20", "PX"};
        QStringList stored;
        for (int i = 0; i < order.size(); ++i) {
            expected << kF1[order[i]];
            stored << posts[order[i]] + ":" + QString::number(i + 1);
        }
        QCOMPARE(Drive::Items(w, "List2"), expected);
        QCOMPARE(Selected(w), selected);
        QVERIFY(OkEnabled(w));
        QCOMPARE(Stored(fx.db, "F1"), (QStringList{"P10:1", "P9:2", "P20:3", "PX:4"}));
        Drive::Click(w, "Command10");
        QCOMPARE(Stored(fx.db, "F1"), stored);
        QVERIFY(!OkEnabled(w));
        QCOMPARE(Drive::Items(w, "List2"), expected);
        QCOMPARE(Drive::Messages(), QStringList());
    }

    // Moves not stored are lost when another flow is clicked and the question whether to
    // drop them answered 确定; "OK" stays enabled and then numbers that flow's nodes.
    void movesLostOnReload() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("UPDATE 签报流程设置 SET 顺序 = 7 WHERE 流程代号 = 'F2'");
        QWidget* w = OpenFlow(1);
        Drive::ClickItem(w, "List2", 1);
        Drive::Click(w, "Command3");
        Drive::ClearMessages();
        Drive::Answer(vbOK);
        Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
        QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
        QVERIFY(OkEnabled(w));
        Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
        QCOMPARE(Drive::Items(w, "List2"), kF1);
        Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
        Drive::Click(w, "Command10");
        QCOMPARE(Stored(fx.db, "F2"), QStringList{"P20:1"});
        QCOMPARE(Stored(fx.db, "F1"), (QStringList{"P10:1", "P9:2", "P20:3", "PX:4"}));
    }

    // The node panel is usable only while an existing flow is selected.
    void panelFollowsSelection() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = OpenFlow(1);
        QVERIFY(Drive::Get<QWidget>(w, "Frame2")->isEnabled());
        Drive::Click(w, "Command7");
        QVERIFY(!Drive::Get<QWidget>(w, "Frame2")->isEnabled());
        QCOMPARE(Drive::Items(w, "List2"), QStringList());
        Drive::Click(w, "Command7");
        QVERIFY(Drive::Get<QWidget>(w, "Frame2")->isEnabled());
        Drive::Choose(w, "Combo1", kRelief);
        QVERIFY(!Drive::Get<QWidget>(w, "Frame2")->isEnabled());
        QCOMPARE(Drive::Items(w, "List2"), QStringList());
    }
};

QTEST_MAIN(TestSignOffNodes)
#include "tst_signoffnodes.moc"
