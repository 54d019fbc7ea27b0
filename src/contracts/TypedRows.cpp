#include "contracts/TypedRows.h"

#include "common/EditedRecord.h"
#include "common/FlexGrid.h"

#include <QLineEdit>

TypedRows::TypedRows(FlexGrid* grid, int idCol, QList<int> cols)
    : QObject(grid), grid_(grid), idCol_(idCol), cols_(std::move(cols)) {
    value_ = EditedRecord::Of(grid_)->WatchValue([this] { return Differences(); });
}

void TypedRows::Watch(QLineEdit* editor) {
    // The user's edit is told before the editor's text reaches its cell: what the row
    // held is kept first.
    connect(editor, &QLineEdit::textEdited, this, [this, editor] {
        const FlexGrid::Cell at = grid_->PlacedCell(editor);
        if (at.IsValid()) UserChanges(at.row, {});
    });
}

qint64 TypedRows::Id(int r) const { return grid_->TextMatrix(r, idCol_).toLongLong(); }

QStringList TypedRows::Cells(int r) const {
    QStringList cells;
    cells.reserve(cols_.size());
    for (int c : cols_) cells << grid_->TextMatrix(r, c);
    return cells;
}

int TypedRows::Find(int r) const {
    for (int i = 0; i < edited_.size(); ++i)
        if (edited_[i].at.isValid() && edited_[i].at.row() == r) return i;
    return -1;
}

// Row r is about to be changed by the user: what it shows is kept, unless kept already.
// With nothing typed, whatever the rows hold is what they show.
void TypedRows::Track(int r) {
    if (!EditedRecord::Of(grid_)->IsTyped()) edited_.clear();
    if (r < grid_->FixedRows() || r >= grid_->Rows() || Find(r) >= 0) return;
    edited_.append({QPersistentModelIndex(grid_->Model()->index(r, 0)), Cells(r), Cells(r)});
}

void TypedRows::UserChanges(int r, const std::function<void()>& change) {
    Track(r);
    EditedRecord::Of(grid_)->UserChanges(value_, [&] {
        if (change) change();
    });
}

void TypedRows::Saved(int r) {
    edited_.removeIf([r](const Edited& e) { return !e.at.isValid() || e.at.row() == r; });
}

QStringList TypedRows::ReadOf(int r) const {
    const int i = Find(r);
    return i >= 0 ? edited_[i].read : Cells(r);
}

// The rows that differ from what they showed, each as its ID or place and its cells.
QVariant TypedRows::Differences() const {
    QStringList out;
    for (const Edited& e : edited_) {
        if (!e.at.isValid()) continue;
        const QStringList cells = Cells(e.at.row());
        if (cells == e.shown) continue;
        const qint64 id = Id(e.at.row());
        out << (id != 0 ? QString::number(id) : QStringLiteral("new %1").arg(e.at.row())) + QLatin1Char('\x1f') +
                   cells.join(QLatin1Char('\x1f'));
    }
    return out;
}

bool TypedRows::AnyStored(const std::function<bool(int row)>& test) const {
    for (const Edited& e : edited_)
        if (e.at.isValid() && Id(e.at.row()) != 0 && Cells(e.at.row()) != e.shown && test(e.at.row())) return true;
    return false;
}

QList<TypedRows::Row> TypedRows::Take() const {
    QList<Row> rows;
    for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r) {
        const int i = Find(r);
        if (i < 0) continue;
        const QStringList cells = Cells(r);
        if (cells == edited_[i].shown) continue;
        const qint64 id = Id(r);
        rows << Row{id, id == 0 && r == grid_->Rows() - 1, cells, edited_[i].shown, edited_[i].read};
    }
    return rows;
}

void TypedRows::PutBack(const QList<Row>& rows, const std::function<int()>& newRow) {
    // The rows just read show what is stored: only what is put back differs.
    edited_.clear();
    if (rows.isEmpty()) return;
    const auto fill = [this](int r, const Row& row, const QStringList& shown) {
        edited_.append({QPersistentModelIndex(grid_->Model()->index(r, 0)), shown, row.read.isEmpty() ? shown : row.read});
        for (int i = 0; i < cols_.size(); ++i) grid_->setTextMatrix(r, cols_[i], row.cells.value(i));
    };
    EditedRecord::Of(grid_)->UserChanges(value_, [&] {
        // Stored rows by their ID, then rows not stored yet above the new last row, then
        // the last row itself.
        for (const Row& row : rows) {
            if (row.id == 0) continue;
            for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r)
                if (Id(r) == row.id) {
                    fill(r, row, Cells(r));
                    break;
                }
        }
        for (const Row& row : rows)
            if (row.id == 0 && !row.last && newRow) fill(newRow(), row, row.shown);
        for (const Row& row : rows)
            if (row.id == 0 && row.last && grid_->Rows() > grid_->FixedRows() && Id(grid_->Rows() - 1) == 0)
                fill(grid_->Rows() - 1, row, row.shown);
    });
}
