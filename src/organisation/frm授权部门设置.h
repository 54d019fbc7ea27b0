#pragma once
// Employee authorisation by department: the departments an employee may handle
// besides those of the employee's own positions (table 授权部门).
#include "common/DeptPostTreeData.h"
#include "common/Screens.h"
#include "organisation/EmployeeFinder.h"

class DeptPostTree;
class PanelStatusBar;
class QCheckBox;
class QListWidget;
class QPushButton;
class TreeView;

// No Q_OBJECT: the meta-object compiler does not read Chinese identifiers, and the
// screen declares no signals or slots of its own (find it with dynamic_cast).
class frm授权部门设置 : public Form {
public:
    frm授权部门设置();
    void Form_Load() override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // Reads all an employee chosen shows (grants, own departments, the check tree without
    // them) and returns what shows it.
    EmployeeFinder::Shower ReadEmployee(const EmployeeFinder::Choice& choice);
    void ShowGrants(const QList<AuthorisationData::DepartmentGrant>& grants);
    void ShowOwnDepartments(const QString& employee, const QList<AuthorisationData::Department>& own);
    QList<DeptPostData::DepartmentEntry> ReadCheckTreeDepartments() const;
    void ShowCheckTree(QList<DeptPostData::DepartmentEntry> departments, const QStringList& excluded, bool keepTicks);
    void ReadCheckTreeAgain();
    // The grants listed again after a grant or revocation.
    void ListGrantsAgain(const QString& employeeNo);
    void Check1_Click();
    void Command1_Click();
    void Command2_Click();
    EmployeeFinder* finder_;
    QCheckBox* check1_;       // tick every department of the check tree
    QCheckBox* check2_;       // tick every granted department
    QListWidget* list2_;      // granted departments
    QListWidget* list3_;      // the employee's own departments
    TreeView* treeView2_;     // departments to grant, with check boxes
    QPushButton* command1_;   // << 添加
    QPushButton* command2_;   // 移除 >>
    PanelStatusBar* statusBar1_;
    DeptPostTree* pickerTree_ = nullptr;  // TreeView1, made each time the picker opens
    DeptPostTree* checkTree_ = nullptr;   // TreeView2, made at load and for each employee, its top level first
};
