#include "common/EditedRecord.h"

#include "common/Controls.h"
#include "common/MsgBox.h"
#include "common/TreeView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>
#include <QToolTip>
#include <QTreeWidget>
#include <QtDebug>

namespace {
// Two indexes of the same row (or node), whatever their columns.
bool SameRow(const QModelIndex& a, const QModelIndex& b) {
    return a.isValid() && b.isValid() && a.row() == b.row() && a.parent() == b.parent() && a.model() == b.model();
}
// Followers running for a key, on any list of any screen.
int g_followingKey = 0;

// The events by which the user starts to change a box (or comes to it to change it):
// what it holds then is what it showed, should the change follow. A button changes on
// the release of the mouse or of Space, and a drop-down's choice is made on the release.
bool IsInput(QEvent::Type t) {
    switch (t) {
    case QEvent::FocusIn:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// What a tree or a list box used as a picker holds: the item chosen and the ticks.
QVariant PickerValue(const QTreeWidget* tree) {
    QStringList ticked;
    if (const auto* keyed = qobject_cast<const TreeView*>(tree)) {
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
            if ((*it)->checkState(0) != Qt::Unchecked) ticked << TreeView::Key(*it) + QLatin1Char('=') + QString::number((*it)->checkState(0));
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
}

EditedRecord* EditedRecord::Of(QAbstractItemView* list) {
    if (!list) return nullptr;
    if (auto* own = list->findChild<EditedRecord*>(QString(), Qt::FindDirectChildrenOnly)) return own;
    return new EditedRecord(list, false);
}

EditedRecord::EditedRecord(QAbstractItemView* list, bool listReportsKeys) : QObject(list), list_(list) {
    if (!listReportsKeys) {
        list->installEventFilter(this);
        listFiltered_ = true;
    }
}

void EditedRecord::Show(const QModelIndex& index) {
    shown_ = QPersistentModelIndex(index.isValid() ? index.siblingAtColumn(0) : index);
    none_ = false;
    EndNew();
}

void EditedRecord::Relocate(const QModelIndex& index) {
    shown_ = QPersistentModelIndex(index.isValid() ? index.siblingAtColumn(0) : index);
    none_ = false;
}

void EditedRecord::ShowNone() {
    shown_ = QPersistentModelIndex();
    new_ = false;
    newRow_ = QPersistentModelIndex();
    none_ = true;
    ClearTyped();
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

// ---- What the user typed ----

QVariant EditedRecord::ValueOf(const Watched& w) const {
    if (w.value) return w.value();
    QWidget* b = w.box;
    if (!b) return {};
    if (auto* e = qobject_cast<QLineEdit*>(b)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(b)) return c->currentText();
    if (auto* a = qobject_cast<QAbstractButton*>(b)) return a->isChecked();
    if (auto* p = qobject_cast<QPlainTextEdit*>(b)) return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(b)) return t->toHtml();
    if (auto* d = qobject_cast<QDateTimeEdit*>(b)) return d->dateTime();
    if (auto* s = qobject_cast<QSpinBox*>(b)) return s->value();
    if (auto* ds = qobject_cast<QDoubleSpinBox*>(b)) return ds->value();
    if (auto* tree = qobject_cast<QTreeWidget*>(b)) return PickerValue(tree);
    if (auto* list = qobject_cast<QListWidget*>(b)) return PickerValue(list);
    return {};
}

int EditedRecord::TypedParts() const {
    if (none_) return 0;
    int parts = 0;
    for (const Watched& w : watched_)
        if (w.touched && !(parts & w.part) && ValueOf(w) != w.shown) parts |= w.part;
    return parts;
}

void EditedRecord::ClearTyped(int parts) {
    for (Watched& w : watched_) {
        if (!(w.part & parts)) continue;
        w.touched = false;
        w.shown = QVariant();
        // What a box holds now is what it shows; a list or tree is read when the user
        // comes to it.
        w.beforeKept = !w.picker && !w.value && w.box;
        w.before = w.beforeKept ? ValueOf(w) : QVariant();
    }
}

// The user changed watched item i (a signal only the user's edits raise when userOnly;
// otherwise a change seen while the user's input reaches the box or it has the keyboard).
// The first change since the record was shown keeps what the item held before it.
void EditedRecord::Touch(int i, bool userOnly) {
    Watched& w = watched_[i];
    if (!w.touched) {
        if (!w.beforeKept && !userOnly) return;
        w.touched = true;
        // Without what it held before (a change the code made for the user, unannounced)
        // nothing tells what it showed: it counts as changed.
        w.shown = w.beforeKept ? w.before : QVariant(QStringLiteral("\x1f<unknown>"));
    }
    emit Typed();
}

// A box changed, by the user (user: a change that only the user's edits make) or by
// whatever: a change the code makes to a box the user has not changed is what it shows.
void EditedRecord::Changed(int i, bool user) {
    Watched& w = watched_[i];
    if (w.touched) {
        if (user) emit Typed();
        return;
    }
    if (user) {
        Touch(i, false);
        return;
    }
    if (w.inInput) return;  // the user's own change: its signal follows
    if (OptionOfGroupInInput(i)) {
        // An option of the group the user chose in: it changes with the user's choice.
        Touch(i, false);
        return;
    }
    w.before = ValueOf(w);
    w.beforeKept = true;
}

bool EditedRecord::OptionOfGroupInInput(int i) const {
    auto* option = qobject_cast<QRadioButton*>(watched_[i].box.data());
    if (!option || !option->autoExclusive()) return false;
    for (const Watched& other : watched_)
        if (other.inInput && other.box && other.box != option && other.box->parentWidget() == option->parentWidget() &&
            qobject_cast<QRadioButton*>(other.box.data()))
            return true;
    return false;
}

void EditedRecord::UserChanges(QWidget* box, const std::function<void()>& change) {
    for (int i = 0; i < watched_.size(); ++i) {
        if (watched_[i].box != box) continue;
        Watched& w = watched_[i];
        if (!w.touched) {
            w.touched = true;
            w.shown = ValueOf(w);
        }
        change();
        emit Typed();
        return;
    }
    qWarning() << "EditedRecord::UserChanges: box not watched" << (box ? box->objectName() : QString());
    change();
}

void EditedRecord::UserChanges(int value, const std::function<void()>& change) {
    if (value < 0 || value >= watched_.size()) {
        change();
        return;
    }
    Watched& w = watched_[value];
    if (!w.touched) {
        w.touched = true;
        w.shown = ValueOf(w);
    }
    change();
    emit Typed();
}

int EditedRecord::WatchValue(std::function<QVariant()> value, int part) {
    Watched w;
    w.value = std::move(value);
    w.part = part;
    watched_ << w;
    return int(watched_.size() - 1);
}

// The user's input reaches item i (or the user comes to it: focus): a change it makes is
// the user's, and a list or tree is read as it stands before it.
void EditedRecord::Input(QObject* target, bool focusOnly, bool release) {
    const auto it = inputs_.constFind(target);
    if (it == inputs_.constEnd()) return;
    const int i = *it;
    Watched& w = watched_[i];
    // (A release ends an input that began with its press: what the box held before is
    // what it held then.)
    if (!release && !w.touched && (w.picker || !w.beforeKept)) {
        w.before = ValueOf(w);
        w.beforeKept = true;
    }
    if (focusOnly || w.inInput) return;
    w.inInput = true;
    // Until the input has been handled (the event loop comes round again).
    QMetaObject::invokeMethod(
        this,
        [this, i] {
            if (i < watched_.size()) watched_[i].inInput = false;
        },
        Qt::QueuedConnection);
}

void EditedRecord::Watch(const QWidget* form, const QStringList& names, int part) {
    QList<QWidget*> boxes;
    for (const QString& name : names) {
        QWidget* w = FindControl(form, name);
        if (!w) qWarning() << "EditedRecord::Watch: no control" << name;
        boxes << w;
    }
    Watch(boxes, part);
}

void EditedRecord::Watch(const QList<QWidget*>& boxes, int part) {
    for (QWidget* b : boxes) {
        if (!b) continue;
        const int i = int(watched_.size());
        Watched entry;
        entry.box = b;
        entry.part = part;
        watched_ << entry;
        // The user's input reaches the box, its inner editor, its drop-down or calendar.
        QList<QObject*> inputs{b};
        if (auto* c = qobject_cast<QComboBox*>(b)) {
            inputs << c->view() << c->view()->viewport();
        } else if (auto* d = qobject_cast<QDateTimeEdit*>(b); d && d->calendarPopup()) {
            inputs << d->calendarWidget();
            for (QWidget* inner : d->calendarWidget()->findChildren<QWidget*>()) inputs << inner;
        }
        for (QWidget* inner : b->findChildren<QWidget*>()) inputs << inner;
        for (QObject* o : inputs) {
            if (!o || inputs_.contains(o)) continue;
            inputs_.insert(o, i);
            o->installEventFilter(this);
        }

        const auto user = [this, i] { Touch(i, true); };
        // Any change: the user's while the input reaches the box, else the code's.
        const auto any = [this, i] { Changed(i, false); };
        // A box the user changes without a signal of its own: while the input reaches it
        // or it has the keyboard.
        const auto focused = [this, i, b] { Changed(i, watched_[i].inInput || b->hasFocus()); };
        if (auto* e = qobject_cast<QLineEdit*>(b)) {
            connect(e, &QLineEdit::textEdited, this, user);
            connect(e, &QLineEdit::textChanged, this, any);
        } else if (auto* c = qobject_cast<QComboBox*>(b)) {
            connect(c, &QComboBox::activated, this, user);
            connect(c, &QComboBox::currentTextChanged, this, any);
            if (c->lineEdit()) connect(c->lineEdit(), &QLineEdit::textEdited, this, user);
        } else if (auto* a = qobject_cast<QAbstractButton*>(b)) {
            connect(a, &QAbstractButton::clicked, this, user);
            connect(a, &QAbstractButton::toggled, this, any);
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(b)) {
            connect(p, &QPlainTextEdit::textChanged, this, focused);
        } else if (auto* t = qobject_cast<QTextEdit*>(b)) {
            connect(t, &QTextEdit::textChanged, this, focused);
        } else if (auto* d = qobject_cast<QDateTimeEdit*>(b)) {
            connect(d, &QDateTimeEdit::dateTimeChanged, this, [this, i, d] {
                const QCalendarWidget* calendar = d->calendarPopup() ? d->calendarWidget() : nullptr;
                Changed(i, watched_[i].inInput || d->hasFocus() || (calendar && calendar->isVisible()));
            });
        } else if (auto* s = qobject_cast<QSpinBox*>(b)) {
            connect(s, &QSpinBox::valueChanged, this, focused);
        } else if (auto* ds = qobject_cast<QDoubleSpinBox*>(b)) {
            connect(ds, &QDoubleSpinBox::valueChanged, this, focused);
        } else if (auto* tree = qobject_cast<TreeView*>(b)) {
            watched_[i].picker = true;
            connect(tree, &TreeView::NodeClick, this, user);
            connect(tree, &TreeView::NodeCheck, this, user);
            connect(tree, &QTreeWidget::itemActivated, this, user);
        } else if (auto* tw = qobject_cast<QTreeWidget*>(b)) {
            watched_[i].picker = true;
            connect(tw, &QTreeWidget::itemClicked, this, user);
            connect(tw, &QTreeWidget::itemActivated, this, user);
            connect(tw, &QTreeWidget::itemChanged, this, [this, i] {
                if (watched_[i].inInput) Touch(i, false);
            });
        } else if (auto* lw = qobject_cast<QListWidget*>(b)) {
            watched_[i].picker = true;
            connect(lw, &QListWidget::itemClicked, this, user);
            connect(lw, &QListWidget::itemActivated, this, user);
            const auto inInput = [this, i] {
                if (watched_[i].inInput) Touch(i, false);
            };
            connect(lw, &QListWidget::itemChanged, this, inInput);
            connect(lw, &QListWidget::currentRowChanged, this, inInput);
        } else {
            qWarning() << "EditedRecord::Watch: no edits known for" << b->metaObject()->className() << b->objectName();
        }
        Watched& w = watched_[i];
        w.beforeKept = !w.picker;
        if (w.beforeKept) w.before = ValueOf(w);
    }
}

// ---- What is held ----

void EditedRecord::Hold(const QWidget* form, const QStringList& names) {
    for (const QString& name : names) {
        QWidget* w = FindControl(form, name);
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
    if (!typed) return true;
    if (MsgBox(DropQuestion(), vbOKCancel + vbQuestion + vbDefaultButton2, DropTitle()) != vbOK) return false;
    for (EditedRecord* r : records)
        if (r) r->ClearTyped();
    return true;
}

bool EditedRecord::MayDropAllOf(const QWidget* screen) {
    return !screen || MayDropAll(screen->findChildren<EditedRecord*>());
}

bool EditedRecord::MayDrop(int parts) {
    if (parts == kAllParts) return MayDropAll(QList<EditedRecord*>{this});
    if (!IsTyped(parts)) return true;
    if (MsgBox(DropQuestion(), vbOKCancel + vbQuestion + vbDefaultButton2, DropTitle()) != vbOK) return false;
    ClearTyped(parts);
    return true;
}

bool EditedRecord::FollowingKey() { return g_followingKey > 0; }

QModelIndex EditedRecord::AfterKey(const QModelIndex& from, const QModelIndex& to) {
    if (HoldsKeys()) {
        // The keys never take the list off the record being typed.
        if (newRow_.isValid()) return newRow_;
        if (shown_.isValid()) return shown_;
        return from;
    }
    if (!SameRow(from, to) && to.isValid() && follower_ && !following_) {
        following_ = true;
        ++g_followingKey;
        // Reset even when the follower throws (a database error shown by its guard).
        struct Done {
            EditedRecord* r;
            ~Done() {
                r->following_ = false;
                --g_followingKey;
            }
        } done{this};
        follower_(to);
    }
    if (shown_.isValid() && !SameRow(shown_, to)) return shown_;
    return to;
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

bool EditedRecord::HeldKey(QObject* watched, QEvent* event) const {
    if (event->type() == QEvent::Wheel) {
        // The wheel over a closed combo box steps its entry; over a list it only scrolls.
        auto* combo = qobject_cast<QComboBox*>(watched);
        return combo && !combo->view()->isVisible();
    }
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
    if (MovesRow(key)) return true;
    // In a list box ← and → move too; in a tree they move unless they only open or close
    // the node; in a grid they keep to the row.
    const bool sideways = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right;
    if (!sideways || qobject_cast<QTableView*>(watched)) return false;
    return !OpensOrCloses(qobject_cast<QAbstractItemView*>(watched), key);
}

bool EditedRecord::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (IsInput(type))
        Input(watched, type == QEvent::FocusIn, type == QEvent::MouseButtonRelease || type == QEvent::KeyRelease);
    // A list box of the record, or a list or combo box it holds, while the record is
    // typed: the keys that would move its current row or entry (and with it the record
    // shown) are held.
    if (((listFiltered_ && watched == list_) || held_.contains(watched)) && HeldKey(watched, event) && IsTyped()) {
        event->accept();
        if (event->type() == QEvent::KeyPress) NoteKeyHeld(qobject_cast<QWidget*>(watched));
        return true;
    }
    return QObject::eventFilter(watched, event);
}
