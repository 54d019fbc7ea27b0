#pragma once
// Employee authorisation by management office: the offices an employee may handle
// besides those of the employee's own department (table 授权小区).
#include "common/Screens.h"
#include "organisation/EmployeeFinder.h"

class DeptPostTree;
class PanelStatusBar;
class QCheckBox;
class QListWidget;
class QPushButton;

// No Q_OBJECT: the meta-object compiler does not read Chinese identifiers, and the
// screen declares no signals or slots of its own (find it with dynamic_cast).
class frm授权处理项目设置 : public Form {
public:
    frm授权处理项目设置();
    void Form_Load() override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // The offer of a department, read; then shown with nothing ticked (with keepTicks, the
    // offices ticked stay ticked where the offer still lists them).
    EmployeeFinder::Shower ReadOfferedOffices(const QString& deptCode, bool keepTicks = false);
    QList<AuthorisationUi::CheckListItem> ReadGrants(const QString& employeeNo) const;
    void ShowGrants(const QList<AuthorisationUi::CheckListItem>& items);
    void Command1_Click();
    void Command2_Click();
    EmployeeFinder* finder_;
    QCheckBox* check1_;       // select all offered offices
    QCheckBox* check2_;       // select all granted offices
    QListWidget* list1_;      // offered offices
    QString offerDept_;       // the department whose offer list1_ shows
    QListWidget* list2_;      // granted offices
    QPushButton* command1_;   // << 添加
    QPushButton* command2_;   // 移除 >>
    PanelStatusBar* statusBar1_;
    DeptPostTree* deptTree_ = nullptr;
};
