#pragma once
// Reading and driving the two item screens that share their edit area: charge items
// and deposit items (mode panel, code box lock, subject picking through the tree).
#include "Driver.h"

#include "common/StatusBar.h"

#include <QLineEdit>

namespace ChargeItemScreens {
inline QString Mode(const QWidget* w) { return Drive::Get<PanelStatusBar>(w, "StatusBar1")->PanelText(2); }
inline bool Enabled(const QWidget* w, const QString& name) { return Drive::Get<QWidget>(w, name)->isEnabled(); }
inline bool Locked(const QWidget* w) { return Drive::Get<QLineEdit>(w, "Text1(0)")->isReadOnly(); }
// Opens the tree by the subject button and double-clicks the subject.
inline void PickSubject(QWidget* w, const char* button, const QString& code) {
    Drive::Click(w, button);
    Drive::DblClickNode(w, "TreeView1", "$" + code);
}
}
