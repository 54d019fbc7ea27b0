#pragma once
// The record a screen's boxes show from one of its lists (a grid, a list box or a tree):
// a stored record, held by one row or node of the list; a new record being typed, in a
// row of its own or in the boxes alone; or none. Each list has one such owner, which the
// list, the screen's add mode and the screen's save, delete and end all consult.
//
// The owner learns from the boxes themselves whether the record is typed: the screen
// names once the boxes, in-grid editors and pickers that show the record (Watch), and
// any edit or pick the user makes in them marks it typed. Showing a record by code
// (Show), entering or leaving add mode, and a save that shows what was stored clear the
// mark; 新增 with nothing typed is not typing.
// - A key that moves the list's current row or node shows the reached record (the
//   follower), as a click on it would, without the action of any cell.
// - While the record is typed (a new one, or edits to a stored one) no key moves the
//   list off it, nor any other list or combo box whose keys would replace the boxes
//   (Hold): what was typed stays in its boxes. With nothing typed no list is held, even
//   in add mode.
// - Otherwise, when the reached record is not shown, the current row goes back to the
//   record shown: the list never marks one row while the boxes show another.
// - An action of the screen that must replace a typed record asks first (MayDrop);
//   取消 leaves everything as it was.
// - What a follower would say in a message box is said in the status bar of its window
//   (or not at all): a key never raises a box per row or node. Database errors are
//   still shown in their box.
// A click keeps what the screen's click handler does.
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>
#include <QStringList>
#include <functional>

class QAbstractItemView;
class QKeyEvent;
class QWidget;

class EditedRecord : public QObject {
    Q_OBJECT
public:
    // The owner of a list's record, made on first use. A grid and a tree hand their key
    // moves to it themselves; any other list (a list box) gets an owner that holds its
    // row-moving keys while the record is typed.
    static EditedRecord* Of(QAbstractItemView* list);
    // For the grid and the tree, which make their own owner and report their key moves.
    explicit EditedRecord(QAbstractItemView* list, bool listReportsKeys);

    // The row (column 0) or node of the stored record shown; invalid when none is shown.
    QModelIndex Shown() const { return shown_; }
    // A stored record is shown by code: a new record being typed is over and nothing
    // shown is typed.
    void Show(const QModelIndex& index);
    // No stored record is shown (a new record being typed stays a new record).
    void ClearShown() { shown_ = QPersistentModelIndex(); }

    // A new record, in the given row of the list (its own new row) or in the boxes alone
    // (no row). Starting one keeps the typed mark as it is (the screen's add mode clears
    // it when it goes on); ending one clears it.
    bool IsNew() const { return new_; }
    QModelIndex NewRow() const { return newRow_; }
    void StartNew(const QModelIndex& row = QModelIndex());
    void EndNew();

    // ---- What the user typed ----
    // The boxes that show the record: text boxes and editable combo boxes (text typed or
    // pasted), combo boxes (an entry chosen), check and option boxes (clicked), multi-line
    // text and date boxes (changed while they have the keyboard), list boxes and trees
    // used as pickers (an item clicked, activated or ticked). Changes made by code never
    // mark the record.
    void Watch(const QList<QWidget*>& boxes);
    void Watch(const QWidget* form, const QStringList& names);
    // A pick made through a dialog or a handler of the screen wrote into the boxes.
    void MarkTyped();
    // The boxes show what is stored (or nothing typed) again.
    void ClearTyped() { typed_ = false; }
    bool IsTyped() const { return typed_; }

    // ---- What is held while the record is typed ----
    // Another list whose keys would replace the boxes (a parent list, on this tab or
    // another), or a combo box whose choice re-reads the list: its row-moving keys (and a
    // closed combo box's wheel) are held while the record is typed. Clicks and choices
    // from an open drop-down reach the screen, which asks first (MayDrop).
    void Hold(QWidget* other);
    void Hold(const QWidget* form, const QStringList& names);
    // True while the keys of the record's own list are held: the record is typed and a
    // key there would replace it (the list's follower fills the boxes, the record has a
    // new row of its own, or the list is a list box). A sheet edited in its cells, with
    // no follower, keeps its keys. The lists it holds are held whenever it is typed.
    bool HoldsKeys() const { return typed_ && (follower_ || newRow_.isValid() || listFiltered_); }

    // Before an action of the screen replaces the boxes of a typed record: asks whether
    // to drop what was typed. True when nothing is typed or the user answers 确定 (the
    // mark is then cleared); false for 取消, after which the screen leaves everything as
    // it was.
    bool MayDrop();
    // The same for an action that replaces the boxes of several records at once: asks
    // once when any of them is typed; 确定 clears every mark.
    static bool MayDropAll(std::initializer_list<EditedRecord*> records);
    // The question MayDrop asks.
    static QString DropQuestion();

    // What the screen does when a key moves the list to another row or node: show its
    // record as a click would.
    void SetFollower(std::function<void(const QModelIndex&)> follow) { follower_ = std::move(follow); }
    bool HasFollower() const { return bool(follower_); }
    // True while a follower runs for a key (of any list): a message box it raises is said
    // in the status bar instead.
    static bool FollowingKey();

    // The user moved the list's current row or node from `from` to `to` with a key. Shows
    // the reached record through the follower unless the record is typed, and returns
    // where the current row must stand now: `to`, the typed record's row (its new row,
    // the stored record shown, or `from` when it has none), or the stored record shown.
    QModelIndex AfterKey(const QModelIndex& from, const QModelIndex& to);
    // Where the current row must stand after a click that the screen has handled:
    // `current`, or the stored record that the boxes still show.
    QModelIndex AfterClick(const QModelIndex& current) const;

    // True for a key that moves a list's current row or node (arrows, pages, Home, End,
    // and a typed letter, which searches); Tab, Enter and Space are not among them.
    static bool MovesRow(const QKeyEvent* e);

signals:
    // The user typed or picked in one of the watched boxes.
    void Typed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool HeldKey(QObject* watched, QEvent* event) const;

    QAbstractItemView* list_;
    QPersistentModelIndex shown_;
    QPersistentModelIndex newRow_;
    bool new_ = false;
    bool typed_ = false;
    bool following_ = false;
    bool listFiltered_ = false;
    QList<QObject*> held_;
    std::function<void(const QModelIndex&)> follower_;
};

// What is typed for a record whose parts are saved by different buttons (a budget
// system's fields by "修改" and its end date by "终止体系"; a subject's boxes and its
// category panel; a permission group's fields and its bound positions). The parts
// typed are kept in step with the record's typed mark: a save of one part leaves the
// mark (and the keys held) while another part is still typed.
class TypedParts {
public:
    // The boxes the record watches itself belong to boxesPart; Mark names the others.
    void Bind(EditedRecord* record, int boxesPart);
    // A box of `part` that the record does not watch was typed into.
    void Mark(int part);
    // The part was stored: the mark is cleared unless another part is typed.
    void Saved(int part);
    // Nothing is typed any more (the record shown, emptied or saved).
    void Clear();
    // The parts typed (none while the record is not typed).
    int Parts() const;
    bool Has(int part) const { return (Parts() & part) != 0; }
    // Marks the parts again after the record was shown by code over the typed boxes.
    void Restore(int parts);

private:
    EditedRecord* record_ = nullptr;
    int boxesPart_ = 0;
    int parts_ = 0;
    bool marking_ = false;
};
