#include "common/EditedRecord.h"

#include "common/MsgBox.h"
#include "common/TreeView.h"
#include "db/Sql.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTextEdit>
#include <QToolTip>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QtDebug>

#include <algorithm>
#include <utility>
#include <optional>

namespace {
// Two indexes of the same row (or node), whatever their columns.
bool SameRow(const QModelIndex& a, const QModelIndex& b) {
    return a.isValid() && b.isValid() && a.row() == b.row() && a.parent() == b.parent() && a.model() == b.model();
}
// Shows running that the user agreed to (the list's question answered 确定): the
// screen's own questions within them are answered already.
int g_agreed = 0;

// The control of a window with this name (the window itself when it bears it).
QWidget* Named(const QWidget* form, const QString& name) {
    if (!form || name.isEmpty()) return nullptr;
    if (form->objectName() == name) return const_cast<QWidget*>(form);
    return form->findChild<QWidget*>(name);
}

// A show the user agreed to (or one that asked nothing, when `agreed` is false) runs
// while it lives.
struct Agreed {
    explicit Agreed(bool agreed) : n(agreed ? 1 : 0) { g_agreed += n; }
    ~Agreed() { g_agreed -= n; }
    Agreed(const Agreed&) = delete;
    Agreed& operator=(const Agreed&) = delete;
    int n;
};

bool AgreedToDrop() {
    return MsgBox(EditedRecord::DropQuestion(), vbOKCancel + vbQuestion + vbDefaultButton2, EditedRecord::DropTitle()) == vbOK;
}

// What a tree or a list box used as a picker holds: the item chosen and the ticks.
QVariant PickerValue(const QTreeWidget* tree) {
    QStringList ticked;
    if (const auto* keyed = qobject_cast<const TreeView*>(tree)) {
        // The tree keeps its ticked nodes: a tree of tens of thousands of nodes is not
        // walked for a few ticks. They compare in the order of their keys.
        ticked.reserve(keyed->TickedNodes().size());
        for (const QTreeWidgetItem* node : keyed->TickedNodes())
            ticked << TreeView::Key(node) + QLatin1Char('=') + QString::number(node->checkState(0));
        ticked.sort();
        return QVariantList{TreeView::Key(keyed->currentItem()), ticked};
    }
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        if ((*it)->checkState(0) != Qt::Unchecked) ticked << (*it)->text(0) + QLatin1Char('=') + QString::number((*it)->checkState(0));
    const QTreeWidgetItem* current = tree->currentItem();
    return QVariantList{current ? current->text(0) : QString(), ticked};
}
QVariant PickerValue(const QListWidget* list) {
    QStringList lines;
    lines.reserve(list->count());
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        lines << item->text() + QLatin1Char('\x1f') + QString::number(item->checkState());
    }
    return QVariantList{list->currentRow(), lines};
}

// What a date box means: no date while it shows its blank (its special text at its
// minimum), else the date and time it shows.
QVariant DateValue(const QDateTimeEdit* d) {
    if (!d->specialValueText().isEmpty() && d->dateTime() == d->minimumDateTime()) return QVariant();
    return d->dateTime();
}

int LoopLevel() {
    QThread* t = QThread::currentThread();
    return t ? t->loopLevel() : 0;
}

// The records that hold a box changed since it was shown.
QSet<EditedRecord*>& Changed() {
    static QSet<EditedRecord*> changed;
    return changed;
}
// The windows and boxes a changed record lies in, each with the most derived class it
// was seen as. Once an object's own destructor has run its class is a base of what it
// was: the record's owner is being taken down and its meanings can no longer be asked
// (they call into the gone part of the window).
struct Lineage {
    QList<QPair<QPointer<QObject>, const QMetaObject*>> ancestors;
};
QHash<const QObject*, Lineage>& Lineages() {
    static QHash<const QObject*, Lineage> lineages;
    return lineages;
}
void NoteLineage(const QObject* record) {
    Lineage& l = Lineages()[record];
    for (QObject* o = record->parent(); o; o = o->parent()) {
        const QMetaObject* now = o->metaObject();
        bool known = false;
        for (auto& [object, meta] : l.ancestors) {
            if (object != o) continue;
            known = true;
            if (now != meta && now->inherits(meta)) meta = now;
            break;
        }
        if (!known) l.ancestors.append({QPointer<QObject>(o), now});
    }
}
bool BeingTakenDown(const QObject* record) {
    const auto it = Lineages().constFind(record);
    if (it == Lineages().cend()) return false;
    for (const auto& [object, meta] : it->ancestors) {
        if (!object) continue;
        const QMetaObject* now = object->metaObject();
        if (now != meta && meta->inherits(now)) return true;
    }
    return false;
}
void NoteChanged(EditedRecord* record) {
    Changed().insert(record);
    NoteLineage(record);
}

QList<std::function<void()>>& FillEndCalls() {
    static QList<std::function<void()>> calls;
    return calls;
}

// The fills and the user's inputs under way, innermost last, each at its event-loop level.
struct Context {
    bool user = false;
    int level = 0;
};
QList<Context>& Contexts() {
    static QList<Context> contexts;
    return contexts;
}
// The innermost context at the current level, or null when none is under way there.
const Context* InnermostHere() {
    const int level = LoopLevel();
    const QList<Context>& c = Contexts();
    for (qsizetype i = c.size() - 1; i >= 0; --i) {
        if (c[i].level == level) return &c[i];
        if (c[i].level < level) break;
    }
    return nullptr;
}
void PopContext(bool user) {
    QList<Context>& c = Contexts();
    for (qsizetype i = c.size() - 1; i >= 0; --i)
        if (c[i].user == user) {
            c.removeAt(i);
            return;
        }
}

// The records holding an item changed since its last decision.
QSet<EditedRecord*>& PendingRecords() {
    static QSet<EditedRecord*> pending;
    return pending;
}
}

EditedRecord::UserInput::UserInput() { Contexts().append(Context{true, LoopLevel()}); }
EditedRecord::UserInput::~UserInput() { PopContext(true); }

bool EditedRecord::InUserInput() {
    const Context* c = InnermostHere();
    return c && c->user;
}

bool EditedRecord::CodeWriting() {
    const Context* c = InnermostHere();
    return c && !c->user && CurrentFill();
}

void EditedRecord::DecidePending() {
    if (PendingRecords().isEmpty()) return;
    const QSet<EditedRecord*> records = std::exchange(PendingRecords(), {});
    for (EditedRecord* r : records) {
        if (BeingTakenDown(r)) continue;
        for (Watched& w : r->watched_) {
            if (!w.pending) continue;
            w.pending = false;
            w.typed = w.changed && r->Differs(w);
        }
    }
}

void EditedRecord::MarkPending(int i) {
    watched_[i].pending = true;
    PendingRecords().insert(this);
}

// What a fill knows of an item it reached: typed when the fill began, changed by the
// code, changed for the user.
struct EditedRecord::InFill {
    bool typedAtFill = false;
    bool codeInFill = false;
    bool userInFill = false;
};

// A fill under way at one event-loop level: the items it reached, by record.
struct EditedRecord::FillFrame {
    int level = 0;
    int depth = 0;
    QHash<const EditedRecord*, QHash<int, InFill>> items;
};

QList<EditedRecord::FillFrame>& EditedRecord::Fills() {
    static QList<FillFrame> fills;
    return fills;
}

EditedRecord::FillFrame* EditedRecord::CurrentFill() {
    QList<FillFrame>& f = Fills();
    const int level = LoopLevel();
    while (!f.isEmpty() && f.last().level > level) f.removeLast();  // a modal loop that ended
    return !f.isEmpty() && f.last().level == level ? &f.last() : nullptr;
}

BoxesFilling::BoxesFilling(Frame own) {
    Contexts().append(Context{false, LoopLevel()});
    if (EditedRecord::FillFrame* f = EditedRecord::CurrentFill(); f && own == Joined) {
        ++f->depth;
        return;
    }
    // What is typed as the fill begins stays typed, whatever the fill writes over it: the
    // items changed since their last decision are decided now, before its code writes.
    EditedRecord::DecidePending();
    EditedRecord::FillFrame frame;
    frame.level = LoopLevel();
    frame.depth = 1;
    EditedRecord::Fills().append(frame);
}

BoxesFilling::~BoxesFilling() {
    PopContext(false);
    EditedRecord::FillFrame* f = EditedRecord::CurrentFill();
    if (!f || --f->depth > 0) return;
    const QHash<const EditedRecord*, QHash<int, EditedRecord::InFill>> items = f->items;
    EditedRecord::Fills().removeLast();
    // What the code wrote into boxes that were not typed is what they show; a box typed
    // and written over stays typed as it now compares.
    for (auto r = items.cbegin(); r != items.cend(); ++r) {
        auto* record = const_cast<EditedRecord*>(r.key());
        if (BeingTakenDown(record)) continue;
        for (auto it = r->cbegin(); it != r->cend(); ++it) {
            const EditedRecord::InFill& state = it.value();
            if (!state.codeInFill) continue;
            if (!state.typedAtFill && !state.userInFill && !record->watched_[it.key()].userChanging) record->Retake(it.key());
            else record->MarkPending(it.key());
        }
    }
    for (const auto& call : FillEndCalls()) call();
}

void EditedRecord::AfterEveryFill(std::function<void()> call) { FillEndCalls().append(std::move(call)); }

EditedRecord* EditedRecord::Of(QAbstractItemView* list) {
    if (!list) return nullptr;
    if (auto* own = list->findChild<EditedRecord*>(QString(), Qt::FindDirectChildrenOnly)) return own;
    return new EditedRecord(list, false);
}

EditedRecord::EditedRecord(QAbstractItemView* list, bool keysFree) : QObject(list), list_(list) {
    if (!list) return;
    if (!keysFree) {
        // The list's keys and an input method's commits are watched here (held while typed,
        // followed otherwise), whatever the list: a list box, a grid or a tree.
        list->installEventFilter(this);
        listFiltered_ = true;
        listBox_ = qobject_cast<QListView*>(list) != nullptr;
        connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& to, const QModelIndex&) {
                    if (keyOnList_ && InUserInput()) ListKeyMoved(keyFrom_, to);
                });
    }
    // The mouse's gestures on the list are watched on its viewport (see eventFilter).
    list->viewport()->installEventFilter(this);
    // A click that the screen has handled (a line's tick box, a node's branch sign, a show
    // that kept the record): the list goes back to the record the boxes still show.
    connect(list, &QAbstractItemView::clicked, this, [this] { BackToShown(); });
    // A node closed over the current one (a click on its sign).
    if (auto* tree = qobject_cast<QTreeView*>(list))
        connect(tree, &QTreeView::collapsed, this, [this](const QModelIndex& node) { Collapsed(node); });
}

EditedRecord::~EditedRecord() {
    Changed().remove(this);
    PendingRecords().remove(this);
    Lineages().remove(this);
    for (FillFrame& f : Fills()) f.items.remove(this);
}

void EditedRecord::Show(const QModelIndex& index) {
    shown_ = QPersistentModelIndex(index.isValid() ? index.siblingAtColumn(0) : index);
    none_ = false;
    EndNew();
}

void EditedRecord::Relocate(const QModelIndex& index) {
    shown_ = QPersistentModelIndex(index.isValid() ? index.siblingAtColumn(0) : index);
}

void EditedRecord::ShowNone() {
    shown_ = QPersistentModelIndex();
    new_ = false;
    newRow_ = QPersistentModelIndex();
    none_ = true;
    ClearTyped();
}

bool EditedRecord::ShowAgain(const QModelIndex& line) {
    if (!follower_ || following_ || !line.isValid()) return false;
    const QPersistentModelIndex shown(line.siblingAtColumn(0));
    const QPointer<EditedRecord> self(this);
    // Only a show that marks the line shown counts.
    shown_ = QPersistentModelIndex();
    const Sql::ActionScope action;
    Follow(shown, false);
    if (!self) return false;
    const Sql::ActionState* state = Sql::CurrentAction();
    if (state && (state->said || state->failure)) return false;
    return SameRow(shown_, shown) && !new_;
}

void EditedRecord::EmptyBoxes(int parts) {
    const Filling filling;
    for (const Watched& w : watched_) {
        if (!(w.part & parts) || !w.box) continue;
        QWidget* b = w.box;
        if (auto* e = qobject_cast<QLineEdit*>(b)) {
            e->clear();
        } else if (auto* c = qobject_cast<QComboBox*>(b)) {
            c->setCurrentIndex(-1);
            if (c->isEditable()) c->setEditText(QString());
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(b)) {
            p->clear();
        } else if (auto* t = qobject_cast<QTextEdit*>(b)) {
            t->clear();
        } else if (auto* d = qobject_cast<QDateTimeEdit*>(b)) {
            // A date box with a blank shows it; another keeps its date (it always holds one).
            if (!d->specialValueText().isEmpty()) d->setDateTime(d->minimumDateTime());
        } else if (auto* check = qobject_cast<QCheckBox*>(b)) {
            check->setChecked(false);
        }
    }
}

void EditedRecord::StartNew(const QModelIndex& row) {
    new_ = true;
    none_ = false;
    newRow_ = QPersistentModelIndex(row.isValid() ? row.siblingAtColumn(0) : row);
}

void EditedRecord::EndNew(int parts) {
    new_ = false;
    newRow_ = QPersistentModelIndex();
    ClearTyped(parts);
}

// ---- What is typed ----

QVariant EditedRecord::ValueOf(const Watched& w) const {
    if (w.value) return w.value();
    QWidget* b = w.box;
    if (!b) return {};
    if (auto* e = qobject_cast<QLineEdit*>(b)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(b)) return c->currentText();
    if (auto* a = qobject_cast<QAbstractButton*>(b)) return a->isChecked();
    if (auto* p = qobject_cast<QPlainTextEdit*>(b)) return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(b)) return t->toHtml();
    if (auto* d = qobject_cast<QDateTimeEdit*>(b)) return DateValue(d);
    if (auto* sp = qobject_cast<QSpinBox*>(b)) return sp->value();
    if (auto* ds = qobject_cast<QDoubleSpinBox*>(b)) return ds->value();
    if (auto* tree = qobject_cast<QTreeWidget*>(b)) return PickerValue(tree);
    if (auto* list = qobject_cast<QListWidget*>(b)) return PickerValue(list);
    return {};
}

bool EditedRecord::Differs(const Watched& w) const {
    if (!w.changed) return false;
    // A value no box holds, or a box's meaning, may change without a word: compared each
    // time.
    if (!w.box || w.value) return ValueOf(w) != w.snapshot;
    if (w.differs < 0) w.differs = ValueOf(w) != w.snapshot ? 1 : 0;
    return w.differs == 1;
}

// What item i holds now is what it shows. A value no box holds is taken when the user
// first changes it (the code changes it without a word).
void EditedRecord::Retake(int i) {
    Watched& w = watched_[i];
    w.changed = false;
    w.differs = -1;
    w.typed = false;
    w.pending = false;
    w.snapshot = w.box ? ValueOf(w) : QVariant();
    if (FillFrame* f = CurrentFill()) f->items[this][i] = InFill{};
}

// Item i as the fill under way knows it: an item it had not reached was not changed when
// the fill began (those were reached then), so it was not typed.
EditedRecord::InFill* EditedRecord::Tag(int i) {
    FillFrame* f = CurrentFill();
    return f ? &f->items[this][i] : nullptr;
}

int EditedRecord::TypedParts() const {
    if (none_) return 0;
    // Within a fill, what its code wrote into boxes that were not typed is already what
    // they show.
    const QHash<int, InFill>* filled = nullptr;
    if (const FillFrame* f = CurrentFill())
        if (const auto found = f->items.constFind(this); found != f->items.cend()) filled = &found.value();
    int parts = 0;
    for (int i = 0; i < watched_.size(); ++i) {
        const Watched& w = watched_[i];
        if (!w.changed || (parts & w.part)) continue;
        if (filled) {
            const auto it = filled->constFind(i);
            if (it != filled->cend() && it->codeInFill && !it->typedAtFill && !it->userInFill && !w.userChanging) continue;
        }
        if (Differs(w)) parts |= w.part;
    }
    return parts;
}

void EditedRecord::ClearTyped(int parts) {
    bool anyChanged = false;
    for (int i = 0; i < watched_.size(); ++i) {
        if (watched_[i].part & parts) Retake(i);
        anyChanged = anyChanged || watched_[i].changed;
    }
    if (!anyChanged) Changed().remove(this);
}

// A watched box changed: by the code within a fill (what it shows, once the fill ends,
// unless it was typed), else by the user.
void EditedRecord::OnChange(int i) {
    Watched& w = watched_[i];
    // Whether it was typed before this change, as last decided (the fill under way decided
    // every change made before it began).
    const bool wasTyped = w.changed && w.typed;
    w.changed = true;
    w.differs = -1;
    NoteChanged(this);
    if (CodeWriting()) {
        InFill* state = Tag(i);
        if (!state->codeInFill) state->typedAtFill = state->typedAtFill || wasTyped;
        state->codeInFill = true;
        return;
    }
    // The user's change (also one that arrives within a fill): decided when next asked.
    MarkPending(i);
    if (InFill* state = Tag(i)) state->userInFill = true;
    emit Typed();
}

void EditedRecord::UserChanges(QWidget* box, const std::function<void()>& change) {
    for (int i = 0; i < watched_.size(); ++i)
        if (watched_[i].box == box) return UserChanges(i, change);
    qWarning() << "EditedRecord::UserChanges: box not watched" << (box ? box->objectName() : QString());
    change();
}

void EditedRecord::UserChanges(int value, const std::function<void()>& change) {
    if (value < 0 || value >= watched_.size()) {
        change();
        return;
    }
    {
        Watched& w = watched_[value];
        // A value no box holds shows, until the user first changes it, what it holds now.
        if (!w.box && !w.changed) w.snapshot = ValueOf(w);
        if (InFill* state = Tag(value)) state->userInFill = true;
        // Also what a window run meanwhile writes there (a picker's choice) is the user's.
        ++w.userChanging;
    }
    struct Done {
        EditedRecord* r;
        int i;
        ~Done() { --r->watched_[i].userChanging; }
    } done{this, value};
    change();
    watched_[value].changed = true;
    watched_[value].differs = -1;
    MarkPending(value);
    if (InFill* state = Tag(value)) state->userInFill = true;
    NoteChanged(this);
    emit Typed();
}

QList<QWidget*> EditedRecord::Boxes() const {
    QList<QWidget*> boxes;
    for (const Watched& w : watched_)
        if (w.box) boxes << w.box;
    return boxes;
}

int EditedRecord::WatchValue(std::function<QVariant()> value, int part) {
    Watched w;
    w.value = std::move(value);
    w.part = part;
    watched_ << w;
    return int(watched_.size() - 1);
}

void EditedRecord::Watch(const QWidget* form, const QStringList& names, int part) {
    QList<QWidget*> boxes;
    for (const QString& name : names) {
        QWidget* w = Named(form, name);
        if (!w) qWarning() << "EditedRecord::Watch: no control" << name;
        boxes << w;
    }
    Watch(boxes, part);
}

void EditedRecord::Watch(const QList<QWidget*>& boxes, int part) {
    for (QWidget* b : boxes) Watch(b, std::function<QVariant()>(), part);
}

void EditedRecord::Watch(QWidget* box, std::function<QVariant()> meaning, int part) {
    if (!box) return;
    Watched entry;
    entry.box = box;
    entry.value = std::move(meaning);
    entry.part = part;
    watched_ << entry;
    const int i = int(watched_.size() - 1);
    Connect(i, box);
    watched_[i].snapshot = ValueOf(watched_[i]);
}

// Every change of the box, whoever makes it.
void EditedRecord::Connect(int i, QWidget* b) {
    const auto changed = [this, i] { OnChange(i); };
    if (auto* e = qobject_cast<QLineEdit*>(b)) {
        connect(e, &QLineEdit::textChanged, this, changed);
    } else if (auto* c = qobject_cast<QComboBox*>(b)) {
        connect(c, &QComboBox::currentIndexChanged, this, changed);
        connect(c, &QComboBox::currentTextChanged, this, changed);
        if (c->isEditable()) connect(c, &QComboBox::editTextChanged, this, changed);
    } else if (auto* a = qobject_cast<QAbstractButton*>(b)) {
        connect(a, &QAbstractButton::toggled, this, changed);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(b)) {
        connect(p, &QPlainTextEdit::textChanged, this, changed);
    } else if (auto* t = qobject_cast<QTextEdit*>(b)) {
        connect(t, &QTextEdit::textChanged, this, changed);
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(b)) {
        connect(d, &QDateTimeEdit::dateTimeChanged, this, changed);
    } else if (auto* sp = qobject_cast<QSpinBox*>(b)) {
        connect(sp, &QSpinBox::valueChanged, this, changed);
    } else if (auto* ds = qobject_cast<QDoubleSpinBox*>(b)) {
        connect(ds, &QDoubleSpinBox::valueChanged, this, changed);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(b); view && (qobject_cast<QTreeWidget*>(b) || qobject_cast<QListWidget*>(b))) {
        // A picker: its lines, their ticks and texts, and the line chosen.
        QAbstractItemModel* m = view->model();
        connect(m, &QAbstractItemModel::rowsInserted, this, changed);
        connect(m, &QAbstractItemModel::rowsRemoved, this, changed);
        connect(m, &QAbstractItemModel::modelReset, this, changed);
        connect(m, &QAbstractItemModel::dataChanged, this, changed);
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, changed);
    } else if (!watched_[i].value) {
        qWarning() << "EditedRecord::Watch: no edits known for" << b->metaObject()->className() << b->objectName();
    }
}

// ---- What is held ----

void EditedRecord::Hold(const QWidget* form, const QStringList& names) {
    for (const QString& name : names) {
        QWidget* w = Named(form, name);
        if (!w) qWarning() << "EditedRecord::Hold: no control" << name;
        Hold(w);
    }
}

void EditedRecord::Hold(QWidget* other) {
    if (!other || held_.contains(other)) return;
    held_ << other;
    other->installEventFilter(this);
    connect(other, &QObject::destroyed, this, [this, other] { held_.removeAll(other); });
}

QString EditedRecord::KeyHeldNote() { return QStringLiteral("输入的内容还没有保存，保存后才能用键盘移到其他记录"); }

void EditedRecord::NoteKeyHeld(QWidget* list) {
    const QString note = KeyHeldNote();
    // A window without a status bar: a tip at the list, said once while it shows.
    if (!StatusNote(note, list) && list && list->isVisible() && (!QToolTip::isVisible() || QToolTip::text() != note))
        QToolTip::showText(list->mapToGlobal(QPoint(0, list->height())), note, list, QRect(), 5000);
}

QString EditedRecord::DropQuestion() { return QStringLiteral("输入的内容还没有保存，确定要放弃吗？"); }
QString EditedRecord::DropTitle() { return QStringLiteral("提示"); }

bool EditedRecord::MayDropAll(const QList<EditedRecord*>& records) {
    bool typed = false;
    for (EditedRecord* r : records) typed = typed || (r && r->IsTyped());
    if (!typed || g_agreed > 0) return true;
    if (!AgreedToDrop()) return false;
    for (EditedRecord* r : records)
        if (r) r->ClearTyped();
    return true;
}

bool EditedRecord::MayDropAllOf(const QWidget* screen) {
    return !screen || MayDropAll(screen->findChildren<EditedRecord*>());
}

bool EditedRecord::MayDrop(int parts) {
    if (parts == kAllParts) return MayDropAll(QList<EditedRecord*>{this});
    if (!IsTyped(parts) || g_agreed > 0) return true;
    if (!AgreedToDrop()) return false;
    ClearTyped(parts);
    return true;
}

bool EditedRecord::FollowingKey() { return NotesForKey::On(); }

QModelIndex EditedRecord::AfterKey(const QModelIndex& from, const QModelIndex& to) {
    if (HoldsKeys()) {
        // The keys never take the list off the record being typed.
        if (newRow_.isValid()) return newRow_;
        if (shown_.isValid()) return shown_;
        return from;
    }
    // A key or a search that reaches no line of data (a grid's heading row) shows nothing
    // and moves nothing.
    if (to.isValid() && !(to.flags() & Qt::ItemIsSelectable)) return from.isValid() ? from : QModelIndex(shown_);
    if (!SameRow(from, to) && to.isValid()) Follow(to, true);
    if (shown_.isValid() && !SameRow(shown_, to)) return shown_;
    return to;
}

void EditedRecord::Follow(const QModelIndex& index, bool forKey) {
    if (!follower_ || following_) return;
    following_ = true;
    // What it says in a box with 确定 alone is a note while a key moves the list.
    std::optional<NotesForKey> notes;
    if (forKey) notes.emplace();
    // Reset even when the follower throws (a database error shown by its guard).
    struct Done {
        EditedRecord* r;
        ~Done() { r->following_ = false; }
    } done{this};
    // The follower shows the record as a handler would: one action, one fill.
    const Sql::ActionScope action;
    const Filling fill;
    follower_(index);
}

void EditedRecord::ListKeyMoved(const QModelIndex& from, const QModelIndex& to) {
    keyOnList_ = false;
    const QPointer<QAbstractItemView> list(list_);
    const bool focused = list_->hasFocus();
    const QModelIndex anchor = AfterKey(from, to);
    if (!list) return;
    // The keys stay with the list, wherever the show put the focus.
    if (focused && !list->hasFocus() && list->isVisible() && list->isEnabled()) list->setFocus(Qt::OtherFocusReason);
    MarkAgain(anchor);
    ResumePainting();
}

void EditedRecord::HoldPainting() {
    QWidget* viewport = list_ ? list_->viewport() : nullptr;
    if (paintingHeld_ || !viewport || !viewport->updatesEnabled()) return;
    viewport->setUpdatesEnabled(false);
    paintingHeld_ = true;
    // A key that moves nothing gives the painting back once it has been delivered.
    QTimer::singleShot(0, this, [this] {
        if (!following_) ResumePainting();
    });
}

void EditedRecord::ResumePainting() {
    if (!paintingHeld_) return;
    paintingHeld_ = false;
    if (list_ && list_->viewport()) list_->viewport()->setUpdatesEnabled(true);
}

void EditedRecord::MarkAgain(const QModelIndex& anchor) {
    const QModelIndex current = list_->currentIndex();
    if (!anchor.isValid() || SameRow(current, anchor)) return;
    // Back on the record shown, in the column the user is in (a grid's row is its cells);
    // a list box selects the line its key reached once the record has followed, so the line
    // is marked again once the key is done.
    const QModelIndex cell = current.isValid() && current.parent() == anchor.parent() &&
                                     (anchor.siblingAtColumn(current.column()).flags() & Qt::ItemIsSelectable)
                                 ? anchor.siblingAtColumn(current.column())
                                 : anchor;
    list_->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    keyAnchor_ = QPersistentModelIndex(cell);
}

void EditedRecord::BackToShown() {
    if (list_ && follower_) MarkAgain(AfterClick(list_->currentIndex()));
}

QModelIndex EditedRecord::AfterClick(const QModelIndex& current) const {
    if (!new_ && shown_.isValid() && !SameRow(shown_, current)) return shown_;
    return current;
}

bool EditedRecord::MovesRow(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    case Qt::Key_Space:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return false;
    default:
        break;
    }
    // A typed letter searches the list for a row that begins with it.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return mods == Qt::NoModifier && !e->text().isEmpty() && e->text().at(0).isPrint();
}

bool EditedRecord::OpensOrCloses(const QAbstractItemView* tree, const QKeyEvent* e) {
    const auto* view = qobject_cast<const QTreeView*>(tree);
    if (!view || (e->key() != Qt::Key_Left && e->key() != Qt::Key_Right)) return false;
    const QModelIndex current = view->currentIndex();
    if (!current.isValid()) return false;
    const QModelIndex node = current.siblingAtColumn(0);
    const bool open = view->isExpanded(node);
    const bool hasChildren = view->model()->hasChildren(node);
    if (auto* widget = qobject_cast<const QTreeWidget*>(tree)) {
        // A node whose children wait to be made shows its indicator all the same.
        if (const QTreeWidgetItem* item = widget->currentItem())
            if (item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator) return e->key() == Qt::Key_Left ? open : !open;
    }
    return e->key() == Qt::Key_Left ? open && hasChildren : hasChildren && !open;
}

QString EditedRecord::SearchedFor(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::InputMethod) return {};
    const QString text = static_cast<QInputMethodEvent*>(event)->commitString();
    if (text.isEmpty()) return {};
    // A closed combo box that takes no typing searches its entries.
    if (auto* combo = qobject_cast<QComboBox*>(watched)) return combo->isEditable() ? QString() : text;
    // A list searches its lines, unless a key would open a cell's editor (the text is then
    // the cell's; an editor already open has the keys and the commits itself).
    auto* view = qobject_cast<QAbstractItemView*>(watched);
    if (!view || (view->editTriggers() & QAbstractItemView::AnyKeyPressed)) return {};
    return text;
}

bool EditedRecord::HeldInput(QObject* watched, QEvent* event) const {
    if (event->type() == QEvent::Wheel) {
        // The wheel over a closed combo box steps its entry; over a list it only scrolls.
        auto* combo = qobject_cast<QComboBox*>(watched);
        return combo && !combo->view()->isVisible();
    }
    // Text committed by an input method is typed letters: a list or closed combo box
    // searches for it.
    if (event->type() == QEvent::InputMethod) return !SearchedFor(watched, event).isEmpty();
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (auto* combo = qobject_cast<QComboBox*>(watched)) {
        // Alt+↓, F4 and Space open the drop-down, where a choice reaches the screen.
        if (key->modifiers() & Qt::AltModifier) return false;
        if (combo->isEditable()) {
            // Its text box takes letters, Home and End; ↑ ↓ and the pages step the entry.
            return key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_PageUp ||
                   key->key() == Qt::Key_PageDown;
        }
        return MovesRow(key);
    }
    const bool grid = qobject_cast<QTableView*>(watched) != nullptr;
    // In the record's own grid Home and End alone keep to the row and still move along it.
    if (grid && watched == list_ && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End) &&
        !(key->modifiers() & Qt::ControlModifier))
        return false;
    if (MovesRow(key)) return true;
    // In a list box ← and → move too; in a tree they move unless they only open or close
    // the node; in a grid they keep to the row.
    const bool sideways = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right;
    if (!sideways || grid) return false;
    return !OpensOrCloses(qobject_cast<QAbstractItemView*>(watched), key);
}

QList<EditedRecord*> EditedRecord::Replaced() const {
    QList<EditedRecord*> records{const_cast<EditedRecord*>(this)};
    if (!list_) return records;
    for (EditedRecord* r : list_->window()->findChildren<EditedRecord*>())
        if (r != this && r->held_.contains(list_)) records << r;
    return records;
}

QModelIndex EditedRecord::ChosenAt(const QPoint& pos) const {
    if (!list_) return {};
    const QModelIndex at = list_->indexAt(pos);
    // A grid's fixed row and its empty part below or beside the cells choose the current
    // row, as the grid's click reads it; the empty part of another list chooses nothing.
    const auto currentRow = [this] {
        const QModelIndex current = list_->currentIndex();
        return current.isValid() && (current.flags() & Qt::ItemIsSelectable) ? current.siblingAtColumn(0) : QModelIndex();
    };
    if (!at.isValid()) return qobject_cast<QTableView*>(list_) ? currentRow() : QModelIndex();
    if (!(at.flags() & Qt::ItemIsSelectable)) {
        // A grid's fixed cell: the fixed column of a row stands for that row.
        const QModelIndex rowEnd = at.siblingAtColumn(at.model()->columnCount(at.parent()) - 1);
        if (rowEnd.flags() & Qt::ItemIsSelectable) return at.siblingAtColumn(0);
        return currentRow();
    }
    if (at.data(Qt::CheckStateRole).isValid()) {
        // A line's tick box ticks it (what the user types into the list) and chooses nothing.
        QStyleOptionViewItem opt;
        opt.initFrom(list_->viewport());
        opt.rect = list_->visualRect(at);
        opt.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        if (list_->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, list_).contains(pos)) return {};
    }
    if (const auto* tree = qobject_cast<const QTreeView*>(list_)) {
        // The branch sign in front of a node opens or closes it and chooses nothing.
        const QRect node = tree->visualRect(at.siblingAtColumn(0));
        if (pos.x() < node.left() && pos.x() >= node.left() - tree->indentation() && tree->model()->hasChildren(at.siblingAtColumn(0)) &&
            (tree->rootIsDecorated() || at.parent().isValid()))
            return {};
    }
    return at.siblingAtColumn(0);
}

bool EditedRecord::Pressed(const QMouseEvent* mouse, bool doubleClick) {
    const QPoint pos = mouse->position().toPoint();
    // Kept as a persistent index: the show may read the list anew.
    const QPersistentModelIndex chosen(ChosenAt(pos));
    if (!chosen.isValid() && noLine_ && !doubleClick) {
        // No line under it (nor a current one for a grid's fixed row): the screen's click
        // for a list without a record to show.
        const QModelIndex at = list_->indexAt(pos);
        if (!at.isValid() || !(at.flags() & Qt::ItemIsSelectable)) return PressedOnNoLine();
    }
    // A press that chooses no record, or the record being typed in its own row: the list
    // does with it what it does (opens a node, moves within the row).
    if (!chosen.isValid() || SameRow(newRow_, chosen)) return false;
    // The second press of a double click chooses what its first press chose.
    if (doubleClick && SameRow(shown_, chosen)) return false;
    if (picking_ && picking_(chosen)) {
        // What is typed stays as it is; the row is only picked.
        const QPointer<EditedRecord> self(this);
        Follow(chosen, false);
        return !self || !list_;
    }
    const QList<EditedRecord*> replaced = Replaced();
    const bool typed = std::any_of(replaced.cbegin(), replaced.cend(), [](const EditedRecord* r) { return r->IsTyped(); });
    if (typed && !AgreedToDrop()) return true;
    QList<QPointer<EditedRecord>> holders;
    for (EditedRecord* r : replaced)
        if (r != this) holders << r;
    const QPointer<EditedRecord> self(this);
    const bool recordBefore = shown_.isValid() || new_;
    const Sql::ActionScope action;
    {
        // What was typed stays typed until the show marks the chosen record shown (a show
        // whose read fails leaves it typed); questions of the screen's own within the show
        // are answered.
        const Agreed agreed(typed);
        Follow(chosen, false);
    }
    if (!self || !list_) return true;
    // The show failed (its box said why), or it was refused while a record was shown: the
    // list stays on the record shown. (A list whose show marks nothing, such as a picker
    // that writes its choice into a box, moves as the show leaves it.)
    const Sql::ActionState* state = Sql::CurrentAction();
    if (state && (state->said || state->failure)) return true;
    if (recordBefore && !SameRow(shown_, chosen) && !SameRow(newRow_, chosen)) return true;
    // The chosen record is shown: what the user agreed to drop in the records that hold
    // the list (their boxes shown afresh with it) is dropped.
    if (typed)
        for (const QPointer<EditedRecord>& r : holders)
            if (r) r->ClearTyped();
    return false;
}

bool EditedRecord::PressedOnNoLine() {
    const QList<EditedRecord*> replaced = Replaced();
    const bool typed = noLineDrops_ && std::any_of(replaced.cbegin(), replaced.cend(), [](const EditedRecord* r) { return r->IsTyped(); });
    if (typed && !AgreedToDrop()) return true;
    QList<QPointer<EditedRecord>> dropping;
    for (EditedRecord* r : replaced) dropping << r;
    const QPointer<EditedRecord> self(this);
    const Sql::ActionScope action;
    {
        // The screen's own questions within it are answered; it replaces what it drops.
        const Agreed agreed(typed);
        const Filling fill;
        noLine_();
    }
    if (!self || !list_) return true;
    const Sql::ActionState* state = Sql::CurrentAction();
    if (state && state->failure) return true;
    // What the user agreed to drop is dropped: what the boxes hold now (emptied, or a new
    // record begun afresh) is what they show, and nothing counts as typed.
    if (typed)
        for (const QPointer<EditedRecord>& r : dropping)
            if (r && r->IsTyped()) r->ClearTyped();
    return false;
}

void EditedRecord::Collapsed(const QModelIndex& node) {
    // The user's own closing of a node (the screen's code closing nodes leaves the current
    // node to the screen).
    if (!list_ || !follower_ || following_ || !InUserInput() || !node.isValid()) return;
    const QModelIndex current = list_->currentIndex();
    bool hidden = false;
    for (QModelIndex p = current.parent(); p.isValid() && !hidden; p = p.parent()) hidden = SameRow(p, node);
    if (!hidden) return;
    // With something typed the typing stays, and so does the node it is typed for.
    const QList<EditedRecord*> replaced = Replaced();
    if (std::any_of(replaced.cbegin(), replaced.cend(), [](const EditedRecord* r) { return r->IsTyped(); })) return;
    // The closed node becomes the line the keys go on from, and its record is shown as a
    // press on it shows it.
    const QPersistentModelIndex chosen(node.siblingAtColumn(0));
    const QPersistentModelIndex shownBefore(shown_);
    list_->selectionModel()->setCurrentIndex(chosen, QItemSelectionModel::ClearAndSelect);
    const QPointer<EditedRecord> self(this);
    const Sql::ActionScope action;
    Follow(chosen, false);
    if (!self || !list_) return;
    // A show that failed (its box said why) or that kept the record shown leaves the list
    // on that record.
    const Sql::ActionState* state = Sql::CurrentAction();
    const bool failed = state && (state->said || state->failure);
    if (shownBefore.isValid() && (failed || !SameRow(shown_, chosen)) && shown_.isValid())
        list_->selectionModel()->setCurrentIndex(shown_, QItemSelectionModel::ClearAndSelect);
}

bool EditedRecord::eventFilter(QObject* watched, QEvent* event) {
    // The list's viewport, told by its parent alone: while the list is being destroyed no
    // call on it is safe. Gestures are watched where the record has a show of its own; a
    // sheet edited in its cells keeps its clicks.
    // The key that a list box's record put back, or the release of a gesture, is done: the
    // line is marked again.
    if (keyAnchor_.isValid() && list_ &&
        ((watched == list_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
                               event->type() == QEvent::InputMethod || event->type() == QEvent::FocusOut)) ||
         watched->parent() == list_)) {
        const QModelIndex anchor = std::exchange(keyAnchor_, QPersistentModelIndex());
        if (list_->currentIndex() != anchor || !list_->selectionModel()->isSelected(anchor))
            list_->selectionModel()->setCurrentIndex(anchor, QItemSelectionModel::ClearAndSelect);
    }
    if (list_ && follower_ && watched->parent() == list_ && !held_.contains(watched)) {
        const QEvent::Type type = event->type();
        // Ctrl and Shift choose as a plain click does (a Ctrl release would take the mark off
        // the record shown): the record shown stays marked.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease)
            static_cast<QMouseEvent*>(event)->setModifiers(Qt::NoModifier);
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const bool doubleClick = type == QEvent::MouseButtonDblClick;
            // A press with no other button held begins a gesture of its own (the release of
            // one whose question was answered went to the question's box).
            if (!doubleClick && (mouse->buttons() & ~mouse->button()) == Qt::NoButton) gesture_ = Gesture::None;
            if (gesture_ == Gesture::Taken || (doubleClick && lastTaken_)) {
                gesture_ = Gesture::Taken;
                event->accept();
                return true;
            }
            const bool taken = Pressed(mouse, doubleClick);
            gesture_ = taken ? Gesture::Taken : Gesture::Going;
            lastTaken_ = taken;
            if (taken) {
                event->accept();
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            // A drag with a button held chooses nothing: the press chose.
            if (static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton && gesture_ != Gesture::None) {
                event->accept();
                return true;
            }
            break;
        case QEvent::MouseButtonRelease: {
            const bool taken = gesture_ == Gesture::Taken;
            // A list box or a tree selects the line a drag from a selected line ends on when
            // the button is released: the line chosen at the press is marked again once the
            // list has had the release.
            if (gesture_ == Gesture::Going && !qobject_cast<QTableView*>(list_) && list_->currentIndex().isValid())
                keyAnchor_ = QPersistentModelIndex(list_->currentIndex());
            if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) gesture_ = Gesture::None;
            if (taken) {
                event->accept();
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    // The record's list, or a list or combo box it holds, while the record is typed: the
    // keys that would move its current row or entry (and with it the record shown), and an
    // input method's commit that would search it, are held.
    const bool own = listFiltered_ && watched == list_;
    if ((own || held_.contains(watched)) && HeldInput(watched, event) && (own ? HoldsKeys() : IsTyped())) {
        event->accept();
        NoteKeyHeld(qobject_cast<QWidget*>(watched));
        return true;
    }
    // Any other key of the user on the list, or text an input method commits there (the
    // same letters typed by keys: the list searches its lines for them): the row it reaches
    // is shown (or the list goes back to the record shown) once the list has moved.
    if (own) {
        if (event->type() == QEvent::KeyPress) {
            // With no record shown, the line a list box made current when it took the focus
            // (current, not chosen) is no place to move on from: ↓ goes to the first line.
            // A grid keeps its current row as the screen left it, and ↑ and ↓ go on from it.
            if (const int key = static_cast<QKeyEvent*>(event)->key(); key == Qt::Key_Down && qobject_cast<QListView*>(list_) &&
                !shown_.isValid() && list_->currentIndex().isValid() && !list_->selectionModel()->isSelected(list_->currentIndex()))
                list_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
            // A key from a node hidden under a closed node (the record shown, kept through
            // a close while it was typed, then saved) goes on from the closed node that holds
            // it, as from the line the user sees marked.
            if (auto* tree = qobject_cast<QTreeView*>(list_); tree && (MovesRow(static_cast<QKeyEvent*>(event)) ||
                                                                      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Left ||
                                                                      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Right)) {
                const QModelIndex current = tree->currentIndex();
                QModelIndex closed;
                for (QModelIndex p = current.parent(); p.isValid(); p = p.parent())
                    if (!tree->isExpanded(p)) closed = p;
                if (closed.isValid()) tree->selectionModel()->setCurrentIndex(closed.siblingAtColumn(0), QItemSelectionModel::ClearAndSelect);
            }
            keyOnList_ = true;
            keyFrom_ = QPersistentModelIndex(list_->currentIndex());
            if (follower_) HoldPainting();
        } else if (event->type() == QEvent::KeyRelease || event->type() == QEvent::FocusOut) {
            keyOnList_ = false;
            if (!following_) ResumePainting();
        } else if (const QString text = SearchedFor(watched, event); !text.isEmpty()) {
            const QPointer<EditedRecord> self(this);
            keyOnList_ = true;
            keyFrom_ = QPersistentModelIndex(list_->currentIndex());
            if (follower_) HoldPainting();
            list_->keyboardSearch(text);
            if (!self) return true;
            keyOnList_ = false;
            ResumePainting();
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
