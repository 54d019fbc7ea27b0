#pragma once
// The record a screen's boxes show from one of its lists (a grid, a list box or a tree):
// a stored record, held by one row or node of the list; a new record being typed, in a
// row of its own or in the boxes alone; or none. Each list has one such owner, which the
// list, the screen's add mode and the screen's save, delete and end all consult:
// - a key that moves the list's current row or node shows the reached record (the
//   follower), as a click on it would, without the action of any cell;
// - while a new record is typed no key moves the list off it, so the typed record and
//   the add mode stay and no stored record is shown under them;
// - otherwise, when the reached record is not shown, the current row goes back to the
//   record shown: the list never marks one row while the boxes show another.
// A click keeps what the screen's click handler does.
#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>
#include <functional>

class QAbstractItemView;

class EditedRecord : public QObject {
    Q_OBJECT
public:
    // The owner of a list's record, made on first use. A grid and a tree hand their key
    // moves to it themselves; any other list (a list box) gets an owner that holds its
    // row-moving keys while a new record is typed.
    static EditedRecord* Of(QAbstractItemView* list);
    // For the grid and the tree, which make their own owner and report their key moves.
    explicit EditedRecord(QAbstractItemView* list, bool listReportsKeys);

    // The row (column 0) or node of the stored record shown; invalid when none is shown.
    QModelIndex Shown() const { return shown_; }
    // A stored record is shown: a new record being typed is over.
    void Show(const QModelIndex& index);
    // No stored record is shown (a new record being typed stays a new record).
    void ClearShown() { shown_ = QPersistentModelIndex(); }

    // A new record is typed, in the given row of the list (its own new row) or in the
    // boxes alone (no row).
    bool IsNew() const { return new_; }
    QModelIndex NewRow() const { return newRow_; }
    void StartNew(const QModelIndex& row = QModelIndex());
    void EndNew();

    // What the screen does when a key moves the list to another row or node: show its
    // record as a click would.
    void SetFollower(std::function<void(const QModelIndex&)> follow) { follower_ = std::move(follow); }
    bool HasFollower() const { return bool(follower_); }

    // The user moved the list's current row or node from `from` to `to` with a key. Shows
    // the reached record through the follower unless a new record is typed, and returns
    // where the current row must stand now: `to`, the new record's row (or `from` when
    // it has none), or the stored record shown.
    QModelIndex AfterKey(const QModelIndex& from, const QModelIndex& to);
    // Where the current row must stand after a click that the screen has handled:
    // `current`, or the stored record that the boxes still show.
    QModelIndex AfterClick(const QModelIndex& current) const;

    // True for a key that moves a list's current row or node (arrows, pages, Home, End,
    // and a typed letter, which searches); Tab, Enter and Space are not among them.
    static bool MovesRow(const class QKeyEvent* e);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* list_;
    QPersistentModelIndex shown_;
    QPersistentModelIndex newRow_;
    bool new_ = false;
    bool following_ = false;
    std::function<void(const QModelIndex&)> follower_;
};
