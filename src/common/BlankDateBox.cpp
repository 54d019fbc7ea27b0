#include "common/BlankDateBox.h"

#include "common/EditedRecord.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFocusEvent>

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
    record->Watch(box_, [this] {
        const QDate date = Date();
        return date.isValid() ? QVariant(date) : QVariant();
    }, part);
    if (QCalendarWidget* calendar = box_->calendarWidget()) {
        const auto picked = [this, record] {
            if (offered_) record->UserChanges(box_, [this] { offered_ = false; });
        };
        connect(calendar, &QCalendarWidget::clicked, this, picked);
        connect(calendar, &QCalendarWidget::activated, this, picked);
    }
}

bool BlankDateBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_) {
        if (event->type() == QEvent::FocusIn && !offered_ && !Date().isValid()) {
            const EditedRecord::Filling filling;
            box_->setDate(QDate::currentDate());
            offered_ = true;
        }
        if (event->type() == QEvent::FocusOut && offered_ &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            const EditedRecord::Filling filling;
            if (!Date().isValid()) box_->setDate(box_->minimumDate());
            offered_ = false;
        }
    }
    return QObject::eventFilter(watched, event);
}
