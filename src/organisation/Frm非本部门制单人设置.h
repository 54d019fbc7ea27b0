#pragma once
// Positions allowed to prepare expense claims for other departments, and the
// departments each of them may prepare claims for.
#include "common/Screens.h"
#include "organisation/PreparerData.h"

#include <QString>

class DeptPostTree;
class QComboBox;
class QTreeWidgetItem;
class QListWidget;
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

    // The chosen preparer's position code; empty when none is chosen.
    QString ChosenPreparer() const;

private:
    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void Combo1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void AppendPreparers(const QList<PreparerData::Preparer>& preparers);
    // The chosen preparer is no longer one (another administrator ended it or deleted its
    // position): says so and reads the preparers again; none is chosen afterwards.
    void PreparerGone(const QString& message);
    // The preparers read again; none is chosen afterwards.
    void PreparersAgain();
    // Selects an entry and lists its departments, read before.
    void SelectPreparer(int index, const QList<PreparerData::PreparerDepartment>& departments);
    void ShowDepartments(const QList<PreparerData::PreparerDepartment>& departments);
    int PreparerIndex(const QString& postCode) const;
    int DepartmentIndex(const QString& deptCode) const;

    TreeView* treeView1_;
    QComboBox* combo1_;
    QListWidget* list1_;
    DeptPostTree* deptTree_ = nullptr;
};
