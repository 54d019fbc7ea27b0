// The module and menu tree of the permission-group screen changed while another
// administrator changes the same nodes: a rename or a delete goes only over the node as
// the tree read it, and a node that a menu item hangs under as stored is not deleted.
#include "ShellFixture.h"
#include "Driver.h"
#include "OtherAdmin.h"

#include "common/Errors.h"
#include "common/MsgBox.h"
#include "common/TreeView.h"
#include "shell/RoleData.h"
#include "shell/frmRole.h"

using namespace RoleData;

Q_DECLARE_METATYPE(RoleData::NodeChange)

namespace {
// The module App with the menu node 基础设置 (its item 收费项目设置, granted to group 01).
void Tree(const TestDb& db) {
    // The tree as stored: App at the top level, 基础设置 and 空菜单 under App, and 收费项目设置 under 基础设置.
    // Group 01 holds grants on 基础设置 and 空菜单, so a rename or a delete of either node has a grant
    // row that may follow it.
    db.Script(R"(
INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES ('App', 'App', NULL, 'App');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES ('基础设置', '基础设置', 'App', 'App');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES ('收费项目设置', '收费项目设置', '基础设置', 'App');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES ('空菜单', '空菜单', 'App', 'App');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom) VALUES ('01', '基础设置', 'App', 1);
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom) VALUES ('01', '空菜单', 'App', 1);
)");
}
// Gives the UniqueID of the row labelled label, which is the id the tree holds for the node. It
// must be read before another administrator's statement runs. After a delete there is no row, and
// the null value converts to 0.
qint64 NodeId(const TestDb& db, const char* label) {
    return db.Value("SELECT UniqueID FROM ApplicationModule WHERE ApplicationModuleID = ?", {QString::fromUtf8(label)}).toLongLong();
}
// One string per row, in UniqueID (insert) order, as "label/name<superior". A NULL superior
// becomes empty through COALESCE, so App reads "App/App<". A rename done in place keeps the row in
// its position in the list.
QStringList Nodes(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT ApplicationModuleID, Name, COALESCE(SuperiorModuleID, '') FROM ApplicationModule"
                                       " ORDER BY UniqueID"))
        out << r.value(0).toString() + "/" + r.value(1).toString() + "<" + r.value(2).toString();
    return out;
}
// FormName of every grant in ID order. A FormName updated in place keeps its position, so a
// renamed grant is compared where the old one stood.
QStringList Grants(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT FormName FROM GroupPrivilege ORDER BY ID")) out << r.value(0).toString();
    return out;
}
}

class TestModuleTreeMeanwhile : public QObject {
    Q_OBJECT
private slots:
    // Shell set-up shared by every test in this class, done once.
    void initTestCase() { ShellFixture::InitShellTests(); }
    // Drops answers and messages queued by the previous row, so each row sees only its own boxes.
    void init() { DialogHooks::Clear(); }

    // The tree read 基础设置 and 空菜单; another console changes them; then the user renames
    // or deletes one of them.
    void nodeChangedByAnother_data() {
        // The label after the first blank names the node; test code reads it with section(' ', 1).
        QTest::addColumn<QString>("action");  // "rename X" (to 新名) or "delete X"
        QTest::addColumn<QString>("other");
        QTest::addColumn<NodeChange>("result");
        QTest::addColumn<QStringList>("nodes");  // after, as "label/name<superior"
        QTest::addColumn<QStringList>("grants");
        // The rows exactly as Tree() stores them. Since 空菜单 is the last row, asRead.mid(0, 3) is
        // the tree without it.
        const QStringList asRead{"App/App<", "基础设置/基础设置<App", "收费项目设置/收费项目设置<基础设置", "空菜单/空菜单<App"};
        // With nothing done meanwhile, the rename moves the label, the name, the child's superior
        // and the grant to 新名, each in its old place.
        QTest::newRow("rename, nothing meanwhile: the item and the grant follow")
            << "rename 基础设置" << "" << NodeChange::Done
            << QStringList{"App/App<", "新名/新名<App", "收费项目设置/收费项目设置<新名", "空菜单/空菜单<App"}
            << QStringList{"新名", "空菜单"};
        // The other administrator renames the node and also moves its child and its grant. Our
        // rename, given the old label and name, finds the row changed and writes nothing, so only
        // their changes show.
        QTest::newRow("rename after another renamed it: refused, theirs stays with its item")
            << "rename 基础设置"
            << "UPDATE ApplicationModule SET ApplicationModuleID = '他名', Name = '他名' WHERE Name = '基础设置';"
               "UPDATE ApplicationModule SET SuperiorModuleID = '他名' WHERE SuperiorModuleID = '基础设置';"
               "UPDATE GroupPrivilege SET FormName = '他名' WHERE FormName = '基础设置'"
            << NodeChange::ChangedMeanwhile
            << QStringList{"App/App<", "他名/他名<App", "收费项目设置/收费项目设置<他名", "空菜单/空菜单<App"}
            << QStringList{"他名", "空菜单"};
        // With the row gone, the child keeps its superior 基础设置 and the grant stays; the rename
        // touches neither.
        QTest::newRow("rename after another deleted it: gone, its item untouched")
            << "rename 基础设置" << "DELETE FROM ApplicationModule WHERE Name = '基础设置'" << NodeChange::Gone
            << QStringList{"App/App<", "收费项目设置/收费项目设置<基础设置", "空菜单/空菜单<App"}
            << QStringList{"基础设置", "空菜单"};
        // The leaf and its grant go, and group 01 keeps only 基础设置.
        QTest::newRow("delete, nothing meanwhile: the node and its grant go")
            << "delete 空菜单" << "" << NodeChange::Done << asRead.mid(0, 3) << QStringList{"基础设置"};
        // The child added after the read is found in the stored rows. The delete is refused and
        // the node, the new item and the grant all stay.
        QTest::newRow("delete after another added an item under it: refused, nothing orphaned")
            << "delete 空菜单"
            << "INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES ('新项', '新项', '空菜单', 'App')"
            << NodeChange::HasChildren << (QStringList(asRead) << "新项/新项<空菜单") << QStringList{"基础设置", "空菜单"};
        // The other administrator renames only the module row, not the grant. The delete by the
        // old label is refused, so the grant still reads 空菜单.
        QTest::newRow("delete after another renamed it: refused, theirs stays")
            << "delete 空菜单" << "UPDATE ApplicationModule SET ApplicationModuleID = '他名', Name = '他名' WHERE Name = '空菜单'"
            << NodeChange::ChangedMeanwhile
            << QStringList{"App/App<", "基础设置/基础设置<App", "收费项目设置/收费项目设置<基础设置", "他名/他名<App"}
            << QStringList{"基础设置", "空菜单"};
        // The row is already gone, so nothing is deleted. The grant on 空菜单 stays because the other
        // administrator's delete did not touch GroupPrivilege.
        QTest::newRow("delete after another deleted it: gone")
            << "delete 空菜单" << "DELETE FROM ApplicationModule WHERE Name = '空菜单'" << NodeChange::Gone << asRead.mid(0, 3)
            << QStringList{"基础设置", "空菜单"};
    }
    void nodeChangedByAnother() {
        QFETCH(QString, action);
        QFETCH(QString, other);
        QFETCH(NodeChange, result);
        QFETCH(QStringList, nodes);
        QFETCH(QStringList, grants);
        TestDb db;
        Tree(db);
        const QString label = action.section(' ', 1);
        // The id is taken before the other statement, so the call below acts on the node as the
        // tree read it.
        const qint64 id = NodeId(db, qPrintable(label));
        // Rows with an empty statement run with nothing done meanwhile.
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        // The label is passed as both label and name, since Tree() stores them equal. "App" is the
        // program and 新名 is the new text of every rename row.
        const NodeChange done = action.startsWith("rename") ? RenameModuleNode(id, label, label, "App", "新名")
                                                            : DeleteModuleNode(id, label, "App");
        QCOMPARE(done, result);
        // Checks the whole table, so a change to any node other than the one named also fails the
        // row.
        QCOMPARE(Nodes(db), nodes);
        QCOMPARE(Grants(db), grants);
    }

    // The user's delete in the tree, with a right click, of a node another gave a menu item
    // (refused: the tree read again shows the item) or deleted (said; the tree read again).
    void deleteInTheTree_data() {
        // Statement run by the other administrator after the window read its tree.
        QTest::addColumn<QString>("other");
        // The last message the user sees.
        QTest::addColumn<QString>("said");
        // Compared after sorting, so the tree's order of children does not matter.
        QTest::addColumn<QStringList>("under");  // the nodes under App shown after
        QTest::newRow("another added an item under it")
            << "INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES ('新项', '新项', '空菜单', 'App')"
            << "“空菜单”有下级菜单项，不能删除" << QStringList{"基础设置", "空菜单"};
        // The tree, read again, no longer shows 空菜单.
        QTest::newRow("another deleted it") << "DELETE FROM ApplicationModule WHERE Name = '空菜单'"
                                           << "删除失败，该菜单项已不存在" << QStringList{"基础设置"};
        // The tree, read again, shows the other administrator's label in its place.
        QTest::newRow("another renamed it") << "UPDATE ApplicationModule SET ApplicationModuleID = '他名', Name = '他名' WHERE Name = '空菜单'"
                                           << ChangedMeanwhileText() << QStringList{"基础设置", "他名"};
    }
    void deleteInTheTree() {
        QFETCH(QString, other);
        QFETCH(QString, said);
        QFETCH(QStringList, under);
        TestDb db;
        Tree(db);
        // The window reads the tree here, before the other administrator acts.
        auto* f = Drive::Open<frmRole>("frmRole");
        auto* tree = Drive::Get<TreeView>(f, "TreeView1");
        QTreeWidgetItem* node = nullptr;
        // Stops at the first item labelled 空菜单.
        for (QTreeWidgetItemIterator it(tree); *it && !node; ++it)
            if ((*it)->text(0) == QStringLiteral("空菜单")) node = *it;
        QVERIFY(node);
        OtherAdmin(db).Script(other);
        // Answers are used in queue order. The other right-click deletes in these tests answer no
        // to the first box and yes to the second.
        DialogHooks::QueueAnswer(vbNo);
        DialogHooks::QueueAnswer(vbYes);
        tree->SelectNode(node);
        // Released at a fixed point of the viewport; the node acted on is the one selected just
        // before.
        QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, QPoint(2, 2));
        QCOMPARE(Drive::LastMessage(), said);
        QStringList shown;
        // App is the only top-level row, so its children are all the nodes the row lists.
        QTreeWidgetItem* app = tree->topLevelItem(0);
        for (int i = 0; i < app->childCount(); ++i) shown << app->child(i)->text(0);
        shown.sort();
        under.sort();
        QCOMPARE(shown, under);
        // Only the refusal for children opens with a quotation mark. In that case the other
        // administrator's item must still hang under 空菜单.
        if (said.startsWith(QStringLiteral("“"))) QCOMPARE(db.Count("ApplicationModule", "SuperiorModuleID = '空菜单'"), 1);
        // Closes the window so the next row opens a fresh one on its own database.
        Drive::CloseAll();
    }
};

QTEST_MAIN(TestModuleTreeMeanwhile)
#include "tst_moduletreemeanwhile.moc"
