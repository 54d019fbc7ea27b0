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

// The console's application: each input event it delivers (a key, a mouse button, a
// wheel notch, a drop) is one action; any other event delivered outside an action (a
// timer, a queued call, the window system showing or activating a window) is an action
// and a fill of its own. A database error that no handler caught is said in a box
// rather than ending the program.
class ConsoleApplication : public QApplication {
public:
    ConsoleApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // True for the events by which the user types, clicks or turns the wheel.
    static bool IsInput(const QEvent* event);
};
