#pragma once
// The subject picker: the one dialog through which a screen lets the administrator
// choose an accounting subject. It shows every subject (ended ones included) in a
// tree; "选择" writes the selected subject into the calling screen and closes.
//
// A caller opens it with Open, naming itself and the mode that says where the choice
// goes in the caller's own controls:
//
//     frm会计科目浏览::Open({.caller = this, .mode = PickMode::合同类型设置,
//                           .code = CodeOf(Text3->text()), .name = ..., .modal = true});
//
//   PickMode              receiving control of the caller           value written
//   会计科目转换          Text3                                      code + " " + name
//   年月性质              Text1(0) and Text1(1)                      code, name
//   合同类型设置          Text3                                      code + " " + name
//   科目类别设置          MSFlexGrid2, the row of its button Command1  column 1 code, column 2 name
//   科目类别设置税额      MSFlexGrid1, the row of its button Command2  column 2 code + " " + name
//   Browse                nothing (the picker only closes)
//
// The grid modes write into the row whose drop-down button (laid over a cell with
// FlexGrid::PlaceOnCell) is shown when "选择" is pressed; nothing when that button has
// gone because the grid scrolled or its current cell moved off it (a fixed row receives
// nothing either). The caller is not told otherwise; a modal Open returns after
// the picker has closed, a modeless one at once. A caller that has been closed by the
// time "选择" is pressed receives nothing. There is one picker: opening it for another
// caller while it is open hands it over to that caller (the earlier one receives
// nothing). Each showing, a hand-over and the administrator's return from another window
// read the subjects again: the tree shows them as stored then, the nodes the user opened
// and the one selected kept where their subjects still are.
//
// code (and name) give the caller's current subject: the picker opens with that
// subject selected and shown when it exists.
//
// writes, when given, runs the write of "选择" into the caller: the caller makes it a
// change the user makes to its boxes (EditedRecord::UserChanges), as typing in them is.
#include "common/Screens.h"
#include "common/SubjectTree.h"

#include <QPointer>
#include <QString>

#include <functional>

class QLineEdit;
class QTreeWidgetItem;
class TreeView;

enum class PickMode { Browse, 会计科目转换, 年月性质, 合同类型设置, 科目类别设置, 科目类别设置税额 };

class frm会计科目浏览 : public Form {
public:
    struct Request {
        QWidget* caller = nullptr;
        PickMode mode = PickMode::Browse;
        QString code;
        QString name;
        bool modal = false;
        std::function<void(const std::function<void()>& write)> writes = {};
    };
    // Opens (or hands over) the picker; false when it could not be loaded.
    static bool Open(const Request& request);

    // The tag text of a mode ("科目类别设置(税额)", "" for browsing) and back; a text that
    // names no mode browses.
    static QString ModeText(PickMode mode);
    static PickMode ModeFromText(const QString& text);

    frm会计科目浏览();
    void Form_Load() override;
    void Form_Open() override;
    PickMode Mode() const { return mode_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ReadSubjectsAgain();
    void Preselect();
    void ShowSelected();
    QTreeWidgetItem* Selected() const;
    void Command1_Click();
    void WriteBack(const QString& code, const QString& name);

    TreeView* TreeView1 = nullptr;
    QLineEdit* code_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPointer<QWidget> caller_;
    std::function<void(const std::function<void()>&)> writes_;
    PickMode mode_ = PickMode::Browse;
    bool preselectPending_ = false;
    QList<SubjectTree::Subject> rows_;  // the subjects the tree shows, as read
    bool built_ = false;
};
