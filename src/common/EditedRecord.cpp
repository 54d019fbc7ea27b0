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
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtDebug>

namespace {
// Two indexes of the same row (or node), whatever their columns.
bool SameRow(const QModelIndex& a, const QModelIndex& b) {
    return a.isValid() && b.isValid() && a.row() == b.row() && a.parent() == b.parent() && a.model() == b.model();
}
// Followers running for a key, on any list of any screen.
int g_followingKey = 0;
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
    EndNew();
}

void EditedRecord::StartNew(const QModelIndex& row) {
    new_ = true;
    newRow_ = QPersistentModelIndex(row.isValid() ? row.siblingAtColumn(0) : row);
}

void EditedRecord::EndNew() {
    new_ = false;
    newRow_ = QPersistentModelIndex();
    typed_ = false;
}

void EditedRecord::MarkTyped() {
    typed_ = true;
    emit Typed();
}

void EditedRecord::Watch(const QWidget* form, const QStringList& names) {
    QList<QWidget*> boxes;
    for (const QString& name : names) {
        QWidget* w = FindControl(form, name);
        if (!w) qWarning() << "EditedRecord::Watch: no control" << name;
        boxes << w;
    }
    Watch(boxes);
}

void EditedRecord::Watch(const QList<QWidget*>& boxes) {
    const auto mark = [this] { MarkTyped(); };
    for (QWidget* w : boxes) {
        if (!w) continue;
        // A change counts as the user's while the box has the keyboard (or its calendar
        // is open): code fills boxes from elsewhere.
        const auto markIfFocused = [this, w] {
            if (w->hasFocus()) MarkTyped();
        };
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            connect(e, &QLineEdit::textEdited, this, mark);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            connect(c, &QComboBox::activated, this, mark);
            if (c->lineEdit()) connect(c->lineEdit(), &QLineEdit::textEdited, this, mark);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            connect(b, &QAbstractButton::clicked, this, mark);
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
            connect(p, &QPlainTextEdit::textChanged, this, markIfFocused);
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            connect(t, &QTextEdit::textChanged, this, markIfFocused);
        } else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
            connect(d, &QDateTimeEdit::dateTimeChanged, this, [this, d] {
                const QCalendarWidget* calendar = d->calendarPopup() ? d->calendarWidget() : nullptr;
                if (d->hasFocus() || (calendar && calendar->isVisible())) MarkTyped();
            });
        } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
            connect(s, &QSpinBox::valueChanged, this, markIfFocused);
        } else if (auto* ds = qobject_cast<QDoubleSpinBox*>(w)) {
            connect(ds, &QDoubleSpinBox::valueChanged, this, markIfFocused);
        } else if (auto* tree = qobject_cast<TreeView*>(w)) {
            connect(tree, &TreeView::NodeClick, this, mark);
            connect(tree, &TreeView::NodeCheck, this, mark);
            connect(tree, &QTreeWidget::itemActivated, this, mark);
        } else if (auto* tw = qobject_cast<QTreeWidget*>(w)) {
            connect(tw, &QTreeWidget::itemClicked, this, mark);
            connect(tw, &QTreeWidget::itemActivated, this, mark);
        } else if (auto* lw = qobject_cast<QListWidget*>(w)) {
            connect(lw, &QListWidget::itemClicked, this, mark);
            connect(lw, &QListWidget::itemActivated, this, mark);
            connect(lw, &QListWidget::itemChanged, this, markIfFocused);
        } else {
            qWarning() << "EditedRecord::Watch: no edits known for" << w->metaObject()->className() << w->objectName();
        }
    }
}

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

QString EditedRecord::DropQuestion() { return QStringLiteral("输入的内容还没有保存，确定要放弃吗？"); }

bool EditedRecord::MayDropAll(std::initializer_list<EditedRecord*> records) {
    for (EditedRecord* r : records) {
        if (!r->IsTyped()) continue;
        if (!r->MayDrop()) return false;
        for (EditedRecord* other : records) other->ClearTyped();
        return true;
    }
    return true;
}

bool EditedRecord::MayDrop() {
    if (!typed_) return true;
    if (MsgBox(DropQuestion(), vbOKCancel + vbQuestion + vbDefaultButton2) != vbOK) return false;
    typed_ = false;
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
    // In a list box or a tree ← and → move too (to the parent node, the first child);
    // in a grid they keep to the row.
    const bool sideways = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right;
    return sideways && !qobject_cast<QTableView*>(watched);
}

bool EditedRecord::eventFilter(QObject* watched, QEvent* event) {
    // A list box of the record, or a list or combo box it holds, while the record is
    // typed: the keys that would move its current row or entry (and with it the record
    // shown) are held.
    if (typed_ && ((listFiltered_ && watched == list_) || held_.contains(watched)) && HeldKey(watched, event)) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TypedParts::Bind(EditedRecord* record, int boxesPart) {
    record_ = record;
    boxesPart_ = boxesPart;
    QObject::connect(record, &EditedRecord::Typed, record, [this] {
        if (!marking_) parts_ |= boxesPart_;
    });
}

void TypedParts::Mark(int part) { Restore(Parts() | part); }

void TypedParts::Restore(int parts) {
    if (parts == 0 || !record_) return;
    marking_ = true;
    record_->MarkTyped();
    marking_ = false;
    // The screen may refuse the mark (nothing could be saved).
    parts_ = record_->IsTyped() ? parts : 0;
}

void TypedParts::Saved(int part) {
    parts_ = Parts() & ~part;
    if (parts_ == 0) Clear();
}

void TypedParts::Clear() {
    parts_ = 0;
    if (record_) record_->ClearTyped();
}

int TypedParts::Parts() const { return record_ && record_->IsTyped() ? parts_ : 0; }
