#pragma once
// The key of a keyed dialog: the opener loads the dialog, writes the key into the
// dialog's own Tag (Form::Tag) or into the "Tag" property of one of its controls
// (usually its first label, whose caption then holds the title), and shows it. The
// dialog reads the key when it is shown.
#include <QString>

class QWidget;

namespace KeyedDialog {
void SetTag(QWidget* target, const QString& key);
QString TagOf(const QWidget* target);
}
