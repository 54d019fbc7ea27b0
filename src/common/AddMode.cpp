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
    // What the mode writes into the boxes (emptied for a new record, the stored one shown
    // again) is what they show.
    const EditedRecord::Filling filling;
    on_ = on;
    if (form_) {
        for (const Caption& c : config_.captions)
            if (auto* b = Find<QAbstractButton>(form_, c.control)) b->setText(on ? c.adding : c.normal);
        SetEnabled(form_, config_.disabledWhileAdding, !on);
        SetEnabled(form_, config_.enabledWhileAdding, on);
        // The first list holds the record; the others are held while it is typed.
        EditedRecord* record = nullptr;
        for (const QString& name : config_.lists) {
            EditedRecord* owner = EditedRecord::Of(Find<QAbstractItemView>(form_, name));
            if (!owner) continue;
            if (!record) {
                record = owner;
                continue;
            }
            record->Hold(Find<QAbstractItemView>(form_, name));
        }
        if (record && on) {
            // A new row the screen gave the record before the mode went on stays its row;
            // the boxes 新增 leaves hold nothing typed yet.
            if (!record->IsNew()) record->StartNew();
            record->ClearTyped(config_.parts);
        } else if (record) {
            record->EndNew(config_.parts);
        }
    }
    if (onChange) onChange(on);
}
