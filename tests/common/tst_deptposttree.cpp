// The department and position tree: both superior rules on small organisations,
// ordering, name cleaning, exclusion, positions, second tree and cascading ticks.
#include "DatabaseHeld.h"
#include "Driver.h"
#include "OtherAdmin.h"
#include "QueryPlans.h"
#include "ThroughOdbc.h"

#include "common/DeptPostTree.h"
#include "common/DeptPostTreeData.h"
#include "common/MsgBox.h"
#include "db/Sql.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTreeWidgetItemIterator>

namespace {
// Departments: "code" or "code!" (ended), blank separated; named "名" + code, category "01".
// Links: "dept>superior[@start][~end]" separated by ";"; no "@" means 2020-01-01, "@"
// alone a null start, "@''" an empty text; the start is stored as written (any form
// another program stores); "~date" ends the link.
void Org(const QString& depts, const QString& links) {
    int seq = 0;
    for (const QString& t : depts.split(' ', Qt::SkipEmptyParts)) {
        const bool ended = t.endsWith('!');
        const QString code = ended ? t.chopped(1) : t;
        ++seq;
        Sql::Execute("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号, 显示协调位置, 终止日期) VALUES (?,?,?,?,?,?)",
                     {code, "名" + code, "01", seq, 1000 - seq, ended ? QVariant("2021-06-30") : Sql::NullText()});
    }
    static const QRegularExpression re(QStringLiteral("^(\\w+)>(\\w*)(@([^;~]*))?(~([\\d-]+))?$"));
    for (const QString& l : links.split(';', Qt::SkipEmptyParts)) {
        const auto m = re.match(l.trimmed());
        QVERIFY2(m.hasMatch(), qPrintable(l));
        const QString start = m.captured(3).isEmpty() ? QStringLiteral("2020-01-01") : m.captured(4);
        const QString end = m.captured(6);
        Sql::Execute("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期, 终止日期) VALUES (?,?,?,?)",
                     {m.captured(1), m.captured(2).isEmpty() ? Sql::NullText() : QVariant(m.captured(2)),
                      start.isEmpty() ? Sql::NullText() : start == "''" ? QVariant(QString("")) : QVariant(start),
                      end.isEmpty() ? Sql::NullText() : QVariant(end)});
    }
}

void Dump(const QTreeWidgetItem* item, int depth, QStringList& lines) {
    lines << QString(depth * 2, ' ') + TreeView::Key(item);
    for (int i = 0; i < item->childCount(); ++i) Dump(item->child(i), depth + 1, lines);
}
// The tree as indented keys, one node a line.
QString Text(const QTreeWidget* tree) {
    QStringList lines;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) Dump(tree->topLevelItem(i), 0, lines);
    return lines.join('\n');
}

QStringList ChildKeys(const QTreeWidgetItem* item) {
    QStringList keys;
    for (int i = 0; i < item->childCount(); ++i) keys << TreeView::Key(item->child(i));
    return keys;
}

// Shows the tree (named, so that the driver finds it) before the first click.
void OnScreen(TreeView* tree) {
    if (tree->objectName().isEmpty()) tree->setObjectName(QStringLiteral("TreeView1"));
    if (tree->isVisible()) return;
    tree->resize(400, 600);
    tree->show();
    QVERIFY(QTest::qWaitForWindowExposed(tree));
}
// A mouse click on the node.
void Click(TreeView* tree, QTreeWidgetItem* node) {
    OnScreen(tree);
    Drive::ClickNode(tree, tree->objectName(), TreeView::Key(node));
}
// A click on the node's tick box (raises NodeCheck).
void UserCheck(QTreeWidgetItem* node, bool on) {
    auto* tree = qobject_cast<TreeView*>(node->treeWidget());
    OnScreen(tree);
    Drive::TickNode(tree, tree->objectName(), TreeView::Key(node), on);
}

// Where every build must place the departments of the rows it was given: a department
// that some row leads to from the top is shown exactly once, under the superior of one
// of its rows (at the top for a row without superior), and none of its earlier rows
// names a superior that is shown and not below it (nor no superior at all).
void CheckPlacement(const QList<DeptPostData::DepartmentEntry>& rows, TreeView& view) {
    QHash<QString, QStringList> superiors, below;
    QStringList top;
    for (const auto& e : rows) {
        superiors[e.code] << e.superior;
        if (e.superior.isEmpty()) top << e.code;
        else below[e.superior] << e.code;
    }
    QSet<QString> reached(top.cbegin(), top.cend());
    for (QStringList queue = top; !queue.isEmpty();)
        for (const QString& c : below.value(queue.takeFirst()))
            if (!reached.contains(c)) {
                reached.insert(c);
                queue << c;
            }
    for (const QString& code : superiors.keys()) {
        QTreeWidgetItem* node = view.Node(DeptPostTree::DepartmentKey(code));
        QCOMPARE(bool(node), reached.contains(code));
        if (!node) continue;
        const QString at = node->parent() ? DeptPostTree::Code(node->parent()) : QString();
        const QStringList of = superiors.value(code);
        const qsizetype chosen = of.indexOf(at);
        QVERIFY2(chosen >= 0, qPrintable(code + " under " + at));
        for (qsizetype i = 0; i < chosen; ++i) {
            QVERIFY2(!of[i].isEmpty(), qPrintable(code + " belongs at the top"));
            QTreeWidgetItem* earlier = view.Node(DeptPostTree::DepartmentKey(of[i]));
            bool underIt = false;
            for (QTreeWidgetItem* p = earlier; p && !underIt; p = p->parent()) underIt = p == node;
            QVERIFY2(!earlier || underIt, qPrintable(code + " belongs under " + of[i]));
        }
    }
}

void Positions() {
    // Department 1: two posts (entered out of order), one ended, one without category.
    // Department 2 has none. Department 3's category row is missing.
    Sql::Execute("INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '本部')");
    Sql::Execute("INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('01', '管理类')");
    Sql::Execute("UPDATE 职能部门new SET 职能部门类别代号 = '99' WHERE 职能部门编号 = '3'");
    const char* sql = "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号, 终止日期) VALUES (?,?,?,?,?,?)";
    Sql::Execute(sql, {"P2", "出纳", "1", "01", "E2", Sql::NullText()});
    Sql::Execute(sql, {"P1", "经理", "1", "01", Sql::NullText(), Sql::NullText()});
    Sql::Execute(sql, {"P3", "旧岗", "1", "01", "E2", "2022-01-01"});
    Sql::Execute(sql, {"P4", "无类别", "1", "77", "E2", Sql::NullText()});
    Sql::Execute(sql, {"P5", "三部岗", "3", "01", "E2", Sql::NullText()});
    Sql::Execute(sql, {"P6", "子部岗", "11", "01", Sql::NullText(), Sql::NullText()});
    Sql::Execute("INSERT INTO 员工档案 (工号, 姓名) VALUES ('E2', '王五')");
}
}

class TestDeptPostTree : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void superiorRules_data() {
        QTest::addColumn<QString>("depts");
        QTest::addColumn<QString>("links");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("open");
        QTest::newRow("empty") << "" << "" << "" << "";
        QTest::newRow("top level without links") << "2 1 10" << "" << "$1\n$2\n$10" << "$1\n$2\n$10";
        QTest::newRow("deep chain and siblings")
            << "1 11 111 1111 12" << "11>1;111>11;1111>111;12>1"
            << "$1\n  $11\n    $111\n      $1111\n  $12" << "$1\n  $11\n    $111\n      $1111\n  $12";
        QTest::newRow("superior missing") << "1 2 21" << "2>9;21>2" << "$1" << "$1";
        QTest::newRow("superior is an ended department") << "1! 11 111 2" << "11>1;111>11" << "$2" << "$2";
        QTest::newRow("circles and self") << "1 2 3 4 5 6" << "2>3;3>2;4>2;5>5;6>1" << "$1\n  $6" << "$1\n  $6";
        QTest::newRow("ended link") << "1 2 21" << "2>1~2021-01-01;21>2"
                                    << "$1\n  $2\n    $21" << "$1";
        QTest::newRow("latest link ended, older one open")
            << "1 2 3" << "3>1@2019-01-01;3>2@2021-01-01~2022-01-01" << "$1\n$2\n  $3" << "$1\n  $3\n$2";
        QTest::newRow("link without start date") << "1 2" << "2>1@" << "$1\n$2" << "$1\n  $2";
        QTest::newRow("two open links")
            << "1 2 3 31" << "3>1@2019-01-01;3>2@2021-01-01;31>3" << "$1\n$2\n  $3\n    $31" << "$1\n  $3\n    $31\n$2";
        QTest::newRow("two links with the same latest start")
            << "1 2 4 41" << "4>1@2021-01-01;4>2@2021-01-01;41>4" << "$1\n  $4\n    $41\n$2" << "$1\n  $4\n    $41\n$2";
        // Rows of one department come by superior code: "10" before "2", so 3 belongs to
        // the later top department although the walk reaches it under 2 first.
        QTest::newRow("first row wins over the walk")
            << "2 10 3 31" << "3>2;3>10;31>3" << "$2\n$10\n  $3\n    $31" << "$2\n$10\n  $3\n    $31";
    }
    void superiorRules() {
        QFETCH(QString, depts);
        QFETCH(QString, links);
        QFETCH(QString, latest);
        QFETCH(QString, open);
        TestDb db;
        Org(depts, links);
        for (auto rule : {DeptPostTree::LatestSuperior, DeptPostTree::OpenSuperior}) {
            TreeView view;
            DeptPostTree tree(&view);
            tree.options.superiorRule = rule;
            QVERIFY(tree.LoadDepartments());
            QCOMPARE(Text(&view), rule == DeptPostTree::LatestSuperior ? latest : open);
            QCOMPARE(view.Count(), view.topLevelItemCount() == 0 ? 0 : int(Text(&view).count('\n') + 1));
        }
    }

    // Under the latest-superior rule a department hangs under the link with the latest
    // start, compared as the moments the starts name in whatever form another program
    // stored them; links that start at the same moment tie (the lower superior code
    // wins); a start that names no date counts as none.
    void latestSuperiorComparesStartsAsDates_data() {
        QTest::addColumn<QString>("links");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("rowsOf3");  // the superiors of 3's rows, in order
        QTest::newRow("moved on 2010-10-01, the old link from 2010-9-1")
            << "3>1@2010-9-1;3>2@2010-10-01" << "$1\n$2\n  $3" << "2";
        QTest::newRow("a later start in the slash form") << "3>2@2010-10-01;3>1@2010/12/1" << "$1\n  $3\n$2" << "1";
        QTest::newRow("padded and unpadded, a month apart") << "3>1@2021-01-05;3>2@2021-2-1" << "$1\n$2\n  $3" << "2";
        QTest::newRow("the time of day decides")
            << "3>2@2021-01-01 08:00;3>1@2021/1/1 9:30:00" << "$1\n  $3\n$2" << "1";
        QTest::newRow("milliseconds decide") << "3>1@2021-01-01 10:00:00.997;3>2@2021-01-01 10:00:00.993" << "$1\n  $3\n$2" << "1";
        QTest::newRow("one day in two forms ties") << "3>2@2021/1/1;3>1@2021-01-01" << "$1\n  $3\n$2" << "1,2";
        QTest::newRow("midnight written out ties with the day")
            << "3>2@2021-01-01 00:00:00;3>1@2021-1-1" << "$1\n  $3\n$2" << "1,2";
        QTest::newRow("a tie at the latest start, an older link aside")
            << "3>2@2021-01-01;3>1@2020-01-01;3>1@2021-01-01T00:00:00" << "$1\n  $3\n$2" << "1,2";
        QTest::newRow("an empty start is none") << "3>1@2020-01-01;3>2@''" << "$1\n  $3\n$2" << "1";
        QTest::newRow("a start no form reads is none") << "3>1@2020-01-01;3>2@明天" << "$1\n  $3\n$2" << "1";
        QTest::newRow("no such day is none") << "3>1@2020-01-01;3>2@2021/2/30" << "$1\n  $3\n$2" << "1";
        QTest::newRow("only starts that name no date: top level") << "3>1@;3>2@''" << "$1\n$2\n$3" << "";
        QTest::newRow("a latest link without superior: top level") << "3>1@2020-01-01;3>@2021-01-01" << "$1\n$2\n$3" << "";
    }
    void latestSuperiorComparesStartsAsDates() {
        QFETCH(QString, links);
        QFETCH(QString, latest);
        QFETCH(QString, rowsOf3);
        TestDb db;
        Org("1 2 3", links);
        QStringList superiors;
        for (const DeptPostData::DepartmentEntry& e : DeptPostData::ReadDepartments(DeptPostData::LatestSuperior, DeptPostData::ByCode))
            if (e.code == "3") superiors << e.superior;
        QCOMPARE(superiors.join(','), rowsOf3);
        for (bool defer : {false, true}) {
            TreeView view;
            DeptPostTree tree(&view);
            tree.options.deferSubtrees = defer;
            QVERIFY(tree.LoadDepartments());
            if (defer) view.Node("$3");
            QCOMPARE(Text(&view), latest);
        }
    }

    // Through ODBC (as on SQL Server) the starts come as date-time values: the latest one
    // wins to the millisecond, and equal ones tie.
    void latestSuperiorThroughOdbc() {
        TestDb db;
        Org("1 2 3 4 5", "3>1@2021-01-01 10:00:00.997;3>2@2021-01-01 10:00:00.993;"
                         "4>2@2021-01-01;4>1@2021-01-01;5>1@2019-01-01;5>2@;5>1@2018-01-01");
        ConnectThroughOdbc(db);
        QStringList rows;
        for (const DeptPostData::DepartmentEntry& e : DeptPostData::ReadDepartments(DeptPostData::LatestSuperior, DeptPostData::ByCode))
            rows << e.code + '>' + e.superior;
        QCOMPARE(rows, (QStringList{"1>", "2>", "3>1", "4>1", "4>2", "5>1"}));
    }

    // Links that tie give a department a row each; it stands under the first of them
    // whose superior is shown, whatever the first row's superior is (ended, missing, or
    // itself below the department), at the top for a tied link without superior, and
    // under the first row when both superiors are shown. Every build alike: whole,
    // deferred, the picker that opens again.
    void tiedLinksStandUnderAShownSuperior_data() {
        QTest::addColumn<QString>("depts");
        QTest::addColumn<QString>("links");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("open");
        QTest::newRow("the first superior ended")
            << "1! 2 3 31" << "3>1@2021-01-01;3>2@2021-01-01;31>3" << "$2\n  $3\n    $31" << "$2\n  $3\n    $31";
        QTest::newRow("the first superior missing")
            << "1 2 3 31" << "3>0@2021-01-01;3>2@2021-01-01;31>3" << "$1\n$2\n  $3\n    $31" << "$1\n$2\n  $3\n    $31";
        QTest::newRow("both superiors shown: the first row")
            << "1 2 3 31" << "3>2@2021-01-01;3>1@2021-01-01;31>3" << "$1\n  $3\n    $31\n$2" << "$1\n  $3\n    $31\n$2";
        QTest::newRow("one day in two forms, the first superior ended")
            << "1! 2 3 31" << "3>1@2021/1/1;3>2@2021-01-01;31>3" << "$2\n  $3\n    $31" << "$2\n  $3\n    $31";
        QTest::newRow("midnight written out and the bare day, the first superior missing")
            << "1 2 3" << "3>0@2021-01-01 00:00:00;3>2@2021-1-1" << "$1\n$2\n  $3" << "$1\n$2\n  $3";
        QTest::newRow("the first superior stands below the department")
            << "1 2 3" << "3>1@2021-01-01;3>2@2021-01-01;1>3" << "$2\n  $3\n    $1" << "$2\n  $3\n    $1";
        QTest::newRow("a tied superior placed by its own tie")
            << "1! 2 3 4 5!" << "4>1@2021-01-01;4>2@2021-01-01;3>4@2021-01-01;3>5@2021-01-01"
            << "$2\n  $4\n    $3" << "$2\n  $4\n    $3";
        QTest::newRow("a tie with no superior: the top")
            << "1 2 3" << "3>1@2021-01-01;3>@2021-01-01" << "$1\n$2\n$3" << "$1\n$2\n$3";
        QTest::newRow("no superior of the tie shown")
            << "1 2 3 31" << "3>8@2021-01-01;3>9@2021-01-01;31>3" << "$1\n$2" << "$1\n$2";
        QTest::newRow("an older link under a shown superior stays aside")
            << "1! 2 3" << "3>2@2019-01-01;3>1@2021-01-01;3>8@2021-01-01" << "$2" << "$2\n  $3";
    }
    void tiedLinksStandUnderAShownSuperior() {
        QFETCH(QString, depts);
        QFETCH(QString, links);
        QFETCH(QString, latest);
        QFETCH(QString, open);
        TestDb db;
        Org(depts, links);
        for (auto rule : {DeptPostTree::LatestSuperior, DeptPostTree::OpenSuperior})
            for (int build = 0; build < 3; ++build) {
                TreeView view;
                DeptPostTree tree(&view);
                tree.options.superiorRule = rule;
                tree.options.order = DeptPostTree::ByCode;
                tree.options.deferSubtrees = build == 1;
                if (build == 2) QVERIFY(tree.Refresh());
                else QVERIFY(tree.LoadDepartments());
                for (const auto& e : tree.Departments()) view.Node(DeptPostTree::DepartmentKey(e.code));
                const QString expected = rule == DeptPostTree::LatestSuperior ? latest : open;
                QCOMPARE(Text(&view), expected);
                QCOMPARE(view.Count(), expected.isEmpty() ? 0 : int(expected.count('\n') + 1));
                CheckPlacement(tree.Departments(), view);
            }
    }

    // A build with deferred subtrees shows the top level and counts every department;
    // looked up by key (deepest first), each department is made under its superior, and
    // the tree then reads as a whole build. Departments the build does not reach stay out.
    void deferredSubtrees_data() { superiorRules_data(); }
    void deferredSubtrees() {
        QFETCH(QString, depts);
        QFETCH(QString, links);
        QFETCH(QString, latest);
        TestDb db;
        Org(depts, links);
        TreeView view;
        DeptPostTree tree(&view);
        tree.options.deferSubtrees = true;
        QVERIFY(tree.LoadDepartments());
        const QStringList lines = latest.isEmpty() ? QStringList() : latest.split('\n');
        QStringList top, keys;
        for (const QString& line : lines) {
            if (!line.startsWith(' ')) top << line;
            keys << line.trimmed();
        }
        QCOMPARE(Text(&view), top.join('\n'));
        QCOMPARE(view.Count(), int(lines.size()));
        for (const QString& t : depts.split(' ', Qt::SkipEmptyParts)) {
            const QString key = '$' + QString(t).remove('!');
            if (!keys.contains(key)) QVERIFY2(!view.Node(key), qPrintable(key));
        }
        for (qsizetype i = keys.size() - 1; i >= 0; --i) QVERIFY2(view.Node(keys[i]), qPrintable(keys[i]));
        QCOMPARE(Text(&view), latest);
        QCOMPARE(view.Count(), int(lines.size()));
    }

    // Opened by the user, a department shows the departments under it; its positions,
    // loaded on the first click, come after them as in a whole build.
    void deferredSubtreesOpenedAndClicked() {
        TestDb db;
        Org("1 2 3 11 111", "11>1;111>11");
        Positions();
        TreeView whole, deferred;
        DeptPostTree wholeTree(&whole), deferredTree(&deferred);
        for (DeptPostTree* t : {&wholeTree, &deferredTree}) {
            t->options.positionNodes = DeptPostTree::PositionsOnFirstClick;
            t->options.expandFirstNode = true;
        }
        deferredTree.options.deferSubtrees = true;
        wholeTree.LoadDepartments();
        deferredTree.LoadDepartments();
        QCOMPARE(ChildKeys(deferred.Node("$1")), QStringList{"$11"});  // the first node is open
        QCOMPARE(deferred.Node("$11")->childCount(), 0);
        Click(&deferred, deferred.Node("$11"));
        Click(&whole, whole.Node("$11"));
        QCOMPARE(ChildKeys(deferred.Node("$11")), (QStringList{"$111", "GP6"}));
        QCOMPARE(Text(&deferred), Text(&whole));
    }

    // The department read is one statement (the departments with their links), whatever
    // the order: no row is looked up per row. Departments that tie in the order asked
    // for, each with several links, and a code stored twice: each department row comes
    // once with its latest superior (a row each for links that tie), in the order asked.
    void departmentReadLooksUpNoRowPerRow_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("rows");
        const QString byCode = "1>,11>2,12>1,12>2,12>1,12>2,2>";
        QTest::newRow("serial") << int(DeptPostTree::BySerial) << byCode;
        QTest::newRow("display position") << int(DeptPostTree::ByDisplayPosition) << byCode;
        QTest::newRow("length then code") << int(DeptPostTree::ByCodeLength) << "1>,2>,11>2,12>1,12>2,12>1,12>2";
        QTest::newRow("code") << int(DeptPostTree::ByCode) << byCode;
    }
    void departmentReadLooksUpNoRowPerRow() {
        QFETCH(int, order);
        QFETCH(QString, rows);
        TestDb db;
        Org("1 2 11 12 12", "11>1@2020-01-01;11>2@2021-01-01;11>1@2019-6-1;12>2@2019-01-01;12>1@2021/1/1;"
                            "12>2@2021-01-01 00:00:00;12>1@2020-12-31 23:59:59");
        Sql::Execute("UPDATE 职能部门new SET 序号 = 5, 显示协调位置 = 5");
        QueryPlans plans;
        QStringList read;
        for (const auto& e : DeptPostData::ReadDepartments(DeptPostData::LatestSuperior, DeptPostData::DepartmentOrder(order)))
            read << e.code + '>' + e.superior;
        QCOMPARE(read.join(','), rows);
        QCOMPARE(plans.Statements().size(), 1);  // the departments with their links
        QCOMPARE(plans.RowLookups(), QStringList{});
    }

    void textAndReadBack() {
        TestDb db;
        Org("1 11", "11>1");
        Sql::Execute("UPDATE 职能部门new SET 职能部门名称 = NULL WHERE 职能部门编号 = '11'");
        TreeView view;
        DeptPostTree tree(&view);
        tree.options.rootImage = 2;
        tree.options.childImage = 1;
        tree.LoadDepartments();
        QTreeWidgetItem* top = view.Node("$1");
        QCOMPARE(top->text(0), QString("1 名1"));
        QCOMPARE(view.Node("$11")->text(0), QString("11 "));
        QCOMPARE(DeptPostTree::Code(top), QString("1"));
        QCOMPARE(DeptPostTree::Name(top), QString("名1"));
        QCOMPARE(DeptPostTree::Name(view.Node("$11")), QString());
        QVERIFY(DeptPostTree::IsDepartment(top) && !DeptPostTree::IsPosition(top));
        QVERIFY(top->icon(0).cacheKey() != view.Node("$11")->icon(0).cacheKey());
        QCOMPARE(tree.Departments().size(), 2);
        QCOMPARE(tree.Departments().at(1).superior, QString("1"));
    }

    void order_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("expected");
        // Entered as 10 9 B A; 序号 rises and 显示协调位置 falls in that order.
        const int latest = DeptPostTree::LatestSuperior, open = DeptPostTree::OpenSuperior;
        QTest::newRow("serial") << latest << int(DeptPostTree::BySerial) << "$10\n$9\n$B\n  $B2\n  $B1\n$A";
        QTest::newRow("display position") << latest << int(DeptPostTree::ByDisplayPosition) << "$A\n$B\n  $B1\n  $B2\n$9\n$10";
        QTest::newRow("length then code") << latest << int(DeptPostTree::ByCodeLength) << "$9\n$A\n$B\n  $B1\n  $B2\n$10";
        QTest::newRow("code") << latest << int(DeptPostTree::ByCode) << "$10\n$9\n$A\n$B\n  $B1\n  $B2";
        QTest::newRow("open ignores the order") << open << int(DeptPostTree::BySerial) << "$9\n$A\n$B\n  $B1\n  $B2\n$10";
    }
    void order() {
        QFETCH(int, rule);
        QFETCH(int, order);
        QFETCH(QString, expected);
        TestDb db;
        Org("10 9 B B2 B1 A", "B1>B;B2>B");
        TreeView view;
        DeptPostTree tree(&view);
        tree.options.superiorRule = DeptPostTree::SuperiorRule(rule);
        tree.options.order = DeptPostTree::DepartmentOrder(order);
        tree.LoadDepartments();
        QCOMPARE(Text(&view), expected);
    }

    void cleanNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("CR LF removed") << "财务\r\n部" << "财务部";
        QTest::newRow("two pairs") << "a\r\nb\r\nc" << "abc";
        QTest::newRow("lone LF kept") << "财务\n部" << "财务\n部";
        QTest::newRow("lone CR kept") << "财务\r部" << "财务\r部";
        QTest::newRow("LF CR kept") << "a\n\rb" << "a\n\rb";
    }
    void cleanNames() {
        QFETCH(QString, name);
        QFETCH(QString, cleaned);
        TestDb db;
        Org("1", "");
        Sql::Execute("UPDATE 职能部门new SET 职能部门名称 = ?", {name});
        for (bool clean : {true, false}) {
            TreeView view;
            DeptPostTree tree(&view);
            tree.options.superiorRule = DeptPostTree::OpenSuperior;
            tree.options.cleanNames = clean;
            tree.LoadDepartments();
            QCOMPARE(view.Node("$1")->text(0), "1 " + (clean ? cleaned : name));
        }
    }

    void exclusionPlacesTheRestOnce_data() {
        QTest::addColumn<QStringList>("excluded");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a middle department") << QStringList{"11"} << "$1\n  $12\n$2\n$55\n  $66\n$77\n$111\n  $1111";
        QTest::newRow("repeats and a quote")
            << QStringList{"11", "x') or ('1'='1", "11"} << "$1\n  $12\n$2\n$55\n  $66\n$77\n$111\n  $1111";
        QTest::newRow("a top department") << QStringList{"1"} << "$2\n$11\n  $111\n    $1111\n$12\n$55\n  $66\n$77";
        // A circle still shows, broken at its first listed member; a missing superior
        // puts its department at the top.
        QTest::newRow("nothing of the list")
            << QStringList{"Z"} << "$1\n  $11\n    $111\n      $1111\n  $12\n$2\n$55\n  $66\n$77";
    }
    void exclusionPlacesTheRestOnce() {
        QFETCH(QStringList, excluded);
        QFETCH(QString, expected);
        TestDb db;
        Org("1 2 11 12 111 1111 55 66 77", "11>1;12>1;111>11;1111>111;55>66;66>55;77>99");
        TreeView view;
        DeptPostTree tree(&view);
        tree.options.superiorRule = DeptPostTree::OpenSuperior;
        tree.options.excludedDepartments = excluded;
        QVERIFY(tree.LoadDepartments());
        QCOMPARE(Text(&view), expected);
    }

    // Every read gives what is stored at that moment: after another console's change, and
    // after the connection was opened again (where the embedded database's counters start
    // anew), also for a rename an order-blind checksum of the rows would miss.
    void everyReadIsWhatIsStored_data() {
        QTest::addColumn<QString>("change");  // by another console
        QTest::addColumn<bool>("reopen");     // the connection opened again before the read
        QTest::addColumn<QString>("stored");  // every row read: code name superior
        const struct {
            const char* name;
            const char* change;
            const char* stored;
        } cases[] = {
            {"a rename", "UPDATE 职能部门new SET 职能部门名称 = '别名' WHERE 职能部门编号 = '12'",
             "1 名1 |11 一分公司一部 1|12 别名 1|2 名2 "},
            {"a rename that swaps characters", "UPDATE 职能部门new SET 职能部门名称 = '二分公司二部' WHERE 职能部门编号 = '11'",
             "1 名1 |11 二分公司二部 1|12 名12 1|2 名2 "},
            {"a department ended", "UPDATE 职能部门new SET 终止日期 = '2026-01-05' WHERE 职能部门编号 = '11'",
             "1 名1 |12 名12 1|2 名2 "},
            {"a department added", "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('13', '新')",
             "1 名1 |11 一分公司一部 1|12 名12 1|13 新 |2 名2 "},
            {"a department moved on 2020-10-01", "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('12', '2', '2020-10-01')",
             "1 名1 |11 一分公司一部 1|12 名12 2|2 名2 "},
        };
        for (const auto& c : cases)
            for (bool reopen : {false, true})
                QTest::newRow(qPrintable(QString("%1%2").arg(c.name, reopen ? ", connection opened again" : "")))
                    << QString(c.change) << reopen << QString(c.stored);
    }
    void everyReadIsWhatIsStored() {
        QFETCH(QString, change);
        QFETCH(bool, reopen);
        QFETCH(QString, stored);
        TestDb db;
        Org("1 2 11 12", "11>1;12>1@2020-9-1");
        Sql::Execute("UPDATE 职能部门new SET 职能部门名称 = '一分公司一部' WHERE 职能部门编号 = '11'");
        const auto read = [] {
            QStringList rows;
            for (const auto& e : DeptPostData::ReadDepartments(DeptPostData::LatestSuperior, DeptPostData::ByCode))
                rows << e.code + ' ' + e.name + ' ' + e.superior;
            return rows.join('|');
        };
        // Read on a connection that wrote nothing since it was opened (a screen that
        // opens it again does so).
        QVERIFY(ReopenConnection());
        QCOMPARE(read(), QString("1 名1 |11 一分公司一部 1|12 名12 1|2 名2 "));
        OtherAdmin(db).Exec(change);
        if (reopen) QVERIFY(ReopenConnection());
        QCOMPARE(read(), stored);
        // What is left out is left out of the rows read, in their order.
        const auto without = DeptPostData::ReadDepartments(DeptPostData::LatestSuperior, DeptPostData::ByCode, {"11", "1"});
        QCOMPARE(without.first().code, QStringLiteral("12"));
        QCOMPARE(without.last().code, QStringLiteral("2"));
    }

    // A tree kept between openings is made current from a fresh read each time: over
    // random changes by another console (names, ends, new departments, moves in any
    // stored form of a date, links that tie on one start under superiors in use, ended
    // or missing) it reads as a fresh build with the same options, places each department
    // under a superior shown as its rows allow, keeps the
    // ticks, the open nodes and the selected node on the departments still shown, and
    // when nothing changed it keeps its very nodes. A check tree shown without one set of
    // departments after another (an employee chosen after another, each read afresh)
    // reads as a fresh build with those exclusions after each change and after each set
    // alone, changed in place; its ticks stay when asked to, else none.
    void refreshEqualsAFreshBuild_data() {
        QTest::addColumn<bool>("defer");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("exclude");
        QTest::newRow("whole build, latest superior") << false << false << false;
        QTest::newRow("whole build, open superior") << false << true << false;
        QTest::newRow("deferred subtrees") << true << false << false;
        QTest::newRow("exclusions, open superior") << false << true << true;
        QTest::newRow("exclusions, latest superior") << false << false << true;
        QTest::newRow("exclusions, deferred subtrees") << true << false << true;
    }
    void refreshEqualsAFreshBuild() {
        QFETCH(bool, defer);
        QFETCH(bool, open);
        QFETCH(bool, exclude);
        TestDb db;
        Org("1 2 11 12 21 111 112 121 211", "11>1;12>1;21>2;111>11;112>11;121>12;211>21");
        const auto options = [&](DeptPostTree& t) {
            t.options.superiorRule = open ? DeptPostTree::OpenSuperior : DeptPostTree::LatestSuperior;
            t.options.order = DeptPostTree::ByCode;
            t.options.cleanNames = true;
            t.options.checkBoxes = !defer || exclude;
            t.options.cascadeChecks = exclude;
            t.options.childImage = 2;
            t.options.deferSubtrees = defer;
        };
        TreeView view;
        DeptPostTree tree(&view);
        options(tree);
        const auto read = [&] { return DeptPostData::ReadDepartments(tree.options.superiorRule, tree.options.order); };
        if (exclude) QVERIFY(tree.ShowExcluding(read(), {}, false));
        else QVERIFY(tree.Refresh());
        OtherAdmin other(db);
        QRandomGenerator random(20260105);
        const QStringList forms{"2031-%1-%2", "2031/%1/%2", "2031/%1/%2 10:20:30", "2031-%1-%2T08:00"};
        int changed = 0, kept = 0;
        for (int step = 0; step < 84; ++step) {
            QStringList codes;
            for (const QSqlRecord& r : db.Rows("SELECT 职能部门编号 FROM 职能部门new ORDER BY 职能部门ID")) codes << r.value(0).toString();
            const QString code = codes[random.bounded(int(codes.size()))];
            const QString another = codes[random.bounded(int(codes.size()))];
            const QString date = forms[random.bounded(int(forms.size()))].arg(1 + step / 28).arg(1 + step % 28);
            switch (random.bounded(8)) {
            case 0: other.Exec("UPDATE 职能部门new SET 职能部门名称 = ? WHERE 职能部门编号 = ?", {QString("名%1\r\n改").arg(step), code}); break;
            case 1: other.Exec("UPDATE 职能部门new SET 终止日期 = CASE WHEN 终止日期 IS NULL THEN '2026-01-05' END WHERE 职能部门编号 = ?", {code}); break;
            case 2:
                other.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES (?, '新')", {QString("N%1").arg(step)});
                other.Exec("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES (?, ?, ?)", {QString("N%1").arg(step), another, date});
                break;
            case 3: other.Exec("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES (?, ?, ?)", {code, another, date}); break;
            case 4: other.Exec("UPDATE 上级部门new SET 终止日期 = CASE WHEN 终止日期 IS NULL THEN '2026-01-05' END WHERE 职能部门编号 = ?", {code}); break;
            case 5:
            case 6: {
                // A new department with two links of one start, written in two forms: a
                // tie whose first row (by superior code) names a department ended, one
                // missing or one in use.
                const QString tied = QString("T%1").arg(step);
                other.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES (?, '并')", {tied});
                const int kind = random.bounded(3);
                const QString first = kind == 0 ? QString("0E%1").arg(step) : kind == 1 ? QString("0X%1").arg(step) : another;
                if (kind == 0)
                    other.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 终止日期) VALUES (?, '撤', '2026-01-05')", {first});
                const QString second = codes[random.bounded(int(codes.size()))];
                const QDate day(2031, 1 + step / 28, 1 + step % 28);
                other.Exec("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES (?, ?, ?)", {tied, first, day.toString("yyyy-MM-dd")});
                other.Exec("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES (?, ?, ?)",
                           {tied, second, day.toString(random.bounded(2) ? "yyyy/M/d" : "yyyy-MM-dd 00:00:00")});
                break;
            }
            default: break;  // nothing changed
            }
            // After each change, and in a window that shows exclusions after each set of
            // them alone, on the same rows.
            for (int round = 0; round < (exclude ? 2 : 1); ++round) {
                // The user's place in the tree: a tick, an open node, a selected node.
                QTreeWidgetItem* some = view.MadeNode(DeptPostTree::DepartmentKey(codes[random.bounded(int(codes.size()))]));
                if (some && view.CheckBoxes()) view.SetChecked(some, !TreeView::Checked(some));
                if (some) some->setExpanded(true);
                if (some) view.SelectNode(some);
                const QString someKey = TreeView::Key(some);
                QStringList ticked, opened;
                for (QTreeWidgetItemIterator it(&view); *it; ++it) {
                    if (TreeView::Checked(*it)) ticked << TreeView::Key(*it);
                    if ((*it)->isExpanded()) opened << TreeView::Key(*it);
                }
                const QString selected = TreeView::Key(view.SelectedItem());
                QTreeWidgetItem* first = view.topLevelItemCount() ? view.topLevelItem(0) : nullptr;
                // The departments left out: none, one or two of those stored (a top one, one
                // in a circle, one ended), or one no row has.
                QStringList excluded;
                for (int k = random.bounded(3); exclude && k > 0; --k) excluded << codes[random.bounded(int(codes.size()))];
                if (exclude && random.bounded(6) == 0) excluded << QStringLiteral("Z");
                const bool keepTicks = !exclude || random.bounded(2);
                const bool rebuilt = exclude ? tree.ShowExcluding(read(), excluded, keepTicks) : tree.Refresh();
                (rebuilt ? changed : kept)++;
                if (!rebuilt && !exclude) QCOMPARE(view.topLevelItemCount() ? view.topLevelItem(0) : nullptr, first);
                if (!rebuilt && exclude && view.MadeNode(someKey)) QCOMPARE(view.MadeNode(someKey), some);

                TreeView fresh;
                DeptPostTree built(&fresh);
                options(built);
                built.options.excludedDepartments = excluded;
                QVERIFY(built.LoadDepartments());
                QCOMPARE(view.Count(), fresh.Count());
                QStringList all;
                for (const auto& e : built.Departments()) all << DeptPostTree::DepartmentKey(e.code);
                for (const QString& key : std::as_const(all))
                    if (fresh.Node(key)) QVERIFY2(view.Node(key), qPrintable(key));  // deferred ones are made
                QCOMPARE(Text(&view), Text(&fresh));
                if (excluded.isEmpty()) CheckPlacement(built.Departments(), fresh);
                const auto rootPicture = [](const QTreeWidgetItem* n) { return n->icon(0).cacheKey(); };
                for (QTreeWidgetItemIterator it(&view); *it; ++it) {
                    const QString key = TreeView::Key(*it);
                    QCOMPARE((*it)->text(0), fresh.Node(key)->text(0));
                    QCOMPARE(rootPicture(*it) == rootPicture(view.topLevelItem(0)), rootPicture(fresh.Node(key)) == rootPicture(fresh.topLevelItem(0)));
                    QCOMPARE(TreeView::Checked(*it), keepTicks && ticked.contains(key));
                    if (opened.contains(key)) QVERIFY2((*it)->isExpanded(), qPrintable(key));
                }
                if (view.Exists(selected)) QCOMPARE(TreeView::Key(view.SelectedItem()), selected);
                // The tree's own set of ticked nodes (what a save takes) is what the boxes show.
                QSet<QString> keptTicks, shownTicks;
                for (const QTreeWidgetItem* node : view.TickedNodes()) keptTicks << TreeView::Key(node);
                for (QTreeWidgetItemIterator it(&view); *it; ++it)
                    if (TreeView::Checked(*it)) shownTicks << TreeView::Key(*it);
                QCOMPARE(keptTicks, shownTicks);
            }
        }
        // A deferred tree shown without some departments is made anew each time.
        QVERIFY(changed > 10 && (kept > 3 || (defer && exclude)));
    }

    // A check tree whose departments below the top wait to be made ticks as a whole one:
    // a tick passed down reaches the departments still waiting (they are made), an untick
    // leaves them waiting and unticked; the ticked nodes, Count, the ticks found by key and
    // every node made at last are those of the whole tree. With and without departments
    // left out (their sub-departments then stand at the top).
    void deferredCheckTreeTicksAsAWholeOne_data() {
        QTest::addColumn<QStringList>("excluded");
        QTest::addColumn<QString>("clicks");  // "+key" a tick, "-key" an untick, in turn
        QTest::newRow("a top department ticked") << QStringList() << "+$1";
        QTest::newRow("ticked, then a branch unticked") << QStringList() << "+$1;-$11";
        QTest::newRow("a deep department, then its top") << QStringList() << "+$111;+$1";
        QTest::newRow("ticked and unticked, then a leaf") << QStringList() << "+$1;-$1;+$1111";
        QTest::newRow("below a department left out") << QStringList{"11"} << "+$111;+$1;-$12";
        QTest::newRow("two left out") << QStringList{"1", "21"} << "+$11;+$2;-$211";
    }
    void deferredCheckTreeTicksAsAWholeOne() {
        QFETCH(QStringList, excluded);
        QFETCH(QString, clicks);
        TestDb db;
        Org("1 2 11 12 21 111 112 121 211 1111 2111", "11>1;12>1;21>2;111>11;112>11;121>12;211>21;1111>111;2111>211");
        const auto rows = DeptPostData::ReadDepartments(DeptPostData::LatestSuperior, DeptPostData::ByCode);
        TreeView whole, deferred;
        whole.setObjectName("TreeView1");
        deferred.setObjectName("TreeView2");
        DeptPostTree wholeTree(&whole), deferredTree(&deferred);
        for (DeptPostTree* t : {&wholeTree, &deferredTree}) {
            t->options.order = DeptPostTree::ByCode;
            t->options.checkBoxes = true;
            t->options.cascadeChecks = true;
        }
        deferredTree.options.deferSubtrees = true;
        wholeTree.ShowExcluding(rows, excluded, false);
        deferredTree.ShowExcluding(rows, excluded, false);
        QCOMPARE(deferred.Count(), whole.Count());
        QVERIFY(deferred.topLevelItemCount() == whole.topLevelItemCount());
        for (const QString& click : clicks.split(';')) {
            const QString key = click.mid(1);
            for (TreeView* view : {&whole, &deferred}) UserCheck(view->Node(key), click.startsWith('+'));
        }
        const auto ticked = [](const TreeView& view) {
            QStringList keys;
            for (const QTreeWidgetItem* node : view.TickedNodes()) keys << TreeView::Key(node);
            keys.sort();
            return keys;
        };
        QCOMPARE(ticked(deferred), ticked(whole));
        QCOMPARE(deferred.Count(), whole.Count());
        for (const auto& e : rows) {
            const QString key = DeptPostTree::DepartmentKey(e.code);
            QCOMPARE(bool(deferred.Node(key)), bool(whole.Node(key)));
            if (whole.Node(key)) QCOMPARE(TreeView::Checked(deferred.Node(key)), TreeView::Checked(whole.Node(key)));
        }
        deferred.FillAll();
        QCOMPARE(Text(&deferred), Text(&whole));
        QCOMPARE(ticked(deferred), ticked(whole));
    }

    // Unchanged departments keep the tree, but the positions loaded on a first click go:
    // the next click reads them as stored.
    void refreshReadsPositionsAgain() {
        TestDb db;
        Org("1 2 3 11", "11>1");
        Positions();
        TreeView view;
        DeptPostTree tree(&view);
        tree.options.positionNodes = DeptPostTree::PositionsOnFirstClick;
        QVERIFY(tree.Refresh());
        Click(&view, view.Node("$1"));
        QCOMPARE(ChildKeys(view.Node("$1")), (QStringList{"$11", "GP1", "GP2"}));
        Click(&view, view.Node("GP2"));
        OtherAdmin(db).Exec("UPDATE 岗位信息new SET 终止日期 = '2026-01-05' WHERE 岗位代号 = 'P2'");
        QVERIFY(!tree.Refresh());
        QCOMPARE(ChildKeys(view.Node("$1")), QStringList{"$11"});
        QCOMPARE(view.SelectedItem(), view.Node("$1"));  // a position selected gives way to its department
        QVERIFY(TreeView::Tag(view.Node("$1")).isEmpty());
        Click(&view, view.Node("$1"));
        QCOMPARE(ChildKeys(view.Node("$1")), (QStringList{"$11", "GP1"}));
    }

    // A refresh that cannot read (another program holds the database) throws, under either
    // rule, and leaves the tree as it was; once the database is free it reads afresh.
    void refreshThatCannotReadLeavesTheTree_data() {
        QTest::addColumn<bool>("open");
        QTest::newRow("latest superior") << false;
        QTest::newRow("open superior") << true;
    }
    void refreshThatCannotReadLeavesTheTree() {
        QFETCH(bool, open);
        TestDb db;
        Org("1 11", "11>1");
        TreeView view;
        DeptPostTree tree(&view);
        if (open) tree.options.superiorRule = DeptPostTree::OpenSuperior;
        QVERIFY(tree.Refresh());
        OtherAdmin(db).Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('2', '二')");
        {
            DatabaseHeld held(db);
            QVERIFY_THROWS_EXCEPTION(DbError, tree.Refresh());
            QCOMPARE(Text(&view), QString("$1\n  $11"));
        }
        QVERIFY(tree.Refresh());
        QCOMPARE(Text(&view), QString("$1\n  $11\n$2"));
    }

    // The tree keeps its ticked nodes as every tick changes: the user's (passed down), a
    // tick set by the code, a node removed, the tree emptied.
    void tickedNodesFollowEveryTick() {
        TestDb db;
        Org("1 11 111 12 2", "11>1;111>11;12>1");
        TreeView view;
        DeptPostTree tree(&view);
        tree.options.checkBoxes = true;
        tree.options.cascadeChecks = true;
        tree.LoadDepartments();
        const auto walked = [&] {
            const QList<QTreeWidgetItem*> nodes = tree.CheckedNodes();
            return QSet<QTreeWidgetItem*>(nodes.cbegin(), nodes.cend());
        };
        UserCheck(view.Node("$1"), true);
        QCOMPARE(view.TickedNodes().size(), 4);
        QCOMPARE(view.TickedNodes(), walked());
        UserCheck(view.Node("$11"), false);
        view.SetChecked(view.Node("$2"), true);
        QCOMPARE(view.TickedNodes(), walked());
        view.Remove("$1");
        QCOMPARE(view.TickedNodes(), QSet<QTreeWidgetItem*>{view.Node("$2")});
        view.ClearNodes();
        QVERIFY(view.TickedNodes().isEmpty());
    }

    void positionsOnFirstClick_data() {
        QTest::addColumn<int>("text");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("name") << int(DeptPostTree::PostName) << QStringList{"经理", "出纳"};
        QTest::newRow("name and holder") << int(DeptPostTree::PostNameHolder) << QStringList{"经理 ", "出纳 王五"};
        QTest::newRow("code and name") << int(DeptPostTree::PostCodeName) << QStringList{"P1 经理", "P2 出纳"};
        QTest::newRow("code, name, holder") << int(DeptPostTree::PostCodeNameHolder) << QStringList{"P1 经理 ", "P2 出纳 王五"};
    }
    void positionsOnFirstClick() {
        QFETCH(int, text);
        QFETCH(QStringList, texts);
        TestDb db;
        Org("1 2 3 11", "11>1");
        Positions();
        TreeView view;
        DeptPostTree tree(&view);
        tree.options.positionNodes = DeptPostTree::PositionsOnFirstClick;
        tree.options.positionText = DeptPostTree::PositionText(text);
        QList<QTreeWidgetItem*> clicked;
        connect(&tree, &DeptPostTree::NodeClick, [&](QTreeWidgetItem* n) {
            clicked << n;
            QCOMPARE(TreeView::Tag(n), DeptPostTree::IsDepartment(n) ? QString("OK") : QString());
        });
        tree.ReloadDepartments();
        QCOMPARE(view.SelectedItem(), view.Node("$1"));
        QCOMPARE(view.Node("$1")->childCount(), 1);  // positions are not read at the build

        QTreeWidgetItem* d1 = view.Node("$1");
        Click(&view, d1);
        QCOMPARE(ChildKeys(d1), (QStringList{"$11", "GP1", "GP2"}));
        QCOMPARE(d1->child(1)->text(0), texts[0]);
        QCOMPARE(d1->child(2)->text(0), texts[1]);
        QCOMPARE(TreeView::Tag(d1), QString("OK"));
        QCOMPARE(DeptPostTree::Code(d1->child(2)), QString("P2"));
        QVERIFY(DeptPostTree::IsPosition(d1->child(2)));

        // A second click reads nothing, nor does a click on a position.
        Sql::Execute("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) VALUES ('P0', '新岗', '1', '01')");
        Click(&view, d1);
        Click(&view, view.Node("GP1"));
        QCOMPARE(d1->childCount(), 3);
        QCOMPARE(view.Node("GP1")->childCount(), 0);

        // Without positions, or with the department category missing: tagged all the same.
        for (const char* key : {"$2", "$3"}) {
            Click(&view, view.Node(key));
            QCOMPARE(view.Node(key)->childCount(), 0);
            QCOMPARE(TreeView::Tag(view.Node(key)), QString("OK"));
        }
        QCOMPARE(clicked.size(), 5);
    }

    void positionsNeverLoadedWhenNotAsked() {
        TestDb db;
        Org("1", "");
        Positions();
        TreeView view;
        DeptPostTree tree(&view);
        tree.LoadDepartments();
        Click(&view, view.Node("$1"));
        QCOMPARE(view.Node("$1")->childCount(), 0);
        QVERIFY(TreeView::Tag(view.Node("$1")).isEmpty());
        tree.添加岗位信息("$1");
        QCOMPARE(ChildKeys(view.Node("$1")), (QStringList{"GP1", "GP2"}));
        QCOMPARE(TreeView::Tag(view.Node("$1")), QString("OK"));
    }

    void allPositionsAtOnce() {
        TestDb db;
        Org("1 2 3 11 4", "11>1;4>9");
        Positions();
        Sql::Execute("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) VALUES ('P0', '不显示部门的岗', '4', '01')");
        TreeView view;
        DeptPostTree tree(&view);
        tree.options.positionNodes = DeptPostTree::AllPositionsAtOnce;
        tree.options.positionText = DeptPostTree::PostCodeName;
        tree.LoadDepartments();
        QCOMPARE(tree.AddedKeys(), (QStringList{"$1", "$11", "$2", "$3", "GP1", "GP2", "GP6"}));
        QCOMPARE(ChildKeys(view.Node("$11")), QStringList{"GP6"});
        QVERIFY(TreeView::Tag(view.Node("$1")).isEmpty());
        Click(&view, view.Node("$1"));
        QCOMPARE(view.Node("$1")->childCount(), 3);
    }

    void positionQueryErrorOnClickIsShown() {
        TestDb db;
        Org("1", "");
        TreeView view;
        DeptPostTree tree(&view);
        tree.options.positionNodes = DeptPostTree::PositionsOnFirstClick;
        tree.LoadDepartments();
        Sql::Execute("DROP TABLE 岗位类别");
        DialogHooks::Clear();
        Click(&view, view.Node("$1"));
        QCOMPARE(DialogHooks::History().size(), 1);
        QVERIFY(TreeView::Tag(view.Node("$1")).isEmpty());
    }

    void secondTreeAndExpandFirstNode_data() {
        QTest::addColumn<QString>("depts");
        QTest::addColumn<QString>("links");
        QTest::addColumn<bool>("expanded");
        QTest::newRow("one node stays collapsed") << "1" << "" << false;
        QTest::newRow("two top nodes") << "1 2" << "" << true;
        QTest::newRow("a child") << "1 11" << "11>1" << true;
    }
    void secondTreeAndExpandFirstNode() {
        QFETCH(QString, depts);
        QFETCH(QString, links);
        QFETCH(bool, expanded);
        TestDb db;
        Org(depts, links);
        TreeView view1, view2;
        DeptPostTree tree(&view1);
        tree.options.superiorRule = DeptPostTree::OpenSuperior;
        tree.options.expandFirstNode = true;
        tree.options.rootImage = 1;
        tree.options.childImage = 2;
        tree.options.secondTree = &view2;
        tree.LoadDepartments();
        QCOMPARE(Text(&view2), Text(&view1));
        QCOMPARE(view1.topLevelItem(0)->isExpanded(), expanded);
        QCOMPARE(view2.topLevelItem(0)->isExpanded(), expanded);
        QCOMPARE(view2.topLevelItem(0)->text(0), view1.topLevelItem(0)->text(0));
    }

    void emptyTable() {
        TestDb db;
        TreeView view;
        DeptPostTree tree(&view);
        tree.options.expandFirstNode = true;
        QVERIFY(tree.ReloadDepartments());
        QCOMPARE(view.topLevelItemCount(), 0);
        QVERIFY(!view.SelectedItem());
    }

    void reloadReplacesAndLoadAddsNothingTwice() {
        TestDb db;
        Org("1 11", "11>1");
        TreeView view;
        DeptPostTree tree(&view);
        tree.ReloadDepartments();
        tree.LoadDepartments();  // not cleared: nothing is added a second time
        QCOMPARE(Text(&view), QString("$1\n  $11"));
        Org("2", "");
        tree.ReloadDepartments();
        QCOMPARE(Text(&view), QString("$1\n  $11\n$2"));
        view.Remove("$11");
        tree.AddChildDepartments("1");
        QCOMPARE(Text(&view), QString("$1\n  $11\n$2"));
    }

    // A reload that cannot read (another program holds the database) leaves the tree as
    // it was, under either superior rule; once the database is free it reads afresh.
    void reloadThatCannotReadLeavesTheTree_data() {
        QTest::addColumn<bool>("open");
        QTest::newRow("latest superior (throws)") << false;
        QTest::newRow("open superior (keeps the failure)") << true;
    }
    void reloadThatCannotReadLeavesTheTree() {
        QFETCH(bool, open);
        TestDb db;
        Org("1 11", "11>1");
        TreeView view;
        DeptPostTree tree(&view);
        if (open) tree.options.superiorRule = DeptPostTree::OpenSuperior;
        QVERIFY(tree.ReloadDepartments());
        Org("2", "");
        {
            DatabaseHeld held(db);
            if (open) {
                QVERIFY(!tree.ReloadDepartments());
                QCOMPARE(tree.Failure()->kind, DbError::Kind::Busy);
            } else {
                QVERIFY_THROWS_EXCEPTION(DbError, tree.ReloadDepartments());
            }
            QCOMPARE(Text(&view), QString("$1\n  $11"));
        }
        QVERIFY(tree.ReloadDepartments());
        QCOMPARE(Text(&view), QString("$1\n  $11\n$2"));
    }

    void cascadeChecks() {
        TestDb db;
        Org("1 11 111 1111 12 2", "11>1;111>11;1111>111;12>1");
        TreeView view1, view2;
        DeptPostTree tree1(&view1);
        tree1.options.secondTree = &view2;
        DeptPostTree tree2(&view2);
        tree2.options.checkBoxes = true;
        tree2.options.cascadeChecks = true;
        int checks = 0;
        connect(&tree2, &DeptPostTree::NodeCheck, [&](QTreeWidgetItem*) { ++checks; });
        tree1.LoadDepartments();
        QVERIFY(!view1.CheckBoxes());
        QVERIFY(view2.CheckBoxes());

        UserCheck(view2.Node("$1"), true);
        for (const char* key : {"$1", "$11", "$111", "$1111", "$12"}) QVERIFY2(TreeView::Checked(view2.Node(key)), key);
        QVERIFY(!TreeView::Checked(view2.Node("$2")));
        UserCheck(view2.Node("$11"), false);
        for (const char* key : {"$11", "$111", "$1111"}) QVERIFY2(!TreeView::Checked(view2.Node(key)), key);
        QVERIFY(TreeView::Checked(view2.Node("$1")));
        QVERIFY(TreeView::Checked(view2.Node("$12")));
        QCOMPARE(checks, 2);
        QCOMPARE(tree2.CheckedNodes(), (QList<QTreeWidgetItem*>{view2.Node("$1"), view2.Node("$12")}));
        // Marking a node (a colour, a new text) is no tick: the hand-made unticks below stay.
        view2.Node("$1")->setBackground(0, QColor(0, 192, 192));
        view2.Node("$1")->setText(0, QStringLiteral("1 总部"));
        QCOMPARE(checks, 2);
        QVERIFY(!TreeView::Checked(view2.Node("$11")));

        // Without cascading a tick stays on its node.
        tree2.options.cascadeChecks = false;
        UserCheck(view2.Node("$11"), true);
        QVERIFY(!TreeView::Checked(view2.Node("$111")));
    }

    void loadingPositionsRaisesNoTick() {
        TestDb db;
        Org("1 2 3 11", "11>1");
        Positions();
        TreeView view;
        DeptPostTree tree(&view);
        tree.options.checkBoxes = true;
        tree.options.cascadeChecks = true;
        tree.options.positionNodes = DeptPostTree::PositionsOnFirstClick;
        int checks = 0;
        connect(&tree, &DeptPostTree::NodeCheck, [&](QTreeWidgetItem*) { ++checks; });
        tree.LoadDepartments();
        UserCheck(view.Node("$1"), true);
        UserCheck(view.Node("$11"), false);
        QCOMPARE(checks, 2);
        Click(&view, view.Node("$1"));
        QCOMPARE(checks, 2);
        QCOMPARE(view.Node("$1")->childCount(), 3);
        QVERIFY(!TreeView::Checked(view.Node("$11")));
        QVERIFY(!TreeView::Checked(view.Node("GP1")));
    }

    void openQueryFailureLeavesTreeAlone() {
        TestDb db;
        Org("1", "");
        Sql::Execute("ALTER TABLE 上级部门new RENAME TO 上级部门old");
        TreeView view;
        DeptPostTree open(&view);
        open.options.superiorRule = DeptPostTree::OpenSuperior;
        QVERIFY(!open.LoadDepartments());
        QCOMPARE(view.Count(), 0);
        // The failure is kept for the screen to show, until a build reads its departments.
        QVERIFY(open.Failure());
        QVERIFY2(open.Failure()->description.contains("上级部门new"), qPrintable(open.Failure()->description));
        Sql::Execute("ALTER TABLE 上级部门old RENAME TO 上级部门new");
        QVERIFY(open.LoadDepartments());
        QVERIFY(!open.Failure());
        QCOMPARE(view.Count(), 1);
        view.ClearNodes();
        Sql::Execute("DROP TABLE 上级部门new");
        DeptPostTree latest(&view);
        QVERIFY_THROWS_EXCEPTION(DbError, latest.LoadDepartments());
    }

    void deepChainAndLongCircle() {
        // Deeper than any recursion would survive comfortably; a long circle hangs off nothing.
        TestDb db;
        Sql::Transaction tx;
        const int depth = 3000;
        QStringList links;
        for (int i = 0; i < depth; ++i) {
            Sql::Execute("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES (?, ?)", {QString("D%1").arg(i), "x"});
            Sql::Execute("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES (?, ?)", {QString("C%1").arg(i), "x"});
            if (i > 0) Sql::Execute("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES (?,?,'2020-01-01')",
                                    {QString("D%1").arg(i), QString("D%1").arg(i - 1)});
            Sql::Execute("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES (?,?,'2020-01-01')",
                         {QString("C%1").arg(i), QString("C%1").arg((i + 1) % depth)});
        }
        tx.Commit();
        for (auto rule : {DeptPostTree::LatestSuperior, DeptPostTree::OpenSuperior}) {
            TreeView view;
            DeptPostTree tree(&view);
            tree.options.superiorRule = rule;
            tree.LoadDepartments();
            QCOMPARE(view.Count(), depth);
            QTreeWidgetItem* n = view.Node(QString("D%1").arg(depth - 1).prepend('$'));
            int level = 0;
            for (; n; n = n->parent()) ++level;
            QCOMPARE(level, depth);
        }
    }
};

QTEST_MAIN(TestDeptPostTree)
#include "tst_deptposttree.moc"
