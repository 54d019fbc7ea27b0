#include "common/EditedRecord.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace {
// Two indexes of the same row (or node), whatever their columns.
bool SameRow(const QModelIndex& a, const QModelIndex& b) {
    return a.isValid() && b.isValid() && a.row() == b.row() && a.parent() == b.parent() && a.model() == b.model();
}
}

EditedRecord* EditedRecord::Of(QAbstractItemView* list) {
    if (!list) return nullptr;
    if (auto* own = list->findChild<EditedRecord*>(QString(), Qt::FindDirectChildrenOnly)) return own;
    return new EditedRecord(list, false);
}

EditedRecord::EditedRecord(QAbstractItemView* list, bool listReportsKeys) : QObject(list), list_(list) {
    if (!listReportsKeys) list->installEventFilter(this);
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
}

QModelIndex EditedRecord::AfterKey(const QModelIndex& from, const QModelIndex& to) {
    if (new_) {
        // The keys never take the list off the new record being typed.
        if (newRow_.isValid()) return newRow_;
        return from;
    }
    if (!SameRow(from, to) && to.isValid() && follower_ && !following_) {
        following_ = true;
        follower_(to);
        following_ = false;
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

bool EditedRecord::eventFilter(QObject* watched, QEvent* event) {
    // A list box while a new record is typed: the keys that would move its current row
    // (and with it the record shown) are held.
    if (watched == list_ && new_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (MovesRow(key) || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
            key->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
