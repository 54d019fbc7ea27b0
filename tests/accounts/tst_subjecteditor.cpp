// The chart-of-accounts editor frm会计科目设置: adding, editing and deleting subjects
// with their refusals, subjects changed elsewhere meanwhile, and the category panel.
#include "AccountsFixture.h"
#include "DatabaseHeld.h"
#include "Driver.h"
#include "ReadsRefused.h"

#include "accounts/AccountsData.h"
#include "accounts/frm会计科目设置.h"
#include "common/SubjectTree.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRandomGenerator>

#include <algorithm>
#include <functional>

namespace {
const QString kScreen = QStringLiteral("frm会计科目设置");
const QString kGone = QStringLiteral("的科目已不存在,科目列表已重新读取!");

// Two classes, two children, an expense subject linked to 办公费 (tax subject 100201).
void Chart() {
    AccountsFixture::Subjects("1001 1002 100201>1002 100202>1002 6602");
    AccountsFixture::Category("办公费", "100201");
    AccountsFixture::Category("差旅费", "");
    AccountsFixture::Category("旧类别", "100202", true);
    AccountsFixture::SetCategory("6602", "办公费");
}
QVariant Column(const QString& column, const QString& code) {
    // column names come from the test's own fixed texts
    return Sql::Scalar("SELECT " + column + " FROM 财务科目 WHERE 科目代号 = ?", {code});
}
int Subjects() { return Sql::Scalar("SELECT COUNT(*) FROM 财务科目").toInt(); }

// A tree as lines: two blanks per level, the key and the text; "+" marks a node whose
// children are still to be made (it offers to open).
void TreeLines(const QTreeWidgetItem* node, int depth, QStringList& out) {
    const bool waiting = node->childCount() == 0 && node->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
    out << QString(depth * 2, QLatin1Char(' ')) + TreeView::Key(node) + QLatin1Char(' ') + node->text(0) +
               (waiting ? QStringLiteral(" +") : QString());
    for (int i = 0; i < node->childCount(); ++i) TreeLines(node->child(i), depth + 1, out);
}
// The nodes made so far, as lines.
QStringList MadeLines(const TreeView* tree) {
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) TreeLines(tree->topLevelItem(i), 0, out);
    return out;
}
// The whole tree, every waiting node made first.
void MakeAll(TreeView* tree, QTreeWidgetItem* node) {
    tree->FillChildren(node);
    for (int i = 0; i < node->childCount(); ++i) MakeAll(tree, node->child(i));
}
QStringList WholeLines(TreeView* tree) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i) MakeAll(tree, tree->topLevelItem(i));
    return MadeLines(tree);
}
// The tax-subject picker as the stored chart gives it: the subjects that have not ended,
// each under its parent when the parent is listed too, otherwise at the top level; the
// children of each in the order of the code's length, then the code.
QStringList PickerAsStored() {
    struct Row {
        QString code, name, parent;
    };
    QList<Row> rows = Sql::List("SELECT 科目代号, 科目名称, 上级科目代号 FROM 财务科目 WHERE 终止日期 IS NULL", {},
                                [](const Sql::Row& r) { return Row{r.Text(0), r.Text(1), r.Text(2)}; });
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.code.size() != b.code.size() ? a.code.size() < b.code.size() : a.code < b.code;
    });
    QSet<QString> listed;
    for (const Row& r : std::as_const(rows)) listed << r.code;
    QHash<QString, QList<int>> children;  // parent code ("" for the top level) -> rows in order
    for (int i = 0; i < rows.size(); ++i) children[listed.contains(rows[i].parent) ? rows[i].parent : QString()] << i;
    QStringList out;
    const std::function<void(const QString&, int)> under = [&](const QString& parent, int depth) {
        for (int i : children.value(parent)) {
            out << QString(depth * 2, QLatin1Char(' ')) + SubjectTree::Key(rows[i].code) + QLatin1Char(' ') +
                       SubjectTree::NodeText(rows[i].code, rows[i].name);
            under(rows[i].code, depth + 1);
        }
    };
    under(QString(), 0);
    return out;
}
// Where two lists of lines part, for the failure message.
QString FirstDifference(const QStringList& a, const QStringList& b) {
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i)) return QStringLiteral("line %1: \"%2\" against \"%3\"").arg(i).arg(a.value(i), b.value(i));
    return {};
}
// The lines of a whole tree for the nodes another tree has made (given as its lines):
// a node whose children that tree has not made gets the "+" of a node still to be opened.
QStringList LinesMadeIn(const QStringList& whole, const QStringList& made) {
    const auto key = [](const QString& line) { return line.trimmed().section(QLatin1Char(' '), 0, 0); };
    const auto depth = [](const QString& line) {
        qsizetype d = 0;
        while (d < line.size() && line[d] == QLatin1Char(' ')) ++d;
        return d;
    };
    QSet<QString> keys;
    for (const QString& line : made) keys << key(line);
    QStringList out;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (!keys.contains(key(whole[i]))) continue;
        const bool childrenWait = i + 1 < whole.size() && depth(whole[i + 1]) > depth(whole[i]) && !keys.contains(key(whole[i + 1]));
        out << whole[i] + (childrenWait ? QStringLiteral(" +") : QString());
    }
    return out;
}
// The codes of the subjects that meet a condition (the test's own fixed texts; the table is a).
QStringList Codes(const QString& where) {
    return Sql::List("SELECT 科目代号 FROM 财务科目 a WHERE " + where, {}, [](const Sql::Row& r) { return r.Text(0); });
}
}

class TestSubjectEditor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void opensWithTheChart() {
        ScreenFixture fx;
        Chart();
        QWidget* f = Drive::Open(kScreen);
        // A subject's children are there when its node is opened.
        Drive::Get<TreeView>(f, "TreeView1")->Node("$1002")->setExpanded(true);
        QCOMPARE(Drive::TreeShape(f, "TreeView1"), QStringList({"$1001", "$1002", "  $100201", "  $100202", "$6602"}));
        QVERIFY(!Drive::Get<QWidget>(f, "Frame2")->isEnabled());
        QVERIFY(!Drive::Get<QWidget>(f, "comDel")->isEnabled());
        QCOMPARE(Drive::Items(f, "List1"), QStringList({"办公费", "差旅费"}));
        QCOMPARE(Drive::Messages(), QStringList());
    }

    // Data a tree cannot hold never stops the opening; the screen says what it met.
    void opensDespiteBrokenParents() {
        ScreenFixture fx;
        AccountsFixture::Subjects("1 2>9 3>4 4>3 5 5>1");
        QWidget* f = Drive::Open(kScreen);
        Drive::Get<TreeView>(f, "TreeView1")->Node("$3")->setExpanded(true);
        QCOMPARE(Drive::TreeShape(f, "TreeView1"), QStringList({"$1", "$2", "$3", "  $4", "$5"}));
        QCOMPARE(Drive::LastMessage(),
                 QString("科目表中有1 个科目的上级科目不存在、1 处上级科目循环,这些科目已列在最上层。科目表中有 1 行重复的科目代号,每个代号只列出一次。"));
    }

    void addTopLevelThenChildren() {
        ScreenFixture fx;
        Chart();
        QWidget* f = Drive::Open(kScreen);
        Drive::Click(f, "comAdd");
        QCOMPARE(Drive::Text(f, "comAdd"), QString("取消"));
        Drive::Type(f, "Text1(0)", "2001");
        Drive::Type(f, "Text1(1)", "短期借款");
        Drive::Answer(vbNo);
        Drive::Click(f, "comSave");
        QCOMPARE(Drive::LastMessage(), QString("会计科目信息已经保存完毕,是否继续新增!"));
        QVERIFY(Column("上级科目代号", "2001").isNull());
        QCOMPARE(Column("CzyDH", "2001").toString(), QString("8001"));
        QCOMPARE(Column("备注", "2001").toString(), QString(""));
        QVERIFY(Column("费用类别", "2001").isNull());
        QCOMPARE(Drive::NodeKeys(f, "TreeView1").last(), QString("$2001"));
        QCOMPARE(Drive::Text(f, "comAdd"), QString("一级新增"));

        // A child: the parent's code is pre-filled; "是" keeps adding under the parent.
        Drive::ClickNode(f, "TreeView1", "$1002");
        Drive::Click(f, "Check1");
        QCOMPARE(Drive::Text(f, "Text1(0)"), QString("1002"));
        QCOMPARE(Drive::Text(f, "Text1(2)"), QString("1002"));
        QVERIFY(!Drive::Get<QWidget>(f, "comAdd")->isEnabled());
        Drive::Type(f, "Text1(0)", "100203");
        Drive::Type(f, "Text1(1)", "招商银行");
        Drive::Answer(vbYes);
        Drive::Click(f, "comSave");
        QCOMPARE(Column("上级科目代号", "100203").toString(), QString("1002"));
        QCOMPARE(Drive::NodeKeys(f, "TreeView1", "$1002"), QStringList({"$100201", "$100202", "$100203"}));
        QCOMPARE(Drive::Text(f, "Text1(0)"), QString("1002"));
        QCOMPARE(Drive::Text(f, "Text1(2)"), QString("1002"));
        // The tax-subject picker offers the new subject under its parent.
        Drive::Click(f, "Command6");
        Drive::DblClickNode(f, "TreeView2", "$100203");
        QCOMPARE(Drive::Text(f, "Text3(1)"), QString("100203 招商银行"));
        QVERIFY(Drive::NodeKeys(f, "TreeView2", "$1002").contains("$100203"));
    }

    void refusals_data() {
        QTest::addColumn<QString>("node");      // clicked first ("" none)
        QTest::addColumn<QString>("mode");      // "top", "child", "cancelled" (一级新增 then 取消), "edit"
        QTest::addColumn<QString>("code");      // typed (null: left as it is)
        QTest::addColumn<bool>("paste");        // put in at once, as a paste does
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty code") << "" << "top" << "" << false << "现金" << "科目代号不为空!";
        QTest::newRow("empty name") << "" << "top" << "3001" << false << "" << "科目名称不能为空!";
        QTest::newRow("child keeps its parent's code") << "1002" << "child" << QString() << false << "新" << "科目代号重复,请重新输入!";
        QTest::newRow("code taken") << "" << "top" << "6602" << false << "新" << "科目代号重复,请重新输入!";
        QTest::newRow("pasted letters") << "" << "top" << "30A1" << true << "新" << "科目代号只能由数字、小数点号和“-”组成!";
        QTest::newRow("code changed after cancelling an add") << "1002" << "cancelled" << "9999" << true << "新名"
                                                               << "科目代号不能修改!";
        QTest::newRow("edit with nothing chosen") << "" << "edit" << "1001" << false << "新名" << "无科目可以修改!";
    }
    void refusals() {
        QFETCH(QString, node);
        QFETCH(QString, mode);
        QFETCH(QString, code);
        QFETCH(bool, paste);
        QFETCH(QString, name);
        ScreenFixture fx;
        Chart();
        const auto before = fx.db.Rows("SELECT 科目代号, 科目名称, 上级科目代号 FROM 财务科目 ORDER BY ID");
        QWidget* f = Drive::Open(kScreen);
        if (!node.isEmpty()) Drive::ClickNode(f, "TreeView1", "$" + node);
        if (mode == "top" || mode == "cancelled") Drive::Click(f, "comAdd");
        // 取消 of 一级新增 shows the marked subject again (its code box shut): the code is
        // put over it after, as pasted.
        if (mode == "cancelled") Drive::Click(f, "comAdd");
        if (mode == "child") Drive::Click(f, "Check1");
        if (!code.isNull()) {
            if (paste) Drive::Get<QLineEdit>(f, "Text1(0)")->setText(code);
            else Drive::Type(f, "Text1(0)", code);
        }
        Drive::Type(f, "Text1(1)", name);
        Drive::ClearMessages();
        Drive::Click(f, "comSave");
        QTEST(Drive::LastMessage(), "message");
        QCOMPARE(fx.db.Rows("SELECT 科目代号, 科目名称, 上级科目代号 FROM 财务科目 ORDER BY ID"), before);
    }

    void typedKeysAreFiltered() {
        ScreenFixture fx;
        QWidget* f = Drive::Open(kScreen);
        Drive::Type(f, "Text1(0)", "6a6.0-2B科");
        QCOMPARE(Drive::Text(f, "Text1(0)"), QString("66.0-2"));
        Drive::Type(f, "Text1(1)", "abc 科目");
        QCOMPARE(Drive::Text(f, "Text1(1)"), QString("abc 科目"));
    }

    // An edit saves the record under its own code; the category stays unless changed.
    void editKeepsCodeAndCategory() {
        ScreenFixture fx;
        Chart();
        AccountsFixture::SetCategory("1001", "改过名的类别");  // names no category
        QWidget* f = Drive::Open(kScreen);
        for (const QString code : {"6602", "1001"}) {
            Drive::ClickNode(f, "TreeView1", "$" + code);
            QVERIFY(!Drive::Get<QWidget>(f, "Text1(0)")->isEnabled());
            Drive::Type(f, "Text1(1)", "新名" + code);
            Drive::Click(f, "Check3");
            Drive::Click(f, "Option1");
            Drive::Click(f, "comSave");
            QCOMPARE(Column("科目名称", code).toString(), "新名" + code);
            QCOMPARE(Column("非预算", code).toInt(), 1);
            QCOMPARE(Column("支出项", code).toInt(), 1);
            QCOMPARE(Drive::Get<TreeView>(f, "TreeView1")->Node("$" + code)->text(0), code + " 新名" + code);
        }
        QCOMPARE(Column("费用类别", "6602").toString(), QString("办公费"));
        QCOMPARE(Column("费用类别", "1001").toString(), QString("改过名的类别"));
        QCOMPARE(Subjects(), 5);
    }

    void deleteSubjects() {
        ScreenFixture fx;
        Chart();
        QWidget* f = Drive::Open(kScreen);
        // 1002 has children although its node was never opened: refused, still shown.
        Drive::ClickNode(f, "TreeView1", "$1002");
        Drive::Click(f, "comDel");
        QCOMPARE(Drive::Messages(), QStringList({"你所选择的科目有下级科目不能删除，请删除了全部下级科目后再删除"}));
        QCOMPARE(Subjects(), 5);
        QCOMPARE(Drive::Text(f, "Text1(0)"), QString("1002"));
        QVERIFY(Drive::Get<QWidget>(f, "comDel")->isEnabled());

        Drive::ClickNode(f, "TreeView1", "$100202");
        Drive::Answer(vbNo);
        Drive::Click(f, "comDel");
        QCOMPARE(Drive::LastMessage(), QString("是否要删除  科目代号为= 100202的信息？"));
        QCOMPARE(Subjects(), 5);
        Drive::Answer(vbYes);
        Drive::Click(f, "comDel");
        QCOMPARE(Drive::LastMessage(), QString("删除成功!"));
        QCOMPARE(Subjects(), 4);
        QVERIFY(!Drive::Get<TreeView>(f, "TreeView1")->Node("$100202"));
        QCOMPARE(Drive::Text(f, "Text1(0)"), QString("1001"));  // the first subject is shown
    }

    // The tax-subject picker offers the active subjects (one under an ended parent at the
    // top level), and the chart as stored after subjects are renamed, deleted and added,
    // whether it was closed or open meanwhile.
    void taxSubjectPickerFollowsSaves_data() {
        QTest::addColumn<bool>("openWhileSaving");
        QTest::newRow("closed while saving") << false;
        QTest::newRow("open while saving") << true;
    }
    void taxSubjectPickerFollowsSaves() {
        QFETCH(bool, openWhileSaving);
        ScreenFixture fx;
        Chart();
        AccountsFixture::Subjects("2001! 200101>2001 200102>2001!");
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickNode(f, "TreeView1", "$6602");
        Drive::Click(f, "Command6");
        auto* picker = Drive::Get<TreeView>(f, "TreeView2");
        QVERIFY(picker->isVisible());
        auto openAll = [picker] {
            for (int i = 0; i < picker->topLevelItemCount(); ++i) picker->topLevelItem(i)->setExpanded(true);
        };
        openAll();
        QCOMPARE(Drive::TreeShape(f, "TreeView2"), QStringList({"$1001", "$1002", "  $100201", "  $100202", "$6602", "$200101"}));
        QCOMPARE(picker->Node("$100201")->text(0), QString("100201 名100201"));
        QCOMPARE(picker->Count(), 6);
        if (!openWhileSaving) Drive::Click(f, "Command6");

        Drive::ClickNode(f, "TreeView1", "$100201");
        Drive::Type(f, "Text1(1)", "工商银行");
        Drive::Click(f, "comSave");
        Drive::ClickNode(f, "TreeView1", "$100202");
        Drive::Answer(vbYes);
        Drive::Click(f, "comDel");
        Drive::Click(f, "comAdd");
        Drive::Type(f, "Text1(0)", "1003");
        Drive::Type(f, "Text1(1)", "存放中央银行款项");
        Drive::Answer(vbNo);
        Drive::Click(f, "comSave");
        QCOMPARE(Subjects(), 8);

        if (!openWhileSaving) Drive::Click(f, "Command6");
        QVERIFY(picker->isVisible());
        openAll();
        QCOMPARE(Drive::TreeShape(f, "TreeView2"), QStringList({"$1001", "$1002", "  $100201", "$1003", "$6602", "$200101"}));
        Drive::DblClickNode(f, "TreeView2", "$100201");
        QCOMPARE(Drive::Text(f, "Text3(1)"), QString("100201 工商银行"));
        QVERIFY(!picker->isVisible());
    }

    // The picker open while subjects are saved changes the one subject saved, where a read
    // of the chart would put it: a new subject among its siblings in code order, taking
    // below it the subjects listed at the top level for want of it. What another console
    // changed meanwhile comes when the picker is next opened, which reads the chart again.
    void openTaxPickerChangesTheSavedSubject() {
        ScreenFixture fx;
        AccountsFixture::Subjects("1001 1002 100202>1002 100203>1002 6602 100301>1003 1003010>100301");
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickNode(f, "TreeView1", "$6602");
        Drive::Click(f, "Command6");
        auto* picker = Drive::Get<TreeView>(f, "TreeView2");
        QCOMPARE(Drive::NodeKeys(f, "TreeView2"), QStringList({"$1001", "$1002", "$6602", "$100301"}));
        fx.db.Exec("UPDATE 财务科目 SET 科目名称 = '别处改名' WHERE 科目代号 = '1001'");

        // A child put before its siblings, its parent's children never opened.
        Drive::ClickNode(f, "TreeView1", "$1002");
        Drive::Click(f, "Check1");
        Drive::Type(f, "Text1(0)", "100201");
        Drive::Type(f, "Text1(1)", "工商银行");
        Drive::Answer(vbNo);
        Drive::Click(f, "comSave");
        QVERIFY(picker->isVisible());
        QCOMPARE(Drive::NodeKeys(f, "TreeView2", "$1002"), QStringList({"$100201", "$100202", "$100203"}));
        QCOMPARE(picker->Node("$100201")->text(0), QString("100201 工商银行"));
        // A class whose code the subjects at the top level named as their parent.
        Drive::Click(f, "comAdd");
        Drive::Type(f, "Text1(0)", "1003");
        Drive::Type(f, "Text1(1)", "存放中央银行款项");
        Drive::Answer(vbNo);
        Drive::Click(f, "comSave");
        picker->Node("$100301")->setExpanded(true);
        QCOMPARE(Drive::TreeShape(f, "TreeView2"),
                 QStringList({"$1001", "$1002", "  $100201", "  $100202", "  $100203", "$1003", "  $100301", "    $1003010", "$6602"}));
        // A rename, and a delete.
        Drive::ClickNode(f, "TreeView1", "$6602");
        Drive::Type(f, "Text1(1)", "管理费用");
        Drive::Click(f, "comSave");
        QCOMPARE(picker->Node("$6602")->text(0), QString("6602 管理费用"));
        Drive::ClickNode(f, "TreeView1", "$100203");
        Drive::Answer(vbYes);
        Drive::Click(f, "comDel");
        QVERIFY(!picker->Node("$100203"));
        QCOMPARE(picker->Node("$1001")->text(0), QString("1001 名1001"));

        // Closed and opened again: read as stored now.
        Drive::Click(f, "Command6");
        Drive::Click(f, "Command6");
        QCOMPARE(picker->Node("$1001")->text(0), QString("1001 别处改名"));
        for (const char* key : {"$1001", "$1002", "$1003", "$100301"}) picker->Node(key)->setExpanded(true);
        QCOMPARE(Drive::TreeShape(f, "TreeView2"),
                 QStringList({"$1001", "$1002", "  $100201", "  $100202", "$1003", "  $100301", "    $1003010", "$6602"}));
        QCOMPARE(Drive::Messages().filter("已不存在"), QStringList());
    }

    // A row that another console removed: the edit or delete says so and reloads.
    void vanishedSubject_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("edit") << "comSave";
        QTest::newRow("delete") << "comDel";
    }
    void vanishedSubject() {
        QFETCH(QString, button);
        ScreenFixture fx;
        Chart();
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickNode(f, "TreeView1", "$100201");
        Sql::Execute("DELETE FROM 财务科目 WHERE 科目代号 = '100201'");
        Drive::Answer(vbYes);
        Drive::Click(f, button);
        QCOMPARE(Drive::LastMessage(), "科目代号为100201" + kGone);
        QVERIFY(!Drive::Get<TreeView>(f, "TreeView1")->Node("$100201"));
        QVERIFY(!Drive::Messages().contains("删除成功!"));
        QCOMPARE(Subjects(), 4);
    }

    // Another category brings its own tax subject: one category's tax subject is never
    // saved onto another.
    void panelChoosesAnotherCategory() {
        ScreenFixture fx;
        Chart();
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickNode(f, "TreeView1", "$6602");
        QCOMPARE(Drive::Text(f, "Text3(0)"), QString("办公费"));
        QCOMPARE(Drive::Text(f, "Text3(1)"), QString("100201 名100201"));
        Drive::Click(f, "Command5");
        Drive::DblClickItem(f, "List1", 1);
        QCOMPARE(Drive::Text(f, "Text3(0)"), QString("差旅费"));
        QCOMPARE(Drive::Text(f, "Text3(1)"), QString());
        Drive::Click(f, "Command6");
        Drive::DblClickNode(f, "TreeView2", "$100202");
        QCOMPARE(Drive::Text(f, "Text3(1)"), QString("100202 名100202"));
        Drive::Click(f, "Command4");
        QCOMPARE(Sql::Scalar("SELECT 税额科目 FROM 科目类别 WHERE 类别 = '差旅费'").toString(), QString("100202"));
        QCOMPARE(Sql::Scalar("SELECT 税额科目 FROM 科目类别 WHERE 类别 = '办公费'").toString(), QString("100201"));
        QCOMPARE(Column("费用类别", "6602").toString(), QString("差旅费"));

        Drive::Answer(vbYes);
        Drive::Click(f, "Command7");
        QCOMPARE(Drive::LastMessage(), QString("你确定要删除科目【名6602】的对应费用类别吗?"));
        QVERIFY(Column("费用类别", "6602").isNull());
        QCOMPARE(Drive::Text(f, "Text3(0)"), QString());
        QCOMPARE(Sql::Scalar("SELECT 税额科目 FROM 科目类别 WHERE 类别 = '差旅费'").toString(), QString("100202"));
    }

    // "删除对应类别" acts on the subject in the code box only: the panel may still show
    // the category of the subject clicked before.
    void removeCategoryActsOnCodeBox_data() {
        QTest::addColumn<QString>("mode");      // after clicking 6602: "top" (一级新增), "child" (下级 of 1002), "none"
        QTest::addColumn<QString>("code");      // typed into the code box (null: left as it is)
        QTest::addColumn<QString>("question");  // empty: nothing asked
        QTest::addColumn<QString>("cleared");   // the subject whose category is gone ("" none)
        QTest::newRow("boxes emptied by 一级新增") << "top" << QString() << "" << "";
        QTest::newRow("new code not stored yet") << "top" << "7001" << "你确定要删除科目【新科目】的对应费用类别吗?" << "";
        QTest::newRow("child of a subject with a category") << "child" << QString() << "你确定要删除科目【新科目】的对应费用类别吗?"
                                                             << "1002";
        QTest::newRow("subject on show") << "none" << QString() << "你确定要删除科目【名6602】的对应费用类别吗?" << "6602";
    }
    void removeCategoryActsOnCodeBox() {
        QFETCH(QString, mode);
        QFETCH(QString, code);
        QFETCH(QString, cleared);
        ScreenFixture fx;
        Chart();
        AccountsFixture::SetCategory("1002", "差旅费");
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickNode(f, "TreeView1", "$6602");
        if (mode == "top") Drive::Click(f, "comAdd");
        if (mode == "child") {
            // The parent's code fills the code box; the panel stays with 6602.
            Drive::Click(f, "Check1");
            Drive::ClickNode(f, "TreeView1", "$1002");
            QCOMPARE(Drive::Text(f, "Text1(0)"), QString("1002"));
        }
        if (mode != "none") Drive::Type(f, "Text1(1)", "新科目");
        if (!code.isNull()) Drive::Type(f, "Text1(0)", code);
        const QString typed = Drive::Text(f, "Text1(0)");
        QCOMPARE(Drive::Text(f, "Text3(0)"), QString("办公费"));
        Drive::ClearMessages();
        Drive::Answer(vbYes);
        Drive::Click(f, "Command7");
        QTEST(Drive::LastMessage(), "question");
        QCOMPARE(Column("费用类别", "6602").isNull(), cleared == "6602");
        QCOMPARE(Column("费用类别", "1002").isNull(), cleared == "1002");
        QCOMPARE(Drive::Text(f, "Text1(0)"), typed);  // what is being added stays as typed
        QCOMPARE(Drive::Text(f, "Text3(0)").isEmpty(), !cleared.isEmpty());
    }

    void panelCreatesCategory_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("categories");
        QTest::addColumn<QString>("linked");
        QTest::newRow("new name") << "会议费" << "" << 4 << "会议费";
        QTest::newRow("name exists") << "差旅费" << "新增的费用类别名称已存在,请核对!" << 3 << "";
        QTest::newRow("terminated name exists") << "旧类别" << "新增的费用类别名称已存在,请核对!" << 3 << "";
        QTest::newRow("blank name") << "  " << "对应费用类别不能为空,请设置对应费用类别!" << 3 << "";
    }
    void panelCreatesCategory() {
        QFETCH(QString, name);
        QFETCH(QString, linked);
        ScreenFixture fx;
        Chart();
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickNode(f, "TreeView1", "$1001");
        Drive::Click(f, "Command3");
        QCOMPARE(Drive::Text(f, "Command3"), QString("取消新增"));
        Drive::Type(f, "Text3(0)", name);
        Drive::ClearMessages();
        Drive::Click(f, "Command4");
        QTEST(Drive::LastMessage(), "message");
        QTEST(fx.db.Count("科目类别"), "categories");
        QCOMPARE(Column("费用类别", "1001").toString(), linked);
        if (!linked.isEmpty()) QVERIFY(Drive::Items(f, "List1").contains(linked));
    }

    // A new category whose list cannot be read again: the box says it was saved (and the
    // subject linked to it), and the panel is out of its create mode.
    void panelCreatesCategoryNotReadBack() {
        ScreenFixture fx;
        Chart();
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickNode(f, "TreeView1", "$1001");
        Drive::Click(f, "Command3");
        Drive::Type(f, "Text3(0)", "会议费");
        Drive::ClearMessages();
        {
            const ReadsRefused refused("科目类别", "INSERT INTO 科目类别");
            Drive::Click(f, "Command4");
        }
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY2(SaysSavedButNotReadBack(Drive::Messages().first(), "费用类别已保存。", "错误号：23\n错误描述：", "科目类别"),
                 qPrintable(Drive::Messages().first()));
        QCOMPARE(fx.db.Count("科目类别"), 4);
        QCOMPARE(Column("费用类别", "1001").toString(), QString("会议费"));
        QCOMPARE(Drive::Text(f, "Command3"), QString("新增类别"));
    }

    // Another program holds the database while 6602 is shown (its name typed, or not):
    // whatever the action, one box says so and the screen stays on 6602, its boxes, its
    // panel, its node and its buttons; once the database is free, 确定 saves the typed
    // name into 6602, or 删除 deletes 6602.
    void heldDatabase_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("typed");
        QTest::newRow("1001 clicked") << "click" << false;
        QTest::newRow("1001 clicked over a typed name") << "click" << true;
        QTest::newRow("up to 1002") << "key" << false;
        QTest::newRow("新增下级科目 ticked") << "child" << false;
        QTest::newRow("一级新增, then 1001 clicked") << "add then click" << false;
        QTest::newRow("差旅费 chosen in the panel") << "category" << true;
        QTest::newRow("确定") << "save" << true;
        QTest::newRow("删除") << "delete" << false;
    }
    void heldDatabase() {
        QFETCH(QString, action);
        QFETCH(bool, typed);
        ScreenFixture fx;
        Chart();
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickNode(f, "TreeView1", "$6602");
        if (typed) Drive::Type(f, "Text1(1)", "改名");
        const auto shown = [f] {
            QStringList boxes;
            for (const char* box : {"Text1(0)", "Text1(1)", "Text1(2)", "Text3(0)", "Text3(1)", "comAdd"}) boxes << Drive::Text(f, box);
            return boxes;
        };
        const QStringList before = shown();
        const auto stored = fx.db.Rows("SELECT 科目代号, 科目名称 FROM 财务科目 ORDER BY ID");
        Drive::ClearMessages();
        {
            DatabaseHeld held(fx.db);
            if (action == "click") Drive::ClickNode(f, "TreeView1", "$1001");
            if (action == "key") Drive::Key(f, "TreeView1", Qt::Key_Up);
            if (action == "child") Drive::Click(f, "Check1");
            if (action == "category") {
                Drive::Click(f, "Command5");
                Drive::DblClickItem(f, "List1", 1);
            }
            if (action == "save") Drive::Click(f, "comSave");
            if (action == "delete") {
                Drive::Answer(vbYes);
                Drive::Click(f, "comDel");
            }
            if (action == "add then click") {
                Drive::Click(f, "comAdd");
                Drive::ClickNode(f, "TreeView1", "$1001");
                // The new subject's boxes stay, and the tree marks the node it stood on.
                QCOMPARE(Drive::Text(f, "comAdd"), QString("取消"));
                QCOMPARE(TreeView::Key(Drive::Get<TreeView>(f, "TreeView1")->currentItem()), QString("$6602"));
                // 取消 reads the marked 6602 again: held, its box says so too.
                Drive::Click(f, "comAdd");
                Drive::ClickNode(f, "TreeView1", "$6602");
            }
        }
        QCOMPARE(Drive::Messages().size(), action == "delete" ? 2 : action == "add then click" ? 3 : 1);
        if (action != "add then click") {
            QCOMPARE(shown(), before);
            QCOMPARE(TreeView::Key(Drive::Get<TreeView>(f, "TreeView1")->currentItem()), QString("$6602"));
            QVERIFY(!Drive::Get<QCheckBox>(f, "Check1")->isChecked());
            QVERIFY(Drive::Get<QWidget>(f, "comDel")->isEnabled());
            QVERIFY(!Drive::Get<QWidget>(f, "Text1(0)")->isEnabled());
        }
        QCOMPARE(fx.db.Rows("SELECT 科目代号, 科目名称 FROM 财务科目 ORDER BY ID"), stored);

        Drive::ClearMessages();
        if (action == "add then click") {
            // Read once free: 6602 is shown, and deleted.
            Drive::ClickNode(f, "TreeView1", "$6602");
            QCOMPARE(shown(), before);
        }
        if (typed) {
            Drive::Click(f, "comSave");
            QCOMPARE(Drive::Messages(), QStringList());
            QCOMPARE(Column("科目名称", "6602").toString(), QString("改名"));
            QCOMPARE(Column("科目名称", "1001").toString(), QString("名1001"));
        } else {
            Drive::Answer(vbYes);
            Drive::Click(f, "comDel");
            QCOMPARE(Drive::Messages(), (QStringList{"是否要删除  科目代号为= 6602的信息？", "删除成功!"}));
            QCOMPARE(Subjects(), 4);
            QCOMPARE(fx.db.Count("财务科目", "科目代号 = '6602'"), 0);
        }
    }

    // The tax-subject picker, to be read again after a save, cannot be read: it stays
    // closed and is read the next time it is opened.
    void taxPickerReadAgain() {
        ScreenFixture fx;
        Chart();
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickNode(f, "TreeView1", "$6602");
        Drive::Type(f, "Text1(1)", "改名");
        Drive::Click(f, "comSave");
        Drive::ClearMessages();
        {
            DatabaseHeld held(fx.db);
            Drive::Click(f, "Command6");
        }
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY(!Drive::Get<QWidget>(f, "TreeView2")->isVisible());
        Drive::Click(f, "Command6");
        QVERIFY(Drive::Get<QWidget>(f, "TreeView2")->isVisible());
        QCOMPARE(Drive::Get<TreeView>(f, "TreeView2")->Node("$6602")->text(0), QString("6602 改名"));
    }

    // A subject deleted whose next subject cannot be read: one box says it was deleted,
    // and the boxes show no subject to save or delete.
    void deletedButNextNotShown() {
        ScreenFixture fx;
        Chart();
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickNode(f, "TreeView1", "$6602");
        Drive::ClearMessages();
        {
            const ReadsRefused refused("财务科目", "DELETE FROM 财务科目");
            Drive::Answer(vbYes);
            Drive::Click(f, "comDel");
        }
        QCOMPARE(Drive::Messages().size(), 2);
        QVERIFY2(Drive::LastMessage().startsWith("删除成功!\n"), qPrintable(Drive::LastMessage()));
        QCOMPARE(fx.db.Count("财务科目", "科目代号 = '6602'"), 0);
        QVERIFY(!Drive::Get<TreeView>(f, "TreeView1")->Node("$6602"));
        QCOMPARE(Drive::Text(f, "Text1(0)"), QString());
        QVERIFY(!Drive::Get<QWidget>(f, "comDel")->isEnabled());
        Drive::ClearMessages();
        Drive::Click(f, "comSave");
        QCOMPARE(Drive::Messages(), QStringList{"科目代号不为空!"});
    }

    // The picker open while subjects are renamed, added and deleted shows after a save (or
    // two) what opening it afresh shows, and what the stored chart gives: a chart at four
    // levels with ended subjects, active subjects under ended ones and subjects whose
    // parent is missing, changed at random through the screen.
    void openTaxPickerEqualsAFreshOpening() {
        ScreenFixture fx;
        AccountsFixture::Subjects(
            "1001 1002 1122 2001! 2202 6602 "
            "100201>1002 100202>1002 100203>1002 112201>1122 112202>1122 200101>2001 200102>2001! 220201>2202 220202>2202! "
            "660201>6602 660202>6602 660203>6602 "
            "10020101>100201 10020102>100201 11220101>112201 22020101>220201 22020201>220202 66020101>660201 66020201>660202! "
            "20010101>200101 1002010101>10020101 1002010102>10020101 6602010101>66020101 "
            "100301>1003 100302>1003 1003010>100301 5001>50 500101>5001 4101>41 66020401>660204 20010301>200103");
        // Codes the listed subjects name as their parent, with the parent each goes under.
        const QList<std::pair<QString, QString>> missing{{"1003", ""}, {"50", ""}, {"41", ""}, {"660204", "6602"}, {"200103", "2001"}};
        const QStringList names{"改名%1", "Name %1", " 前后有空格 %1 ", "现金-%1"};
        const QStringList suffixes{"01", "02", "09", "1", "10", "-1", ".1"};
        QWidget* f = Drive::Open(kScreen);
        auto* picker = Drive::Get<TreeView>(f, "TreeView2");
        Drive::ClickNode(f, "TreeView1", "$6602");
        Drive::Click(f, "Command6");
        QVERIFY(picker->isVisible());
        Drive::ClearMessages();
        QRandomGenerator random(20261217);
        const auto pick = [&random](const QStringList& list) { return list.at(random.bounded(int(list.size()))); };
        const auto ended = [](const QString& code) { return !Column("终止日期", code).isNull(); };
        QSet<QString> kinds;  // the kinds of save the run made
        for (int step = 0; step < 60; ++step) {
            // One save, now and then two, before the picker is looked at.
            QString at = QStringLiteral("step %1:").arg(step);
            for (int saves = random.bounded(4) == 0 ? 2 : 1; saves > 0; --saves) {
                // Now and then the user selects a subject in the picker (its parents opened) and
                // opens or closes its node.
                if (random.bounded(3) == 0) {
                    QStringList shown;
                    for (QTreeWidgetItemIterator it(picker); *it; ++it) shown << TreeView::Key(*it);
                    const QString key = random.bounded(2) ? pick(shown) : SubjectTree::Key(pick(Codes("终止日期 IS NULL")));
                    Drive::ClickNode(f, "TreeView2", key);
                    Drive::Key(f, "TreeView2", random.bounded(2) ? Qt::Key_Right : Qt::Key_Left);
                }
                const QStringList all = Codes("1 = 1");
                QString kind, code;
                switch (random.bounded(3)) {
                case 0: {
                    code = pick(all);
                    kind = ended(code) ? "rename an ended subject" : "rename";
                    const QString name = pick(names).arg(step);
                    Drive::ClickNode(f, "TreeView1", SubjectTree::Key(code));
                    Drive::Type(f, "Text1(1)", name);
                    Drive::Click(f, "comSave");
                    QCOMPARE(Column("科目名称", code).toString(), name);
                    break;
                }
                case 1: {
                    QList<std::pair<QString, QString>> wanted;  // missing parents that can be added now
                    // A subject is added only under a parent in use (one under an ended parent is
                    // refused: the row cases show that).
                    const QStringList live = Codes("终止日期 IS NULL");
                    for (const auto& m : missing)
                        if (!all.contains(m.first) && (m.second.isEmpty() || live.contains(m.second))) wanted << m;
                    QString parent;
                    if (!wanted.isEmpty() && random.bounded(2)) {
                        std::tie(code, parent) = wanted.at(random.bounded(int(wanted.size())));
                        kind = "add a missing parent";
                    } else {
                        parent = random.bounded(4) ? pick(live) : QString();
                        code = parent.isEmpty() ? QString::number(random.bounded(7000, 8000)) : parent + pick(suffixes);
                        for (int n = 0; all.contains(code); ++n) code = parent + QString::number(50 + n);
                        kind = parent.isEmpty() ? "add at the top level" : "add";
                    }
                    if (parent.isEmpty()) {
                        Drive::Click(f, "comAdd");
                    } else {
                        Drive::ClickNode(f, "TreeView1", SubjectTree::Key(parent));
                        Drive::Click(f, "Check1");
                        QCOMPARE(Drive::Text(f, "Text1(2)"), parent);
                    }
                    Drive::Type(f, "Text1(0)", code);
                    Drive::Type(f, "Text1(1)", "新" + code);
                    Drive::Answer(vbNo);
                    Drive::Click(f, "comSave");
                    QCOMPARE(Subjects(), int(all.size()) + 1);
                    QCOMPARE(Column("上级科目代号", code).toString(), parent);
                    break;
                }
                default:
                    code = pick(Codes("NOT EXISTS (SELECT 1 FROM 财务科目 b WHERE b.上级科目代号 = a.科目代号)"));
                    kind = ended(code) ? "delete an ended subject" : "delete";
                    Drive::ClickNode(f, "TreeView1", SubjectTree::Key(code));
                    Drive::Answer(vbYes);
                    Drive::Click(f, "comDel");
                    QCOMPARE(Subjects(), int(all.size()) - 1);
                    break;
                }
                kinds << kind;
                at += QStringLiteral(" %1 %2;").arg(kind, code);
            }
            at += QLatin1Char(' ');
            for (const QString& m : Drive::Messages())
                QVERIFY2(m.startsWith("会计科目信息已经保存完毕") || m.startsWith("是否要删除") || m == "删除成功!", qPrintable(at + m));
            Drive::ClearMessages();

            // The picker stayed open and changed in place: every node as the stored chart
            // gives it.
            QVERIFY2(picker->isVisible(), qPrintable(at));
            const QStringList stored = PickerAsStored();
            QVERIFY2(picker->Count() == stored.size(), qPrintable(at + QStringLiteral("%1 nodes against %2").arg(picker->Count()).arg(stored.size())));
            const QStringList whole = WholeLines(picker);
            QVERIFY2(whole == stored, qPrintable(at + FirstDifference(whole, stored)));
            // Closed and opened again, it reads the chart afresh: the nodes it makes are those
            // of the picker changed in place, and a node whose children wait for its opening
            // had children there.
            Drive::Click(f, "Command6");
            QVERIFY(!picker->isVisible());
            Drive::Click(f, "Command6");
            QVERIFY(picker->isVisible());
            QCOMPARE(picker->Count(), int(stored.size()));
            const QStringList fresh = MadeLines(picker);
            const QStringList kept = LinesMadeIn(whole, fresh);
            QVERIFY2(fresh == kept, qPrintable(at + FirstDifference(kept, fresh)));
            // Now and then made whole, so that the next save meets a picker made whole.
            if (random.bounded(3) == 0) QCOMPARE(WholeLines(picker), whole);
        }
        for (const char* kind : {"rename", "rename an ended subject", "add", "add at the top level",
                                 "add a missing parent", "delete", "delete an ended subject"})
            QVERIFY2(kinds.contains(kind), kind);
    }
};

QTEST_MAIN(TestSubjectEditor)
#include "tst_subjecteditor.moc"
