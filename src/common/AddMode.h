#pragma once
// Add mode of an editor: while a new row is being typed, some buttons change their
// captions and some controls are disabled (or enabled). The screen keeps the flag
// here, not in a caption, and the states are data:
//
//     addMode_.Bind(this, {.captions = {{"Command1", "新增", "取消"}},
//                          .disabledWhileAdding = {"Command3", "Command4"},
//                          .lists = {"MSFlexGrid1"}});
//
// The lists named are those whose records the editor shows: while the mode is on, each
// of them holds a new record being typed (see EditedRecord), so no key in the list
// shows a stored record under the typed one or ends the mode.
//     addMode_.Set(true);      // enter add mode
//     if (addMode_.On()) …
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class AddMode {
public:
    struct Caption {
        QString control;
        QString normal;
        QString adding;
    };
    struct Config {
        QList<Caption> captions = {};
        QStringList disabledWhileAdding = {};
        QStringList enabledWhileAdding = {};  // disabled outside add mode
        QStringList lists = {};               // grids, list boxes and trees of the records
    };
    // Binds the controls of form and applies the normal state.
    void Bind(QWidget* form, Config config);
    bool On() const { return on_; }
    // Applies the captions and enabled states of the mode and calls onChange.
    void Set(bool on);
    void Toggle() { Set(!on_); }
    // Called after every Set, with the new state.
    std::function<void(bool)> onChange;

private:
    QPointer<QWidget> form_;
    Config config_;
    bool on_ = false;
};
