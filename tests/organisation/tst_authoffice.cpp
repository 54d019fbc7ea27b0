// The office-authorisation screen, driven through its controls.
#include "AuthFixture.h"
#include "AuthScreens.h"
#include "TestSupport.h"

#include "common/MsgBox.h"
#include "common/Session.h"
#include "organisation/EmployeeFinder.h"
#include "organisation/frm授权处理项目设置.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

using Screen = OpenScreen<frm授权处理项目设置>;
#define OFFICE_SCREEN "frm授权处理项目设置"

namespace {
// Searches and double-clicks the hit with this number.
void Choose(Screen& s, const QString& search, const QString& employeeNo) {
    Type(s.screen, "Text1", search);
    ClickButton(s.screen, "Command7");
    FlexGrid* grid = s->finder->MSFlexGrid2;
    QVERIFY(grid->isVisible());
    const int row = int(GridColumn(grid, 1).indexOf(employeeNo)) + 1;
    QVERIFY(row > 0);
    DoubleClickCell(grid, row);
}
}

class TestAuthOffice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitEnvironment();
        Session::SetAll({"8001", "管理员", "01", "总部", "G01", "总经理"});
    }
    void init() { DialogHooks::Clear(); }

    void registeredAsChildScreen() {
        QVERIFY(Screens::IsRegistered(OFFICE_SCREEN));
        QVERIFY(Screens::KindOf(OFFICE_SCREEN) == ScreenKind::Child);
    }

    void loadsEmptyWithPickerTree() {
        TestDb db;
        LoadAuthFixture(db);
        Screen s(OFFICE_SCREEN);
        QVERIFY(s.screen);
        QCOMPARE(s->windowTitle(), QString("员工授权管理处(项目)设置"));
        QVERIFY(s->finder->Text1->text().isEmpty());
        QCOMPARE(s->List1->count(), 0);
        QCOMPARE(s->List2->count(), 0);
        QVERIFY(s->Command1->isEnabled() && s->Command2->isEnabled());
        QVERIFY(!s->finder->MSFlexGrid2->isVisible() && !s->finder->Picture1->isVisible());
        QCOMPARE(s->finder->MSFlexGrid2->ColWidth(4), 0);
        // Open superior links only: 04 (its link ended) and 03 (ended) are missing.
        QCOMPARE(TreeShape(s->finder->TreeView1),
                 (QStringList{"$01", "  $0101", "  $0102", "    $010201", "    $010202", "$02", "  $0201"}));
        QVERIFY(s->finder->TreeView1->topLevelItem(0)->isExpanded());
    }

    void searchDropDownToggles() {
        TestDb db;
        LoadAuthFixture(db);
        Screen s(OFFICE_SCREEN);
        Type(s.screen, "Text1", "李四");
        ClickButton(s.screen, "Command7");
        FlexGrid* grid = s->finder->MSFlexGrid2;
        QVERIFY(grid->isVisible());
        QCOMPARE(GridColumn(grid, 1), (QStringList{"1002", "1004"}));
        QCOMPARE(GridColumn(grid, 3), (QStringList{"工程部", "客服部"}));
        QCOMPARE(GridColumn(grid, 4), (QStringList{"0102", "0201"}));
        QCOMPARE(grid->y(), s->finder->Text1->geometry().bottom() + 2);
        QVERIFY(!s->Command1->isEnabled() && !s->Command2->isEnabled());
        ClickButton(s.screen, "Command7");  // a second search hides the drop-down again
        QVERIFY(!grid->isVisible());
        QVERIFY(s->Command1->isEnabled() && s->Command2->isEnabled());
        QVERIFY(DialogHooks::Messages().isEmpty());
    }

    void searchWithoutResult() {
        TestDb db;
        LoadAuthFixture(db);
        Screen s(OFFICE_SCREEN);
        Choose(s, "1003", "1003");
        QVERIFY(s->List1->count() > 0);
        const int offered = s->List1->count();
        Type(s.screen, "Text1", "无名氏");
        ClickButton(s.screen, "Command7");
        QCOMPARE(DialogHooks::Messages(), QStringList{"无此员工姓名或工号!"});
        QCOMPARE(DialogHooks::History().last().title, QString("系统提示"));
        QCOMPARE(DialogHooks::History().last().icon(), int(vbInformation));
        QVERIFY(s->finder->Text1->text().isEmpty());
        QCOMPARE(s->List2->count(), 0);
        QCOMPARE(s->List1->count(), offered);  // the offer stays
    }

    void grantAndRevokeRoundTrip() {
        TestDb db;
        LoadAuthFixture(db);
        Screen s(OFFICE_SCREEN);
        Choose(s, "王五", "1003");
        QCOMPARE(s->finder->Text1->text(), QString("1003 王五"));
        QVERIFY(!s->finder->MSFlexGrid2->isVisible());
        // The offer leaves out the offices of the employee's department (0201: GL02).
        QCOMPARE(Texts(s->List1), (QStringList{"GL01 一号项目", "GL04 四号项目", "GL10 十号项目"}));
        QCOMPARE(s->List2->count(), 0);

        TickItems(s->List1, {"GL10", "GL01"});
        ClickButton(s.screen, "Command1");
        QVERIFY(DialogHooks::Messages().isEmpty());
        QCOMPARE(Texts(s->List2), (QStringList{"GL01 一号项目", "GL10 十号项目"}));
        QCOMPARE(s->List2->currentRow(), 0);
        QCOMPARE(s->List2->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(db.Count("授权小区", "工号 = '1003' AND CzyDH = '8001'"), 2);
        // The offer and its ticks stay; granting again adds nothing.
        QCOMPARE(s->List1->item(0)->checkState(), Qt::Checked);
        ClickButton(s.screen, "Command1");
        QCOMPARE(db.Count("授权小区", "工号 = '1003'"), 2);

        // An office that has ended stays listed, marked, and can be revoked.
        db.Exec("UPDATE 设置管理处 SET 终止日期 = '2026-01-01' WHERE GYD_DH = 'GL10'");
        Choose(s, "1003", "1003");
        QCOMPARE(Texts(s->List2), (QStringList{"GL01 一号项目", "GL10 十号项目 【已终止】"}));
        TickItems(s->List2, {"GL10"});
        DialogHooks::QueueAnswer(vbYes);
        ClickButton(s.screen, "Command2");
        QCOMPARE(DialogHooks::Messages(), QStringList{"确认要移除勾选的已授权管理处吗?"});
        QCOMPARE(DialogHooks::History().last().icon(), int(vbExclamation));
        QCOMPARE(DialogHooks::History().last().buttons(), int(vbYesNo));
        QCOMPARE(Texts(s->List2), QStringList{"GL01 一号项目"});
        QCOMPARE(db.Count("授权小区", "工号 = '1003'"), 1);
    }

    void revokeAnsweredNoChangesNothing() {
        TestDb db;
        LoadAuthFixture(db);
        Screen s(OFFICE_SCREEN);
        Choose(s, "王五", "1003");
        TickItems(s->List1, {"GL01"});
        ClickButton(s.screen, "Command1");
        TickItems(s->List2, {"GL01"});
        s->finder->Text1->clear();  // not even looked at
        DialogHooks::QueueAnswer(vbNo);
        ClickButton(s.screen, "Command2");
        QCOMPARE(DialogHooks::Messages(), QStringList{"确认要移除勾选的已授权管理处吗?"});
        QCOMPARE(db.Count("授权小区"), 1);
    }

    void pickerChoosesEmployeeAndOffer() {
        TestDb db;
        LoadAuthFixture(db);
        Screen s(OFFICE_SCREEN);
        EmployeeFinder* f = s->finder;
        ClickButton(s.screen, "Command4");
        QVERIFY(f->Picture1->isVisible());
        QVERIFY(!s->Command1->isEnabled() && !s->Command2->isEnabled());
        ClickNode(f->TreeView1, "$0201");
        // An employee holding two positions of the department is listed twice.
        QCOMPARE(GridColumn(f->MSFlexGrid1, 1).size(), 3);
        QCOMPARE(f->MSFlexGrid1->Row(), 1);
        QCOMPARE(Texts(s->List1), (QStringList{"GL01 一号项目", "GL04 四号项目", "GL10 十号项目"}));
        QCOMPARE(f->TreeView1->Node("$0201")->background(0).color(), QColor(0, 192, 192));
        ClickNode(f->TreeView1, "$0102");
        QCOMPARE(GridColumn(f->MSFlexGrid1, 1), QStringList{"1002"});
        QCOMPARE(GridColumn(f->MSFlexGrid1, 3), QStringList{"工程经理"});
        QCOMPARE(Texts(s->List1), (QStringList{"GL02 二号项目", "GL04 四号项目", "GL10 十号项目"}));
        QVERIFY(f->TreeView1->Node("$0201")->background(0).color() != QColor(0, 192, 192));

        ClickButton(f->Picture1, "Command5");
        QCOMPARE(f->Text1->text(), QString("1002 李四"));
        QVERIFY(!f->Picture1->isVisible());
        QVERIFY(s->Command1->isEnabled() && s->Command2->isEnabled());
        TickItems(s->List1, {"GL02"});
        ClickButton(s.screen, "Command1");
        QCOMPARE(Texts(s->List2), QStringList{"GL02 二号项目"});
        QCOMPARE(db.Count("授权小区", "工号 = '1002' AND 管理处代号 = 'GL02'"), 1);

        // Closing the panel opened with the button leaves both buttons disabled.
        ClickButton(s.screen, "Command4");
        ClickButton(f->Picture1, "Command6");
        QVERIFY(!f->Picture1->isVisible());
        QVERIFY(!s->Command1->isEnabled() && !s->Command2->isEnabled());
    }

    void doubleClickOnEmptyGridDoesNothing() {
        TestDb db;
        LoadAuthFixture(db);
        Screen s(OFFICE_SCREEN);
        ClickButton(s.screen, "Command4");
        ClickNode(s->finder->TreeView1, "$0101");  // a vacant position only
        QCOMPARE(s->finder->MSFlexGrid1->Rows(), 1);
        ClickButton(s->finder->Picture1, "Command5");
        QVERIFY(s->finder->Text1->text().isEmpty());
        QVERIFY(s->finder->Picture1->isVisible());
    }

    // Only an employee chosen from a list, still in the box, is granted anything.
    void typedEmployeeIsRefused_data() {
        QTest::addColumn<bool>("chooseFirst");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("boxAfter");
        QTest::newRow("typed code-name of a real employee") << false << "1003 王五" << "请选择员工！" << "1003 王五";
        QTest::newRow("typed unknown employee") << false << "9999 某人" << "请选择员工！" << "9999 某人";
        QTest::newRow("typed over a choice") << true << "1004 李四" << "请选择员工！" << "1004 李四";
        QTest::newRow("blanks only") << false << "   " << "请选择员工！" << "   ";
        QTest::newRow("number without blank") << true << "1003" << "" << "";
    }
    void typedEmployeeIsRefused() {
        QFETCH(bool, chooseFirst);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, boxAfter);
        TestDb db;
        LoadAuthFixture(db);
        db.Exec("INSERT INTO 授权小区 (工号, 管理处代号) VALUES ('1003', 'GL04')");
        Screen s(OFFICE_SCREEN);
        Choose(s, "王五", "1003");
        if (!chooseFirst) s->finder->Text1->clear();
        Type(s.screen, "Text1", typed);
        TickItems(s->List1, {"GL01"});
        ClickButton(s.screen, "Command1");
        QCOMPARE(DialogHooks::Messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(s->finder->Text1->text(), boxAfter);
        QCOMPARE(db.Count("授权小区"), 1);
        if (boxAfter.isEmpty()) QCOMPARE(s->List2->count(), 0);

        DialogHooks::Clear();
        Type(s.screen, "Text1", typed);
        s->List2->addItem("GL04 四号项目");
        s->List2->item(0)->setData(Qt::UserRole, "GL04");
        s->List2->item(0)->setCheckState(Qt::Checked);
        DialogHooks::QueueAnswer(vbYes);
        ClickButton(s.screen, "Command2");
        QCOMPARE(db.Count("授权小区"), 1);
    }

    void grantWithNothingTicked() {
        TestDb db;
        LoadAuthFixture(db);
        Screen s(OFFICE_SCREEN);
        ClickButton(s.screen, "Command1");
        ClickButton(s.screen, "Command2");
        QCOMPARE(DialogHooks::Messages(), (QStringList{"请勾选要添加授权的管理处!", "请勾选要移除的管理处!"}));
    }

    void selectAllBoxes() {
        TestDb db;
        LoadAuthFixture(db);
        Screen s(OFFICE_SCREEN);
        s->Check1->click();  // an empty list: the box springs back
        QVERIFY(!s->Check1->isChecked());
        Choose(s, "王五", "1003");
        s->Check1->click();
        QVERIFY(s->Check1->isChecked());
        ClickButton(s.screen, "Command1");
        QCOMPARE(db.Count("授权小区", "工号 = '1003'"), 3);
        s->Check2->click();
        for (int i = 0; i < s->List2->count(); ++i) QCOMPARE(s->List2->item(i)->checkState(), Qt::Checked);
        s->Check2->click();
        for (int i = 0; i < s->List2->count(); ++i) QCOMPARE(s->List2->item(i)->checkState(), Qt::Unchecked);
    }

    void failingWriteShowsErrorAndGrantsNothing() {
        TestDb db;
        LoadAuthFixture(db);
        db.Exec("CREATE TRIGGER refuse BEFORE INSERT ON 授权小区 WHEN NEW.管理处代号 = 'GL10' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        Screen s(OFFICE_SCREEN);
        Choose(s, "王五", "1003");
        s->Check1->click();
        ClickButton(s.screen, "Command1");
        QCOMPARE(DialogHooks::Messages().size(), 1);
        QVERIFY(DialogHooks::Messages().first().startsWith("错误号: "));
        QVERIFY(DialogHooks::Messages().first().contains("refused"));
        QCOMPARE(db.Count("授权小区"), 0);
        QCOMPARE(s->List2->count(), 0);
    }
};

QTEST_MAIN(TestAuthOffice)
#include "tst_authoffice.moc"
