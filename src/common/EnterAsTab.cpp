/*
 * Two event filters give a plain Enter key (no modifier) another meaning. EnterAsTab sits on
 * chosen widgets, swallows Enter and sends the widget a Tab press instead. EnterClicksButton sits
 * once on the whole application and turns Enter on a focused push button into a click.
 */
#include "common/EnterAsTab.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

void EnterAsTab::Install(std::initializer_list<QWidget*> widgets) {
    if (widgets.size() == 0) return;
    // One filter serves every widget given, and its parent is the first widget.
    auto* filter = new EnterAsTab(*widgets.begin());
    for (QWidget* w : widgets)
        if (w) w->installEventFilter(filter);
}

bool EnterAsTab::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            auto* w = qobject_cast<QWidget*>(watched);
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            if (w) QApplication::sendEvent(w, &tab);
            // The Enter is swallowed even when no Tab could be sent.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void EnterClicksButton::Install() {
    static EnterClicksButton* filter = nullptr;
    // The static pointer makes later calls do nothing. Without an application, nothing is
    // installed.
    if (filter || !qApp) return;
    filter = new EnterClicksButton(qApp);
    qApp->installEventFilter(filter);
}

bool EnterClicksButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            auto* button = qobject_cast<QPushButton*>(watched);
            // An auto-default button is left alone, since Qt's own handling of Enter presses it.
            if (button && button->hasFocus() && button->isEnabled() && !button->autoDefault()) {
                button->click();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
