// The group-policy screen, driven through its controls.
#include "ShellFixture.h"
#include "Driver.h"
#include "DatabaseHeld.h"
#include "ReadsRefused.h"

#include "common/Errors.h"
#include "common/MsgBox.h"
#include "common/Screens.h"
#include "common/StatusBar.h"
#include "common/TreeView.h"
#include "common/Session.h"
#include "shell/frmRole.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const QString kApp = QStringLiteral("TarnwickConsole");

// Departments: 01 over 0101 and 0102. Positions: P1 under 01 held by E1, P2 under 0101 held by E2,
// and P3 under 0101 with no holder. Group 01 has Memo and FileLevel 2; group 02 has NULLs in both.
// Bindings are 01–P1 and 02–P2. The module rows make up two programs, and the label 收费项目设置 appears
// in both. Group 01 holds three grants in the first program, with 会计科目设置 at Popedom 0; group 02
// holds one Billing grant.
void Fill(const TestDb& db) {
    db.Script(R"(
INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('A', '职能');
INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('C', '管理');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号) VALUES ('01', '总部', 'A', 1);
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号) VALUES ('0101', '财务部', 'A', 2);
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号) VALUES ('0102', '行政部', 'A', 3);
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0101', '01', '2020-01-01');
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0102', '01', '2020-01-01');
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('P1', '经理', '01', 'C', 'E1');
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('P2', '会计', '0101', 'C', 'E2');
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('P3', '出纳', '0101', 'C', NULL);
INSERT INTO 员工档案 (工号, 姓名, 帐号密码, 岗位编号) VALUES ('E1', '王伟', 'pw1', 'P1');
INSERT INTO 员工档案 (工号, 姓名, 帐号密码, 岗位编号) VALUES ('E2', '李娜', 'pw2', 'P2');
INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 入岗日期) VALUES ('E1', 'P1', 1, '2020-01-01');
INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 入岗日期) VALUES ('E2', 'P2', 1, '2020-01-01');
INSERT INTO [Group] (GroupID, GroupName, Memo, FileLevel) VALUES ('01', '管理组', '全部', 2);
INSERT INTO [Group] (GroupID, GroupName, Memo, FileLevel) VALUES ('02', '财务组', NULL, NULL);
INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES ('01', 'P1', 1);
INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES ('02', 'P2', 1);
INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES ('TarnwickConsole', 'TarnwickConsole', NULL, 'TarnwickConsole');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES ('基础信息设置', '基础信息设置', 'TarnwickConsole', 'TarnwickConsole');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES ('收费项目设置', '收费项目设置', '基础信息设置', 'TarnwickConsole');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES ('会计科目设置', '会计科目设置', '基础信息设置', 'TarnwickConsole');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES ('系统权限设置', '系统权限设置', 'TarnwickConsole', 'TarnwickConsole');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES ('组策略', '组策略', '系统权限设置', 'TarnwickConsole');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES ('Billing', 'Billing', NULL, 'Billing');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES ('收费项目设置', '收费项目设置', 'Billing', 'Billing');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom) VALUES ('01', '基础信息设置', 'TarnwickConsole', 1);
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom) VALUES ('01', '收费项目设置', 'TarnwickConsole', 1);
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom) VALUES ('01', '会计科目设置', 'TarnwickConsole', 0);
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom) VALUES ('02', '收费项目设置', 'Billing', 1);
)");
}

// The demo-like database with the screen open on it.
struct Screen {
    // Declared before f. ~Screen closes the windows first, and members are destroyed after the
    // destructor body, so the database outlives the window.
    TestDb db;
    frmRole* f = nullptr;
    // The fill runs before the window opens, so the window reads it. Tests pass a lambda to add or
    // change rows.
    explicit Screen(void (*fill)(const TestDb&) = Fill) {
        fill(db);
        // Cleared before opening, so any box the opening raises is still recorded for the test to
        // check.
        DialogHooks::Clear();
        f = Drive::Open<frmRole>("frmRole");
    }
    ~Screen() { Drive::CloseAll(); }
    QListWidget* list1() const { return Drive::Get<QListWidget>(f, "List1"); }
    QListWidget* list3() const { return Drive::Get<QListWidget>(f, "List3"); }
    TreeView* tree1() const { return Drive::Get<TreeView>(f, "TreeView1"); }
    TreeView* tree2() const { return Drive::Get<TreeView>(f, "TreeView2"); }
    // Text of a line edit or a plain-text edit. Any other control, or none found, yields an empty
    // string.
    QString text(const char* name) const {
        QWidget* w = FindControl(f, name);
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
        return {};
    }
    // Matches "id " with its blank, so "01" never picks a line such as "010 …". If no line
    // matches, QFAIL fails the test and returns.
    void select(const QString& groupId) {
        for (int i = 0; i < list1()->count(); ++i)
            if (list1()->item(i)->text().startsWith(groupId + ' ')) {
                Drive::ClickItem(f, "List1", i);
                return;
            }
        QFAIL("no such group line");
    }
    // The module-tree node whose label and program path match, e.g. "TarnwickConsole/基础信息设置/收费项目设置".
    QTreeWidgetItem* node(const QString& path) const {
        // Walks the path one label at a time: first among the top-level items, then among the
        // current node's children, taking the first label match. It returns null as soon as one
        // step has no match. "Billing/收费项目设置" therefore finds the item under Billing, never the
        // one under 基础信息设置.
        const QStringList parts = path.split('/');
        QTreeWidgetItem* cur = nullptr;
        for (const QString& p : parts) {
            QTreeWidgetItem* next = nullptr;
            const int n = cur ? cur->childCount() : tree1()->topLevelItemCount();
            for (int i = 0; i < n && !next; ++i) {
                QTreeWidgetItem* c = cur ? cur->child(i) : tree1()->topLevelItem(i);
                if (c->text(0) == p) next = c;
            }
            if (!next) return nullptr;
            cur = next;
        }
        return cur;
    }
    // Every checked node as its full label path, found by walking parents. The list is sorted so
    // comparisons ignore tree order.
    QStringList ticked() const {
        QStringList out;
        QTreeWidgetItemIterator it(tree1());
        for (; *it; ++it)
            if (TreeView::Checked(*it)) {
                QString path = (*it)->text(0);
                for (auto* p = (*it)->parent(); p; p = p->parent()) path = p->text(0) + '/' + path;
                out << path;
            }
        out.sort();
        return out;
    }
    // The first blank-separated field of each line, the position code; "P4 保洁 组长 …" gives "P4".
    QStringList list3Codes() const {
        QStringList out;
        for (int i = 0; i < list3()->count(); ++i) out << list3()->item(i)->text().section(' ', 0, 0);
        return out;
    }
    // Goes through the driver by node key, as a user's checkbox change does; that change is what
    // the screen saves or reverts.
    void tick(QTreeWidgetItem* n, bool on) { Drive::TickNode(f, "TreeView1", TreeView::Key(n), on); }
    // Renames a node as the user does: F2 on the selected node, the new text typed into
    // the label editor, Enter.
    void editLabel(QTreeWidgetItem* n, const QString& text) {
        tree1()->SelectNode(n);
        tree1()->setFocus();
        Drive::Key(f, "TreeView1", Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // Fails unless F2 put focus in a line edit inside the tree.
        if (!editor || !tree1()->isAncestorOf(editor)) {
            QTest::qFail("no label editor", __FILE__, __LINE__);
            return;
        }
        // Named so Drive::Type can find the editor by object name.
        editor->setObjectName("labelEditor");
        Drive::Type(tree1(), "labelEditor", text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the editor commits on its next turn
    }
    // With a null node the selection is left as it is, and the click adds a top-level module in
    // the tests below.
    void rightClick(QTreeWidgetItem* n) {
        if (n) tree1()->SelectNode(n);
        QTest::mouseRelease(tree1()->viewport(), Qt::RightButton, {}, QPoint(2, 2));
    }
};

using Drive::LastMessage;
}

class TestRole : public QObject {
    Q_OBJECT
private slots:
    // Globals for the whole class. A new group's CzyDH is stored as 8001, and the status bar shows
    // the department name.
    void initTestCase() {
        ShellFixture::InitShellTests();
        CurrentUserNo = "8001";
        CurrentDeptName = "信息中心";
        CurrentPostName = "系统管理员";
    }
    // Keeps queued answers from leaking between tests.
    void init() { DialogHooks::Clear(); }

    void loadFillsListsAndTrees() {
        Screen s;
        QVERIFY(s.f);
        QCOMPARE(s.f->windowTitle(), QString("组策略设置"));
        QCOMPARE(s.list1()->count(), 2);
        QCOMPARE(s.list1()->item(0)->text(), QString("01 管理组"));
        // At open no group is selected, its fields are empty, and Text1 is disabled outside add
        // mode.
        QVERIFY(s.list1()->selectedItems().isEmpty());
        QVERIFY(s.f->SelectedGroupId().isEmpty());
        QVERIFY(s.text("Text1").isEmpty() && s.text("Text2").isEmpty());
        QVERIFY(!FindControl(s.f, "Text1")->isEnabled());
        QCOMPARE(s.list3()->count(), 0);
        // Module tree: menu items under their module and parent, in their own program.
        QVERIFY(s.node("TarnwickConsole/基础信息设置/收费项目设置"));
        QVERIFY(s.node("TarnwickConsole/系统权限设置/组策略"));
        QVERIFY(s.node("Billing/收费项目设置"));
        // Checks the background colour of the Billing module's row.
        QCOMPARE(s.node("Billing")->background(0).color(), QColor(253, 216, 128));
        // Modules by label, the menu items of each node by name.
        QStringList shape;
        for (QTreeWidgetItemIterator it(s.tree1()); *it; ++it) {
            int depth = 0;
            for (auto* p = (*it)->parent(); p; p = p->parent()) ++depth;
            shape << QString(depth * 2, ' ') + (*it)->text(0);
        }
        QCOMPARE(shape, (QStringList{"Billing", "  收费项目设置", "TarnwickConsole", "  基础信息设置", "    会计科目设置",
                                     "    收费项目设置", "  系统权限设置", "    组策略"}));
        QVERIFY(s.ticked().isEmpty());
        // Department tree: departments only, first node selected.
        QVERIFY(s.tree2()->Node("$0101"));
        QVERIFY(!s.tree2()->Node("GP2"));
        QCOMPARE(s.tree2()->SelectedItem(), s.tree2()->Node("$01"));
        // Panel 2 shows CurrentDeptName after a leading blank.
        QCOMPARE(Drive::Get<PanelStatusBar>(s.f, "StatusBar2")->PanelText(2), QString(" 信息中心"));
        QVERIFY(DialogHooks::Messages().isEmpty());
    }

    // Opened while another program holds the database: the window stays closed and one box
    // says why; with the database free it opens on its groups, menus and departments.
    void opensOnlyOnWhatItRead() {
        TestDb db;
        Fill(db);
        Drive::ClearMessages();
        {
            // Held only inside this block, so the second Show below finds the database free.
            DatabaseHeld held(db);
            // Show returns null and the window is not kept among the screens.
            QVERIFY(!Screens::Show("frmRole"));
            QVERIFY(!Screens::Get("frmRole"));
            QCOMPARE(Drive::Messages().size(), 1);
            QVERIFY2(Drive::LastMessage().startsWith("数据库正被其他用户或程序使用"), qPrintable(Drive::LastMessage()));
        }
        Drive::ClearMessages();
        QWidget* f = Screens::Show("frmRole");
        QVERIFY(f && f->isVisible());
        QCOMPARE(Drive::Get<QListWidget>(f, "List1")->count(), 2);
        QVERIFY(Drive::Get<TreeView>(f, "TreeView1")->Count() > 0);
        QVERIFY(Drive::Get<TreeView>(f, "TreeView2")->Node("$01"));
        QVERIFY(Drive::Messages().isEmpty());
        Drive::CloseAll();
    }

    // Every group line is as tall as its text: a name stored with a line break by another
    // program shows both its lines, and the one-line names one line each.
    void groupLinesAsTallAsTheirText() {
        int one = 0;
        {
            // Its own scope closes this window before the second screen opens.
            Screen plain;
            one = plain.list1()->visualItemRect(plain.list1()->item(0)).height();
            QVERIFY(one > 0);
            QCOMPARE(plain.list1()->visualItemRect(plain.list1()->item(1)).height(), one);
        }
        Screen broken([](const TestDb& db) {
            Fill(db);
            // Builds a name with CR LF between two parts, as another program might store it.
            db.Exec("UPDATE [Group] SET GroupName = '财务组' || char(13) || char(10) || '(兼)' WHERE GroupID = '02'");
        });
        QListWidget* l = broken.list1();
        QCOMPARE(l->item(1)->text(), QString("02 财务组\r\n(兼)"));
        // The one-line first group keeps the one-line height.
        QCOMPARE(l->visualItemRect(l->item(0)).height(), one);
        QVERIFY2(l->visualItemRect(l->item(1)).height() > one, "the second line of the name is cut");
    }

    // The department tree opens with its top level; a department's departments are made
    // when it is first opened or clicked, and its positions come after them.
    void departmentsMadeWhenOpened() {
        Screen s;
        TreeView* t = s.tree2();
        // Only the top department is made at open.
        QCOMPARE(Drive::NodeKeys(s.f, "TreeView2"), QStringList{"$01"});
        QCOMPARE(t->Count(), 3);
        QCOMPARE(t->topLevelItem(0)->childCount(), 0);
        Drive::ClickNode(s.f, "TreeView2", "$01");
        // After the click, departments 0101 and 0102 come first, then position GP1 of department
        // 01.
        QCOMPARE(Drive::NodeKeys(s.f, "TreeView2", "$01"), (QStringList{"$0101", "$0102", "GP1"}));
        Drive::ClickNode(s.f, "TreeView2", "$0101");
        // Each position reads "name holder". 出纳 has no holder, so its text ends in the blank.
        QCOMPARE(Drive::NodeTexts(s.f, "TreeView2", "$0101"), (QStringList{"会计 李娜", "出纳 "}));
    }

    void selectingGroupShowsItsGrantsAndPositions() {
        Screen s;
        s.select("01");
        QCOMPARE(s.text("Text1"), QString("01"));
        QCOMPARE(s.text("Text2"), QString("管理组"));
        QCOMPARE(s.text("Text3"), QString("全部"));
        // FileLevel 2 shown as text; group 02's NULL level shows as "0" below.
        QCOMPARE(s.text("Text4"), QString("2"));
        // 会计科目设置 is granted with Popedom 0, so it is not ticked.
        QCOMPARE(s.ticked(), (QStringList{"TarnwickConsole/基础信息设置", "TarnwickConsole/基础信息设置/收费项目设置"}));
        QCOMPARE(s.list3Codes(), QStringList{"P1"});
        // The holder's name follows "·".
        QVERIFY(s.list3()->item(0)->text().endsWith("·王伟"));
        // The other group: a grant in another program ticks that program's node only.
        s.select("02");
        QCOMPARE(s.text("Text3"), QString());
        QCOMPARE(s.text("Text4"), QString("0"));
        // Group 02's grant carries Memo Billing, so only the item under Billing is ticked, not the
        // one under 基础信息设置.
        QCOMPARE(s.ticked(), QStringList{"Billing/收费项目设置"});
        QCOMPARE(s.list3Codes(), QStringList{"P2"});
    }

    void addGroup() {
        Screen s;
        s.select("01");
        Drive::Click(s.f, "Command1");
        // Command1 toggles between 新增 and 取消.
        QCOMPARE(Drive::Get<QPushButton>(s.f, "Command1")->text(), QString("取消"));
        QVERIFY(FindControl(s.f, "Text1")->isEnabled());
        QVERIFY(s.text("Text2").isEmpty());
        QVERIFY(s.ticked().isEmpty());
        // The blanks are trimmed, so the row stores 07.
        Drive::Type(s.f, "Text1", " 07 ");
        Drive::Type(s.f, "Text2", "审计组");
        // A level that is not a number is stored as 1, as the count below checks.
        Drive::Type(s.f, "Text4", "abc");
        Drive::Click(s.f, "Command2");
        // CzyDH comes from CurrentUserNo set in initTestCase.
        QCOMPARE(s.db.Count("[Group]", "GroupID = '07' AND GroupName = '审计组' AND FileLevel = 1 AND CzyDH = '8001'"), 1);
        QCOMPARE(s.list1()->count(), 3);
        QCOMPARE(s.list1()->item(2)->text(), QString("07 审计组"));
        QVERIFY(!s.list1()->item(2)->isSelected());
        QCOMPARE(Drive::Get<QPushButton>(s.f, "Command1")->text(), QString("新增"));
        QVERIFY(!FindControl(s.f, "Text1")->isEnabled());
        // After storing, the screen leaves add mode and shows group 01 again.
        QCOMPARE(s.text("Text1"), QString("01"));   // the selected group is shown again
        QVERIFY(DialogHooks::Messages().isEmpty());
        // The new line acts on its own group.
        s.select("07");
        QCOMPARE(s.text("Text2"), QString("审计组"));
        QVERIFY(s.ticked().isEmpty());
    }

    // Picking a group line while a new group is typed moves the selection only: add
    // mode and the typed fields stay; the picked group is shown when the add is cancelled.
    void pickingGroupWhileAddingKeepsTheAdd() {
        Screen s;
        s.select("01");
        Drive::Click(s.f, "Command1");
        Drive::Type(s.f, "Text1", "08");
        Drive::Type(s.f, "Text2", "稽核组");
        Drive::Type(s.f, "Text4", "3");
        // The pick moves only the list selection; the typed group stays in the fields.
        s.select("02");
        QVERIFY(s.f->InAddMode());
        QCOMPARE(Drive::Get<QPushButton>(s.f, "Command1")->text(), QString("取消"));
        QVERIFY(FindControl(s.f, "Text1")->isEnabled());
        QCOMPARE(s.text("Text1"), QString("08"));
        QCOMPARE(s.text("Text2"), QString("稽核组"));
        QCOMPARE(s.text("Text4"), QString("3"));
        QVERIFY(s.ticked().isEmpty());
        // Cancelling shows the group picked during the add, with its ticks and positions.
        Drive::Click(s.f, "Command1");
        QCOMPARE(s.text("Text1"), QString("02"));
        QCOMPARE(s.ticked(), QStringList{"Billing/收费项目设置"});
        QCOMPARE(s.list3Codes(), QStringList{"P2"});
        // Stored from add mode after a pick, the typed group is the one inserted.
        Drive::Click(s.f, "Command1");
        Drive::Type(s.f, "Text1", "08");
        Drive::Type(s.f, "Text2", "稽核组");
        Drive::Type(s.f, "Text4", "3");
        // The pick during the add must not turn the store into an update of group 01.
        s.select("01");
        Drive::Click(s.f, "Command2");
        QCOMPARE(s.db.Count("[Group]", "GroupID = '08' AND GroupName = '稽核组' AND FileLevel = 3"), 1);
        QCOMPARE(s.db.Count("[Group]", "GroupID = '01' AND GroupName = '管理组'"), 1);
        QVERIFY(!s.f->InAddMode());
        QCOMPARE(s.text("Text1"), QString("01"));
    }

    // A grant ticks the first node with its name that is top-level or hangs under a
    // node of the grant's program.
    void grantsTickTheFirstMatchingNode_data() {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QStringList>("ticked");
        QTest::newRow("menu item of the grant's program") << "" << QStringList{"Billing/收费项目设置"};
        // 组策略 hangs under 系统权限设置, which belongs to the other program, so a grant made under
        // Billing ticks nothing more.
        QTest::newRow("parent in another program")
            << "INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom) VALUES ('02', '组策略', 'Billing', 1);"
            << QStringList{"Billing/收费项目设置"};
        // Billing is top-level, so it is ticked although the grant carries the other program in
        // Memo.
        QTest::newRow("module named by another program's grant")
            << "INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom) VALUES ('02', 'Billing', 'TarnwickConsole', 1);"
            << QStringList{"Billing", "Billing/收费项目设置"};
        // The superior 无此项 has no row, so 孤立项 shows at the top level and is ticked whatever its
        // Memo.
        QTest::newRow("menu item left at the top level")
            << "INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES ('孤立项', '孤立项', '无此项', 'Billing');\n"
               "INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom) VALUES ('02', '孤立项', 'Other', 1);"
            << QStringList{"Billing/收费项目设置", "孤立项"};
        // A top-level module labelled 收费项目设置 is matched first, so the item under Billing is no
        // longer ticked.
        QTest::newRow("a module comes first")
            << "INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES ('收费项目设置', '收费项目设置', NULL, '收费项目设置');"
            << QStringList{"收费项目设置"};
        // A NULL Popedom counts as not granted.
        QTest::newRow("null grant unticks")
            << "UPDATE GroupPrivilege SET Popedom = NULL WHERE GroupID = '02';" << QStringList{};
    }
    void grantsTickTheFirstMatchingNode() {
        QFETCH(QString, rows);
        QFETCH(QStringList, ticked);
        Screen s([](const TestDb& db) { Fill(db); });
        if (!rows.isEmpty()) {
            // The extra rows come after the window read the tree, so the window is closed and
            // opened again to read them.
            s.db.Script(rows);
            Drive::CloseAll();
            s.f = Drive::Open<frmRole>("frmRole");
        }
        s.select("02");
        QCOMPARE(s.ticked(), ticked);
    }

    void storeRefusesBadInput_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("blank number") << "   " << "甲" << "1" << "编号不能为空!" << "Text1";
        // One character over the limit of ten.
        QTest::newRow("eleven characters") << "12345678901" << "甲" << "1" << "类别编号不能超过10个字符" << "Text1";
        QTest::newRow("blank name") << "09" << " " << "1" << "名称不能为空!" << "Text2";
        QTest::newRow("no level") << "09" << "甲" << "" << "文件级别不能为空!" << "Text4";
        // Number 02 already exists; the next row reuses the name of group 02.
        QTest::newRow("number taken") << "02" << "甲" << "1" << "编号已存在,不能重复！" << "Text1";
        QTest::newRow("name taken") << "09" << "财务组" << "1" << "名称已存在,不能重复！" << "Text2";
    }
    void storeRefusesBadInput() {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, level);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Screen s;
        // The window is shown and active so focus can land on the offending field.
        s.f->show();
        QApplication::setActiveWindow(s.f);
        Drive::Click(s.f, "Command1");
        Drive::Type(s.f, "Text1", number);
        Drive::Type(s.f, "Text2", name);
        Drive::Type(s.f, "Text4", level);
        // Only the box raised by the store is counted.
        DialogHooks::Clear();
        Drive::Click(s.f, "Command2");
        QCOMPARE(DialogHooks::Messages(), QStringList{message});
        QCOMPARE(DialogHooks::History().first().title, QString("提示"));
        QCOMPARE(DialogHooks::History().first().icon(), int(vbInformation));
        // Nothing was inserted: still the two groups of Fill.
        QCOMPARE(s.db.Count("[Group]"), 2);
        QVERIFY(s.f->InAddMode());
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    }

    void renameShowsNewNameAndMissingRowFails() {
        Screen s;
        s.select("02");
        Drive::Type(s.f, "Text2", "财务结算组");
        // With a group selected and not in add mode, Command2 updates that group.
        Drive::Click(s.f, "Command2");
        QCOMPARE(LastMessage(), QString("修改成功"));
        QCOMPARE(s.list1()->item(1)->text(), QString("02 财务结算组"));
        QCOMPARE(s.db.Count("[Group]", "GroupID = '02' AND GroupName = '财务结算组'"), 1);
        // Another console deletes the row.
        s.db.Exec("DELETE FROM [Group] WHERE GroupID = '02'");
        DialogHooks::Clear();
        Drive::Type(s.f, "Text2", "又一名");
        Drive::Click(s.f, "Command2");
        QCOMPARE(DialogHooks::Messages(), QStringList{"修改失败，该组策略已不存在"});
        QCOMPARE(s.db.Count("[Group]"), 1);
        // The group list is read again; what was typed stays.
        QCOMPARE(Drive::Items(s.f, "List1"), QStringList{"01 管理组"});
        QCOMPARE(s.text("Text2"), QString("又一名"));
    }

    void storeWithoutSelectionWritesNothing() {
        Screen s;
        Drive::Type(s.f, "Text2", "甲");
        Drive::Type(s.f, "Text4", "1");
        // Without a selected group or add mode there is nothing to write; one box says so.
        Drive::Click(s.f, "Command2");
        QCOMPARE(DialogHooks::Messages().size(), 1);
        QCOMPARE(s.db.Count("[Group]", "GroupName = '甲'"), 0);
    }

    void deleteGroup() {
        Screen s;
        // With no group selected, one box and no delete.
        Drive::Click(s.f, "Command3");   // nothing selected
        QCOMPARE(DialogHooks::Messages().size(), 1);
        QCOMPARE(s.db.Count("[Group]"), 2);
        s.select("01");
        Drive::Click(s.f, "Command1");
        DialogHooks::Clear();
        Drive::Click(s.f, "Command3");
        QCOMPARE(DialogHooks::Messages(), QStringList{"现在正处于新增模式不能删除"});
        Drive::Click(s.f, "Command1");
        DialogHooks::Clear();
        // The confirmation answered no leaves both groups.
        DialogHooks::QueueAnswer(vbNo);
        Drive::Click(s.f, "Command3");
        QCOMPARE(DialogHooks::Messages(), QStringList{"是否需要删除组策略：管理组"});
        QCOMPARE(s.db.Count("[Group]"), 2);
        DialogHooks::QueueAnswer(vbYes);
        Drive::Click(s.f, "Command3");
        // Yes removes the group together with its grants and its position bindings.
        QCOMPARE(s.db.Count("[Group]", "GroupID = '01'"), 0);
        QCOMPARE(s.db.Count("GroupPrivilege", "GroupID = '01'"), 0);
        QCOMPARE(s.db.Count("岗位权限设置", "组代号 = '01'"), 0);
        QCOMPARE(s.list1()->count(), 1);
        QVERIFY(s.f->SelectedGroupId().isEmpty());
        QVERIFY(s.text("Text1").isEmpty() && s.text("Text2").isEmpty());
        QVERIFY(s.ticked().isEmpty());
        // Nothing left selected: saving positions or ticking writes nothing.
        Drive::Click(s.f, "Command7");
        s.tick(s.node("TarnwickConsole/系统权限设置"), true);
        QVERIFY(!TreeView::Checked(s.node("TarnwickConsole/系统权限设置")));
        // The single remaining row of each table is group 02's.
        QCOMPARE(s.db.Count("岗位权限设置"), 1);
        QCOMPARE(s.db.Count("GroupPrivilege"), 1);
        // The remaining line still acts on its own group.
        s.select("02");
        QCOMPARE(s.list3Codes(), QStringList{"P2"});
    }

    void failingDeleteKeepsScreenAndData() {
        Screen s;
        // The trigger makes any delete from GroupPrivilege abort.
        s.db.Exec("CREATE TRIGGER lock_gp BEFORE DELETE ON GroupPrivilege BEGIN SELECT RAISE(ABORT, 'locked'); END");
        s.select("01");
        DialogHooks::QueueAnswer(vbYes);
        Drive::Click(s.f, "Command3");
        // The error box opens with kRefusedLine and the error number.
        QVERIFY(LastMessage().startsWith(kRefusedLine + "错误号："));
        QCOMPARE(s.db.Count("[Group]"), 2);
        // Neither the group nor its bindings went, and the group stays selected.
        QCOMPARE(s.db.Count("岗位权限设置"), 2);
        QCOMPARE(s.list1()->count(), 2);
        QCOMPARE(s.f->SelectedGroupId(), QString("01"));
    }

    void tickSavesOneRowPerNode() {
        Screen s;
        s.select("02");
        QTreeWidgetItem* menu = s.node("TarnwickConsole/系统权限设置");
        // The tick writes one row keyed by group, label and program, with Popedom 1.
        s.tick(menu, true);
        const QString where = "GroupID = '02' AND FormName = '系统权限设置' AND Memo = 'TarnwickConsole'";
        QCOMPARE(s.db.Count("GroupPrivilege", where + " AND Popedom = 1"), 1);
        // Ticking a node does not tick its children.
        QVERIFY(!TreeView::Checked(s.node("TarnwickConsole/系统权限设置/组策略")));   // no spreading
        s.tick(menu, false);
        s.tick(menu, true);
        s.tick(menu, false);
        // Toggling three more times updates the same row, ending at Popedom 0, and adds no rows.
        // Group 02 has its Billing grant plus this one.
        QCOMPARE(s.db.Count("GroupPrivilege", where), 1);
        QCOMPARE(s.db.Count("GroupPrivilege", where + " AND Popedom = 0"), 1);
        QCOMPARE(s.db.Count("GroupPrivilege", "GroupID = '02'"), 2);
        QVERIFY(DialogHooks::Messages().isEmpty());
        // Reselecting shows what was stored.
        s.select("01");
        s.select("02");
        // The Popedom 0 row shows as unticked when read back.
        QCOMPARE(s.ticked(), QStringList{"Billing/收费项目设置"});
    }

    void tickIsRevertedWhenNotWritten() {
        Screen s;
        QTreeWidgetItem* menu = s.node("TarnwickConsole/系统权限设置");
        // Each of the three cases writes nothing, so the tick is put back.
        s.tick(menu, true);                         // no group selected
        QVERIFY(!TreeView::Checked(menu));
        s.select("01");
        Drive::Click(s.f, "Command1");               // add mode keeps group 01 selected
        s.tick(menu, true);
        QVERIFY(!TreeView::Checked(menu));
        Drive::Click(s.f, "Command1");
        // The trigger makes the insert fail: the tick is reverted and one box says why.
        s.db.Exec("CREATE TRIGGER no_gp BEFORE INSERT ON GroupPrivilege BEGIN SELECT RAISE(ABORT, 'refused'); END");
        DialogHooks::Clear();
        s.tick(menu, true);                         // the save fails
        QVERIFY(!TreeView::Checked(menu));
        QCOMPARE(DialogHooks::Messages().size(), 1);
        QCOMPARE(s.db.Count("GroupPrivilege", "FormName = '系统权限设置'"), 0);
    }

    void boundPositionsAddRemoveSaveLocate() {
        Screen s;
        s.select("02");
        TreeView* t = s.tree2();
        // The click makes the children of 0101 (positions P2 and P3).
        emit t->itemClicked(t->Node("$0101"), 0);
        QVERIFY(t->Node("GP2") && t->Node("GP3"));
        // After its children are made, the department's tag reads "OK".
        QCOMPARE(TreeView::Tag(t->Node("$0101")), QString("OK"));
        t->SelectNode(t->Node("$0101"));
        // Command5 adds only positions, and it does not add P2 again since it is already listed.
        Drive::Click(s.f, "Command5");               // a department adds nothing
        QCOMPARE(s.list3()->count(), 1);
        t->SelectNode(t->Node("GP2"));
        Drive::Click(s.f, "Command5");               // already listed
        QCOMPARE(s.list3()->count(), 1);
        t->SelectNode(t->Node("GP3"));
        // A double click adds the position, the same as Command5.
        emit t->itemDoubleClicked(t->Node("GP3"), 0);
        QCOMPARE(s.list3Codes(), (QStringList{"P2", "P3"}));
        // P3 has no holder, so its line has no "·" part.
        QVERIFY(!s.list3()->item(1)->text().contains("·"));
        QVERIFY(s.list3()->item(1)->text().contains("0101 财务部"));
        emit t->itemClicked(t->Node("$01"), 0);
        t->SelectNode(t->Node("GP1"));
        Drive::Click(s.f, "Command5");
        QVERIFY(s.list3()->item(2)->text().endsWith("·王伟"));
        // Locate by holder, then remove that line.
        Drive::Type(s.f, "Text5", " 王伟 ");
        QTest::keyClick(FindControl(s.f, "Text5"), Qt::Key_Return);
        QCOMPARE(s.list3()->currentRow(), 2);
        Drive::Click(s.f, "Command6");
        QCOMPARE(s.list3Codes(), (QStringList{"P2", "P3"}));
        // List changes stay on screen until Command7 saves them.
        QCOMPARE(s.db.Count("岗位权限设置", "组代号 = '02'"), 1);   // nothing written yet
        Drive::Click(s.f, "Command7");
        // The save writes group 02's list as shown: P2 and P3. Group 01's binding is untouched.
        QCOMPARE(s.db.Count("岗位权限设置", "组代号 = '02' AND 授权 = 1"), 2);
        QCOMPARE(s.db.Count("岗位权限设置", "组代号 = '02' AND 岗位代号 = 'P3'"), 1);
        QCOMPARE(s.db.Count("岗位权限设置", "组代号 = '01'"), 1);
    }

    // A position whose name holds a blank keeps its whole name and its holder, added
    // from the tree as when read back from the bindings.
    void positionNameWithBlankIsListedWhole() {
        Screen s([](const TestDb& db) {
            Fill(db);
            db.Script(R"(
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('P4', '保洁 组长', '0102', 'C', 'E4');
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('P5', '保洁 员', '0102', 'C', NULL);
INSERT INTO 员工档案 (工号, 姓名, 帐号密码, 岗位编号) VALUES ('E4', '赵六', 'pw4', 'P4');
)");
        });
        s.select("02");
        // The parent is expanded so department 0102 is shown before it is clicked.
        s.tree2()->Node("$0102")->parent()->setExpanded(true);
        Drive::ClickNode(s.f, "TreeView2", "$0102");
        Drive::DblClickNode(s.f, "TreeView2", "GP4");
        Drive::DblClickNode(s.f, "TreeView2", "GP5");
        QCOMPARE(s.list3Codes(), (QStringList{"P2", "P4", "P5"}));
        const QString added4 = s.list3()->item(1)->text();
        const QString added5 = s.list3()->item(2)->text();
        // The gaps of 14 and 16 blanks both bring the names to 23 columns if each CJK character
        // counts as two columns and the blank as one (9 + 14 and 7 + 16).
        QCOMPARE(added4, "P4 保洁 组长" + QString(14, ' ') + "0102 行政部" + QString(34, ' ') + "·赵六");
        QCOMPARE(added5, "P5 保洁 员" + QString(16, ' ') + "0102 行政部" + QString(34, ' '));
        Drive::Type(s.f, "Text5", "赵六");
        // Command8 locates by holder like Enter in Text5: 赵六 holds P4, the second line.
        Drive::Click(s.f, "Command8");
        QCOMPARE(s.list3()->currentRow(), 1);
        // Saved and read back, the lines are the same.
        Drive::Click(s.f, "Command7");
        // Selecting away and back reads the list again from the saved bindings.
        s.select("01");
        s.select("02");
        QVERIFY(Drive::Items(s.f, "List3").contains(added4));
        QVERIFY(Drive::Items(s.f, "List3").contains(added5));
    }

    void savingPositionsNeedsAGroupOutsideAddMode() {
        Screen s;
        Drive::Click(s.f, "Command7");
        QCOMPARE(DialogHooks::Messages().size(), 1);
        s.select("01");
        Drive::Click(s.f, "Command1");
        DialogHooks::Clear();
        Drive::Click(s.f, "Command7");               // List3 still holds group 01's positions
        QCOMPARE(DialogHooks::Messages().size(), 1);
        QCOMPARE(s.db.Count("岗位权限设置"), 2);
        // A failed save keeps the old bindings.
        Drive::Click(s.f, "Command1");
        // Removes group 01's only binding from the list before the save fails.
        Drive::ClickItem(s.f, "List3", 0);
        Drive::Click(s.f, "Command6");
        // Makes the delete of old bindings abort during the save.
        s.db.Exec("CREATE TRIGGER lock_b BEFORE DELETE ON 岗位权限设置 BEGIN SELECT RAISE(ABORT, 'locked'); END");
        DialogHooks::Clear();
        Drive::Click(s.f, "Command7");
        QVERIFY(LastMessage().startsWith(kRefusedLine + "错误号："));
        // The failed save leaves group 01 with its one stored binding.
        QCOMPARE(s.db.Count("岗位权限设置", "组代号 = '01'"), 1);
    }

    void renameNodeCarriesChildrenAndGrants() {
        Screen s;
        s.select("01");
        QTreeWidgetItem* n = s.node("TarnwickConsole/基础信息设置");
        // One yes for each of the two confirmation boxes of a rename.
        DialogHooks::QueueAnswer(vbYes);
        DialogHooks::QueueAnswer(vbYes);
        s.editLabel(n, "基础设置");
        QCOMPARE(DialogHooks::Messages(), (QStringList{"是否要更改菜单名称？", "是否把菜单名称改成基础设置名称？"}));
        // The rename changes both the label and the name. The two children move to the new
        // superior, and the grant follows.
        QCOMPARE(s.db.Count("ApplicationModule", "Name = '基础设置' AND ApplicationModuleID = '基础设置'"), 1);
        QCOMPARE(s.db.Count("ApplicationModule", "SuperiorModuleID = '基础设置'"), 2);
        QCOMPARE(s.db.Count("GroupPrivilege", "GroupID = '01' AND FormName = '基础设置' AND Popedom = 1"), 1);
        // A tick saved now carries the new name.
        s.tick(n, false);
        QCOMPARE(s.db.Count("GroupPrivilege", "GroupID = '01' AND FormName = '基础设置' AND Popedom = 0"), 1);
        QCOMPARE(s.db.Count("GroupPrivilege", "FormName = '基础信息设置'"), 0);
        // Reopened, the children stay under the renamed node.
        Drive::CloseAll();
        // Reopened, the window reads the tree from the stored rows.
        s.f = Drive::Open<frmRole>("frmRole");
        QVERIFY(s.node("TarnwickConsole/基础设置/收费项目设置"));
    }

    // The rename starts as in a classic tree view: a slow second click on the
    // selected node's label.
    void renameStartsOnSlowSecondClick() {
        const int interval = QApplication::doubleClickInterval();
        // A short interval makes the 300 ms wait below count as a second, slow click. Restore puts
        // the old value back whenever the function returns, a failed check included.
        QApplication::setDoubleClickInterval(120);
        const struct Restore {
            int interval;
            ~Restore() { QApplication::setDoubleClickInterval(interval); }
        } restore{interval};
        Screen s;
        QTreeWidgetItem* n = s.node("TarnwickConsole/系统权限设置");
        const QRect r = s.tree1()->visualItemRect(n);
        // Clicks in the middle of the item's row, on its label.
        const QPoint label(r.left() + r.width() / 2, r.center().y());
        QTest::mouseClick(s.tree1()->viewport(), Qt::LeftButton, {}, label);
        QTest::qWait(300);
        QVERIFY(DialogHooks::Messages().isEmpty());
        DialogHooks::QueueAnswer(vbYes);
        QTest::mouseClick(s.tree1()->viewport(), Qt::LeftButton, {}, label);
        // QTRY polls, since the editor opens only after the event loop runs.
        QTRY_COMPARE(DialogHooks::Messages(), QStringList{"是否要更改菜单名称？"});
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor && s.tree1()->isAncestorOf(editor));
        editor->setObjectName("labelEditor");
        DialogHooks::QueueAnswer(vbYes);
        Drive::Type(s.tree1(), "labelEditor", "权限设置");
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(n->text(0), QString("权限设置"));
        QCOMPARE(s.db.Count("ApplicationModule", "Name = '权限设置' AND ApplicationModuleID = '权限设置'"), 1);
    }

    void renameRefusals_data() {
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("lastMessage");
        // Only the first box is answered; the blank label is refused.
        QTest::newRow("empty label") << "  " << QList<int>{vbYes} << "菜单名称不能为空";
        QTest::newRow("label of a sibling") << "系统权限设置" << QList<int>{vbYes} << "系统权限设置 重复，请核对";
        // The second box is answered no, so that box is the last message.
        QTest::newRow("answered no") << "新名" << QList<int>{vbYes, vbNo} << "是否把菜单名称改成新名名称？";
    }
    void renameRefusals() {
        QFETCH(QString, newText);
        QFETCH(QList<int>, answers);
        QFETCH(QString, lastMessage);
        Screen s;
        QTreeWidgetItem* n = s.node("TarnwickConsole/基础信息设置");
        for (int a : answers) DialogHooks::QueueAnswer(a);
        s.editLabel(n, newText);
        QCOMPARE(LastMessage(), lastMessage);
        // After every refusal the label and the stored row keep the old text.
        QCOMPARE(n->text(0), QString("基础信息设置"));
        QCOMPARE(s.db.Count("ApplicationModule", "Name = '基础信息设置'"), 1);
    }

    // A rename of a node another console deleted or renamed meanwhile writes nothing, is
    // said, and once the edit has ended the tree is read again as stored.
    void renameOfNodeChangedElsewhereIsRefused_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("shownAfter");  // the node as stored after, or empty: none
        QTest::newRow("deleted") << "DELETE FROM ApplicationModule WHERE Name = '基础信息设置'"
                                 << "修改失败，该菜单项已不存在" << "";
        QTest::newRow("renamed")
            << "UPDATE ApplicationModule SET Name = '他名', ApplicationModuleID = '他名' WHERE Name = '基础信息设置'"
            << ChangedMeanwhileText() << "TarnwickConsole/他名";
    }
    void renameOfNodeChangedElsewhereIsRefused() {
        QFETCH(QString, other);
        QFETCH(QString, said);
        QFETCH(QString, shownAfter);
        Screen s;
        QTreeWidgetItem* n = s.node("TarnwickConsole/基础信息设置");
        // Run after the window read the tree, as another console would.
        s.db.Exec(other);   // another console
        DialogHooks::QueueAnswer(vbYes);
        DialogHooks::QueueAnswer(vbYes);
        s.editLabel(n, "基础设置");
        QCOMPARE(LastMessage(), said);
        // QTRY, because the tree is read again only after the edit has ended.
        QTRY_VERIFY(!s.node("TarnwickConsole/基础信息设置"));
        QVERIFY(!s.node("TarnwickConsole/基础设置"));
        if (!shownAfter.isEmpty()) QVERIFY(s.node(shownAfter));
        // Nothing under the new label was written: no row, no child moved, no grant.
        QCOMPARE(s.db.Count("ApplicationModule", "Name = '基础设置'"), 0);
        QCOMPARE(s.db.Count("ApplicationModule", "SuperiorModuleID = '基础设置'"), 0);
        QCOMPARE(s.db.Count("GroupPrivilege", "FormName = '基础设置'"), 0);
    }

    void rightClickAddsAndDeletesNodes() {
        Screen s;
        s.select("01");
        // Add a module.
        DialogHooks::QueueAnswer(vbYes);
        DialogHooks::QueueAnswer(vbYes);
        DialogHooks::QueueInput("Contracts");
        s.rightClick(nullptr);
        QTreeWidgetItem* mod = s.node("Contracts");
        QVERIFY(mod);
        // A module's Memo is its own label, and it has no superior.
        QCOMPARE(s.db.Count("ApplicationModule", "Name = 'Contracts' AND Memo = 'Contracts' AND SuperiorModuleID IS NULL"), 1);
        // A module named like any node is refused.
        DialogHooks::QueueAnswer(vbYes);
        DialogHooks::QueueAnswer(vbYes);
        // 组策略 is a nested item, yet a module with its label is refused.
        DialogHooks::QueueInput("组策略");
        s.rightClick(nullptr);
        QCOMPARE(LastMessage(), QString("组策略 重复，请核对"));
        // A menu item under the new module; a name of another program is accepted.
        DialogHooks::QueueAnswer(vbYes);
        DialogHooks::QueueAnswer(vbNo);
        // The label is already used under other parents, and the item is still accepted.
        DialogHooks::QueueInput("收费项目设置");
        s.rightClick(mod);
        QTreeWidgetItem* item = s.node("Contracts/收费项目设置");
        QVERIFY(item);
        QCOMPARE(s.db.Count("ApplicationModule", "Name = '收费项目设置' AND SuperiorModuleID = 'Contracts' AND Memo = 'Contracts'"), 1);
        s.tick(item, true);
        // The grant carries the item's program, Contracts, in Memo.
        QCOMPARE(s.db.Count("GroupPrivilege", "GroupID = '01' AND FormName = '收费项目设置' AND Memo = 'Contracts'"), 1);
        // Deleting a node with children is refused.
        DialogHooks::QueueAnswer(vbNo);
        DialogHooks::QueueAnswer(vbYes);
        s.rightClick(mod);
        QCOMPARE(LastMessage(), QString("“Contracts”有下级菜单项，不能删除"));
        QVERIFY(s.node("Contracts"));
        // Deleting the leaf removes its row and its grants only.
        DialogHooks::QueueAnswer(vbNo);
        DialogHooks::QueueAnswer(vbYes);
        s.rightClick(s.node("Contracts/收费项目设置"));
        QVERIFY(!s.node("Contracts/收费项目设置"));
        QCOMPARE(s.db.Count("GroupPrivilege", "Memo = 'Contracts'"), 0);
        // Only the Contracts grant went; the two other 收费项目设置 grants stay.
        QCOMPARE(s.db.Count("GroupPrivilege", "FormName = '收费项目设置'"), 2);
        // The rebuilt tree still shows the selected group's grants.
        QCOMPARE(s.ticked(), (QStringList{"TarnwickConsole/基础信息设置", "TarnwickConsole/基础信息设置/收费项目设置"}));
    }

    // A node deleted whose tree cannot be read again: the box says it was deleted, and
    // the tree stays as it was without it, the group's ticks kept.
    void deletedNodeNotReadBack() {
        Screen s;
        s.select("01");
        const QStringList ticked = s.ticked();
        {
            // Refuses reads of ApplicationModule while in scope, so the tree cannot be read again
            // after the delete.
            const ReadsRefused refused("ApplicationModule", "DELETE FROM GroupPrivilege");
            DialogHooks::QueueAnswer(vbNo);
            DialogHooks::QueueAnswer(vbYes);
            s.rightClick(s.node("TarnwickConsole/系统权限设置/组策略"));
            QVERIFY(refused.Refused() > 0);
        }
        // The two answered boxes plus the box about the delete.
        QCOMPARE(DialogHooks::Messages().size(), 3);
        QVERIFY2(SaysSavedButNotReadBack(LastMessage(), "“组策略”项已删除。", "", "ApplicationModule"), qPrintable(LastMessage()));
        QCOMPARE(s.db.Count("ApplicationModule", "Name = '组策略'"), 0);
        // The node is removed from the tree as shown, and its parent stays.
        QVERIFY(!s.node("TarnwickConsole/系统权限设置/组策略"));
        QVERIFY(s.node("TarnwickConsole/系统权限设置"));
        QCOMPARE(s.ticked(), ticked);
        // The rest of the tree still acts: a tick is stored for 01.
        s.tick(s.node("TarnwickConsole/系统权限设置"), true);
        QCOMPARE(s.db.Count("GroupPrivilege", "GroupID = '01' AND FormName = '系统权限设置' AND Popedom = 1"), 1);
    }

    // The tree's changes are checked against what is stored, not against the window's
    // tree: another administrator's module, item or delete, made after the window read its
    // tree, refuses the add or the delete with its message, and the tree is read again
    // (the group's ticks kept); a label the window still shows after another renamed the
    // node is free.
    void treeChangesCheckedAsStored_data() {
        // Run after the window read its tree.
        QTest::addColumn<QString>("other");      // another administrator's statement
        // Empty means a right click with no node selected.
        QTest::addColumn<QString>("node");       // the node right-clicked
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("said");       // the last message
        QTest::addColumn<QString>("shows");      // a node the tree shows afterwards
        QTest::addColumn<QString>("count");      // rows of ApplicationModule that …
        QTest::addColumn<int>("rows");           // … number this
        // The other administrator added a Contracts module; the add finds it as stored and refuses
        // the label.
        QTest::newRow("module of a label another added")
            << "INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo) VALUES ('Contracts', 'Contracts', 'Contracts')"
            << QString() << QList<int>{vbYes, vbYes} << "Contracts" << "Contracts 重复，请核对" << "Contracts"
            << "ApplicationModuleID = 'Contracts'" << 1;
        // 报表 was added under 组策略, which the window does not yet show. After the refusal the tree
        // read again shows it there.
        QTest::newRow("item of a label another added")
            << "INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo)"
               " VALUES ('报表', '报表', '组策略', 'TarnwickConsole')"
            << "TarnwickConsole/系统权限设置" << QList<int>{vbYes, vbNo} << "报表" << "报表 重复，请核对"
            << "TarnwickConsole/系统权限设置/组策略/报表" << "ApplicationModuleID = '报表'" << 1;
        // The parent 组策略 is gone as stored. The add is refused and neither row exists.
        QTest::newRow("item under a node another deleted")
            << "DELETE FROM ApplicationModule WHERE Name = '组策略'" << "TarnwickConsole/系统权限设置/组策略"
            << QList<int>{vbYes, vbNo} << "报表" << "添加失败，该菜单项已不存在" << "TarnwickConsole/系统权限设置"
            << "ApplicationModuleID IN ('报表', '组策略')" << 0;
        // The stored child blocks the delete, so both rows stay.
        QTest::newRow("delete of a node another added an item under")
            << "INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo)"
               " VALUES ('报表', '报表', '组策略', 'TarnwickConsole')"
            << "TarnwickConsole/系统权限设置/组策略" << QList<int>{vbNo, vbYes} << QString()
            << "“组策略”有下级菜单项，不能删除" << "TarnwickConsole/系统权限设置/组策略/报表"
            << "ApplicationModuleID IN ('报表', '组策略')" << 2;
        QTest::newRow("delete of a node another deleted")
            << "DELETE FROM ApplicationModule WHERE Name = '组策略'" << "TarnwickConsole/系统权限设置/组策略"
            << QList<int>{vbNo, vbYes} << QString() << "删除失败，该菜单项已不存在" << "TarnwickConsole/系统权限设置"
            << "ApplicationModuleID = '组策略'" << 0;
        // Billing was renamed to Invoices, so the label Billing is free and the add stores it.
        // With no result box, only the two answered boxes are counted.
        QTest::newRow("module of the label of a node another renamed")
            << "UPDATE ApplicationModule SET ApplicationModuleID = 'Invoices', Name = 'Invoices', Memo = 'Invoices'"
               " WHERE Name = 'Billing'"
            << QString() << QList<int>{vbYes, vbYes} << "Billing" << QString() << "Billing"
            << "ApplicationModuleID = 'Billing'" << 1;
    }
    void treeChangesCheckedAsStored() {
        QFETCH(QString, other);
        QFETCH(QString, node);
        QFETCH(QList<int>, answers);
        QFETCH(QString, input);
        QFETCH(QString, said);
        QFETCH(QString, shows);
        QFETCH(QString, count);
        QFETCH(int, rows);
        Screen s;
        s.select("01");
        const QStringList ticked = s.ticked();
        s.db.Exec(other);   // another console
        DialogHooks::Clear();
        for (int a : answers) DialogHooks::QueueAnswer(a);
        // Rows without input are deletes, which ask for none.
        if (!input.isEmpty()) DialogHooks::QueueInput(input);
        QTreeWidgetItem* n = node.isEmpty() ? nullptr : s.node(node);
        QVERIFY(node.isEmpty() || n);
        s.rightClick(n);
        if (said.isEmpty()) QCOMPARE(DialogHooks::Messages().size(), answers.size());
        else QCOMPARE(LastMessage(), said);
        QVERIFY2(s.node(shows), qPrintable(shows));
        QCOMPARE(s.db.Count("ApplicationModule", count), rows);
        // Whatever the outcome, the selected group's ticks are unchanged.
        QCOMPARE(s.ticked(), ticked);
    }

    void demoTreeHangsTogether() {
        // The demo data replaces Fill.
        Screen s([](const TestDb& db) { db.LoadDemo(); });
        QCOMPARE(s.tree1()->topLevelItemCount(), 1);
        QVERIFY(s.node("TarnwickConsole/基础信息设置/收费项目设置"));
        QVERIFY(s.node("TarnwickConsole/系统权限设置/组策略"));
        s.select("02");
        // Only membership is checked, not the whole set.
        QVERIFY(s.ticked().contains("TarnwickConsole/基础信息设置/会计科目设置"));
        QVERIFY(!s.ticked().contains("TarnwickConsole/系统权限设置/组策略"));
        QVERIFY(s.list3()->count() >= 1);
    }

    // Grants made on this screen switch the menu at the next sign-in of a position
    // bound to the group.
    void menuRoundTrip() {
        {
            Screen s;
            // The sign-in below reads the same database as the screen.
            ShellFixture::PointSettingsAt(s.db);
            // A new group, granted three entries and denied one.
            Drive::Click(s.f, "Command1");
            Drive::Type(s.f, "Text1", "05");
            Drive::Type(s.f, "Text2", "结算组");
            Drive::Type(s.f, "Text4", "1");
            Drive::Click(s.f, "Command2");
            s.select("05");
            for (const char* path : {"TarnwickConsole/基础信息设置", "TarnwickConsole/基础信息设置/收费项目设置",
                                     "TarnwickConsole/系统权限设置", "TarnwickConsole/系统权限设置/组策略",
                                     "TarnwickConsole/基础信息设置/会计科目设置"})
                s.tick(s.node(QString::fromUtf8(path)), true);
            // Unticking after ticking stores 会计科目设置 with Popedom 0, so it is not granted.
            s.tick(s.node("TarnwickConsole/基础信息设置/会计科目设置"), false);
            // Bind the accountant's position to it.
            emit s.tree2()->itemClicked(s.tree2()->Node("$0101"), 0);
            s.tree2()->SelectNode(s.tree2()->Node("GP2"));
            Drive::Click(s.f, "Command5");
            Drive::Click(s.f, "Command7");
            QCOMPARE(s.db.Count("岗位权限设置", "组代号 = '05' AND 岗位代号 = 'P2' AND 授权 = 1"), 1);
            QVERIFY(DialogHooks::Messages().isEmpty());
            // Closed, and deferred deletes are flushed, so the window is gone before the login
            // opens.
            s.f->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            // The holder signs in.
            frmLogin* login = ShellFixture::OpenLogin();
            QVERIFY(login);
            ShellFixture::SignIn(login, "E2", "pw2");
            MDIForm1* main = MDIForm1::Instance();
            QVERIFY(main);
            // E2 holds P2, which is bound to group 05.
            QCOMPARE(CurrentPostCode, QString("P2"));
            QVERIFY(main->Granted("基础信息设置"));
            QVERIFY(main->Granted("收费项目设置"));
            QVERIFY(!main->Granted("会计科目设置"));
            QVERIFY(main->Granted("系统权限设置"));
            // These labels have no grant rows, so they are not granted.
            QVERIFY(!main->Granted("流程设置"));
            QVERIFY(!main->Granted("专项权限设置"));
            QVERIFY(main->MenuAction("组策略")->isEnabled());
            QVERIFY(!main->MenuAction("会计科目设置")->isEnabled());
            // The menu item opens the screen inside the main window.
            main->MenuAction("组策略")->trigger();
            auto* role = qobject_cast<frmRole*>(Screens::Get("frmRole"));
            QVERIFY(role);
            // Opened from the menu, the screen is hosted inside the main window rather than being
            // its own window.
            QVERIFY(role->Window() != role);
            // Groups 01 and 02 of Fill plus the new 05.
            QCOMPARE(Drive::Get<QListWidget>(role, "List1")->count(), 3);
            ShellFixture::CleanupWindows();
        }
        // The sign-in changed the current user, so the value initTestCase set is restored for
        // later tests.
        CurrentUserNo = "8001";
    }
};

QTEST_MAIN(TestRole)
#include "tst_role.moc"
