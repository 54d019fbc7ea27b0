#pragma once
// One action of the administrator, as the screens' layer marks it: a click, a key, a
// wheel notch (the console's application marks each input event it delivers), a
// handler connected through the frame (OnClick, OnEvent, Guard), a window being opened.
// Within one action:
// - the first busy or lost failure ends it: its later statements fail at once, without
//   waiting again (see Sql::ActionScope);
// - at most one failure box is shown: a second failure is not said again;
// - while a window is being opened, a failure of any of its reads keeps it closed: the
//   guards inside its opening let the failure through to the opening, which discards the
//   window and says it once. A window opens only on what it has read.
// A handler's action is also a fill of the screens' boxes (EditedRecord::Filling): what
// its code writes into boxes that were not typed is what they show. A window's opening is
// a fill of its own: a dialog opened from a handler shows what it read as untyped from
// its first event on, not only once the handler that opened it has ended.
#include "common/EditedRecord.h"
#include "db/Sql.h"

#include <QApplication>
#include <functional>

class Action {
public:
    // Handler: a handler's run; Opening: a window being opened; Aside: a step within an
    // opening that the window does not depend on (its failure is said in its own box and
    // the window opens all the same).
    enum Kind { Handler, Opening, Aside };
    explicit Action(Kind kind = Handler);
    ~Action();
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // True while a window is being opened in the current action.
    static bool InOpening();
    // True the first time it is asked in an action (the failure box may be shown), false
    // after: the action has said its failure already. Outside any action always true.
    static bool MaySayFailure();

private:
    Sql::ActionScope scope_;
    EditedRecord::Filling filling_;
    Kind kind_;
    int openingsAside_ = 0;
};

// The console's own deferred call: `call` runs once the event loop is back (after `delay`
// milliseconds), unless `context` has gone by then, as one action and one fill of the
// console's code (what it writes into boxes that were not typed is what they show). Every
// call the console puts off goes through here; Qt's own queued calls and timers, and an
// input method's, are plain events.
void RunLater(QObject* context, std::function<void()> call, int delay = 0);

// The console's application. What the user does (a key, a mouse button, a wheel notch, an
// input method's commit, a drop) is typing, whatever event brings it, also when it
// arrives within another event's delivery; each such event that begins the user's input
// is one action, and one click (its press, its release and a double click's second press)
// is one action: a failure of its press is said once and ends its release's handlers too.
// The console's own deferred calls are actions and fills of their own (RunLater). Any
// other event (a mouse move, a paint, a hover, a caret's blink, the window system showing
// or activating a window, a queued call or a timer of Qt's own) is neither: it is
// delivered as it comes and costs what Qt's own handling costs. A database error that no
// handler caught is said in a box rather than ending the program.
class ConsoleApplication : public QApplication {
public:
    ConsoleApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // True for the events by which the user types, clicks or turns the wheel.
    static bool IsInput(const QEvent* event);
    // True for an input event that begins an action of the user (a key or a button pressed,
    // a wheel notch, a commit, a drop), not one that ends it (a release).
    static bool BeginsInput(const QEvent* event);
    // Called as each of the user's actions begins, with the window it goes to (the choices
    // a failed handler puts back are taken then, in that window).
    static void AtInputBegin(std::function<void(QWidget* window)> call);
    // True between a mouse button's press and its release (and a double click's).
    static bool InClick();
};