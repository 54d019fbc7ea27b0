#pragma once
// The record a screen's boxes show from one of its lists (a grid, a list box or a tree):
// a stored record, held by one row or node of the list; a new record being typed, in a
// row of its own or in the boxes alone; or none. Each list has one such owner, which the
// list, the screen's add mode and the screen's save, delete and end all consult. A window
// whose boxes show one record without a list (a settings window, a dialog) has an owner
// of its own (new EditedRecord(nullptr, true), parented to the window).
//
// The owner knows what the user typed by comparing: the screen names once the boxes,
// in-grid cells and pickers that show the record (Watch). When a record is shown (Show),
// a new one begun or one saved (ClearTyped), and at the end of every fill the screen's
// code makes (Filling: every handler, every window's opening and every event that is not
// the user's input runs inside one), the owner takes what each box holds: the record is
// typed while a box differs from that. So typing back the value shown, choosing the entry
// the combo box already showed, ticking a box twice or Enter over an unchanged cell is
// not typing, and what the screen's code writes into a box that was not typed is the
// record being shown. A value the code sets for the user (a pick made through a dialog,
// a line added by a button, a cell written by its editor) goes through UserChanges and
// stays typed after the fill. Boxes compare what the record means: a date box's blank
// and no date are one value; a box may be given its own meaning (Watch with a function).
// - The record shown changes, or is read again, by one path that the record owns: the
//   screen's show (SetFollower), which the record calls for whatever the user does to
//   choose a record in the list: a key that moves its current row or node (arrows, pages,
//   a typed letter that searches; one that reaches no line, such as a grid's heading row,
//   shows nothing and moves nothing), a press of any mouse button on a row or node (the
//   record shown included: it is read again), a Ctrl or Shift click, a press on a grid's
//   fixed row or below its last row (the record of the current row, as the grid's click
//   reads it). A drag with
//   the button held chooses nothing more. The record watches its list for that itself
//   (an event filter over the list and its viewport): the widget need not know it, and a
//   grid, a tree and a list box follow the same rule. The screen's own handlers of the
//   list (a grid's Click, a tree's NodeClick) do what a cell or a node does beyond showing
//   its record, never show it themselves.
// - While the record is typed (a new record, or edits to a stored one), or a record
//   that holds the list is (Hold), every such gesture asks first whether to drop what was
//   typed; 取消 and the gesture does nothing at all (its release, its drag and its double
//   click included), the list keeps marking the record shown. With nothing typed nothing
//   asks. A new record's own row is the record being typed: a press there asks nothing.
//   A list without a show (a sheet edited in its cells) changes no record by a click: its
//   typing stays typed, and closing the window asks.
// - While the record is typed no key moves the list off it, nor any other list or combo
//   box whose keys would replace the boxes (Hold), nor a wheel notch over such a combo
//   box: what was typed stays in its boxes, and the status bar of the window says why,
//   once. With nothing typed no list is held, even in add mode. In a tree ← and → still
//   open and close nodes.
// - Otherwise, when the reached record is not shown, the current row goes back to the
//   record shown: the list never marks one row while the boxes show another.
// - A tree's node the user closes over the current node becomes the current node (the keys
//   go on from it) and, with nothing typed, its record is shown as a press on it shows it;
//   with something typed all stays as it is.
// - An action of the screen that must replace a typed record asks first (MayDrop), and so
//   does closing its window; 取消 leaves everything as it was.
// - A key never raises a message box per row or node: a follower that has something to
//   say notes it in the status bar (NoteOrMsgBox). Database errors are still shown in
//   their box.
#include "common/Filling.h"

#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>

class QAbstractItemView;
class QKeyEvent;
class QMouseEvent;
class QWidget;

class EditedRecord : public QObject {
    Q_OBJECT
public:
    // Parts of a record saved by different buttons (a budget system's fields and its end
    // date; a subject's boxes and its category panel). A box belongs to one part; a
    // record of one part uses the first.
    static constexpr int kFirstPart = 1;
    static constexpr int kAllParts = ~0;

    // The owner of a list's record (a list box, a grid or a tree), made on first use. It
    // watches the list's keys and an input method's commits there: it holds those that
    // move the row while the record is typed, and shows the record of the row they reach
    // through the follower otherwise.
    static EditedRecord* Of(QAbstractItemView* list);
    // An owner of its own: of the boxes of a window without a list (list null), or of a
    // list whose own keys stay free (keysFree: only its clicks are watched).
    explicit EditedRecord(QAbstractItemView* list, bool keysFree);
    ~EditedRecord() override;

    // The row (column 0) or node of the stored record shown; invalid when none is shown.
    QModelIndex Shown() const { return shown_; }
    // A stored record is shown by code: a new record being typed is over and nothing
    // shown is typed.
    void Show(const QModelIndex& index);
    // The record shown now sits in another row or node (its list was read again, or its
    // rows were moved): what is typed for it stays typed.
    void Relocate(const QModelIndex& index);
    // No stored record is shown (a new record being typed stays a new record).
    void ClearShown() { shown_ = QPersistentModelIndex(); }
    // The boxes show no record at all and nothing they hold can be saved: nothing is typed
    // until a record is shown or a new one begun.
    void ShowNone();

    // The record of a line of the list (the one it marks) read again and shown through the
    // list's show, as one action and one fill (a new record dropped, the boxes showing the
    // record the list marks again). True when the show ran and marked that record shown,
    // without a failure.
    bool ShowAgain(const QModelIndex& line);
    // Empties the boxes of the parts as one fill: text boxes, combo boxes and date boxes
    // show nothing, check boxes are cleared (option buttons and pickers stay as they are).
    void EmptyBoxes(int parts = kAllParts);

    // A new record, in the given row of the list (its own new row) or in the boxes alone
    // (no row). Starting one keeps what is typed as it is (the screen's add mode starts
    // afresh when it goes on); ending one starts afresh.
    bool IsNew() const { return new_; }
    QModelIndex NewRow() const { return newRow_; }
    void StartNew(const QModelIndex& row = QModelIndex());
    // Ends it; the given parts start afresh (a part saved by another button, which the new
    // record left as it was, may stay typed).
    void EndNew(int parts = kAllParts);

    // ---- What the user typed ----
    // The boxes that show the record (of one part): text boxes and editable combo boxes,
    // combo boxes, check and option boxes, multi-line text, date and number boxes, list
    // boxes and trees used as pickers (the item chosen and the ticks).
    void Watch(const QList<QWidget*>& boxes, int part = kFirstPart);
    void Watch(const QWidget* form, const QStringList& names, int part = kFirstPart);
    // A box compared by what it means rather than by what it shows (a position picked
    // compared by its code, not by the list's text for it): `meaning` gives that.
    void Watch(QWidget* box, std::function<QVariant()> meaning, int part = kFirstPart);
    // The boxes watched (of every part), in the order they were named.
    QList<QWidget*> Boxes() const;
    // A value of the record that no box holds (cells of a sheet, the lines of a list that
    // buttons fill, a picture loaded): compared as a box is, once the user changed it
    // through UserChanges. Returns its handle.
    int WatchValue(std::function<QVariant()> value, int part = kFirstPart);
    // The screen's code changes a watched box or value for the user (a pick made through
    // a dialog, a line added by a button, a cell written by its editor): what it held
    // before is kept for the comparison, then `change` runs.
    void UserChanges(QWidget* box, const std::function<void()>& change);
    void UserChanges(int value, const std::function<void()>& change);

    // The screen's code fills boxes (see common/Filling.h): while one is alive, what it
    // writes into boxes that were not typed is what they show once it ends.
    using Filling = BoxesFilling;
    // Called at the end of every outermost fill (the choices put back on a failure take
    // what the screen shows then).
    static void AfterEveryFill(std::function<void()> call);

    // The user's input being delivered (a key, a click, an input method's commit, a paste,
    // a drop): what changes while it is alive is typed, also when it arrives within a fill
    // (an input method hands its text over from a queued call of its own). The console's
    // application marks every input event it delivers.
    class UserInput {
    public:
        UserInput();
        ~UserInput();
        UserInput(const UserInput&) = delete;
        UserInput& operator=(const UserInput&) = delete;
    };
    // True while the user's input is being delivered (at the current event-loop level).
    static bool InUserInput();

    // True while a box differs from what it showed.
    bool IsTyped() const { return TypedParts() != 0; }
    bool IsTyped(int parts) const { return (TypedParts() & parts) != 0; }
    // The parts that differ.
    int TypedParts() const;
    // The boxes of the parts show what is stored (or the new record as begun) again: the
    // comparison starts afresh for them (a save of those parts; a fill by code that
    // replaces what was typed).
    void ClearTyped(int parts = kAllParts);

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
    bool HoldsKeys() const { return (follower_ || newRow_.isValid() || listBox_) && IsTyped(); }
    // A key was held because the record is typed: the window's status bar says why
    // (once while it shows), or a tip at the list where the window has no status bar.
    static void NoteKeyHeld(QWidget* list);
    static QString KeyHeldNote();

    // Before an action of the screen replaces the boxes of a typed record: asks whether
    // to drop what was typed. True when nothing is typed or the user answers 确定 (the
    // comparison then starts afresh); false for 取消, after which the screen leaves
    // everything as it was. Given parts, it asks only about them (the action replaces
    // those boxes alone), and 确定 starts only them afresh. Within a show the user agreed
    // to already (the list's question answered 确定), true without asking again: what
    // was typed stays typed until the show marks the chosen record shown.
    bool MayDrop(int parts = kAllParts);
    // The same for an action that replaces the boxes of several records at once: asks
    // once when any of them is typed; 确定 starts every one afresh.
    static bool MayDropAll(const QList<EditedRecord*>& records);
    static bool MayDropAll(std::initializer_list<EditedRecord*> records) { return MayDropAll(QList<EditedRecord*>(records)); }
    // Every record of a screen (its lists' owners), for the question asked before the
    // screen closes.
    static bool MayDropAllOf(const QWidget* screen);
    // The question MayDrop asks, and its title.
    static QString DropQuestion();
    static QString DropTitle();

    // The screen's show: what it does to show the record of a row or node of the list
    // (read it, fill the boxes, and mark it shown with Show, SetEditedRow or
    // SetEditedNode). The one way the user's gestures change or read again the record
    // shown: the record calls it, after asking while anything is typed, for a key, a
    // press of any button, a fixed row of a grid, a Ctrl or Shift click (see above). A
    // show that does not mark the chosen record shown (its read failed, or the screen
    // refused it) leaves the list on the record shown, and the gesture does nothing more.
    void SetFollower(std::function<void(const QModelIndex&)> follow) { follower_ = std::move(follow); }
    bool HasFollower() const { return bool(follower_); }
    // While `picking` says so of the row or node chosen with the mouse, it is only picked:
    // the screen's show keeps what is typed (it marks the row for later, fills a part of
    // its own such as a new record's parent, or lists again what the typed record belongs
    // to), so nothing is asked and the list moves to it.
    void SetPicking(std::function<bool(const QModelIndex&)> picking) { picking_ = std::move(picking); }
    // What a press on the list that reaches no line does for the screen: a list with no
    // line (its header row included), or its empty part where no line is current. The
    // screen's own click for a list that has no record to show (a note that there is
    // nothing to edit, add mode ended), run for any button as one action and one fill; not
    // for a double click's second press. `dropsTyped`: it replaces what is typed, so while
    // anything is typed it asks first as a show does (取消 and the press does nothing);
    // otherwise it keeps the typing and asks nothing. Once the user agreed, what the boxes
    // hold after it is what they show: the press empties the boxes of what it drops (or
    // begins afresh a new record that stays), and nothing counts as typed.
    void SetPressOnNoLine(std::function<void()> press, bool dropsTyped) {
        noLine_ = std::move(press);
        noLineDrops_ = dropsTyped;
    }
    // True while a follower runs for a key (of any list).
    static bool FollowingKey();
    // The row (column 0) or node a press at `pos` of the list's viewport chooses: the one
    // under it; for a grid's fixed row (cells that cannot be chosen) and its empty part
    // below and beside the cells the current row, as the grid's click reads it, for its
    // fixed column the row beside it; invalid for the empty part of another list, a line's
    // tick box (a tick is typing) and the branch sign in front of a tree's node (it opens
    // or closes the node).
    QModelIndex ChosenAt(const QPoint& pos) const;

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
    // True for ← or → on a tree's node that they would only open or close.
    static bool OpensOrCloses(const QAbstractItemView* tree, const QKeyEvent* e);

signals:
    // The user changed one of the watched boxes or values (it may now show what it
    // showed before: IsTyped tells).
    void Typed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Watched {
        QPointer<QWidget> box;             // a box, or null for a value
        std::function<QVariant()> value;   // a value no box holds, or what a box means
        int part = kFirstPart;
        QVariant snapshot;                 // what it showed
        bool changed = false;              // it changed since (it may show that again)
        // Whether a box differs, as found since its latest change (a tree of thousands of
        // nodes is compared once per change, not once per question).
        mutable int differs = -1;
        // Whether it differed when last decided (a fill's code decides by it whether what it
        // writes there retakes the box), and whether a change since waits for the decision.
        bool typed = false;
        bool pending = false;
        int userChanging = 0;              // the code changes it for the user (UserChanges)
    };
    friend class BoxesFilling;
    struct FillFrame;
    static QList<FillFrame>& Fills();
    static FillFrame* CurrentFill();
    // The code is writing: the innermost of the fills and the user's inputs under way at
    // this event-loop level is a fill.
    static bool CodeWriting();
    // Decides, for every item changed since its last decision, whether it differs now:
    // once per change, before a fill's code may write over it.
    static void DecidePending();
    void MarkPending(int i);
    QVariant ValueOf(const Watched& w) const;
    bool Differs(const Watched& w) const;
    void Retake(int i);
    // What the fill under way knows of item i (none outside a fill).
    struct InFill;
    InFill* Tag(int i);
    void OnChange(int i);
    void Connect(int i, QWidget* b);
    // A key, a wheel notch or an input method's commit that would move a list or a combo
    // box's entry, held while the record is typed.
    bool HeldInput(QObject* watched, QEvent* event) const;
    // The text an input method commits into a list or a closed combo box, which searches
    // it for the text; empty for any other event.
    static QString SearchedFor(QObject* watched, QEvent* event);
    // The records whose boxes a show from this list replaces: this one and those that hold
    // the list (a parent list of theirs).
    QList<EditedRecord*> Replaced() const;
    // A press (or a double click's press) on the list's viewport: true when it is taken
    // (asked and refused, or its show failed) and must reach the list no more.
    bool Pressed(const QMouseEvent* mouse, bool doubleClick);
    // A press that reaches no line, for the screen's click there (SetPressOnNoLine): true
    // when it is taken (asked and refused, or the click failed).
    bool PressedOnNoLine();
    // Shows the record of `index` through the follower (for a key or a click), as one
    // action and one fill.
    void Follow(const QModelIndex& index, bool forKey);
    // The user's key moved the list's current row: the record follows or holds it.
    void ListKeyMoved(const QModelIndex& from, const QModelIndex& to);
    // The current row goes back to `anchor` (the record shown) when it is elsewhere.
    void MarkAgain(const QModelIndex& anchor);
    // After a click the screen handled: the current row goes back to the record shown.
    void BackToShown();
    // The user closed a tree's node. When it hides the current node, the closed node
    // becomes the current one, and with nothing typed its record is shown through the
    // follower, as a press on it shows it; with something typed all stays as it is.
    void Collapsed(const QModelIndex& node);
    // While a key (or an input method's commit) is delivered to the list and the record
    // it reaches is read, the list is not painted anew: a read that fails says so with the
    // list as it was on screen. Painting comes back once the key is done.
    void HoldPainting();
    void ResumePainting();

    QAbstractItemView* list_;
    QPersistentModelIndex shown_;
    QPersistentModelIndex newRow_;
    bool new_ = false;
    bool none_ = false;
    bool following_ = false;
    bool listFiltered_ = false;    // the list's keys are watched
    bool listBox_ = false;         // a list box: its keys are held while typed, shown or not
    std::function<bool(const QModelIndex&)> picking_;
    // The gesture of the mouse on the list under way: none, going on (its drag chooses
    // nothing more), or taken (asked and refused, or its show failed: the rest of it, up
    // to its last release and a double click's second press, reaches the list no more).
    enum class Gesture { None, Going, Taken };
    Gesture gesture_ = Gesture::None;
    bool lastTaken_ = false;       // the latest click was taken: its double click is too
    bool keyOnList_ = false;       // a key of the user is being delivered to the list
    bool paintingHeld_ = false;    // the list's viewport is not painted while a key is under way
    QPersistentModelIndex keyFrom_;
    QPersistentModelIndex keyAnchor_;  // the line a key's put-back or a release marks again once it is done
    QList<Watched> watched_;
    QList<QObject*> held_;
    std::function<void(const QModelIndex&)> follower_;
    std::function<void()> noLine_;
    bool noLineDrops_ = false;
};
