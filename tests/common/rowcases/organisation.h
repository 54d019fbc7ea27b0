#pragma once
#include "RowCase.h"
#include "DatabaseHeld.h"
#include "OtherAdmin.h"
#include "../../organisation/AuthFixture.h"

#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/Screens.h"
#include "organisation/EditPostCategories.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWheelEvent>
#include <QTreeWidgetItemIterator>

namespace OrganisationCases {

// Attribute 0001 with the position categories PC1 to PC5, last written long ago.
inline void PostCategories(const TestDb& db) {
    // Only attribute 0001 exists at this point, so every category seeded below belongs to it.
    db.Exec("INSERT INTO 岗位属性 (岗位属性, 岗位属性名称, 流水号) VALUES ('0001', '管理岗', 1)");
    // Seeds PC1 to PC5, named 类1 to 类5, with all three flags 0 and CzyDH '7000'. The cases expect
    // a row written by the screen to carry 8001, so 7000 tells an untouched row from a rewritten
    // one.
    for (int i = 1; i <= 5; ++i)
        db.Exec("INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称, 备注, 部门主管审批L, 部门主管审批X, 非阅处对象, 岗位属性, CzyDH, Updatedate)"
                " VALUES (?, ?, '', 0, 0, 0, '0001', '7000', '2020/01/01 08:00:00')",
                {QStringLiteral("PC%1").arg(i), QStringLiteral("类%1").arg(i)});
}
// The same and the attribute 0002 without categories.
inline void PostCategoriesTwoAttributes(const TestDb& db) {
    // Calls PostCategories first so 0001 and its five categories exist. 0002 gets no category, so
    // choosing it shows an empty List1.
    PostCategories(db);
    db.Exec("INSERT INTO 岗位属性 (岗位属性, 岗位属性名称, 流水号) VALUES ('0002', '技术岗', 2)");
}
inline QStringList StoredPostCategories(const TestDb& db) {
    // JoinedRows joins each row's columns with '|' in the selected order, so a seeded row reads
    // 'PC2|类2||0|0|0|0001|7000|' followed by its time stamp. Sorted by number, PC1 to PC5 sit at
    // index 0 to 4, and a PC8 or PC9 added by a case comes after them. Updatedate comes last so a
    // case can match a rewritten row with startsWith and leave the fresh stamp out.
    return JoinedRows(db, "SELECT 岗位类别编号, 岗位类别名称, 备注, 部门主管审批L, 部门主管审批X, 非阅处对象, 岗位属性, CzyDH, Updatedate"
                    " FROM 岗位类别 ORDER BY 岗位类别编号");
}

// Departments 01 (above 0101 and 0102) with a current position each, and 40 rights of
// 项目管理: more than the grid shows at once.
inline void SpecialRights(const TestDb& db) {
    // 0102's only position is P02, so it is the one department whose position list offers a single
    // line, 'P02 工程师[]'. All forty Q positions below go to 0101.
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('01', '总部');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0101', '财务部');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0102', '工程部');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0101', '01', '2010-01-01');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0102', '01', '2010-01-01');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 起始日期) VALUES ('P02', '工程师', '0102', '2015-01-01');\n"));
    // Forty rights give the 项目管理 grid 40 data rows under its header, which is why the cases expect
    // grid->Rows() to be 41.
    for (int i = 0; i < 40; ++i) {
        // Pads the number to two digits with a zero, so i = 7 gives Q07 and text order matches
        // number order. The cases rely on Q00 being row 1 and on Q01 taking its place once Q00 is
        // gone.
        const QString post = QStringLiteral("Q%1").arg(i, 2, 10, QLatin1Char('0'));
        db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 起始日期) VALUES (?, ?, '0101', '2015-01-01')",
                {post, QStringLiteral("岗%1").arg(i)});
        // Rights are inserted in loop order, so Q00's right comes first. The cases turn an ID read
        // from grid column 5 into a StoredRights index by subtracting one, which needs the IDs to
        // count from 1 in this order.
        db.Exec("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES ('项目管理', '0101', ?)", {post});
    }
}
// The same and a right of the type 其他, listed before 项目管理.
inline void SpecialRightsTwoTypes(const TestDb& db) {
    SpecialRights(db);
    // This right is inserted after the forty, so it is the last line of StoredRights. Choosing 其他
    // shows a grid with one data row, so grid->Rows() is 2.
    db.Exec("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES ('其他', '0102', 'P02')");
}
inline QStringList StoredRights(const TestDb& db) {
    // Rows read 'ID|类型|部门代号|岗位代号'. Ordered by ID, a right's index in the list is its ID minus one
    // as long as no earlier right was deleted.
    return JoinedRows(db, "SELECT ID, 类型, 部门代号, 岗位代号 FROM 专项审核权限表 ORDER BY ID");
}
// The employee grid of the picker, as a search finds one and chooses it.
inline void ChooseEmployee(QWidget* w, const QString& search, const QString& employeeNo) {
    // Text1 takes the search and Command7 runs it, so the hits appear in MSFlexGrid2.
    Drive::Type(w, "Text1", search);
    Drive::Click(w, "Command7");
    // The zero-based index in column 1 plus one is the grid row under the header. An employee who
    // is not found gives indexOf -1 and so row 0, which the next check rejects before any
    // double-click.
    const int row = int(Drive::GridColumn(w, "MSFlexGrid2", 1).indexOf(employeeNo)) + 1;
    QVERIFY(row > 0);
    // The double-click on the employee's cell makes the choice. The cases then expect the employee
    // in Text1 and the employee's grants in List2.
    Drive::DblClickCell(w, "MSFlexGrid2", row, 1);
}
// Permission groups 01 (P1 bound) and 02 (none); departments 01 and 0101 with P1, P2.
inline void Groups(const TestDb& db) {
    // Departments are addressed in the trees as '$' plus the code and positions as 'G' plus the
    // code, so P2 of 0101 is node GP2 under $0101. Only 01 has a binding, P1, so List3 shows one
    // line for 01 and none for 02.
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('A', '职能');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES ('01', '总部', 'A');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES ('0101', '财务部', 'A');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0101', '01', '2020-01-01');\n"
        "INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('C', '管理');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) VALUES ('P1', '经理', '01', 'C');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) VALUES ('P2', '会计', '0101', 'C');\n"
        "INSERT INTO [Group] (GroupID, GroupName, Memo, FileLevel) VALUES ('01', '管理组', '全部', 2);\n"
        "INSERT INTO [Group] (GroupID, GroupName, Memo, FileLevel) VALUES ('02', '财务组', '', 1);\n"
        "INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES ('01', 'P1', 1);\n"));
}
inline QStringList StoredGroups(const TestDb& db) {
    // Rows read 'GroupID|GroupName|Memo|FileLevel', e.g. '02|财务组||1', where the empty Memo leaves
    // two bars side by side.
    return JoinedRows(db, "SELECT GroupID, GroupName, Memo, FileLevel FROM [Group] ORDER BY GroupID");
}
inline QStringList StoredBindings(const TestDb& db) {
    // Sorted by group and then position, so 01's bindings come before 02's whatever order they
    // were written in. The cases expect 授权 to be 1 in each line.
    return JoinedRows(db, "SELECT 组代号, 岗位代号, 授权 FROM 岗位权限设置 ORDER BY 组代号, 岗位代号");
}
// The same with a module tree: 系统权限设置 and 组策略 under it; 01 holds 组策略.
inline void GroupsWithMenus(const TestDb& db) {
    // The modules form a chain: the root, 系统权限设置 under it, 组策略 under that. 01's only
    // GroupPrivilege row is 组策略 with Popedom 1, so that node is ticked when 01 is shown and 系统权限设置
    // is not. The tree keys come from ModuleNode, not from these names.
    Groups(db);
    db.Script(QStringLiteral(
        "INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES ('TarnwickConsole', 'TarnwickConsole', NULL, 'TarnwickConsole');\n"
        "INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES ('系统权限设置', '系统权限设置', 'TarnwickConsole', 'TarnwickConsole');\n"
        "INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES ('组策略', '组策略', '系统权限设置', 'TarnwickConsole');\n"
        "INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom) VALUES ('01', '组策略', 'TarnwickConsole', 1);\n"));
}
// Another administrator's console deletes group 01 with its grants and positions.
inline void OtherDeletesGroup01(const TestDb& db) {
    // A single Script through the other connection removes the group and every row hanging from
    // it, while the screen still lists 01. The cases built on it expect each later act on 01 to be
    // refused and the group list to be read again showing only 02.
    OtherAdmin(db).Script(QStringLiteral("DELETE FROM [Group] WHERE GroupID = '01';"
                                         " DELETE FROM GroupPrivilege WHERE GroupID = '01';"
                                         " DELETE FROM 岗位权限设置 WHERE 组代号 = '01'"));
}
// A line break and more text typed at the end of a multi-line box, as the user types them.
inline void TypeNewLine(QWidget* w, const char* box, const QString& more) {
    // Appends rather than replaces. The cursor goes to the end, Return goes in as a key press, and
    // the text arrives as a committed input-method event, so it passes through the editor's own
    // input path instead of a setPlainText call.
    auto* edit = Drive::Get<QPlainTextEdit>(w, QString::fromUtf8(box));
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    // The cases expect the line break typed here to be stored as CR LF: '一行\r\n二行' with 三行 typed
    // after it is stored as '一行\r\n二行\r\n三行'.
    QTest::keyClick(edit, Qt::Key_Return);
    QInputMethodEvent typed;
    typed.setCommitString(more);
    QCoreApplication::sendEvent(edit, &typed);
}
// The key of a module-tree node by its name.
inline QString ModuleNode(const TestDb& db, const QString& name) {
    // The module tree keys each node by the row's UniqueID followed by ' K', so cases look keys up
    // by module name instead of writing them out. The name must match a stored module, because the
    // first row is taken.
    return db.Rows("SELECT UniqueID FROM ApplicationModule WHERE Name = ?", {name}).first().value(0).toString() + " K";
}
inline QStringList TickedNodes(QWidget* w, const char* tree) {
    QStringList out;
    // QTreeWidgetItemIterator visits each item present with a parent before its children, so keys
    // come out in that order, e.g. {'$02', '$0201'} when ticking $02 also ticked its child.
    // Children not yet made are not visited; WholeTree makes them first.
    for (QTreeWidgetItemIterator it(Drive::Get<TreeView>(w, QString::fromUtf8(tree))); *it; ++it)
        if (TreeView::Checked(*it)) out << TreeView::Key(*it);
    return out;
}
// A tree's shape with every department made, those waiting to be opened included.
inline QStringList WholeTree(QWidget* w, const char* tree) {
    // Changes the tree while reading it: every node gets filled, so two calls on the same tree
    // compare complete shapes even where the screen makes children only when a node is opened.
    auto* t = Drive::Get<TreeView>(w, QString::fromUtf8(tree));
    QList<QTreeWidgetItem*> open;
    for (int i = 0; i < t->topLevelItemCount(); ++i) open << t->topLevelItem(i);
    // A stack of nodes still to fill. A node's children are pushed only after FillChildren,
    // because before that the node may have none to push.
    while (!open.isEmpty()) {
        QTreeWidgetItem* node = open.takeLast();
        t->FillChildren(node);
        for (int i = 0; i < node->childCount(); ++i) open << node->child(i);
    }
    // The shape is read after the loop, so the order in which nodes were filled does not show. The
    // cases compare it with lists in which each level of depth adds two spaces of indent, e.g. '
    // $0101'.
    return Drive::TreeShape(w, QString::fromUtf8(tree));
}
// An employee chosen with the finder's picker: the panel opened, the department clicked,
// the employee's line double-clicked.
inline void ChooseWithPicker(QWidget* w, const QString& dept, const QString& employeeNo) {
    // Command4 opens the picker panel. The department click fills MSFlexGrid1 with that
    // department's employees, and the double-click then chooses one.
    Drive::Click(w, "Command4");
    Drive::ClickNode(w, "TreeView1", QStringLiteral("$") + dept);
    const int row = int(Drive::GridColumn(w, "MSFlexGrid1", 1).indexOf(employeeNo)) + 1;
    QVERIFY(row > 0);
    Drive::DblClickCell(w, "MSFlexGrid1", row, 1);
}
// Every box, list and button of the group screen a group shows.
inline QStringList GroupScreen(QWidget* w) {
    auto* list1 = Drive::Get<QListWidget>(w, "List1");
    // The first two entries are List1's current row and its selected count, followed by four
    // captions. List3's lines and the ticked module keys therefore start at index 6, which the
    // busy-database case reads with mid(6).
    QStringList out{QString::number(list1->currentRow()), QString::number(list1->selectedItems().size())};
    for (const char* box : {"Text1", "Text2", "Text4", "Command1"}) out << Drive::Text(w, box);
    out << Drive::Items(w, "List3") << TickedNodes(w, "TreeView1");
    return out;
}
// The category screen: attribute, filter, list and its chosen line, the editor and its buttons.
inline QStringList CategoryScreen(QWidget* w) {
    // Combo1's text, the filter tick as 0 or 1 and List1's current row come first, then List1's
    // lines.
    QStringList out{Drive::Text(w, "Combo1"), QString::number(Drive::Get<QCheckBox>(w, "Check1")->isChecked()),
                    QString::number(Drive::Get<QListWidget>(w, "List1")->currentRow())};
    out << Drive::Items(w, "List1");
    // cmdAdd appears twice in the snapshot: its caption here (新增 or 取消) and its enabled state in
    // the next loop. A change in either one changes the snapshot.
    for (const char* box : {"txtNumber", "txtName", "Text2", "cmdAdd"}) out << Drive::Text(w, box);
    for (const char* button : {"cmdOk", "cmdDel", "Command7", "cmdAdd"})
        out << QString::number(Drive::Get<QWidget>(w, QString::fromUtf8(button))->isEnabled());
    return out;
}
// The authorisation screens: the employee, the grants, the own departments or offered
// offices, the picker's employees and the buttons.
inline QStringList AuthScreen(QWidget* w, const char* third) {
    // third names the list beside the grants. Callers pass List3 on 授权部门设置 and List1 on 授权处理项目设置.
    QStringList out{Drive::Text(w, "Text1")};
    out << Drive::Items(w, "List2") << Drive::Items(w, third) << Drive::GridColumn(w, "MSFlexGrid1", 1);
    // Command1 and Command2 are recorded as 0 or 1 for enabled, so a refused read that left a
    // button in another state changes the snapshot.
    for (const char* button : {"Command1", "Command2"}) out << QString::number(Drive::Get<QWidget>(w, QString::fromUtf8(button))->isEnabled());
    return out;
}
inline void TickLine(QWidget* w, const char* list, const QString& code) {
    // Matches the text before the first space, so 'GL02' finds 'GL02 二号项目' and '0201' finds '0201
    // 客服部'. The first matching line is ticked and the helper returns; a code on no line fails the
    // case.
    const QStringList lines = Drive::Items(w, QString::fromUtf8(list));
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].section(' ', 0, 0) == code) return Drive::TickItem(w, QString::fromUtf8(list), i);
    QFAIL("no such line");
}

// A window opened while another program holds the database: it stays closed and one box
// says why. Once the database is free the same opening shows it with everything read
// (whole checks it while it is open; a modal window is closed after).
inline void OpensOnlyWhole(const TestDb& db, const QString& screen, const std::function<void()>& open,
                           const std::function<void(QWidget*)>& whole, bool modal = false) {
    {
        // The held database lasts only to the closing brace, so the second opening below meets a
        // free database.
        DatabaseHeld held(db);
        Drive::ClearMessages();
        open();
        // A refused opening must leave no registered screen and exactly one box that starts with
        // the busy text. Whatever follows that start is not checked, and qPrintable shows the
        // whole text if the check fails.
        QVERIFY(!Screens::Get(screen));
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY2(Drive::LastMessage().startsWith(QStringLiteral("数据库正被其他用户或程序使用，本次操作没有执行。")),
                 qPrintable(Drive::LastMessage()));
    }
    Drive::ClearMessages();
    bool checked = false;
    // checked records that whole actually ran. On the modal path the check runs only if InModal
    // calls it, so QVERIFY(checked) fails a case whose window never showed.
    const auto check = [&](QWidget* w) {
        QVERIFY(w && w->isVisible());
        whole(w);
        checked = true;
    };
    if (modal) {
        // The check is registered before open() because opening a modal window returns only after
        // the window closes. InModal runs the check while the window is up.
        InModal(screen, check);
        open();
    } else {
        // A modeless window is shown and open() returns, so the screen is looked up and checked
        // right away.
        open();
        check(Screens::Get(screen));
    }
    QVERIFY(checked);
    // The free opening must raise no box at all, busy or otherwise.
    QVERIFY(Drive::Messages().isEmpty());
}
inline std::function<void()> FromMenu(const char* screen) {
    // The lambda keeps the char pointer, not a copy of the text. The callers pass string literals,
    // which last for the whole program.
    return [screen] { Screens::Show(QString::fromUtf8(screen)); };
}
}

// The first cases are listed in one initializer; the rest are appended by loops over small tables.
// Each table row becomes its own RowCase, with its values captured by copy, so a body does not
// refer back to the table.
inline QList<RowCase> OrganisationRowCases() {
    using namespace OrganisationCases;
    QList<RowCase> out = {
        {"岗位设置: PC4 clicked, 新增, PC9 typed, down, PageDown and a letter in the list, 确定 adds PC9", PostCategories,
         [](const TestDb& db) {
             // PC4 is List1 row 3, since PC1 to PC5 sit at rows 0 to 4. After 新增 with PC9 and 新类
             // typed, the down key, PageDown and a letter are all keys that move an ordinary list.
             // The checks below expect the typing to hold the list at row 3 and keep cmdAdd's
             // caption at 取消.
             QWidget* w = Drive::Open("frm岗位设置");
             const QStringList before = StoredPostCategories(db);
             Drive::Choose(w, "Combo1", "0001 管理岗");
             Drive::ClickItem(w, "List1", "PC4 类4");
             Drive::Click(w, "cmdAdd");
             Drive::Type(w, "txtNumber", "PC9");
             Drive::Type(w, "txtName", "新类");
             Drive::Key(w, "List1", Qt::Key_Down);
             FocusKey(Qt::Key_PageDown);
             // The key goes to whatever has the focus after PageDown. Every line starts with P, so
             // a list's own letter search would also move the row.
             QTest::keyClick(QApplication::focusWidget(), 'P');
             // The typed category stays, still new.
             QCOMPARE(Drive::Text(w, "txtNumber"), QString("PC9"));
             QCOMPARE(Drive::Text(w, "txtName"), QString("新类"));
             QCOMPARE(Drive::Text(w, "cmdAdd"), QString("取消"));
             QCOMPARE(Drive::Get<QListWidget>(w, "List1")->currentRow(), 3);
             // vbNo is set before 确定, so the '继续新增' question the save raises is answered No. The
             // expected boxes hold that question alone.
             Drive::Answer(vbNo);
             Drive::Click(w, "cmdOk");
             QCOMPARE(Drive::Messages(), (QStringList{"岗位类别信息已经保存完毕,是否继续新增!"}));
             QStringList after = StoredPostCategories(db);
             QCOMPARE(after.size(), 6);
             // PC9 sorts after PC5, so it is the last of six lines. It carries 0001 from Combo1
             // and CzyDH 8001 where the seeded rows have 7000, and the match leaves the time stamp
             // out.
             QVERIFY(after.takeLast().startsWith("PC9|新类||0|0|0|0001|8001|"));
             QCOMPARE(after, before);
         }},
        {"岗位设置: PC2 clicked, name typed, down in the list, 无岗位性质列表 ticked, 确定 stores the name into PC2", PostCategories,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm岗位设置");
             const QStringList before = StoredPostCategories(db);
             Drive::Choose(w, "Combo1", "0001 管理岗");
             Drive::ClickItem(w, "List1", "PC2 类2");
             Drive::Type(w, "txtName", "新名");
             // The name is typed, so the down key leaves List1 on PC2, row 1, with PC2's number
             // still shown.
             Drive::Key(w, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Get<QListWidget>(w, "List1")->currentRow(), 1);
             QCOMPARE(Drive::Text(w, "txtNumber"), QString("PC2"));
             // The list is read again for the filter: the changes stay, and 确定 keeps them for PC2.
             Drive::Click(w, "Check1");
             // Every seeded category belongs to 0001, so the 无岗位性质列表 filter lists none. The typed
             // name must survive that second read of the list.
             QCOMPARE(Drive::Items(w, "List1"), QStringList{});
             QCOMPARE(Drive::Text(w, "txtName"), QString("新名"));
             Drive::Click(w, "cmdOk");
             QVERIFY(Drive::Messages().isEmpty());
             const QStringList after = StoredPostCategories(db);
             QVERIFY(after[1].startsWith("PC2|新名||0|0|0|0001|8001|"));
             // Compares every line except PC2's, at index 1, to show the save touched no other
             // category.
             QCOMPARE(after.mid(0, 1) + after.mid(2), before.mid(0, 1) + before.mid(2));
         }},
        {"岗位设置: PC2 name typed, keys and wheel in 岗位属性 held, 0002 chosen asks: 取消 puts 0001 back, 确定 stores the name",
         PostCategoriesTwoAttributes, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm岗位设置");
             auto* combo = Drive::Get<QComboBox>(w, "Combo1");
             Drive::Choose(w, "Combo1", "0001 管理岗");
             Drive::ClickItem(w, "List1", "PC2 类2");
             Drive::Type(w, "txtName", "新名");
             // A down key and a one-step wheel on Combo1 would change the attribute. The check
             // after them expects 0001 kept while the name is typed.
             Drive::Key(w, "Combo1", Qt::Key_Down);
             Wheel(combo, 1);
             QCOMPARE(combo->currentText(), QString("0001 管理岗"));
             // The answer is set before the pick that raises the question, so the drop question is
             // answered 取消. Combo1 then returns to 0001 with its five categories and the typed
             // name.
             Drive::Answer(vbCancel);
             PickFromDropDown(w, "Combo1", "0002 技术岗");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(combo->currentText(), QString("0001 管理岗"));
             QCOMPARE(Drive::Items(w, "List1").size(), 5);
             QCOMPARE(Drive::Text(w, "txtName"), QString("新名"));
             Drive::Click(w, "cmdOk");
             // Still one box, the earlier question: 确定 saves without asking.
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QVERIFY(StoredPostCategories(db)[1].startsWith("PC2|新名|"));
             // Nothing typed: the choice lists 0002's categories at once.
             Drive::Choose(w, "Combo1", "0002 技术岗");
             QCOMPARE(Drive::Items(w, "List1"), QStringList{});
             QCOMPARE(Drive::Messages().size(), 1);
         }},
        {"岗位设置: PC4 clicked, 新增 with nothing typed, down shows PC5", PostCategories, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm岗位设置");
             const QStringList before = StoredPostCategories(db);
             Drive::Choose(w, "Combo1", "0001 管理岗");
             Drive::ClickItem(w, "List1", "PC4 类4");
             // 新增 with nothing typed needs no question to leave. The down key therefore moves from
             // PC4 to PC5, sets the caption back to 新增 and writes nothing.
             Drive::Click(w, "cmdAdd");
             QCOMPARE(Drive::Text(w, "cmdAdd"), QString("取消"));
             Drive::Key(w, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "txtNumber"), QString("PC5"));
             QCOMPARE(Drive::Text(w, "txtName"), QString("类5"));
             QCOMPARE(Drive::Text(w, "cmdAdd"), QString("新增"));
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(StoredPostCategories(db), before);
         }},
        {"专项权限设置: 工程部 chosen for row 1, up in Combo1 held, 新增专项 and 其他 chosen ask 取消, its position saves the row",
         SpecialRightsTwoTypes, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm专项权限设置");
             auto* grid = Drive::Get<FlexGrid>(w, "MSFlexGrid1");
             Drive::Choose(w, "Combo1", "项目管理");
             const QStringList before = StoredRights(db);
             // Cell (1,1) and Command5 open the department tree for row 1. The double-click on
             // $0102 writes 工程部 into the grid only, not the stored rights, and that unsaved
             // department holds Combo1's up key and wheel.
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             Drive::Click(w, "Command5");
             Drive::DblClickNode(w, "TreeView1", "$0102");
             QCOMPARE(grid->TextMatrix(1, 1), QString("工程部"));
             Drive::Key(w, "Combo1", Qt::Key_Up);
             Wheel(Drive::Get<QComboBox>(w, "Combo1"), -1);
             QCOMPARE(Drive::Text(w, "Combo1"), QString("项目管理"));
             // Two answers for two questions. The first 取消 goes to 新增专项 (Command1), the second to
             // the drop-down pick of 其他. Afterwards the two drop questions are the only boxes, and
             // the grid keeps its 41 rows with 工程部 in row 1.
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command1");
             Drive::Answer(vbCancel);
             PickFromDropDown(w, "Combo1", "其他");
             QCOMPARE(Drive::Messages(), (QStringList{EditedRecord::DropQuestion(), EditedRecord::DropQuestion()}));
             QCOMPARE(Drive::Text(w, "Command1"), QString("新增专项"));
             QCOMPARE(Drive::Text(w, "Combo1"), QString("项目管理"));
             QCOMPARE(grid->Rows(), 41);
             QCOMPARE(grid->TextMatrix(1, 1), QString("工程部"));
             QCOMPARE(StoredRights(db), before);
             // The position saves the row with its new department.
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::Click(w, "Command6");
             Drive::ClearMessages();
             Drive::DblClickItem(w, "List1", 0);
             QStringList expected = before;
             // Column 5 holds the right's ID. With StoredRights ordered by ID, the line to replace
             // is the ID minus one: ID 1 for Q00 gives index 0, which becomes '1|项目管理|0102|P02'.
             expected[grid->TextMatrix(1, 5).toInt() - 1] = grid->TextMatrix(1, 5) + "|项目管理|0102|P02";
             QCOMPARE(StoredRights(db), expected);
             // Saved: the keys of Combo1 list another type.
             Drive::Key(w, "Combo1", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Combo1"), QString("其他"));
             // 其他 has one right, so with the header the grid has 2 rows.
             QCOMPARE(grid->Rows(), 2);
         }},
        {"授权处理项目设置: GL02 and GL04 ticked, down to 工程部 in the picker: its offer shows nothing ticked; 1002 chosen, 添加 "
         "grants nothing until GL02 is ticked for 1002",
         LoadAuthFixture, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm授权处理项目设置");
             Drive::Click(w, "Command4");
             // Department 0101 in the picker offers GL01, GL02 and GL04 in List1. The two ticks
             // made here belong to no chosen employee.
             Drive::ClickNode(w, "TreeView1", "$0101");
             QCOMPARE(Drive::Items(w, "List1"), (QStringList{"GL01 一号项目", "GL02 二号项目", "GL04 四号项目"}));
             TickLine(w, "List1", "GL02");
             TickLine(w, "List1", "GL04");
             // The down key moves the picker to the next department, and List1 is read again for
             // it: GL02, GL04 and GL10, with no tick, even on GL02 and GL04, which both offers
             // share.
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             QCOMPARE(Drive::Items(w, "List1"), (QStringList{"GL02 二号项目", "GL04 四号项目", "GL10 十号项目"}));
             QCOMPARE(Drive::Checked(w, "List1"), QStringList{});
             // Command5 takes the picker's employee, 1002 李四, into Text1.
             Drive::Click(w, "Command5");
             QCOMPARE(Drive::Text(w, "Text1"), QString("1002 李四"));
             // Nothing is ticked for 1002 yet, so 添加 only asks for a tick and writes nothing. The
             // single grant after the next tick shows no earlier tick was carried over.
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{"请勾选要添加授权的管理处!"});
             TickLine(w, "List1", "GL02");
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages().size(), 1);
             QCOMPARE(JoinedRows(db, "SELECT 工号, 管理处代号 FROM 授权小区 ORDER BY 管理处代号"), QStringList{"1002|GL02"});
         }},
        {"授权处理项目设置: 1001 chosen, GL02 ticked, 添加; 1002 chosen from the search list, GL04 ticked, 添加: 1002 is granted "
         "GL04 alone, the offer of 1002's department shown with nothing ticked",
         LoadAuthFixture, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm授权处理项目设置");
             ChooseEmployee(w, "1001", "1001");
             TickLine(w, "List1", "GL02");
             Drive::Click(w, "Command1");
             QCOMPARE(JoinedRows(db, "SELECT 工号, 管理处代号 FROM 授权小区 ORDER BY 工号, 管理处代号"), QStringList{"1001|GL02"});
             // Choosing 1002 from the search list reads 1002's offer, GL02, GL04 and GL10, with no
             // tick, although GL02 was just ticked and granted for 1001.
             ChooseEmployee(w, "1002", "1002");
             QCOMPARE(Drive::Items(w, "List1"), (QStringList{"GL02 二号项目", "GL04 四号项目", "GL10 十号项目"}));
             QCOMPARE(Drive::Checked(w, "List1"), QStringList{});
             TickLine(w, "List1", "GL04");
             Drive::Click(w, "Command1");
             QCOMPARE(JoinedRows(db, "SELECT 工号, 管理处代号 FROM 授权小区 ORDER BY 工号, 管理处代号"),
                      (QStringList{"1001|GL02", "1002|GL04"}));
             // List2 lists the chosen employee's grants, now 1002's GL04 alone.
             QCOMPARE(Drive::Items(w, "List2"), QStringList{"GL04 四号项目"});
         }},
        {"授权部门设置: 财务部 and 客服部 ticked, employee 1002 chosen: the tree made again for 1002 with nothing ticked; 添加 grants "
         "only what is then ticked for 1002", LoadAuthFixture,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm授权部门设置");
             // Two ticks with nobody chosen. Choosing 1002 then makes the tree again for 1002.
             Drive::TickNode(w, "TreeView2", "$0101");
             Drive::TickNode(w, "TreeView2", "$0201");
             ChooseEmployee(w, "1002", "1002");
             // The tree is made again without 1002's own 工程部, nothing ticked.
             QVERIFY(!Drive::Get<TreeView>(w, "TreeView2")->Node("$0102"));
             QCOMPARE(TickedNodes(w, "TreeView2"), QStringList{});
             // No tick is left, so 添加 refuses with one box and 授权部门 stays empty. Only the tick
             // made after the choice gets granted.
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{"请勾选要授权的部门！"});
             QCOMPARE(db.Count("授权部门"), 0);
             Drive::TickNode(w, "TreeView2", "$0201");
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages().size(), 1);
             QCOMPARE(JoinedRows(db, "SELECT 工号, 部门代号 FROM 授权部门 ORDER BY 部门代号"), QStringList{"1002|0201"});
         }},
        {"组策略设置: 01 shown, name typed, down in the group list, 确定 stores the name for 01", Groups, [](const TestDb& db) {
             QWidget* w = Drive::Open("frmRole");
             Drive::ClickItem(w, "List1", 0);
             Drive::Type(w, "Text2", "新名");
             // The typed name holds List1 on 01 against both the down key and the End key sent to
             // the focus.
             Drive::Key(w, "List1", Qt::Key_Down);
             FocusKey(Qt::Key_End);
             QCOMPARE(Drive::Get<QListWidget>(w, "List1")->currentRow(), 0);
             QCOMPARE(Drive::Text(w, "Text1"), QString("01"));
             QCOMPARE(Drive::Text(w, "Text2"), QString("新名"));
             // Command2 is 确定. It stores the name and says 修改成功, while Memo and FileLevel keep 全部
             // and 2.
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList{"修改成功"});
             QCOMPARE(StoredGroups(db), (QStringList{"01|新名|全部|2", "02|财务组||1"}));
             // Stored: the keys show the next group.
             Drive::Key(w, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text2"), QString("财务组"));
         }},
        {"组策略设置: P2 added to 01's positions, down in the group list, 保存 binds it to 01", Groups, [](const TestDb& db) {
             QWidget* w = Drive::Open("frmRole");
             Drive::ClickItem(w, "List1", 0);
             // Clicking $0101 makes its positions. The double-click on GP2 adds P2 to List3 beside
             // P1, and that unsaved list holds the down key on 01.
             Drive::ClickNode(w, "TreeView2", "$0101");
             Drive::DblClickNode(w, "TreeView2", "GP2");
             QCOMPARE(Drive::Items(w, "List3").size(), 2);
             Drive::Key(w, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QString("01"));
             QCOMPARE(Drive::Items(w, "List3").size(), 2);
             // Command7 saves the positions. It writes the binding without a box, and afterwards
             // the keys move to 02, whose list is empty.
             Drive::Click(w, "Command7");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(StoredBindings(db), (QStringList{"01|P1|1", "01|P2|1"}));
             Drive::Key(w, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QString("02"));
             QCOMPARE(Drive::Items(w, "List3"), QStringList{});
         }},
        {"专项权限设置: picker button of row 1, wheel, Enter and Space reach the grid only", SpecialRights, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm专项权限设置");
             auto* grid = Drive::Get<FlexGrid>(w, "MSFlexGrid1");
             Drive::Choose(w, "Combo1", "项目管理");
             QCOMPARE(grid->Rows(), 41);
             const QStringList before = StoredRights(db);
             // The focus on the button, then on the open tree.
             for (const char* focus : {"Command5", "TreeView1"}) {
                 Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
                 Drive::Click(w, "Command5");
                 if (QByteArray(focus) == "TreeView1") Drive::ClickNode(w, "TreeView1", "$0102");
                 QCOMPARE(QApplication::focusWidget(), Drive::Get<QWidget>(w, focus));
                 // A wheel over the grid hides the button and the tree and gives the focus to the
                 // grid. Enter and Space after it therefore reach the grid, not a picker control.
                 Wheel(grid->viewport(), 3);
                 QVERIFY(Drive::Get<QWidget>(w, "Command5")->isHidden());
                 QVERIFY(Drive::Get<QWidget>(w, "TreeView1")->isHidden());
                 QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
                 FocusKey(Qt::Key_Return);
                 FocusKey(Qt::Key_Space);
                 // No row added by 新增权限, nothing asked, nothing written.
                 QCOMPARE(grid->Rows(), 41);
                 QVERIFY(Drive::Messages().isEmpty());
                 QCOMPARE(StoredRights(db), before);
             }
             // A department picked after the button's own cell was clicked lands in that row only.
             const QStringList depts = Drive::GridColumn(w, "MSFlexGrid1", 3);
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             Drive::Click(w, "Command5");
             Drive::DblClickNode(w, "TreeView1", "$0102");
             QStringList expected = depts;
             expected[1] = "0102";
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 3), expected);
             QCOMPARE(StoredRights(db), before);
         }},
        {"授权处理项目设置: department 0101 clicked in the picker, down, 确定 takes 工程部's employee", LoadAuthFixture,
         [](const TestDb&) {
             QWidget* w = Drive::Open("frm授权处理项目设置");
             Drive::Click(w, "Command4");
             Drive::ClickNode(w, "TreeView1", "$0101");
             // 0101 has no employee in the picker's grid, so the column is empty.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{});
             // The down key moves the current node to $0102 and reads it as a click does: 1002 is
             // listed and an offer appears in List1.
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             // The keys list 工程部's employees and offices, as a click on it does.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{"1002"});
             const QStringList offered = Drive::Items(w, "List1");
             QVERIFY(!offered.isEmpty());
             QCOMPARE(TreeView::Key(Drive::Get<TreeView>(w, "TreeView1")->currentItem()), QString("$0102"));
             // Command5 takes 1002. Reopening the picker and clicking $0102 must give the same
             // offer, which shows the key's read matches the click's.
             Drive::Click(w, "Command5");
             QCOMPARE(Drive::Text(w, "Text1"), QString("1002 李四"));
             Drive::Click(w, "Command4");
             Drive::ClickNode(w, "TreeView1", "$0102");
             QCOMPARE(Drive::Items(w, "List1"), offered);
         }},
        // ---- a read refused by a busy database changes nothing ----
        {"组策略设置: 02 clicked and reached with ↓ while the database is held: one box each, 01 stays shown; then a tick and 删除 act on 01",
         GroupsWithMenus, [](const TestDb& db) {
             QWidget* w = Drive::Open("frmRole");
             Drive::ClickItem(w, "List1", 0);
             // shown records 01's screen: List1 row 0 with one selection, its boxes, its one
             // position line and the ticked 组策略 node.
             const QStringList shown = GroupScreen(w);
             QCOMPARE(shown.mid(6), (QStringList{Drive::Items(w, "List3").value(0), ModuleNode(db, "组策略")}));
             {
                 DatabaseHeld held(db);
                 // In the held scope, both the click on 02 and the down key need the database.
                 // Each is refused with one box and must leave the whole group screen as it was.
                 Drive::ClickItem(w, "List1", 1);
                 QCOMPARE(Drive::Messages().size(), 1);
                 QCOMPARE(GroupScreen(w), shown);
                 Drive::Key(w, "List1", Qt::Key_Down);
                 QCOMPARE(Drive::Messages().size(), 2);
                 QCOMPARE(GroupScreen(w), shown);
             }
             Drive::ClearMessages();
             // The tick is written under 01, so the refused reads did not switch the group the
             // screen acts on.
             Drive::TickNode(w, "TreeView1", ModuleNode(db, "系统权限设置"));
             QCOMPARE(JoinedRows(db, "SELECT GroupID, FormName, Popedom FROM GroupPrivilege ORDER BY GroupID, FormName"),
                      (QStringList{"01|系统权限设置|1", "01|组策略|1"}));
             // vbYes answers the delete question, so 01 goes and 02 remains.
             Drive::Answer(vbYes);
             Drive::Click(w, "Command3");
             QCOMPARE(Drive::Messages(), QStringList{"是否需要删除组策略：管理组"});
             QCOMPARE(StoredGroups(db), QStringList{"02|财务组||1"});
         }},
        {"组策略设置: 01 shown, another deletes the menu item 组策略 with its grants: its tick taken off writes no grant for "
         "the gone item, says so, the tree read again without it", GroupsWithMenus, [](const TestDb& db) {
             QWidget* w = Drive::Open("frmRole");
             Drive::ClickItem(w, "List1", 0);
             const QString node = ModuleNode(db, "组策略");
             QVERIFY(TickedNodes(w, "TreeView1").contains(node));
             // Another removes the module and its grants, so the tree still shows a ticked node
             // whose module is gone.
             OtherAdmin(db).Script("DELETE FROM ApplicationModule WHERE Name = '组策略'; DELETE FROM GroupPrivilege WHERE FormName = '组策略'");
             Drive::ClearMessages();
             // Unticking writes nothing for the gone item, so GroupPrivilege stays as empty as the
             // other's delete left it.
             Drive::TickNode(w, "TreeView1", node, false);
             QCOMPARE(Drive::Messages(), QStringList{"设置失败，该菜单项已不存在"});
             QCOMPARE(db.Count("GroupPrivilege"), 0);
             // QTRY_VERIFY repeats the check while processing events until it passes or times out,
             // so a reread of the tree that happens after the box is still waited for.
             QTRY_VERIFY(!Drive::Get<TreeView>(w, "TreeView1")->Node(node));
             // A tick on an item still stored is written.
             Drive::TickNode(w, "TreeView1", ModuleNode(db, "系统权限设置"));
             QCOMPARE(JoinedRows(db, "SELECT GroupID, FormName, Popedom FROM GroupPrivilege"), QStringList{"01|系统权限设置|1"});
         }},
        {"组策略设置: 取消 of a new group while the database is held keeps the new group; then 确定 adds it", Groups,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frmRole");
             Drive::ClickItem(w, "List1", 0);
             // Command1 switches between 新增 and 取消. The first click starts a new group, and 03 新组
             // with file level 1 is typed.
             Drive::Click(w, "Command1");
             Drive::Type(w, "Text1", "03");
             Drive::Type(w, "Text2", "新组");
             Drive::Type(w, "Text4", "1");
             {
                 DatabaseHeld held(db);
                 // 取消 needs a read and is refused while the database is held. One box appears, the
                 // caption stays 取消 and the typing stays, so Command2 can still add 03.
                 Drive::Click(w, "Command1");
                 QCOMPARE(Drive::Messages().size(), 1);
             }
             QCOMPARE(Drive::Text(w, "Command1"), QString("取消"));
             QCOMPARE(Drive::Text(w, "Text2"), QString("新组"));
             Drive::ClearMessages();
             Drive::Click(w, "Command2");
             QVERIFY(Drive::Messages().isEmpty());
             // The new group is stored with an empty Memo and file level 1 from Text4.
             QCOMPARE(StoredGroups(db), (QStringList{"01|管理组|全部|2", "02|财务组||1", "03|新组||1"}));
             // After the add, Text2 shows 01's 管理组.
             QCOMPARE(Drive::Text(w, "Text2"), QString("管理组"));
         }},
        {"岗位设置: PC5 clicked, 0002 chosen and 无岗位性质列表 ticked while the database is held: one box each, PC4 stays shown; then 删除 deletes PC4",
         PostCategoriesTwoAttributes, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm岗位设置");
             Drive::Choose(w, "Combo1", "0001 管理岗");
             Drive::ClickItem(w, "List1", "PC4 类4");
             // shown is taken with PC4 selected under 0001.
             const QStringList shown = CategoryScreen(w);
             {
                 DatabaseHeld held(db);
                 // Four refused reads in turn: another line, the down key, 0002 from the drop-down
                 // and the filter tick. Each adds exactly one box and leaves the snapshot
                 // unchanged.
                 Drive::ClickItem(w, "List1", "PC5 类5");
                 QCOMPARE(Drive::Messages().size(), 1);
                 QCOMPARE(CategoryScreen(w), shown);
                 Drive::Key(w, "List1", Qt::Key_Down);
                 QCOMPARE(Drive::Messages().size(), 2);
                 QCOMPARE(CategoryScreen(w), shown);
                 PickFromDropDown(w, "Combo1", "0002 技术岗");
                 QCOMPARE(Drive::Messages().size(), 3);
                 QCOMPARE(CategoryScreen(w), shown);
                 Drive::Click(w, "Check1");
                 QCOMPARE(Drive::Messages().size(), 4);
                 QCOMPARE(CategoryScreen(w), shown);
             }
             Drive::ClearMessages();
             Drive::Answer(vbYes);
             // 删除 acts on PC4, still the one shown, and gives two boxes: the question, answered
             // Yes, then 删除成功!.
             Drive::Click(w, "cmdDel");
             QCOMPARE(Drive::Messages(), (QStringList{"是否要删除  岗位类别编号为PC4的信息?", "删除成功!"}));
             QCOMPARE(JoinedRows(db, "SELECT 岗位类别编号 FROM 岗位类别 ORDER BY 岗位类别编号"), (QStringList{"PC1", "PC2", "PC3", "PC5"}));
         }},
        {"专项权限设置: 其他 chosen while the database is held: one box, 项目管理's rights stay; then row 1's position is saved under 项目管理",
         [](const TestDb& db) {
             SpecialRightsTwoTypes(db);
             // Q40 has a position in 0101 but no right, so List1 offers it and it can replace row
             // 1's Q00.
             db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 起始日期) VALUES ('Q40', '岗40', '0101', '2015-01-01')");
         },
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm专项权限设置");
             auto* grid = Drive::Get<FlexGrid>(w, "MSFlexGrid1");
             Drive::Choose(w, "Combo1", "项目管理");
             const QStringList before = StoredRights(db);
             const QStringList rows = Drive::GridColumn(w, "MSFlexGrid1", 5);
             {
                 DatabaseHeld held(db);
                 // The drop-down pick of 其他 needs a read and is refused. Combo1 stays on 项目管理,
                 // column 5 keeps the same IDs and Command2 stays enabled.
                 PickFromDropDown(w, "Combo1", "其他");
                 QCOMPARE(Drive::Messages().size(), 1);
             }
             QCOMPARE(Drive::Text(w, "Combo1"), QString("项目管理"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 5), rows);
             QVERIFY(Drive::Get<QWidget>(w, "Command2")->isEnabled());
             Drive::ClearMessages();
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::Click(w, "Command6");
             // List1 lines read code, name and a bracket part, e.g. 'Q40 岗40[]'. A missing line
             // gives -1, which the next check rejects.
             const int q40 = int(Drive::Items(w, "List1").indexOf("Q40 岗40[]"));
             QVERIFY(q40 >= 0);
             Drive::DblClickItem(w, "List1", q40);
             QVERIFY(Drive::Messages().isEmpty());
             QStringList expected = before;
             const int id = grid->TextMatrix(1, 5).toInt();
             // Row 1 keeps its ID and department and takes Q40, so only that line of the rights
             // changes.
             expected[id - 1] = QString::number(id) + "|项目管理|0101|Q40";
             QCOMPARE(StoredRights(db), expected);
         }},
        {"授权部门设置: 1003 chosen in the picker while the database is held: one box, 1001 stays chosen; then 移除 revokes 1001's grant",
         [](const TestDb& db) {
             LoadAuthFixture(db);
             // Two employees share the same grant, so removing 1001's grant can be told apart from
             // removing the department for everyone.
             db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1001', '0101', '财务部')");
             db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1003', '0101', '财务部')");
         },
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm授权部门设置");
             ChooseEmployee(w, "1001", "1001");
             Drive::Click(w, "Command4");
             Drive::ClickNode(w, "TreeView1", "$0201");
             // shown and tree are taken with 1001 chosen and the picker on 0201. WholeTree fills
             // every node, so the later comparison covers the whole tree, in which $01 is absent
             // for 1001.
             const QStringList shown = AuthScreen(w, "List3");
             const QStringList tree = WholeTree(w, "TreeView2");
             QVERIFY(!Drive::Get<TreeView>(w, "TreeView2")->Node("$01"));
             {
                 DatabaseHeld held(db);
                 // 1003's row in the picker grid is found as in ChooseEmployee. The double-click
                 // is refused with one box and must change neither the snapshot nor the tree.
                 Drive::DblClickCell(w, "MSFlexGrid1", int(Drive::GridColumn(w, "MSFlexGrid1", 1).indexOf("1003")) + 1, 1);
                 QCOMPARE(Drive::Messages().size(), 1);
             }
             QCOMPARE(AuthScreen(w, "List3"), shown);
             QCOMPARE(WholeTree(w, "TreeView2"), tree);
             Drive::ClearMessages();
             // The first grant line in List2, 1001's 0101, is ticked and removed with Yes. Only
             // 1003's row is left, and the single box is the question.
             Drive::Click(w, "Command4");
             Drive::TickItem(w, "List2", 0);
             Drive::Answer(vbYes);
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages().size(), 1);
             QCOMPARE(JoinedRows(db, "SELECT 工号, 部门代号 FROM 授权部门"), QStringList{"1003|0101"});
             QCOMPARE(Drive::Items(w, "List2"), QStringList{});
         }},
        {"授权处理项目设置: 工程部 clicked and 1003 chosen in the picker while the database is held: one box each, 1001 stays chosen; then 移除 revokes 1001's grant",
         [](const TestDb& db) {
             LoadAuthFixture(db);
             db.Exec("INSERT INTO 授权小区 (工号, 管理处代号) VALUES ('1001', 'GL04')");
             db.Exec("INSERT INTO 授权小区 (工号, 管理处代号) VALUES ('1003', 'GL04')");
         },
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm授权处理项目设置");
             ChooseEmployee(w, "1001", "1001");
             Drive::Click(w, "Command4");
             Drive::ClickNode(w, "TreeView1", "$0201");
             const QStringList shown = AuthScreen(w, "List1");
             {
                 DatabaseHeld held(db);
                 // Both the department click and the employee double-click are refused. The
                 // current node must stay $0201, so the tree still points at the department whose
                 // employees are listed.
                 Drive::ClickNode(w, "TreeView1", "$0102");
                 QCOMPARE(Drive::Messages().size(), 1);
                 QCOMPARE(AuthScreen(w, "List1"), shown);
                 QCOMPARE(TreeView::Key(Drive::Get<TreeView>(w, "TreeView1")->currentItem()), QString("$0201"));
                 Drive::DblClickCell(w, "MSFlexGrid1", int(Drive::GridColumn(w, "MSFlexGrid1", 1).indexOf("1003")) + 1, 1);
                 QCOMPARE(Drive::Messages().size(), 2);
                 QCOMPARE(AuthScreen(w, "List1"), shown);
             }
             Drive::ClearMessages();
             Drive::Click(w, "Command4");
             Drive::TickItem(w, "List2", 0);
             Drive::Answer(vbYes);
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages().size(), 1);
             QCOMPARE(JoinedRows(db, "SELECT 工号, 管理处代号 FROM 授权小区"), QStringList{"1003|GL04"});
         }},
        // ---- typed means changed ----
        {"组策略设置: 01's name typed back and P2 added and taken out again: the keys show 02, 新增 asks nothing; a real change is held and asked",
         Groups, [](const TestDb& db) {
             QWidget* w = Drive::Open("frmRole");
             auto* list1 = Drive::Get<QListWidget>(w, "List1");
             Drive::ClickItem(w, "List1", 0);
             // A new name typed and the old one typed back, plus P2 added and taken out with
             // Command6, must leave 01 counted as unchanged. So the down key moves to 02 and no
             // note about held keys appears.
             Drive::Type(w, "Text2", "新名");
             Drive::Type(w, "Text2", "管理组");
             Drive::ClickNode(w, "TreeView2", "$0101");
             Drive::DblClickNode(w, "TreeView2", "GP2");
             QCOMPARE(Drive::Items(w, "List3").size(), 2);
             Drive::ClickItem(w, "List3", 1);
             Drive::Click(w, "Command6");
             QCOMPARE(Drive::Items(w, "List3").size(), 1);
             Drive::Key(w, "List1", Qt::Key_Down);
             QCOMPARE(list1->currentRow(), 1);
             QCOMPARE(Drive::Text(w, "Text2"), QString("财务组"));
             // 新增 and its 取消 ask nothing, because nothing is held.
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Text(w, "Command1"), QString("取消"));
             Drive::Click(w, "Command1");
             QVERIFY(Drive::Messages().isEmpty());
             QVERIFY(DialogHooks::StatusNotes().isEmpty());
             // A position added to 02's list is held, and 新增 asks; 取消 keeps it.
             Drive::DblClickNode(w, "TreeView2", "GP2");
             Drive::Key(w, "List1", Qt::Key_Up);
             QCOMPARE(list1->currentRow(), 1);
             QCOMPARE(DialogHooks::StatusNotes(), QStringList{EditedRecord::KeyHeldNote()});
             // The answer is set before 新增 asks. 取消 keeps 02 with P2 added, and the caption stays
             // 新增.
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Command1"), QString("新增"));
             // Saved: nothing is typed any more, though the name was typed meanwhile and
             // typed back.
             Drive::Type(w, "Text2", "x");
             Drive::Type(w, "Text2", "财务组");
             // 保存 writes 02's binding. The name typed to x and back does not hold the keys
             // afterwards, so up shows 01's 管理组 with no second box.
             Drive::Click(w, "Command7");
             QCOMPARE(StoredBindings(db), (QStringList{"01|P1|1", "02|P2|1"}));
             Drive::Key(w, "List1", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text2"), QString("管理组"));
             QCOMPARE(Drive::Messages().size(), 1);
         }},
        {"组策略设置: 01's name and positions both typed; 确定 saves the name and the positions keep the keys held until 保存",
         Groups, [](const TestDb& db) {
             QWidget* w = Drive::Open("frmRole");
             Drive::ClickItem(w, "List1", 0);
             Drive::Type(w, "Text2", "新名");
             Drive::ClickNode(w, "TreeView2", "$0101");
             Drive::DblClickNode(w, "TreeView2", "GP2");
             // 确定 saves the name, but P2 is still only in List3. The keys therefore stay held on
             // 01 until Command7 saves the positions.
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList{"修改成功"});
             Drive::Key(w, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QString("01"));
             Drive::Click(w, "Command7");
             QCOMPARE(StoredGroups(db)[0], QString("01|新名|全部|2"));
             QCOMPARE(StoredBindings(db), (QStringList{"01|P1|1", "01|P2|1"}));
             Drive::Key(w, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QString("02"));
             QCOMPARE(Drive::Messages().size(), 1);
         }},
        {"岗位设置: PC2's name typed back, a flag ticked twice and its own attribute picked again: the keys show PC3, nothing asked",
         PostCategoriesTwoAttributes, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm岗位设置");
             const QStringList before = StoredPostCategories(db);
             Drive::Choose(w, "Combo1", "0001 管理岗");
             Drive::ClickItem(w, "List1", "PC2 类2");
             Drive::Type(w, "txtName", "新名");
             Drive::Type(w, "txtName", "类2");
             // Check2 clicked twice is back to its stored state. Command6 opens the attribute list
             // and the same 0001 is picked, so no field counts as changed.
             Drive::Click(w, "Check2");
             Drive::Click(w, "Check2");
             Drive::Click(w, "Command6");
             Drive::ClickItem(w, "List2", "0001 管理岗");
             QCOMPARE(Drive::Text(w, "Text2"), QString("0001 管理岗"));
             Drive::Key(w, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "txtNumber"), QString("PC3"));
             // 新增 starts a new category without asking, and no status note says the keys were
             // held.
             Drive::Click(w, "cmdAdd");
             QCOMPARE(Drive::Text(w, "cmdAdd"), QString("取消"));
             QVERIFY(Drive::Messages().isEmpty());
             QVERIFY(DialogHooks::StatusNotes().isEmpty());
             QCOMPARE(StoredPostCategories(db), before);
         }},
        {"岗位设置: PC2's name typed and 0002 picked; 确定 saves the name, the attribute still holds the keys and 新增 asks until 调整岗位属性确定",
         PostCategoriesTwoAttributes, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm岗位设置");
             Drive::Choose(w, "Combo1", "0001 管理岗");
             Drive::ClickItem(w, "List1", "PC2 类2");
             Drive::Type(w, "txtName", "新名");
             // Command6 and 0002 from List2 put the new attribute only into Text2. 确定 stores the
             // name, and 0001 stays the stored attribute.
             Drive::Click(w, "Command6");
             Drive::ClickItem(w, "List2", "0002 技术岗");
             Drive::Click(w, "cmdOk");
             QVERIFY(StoredPostCategories(db)[1].startsWith("PC2|新名||0|0|0|0001|"));
             // The attribute change still holds the keys: the down key stays on PC2, and 新增 asks
             // the drop question, which 取消 answers, keeping 0002 in Text2.
             Drive::Key(w, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "txtNumber"), QString("PC2"));
             Drive::Answer(vbCancel);
             Drive::Click(w, "cmdAdd");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Text2"), QString("0002 技术岗"));
             // Command7 stores attribute 0002, after which no part of PC2 is typed.
             Drive::Click(w, "Command7");
             QVERIFY(StoredPostCategories(db)[1].startsWith("PC2|新名||0|0|0|0002|"));
             // Both parts saved: the keys move again and 新增 asks nothing.
             Drive::Choose(w, "Combo1", "0001 管理岗");
             Drive::ClickItem(w, "List1", "PC3 类3");
             Drive::Key(w, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "txtNumber"), QString("PC4"));
             QCOMPARE(Drive::Messages().size(), 1);
         }},
        {"专项权限设置: row 1's own department picked again: Combo1's keys list 其他; another one holds them, its own one again frees them",
         SpecialRightsTwoTypes, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm专项权限设置");
             auto* grid = Drive::Get<FlexGrid>(w, "MSFlexGrid1");
             Drive::Choose(w, "Combo1", "项目管理");
             const QStringList before = StoredRights(db);
             // Opens row 1's department tree and double-clicks the given department. Row 1 is
             // Q00's right, stored under 0101.
             const auto pick = [&](const char* dept) {
                 Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
                 Drive::Click(w, "Command5");
                 Drive::DblClickNode(w, "TreeView1", dept);
             };
             // 0101 is row 1's own department, so picking it changes nothing. The up key moves
             // Combo1 to 其他, with its one row.
             pick("$0101");
             Drive::Key(w, "Combo1", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Combo1"), QString("其他"));
             QCOMPARE(grid->Rows(), 2);
             Drive::Choose(w, "Combo1", "项目管理");
             // 工程部 is a real change and holds the up key. Picking 财务部 again makes row 1 equal to
             // the stored right and frees the keys.
             pick("$0102");
             QCOMPARE(grid->TextMatrix(1, 1), QString("工程部"));
             Drive::Key(w, "Combo1", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Combo1"), QString("项目管理"));
             pick("$0101");
             QCOMPARE(grid->TextMatrix(1, 1), QString("财务部"));
             Drive::Key(w, "Combo1", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Combo1"), QString("其他"));
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(StoredRights(db), before);
         }},
        // ---- the attribute editor's name is typing of its own ----
        {"岗位设置: 0001 renamed in the attribute editor, the screen closed: 取消 keeps it open with the name, 确定 closes it and stores nothing",
         PostCategoriesTwoAttributes, [](const TestDb& db) {
             const QStringList before = JoinedRows(db, "SELECT 岗位属性, 岗位属性名称 FROM 岗位属性 ORDER BY 岗位属性");
             QWidget* w = Drive::Open("frm岗位设置");
             Drive::Choose(w, "Combo1", "0001 管理岗");
             // Command1 opens the attribute editor on 0001, with the name in Text1(1).
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Text(w, "Text1(1)"), QString("管理岗"));
             // Typed back: nothing to ask.
             Drive::Type(w, "Text1(1)", "新名");
             Drive::Type(w, "Text1(1)", "管理岗");
             // With the name typed back, clicking Command1 again raises no box.
             Drive::Click(w, "Command1");
             QVERIFY(Drive::Messages().isEmpty());
             Drive::Type(w, "Text1(1)", "新名");
             Drive::Answer(vbCancel);
             // cmdExit with a typed name asks the drop question. 取消 keeps the window registered,
             // visible and holding 新名, and Settle lets any deferred close run before the checks.
             Drive::Click(w, "cmdExit");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             Drive::Settle();
             QCOMPARE(Screens::Get("frm岗位设置"), w);
             QVERIFY(w->isVisible());
             QCOMPARE(Drive::Text(w, "Text1(1)"), QString("新名"));
             // vbOK drops the name, and the window closes without writing to 岗位属性.
             Drive::Answer(vbOK);
             Drive::Click(w, "cmdExit");
             QCOMPARE(Drive::Messages().size(), 2);
             Drive::Settle();
             QVERIFY(!Screens::Get("frm岗位设置"));
             QCOMPARE(JoinedRows(db, "SELECT 岗位属性, 岗位属性名称 FROM 岗位属性 ORDER BY 岗位属性"), before);
         }},
        {"岗位设置: 0001 renamed in the attribute editor, the panel's 新增 asks: 取消 keeps the name, 确定 empties it; a new name stored, closing asks nothing",
         PostCategoriesTwoAttributes, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm岗位设置");
             Drive::Choose(w, "Combo1", "0001 管理岗");
             Drive::Click(w, "Command1");
             Drive::Type(w, "Text1(1)", "新名");
             Drive::Answer(vbCancel);
             // Command2 is the panel's 新增. With 新名 typed it asks, and 取消 leaves 0001 and the name
             // in place.
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Text1(0)"), QString("0001"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QString("新名"));
             QCOMPARE(Drive::Text(w, "Command2"), QString("新增"));
             Drive::Answer(vbOK);
             // OK drops the name and starts a new attribute: the code box shows the generated-code
             // caption, the name box is empty and Command2 reads 取消.
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages().size(), 2);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QString("<编号自动生成>"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QString());
             QCOMPARE(Drive::Text(w, "Command2"), QString("取消"));
             // A new attribute's name typed is asked about too; once stored, nothing is.
             Drive::Type(w, "Text1(1)", "新属性");
             Drive::Answer(vbCancel);
             // A typed name for a new attribute also makes cmdExit ask. This third box, answered
             // 取消, leaves the text.
             Drive::Click(w, "cmdExit");
             QCOMPARE(Drive::Messages().size(), 3);
             QCOMPARE(Drive::Text(w, "Text1(1)"), QString("新属性"));
             // Command3 stores 新属性 as 0003, after which cmdExit closes with no fourth box.
             Drive::Click(w, "Command3");
             QCOMPARE(JoinedRows(db, "SELECT 岗位属性, 岗位属性名称 FROM 岗位属性 ORDER BY 岗位属性"),
                      (QStringList{"0001|管理岗", "0002|技术岗", "0003|新属性"}));
             Drive::Click(w, "cmdExit");
             QCOMPARE(Drive::Messages().size(), 3);
             Drive::Settle();
             QVERIFY(!Screens::Get("frm岗位设置"));
         }},
        // ---- a window opens only on what it has read ----
        {"非本部门制单人设置 opened while the database is held: closed, one box; then it opens with its tree and preparers",
         [](const TestDb& db) {
             LoadAuthFixture(db);
             // Flags G0101 so the screen lists it in Combo1 as '0101 财务部-会计'.
             db.Exec("UPDATE 岗位信息new SET 非本部门制单 = 1 WHERE 岗位代号 = 'G0101'");
         },
         [](const TestDb& db) {
             // The whole check: two top-level departments in TreeView1 and the single flagged
             // preparer in Combo1.
             OpensOnlyWhole(db, "Frm非本部门制单人设置", FromMenu("Frm非本部门制单人设置"), [](QWidget* w) {
                 QCOMPARE(Drive::NodeKeys(w, "TreeView1"), (QStringList{"$01", "$02"}));
                 QCOMPARE(Drive::Items(w, "Combo1"), QStringList{"0101 财务部-会计"});
             });
         }},
        {"岗位设置 opened from its button while the database is held: closed, one box; then it opens with the attributes",
         PostCategoriesTwoAttributes, [](const TestDb& db) {
             // EditPostCategories opens the screen modally, so the modal flag makes OpensOnlyWhole
             // run the check through InModal. Combo1 and List2 must both list the two attributes.
             OpensOnlyWhole(db, "frm岗位设置", [] { EditPostCategories(); }, [](QWidget* w) {
                 QCOMPARE(Drive::Items(w, "Combo1"), (QStringList{"0001 管理岗", "0002 技术岗"}));
                 QCOMPARE(Drive::Items(w, "List2"), (QStringList{"0001 管理岗", "0002 技术岗"}));
             }, true);
         }},
        {"员工授权部门设置 opened while the database is held: closed, one box; then it opens with its department tree",
         LoadAuthFixture, [](const TestDb& db) {
             // Two top-level departments and a node count of 7 are expected as soon as the window
             // opens.
             OpensOnlyWhole(db, "frm授权部门设置", FromMenu("frm授权部门设置"), [](QWidget* w) {
                 QCOMPARE(Drive::NodeKeys(w, "TreeView2"), (QStringList{"$01", "$02"}));
                 QCOMPARE(Drive::Get<TreeView>(w, "TreeView2")->Count(), 7);
             });
         }},
        {"员工授权管理处设置 opened while the database is held reads nothing; the picker's ▼ says one box and opens "
         "nothing; once free, ▼ opens on the departments as stored, another's new one with them",
         LoadAuthFixture, [](const TestDb& db) {
             // This screen opens with no box even while the database is held, as the case's name
             // says it reads nothing on opening. Command4, the ▼, is the first read.
             Drive::ClearMessages();
             QWidget* w = nullptr;
             {
                 DatabaseHeld held(db);
                 Screens::Show(QStringLiteral("frm授权处理项目设置"));
                 w = Screens::Get(QStringLiteral("frm授权处理项目设置"));
                 QVERIFY(w && w->isVisible());
                 QCOMPARE(Drive::Messages(), QStringList{});
                 // The refused ▼ leaves Picture1 hidden and TreeView1 empty, so no departments
                 // read earlier can be shown.
                 Drive::Click(w, "Command4");
                 QCOMPARE(Drive::Messages().size(), 1);
                 QVERIFY2(Drive::LastMessage().startsWith(QStringLiteral("数据库正被其他用户或程序使用，本次操作没有执行。")),
                          qPrintable(Drive::LastMessage()));
                 QVERIFY(!Drive::Get<QWidget>(w, "Picture1")->isVisible());
                 QCOMPARE(Drive::Get<TreeView>(w, "TreeView1")->Count(), 0);
             }
             // 05 is written after the held scope ends, so the next ▼ must read the departments
             // afresh to show it.
             OtherAdmin(db).Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('05', '新分部')");
             Drive::ClearMessages();
             Drive::Click(w, "Command4");
             QVERIFY(Drive::Get<QWidget>(w, "Picture1")->isVisible());
             QCOMPARE(Drive::NodeKeys(w, "TreeView1"), (QStringList{"$01", "$02", "$05"}));
             QCOMPARE(Drive::Messages(), QStringList{});
         }},
        {"专项权限设置 opened while the database is held: closed, one box; then it opens with its types and department tree",
         SpecialRightsTwoTypes, [](const TestDb& db) {
             // The types come sorted with 其他 first. The tree has one top-level node, $01, and 3
             // nodes in all: 01, 0101 and 0102.
             OpensOnlyWhole(db, "frm专项权限设置", FromMenu("frm专项权限设置"), [](QWidget* w) {
                 QCOMPARE(Drive::Items(w, "Combo1"), (QStringList{"其他", "项目管理"}));
                 QCOMPARE(Drive::NodeKeys(w, "TreeView1"), QStringList{"$01"});
                 QCOMPARE(Drive::Get<TreeView>(w, "TreeView1")->Count(), 3);
             });
         }},
        {"组策略设置 opened while the database is held: closed, one box; then it opens with its groups and both trees",
         GroupsWithMenus, [](const TestDb& db) {
             // The check captures db by reference for ModuleNode. OpensOnlyWhole calls it before
             // returning, so the reference is still valid when it is used.
             OpensOnlyWhole(db, "frmRole", FromMenu("frmRole"), [&](QWidget* w) {
                 QCOMPARE(Drive::Items(w, "List1"), (QStringList{"01 管理组", "02 财务组"}));
                 QVERIFY(Drive::Get<TreeView>(w, "TreeView1")->Node(ModuleNode(db, "组策略")));
                 QCOMPARE(Drive::NodeKeys(w, "TreeView2"), QStringList{"$01"});
             });
         }},
    };
    // ---- the employee box names the employee whose grants are listed ----
    const struct {
        // Both screens show the chosen employee in Text1 and the grants in List2 and have the
        // search grid MSFlexGrid2, so one body serves both.
        const char* name;
        const char* screen;
    } authScreens[] = {
        {"员工授权部门设置: 1001 shown, 王五 searched and chosen while the database is held: one box, the box names 1001 again above its "
         "grants; chosen again, 王五 is shown",
         "frm授权部门设置"},
        {"员工授权管理处设置: 1001 shown, 王五 searched and chosen while the database is held: one box, the box names 1001 again above its "
         "grants; chosen again, 王五 is shown",
         "frm授权处理项目设置"},
    };
    // screen is converted once per table row and captured by value, so each body opens its own
    // window.
    for (const auto& a : authScreens) {
        const QString screen = QString::fromUtf8(a.screen);
        out << RowCase{a.name,
                       [](const TestDb& db) {
                           LoadAuthFixture(db);
                           // 1001 is granted on both screens, 客服部 in 授权部门 and GL04 in 授权小区. List2
                           // therefore holds exactly one grant whichever screen runs.
                           db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1001', '0201', '客服部')");
                           db.Exec("INSERT INTO 授权小区 (工号, 管理处代号) VALUES ('1001', 'GL04')");
                       },
                       [screen](const TestDb& db) {
                           QWidget* w = Drive::Open(screen);
                           ChooseEmployee(w, "1001", "1001");
                           const QStringList grants = Drive::Items(w, "List2");
                           QCOMPARE(grants.size(), 1);
                           Drive::Type(w, "Text1", "王五");
                           Drive::Click(w, "Command7");
                           // The search for 王五 gives one hit, 1003, in row 1 of MSFlexGrid2.
                           QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), QStringList{"1003"});
                           {
                               DatabaseHeld held(db);
                               Drive::ClearMessages();
                               // Choosing 1003 needs a read and is refused. Text1 must name 1001
                               // again, matching the grants still listed.
                               Drive::DblClickCell(w, "MSFlexGrid2", 1, 1);
                               QCOMPARE(Drive::Messages().size(), 1);
                           }
                           QCOMPARE(Drive::Text(w, "Text1"), QString("1001 张三"));
                           QCOMPARE(Drive::Items(w, "List2"), grants);
                           // The hits stay open: the choice is made again once the database is free.
                           QVERIFY(Drive::Get<QWidget>(w, "MSFlexGrid2")->isVisible());
                           // With the database free, the same hit is chosen. 1003 has no grant on
                           // these screens, so List2 empties, and the box count stays 1.
                           Drive::DblClickCell(w, "MSFlexGrid2", 1, 1);
                           QCOMPARE(Drive::Text(w, "Text1"), QString("1003 王五"));
                           QCOMPARE(Drive::Items(w, "List2"), QStringList{});
                           QCOMPARE(Drive::Messages().size(), 1);
                       }};
    }
    // ---- another administrator at the same time ----
    out << RowCase{"组策略设置: 01 shown, another changed its description and file level; the name typed and 确定 stores the name only",
                   Groups, [](const TestDb& db) {
                       QWidget* w = Drive::Open("frmRole");
                       Drive::ClickItem(w, "List1", 0);
                       OtherAdmin(db).Exec("UPDATE [Group] SET Memo = ?, FileLevel = 5 WHERE GroupID = '01'", {"他的说明"});
                       Drive::Type(w, "Text2", "新名");
                       Drive::Click(w, "Command2");
                       QCOMPARE(Drive::Messages(), QStringList{"修改成功"});
                       QCOMPARE(StoredGroups(db), (QStringList{"01|新名|他的说明|5", "02|财务组||1"}));
                   }};
    // Another renames 01 after it is shown. The save then refuses with ChangedMeanwhileText and
    // writes neither 新名 nor file level 3.
    out << RowCase{"组策略设置: 01's name changed by another and typed here: 确定 writes nothing and keeps the typing; the line clicked "
                   "again and the typing dropped shows their name",
                   Groups, [](const TestDb& db) {
                       QWidget* w = Drive::Open("frmRole");
                       Drive::ClickItem(w, "List1", 0);
                       OtherAdmin(db).Exec("UPDATE [Group] SET GroupName = '他的名' WHERE GroupID = '01'");
                       Drive::Type(w, "Text2", "新名");
                       Drive::Type(w, "Text4", "3");
                       Drive::Click(w, "Command2");
                       QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
                       QCOMPARE(StoredGroups(db), (QStringList{"01|他的名|全部|2", "02|财务组||1"}));
                       QCOMPARE(Drive::Text(w, "Text2"), QString("新名"));
                       QCOMPARE(Drive::Text(w, "Text4"), QString("3"));
                       // Still typed: the keys stay on 01.
                       Drive::Key(w, "List1", Qt::Key_Down);
                       QCOMPARE(Drive::Get<QListWidget>(w, "List1")->currentRow(), 0);
                       QCOMPARE(Drive::Text(w, "Text2"), QString("新名"));
                       Drive::ClearMessages();
                       // vbOK answers the drop question raised by clicking 01 again. The typing
                       // goes, and the reread shows 他的名 with file level 2.
                       Drive::Answer(vbOK);
                       Drive::ClickItem(w, "List1", 0);
                       QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
                       QCOMPARE(Drive::Text(w, "Text2"), QString("他的名"));
                       QCOMPARE(Drive::Text(w, "Text4"), QString("2"));
                   }};
    // A description stored with CR LF keeps them unless the user changes it; a changed one
    // is stored with CR LF.
    const struct {
        const char* name;
        const char* typedName;    // typed into Text2; null: nothing typed
        const char* moreLine;     // a line typed at the end of Text3; null: none
        const char* stored;       // the description stored afterwards
    } crlf[] = {
        {"组策略设置: a description stored with CR LF shown, nothing typed, 确定: stored as it was", nullptr, nullptr, "一行\r\n二行"},
        {"组策略设置: a description stored with CR LF shown, the name typed, 确定: the description stored as it was", "新名", nullptr,
         "一行\r\n二行"},
        {"组策略设置: a line typed at the end of a description stored with CR LF, 确定: stored with CR LF", nullptr, "三行",
         "一行\r\n二行\r\n三行"},
    };
    // Null pointers become empty QStrings, and the body takes an empty value as a step to skip.
    for (const auto& c : crlf) {
        const QString typedName = c.typedName ? QString::fromUtf8(c.typedName) : QString();
        const QString moreLine = c.moreLine ? QString::fromUtf8(c.moreLine) : QString();
        const QString stored = QString::fromUtf8(c.stored);
        out << RowCase{c.name,
                       [](const TestDb& db) {
                           Groups(db);
                           // 01's Memo gets two lines joined by CR LF. A save must leave it
                           // exactly as stored unless the description itself was edited.
                           db.Exec("UPDATE [Group] SET Memo = ? WHERE GroupID = '01'", {QStringLiteral("一行\r\n二行")});
                       },
                       [typedName, moreLine, stored](const TestDb& db) {
                           QWidget* w = Drive::Open("frmRole");
                           Drive::ClickItem(w, "List1", 0);
                           // Only the steps with a value run, so the first table row is a save
                           // with no edit at all.
                           if (!typedName.isEmpty()) Drive::Type(w, "Text2", typedName);
                           if (!moreLine.isEmpty()) TypeNewLine(w, "Text3", moreLine);
                           Drive::Click(w, "Command2");
                           QCOMPARE(Drive::Messages(), QStringList{"修改成功"});
                           // Memo is read raw from the database, so CR LF against a bare LF shows
                           // in the comparison.
                           QCOMPARE(db.Value("SELECT Memo FROM [Group] WHERE GroupID = '01'").toString(), stored);
                       }};
    }
    // PC2's duty description stored with CR LF: 确定 writes only what was changed here, over
    // PC2 as it was read (another administrator's change in between).
    const struct {
        const char* name;
        const char* other;     // another administrator's change after PC2 was shown; null: none
        const char* typedName; // typed into txtName; null: nothing typed
        const char* moreLine;  // a line typed at the end of txtMemo; null: none
        bool refused;          // 确定 says another changed it meanwhile
        const char* stored;    // PC2 afterwards: name|description|部门主管审批X|CzyDH
    } postMemo[] = {
        {"岗位设置: PC2's description stored with CR LF, nothing typed, 确定: PC2 stored as it was, stamp included", nullptr, nullptr,
         nullptr, false, "类2|一行\r\n二行|0|7000"},
        {"岗位设置: PC2's description stored with CR LF, the name typed while another ticked 部门主管审批X, 确定: the name written, "
         "the description and their tick as stored",
         "UPDATE 岗位类别 SET 部门主管审批X = 1 WHERE 岗位类别编号 = 'PC2'", "新名", nullptr, false, "新名|一行\r\n二行|1|8001"},
        {"岗位设置: a line typed at the end of PC2's description stored with CR LF, 确定: stored with CR LF", nullptr, nullptr, "三行",
         false, "类2|一行\r\n二行\r\n三行|0|8001"},
        {"岗位设置: a line typed at the end of PC2's description another changed meanwhile, 确定: refused, nothing written, the "
         "typing kept",
         "UPDATE 岗位类别 SET 备注 = '他的' WHERE 岗位类别编号 = 'PC2'", nullptr, "三行", true, "类2|他的|0|7000"},
    };
    // Each table row's values are copied into locals for the body; a null pointer becomes an empty
    // string, and the body skips an empty step.
    for (const auto& c : postMemo) {
        const QString other = c.other ? QString::fromUtf8(c.other) : QString();
        const QString typedName = c.typedName ? QString::fromUtf8(c.typedName) : QString();
        const QString moreLine = c.moreLine ? QString::fromUtf8(c.moreLine) : QString();
        const bool refused = c.refused;
        const QString stored = QString::fromUtf8(c.stored);
        out << RowCase{c.name,
                       [](const TestDb& db) {
                           PostCategories(db);
                           // PC2's 备注 gets CR LF, and its CzyDH stays 7000 from the seed. That
                           // lets the stored value show whether the save rewrote the row (8001) or
                           // left it alone (7000).
                           db.Exec("UPDATE 岗位类别 SET 备注 = ? WHERE 岗位类别编号 = 'PC2'", {QStringLiteral("一行\r\n二行")});
                       },
                       [other, typedName, moreLine, refused, stored](const TestDb& db) {
                           QWidget* w = Drive::Open("frm岗位设置");
                           Drive::Choose(w, "Combo1", "0001 管理岗");
                           Drive::ClickItem(w, "List1", "PC2 类2");
                           // before is read after the screen showed PC2 and before any change by
                           // another, so the no-change row compares against the seed.
                           const QStringList before = StoredPostCategories(db);
                           // Another's change comes after the screen read PC2. A tick of 部门主管审批X
                           // must survive a name save, and a changed 备注 must make an edit of 备注
                           // refused.
                           if (!other.isEmpty()) OtherAdmin(db).Exec(other);
                           if (!typedName.isEmpty()) Drive::Type(w, "txtName", typedName);
                           if (!moreLine.isEmpty()) TypeNewLine(w, "txtMemo", moreLine);
                           // memo is the editor's text before the save, kept to compare against
                           // after a refusal.
                           const QString memo = Drive::Get<QPlainTextEdit>(w, "txtMemo")->toPlainText();
                           Drive::ClearMessages();
                           Drive::Click(w, "cmdOk");
                           QCOMPARE(Drive::Messages(), refused ? QStringList{ChangedMeanwhileText()} : QStringList());
                           QCOMPARE(JoinedRows(db, "SELECT 岗位类别名称, 备注, 部门主管审批X, CzyDH FROM 岗位类别 WHERE 岗位类别编号 = 'PC2'"),
                                    QStringList{stored});
                           // When nobody changed anything, the whole table, time stamps included,
                           // must be as it was.
                           if (other.isEmpty() && typedName.isEmpty() && moreLine.isEmpty()) QCOMPARE(StoredPostCategories(db), before);
                           if (refused) {
                               QCOMPARE(Drive::Get<QPlainTextEdit>(w, "txtMemo")->toPlainText(), memo);
                               // After a refusal the record still counts as typed, so the keys
                               // stay held.
                               QVERIFY(EditedRecord::Of(Drive::Get<QListWidget>(w, "List1"))->IsTyped());
                           }
                       }};
    }
    {
        // Group 01 (P1, P2 bound) shown; another then unbinds P2 and binds P3. Here P1 is
        // taken out: the save unbinds P1 only.
        out << RowCase{"组策略设置: another unbound P2 and bound P3 to the group shown; P1 taken out here, 保存 unbinds P1 and leaves theirs",
                       [](const TestDb& db) {
                           // Adds P3 under 0101 and a second binding, so 01 lists P1 and P2 when
                           // shown.
                           Groups(db);
                           db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) VALUES ('P3', '出纳', '0101', 'C')");
                           db.Exec("INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES ('01', 'P2', 1)");
                       },
                       [](const TestDb& db) {
                           QWidget* w = Drive::Open("frmRole");
                           Drive::ClickItem(w, "List1", 0);
                           QCOMPARE(Drive::Items(w, "List3").size(), 2);
                           // Another's change lands after the screen read P1 and P2, and List3
                           // still shows those two.
                           OtherAdmin(db).Script(QStringLiteral("DELETE FROM 岗位权限设置 WHERE 组代号 = '01' AND 岗位代号 = 'P2';"
                                                                " INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES ('01', 'P3', 1)"));
                           Drive::ClickItem(w, "List3", 0);
                           Drive::Click(w, "Command6");
                           Drive::Click(w, "Command7");
                           QVERIFY(Drive::Messages().isEmpty());
                           QCOMPARE(StoredBindings(db), QStringList{"01|P3|1"});
                           // Shown again, the group lists what is stored.
                           Drive::ClickItem(w, "List1", 1);
                           Drive::ClickItem(w, "List1", 0);
                           QCOMPARE(Drive::Items(w, "List3").size(), 1);
                           QVERIFY(Drive::Items(w, "List3")[0].startsWith("P3 出纳"));
                       }};
    }
    // Group 01 shown, then deleted by another administrator: whatever is written under it
    // writes nothing, says so, and the group list is read again; what was typed stays.
    const struct {
        const char* name;
        // act tries a write on the shown group, said is the box the attempt must end with, and
        // kept checks what the user typed or ticked once the attempt is over.
        std::function<void(QWidget*, const TestDb&)> act;
        const char* said;
        std::function<void(QWidget*)> kept;
    } gone[] = {
        {"组策略设置: 01 deleted by another, its name typed here: 确定 writes nothing, says so, the groups read again, the name stays",
         [](QWidget* w, const TestDb&) {
             Drive::Type(w, "Text2", "新名");
             Drive::Click(w, "Command2");
         },
         "修改失败，该组策略已不存在", [](QWidget* w) { QCOMPARE(Drive::Text(w, "Text2"), QString("新名")); }},
        {"组策略设置: 01 deleted by another, P2 added here: 保存 stores no position under it, says so, the groups read again, P2 stays listed",
         [](QWidget* w, const TestDb&) {
             Drive::ClickNode(w, "TreeView2", "$0101");
             Drive::DblClickNode(w, "TreeView2", "GP2");
             Drive::Click(w, "Command7");
         },
         "保存失败，该组策略已不存在", [](QWidget* w) { QCOMPARE(Drive::Items(w, "List3").size(), 2); }},
        {"组策略设置: 01 deleted by another, a menu ticked here: no grant stored, said, the tick taken back, the groups read again",
         [](QWidget* w, const TestDb& db) { Drive::TickNode(w, "TreeView1", ModuleNode(db, "系统权限设置")); },
         "设置失败，该组策略已不存在", [](QWidget* w) { QCOMPARE(TickedNodes(w, "TreeView1"), QStringList{}); }},
        {"组策略设置: 01 deleted by another, 删除 here: said, the groups read again",
         [](QWidget* w, const TestDb&) {
             Drive::Answer(vbYes);
             Drive::Click(w, "Command3");
         },
         "删除失败，该组策略已不存在", [](QWidget*) {}},
    };
    for (const auto& g : gone) {
        const QString said = QString::fromUtf8(g.said);
        // act and kept are copied into the lambda by init-capture, so the body does not depend on
        // the table after the loop.
        out << RowCase{g.name, GroupsWithMenus, [act = g.act, kept = g.kept, said](const TestDb& db) {
                           QWidget* w = Drive::Open("frmRole");
                           Drive::ClickItem(w, "List1", 0);
                           // The group is deleted after the screen read it, so act meets a group
                           // that is shown but gone.
                           OtherDeletesGroup01(db);
                           act(w, db);
                           // Only the last box is compared because 删除 asks its question first. The
                           // body also checks that no 修改成功 appeared.
                           QCOMPARE(Drive::LastMessage(), said);
                           QVERIFY(!Drive::Messages().contains("修改成功"));
                           // Nothing was written back: only 02 remains, with no bindings and no
                           // GroupPrivilege row for 01.
                           QCOMPARE(StoredGroups(db), QStringList{"02|财务组||1"});
                           QCOMPARE(StoredBindings(db), QStringList{});
                           QCOMPARE(db.Count("GroupPrivilege", "GroupID = '01'"), 0);
                           QCOMPARE(Drive::Items(w, "List1"), QStringList{"02 财务组"});
                           kept(w);
                           // Nothing is shown that a save could act on.
                           Drive::ClearMessages();
                           // With 01 gone from List1, no group is chosen, so 保存 asks for one and
                           // writes nothing.
                           Drive::Click(w, "Command7");
                           QCOMPARE(Drive::Messages(), QStringList{"请先选择组策略"});
                           QCOMPARE(StoredBindings(db), QStringList{});
                       }};
    }
    // Preparer G0101 chosen, then ended by another administrator or its position deleted:
    // a department added to it stores nothing, says so, and the preparers are read again.
    const struct {
        const char* name;
        const char* other;
    } preparerGone[] = {
        {"非本部门制单人设置: G0101 chosen, made no longer a preparer by another; 工程部 added here: nothing stored, said, the "
         "preparers read again",
         "UPDATE 岗位信息new SET 非本部门制单 = 0 WHERE 岗位代号 = 'G0101'"},
        {"非本部门制单人设置: G0101 chosen, its position deleted by another; 工程部 added here: nothing stored, said, the preparers "
         "read again",
         "DELETE FROM 岗位信息new WHERE 岗位代号 = 'G0101'"},
    };
    for (const auto& c : preparerGone) {
        const QString other = QString::fromUtf8(c.other);
        out << RowCase{c.name,
                       [](const TestDb& db) {
                           // Two preparers, G0101 and G0102, so after G0101 is gone the reread
                           // Combo1 still lists G0102's line.
                           LoadAuthFixture(db);
                           db.Exec("UPDATE 岗位信息new SET 非本部门制单 = 1 WHERE 岗位代号 IN ('G0101', 'G0102')");
                       },
                       [other](const TestDb& db) {
                           QWidget* w = Drive::Open("Frm非本部门制单人设置");
                           Drive::Choose(w, "Combo1", "0101 财务部-会计");
                           // The other's change lands after '0101 财务部-会计' is chosen. Adding 工程部 is
                           // then asked, answered Yes and refused.
                           OtherAdmin(db).Exec(other);
                           Drive::ClickNode(w, "TreeView1", "$0102");
                           Drive::Answer(vbYes);
                           Drive::Click(w, "Command1");
                           QCOMPARE(Drive::Messages(), (QStringList{"是否要添加[0102 工程部]？", "添加失败，该非本部门制单人已不存在"}));
                           QCOMPARE(db.Count("报销部门设置"), 0);
                           // The reread Combo1 holds only G0102, with no current item, and List1
                           // is empty.
                           QCOMPARE(Drive::Items(w, "Combo1"), QStringList{"0102 工程部-工程经理"});
                           QCOMPARE(Drive::Get<QComboBox>(w, "Combo1")->currentIndex(), -1);
                           QCOMPARE(Drive::Items(w, "List1"), QStringList{});
                       }};
    }
    // A right of 项目管理 in row 1 (Q00) deleted by another administrator; here 工程部 and P02
    // are chosen for it.
    out << RowCase{"专项权限设置: row 1's right deleted by another, 工程部 and P02 chosen for it: nothing written, said; the rights read "
                   "again, 工程部 waits in a row of its own and its position saves a new right",
                   SpecialRights, [](const TestDb& db) {
                       QWidget* w = Drive::Open("frm专项权限设置");
                       auto* grid = Drive::Get<FlexGrid>(w, "MSFlexGrid1");
                       Drive::Choose(w, "Combo1", "项目管理");
                       // Column 4 holds the position code. Row 1 shows Q00 before another deletes
                       // that right.
                       QCOMPARE(grid->TextMatrix(1, 4), QString("Q00"));
                       OtherAdmin(db).Exec("DELETE FROM 专项审核权限表 WHERE 岗位代号 = 'Q00'");
                       const QStringList before = StoredRights(db);
                       Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
                       Drive::Click(w, "Command5");
                       Drive::DblClickNode(w, "TreeView1", "$0102");
                       Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
                       Drive::Click(w, "Command6");
                       Drive::ClearMessages();  // Q00 is not 工程部's: the picker says so
                       // The position save is checked against the stored right. That right is
                       // gone, so nothing is written.
                       Drive::DblClickItem(w, "List1", 0);
                       QCOMPARE(Drive::Messages(), QStringList{"保存失败，该项权限设置已不存在"});
                       QCOMPARE(StoredRights(db), before);
                       // Read again: Q01 to Q39, then 工程部 waiting for its position.
                       QCOMPARE(grid->Rows(), 41);
                       QCOMPARE(grid->TextMatrix(1, 4), QString("Q01"));
                       QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 40).mid(1),
                                (QStringList{"工程部", QString(), "0102", QString(), QString()}));
                       // The typing is held: Combo1's keys list no other type.
                       Drive::Key(w, "Combo1", Qt::Key_Up);
                       QCOMPARE(Drive::Text(w, "Combo1"), QString("项目管理"));
                       // Row 40's position saves a new right. OneRowAdded compares the rights
                       // before and after, and the new line must end with 0102 and P02.
                       Drive::ClickCell(w, "MSFlexGrid1", 40, 2);
                       Drive::Click(w, "Command6");
                       Drive::DblClickItem(w, "List1", 0);
                       QCOMPARE(Drive::Messages().size(), 1);
                       const QStringList after = StoredRights(db);
                       OneRowAdded(before, after);
                       QVERIFY(after.last().endsWith("|项目管理|0102|P02"));
                   }};
    out << RowCase{"专项权限设置: row 1's right moved to 工程部 by another, Q40 chosen for it here: refused, nothing written; 项目管理 "
                   "chosen again shows theirs",
                   [](const TestDb& db) {
                       SpecialRights(db);
                       db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 起始日期) VALUES ('Q40', '岗40', '0101', '2015-01-01')");
                   },
                   [](const TestDb& db) {
                       QWidget* w = Drive::Open("frm专项权限设置");
                       auto* grid = Drive::Get<FlexGrid>(w, "MSFlexGrid1");
                       Drive::Choose(w, "Combo1", "项目管理");
                       // Row 1's right is moved to 0102 and P02 after the grid was read, while the
                       // grid still shows Q00 under 0101.
                       OtherAdmin(db).Exec("UPDATE 专项审核权限表 SET 部门代号 = '0102', 岗位代号 = 'P02' WHERE 岗位代号 = 'Q00'");
                       const QStringList before = StoredRights(db);
                       Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
                       Drive::Click(w, "Command6");
                       // Choosing Q40 for row 1 is refused because the stored right no longer
                       // matches the one read. The grid keeps Q00 until 项目管理 is chosen again.
                       Drive::DblClickItem(w, "List1", int(Drive::Items(w, "List1").indexOf("Q40 岗40[]")));
                       QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
                       QCOMPARE(StoredRights(db), before);
                       QCOMPARE(grid->TextMatrix(1, 4), QString("Q00"));
                       Drive::Choose(w, "Combo1", "项目管理");
                       // Choosing the type again reads the grid. mid(1, 4) takes columns 1 to 4 of
                       // row 1, which now hold their 工程部 and P02.
                       QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 1).mid(1, 4), (QStringList{"工程部", "工程师[]", "0102", "P02"}));
                   }};
    // Row 1's right of 项目管理 (Q00) changed, deleted, or deleted and stored anew by another
    // administrator; 删除 here deletes nothing, says why, and the rights are read again.
    const struct {
        const char* name;
        const char* other;
        const char* said;
        int rows;           // grid rows afterwards, the header included
        const char* first;  // 岗位代号 of row 1 afterwards
        bool firstIsRead;   // row 1 is the right read (another changed it), not another one
    } rightDeletes[] = {
        {"专项权限设置: row 1's right moved to 工程部 by another, 删除 here: refused, nothing deleted, the rights read again",
         "UPDATE 专项审核权限表 SET 部门代号 = '0102', 岗位代号 = 'P02' WHERE 岗位代号 = 'Q00'", "该记录已被其他用户修改，本次删除没有执行。",
         41, "P02", true},
        {"专项权限设置: row 1's right deleted by another, 删除 here: said, the rights read again",
         "DELETE FROM 专项审核权限表 WHERE 岗位代号 = 'Q00'", "该项权限设置已不存在", 40, "Q01", false},
        {"专项权限设置: row 1's right deleted by another and stored anew, 删除 here: the new one is not deleted, said, the rights "
         "read again",
         "DELETE FROM 专项审核权限表 WHERE 岗位代号 = 'Q00'; INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES ('项目管理', '0101', 'Q00')",
         "该项权限设置已不存在", 41, "Q00", false},
    };
    // Each table row's strings, counts and flag are copied into locals and captured by the body.
    for (const auto& c : rightDeletes) {
        const QString other = QString::fromUtf8(c.other);
        const QString said = QString::fromUtf8(c.said);
        const int rows = c.rows;
        const QString first = QString::fromUtf8(c.first);
        const bool firstIsRead = c.firstIsRead;
        out << RowCase{c.name, SpecialRights, [other, said, rows, first, firstIsRead](const TestDb& db) {
                           QWidget* w = Drive::Open("frm专项权限设置");
                           auto* grid = Drive::Get<FlexGrid>(w, "MSFlexGrid1");
                           Drive::Choose(w, "Combo1", "项目管理");
                           // read is row 1's ID before another's change. It names the right this
                           // 删除 is meant for.
                           const QString read = grid->TextMatrix(1, 5);
                           OtherAdmin(db).Script(other);
                           const QStringList before = StoredRights(db);
                           Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
                           Drive::Answer(vbYes);
                           // Command7 is 删除 for the clicked row. Yes answers 确认要删除？, and the
                           // second box says why nothing was deleted.
                           Drive::Click(w, "Command7");
                           QCOMPARE(Drive::Messages(), (QStringList{"确认要删除？", said}));
                           QCOMPARE(StoredRights(db), before);
                           // Rows counts the header: 41 while 40 rights remain, 40 once one is
                           // gone.
                           QCOMPARE(grid->Rows(), rows);
                           QCOMPARE(grid->TextMatrix(1, 4), first);
                           // Only in the moved row is row 1 still the right that was read, with
                           // the same ID. A right stored anew for Q00 gets another ID, so
                           // firstIsRead is false even though row 1 shows Q00.
                           QCOMPARE(grid->TextMatrix(1, 5) == read, firstIsRead);
                       }};
    }
    // A new right of 项目管理: 工程部 picked and its position offered; another ends or
    // deletes 工程部 before the position is chosen: nothing written, said; the department
    // picker, read again when it opens, no longer offers it.
    const struct {
        const char* name;
        const char* other;
    } rightUnderGoneDept[] = {
        {"专项权限设置: 工程部 picked for a new right, another ends it before its position is chosen: nothing stored, said",
         "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '0102'"},
        {"专项权限设置: 工程部 picked for a new right, another deletes it before its position is chosen: nothing stored, said",
         "DELETE FROM 职能部门new WHERE 职能部门编号 = '0102'"},
    };
    for (const auto& c : rightUnderGoneDept) {
        const QString other = QString::fromUtf8(c.other);
        out << RowCase{c.name, SpecialRights, [other](const TestDb& db) {
                           QWidget* w = Drive::Open("frm专项权限设置");
                           auto* grid = Drive::Get<FlexGrid>(w, "MSFlexGrid1");
                           Drive::Choose(w, "Combo1", "项目管理");
                           const QStringList before = StoredRights(db);
                           // Command2 adds row 41 under the 40 rights. 工程部 is picked for that row
                           // and its one position is offered.
                           Drive::Click(w, "Command2");
                           Drive::Click(w, "Command5");
                           Drive::DblClickNode(w, "TreeView1", "$0102");
                           Drive::ClickCell(w, "MSFlexGrid1", 41, 2);
                           Drive::Click(w, "Command6");
                           QCOMPARE(Drive::Items(w, "List1"), QStringList{"P02 工程师[]"});
                           // The department is ended or deleted between the offer and the choice
                           // of P02.
                           OtherAdmin(db).Exec(other);
                           Drive::DblClickItem(w, "List1", 0);
                           QCOMPARE(Drive::Messages(), QStringList{"保存失败，部门【工程部】已终止或已不存在"});
                           QCOMPARE(StoredRights(db), before);
                           // Row 41 got no ID, and the position list was hidden.
                           QCOMPARE(grid->TextMatrix(41, 5), QString());
                           QVERIFY(Drive::Get<QWidget>(w, "List1")->isHidden());
                           // The department picker of the row reads the departments as stored.
                           Drive::ClickCell(w, "MSFlexGrid1", 41, 1);
                           Drive::Click(w, "Command5");
                           QCOMPARE(Drive::LastMessage(), QString("0102已经终止或被删除，该项权限设置已经作废，请删除。"));
                           QVERIFY(Drive::Get<QWidget>(w, "TreeView1")->isHidden());
                           QCOMPARE(StoredRights(db), before);
                       }};
    }
    // 财务部 and 客服部 ticked for 1002; another removes or ends 客服部 before 添加: nothing
    // granted, said, the check tree read again with 财务部 still ticked.
    const struct {
        const char* name;
        const char* other;
    } grantUnderGoneDept[] = {
        {"授权部门设置: 财务部 and 客服部 ticked for 1002, another removes 客服部 meanwhile: 添加 grants nothing, says so, the tree "
         "read again with 财务部 still ticked; 添加 then grants 财务部",
         "DELETE FROM 职能部门new WHERE 职能部门编号 = '0201'"},
        {"授权部门设置: 财务部 and 客服部 ticked for 1002, another ends 客服部 meanwhile: 添加 grants nothing, says so, the tree "
         "read again with 财务部 still ticked; 添加 then grants 财务部",
         "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '0201'"},
    };
    for (const auto& c : grantUnderGoneDept) {
        const QString other = QString::fromUtf8(c.other);
        out << RowCase{c.name, LoadAuthFixture, [other](const TestDb& db) {
                           QWidget* w = Drive::Open("frm授权部门设置");
                           // 1002 is chosen first, so both ticks belong to 1002. The other's
                           // change lands between the ticks and 添加.
                           ChooseEmployee(w, "1002", "1002");
                           Drive::TickNode(w, "TreeView2", "$0101");
                           Drive::TickNode(w, "TreeView2", "$0201");
                           OtherAdmin(db).Exec(other);
                           Drive::Click(w, "Command1");
                           // One box names the gone department. Nothing is granted, not even 0101,
                           // because the whole 添加 is refused.
                           QCOMPARE(Drive::Messages(), QStringList{"部门【0201 客服部】已不存在！"});
                           QCOMPARE(db.Count("授权部门"), 0);
                           auto* tree = Drive::Get<TreeView>(w, "TreeView2");
                           QVERIFY(!tree->Node("$0201"));
                           // The reread tree drops $0201 and keeps 财务部 ticked, so the second 添加
                           // grants 0101 alone.
                           QVERIFY(TreeView::Checked(tree->Node("$0101")));
                           Drive::Click(w, "Command1");
                           QCOMPARE(Drive::Messages().size(), 1);
                           QCOMPARE(JoinedRows(db, "SELECT 工号, 部门代号 FROM 授权部门"), QStringList{"1002|0101"});
                           QCOMPARE(Drive::Items(w, "List2"), QStringList{"0101 财务部"});
                       }};
    }
    // An employee's grants come only from what was ticked for that employee: the check
    // tree is made again, nothing ticked, for each employee chosen, from the search list
    // or with the finder's picker, whether the ticks were made with nobody chosen or for
    // the employee chosen before (and granted to that one).
    const struct {
        const char* name;
        bool grantFirst;  // 1001 chosen first, the ticks granted to 1001
        bool byPicker;    // 1002 chosen with the finder's picker, else from the search list
    } ticksBeforeChoice[] = {
        {"授权部门设置: 分公司 ticked with nobody chosen, 1002 chosen from the search list: nothing ticked, 添加 grants nothing", false,
         false},
        {"授权部门设置: 分公司 ticked with nobody chosen, 1002 chosen with the picker: nothing ticked, 添加 grants nothing", false, true},
        {"授权部门设置: 1001 chosen, 分公司 ticked (客服部 with it) and 添加; 1002 chosen from the search list: nothing ticked, 添加 "
         "grants 1002 nothing",
         true, false},
        {"授权部门设置: 1001 chosen, 分公司 ticked (客服部 with it) and 添加; 1002 chosen with the picker: nothing ticked, 添加 grants "
         "1002 nothing",
         true, true},
    };
    for (const auto& c : ticksBeforeChoice) {
        const bool grantFirst = c.grantFirst;
        const bool byPicker = c.byPicker;
        out << RowCase{c.name, LoadAuthFixture, [grantFirst, byPicker](const TestDb& db) {
                           QWidget* w = Drive::Open("frm授权部门设置");
                           if (grantFirst) ChooseEmployee(w, "1001", "1001");
                           // Ticking the top node $02 also ticks its child $0201, as TickedNodes
                           // shows.
                           Drive::TickNode(w, "TreeView2", "$02");
                           QCOMPARE(TickedNodes(w, "TreeView2"), (QStringList{"$02", "$0201"}));
                           if (grantFirst) {
                               Drive::Click(w, "Command1");
                               QCOMPARE(JoinedRows(db, "SELECT 工号, 部门代号 FROM 授权部门"), QStringList{"1001|0201"});
                           }
                           // With the picker, 1002 is found under 0102.
                           if (byPicker) ChooseWithPicker(w, "0102", "1002");
                           else ChooseEmployee(w, "1002", "1002");
                           QCOMPARE(Drive::Text(w, "Text1"), QString("1002 李四"));
                           QCOMPARE(TickedNodes(w, "TreeView2"), QStringList{});
                           // The tree made for 1002 leaves out 1002's own 0102. Its two
                           // sub-departments then stand at the top level of the shape, with no
                           // indent.
                           QCOMPARE(WholeTree(w, "TreeView2"),
                                    (QStringList{"$01", "  $0101", "$02", "  $0201", "$010201", "$010202"}));
                           Drive::ClearMessages();
                           Drive::Click(w, "Command1");
                           QCOMPARE(Drive::Messages(), QStringList{"请勾选要授权的部门！"});
                           // In the grantFirst rows, 1001's earlier grant of 0201 stays the only
                           // one.
                           QCOMPARE(JoinedRows(db, "SELECT 工号, 部门代号 FROM 授权部门"),
                                    grantFirst ? QStringList{"1001|0201"} : QStringList{});
                       }};
    }
    out << RowCase{"授权部门设置: 1001 chosen, 分公司 ticked; 孙八 (no position) chosen: said, nothing ticked; the picker opened and "
                   "closed frees 添加, which grants 孙八 nothing",
                   LoadAuthFixture, [](const TestDb& db) {
                       QWidget* w = Drive::Open("frm授权部门设置");
                       ChooseEmployee(w, "1001", "1001");
                       Drive::TickNode(w, "TreeView2", "$02");
                       // 1007 has no position, so choosing 孙八 is reported in a box and the tree is
                       // left with no tick.
                       ChooseEmployee(w, "孙八", "1007");
                       QCOMPARE(Drive::Messages(), QStringList{"员工【1007 孙八】没有岗位，不能授权部门！"});
                       QCOMPARE(TickedNodes(w, "TreeView2"), QStringList{});
                       // The picker opened and closed frees Command1, which then refuses because
                       // nothing is ticked.
                       Drive::Click(w, "Command4");
                       Drive::Click(w, "Command4");
                       QVERIFY(Drive::Get<QWidget>(w, "Command1")->isEnabled());
                       Drive::ClearMessages();
                       Drive::Click(w, "Command1");
                       QCOMPARE(Drive::Messages(), QStringList{"请勾选要授权的部门！"});
                       QCOMPARE(db.Count("授权部门"), 0);
                   }};
    // The organisation changed by another administrator after the window opened (a
    // department added, one renamed, one moved, one ended): the check tree made for the
    // employee chosen next, and the finder's picker opened again, show it as stored.
    out << RowCase{"授权部门设置: the picker opened and closed; another adds 05, renames 客服部, moves 财务部 under 分公司 and ends "
                   "工程一组: 1002 chosen and the picker opened again show them as stored",
                   LoadAuthFixture, [](const TestDb& db) {
                       QWidget* w = Drive::Open("frm授权部门设置");
                       Drive::Click(w, "Command4");
                       // The full picker tree as first read: 0101 and 0102 under 01, with 010201
                       // and 010202 under 0102.
                       QCOMPARE(WholeTree(w, "TreeView1"),
                                (QStringList{"$01", "  $0101", "  $0102", "    $010201", "    $010202", "$02", "  $0201"}));
                       // Command6 closes the picker before another changes the organisation.
                       Drive::Click(w, "Command6");
                       OtherAdmin(db).Script(QStringLiteral(
                           "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('05', '新分部');"
                           " UPDATE 职能部门new SET 职能部门名称 = '客户部' WHERE 职能部门编号 = '0201';"
                           " UPDATE 上级部门new SET 上级部门编号 = '02' WHERE 职能部门编号 = '0101';"
                           " UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '010201'"));
                       ChooseEmployee(w, "1002", "1002");
                       // The tree read for 1002 shows 0101 moved under 02, the new 05 and no ended
                       // 010201. 0102 is left out for 1002, so 010202 stands at the top level.
                       QCOMPARE(WholeTree(w, "TreeView2"), (QStringList{"$01", "$02", "  $0101", "  $0201", "$05", "$010202"}));
                       QCOMPARE(Drive::Get<TreeView>(w, "TreeView2")->Node("$0201")->text(0), QString("0201 客户部"));
                       Drive::Click(w, "Command4");
                       // The picker, opened again, shows the same changes with 0102 kept and
                       // 010202 under it.
                       QCOMPARE(WholeTree(w, "TreeView1"),
                                (QStringList{"$01", "  $0102", "    $010202", "$02", "  $0101", "  $0201", "$05"}));
                       QCOMPARE(Drive::Get<TreeView>(w, "TreeView1")->Node("$0201")->text(0), QString("0201 客户部"));
                       // Opened afresh: no department clicked, no employee listed.
                       QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{});
                   }};
    out << RowCase{"授权处理项目设置: GL02 and GL04 ticked for 1002, another deletes GL02 meanwhile: 添加 grants nothing, says "
                   "so, the offer read again with GL04 still ticked", LoadAuthFixture, [](const TestDb& db) {
                       QWidget* w = Drive::Open("frm授权处理项目设置");
                       Drive::Click(w, "Command4");
                       Drive::ClickNode(w, "TreeView1", "$0102");
                       // Command5 takes 1002, the employee listed under 0102.
                       Drive::Click(w, "Command5");
                       QCOMPARE(Drive::Text(w, "Text1"), QString("1002 李四"));
                       TickLine(w, "List1", "GL02");
                       TickLine(w, "List1", "GL04");
                       // GL02 is removed from 设置管理处 after both ticks were made.
                       OtherAdmin(db).Exec("DELETE FROM 设置管理处 WHERE GYD_DH = 'GL02'");
                       Drive::Click(w, "Command1");
                       QCOMPARE(Drive::Messages(), QStringList{"管理处【GL02 二号项目】已不存在！"});
                       QCOMPARE(db.Count("授权小区"), 0);
                       // The reread offer drops GL02 and keeps the GL04 tick, so the next 添加
                       // grants GL04 alone.
                       QCOMPARE(Drive::Items(w, "List1"), (QStringList{"GL04 四号项目", "GL10 十号项目"}));
                       QCOMPARE(Drive::Checked(w, "List1"), QStringList{"GL04 四号项目"});
                       Drive::Click(w, "Command1");
                       QCOMPARE(JoinedRows(db, "SELECT 工号, 管理处代号 FROM 授权小区"), QStringList{"1002|GL04"});
                   }};
    out << RowCase{"授权部门设置 and 授权处理项目设置: the employee chosen, another removes it from the archive: 添加 or 移除 "
                   "says so, writes nothing and empties the employee box", LoadAuthFixture, [](const TestDb& db) {
                       // Before the screens open, 1002 holds 客服部 and 1003 holds GL04. One
                       // OtherAdmin serves both deletes.
                       db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1002', '0201', '客服部')");
                       db.Exec("INSERT INTO 授权小区 (工号, 管理处代号) VALUES ('1003', 'GL04')");
                       OtherAdmin other(db);
                       QWidget* w = Drive::Open("frm授权部门设置");
                       ChooseEmployee(w, "1002", "1002");
                       Drive::TickNode(w, "TreeView2", "$0101");
                       // 1002 leaves the archive after being chosen. 添加 must keep the existing
                       // grant and empty Text1 and List2.
                       other.Exec("DELETE FROM 员工档案 WHERE 工号 = '1002'");
                       Drive::Click(w, "Command1");
                       QCOMPARE(Drive::Messages(), QStringList{"员工【1002 李四】已不存在！"});
                       QCOMPARE(JoinedRows(db, "SELECT 工号, 部门代号 FROM 授权部门"), QStringList{"1002|0201"});
                       QCOMPARE(Drive::Text(w, "Text1"), QString());
                       QCOMPARE(Drive::Items(w, "List2"), QStringList());

                       QWidget* o = Drive::Open("frm授权处理项目设置");
                       ChooseEmployee(o, "1003", "1003");
                       TickLine(o, "List2", "GL04");
                       other.Exec("DELETE FROM 员工档案 WHERE 工号 = '1003'");
                       Drive::ClearMessages();
                       Drive::Answer(vbYes);
                       Drive::Click(o, "Command2");
                       // The first box is the removal question, answered Yes; value(1) is the
                       // second box, which names the gone employee.
                       QCOMPARE(Drive::Messages().value(1), QStringLiteral("员工【1003 王五】已不存在！"));
                       QCOMPARE(JoinedRows(db, "SELECT 工号, 管理处代号 FROM 授权小区"), QStringList{"1003|GL04"});
                       QCOMPARE(Drive::Text(o, "Text1"), QString());
                   }};
    out << RowCase{"授权部门设置: 1002's grant of 客服部 ticked, another revokes it meanwhile: 移除 says so, the grants read "
                   "again", LoadAuthFixture, [](const TestDb& db) {
                       db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1002', '0101', '财务部')");
                       db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1002', '0201', '客服部')");
                       QWidget* w = Drive::Open("frm授权部门设置");
                       ChooseEmployee(w, "1002", "1002");
                       // 1002 holds two grants, and 0201 is ticked in List2 before another revokes
                       // it.
                       TickLine(w, "List2", "0201");
                       OtherAdmin(db).Exec("DELETE FROM 授权部门 WHERE 部门代号 = '0201'");
                       Drive::Answer(vbYes);
                       Drive::Click(w, "Command2");
                       // The question and then the refusal. List2 is read again and shows 财务部
                       // alone.
                       QCOMPARE(Drive::Messages(), (QStringList{"确认要移除勾选的已授权部门吗？", "部门【0201 客服部】的授权已不存在！"}));
                       QCOMPARE(Drive::Items(w, "List2"), QStringList{"0101 财务部"});
                       QCOMPARE(JoinedRows(db, "SELECT 工号, 部门代号 FROM 授权部门"), QStringList{"1002|0101"});
                   }};
    // ---- what another changed between the window's read and the user's act ----
    // Preparer G0101 lists 工程部 and 客服部; another adds 分公司 under it meanwhile: the end
    // deletes the two listed, keeps 分公司 and the flag, and says so; a second end ends it.
    out << RowCase{"非本部门制单人设置: G0101 lists 工程部 and 客服部, another adds 分公司 meanwhile: 删除非本部门制单人 deletes the two, "
                   "keeps 分公司 and the flag, says so; 删除 again ends G0101",
                   [](const TestDb& db) {
                       LoadAuthFixture(db);
                       // G0101 is a preparer whose list holds 0102 and 0201.
                       db.Script(QStringLiteral("UPDATE 岗位信息new SET 非本部门制单 = 1 WHERE 岗位代号 = 'G0101';\n"
                                                "INSERT INTO 报销部门设置 (岗位编号, 部门编号) VALUES ('G0101', '0102');\n"
                                                "INSERT INTO 报销部门设置 (岗位编号, 部门编号) VALUES ('G0101', '0201');\n"));
                   },
                   [](const TestDb& db) {
                       QWidget* w = Drive::Open("Frm非本部门制单人设置");
                       Drive::Choose(w, "Combo1", "0101 财务部-会计");
                       QCOMPARE(Drive::Items(w, "List1").size(), 2);
                       // 分公司 is added under G0101 after the screen read the two rows.
                       OtherAdmin(db).Exec("INSERT INTO 报销部门设置 (岗位编号, 部门编号) VALUES ('G0101', '02')");
                       Drive::Answer(vbYes);
                       Drive::Click(w, "Command4");
                       QCOMPARE(Drive::Messages(), (QStringList{"是否删除 [0101 财务部-会计] 非本部门制单人？",
                                                                "部门【02 分公司】是其他用户新添加的，没有删除\n该岗位仍是非本部门制单人"}));
                       // The end deletes only the rows that were read, keeps the new 02 row and
                       // the flag, and explains in one box with a line break.
                       QCOMPARE(JoinedRows(db, "SELECT 岗位编号, 部门编号 FROM 报销部门设置"), QStringList{"G0101|02"});
                       QCOMPARE(db.Value("SELECT 非本部门制单 FROM 岗位信息new WHERE 岗位代号 = 'G0101'").toInt(), 1);
                       QCOMPARE(Drive::Text(w, "Combo1"), QString("0101 财务部-会计"));
                       QCOMPARE(Drive::Items(w, "List1"), QStringList{"02 分公司"});
                       Drive::ClearMessages();
                       Drive::Answer(vbYes);
                       // The second end sees only 分公司 listed and ends G0101: the table empties,
                       // the flag becomes 0 and Combo1 empties.
                       Drive::Click(w, "Command4");
                       QCOMPARE(Drive::Messages().size(), 1);
                       QCOMPARE(db.Count("报销部门设置"), 0);
                       QCOMPARE(db.Value("SELECT 非本部门制单 FROM 岗位信息new WHERE 岗位代号 = 'G0101'").toInt(), 0);
                       QCOMPARE(Drive::Items(w, "Combo1"), QStringList{});
                   }};
    // 工程经理 shown in the tree; another ends the position or its department before 添加非本部门制单人.
    const struct {
        const char* name;
        const char* other;
        bool departmentShown;  // 工程部 still in the tree after the refusal
    } preparerOfEnded[] = {
        {"非本部门制单人设置: another ends 工程经理 before 添加非本部门制单人: nothing flagged, said, 工程部's positions read again",
         "UPDATE 岗位信息new SET 终止日期 = '2024-01-01' WHERE 岗位代号 = 'G0102'", true},
        {"非本部门制单人设置: another ends 工程部 before 工程经理 is made a preparer: nothing flagged, said, the tree read again",
         "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '0102'", false},
    };
    for (const auto& c : preparerOfEnded) {
        const QString other = QString::fromUtf8(c.other);
        const bool departmentShown = c.departmentShown;
        out << RowCase{c.name, LoadAuthFixture, [other, departmentShown](const TestDb& db) {
                           QWidget* w = Drive::Open("Frm非本部门制单人设置");
                           // $0102 and then GG0102, the node of position G0102, are clicked before
                           // the other's change.
                           Drive::ClickNode(w, "TreeView1", "$0102");
                           Drive::ClickNode(w, "TreeView1", "GG0102");
                           OtherAdmin(db).Exec(other);
                           Drive::Answer(vbYes);
                           // Command3 adds the preparer. Yes answers its question, and the refusal
                           // follows.
                           Drive::Click(w, "Command3");
                           QCOMPARE(Drive::Messages(), (QStringList{"是否要添加 [0102 工程部部门的工程经理] 为新的非本部门制单人？",
                                                                    "添加失败，该岗位已终止或已不存在"}));
                           QCOMPARE(db.Count("岗位信息new", "非本部门制单 = 1"), 0);
                           QCOMPARE(Drive::Items(w, "Combo1"), QStringList{});
                           auto* tree = Drive::Get<TreeView>(w, "TreeView1");
                           // The ended position's node is gone. $0102 stays only when the
                           // position, not the department, was ended.
                           QVERIFY(!tree->MadeNode("GG0102"));
                           QCOMPARE(bool(tree->Node("$0102")), departmentShown);
                       }};
    }
    // Preparer G0101 chosen and 客服部 selected; another ends or deletes 客服部 before >>.
    const struct {
        const char* name;
        const char* other;
    } preparerDeptGone[] = {
        {"非本部门制单人设置: 客服部 selected for G0101, another ends it before >>: nothing stored, said, the tree read again",
         "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '0201'"},
        {"非本部门制单人设置: 客服部 selected for G0101, another deletes it before >>: nothing stored, said, the tree read again",
         "DELETE FROM 职能部门new WHERE 职能部门编号 = '0201'"},
    };
    for (const auto& c : preparerDeptGone) {
        const QString other = QString::fromUtf8(c.other);
        out << RowCase{c.name,
                       [](const TestDb& db) {
                           LoadAuthFixture(db);
                           db.Exec("UPDATE 岗位信息new SET 非本部门制单 = 1 WHERE 岗位代号 = 'G0101'");
                       },
                       [other](const TestDb& db) {
                           QWidget* w = Drive::Open("Frm非本部门制单人设置");
                           Drive::Choose(w, "Combo1", "0101 财务部-会计");
                           // $0201 is selected for G0101, then ended or deleted by another before
                           // Command1, the >> button.
                           Drive::ClickNode(w, "TreeView1", "$0201");
                           OtherAdmin(db).Exec(other);
                           Drive::Answer(vbYes);
                           Drive::Click(w, "Command1");
                           QCOMPARE(Drive::Messages(),
                                    (QStringList{"是否要添加[0201 客服部]？", "添加失败，部门【0201 客服部】已终止或已不存在"}));
                           QCOMPARE(db.Count("报销部门设置"), 0);
                           QCOMPARE(Drive::Items(w, "List1"), QStringList{});
                           // The reread tree has no $0201, and List1 for G0101 stays empty.
                           QVERIFY(!Drive::Get<TreeView>(w, "TreeView1")->Node("$0201"));
                       }};
    }
    // The positions of a department are read at each click of it, with the departments.
    out << RowCase{"非本部门制单人设置 and 组策略设置: a department clicked again after another added a position to it, ended one "
                   "and added a department shows them as stored",
                   [](const TestDb& db) {
                       LoadAuthFixture(db);
                       Groups(db);
                   },
                   [](const TestDb& db) {
                       // The same steps run on both screens in turn: TreeView2 on frmRole,
                       // TreeView1 on the preparer screen.
                       for (const char* screen : {"Frm非本部门制单人设置", "frmRole"}) {
                           QWidget* w = Drive::Open(QString::fromUtf8(screen));
                           const char* tree = QByteArray(screen) == "frmRole" ? "TreeView2" : "TreeView1";
                           Drive::ClickNode(w, tree, "$0201");
                           auto* t = Drive::Get<TreeView>(w, QString::fromUtf8(tree));
                           QVERIFY(t->MadeNode("GG0202"));
                           // Adds a position to 0201, ends G0202 and adds department 05, all after
                           // the first click.
                           OtherAdmin(db).Script(QStringLiteral(
                               "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) VALUES ('G0209', '新岗', '0201', 'P1');"
                               " UPDATE 岗位信息new SET 终止日期 = '2024-01-01' WHERE 岗位代号 = 'G0202';"
                               " INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号) VALUES ('05', '新部门', 'C1', 10)"));
                           // The second click must show GG0209, no GG0202, and the new $05.
                           Drive::ClickNode(w, tree, "$0201");
                           QVERIFY(t->MadeNode("GG0209"));
                           QVERIFY(!t->MadeNode("GG0202"));
                           QVERIFY(t->Node("$05"));
                           // Put back for the next screen.
                           db.Script(QStringLiteral("DELETE FROM 岗位信息new WHERE 岗位代号 = 'G0209';\n"
                                                    "UPDATE 岗位信息new SET 终止日期 = NULL WHERE 岗位代号 = 'G0202';\n"
                                                    "DELETE FROM 职能部门new WHERE 职能部门编号 = '05';\n"));
                           static_cast<Form*>(w)->Unload();
                       }
                   }};
    // A group another renamed, or whose description or file level another changed: 删除
    // refuses it with one box and reads the groups again.
    const struct {
        const char* name;
        const char* other;
        const char* line;  // the group's line read again
    } groupChanged[] = {
        {"组策略设置: 01 shown, another renames it: 删除 deletes nothing, one box, the groups read again",
         "UPDATE [Group] SET GroupName = '改名组' WHERE GroupID = '01'", "01 改名组"},
        {"组策略设置: 01 shown, another changes its description: 删除 deletes nothing, one box, the groups read again",
         "UPDATE [Group] SET Memo = '部分' WHERE GroupID = '01'", "01 管理组"},
        {"组策略设置: 01 shown, another changes its file level: 删除 deletes nothing, one box, the groups read again",
         "UPDATE [Group] SET FileLevel = 5 WHERE GroupID = '01'", "01 管理组"},
    };
    for (const auto& c : groupChanged) {
        const QString other = QString::fromUtf8(c.other);
        const QString line = QString::fromUtf8(c.line);
        out << RowCase{c.name, GroupsWithMenus, [other, line](const TestDb& db) {
                           QWidget* w = Drive::Open("frmRole");
                           Drive::ClickItem(w, "List1", 0);
                           // The other's change to 01 lands after it is shown. Each table row
                           // changes one field, and 删除 refuses on each of them.
                           OtherAdmin(db).Exec(other);
                           const QStringList groups = StoredGroups(db);
                           Drive::Answer(vbYes);
                           Drive::Click(w, "Command3");
                           QCOMPARE(Drive::Messages(), (QStringList{"是否需要删除组策略：管理组", ChangedMeanwhileText()}));
                           // The group, its binding and its grant stay. List1 is read again, so
                           // the rename row shows the new name.
                           QCOMPARE(StoredGroups(db), groups);
                           QCOMPARE(StoredBindings(db), QStringList{"01|P1|1"});
                           QCOMPARE(db.Count("GroupPrivilege", "GroupID = '01'"), 1);
                           QCOMPARE(Drive::Items(w, "List1"), (QStringList{line, "02 财务组"}));
                       }};
    }
    // P2 (会计 of 财务部) added to 01's positions; another ends P2, or 财务部, before 保存.
    const struct {
        const char* name;
        const char* other;
        bool departmentShown;
    } bindingOfEnded[] = {
        {"组策略设置: P2 added to 01, another ends P2 before 保存: nothing bound, said, the lines kept, 财务部's positions read again",
         "UPDATE 岗位信息new SET 终止日期 = '2024-01-01' WHERE 岗位代号 = 'P2'", true},
        {"组策略设置: P2 added to 01, another ends 财务部 before 保存: nothing bound, said, the lines kept, the tree read again",
         "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '0101'", false},
    };
    for (const auto& c : bindingOfEnded) {
        const QString other = QString::fromUtf8(c.other);
        const bool departmentShown = c.departmentShown;
        out << RowCase{c.name, Groups, [other, departmentShown](const TestDb& db) {
                           QWidget* w = Drive::Open("frmRole");
                           Drive::ClickItem(w, "List1", 0);
                           Drive::ClickNode(w, "TreeView2", "$0101");
                           // List3 holds P1 and P2. The other's change ends P2 or its department
                           // before 保存.
                           Drive::DblClickNode(w, "TreeView2", "GP2");
                           const QStringList lines = Drive::Items(w, "List3");
                           QCOMPARE(lines.size(), 2);
                           OtherAdmin(db).Exec(other);
                           Drive::Click(w, "Command7");
                           QCOMPARE(Drive::Messages(), QStringList{"保存失败，岗位【P2 会计】已终止或已不存在"});
                           QCOMPARE(StoredBindings(db), QStringList{"01|P1|1"});
                           // The lines are kept. The tree drops GP2, and drops $0101 too when the
                           // department was ended.
                           QCOMPARE(Drive::Items(w, "List3"), lines);
                           auto* tree = Drive::Get<TreeView>(w, "TreeView2");
                           QVERIFY(!tree->MadeNode("GP2"));
                           QCOMPARE(bool(tree->Node("$0101")), departmentShown);
                           // Taken out again, the list saves.
                           Drive::ClickItem(w, "List3", 1);
                           Drive::Click(w, "Command6");
                           Drive::ClearMessages();
                           Drive::Click(w, "Command7");
                           QVERIFY(Drive::Messages().isEmpty());
                           QCOMPARE(StoredBindings(db), QStringList{"01|P1|1"});
                       }};
    }
    out << RowCase{"组策略设置: another ends P2 after 财务部 was clicked: 添加 adds no line, says so, 财务部's positions read again",
                   Groups, [](const TestDb& db) {
                       QWidget* w = Drive::Open("frmRole");
                       Drive::ClickItem(w, "List1", 0);
                       Drive::ClickNode(w, "TreeView2", "$0101");
                       // GP2 is only clicked, not double-clicked. Command5, 添加, is refused after
                       // P2 ended, leaving List3 at P1 and the screen not typed.
                       Drive::ClickNode(w, "TreeView2", "GP2");
                       OtherAdmin(db).Exec("UPDATE 岗位信息new SET 终止日期 = '2024-01-01' WHERE 岗位代号 = 'P2'");
                       Drive::Click(w, "Command5");
                       QCOMPARE(Drive::Messages(), QStringList{"添加失败，岗位【P2 会计】已终止或已不存在"});
                       QCOMPARE(Drive::Items(w, "List3").size(), 1);
                       QVERIFY(!Drive::Get<TreeView>(w, "TreeView2")->MadeNode("GP2"));
                       QVERIFY(!Drive::Typed(w));
                   }};
    // 移除 on both grant screens acts on the grant rows as the list read them: a grant
    // another revoked and granted anew meanwhile stays.
    out << RowCase{"授权部门设置 and 授权处理项目设置: a ticked grant another revoked and granted anew meanwhile: 移除 leaves the "
                   "new grant, says so, the grants read again",
                   LoadAuthFixture, [](const TestDb& db) {
                       // 1002 holds 0101 and 0201 in 授权部门 and GL04 in 授权小区.
                       db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1002', '0101', '财务部')");
                       db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1002', '0201', '客服部')");
                       db.Exec("INSERT INTO 授权小区 (工号, 管理处代号) VALUES ('1002', 'GL04')");
                       OtherAdmin other(db);
                       QWidget* w = Drive::Open("frm授权部门设置");
                       ChooseEmployee(w, "1002", "1002");
                       TickLine(w, "List2", "0201");
                       // Another deletes and reinserts 1002's 0201. The new row is not the one the
                       // list read, so 移除 leaves it and says the read grant is gone.
                       other.Script(QStringLiteral("DELETE FROM 授权部门 WHERE 部门代号 = '0201';"
                                                   " INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1002', '0201', '客服部')"));
                       Drive::Answer(vbYes);
                       Drive::Click(w, "Command2");
                       QCOMPARE(Drive::Messages(), (QStringList{"确认要移除勾选的已授权部门吗？", "部门【0201 客服部】的授权已不存在！"}));
                       QCOMPARE(JoinedRows(db, "SELECT 工号, 部门代号 FROM 授权部门 ORDER BY 部门代号"), (QStringList{"1002|0101", "1002|0201"}));
                       QCOMPARE(Drive::Items(w, "List2"), (QStringList{"0101 财务部", "0201 客服部"}));

                       QWidget* o = Drive::Open("frm授权处理项目设置");
                       ChooseEmployee(o, "1002", "1002");
                       TickLine(o, "List2", "GL04");
                       // The same on the office screen: GL04 is deleted and granted anew, so the
                       // new row survives 移除.
                       other.Script(QStringLiteral("DELETE FROM 授权小区 WHERE 管理处代号 = 'GL04';"
                                                   " INSERT INTO 授权小区 (工号, 管理处代号) VALUES ('1002', 'GL04')"));
                       Drive::ClearMessages();
                       Drive::Answer(vbYes);
                       Drive::Click(o, "Command2");
                       QCOMPARE(Drive::Messages(), (QStringList{"确认要移除勾选的已授权管理处吗?", "管理处【GL04 四号项目】的授权已不存在！"}));
                       QCOMPARE(JoinedRows(db, "SELECT 工号, 管理处代号 FROM 授权小区"), QStringList{"1002|GL04"});
                   }};
    // A grant to an employee who left after being chosen: refused, nothing written.
    out << RowCase{"授权部门设置 and 授权处理项目设置: 1002 chosen and ticks made, another records that 1002 has left: 添加 grants "
                   "nothing and says so",
                   LoadAuthFixture, [](const TestDb& db) {
                       QWidget* w = Drive::Open("frm授权部门设置");
                       ChooseEmployee(w, "1002", "1002");
                       Drive::TickNode(w, "TreeView2", "$0201");
                       QWidget* o = Drive::Open("frm授权处理项目设置");
                       ChooseEmployee(o, "1002", "1002");
                       TickLine(o, "List1", "GL04");
                       // 1002 gets a leaving date after both screens chose 1002 and ticks were
                       // made. Each 添加 gives the same refusal box and writes nothing.
                       OtherAdmin(db).Exec("UPDATE 员工档案 SET 离职日期 = '2024-01-01' WHERE 工号 = '1002'");
                       Drive::Click(w, "Command1");
                       Drive::Click(o, "Command1");
                       QCOMPARE(Drive::Messages(), (QStringList{"员工【1002 李四】已离职，不能授权！", "员工【1002 李四】已离职，不能授权！"}));
                       QCOMPARE(db.Count("授权部门"), 0);
                       QCOMPARE(db.Count("授权小区"), 0);
                   }};
    // Ticks made for one employee never reach another's grant.
    const struct {
        const char* name;
        bool byPicker;   // 1003 chosen with the picker (客服部 clicked), else from the search list
        bool grantFirst; // 1002's ticks granted to 1002 first
    } officeTicks[] = {
        {"授权处理项目设置: 1002 chosen, GL04 ticked and granted; 1003 chosen from the search list, GL01 ticked: 添加 grants 1003 GL01 "
         "only", false, true},
        {"授权处理项目设置: 1002 chosen, GL04 ticked and granted; 1003 chosen with the picker, GL01 ticked: 添加 grants 1003 GL01 only",
         true, true},
        {"授权处理项目设置: 1002 chosen, GL04 ticked, not granted; 1003 chosen with the picker, GL01 ticked: 添加 grants 1003 GL01 only",
         true, false},
    };
    for (const auto& c : officeTicks) {
        const bool byPicker = c.byPicker;
        const bool grantFirst = c.grantFirst;
        out << RowCase{c.name, LoadAuthFixture, [byPicker, grantFirst](const TestDb& db) {
                           QWidget* w = Drive::Open("frm授权处理项目设置");
                           // 1002's GL04 tick; grantFirst decides whether it is granted before the
                           // switch to 1003.
                           ChooseEmployee(w, "1002", "1002");
                           TickLine(w, "List1", "GL04");
                           if (grantFirst) Drive::Click(w, "Command1");
                           if (byPicker) ChooseWithPicker(w, "0201", "1003");
                           else ChooseEmployee(w, "1003", "1003");
                           QCOMPARE(Drive::Text(w, "Text1"), QString("1003 王五"));
                           // 1003's offer shows no tick, so only GL01, ticked for 1003, reaches
                           // 授权小区.
                           QCOMPARE(Drive::Checked(w, "List1"), QStringList{});
                           TickLine(w, "List1", "GL01");
                           Drive::Click(w, "Command1");
                           QCOMPARE(JoinedRows(db, "SELECT 工号, 管理处代号 FROM 授权小区 ORDER BY 工号"),
                                    (grantFirst ? QStringList{"1002|GL04", "1003|GL01"} : QStringList{"1003|GL01"}));
                       }};
    }
    out << RowCase{"授权处理项目设置: 1002 chosen, GL04 ticked; a department clicked in the picker, the picker closed: nothing "
                   "ticked, 添加 grants nothing",
                   LoadAuthFixture, [](const TestDb& db) {
                       QWidget* w = Drive::Open("frm授权处理项目设置");
                       ChooseEmployee(w, "1002", "1002");
                       TickLine(w, "List1", "GL04");
                       // The picker is opened, a department clicked, and the picker closed and
                       // reopened without anyone chosen. The GL04 tick must still be gone
                       // afterwards.
                       Drive::Click(w, "Command4");
                       Drive::ClickNode(w, "TreeView1", "$0201");
                       Drive::Click(w, "Command6");
                       Drive::Click(w, "Command4");
                       Drive::Click(w, "Command4");
                       QCOMPARE(Drive::Checked(w, "List1"), QStringList{});
                       Drive::ClearMessages();
                       Drive::Click(w, "Command1");
                       QCOMPARE(Drive::Messages(), QStringList{"请勾选要添加授权的管理处!"});
                       QCOMPARE(db.Count("授权小区"), 0);
                   }};
    // The flags of a category go with its boxes: a new category starts with none of the
    // flags of the one shown, and after "继续新增? 否" no flag is left ticked.
    out << RowCase{"岗位设置: PC2 (部门主管审批L ticked) shown, 新增: no flag ticked; PC8 typed, 部门主管审批X ticked, 确定, 否: the "
                   "boxes and flags empty, PC8 stored with 部门主管审批X only",
                   [](const TestDb& db) {
                       PostCategories(db);
                       // PC2 carries 部门主管审批L, which the screen shows as Check2.
                       db.Exec("UPDATE 岗位类别 SET 部门主管审批L = 1 WHERE 岗位类别编号 = 'PC2'");
                   },
                   [](const TestDb& db) {
                       QWidget* w = Drive::Open("frm岗位设置");
                       Drive::Choose(w, "Combo1", "0001 管理岗");
                       Drive::ClickItem(w, "List1", "PC2 类2");
                       QVERIFY(Drive::Get<QCheckBox>(w, "Check2")->isChecked());
                       // 新增 clears Check2, Check3 and Check4.
                       Drive::Click(w, "cmdAdd");
                       for (const char* box : {"Check2", "Check3", "Check4"}) QVERIFY(!Drive::Get<QCheckBox>(w, box)->isChecked());
                       Drive::Type(w, "txtNumber", "PC8");
                       Drive::Type(w, "txtName", "新类");
                       // Check3 is 部门主管审批X. vbNo answers the question whether to continue adding.
                       Drive::Click(w, "Check3");
                       Drive::Answer(vbNo);
                       Drive::Click(w, "cmdOk");
                       // PC8 is stored as 0|1|0, and afterwards the flag boxes and txtNumber are
                       // empty.
                       QCOMPARE(JoinedRows(db, "SELECT 部门主管审批L, 部门主管审批X, 非阅处对象 FROM 岗位类别 WHERE 岗位类别编号 = 'PC8'"),
                                QStringList{"0|1|0"});
                       for (const char* box : {"Check2", "Check3", "Check4"}) QVERIFY(!Drive::Get<QCheckBox>(w, box)->isChecked());
                       QCOMPARE(Drive::Text(w, "txtNumber"), QString());
                   }};
    // 专项权限设置: a position another ended before it is chosen for a new right.
    out << RowCase{"专项权限设置: 工程部 picked for a new right and P02 offered, another ends P02 before it is chosen: nothing "
                   "stored, said",
                   SpecialRights, [](const TestDb& db) {
                       QWidget* w = Drive::Open("frm专项权限设置");
                       Drive::Choose(w, "Combo1", "项目管理");
                       const QStringList before = StoredRights(db);
                       // Command2 adds row 41, 0102's only position P02 is offered, and ending P02
                       // before the double-click makes the save refused.
                       Drive::Click(w, "Command2");
                       Drive::Click(w, "Command5");
                       Drive::DblClickNode(w, "TreeView1", "$0102");
                       Drive::ClickCell(w, "MSFlexGrid1", 41, 2);
                       Drive::Click(w, "Command6");
                       QCOMPARE(Drive::Items(w, "List1"), QStringList{"P02 工程师[]"});
                       OtherAdmin(db).Exec("UPDATE 岗位信息new SET 终止日期 = '2024-01-01' WHERE 岗位代号 = 'P02'");
                       Drive::DblClickItem(w, "List1", 0);
                       QCOMPARE(Drive::Messages(), QStringList{"保存失败，岗位【P02 工程师】已终止或已不存在"});
                       QCOMPARE(StoredRights(db), before);
                   }};
    // Returns the cases in the order they were added.
    return out;
}
