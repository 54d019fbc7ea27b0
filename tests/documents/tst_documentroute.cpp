// The default route screen, the routing switch of the kinds screen and the usage
// departments of a kind, driven through their controls.
#include "Driver.h"
#include "OtherAdmin.h"

#include "documents/FrmXZ文件类型及名称设置.h"

#include "common/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

namespace {
const QString kKinds = QStringLiteral("FrmXZ文件类型及名称设置");
const QString kRoute = QStringLiteral("frmXZ文件默认流转路径设置");
const QString kUsage = QStringLiteral("frm文件类型的使用部门");

// D1 with its sub-department D2; D2 holds P1 and P2, D1 holds P3. Kind K1 of type 01,
// with the given routing and steps (posts P1, P2, P3, … in ID order).
void Fixture(const TestDb& db, const QString& flow, const QList<int>& numbers) {
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '管理');\n"
        "INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('01', '管理岗');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 显示协调位置) VALUES ('D1', '总部', '01', 1);\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 显示协调位置) VALUES ('D2', '财务', '01', 2);\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('D2', 'D1', '2020-01-01');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) VALUES ('P1', '会计', 'D2', '01');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) VALUES ('P2', '出纳', 'D2', '01');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) VALUES ('P3', '经理', 'D1', '01');\n"
        "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '公文');\n"));
    db.Exec("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 公用, 修改路径, 部门主管审批) VALUES ('K1', '发文', '01', ?, 0, 1, 0)", {flow});
    for (int i = 0; i < numbers.size(); ++i)
        db.Exec("INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('K1', ?, ?, ?, 0, 0)",
                {i < 2 ? "D2" : "D1", QStringLiteral("P%1").arg(i + 1), numbers[i]});
}

QList<int> Numbers(const TestDb& db) {
    QList<int> out;
    for (const QSqlRecord& r : db.Rows("SELECT 环节序号 FROM XZ文件默认流转路径设置 WHERE 文件编号 = 'K1' ORDER BY ID"))
        out << r.value(0).toInt();
    return out;
}

QWidget* ShowK1(QWidget* kinds = nullptr) {
    QWidget* f = kinds ? kinds : Drive::Open(kKinds);
    Drive::ClickCell(f, "MSFlexGrid1", 1, 1);
    Drive::ClickCell(f, "MSFlexGrid2", 1, 1);
    return f;
}

// Opens the route screen as the kinds screen's "流程设置" does.
QWidget* OpenRoute() {
    QWidget* f = ShowK1();
    Drive::Click(f, "Command7");
    Drive::Settle();
    QWidget* route = Screens::Get(kRoute);
    if (route) QTest::qWait(20), Drive::Settle();
    return route;
}
}

class TstDocumentRoute : public QObject {
    Q_OBJECT
private slots:
    // Stored steps × option × answer: what is stored, and how many questions were asked.
    void routingSwitch_data() {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<int>("option");   // the option clicked
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("flowAfter");
        QTest::addColumn<QList<int>>("stepsAfter");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("selected");  // option selected afterwards
        QTest::newRow("to multi, yes") << "单级" << QList<int>{0, 0, 0} << 0 << int(vbYes) << "多级" << QList<int>{1, 2, 3} << 1 << 0;
        QTest::newRow("to multi, no") << "单级" << QList<int>{0, 0, 0} << 0 << int(vbNo) << "单级" << QList<int>{0, 0, 0} << 1 << 1;
        QTest::newRow("to single, yes") << "多级" << QList<int>{1, 2, 3} << 1 << int(vbYes) << "单级" << QList<int>{0, 0, 0} << 1 << 1;
        QTest::newRow("to single, no") << "多级" << QList<int>{1, 2, 3} << 1 << int(vbNo) << "多级" << QList<int>{1, 2, 3} << 1 << 0;
        QTest::newRow("mixed, no asks once") << "多级" << QList<int>{0, 1} << 1 << int(vbNo) << "多级" << QList<int>{0, 1} << 1 << 0;
        QTest::newRow("no steps") << "多级" << QList<int>{} << 1 << int(vbYes) << "多级" << QList<int>{} << 0 << 1;
        // Shown with steps laid out for the other level: asked once on showing; No keeps all.
        QTest::newRow("shown disagreeing, no") << "单级" << QList<int>{2, 1} << -1 << int(vbNo) << "单级" << QList<int>{2, 1} << 1 << 0;
        QTest::newRow("shown disagreeing, yes") << "单级" << QList<int>{2, 1} << -1 << int(vbYes) << "单级" << QList<int>{0, 0} << 1 << 1;
    }
    void routingSwitch() {
        QFETCH(QString, flow);
        QFETCH(QList<int>, steps);
        QFETCH(int, option);
        QFETCH(int, answer);
        QFETCH(QString, flowAfter);
        QFETCH(QList<int>, stepsAfter);
        QFETCH(int, questions);
        QFETCH(int, selected);
        ScreenFixture fx;
        Fixture(fx.db, flow, steps);
        QWidget* f = Drive::Open(kKinds);
        Drive::ClearMessages();
        Drive::Answer(answer);
        ShowK1(f);
        if (option >= 0) Drive::Click(f, QStringLiteral("Option1(%1)").arg(option));
        Drive::Settle();
        QCOMPARE(Drive::Messages().size(), questions);
        QCOMPARE(fx.db.Value("SELECT 流程类型 FROM XZ文件名称 WHERE 文件编号 = 'K1'").toString(), flowAfter);
        QCOMPARE(Numbers(fx.db), stepsAfter);
        QVERIFY(Drive::Get<QRadioButton>(f, QStringLiteral("Option1(%1)").arg(selected))->isChecked());
        // The conversion to several levels opens the route screen for the kind.
        const bool opened = flow != flowAfter && flowAfter == "多级";
        QCOMPARE(Screens::Get(kRoute) != nullptr, opened);
        if (opened) QCOMPARE(Drive::Text(Screens::Get(kRoute), "Label1(0)"), QStringLiteral("K1 发文  多级流转"));
        if (flow != flowAfter) QCOMPARE(Drive::GridRow(f, "MSFlexGrid2", 1).value(4), flowAfter);
    }

    void openFromKinds_data() {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("arrows");
        QTest::newRow("multi") << "多级" << QList<int>{2, 1} << "K1 发文  多级流转" << true;
        QTest::newRow("single") << "单级" << QList<int>{0, 0} << "K1 发文  单级流转" << false;
    }
    void openFromKinds() {
        QFETCH(QString, flow);
        QFETCH(QList<int>, steps);
        QFETCH(QString, title);
        QFETCH(bool, arrows);
        ScreenFixture fx;
        Fixture(fx.db, flow, steps);
        QWidget* route = OpenRoute();
        QVERIFY(route);
        QCOMPARE(Drive::Text(route, "Label1(0)"), title);
        QCOMPARE(Drive::Get<QWidget>(route, "Command32(0)")->isEnabled(), arrows);
        QCOMPARE(Drive::Get<QWidget>(route, "Text14")->isEnabled(), arrows);
        const QStringList posts = Drive::GridColumn(route, "MSFlexGrid2", 2);
        QCOMPARE(posts, arrows ? (QStringList{"P2 出纳", "P1 会计"}) : (QStringList{"P1 会计", "P2 出纳"}));
        QVERIFY(Drive::Get<QCheckBox>(route, "Check1")->isChecked());
        QVERIFY(!Drive::Get<QCheckBox>(route, "Check3")->isChecked());
        QCOMPARE(Drive::NodeKeys(route, "TreeView1"), QStringList{"$D1"});
        // A department's positions come on its first click.
        Drive::Click(route, "Command10");
        Drive::ClickNode(route, "TreeView1", "$D2");
        QCOMPARE(Drive::NodeTexts(route, "TreeView1", "$D2"), (QStringList{"P1 会计 ", "P2 出纳 "}));
        Drive::Click(route, "Check3");
        QCOMPARE(fx.db.Value("SELECT 部门主管审批 FROM XZ文件名称 WHERE 文件编号 = 'K1'").toInt(), 1);
    }

    // Moves and deletes act on the step shown, by its stored number whatever the step
    // box holds; with no step shown (after opening, while a new step is typed) they
    // change nothing.
    void staleStepBox_data() {
        QTest::addColumn<QString>("before");  // what comes before the button
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("up after opening") << "" << "Command32(0)" << QList<int>{1, 2, 3, 4};
        QTest::newRow("delete after opening") << "" << "Command8" << QList<int>{1, 2, 3, 4};
        QTest::newRow("delete after 新增") << "新增" << "Command8" << QList<int>{1, 2, 3, 4};
        QTest::newRow("up on the last, shown") << "click 4" << "Command32(0)" << QList<int>{1, 2, 4, 3};
        QTest::newRow("delete the last, shown") << "click 4" << "Command8" << QList<int>{1, 2, 3};
        QTest::newRow("down on the last, shown") << "click 4" << "Command32(1)" << QList<int>{1, 2, 3, 4};
    }
    void staleStepBox() {
        QFETCH(QString, before);
        QFETCH(QString, button);
        QFETCH(QList<int>, after);
        ScreenFixture fx;
        Fixture(fx.db, "多级", {1, 2, 3, 4});
        QWidget* route = OpenRoute();
        QVERIFY(route);
        QCOMPARE(Drive::Text(route, "Text14"), QString());  // last step current, box empty
        if (before == "新增") Drive::Click(route, "Command6");
        if (before == "click 4") Drive::ClickCell(route, "MSFlexGrid2", 4, 1);
        Drive::Click(route, button);
        QCOMPARE(Numbers(fx.db), after);
        QCOMPARE(Drive::GridColumn(route, "MSFlexGrid2", 3).size(), after.size());
    }

    // Coming back to the route screen from another window reads the steps again: the step
    // shown stays the one 保存 acts on, on its row; a step deleted meanwhile is shown no more.
    void returnKeepsTheStepShown_data() {
        QTest::addColumn<bool>("deleted");  // step 1 deleted by another console meanwhile
        QTest::newRow("step still there") << false;
        QTest::newRow("step deleted meanwhile") << true;
    }
    void returnKeepsTheStepShown() {
        QFETCH(bool, deleted);
        ScreenFixture fx;
        Fixture(fx.db, "多级", {1, 2, 3});
        QWidget* route = OpenRoute();
        QVERIFY(route);
        Drive::ClickCell(route, "MSFlexGrid2", 1, 1);
        QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("1"));
        fx.db.Exec("INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('K1', 'D1', 'P9', 4, 0, 0)");
        if (deleted) fx.db.Exec("DELETE FROM XZ文件默认流转路径设置 WHERE 岗位编号 = 'P1'");
        // To another window and back.
        QVERIFY(QTest::qWaitForWindowActive(route->window()));
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        route->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(route->window()));
        Drive::Settle();
        QCOMPARE(Drive::GridColumn(route, "MSFlexGrid2", 3).size(), deleted ? 3 : 4);  // read again
        Drive::ClearMessages();
        Drive::Click(route, "Check2");
        Drive::Click(route, "Command9");
        QStringList replies;
        for (const QSqlRecord& r : fx.db.Rows("SELECT 岗位编号, 需要回复 FROM XZ文件默认流转路径设置 ORDER BY ID"))
            replies << r.value(0).toString() + ' ' + r.value(1).toString();
        if (deleted) {
            QCOMPARE(Drive::LastMessage(), QStringLiteral("请选择部门！"));
            QCOMPARE(replies, (QStringList{"P2 0", "P3 0", "P9 0"}));
        } else {
            QCOMPARE(Drive::Get<FlexGrid>(route, "MSFlexGrid2")->Row(), 1);
            QCOMPARE(replies, (QStringList{"P1 1", "P2 0", "P3 0", "P9 0"}));
        }
    }

    void addSteps() {
        ScreenFixture fx;
        Fixture(fx.db, "多级", {1});
        QWidget* route = OpenRoute();
        QVERIFY(route);
        Drive::Click(route, "Command6");
        QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("2"));
        Drive::Click(route, "Command10");
        Drive::ClickNode(route, "TreeView1", "$D2");
        Drive::DblClickNode(route, "TreeView1", "GP1");  // already on the route
        Drive::Click(route, "Command9");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("此岗位信息已存在！"));
        Drive::Click(route, "Command10");
        Drive::DblClickNode(route, "TreeView1", "GP2");
        QCOMPARE(Drive::Text(route, "Text13"), QStringLiteral("D2 财务"));
        Drive::Click(route, "Check2");
        Drive::Click(route, "Command9");
        QCOMPARE(fx.db.Count("XZ文件默认流转路径设置", "岗位编号 = 'P2' AND 部门编号 = 'D2' AND 环节序号 = 2 AND 需要回复 = 1 AND 单级流转 = 0"), 1);
        QCOMPARE(Drive::GridRow(route, "MSFlexGrid2", 2).mid(2, 3), (QStringList{"P2 出纳 ", "2", "是"}));
        QCOMPARE(Drive::Text(route, "Command6"), QStringLiteral("新增"));
    }

    // Single level: a tick reaches direct children; positions already on the route are skipped.
    void singleLevelChoice() {
        ScreenFixture fx;
        Fixture(fx.db, "单级", {0});
        QWidget* route = OpenRoute();
        QVERIFY(route);
        Drive::Click(route, "Command6");
        QCOMPARE(Drive::Text(route, "Command6"), QStringLiteral("选择"));
        QVERIFY(!Drive::Get<QWidget>(route, "Command8")->isEnabled());
        Drive::ClickNode(route, "TreeView1", "$D2");  // loads P1, P2
        Drive::TickNode(route, "TreeView1", "$D1");    // reaches D2 and P3 (not loaded: nothing)
        QVERIFY(TreeView::Checked(Drive::Get<TreeView>(route, "TreeView1")->Node("$D2")));
        QVERIFY(!TreeView::Checked(Drive::Get<TreeView>(route, "TreeView1")->Node("GP1")));
        Drive::TickNode(route, "TreeView1", "$D2", false);
        Drive::TickNode(route, "TreeView1", "$D2", true);  // P1 (on the route) and P2
        Drive::Click(route, "Command6");
        QCOMPARE(fx.db.Count("XZ文件默认流转路径设置", "文件编号 = 'K1'"), 2);
        QCOMPARE(fx.db.Count("XZ文件默认流转路径设置", "岗位编号 = 'P2' AND 环节序号 = 0 AND 单级流转 = 1"), 1);
        QCOMPARE(Drive::GridColumn(route, "MSFlexGrid2", 2).size(), 2);
        QCOMPARE(Drive::Text(route, "Command9"), QStringLiteral("保存"));
        // Nothing ticked: nothing added, back to browsing.
        Drive::Click(route, "Command6");
        Drive::Click(route, "Command6");
        QCOMPARE(fx.db.Count("XZ文件默认流转路径设置", "文件编号 = 'K1'"), 2);
        QCOMPARE(Drive::Text(route, "Command6"), QStringLiteral("新增"));
    }

    // Positions ticked for a single-level route, one of them deleted by another before
    // 选择: nothing stored, said, the tree read again with the live position still ticked;
    // 选择 then stores it.
    void singleLevelChoiceOfAPositionGone() {
        ScreenFixture fx;
        Fixture(fx.db, "单级", {0});
        fx.db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) VALUES ('P4', '文书', 'D1', '01')");
        fx.db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) VALUES ('P5', '收银', 'D2', '01')");
        QWidget* route = OpenRoute();
        QVERIFY(route);
        Drive::Click(route, "Command6");
        Drive::ClickNode(route, "TreeView1", "$D1");
        Drive::ClickNode(route, "TreeView1", "$D2");
        Drive::TickNode(route, "TreeView1", "GP4");
        Drive::TickNode(route, "TreeView1", "GP5");
        OtherAdmin(fx.db).Exec("DELETE FROM 岗位信息new WHERE 岗位代号 = 'P5'");
        Drive::ClearMessages();
        Drive::Click(route, "Command6");
        QCOMPARE(Drive::Messages(), QStringList{"岗位“P5 收银”已不存在，请重新选择！"});
        QCOMPARE(fx.db.Count("XZ文件默认流转路径设置", "文件编号 = 'K1'"), 1);
        QCOMPARE(Drive::Text(route, "Command6"), QStringLiteral("选择"));
        auto* tree = Drive::Get<TreeView>(route, "TreeView1");
        QVERIFY(!tree->Node("GP5"));
        QVERIFY(tree->Node("GP4") && TreeView::Checked(tree->Node("GP4")));
        Drive::Click(route, "Command6");
        QCOMPARE(fx.db.Count("XZ文件默认流转路径设置", "文件编号 = 'K1' AND 岗位编号 = 'P4' AND 部门编号 = 'D1' AND 环节序号 = 0"), 1);
        QCOMPARE(Drive::Text(route, "Command6"), QStringLiteral("新增"));
    }

    // A choice of positions ended by 选择, by 取消, or by the window keyed for another kind
    // (the choice given up) leaves no tick behind: the tree (put away by 选择, left as it
    // was otherwise) is the picker of one position again, nothing ticked, and a double
    // click picks the position into the boxes.
    void choosingEndedLeavesNoTicks_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("shown");  // the tree still shown when the choice ends
        QTest::newRow("选择") << "Command6" << false;
        QTest::newRow("取消") << "Command9" << true;
        QTest::newRow("another kind") << "" << true;
    }
    void choosingEndedLeavesNoTicks() {
        QFETCH(QString, end);
        QFETCH(bool, shown);
        ScreenFixture fx;
        Fixture(fx.db, "单级", {0});
        fx.db.Exec("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 公用, 修改路径, 部门主管审批)"
                   " VALUES ('K2', '收文', '01', '单级', 0, 1, 0)");
        QWidget* route = OpenRoute();
        QVERIFY(route);
        Drive::Click(route, "Command6");
        Drive::ClickNode(route, "TreeView1", "$D1");  // loads P3
        Drive::TickNode(route, "TreeView1", "GP3");
        if (end.isEmpty()) {
            // The user goes to the kinds window, shows K2 and opens its route: the route
            // window is keyed anew and comes back to the front.
            QWidget* kinds = Screens::Get(kKinds);
            QVERIFY(kinds);
            QApplication::setActiveWindow(kinds->window());
            Drive::Settle();
            Drive::ClickCell(kinds, "MSFlexGrid2", 2, 1);
            Drive::Answer(vbOK);  // the choice given up
            Drive::Click(kinds, "Command7");
            QApplication::setActiveWindow(route->window());
            Drive::Settle();
            QCOMPARE(Drive::Messages(), QStringList{"输入的内容还没有保存，确定要放弃吗？"});
            DialogHooks::Clear();
            QCOMPARE(Screens::Get(kRoute), route);
            QVERIFY2(Drive::Text(route, "Label1(0)").contains("K2"), qPrintable(Drive::Text(route, "Label1(0)")));
        } else {
            Drive::Click(route, end);
        }
        QCOMPARE(Drive::Text(route, "Command6"), QStringLiteral("新增"));
        auto* tree = Drive::Get<TreeView>(route, "TreeView1");
        QCOMPARE(tree->isVisible(), shown);
        if (!shown) Drive::Click(route, "Command10");
        QVERIFY(tree->isVisible());
        QVERIFY(!tree->CheckBoxes());
        for (QTreeWidgetItemIterator it(tree); *it; ++it) QVERIFY2(!TreeView::Checked(*it), qPrintable(TreeView::Key(*it)));
        Drive::ClickNode(route, "TreeView1", "$D1");
        Drive::DblClickNode(route, "TreeView1", "GP3");
        QCOMPARE(Drive::Text(route, "Text1"), QStringLiteral("P3 经理 "));  // the holder: none
        QCOMPARE(Drive::Text(route, "Text13"), QStringLiteral("D1 总部"));
        QVERIFY(!tree->isVisible());
    }

    // While positions are chosen for a single-level route, the keys in the step list
    // leave the choosing alone: no step is shown under it, the ticks stay, and "选择"
    // then adds the ticked positions.
    void choosingHoldsTheStepList() {
        ScreenFixture fx;
        Fixture(fx.db, "单级", {0, 0});
        QWidget* route = OpenRoute();
        QVERIFY(route);
        Drive::Click(route, "Command6");
        Drive::ClickNode(route, "TreeView1", "$D1");  // loads P3
        Drive::TickNode(route, "TreeView1", "GP3");
        Drive::Key(route, "MSFlexGrid2", Qt::Key_Up);
        Drive::Key(route, "MSFlexGrid2", Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(Drive::Text(route, "Command6"), QStringLiteral("选择"));
        QCOMPARE(Drive::Text(route, "Command9"), QStringLiteral("取消"));
        QCOMPARE(Drive::Text(route, "Text1"), QString());
        QVERIFY(TreeView::Checked(Drive::Get<TreeView>(route, "TreeView1")->Node("GP3")));
        Drive::Click(route, "Command6");
        QCOMPARE(fx.db.Count("XZ文件默认流转路径设置", "岗位编号 = 'P3' AND 环节序号 = 0 AND 单级流转 = 1"), 1);
        QCOMPARE(fx.db.Count("XZ文件默认流转路径设置"), 3);
        QCOMPARE(Drive::Text(route, "Command6"), QStringLiteral("新增"));
        // Browsing again: the keys show the steps.
        Drive::Key(route, "MSFlexGrid2", Qt::Key_Up);
        QCOMPARE(Drive::Text(route, "Text1"), Drive::GridRow(route, "MSFlexGrid2", 2).value(2));
    }

    // The keys move through the department tree as clicks do: a department reached
    // shows its positions, which the keys then reach.
    void keysShowTheDepartmentReached() {
        ScreenFixture fx;
        Fixture(fx.db, "多级", {});
        QWidget* route = OpenRoute();
        QVERIFY(route);
        auto* tree = Drive::Get<TreeView>(route, "TreeView1");
        Drive::Click(route, "Command6");
        Drive::Click(route, "Command10");
        Drive::ClickNode(route, "TreeView1", "$D1");
        Drive::Key(route, "TreeView1", Qt::Key_Down);
        QCOMPARE(TreeView::Key(tree->currentItem()), QStringLiteral("$D2"));
        QCOMPARE(Drive::NodeKeys(route, "TreeView1", "$D2"), (QStringList{"GP1", "GP2"}));
        Drive::Key(route, "TreeView1", Qt::Key_Right);
        Drive::Key(route, "TreeView1", Qt::Key_Down);
        Drive::Key(route, "TreeView1", Qt::Key_Down);
        QCOMPARE(TreeView::Key(tree->currentItem()), QStringLiteral("GP2"));
        QVERIFY(tree->hasFocus());
        Drive::DblClickNode(route, "TreeView1", "GP2");
        Drive::Click(route, "Command9");
        QCOMPARE(fx.db.Count("XZ文件默认流转路径设置", "岗位编号 = 'P2' AND 部门编号 = 'D2' AND 环节序号 = 1"), 1);
    }

    // Usage departments from "使用部门": two unsaved rows saved at once, a stored row
    // deleted at once, unsaved rows dropped on closing.
    void usageDepartments() {
        ScreenFixture fx;
        Fixture(fx.db, "多级", {});
        fx.db.Exec("INSERT INTO 文件使用部门设置 (文件编号, 部门) VALUES ('K1', 'D1')");
        fx.db.Exec("INSERT INTO 文件使用部门设置 (文件编号, 部门) VALUES ('K2', 'D1')");
        QWidget* f = ShowK1();
        QStringList shown, saved;
        auto pick = [](QWidget* d, const QString& key) {
            Drive::Click(d, "Command1");
            Drive::Click(d, "Command5");
            Drive::ClickNode(d, "TreeView1", key);
            Drive::Click(d, "Label3(0)");
        };
        QTimer::singleShot(0, [&] {
            QWidget* d = Screens::Get(kUsage);
            QVERIFY(d);
            Drive::Settle();
            shown = Drive::GridColumn(d, "MSFlexGrid1", 1);
            QCOMPARE(Drive::Text(d, "Label1"), QStringLiteral("发文"));
            pick(d, "$D2");
            Drive::Click(d, "Command1");  // an empty last row is reused
            pick(d, "$D1");
            QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 0), (QStringList{"1", "", ""}));
            Drive::Click(d, "Command2");
            saved = Drive::GridColumn(d, "MSFlexGrid1", 1);
            Drive::ClickCell(d, "MSFlexGrid1", 1, 1);
            Drive::Answer(vbYes);
            Drive::Click(d, "Command3");
            QCOMPARE(Drive::LastMessage(), QStringLiteral("确认要删除 D1 总部 这个使用部门？"));
            // A department picked and not saved: closing asks before dropping it.
            pick(d, "$D2");
            Drive::Answer(vbOK);
            Drive::Click(d, "Command4");
        });
        Drive::Click(f, "Command15");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("输入的内容还没有保存，确定要放弃吗？"));
        QCOMPARE(shown, QStringList{"D1 总部"});
        QCOMPARE(saved, (QStringList{"D1 总部", "D2 财务", "D1 总部"}));
        QCOMPARE(fx.db.Count("文件使用部门设置", "文件编号 = 'K1'"), 2);
        QCOMPARE(fx.db.Count("文件使用部门设置", "文件编号 = 'K1' AND 部门 = 'D1'"), 1);
        QCOMPARE(fx.db.Count("文件使用部门设置", "文件编号 = 'K2'"), 1);
    }
};

QTEST_MAIN(TstDocumentRoute)
#include "tst_documentroute.moc"
