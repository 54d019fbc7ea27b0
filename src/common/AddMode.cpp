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

EditedRecord* AddMode::Record() const {
    if (!form_) return nullptr;
    for (const QString& name : config_.lists)
        if (EditedRecord* owner = EditedRecord::Of(Find<QAbstractItemView>(form_, name))) return owner;
    return nullptr;
}

void AddMode::Cancel() {
    EditedRecord* record = Record();
    const bool wasNew = record && record->IsNew();
    // The line the list marks: the stored record shown, else the list's current line (a
    // screen that let go of the record shown as its new one began), never the new record's
    // own row.
    QPersistentModelIndex marked;
    if (record) {
        marked = QPersistentModelIndex(record->Shown());
        const auto* list = qobject_cast<const QAbstractItemView*>(record->parent());
        if (!marked.isValid() && list && list->currentIndex().isValid() && (list->currentIndex().flags() & Qt::ItemIsSelectable) &&
            !(record->NewRow().isValid() && record->NewRow().row() == list->currentIndex().row() &&
              record->NewRow().parent() == list->currentIndex().parent()))
            marked = QPersistentModelIndex(list->currentIndex().siblingAtColumn(0));
    }
    Set(false);
    if (!record || !wasNew) return;
    // The stored record the list marks is read again and shown; a show that fails (its box
    // said why) or finds the record gone leaves the boxes emptied rather than holding the
    // record dropped.
    if (marked.isValid() && record->ShowAgain(marked)) return;
    record->EmptyBoxes(config_.parts);
    record->ShowNone();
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
