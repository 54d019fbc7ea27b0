// The adjustment-route tab of the budget plan screen as the administrator uses it:
// routes (add, refusals, edit, stop, delete with their steps), the steps of a route
// with the department tree and the position box, the category dialog and the
// category box it refills, and what a failed write leaves on screen.
#include "Driver.h"
#include "OtherAdmin.h"
#include "common/Action.h"
#include "ReadsRefused.h"

#include "budget/Frm预算计划体系设置.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QTimer>

#include <optional>

namespace {
const QString kToday = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

// Departments 01 > 0101, 0102, 0104 (0104 is given two current superiors: 01 and 0101),
// the ended 0103; positions 100 and 101 in 0101 (102 there is ended), 200 in 0102.
// Systems S (routes R1 with four steps, R2 without steps, R3 of a category no longer
// listed), T (route X1 with one step) and E (no route); categories 管理费用类, 人工成本类.
void Fixture(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('01', '总公司');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0101', '财务部');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0102', '人事部');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 终止日期) VALUES ('0103', '撤销部', '2020-01-01');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0104', '审计部');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0101', '01', '2015-01-01');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0102', '01', '2015-01-01');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0103', '01', '2015-01-01');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0104', '01', '2020-01-01');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0104', '0101', '2020-01-01');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('100', '财务经理', '0101');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('101', '会计', '0101');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 终止日期) VALUES ('102', '出纳', '0101', '2020-01-01');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('200', '人事经理', '0102');\n"
        "INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('S', '甲体系');\n"
        "INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('T', '乙体系');\n"
        "INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('E', '丙体系');\n"
        "INSERT INTO 预算调整科目类别 (科目类别, 说明) VALUES ('管理费用类', '办公');\n"
        "INSERT INTO 预算调整科目类别 (科目类别) VALUES ('人工成本类');\n"
        "INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 体系编号, 上限, 下限, 科目类别, 设置日期, 说明)"
        " VALUES ('R1', '小额', 'S', 1000, 0, '全部科目', '2024-01-05', '说明一');\n"
        "INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 体系编号, 上限, 下限, 科目类别, 设置日期)"
        " VALUES ('R2', '大额', 'S', 50000, 1000, '管理费用类', '2024-01-05');\n"
        "INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 体系编号, 上限, 下限, 科目类别, 设置日期)"
        " VALUES ('R3', '旧类', 'S', 10, 0, '旧类别', '2024-01-05');\n"
        "INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 体系编号, 上限, 下限, 科目类别, 设置日期)"
        " VALUES ('X1', '乙路径', 'T', 10, 0, '全部科目', '2024-01-05');\n"
        "INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('R1', 1, '0101', '100');\n"
        "INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('R1', 2, '0102', '200');\n"
        "INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('R1', 3, '0101', '101');\n"
        "INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('R1', 4, '01', '100');\n"
        "INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('X1', 1, '0102', '200');\n"));
}

// Opens the screen, selects a system (none when empty) and goes to the route tab.
Frm预算计划体系设置* OpenAt(const QString& system) {
    auto* f = Drive::Open<Frm预算计划体系设置>("Frm预算计划体系设置");
    if (!system.isEmpty())
        Drive::ClickCell(f, "MSFlexGrid1", int(Drive::GridColumn(f, "MSFlexGrid1", 1).indexOf(system)) + 1, 2);
    for (const char* next : {"Command6", "Command7", "Command37", "Command23"}) Drive::Click(f, next);
    return f;
}
QStringList Routes(QWidget* f) { return Drive::GridColumn(f, "MSFlexGrid6", 1); }
QStringList StepDepts(QWidget* f) { return Drive::GridColumn(f, "MSFlexGrid5", 3); }
// "number dept post" of the stored steps of a route, by number.
QStringList StoredSteps(const TestDb& db, const QString& route) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 审批序号, 部门编号, 岗位编号 FROM 预算调整审批路径 WHERE 审批路径编号 = ?"
                                       " ORDER BY 审批序号, ID", {route}))
        out << QStringLiteral("%1 %2 %3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
    return out;
}
bool Enabled(QWidget* f, const char* name) { return Drive::Get<QWidget>(f, name)->isEnabled(); }
QString Text(QWidget* f, const char* name) { return Drive::Text(f, name); }
void ClickRoute(QWidget* f, const QString& code) {
    Drive::ClickCell(f, "MSFlexGrid6", int(Routes(f).indexOf(code)) + 1, 2);
}
// The department 0199, ended, becomes one whose name fails with "integer overflow" on
// every read (a fault in the stored data, not a held database): 职能部门new is made a
// view over its rows that computes that name.
void NameOf0199Overflows(const TestDb& db) {
    db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 终止日期) VALUES ('0199', '旧部', '2020-01-01')");
    db.Exec("ALTER TABLE 职能部门new RENAME TO 职能部门rows");
    db.Exec("CREATE VIEW 职能部门new AS SELECT 职能部门ID, 职能部门编号,"
            " CASE WHEN 职能部门编号 = '0199' THEN abs(-9223372036854775807 - 1) ELSE 职能部门名称 END AS 职能部门名称,"
            " 职能部门类别代号, 序号, 显示协调位置, 终止日期 FROM 职能部门rows");
}
// What happens while the administrator only looks: the mouse moving over the window,
// paints, the console's own queued calls and timers, a caret's blink.
void Idle(QWidget* f) {
    for (int i = 0; i < 20; ++i) {
        QTest::mouseMove(f, QPoint(20 + 10 * i, 40 + 5 * i));
        f->repaint();
        RunLater(f, [] {});
        QCoreApplication::processEvents();
    }
    QTest::qWait(100);
}
// The whole department tree, one line per node (see Drive::TreeShape): the departments
// below the top level, made when they are opened, are made first.
QStringList WholeTree(QWidget* f) {
    auto* tree = Drive::Get<TreeView>(f, "TreeView1");
    QList<QTreeWidgetItem*> open;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) open << tree->topLevelItem(i);
    while (!open.isEmpty()) {
        QTreeWidgetItem* node = open.takeFirst();
        tree->FillChildren(node);
        for (int i = 0; i < node->childCount(); ++i) open << node->child(i);
    }
    return Drive::TreeShape(f, "TreeView1");
}
// Picks a department in the tree (opened and closed by its button) and a position.
void PickStep(QWidget* f, const QString& dept, const QString& post) {
    Drive::Click(f, "Command22");
    Drive::ClickNode(f, "TreeView1", "$" + dept);
    Drive::DblClickNode(f, "TreeView1", "$" + dept);
    if (!post.isEmpty()) Drive::Choose(f, "Combo16", post);
}
}

class TestBudgetAdjust : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Drive::CloseAll(); }

    // Without a selected system nothing can be added; a system without routes waits for
    // a first one, with stop, delete and the step buttons out of reach.
    void buttonsFollowTheSelection() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt(QString());
        for (const char* b : {"Command20(0)", "Command20(1)", "Command20(2)", "Command20(3)", "Command25(0)", "Command25(1)",
                              "Command25(2)"})
            QVERIFY2(!Enabled(f, b), b);
        Drive::Click(f, "Command24");
        Drive::Click(f, "Command40");
        Drive::Click(f, "Command38");
        Drive::Click(f, "Command39");
        Drive::ClickCell(f, "MSFlexGrid1", int(Drive::GridColumn(f, "MSFlexGrid1", 1).indexOf("E")) + 1, 2);
        QVERIFY(Routes(f).isEmpty());
        QCOMPARE(Text(f, "Command20(0)"), QStringLiteral("取消"));
        QVERIFY(Enabled(f, "Command20(0)") && Enabled(f, "Command20(1)"));
        for (const char* b : {"Command20(2)", "Command20(3)", "Command25(0)", "Command25(1)", "Command25(2)"})
            QVERIFY2(!Enabled(f, b), b);
        // "取消" on an empty list leaves nothing to save, stop or delete.
        for (const char* next : {"Command6", "Command7", "Command37", "Command23"}) Drive::Click(f, next);
        Drive::Click(f, "Command20(0)");
        QCOMPARE(Text(f, "Command20(0)"), QStringLiteral("新增"));
        QVERIFY(!Enabled(f, "Command20(1)"));
    }

    // Showing a system's routes: limits with two decimals, dates, the first route with
    // its steps; a category no longer listed shows none.
    void listing() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt("S");
        QCOMPARE(Routes(f), (QStringList{"R1", "R2", "R3"}));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid6", 1).mid(0, 9),
                 (QStringList{"1", "R1", "小额", "1000.00", "0.00", "全部科目", "2024-01-05", "", "说明一"}));
        QCOMPARE(Text(f, "Text7(0)"), QStringLiteral("R1"));
        QVERIFY(Drive::Get<QLineEdit>(f, "Text7(0)")->isReadOnly());
        QCOMPARE(Text(f, "Combo15"), QStringLiteral("全部科目"));
        QCOMPARE(StepDepts(f), (QStringList{"0101", "0102", "0101", "01"}));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid5", 1), (QStringList{"财务部", "人事部", "财务部", "总公司"}));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid5", 2), (QStringList{"财务经理", "人事经理", "会计", "财务经理"}));
        QCOMPARE(Text(f, "Text8(1)"), QStringLiteral("0101 财务部"));
        QCOMPARE(Text(f, "Combo16"), QStringLiteral("100 财务经理"));
        ClickRoute(f, "R3");
        QCOMPARE(Drive::Get<QComboBox>(f, "Combo15")->currentIndex(), -1);
        Drive::Click(f, "Command20(1)");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("请输入调整科目类别"));
        QCOMPARE(fx.db.Value("SELECT 科目类别 FROM 预算调整审批路径设置 WHERE 审批路径编号 = 'R3'").toString(), QStringLiteral("旧类别"));
    }

    // Adding a route to system E (no category chosen there until one is picked).
    void addRoute_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("storedUpper");
        QTest::addColumn<double>("storedLower");
        QTest::newRow("limits read by their leading number") << "N1" << "新路径" << "12.5元" << "abc" << "管理费用类" << ""
                                                             << 12.5 << 0.0;
        QTest::newRow("lower above upper, quote in the name") << "N'2" << "O'Neil路径" << "5" << "9" << "全部科目" << ""
                                                              << 5.0 << 9.0;
        QTest::newRow("code of another system") << "X1" << "重复" << "0" << "0" << "全部科目"
                                                << "X1 已经存在，请输入新的路径编号" << 0.0 << 0.0;
        QTest::newRow("no code") << "" << "无编号" << "0" << "0" << "全部科目" << "请输入审批路径编号" << 0.0 << 0.0;
        QTest::newRow("no name") << "N3" << "" << "0" << "0" << "全部科目" << "请输入审批路径名称" << 0.0 << 0.0;
        QTest::newRow("no category") << "N4" << "无类别" << "0" << "0" << "" << "请输入调整科目类别" << 0.0 << 0.0;
    }
    void addRoute() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        QFETCH(QString, category);
        QFETCH(QString, message);
        QFETCH(double, storedUpper);
        QFETCH(double, storedLower);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt("E");
        const int before = fx.db.Count("预算调整审批路径设置");
        Drive::Type(f, "Text7(0)", code);
        Drive::Type(f, "Text7(1)", name);
        Drive::Type(f, "Text7(2)", upper);
        Drive::Type(f, "Text7(3)", lower);
        if (!category.isEmpty()) Drive::Choose(f, "Combo15", category);
        Drive::ClearMessages();
        Drive::Click(f, "Command20(1)");
        QCOMPARE(Drive::LastMessage(), message);
        if (!message.isEmpty()) {
            QCOMPARE(fx.db.Count("预算调整审批路径设置"), before);
            QVERIFY(Routes(f).isEmpty());
            QCOMPARE(Text(f, "Command20(0)"), QStringLiteral("取消"));
            return;
        }
        const QList<QSqlRecord> rows =
            fx.db.Rows("SELECT 体系编号, 审批路径名称, 上限, 下限, 科目类别, 设置日期, 终止日期, 说明 FROM 预算调整审批路径设置"
                       " WHERE 审批路径编号 = ?", {code});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value(0).toString(), QStringLiteral("E"));
        QCOMPARE(rows[0].value(1).toString(), name);
        QCOMPARE(rows[0].value(2).toDouble(), storedUpper);
        QCOMPARE(rows[0].value(3).toDouble(), storedLower);
        QCOMPARE(rows[0].value(4).toString(), category);
        QCOMPARE(rows[0].value(5).toString().left(10), kToday);
        QVERIFY(rows[0].value(6).isNull());
        QVERIFY(rows[0].value(7).isNull());
        // Shown as typed, then with two decimals once the system is selected again.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid6", 1).mid(1, 5), (QStringList{code, name, upper, lower, category}));
        QCOMPARE(Text(f, "Command20(0)"), QStringLiteral("新增"));
        // The new route is the selected one: its (empty) step list waits for a first step.
        QVERIFY(Drive::Get<QLineEdit>(f, "Text7(0)")->isReadOnly());
        QCOMPARE(Text(f, "Command25(0)"), QStringLiteral("取消"));
        QCOMPARE(Text(f, "Text8(0)"), QStringLiteral("1"));
        QVERIFY(Enabled(f, "Command25(1)"));
        // A second "保存" edits the new route by its key.
        Drive::Type(f, "Text7(1)", name + "二");
        Drive::Click(f, "Command20(1)");
        QCOMPARE(fx.db.Count("预算调整审批路径设置", "审批路径编号 = ?", {code}), 1);
        QCOMPARE(fx.db.Value("SELECT 审批路径名称 FROM 预算调整审批路径设置 WHERE 审批路径编号 = ?", {code}).toString(),
                 name + "二");
        for (const char* back : {"Command24", "Command40", "Command38", "Command39"}) Drive::Click(f, back);
        Drive::ClickCell(f, "MSFlexGrid1", int(Drive::GridColumn(f, "MSFlexGrid1", 1).indexOf("E")) + 1, 2);
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid6", 1).mid(3, 2),
                 (QStringList{QString::number(storedUpper, 'f', 2), QString::number(storedLower, 'f', 2)}));
    }

    // A system whose code was changed on the first tab keeps its routes, and a route
    // added right afterwards goes under the new code as well.
    void routeAfterSystemCodeChanged_data() {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QStringList>("routes");  // of the system under its new code afterwards
        QTest::newRow("system with routes") << "S" << QStringList{"R1", "R2", "R3", "N9"};
        QTest::newRow("system without routes") << "E" << QStringList{"N9"};
    }
    void routeAfterSystemCodeChanged() {
        QFETCH(QString, system);
        QFETCH(QStringList, routes);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt(system);
        for (const char* back : {"Command24", "Command40", "Command38", "Command39"}) Drive::Click(f, back);
        Drive::Type(f, "Text1(0)", system + "2");
        Drive::Click(f, "Command2");
        QVERIFY(Drive::Messages().isEmpty());
        for (const char* next : {"Command6", "Command7", "Command37", "Command23"}) Drive::Click(f, next);
        if (Text(f, "Command20(0)") == QStringLiteral("新增")) Drive::Click(f, "Command20(0)");
        Drive::Type(f, "Text7(0)", "N9");
        Drive::Type(f, "Text7(1)", "改号后新增");
        Drive::Choose(f, "Combo15", "全部科目");
        Drive::Click(f, "Command20(1)");
        QVERIFY(Drive::Messages().isEmpty());
        QCOMPARE(fx.db.Value("SELECT 体系编号 FROM 预算调整审批路径设置 WHERE 审批路径编号 = 'N9'").toString(), system + "2");
        QCOMPARE(fx.db.Count("预算调整审批路径设置", "体系编号 = ?", {system}), 0);
        // Selected again under its new code, the system lists the new route with the others.
        for (const char* back : {"Command24", "Command40", "Command38", "Command39"}) Drive::Click(f, back);
        Drive::ClickCell(f, "MSFlexGrid1", int(Drive::GridColumn(f, "MSFlexGrid1", 1).indexOf(system + "2")) + 1, 2);
        QCOMPARE(Routes(f), routes);
    }

    // Editing and stopping the shown route; a route deleted elsewhere is reported.
    void editAndStop_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("edit") << "edit" << "";
        QTest::newRow("edit of a route deleted elsewhere") << "edit gone" << "R2号审批路径设置已经不存在";
        QTest::newRow("edit without name") << "edit empty" << "请输入审批路径名称";
        QTest::newRow("stop") << "stop" << "确认要终止R2号审批路径设置？";
        QTest::newRow("stop answered no") << "stop no" << "确认要终止R2号审批路径设置？";
        QTest::newRow("stop of a route deleted elsewhere") << "stop gone" << "R2号审批路径设置已经不存在";
    }
    void editAndStop() {
        QFETCH(QString, action);
        QFETCH(QString, message);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt("S");
        ClickRoute(f, "R2");
        const QStringList row = Drive::GridRow(f, "MSFlexGrid6", 2);
        if (action.endsWith("gone")) fx.db.Exec("DELETE FROM 预算调整审批路径设置 WHERE 审批路径编号 = 'R2'");
        if (action.startsWith("edit")) {
            Drive::Type(f, "Text7(1)", action == "edit empty" ? "" : "改名");
            Drive::Type(f, "Text7(2)", "8千");
            Drive::Type(f, "Text7(4)", "");
            Drive::Choose(f, "Combo15", "人工成本类");
            Drive::Click(f, "Command20(1)");
        } else {
            Drive::Answer(action == "stop no" ? vbNo : vbYes);
            Drive::Click(f, "Command20(2)");
        }
        QCOMPARE(Drive::LastMessage(), message);
        QStringList expected = row;
        if (action == "edit") {
            expected[2] = "改名";
            expected[3] = "8千";
            expected[5] = "人工成本类";
            const QSqlRecord r = fx.db.Rows("SELECT 审批路径名称, 上限, 下限, 科目类别, 说明, 终止日期 FROM 预算调整审批路径设置"
                                            " WHERE 审批路径编号 = 'R2'")[0];
            QCOMPARE(r.value(0).toString(), QStringLiteral("改名"));
            QCOMPARE(r.value(1).toDouble(), 8.0);
            QCOMPARE(r.value(2).toDouble(), 1000.0);
            QCOMPARE(r.value(3).toString(), QStringLiteral("人工成本类"));
            QVERIFY(r.value(4).isNull());
            QVERIFY(r.value(5).isNull());
        } else if (action == "stop") {
            expected[7] = kToday;
            QCOMPARE(fx.db.Value("SELECT 终止日期 FROM 预算调整审批路径设置 WHERE 审批路径编号 = 'R2'").toString().left(10), kToday);
            QCOMPARE(fx.db.Count("预算调整审批路径设置", "终止日期 IS NOT NULL"), 1);
        } else if (!action.endsWith("gone")) {
            QCOMPARE(fx.db.Value("SELECT 审批路径名称 FROM 预算调整审批路径设置 WHERE 审批路径编号 = 'R2'").toString(),
                     QStringLiteral("大额"));
            QCOMPARE(fx.db.Count("预算调整审批路径设置", "终止日期 IS NOT NULL"), 0);
        }
        if (action == "stop gone") {
            // The stop of a route another deleted is said and the routes are read again:
            // the deleted route is no longer listed.
            QVERIFY(!Routes(f).contains(QStringLiteral("R2")));
            return;
        }
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid6", 2), expected);
    }

    // While a new route is typed the fields show no stored route, so "终止" and "删除"
    // wait; "取消" shows the route of the current row again, and they act on it.
    void stopAndDeleteWaitWhileAdding() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt("S");
        ClickRoute(f, "R2");
        Drive::Click(f, "Command20(0)");
        Drive::Type(f, "Text7(0)", "N1");
        QVERIFY(Enabled(f, "Command20(1)"));
        QVERIFY(!Enabled(f, "Command20(2)"));
        QVERIFY(!Enabled(f, "Command20(3)"));
        Drive::Click(f, "Command20(0)");
        QCOMPARE(Text(f, "Text7(0)"), QStringLiteral("R2"));
        QVERIFY(Enabled(f, "Command20(2)") && Enabled(f, "Command20(3)"));
        Drive::Answer(vbYes);
        Drive::Click(f, "Command20(3)");
        QCOMPARE(Drive::Messages(), QStringList{"确认要删除R2号审批路径设置？"});
        QCOMPARE(Routes(f), (QStringList{"R1", "R3"}));
    }

    // Deleting a route takes its steps along; the steps of other routes stay.
    void deleteRoute_data() {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("routes");
        QTest::newRow("the first of three") << "S" << "R1" << int(vbYes) << QStringList{"R2", "R3"};
        QTest::newRow("the last of three") << "S" << "R3" << int(vbYes) << QStringList{"R1", "R2"};
        QTest::newRow("the only route") << "T" << "X1" << int(vbYes) << QStringList{};
        QTest::newRow("answered no") << "S" << "R1" << int(vbNo) << QStringList{"R1", "R2", "R3"};
    }
    void deleteRoute() {
        QFETCH(QString, system);
        QFETCH(QString, route);
        QFETCH(int, answer);
        QFETCH(QStringList, routes);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt(system);
        ClickRoute(f, route);
        const int others = fx.db.Count("预算调整审批路径", "审批路径编号 <> ?", {route});
        const int own = fx.db.Count("预算调整审批路径", "审批路径编号 = ?", {route});
        Drive::Answer(answer);
        Drive::Click(f, "Command20(3)");
        QCOMPARE(Drive::LastMessage(), "确认要删除" + route + "号审批路径设置？");
        QCOMPARE(Routes(f), routes);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid6", 0).size(), routes.size());
        if (!routes.isEmpty()) QCOMPARE(Drive::GridColumn(f, "MSFlexGrid6", 0).last(), QString::number(routes.size()));
        QCOMPARE(fx.db.Count("预算调整审批路径", "审批路径编号 <> ?", {route}), others);
        QCOMPARE(fx.db.Count("预算调整审批路径", "审批路径编号 = ?", {route}), answer == vbYes ? 0 : own);
        if (answer == vbNo) return;
        if (routes.isEmpty()) {
            // A first route is awaited: cleared fields, no steps, nothing to stop or delete.
            QCOMPARE(Text(f, "Command20(0)"), QStringLiteral("取消"));
            QCOMPARE(Text(f, "Text7(0)"), QString());
            QCOMPARE(Text(f, "Text7(2)"), QStringLiteral("0"));
            QVERIFY(!Drive::Get<QLineEdit>(f, "Text7(0)")->isReadOnly());
            QVERIFY(StepDepts(f).isEmpty());
            for (const char* b : {"Command20(2)", "Command20(3)", "Command25(0)", "Command25(1)", "Command25(2)"})
                QVERIFY2(!Enabled(f, b), b);
            // A new route under the old code starts without steps.
            Drive::Type(f, "Text7(0)", route);
            Drive::Type(f, "Text7(1)", "新");
            Drive::Choose(f, "Combo15", "全部科目");
            Drive::Click(f, "Command20(1)");
            QVERIFY(StepDepts(f).isEmpty());
            return;
        }
        // The route now in the deleted one's place is shown with its steps.
        const QString shown = Text(f, "Text7(0)");
        QCOMPARE(shown, routes.at(qMin(int(routes.size()) - 1, int(QStringList{"R1", "R2", "R3"}.indexOf(route)))));
        QCOMPARE(StepDepts(f).size(), fx.db.Count("预算调整审批路径", "审批路径编号 = ?", {shown}));
    }

    // The step list of R1 (four steps) and R2 (none): adding, editing and deleting.
    void steps_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("stored");  // of the route afterwards
        QTest::addColumn<QString>("number");      // Text8(0) afterwards
        QTest::newRow("first step") << "R2" << "add 0101 100" << QStringList{"1 0101 100"} << "1";
        QTest::newRow("fifth step") << "R1" << "add 0102 200"
                                    << QStringList{"1 0101 100", "2 0102 200", "3 0101 101", "4 01 100", "5 0102 200"}
                                    << "5";
        QTest::newRow("after a gap") << "R1" << "gap add 0102 200"
                                     << QStringList{"1 0101 100", "2 0102 200", "3 0101 101", "7 01 100", "8 0102 200"}
                                     << "8";
        QTest::newRow("delete the second of four") << "R1" << "delete 2"
                                                   << QStringList{"1 0101 100", "2 0101 101", "3 01 100"} << "2";
        QTest::newRow("delete the last") << "R1" << "delete 4"
                                         << QStringList{"1 0101 100", "2 0102 200", "3 0101 101"} << "3";
        QTest::newRow("delete answered no") << "R1" << "keep 2"
                                            << QStringList{"1 0101 100", "2 0102 200", "3 0101 101", "4 01 100"} << "2";
        QTest::newRow("edit") << "R1" << "edit 3 0102 200"
                              << QStringList{"1 0101 100", "2 0102 200", "3 0102 200", "4 01 100"} << "3";
    }
    void steps() {
        QFETCH(QString, route);
        QFETCH(QString, action);
        QFETCH(QStringList, stored);
        QFETCH(QString, number);
        ScreenFixture fx;
        Fixture(fx.db);
        if (action.startsWith("gap")) fx.db.Exec("UPDATE 预算调整审批路径 SET 审批序号 = 7 WHERE 审批序号 = 4");
        auto* f = OpenAt("S");
        ClickRoute(f, route);
        const QStringList words = action.split(' ');
        const int listed = StepDepts(f).size();
        if (action.contains("add")) {
            Drive::Click(f, "Command25(0)");
            QCOMPARE(Text(f, "Command25(0)"), QStringLiteral("取消"));
            QCOMPARE(Text(f, "Text8(0)"), QString::number(listed + 1));
            PickStep(f, words.at(words.size() - 2), words.last() + (words.last() == "100" ? " 财务经理" : " 人事经理"));
            Drive::Click(f, "Command25(1)");
            QCOMPARE(Text(f, "Command25(0)"), QStringLiteral("新增"));
            QVERIFY(!Enabled(f, "Command25(2)"));
            QVERIFY(!Drive::Get<QWidget>(f, "TreeView1")->isVisible());
            QCOMPARE(StepDepts(f).size(), listed + 1);
            QCOMPARE(Drive::GridRow(f, "MSFlexGrid5", listed + 1).mid(0, 5),
                     (QStringList{QString::number(listed + 1), Text(f, "Text8(1)"),
                                  words.last() == "100" ? "财务经理" : "人事经理", words.at(words.size() - 2), words.last()}));
        } else if (words[0] == "edit") {
            Drive::ClickCell(f, "MSFlexGrid5", words[1].toInt(), 1);
            PickStep(f, words[2], words[3] + " 人事经理");
            Drive::Click(f, "Command25(1)");
            QCOMPARE(Drive::GridRow(f, "MSFlexGrid5", words[1].toInt()).mid(1, 4),
                     (QStringList{"0102 人事部", "人事经理", "0102", "200"}));
        } else {
            const int row = words[1].toInt();
            Drive::ClickCell(f, "MSFlexGrid5", row, 1);
            Drive::Answer(words[0] == "delete" ? vbYes : vbNo);
            Drive::Click(f, "Command25(2)");
            QCOMPARE(Drive::LastMessage(), QStringLiteral("确认要删除第%1审批环节?").arg(row));
            const int left = words[0] == "delete" ? listed - 1 : listed;
            QCOMPARE(Drive::GridColumn(f, "MSFlexGrid5", 0).size(), left);
            QCOMPARE(Drive::GridColumn(f, "MSFlexGrid5", 0).last(), QString::number(left));
            QCOMPARE(Text(f, "Command25(0)"), QStringLiteral("新增"));
            QVERIFY(Enabled(f, "Command25(2)"));
        }
        QCOMPARE(Text(f, "Text8(0)"), number);
        QCOMPARE(StoredSteps(fx.db, route), stored);
        // The steps of other routes stay as they were, also under the code in Text7(0).
        QCOMPARE(StoredSteps(fx.db, "X1"), QStringList{"1 0102 200"});
        QCOMPARE(fx.db.Count("预算调整审批路径"), 5 - (route == "R1" ? 4 - int(stored.size()) : -1));
    }

    // Deleting the only step leaves the step area waiting for a first one.
    void deleteOnlyStep() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt("T");
        Drive::Answer(vbYes);
        Drive::Click(f, "Command25(2)");
        QVERIFY(StepDepts(f).isEmpty());
        QCOMPARE(Text(f, "Command25(0)"), QStringLiteral("取消"));
        QCOMPARE(Text(f, "Text8(0)"), QStringLiteral("1"));
        QCOMPARE(Text(f, "Text8(1)"), QString());
        QVERIFY(!Enabled(f, "Command25(2)"));
        QCOMPARE(fx.db.Count("预算调整审批路径", "审批路径编号 = 'X1'"), 0);
        // "取消" with no step changes nothing.
        Drive::Click(f, "Command25(0)");
        QCOMPARE(Text(f, "Command25(0)"), QStringLiteral("取消"));
    }

    // Steps whose department or position is missing, ended or outside the tree.
    void oddSteps_data() {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("shownDept");   // list cell
        QTest::addColumn<QString>("shownPost");   // list cell
        QTest::addColumn<QString>("field");       // Text8(1) when shown
        QTest::addColumn<QStringList>("positions");  // Combo16
        QTest::newRow("missing department") << "0999" << "100" << "0999" << "财务经理" << "0999" << QStringList{};
        QTest::newRow("ended department") << "0103" << "200" << "撤销部" << "人事经理" << "撤销部" << QStringList{};
        QTest::newRow("missing position") << "0101" << "999" << "财务部" << "999" << "0101 财务部"
                                          << QStringList{"100 财务经理", "101 会计"};
        QTest::newRow("ended position") << "0101" << "102" << "财务部" << "出纳" << "0101 财务部"
                                        << QStringList{"100 财务经理", "101 会计"};
    }
    void oddSteps() {
        QFETCH(QString, dept);
        QFETCH(QString, post);
        QFETCH(QString, shownDept);
        QFETCH(QString, shownPost);
        QFETCH(QString, field);
        QFETCH(QStringList, positions);
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('R2', 1, ?, ?)", {dept, post});
        auto* f = OpenAt("S");
        // Another step's department first fills the position box.
        ClickRoute(f, "R1");
        QVERIFY(Drive::Items(f, "Combo16").contains("100 财务经理"));
        ClickRoute(f, "R2");
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid5", 1).mid(0, 3), (QStringList{"1", shownDept, shownPost}));
        QCOMPARE(Text(f, "Text8(1)"), field);
        QCOMPARE(Drive::Items(f, "Combo16"), positions);
        QCOMPARE(Drive::Get<QComboBox>(f, "Combo16")->currentIndex(), -1);
        Drive::Click(f, "Command25(1)");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("请选择审批岗位"));
        QCOMPARE(StoredSteps(fx.db, "R2"), QStringList{"1 " + dept + " " + post});
    }

    // The refusals of a new step.
    void stepRefusals() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt("S");
        ClickRoute(f, "R2");
        Drive::Click(f, "Command25(1)");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("请选择审批部门"));
        PickStep(f, "0104", QString());
        QVERIFY(Drive::Items(f, "Combo16").isEmpty());
        Drive::Click(f, "Command25(1)");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("请选择审批岗位"));
        QCOMPARE(fx.db.Count("预算调整审批路径", "审批路径编号 = 'R2'"), 0);
    }

    // The tree: active departments by code under their latest superior, a department
    // given twice shown once; a click keeps it open, a double click closes it.
    void departmentTree() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt("S");
        QCOMPARE(WholeTree(f), (QStringList{"$01", "  $0101", "  $0102", "  $0104"}));
        QCOMPARE(Drive::NodeTexts(f, "TreeView1"), QStringList{"01 总公司"});
        auto* tree = Drive::Get<QWidget>(f, "TreeView1");
        QVERIFY(!tree->isVisible());
        // The shown step's department is selected when the tree opens.
        Drive::ClickCell(f, "MSFlexGrid5", 2, 1);
        Drive::Click(f, "Command22");
        QVERIFY(tree->isVisible());
        QCOMPARE(TreeView::Key(Drive::Get<TreeView>(f, "TreeView1")->SelectedItem()), QStringLiteral("$0102"));
        Drive::ClickNode(f, "TreeView1", "$0101");
        QVERIFY(tree->isVisible());
        QCOMPARE(Text(f, "Text8(1)"), QStringLiteral("0101 财务部"));
        QCOMPARE(Drive::Items(f, "Combo16"), (QStringList{"100 财务经理", "101 会计"}));
        Drive::DblClickNode(f, "TreeView1", "$0101");
        QVERIFY(!tree->isVisible());
        Drive::Click(f, "Command22");
        QVERIFY(tree->isVisible());
        Drive::Click(f, "Command22");
        QVERIFY(!tree->isVisible());
    }

    // The tree is there also when no step has shown a department yet; opened again, or
    // once steps show their departments, it still holds each department once.
    void departmentTreeBeforeAnyStep_data() {
        QTest::addColumn<QString>("system");
        QTest::newRow("no system selected") << "";
        QTest::newRow("system without routes") << "E";
    }
    void departmentTreeBeforeAnyStep() {
        QFETCH(QString, system);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt(system);
        auto* tree = Drive::Get<QWidget>(f, "TreeView1");
        const QStringList shape{"$01", "  $0101", "  $0102", "  $0104"};
        Drive::Click(f, "Command22");
        QVERIFY(tree->isVisible());
        QCOMPARE(WholeTree(f), shape);
        Drive::ClickNode(f, "TreeView1", "$0102");
        QCOMPARE(Text(f, "Text8(1)"), QStringLiteral("0102 人事部"));
        QCOMPARE(Drive::Items(f, "Combo16"), QStringList{"200 人事经理"});
        Drive::Click(f, "Command22");
        Drive::Click(f, "Command22");
        QCOMPARE(WholeTree(f), shape);
        Drive::Click(f, "Command24");
        Drive::Click(f, "Command40");
        Drive::Click(f, "Command38");
        Drive::Click(f, "Command39");
        Drive::ClickCell(f, "MSFlexGrid1", int(Drive::GridColumn(f, "MSFlexGrid1", 1).indexOf("S")) + 1, 2);
        // The step shown finds its department in the tree when its tab shows it.
        for (const char* next : {"Command6", "Command7", "Command37", "Command23"}) Drive::Click(f, next);
        QCOMPARE(Text(f, "Text8(1)"), QStringLiteral("0101 财务部"));
        QCOMPARE(WholeTree(f), shape);
        QVERIFY(Drive::Messages().isEmpty());
    }

    // The tree shows the departments as stored each time it opens, and a step shown finds
    // its department as stored: a department another added, renamed, moved or ended while
    // the window was open is seen at once.
    void departmentTreeIsCurrent_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QStringList>("places");  // "key=superior's key" ("" at the top, "-" not shown)
        QTest::addColumn<QString>("step2");       // the department field showing R1's step 2 (0102 人事经理)
        QTest::addColumn<QStringList>("posts");   // and the positions offered then
        const QStringList hr{"200 人事经理"};
        QTest::newRow("nothing changed") << "" << QStringList{"$01=", "$0101=$01", "$0102=$01"} << "0102 人事部" << hr;
        QTest::newRow("a department added")
            << "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0105', '新部');"
               " INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0105', '01', '2024-01-01')"
            << QStringList{"$0105=$01"} << "0102 人事部" << hr;
        QTest::newRow("a department renamed") << "UPDATE 职能部门new SET 职能部门名称 = '人力资源部' WHERE 职能部门编号 = '0102'"
                                              << QStringList{"$0102=$01"} << "0102 人力资源部" << hr;
        QTest::newRow("a department moved")
            << "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0102', '0101', '2024-01-01')"
            << QStringList{"$0102=$0101"} << "0102 人事部" << hr;
        QTest::newRow("a department ended") << "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '0102'"
                                            << QStringList{"$0102=-", "$0101=$01"} << "人事部" << QStringList{};
    }
    void departmentTreeIsCurrent() {
        QFETCH(QString, other);
        QFETCH(QStringList, places);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt("S");
        // The tree made once already, opened and closed.
        Drive::Click(f, "Command22");
        Drive::Click(f, "Command22");
        if (!other.isEmpty()) OtherAdmin(fx.db).Script(other);
        const auto where = [f](const QStringList& keys) {
            auto* tree = Drive::Get<TreeView>(f, "TreeView1");
            QStringList out;
            for (const QString& k : keys) {
                const QString key = k.section('=', 0, 0);
                const QTreeWidgetItem* node = tree->Node(key);
                out << key + '=' + (node ? TreeView::Key(node->parent()) : QStringLiteral("-"));
            }
            return out;
        };
        Drive::Click(f, "Command22");
        QCOMPARE(where(places), places);
        if (other.contains("人力资源部"))
            QCOMPARE(Drive::Get<TreeView>(f, "TreeView1")->Node("$0102")->text(0), QStringLiteral("0102 人力资源部"));
        Drive::Click(f, "Command22");
        Drive::ClickCell(f, "MSFlexGrid5", 2, 1);
        QTEST(Text(f, "Text8(1)"), "step2");
        QTEST(Drive::Items(f, "Combo16"), "posts");
        QVERIFY(Drive::Messages().isEmpty());
    }

    // While a new route is entered the step buttons wait; the new route's steps go
    // under its own code.
    void stepsOfNewRoute() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt("S");
        Drive::Click(f, "Command20(0)");
        QCOMPARE(StepDepts(f).size(), 4);
        for (const char* b : {"Command25(0)", "Command25(1)", "Command25(2)"}) QVERIFY2(!Enabled(f, b), b);
        Drive::Type(f, "Text7(0)", "N1");
        Drive::Type(f, "Text7(1)", "新");
        Drive::Click(f, "Command20(1)");
        QVERIFY(StepDepts(f).isEmpty());
        PickStep(f, "0102", "200 人事经理");
        Drive::Click(f, "Command25(1)");
        QCOMPARE(StoredSteps(fx.db, "N1"), QStringList{"1 0102 200"});
        QCOMPARE(StoredSteps(fx.db, "R1").size(), 4);
    }

    // A new route whose steps cannot be read back (the steps themselves, or the position
    // names read with them, also when steps of a route deleted before are still stored
    // under the same code; or a stored step whose department's name fails on every read,
    // a fault that stays in the data): one box says it was saved, and nothing after it (the
    // mouse moving, paints, the console's own calls, the window's other actions) says the
    // failure again; the new route is shown and acted on (保存 edits it, 删除 asks about it);
    // the steps of the route shown before are gone from the list, and a step added goes to
    // the new route, after those stored.
    void newRouteWhoseStepsCannotBeRead_data() {
        QTest::addColumn<QString>("refused");        // the table whose reads are refused after the insert
        QTest::addColumn<QStringList>("storedSteps");  // steps stored under N1 before the route is saved
        QTest::addColumn<QString>("failure");        // the database's words, where no read is refused
        QTest::newRow("steps") << "预算调整审批路径" << QStringList() << QString();
        QTest::newRow("position names, a deleted route's step under the code") << "岗位信息new" << QStringList{"1 0101 100"}
                                                                               << QString();
        QTest::newRow("a deleted route's step whose department name overflows when read")
            << QString() << QStringList{"1 0199 100"} << QStringLiteral("integer overflow");
    }
    void newRouteWhoseStepsCannotBeRead() {
        QFETCH(QString, refused);
        QFETCH(QStringList, storedSteps);
        QFETCH(QString, failure);
        ScreenFixture fx;
        Fixture(fx.db);
        for (const QString& s : storedSteps) {
            const QStringList p = s.split(QLatin1Char(' '));
            fx.db.Exec("INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('N1', ?, ?, ?)",
                       {p[0].toInt(), p[1], p[2]});
        }
        auto* f = OpenAt("S");
        if (!failure.isEmpty()) NameOf0199Overflows(fx.db);
        Drive::Click(f, "Command20(0)");
        Drive::Type(f, "Text7(0)", "N1");
        Drive::Type(f, "Text7(1)", "新");
        Drive::ClearMessages();
        {
            std::optional<ReadsRefused> refusal;
            if (!refused.isEmpty()) refusal.emplace(refused, "INSERT INTO 预算调整审批路径设置");
            // The administrator moves the mouse while the box is up.
            DialogHooks::WhileShown([f] { Idle(f); });
            Drive::Click(f, "Command20(1)");
            if (refusal) QVERIFY(refusal->Refused() > 0);
        }
        Idle(f);
        QVERIFY2(Drive::Messages().size() == 1, qPrintable(Drive::Messages().join("\n--\n")));
        if (failure.isEmpty())
            QVERIFY2(SaysSavedButNotReadBack(Drive::Messages().first(), "审批路径已保存。", "", refused),
                     qPrintable(Drive::Messages().first()));
        else
            QCOMPARE(Drive::Messages().first(), QStringLiteral("审批路径已保存。\n但重新读取时出错：\n") + failure);
        QCOMPARE(fx.db.Count("预算调整审批路径设置", "审批路径编号 = 'N1'"), 1);
        QCOMPARE(Text(f, "Command20(0)"), QStringLiteral("新增"));
        QCOMPARE(Text(f, "Text7(0)"), QStringLiteral("N1"));
        QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid6")->Row(), 4);
        QVERIFY(StepDepts(f).isEmpty());
        // A second 保存 right after renames the new route, and says nothing.
        Drive::Type(f, "Text7(1)", "新一");
        Drive::Click(f, "Command20(1)");
        QCOMPARE(fx.db.Value("SELECT 审批路径名称 FROM 预算调整审批路径设置 WHERE 审批路径编号 = 'N1'").toString(),
                 QStringLiteral("新一"));
        QCOMPARE(Drive::Messages().size(), 1);
        Drive::Click(f, "Command25(0)");
        PickStep(f, "0102", "200 人事经理");
        Drive::Click(f, "Command25(1)");
        QCOMPARE(StoredSteps(fx.db, "N1"), storedSteps + QStringList{QStringLiteral("%1 0102 200").arg(storedSteps.size() + 1)});
        QCOMPARE(StoredSteps(fx.db, "R1").size(), 4);
        Drive::Type(f, "Text7(1)", "新改");
        Drive::Click(f, "Command20(1)");
        QCOMPARE(fx.db.Value("SELECT 审批路径名称 FROM 预算调整审批路径设置 WHERE 审批路径编号 = 'N1'").toString(),
                 QStringLiteral("新改"));
        Idle(f);
        QVERIFY2(Drive::Messages().size() == 1, qPrintable(Drive::Messages().join("\n--\n")));
        Drive::Answer(vbNo);
        Drive::Click(f, "Command20(3)");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("确认要删除N1号审批路径设置？"));
        QCOMPARE(Drive::Messages().size(), 2);
    }

    // The category dialog: add, refusals, edit, delete; the box is refilled afterwards.
    void categoryDialog() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt("S");
        QCOMPARE(Drive::Items(f, "Combo15"), (QStringList{"全部科目", "管理费用类", "人工成本类"}));
        QStringList messages;
        bool ran = false;
        QTimer::singleShot(0, [&] {
            QWidget* d = Screens::Get("frm预算调整科目类别设置");
            QVERIFY(d && d->isModal());
            ran = true;
            QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1), (QStringList{"管理费用类", "人工成本类"}));
            QCOMPARE(Drive::Text(d, "Text1(0)"), QString());
            QCOMPARE(Drive::Text(d, "Command1"), QStringLiteral("新增"));
            QVERIFY(!Drive::Get<QWidget>(d, "Command2")->isEnabled());
            QVERIFY(!Drive::Get<QWidget>(d, "Command4")->isEnabled());
            // Add: a quote in the name, then the same name again.
            Drive::Click(d, "Command1");
            Drive::Type(d, "Text1(0)", "O'Neil类");
            Drive::Type(d, "Text1(1)", "");
            Drive::Click(d, "Command2");
            Drive::Click(d, "Command1");
            Drive::Click(d, "Command2");
            messages << Drive::LastMessage();
            Drive::Click(d, "Command1");
            QCOMPARE(Drive::GridRow(d, "MSFlexGrid1", 3).mid(0, 3), (QStringList{"3", "O'Neil类", ""}));
            // Edit: another row's name and an empty name are refused, a new one saved.
            Drive::ClickCell(d, "MSFlexGrid1", 2, 1);
            Drive::Type(d, "Text1(0)", "管理费用类");
            Drive::Click(d, "Command2");
            messages << Drive::LastMessage();
            Drive::Type(d, "Text1(0)", "");
            Drive::Click(d, "Command2");
            messages << Drive::LastMessage();
            Drive::Type(d, "Text1(0)", "人工类");
            Drive::Type(d, "Text1(1)", "工资");
            Drive::Click(d, "Command2");
            QCOMPARE(Drive::GridRow(d, "MSFlexGrid1", 2).mid(1, 2), (QStringList{"人工类", "工资"}));
            // Delete the first: the others move up, and nothing is shown to save.
            Drive::ClickCell(d, "MSFlexGrid1", 1, 1);
            Drive::Answer(vbYes);
            Drive::Click(d, "Command4");
            messages << Drive::LastMessage();
            QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 0), (QStringList{"1", "2"}));
            QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1), (QStringList{"人工类", "O'Neil类"}));
            QVERIFY(!Drive::Get<QWidget>(d, "Command2")->isEnabled());
            QVERIFY(!Drive::Get<QWidget>(d, "Command4")->isEnabled());
            Drive::Click(d, "Command3");
        });
        Drive::Click(f, "Command19");
        QVERIFY(ran);
        QCOMPARE(messages, (QStringList{"O'Neil类科目类别已经设置", "管理费用类科目类别已经设置", "请输入科目类别",
                                        "确认删除“管理费用类”科目类别?"}));
        QCOMPARE(Drive::Items(f, "Combo15"), (QStringList{"全部科目", "人工类", "O'Neil类"}));
        QCOMPARE(Drive::Get<QComboBox>(f, "Combo15")->currentIndex(), -1);
        QCOMPARE(fx.db.Value("SELECT 说明 FROM 预算调整科目类别 WHERE 科目类别 = 'O''Neil类'").isNull(), true);
        QCOMPARE(fx.db.Count("预算调整科目类别"), 2);
        // Routes keep the name they stored.
        QCOMPARE(fx.db.Count("预算调整审批路径设置", "科目类别 = '管理费用类'"), 1);
    }

    // An empty category table: the dialog waits for a first category.
    void emptyCategoryDialog() {
        ScreenFixture fx;
        bool ran = false;
        QTimer::singleShot(0, [&] {
            QWidget* d = Screens::Get("frm预算调整科目类别设置");
            ran = d != nullptr;
            QCOMPARE(Drive::Text(d, "Command1"), QStringLiteral("取消"));
            QVERIFY(!Drive::Get<QWidget>(d, "Command4")->isEnabled());
            Drive::Click(d, "Command2");
            QCOMPARE(Drive::LastMessage(), QStringLiteral("请输入科目类别"));
            Drive::Click(d, "Command1");
            QVERIFY(!Drive::Get<QWidget>(d, "Command2")->isEnabled());
            d->close();
        });
        Screens::ShowModal("frm预算调整科目类别设置");
        QVERIFY(ran);
        QCOMPARE(fx.db.Count("预算调整科目类别"), 0);
    }

    // A write that fails shows the error box and changes neither the tables nor the lists.
    void failedWrites_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("add route") << "add route" << "BEFORE INSERT ON 预算调整审批路径设置";
        QTest::newRow("edit route") << "edit route" << "BEFORE UPDATE ON 预算调整审批路径设置";
        QTest::newRow("stop route") << "stop route" << "BEFORE UPDATE ON 预算调整审批路径设置";
        QTest::newRow("delete route: its steps") << "delete route" << "BEFORE DELETE ON 预算调整审批路径";
        QTest::newRow("add step") << "add step" << "BEFORE INSERT ON 预算调整审批路径";
        QTest::newRow("edit step") << "edit step" << "BEFORE UPDATE ON 预算调整审批路径";
        QTest::newRow("delete step: renumbering") << "delete step" << "BEFORE UPDATE ON 预算调整审批路径";
    }
    void failedWrites() {
        QFETCH(QString, action);
        QFETCH(QString, trigger);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt("S");
        const QStringList routes = Drive::GridRow(f, "MSFlexGrid6", 1), depts = StepDepts(f);
        const QStringList steps = StoredSteps(fx.db, "R1");
        const int routeCount = fx.db.Count("预算调整审批路径设置");
        fx.db.Exec(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(trigger));
        if (action == "add route") {
            Drive::Click(f, "Command20(0)");
            Drive::Type(f, "Text7(0)", "N1");
            Drive::Type(f, "Text7(1)", "新");
            Drive::Click(f, "Command20(1)");
        } else if (action == "edit route") {
            Drive::Type(f, "Text7(1)", "改名");
            Drive::Click(f, "Command20(1)");
        } else if (action == "stop route" || action == "delete route") {
            Drive::Answer(vbYes);
            Drive::Click(f, action == "stop route" ? "Command20(2)" : "Command20(3)");
        } else if (action == "add step") {
            Drive::Click(f, "Command25(0)");
            PickStep(f, "0102", "200 人事经理");
            Drive::Click(f, "Command25(1)");
        } else if (action == "edit step") {
            PickStep(f, "0102", "200 人事经理");
            Drive::Click(f, "Command25(1)");
        } else {
            Drive::Answer(vbYes);
            Drive::Click(f, "Command25(2)");
        }
        QVERIFY2(Drive::LastMessage().contains("refused"), qPrintable(Drive::LastMessage()));
        QCOMPARE(Routes(f), (QStringList{"R1", "R2", "R3"}));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid6", 1), routes);
        QCOMPARE(StepDepts(f), depts);
        QCOMPARE(fx.db.Count("预算调整审批路径设置"), routeCount);
        QCOMPARE(fx.db.Count("预算调整审批路径设置", "终止日期 IS NOT NULL"), 0);
        QCOMPARE(fx.db.Value("SELECT 审批路径名称 FROM 预算调整审批路径设置 WHERE 审批路径编号 = 'R1'").toString(),
                 QStringLiteral("小额"));
        QCOMPARE(StoredSteps(fx.db, "R1"), steps);
    }
};

QTEST_MAIN(TestBudgetAdjust)
#include "tst_budgetadjust.moc"
