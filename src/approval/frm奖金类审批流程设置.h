#pragma once
// Bonus approval flows: the flows with the departments that submit bonus requests
// through them (left half), and the ordered approval steps of the chosen flow (right
// half), each step a department and one of its positions.
#include "approval/BonusFlowData.h"
#include "common/AddMode.h"
#include "common/Screens.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class DeptPostTree;
class FlexGrid;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidgetItem;
class QWidget;
class TreeView;

// No Q_OBJECT: moc cannot read a class name outside ASCII; handlers are lambdas.
class frm奖金类审批流程设置 : public Form {
public:
    frm奖金类审批流程设置();
    void Form_Load() override;

    // Reloads the flow grid: one row per submitting department of each flow.
    void 刷新审批流程();
    // Reloads the step grid with the steps of a flow.
    void 刷新审批环节(const QString& flowCode);
    // Fills the position list with the current holders of a department's active
    // positions ("code name" text of the department).
    void 员工列表(const QString& departmentText);

    // The flow whose steps are listed ("" before a flow is clicked and after a delete).
    QString CurrentFlow() const { return currentFlow_; }

private:
    // Reads the steps of a row's flow, then makes it the current flow.
    void SelectFlowRow(int row);
    // The flow of a row becomes current with the steps read (null: the steps listed stay).
    // keepStep: the flow is shown again after its departments were saved, and a step
    // being typed for it stays as typed.
    void MarkFlow(int row);
    void ShowFlow(int row, const QList<BonusFlowData::Step>* steps, bool keepStep = false);
    void ShowFlowGrid(const QList<BonusFlowData::Flow>& flows);
    void ShowStepList(const QList<BonusFlowData::Step>& steps);
    int FlowRowOf(const QString& code) const;
    void SelectStepRow(int row);
    // The current flow's steps read again after a write was refused: the step the boxes
    // show keeps its place and what is typed for it; a step gone leaves the boxes as
    // typed, showing no stored step.
    void RefreshSteps();
    void Command4_Click();   // new flow
    void Command7_Click();   // edit submitting departments
    void Command5_Click();   // delete flow
    void Command9_Click();   // save submitting departments
    void Command10_Click();  // close the department panel
    void Command12_Click();  // warning confirmed
    void TreeView2_NodeCheck(QTreeWidgetItem* node);
    void ShowDuplicateWarning(QTreeWidgetItem* node, const QString& otherFlow);
    void Command6_Click();   // add mode
    void Command2_Click();   // save step
    void Command3_Click();   // delete step
    void MoveStep(bool up);
    void Command11_Click(int index);
    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void List1_Click();
    void FillHolders(const QList<BonusFlowData::Holder>& holders);
    void ClearStepBoxes();
    void FlowGone();  // the current flow was deleted: empty the step half
    int StepRowOf(qint64 id) const;
    qint64 StepId(int row) const;

    FlexGrid* grid1_ = nullptr;
    FlexGrid* grid2_ = nullptr;
    TreeView* tree1_ = nullptr;
    TreeView* tree2_ = nullptr;
    QListWidget* list1_ = nullptr;
    QLineEdit* department_ = nullptr;  // Text1(0)
    QLineEdit* position_ = nullptr;    // Text1(1)
    QLineEdit* number_ = nullptr;      // Text1(2)
    QWidget* panel_ = nullptr;         // Picture1
    QWidget* warning_ = nullptr;       // Picture2
    QLabel* warningText_ = nullptr;    // Label1(8)
    DeptPostTree* deptTree1_ = nullptr;
    DeptPostTree* deptTree2_ = nullptr;
    AddMode addMode_;

    QList<BonusFlowData::Flow> flows_;          // as listed in the flow grid
    QList<BonusFlowData::Step> stepsRead_;      // the current flow's steps as listed (or as saved since)
    QHash<QString, QStringList> flowsOfDept_;   // department code -> codes of the flows listing it
    QString currentFlow_;                       // the clicked flow's code
    qint64 selectedStep_ = 0;                   // ID of the clicked step, 0 when none
    bool panelNew_ = false;                     // the panel edits a new flow
    QString panelFlow_;                         // else the code of the flow it edits
    QStringList panelRead_;                     // and the departments it showed ticked for that flow
    QString warnedNode_;                        // key of the node the warning refers to
};
