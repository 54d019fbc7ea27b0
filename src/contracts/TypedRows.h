#pragma once
// The rows of a sheet edited in its cells (an editor laid over the clicked cell, a
// "保存" cell per row, a blank last row for a new record) that hold what the user typed
// or picked and has not saved yet. When the sheet reads its rows again without being
// asked to drop anything (the window activated again, a dialog of the sheet closed, a
// filter ticked) the typed rows are put back: a stored row by its ID, the blank last
// row into the new blank last row, other rows not stored yet just above it. The grid's
// record is typed while any typed row is left; saving a row takes it off.
//
//     typed_ = new TypedRows(grid_, kId, {kName, kNote});
//     typed_->Watch(text1_);                   // the editor over the cells
//     const auto rows = typed_->Take();         // just before the rows are read again
//     … fill the grid …
//     typed_->PutBack(rows);
#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QSet>
#include <QStringList>
#include <functional>

class FlexGrid;
class QLineEdit;

class TypedRows : public QObject {
public:
    // The sheet's grid, its hidden column holding a stored row's ID (empty on a row not
    // stored yet), and the columns the user types or picks into.
    TypedRows(FlexGrid* grid, int idCol, QList<int> cols);

    // The editor laid over the cells: what the user types or pastes into it marks the
    // row of the cell it lies over (nothing once the grid has put it away).
    void Watch(QLineEdit* editor);
    // The user changed a cell of row r otherwise (a key that turns a cell, a pick).
    void Mark(int r);
    // Row r was saved: what it shows is stored.
    void Saved(int r);
    bool Any() const;
    // Whether a stored row that holds typing meets test (given its grid row): e.g. a row
    // that a re-read about to leave out (an ended one) would drop.
    bool AnyStored(const std::function<bool(int row)>& test) const;

    struct Row {
        qint64 id = 0;      // 0: not stored yet
        bool last = false;  // the blank last row of a new record
        QStringList cells;  // the typed columns, in the order given
    };
    // The typed rows, in grid order, taken just before the sheet is read again.
    QList<Row> Take() const;
    // Puts them back into the rows just read: a stored row that is no longer listed is
    // left out. Rows not stored yet other than the last go into rows that newRow makes
    // (a blank row for a new record just above the last one, returning its index); none
    // are put back without it.
    void PutBack(const QList<Row>& rows, const std::function<int()>& newRow = {});

private:
    qint64 Id(int r) const;
    bool IsUnsavedTyped(int r) const;
    void UpdateMark();

    FlexGrid* grid_;
    int idCol_;
    QList<int> cols_;
    QSet<qint64> stored_;                    // stored rows typed, by ID
    QList<QPersistentModelIndex> unsaved_;   // rows not stored yet that were typed
};
