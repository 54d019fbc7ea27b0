#include "common/FlexGrid.h"

#include "common/Twips.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>

#include <algorithm>

namespace {
const QColor kFixedBack(0xE0, 0xE0, 0xE0);
bool LooksNumeric(const QString& t) {
    bool ok = false;
    t.trimmed().toDouble(&ok);
    return ok;
}

// One direction of the grid: its rows (or columns) with the fixed ones first, as the
// view's hidden header lays them out. Positions are in pixels from the first row,
// unscrolled. A hidden row takes no room and is skipped.
class Axis {
public:
    Axis(const QHeaderView* h, int fixed)
        : h_(h), count_(h->count()), fixed_(qBound(0, fixed, count_)), noneHidden_(h->hiddenSectionCount() == 0) {}
    int Count() const { return count_; }
    int Fixed() const { return fixed_; }
    bool Shown(int i) const { return noneHidden_ || !h_->isSectionHidden(i); }
    int Pos(int i) const { return i >= count_ ? h_->length() : h_->sectionPosition(i); }
    int End(int i) const { return Pos(i) + h_->sectionSize(i); }
    // Room the fixed rows take; they stay in view.
    int Band() const { return Pos(fixed_); }
    // The first shown row at or after i (Count() when none).
    int ShownFrom(int i) const {
        while (i < count_ && !Shown(i)) ++i;
        return qMin(i, count_);
    }
    // The last shown row before i (-1 when none).
    int ShownBefore(int i) const {
        --i;
        while (i >= 0 && !Shown(i)) --i;
        return i;
    }
    // Shown rows in [from, to).
    int ShownBetween(int from, int to) const {
        if (to <= from) return 0;
        if (noneHidden_) return to - from;
        int n = 0;
        for (int i = from; i < to; ++i) n += Shown(i) ? 1 : 0;
        return n;
    }
    // The n-th shown scrollable row (n = 0: the first), Count() when there are fewer.
    int NthScrollable(int n) const {
        if (noneHidden_) return qMin(fixed_ + qMax(0, n), count_);
        int i = ShownFrom(fixed_);
        for (; i < count_ && n > 0; --n) i = ShownFrom(i + 1);
        return i;
    }
    // The shown row over position p, -1 outside the rows.
    int At(int p) const {
        if (p < 0 || p >= h_->length()) return -1;
        return h_->logicalIndexAt(p - h_->offset());
    }
    // The first shown scrollable row that begins at or after position p (Count() when none).
    int FirstFrom(int p) const {
        if (p <= Band()) return ShownFrom(fixed_);
        int i = At(p);
        if (i < 0) return count_;
        if (Pos(i) < p) ++i;
        return ShownFrom(qMax(i, fixed_));
    }
    // The first scrollable row shown at the end of the scrolling, when the last rows fill
    // the room below the fixed ones (a last row taller than the room comes first itself).
    int LastFirst(int room) const {
        const int first = ShownFrom(fixed_);
        if (first >= count_) return count_;
        const int t = FirstFrom(h_->length() - room);
        return t < count_ ? qMax(t, first) : qMax(ShownBefore(count_), first);
    }

private:
    const QHeaderView* h_;
    int count_, fixed_;
    bool noneHidden_;
};

Axis RowsOf(const FlexGrid* g) { return Axis(g->verticalHeader(), g->FixedRows()); }
Axis ColsOf(const FlexGrid* g) { return Axis(g->horizontalHeader(), g->FixedCols()); }

// The first scrollable row shown at a scroll bar's position, kept until the position or
// the rows change.
template <class Kept>
int FirstScrolled(const Axis& a, const QHeaderView* h, int value, Kept& kept) {
    const int hidden = h->hiddenSectionCount();
    if (kept.value != value || kept.count != a.Count() || kept.hidden != hidden || kept.fixed != a.Fixed())
        kept = {value, a.Count(), hidden, a.Fixed(), a.NthScrollable(value)};
    return kept.first;
}

// Moves a scroll bar so that row i shows whole in the room below the fixed rows, where
// the hint puts it; `first` is the first scrollable row shown now. Fixed rows are always
// in view.
void ScrollToSection(const Axis& a, QScrollBar* bar, int first, int i, int extent, QAbstractItemView::ScrollHint hint) {
    if (i < a.Fixed() || i >= a.Count() || !a.Shown(i)) return;
    const int room = extent - a.Band();
    const int start = a.Pos(i), end = a.End(i);
    // The first row of a view whose room ends at position p (row i at the latest).
    const auto endingAt = [&](int p) { return qMin(i, a.FirstFrom(p - room)); };
    if (first >= a.Count()) first = a.ShownFrom(a.Fixed());
    int t = first;
    switch (hint) {
    case QAbstractItemView::PositionAtTop: t = i; break;
    case QAbstractItemView::PositionAtBottom: t = endingAt(end); break;
    case QAbstractItemView::PositionAtCenter: t = endingAt((start + end + room) / 2); break;
    default:
        if (i < first) t = i;
        else if (end - a.Pos(first) > room) t = endingAt(end);
        break;
    }
    bar->setValue(a.ShownBetween(a.Fixed(), t));
}
}

Qt::Alignment FlexToQt(int code, const QString& text) {
    Qt::Alignment h = Qt::AlignLeft, v = Qt::AlignVCenter;
    switch (code) {
    case 0: v = Qt::AlignTop; break;
    case 1: break;
    case 2: v = Qt::AlignBottom; break;
    case 3: h = Qt::AlignHCenter; v = Qt::AlignTop; break;
    case 4: h = Qt::AlignHCenter; break;
    case 5: h = Qt::AlignHCenter; v = Qt::AlignBottom; break;
    case 6: h = Qt::AlignRight; v = Qt::AlignTop; break;
    case 7: h = Qt::AlignRight; break;
    case 8: h = Qt::AlignRight; v = Qt::AlignBottom; break;
    default: h = LooksNumeric(text) ? Qt::AlignRight : Qt::AlignLeft; break;
    }
    return h | v;
}

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const {
    const int r = index.row(), c = index.column();
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return {};
    const bool fixed = r < fixedRows || c < fixedCols;
    switch (role) {
    case Qt::DisplayRole:
        return cells_[r][c];
    case Qt::TextAlignmentRole:
        return int(FlexToQt(r < fixedRows ? fixedAlign_[c] : colAlign_[c], cells_[r][c]));
    case Qt::BackgroundRole: {
        if (const RowLook* look = LookOf(r); look && !look->back.isEmpty() && look->back[c].isValid()) return look->back[c];
        return fixed ? QVariant(kFixedBack) : QVariant();
    }
    case Qt::ForegroundRole: {
        if (const RowLook* look = LookOf(r); look && !look->fore.isEmpty() && look->fore[c].isValid()) return look->fore[c];
        return {};
    }
    case Qt::DecorationRole: {
        const RowLook* look = LookOf(r);
        if (!look) return {};
        auto it = look->pictures.constFind(c);
        return it != look->pictures.constEnd() ? QVariant(*it) : QVariant();
    }
    case Qt::FontRole:
        if (const RowLook* look = LookOf(r); look && !look->bold.isEmpty() && look->bold[c]) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const {
    if (index.row() < fixedRows || index.column() < fixedCols) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QModelIndexList FlexGridModel::match(const QModelIndex& start, int role, const QVariant& value, int hits, Qt::MatchFlags flags) const {
    if (!start.isValid() || start.column() < fixedCols) return {};
    const auto heading = [this](const QModelIndex& i) { return i.row() < fixedRows; };
    QModelIndexList found = QAbstractTableModel::match(start, role, value, hits, flags);
    if (std::none_of(found.cbegin(), found.cend(), heading)) return found;
    // A heading came first (a search wrapped round to the top): every cell of the column
    // is looked at, and the first cells of data found are kept.
    found = QAbstractTableModel::match(start, role, value, -1, flags);
    found.removeIf(heading);
    if (hits >= 0 && found.size() > hits) found.resize(hits);
    return found;
}

void FlexGridModel::SetSize(int rows, int cols) {
    rows = qMax(0, rows);
    cols = qMax(0, cols);
    if (rows == rows_ && cols == cols_) return;
    // Rows added or taken off at the end leave the other rows where they are (a row
    // being edited keeps its place); a change of the columns lays the grid out anew.
    const bool rowsOnly = cols == cols_;
    if (!rowsOnly) beginResetModel();
    else if (rows > rows_) beginInsertRows(QModelIndex(), rows_, rows - 1);
    else beginRemoveRows(QModelIndex(), rows, rows_ - 1);
    if (cols != cols_) {
        for (auto& row : cells_) row.resize(cols);
        colAlign_.resize(cols);
        fixedAlign_.resize(cols);
        for (int c = cols_; c < cols; ++c) { colAlign_[c] = flexAlignGeneral; fixedAlign_[c] = flexAlignGeneral; }
    }
    looks_.resize(size_t(rows));
    if (cols != cols_)
        for (auto& look : looks_)
            if (look) look->Resize(cols);
    cells_.resize(rows);
    for (int r = rows_; r < rows; ++r) cells_[r] = QVector<QString>(cols);
    rowData_.resize(rows);
    for (int r = rows_; r < rows; ++r) rowData_[r] = 0;
    const bool grew = rows > rows_;
    rows_ = rows;
    cols_ = cols;
    if (!rowsOnly) endResetModel();
    else if (grew) endInsertRows();
    else endRemoveRows();
}

void FlexGridModel::RowLook::Resize(int cols) {
    if (!back.isEmpty()) back.resize(cols);
    if (!fore.isEmpty()) fore.resize(cols);
    if (!bold.isEmpty()) bold.resize(cols);
    for (auto it = pictures.begin(); it != pictures.end();) it = it.key() >= cols ? pictures.erase(it) : ++it;
}

FlexGridModel::RowLook& FlexGridModel::MakeLook(int r) {
    std::unique_ptr<RowLook>& look = looks_[size_t(r)];
    if (!look) look = std::make_unique<RowLook>();
    return *look;
}

QPixmap FlexGridModel::Picture(int r, int c) const {
    const RowLook* look = LookOf(r);
    return look ? look->pictures.value(c) : QPixmap();
}

void FlexGridModel::InsertRow(int at) {
    at = qBound(0, at, rows_);
    beginInsertRows(QModelIndex(), at, at);
    cells_.insert(at, QVector<QString>(cols_));
    rowData_.insert(at, 0);
    looks_.insert(looks_.begin() + at, nullptr);
    ++rows_;
    endInsertRows();
}

void FlexGridModel::RemoveRow(int at) {
    if (at < 0 || at >= rows_) return;
    beginRemoveRows(QModelIndex(), at, at);
    cells_.remove(at);
    rowData_.remove(at);
    looks_.erase(looks_.begin() + at);
    --rows_;
    endRemoveRows();
}

QString FlexGridModel::Text(int r, int c) const {
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return {};
    return cells_[r][c];
}

void FlexGridModel::SetText(int r, int c, const QString& text) {
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return;
    cells_[r][c] = text;
    if (notify) emit dataChanged(index(r, c), index(r, c), {Qt::DisplayRole});
}

void FlexGridModel::ClearTexts() {
    beginResetModel();
    for (auto& row : cells_)
        for (auto& t : row) t.clear();
    endResetModel();
}

QColor FlexGridModel::BackColor(int r, int c) const {
    if (const RowLook* look = LookOf(r); look && !look->back.isEmpty() && c >= 0 && c < cols_ && look->back[c].isValid())
        return look->back[c];
    return (r < fixedRows || c < fixedCols) ? kFixedBack : QColor(Qt::white);
}
void FlexGridModel::SetBackColor(int r, int c, const QColor& color) {
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return;
    RowLook& look = MakeLook(r);
    if (look.back.isEmpty()) look.back.resize(cols_);
    look.back[c] = color;
    if (notify) emit dataChanged(index(r, c), index(r, c), {Qt::BackgroundRole});
}
QColor FlexGridModel::ForeColor(int r, int c) const {
    if (const RowLook* look = LookOf(r); look && !look->fore.isEmpty() && c >= 0 && c < cols_ && look->fore[c].isValid())
        return look->fore[c];
    return QColor(Qt::black);
}
void FlexGridModel::SetForeColor(int r, int c, const QColor& color) {
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return;
    RowLook& look = MakeLook(r);
    if (look.fore.isEmpty()) look.fore.resize(cols_);
    look.fore[c] = color;
    if (notify) emit dataChanged(index(r, c), index(r, c), {Qt::ForegroundRole});
}
bool FlexGridModel::CellBold(int r, int c) const {
    const RowLook* look = LookOf(r);
    return look && !look->bold.isEmpty() && c >= 0 && c < cols_ && look->bold[c];
}
void FlexGridModel::SetCellBold(int r, int c, bool b) {
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return;
    RowLook& look = MakeLook(r);
    if (look.bold.isEmpty()) look.bold.resize(cols_);
    look.bold[c] = b ? 1 : 0;
    if (notify) emit dataChanged(index(r, c), index(r, c), {Qt::FontRole});
}
void FlexGridModel::SetPicture(int r, int c, const QPixmap& picture) {
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return;
    if (picture.isNull()) {
        if (looks_[size_t(r)]) looks_[size_t(r)]->pictures.remove(c);
    } else {
        MakeLook(r).pictures.insert(c, picture);
    }
    if (notify) emit dataChanged(index(r, c), index(r, c), {Qt::DecorationRole});
}
void FlexGridModel::SetColAlignment(int c, int code) {
    if (c < 0 || c >= cols_) return;
    colAlign_[c] = code;
    if (notify && rows_ > 0) emit dataChanged(index(0, c), index(rows_ - 1, c), {Qt::TextAlignmentRole});
}
void FlexGridModel::SetFixedAlignment(int c, int code) {
    if (c < 0 || c >= cols_) return;
    fixedAlign_[c] = code;
    if (notify && rows_ > 0) emit dataChanged(index(0, c), index(rows_ - 1, c), {Qt::TextAlignmentRole});
}

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), model_(new FlexGridModel(this)) {
    setModel(model_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(TwipsToPx(255));
    horizontalHeader()->setDefaultSectionSize(TwipsToPx(960));
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab and Shift+Tab move the focus to the screen's next or previous control, as in
    // the classic grid; the arrows move through the cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);  // a narrow column clips its text, as the flex grid does
    // The scroll bars move by whole rows and columns.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    model_->SetSize(2, 2);
    // A control laid over a cell goes when its row goes or the grid is filled anew.
    const auto dropGone = [this] {
        for (const Placed& p : std::as_const(placed_))
            if (p.control && !p.cell.isValid()) p.control->hide();
    };
    connect(model_, &QAbstractItemModel::rowsRemoved, this, dropGone);
    connect(model_, &QAbstractItemModel::modelReset, this, dropGone);
}

void FlexGrid::setRows(int n) {
    model_->SetSize(n, Cols());
    if (row_ >= n) row_ = qMax(FixedRows(), n - 1);
    // Rows taken off at the end leave no current cell in the headings.
    const QModelIndex cur = currentIndex();
    if (cur.isValid() && (cur.row() < FixedRows() || cur.column() < FixedCols())) selectionModel()->clearCurrentIndex();
    RefreshMerges();
}
void FlexGrid::setCols(int n) {
    model_->SetSize(Rows(), n);
    if (col_ >= n) col_ = qMax(FixedCols(), n - 1);
    RefreshMerges();
}
void FlexGrid::setFixedRows(int n) {
    model_->fixedRows = qMax(0, n);
    updateGeometries();
}
void FlexGrid::setFixedCols(int n) {
    model_->fixedCols = qMax(0, n);
    updateGeometries();
}

void FlexGrid::setRow(int r) { SetCurrent(r, col_, true); }
void FlexGrid::setCol(int c) { SetCurrent(row_, c, true); }

void FlexGrid::SetCurrent(int r, int c, bool notify) {
    if (r < 0 || r >= Rows() || c < 0 || c >= Cols()) return;
    const bool changed = r != row_ || c != col_;
    row_ = r;
    col_ = c;
    if (r >= FixedRows() && c >= FixedCols()) {
        QModelIndex idx = model_->index(r, c);
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
    }
    if (notify && changed) {
        emit RowColChange();
        emit EnterCell();
    }
}

int FlexGrid::ColWidth(int c) const {
    if (c < 0 || c >= Cols()) return 0;
    if (isColumnHidden(c)) return 0;
    return PxToTwips(columnWidth(c));
}
void FlexGrid::setColWidth(int c, int twips) {
    if (c < 0 || c >= Cols()) return;
    if (twips <= 0) {
        setColumnHidden(c, true);
        return;
    }
    setColumnHidden(c, false);
    int px = qMax(1, TwipsToPx(twips));
    // A fixed column stays wide enough for the row numbers it holds.
    if (c < FixedCols()) px = qMax(px, numberFit_.value(c).px);
    setColumnWidth(c, px);
}
int FlexGrid::RowHeight(int r) const { return PxToTwips(rowHeight(r)); }
void FlexGrid::setRowHeight(int r, int twips) {
    if (twips <= 0) setRowHidden(r, true);
    else { setRowHidden(r, false); QTableView::setRowHeight(r, qMax(1, TwipsToPx(twips))); }
}

void FlexGrid::setMergeCells(bool on) { mergeCells_ = on; RefreshMerges(); }
void FlexGrid::setMergeRow(int r, bool on) { mergeRows_[r] = on; RefreshMerges(); }
void FlexGrid::setMergeCol(int c, bool on) { mergeCols_[c] = on; RefreshMerges(); }

void FlexGrid::RefreshMerges() {
    clearSpans();
    if (!mergeCells_) return;
    // Rows marked for merging: runs of equal non-empty texts become one cell.
    for (auto it = mergeRows_.cbegin(); it != mergeRows_.cend(); ++it) {
        const int r = it.key();
        if (!it.value() || r < 0 || r >= Rows()) continue;
        int c = 0;
        while (c < Cols()) {
            int e = c + 1;
            while (e < Cols() && !TextMatrix(r, c).isEmpty() && TextMatrix(r, e) == TextMatrix(r, c)) ++e;
            if (e - c > 1) setSpan(r, c, 1, e - c);
            c = e;
        }
    }
    // Columns marked for merging, only among cells not already merged across.
    for (auto it = mergeCols_.cbegin(); it != mergeCols_.cend(); ++it) {
        const int c = it.key();
        if (!it.value() || c < 0 || c >= Cols()) continue;
        int r = 0;
        while (r < Rows()) {
            int e = r + 1;
            if (columnSpan(r, c) == 1)
                while (e < Rows() && columnSpan(e, c) == 1 && !TextMatrix(r, c).isEmpty() && TextMatrix(e, c) == TextMatrix(r, c)) ++e;
            if (e - r > 1) setSpan(r, c, e - r, 1);
            r = e;
        }
    }
}

void FlexGrid::AddItem(const QString& tabText, int index) {
    const int at = (index < 0 || index > Rows()) ? Rows() : index;
    model_->InsertRow(at);
    // A row added before the current cell moves it down with its row: Row follows it.
    const QModelIndex current = currentIndex();
    if (at <= row_ && current.isValid() && current.row() >= FixedRows() && current.row() != row_) row_ = current.row();
    const QStringList parts = tabText.split('\t');
    for (int c = 0; c < parts.size() && c < Cols(); ++c) {
        model_->SetText(at, c, parts[c]);
        if (c < FixedCols() && at >= FixedRows()) FitNumber(at, c, parts[c]);
    }
}

void FlexGrid::RemoveItem(int r) {
    model_->RemoveRow(r);
    if (row_ >= Rows()) row_ = qMax(qMin(FixedRows(), Rows() - 1), Rows() - 1);
}

void FlexGrid::setRedraw(bool on) {
    model_->notify = on;
    setUpdatesEnabled(on);
    if (on) {
        viewport()->update();
        RefreshMerges();
    }
}

int FlexGrid::TopRow() const {
    const int first = FirstScrolledRow();
    return first < Rows() ? first : FixedRows();
}
void FlexGrid::setTopRow(int r) {
    if (r < 0 || r >= Rows()) return;
    LayOutNow();
    if (r < FixedRows()) verticalScrollBar()->setValue(0);
    else ScrollToSection(RowsOf(this), verticalScrollBar(), FirstScrolledRow(), r, Room().height(), PositionAtTop);
}

int FlexGrid::FirstScrolledRow() const {
    return FirstScrolled(RowsOf(this), verticalHeader(), verticalScrollBar()->value(), firstRow_);
}
int FlexGrid::FirstScrolledCol() const {
    return FirstScrolled(ColsOf(this), horizontalHeader(), horizontalScrollBar()->value(), firstCol_);
}

namespace {
// How far the scrolled rows move up so that `first` shows just below the fixed rows (a
// first row past the end, while the rows are laid out again, counts as the last).
int Shift(const Axis& a, int first) {
    if (first >= a.Count()) first = a.ShownBefore(a.Count());
    if (first < a.Fixed()) return 0;
    return qMax(0, a.Pos(first) - a.Band());
}
}
int FlexGrid::RowShift() const { return Shift(RowsOf(this), FirstScrolledRow()); }
int FlexGrid::ColShift() const { return Shift(ColsOf(this), FirstScrolledCol()); }

void FlexGrid::ApplyShifts() const {
    const int dy = RowShift(), dx = ColShift();
    if (verticalHeader()->offset() != dy) verticalHeader()->setOffset(dy);
    if (horizontalHeader()->offset() != dx) horizontalHeader()->setOffset(dx);
}

QRect FlexGrid::visualRect(const QModelIndex& index) const {
    ApplyShifts();
    QRect rect = QTableView::visualRect(index);
    if (!index.isValid() || rect.isNull()) return rect;
    // Fixed rows and columns are drawn where they would be unscrolled.
    if (index.row() < FixedRows()) rect.translate(0, verticalHeader()->offset());
    if (index.column() < FixedCols()) rect.translate(horizontalHeader()->offset(), 0);
    return rect;
}

QModelIndex FlexGrid::indexAt(const QPoint& point) const {
    ApplyShifts();
    QPoint p = point;
    if (p.y() >= 0 && p.y() < RowsOf(this).Band()) p.ry() -= verticalHeader()->offset();
    if (p.x() >= 0 && p.x() < ColsOf(this).Band()) p.rx() -= horizontalHeader()->offset();
    return QTableView::indexAt(p);
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || index.model() != model_) return;
    LayOutNow();
    const QSize room = Room();
    ScrollToSection(RowsOf(this), verticalScrollBar(), FirstScrolledRow(), index.row(), room.height(), hint);
    ScrollToSection(ColsOf(this), horizontalScrollBar(), FirstScrolledCol(), index.column(), room.width(),
                    hint == PositionAtCenter ? PositionAtCenter : EnsureVisible);
    update(index);
}

void FlexGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(0, 0);  // ends a click's pending scroll, as any scrolling does
    // The cells move: a control laid over one would stay over another.
    if ((dx || dy) && HidePlacedControls()) emit PlacedControlsHidden();
    if (inGeometries_) return;
    ApplyShifts();
    // The fixed cells stay where they are: the view is drawn again rather than moved.
    viewport()->update();
}

// Rows and columns laid out and the scroll bars' ranges brought up to date at once
// (a width or height just set waits for the event loop otherwise), so that a scroll
// asked for now lands where the grid is now.
void FlexGrid::LayOutNow() {
    executeDelayedItemsLayout();
    updateGeometries();
}

// The viewport's size once the scroll bars that the rows and columns need are shown
// (a bar that is still to appear or go has not moved the viewport's edge yet).
QSize FlexGrid::Room() const {
    QSize room = maximumViewportSize();  // bars that are always on are taken off already
    const int rows = verticalHeader()->length(), cols = horizontalHeader()->length();
    const bool vAsNeeded = verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded;
    const bool hAsNeeded = horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded;
    bool v = false, h = false;
    // Either bar takes room from the other direction, which can make that bar needed too.
    for (int pass = 0; pass < 2; ++pass) {
        if (!v && vAsNeeded && rows > room.height()) {
            v = true;
            room.rwidth() -= verticalScrollBar()->sizeHint().width();
        }
        if (!h && hAsNeeded && cols > room.width()) {
            h = true;
            room.rheight() -= horizontalScrollBar()->sizeHint().height();
        }
    }
    return room.expandedTo(QSize(0, 0));
}

void FlexGrid::updateGeometries() {
    if (inGeometries_) return;
    QScrollBar* vbar = verticalScrollBar();
    QScrollBar* hbar = horizontalScrollBar();
    const int v = vbar->value(), h = hbar->value();
    inGeometries_ = true;
    QTableView::updateGeometries();
    // The scroll bars count the scrollable rows and columns; scrolled to the end, the
    // last ones show whole beside the fixed ones.
    const QSize room = Room();
    const auto fit = [](QScrollBar* bar, const Axis& a, int extent, int value) {
        const int last = a.LastFirst(extent - a.Band());
        bar->setRange(0, last < a.Count() ? a.ShownBetween(a.Fixed(), last) : 0);
        bar->setPageStep(qMax(1, a.ShownBetween(last, a.Count())));
        bar->setSingleStep(1);
        bar->setValue(value);
    };
    fit(hbar, ColsOf(this), room.width(), h);
    fit(vbar, RowsOf(this), room.height(), v);
    firstRow_ = {};
    firstCol_ = {};
    inGeometries_ = false;
    ApplyShifts();
    viewport()->update();
}

void FlexGrid::paintEvent(QPaintEvent* e) {
    ApplyShifts();
    const int dy = verticalHeader()->offset(), dx = horizontalHeader()->offset();
    const QRect view = viewport()->rect();
    const int bandH = qMin(RowsOf(this).Band(), view.height()), bandW = qMin(ColsOf(this).Band(), view.width());
    const QRect top(bandW, 0, view.width() - bandW, bandH), left(0, bandH, bandW, view.height() - bandH),
        corner(0, 0, bandW, bandH);
    // The view draws the scrolled cells; unscrolled, the fixed ones too, where they are.
    QRegion scrolled = e->region();
    if (dy) scrolled -= top;
    if (dx) scrolled -= left;
    if (dx || dy) scrolled -= corner;
    if (!scrolled.isEmpty()) {
        QPaintEvent part(scrolled);
        QTableView::paintEvent(&part);
    }
    if (!dx && !dy) return;
    // Scrolled, the fixed rows and columns are drawn over the cells scrolled under them.
    QPainter painter(viewport());
    if (dy) PaintFixedPart(painter, top, e->region(), true, false);
    if (dx) PaintFixedPart(painter, left, e->region(), false, true);
    PaintFixedPart(painter, corner, e->region(), true, true);
}

void FlexGrid::PaintFixedPart(QPainter& painter, const QRect& part, const QRegion& dirty, bool fixedRows, bool fixedCols) {
    const QRect area = part & dirty.boundingRect();
    if (area.isEmpty()) return;
    // The rows and columns of this part that the area touches (positions unscrolled).
    const auto span = [](const Axis& a, bool fixed, int from, int to) -> std::pair<int, int> {
        int first = a.At(from), last = a.At(to);
        if (first < 0) return {0, -1};
        if (last < 0) last = a.Count() - 1;
        if (fixed) last = qMin(last, a.Fixed() - 1);
        else first = qMax(first, a.Fixed());
        return {first, last};
    };
    const int dy = fixedRows ? 0 : verticalHeader()->offset(), dx = fixedCols ? 0 : horizontalHeader()->offset();
    const auto [r0, r1] = span(RowsOf(this), fixedRows, area.top() + dy, area.bottom() + dy);
    const auto [c0, c1] = span(ColsOf(this), fixedCols, area.left() + dx, area.right() + dx);

    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, viewport()->palette().brush(viewport()->backgroundRole()));
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor gridColor = QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const QPen gridPen(gridColor, 1, gridStyle());
    const QModelIndex current = currentIndex();
    const bool focused = hasFocus() || viewport()->hasFocus();
    QSet<QPair<int, int>> merged;  // merged cells drawn already
    for (int r = r0; r <= r1; ++r) {
        if (isRowHidden(r)) continue;
        for (int c = c0; c <= c1; ++c) {
            if (isColumnHidden(c)) continue;
            QModelIndex cell = model_->index(r, c);
            const QRect rect = visualRect(cell);
            if (rowSpan(r, c) > 1 || columnSpan(r, c) > 1) {
                // A merged cell is drawn once, as its top left cell.
                cell = QTableView::indexAt(QTableView::visualRect(cell).center());
                if (!cell.isValid() || merged.contains({cell.row(), cell.column()})) continue;
                merged.insert({cell.row(), cell.column()});
            }
            QStyleOptionViewItem opt = option;
            opt.rect = rect;
            if (selectionModel() && selectionModel()->isSelected(cell)) opt.state |= QStyle::State_Selected;
            if (opt.state & QStyle::State_Enabled) {
                const bool enabled = model_->flags(cell).testFlag(Qt::ItemIsEnabled);
                if (!enabled) opt.state &= ~QStyle::State_Enabled;
                opt.palette.setCurrentColorGroup(enabled ? QPalette::Normal : QPalette::Disabled);
            }
            if (cell == current && focused) opt.state |= QStyle::State_HasFocus;
            style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, &painter, this);
            itemDelegateForIndex(cell)->paint(&painter, opt, cell);
            if (showGrid()) {
                // The grid lines at the cell's right and bottom, as the view draws them.
                painter.setPen(gridPen);
                const int x = rect.right() + 1, y = rect.bottom() + 1;
                painter.drawLine(QLineF(x, rect.top(), x, y).translated(0.5, 0.5));
                painter.drawLine(QLineF(rect.left(), y, x, y).translated(0.5, 0.5));
            }
        }
    }
    if (showGrid() && style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &option, this)) {
        // The style's lines along the grid's top and left edges.
        painter.setPen(gridPen);
        if (fixedRows) painter.drawLine(QLineF(area.left(), 0, area.right(), 0).translated(0.5, 0.5));
        if (fixedCols) painter.drawLine(QLineF(0, area.top(), 0, area.bottom()).translated(0.5, 0.5));
    }
    painter.restore();
}

QRect FlexGrid::CellRect(int r, int c) const {
    const QRect vr = visualRect(model_->index(r, c));
    return vr.translated(viewport()->pos());
}

void FlexGrid::PlaceOnCell(QWidget* control, int r, int c, Over how) {
    if (!control || r < 0 || r >= Rows() || c < 0 || c >= Cols()) return;
    scrollTo(model_->index(r, c));
    const QRect cell = CellRect(r, c);
    QWidget* parent = control->parentWidget();
    const QPoint at = parent ? parent->mapFromGlobal(mapToGlobal(cell.topLeft())) : cell.topLeft();
    if (how == Over::WholeCell) control->setGeometry(QRect(at, cell.size()));
    else control->move(at.x() + cell.width() - control->width(), at.y());
    // The control belongs to this cell from now on (scrolling first may have hidden it
    // from the cell it had).
    auto it = std::find_if(placed_.begin(), placed_.end(), [control](const Placed& p) { return p.control == control; });
    if (it == placed_.end()) {
        placed_.append({control, QPersistentModelIndex(model_->index(r, c))});
        control->installEventFilter(this);
    } else {
        it->cell = QPersistentModelIndex(model_->index(r, c));
    }
    control->setVisible(true);
    control->raise();
}

FlexGrid::Cell FlexGrid::PlacedCell(const QWidget* control) const {
    for (const Placed& p : placed_)
        if (p.control == control && p.cell.isValid() && !p.control->isHidden())
            return {p.cell.row(), p.cell.column()};
    return {};
}

bool FlexGrid::HidePlacedControls(int r, int c) {
    bool hidden = false;
    for (Placed& p : placed_) {
        if (!p.control || p.control->isHidden()) continue;
        if (r >= 0 && p.cell.isValid() && p.cell.row() == r && p.cell.column() == c) continue;
        // It edits no cell from now on, so that nothing it still reports on its way out
        // reaches a row.
        p.cell = QPersistentModelIndex();
        p.control->hide();
        hidden = true;
    }
    return hidden;
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide) {
        // A control that goes away with the keyboard focus hands it to the grid before
        // the focus would pass on to the next control of the screen.
        auto* control = qobject_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        if (control && focus && (focus == control || control->isAncestorOf(focus)) && isVisible() && isEnabled()) {
            for (Placed& p : placed_)
                if (p.control == control) p.cell = QPersistentModelIndex();
            setFocus(Qt::OtherFocusReason);
        }
    }
    // A control hidden itself (by the screen or by the grid, not with its window) no
    // longer edits its cell.
    if (event->type() == QEvent::HideToParent) {
        for (Placed& p : placed_)
            if (p.control == watched) p.cell = QPersistentModelIndex();
    }
    return QTableView::eventFilter(watched, event);
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // The user moved the current cell (a key, a search for typed text, a click), or it was
    // put back meanwhile on the row whose record is shown: Row and Col follow, and a
    // control laid over the cell left behind goes.
    if (!userMoving_ || !current.isValid() || current.model() != model_ || current.row() < FixedRows() || current.column() < FixedCols()) return;
    if (current.row() == row_ && current.column() == col_) return;
    if (HidePlacedControls(current.row(), current.column())) emit PlacedControlsHidden();
    SetCurrent(current.row(), current.column(), true);
}

void FlexGrid::KeepHighlight() {
    if (row_ < FixedRows() || col_ < FixedCols() || row_ >= Rows() || col_ >= Cols()) return;
    const QModelIndex want = model_->index(row_, col_);
    if (currentIndex() != want || !selectionModel()->isSelected(want))
        selectionModel()->setCurrentIndex(want, QItemSelectionModel::ClearAndSelect);
}

void FlexGrid::FitNumber(int r, int c, const QString& text) {
    Q_UNUSED(r);
    if (text.isEmpty() || text.size() > 18) return;
    bool digit = false;
    for (QChar ch : text) {
        if (ch.isDigit()) digit = true;
        else if (ch != QLatin1Char(' ') && ch != QLatin1Char('-')) return;
    }
    if (!digit) return;
    // Only a number longer than any before it in the column is measured.
    NumberFit& fit = numberFit_[c];
    if (int(text.size()) <= fit.length) return;
    fit.length = int(text.size());
    const QFontMetrics fm(font());
    fit.px = fm.horizontalAdvance(text) + 8;  // the cell's margins on both sides
    if (!isColumnHidden(c) && columnWidth(c) < fit.px) setColumnWidth(c, fit.px);
}

void FlexGrid::mousePressEvent(QMouseEvent* e) {
    const QModelIndex idx = indexAt(e->position().toPoint());
    mouseRow_ = idx.isValid() ? idx.row() : -1;
    mouseCol_ = idx.isValid() ? idx.column() : -1;
    if (e->button() != Qt::LeftButton) {
        // Only the left button chooses a cell; another one leaves the current cell and
        // its highlight where they are.
        setFocus(Qt::MouseFocusReason);
        e->accept();
        return;
    }
    const int fromRow = row_;
    const UserMoving moving(userMoving_);
    QTableView::mousePressEvent(e);
    const bool fixedCell = idx.isValid() && (idx.row() < FixedRows() || idx.column() < FixedCols());
    if (fixedCell && row_ < Rows() && col_ < Cols()) {
        // A click on a fixed cell leaves the current cell where it was, and the view
        // where it is.
        const bool autoScrolling = hasAutoScroll();
        setAutoScroll(false);
        if (row_ >= FixedRows() && col_ >= FixedCols())
            selectionModel()->setCurrentIndex(model_->index(row_, col_), QItemSelectionModel::ClearAndSelect);
        else
            selectionModel()->clearCurrentIndex();
        setAutoScroll(autoScrolling);
    }
    if (idx.isValid() && !fixedCell) {
        // A control laid over another cell is left behind by the click.
        if (HidePlacedControls(idx.row(), idx.column())) emit PlacedControlsHidden();
        SetCurrent(idx.row(), idx.column(), true);
    }
    emit Click();
    if (row_ != fromRow || !fixedCell) KeepHighlight();
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e) {
    // Dragging with a button held chooses nothing: the cell pressed stays the current
    // cell and keeps the highlight.
    if (e->buttons() != Qt::NoButton) {
        e->accept();
        return;
    }
    QTableView::mouseMoveEvent(e);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e) {
    const UserMoving moving(userMoving_);
    QTableView::mouseReleaseEvent(e);
    KeepHighlight();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        e->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(e);
    KeepHighlight();
    emit DblClick();
}

void FlexGrid::keyPressEvent(QKeyEvent* e) {
    if (!e->text().isEmpty()) {
        int key = e->text().at(0).unicode();
        emit KeyPress(key);
        if (key == 0) return;
    }
    // Moving is not clicking: the current cell follows the key (see currentChanged). The
    // record shown from the grid watches its keys itself (EditedRecord).
    const UserMoving moving(userMoving_);
    QTableView::keyPressEvent(e);
    KeepHighlight();
}

void FlexGrid::keyboardSearch(const QString& search) {
    // Typed text (keys or an input method's commit) finds the next row whose cell in the
    // current column begins with it.
    const UserMoving moving(userMoving_);
    QTableView::keyboardSearch(search);
    KeepHighlight();
}

QModelIndex FlexGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    if ((action == MovePageDown || action == MovePageUp) && current.isValid()) {
        // A page is the rows that show below the fixed rows.
        const Axis rows = RowsOf(this);
        const int room = qMax(1, Room().height() - rows.Band());
        int r = current.row();
        if (action == MovePageDown) {
            r = rows.At(rows.Pos(r) + room);
            if (r < 0) r = rows.ShownBefore(rows.Count());
        } else {
            r = rows.At(rows.End(r) - 1 - room);
            if (r < rows.Fixed()) r = rows.ShownFrom(rows.Fixed());
        }
        if (r < rows.Fixed() || r >= rows.Count()) return current;
        return model_->index(r, qMax(current.column(), FixedCols()));
    }
    const QModelIndex idx = QTableView::moveCursor(action, modifiers);
    if (!idx.isValid()) return idx;
    const int r = qMax(idx.row(), FixedRows()), c = qMax(idx.column(), FixedCols());
    if (r >= Rows() || c >= Cols()) return currentIndex();
    return model_->index(r, c);
}

void FlexGrid::SetHeaders(const QStringList& texts, const QList<int>& widthsTwips, int headerRow) {
    setCols(int(texts.size()));
    if (Rows() <= headerRow) setRows(headerRow + 1);
    for (int c = 0; c < texts.size(); ++c) setTextMatrix(headerRow, c, texts[c]);
    for (int c = 0; c < widthsTwips.size() && c < texts.size(); ++c)
        if (widthsTwips[c] >= 0) setColWidth(c, widthsTwips[c]);
}

void FlexGrid::SetHeadersWithBlanks(const QList<std::pair<const char*, int>>& captionsAndBlanks, int headerRow) {
    QStringList texts;
    QList<int> widths;
    const QFontMetrics fm(font());
    for (const auto& [text, blanks] : captionsAndBlanks) {
        const QString caption = QString::fromUtf8(text);
        texts << caption;
        widths << PxToTwips(fm.horizontalAdvance(caption + QString(blanks, QLatin1Char(' ')))) + 120;
    }
    SetHeaders(texts, widths, headerRow);
}
