#include "common/AddMode.h"

#include "common/Controls.h"

#include <QAbstractButton>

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
    }
    if (onChange) onChange(on);
}
