// The forms runtime: grid, keyed tree, dialog hooks, Enter as Tab, and the
// single-instance screen registry.
#include "Driver.h"

#include "common/EnterAsTab.h"
#include "common/FlexGrid.h"
#include "common/MsgBox.h"
#include "common/Screens.h"
#include "common/TreeView.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMdiArea>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "db/Sql.h"

namespace {
int g_loads = 0;
class frmProbe : public Form {
    Q_OBJECT
public:
    void Form_Load() override { ++g_loads; }
};
class frmGuarded : public Form {
    Q_OBJECT
};
class frmFailingLoad : public Form {
    Q_OBJECT
public:
    void Form_Load() override { throw DbError("208", "Invalid object name"); }
};
class frmKeepOpen : public Form {
    Q_OBJECT
public:
    bool keep = true;
    void Form_QueryUnload(bool& cancel) override { cancel = keep; }
};
}
// Counts the times the administrator came back to it.
class frmReturning : public Form {
    Q_OBJECT
public:
    void Form_Load() override { OnReturn([this] { ++returns; }); }
    int returns = 0;
};
REGISTER_SCREEN(frmProbe, ScreenKind::Child);
REGISTER_SCREEN(frmReturning, ScreenKind::Child);
REGISTER_SCREEN(frmGuarded, ScreenKind::Separate);
REGISTER_SCREEN(frmKeepOpen, ScreenKind::Child);
REGISTER_SCREEN(frmFailingLoad, ScreenKind::Child);

QString TreeText(const QTreeWidgetItem* item, int depth = 0) {
    QString s = QString(depth * 2, ' ') + TreeView::Key(item) + '\n';
    for (int i = 0; i < item->childCount(); ++i) s += TreeText(item->child(i), depth + 1);
    return s;
}
QString TreeText(const TreeView& t) {
    QString s;
    for (int i = 0; i < t.topLevelItemCount(); ++i) s += TreeText(t.topLevelItem(i));
    return s;
}

class TestRuntime : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    void init() { DialogHooks::Clear(); }

    void gridRowsKeepTheirCellsWhenRowsMove() {
        FlexGrid g;
        g.setCols(3);
        g.setRows(1);
        g.AddItem("\tA\t1");
        g.AddItem("\tB\t2");
        g.AddItem("\tC\t3");
        g.setCellBackColor(2, 1, Qt::red);
        g.setRowData(3, 42);
        g.AddItem("\tZ\t0", 1);  // before A
        QCOMPARE(g.Rows(), 5);
        QCOMPARE(g.TextMatrix(1, 1), QString("Z"));
        QCOMPARE(g.TextMatrix(3, 1), QString("B"));
        QCOMPARE(g.CellBackColor(3, 1), QColor(Qt::red));
        QCOMPARE(g.RowData(4), 42);
        g.RemoveItem(2);  // A
        QCOMPARE(g.TextMatrix(2, 1), QString("B"));
        QCOMPARE(g.CellBackColor(2, 1), QColor(Qt::red));
        QCOMPARE(g.RowData(3), 42);
        // Rows added or removed at the end move no cell of the others.
        g.AddItem("\tY\t9");
        g.setCellBackColor(4, 2, Qt::blue);
        g.AddItem("\tX\t8");
        QCOMPARE(g.CellBackColor(2, 1), QColor(Qt::red));
        QCOMPARE(g.CellBackColor(4, 2), QColor(Qt::blue));
        QCOMPARE(g.CellBackColor(5, 2), QColor(Qt::white));
        g.RemoveItem(5);
        g.RemoveItem(4);
        QCOMPARE(g.CellBackColor(2, 1), QColor(Qt::red));
        g.AddItem("\tW\t7");
        QCOMPARE(g.CellBackColor(4, 2), QColor(Qt::white));
        g.setRows(2);
        QCOMPARE(g.Rows(), 2);
        g.setRows(4);
        QCOMPARE(g.TextMatrix(2, 1), QString());
        QCOMPARE(g.CellBackColor(2, 1), QColor(Qt::white));
        QCOMPARE(g.RowData(3), 0);
    }

    void gridWidthsInTwipsAndHiddenColumns() {
        FlexGrid g;
        g.setCols(3);
        g.setColWidth(1, 1500);
        QCOMPARE(g.ColWidth(1), 1500);
        g.setColWidth(2, 0);
        QCOMPARE(g.ColWidth(2), 0);
        QVERIFY(g.ColHidden(2));
        g.setColWidth(2, 600);
        QCOMPARE(g.ColWidth(2), 600);
    }

    void gridClickSetsRowAndColOutsideFixedCells() {
        FlexGrid g;
        g.resize(600, 400);
        g.setCols(3);
        g.setRows(4);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QSignalSpy clicks(&g, &FlexGrid::Click);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.CellRect(2, 2).center() - g.viewport()->pos());
        QCOMPARE(g.Row(), 2);
        QCOMPARE(g.Col(), 2);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.CellRect(0, 1).center() - g.viewport()->pos());
        QCOMPARE(g.Row(), 2);  // a fixed cell is not current
        QCOMPARE(g.MouseRow(), 0);
        QCOMPARE(clicks.count(), 2);
    }

    void gridMergesRunsOfEqualTexts() {
        FlexGrid g;
        g.setCols(4);
        g.setRows(3);
        for (int c = 0; c < 4; ++c) g.setTextMatrix(0, c, c < 3 ? "费用" : "备注");
        g.setMergeCells(true);
        g.setMergeRow(0, true);
        QCOMPARE(g.columnSpan(0, 0), 3);
        QCOMPARE(g.columnSpan(0, 3), 1);
    }

    void treeKeysAreUniqueAndFollowRemoval() {
        TreeView t;
        QVERIFY(t.Add("", tvwFirst, "$01", "01 总公司"));
        QVERIFY(t.Add("$01", tvwChild, "$0101", "0101 财务部"));
        QVERIFY(t.Add("$0101", tvwChild, "G100", "会计"));
        QVERIFY(!t.Add("$01", tvwChild, "$0101", "again"));     // duplicate key
        QVERIFY(!t.Add("$99", tvwChild, "$9901", "orphan"));    // missing relative
        QVERIFY(t.Add("$0101", tvwPrevious, "$0100", "0100 办公室"));
        QCOMPARE(TreeText(t), QString("$01\n  $0100\n  $0101\n    G100\n"));
        QCOMPARE(t.Count(), 4);
        t.Remove("$0101");
        QVERIFY(!t.Exists("$0101"));
        QVERIFY(!t.Exists("G100"));
        QVERIFY(t.Add("$01", tvwChild, "$0101", "0101 财务部"));  // the key is free again
        t.ClearNodes();
        QCOMPARE(t.Count(), 0);
    }

    // A batch takes its keys at once and shows its nodes together when it ends: new
    // children of a shown node after its old ones, nodes of the batch under each
    // other, check boxes as AddNode gives them, and no NodeCheck for any of it.
    void treeBatchShowsItsNodesAtItsEnd() {
        TreeView t;
        t.setObjectName("TreeView1");
        t.SetCheckBoxes(true);
        auto* a = t.AddNode(nullptr, "a", "a");
        t.AddNode(a, "a1", "a1");
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        QSignalSpy ticks(&t, &TreeView::NodeCheck);
        {
            TreeView::Batch batch(&t);
            QTreeWidgetItem* b = batch.Add(nullptr, "b", "b");
            QVERIFY(b);
            QVERIFY(batch.Add(b, "b1", "b1"));
            QVERIFY(batch.Add(a, "a2", "a2"));
            QVERIFY(batch.Add(a, "a3", "a3"));
            QVERIFY(!batch.Add(a, "a1", "again"));      // a key of the tree
            QVERIFY(!batch.Add(nullptr, "b1", "again"));  // a key of the batch
            QCOMPARE(t.Node("b1"), b->child(0));
            QCOMPARE(t.Count(), 6);
            QCOMPARE(TreeText(t), QString("a\n  a1\n"));  // nothing shown yet
        }
        QCOMPARE(TreeText(t), QString("a\n  a1\n  a2\n  a3\nb\n  b1\n"));
        QCOMPARE(t.Node("b1")->checkState(0), Qt::Unchecked);
        QCOMPARE(ticks.count(), 0);
        Drive::TickNode(&t, "TreeView1", "b1");
        QCOMPARE(ticks.count(), 1);
        t.Remove("b");
        QVERIFY(!t.Exists("b1"));
        QCOMPARE(t.Count(), 4);
    }

    // Children made when first wanted: counted ahead, made once when their node is
    // expanded or one of their keys is looked up, and dropped with their node.
    void treeChildrenMadeWhenFirstWanted() {
        TreeView t;
        auto* a = t.AddNode(nullptr, "$a", "a");
        auto* b = t.AddNode(nullptr, "$b", "b");
        auto* c = t.AddNode(nullptr, "$c", "c");
        QStringList filled;
        // The children of "$x" are "Gx1" … "Gx<n>", n as deferred.
        QHash<QString, int> counts{{"a", 2}, {"b", 1}, {"c", 3}};
        t.SetChildFiller(
            [&](QTreeWidgetItem* node) {
                const QString x = TreeView::Key(node).mid(1);
                filled << x;
                for (int i = 1; i <= counts.value(x); ++i) t.AddNode(node, QStringLiteral("G%1%2").arg(x).arg(i), x);
            },
            [&](const QString& key) { return key.startsWith('G') ? t.Node("$" + key.mid(1, 1)) : nullptr; });
        for (QTreeWidgetItem* n : {a, b, c}) t.DeferChildren(n, counts.value(TreeView::Key(n).mid(1)));
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        QCOMPARE(t.Count(), 9);
        QCOMPARE(a->childCount(), 0);
        QCOMPARE(a->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

        QVERIFY(t.Node("Ga2"));
        QVERIFY(t.Exists("Ga1"));
        QVERIFY(!t.Exists("Ga3"));  // no child of a
        QCOMPARE(filled, QStringList{"a"});
        QCOMPARE(a->childCount(), 2);
        QCOMPARE(t.Count(), 9);

        b->setExpanded(true);
        a->setExpanded(true);
        QCOMPARE(filled, (QStringList{"a", "b"}));
        QCOMPARE(TreeText(t), QString("$a\n  Ga1\n  Ga2\n$b\n  Gb1\n$c\n"));

        t.Remove(c);
        QCOMPARE(t.Count(), 5);
        QVERIFY(!t.Exists("Gc1"));
        auto* d = t.AddNode(nullptr, "$d", "d");
        t.DeferChildren(d, 4);
        t.ClearNodes();
        QCOMPARE(t.Count(), 0);
        QCOMPARE(filled, (QStringList{"a", "b"}));
    }

    // A child added under a node whose children wait comes after them, whichever way it
    // is added; the node's children are made once.
    void treeChildAddedAfterWaitingChildren_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("AddNode") << "AddNode";
        QTest::newRow("Add as child") << "Add";
        QTest::newRow("batch") << "Batch";
    }
    void treeChildAddedAfterWaitingChildren() {
        QFETCH(QString, way);
        TreeView t;
        auto* a = t.AddNode(nullptr, "$a", "a");
        int fills = 0;
        t.SetChildFiller(
            [&](QTreeWidgetItem* node) {
                ++fills;
                t.AddNode(node, "Ga1", "a1");
                t.AddNode(node, "Ga2", "a2");
            },
            [](const QString&) { return nullptr; });
        t.DeferChildren(a, 2);
        if (way == "AddNode") {
            t.AddNode(a, "X", "x");
        } else if (way == "Add") {
            t.Add("$a", tvwChild, "X", "x");
        } else {
            TreeView::Batch batch(&t);
            batch.Add(a, "X", "x");
        }
        QCOMPARE(TreeText(t), QString("$a\n  Ga1\n  Ga2\n  X\n"));
        a->setExpanded(true);
        QCOMPARE(fills, 1);
        QCOMPARE(t.Count(), 4);
    }

    void treeMoveRefusesCycles() {
        TreeView t;
        auto* a = t.AddNode(nullptr, "a", "a");
        auto* b = t.AddNode(a, "b", "b");
        auto* c = t.AddNode(b, "c", "c");
        QVERIFY(!t.MoveNode(a, c));
        QVERIFY(!t.MoveNode(a, a));
        QVERIFY(t.MoveNode(c, nullptr));
        QCOMPARE(TreeText(t), QString("a\n  b\nc\n"));
    }

    void treeNodeCheckOnlyForUserTicks() {
        TreeView t;
        t.setObjectName("TreeView1");
        t.SetCheckBoxes(true);
        auto* a = t.AddNode(nullptr, "a", "a");
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        QSignalSpy spy(&t, &TreeView::NodeCheck);
        t.SetChecked(a, true);
        QCOMPARE(spy.count(), 0);
        QVERIFY(TreeView::Checked(a));
        TreeView::SetTag(a, "OK");
        t.SetNodeImage(a, "x");
        a->setBackground(0, Qt::cyan);
        a->setText(0, "a2");
        QCOMPARE(spy.count(), 0);
        Drive::TickNode(&t, "TreeView1", "a", false);
        QCOMPARE(spy.count(), 1);
        a->setForeground(0, Qt::red);
        QCOMPARE(spy.count(), 1);
        Drive::TickNode(&t, "TreeView1", "a", true);
        QCOMPARE(spy.count(), 2);
    }

    void treeLabelEditCanBeCancelled() {
        TreeView t;
        t.SetLabelEdit(true);
        auto* a = t.AddNode(nullptr, "a", "old");
        connect(&t, &TreeView::AfterLabelEdit, this, [](QTreeWidgetItem*, const QString& text, bool& cancel) { cancel = text.isEmpty(); });
        t.StartLabelEdit(a);
        a->setText(0, "");  // what the editor commits
        QCOMPARE(a->text(0), QString("old"));
        t.StartLabelEdit(a);
        a->setText(0, "new");
        QCOMPARE(a->text(0), QString("new"));
    }

    // A tick given while a label is being edited is a node check, and an edit left
    // with Esc makes no later change of the node a label edit.
    void treeLabelEditAndTicksStayApart() {
        TreeView t;
        t.SetCheckBoxes(true);
        t.SetLabelEdit(true);
        auto* a = t.AddNode(nullptr, "a", "old");
        auto* b = t.AddNode(nullptr, "b", "other");
        QSignalSpy checks(&t, &TreeView::NodeCheck);
        QSignalSpy edits(&t, &TreeView::AfterLabelEdit);
        t.StartLabelEdit(a);
        a->setCheckState(0, Qt::Checked);
        QCOMPARE(checks.count(), 1);
        QCOMPARE(edits.count(), 0);
        a->setText(0, "new");
        QCOMPARE(edits.count(), 1);

        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        t.SelectNode(b);
        t.StartLabelEdit(b);
        auto* editor = t.findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Escape);
        b->setText(0, "renamed by the program");
        QCOMPARE(edits.count(), 1);
        b->setCheckState(0, Qt::Checked);
        QCOMPARE(checks.count(), 2);
    }

    // The label edit starts as in a classic tree view: F2, or a second click on the
    // label of the node already selected that is no double click.
    void treeLabelEditStartsOnSlowSecondClick_data() {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("labelEdit");
        QTest::addColumn<bool>("edits");
        QTest::newRow("slow second click") << "second click" << true << true;
        QTest::newRow("F2") << "F2" << true << true;
        QTest::newRow("first click on another node") << "other node" << true << false;
        QTest::newRow("double click") << "double click" << true << false;
        QTest::newRow("click on the tick box") << "tick" << true << false;
        QTest::newRow("with the shift key") << "shift click" << true << false;
        QTest::newRow("label edit off") << "second click" << false << false;
    }
    void treeLabelEditStartsOnSlowSecondClick() {
        QFETCH(QString, gesture);
        QFETCH(bool, labelEdit);
        QFETCH(bool, edits);
        const int interval = QApplication::doubleClickInterval();
        QApplication::setDoubleClickInterval(120);
        const struct Restore {
            int interval;
            ~Restore() { QApplication::setDoubleClickInterval(interval); }
        } restore{interval};
        QWidget root;
        auto* t = new TreeView(&root);
        t->setObjectName("TreeView1");
        t->resize(300, 200);
        t->SetCheckBoxes(true);
        t->SetLabelEdit(labelEdit);
        auto* a = t->AddNode(nullptr, "a", "first");
        auto* b = t->AddNode(nullptr, "b", "second");
        QList<QTreeWidgetItem*> before;
        connect(t, &TreeView::BeforeLabelEdit, this, [&](QTreeWidgetItem* n, bool&) { before << n; });
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        auto labelOf = [&](QTreeWidgetItem* n) {
            const QRect r = t->visualItemRect(n);
            return QPoint(r.right() - 20, r.center().y());
        };
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, labelOf(a));
        QCOMPARE(t->SelectedItem(), a);
        QTest::qWait(300);
        QCOMPARE(before.count(), 0);   // the click that selects starts nothing

        if (gesture == "second click") QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, labelOf(a));
        else if (gesture == "shift click") QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::ShiftModifier, labelOf(a));
        else if (gesture == "other node") QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, labelOf(b));
        else if (gesture == "double click") QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, labelOf(a));
        else if (gesture == "tick") Drive::TickNode(&root, "TreeView1", "a", true);
        else if (gesture == "F2") QTest::keyClick(t, Qt::Key_F2);
        QTest::qWait(400);

        QCOMPARE(before.count(), edits ? 1 : 0);
        auto* editor = t->findChild<QLineEdit*>();
        QCOMPARE(editor != nullptr && editor->isVisible(), edits);
        if (edits) QCOMPARE(before.first(), a);
        if (gesture == "tick") QVERIFY(TreeView::Checked(a));
    }

    void dialogHooksAnswerAndRecord() {
        DialogHooks::QueueAnswer(vbNo);
        QCOMPARE(MsgBox("确认要退出系统吗？", vbYesNo + vbInformation), int(vbNo));
        QCOMPARE(MsgBox("第二个", vbYesNo + vbDefaultButton2), int(vbNo));  // empty queue: the default button
        QCOMPARE(MsgBox("提示"), int(vbOK));
        DialogHooks::QueueInput("新名称");
        DialogHooks::QueueInputCancel();
        QCOMPARE(InputBox("名称"), QString("新名称"));
        QCOMPARE(InputBox("名称", "", "默认"), QString());
        DialogHooks::QueuePath("/tmp/a.xlsx");
        QCOMPARE(FileDialogs::GetSaveFileName(nullptr, "保存", "", "*.xlsx"), QString("/tmp/a.xlsx"));
        const auto& h = DialogHooks::History();
        QCOMPARE(h.size(), 6);
        QCOMPARE(h[0].title, AppTitle());
        QCOMPARE(h[0].icon(), int(vbInformation));
        QCOMPARE(h[0].buttons(), int(vbYesNo));
    }

    void enterMovesFocusLikeTab() {
        QWidget w;
        auto* a = new QLineEdit(&w);
        auto* b = new QLineEdit(&w);
        EnterAsTab::Install({a, b});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        a->setFocus();
        QTest::keyClick(a, Qt::Key_Return);
        QVERIFY(b->hasFocus());
        QCOMPARE(a->text(), QString());
    }

    void enterClicksFocusedButton() {
        EnterClicksButton::Install();
        QWidget w;
        auto* b = new QPushButton("确定", &w);
        QSignalSpy clicked(b, &QPushButton::clicked);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
        b->setEnabled(false);
        QTest::keyClick(b, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
    }

    void typingChineseText() {
        QWidget w;
        auto* e = new QLineEdit(&w);
        e->setObjectName("Text1");
        QSignalSpy edited(e, &QLineEdit::textEdited);
        Drive::Type(&w, "Text1", "财务 A1");
        QCOMPARE(e->text(), QStringLiteral("财务 A1"));
        QVERIFY(edited.count() > 0);
    }

    void screensExistOnceAndLoadOnce() {
        QMdiArea area;
        Screens::SetMdiArea(&area);
        g_loads = 0;
        QWidget* first = Screens::Show("frmProbe");
        QVERIFY(first);
        QCOMPARE(first->objectName(), QString("frmProbe"));
        QCOMPARE(Screens::Show("frmProbe"), first);
        QCOMPARE(g_loads, 1);
        QCOMPARE(area.subWindowList().size(), 1);
        QPointer<QWidget> guard(first);
        static_cast<Form*>(first)->Unload();
        QTRY_VERIFY(guard.isNull());
        QVERIFY(!Screens::Get("frmProbe"));
        QVERIFY(Screens::Show("frmProbe"));
        QCOMPARE(g_loads, 2);
        Screens::CloseAll();
        QTRY_VERIFY(!Screens::Get("frmProbe"));
        Screens::SetMdiArea(nullptr);
    }

    void failedLoadIsReportedAndDiscarded() {
        QMdiArea area;
        Screens::SetMdiArea(&area);
        QVERIFY(!Screens::Show("frmFailingLoad"));
        QCOMPARE(DialogHooks::Messages(), QStringList{"208 Invalid object name"});
        QVERIFY(!Screens::Get("frmFailingLoad"));
        QCOMPARE(area.subWindowList().size(), 0);
        Screens::SetMdiArea(nullptr);
    }

    void modalChildScreenIsAWindowOfItsOwn() {
        QMdiArea area;
        Screens::SetMdiArea(&area);
        bool wasWindow = false;
        QTimer::singleShot(0, [&] {
            QWidget* w = Screens::Get("frmProbe");
            wasWindow = w && w->isWindow() && w->isModal();
            if (w) w->close();
        });
        Screens::ShowModal("frmProbe");
        QVERIFY(wasWindow);
        QCOMPARE(area.subWindowList().size(), 0);
        QVERIFY(!Screens::Get("frmProbe"));
        Screens::SetMdiArea(nullptr);
    }

    // Coming back from another child window or another window of the program counts;
    // the first showing, a message box and another program do not.
    void returnsFromOtherWindowsAreReported() {
        QMainWindow main;
        auto* area = new QMdiArea;
        main.setCentralWidget(area);
        main.resize(900, 700);
        main.show();
        Screens::SetMdiArea(area);
        auto* screen = qobject_cast<frmReturning*>(Screens::Show("frmReturning"));
        QVERIFY(screen);
        auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
        QVERIFY(sub);
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QCOMPARE(screen->returns, 0);

        auto* probe = qobject_cast<QMdiSubWindow*>(Screens::Show("frmProbe")->parentWidget());
        QCOMPARE(screen->returns, 0);
        area->setActiveSubWindow(sub);
        QCOMPARE(screen->returns, 1);

        auto leaveFor = [&](QWidget& other) {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            main.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&main));
            other.hide();
        };
        QWidget window;
        leaveFor(window);
        QCOMPARE(screen->returns, 2);
        QMessageBox box;
        leaveFor(box);
        QCOMPARE(screen->returns, 2);
        QApplication::setActiveWindow(nullptr);  // another program took the keyboard
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QCOMPARE(screen->returns, 2);
        // Back in the main window while another child window is the active one.
        area->setActiveSubWindow(probe);
        leaveFor(window);
        QCOMPARE(screen->returns, 2);
        area->setActiveSubWindow(sub);
        QCOMPARE(screen->returns, 3);

        Screens::CloseAll();
        QTRY_VERIFY(!Screens::Get("frmReturning"));
        Screens::SetMdiArea(nullptr);
    }

    void gateRefusesAndQueryUnloadKeepsOpen() {
        Screens::SetGate([](const QString& name) { return name != "frmGuarded"; });
        QVERIFY(!Screens::Load("frmGuarded"));
        QVERIFY(!Screens::Show("frmGuarded"));
        Screens::SetGate(nullptr);
        QVERIFY(Screens::Show("frmGuarded"));
        auto* keep = qobject_cast<frmKeepOpen*>(Screens::Show("frmKeepOpen"));
        QVERIFY(keep);
        Screens::CloseAll();
        QCoreApplication::processEvents();
        QVERIFY(Screens::Get("frmKeepOpen"));
        keep->keep = false;
        Screens::CloseAll();
        QTRY_VERIFY(!Screens::Get("frmKeepOpen"));
        QTRY_VERIFY(!Screens::Get("frmGuarded"));
    }
};

QTEST_MAIN(TestRuntime)
#include "tst_runtime.moc"
