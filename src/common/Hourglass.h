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
