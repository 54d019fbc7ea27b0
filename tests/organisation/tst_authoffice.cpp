// The office-authorisation screen, driven through its controls.
#include "AuthFixture.h"
#include "Driver.h"

#include "common/MsgBox.h"
#include "common/Session.h"
#include "organisation/EmployeeFinder.h"
#include "organisation/frm授权处理项目设置.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>


namespace {
// The session every test logs in as; its user number 8001 is what a grant written from this screen
// carries in CzyDH, as the grant-and-revoke test checks.
const ScreenFixture::Options kOperator{.userNo = "8001", .userName = "管理员", .deptNo = "01", .deptName = "总部",
                                       .postCode = "G01", .postName = "总经理"};

// Searches and double-clicks the hit with this number.
void Choose(QWidget* s, const QString& search, const QString& employeeNo) {
    // Runs a search from the employee box: the typed text goes into Text1, Command7 fills the
    // drop-down grid, and the hit is then found by its number in the grid's first column.
    Drive::Type(s, "Text1", search);
    Drive::Click(s, "Command7");
    // Grid rows start at 1 under the header while indexOf counts from 0, so a hit at index 0
    // becomes row 1; a number not found gives -1 + 1 = 0 and fails the check below.
    const int row = int(Drive::GridColumn(s, "MSFlexGrid2", 1).indexOf(employeeNo)) + 1;
    // A failing QVERIFY returns from this helper, so no double-click is made on row 0.
    QVERIFY(row > 0);
    Drive::DblClickCell(s, "MSFlexGrid2", row, 1);
}

// Ticks the lines of a list that start with these codes, by clicking their boxes.
void TickLines(QWidget* s, const QString& list, const QStringList& codes) {
    // The code is the text before the first blank, so "GL10 十号项目 【已终止】" is found by "GL10"; the
    // order of the codes given does not matter, because lines are ticked in list order.
    const QStringList lines = Drive::Items(s, list);
    for (int i = 0; i < lines.size(); ++i)
        if (codes.contains(lines[i].section(' ', 0, 0))) Drive::TickItem(s, list, i);
}
}

// Each test builds its own ScreenFixture and loads the authorisation data into it, so grants
// written by one test are never seen by another.
class TestAuthOffice : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before every test function and every data row, so Messages and History hold
    // only the boxes of the current test.
    void init() { DialogHooks::Clear(); }

    // Opened with nobody chosen, both lists are empty, yet Command1 and Command2 stay enabled;
    // refusing an action is left to the messages checked in later tests.
    void loadsEmptyWithPickerTree() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        QWidget* s = Drive::Open("frm授权处理项目设置");
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), QString("员工授权管理处(项目)设置"));
        QVERIFY(Drive::Text(s, "Text1").isEmpty());
        QCOMPARE(Drive::Get<QListWidget>(s, "List1")->count(), 0);
        QCOMPARE(Drive::Get<QListWidget>(s, "List2")->count(), 0);
        QVERIFY(Drive::Get<QPushButton>(s, "Command1")->isEnabled() && Drive::Get<QPushButton>(s, "Command2")->isEnabled());
        QVERIFY(!Drive::Get<FlexGrid>(s, "MSFlexGrid2")->isVisible() && !Drive::Get<QFrame>(s, "Picture1")->isVisible());
        // The fourth grid column has width 0, so it is hidden, but it still holds each hit's
        // department code, which the search test reads back.
        QCOMPARE(Drive::Get<FlexGrid>(s, "MSFlexGrid2")->ColWidth(4), 0);
        // The picker's departments are read and made when its panel opens, the first one
        // open. Open superior links only: 04 (its link ended) and 03 (ended) are missing.
        auto* picker = Drive::Get<TreeView>(s, "TreeView1");
        // Nothing is in the picker until Command4 opens its panel.
        QCOMPARE(picker->Count(), 0);
        Drive::Click(s, "Command4");
        QVERIFY(Drive::Get<QFrame>(s, "Picture1")->isVisible());
        QVERIFY(picker->topLevelItem(0)->isExpanded());
        // Only the first top-level node is open after loading, so these two are opened by hand to
        // bring their departments into the shape, which indents two blanks per level.
        picker->Node("$02")->setExpanded(true);
        picker->Node("$0102")->setExpanded(true);
        QCOMPARE(Drive::TreeShape(s, "TreeView1"),
                 (QStringList{"$01", "  $0101", "  $0102", "    $010201", "    $010202", "$02", "  $0201"}));
    }

    // Two employees share the name 李四, so the search lists both, 1002 and 1004, with their
    // departments.
    void searchDropDownToggles() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        QWidget* s = Drive::Open("frm授权处理项目设置");
        Drive::Type(s, "Text1", "李四");
        Drive::Click(s, "Command7");
        FlexGrid* grid = Drive::Get<FlexGrid>(s, "MSFlexGrid2");
        QVERIFY(grid->isVisible());
        QCOMPARE(Drive::GridColumn(s, "MSFlexGrid2", 1), (QStringList{"1002", "1004"}));
        QCOMPARE(Drive::GridColumn(s, "MSFlexGrid2", 3), (QStringList{"工程部", "客服部"}));
        QCOMPARE(Drive::GridColumn(s, "MSFlexGrid2", 4), (QStringList{"0102", "0201"}));
        // In Qt, bottom() is top + height - 1, so a grid placed at bottom() + 2 leaves a gap of
        // one pixel under the box.
        QCOMPARE(grid->y(), Drive::Get<QLineEdit>(s, "Text1")->geometry().bottom() + 2);
        // While the drop-down is shown, grant and revoke are disabled; hiding it enables them
        // again.
        QVERIFY(!Drive::Get<QPushButton>(s, "Command1")->isEnabled() && !Drive::Get<QPushButton>(s, "Command2")->isEnabled());
        Drive::Click(s, "Command7");  // a second search hides the drop-down again
        QVERIFY(!grid->isVisible());
        QVERIFY(Drive::Get<QPushButton>(s, "Command1")->isEnabled() && Drive::Get<QPushButton>(s, "Command2")->isEnabled());
        QVERIFY(DialogHooks::Messages().isEmpty());
    }

    // A search that finds nobody empties the box and the granted list but keeps the offer of the
    // employee chosen before.
    void searchWithoutResult() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        QWidget* s = Drive::Open("frm授权处理项目设置");
        Choose(s, "1003", "1003");
        QVERIFY(Drive::Get<QListWidget>(s, "List1")->count() > 0);
        const int offered = Drive::Get<QListWidget>(s, "List1")->count();
        Drive::Type(s, "Text1", "无名氏");
        Drive::Click(s, "Command7");
        QCOMPARE(DialogHooks::Messages(), QStringList{"无此员工姓名或工号!"});
        QCOMPARE(DialogHooks::History().last().title, QString("系统提示"));
        QCOMPARE(DialogHooks::History().last().icon(), int(vbInformation));
        QVERIFY(Drive::Text(s, "Text1").isEmpty());
        QCOMPARE(Drive::Get<QListWidget>(s, "List2")->count(), 0);
        QCOMPARE(Drive::Get<QListWidget>(s, "List1")->count(), offered);  // the offer stays
    }

    // A chosen employee fills the offer and the granted list; granting writes the ticked offer
    // lines and lists them in offer order.
    void grantAndRevokeRoundTrip() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        QWidget* s = Drive::Open("frm授权处理项目设置");
        Choose(s, "王五", "1003");
        QCOMPARE(Drive::Text(s, "Text1"), QString("1003 王五"));
        QVERIFY(!Drive::Get<FlexGrid>(s, "MSFlexGrid2")->isVisible());
        // The offer leaves out the offices of the employee's department (0201: GL02).
        QCOMPARE(Drive::Items(s, "List1"), (QStringList{"GL01 一号项目", "GL04 四号项目", "GL10 十号项目"}));
        QCOMPARE(Drive::Get<QListWidget>(s, "List2")->count(), 0);

        TickLines(s, "List1", {"GL10", "GL01"});
        Drive::Click(s, "Command1");
        QVERIFY(DialogHooks::Messages().isEmpty());
        QCOMPARE(Drive::Items(s, "List2"), (QStringList{"GL01 一号项目", "GL10 十号项目"}));
        // After a grant, the granted list has its first row current and every box unticked, ready
        // for a revoke.
        QCOMPARE(Drive::Get<QListWidget>(s, "List2")->currentRow(), 0);
        QCOMPARE(Drive::Get<QListWidget>(s, "List2")->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(db.Count("授权小区", "工号 = '1003' AND CzyDH = '8001'"), 2);
        // The offer and its ticks stay; granting again adds nothing.
        QCOMPARE(Drive::Get<QListWidget>(s, "List1")->item(0)->checkState(), Qt::Checked);
        // Ticks left in the offer are granted again without adding rows: the count stays 2.
        Drive::Click(s, "Command1");
        QCOMPARE(db.Count("授权小区", "工号 = '1003'"), 2);

        // An office that has ended stays listed, marked, and can be revoked.
        db.Exec("UPDATE 设置管理处 SET 终止日期 = '2026-01-01' WHERE GYD_DH = 'GL10'");
        // Choosing the same employee again reads the granted list afresh, now with the end mark on
        // GL10.
        Choose(s, "1003", "1003");
        QCOMPARE(Drive::Items(s, "List2"), (QStringList{"GL01 一号项目", "GL10 十号项目 【已终止】"}));
        TickLines(s, "List2", {"GL10"});
        DialogHooks::QueueAnswer(vbYes);
        Drive::Click(s, "Command2");
        QCOMPARE(DialogHooks::Messages(), QStringList{"确认要移除勾选的已授权管理处吗?"});
        // The revoke prompt is a Yes/No box with the exclamation icon; only after Yes are the
        // ticked lines deleted.
        QCOMPARE(DialogHooks::History().last().icon(), int(vbExclamation));
        QCOMPARE(DialogHooks::History().last().buttons(), int(vbYesNo));
        QCOMPARE(Drive::Items(s, "List2"), QStringList{"GL01 一号项目"});
        QCOMPARE(db.Count("授权小区", "工号 = '1003'"), 1);
    }

    // The revoke prompt comes even with the box emptied, and a queued No leaves the one grant
    // written before.
    void revokeAnsweredNoChangesNothing() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        QWidget* s = Drive::Open("frm授权处理项目设置");
        Choose(s, "王五", "1003");
        TickLines(s, "List1", {"GL01"});
        Drive::Click(s, "Command1");
        TickLines(s, "List2", {"GL01"});
        Drive::Type(s, "Text1", "");  // not even looked at
        DialogHooks::QueueAnswer(vbNo);
        Drive::Click(s, "Command2");
        QCOMPARE(DialogHooks::Messages(), QStringList{"确认要移除勾选的已授权管理处吗?"});
        QCOMPARE(db.Count("授权小区"), 1);
    }

    void pickerChoosesEmployeeAndOffer() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        QWidget* s = Drive::Open("frm授权处理项目设置");
                // Opening the panel disables both buttons until an employee is taken from it.
                Drive::Click(s, "Command4");
        QVERIFY(Drive::Get<QFrame>(s, "Picture1")->isVisible());
        QVERIFY(!Drive::Get<QPushButton>(s, "Command1")->isEnabled() && !Drive::Get<QPushButton>(s, "Command2")->isEnabled());
        // Clicking a department fills MSFlexGrid1 with its employees, marks the node with a cyan
        // background and refills the offer without that department's own office.
        Drive::ClickNode(s, "TreeView1", "$0201");
        // An employee holding two positions of the department is listed twice.
        QCOMPARE(Drive::GridColumn(s, "MSFlexGrid1", 1).size(), 3);
        // The first employee row is made current at once, so Command5 has someone to take.
        QCOMPARE(Drive::Get<FlexGrid>(s, "MSFlexGrid1")->Row(), 1);
        QCOMPARE(Drive::Items(s, "List1"), (QStringList{"GL01 一号项目", "GL04 四号项目", "GL10 十号项目"}));
        QCOMPARE(Drive::Get<TreeView>(s, "TreeView1")->Node("$0201")->background(0).color(), QColor(0, 192, 192));
        // Another department moves the mark and changes the offer: here GL01 is offered and GL02
        // is not.
        Drive::ClickNode(s, "TreeView1", "$0102");
        QCOMPARE(Drive::GridColumn(s, "MSFlexGrid1", 1), QStringList{"1002"});
        QCOMPARE(Drive::GridColumn(s, "MSFlexGrid1", 3), QStringList{"工程经理"});
        QCOMPARE(Drive::Items(s, "List1"), (QStringList{"GL02 二号项目", "GL04 四号项目", "GL10 十号项目"}));
        QVERIFY(Drive::Get<TreeView>(s, "TreeView1")->Node("$0201")->background(0).color() != QColor(0, 192, 192));

        // Command5 puts the current row's employee into the box, closes the panel and enables both
        // buttons, unlike closing with Command6.
        Drive::Click(s, "Command5");
        QCOMPARE(Drive::Text(s, "Text1"), QString("1002 李四"));
        QVERIFY(!Drive::Get<QFrame>(s, "Picture1")->isVisible());
        QVERIFY(Drive::Get<QPushButton>(s, "Command1")->isEnabled() && Drive::Get<QPushButton>(s, "Command2")->isEnabled());
        TickLines(s, "List1", {"GL02"});
        Drive::Click(s, "Command1");
        QCOMPARE(Drive::Items(s, "List2"), QStringList{"GL02 二号项目"});
        QCOMPARE(db.Count("授权小区", "工号 = '1002' AND 管理处代号 = 'GL02'"), 1);

        // Closing the panel opened with the button leaves both buttons disabled.
        Drive::Click(s, "Command4");
        Drive::Click(s, "Command6");
        QVERIFY(!Drive::Get<QFrame>(s, "Picture1")->isVisible());
        QVERIFY(!Drive::Get<QPushButton>(s, "Command1")->isEnabled() && !Drive::Get<QPushButton>(s, "Command2")->isEnabled());
    }

    // A department with only a vacant position leaves the grid with its header row alone (Rows()
    // is 1).
    void doubleClickOnEmptyGridDoesNothing() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        QWidget* s = Drive::Open("frm授权处理项目设置");
        Drive::Click(s, "Command4");
        Drive::ClickNode(s, "TreeView1", "$0101");  // a vacant position only
        QCOMPARE(Drive::Get<FlexGrid>(s, "MSFlexGrid1")->Rows(), 1);
        // With no employee row, Command5 takes nobody: the box stays empty and the panel stays
        // open.
        Drive::Click(s, "Command5");
        QVERIFY(Drive::Text(s, "Text1").isEmpty());
        QVERIFY(Drive::Get<QFrame>(s, "Picture1")->isVisible());
    }

    // Only an employee chosen from a list, still in the box, is granted anything.
    void typedEmployeeIsRefused_data() {
        // message empty means no box is expected; boxAfter is what Text1 must hold after the grant
        // attempt.
        QTest::addColumn<bool>("chooseFirst");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("boxAfter");
        QTest::newRow("typed code-name of a real employee") << false << "1003 王五" << "请选择员工！" << "1003 王五";
        QTest::newRow("typed unknown employee") << false << "9999 某人" << "请选择员工！" << "9999 某人";
        QTest::newRow("typed over a choice") << true << "1004 李四" << "请选择员工！" << "1004 李四";
        QTest::newRow("blanks only") << false << "   " << "请选择员工！" << "   ";
        // Text without a blank shows no box and empties the employee box, as the expected columns
        // give.
        QTest::newRow("number without blank") << true << "1003" << "" << "";
    }
    void typedEmployeeIsRefused() {
        QFETCH(bool, chooseFirst);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, boxAfter);
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        // A grant written beforehand makes the baseline count 1, so any write, or any deletion of
        // it, would change the count.
        db.Exec("INSERT INTO 授权小区 (工号, 管理处代号) VALUES ('1003', 'GL04')");
        QWidget* s = Drive::Open("frm授权处理项目设置");
        Choose(s, "王五", "1003");
        Drive::Type(s, "Text1", typed);
        TickLines(s, "List1", {"GL01"});
        Drive::Click(s, "Command1");
        QCOMPARE(DialogHooks::Messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(Drive::Text(s, "Text1"), boxAfter);
        QCOMPARE(db.Count("授权小区"), 1);
        // Where the box was emptied, the granted list is emptied with it.
        if (boxAfter.isEmpty()) QCOMPARE(Drive::Get<QListWidget>(s, "List2")->count(), 0);

        DialogHooks::Clear();
        Drive::Type(s, "Text1", typed);
        // A granted line is made by hand, its code in Qt::UserRole and its box ticked, so the
        // revoke has something ticked to act on.
        Drive::Get<QListWidget>(s, "List2")->addItem("GL04 四号项目");
        Drive::Get<QListWidget>(s, "List2")->item(0)->setData(Qt::UserRole, "GL04");
        Drive::Get<QListWidget>(s, "List2")->item(0)->setCheckState(Qt::Checked);
        DialogHooks::QueueAnswer(vbYes);
        Drive::Click(s, "Command2");
        // The count stays 1: the earlier grant of GL04 is not deleted while the box holds typed
        // text.
        QCOMPARE(db.Count("授权小区"), 1);
    }

    void grantWithNothingTicked() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        QWidget* s = Drive::Open("frm授权处理项目设置");
        Drive::Click(s, "Command1");
        Drive::Click(s, "Command2");
        // With nobody chosen, the tick check speaks first, so each button gives its own
        // nothing-ticked message.
        QCOMPARE(DialogHooks::Messages(), (QStringList{"请勾选要添加授权的管理处!", "请勾选要移除的管理处!"}));
    }

    void selectAllBoxes() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        QWidget* s = Drive::Open("frm授权处理项目设置");
        // Select-all over an empty offer unticks itself again.
        Drive::Click(s, "Check1");  // an empty list: the box springs back
        QVERIFY(!Drive::Get<QCheckBox>(s, "Check1")->isChecked());
        Choose(s, "王五", "1003");
        Drive::Click(s, "Check1");
        QVERIFY(Drive::Get<QCheckBox>(s, "Check1")->isChecked());
        // All three offered lines are granted, so three rows are written for 1003.
        Drive::Click(s, "Command1");
        QCOMPARE(db.Count("授权小区", "工号 = '1003'"), 3);
        // Check2 ticks every granted line; clicking it again unticks them all.
        Drive::Click(s, "Check2");
        for (int i = 0; i < Drive::Get<QListWidget>(s, "List2")->count(); ++i) QCOMPARE(Drive::Get<QListWidget>(s, "List2")->item(i)->checkState(), Qt::Checked);
        Drive::Click(s, "Check2");
        for (int i = 0; i < Drive::Get<QListWidget>(s, "List2")->count(); ++i) QCOMPARE(Drive::Get<QListWidget>(s, "List2")->item(i)->checkState(), Qt::Unchecked);
    }

    void failingWriteShowsErrorAndGrantsNothing() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        // The trigger aborts only the insert of GL10; since the count afterwards is 0, none of the
        // other ticked lines are kept either.
        db.Exec("CREATE TRIGGER refuse BEFORE INSERT ON 授权小区 WHEN NEW.管理处代号 = 'GL10' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QWidget* s = Drive::Open("frm授权处理项目设置");
        Choose(s, "王五", "1003");
        Drive::Click(s, "Check1");
        Drive::Click(s, "Command1");
        QCOMPARE(DialogHooks::Messages().size(), 1);
        // One line: "错误号: " + number + " 错误描述: " + description, titled 系统提示.
        const auto shown = DialogHooks::History().first();
        // kRefusedLine is cut off before looking for a newline, so only the error part must stay
        // on one line.
        QVERIFY2(shown.text.startsWith(kRefusedLine + "错误号: ") && shown.text.contains(" 错误描述: ")
                     && shown.text.endsWith("refused") && !shown.text.mid(kRefusedLine.size()).contains('\n'),
                 qPrintable(shown.text));
        QCOMPARE(shown.title, QString("系统提示"));
        QCOMPARE(shown.icon(), int(vbInformation));
        QCOMPARE(db.Count("授权小区"), 0);
        QCOMPARE(Drive::Get<QListWidget>(s, "List2")->count(), 0);
    }
};

// QTEST_MAIN makes the application object and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestAuthOffice)
#include "tst_authoffice.moc"
