#pragma once
// The rows of a sheet edited in its cells (an editor laid over the clicked cell, a
// "保存" cell per row, a blank last row for a new record) that hold what the user typed
// or picked and has not saved yet. A row is typed while the cells the user types or
// picks into differ from what the row showed before the user first changed it: what it
// held when it was read (or last saved), or the blank row as the sheet made it. Typing
// back what a cell showed, turning a yes/no cell twice or picking what a row holds is no
// typing. The grid's record is typed while any row is (so the sheet's question before
// dropping it, and the question on closing, ask only then).
//
// When the sheet reads its rows again without being asked to drop anything (the window
// activated again, a dialog of the sheet closed, a filter ticked) the typed rows are put
// back: a stored row by its ID (compared from then on with what was just read), the
// blank last row into the new blank last row, other rows not stored yet just above it.
//
//     typed_ = new TypedRows(grid_, kId, {kName, kNote});
//     typed_->Watch(text1_);                   // the editor over the cells
//     typed_->UserChanges(r, [&] { … });       // a key that turns a cell, a pick
//     const auto rows = typed_->Take();         // just before the rows are read again
//     … fill the grid …
//     typed_->PutBack(rows);
#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QStringList>
#include <functional>

class FlexGrid;
class QLineEdit;

class TypedRows : public QObject {
public:
    // The sheet's grid, its hidden column holding a stored row's ID (empty on a row not
    // stored yet), and the columns the user types or picks into.
    TypedRows(FlexGrid* grid, int idCol, QList<int> cols);

    // The editor laid over the cells: what the user types or pastes into it changes the
    // row of the cell it lies over (nothing once the grid has put it away).
    void Watch(QLineEdit* editor);
    // The sheet changes cells of row r for the user (a key that turns a cell, a pick).
    void UserChanges(int r, const std::function<void()>& change);
    // Row r was saved: what it shows is stored.
    void Saved(int r);
    // What row r showed before the user first changed it, kept when the rows are read
    // again (what a save of the row writes over); its cells as they are when untyped.
    QStringList ReadOf(int r) const;
    // Whether a typed stored row meets test (given its grid row): e.g. a row that a
    // re-read about to leave out (an ended one) would drop.
    bool AnyStored(const std::function<bool(int row)>& test) const;

    struct Row {
        qint64 id = 0;      // 0: not stored yet
        bool last = false;  // the blank last row of a new record
        QStringList cells;  // the typed columns, in the order given
        QStringList shown;  // what a row not stored yet showed before it was typed
        QStringList read = {};  // what the row showed before the user first changed it
    };
    // The typed rows, in grid order, taken just before the sheet is read again.
    QList<Row> Take() const;
    // Puts them back into the rows just read: a stored row that is no longer listed is
    // left out. Rows not stored yet other than the last go into rows that newRow makes
    // (a blank row for a new record just above the last one, returning its index); none
    // are put back without it.
    void PutBack(const QList<Row>& rows, const std::function<int()>& newRow = {});

private:
    struct Edited {
        QPersistentModelIndex at;  // the row
        QStringList shown;         // what it showed before the user changed it (or as read again)
        QStringList read;          // what it showed before the user first changed it
    };
    qint64 Id(int r) const;
    QStringList Cells(int r) const;
    int Find(int r) const;
    void Track(int r);
    QVariant Differences() const;

    FlexGrid* grid_;
    int idCol_;
    QList<int> cols_;
    QList<Edited> edited_;  // rows the user changed, with what they showed before
    int value_ = -1;        // the rows' differences, watched by the grid's record
};
