// The forms runtime: grid, keyed tree, dialog hooks, Enter as Tab, and the
// single-instance screen registry.
#include "Driver.h"

#include "common/EnterAsTab.h"
#include "common/FlexGrid.h"
#include "common/MsgBox.h"
#include "common/Screens.h"
#include "common/TreeView.h"
#include "common/Twips.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QWheelEvent>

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


// A shown grid with more numbered cells than its window holds: `rows` rows of which
// the first `fixedRows` are headings, 12 columns of which the first `fixedCols` are
// fixed. Optionally the first heading row is merged over columns 1…3, row 3 and
// column 2 are hidden.
struct LongGrid {
    FlexGrid g;
    int fixedRows, fixedCols;
    LongGrid(int rows, int fixedRows_, int fixedCols_, bool merged = false, bool hidden = false)
        : fixedRows(fixedRows_), fixedCols(fixedCols_) {
        g.resize(420, 300);
        g.setCols(12);
        g.setRows(rows);
        g.setFixedRows(fixedRows);
        g.setFixedCols(fixedCols);
        g.setRedraw(false);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < g.Cols(); ++c) g.setTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
        for (int c = 0; c < g.Cols(); ++c) g.setColWidth(c, 1200);
        if (merged) {
            for (int c = 1; c <= 3; ++c) g.setTextMatrix(0, c, QStringLiteral("费用"));
            g.setMergeCells(true);
            g.setMergeRow(0, true);
        }
        if (hidden) {
            g.setRowHeight(3, 0);
            g.setColWidth(2, 0);
        }
        g.setRedraw(true);
        g.show();
    }
    // A cell's rectangle in the viewport, as drawn.
    QRect Cell(int r, int c) const { return g.CellRect(r, c).translated(-g.viewport()->pos()); }
    QRect View() const { return g.viewport()->rect(); }
    // Height of the heading rows and width of the fixed columns.
    int BandHeight() const {
        int h = 0;
        for (int r = 0; r < fixedRows; ++r) h += g.rowHeight(r);
        return h;
    }
    int BandWidth() const {
        int w = 0;
        for (int c = 0; c < fixedCols; ++c) w += g.isColumnHidden(c) ? 0 : g.columnWidth(c);
        return w;
    }
    // The first scrollable column shown.
    int LeftCol() const { return g.indexAt(QPoint(BandWidth() + 1, BandHeight() + 1)).column(); }
    void ScrollToEnd(Qt::Orientation o) {
        QScrollBar* bar = o == Qt::Vertical ? g.verticalScrollBar() : g.horizontalScrollBar();
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
    }
    // A cell whole in view below the headings and right of the fixed columns.
    bool WholeBelowHeadings(int r, int c) const {
        const QRect cell = Cell(r, c);
        return cell.top() >= BandHeight() && cell.left() >= BandWidth() && View().contains(cell);
    }
};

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
        g.setCellForeColor(2, 2, Qt::blue);
        g.setCellFontBold(2, 2, true);
        g.setRowData(3, 42);
        g.AddItem("\tZ\t0", 1);  // before A
        QCOMPARE(g.Rows(), 5);
        QCOMPARE(g.TextMatrix(1, 1), QString("Z"));
        QCOMPARE(g.TextMatrix(3, 1), QString("B"));
        QCOMPARE(g.CellBackColor(3, 1), QColor(Qt::red));
        QCOMPARE(g.CellForeColor(3, 2), QColor(Qt::blue));
        QVERIFY(g.CellFontBold(3, 2));
        QCOMPARE(g.CellForeColor(2, 2), QColor(Qt::black));
        QVERIFY(!g.CellFontBold(2, 2));
        QCOMPARE(g.RowData(4), 42);
        g.RemoveItem(2);  // A
        QCOMPARE(g.TextMatrix(2, 1), QString("B"));
        QCOMPARE(g.CellBackColor(2, 1), QColor(Qt::red));
        QCOMPARE(g.RowData(3), 42);
        // Columns taken off and added again keep the looks of the columns that stay.
        g.setCols(2);
        g.setCols(3);
        QCOMPARE(g.CellBackColor(2, 1), QColor(Qt::red));
        QCOMPARE(g.CellForeColor(2, 2), QColor(Qt::black));
        QVERIFY(!g.CellFontBold(2, 2));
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

    // Scrolled to the end, the heading rows stay at the top and the fixed columns at the
    // left, drawn there, found there, and the last row and column show whole.
    void gridFixedCellsStayInViewWhenScrolled_data() {
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<int>("fixedCols");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("merged");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("heading row, to the last row") << 1 << 1 << true << false << false << false;
        QTest::newRow("two heading rows, to the last row") << 2 << 1 << true << false << false << false;
        QTest::newRow("fixed column, to the last column") << 1 << 1 << false << true << false << false;
        QTest::newRow("two fixed columns, both ways") << 1 << 2 << true << true << false << false;
        QTest::newRow("merged headings, both ways") << 2 << 1 << true << true << true << false;
        QTest::newRow("hidden row and column, both ways") << 1 << 1 << true << true << false << true;
        QTest::newRow("nothing fixed, both ways") << 0 << 0 << true << true << false << false;
    }
    void gridFixedCellsStayInViewWhenScrolled() {
        QFETCH(int, fixedRows);
        QFETCH(int, fixedCols);
        QFETCH(bool, down);
        QFETCH(bool, right);
        QFETCH(bool, merged);
        QFETCH(bool, hidden);
        LongGrid lg(60, fixedRows, fixedCols, merged, hidden);
        FlexGrid& g = lg.g;
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        if (down) lg.ScrollToEnd(Qt::Vertical);
        if (right) lg.ScrollToEnd(Qt::Horizontal);
        const int top = g.TopRow(), left = lg.LeftCol();
        QCOMPARE(top > fixedRows + 5, down);
        QCOMPARE(left > fixedCols + 2, right);
        QVERIFY(!g.isRowHidden(top));

        const QRect view = lg.View();
        const QImage drawn = g.viewport()->grab().toImage();
        // Heading rows: at the top over every column shown, where a click finds them.
        int y = 0;
        for (int r = 0; r < fixedRows; ++r) {
            for (int c = 0; c < g.Cols(); ++c) {
                if (g.isColumnHidden(c) || (c >= fixedCols && c < left)) continue;
                const QRect cell = lg.Cell(r, c);
                if (cell.left() >= view.width()) break;
                QCOMPARE(cell.top(), y);
                const QPoint inside = cell.topLeft() + QPoint(2, 2);
                QVERIFY(view.contains(inside));
                QCOMPARE(g.indexAt(inside).row(), r);
                QVERIFY(g.visualRect(g.indexAt(inside)).contains(inside));
                QCOMPARE(drawn.pixelColor(inside), g.CellBackColor(r, c));
            }
            y += g.rowHeight(r);
        }
        // Fixed columns: at the left of every row shown.
        for (int r = top; r < g.Rows() && lg.Cell(r, 0).top() < view.height(); ++r) {
            if (g.isRowHidden(r)) continue;
            int x = 0;
            for (int c = 0; c < fixedCols; ++c) {
                const QRect cell = lg.Cell(r, c);
                QCOMPARE(cell.left(), x);
                const QPoint inside = cell.topLeft() + QPoint(2, 2);
                QCOMPARE(g.indexAt(inside), g.model()->index(r, c));
                QCOMPARE(drawn.pixelColor(inside), g.CellBackColor(r, c));
                x += g.columnWidth(c);
            }
        }
        // The first scrollable row and column shown begin where the fixed ones end.
        QCOMPARE(lg.Cell(top, left).topLeft(), QPoint(lg.BandWidth(), lg.BandHeight()));
        QCOMPARE(g.indexAt(lg.Cell(top, left).center()), g.model()->index(top, left));
        QCOMPARE(drawn.pixelColor(lg.Cell(top, left).topLeft() + QPoint(2, 2)), QColor(Qt::white));
        // Scrolled to the end, the last row and column show whole.
        if (down) QVERIFY(view.contains(lg.Cell(g.Rows() - 1, left)));
        if (right) QVERIFY(view.contains(lg.Cell(top, g.Cols() - 1)));
    }

    // A cell scrolled to while the grid is changing shows whole once the scroll bar that
    // the change calls for has appeared and taken its room: a row added after the last
    // one of a grid whose columns were just widened past its width; the last column of a
    // grid with a column just widened, or with rows just made too many for its height.
    void gridScrolledCellWholeAfterScrollBarAppears_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("row added, columns widened") << "add row";
        QTest::newRow("last column, a column widened") << "widen";
        QTest::newRow("last column, rows added") << "add rows";
    }
    void gridScrolledCellWholeAfterScrollBarAppears() {
        QFETCH(QString, change);
        const bool rowsAdded = change == "add rows";
        LongGrid lg(rowsAdded ? 10 : 40, 1, 1);
        FlexGrid& g = lg.g;
        // Narrow columns, or columns that fill the width when there is no vertical bar.
        const int width = rowsAdded ? PxToTwips((lg.View().width() - 2) / g.Cols()) : 300;
        for (int c = 0; c < g.Cols(); ++c) g.setColWidth(c, width);
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QTest::qWait(20);
        QVERIFY(!g.horizontalScrollBar()->isVisible());
        QCOMPARE(g.verticalScrollBar()->isVisible(), !rowsAdded);

        int r = 5, c = g.Cols() - 1;
        if (change == "add row") {
            lg.ScrollToEnd(Qt::Vertical);
            g.setRows(g.Rows() + 1);
            r = g.Rows() - 1;
            c = 0;
            g.setTextMatrix(r, 1, QStringLiteral("new"));
            g.setColWidth(c + 1, 6000);
        } else if (change == "widen") {
            g.setColWidth(5, 4000);
        } else {
            g.setRows(60);
        }
        g.scrollTo(g.model()->index(r, c));
        QTest::qWait(50);
        QVERIFY(g.horizontalScrollBar()->isVisible());
        QVERIFY(g.verticalScrollBar()->isVisible());
        QVERIFY2(lg.View().contains(lg.Cell(r, c)), qPrintable(QStringLiteral("cell %1 in %2").arg(
                                                         QDebug::toString(lg.Cell(r, c)), QDebug::toString(lg.View()))));
        // The headings still stand above it.
        QCOMPARE(lg.Cell(0, c).top(), 0);
    }

    // A click on a fixed cell of a scrolled grid reaches the grid as a click on that
    // cell; the current cell stays, and so does the view.
    void gridClickOnFixedCellOfScrolledGrid_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("heading of a scrolled column") << "heading";
        QTest::newRow("fixed column of a scrolled row") << "fixed column";
        QTest::newRow("corner") << "corner";
    }
    void gridClickOnFixedCellOfScrolledGrid() {
        QFETCH(QString, where);
        LongGrid lg(80, 1, 1);
        FlexGrid& g = lg.g;
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, lg.Cell(2, 2).center());
        QCOMPARE(g.Row(), 2);
        lg.ScrollToEnd(Qt::Vertical);
        lg.ScrollToEnd(Qt::Horizontal);
        const int top = g.TopRow(), left = lg.LeftCol();
        const int vertical = g.verticalScrollBar()->value(), horizontal = g.horizontalScrollBar()->value();
        QVERIFY(vertical > 0 && horizontal > 0);

        const int r = where == "fixed column" ? top + 3 : 0;
        const int c = where == "heading" ? left + 1 : 0;
        QSignalSpy clicks(&g, &FlexGrid::Click);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, lg.Cell(r, c).center());
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(g.MouseRow(), r);
        QCOMPARE(g.MouseCol(), c);
        QCOMPARE(g.Row(), 2);
        QCOMPARE(g.Col(), 2);
        QTest::qWait(QApplication::doubleClickInterval() + 200);  // a click's delayed scrolling
        QCOMPARE(g.verticalScrollBar()->value(), vertical);
        QCOMPARE(g.horizontalScrollBar()->value(), horizontal);
        QCOMPARE(g.TopRow(), top);
    }

    // Moving the current cell by keys or scrolling by the wheel brings rows whole into
    // view below the headings, a row or a page at a time; nothing goes under them.
    void gridMovesShowCellsBelowTheHeadings_data() {
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<bool>("fromEnd");
        QTest::addColumn<int>("key");  // 0: the wheel turned one notch towards the user
        QTest::addColumn<int>("rowMove");
        QTest::addColumn<int>("colMove");
        QTest::newRow("up from the top row") << 1 << true << int(Qt::Key_Up) << -1 << 0;
        QTest::newRow("up under two heading rows") << 2 << true << int(Qt::Key_Up) << -1 << 0;
        QTest::newRow("left from the first scrolled column") << 1 << true << int(Qt::Key_Left) << 0 << -1;
        QTest::newRow("page up") << 1 << true << int(Qt::Key_PageUp) << -1 << 0;
        QTest::newRow("page down") << 2 << false << int(Qt::Key_PageDown) << 1 << 0;
        QTest::newRow("home of the grid") << 1 << true << int(Qt::Key_Home) << -1 << -1;
        QTest::newRow("down past the bottom row") << 1 << false << int(Qt::Key_Down) << 1 << 0;
        QTest::newRow("wheel") << 1 << false << 0 << 0 << 0;
    }
    void gridMovesShowCellsBelowTheHeadings() {
        QFETCH(int, fixedRows);
        QFETCH(bool, fromEnd);
        QFETCH(int, key);
        QFETCH(int, rowMove);
        QFETCH(int, colMove);
        LongGrid lg(80, fixedRows, 1);
        FlexGrid& g = lg.g;
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        if (fromEnd) {
            lg.ScrollToEnd(Qt::Vertical);
            lg.ScrollToEnd(Qt::Horizontal);
        }
        const int top = g.TopRow(), left = lg.LeftCol();
        // The current cell: the first one shown, or down in the bottom row shown.
        int r = top, c = left;
        if (key == Qt::Key_Down)
            while (lg.WholeBelowHeadings(r + 1, c)) ++r;
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, lg.Cell(r, c).center());
        QCOMPARE(g.Row(), r);
        QCOMPARE(g.Col(), c);
        if (key) {
            QTest::keyClick(&g, Qt::Key(key), key == Qt::Key_Home ? Qt::ControlModifier : Qt::NoModifier);
        } else {
            const QPoint at = lg.Cell(r, c).center();
            QWheelEvent wheel(at, g.viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(g.viewport(), &wheel);
        }
        QCOMPARE((g.Row() > r) - (g.Row() < r), rowMove);
        QCOMPARE((g.Col() > c) - (g.Col() < c), colMove);
        if (key == Qt::Key_Home) QCOMPARE(g.Row(), fixedRows);
        if (key) {
            QVERIFY2(lg.WholeBelowHeadings(g.Row(), g.Col()), qPrintable(QStringLiteral("row %1 col %2").arg(g.Row()).arg(g.Col())));
        } else {
            QVERIFY(g.TopRow() > top);
        }
        // The first row shown begins right below the headings.
        QCOMPARE(lg.Cell(g.TopRow(), lg.LeftCol()).top(), lg.BandHeight());
    }

    // TopRow is the first scrollable row shown below the headings; setTopRow shows a row
    // there, a fixed row as the first scrollable one, a row near the end as far as the
    // last row lets it.
    void gridTopRowIsTheRowBelowTheHeadings_data() {
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("expected");  // -1: as far as the end lets it
        QTest::newRow("a middle row") << 1 << 30 << 30;
        QTest::newRow("under two heading rows") << 2 << 30 << 30;
        QTest::newRow("the first scrollable row") << 2 << 2 << 2;
        QTest::newRow("a heading row") << 1 << 0 << 1;
        QTest::newRow("the last row") << 1 << 79 << -1;
    }
    void gridTopRowIsTheRowBelowTheHeadings() {
        QFETCH(int, fixedRows);
        QFETCH(int, row);
        QFETCH(int, expected);
        LongGrid lg(80, fixedRows, 1);
        FlexGrid& g = lg.g;
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setTopRow(40);
        g.setTopRow(row);
        if (expected >= 0) {
            QCOMPARE(g.TopRow(), expected);
        } else {
            QVERIFY(g.TopRow() < row);
            QCOMPARE(g.verticalScrollBar()->value(), g.verticalScrollBar()->maximum());
            QVERIFY(lg.View().contains(lg.Cell(row, 1)));
            QVERIFY(!lg.WholeBelowHeadings(g.TopRow() - 1, 1));
        }
        QCOMPARE(lg.Cell(g.TopRow(), 1).top(), lg.BandHeight());
        QCOMPARE(g.indexAt(QPoint(lg.Cell(1, 1).center().x(), lg.BandHeight())).row(), g.TopRow());
    }

    // Every node's whole text has room once the tree has settled, whatever brought the
    // text into view: a longer text (also while the tree was hidden), a node opened,
    // added or scrolled to, a wider tree.
    void treeColumnFitsTheTextsShown_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("text lengthened") << 0;
        QTest::newRow("node opened") << 1;
        QTest::newRow("node added") << 2;
        QTest::newRow("scrolled to the end") << 3;
        QTest::newRow("tree widened") << 4;
        QTest::newRow("text lengthened while hidden") << 5;
    }
    void treeColumnFitsTheTextsShown() {
        QFETCH(int, how);
        TreeView t;
        t.SetCheckBoxes(true);
        t.resize(160, 200);
        const QString longText = QStringLiteral("100511 西南第10管理处客服中心主管[100511 欧阳明月]");
        QTreeWidgetItem* top = t.AddNode(nullptr, "$T", "T");
        for (int i = 0; i < 40; ++i) t.AddNode(nullptr, QString("$%1").arg(i), QString("N%1").arg(i));
        QTreeWidgetItem* child = t.AddNode(top, "$C", how == 1 ? longText : QString("C"));
        QTreeWidgetItem* last = t.AddNode(nullptr, "$L", how == 3 ? longText : QString("L"));
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        QApplication::processEvents();
        QTreeWidgetItem* longNode = nullptr;
        switch (how) {
        case 0: top->setText(0, longText); longNode = top; break;
        case 1: top->setExpanded(true); longNode = child; break;
        case 2: longNode = t.AddNode(nullptr, "$New", longText); t.scrollToTop(); break;
        case 3: t.scrollToBottom(); longNode = last; break;
        case 4: t.resize(600, 200); break;
        case 5:
            t.hide();
            top->setText(0, longText);
            QApplication::processEvents();
            t.show();
            longNode = top;
            break;
        }
        QApplication::processEvents();
        if (longNode) {
            const QModelIndex i = t.indexFromItem(longNode);
            if (how == 2) t.scrollTo(i), QApplication::processEvents();
            QVERIFY(t.columnWidth(0) >= t.sizeHintForIndex(i).width());
        }
        QVERIFY(t.columnWidth(0) >= t.viewport()->width());
        // Ticks measure nothing again and leave the width as it is.
        const int width = t.columnWidth(0);
        for (int i = 0; i < 40; ++i) t.SetChecked(t.Node(QString("$%1").arg(i)), true);
        QApplication::processEvents();
        QCOMPARE(t.columnWidth(0), width);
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
        QCOMPARE(DialogHooks::Messages(), QStringList{kRefusedLine + "208 Invalid object name"});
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
