// Every screen the console registers, opened on the demo database, the dialogs its
// buttons open, and every list they show (grids, list boxes, trees). Each input that
// could move a list is sent to it: a press of each mouse button, plain and with Ctrl or
// Shift, on another line; a click and a Ctrl+click on the line shown; a drag from it; a
// double click; a grid's fixed row and fixed column; the arrows, the pages, Home and End
// (also with Ctrl); a letter that a line begins with; a letter that no line begins with
// (a grid's heading first: a search must not reach it); and, in rows of their own, those
// letters committed by an input method. Each input is sent in three states: nothing
// typed, a record typed, a new record typed (the screen's add mode). After each the list
// must mark the record its boxes show (the record's owner says which: its row or node
// shown, or its new row), what was typed must still be there, and:
// - with nothing typed nothing asks, and a press on a line shows that line's record as a
//   plain click on it does; a letter that reaches no line shows nothing and moves nothing
//   (the record shown, the boxes and the line marked stay as they were);
// - with something typed, an input either asks (answered 取消: nothing changed) or is
//   held.
// Every line of a list of up to kEveryLine lines is reached (each clicked with nothing
// typed, and each a target of the inputs); of a longer list the first two, the middle
// and the last two lines, and the two deepest nodes of a tree (its nodes opened down to
// kNodesOpened of them). Where the page has one save button, a record typed, moved
// around (each move answered 取消 or held) and saved is then found, read again, with
// what was typed.
// The boxes show the stored record the list marks, a new record being typed, or nothing:
// after 新增 then 取消, a save of a new record (or its refusal), a delete, and a show
// agreed to over typing, every box of the record is compared with the marked record as
// its line's click reads it again (or, with none marked, must hold nothing of the record
// dropped or deleted); a box that differs fails, typed or not.
#include "Driver.h"
#include "rowcases/RowCase.h"

#include "common/EditedRecord.h"
#include "common/FlexGrid.h"
#include "common/MsgBox.h"
#include "common/Screens.h"
#include "common/TreeView.h"
#include "documents/AttachmentViewer.h"
#include "shell/frmToExcel.h"

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QStyleHints>
#include <QThread>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

namespace {
// Windows that are no screen of their own data: the sign-in, and the export of a grid,
// which another screen opens with its grid.
const QStringList kNotSwept = {"frmLogin", "frmToExcel"};
// A list of up to this many lines is reached line by line.
constexpr int kEveryLine = 12;
// A tree's nodes opened, at most, to find its deepest ones.
constexpr int kNodesOpened = 400;
// Faults said per row, at most (the count of the rest follows).
constexpr int kFaultsSaid = 25;

// ctest runs the screens in groups (EVERYLIST=1..kGroups): screen i of the sorted
// registry is in group i % kGroups + 1. Unset, every screen runs.
constexpr int kGroups = 4;

void DropTyping(const QWidget* w) {
    for (EditedRecord* r : w->findChildren<EditedRecord*>()) r->ClearTyped();
}

EditedRecord* RecordOf(const QAbstractItemView* list) {
    return list ? list->findChild<EditedRecord*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool SameLine(const QModelIndex& a, const QModelIndex& b) {
    return a.isValid() && b.isValid() && a.row() == b.row() && a.parent() == b.parent();
}

// The lists of a window the user can click: shown, usable (a combo box's drop-down is
// the combo box's own).
QList<QPointer<QAbstractItemView>> Lists(const QWidget* w) {
    QList<QPointer<QAbstractItemView>> out;
    for (QAbstractItemView* l : w->findChildren<QAbstractItemView*>()) {
        if (!l->isVisible() || !l->isEnabled() || l->window() != w->window()) continue;
        bool inCombo = false;
        for (QWidget* p = l->parentWidget(); p && !inCombo; p = p->parentWidget()) inCombo = qobject_cast<QComboBox*>(p);
        if (inCombo) continue;
        out << l;
    }
    return out;
}

int Depth(const QModelIndex& i) {
    int d = 0;
    for (QModelIndex p = i.parent(); p.isValid(); p = p.parent()) ++d;
    return d;
}

// Every data line of a list: a grid's shown rows below its fixed ones (in its first
// shown column of data), a list box's lines, a tree's nodes, each opened on the way (a
// node's children are made when it is first opened) up to kNodesOpened.
QList<QModelIndex> Lines(QAbstractItemView* list) {
    QList<QModelIndex> out;
    QAbstractItemModel* m = list->model();
    if (auto* g = qobject_cast<FlexGrid*>(list)) {
        int col = -1;
        for (int c = g->FixedCols(); c < g->Cols() && col < 0; ++c)
            if (!g->isColumnHidden(c) && g->columnWidth(c) > 0) col = c;
        if (col < 0) return out;
        for (int r = g->FixedRows(); r < g->Rows(); ++r)
            if (!g->isRowHidden(r) && g->rowHeight(r) > 0) out << m->index(r, col);
        return out;
    }
    auto* tree = qobject_cast<QTreeView*>(list);
    int opened = 0;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int r = 0; r < m->rowCount(parent); ++r) {
            const QModelIndex i = m->index(r, 0, parent);
            if (tree && tree->isRowHidden(r, parent)) continue;
            if (auto* view = qobject_cast<QListView*>(list); view && view->isRowHidden(r)) continue;
            out << i;
            if (tree && m->hasChildren(i) && opened < kNodesOpened) {
                ++opened;
                tree->expand(i);
                walk(i);
            }
        }
    };
    walk(QModelIndex());
    return out;
}

// A line by its place: the rows from the top down to it, and its column (a list read
// again after a show keeps its places).
struct Place {
    QList<int> rows;
    int column = 0;
    bool operator==(const Place&) const = default;
};
Place PlaceOf(const QModelIndex& i) {
    Place p;
    p.column = i.column();
    for (QModelIndex at = i; at.isValid(); at = at.parent()) p.rows.prepend(at.row());
    return p;
}
// The line at that place now (its parents opened), or none.
QModelIndex At(QAbstractItemView* list, const Place& p) {
    if (!list || p.rows.isEmpty()) return {};
    QAbstractItemModel* m = list->model();
    auto* tree = qobject_cast<QTreeView*>(list);
    QModelIndex at;
    for (int i = 0; i < p.rows.size(); ++i) {
        if (at.isValid() && tree) tree->expand(at);
        const int column = i == p.rows.size() - 1 ? p.column : 0;
        if (p.rows[i] >= m->rowCount(at) || column >= m->columnCount(at)) return {};
        at = m->index(p.rows[i], column, at);
    }
    return at;
}

// The lines the inputs are sent to: every line of a short list; of a longer one the
// first two, the middle and the last two, and a tree's two deepest nodes.
QList<Place> Picks(QAbstractItemView* list) {
    const QList<QModelIndex> lines = Lines(list);
    QList<Place> out;
    if (lines.size() <= kEveryLine) {
        for (const QModelIndex& l : lines) out << PlaceOf(l);
        return out;
    }
    const auto add = [&](const QModelIndex& i) {
        if (!out.contains(PlaceOf(i))) out << PlaceOf(i);
    };
    const int n = int(lines.size());
    for (int i : {0, 1, n / 2, n - 2, n - 1}) add(lines[i]);
    QList<QModelIndex> deepest = lines;
    std::stable_sort(deepest.begin(), deepest.end(), [](const QModelIndex& a, const QModelIndex& b) { return Depth(a) > Depth(b); });
    for (int i = 0; i < 2 && i < deepest.size(); ++i)
        if (Depth(deepest[i]) > 0) add(deepest[i]);
    return out;
}

// Fills the lists that a choice fills, as a user looking around does with nothing typed:
// each combo box shown without an entry gets its first entry, each list its first line
// clicked (a parent list fills the list of its children).
void LookAround(QWidget* w) {
    for (int round = 0; round < 2; ++round) {
        for (QComboBox* c : w->findChildren<QComboBox*>()) {
            if (!c->isVisible() || !c->isEnabled() || c->isEditable() || c->currentIndex() >= 0 || c->count() == 0) continue;
            c->setFocus();
            c->showPopup();
            QAbstractItemView* view = c->view();
            const QModelIndex first = c->model()->index(0, c->modelColumn());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
            if (view->isVisible()) c->hidePopup();
            Drive::Settle();
            DropTyping(w);
        }
        for (const QPointer<QAbstractItemView>& list : Lists(w)) {
            if (!list) continue;
            const QList<QModelIndex> lines = Lines(list);
            if (!lines.isEmpty()) Drive::ClickAt(list, lines.first());
            Drive::Settle();
            DropTyping(w);
        }
    }
}

// A box of a record the user can type into: shown, usable, not read-only.
QWidget* TypableBox(const EditedRecord* r) {
    for (QWidget* b : r->Boxes()) {
        if (!b->isVisible() || !b->isEnabled()) continue;
        if (auto* e = qobject_cast<QLineEdit*>(b); e && !e->isReadOnly()) return e;
        if (auto* c = qobject_cast<QComboBox*>(b); c && c->isEditable() && c->lineEdit() && !c->lineEdit()->isReadOnly()) return c->lineEdit();
        if (auto* p = qobject_cast<QPlainTextEdit*>(b); p && !p->isReadOnly()) return p;
    }
    return nullptr;
}
QString TextOf(const QWidget* box) {
    if (auto* e = qobject_cast<const QLineEdit*>(box)) return e->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(box)) return p->toPlainText();
    return {};
}

using Typing = QList<std::pair<QPointer<QWidget>, QString>>;
// Types into one box of each record of the window, as the user does (a digit, else a
// letter, at the end of what the box shows): the boxes typed and what they hold.
Typing TypeIntoRecords(QWidget* w) {
    Typing typed;
    for (EditedRecord* r : w->findChildren<EditedRecord*>()) {
        QWidget* box = TypableBox(r);
        if (!box) continue;
        for (const char* key : {"1", "x"}) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_End);
            QTest::keyClicks(box, QString::fromLatin1(key));
            if (r->IsTyped()) break;
        }
        if (r->IsTyped()) typed << std::pair{QPointer<QWidget>(box), TextOf(box)};
    }
    return typed;
}

// ---- The inputs ----

enum class Kind { Gesture, Press, Key, Letter, InputMethod, NoLineLetter, NoLineCommit };
struct Input {
    Kind kind;
    Drive::Gesture gesture = Drive::Gesture::OtherLine;
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    Qt::Key key = Qt::Key_unknown;
};

QString NameOf(const Input& in) {
    const auto modsName = [](Qt::KeyboardModifiers m) {
        return m & Qt::ControlModifier ? QStringLiteral("Ctrl+") : m & Qt::ShiftModifier ? QStringLiteral("Shift+") : QString();
    };
    switch (in.kind) {
    case Kind::Gesture: return QString::fromUtf8(Drive::GestureName(in.gesture));
    case Kind::Press: {
        const QString button = in.button == Qt::LeftButton ? QStringLiteral("left") : in.button == Qt::RightButton ? QStringLiteral("right") : QStringLiteral("middle");
        return QStringLiteral("%1%2 press on another line").arg(modsName(in.mods), button);
    }
    case Kind::Key: return QStringLiteral("the key %1%2").arg(modsName(in.mods), QKeySequence(in.key).toString());
    case Kind::Letter: return QStringLiteral("a letter another line begins with");
    case Kind::InputMethod: return QStringLiteral("an input method's commit of a letter another line begins with");
    case Kind::NoLineLetter: return QStringLiteral("a letter no line begins with");
    case Kind::NoLineCommit: return QStringLiteral("an input method's commit of a letter no line begins with");
    }
    return {};
}

QList<Input> MouseAndKeys() {
    QList<Input> out;
    using G = Drive::Gesture;
    for (G g : {G::ShownLine, G::CtrlShown, G::DragFromShown, G::DoubleOther, G::FixedRow, G::FixedColumn})
        out << Input{Kind::Gesture, g};
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
                                        Qt::KeyboardModifiers(Qt::ShiftModifier)})
            out << Input{Kind::Press, G::OtherLine, b, m};
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End})
        out << Input{Kind::Key, G::OtherLine, Qt::LeftButton, Qt::NoModifier, k};
    for (Qt::Key k : {Qt::Key_Home, Qt::Key_End}) out << Input{Kind::Key, G::OtherLine, Qt::LeftButton, Qt::ControlModifier, k};
    out << Input{Kind::Letter} << Input{Kind::NoLineLetter};
    return out;
}

// What a search for another line would type: the first letter of its text in the
// column the list searches (the current one).
QString LetterOf(QAbstractItemView* list, const QModelIndex& other) {
    const QModelIndex current = list->currentIndex();
    const QModelIndex at = current.isValid() ? other.siblingAtColumn(current.column()) : other;
    const QString text = at.data(Qt::DisplayRole).toString().trimmed();
    return text.isEmpty() ? QString() : text.left(1);
}

// A letter that no line of the list begins with, in the column the list searches (the
// current one): the first letter of a grid's heading there when no line begins with it
// (a search that wraps round reaches the heading row), else one of a few rare letters.
QString NoLineLetter(QAbstractItemView* list) {
    const QModelIndex current = list->currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    QStringList texts;
    if (auto* g = qobject_cast<FlexGrid*>(list)) {
        for (int r = g->FixedRows(); r < g->Rows(); ++r) texts << g->TextMatrix(r, column);
    } else {
        for (const QModelIndex& line : Lines(list)) texts << line.siblingAtColumn(column).data(Qt::DisplayRole).toString();
    }
    QStringList candidates;
    if (auto* g = qobject_cast<FlexGrid*>(list); g && g->FixedRows() > 0) {
        const QString heading = g->TextMatrix(0, column).trimmed();
        if (!heading.isEmpty()) candidates << heading.left(1);
    }
    candidates << QStringLiteral("收") << QStringLiteral("Ж") << QStringLiteral("ゑ") << QStringLiteral("ℵ");
    for (const QString& c : candidates) {
        const bool begins = std::any_of(texts.cbegin(), texts.cend(), [&](const QString& t) {
            return t.startsWith(c, Qt::CaseInsensitive) || t.trimmed().startsWith(c, Qt::CaseInsensitive);
        });
        if (!begins) return c;
    }
    return {};
}

// The list searches afresh for the letter sent next, not for it after the letters sent
// before (a search goes on while letters come within the keyboard's input interval).
struct FreshSearch {
    FreshSearch() : interval(QGuiApplication::styleHints()->keyboardInputInterval()) {
        QGuiApplication::styleHints()->setKeyboardInputInterval(0);
        QThread::msleep(2);
    }
    ~FreshSearch() { QGuiApplication::styleHints()->setKeyboardInputInterval(interval); }
    int interval;
};

// What every box of the window's records shows, box by box ("name=value").
QStringList BoxesShown(const QWidget* w) {
    QStringList out;
    for (const EditedRecord* r : w->findChildren<EditedRecord*>()) {
        for (const QWidget* b : r->Boxes()) {
            QString value;
            if (auto* e = qobject_cast<const QLineEdit*>(b)) value = e->text();
            else if (auto* p = qobject_cast<const QPlainTextEdit*>(b)) value = p->toPlainText();
            else if (auto* c = qobject_cast<const QComboBox*>(b)) value = c->currentText();
            else if (auto* a = qobject_cast<const QAbstractButton*>(b)) value = a->isChecked() ? QStringLiteral("ticked") : QStringLiteral("unticked");
            else if (auto* d = qobject_cast<const QDateTimeEdit*>(b)) value = d->text();
            else if (auto* v = qobject_cast<const QAbstractItemView*>(b)) value = v->currentIndex().data().toString();
            out << b->objectName() + QLatin1Char('=') + value;
        }
    }
    return out;
}
// The boxes that show something else now: "name: before → now".
QString Difference(const QStringList& before, const QStringList& now) {
    QStringList changed;
    for (int i = 0; i < before.size() && i < now.size(); ++i)
        if (before[i] != now[i]) changed << before[i] + QStringLiteral(" → ") + now[i].section(QLatin1Char('='), 1);
    return changed.join(QStringLiteral(", "));
}

// What each box of one record shows ("name=value"), and the texts among them.
QStringList BoxesOf(const EditedRecord* r) {
    QStringList out;
    for (const QWidget* b : r->Boxes()) {
        QString value;
        if (auto* e = qobject_cast<const QLineEdit*>(b)) value = e->text();
        else if (auto* p = qobject_cast<const QPlainTextEdit*>(b)) value = p->toPlainText();
        else if (auto* c = qobject_cast<const QComboBox*>(b)) value = c->currentText();
        else if (auto* a = qobject_cast<const QAbstractButton*>(b)) value = a->isChecked() ? QStringLiteral("ticked") : QStringLiteral("unticked");
        else if (auto* d = qobject_cast<const QDateTimeEdit*>(b)) value = d->text();
        else if (auto* v = qobject_cast<const QAbstractItemView*>(b)) value = v->currentIndex().data().toString();
        out << b->objectName() + QLatin1Char('=') + value;
    }
    return out;
}
QStringList TextsIn(const EditedRecord* r) {
    QStringList out;
    for (const QWidget* b : r->Boxes()) {
        QString value;
        if (auto* e = qobject_cast<const QLineEdit*>(b)) value = e->text();
        else if (auto* p = qobject_cast<const QPlainTextEdit*>(b)) value = p->toPlainText();
        else if (auto* c = qobject_cast<const QComboBox*>(b); c && c->isEditable()) value = c->currentText();
        if (!value.trimmed().isEmpty()) out << b->objectName() + QLatin1Char('=') + value;
    }
    return out;
}

// Sends the input to the list between the line shown and another line. Not made (false)
// where the list has no such thing (a fixed column); `chosen` is the line a press
// chooses (invalid for a key).
bool Make(const Input& in, QAbstractItemView* list, const QModelIndex& shown, const QModelIndex& other, QModelIndex* chosen) {
    *chosen = QModelIndex();
    auto* grid = qobject_cast<FlexGrid*>(list);
    switch (in.kind) {
    case Kind::Gesture:
        if (in.gesture == Drive::Gesture::FixedRow && (!grid || grid->FixedRows() == 0)) return false;
        if (in.gesture == Drive::Gesture::FixedColumn && (!grid || grid->FixedCols() == 0)) return false;
        *chosen = Drive::MakeGesture(in.gesture, list, shown, other);
        if (in.gesture == Drive::Gesture::FixedRow || in.gesture == Drive::Gesture::DragFromShown) *chosen = QModelIndex();
        break;
    case Kind::Press:
        Drive::ClickAt(list, other, in.button, in.mods);
        *chosen = other;
        break;
    case Kind::Key:
        list->setFocus();
        QTest::keyClick(list, in.key, in.mods);
        break;
    case Kind::Letter: {
        const QString letter = LetterOf(list, other);
        if (letter.isEmpty()) return false;
        list->setFocus();
        const QChar c = letter.at(0);
        const Qt::Key key = c.unicode() < 128 && c.isLetterOrNumber() ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, list, key, letter, Qt::NoModifier);
        break;
    }
    case Kind::InputMethod: {
        const QString letter = LetterOf(list, other);
        if (letter.isEmpty()) return false;
        CommitThroughInputMethod(list, letter);
        break;
    }
    case Kind::NoLineLetter: {
        const QString letter = NoLineLetter(list);
        if (letter.isEmpty()) return false;
        list->setFocus();
        const FreshSearch fresh;
        QTest::sendKeyEvent(QTest::Click, list, Qt::Key_unknown, letter, Qt::NoModifier);
        break;
    }
    case Kind::NoLineCommit: {
        const QString letter = NoLineLetter(list);
        if (letter.isEmpty()) return false;
        const FreshSearch fresh;
        CommitThroughInputMethod(list, letter);
        break;
    }
    }
    Drive::Settle();
    return true;
}

// ---- The sweep of a window ----

enum class State { Nothing, Typed, New };
const char* StateName(State s) {
    switch (s) {
    case State::Nothing: return "nothing typed";
    case State::Typed: return "a record typed";
    case State::New: return "a new record typed";
    }
    return "";
}

QString LineName(const QModelIndex& i) {
    if (!i.isValid()) return QStringLiteral("none");
    QString text = i.siblingAtColumn(0).data(Qt::DisplayRole).toString();
    if (text.isEmpty()) text = i.data(Qt::DisplayRole).toString();
    return QStringLiteral("%1%2 \"%3\"").arg(i.parent().isValid() ? QStringLiteral("node ") : QStringLiteral("line ")).arg(i.row()).arg(text.left(20));
}

// The button that puts the window in add mode, and the record it begins.
struct AddButton {
    QPointer<QAbstractButton> button;
    QPointer<EditedRecord> record;
};

class Sweep {
public:
    Sweep(QWidget* w, QString where, bool inputMethod) : w_(w), where_(std::move(where)), inputMethod_(inputMethod) {}

    // Every page of the window's tabs, every list on it.
    void Run() {
        QList<std::pair<QPointer<QTabWidget>, int>> pages{{nullptr, -1}};
        for (QTabWidget* tabs : w_->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i) pages << std::pair{QPointer<QTabWidget>(tabs), i};
        for (const auto& [tabs, page] : pages) {
            if (!w_) return;
            if (tabs) {
                if (!tabs->isVisible() || !tabs->isTabEnabled(page)) continue;
                LeaveAddMode();
                DropTyping(w_);
                tabs->setCurrentIndex(page);
                Drive::Settle();
                if (!w_ || tabs->currentIndex() != page) continue;
                page_ = QStringLiteral(" (page %1)").arg(tabs->tabText(page));
            }
            LookAround(w_);
            if (!w_) return;
            FindAddButtons();
            for (const QPointer<QAbstractItemView>& list : Lists(w_)) {
                if (!w_ || !list || !list->isVisible()) continue;
                SweepList(list);
            }
            LeaveAddMode();
            // What the boxes show after the buttons and a show agreed to (the mouse and keys
            // row alone: an input method's commit plays no part in them). The delete goes
            // last: it changes what the page lists.
            if (!inputMethod_) {
                for (const QPointer<QAbstractItemView>& list : Lists(w_)) {
                    if (!w_ || !list || !list->isVisible()) continue;
                    BoxesAfterActions(list);
                }
                for (const QPointer<QAbstractItemView>& list : Lists(w_)) {
                    if (!w_ || !list || !list->isVisible()) continue;
                    BoxesAfterDelete(list);
                }
                LeaveAddMode();
            }
        }
        if (w_) {
            LeaveAddMode();
            DropTyping(w_);
        }
    }
    QStringList faults;
    QStringList saved;  // the lists whose save was checked

private:
    void Fault(const QString& what) { faults << where_ + page_ + QStringLiteral(", ") + what; }

    // The buttons whose click begins a new record: each tried once with nothing typed,
    // then its click again ends the new record.
    void FindAddButtons() {
        adds_.clear();
        QList<QPointer<QAbstractButton>> buttons;
        for (QAbstractButton* b : w_->findChildren<QAbstractButton*>()) buttons << b;
        for (const QPointer<QAbstractButton>& b : buttons) {
            if (!w_) return;
            if (!b || !b->isVisible() || !b->isEnabled() || b->isCheckable() || b->window() != w_->window()) continue;
            const QString text = b->text();
            if (!text.contains(QStringLiteral("新增")) && !text.contains(QStringLiteral("添加")) && !text.contains(QStringLiteral("插入"))) continue;
            DropTyping(w_);
            QList<EditedRecord*> before;
            for (EditedRecord* r : w_->findChildren<EditedRecord*>())
                if (r->IsNew()) before << r;
            Drive::ClearMessages();
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
            Drive::Settle();
            if (!w_) return;
            for (EditedRecord* r : w_->findChildren<EditedRecord*>())
                if (r->IsNew() && !before.contains(r)) adds_ << AddButton{b, r};
            if (!adds_.isEmpty() && adds_.last().button == b) {
                adding_ = adds_.last();
                LeaveAddMode();
            }
            DropTyping(w_);
        }
    }

    void LeaveAddMode() {
        if (!w_ || !adding_.record || !adding_.record->IsNew()) {
            adding_ = {};
            return;
        }
        DropTyping(w_);
        if (adding_.button && adding_.button->isVisible() && adding_.button->isEnabled()) {
            Drive::Answer(vbOK);
            QTest::mouseClick(adding_.button, Qt::LeftButton, {}, adding_.button->rect().center());
            Drive::Settle();
            DialogHooks::Clear();
        }
        // A list without lines stays in add mode: its first record is to be entered.
        const auto* list = adding_.record ? qobject_cast<QAbstractItemView*>(adding_.record->parent()) : nullptr;
        if (adding_.record && adding_.record->IsNew() && w_ && list && !Lines(const_cast<QAbstractItemView*>(list)).isEmpty())
            Fault(QStringLiteral("its add mode could not be left"));
        adding_ = {};
        if (w_) DropTyping(w_);
    }

    // The list on `base` with nothing typed, then typed or a new record typed. False when
    // the state cannot be had here.
    bool Prepare(State s, QAbstractItemView* list, const Place& basePlace, const AddButton* add) {
        LeaveAddMode();
        if (!w_ || !list) return false;
        DropTyping(w_);
        const QModelIndex base = At(list, basePlace);
        if (!base.isValid()) return false;
        Drive::ClickAt(list, base);
        Drive::Settle();
        if (!w_ || !list) return false;
        DropTyping(w_);
        if (s == State::New) {
            if (!add || !add->button || !add->button->isVisible() || !add->button->isEnabled()) return false;
            QTest::mouseClick(add->button, Qt::LeftButton, {}, add->button->rect().center());
            Drive::Settle();
            if (!w_ || !list || !add->record || !add->record->IsNew()) return false;
            adding_ = *add;
        }
        Drive::ClearMessages();
        typed_ = s == State::Nothing ? Typing{} : TypeIntoRecords(w_);
        return s == State::Nothing || !typed_.isEmpty();
    }

    void SweepList(QAbstractItemView* list) {
        const QList<Place> picks = Picks(list);
        if (picks.size() < 2) return;
        EditedRecord* record = RecordOf(list);
        const bool follows = record && record->HasFollower();
        listName_ = list->objectName().isEmpty() ? QString::fromUtf8(list->metaObject()->className()) : list->objectName();

        // Each line reached with nothing typed: a click shows its record (or its show keeps
        // the record shown, and the list stays on it).
        QList<Place> clickShows;
        if (!inputMethod_) {
            for (const Place& place : picks) {
                LeaveAddMode();
                if (!w_ || !list) return;
                const QModelIndex line = At(list, place);
                if (!line.isValid()) continue;
                const QString name = LineName(line);
                DropTyping(w_);
                Drive::ClearMessages();
                Drive::ClickAt(list, line);
                Drive::Settle();
                if (!w_ || !list) return;
                if (Drive::Messages().contains(EditedRecord::DropQuestion())) Fault(QStringLiteral("%1: a click on %2 with nothing typed asked").arg(listName_, name));
                CheckAfter(State::Nothing, list, QStringLiteral("a click on ") + name, {});
                if (record && SameLine(record->Shown(), At(list, place))) clickShows << place;
            }
            // A list whose record is shown (or has a show) shows a record for some line.
            if (record && (follows || record->Shown().isValid()) && clickShows.isEmpty())
                Fault(QStringLiteral("%1: no click on a line showed its record").arg(listName_));
        }

        const QList<Input> inputs = inputMethod_ ? QList<Input>{Input{Kind::InputMethod}, Input{Kind::NoLineCommit}} : MouseAndKeys();
        const Place base = picks[picks.size() / 2];
        QList<Place> others = picks;
        others.removeAll(base);
        for (State s : {State::Nothing, State::Typed, State::New}) {
            QList<const AddButton*> adds{nullptr};
            if (s == State::New) {
                adds.clear();
                for (const AddButton& a : adds_) adds << &a;
            }
            for (const AddButton* add : adds) {
                for (int i = 0; i < inputs.size(); ++i) {
                    // An input method's commit goes to every line; the other inputs each to
                    // one of them in turn.
                    QList<Place> targets = others;
                    if (!inputMethod_ || inputs[i].kind == Kind::NoLineCommit) targets = {others[(i + int(s)) % others.size()]};
                    for (const Place& other : targets) {
                        if (!w_ || !list || !list->isVisible()) return;
                        if (!Prepare(s, list, base, add)) break;
                        SendAndCheck(s, list, inputs[i], base, other, clickShows);
                    }
                }
            }
            LeaveAddMode();
        }
        if (!inputMethod_ && record && record->Shown().isValid() && w_ && list) CheckSave(list, base, others.last());
        if (w_) {
            LeaveAddMode();
            DropTyping(w_);
        }
    }

    void SendAndCheck(State s, QAbstractItemView* list, const Input& in, const Place& basePlace, const Place& otherPlace,
                      const QList<Place>& clickShows) {
        const QModelIndex base = At(list, basePlace), other = At(list, otherPlace);
        if (!base.isValid() || !other.isValid()) return;
        EditedRecord* record = RecordOf(list);
        const QPersistentModelIndex shownBefore = record ? QPersistentModelIndex(record->Shown()) : QPersistentModelIndex();
        const QPersistentModelIndex markedBefore(list->currentIndex());
        QList<QPointer<EditedRecord>> newBefore;
        // A new record with something typed in it stays; one with nothing typed (while
        // another record of the window is typed) ends as a click on a line ends it.
        for (EditedRecord* r : w_->findChildren<EditedRecord*>())
            if (r->IsNew() && r->IsTyped()) newBefore << r;
        const QString what = QStringLiteral("%1 (%2, from %3 towards %4)").arg(NameOf(in), QString::fromUtf8(StateName(s)), LineName(base), LineName(other));
        const bool noLine = in.kind == Kind::NoLineLetter || in.kind == Kind::NoLineCommit;
        const QStringList boxesBefore = BoxesShown(w_);
        Drive::ClearMessages();
        if (s != State::Nothing) Drive::Answer(vbCancel);
        QModelIndex chosen;
        if (!Make(in, list, base, other, &chosen)) return;
        const std::optional<Place> chosenPlace = chosen.isValid() ? std::optional<Place>(PlaceOf(chosen)) : std::nullopt;
        if (!w_ || !list) return;
        const bool asked = Drive::Messages().contains(EditedRecord::DropQuestion());
        DialogHooks::Clear();
        if (noLine) {
            // Nothing is reached: no record is shown, none read again, the list stays; with
            // nothing typed the boxes show what they showed (a letter typed into a new
            // record's cell is typing).
            if (record && (record->Shown().isValid() != shownBefore.isValid() ||
                           (shownBefore.isValid() && !SameLine(record->Shown(), shownBefore))))
                Fault(QStringLiteral("%1: %2 changed the record shown from %3 to %4")
                          .arg(listName_, what, LineName(shownBefore), LineName(record->Shown())));
            if (const QStringList now = BoxesShown(w_); s == State::Nothing && now != boxesBefore)
                Fault(QStringLiteral("%1: %2 changed what the boxes show (%3)").arg(listName_, what, Difference(boxesBefore, now)));
            if (markedBefore.isValid() && !SameLine(list->currentIndex(), markedBefore))
                Fault(QStringLiteral("%1: %2 moved the list from %3 to %4").arg(listName_, what, LineName(markedBefore), LineName(list->currentIndex())));
        }
        if (s == State::Nothing) {
            if (asked) Fault(QStringLiteral("%1: %2 asked").arg(listName_, what));
            // A press on a line shows it as a plain click on it does.
            if (record && chosenPlace && clickShows.contains(*chosenPlace) && !SameLine(record->Shown(), At(list, *chosenPlace)))
                Fault(QStringLiteral("%1: %2 did not show the record of the line it chose, which a click shows; the boxes show %3")
                          .arg(listName_, what, LineName(record->Shown())));
        } else {
            for (const auto& [box, text] : typed_)
                if (box && TextOf(box) != text)
                    Fault(QStringLiteral("%1: %2%3 replaced what was typed in %4").arg(listName_, what, asked ? QStringLiteral(", answered 取消,") : QString(), box->objectName()));
            if (!Drive::Typed(w_)) Fault(QStringLiteral("%1: %2 dropped the typing").arg(listName_, what));
            for (const QPointer<EditedRecord>& r : newBefore)
                if (r && !r->IsNew()) Fault(QStringLiteral("%1: %2 ended the new record").arg(listName_, what));
            if (asked && record && shownBefore.isValid() && !SameLine(record->Shown(), shownBefore))
                Fault(QStringLiteral("%1: %2, answered 取消, changed the record shown to %3").arg(listName_, what, LineName(record->Shown())));
        }
        CheckAfter(s, list, what, markedBefore, !asked && chosenPlace.has_value());
    }

    // The list marks the record its boxes show: the new record's row, else the stored
    // record shown; with no record shown while something is typed, the line it marked.
    // A press that picks a line while a new record is typed (SetPicking) may move the list;
    // a key, or a press answered 取消, may not.
    void CheckAfter(State s, QAbstractItemView* list, const QString& what, const QPersistentModelIndex& markedBefore, bool mayPick = false) {
        EditedRecord* record = RecordOf(list);
        if (!record) return;
        const QModelIndex marked = list->currentIndex();
        // A new record typed in the boxes alone: the list stays where it was.
        const bool newInBoxes = record->IsNew() && !record->NewRow().isValid();
        const QModelIndex expected = newInBoxes ? QModelIndex() : record->IsNew() ? record->NewRow() : record->Shown();
        if (expected.isValid()) {
            if (!SameLine(marked, expected))
                Fault(QStringLiteral("%1: after %2 the list marks %3, the boxes show %4").arg(listName_, what, LineName(marked), LineName(expected)));
        } else if (s != State::Nothing && !mayPick && record->IsTyped() && markedBefore.isValid() && !SameLine(marked, markedBefore)) {
            Fault(QStringLiteral("%1: after %2 the list moved from %3 to %4 under the record typed").arg(listName_, what, LineName(markedBefore), LineName(marked)));
        }
    }

    // The page's one save button, if it has exactly one.
    QAbstractButton* SaveButton() const {
        QAbstractButton* found = nullptr;
        for (QAbstractButton* b : w_->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || !b->isEnabled() || b->isCheckable() || b->window() != w_->window()) continue;
            const QString text = b->text().remove(QLatin1Char('&'));
            if (!text.startsWith(QStringLiteral("保存")) && text != QStringLiteral("确定")) continue;
            if (found) return nullptr;
            found = b;
        }
        return found;
    }

    // A record typed, the list moved at from every side (each answered 取消 or held),
    // then saved: read again, the record marked holds what was typed.
    void CheckSave(QAbstractItemView* list, const Place& base, const Place& other) {
        EditedRecord* record = RecordOf(list);
        QWidget* box = TypableBox(record);
        if (!box) return;
        if (!Prepare(State::Nothing, list, base, nullptr) || !SameLine(record->Shown(), At(list, base))) return;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, QStringLiteral("1"));
        if (!record->IsTyped()) return;
        const QString text = TextOf(box);
        typed_ = {{QPointer<QWidget>(box), text}};
        for (const Input& in : {Input{Kind::Press}, Input{Kind::Key, Drive::Gesture::OtherLine, Qt::LeftButton, Qt::NoModifier, Qt::Key_Down},
                                Input{Kind::Key, Drive::Gesture::OtherLine, Qt::LeftButton, Qt::NoModifier, Qt::Key_End}, Input{Kind::Letter}}) {
            if (!w_ || !list || !record) return;
            SendAndCheck(State::Typed, list, in, PlaceOf(record->Shown()), other, {});
        }
        QAbstractButton* save = SaveButton();
        if (!save || !w_ || !list || !record->IsTyped()) return;
        const QString marked = LineName(list->currentIndex());
        Drive::ClearMessages();
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        Drive::Settle();
        DialogHooks::Clear();
        if (!w_ || !list || !box || !record || record->IsTyped()) return;  // not saved (the screen said why)
        const QModelIndex now = list->currentIndex();
        if (!now.isValid()) return;
        DropTyping(w_);
        Drive::ClickAt(list, now);
        Drive::Settle();
        // A line whose click shows no record (a marker column) reads nothing again.
        if (!w_ || !list || !box || !record || !SameLine(record->Shown(), list->currentIndex()) || TextOf(box).isEmpty()) return;
        saved << listName_ + page_;
        if (TextOf(box).compare(text, Qt::CaseInsensitive) != 0)
            Fault(QStringLiteral("%1: saved with %2 marked, the record read again shows \"%3\" in %4, not what was typed (\"%5\")")
                      .arg(listName_, marked, TextOf(box), box->objectName(), text));
    }

    // ---- What the boxes show after the buttons ----

    // The record of the list shows what it must: the stored record the list marks, as a
    // click on its line reads it again, or, with none marked, nothing of `dropped` (the
    // texts of a record dropped or deleted). A new record still being typed (a save
    // refused) must count as typed.
    void CheckShowsMarked(QAbstractItemView* list, EditedRecord* record, const QString& what, const QStringList& dropped) {
        if (!w_ || !list || !record) return;
        if (record->IsNew()) {
            // A save refused (or a new record begun afresh after it): what the user typed
            // and still sees counts as typed.
            for (const auto& [box, text] : typed_)
                if (box && TextOf(box) == text && !record->IsTyped())
                    Fault(QStringLiteral("%1: after %2 the new record's %3 holds \"%4\" as typed, not counted as typed")
                              .arg(listName_, what, box->objectName(), text));
            return;
        }
        const QStringList now = BoxesOf(record);
        const bool typed = record->IsTyped();
        const QPersistentModelIndex shown(record->Shown());
        if (!shown.isValid()) {
            QStringList kept;
            // A text of one character (a default such as 0) may be anybody's.
            for (const QString& text : TextsIn(record))
                if (dropped.contains(text) && text.section(QLatin1Char('='), 1).trimmed().size() >= 2) kept << text;
            if (!kept.isEmpty())
                Fault(QStringLiteral("%1: after %2 no record is marked, yet the boxes hold %3%4")
                          .arg(listName_, what, kept.join(QStringLiteral(", ")), typed ? QString() : QStringLiteral(", not counted as typed")));
            return;
        }
        if (!SameLine(list->currentIndex(), shown))
            Fault(QStringLiteral("%1: after %2 the list marks %3, the boxes show %4").arg(listName_, what, LineName(list->currentIndex()), LineName(shown)));
        DropTyping(w_);
        Drive::ClearMessages();
        Drive::ClickAt(list, shown);
        Drive::Settle();
        DialogHooks::Clear();
        if (!w_ || !list || !record) return;
        if (!SameLine(record->Shown(), shown)) return;  // the line's click shows no record of its own
        const QStringList fresh = BoxesOf(record);
        if (fresh != now)
            Fault(QStringLiteral("%1: after %2 the boxes hold what %3 as read again does not (%4)%5")
                      .arg(listName_, what, LineName(shown), Difference(fresh, now), typed ? QString() : QStringLiteral(", not counted as typed")));
    }

    // 新增 then 取消, a save of the new record typed (or its refusal), and another line
    // shown over a typed record with the question answered 确定.
    void BoxesAfterActions(QAbstractItemView* list) {
        EditedRecord* record = RecordOf(list);
        if (!record || !record->HasFollower()) return;
        const QList<Place> picks = Picks(list);
        if (picks.isEmpty()) return;
        listName_ = list->objectName().isEmpty() ? QString::fromUtf8(list->metaObject()->className()) : list->objectName();
        const Place base = picks[picks.size() / 2];
        for (const AddButton& add : adds_) {
            if (add.record != record) continue;
            // 新增, typed, 取消.
            if (!Prepare(State::New, list, base, &add)) continue;
            QStringList dropped = TextsIn(record);
            if (w_ && add.button && add.button->isVisible() && add.button->isEnabled()) {
                for (int i = 0; i < 3; ++i) Drive::Answer(vbOK);
                QTest::mouseClick(add.button, Qt::LeftButton, {}, add.button->rect().center());
                Drive::Settle();
                DialogHooks::Clear();
                CheckShowsMarked(list, record, QStringLiteral("新增, typing and 取消"), dropped);
            }
            LeaveAddMode();
            // 新增, typed, saved (answered 是 and 确定): stored or refused.
            if (!Prepare(State::New, list, base, &add)) continue;
            dropped = TextsIn(record);
            if (QAbstractButton* save = SaveButton(); save && w_) {
                for (int i = 0; i < 4; ++i) Drive::Answer(vbYes);
                QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
                Drive::Settle();
                DialogHooks::Clear();
                if (w_ && list && record) CheckShowsMarked(list, record, QStringLiteral("新增, typing and a save"), dropped);
            }
            LeaveAddMode();
        }
        // A record typed, another line shown, the question answered 确定.
        if (picks.size() < 2 || !Prepare(State::Typed, list, base, nullptr) || !record->Shown().isValid()) return;
        const QStringList typedTexts = TextsIn(record);
        QList<Place> others = picks;
        others.removeAll(base);
        const QModelIndex other = At(list, others.first());
        if (!other.isValid()) return;
        Drive::ClearMessages();
        Drive::Answer(vbOK);
        Drive::ClickAt(list, other);
        Drive::Settle();
        const bool asked = Drive::Messages().contains(EditedRecord::DropQuestion());
        DialogHooks::Clear();
        if (asked && w_ && list && record)
            CheckShowsMarked(list, record, QStringLiteral("a click on %1 over typing, answered 确定").arg(LineName(other)), typedTexts);
        if (w_) DropTyping(w_);
    }

    // The record shown deleted (every question answered 是 or 确定).
    void BoxesAfterDelete(QAbstractItemView* list) {
        EditedRecord* record = RecordOf(list);
        if (!record || !record->HasFollower()) return;
        const QList<Place> picks = Picks(list);
        if (picks.isEmpty() || !Prepare(State::Nothing, list, picks[picks.size() / 2], nullptr) || !record->Shown().isValid()) return;
        QAbstractButton* remove = nullptr;
        for (QAbstractButton* b : w_->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || !b->isEnabled() || b->isCheckable() || b->window() != w_->window()) continue;
            if (b->text().remove(QLatin1Char('&')) != QStringLiteral("删除")) continue;
            if (remove) return;  // which of them deletes this record is not known
            remove = b;
        }
        if (!remove) return;
        listName_ = list->objectName().isEmpty() ? QString::fromUtf8(list->metaObject()->className()) : list->objectName();
        const QStringList deleted = TextsIn(record);
        for (int i = 0; i < 4; ++i) Drive::Answer(vbYes);
        QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center());
        Drive::Settle();
        DialogHooks::Clear();
        if (w_ && list && record) CheckShowsMarked(list, record, QStringLiteral("删除"), deleted);
    }

    QPointer<QWidget> w_;
    QString where_;
    QString page_;
    QString listName_;
    bool inputMethod_ = false;
    QList<AddButton> adds_;
    AddButton adding_;
    Typing typed_;
};

// Closes every window shown modally (a gesture's dialog), as the user would; or, while
// `inside` is set, runs it in each one shown (a dialog a dialog opens too, down to
// kDialogDepth) and closes that.
constexpr int kDialogDepth = 2;
class Modals : public QObject {
public:
    Modals() { AddTimer(); }
    // The dialog and how deep it lies (1: opened by the screen).
    std::function<void(QWidget*, int)> inside;
    QStringList seen;

private:
    // A timer does not fire again while its own call runs: each dialog being swept has
    // the next timer watch for the dialogs it opens.
    void AddTimer() {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { Tick(); });
        timer->start(30);
        timers_ << timer;
    }
    void Tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (open_.contains(modal)) return;
        if (inside && open_.size() < kDialogDepth) {
            const QPointer<QWidget> alive(modal);
            open_ << alive;
            if (timers_.size() <= open_.size()) AddTimer();
            Drive::Settle();
            if (alive) {
                seen << QString(open_.size() - 1, QLatin1Char('>')) + alive->objectName();
                inside(alive, int(open_.size()));
            }
            if (alive) {
                DropTyping(alive);
                alive->close();
            }
            open_.removeAll(alive);
            open_.removeAll(nullptr);
            return;
        }
        DropTyping(modal);
        modal->close();
    }
    QList<QTimer*> timers_;
    QList<QPointer<QWidget>> open_;
};

QString Faults(const QStringList& faults) {
    QStringList said = faults.mid(0, kFaultsSaid);
    if (faults.size() > kFaultsSaid) said << QStringLiteral("… and %1 more").arg(faults.size() - kFaultsSaid);
    return QStringLiteral("\n") + said.join(QLatin1Char('\n'));
}

// The buttons of a window that may open a dialog: shown push buttons (usable ones only
// unless `waiting` too), on each page.
QStringList ButtonsOf(const QWidget* w, bool waiting = false) {
    QStringList names;
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->isVisible() && (waiting || b->isEnabled()) && !b->objectName().isEmpty() && b->window() == w->window())
            names << b->objectName();
    return names;
}

// A gesture of the user on the window with nothing typed; a question it asks is answered
// 取消.
void Poke(QWidget* w, const std::function<void()>& gesture) {
    DropTyping(w);
    Drive::ClearMessages();
    for (int i = 0; i < 3; ++i) Drive::Answer(vbCancel);
    gesture();
    Drive::Settle();
    DialogHooks::Clear();
}
void PressButton(QWidget* w, QAbstractButton* b) {
    Poke(w, [b] { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); });
}

// A button that waits for a chosen line (a type that is not public, a kind on show): the
// lines of the window's lists are clicked, with nothing typed, until it can be pressed; a
// line of a later list is tried under each line of an earlier one (a kind under each type).
bool ChooseUntilEnabled(QWidget* w, const QPointer<QAbstractButton>& b, int fromList = 0, int depth = 0) {
    const QList<QPointer<QAbstractItemView>> lists = Lists(w);
    for (int l = fromList; l < lists.size(); ++l) {
        const QPointer<QAbstractItemView>& list = lists[l];
        if (!list || !list->isVisible()) continue;
        for (int i = 0; i < Lines(list).size() && i < kEveryLine; ++i) {
            if (!b || !list) return false;
            Poke(w, [&] { Drive::ClickAt(list, Lines(list).value(i)); });
            if (b && b->isVisible() && b->isEnabled()) return true;
            if (depth == 0 && ChooseUntilEnabled(w, b, l + 1, 1)) return true;
        }
    }
    return false;
}

// The lists of a window that are shown now.
QStringList ShownLists(const QWidget* w) {
    QStringList names;
    for (const QPointer<QAbstractItemView>& list : Lists(w))
        if (list && list->isVisible()) names << list->objectName();
    return names;
}

// Within a dialog: every cell of the first line of each of its grids (a cell may open a
// dialog of its own, or show a button of its own), then its buttons, each pressed with
// nothing typed, while the dialog stays open; a button another brought out is pressed
// next. `brought` is given the lists a press brought out within the dialog.
void PressOpeners(const QPointer<QWidget>& dialog, const std::function<void(const QStringList&)>& brought) {
    if (!dialog) return;
    for (const QPointer<FlexGrid>& grid : dialog->findChildren<FlexGrid*>()) {
        if (!grid || !grid->isVisible() || grid->Rows() <= grid->FixedRows()) continue;
        for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
            if (!dialog || !dialog->isVisible() || !grid || grid->Rows() <= grid->FixedRows()) break;
            if (grid->ColWidth(c) <= 0) continue;
            const QModelIndex cell = grid->model()->index(grid->FixedRows(), c);
            Poke(dialog, [&] { Drive::ClickAt(grid, cell); });
        }
    }
    // A button that closes the dialog is not pressed: the dialog is closed after the sweep.
    const auto closes = [&](const QString& name) {
        const auto* b = dialog ? dialog->findChild<QPushButton*>(name) : nullptr;
        const QString text = b ? b->text().remove(QLatin1Char('&')) : QString();
        return text == QStringLiteral("关闭") || text == QStringLiteral("退出") || text == QStringLiteral("取消") ||
               text == QStringLiteral("确定") || text == QStringLiteral("返回");
    };
    QStringList pressed;
    // A picker's button without words (a cell's or a box's "…", "▼" or icon) goes first:
    // another button may take it away (a save reads the list anew).
    QStringList queue = dialog && dialog->isVisible() ? ButtonsOf(dialog) : QStringList();
    const auto wordless = [&](const QString& n) {
        const auto* b = dialog->findChild<QPushButton*>(n);
        return b && !std::any_of(b->text().cbegin(), b->text().cend(), [](QChar c) { return c.isLetter(); });
    };
    std::stable_partition(queue.begin(), queue.end(), wordless);
    while (!queue.isEmpty() && dialog && dialog->isVisible()) {
        const QString name = queue.takeFirst();
        if (pressed.contains(name) || closes(name)) continue;
        auto* b = dialog->findChild<QPushButton*>(name);
        if (!b || !b->isVisible() || !b->isEnabled()) continue;
        const QStringList buttonsBefore = ButtonsOf(dialog), listsBefore = ShownLists(dialog);
        pressed << name;
        PressButton(dialog, b);
        if (!dialog || !dialog->isVisible()) return;
        QStringList fresh = ButtonsOf(dialog), lists = ShownLists(dialog);
        for (const QString& n : buttonsBefore) fresh.removeAll(n);
        for (const QString& n : listsBefore) lists.removeAll(n);
        queue = fresh + queue;
        if (!lists.isEmpty()) brought(lists);
    }
}

}

class TestEveryList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitEnvironment();
        // Nothing leaves the test for the desktop.
        AttachmentViewer::SetCacheFolder(cache_.path());
        AttachmentViewer::SetOpener([](const QUrl&) { return true; });
        DesktopOpen::SetOpener([](const QUrl&) { return true; });
    }

    void everyList_data() { Rows(); }
    // The screen's own lists.
    void everyList() {
        QFETCH(QString, screen);
        QFETCH(bool, inputMethod);
        ScreenFixture fx(Demo());
        Modals modals;
        Drive::ClearMessages();
        QWidget* w = Screens::Show(screen);
        if (!w) QSKIP("the window does not open without an opener's key");
        Drive::Settle();
        Sweep sweep(w, screen, inputMethod);
        sweep.Run();
        if (!sweep.saved.isEmpty()) qInfo().noquote() << screen << "saves checked:" << sweep.saved.join(QStringLiteral(", "));
        Report(sweep.faults);
    }

    void dialogs_data() { Rows(); }
    // The dialogs the screen's buttons open, with nothing typed, and their lists.
    void dialogs() {
        QFETCH(QString, screen);
        QFETCH(bool, inputMethod);
        if (screen == QStringLiteral("frmAbout")) QSKIP("its buttons start other programs");
        ScreenFixture fx(Demo());
        Modals modals;
        QStringList faults;
        modals.inside = [&](QWidget* dialog, int depth) {
            const QPointer<QWidget> alive(dialog);
            Sweep sweep(dialog, screen + QStringLiteral(" → ") + dialog->objectName(), inputMethod);
            sweep.Run();
            faults << sweep.faults;
            // The dialogs it opens in turn (a picker behind its button, a keyed dialog
            // behind a cell), and a list a button brings out within it (a picker in the
            // dialog behind a cell's button).
            if (depth >= kDialogDepth) return;
            PressOpeners(alive, [&](const QStringList& lists) {
                if (!alive) return;
                modals.seen << alive->objectName() + QStringLiteral(" (") + lists.join(QStringLiteral(", ")) + QLatin1Char(')');
                Sweep again(alive, screen + QStringLiteral(" → ") + alive->objectName() + QStringLiteral(" → ") + lists.join(QLatin1Char(',')), inputMethod);
                again.Run();
                faults << again.faults;
            });
        };
        if (!Screens::Show(screen)) QSKIP("the window does not open without an opener's key");
        Drive::Settle();
        // The window (opened again when a button closed it) on a page of its tabs.
        const auto onPage = [&](const QString& tabs, int page) -> QWidget* {
            QPointer<QWidget> w(Screens::Get(screen));
            if (!w || !w->isVisible()) {
                w = Screens::Show(screen);
                if (!w) return nullptr;
                Drive::Settle();
            }
            if (auto* t = w->findChild<QTabWidget*>(tabs); t && page >= 0) {
                DropTyping(w);
                t->setCurrentIndex(page);
                Drive::Settle();
                if (!w || t->currentIndex() != page) return nullptr;
            }
            if (w) LookAround(w);
            return w;
        };
        QList<std::pair<QString, int>> pages{{QString(), -1}};
        for (QTabWidget* tabs : Screens::Get(screen)->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i) pages << std::pair{tabs->objectName(), i};
        for (const auto& [tabs, page] : pages) {
            QWidget* w = onPage(tabs, page);
            if (!w) continue;
            for (const QString& name : ButtonsOf(w, true)) {
                QPointer<QWidget> alive(Screens::Get(screen));
                // An earlier button may have closed the window or turned its page.
                const auto* turned = alive ? alive->findChild<QTabWidget*>(tabs) : nullptr;
                if (!alive || !alive->isVisible() || (turned && page >= 0 && turned->currentIndex() != page)) alive = onPage(tabs, page);
                if (!alive) break;
                auto* b = alive->findChild<QPushButton*>(name);
                if (b && b->isVisible() && !b->isEnabled()) {
                    // An earlier button left the window where this one waits (add mode, a
                    // record gone): the window is opened afresh.
                    DropTyping(alive);
                    Drive::Answer(vbOK);
                    alive->close();
                    Drive::Settle();
                    DialogHooks::Clear();
                    if (alive && alive->isVisible()) continue;
                    alive = onPage(tabs, page);
                    if (!alive) break;
                    b = alive->findChild<QPushButton*>(name);
                }
                if (!b || !b->isVisible()) continue;
                if (!b->isEnabled() && !ChooseUntilEnabled(alive, b)) continue;
                PressButton(alive, b);
            }
        }
        if (!modals.seen.isEmpty()) qInfo().noquote() << screen << "dialogs swept:" << modals.seen.join(QStringLiteral(", "));
        Report(faults);
    }

private:
    static ScreenFixture::Options Demo() {
        ScreenFixture::Options options;
        options.demo = true;
        return options;
    }

    // A row per screen for the mouse and the keys, and one for an input method's commit.
    static void Rows() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("inputMethod");
        QStringList screens = Screens::Registered();
        screens.sort();
        const int group = qEnvironmentVariableIntValue("EVERYLIST");
        for (int i = 0; i < screens.size(); ++i) {
            const QString& s = screens[i];
            if (kNotSwept.contains(s) || (group > 0 && i % kGroups + 1 != group)) continue;
            QTest::newRow(qPrintable(s)) << s << false;
            QTest::newRow(qPrintable(s + QStringLiteral(" 输入法"))) << s << true;
        }
    }

    static void Report(const QStringList& faults) {
        QVERIFY2(faults.isEmpty(), qPrintable(Faults(faults)));
    }

    QTemporaryDir cache_;
};

QTEST_MAIN(TestEveryList)
#include "tst_everylist.moc"
