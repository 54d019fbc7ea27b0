/*
 * Keeps a dialog's key in Form::Tag when the widget is a Form, otherwise in its "Tag" property; a
 * null widget stores nothing and reads empty.
 */
#include "common/KeyedDialog.h"

#include "common/Screens.h"

namespace KeyedDialog {
void SetTag(QWidget* target, const QString& key) {
    if (!target) return;
    if (auto* form = dynamic_cast<Form*>(target)) form->Tag = key;
    else target->setProperty("Tag", key);
}
QString TagOf(const QWidget* target) {
    if (!target) return {};
    if (auto* form = dynamic_cast<const Form*>(target)) return form->Tag;
    return target->property("Tag").toString();
}
}
