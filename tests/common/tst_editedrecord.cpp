// The record a screen's boxes show, as the grid, the list box, the tree and the add mode
// share it: while a new record is typed no key moves its list off it; a tree follows the
// keys as a grid does; a box over a cell that goes away hands the keys to its grid, and
// a follower never takes them from its list.
#include "Driver.h"

#include "common/AddMode.h"
#include "common/EditedRecord.h"
#include "common/EnterAsTab.h"
#include "common/FlexGrid.h"
#include "common/TreeView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

namespace {
// A small editor screen: a grid of 40 records, a list box of 10, a tree of 3 × 3 nodes,
// a name box and the buttons after them in the tab order, and its add mode over the
// three lists.
struct Screen {
    Screen() {
        host.resize(700, 400);
        grid = new FlexGrid(&host);
        grid->setObjectName("MSFlexGrid1");
        grid->setGeometry(0, 0, 400, 200);
        grid->setCols(3);
        grid->setRows(1);
        grid->SetHeaders({"序", "代号", "名称"});
        for (int i = 1; i <= 40; ++i) grid->AddItem(QString("%1\tC%1\tN%1").arg(i));
        list = new QListWidget(&host);
        list->setObjectName("List1");
        list->setGeometry(410, 0, 120, 200);
        for (int i = 1; i <= 10; ++i) list->addItem(QString("L%1").arg(i));
        tree = new TreeView(&host);
        tree->setObjectName("TreeView1");
        tree->setGeometry(540, 0, 150, 200);
        for (int i = 1; i <= 3; ++i) {
            QTreeWidgetItem* top = tree->AddNode(nullptr, QString("T%1").arg(i), QString("T%1").arg(i));
            for (int j = 1; j <= 3; ++j) tree->AddNode(top, QString("T%1%2").arg(i).arg(j), QString("T%1%2").arg(i).arg(j));
            top->setExpanded(true);
        }
        editor = new QLineEdit(&host);
        editor->hide();
        name = new QLineEdit(&host);
        name->setObjectName("Text1");
        name->setGeometry(0, 210, 200, 24);
        save = new QPushButton("保存", &host);
        save->setObjectName("Command1");
        save->setGeometry(210, 210, 80, 24);
        tick = new QCheckBox("显示已终止的", &host);
        tick->setGeometry(300, 210, 120, 24);
        add = new QPushButton("新增", &host);
        add->setObjectName("Command2");
        add->setGeometry(430, 210, 80, 24);
        QWidget::setTabOrder(grid, editor);
        QWidget::setTabOrder(editor, save);
        QWidget::setTabOrder(save, tick);
        addMode.Bind(&host, {.captions = {{"Command2", "新增", "取消"}}, .lists = {"MSFlexGrid1", "List1", "TreeView1"}});
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }
    QPoint At(int r, int c) {
        grid->scrollTo(grid->model()->index(r, c));
        return grid->CellRect(r, c).center() - grid->viewport()->pos();
    }
    void Click(int r, int c) { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, At(r, c)); }
    void Key(QWidget* w, int key) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key(key & ~Qt::KeyboardModifierMask), Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    }
    QWidget host;
    FlexGrid* grid;
    QListWidget* list;
    TreeView* tree;
    QLineEdit* editor;
    QLineEdit* name;
    QPushButton* save;
    QCheckBox* tick;
    QPushButton* add;
    AddMode addMode;
};

void Wheel(QWidget* w, int notches) {
    const QPoint at = w->rect().center();
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

const QList<std::pair<const char*, int>> kMovingKeys{
    {"down", Qt::Key_Down},
    {"up", Qt::Key_Up},
    {"page down", Qt::Key_PageDown},
    {"page up", Qt::Key_PageUp},
    {"ctrl+end", int(Qt::Key_End) | int(Qt::ControlModifier)},
    {"ctrl+home", int(Qt::Key_Home) | int(Qt::ControlModifier)},
    {"end", Qt::Key_End},
    {"home", Qt::Key_Home},
    {"a letter of the grid's codes", Qt::Key_C},
    {"a letter of the list's rows", Qt::Key_L},
    {"a letter of the tree's nodes", Qt::Key_T},
    {"tab", Qt::Key_Tab},
};
}

class TestEditedRecord : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitEnvironment();
        EnterClicksButton::Install();
    }

    // A new record typed in the boxes alone (the add mode on): no key in any of its lists
    // moves the list or shows a stored record; when the mode ends the keys follow again.
    void newRecordHoldsTheKeys_data() {
        QTest::addColumn<int>("key");
        for (const auto& [name, key] : kMovingKeys) QTest::newRow(name) << key;
    }
    void newRecordHoldsTheKeys() {
        QFETCH(int, key);
        Screen s;
        QList<int> gridShown;
        QList<QTreeWidgetItem*> treeShown;
        s.grid->SetFollower([&](int r) { gridShown << r; s.grid->SetEditedRow(r); });
        s.tree->SetFollower([&](QTreeWidgetItem* n) { treeShown << n; s.tree->SetEditedNode(n); });
        s.Click(20, 1);
        s.grid->SetEditedRow(20);
        s.list->setCurrentRow(4);
        s.tree->SetEditedNode(s.tree->Node("T21"));
        QSignalSpy listMoves(s.list, &QListWidget::currentRowChanged);
        s.addMode.Set(true);
        s.grid->ClearEditedRow();
        QVERIFY(s.grid->TypingNewRecord());
        s.Key(s.grid, key);
        QCOMPARE(s.grid->Row(), 20);
        QCOMPARE(s.grid->currentIndex().row(), 20);
        QCOMPARE(gridShown, QList<int>());
        QVERIFY(s.grid->TypingNewRecord());
        s.Key(s.list, key);
        QCOMPARE(s.list->currentRow(), 4);
        QCOMPARE(listMoves.count(), 0);
        s.Key(s.tree, key);
        QCOMPARE(s.tree->currentItem(), s.tree->Node("T21"));
        QCOMPARE(treeShown.size(), 0);
        QVERIFY(s.addMode.On());

        s.addMode.Set(false);
        QVERIFY(!s.grid->TypingNewRecord());
        s.Key(s.grid, Qt::Key_Down);
        QCOMPARE(gridShown, QList<int>{21});
        s.Key(s.list, Qt::Key_Down);
        QCOMPARE(s.list->currentRow(), 5);
        s.Key(s.tree, Qt::Key_Down);
        QCOMPARE(treeShown, QList<QTreeWidgetItem*>{s.tree->Node("T22")});
    }

    // A new record in a row of its own: the keys keep to that row (along it they still
    // move); a click keeps what the screen's click handler does; the save that stores it
    // makes it the record shown.
    void newRowHoldsTheKeys() {
        Screen s;
        int followed = 0;
        s.grid->SetFollower([&](int r) { ++followed; s.grid->SetEditedRow(r); });
        s.grid->AddItem("→\t\t");
        const int fresh = s.grid->Rows() - 1;
        s.grid->setRow(fresh);
        s.grid->setCol(1);
        s.grid->StartNewRecord(fresh);
        for (int key : {int(Qt::Key_Up), int(Qt::Key_PageUp), int(Qt::Key_Home) | int(Qt::ControlModifier), int(Qt::Key_N)})
            s.Key(s.grid, key);
        QCOMPARE(s.grid->Row(), fresh);
        QCOMPARE(followed, 0);
        s.Key(s.grid, Qt::Key_Right);
        QCOMPARE(s.grid->Row(), fresh);
        QCOMPARE(s.grid->Col(), 2);
        // Rows added above it leave the keys on the new row.
        s.grid->AddItem("0\tC0\tN0", 1);
        s.Key(s.grid, Qt::Key_Up);
        QCOMPARE(s.grid->Row(), fresh + 1);
        QCOMPARE(s.grid->TextMatrix(s.grid->Row(), 0), QString("→"));
        // A click shows what its handler shows.
        QObject::connect(s.grid, &FlexGrid::Click, s.grid, [&] { s.grid->SetEditedRow(s.grid->Row()); });
        s.Click(3, 1);
        QCOMPARE(s.grid->Row(), 3);
        QVERIFY(!s.grid->TypingNewRecord());
        s.Key(s.grid, Qt::Key_Down);
        QCOMPARE(followed, 1);
        QCOMPARE(s.grid->EditedRow(), 4);
    }

    // A tree whose click shows a record: the keys show the reached node's record, or the
    // current node goes back to the record shown; a click the handler refuses does too.
    void treeFollowsOrHolds_data() {
        QTest::addColumn<bool>("shows");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("currentAfter");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("down shows T12") << true << int(Qt::Key_Down) << "T12" << QStringList{"T12"};
        QTest::newRow("end shows T33") << true << int(Qt::Key_End) << "T33" << QStringList{"T33"};
        QTest::newRow("page up shows T1") << true << int(Qt::Key_PageUp) << "T1" << QStringList{"T1"};
        QTest::newRow("left goes to T1") << true << int(Qt::Key_Left) << "T1" << QStringList{"T1"};
        QTest::newRow("a letter finds T12") << true << int(Qt::Key_T) << "T12" << QStringList{"T12"};
        QTest::newRow("refused down stays on T11") << false << int(Qt::Key_Down) << "T11" << QStringList{"T12"};
        QTest::newRow("refused end stays on T11") << false << int(Qt::Key_End) << "T11" << QStringList{"T33"};
    }
    void treeFollowsOrHolds() {
        QFETCH(bool, shows);
        QFETCH(int, key);
        QFETCH(QString, currentAfter);
        QFETCH(QStringList, asked);
        Screen s;
        QStringList seen;
        s.tree->SetFollower([&](QTreeWidgetItem* n) {
            seen << TreeView::Key(n);
            if (shows) s.tree->SetEditedNode(n);
        });
        s.tree->SetEditedNode(s.tree->Node("T11"));
        s.Key(s.tree, key);
        QCOMPARE(TreeView::Key(s.tree->currentItem()), currentAfter);
        QCOMPARE(TreeView::Key(s.tree->EditedNode()), shows ? currentAfter : QString("T11"));
        QCOMPARE(seen, asked);
        QVERIFY(s.tree->hasFocus());

        // A click whose handler keeps the record shown leaves the current node there.
        s.tree->SetEditedNode(s.tree->Node("T11"));
        const QRect r = s.tree->visualItemRect(s.tree->Node("T22"));
        QTest::mouseClick(s.tree->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(TreeView::Key(s.tree->currentItem()), QString("T11"));
    }

    // A box over a cell that goes away while it has the keys hands them to its grid:
    // Enter and Space then press no button and tick no box, and what was typed reaches
    // no row.
    void placedBoxGivesTheKeysToItsGrid_data() {
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("key");
        QTest::newRow("wheel, enter") << 0 << int(Qt::Key_Return);
        QTest::newRow("wheel, space") << 0 << int(Qt::Key_Space);
        QTest::newRow("scroll bar, enter") << 1 << int(Qt::Key_Return);
        QTest::newRow("scroll bar, space") << 1 << int(Qt::Key_Space);
        QTest::newRow("hidden by the screen, enter") << 2 << int(Qt::Key_Return);
        QTest::newRow("row removed, space") << 3 << int(Qt::Key_Space);
    }
    void placedBoxGivesTheKeysToItsGrid() {
        QFETCH(int, how);
        QFETCH(int, key);
        Screen s;
        QSignalSpy saves(s.save, &QPushButton::clicked);
        QString written = "nothing";
        QObject::connect(s.editor, &QLineEdit::editingFinished, s.editor, [&] {
            const FlexGrid::Cell cell = s.grid->PlacedCell(s.editor);
            written = cell.IsValid() ? QString("row %1").arg(cell.row) : QString("nowhere");
        });
        s.Click(5, 2);
        s.grid->PlaceOnCell(s.editor, 5, 2);
        s.editor->setFocus();
        QTest::keyClicks(s.editor, "L20 new");
        QVERIFY(s.editor->hasFocus());
        switch (how) {
        case 0: Wheel(s.grid->viewport(), 3); break;
        case 1: s.grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
        case 2: s.editor->hide(); break;
        case 3: s.grid->RemoveItem(5); break;
        }
        QVERIFY(s.editor->isHidden());
        QVERIFY(s.grid->hasFocus());
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, static_cast<Qt::Key>(key));
        QCOMPARE(saves.count(), 0);
        QVERIFY(!s.tick->isChecked());
        QVERIFY(written != QStringLiteral("row 5"));
    }

    // Tab and Shift+Tab leave a grid for the screen's next and previous controls, also
    // while a new record is typed; the current cell stays.
    void tabLeavesTheGrid() {
        Screen s;
        s.Click(3, 1);
        s.addMode.Set(true);
        s.Key(s.grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s.save);
        s.Key(s.grid, Qt::Key_Backtab);
        QVERIFY(!s.grid->hasFocus());
        QCOMPARE(s.grid->Row(), 3);
        QCOMPARE(s.grid->Col(), 1);
    }

    // A follower that puts the keys elsewhere (into a name box) leaves them with the
    // list: the next keys move on through the list, none is typed into the box.
    void followerLeavesTheKeysWithTheList() {
        Screen s;
        s.grid->SetFollower([&](int r) {
            s.grid->SetEditedRow(r);
            s.name->setText(s.grid->TextMatrix(r, 2));
            s.name->setFocus();
        });
        s.tree->SetFollower([&](QTreeWidgetItem* n) {
            s.tree->SetEditedNode(n);
            s.name->setText(n->text(0));
            s.name->setFocus();
        });
        s.Click(3, 1);
        s.grid->SetEditedRow(3);
        s.Key(s.grid, Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(s.grid->Row(), 5);
        QCOMPARE(s.name->text(), QString("N5"));
        s.tree->SetEditedNode(s.tree->Node("T11"));
        s.Key(s.tree, Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(TreeView::Key(s.tree->currentItem()), QString("T13"));
        QCOMPARE(s.name->text(), QString("T13"));
    }
};

QTEST_MAIN(TestEditedRecord)
#include "tst_editedrecord.moc"
