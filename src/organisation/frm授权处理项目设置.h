#pragma once
// Employee authorisation by management office: the offices an employee may handle
// besides those of the employee's own department (table 授权小区).
#include "common/Screens.h"

class DeptPostTree;
class EmployeeFinder;
class PanelStatusBar;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// No Q_OBJECT: the meta-object compiler does not read Chinese identifiers, and the
// screen declares no signals or slots of its own (find it with dynamic_cast).
class frm授权处理项目设置 : public Form {
public:
    frm授权处理项目设置();
    void Form_Load() override;

    EmployeeFinder* finder;
    QLabel* Label1_0;
    QLabel* Label1_2;
    QCheckBox* Check1;       // select all offered offices
    QCheckBox* Check2;       // select all granted offices
    QListWidget* List1;      // offered offices
    QListWidget* List2;      // granted offices
    QPushButton* Command1;   // << 添加
    QPushButton* Command2;   // 移除 >>
    QPushButton* Command3;   // 退出
    PanelStatusBar* StatusBar1;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void LoadOfferedOffices(const QString& deptCode);
    void LoadGrants(const QString& employeeNo);
    void Command1_Click();
    void Command2_Click();
    DeptPostTree* deptTree_ = nullptr;
};
