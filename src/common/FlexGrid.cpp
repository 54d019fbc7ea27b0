#include "common/FlexGrid.h"

#include "common/Twips.h"

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace {
const QColor kFixedBack(0xE0, 0xE0, 0xE0);
bool LooksNumeric(const QString& t) {
    bool ok = false;
    t.trimmed().toDouble(&ok);
    return ok;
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
        auto it = back_.constFind(Key(r, c));
        if (it != back_.constEnd()) return *it;
        return fixed ? QVariant(kFixedBack) : QVariant();
    }
    case Qt::ForegroundRole: {
        auto it = fore_.constFind(Key(r, c));
        return it != fore_.constEnd() ? QVariant(*it) : QVariant();
    }
    case Qt::DecorationRole: {
        auto it = pic_.constFind(Key(r, c));
        return it != pic_.constEnd() ? QVariant(*it) : QVariant();
    }
    case Qt::FontRole:
        if (bold_.value(Key(r, c), false)) {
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

void FlexGridModel::SetSize(int rows, int cols) {
    rows = qMax(0, rows);
    cols = qMax(0, cols);
    if (rows == rows_ && cols == cols_) return;
    beginResetModel();
    if (cols != cols_) {
        for (auto& row : cells_) row.resize(cols);
        colAlign_.resize(cols);
        fixedAlign_.resize(cols);
        for (int c = cols_; c < cols; ++c) { colAlign_[c] = flexAlignGeneral; fixedAlign_[c] = flexAlignGeneral; }
    }
    if (rows < rows_) {
        for (auto it = back_.begin(); it != back_.end();) it = int(it.key() >> 32) >= rows ? back_.erase(it) : ++it;
        for (auto it = fore_.begin(); it != fore_.end();) it = int(it.key() >> 32) >= rows ? fore_.erase(it) : ++it;
        for (auto it = bold_.begin(); it != bold_.end();) it = int(it.key() >> 32) >= rows ? bold_.erase(it) : ++it;
        for (auto it = pic_.begin(); it != pic_.end();) it = int(it.key() >> 32) >= rows ? pic_.erase(it) : ++it;
    }
    cells_.resize(rows);
    for (int r = rows_; r < rows; ++r) cells_[r] = QVector<QString>(cols);
    rowData_.resize(rows);
    for (int r = rows_; r < rows; ++r) rowData_[r] = 0;
    rows_ = rows;
    cols_ = cols;
    endResetModel();
}

void FlexGridModel::ShiftCellMaps(int fromRow, int delta) {
    auto shift = [&](auto& map) {
        std::remove_reference_t<decltype(map)> out;
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            const int r = int(it.key() >> 32);
            const int c = int(quint32(it.key()));
            out.insert(Key(r >= fromRow ? r + delta : r, c), it.value());
        }
        map = out;
    };
    shift(back_);
    shift(fore_);
    shift(bold_);
    shift(pic_);
}

void FlexGridModel::InsertRow(int at) {
    at = qBound(0, at, rows_);
    beginInsertRows(QModelIndex(), at, at);
    cells_.insert(at, QVector<QString>(cols_));
    rowData_.insert(at, 0);
    // Only rows below the new one move; a row added at the end moves none, so that
    // filling a coloured grid row by row stays linear.
    if (at < rows_) ShiftCellMaps(at, 1);
    ++rows_;
    endInsertRows();
}

void FlexGridModel::RemoveRow(int at) {
    if (at < 0 || at >= rows_) return;
    beginRemoveRows(QModelIndex(), at, at);
    for (int c = 0; c < cols_; ++c) { back_.remove(Key(at, c)); fore_.remove(Key(at, c)); bold_.remove(Key(at, c)); pic_.remove(Key(at, c)); }
    cells_.remove(at);
    rowData_.remove(at);
    --rows_;
    if (at < rows_) ShiftCellMaps(at + 1, -1);  // the last row has none below it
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
    auto it = back_.constFind(Key(r, c));
    if (it != back_.constEnd()) return *it;
    return (r < fixedRows || c < fixedCols) ? kFixedBack : QColor(Qt::white);
}
void FlexGridModel::SetBackColor(int r, int c, const QColor& color) {
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return;
    back_.insert(Key(r, c), color);
    if (notify) emit dataChanged(index(r, c), index(r, c), {Qt::BackgroundRole});
}
QColor FlexGridModel::ForeColor(int r, int c) const { return fore_.value(Key(r, c), QColor(Qt::black)); }
void FlexGridModel::SetForeColor(int r, int c, const QColor& color) {
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return;
    fore_.insert(Key(r, c), color);
    if (notify) emit dataChanged(index(r, c), index(r, c), {Qt::ForegroundRole});
}
bool FlexGridModel::CellBold(int r, int c) const { return bold_.value(Key(r, c), false); }
void FlexGridModel::SetCellBold(int r, int c, bool b) {
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return;
    bold_.insert(Key(r, c), b);
    if (notify) emit dataChanged(index(r, c), index(r, c), {Qt::FontRole});
}
void FlexGridModel::SetPicture(int r, int c, const QPixmap& picture) {
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return;
    if (picture.isNull()) pic_.remove(Key(r, c));
    else pic_.insert(Key(r, c), picture);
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
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);  // a narrow column clips its text, as the flex grid does
    model_->SetSize(2, 2);
}

void FlexGrid::setRows(int n) {
    model_->SetSize(n, Cols());
    if (row_ >= n) row_ = qMax(FixedRows(), n - 1);
    RefreshMerges();
}
void FlexGrid::setCols(int n) {
    model_->SetSize(Rows(), n);
    if (col_ >= n) col_ = qMax(FixedCols(), n - 1);
    RefreshMerges();
}
void FlexGrid::setFixedRows(int n) { model_->fixedRows = qMax(0, n); viewport()->update(); }
void FlexGrid::setFixedCols(int n) { model_->fixedCols = qMax(0, n); viewport()->update(); }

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
    setColumnWidth(c, qMax(1, TwipsToPx(twips)));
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
    const QStringList parts = tabText.split('\t');
    for (int c = 0; c < parts.size() && c < Cols(); ++c) model_->SetText(at, c, parts[c]);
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

int FlexGrid::TopRow() const { return qMax(FixedRows(), rowAt(0)); }
void FlexGrid::setTopRow(int r) {
    if (r >= 0 && r < Rows()) scrollTo(model_->index(r, 0), QAbstractItemView::PositionAtTop);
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
    control->setVisible(true);
    control->raise();
}

void FlexGrid::mousePressEvent(QMouseEvent* e) {
    const QModelIndex idx = indexAt(e->position().toPoint());
    mouseRow_ = idx.isValid() ? idx.row() : -1;
    mouseCol_ = idx.isValid() ? idx.column() : -1;
    QTableView::mousePressEvent(e);
    const bool fixedCell = idx.isValid() && (idx.row() < FixedRows() || idx.column() < FixedCols());
    if (fixedCell && row_ < Rows() && col_ < Cols()) {
        // A click on a fixed cell leaves the current cell where it was.
        if (row_ >= FixedRows() && col_ >= FixedCols())
            selectionModel()->setCurrentIndex(model_->index(row_, col_), QItemSelectionModel::ClearAndSelect);
        else
            selectionModel()->clearCurrentIndex();
    }
    if (e->button() != Qt::LeftButton) return;
    if (idx.isValid() && !fixedCell) SetCurrent(idx.row(), idx.column(), true);
    emit Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    QTableView::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) emit DblClick();
}

void FlexGrid::keyPressEvent(QKeyEvent* e) {
    if (!e->text().isEmpty()) {
        int key = e->text().at(0).unicode();
        emit KeyPress(key);
        if (key == 0) return;
    }
    const int before = row_ * 100000 + col_;
    QTableView::keyPressEvent(e);
    const QModelIndex cur = currentIndex();
    if (cur.isValid() && cur.row() >= FixedRows() && cur.column() >= FixedCols() && cur.row() * 100000 + cur.column() != before)
        SetCurrent(cur.row(), cur.column(), true);
}

QModelIndex FlexGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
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
