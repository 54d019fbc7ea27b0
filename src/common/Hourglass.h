#pragma once
// The hourglass pointer while a screen opens or a long load runs.
#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QWidget>

// Screen-wide hourglass for the lifetime of the object.
class Hourglass {
public:
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// Hourglass over one window only.
class WindowHourglass {
public:
    explicit WindowHourglass(QWidget* w) : w_(w) { if (w_) w_->setCursor(Qt::WaitCursor); }
    ~WindowHourglass() { if (w_) w_->unsetCursor(); }
    WindowHourglass(const WindowHourglass&) = delete;
    WindowHourglass& operator=(const WindowHourglass&) = delete;
private:
    QPointer<QWidget> w_;
};

// The hourglass while a statement waits for a database that another user or program
// holds, back to the pointer before as soon as that statement ends (ran or failed); a
// statement that never waits leaves the pointer alone. Set once at start-up.
void ShowHourglassWhileDatabaseWaits();
