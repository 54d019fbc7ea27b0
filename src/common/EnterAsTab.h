#pragma once
// Enter in a text box moves the focus on like Tab and is not passed to the box.
#include <QObject>
class QWidget;

class EnterAsTab : public QObject {
    Q_OBJECT
public:
    // Installs the filter on each widget; the filter is owned by the first widget.
    static void Install(std::initializer_list<QWidget*> widgets);
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    using QObject::QObject;
};

// Enter on a focused push button clicks it, as Space does (installed on the application).
class EnterClicksButton : public QObject {
    Q_OBJECT
public:
    static void Install();
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    using QObject::QObject;
};
