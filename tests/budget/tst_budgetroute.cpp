// The plan approval route tab as the administrator uses it: the step list, adding a
// step (number, refusals, add mode), deleting with the renumbering, the moves, the
// parallel-approval box, and failed writes that leave the route as it was.
#include "Driver.h"
#include "OtherAdmin.h"
#include "SecondConsole.h"

#include "common/Errors.h"

#include "budget/Frm预算计划体系设置.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include <optional>

namespace {
QString Today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// Departments D1 财务部, D2 "总经理 办公室" (a blank in the name) and the ended D3 with
// their positions; system A with three steps, the third naming a department and a
// position that no longer exist; system B (parallel approval) without steps.
void Fixture(const TestDb& db) {
    db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D2', '总经理 办公室')");
    db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D1', '财务部')");
    db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 终止日期) VALUES ('D3', '原企划部', '2018-06-30')");
    db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P2', '会计', 'D1')");
    db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P1', '财务经理', 'D1')");
    db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P3', '总经理', 'D2')");
    db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 终止日期) VALUES ('P4', '企划主管', 'D3', '2018-06-30')");
    db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称, 平行审批) VALUES ('A', '甲体系', 0)");
    db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称, 平行审批) VALUES ('B', '乙体系', 1)");
    db.Exec("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号, 备注) VALUES (1, 1, 'D1', 'P1', '初审')");
    db.Exec("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号) VALUES (1, 2, 'D2', 'P3')");
    db.Exec("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号) VALUES (1, 3, 'D9', 'P9')");
}

Frm预算计划体系设置* Open() { return Drive::Open<Frm预算计划体系设置>("Frm预算计划体系设置"); }
void Select(QWidget* f, const QString& code) {
    auto* tabs = Drive::Get<QTabWidget>(f, "SSTab1");
    tabs->setCurrentIndex(0);
    Drive::ClickCell(f, "MSFlexGrid1", int(Drive::GridColumn(f, "MSFlexGrid1", 1).indexOf(code)) + 1, 2);
    tabs->setCurrentIndex(3);
}
// The stored route of a system: "number dept post" in the order of the numbers.
QStringList Stored(const TestDb& db, qint64 system) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 环节序号, 部门编号, 岗位编号 FROM 预算审核路径设置 WHERE 体系ID = ?"
                                       " ORDER BY 环节序号, ID", {system}))
        out << QStringLiteral("%1 %2 %3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
    return out;
}
// The list as shown: "position number dept post" per row.
QStringList Shown(QWidget* f) {
    QStringList out;
    const int rows = Drive::Get<FlexGrid>(f, "MSFlexGrid4")->Rows();
    for (int r = 1; r < rows; ++r) {
        const QStringList row = Drive::GridRow(f, "MSFlexGrid4", r);
        out << QStringLiteral("%1 %2 %3 %4").arg(row[0], row[1], row[5], row[6]);
    }
    return out;
}
QString Fields(QWidget* f) {
    return QStringList{Drive::Text(f, "Text5"), Drive::Text(f, "Combo10"), Drive::Text(f, "Combo11"),
                       Drive::Text(f, "Text6")}.join('|');
}
bool MovesEnabled(QWidget* f) {
    return Drive::Get<QWidget>(f, "Command32(0)")->isEnabled() && Drive::Get<QWidget>(f, "Command32(1)")->isEnabled();
}
const QStringList kRouteA{"1 1 D1 P1", "2 2 D2 P3", "3 3 D9 P9"};
}

class TestBudgetRoute : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Drive::CloseAll(); }

    // Every department is offered, ended ones too, in code order; a system's steps are
    // listed with their names, also a step whose department and position are gone.
    void listing() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        QCOMPARE(Drive::Get<QComboBox>(f, "Combo10")->count(), 0);  // filled when the tab first shows
        Select(f, "A");
        QCOMPARE(Drive::Items(f, "Combo10"), (QStringList{"D1 财务部", "D2 总经理 办公室", "D3 原企划部"}));
        QCOMPARE(Shown(f), kRouteA);
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid4", 1).mid(0, 5), (QStringList{"1", "1", "财务部", "财务经理", "初审"}));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid4", 3).mid(2, 3), (QStringList{"", "", ""}));
        auto* grid = Drive::Get<FlexGrid>(f, "MSFlexGrid4");
        for (int c = 5; c < 9; ++c) QCOMPARE(grid->ColWidth(c), 0);
        QVERIFY(Drive::Get<QLineEdit>(f, "Text5")->isReadOnly());
        // A click shows the step: its department with its positions, and its position.
        Drive::ClickCell(f, "MSFlexGrid4", 1, 2);
        QCOMPARE(Fields(f), QStringLiteral("1|D1 财务部|P1 财务经理|初审"));
        QCOMPARE(Drive::Items(f, "Combo11"), (QStringList{"P1 财务经理", "P2 会计"}));
        // The missing department is shown without a choice.
        Drive::ClickCell(f, "MSFlexGrid4", 3, 1);
        QCOMPARE(Fields(f), QStringLiteral("3|||"));
        // Steps written elsewhere appear on "刷新列表".
        fx.db.Exec("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号) VALUES (1, 4, 'D3', 'P4')");
        Drive::Click(f, "Command36");
        QCOMPARE(Shown(f).last(), QStringLiteral("4 4 D3 P4"));
        Select(f, "B");
        QCOMPARE(Shown(f), QStringList());
        QVERIFY(Drive::Messages().isEmpty());
    }

    // A new step comes after the highest number; codes and names are taken apart at
    // the first blank; an ended department is offered and stored.
    void addStep_data() {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("deptName");
        QTest::newRow("first step") << "B" << "D1 财务部" << "P2 会计" << "复核" << 1 << "财务部";
        QTest::newRow("after three") << "A" << "D2 总经理 办公室" << "P3 总经理" << "" << 4 << "总经理 办公室";
        QTest::newRow("ended department") << "A" << "D3 原企划部" << "P4 企划主管" << "" << 4 << "原企划部";
    }
    void addStep() {
        QFETCH(QString, system);
        QFETCH(QString, dept);
        QFETCH(QString, post);
        QFETCH(QString, note);
        QFETCH(int, number);
        QFETCH(QString, deptName);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        Select(f, system);
        const qint64 id = fx.db.Value("SELECT ID FROM 预算体系索引 WHERE 体系编号 = ?", {system}).toLongLong();
        const int before = fx.db.Count("预算审核路径设置");
        Drive::Click(f, "Command33");
        QCOMPARE(Drive::Text(f, "Command33"), QStringLiteral("取消新增"));
        QVERIFY(!Drive::Get<QWidget>(f, "Command32(0)")->isEnabled());
        QCOMPARE(Drive::Text(f, "Text5"), QString::number(number));
        Drive::Choose(f, "Combo10", dept);
        Drive::Choose(f, "Combo11", post);
        Drive::Type(f, "Text6", note);
        Drive::Click(f, "Command35");
        QVERIFY(Drive::Messages().isEmpty());
        QCOMPARE(fx.db.Count("预算审核路径设置"), before + 1);
        const QSqlRecord r = fx.db.Rows("SELECT * FROM 预算审核路径设置 WHERE ID = (SELECT MAX(ID) FROM 预算审核路径设置)")[0];
        QCOMPARE(r.value("体系ID").toLongLong(), id);
        QCOMPARE(r.value("环节序号").toInt(), number);
        QCOMPARE(r.value("部门编号").toString(), dept.section(' ', 0, 0));
        QCOMPARE(r.value("岗位编号").toString(), post.section(' ', 0, 0));
        QCOMPARE(r.value("起始日期").toString(), Today());
        QCOMPARE(r.value("备注").isNull(), note.isEmpty());
        const QStringList row = Drive::GridRow(f, "MSFlexGrid4", number);
        QCOMPARE(row, (QStringList{QString::number(number), QString::number(number), deptName, post.section(' ', 1),
                                   note, dept.section(' ', 0, 0), post.section(' ', 0, 0), "",
                                   r.value("ID").toString()}));
        QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid4")->Row(), number);
        QCOMPARE(Drive::Text(f, "Command33"), QStringLiteral("新增"));
        QVERIFY(MovesEnabled(f));
        QCOMPARE(Fields(f), QStringLiteral("|||"));
    }

    // Another console changes what the new step names between the pick and "确定": a
    // system, department or position ended is still taken (the tab offers ended ones), one
    // deleted is said in one box, nothing is written and what is typed stays.
    void addUnderAnothersChange_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("message");  // empty: stored
        QTest::newRow("the system ended") << "UPDATE 预算体系索引 SET 终止日期 = '2024-01-01' WHERE 体系编号 = 'A'" << "";
        QTest::newRow("the department ended") << "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = 'D1'" << "";
        QTest::newRow("the department renamed") << "UPDATE 职能部门new SET 职能部门名称 = '财务中心' WHERE 职能部门编号 = 'D1'" << "";
        QTest::newRow("the department deleted") << "DELETE FROM 职能部门new WHERE 职能部门编号 = 'D1'"
                                                << "部门“D1 财务部”已不存在，请重新选择！";
        QTest::newRow("the position deleted") << "DELETE FROM 岗位信息new WHERE 岗位代号 = 'P2'" << "岗位“P2 会计”已不存在，请重新选择！";
    }
    void addUnderAnothersChange() {
        QFETCH(QString, other);
        QFETCH(QString, message);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        Select(f, "A");
        Drive::Click(f, "Command33");
        Drive::Choose(f, "Combo10", "D1 财务部");
        Drive::Choose(f, "Combo11", "P2 会计");
        Drive::Type(f, "Text6", "复核");
        OtherAdmin(fx.db).Exec(other);
        Drive::ClearMessages();
        Drive::Click(f, "Command35");
        if (message.isEmpty()) {
            QVERIFY(Drive::Messages().isEmpty());
            QCOMPARE(Stored(fx.db, 1), (QStringList{"1 D1 P1", "2 D2 P3", "3 D9 P9", "4 D1 P2"}));
            QCOMPARE(Drive::Text(f, "Command33"), QStringLiteral("新增"));
            return;
        }
        QCOMPARE(Drive::Messages(), QStringList{message});
        QCOMPARE(Stored(fx.db, 1), (QStringList{"1 D1 P1", "2 D2 P3", "3 D9 P9"}));
        QCOMPARE(Drive::Text(f, "Command33"), QStringLiteral("取消新增"));
        QCOMPARE(Drive::Text(f, "Text6"), QStringLiteral("复核"));
        QVERIFY(Drive::Typed(f));
    }

    // "确定" writes nothing unless both boxes hold a code; the tab stays in add mode.
    // Outside add mode it does nothing at all.
    void addRefused_data() {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("dept");   // chosen; empty: typed below
        QTest::addColumn<QString>("typedDept");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no position") << true << "D1 财务部" << "" << "" << "请选择岗位！" << "Combo11";
        QTest::newRow("nothing chosen") << true << "" << "" << "" << "请选择部门！" << "Combo10";
        QTest::newRow("department without code") << true << "" << "财务部" << "" << "请选择部门！" << "Combo10";
        QTest::newRow("outside add mode") << false << "D1 财务部" << "" << "P1 财务经理" << "" << "";
    }
    void addRefused() {
        QFETCH(bool, adding);
        QFETCH(QString, dept);
        QFETCH(QString, typedDept);
        QFETCH(QString, post);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        Select(f, "A");
        if (adding) Drive::Click(f, "Command33");
        if (!dept.isEmpty()) Drive::Choose(f, "Combo10", dept);
        if (!typedDept.isEmpty()) Drive::Type(f, "Combo10", typedDept);
        if (!post.isEmpty()) Drive::Choose(f, "Combo11", post);
        Drive::Click(f, "Command35");
        QCOMPARE(Drive::Messages(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(DialogHooks::History().last().title, QStringLiteral("系统提示"));
            QCOMPARE(f->focusWidget()->objectName(), focus);
        }
        QCOMPARE(fx.db.Count("预算审核路径设置"), 3);
        QCOMPARE(Shown(f), kRouteA);
        QCOMPARE(Drive::Text(f, "Command33"), adding ? QStringLiteral("取消新增") : QStringLiteral("新增"));
    }

    // Add mode ends when another system is selected or a step is clicked, and
    // "取消新增" still proposes the next number.
    void addModeEnds() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        Select(f, "A");
        Drive::Click(f, "Command33");
        Drive::Click(f, "Command33");
        QCOMPARE(Drive::Text(f, "Command33"), QStringLiteral("新增"));
        QCOMPARE(Drive::Text(f, "Text5"), QStringLiteral("4"));
        QVERIFY(MovesEnabled(f));
        Drive::Click(f, "Command33");
        Drive::ClickCell(f, "MSFlexGrid4", 2, 2);
        QCOMPARE(Drive::Text(f, "Command33"), QStringLiteral("新增"));
        QVERIFY(MovesEnabled(f));
        Drive::Click(f, "Command33");
        Select(f, "B");
        QCOMPARE(Drive::Text(f, "Command33"), QStringLiteral("新增"));
        QCOMPARE(Fields(f), QStringLiteral("|||"));
        // Without a system nothing starts.
        Drive::Get<QTabWidget>(f, "SSTab1")->setCurrentIndex(0);
        Drive::Click(f, "Command1");  // tab 0 "新增" leaves no system selected
        Drive::Get<QTabWidget>(f, "SSTab1")->setCurrentIndex(3);
        Drive::Click(f, "Command33");
        QCOMPARE(Drive::Text(f, "Command33"), QStringLiteral("新增"));
    }

    // A delete closes the gap in the table and in the list without a reload.
    void deleteStep_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("first") << 1 << QStringList{"1 D2 P3", "2 D9 P9"} << QStringList{"1 1 D2 P3", "2 2 D9 P9"};
        QTest::newRow("middle") << 2 << QStringList{"1 D1 P1", "2 D9 P9"} << QStringList{"1 1 D1 P1", "2 2 D9 P9"};
        QTest::newRow("last") << 3 << QStringList{"1 D1 P1", "2 D2 P3"} << QStringList{"1 1 D1 P1", "2 2 D2 P3"};
    }
    void deleteStep() {
        QFETCH(int, row);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, shown);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        Select(f, "A");
        Drive::ClickCell(f, "MSFlexGrid4", row, 1);
        Drive::Answer(vbNo);
        Drive::Click(f, "Command34");
        QCOMPARE(fx.db.Count("预算审核路径设置"), 3);
        const QString number = QString::number(row);
        const QString name = Drive::GridRow(f, "MSFlexGrid4", row)[2];
        Drive::Answer(vbYes);
        Drive::Click(f, "Command34");
        QCOMPARE(Drive::Messages().last(), QStringLiteral("是否要删除 ") + number + " " + name + "的设置？");
        QCOMPARE(DialogHooks::History().last().buttons(), int(vbYesNo));
        QCOMPARE(DialogHooks::History().last().icon(), 0);
        QCOMPARE(Stored(fx.db, 1), stored);
        QCOMPARE(Shown(f), shown);
        QCOMPARE(Fields(f), QStringLiteral("|||"));
    }

    void deleteOnly() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号) VALUES (2, 1, 'D1', 'P1')");
        auto* f = Open();
        Select(f, "B");
        Drive::ClickCell(f, "MSFlexGrid4", 1, 1);
        Drive::Answer(vbYes);
        Drive::Click(f, "Command34");
        QCOMPARE(fx.db.Count("预算审核路径设置", "体系ID = 2"), 0);
        QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid4")->Rows(), 1);
        // Other systems' steps keep their numbers.
        QCOMPARE(Stored(fx.db, 1), (QStringList{"1 D1 P1", "2 D2 P3", "3 D9 P9"}));
    }

    // A delete that fails in either of its statements leaves every number as it was.
    void deleteFails_data() {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("delete refused") << "BEFORE DELETE";
        QTest::newRow("renumbering refused") << "BEFORE UPDATE";
    }
    void deleteFails() {
        QFETCH(QString, trigger);
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("CREATE TRIGGER refuse " + trigger + " ON 预算审核路径设置 BEGIN SELECT RAISE(ABORT, '拒绝'); END");
        auto* f = Open();
        Select(f, "A");
        Drive::ClickCell(f, "MSFlexGrid4", 1, 1);
        Drive::Answer(vbYes);
        Drive::Click(f, "Command34");
        QVERIFY(Drive::LastMessage().contains(QStringLiteral("拒绝")));
        QCOMPARE(DialogHooks::History().last().title, QStringLiteral("系统提示"));
        QCOMPARE(Stored(fx.db, 1), (QStringList{"1 D1 P1", "2 D2 P3", "3 D9 P9"}));
        QCOMPARE(Shown(f), kRouteA);
    }

    // The arrows take a step past its neighbour, the steps numbered by their places; "↑"
    // stays on its row, "↓" follows the step; at the ends nothing moves.
    void move_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("fields");
        const QStringList same{"1 D1 P1", "2 D2 P3", "3 D9 P9"};
        QTest::newRow("up on the first") << 1 << 0 << same << 1 << "1|D1 财务部|P1 财务经理|初审";
        QTest::newRow("down on the last") << 3 << 1 << same << 3 << "3|||";
        QTest::newRow("up on row 3") << 3 << 0 << QStringList{"1 D1 P1", "2 D9 P9", "3 D2 P3"} << 3
                                     << "3|D2 总经理 办公室|P3 总经理|";
        QTest::newRow("down on row 2") << 2 << 1 << QStringList{"1 D1 P1", "2 D9 P9", "3 D2 P3"} << 3
                                       << "3|D2 总经理 办公室|P3 总经理|";
        QTest::newRow("down on row 1") << 1 << 1 << QStringList{"1 D2 P3", "2 D1 P1", "3 D9 P9"} << 2
                                       << "2|D1 财务部|P1 财务经理|初审";
    }
    void move() {
        QFETCH(int, row);
        QFETCH(int, button);
        QFETCH(QStringList, stored);
        QFETCH(int, current);
        QFETCH(QString, fields);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        Select(f, "A");
        Drive::ClickCell(f, "MSFlexGrid4", row, 1);
        Drive::Click(f, QStringLiteral("Command32(%1)").arg(button));
        QVERIFY(Drive::Messages().isEmpty());
        QCOMPARE(Stored(fx.db, 1), stored);
        QStringList shown;
        for (int i = 0; i < stored.size(); ++i) shown << QString::number(i + 1) + " " + stored[i];
        QCOMPARE(Shown(f), shown);
        QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid4")->Row(), current);
        QCOMPARE(Fields(f), fields);
    }

    // "删除" and the arrows act on the step the fields show: with none shown (after
    // selecting the system, after storing a new step, while one is entered) they do
    // nothing, whichever row is current.
    void nothingShown_data() {
        QTest::addColumn<QString>("situation");
        QTest::newRow("system selected") << "selected";
        QTest::newRow("new step stored") << "stored";
        QTest::newRow("new step entered") << "adding";
    }
    void nothingShown() {
        QFETCH(QString, situation);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        Select(f, "A");
        QStringList stored = Stored(fx.db, 1);
        if (situation != "selected") Drive::Click(f, "Command33");
        if (situation == "stored") {
            Drive::Choose(f, "Combo10", "D1 财务部");
            Drive::Choose(f, "Combo11", "P2 会计");
            Drive::Click(f, "Command35");
            stored << "4 D1 P2";
        }
        const QStringList shown = Shown(f);
        Drive::Answer(vbYes);
        Drive::Click(f, "Command34");
        if (situation != "adding") {
            Drive::Click(f, "Command32(0)");
            Drive::Click(f, "Command32(1)");
        }
        QVERIFY(Drive::Messages().isEmpty());
        QCOMPARE(Stored(fx.db, 1), stored);
        QCOMPARE(Shown(f), shown);
    }

    // "刷新列表" keeps the step shown on its row as read again, so the arrows still move
    // it (the steps then numbered by their places); a step gone meanwhile leaves the
    // fields empty and nothing to move.
    void refreshKeepsTheStepShown_data() {
        QTest::addColumn<int>("row");             // clicked before the step of row 1 goes elsewhere
        QTest::addColumn<QString>("fields");      // after "刷新列表"
        QTest::addColumn<QStringList>("stored");  // after "↓"
        QTest::newRow("step still there") << 2 << "2|D2 总经理 办公室|P3 总经理|" << QStringList{"1 D9 P9", "2 D2 P3"};
        QTest::newRow("step gone") << 1 << "|||" << QStringList{"2 D2 P3", "3 D9 P9"};
    }
    void refreshKeepsTheStepShown() {
        QFETCH(int, row);
        QFETCH(QString, fields);
        QFETCH(QStringList, stored);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        Select(f, "A");
        Drive::ClickCell(f, "MSFlexGrid4", row, 1);
        fx.db.Exec("DELETE FROM 预算审核路径设置 WHERE 环节序号 = 1");
        Drive::Click(f, "Command36");
        QCOMPARE(Fields(f), fields);
        if (row == 2) QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid4")->Row(), 1);
        Drive::Click(f, "Command32(1)");
        QVERIFY(Drive::Messages().isEmpty());
        QCOMPARE(Stored(fx.db, 1), stored);
    }

    // A move whose second write fails leaves both numbers as they were.
    void moveFails() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("CREATE TRIGGER refuse BEFORE UPDATE ON 预算审核路径设置 WHEN NEW.部门编号 = 'D1'"
                   " BEGIN SELECT RAISE(ABORT, '拒绝'); END");
        auto* f = Open();
        Select(f, "A");
        Drive::ClickCell(f, "MSFlexGrid4", 2, 1);
        Drive::Click(f, "Command32(0)");
        QVERIFY(Drive::LastMessage().contains(QStringLiteral("拒绝")));
        QCOMPARE(Stored(fx.db, 1), (QStringList{"1 D1 P1", "2 D2 P3", "3 D9 P9"}));
        QCOMPARE(Shown(f), kRouteA);
    }

    // The box shows the selected system's flag and writes only on a click, to that
    // system and its list row, even after the list's current row moved elsewhere.
    void parallel() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        auto* box = Drive::Get<QCheckBox>(f, "Check2");
        Select(f, "B");
        QVERIFY(box->isChecked());
        Select(f, "A");
        QVERIFY(!box->isChecked());
        QCOMPARE(fx.db.Count("预算体系索引", "平行审批 = 1"), 1);
        // Refilling the list keeps A selected and its row current.
        Drive::Get<QTabWidget>(f, "SSTab1")->setCurrentIndex(0);
        Drive::Click(f, "Check1");
        QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid1")->Row(), 1);
        Drive::Get<QTabWidget>(f, "SSTab1")->setCurrentIndex(3);
        Drive::Click(f, "Check2");
        QCOMPARE(fx.db.Value("SELECT 平行审批 FROM 预算体系索引 WHERE 体系编号 = 'A'").toInt(), 1);
        QCOMPARE(fx.db.Value("SELECT 平行审批 FROM 预算体系索引 WHERE 体系编号 = 'B'").toInt(), 1);
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 1)[12], QStringLiteral("1"));
        Drive::Click(f, "Check2");
        QCOMPARE(fx.db.Value("SELECT 平行审批 FROM 预算体系索引 WHERE 体系编号 = 'A'").toInt(), 0);
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 1)[12], QStringLiteral("0"));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 2)[12], QStringLiteral("1"));
        // Without a selected system the box stays as it was.
        Drive::Get<QTabWidget>(f, "SSTab1")->setCurrentIndex(0);
        Drive::Click(f, "Command1");
        Drive::Get<QTabWidget>(f, "SSTab1")->setCurrentIndex(3);
        Drive::Click(f, "Check2");
        QVERIFY(!box->isChecked());
        QCOMPARE(fx.db.Count("预算体系索引", "平行审批 = 1"), 1);
    }

    // Two consoles on one database move steps of route A (with a fourth step 4 D1 P2),
    // one after the other and at once (this one's move held at its check until the
    // other's move waits for it). This one takes 2 D2 P3 up. A move of the other's past
    // the neighbour it shows goes through when that neighbour is still next to it as
    // stored; when this one's move came between, it is refused with the box, nothing
    // moves, and its list shows the route as stored.
    void twoConsolesMoveSteps_data() {
        QTest::addColumn<QString>("theirs");  // the other console's move: row,button
        QTest::addColumn<bool>("atOnce");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("theySaid");
        const QStringList nothing{QString()};
        const QStringList refused{ChangedMeanwhileText()};
        const QStringList both{"1 D2 P3", "2 D1 P1", "3 D1 P2", "4 D9 P9"};
        const QStringList mine{"1 D2 P3", "2 D1 P1", "3 D9 P9", "4 D1 P2"};
        QTest::newRow("one after the other, 4 up past 3") << "4,0" << false << both << nothing;
        QTest::newRow("one after the other, 2 up past 1 again") << "2,0" << false << mine << refused;
        QTest::newRow("at once, 4 up past 3") << "4,0" << true << both << nothing;
        QTest::newRow("at once, 2 up past 1 again") << "2,0" << true << mine << refused;
    }
    void twoConsolesMoveSteps() {
        QFETCH(QString, theirs);
        QFETCH(bool, atOnce);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, theySaid);
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号) VALUES (1, 4, 'D1', 'P2')");
        auto* f = Open();
        Select(f, "A");
        Drive::ClickCell(f, "MSFlexGrid4", 2, 1);
        SecondConsole other(fx.db, "secondConsole", theirs);
        QVERIFY2(other.WaitFor("ready"), qPrintable(other.Report()));
        Drive::ClearMessages();
        {
            std::optional<SecondConsole::AtOnce> held;
            if (atOnce) held.emplace(other, QStringLiteral("SELECT ID, 环节序号 FROM 预算审核路径设置"));
            Drive::Click(f, "Command32(0)");
            if (held) QVERIFY2(held->Held(), qPrintable(held->Problem()));
        }
        QVERIFY(Drive::Messages().isEmpty());
        if (!atOnce) other.Tell("go");
        QVERIFY2(other.Finish(), qPrintable(other.Report()));
        QCOMPARE(other.Said("said"), theySaid);
        QCOMPARE(Stored(fx.db, 1), stored);
        // The other console's list shows the route as stored after its move or refusal.
        QStringList shown;
        for (int i = 0; i < stored.size(); ++i) shown << QString::number(i + 1) + " " + stored[i];
        QCOMPARE(other.Said("shows"), QStringList{shown.join(',')});
    }
    // The other console of twoConsolesMoveSteps: route A shown, a step clicked, moved when told.
    void secondConsole() {
        SecondConsole::Child child;
        if (!child.Running()) QSKIP("the second console of twoConsolesMoveSteps");
        auto* f = Open();
        Select(f, "A");
        const QStringList role = child.Role().split(QLatin1Char(','));
        QCOMPARE(role.size(), 2);
        Drive::ClickCell(f, "MSFlexGrid4", role[0].toInt(), 1);
        child.Say("ready");
        QCOMPARE(child.Hear(), QStringLiteral("go"));
        Drive::ClearMessages();
        Drive::Click(f, "Command32(" + role[1] + ")");
        child.Say("said " + Drive::Messages().join(QLatin1Char('|')));
        child.Say("shows " + Shown(f).join(QLatin1Char(',')));
    }
};

QTEST_MAIN(TestBudgetRoute)
#include "tst_budgetroute.moc"
