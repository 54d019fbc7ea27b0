#include "contracts/TypedRows.h"

#include "common/EditedRecord.h"
#include "common/FlexGrid.h"

#include <QLineEdit>

TypedRows::TypedRows(FlexGrid* grid, int idCol, QList<int> cols)
    : QObject(grid), grid_(grid), idCol_(idCol), cols_(std::move(cols)) {}

void TypedRows::Watch(QLineEdit* editor) {
    connect(editor, &QLineEdit::textEdited, this, [this, editor] {
        const FlexGrid::Cell at = grid_->PlacedCell(editor);
        if (at.IsValid()) Mark(at.row);
    });
}

qint64 TypedRows::Id(int r) const { return grid_->TextMatrix(r, idCol_).toLongLong(); }

bool TypedRows::IsUnsavedTyped(int r) const {
    for (const QPersistentModelIndex& i : unsaved_)
        if (i.isValid() && i.row() == r) return true;
    return false;
}

void TypedRows::Mark(int r) {
    if (r < grid_->FixedRows() || r >= grid_->Rows()) return;
    if (const qint64 id = Id(r); id != 0) stored_.insert(id);
    else if (!IsUnsavedTyped(r)) unsaved_.append(QPersistentModelIndex(grid_->Model()->index(r, 0)));
    grid_->Record()->MarkTyped();
}

void TypedRows::Saved(int r) {
    stored_.remove(Id(r));
    unsaved_.removeIf([r](const QPersistentModelIndex& i) { return !i.isValid() || i.row() == r; });
    UpdateMark();
}

bool TypedRows::Any() const {
    if (!stored_.isEmpty()) return true;
    for (const QPersistentModelIndex& i : unsaved_)
        if (i.isValid()) return true;
    return false;
}

void TypedRows::UpdateMark() {
    if (Any()) grid_->Record()->MarkTyped();
    else grid_->Record()->ClearTyped();
}

bool TypedRows::AnyStored(const std::function<bool(int row)>& test) const {
    for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r)
        if (const qint64 id = Id(r); id != 0 && stored_.contains(id) && test(r)) return true;
    return false;
}

QList<TypedRows::Row> TypedRows::Take() const {
    QList<Row> rows;
    for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r) {
        const qint64 id = Id(r);
        if (id != 0 ? !stored_.contains(id) : !IsUnsavedTyped(r)) continue;
        Row row{id, id == 0 && r == grid_->Rows() - 1, {}};
        for (int c : cols_) row.cells << grid_->TextMatrix(r, c);
        rows << row;
    }
    return rows;
}

void TypedRows::PutBack(const QList<Row>& rows, const std::function<int()>& newRow) {
    stored_.clear();
    unsaved_.clear();
    const auto fill = [this](int r, const Row& row) {
        for (int i = 0; i < cols_.size(); ++i) grid_->setTextMatrix(r, cols_[i], row.cells.value(i));
        Mark(r);
    };
    // Stored rows by their ID, then rows not stored yet above the new last row, then
    // the last row itself.
    for (const Row& row : rows) {
        if (row.id == 0) continue;
        for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r)
            if (Id(r) == row.id) {
                fill(r, row);
                break;
            }
    }
    for (const Row& row : rows)
        if (row.id == 0 && !row.last && newRow) fill(newRow(), row);
    for (const Row& row : rows)
        if (row.id == 0 && row.last && grid_->Rows() > grid_->FixedRows() && Id(grid_->Rows() - 1) == 0) fill(grid_->Rows() - 1, row);
    UpdateMark();
}
