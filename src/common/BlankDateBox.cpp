#include "common/BlankDateBox.h"

#include "common/EditedRecord.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>

namespace {
// Text that enters a digit into the box: the box takes the digits 0 to 9 alone.
bool EntersDigit(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The box showing its blank has no section for Tab to go to, and would keep the focus:
// it goes on to the next box of the window (the one before for Shift+Tab), as from a date.
void MoveFocusOn(QWidget* from, bool next) {
    QWidget* w = from;
    for (int guard = 0; guard < 10000; ++guard) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from) return;
        if (from->isAncestorOf(w) || w->window() != from->window() || w->focusProxy()) continue;
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}
}

BlankDateBox::BlankDateBox(QDateEdit* box) : QObject(box), box_(box) {
    box_->setSpecialValueText(QStringLiteral(" "));
    box_->installEventFilter(this);
}

void BlankDateBox::Show(const QDate& date) {
    offered_ = false;
    box_->setDate(date.isValid() && date > box_->minimumDate() ? date : box_->minimumDate());
}

QDate BlankDateBox::Date() const {
    const QDate date = box_->date();
    if (date <= box_->minimumDate()) return {};
    if (offered_ && date == QDate::currentDate()) return {};
    return date;
}

void BlankDateBox::WatchIn(EditedRecord* record, int part) {
    record_ = record;
    record->Watch(box_, [this] {
        const QDate date = Date();
        return date.isValid() ? QVariant(date) : QVariant();
    }, part);
    if (QCalendarWidget* calendar = box_->calendarWidget()) {
        connect(calendar, &QCalendarWidget::clicked, this, [this] { Given(); });
        connect(calendar, &QCalendarWidget::activated, this, [this] { Given(); });
    }
}

void BlankDateBox::Offer() {
    if (offered_ || Date().isValid()) return;
    const EditedRecord::Filling filling;
    box_->setDate(QDate::currentDate());
    offered_ = true;
}

void BlankDateBox::Given() {
    if (!offered_) return;
    if (record_) record_->UserChanges(box_, [this] { offered_ = false; });
    else offered_ = false;
}

bool BlankDateBox::TypesDate(const QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return EntersDigit(key->text());
        }
    }
    case QEvent::Wheel:
        return true;
    case QEvent::InputMethod:
        // A commit the box takes nothing from (a word such as 年, a letter, a full-width
        // digit) gives no date.
        return EntersDigit(static_cast<const QInputMethodEvent*>(event)->commitString());
    default:
        return false;
    }
}

bool BlankDateBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_) return QObject::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn) {
        Offer();
    } else if (type == QEvent::FocusOut && offered_ && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        const EditedRecord::Filling filling;
        if (!Date().isValid()) box_->setDate(box_->minimumDate());
        offered_ = false;
    } else if (type == QEvent::KeyPress && !box_->isReadOnly() &&
               (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace)) {
        // The date is taken back to none: the box shows its blank (typed when a date was
        // shown).
        offered_ = false;
        box_->setDate(box_->minimumDate());
        event->accept();
        return true;
    } else if (type == QEvent::KeyPress && !Date().isValid() && !offered_ &&
               (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backtab)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        MoveFocusOn(box_, key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
        event->accept();
        return true;
    } else if (type == QEvent::InputMethod && !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty() &&
               !EntersDigit(static_cast<QInputMethodEvent*>(event)->commitString())) {
        // A commit with no digit in it (a word such as 年, a letter, a full-width digit)
        // enters nothing: its composition is taken back and the box shows what it showed.
        QInputMethodEvent none;
        QCoreApplication::sendEvent(box_, &none);
        event->accept();
        return true;
    } else if (TypesDate(event) && !box_->isReadOnly() && box_->isEnabled()) {
        // Typing into a box without a date types into today; a step on its blank gives
        // today itself.
        const bool blank = !offered_ && !Date().isValid();
        Offer();
        Given();
        const QString text = type == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->text() : QString();
        const bool step = type == QEvent::Wheel || (type == QEvent::KeyPress && !EntersDigit(text));
        if (blank && step) {
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
