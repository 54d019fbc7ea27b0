#include "common/Action.h"

#include "common/Errors.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QMouseEvent>
#include <QWindow>
#include <QThread>
#include <optional>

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

namespace {
QList<std::function<void(QWidget*)>>& InputBeginCalls() {
    static QList<std::function<void(QWidget*)>> calls;
    return calls;
}

// The window of the widget an event goes to; an event that reaches a window of the window
// system first goes to the widget that window shows.
// A drop-down or a menu stands for the window it opened from.
QWidget* WindowOf(QObject* receiver) {
    QWidget* window = nullptr;
    if (auto* w = qobject_cast<QWidget*>(receiver)) window = w->window();
    else if (auto* handle = qobject_cast<QWindow*>(receiver))
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == handle) window = top;
    while (window && window->windowType() == Qt::Popup && window->parentWidget()) window = window->parentWidget()->window();
    return window;
}

// One click of the mouse: its press, its release and, for a double click, the second
// press and release. What its action found (a busy database, a lost connection, a box
// shown) carries over from one of its events to the next, at whatever event-loop level
// the next arrives (the release of a press whose box is up comes in the box's loop).
struct Click {
    bool on = false;
    bool released = false;
    bool pressing = false;  // its press (or double click) is being delivered, at `level`
    int level = 0;
    QElapsedTimer since;  // since the release
    std::optional<DbError> failure;
    bool reopenTried = false;
    bool said = false;
};
Click click;

bool IsPress(QEvent::Type t) { return t == QEvent::MouseButtonPress || t == QEvent::NonClientAreaMouseButtonPress; }
bool IsRelease(QEvent::Type t) {
    return t == QEvent::MouseButtonRelease || t == QEvent::NonClientAreaMouseButtonRelease;
}
bool IsDoubleClick(QEvent::Type t) {
    return t == QEvent::MouseButtonDblClick || t == QEvent::NonClientAreaMouseButtonDblClick;
}
void Carry(const Sql::ActionState& from) {
    click.failure = from.failure;
    click.reopenTried = from.reopenTried;
    click.said = from.said;
}
// What the click's action found so far: its press's action itself while that is still
// being delivered (the release came in a box the press put up), else what it left.
void Inherit(Sql::ActionState& to) {
    if (click.pressing)
        if (const Sql::ActionState* live = Sql::ActionAtLevel(click.level); live && live != &to) Carry(*live);
    if (!to.failure) to.failure = click.failure;
    to.reopenTried = to.reopenTried || click.reopenTried;
    to.said = to.said || click.said;
}
int LoopLevel() {
    QThread* t = QThread::currentThread();
    return t ? t->loopLevel() : 0;
}
}

void RunLater(QObject* context, std::function<void()> call, int delay) {
    QTimer::singleShot(delay, context, [call = std::move(call)] {
        const Action action;
        call();
    });
}

ConsoleApplication::ConsoleApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void ConsoleApplication::AtInputBegin(std::function<void(QWidget*)> call) { InputBeginCalls().append(std::move(call)); }
bool ConsoleApplication::InClick() { return click.on && !click.released; }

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

bool ConsoleApplication::BeginsInput(const QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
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
    const QEvent::Type type = event->type();
    // The mouse moved with its button down during a click (a drag over a list selects
    // what it passes): the click's own input.
    const bool drag = type == QEvent::MouseMove && InClick() &&
                      static_cast<const QMouseEvent*>(event)->buttons() != Qt::NoButton;
    if (!IsInput(event) && !drag) {
        // An event sent while an action is under way belongs to it (a failure goes on to
        // the action's own guard).
        if (Sql::CurrentAction()) return QApplication::notify(receiver, event);
        return deliver();
    }

    // What changes while the user's input is delivered is typed.
    const EditedRecord::UserInput user;
    if (Sql::CurrentAction()) return QApplication::notify(receiver, event);
    // A double click within the time of one continues the click; a release ends it.
    const bool continues = drag || (IsRelease(type) && click.on && !click.released) ||
                           (IsDoubleClick(type) && click.on && click.released &&
                            click.since.elapsed() <= QApplication::doubleClickInterval());
    if (!continues && BeginsInput(event)) {
        click = Click{};
        click.on = IsPress(type) || IsDoubleClick(type);
    }
    // The choices a failed handler puts back: what the screen shows as the user begins
    // (not again within a click whose press was said to fail).
    if (BeginsInput(event) && !(continues && click.said))
        if (QWidget* window = WindowOf(receiver))
            for (const auto& call : InputBeginCalls()) call(window);
    const Sql::ActionScope action;
    if (continues)
        if (Sql::ActionState* a = Sql::CurrentAction()) Inherit(*a);
    const bool pressing = click.on && (IsPress(type) || IsDoubleClick(type));
    if (pressing) {
        click.pressing = true;
        click.level = LoopLevel();
    }
    const bool result = deliver();
    if (pressing) click.pressing = false;
    if (click.on && (IsPress(type) || IsRelease(type) || IsDoubleClick(type) || drag)) {
        if (const Sql::ActionState* a = Sql::CurrentAction()) Carry(*a);
        if (IsRelease(type)) {
            click.released = true;
            click.since.start();
        } else if (IsDoubleClick(type)) {
            click.released = false;
        }
    }
    return result;
}
