#pragma once
// Positions allowed to prepare expense claims for other departments, and the
// departments each of them may prepare claims for.
#include "common/Screens.h"

#include <QString>

class DeptPostTree;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TreeView;

// No Q_OBJECT: moc cannot read a class name outside ASCII, and the screen needs
// no signals or slots of its own (its handlers are connected as lambdas).
class Frm非本部门制单人设置 : public Form {
public:
    Frm非本部门制单人设置();
    void Form_Load() override;

    // Appends one Combo1 entry per preparer (Combo1 is not emptied first).
    void DataToCombo();
    // Adds the positions of a department node under it and tags the node "OK".
    void 添加岗位信息(const QString& departmentKey);

    TreeView* TreeView1;
    QLabel* Image1_0;   // "Image1(0)": the position picture
    QLabel* Image1_1;   // "Image1(1)": the department picture
    QComboBox* Combo1;
    QPushButton* Command3;
    QPushButton* Command4;
    QListWidget* List1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command6;

    // The chosen preparer's position code; empty when none is chosen.
    QString ChosenPreparer() const;

private:
    void Combo1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void SelectPreparer(int index);  // selects an entry and lists its departments
    int PreparerIndex(const QString& postCode) const;
    int DepartmentIndex(const QString& deptCode) const;

    DeptPostTree* deptTree_ = nullptr;
};
