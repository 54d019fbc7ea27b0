#pragma once
// Employee authorisation by department: the departments an employee may handle
// besides those of the employee's own positions (table 授权部门).
#include "common/Screens.h"

class DeptPostTree;
class EmployeeFinder;
class PanelStatusBar;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class TreeView;

// No Q_OBJECT: the meta-object compiler does not read Chinese identifiers, and the
// screen declares no signals or slots of its own (find it with dynamic_cast).
class frm授权部门设置 : public Form {
public:
    frm授权部门设置();
    void Form_Load() override;

    EmployeeFinder* finder;
    QLabel* Label1_0;
    QLabel* Label1_2;
    QLabel* Label1_3;
    QCheckBox* Check1;       // tick every department of the check tree
    QCheckBox* Check2;       // tick every granted department
    QListWidget* List2;      // granted departments
    QListWidget* List3;      // the employee's own departments
    TreeView* TreeView2;     // departments to grant, with check boxes
    QPushButton* Command1;   // << 添加
    QPushButton* Command2;   // 移除 >>
    QPushButton* Command3;   // 退出
    PanelStatusBar* StatusBar1;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void EmployeeChosen(const QString& employeeNo);
    void LoadGrants(const QString& employeeNo);
    bool LoadOwnDepartments(const QString& employeeNo);
    void RebuildCheckTree();
    void Check1_Click();
    void Command1_Click();
    void Command2_Click();
    DeptPostTree* pickerTree_ = nullptr;  // TreeView1, building TreeView2 with it at load
    DeptPostTree* checkTree_ = nullptr;   // TreeView2 alone, for the rebuilds
};
