#include "common/Action.h"

#include "common/Errors.h"

#include <utility>

Action::Action(Kind kind)
    : filling_(kind == Opening ? EditedRecord::Filling::Own : EditedRecord::Filling::Joined), kind_(kind) {
    Sql::ActionState* a = Sql::CurrentAction();
    if (!a) return;
    if (kind_ == Opening) ++a->opening;
    if (kind_ == Aside) openingsAside_ = std::exchange(a->opening, 0);
}

Action::~Action() {
    Sql::ActionState* a = Sql::CurrentAction();
    if (!a) return;
    if (kind_ == Opening) --a->opening;
    if (kind_ == Aside) a->opening = openingsAside_;
}

bool Action::InOpening() {
    const Sql::ActionState* a = Sql::CurrentAction();
    return a && a->opening > 0;
}

bool Action::MaySayFailure() {
    Sql::ActionState* a = Sql::CurrentAction();
    if (!a) return true;
    if (a->said) return false;
    a->said = true;
    return true;
}

ConsoleApplication::ConsoleApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ConsoleApplication::IsInput(const QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

bool ConsoleApplication::notify(QObject* receiver, QEvent* event) {
    const auto deliver = [&] {
        try {
            return QApplication::notify(receiver, event);
        } catch (const DbError& e) {
            // Only a handler outside the frame lets a failure come this far.
            ShowDbError(e, ErrorStyle::NumberAndText);
            return true;
        }
    };
    // An event sent while an action is under way belongs to it (a failure goes on to the
    // action's own guard).
    if (Sql::CurrentAction()) return QApplication::notify(receiver, event);
    if (IsInput(event)) {
        const Sql::ActionScope action;
        return deliver();
    }
    const Action action;
    return deliver();
}
