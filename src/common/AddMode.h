#pragma once
// Add mode of an editor: while a new row is being typed, some buttons change their
// captions and some controls are disabled (or enabled). The screen keeps the flag
// here, not in a caption, and the states are data:
//
//     addMode_.Bind(this, {.captions = {{"Command1", "新增", "取消"}},
//                          .disabledWhileAdding = {"Command3", "Command4"},
//                          .lists = {"MSFlexGrid1"}});
//
// The first list named is the one whose record the editor shows (see EditedRecord): the
// mode going on starts a new record there with nothing typed, going off ends it. The
// other lists named (a parent list) are held by that record: while something is typed
// in its boxes no key in them shows another record under it.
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
        QStringList lists = {};               // the record's list, then lists it holds
        // The parts of that record whose boxes the mode begins afresh (all of them unless
        // a part saved by another button stays as it was: see EditedRecord).
        int parts = ~0;
    };
    // Binds the controls of form and applies the normal state.
    void Bind(QWidget* form, Config config);
    bool On() const { return on_; }
    // Applies the captions and enabled states of the mode and calls onChange.
    void Set(bool on);
    void Toggle() { Set(!on_); }
    // Ends the mode without a save (取消): what was typed for the new record is dropped and
    // the boxes show the record the list marks again, read afresh through the list's own
    // show, or, with none marked, are emptied and show no record. Nothing of the dropped
    // record is left in a box to be saved over the one marked.
    void Cancel();
    // Called after every Set, with the new state.
    std::function<void(bool)> onChange;

private:
    class EditedRecord* Record() const;
    QPointer<QWidget> form_;
    Config config_;
    bool on_ = false;
};
