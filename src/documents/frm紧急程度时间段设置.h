#pragma once
// The handling time limits of urgent and of normal documents, in whole hours (0 = no
// limit), each with one exempt position picked from the department tree by a
// double-click. No menu item opens it. Closing it with a change not saved asks first.
#include "common/Screens.h"
#include "documents/UrgencyData.h"

class DeptPostTree;
class EditedRecord;
class QLineEdit;
class QTreeWidgetItem;
class TreeView;

class frm紧急程度时间段设置 : public Form {
public:
    frm紧急程度时间段设置();
    void Form_Load() override;

    // Adds the current positions of the department node with this key ("$" + code)
    // as its children and marks the node "OK".
    void 添加岗位信息(const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPeriods(const UrgencyData::Periods& periods);
    void Command1_Click();
    void ShowTree(const QString& target);
    // The departments as stored now, and the positions shown under them read again.
    void ReadTreeAgain();
    void TreeView2_NodeClick(QTreeWidgetItem* node);
    void TreeView2_DblClick();
    bool Refuse(QLineEdit* box);

    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr;
    TreeView* TreeView2 = nullptr;
    DeptPostTree* tree_ = nullptr;
    UrgencyData::Periods read_;  // the limits as read (or last saved): a save writes over these only
    EditedRecord* record_ = nullptr;  // the limits and positions typed and not saved
};
