// The grid as an editing surface: the highlighted cell is the current cell whatever the
// mouse does, the record being edited holds the current row (or the boxes follow it),
// controls laid over a cell never stay over another one, and row numbers show whole.
#include "Driver.h"

#include "common/FlexGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

namespace {
// A list of numbered rows in a window, with a text box over cells as the screens have.
struct ListGrid {
    explicit ListGrid(int rows = 40) {
        host.resize(500, 300);
        grid = new FlexGrid(&host);
        grid->setGeometry(0, 0, 480, 260);
        grid->setCols(4);
        grid->setRows(1);
        grid->SetHeaders({"序", "代号", "名称", "备注"});
        for (int i = 1; i <= rows; ++i) grid->AddItem(QString("%1\tC%1\tN%1\t").arg(i));
        box = new QLineEdit(&host);
        box->hide();
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }
    QPoint At(int r, int c) {
        grid->scrollTo(grid->model()->index(r, c));
        return grid->CellRect(r, c).center() - grid->viewport()->pos();
    }
    void Press(int r, int c, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(grid->viewport(), b, {}, At(r, c)); }
    void Click(int r, int c, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(grid->viewport(), b, {}, At(r, c)); }
    void Key(Qt::Key k) {
        grid->setFocus();
        QTest::keyClick(grid, k);
    }
    // The cell the view highlights: its current cell, selected.
    QPoint Highlight() const {
        const QModelIndex cur = grid->currentIndex();
        if (!cur.isValid() || !grid->selectionModel()->isSelected(cur)) return {-1, -1};
        return {cur.row(), cur.column()};
    }
    QWidget host;
    FlexGrid* grid = nullptr;
    QLineEdit* box = nullptr;
};

void Wheel(QWidget* w, int notches) {
    const QPoint at = w->rect().center();
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}
}

class TestGridEditing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // Whatever the mouse does, the highlighted cell is Row/Col, and the keys go on from it.
    void highlightIsTheCurrentCell_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("press on 3, released on 6") << 0;
        QTest::newRow("right click on 6") << 1;
        QTest::newRow("middle click on 6") << 2;
        QTest::newRow("right double click on 6") << 3;
    }
    void highlightIsTheCurrentCell() {
        QFETCH(int, how);
        ListGrid l;
        l.Click(3, 2);
        switch (how) {
        case 0: {
            l.Press(3, 2);
            QTest::mouseMove(l.grid->viewport(), l.At(4, 2));
            QTest::mouseMove(l.grid->viewport(), l.At(6, 2));
            QTest::mouseRelease(l.grid->viewport(), Qt::LeftButton, {}, l.At(6, 2));
            break;
        }
        case 1: l.Click(6, 2, Qt::RightButton); break;
        case 2: l.Click(6, 2, Qt::MiddleButton); break;
        case 3: QTest::mouseDClick(l.grid->viewport(), Qt::RightButton, {}, l.At(6, 2)); break;
        }
        QCOMPARE(l.grid->Row(), 3);
        QCOMPARE(l.Highlight(), QPoint(3, 2));
        l.Key(Qt::Key_Down);
        QCOMPARE(l.grid->Row(), 4);
        QCOMPARE(l.Highlight(), QPoint(4, 2));
    }

    // A record being edited: with a follower the boxes follow the keys; without one, or
    // when the follower keeps its record, the current row stays on the edited row.
    void editedRowFollowsOrHolds_data() {
        QTest::addColumn<int>("follower");  // 0 none, 1 shows the row, 2 refuses
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("rowAfter");
        QTest::addColumn<int>("shownAfter");
        QTest::newRow("no follower, down") << 0 << int(Qt::Key_Down) << 3 << -1;
        QTest::newRow("no follower, end") << 0 << int(Qt::Key_End) << 3 << -1;
        QTest::newRow("no follower, page down") << 0 << int(Qt::Key_PageDown) << 3 << -1;
        QTest::newRow("follower, down") << 1 << int(Qt::Key_Down) << 4 << 4;
        QTest::newRow("follower, up") << 1 << int(Qt::Key_Up) << 2 << 2;
        QTest::newRow("follower, ctrl+end") << 1 << (int(Qt::Key_End) | int(Qt::ControlModifier)) << 40 << 40;
        QTest::newRow("follower keeps its record") << 2 << int(Qt::Key_Down) << 3 << -1;
    }
    void editedRowFollowsOrHolds() {
        QFETCH(int, follower);
        QFETCH(int, key);
        QFETCH(int, rowAfter);
        QFETCH(int, shownAfter);
        ListGrid l;
        int shown = -1;
        QList<int> asked;
        if (follower == 1) l.grid->SetFollower([&](int r) { asked << r; shown = r; l.grid->SetEditedRow(r); });
        if (follower == 2) l.grid->SetFollower([&](int r) { asked << r; });
        l.Click(3, 2);
        l.grid->SetEditedRow(3);
        // The click showed row 3 through the follower; what follows is the keys'.
        asked.clear();
        shown = -1;
        QSignalSpy clicks(l.grid, &FlexGrid::Click);
        l.grid->setFocus();
        QTest::keyClick(l.grid, Qt::Key(key & ~Qt::KeyboardModifierMask), Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
        QCOMPARE(l.grid->Row(), rowAfter);
        QCOMPARE(l.grid->EditedRow(), rowAfter);
        QCOMPARE(l.Highlight().x(), rowAfter);
        QCOMPARE(shown, shownAfter);
        QCOMPARE(clicks.count(), 0);  // moving is not clicking
        if (follower == 2) QCOMPARE(asked, QList<int>{4});
    }

    // A press whose show leaves the boxes on their record leaves the current row there
    // once the button is released; a show that marks the row it reached moves it.
    void clickThatKeepsTheRecordKeepsTheRow() {
        ListGrid l;
        l.grid->SetEditedRow(3);
        bool marks = false;
        l.grid->SetFollower([&](int r) {
            if (marks) l.grid->SetEditedRow(r);
        });
        l.Click(7, 2);
        QCOMPARE(l.grid->Row(), 3);
        QCOMPARE(l.Highlight().x(), 3);
        marks = true;
        l.Click(7, 2);
        QCOMPARE(l.grid->Row(), 7);
        QCOMPARE(l.grid->EditedRow(), 7);
    }

    // The edited row stays on its record while rows come and go around it, and is
    // forgotten with its row or when the grid is filled anew.
    void editedRowStaysOnItsRecord() {
        ListGrid l(10);
        l.grid->SetEditedRow(5);
        QCOMPARE(l.grid->Row(), 5);
        l.grid->AddItem("0\tC0\tN0\t", 1);
        QCOMPARE(l.grid->EditedRow(), 6);
        QCOMPARE(l.grid->TextMatrix(l.grid->EditedRow(), 1), QString("C5"));
        l.grid->RemoveItem(2);
        l.grid->RemoveItem(1);
        QCOMPARE(l.grid->TextMatrix(l.grid->EditedRow(), 1), QString("C5"));
        l.grid->setRows(l.grid->Rows() + 3);  // rows added at the end
        QCOMPARE(l.grid->TextMatrix(l.grid->EditedRow(), 1), QString("C5"));
        l.grid->setRows(l.grid->Rows() - 3);
        QCOMPARE(l.grid->TextMatrix(l.grid->EditedRow(), 1), QString("C5"));
        l.grid->RemoveItem(l.grid->EditedRow());
        QCOMPARE(l.grid->EditedRow(), -1);
        l.grid->SetEditedRow(2);
        l.grid->setRows(1);  // the list read again
        l.grid->setRows(5);
        QCOMPARE(l.grid->EditedRow(), -1);
        l.grid->SetEditedRow(0);  // a heading holds no record
        QCOMPARE(l.grid->EditedRow(), -1);
    }

    // A box laid over a cell goes when the cells move under it, by wheel, bar or keys,
    // and when its row goes; until then it knows its own cell.
    void placedControlNeverOverAnotherCell_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("wheel") << 0;
        QTest::newRow("scroll bar") << 1;
        QTest::newRow("down key") << 2;
        QTest::newRow("right key") << 3;
        QTest::newRow("click on another cell") << 4;
        QTest::newRow("its row removed") << 5;
        QTest::newRow("list read again") << 6;
    }
    void placedControlNeverOverAnotherCell() {
        QFETCH(int, how);
        ListGrid l;
        QSignalSpy hidden(l.grid, &FlexGrid::PlacedControlsHidden);
        l.Click(20, 2);
        l.grid->PlaceOnCell(l.box, 20, 2);
        QVERIFY(l.box->isVisible());
        QCOMPARE(l.grid->PlacedCell(l.box).row, 20);
        QCOMPARE(l.grid->PlacedCell(l.box).col, 2);
        switch (how) {
        case 0: Wheel(l.grid->viewport(), 3); break;
        case 1: l.grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        case 2: l.Key(Qt::Key_Down); break;
        case 3: l.Key(Qt::Key_Right); break;
        case 4: l.Click(21, 1); break;
        case 5: l.grid->RemoveItem(20); break;
        case 6: l.grid->setRows(1); l.grid->setRows(30); break;
        }
        QVERIFY(l.box->isHidden());
        QVERIFY(!l.grid->PlacedCell(l.box).IsValid());
        if (how <= 4) QCOMPARE(hidden.count(), 1);
    }

    // A box that stays on its cell: scrolling the cell into view when placing, a click on
    // its own cell, a move of its window, and a second box on the same row.
    void placedControlStaysWhileItsCellStays() {
        ListGrid l;
        auto* button = new QPushButton(&l.host);
        button->resize(16, 16);
        l.grid->PlaceOnCell(button, 30, 2, FlexGrid::Over::RightEnd);  // scrolls
        l.grid->PlaceOnCell(l.box, 30, 2);
        QVERIFY(button->isVisible());
        l.Click(30, 2);
        QVERIFY(l.box->isVisible());
        l.host.hide();
        l.host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l.host));
        QCOMPARE(l.grid->PlacedCell(l.box).row, 30);
        l.box->hide();  // the screen puts it away
        QVERIFY(!l.grid->PlacedCell(l.box).IsValid());
        QVERIFY(!l.grid->PlacedCell(&l.host).IsValid());
    }

    // Row numbers show whole in the fixed column, however narrow it was made.
    void rowNumbersShowWhole() {
        ListGrid l(0);
        l.grid->setColWidth(0, 200);
        const int narrow = l.grid->columnWidth(0);
        const QFontMetrics fm(l.grid->font());
        for (int i = 1; i <= 12000; ++i) l.grid->AddItem(QString::number(i));
        QVERIFY(l.grid->columnWidth(0) >= fm.horizontalAdvance("12000"));
        QVERIFY(l.grid->columnWidth(0) > narrow);
        l.grid->setColWidth(0, 200);  // a width set afterwards keeps the numbers whole
        QVERIFY(l.grid->columnWidth(0) >= fm.horizontalAdvance("12000"));
        l.grid->setTextMatrix(5, 1, "1234567890123");  // other columns are left as they are
        QCOMPARE(l.grid->ColWidth(1), 960);
        // A fixed column of names is not widened.
        FlexGrid names;
        names.setCols(3);
        names.setColWidth(0, 200);
        const int set = names.ColWidth(0);
        names.setTextMatrix(1, 0, "一个很长的名称");
        QCOMPARE(names.ColWidth(0), set);
    }
};

QTEST_MAIN(TestGridEditing)
#include "tst_gridediting.moc"
