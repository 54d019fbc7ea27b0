// The department-authorisation screen, driven through its controls.
#include "AuthFixture.h"
#include "AuthScreens.h"
#include "TestSupport.h"

#include "common/MsgBox.h"
#include "common/Session.h"
#include "organisation/EmployeeFinder.h"
#include "organisation/frm授权部门设置.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

using Screen = OpenScreen<frm授权部门设置>;
#define DEPT_SCREEN "frm授权部门设置"

namespace {
const QStringList kFullTree{"$01", "  $0101", "  $0102", "    $010201", "    $010202", "$02", "  $0201"};

void Choose(Screen& s, const QString& search, const QString& employeeNo) {
    Type(s.screen, "Text1", search);
    ClickButton(s.screen, "Command7");
    FlexGrid* grid = s->finder->MSFlexGrid2;
    QVERIFY(grid->isVisible());
    const int row = int(GridColumn(grid, 1).indexOf(employeeNo)) + 1;
    QVERIFY(row > 0);
    DoubleClickCell(grid, row);
}

QStringList Granted(const TestDb& db, const QString& employeeNo) {
    QStringList out;
    for (const auto& r : db.Rows("SELECT 部门代号, 部门名称 FROM 授权部门 WHERE 工号 = ? ORDER BY ID", {employeeNo}))
        out << r.value(0).toString() + " " + r.value(1).toString();
    return out;
}
}

class TestAuthDept : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitEnvironment();
        Session::SetAll({"8001", "管理员", "01", "总部", "G01", "总经理"});
    }
    void init() { DialogHooks::Clear(); }

    void registeredAsChildScreen() {
        QVERIFY(Screens::IsRegistered(DEPT_SCREEN));
        QVERIFY(Screens::KindOf(DEPT_SCREEN) == ScreenKind::Child);
    }

    void loadBuildsBothTrees() {
        TestDb db;
        LoadAuthFixture(db);
        db.Exec("UPDATE 职能部门new SET 职能部门名称 = ? WHERE 职能部门编号 = '0201'", {QString("客服\r\n部")});
        Screen s(DEPT_SCREEN);
        QVERIFY(s.screen);
        QCOMPARE(s->windowTitle(), QString("员工授权部门设置"));
        QCOMPARE(TreeShape(s->TreeView2), kFullTree);
        QCOMPARE(TreeShape(s->finder->TreeView1), kFullTree);
        QVERIFY(s->TreeView2->CheckBoxes());
        QVERIFY(!s->finder->TreeView1->CheckBoxes());
        QCOMPARE(s->TreeView2->Node("$0201")->text(0), QString("0201 客服部"));
        QVERIFY(s->finder->Text1->text().isEmpty());
        QCOMPARE(s->List2->count() + s->List3->count(), 0);
        QVERIFY(s->Command1->isEnabled() && s->Command2->isEnabled());
    }

    void choosingRebuildsCheckTreeWithoutOwnDepartments() {
        TestDb db;
        LoadAuthFixture(db);
        Screen s(DEPT_SCREEN);
        Choose(s, "1002", "1002");
        QCOMPARE(s->finder->Text1->text(), QString("1002 李四"));
        QCOMPARE(Texts(s->List3), QStringList{"0102 工程部"});
        // 0102 is gone; the groups below it stand at the top level.
        QCOMPARE(TreeShape(s->TreeView2), (QStringList{"$01", "  $0101", "$02", "  $0201", "$010201", "$010202"}));
        QCOMPARE(TreeShape(s->finder->TreeView1), kFullTree);  // the picker never changes

        // Another employee: the tree is rebuilt from the whole organisation again.
        Choose(s, "王五", "1003");
        QCOMPARE(Texts(s->List3), QStringList{"0201 客服部"});
        QCOMPARE(TreeShape(s->TreeView2), (QStringList{"$01", "  $0101", "  $0102", "    $010201", "    $010202", "$02"}));
    }

    void grantLeavesAndRevokeRoundTrip() {
        TestDb db;
        LoadAuthFixture(db);
        db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1002', '03', '撤销部')");  // since ended
        Screen s(DEPT_SCREEN);
        Choose(s, "1002", "1002");
        QCOMPARE(Texts(s->List2), QStringList{"03 撤销部"});

        // Ticking a department ticks all below it; only departments without any are granted.
        TickNode(s->TreeView2, "$01");
        QVERIFY(TreeView::Checked(s->TreeView2->Node("$0101")));
        TickNode(s->TreeView2, "$010202");
        ClickButton(s.screen, "Command1");
        QVERIFY(DialogHooks::Messages().isEmpty());
        QCOMPARE(Granted(db, "1002"), (QStringList{"03 撤销部", "0101 财务部", "010202 工程二组"}));
        QCOMPARE(db.Count("授权部门", "工号 = '1002' AND CzyDH = '8001' AND Updatedate IS NOT NULL"), 2);
        QCOMPARE(Texts(s->List2), (QStringList{"03 撤销部", "0101 财务部", "010202 工程二组"}));
        QVERIFY(TreeView::Checked(s->TreeView2->Node("$01")));  // the ticks stay

        // Select all, then grant: every leaf the tree offers, each once.
        s->Check1->click();
        ClickButton(s.screen, "Command1");
        QCOMPARE(Granted(db, "1002"),
                 (QStringList{"03 撤销部", "0101 财务部", "010202 工程二组", "0201 客服部", "010201 工程一组"}));

        // Revoke two, one of them a department that has ended.
        TickItems(s->List2, {"03", "010202"});
        DialogHooks::QueueAnswer(vbYes);
        ClickButton(s.screen, "Command2");
        QCOMPARE(DialogHooks::Messages(), QStringList{"确认要移除勾选的已授权部门吗？"});
        QCOMPARE(DialogHooks::History().last().icon(), int(vbQuestion));
        QCOMPARE(Granted(db, "1002"), (QStringList{"0101 财务部", "0201 客服部", "010201 工程一组"}));
        QCOMPARE(Texts(s->List2), (QStringList{"0101 财务部", "0201 客服部", "010201 工程一组"}));
    }

    void tickedParentWithoutTickedLeavesWritesNothing() {
        TestDb db;
        LoadAuthFixture(db);
        Screen s(DEPT_SCREEN);
        Choose(s, "1003", "1003");
        TickNode(s->TreeView2, "$01");
        s->TreeView2->SetChecked(s->TreeView2->Node("$0101"), false);
        TickNode(s->TreeView2, "$0102", false);  // unticks its groups too
        QVERIFY(!TreeView::Checked(s->TreeView2->Node("$010201")));
        ClickButton(s.screen, "Command1");
        QVERIFY(DialogHooks::Messages().isEmpty());
        QCOMPARE(db.Count("授权部门"), 0);
    }

    void employeeWithoutPositionIsRefused() {
        TestDb db;
        LoadAuthFixture(db);
        db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1007', '0101', '财务部')");
        Screen s(DEPT_SCREEN);
        Choose(s, "1002", "1002");
        const QStringList treeBefore = TreeShape(s->TreeView2);
        Choose(s, "孙八", "1007");
        QCOMPARE(DialogHooks::Messages(), QStringList{"员工【1007 孙八】没有岗位，不能授权部门！"});
        QCOMPARE(DialogHooks::History().last().title, AppTitle());  // no title of its own
        QCOMPARE(DialogHooks::History().last().style, int(vbOKOnly));
        QCOMPARE(Texts(s->List2), QStringList{"0101 财务部"});
        QCOMPARE(s->List3->count(), 0);
        QVERIFY(!s->Command1->isEnabled() && !s->Command2->isEnabled());
        QCOMPARE(TreeShape(s->TreeView2), treeBefore);
    }

    void enterSearchesAndFailedSearchEmptiesLists() {
        TestDb db;
        LoadAuthFixture(db);
        Screen s(DEPT_SCREEN);
        Choose(s, "1002", "1002");
        db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1002', '0201', '客服部')");
        QVERIFY(s->List3->count() > 0);
        const QStringList treeBefore = TreeShape(s->TreeView2);
        // Enter searches for the whole "number name" text, which matches nobody.
        s->finder->Text1->setFocus();
        QTest::keyClick(s->finder->Text1, Qt::Key_Return);
        QCOMPARE(DialogHooks::Messages(), QStringList{"无此员工姓名或工号!"});
        QVERIFY(s->finder->Text1->text().isEmpty());
        QCOMPARE(s->List2->count(), 0);
        QCOMPARE(s->List3->count(), 0);
        QCOMPARE(TreeShape(s->TreeView2), treeBefore);
        // With nobody chosen, nothing can be granted.
        TickNode(s->TreeView2, "$0101");
        ClickButton(s.screen, "Command1");
        QCOMPARE(DialogHooks::Messages().last(), QString("请选择员工！"));
        QCOMPARE(db.Count("授权部门"), 1);
    }

    void typedEmployeeIsRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("code-name of a real employee") << "1003 王五" << "请选择员工！";
        QTest::newRow("unknown employee") << "9999 某人" << "请选择员工！";
        QTest::newRow("number without blank") << "1003" << "";
    }
    void typedEmployeeIsRefused() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TestDb db;
        LoadAuthFixture(db);
        Screen s(DEPT_SCREEN);
        Choose(s, "1002", "1002");
        Type(s.screen, "Text1", typed);
        TickNode(s->TreeView2, "$0101");
        ClickButton(s.screen, "Command1");
        QCOMPARE(DialogHooks::Messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(s->finder->Text1->text(), message.isEmpty() ? QString() : typed);
        QCOMPARE(db.Count("授权部门"), 0);
    }

    void pickerChoiceLoadsOwnDepartments() {
        TestDb db;
        LoadAuthFixture(db);
        Screen s(DEPT_SCREEN);
        ClickButton(s.screen, "Command4");
        ClickNode(s->finder->TreeView1, "$0201");
        const int row = int(GridColumn(s->finder->MSFlexGrid1, 1).indexOf("1004")) + 1;
        QVERIFY(row > 0);
        DoubleClickCell(s->finder->MSFlexGrid1, row);
        QCOMPARE(s->finder->Text1->text(), QString("1004 李四"));
        QVERIFY(!s->finder->Picture1->isVisible());
        // Two positions in one department: the department shows twice and is left out once.
        QCOMPARE(Texts(s->List3), (QStringList{"0201 客服部", "0201 客服部"}));
        QVERIFY(!s->TreeView2->Exists("$0201"));
        QVERIFY(s->Command1->isEnabled());
    }

    void messagesWithNothingTicked() {
        TestDb db;
        LoadAuthFixture(db);
        Screen s(DEPT_SCREEN);
        ClickButton(s.screen, "Command1");
        ClickButton(s.screen, "Command2");
        s->Check2->click();
        QVERIFY(!s->Check2->isChecked());
        QCOMPARE(DialogHooks::Messages(), (QStringList{"请勾选要授权的部门！", "请勾选要移除的部门！"}));
    }

    void failingWriteGrantsNothing() {
        TestDb db;
        LoadAuthFixture(db);
        db.Exec("CREATE TRIGGER refuse BEFORE INSERT ON 授权部门 WHEN NEW.部门代号 = '010202' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        Screen s(DEPT_SCREEN);
        Choose(s, "王五", "1003");
        s->Check1->click();
        ClickButton(s.screen, "Command1");
        QCOMPARE(DialogHooks::Messages().size(), 1);
        QVERIFY(DialogHooks::Messages().first().startsWith("错误号: "));
        QCOMPARE(db.Count("授权部门"), 0);
        QCOMPARE(s->List2->count(), 0);
    }
};

QTEST_MAIN(TestAuthDept)
#include "tst_authdept.moc"
