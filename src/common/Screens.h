#pragma once
// Screens of the console: one class per screen, at most one instance of each at a
// time, created when first shown or touched, destroyed when closed.
#include "common/Controls.h"
#include "common/Errors.h"

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QMdiArea;
class QMdiSubWindow;

// Base of every screen. Form_Load runs once, right after the screen is created by
// Screens::Load (before it is shown). Closing the window destroys the screen.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    virtual void Form_Load() {}
    // Reads what the window shows, before it shows: run by Screens::Show, ShowModal and
    // ExecModal each time they make the window visible (after Form_Load, and after an
    // opener has given a keyed dialog its key). A database error keeps the window closed:
    // one box says why and the screen is discarded, so that no window opens half-read.
    // Read into plain values first, then fill the controls.
    virtual void Form_Open() {}
    // Asked before the screen closes; set cancel to keep it open.
    virtual void Form_QueryUnload(bool& cancel) { Q_UNUSED(cancel); }
    // Closes the screen (its window, when it sits in the main window).
    void Unload();
    // The window that holds the screen: its sub-window in the main window, or itself.
    QWidget* Window() const;
    QString Tag;

    // The control of that name on this screen (nullptr when absent or of another type).
    template <class T> T* Find(const QString& name) const { return ::Find<T>(this, name); }
    template <class T> T* Find(const char* name) const { return ::Find<T>(this, QString::fromUtf8(name)); }
    // Connects the named button's click to a handler run under the screen's error box.
    void OnClick(const char* name, std::function<void()> handler);
    // Runs a handler under the screen's error box; true when it ran through.
    bool Guard(const std::function<void()>& handler) const { return Guarded(errorBox, handler); }
    // How this screen shows a database error from its handlers.
    ErrorBox errorBox;
    // Runs the handler, under the error box, each time the administrator comes back to
    // this screen from another window of the console: another child window of the main
    // window, or another window of its own (a dialog screen included). Coming back from
    // one of the program's message, input or file boxes, or from another program, does
    // not count; neither does the first showing. Call it from Form_Load, when the screen
    // already sits in its window.
    void OnReturn(std::function<void()> handler);
protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
private:
    std::function<void()> onReturn_;
    bool left_ = false;         // this window lost the activation to another of ours
    QPointer<QMdiSubWindow> lastActiveSub_;
};

enum class ScreenKind {
    Child,     // a child window inside the main window
    Separate,  // a window of its own
};

namespace Screens {
using Factory = std::function<QWidget*()>;
bool Register(const QString& name, ScreenKind kind, Factory factory);
bool IsRegistered(const QString& name);
QStringList Registered();
ScreenKind KindOf(const QString& name);

// Decides whether a screen may be opened at all (menu permissions); null = all may.
void SetGate(std::function<bool(const QString&)> gate);
bool Allowed(const QString& name);

// The open instance, or nullptr. The typed forms work for every screen class, also
// those that cannot carry Q_OBJECT (class names outside ASCII).
QWidget* Get(const QString& name);
template <class T> T* Get(const char* name) { return dynamic_cast<T*>(Get(QString::fromUtf8(name))); }
// The open instance, created (and its Form_Load run) when not open. Not shown.
// Returns nullptr when the screen is unknown or not allowed, or when its load failed
// with a database error (shown once, as number and description; the screen is discarded).
QWidget* Load(const QString& name);
template <class T> T* Load(const char* name) { return dynamic_cast<T*>(Load(QString::fromUtf8(name))); }
// Shows the screen modelessly and brings it to the front (loading it first, and running
// its Form_Open when it is not yet visible). Null when it could not be loaded or read.
QWidget* Show(const QString& name);
// Shows the screen modally, as a window of its own, and returns when it has closed. False
// when it never showed (it could not be loaded, or read what it shows): the opener goes on
// as if the dialog had not been asked for.
bool ShowModal(const QString& name);
// Shows an already created screen modally and returns when it has closed; false as above.
bool ExecModal(QWidget* screen);

// The main window's client area that child screens open in (none: top-level windows).
void SetMdiArea(QMdiArea* area);
QMdiArea* MdiArea();
// Closes every child window of the main window.
void CloseChildren();
// Closes every open screen, separate windows included, each once.
void CloseAll();
// Before every screen closes (the administrator signs off): each screen that holds
// typing not saved comes to the front and asks whether to drop it. False for the first
// 取消, every screen then kept as it was; true when none is typed or every question was
// answered 确定 (what they held typed is then dropped).
bool MayCloseAll();
// Before the console ends: when a screen holds typing that is not saved, brings it to
// the front and asks whether to drop it. False for 取消.
bool MayEnd();
}

// Registers a screen class under its own name.
#define REGISTER_SCREEN(cls, kind) \
    static const bool cls##_registered = Screens::Register(QStringLiteral(#cls), kind, []() -> QWidget* { return new cls; })

// Centres a screen in the main window's client area: ((client width − width) / 2,
// (client height − height) / 2), but never past the area's top or left edge: a screen
// larger than the area starts at its top-left corner (the area's scroll bars reach the
// rest). A screen in the main window moves within it; a window of its own moves over
// the same place on the desktop. Nothing happens without a main window.
void CentreForm(QWidget* screen);
// Centres a window of its own on the desktop's work area, its top-left corner never
// outside it.
void CentreOnDesktop(QWidget* screen);
