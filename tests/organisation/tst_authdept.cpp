// The department-authorisation screen, driven through its controls.
#include "AuthFixture.h"
#include "DatabaseHeld.h"
#include "DeptPickerFailure.h"
#include "Driver.h"
#include "ReadsRefused.h"

#include "common/MsgBox.h"
#include "common/Session.h"
#include "common/StatusBar.h"
#include "organisation/EmployeeFinder.h"
#include "organisation/frm授权部门设置.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QFontMetrics>
#include <QPushButton>


namespace {
const ScreenFixture::Options kOperator{.userNo = "8001", .userName = "管理员", .deptNo = "01", .deptName = "总部",
                                       .postCode = "G01", .postName = "总经理"};

const QStringList kFullTree{"$01", "  $0101", "  $0102", "    $010201", "    $010202", "$02", "  $0201"};

void Choose(QWidget* s, const QString& search, const QString& employeeNo) {
    Drive::Type(s, "Text1", search);
    Drive::Click(s, "Command7");
    const int row = int(Drive::GridColumn(s, "MSFlexGrid2", 1).indexOf(employeeNo)) + 1;
    QVERIFY(row > 0);
    Drive::DblClickCell(s, "MSFlexGrid2", row, 1);
}

// Ticks the lines of a list that start with these codes, by clicking their boxes.
void TickLines(QWidget* s, const QString& list, const QStringList& codes) {
    const QStringList lines = Drive::Items(s, list);
    for (int i = 0; i < lines.size(); ++i)
        if (codes.contains(lines[i].section(' ', 0, 0))) Drive::TickItem(s, list, i);
}

// A tree's departments as the administrator finds them opening every node in turn (the
// departments below a node are made when it opens).
QStringList OpenedTree(QWidget* s, const QString& name) {
    auto* tree = Drive::Get<TreeView>(s, name);
    QList<QTreeWidgetItem*> closed;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) closed << tree->topLevelItem(i);
    while (!closed.isEmpty()) {
        QTreeWidgetItem* node = closed.takeLast();
        node->setExpanded(true);
        for (int i = 0; i < node->childCount(); ++i) closed << node->child(i);
    }
    return Drive::TreeShape(s, name);
}

// The picker's departments: the panel opened (its departments are made then), and then
// every node opened in turn.
QStringList PickerTree(QWidget* s) {
    if (!Drive::Get<QFrame>(s, "Picture1")->isVisible()) Drive::Click(s, "Command4");
    return OpenedTree(s, "TreeView1");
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
    void init() { DialogHooks::Clear(); }

    void loadBuildsCheckTreePickerWhenOpened() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        db.Exec("UPDATE 职能部门new SET 职能部门名称 = ? WHERE 职能部门编号 = '0201'", {QString("客服\r\n部")});
        QWidget* s = Drive::Open("frm授权部门设置");
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), QString("员工授权部门设置"));
        // The check tree opens with its top level made (the first department open) and
        // counts every department; the others are made as their departments open.
        QCOMPARE(Drive::TreeShape(s, "TreeView2"), (QStringList{"$01", "  $0101", "  $0102", "$02"}));
        QCOMPARE(Drive::Get<TreeView>(s, "TreeView2")->Count(), int(kFullTree.size()));
        QCOMPARE(OpenedTree(s, "TreeView2"), kFullTree);
        QVERIFY(Drive::Get<TreeView>(s, "TreeView2")->CheckBoxes());
        QCOMPARE(Drive::Get<TreeView>(s, "TreeView2")->Node("$0201")->text(0), QString("0201 客服部"));
        QVERIFY(Drive::Text(s, "Text1").isEmpty());
        QCOMPARE(Drive::Get<QListWidget>(s, "List2")->count() + Drive::Get<QListWidget>(s, "List3")->count(), 0);
        QVERIFY(Drive::Get<QPushButton>(s, "Command1")->isEnabled() && Drive::Get<QPushButton>(s, "Command2")->isEnabled());
        // The picker's departments are made when its panel is first opened: the first
        // department open, the others waiting to be opened.
        auto* picker = Drive::Get<TreeView>(s, "TreeView1");
        QCOMPARE(picker->Count(), 0);
        Drive::Click(s, "Command4");
        QVERIFY(Drive::Get<QFrame>(s, "Picture1")->isVisible());
        QCOMPARE(picker->Count(), int(kFullTree.size()));
        QVERIFY(picker->Node("$01")->isExpanded() && !picker->Node("$02")->isExpanded());
        QCOMPARE(picker->Node("$0201")->text(0), QString("0201 客服部"));
        QVERIFY(!picker->CheckBoxes());
        QCOMPARE(PickerTree(s), kFullTree);
        // Closed and opened again, the same departments, made again as at the first opening.
        Drive::Click(s, "Command6");
        Drive::Click(s, "Command4");
        QVERIFY(picker->Node("$01")->isExpanded() && !picker->Node("$02")->isExpanded());
        QCOMPARE(PickerTree(s), kFullTree);
    }

    // A picker read that fails (the link table gone, or the database locked by another
    // program) is said in the screen's box and leaves the panel closed; the next opening
    // reads again and shows the whole organisation.
    void pickerReadFailureIsSaidAndReadAgain_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("locked");
        for (const char* screen : {"frm授权部门设置", "frm授权处理项目设置"}) {
            QTest::addRow("%s, link table missing", screen) << QString::fromUtf8(screen) << false;
            QTest::addRow("%s, database locked", screen) << QString::fromUtf8(screen) << true;
        }
    }
    void pickerReadFailureIsSaidAndReadAgain() {
        QFETCH(QString, screen);
        QFETCH(bool, locked);
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        QWidget* s = Drive::Open(screen);
        QVERIFY(s);
        if (!locked) {
            db.Exec("ALTER TABLE 上级部门new RENAME TO 上级部门old");
            DeptPickerReadFailsThenRecovers(db, s, "Command4");
        } else {
            DatabaseHeld lock(db);
            Drive::ClearMessages();
            Drive::Click(s, "Command4");
            QCOMPARE(Drive::Messages(), QStringList{"数据库正被其他用户或程序使用，本次操作没有执行。请稍后再试。\n"
                                                    "错误号: 5 错误描述: database is locked"});
            QCOMPARE(DialogHooks::History().last().title, QString("系统提示"));
            QVERIFY(!Drive::Get<QFrame>(s, "Picture1")->isVisible());
            QVERIFY(Drive::Get<QPushButton>(s, "Command1")->isEnabled());
            lock.Release();
            Drive::Click(s, "Command4");
        }
        QVERIFY(Drive::Get<QFrame>(s, "Picture1")->isVisible());
        QCOMPARE(PickerTree(s), kFullTree);
        QCOMPARE(Drive::Messages().size(), 1);
    }

    // The check tree that cannot be read when the screen opens keeps it closed, said
    // once; with the table back the screen opens with the whole tree. The check tree
    // built again for a chosen employee says a failed read in the screen's box, and the
    // employee whose check tree cannot be read is not chosen: the tree stays as it was.
    void treeReadFailureIsSaid_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("atLoad");
        QTest::newRow("by department, at load") << "frm授权部门设置" << true;
        QTest::newRow("by department, employee chosen") << "frm授权部门设置" << false;
    }
    void treeReadFailureIsSaid() {
        QFETCH(QString, screen);
        QFETCH(bool, atLoad);
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        const QString tree = screen == "frm授权部门设置" ? "TreeView2" : "TreeView1";
        if (atLoad) {
            db.Exec("ALTER TABLE 上级部门new RENAME TO 上级部门old");
            QVERIFY(!Screens::Show(screen));
            QVERIFY(!Screens::Get(screen));
            QCOMPARE(Drive::Messages().size(), 1);
            QVERIFY2(Drive::LastMessage().startsWith(kRefusedLine) && Drive::LastMessage().contains("上级部门new"),
                     qPrintable(Drive::LastMessage()));
            db.Exec("ALTER TABLE 上级部门old RENAME TO 上级部门new");
            QWidget* s = Drive::Open(screen);
            QVERIFY(s);
            QCOMPARE(Drive::Get<TreeView>(s, tree)->Count(), int(kFullTree.size()));
            QCOMPARE(Drive::Messages().size(), 1);
            return;
        }
        QWidget* s = Drive::Open(screen);
        QVERIFY(s);
        QCOMPARE(Drive::Messages(), QStringList());
        const QStringList before = Drive::TreeShape(s, tree);
        db.Exec("ALTER TABLE 上级部门new RENAME TO 上级部门old");
        Choose(s, "1002", "1002");
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY2(Drive::LastMessage().startsWith(kRefusedLine + "错误号: ") && Drive::LastMessage().contains("上级部门new"),
                 qPrintable(Drive::LastMessage()));
        QCOMPARE(DialogHooks::History().last().title, QString("系统提示"));
        QCOMPARE(Drive::TreeShape(s, tree), before);
        // The employee box names no one: no employee's grants are listed.
        QCOMPARE(Drive::Text(s, "Text1"), QString());
        QCOMPARE(Drive::Items(s, "List2"), QStringList());
        QCOMPARE(Drive::Items(s, "List3"), QStringList());
    }

    // Both authorisation screens show the operator, then a date and time that stay
    // current while the screen is open.
    void statusBarShowsOperatorAndLiveClock_data() {
        QTest::addColumn<QString>("screen");
        QTest::newRow("by department") << "frm授权部门设置";
        QTest::newRow("by management office") << "frm授权处理项目设置";
    }
    void statusBarShowsOperatorAndLiveClock() {
        QFETCH(QString, screen);
        ScreenFixture fx(kOperator);
        QWidget* s = Drive::Open(screen);
        QVERIFY(s);
        auto* bar = Drive::Get<PanelStatusBar>(s, "StatusBar1");
        QStringList operatorPanels;
        for (int i = 1; i <= 6; ++i) operatorPanels << bar->PanelText(i);
        QCOMPARE(operatorPanels, (QStringList{"操作员", "管理员", "部门", "总部", "岗位", "总经理"}));
        const QTime shown = QTime::fromString(bar->PanelText(8), "HH:mm:ss");
        QVERIFY(shown.isValid());
        QVERIFY(qAbs(shown.secsTo(QTime::currentTime())) <= 1 || qAbs(shown.secsTo(QTime::currentTime())) >= 86399);
        QVERIFY(QDate::fromString(bar->PanelText(7), "yyyy-MM-dd").isValid());
        QTRY_VERIFY_WITH_TIMEOUT(bar->PanelText(8) != shown.toString("HH:mm:ss"), 2500);
        QCOMPARE(bar->PanelText(7), QDate::currentDate().toString("yyyy-MM-dd"));
    }

    void choosingRebuildsCheckTreeWithoutOwnDepartments() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        QWidget* s = Drive::Open("frm授权部门设置");
        Choose(s, "1002", "1002");
        QCOMPARE(Drive::Text(s, "Text1"), QString("1002 李四"));
        QCOMPARE(Drive::Items(s, "List3"), QStringList{"0102 工程部"});
        // 0102 is gone; the groups below it stand at the top level.
        QCOMPARE(OpenedTree(s, "TreeView2"), (QStringList{"$01", "  $0101", "$02", "  $0201", "$010201", "$010202"}));
        QCOMPARE(PickerTree(s), kFullTree);  // the picker never changes

        // Another employee: the tree is rebuilt from the whole organisation again.
        Choose(s, "王五", "1003");
        QCOMPARE(Drive::Items(s, "List3"), QStringList{"0201 客服部"});
        QCOMPARE(OpenedTree(s, "TreeView2"), (QStringList{"$01", "  $0101", "  $0102", "    $010201", "    $010202", "$02"}));
    }

    // The granted list takes one line's size for all its lines: a long name above the
    // last line still reaches the list's horizontal scroll bar.
    void aLongGrantedNameReachesTheScrollBar() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        const QString longName = QString(60, QChar(0x90E8));  // 部…
        db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1002', '03', ?)", {longName});
        db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1002', '04', '短')");
        QWidget* s = Drive::Open("frm授权部门设置");
        Choose(s, "1002", "1002");
        auto* list = Drive::Get<QListWidget>(s, "List2");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), QString("04 短"));
        Drive::Settle();
        QVERIFY(list->horizontalScrollBar()->maximum() > 0);
        QVERIFY(list->visualItemRect(list->item(0)).width() >=
                QFontMetrics(list->font()).horizontalAdvance(list->item(0)->text()));
    }

    void grantLeavesAndRevokeRoundTrip() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1002', '03', '撤销部')");  // since ended
        QWidget* s = Drive::Open("frm授权部门设置");
        Choose(s, "1002", "1002");
        QCOMPARE(Drive::Items(s, "List2"), QStringList{"03 撤销部"});

        // Ticking a department ticks all below it; only departments without any are granted.
        Drive::TickNode(s, "TreeView2", "$01");
        QVERIFY(TreeView::Checked(Drive::Get<TreeView>(s, "TreeView2")->Node("$0101")));
        Drive::TickNode(s, "TreeView2", "$010202");
        Drive::Click(s, "Command1");
        QVERIFY(DialogHooks::Messages().isEmpty());
        QCOMPARE(Granted(db, "1002"), (QStringList{"03 撤销部", "0101 财务部", "010202 工程二组"}));
        QCOMPARE(db.Count("授权部门", "工号 = '1002' AND CzyDH = '8001' AND Updatedate IS NOT NULL"), 2);
        QCOMPARE(Drive::Items(s, "List2"), (QStringList{"03 撤销部", "0101 财务部", "010202 工程二组"}));
        QVERIFY(TreeView::Checked(Drive::Get<TreeView>(s, "TreeView2")->Node("$01")));  // the ticks stay

        // Select all, then grant: every leaf the tree offers, each once.
        Drive::Click(s, "Check1");
        Drive::Click(s, "Command1");
        QCOMPARE(Granted(db, "1002"),
                 (QStringList{"03 撤销部", "0101 财务部", "010202 工程二组", "0201 客服部", "010201 工程一组"}));

        // Revoke two, one of them a department that has ended.
        TickLines(s, "List2", {"03", "010202"});
        DialogHooks::QueueAnswer(vbYes);
        Drive::Click(s, "Command2");
        QCOMPARE(DialogHooks::Messages(), QStringList{"确认要移除勾选的已授权部门吗？"});
        QCOMPARE(DialogHooks::History().last().icon(), int(vbQuestion));
        QCOMPARE(Granted(db, "1002"), (QStringList{"0101 财务部", "0201 客服部", "010201 工程一组"}));
        QCOMPARE(Drive::Items(s, "List2"), (QStringList{"0101 财务部", "0201 客服部", "010201 工程一组"}));
    }

    void tickedParentWithoutTickedLeavesWritesNothing() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        QWidget* s = Drive::Open("frm授权部门设置");
        Choose(s, "1003", "1003");
        Drive::TickNode(s, "TreeView2", "$01");
        Drive::TickNode(s, "TreeView2", "$0101", false);
        Drive::TickNode(s, "TreeView2", "$0102", false);  // unticks its groups too
        QVERIFY(!TreeView::Checked(Drive::Get<TreeView>(s, "TreeView2")->Node("$010201")));
        Drive::Click(s, "Command1");
        QVERIFY(DialogHooks::Messages().isEmpty());
        QCOMPARE(db.Count("授权部门"), 0);
    }

    // A department ticked with every sub-department unticked grants nothing, also once
    // the tree is read again on coming back (its sub-departments then wait to be made
    // until it opens), and 全选 grants every department without sub-departments, those
    // under departments never opened included.
    void tickedParentReadAgainIsNoLeaf() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        QWidget* s = Drive::Open("frm授权部门设置");
        Choose(s, "1003", "1003");
        auto* tree = Drive::Get<TreeView>(s, "TreeView2");
        Drive::TickNode(s, "TreeView2", "$0102");
        Drive::TickNode(s, "TreeView2", "$010201", false);
        Drive::TickNode(s, "TreeView2", "$010202", false);
        tree->Node("$0102")->setExpanded(false);
        // Another window opened and closed: the tree is read again, the ticks kept.
        QVERIFY(QTest::qWaitForWindowActive(s->window()));
        QWidget* other = Drive::Open("frm授权处理项目设置");
        QVERIFY(other && QTest::qWaitForWindowActive(other->window()));
        other->window()->close();
        Drive::Settle();
        s->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s->window()));
        QVERIFY(TreeView::Checked(tree->MadeNode("$0102")));
        Drive::Click(s, "Command1");
        QVERIFY(DialogHooks::Messages().isEmpty());
        QCOMPARE(db.Count("授权部门"), 0);
        QVERIFY(!TreeView::Checked(tree->Node("$010201")) && !TreeView::Checked(tree->Node("$010202")));

        Choose(s, "1002", "1002");  // holds 0102: its groups stand at the top
        Drive::Click(s, "Check1");
        QCOMPARE(tree->TickedNodes().size(), qsizetype(tree->Count()));
        Drive::Click(s, "Command1");
        QCOMPARE(Granted(db, "1002"), (QStringList{"0101 财务部", "0201 客服部", "010201 工程一组", "010202 工程二组"}));
    }

    void employeeWithoutPositionIsRefused() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1007', '0101', '财务部')");
        QWidget* s = Drive::Open("frm授权部门设置");
        Choose(s, "1002", "1002");
        Drive::TickNode(s, "TreeView2", "$0101");
        Choose(s, "孙八", "1007");
        QCOMPARE(DialogHooks::Messages(), QStringList{"员工【1007 孙八】没有岗位，不能授权部门！"});
        QCOMPARE(DialogHooks::History().last().title, AppTitle());  // no title of its own
        QCOMPARE(DialogHooks::History().last().style, int(vbOKOnly));
        QCOMPARE(Drive::Items(s, "List2"), QStringList{"0101 财务部"});
        QCOMPARE(Drive::Get<QListWidget>(s, "List3")->count(), 0);
        QVERIFY(!Drive::Get<QPushButton>(s, "Command1")->isEnabled() && !Drive::Get<QPushButton>(s, "Command2")->isEnabled());
        // The check tree is 孙八's own: every department (孙八 holds none), nothing ticked.
        QCOMPARE(OpenedTree(s, "TreeView2"), kFullTree);
        QVERIFY(Drive::Get<TreeView>(s, "TreeView2")->TickedNodes().isEmpty());
    }

    void enterSearchesAndFailedSearchEmptiesLists() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        QWidget* s = Drive::Open("frm授权部门设置");
        Choose(s, "1002", "1002");
        db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1002', '0201', '客服部')");
        QVERIFY(Drive::Get<QListWidget>(s, "List3")->count() > 0);
        const QStringList treeBefore = Drive::TreeShape(s, "TreeView2");
        // Enter searches for the whole "number name" text, which matches nobody.
        Drive::Key(s, "Text1", Qt::Key_Return);
        QCOMPARE(DialogHooks::Messages(), QStringList{"无此员工姓名或工号!"});
        QVERIFY(Drive::Text(s, "Text1").isEmpty());
        QCOMPARE(Drive::Get<QListWidget>(s, "List2")->count(), 0);
        QCOMPARE(Drive::Get<QListWidget>(s, "List3")->count(), 0);
        QCOMPARE(Drive::TreeShape(s, "TreeView2"), treeBefore);
        // With nobody chosen, nothing can be granted.
        Drive::TickNode(s, "TreeView2", "$0101");
        Drive::Click(s, "Command1");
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
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        QWidget* s = Drive::Open("frm授权部门设置");
        Choose(s, "1002", "1002");
        Drive::Type(s, "Text1", typed);
        Drive::TickNode(s, "TreeView2", "$0101");
        Drive::Click(s, "Command1");
        QCOMPARE(DialogHooks::Messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(Drive::Text(s, "Text1"), message.isEmpty() ? QString() : typed);
        QCOMPARE(db.Count("授权部门"), 0);
    }

    void pickerChoiceLoadsOwnDepartments() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        QWidget* s = Drive::Open("frm授权部门设置");
        Drive::Click(s, "Command4");
        Drive::ClickNode(s, "TreeView1", "$0201");
        const int row = int(Drive::GridColumn(s, "MSFlexGrid1", 1).indexOf("1004")) + 1;
        QVERIFY(row > 0);
        Drive::DblClickCell(s, "MSFlexGrid1", row, 1);
        QCOMPARE(Drive::Text(s, "Text1"), QString("1004 李四"));
        QVERIFY(!Drive::Get<QFrame>(s, "Picture1")->isVisible());
        // Two positions in one department: the department shows twice and is left out once.
        QCOMPARE(Drive::Items(s, "List3"), (QStringList{"0201 客服部", "0201 客服部"}));
        QVERIFY(!Drive::Get<TreeView>(s, "TreeView2")->Exists("$0201"));
        QVERIFY(Drive::Get<QPushButton>(s, "Command1")->isEnabled());
    }

    void messagesWithNothingTicked() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        QWidget* s = Drive::Open("frm授权部门设置");
        Drive::Click(s, "Command1");
        Drive::Click(s, "Command2");
        Drive::Click(s, "Check2");
        QVERIFY(!Drive::Get<QCheckBox>(s, "Check2")->isChecked());
        QCOMPARE(DialogHooks::Messages(), (QStringList{"请勾选要授权的部门！", "请勾选要移除的部门！"}));
    }

    // Grants revoked whose list cannot be read again: the box says they were revoked, and
    // the list goes on without their lines.
    void revokedGrantsNotReadBack() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1002', '0101', '财务部')");
        db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1002', '0201', '客服部')");
        QWidget* s = Drive::Open("frm授权部门设置");
        Choose(s, "1002", "1002");
        TickLines(s, "List2", {"0101"});
        {
            const ReadsRefused refused("授权部门", "DELETE FROM 授权部门");
            DialogHooks::QueueAnswer(vbYes);
            Drive::Click(s, "Command2");
        }
        QCOMPARE(DialogHooks::Messages().size(), 2);
        QVERIFY2(SaysSavedButNotReadBack(Drive::LastMessage(), "授权已移除。", "错误号: 23 错误描述: ", "授权部门"),
                 qPrintable(Drive::LastMessage()));
        QCOMPARE(Granted(db, "1002"), QStringList{"0201 客服部"});
        QCOMPARE(Drive::Items(s, "List2"), QStringList{"0201 客服部"});
        QCOMPARE(Drive::Text(s, "Text1"), QString("1002 李四"));
    }

    void failingWriteGrantsNothing() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        LoadAuthFixture(db);
        db.Exec("CREATE TRIGGER refuse BEFORE INSERT ON 授权部门 WHEN NEW.部门代号 = '010202' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QWidget* s = Drive::Open("frm授权部门设置");
        Choose(s, "王五", "1003");
        Drive::Click(s, "Check1");
        Drive::Click(s, "Command1");
        QCOMPARE(DialogHooks::Messages().size(), 1);
        QVERIFY(DialogHooks::Messages().first().startsWith(kRefusedLine + "错误号: "));
        QCOMPARE(db.Count("授权部门"), 0);
        QCOMPARE(Drive::Get<QListWidget>(s, "List2")->count(), 0);
    }
};

QTEST_MAIN(TestAuthDept)
#include "tst_authdept.moc"
