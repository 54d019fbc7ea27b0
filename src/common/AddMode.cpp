#include "common/AddMode.h"

#include "common/Controls.h"
#include "common/EditedRecord.h"

#include <QAbstractButton>
#include <QAbstractItemView>

void AddMode::Bind(QWidget* form, Config config) {
    form_ = form;
    config_ = std::move(config);
    Set(false);
}

void AddMode::Set(bool on) {
    on_ = on;
    if (form_) {
        for (const Caption& c : config_.captions)
            if (auto* b = Find<QAbstractButton>(form_, c.control)) b->setText(on ? c.adding : c.normal);
        SetEnabled(form_, config_.disabledWhileAdding, !on);
        SetEnabled(form_, config_.enabledWhileAdding, on);
        for (const QString& name : config_.lists) {
            EditedRecord* record = EditedRecord::Of(Find<QAbstractItemView>(form_, name));
            if (!record) continue;
            // A new row the screen gave the record before the mode went on stays its row.
            if (on && !record->IsNew()) record->StartNew();
            else if (!on) record->EndNew();
        }
    }
    if (onChange) onChange(on);
}
