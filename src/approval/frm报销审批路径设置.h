#pragma once
// Expense-claim approval paths: the path list with the header editor below it, and
// the numbered approval steps of the chosen path on the right, each step a department
// and one of its positions picked from a drop-down department tree.
#include "approval/ExpensePathData.h"
#include "common/AddMode.h"
#include "common/Screens.h"

#include <QString>
#include <optional>

class DeptPostTree;
class FlexGrid;
class PanelStatusBar;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidgetItem;
class TreeView;

// No Q_OBJECT: moc cannot read a class name outside ASCII; handlers are lambdas.
class frm报销审批路径设置 : public Form {
public:
    frm报销审批路径设置();
    void Form_Load() override;

    // The path whose steps are listed (0 before a path is clicked).
    qint64 SelectedPath() const { return selectedPath_; }
    // The path whose header the editors show and that 确定 and 删除 act on (0: none).
    qint64 EditedPath() const { return editedPath_; }

private:
    // paths
    void LoadDeptCategories();
    void LoadClaimCategories();
    void LoadPathGrid();
    void FillPathGrid(const QList<ExpensePathData::Path>& paths);
    // The paths read again (the window come back, a save refused): what is typed stays.
    void RefreshPaths();
    void FillPathRow(int row, const ExpensePathData::Path& p);
    void FillHeader(const ExpensePathData::Path& p);
    void GrowColumns(FlexGrid* grid, int row, int lastCol);
    void ShowPath(int row);
    void ShowEmptyPath();
    void comAdd_Click();
    void comSave_Click();
    void comDel_Click();
    void ClearStepPanel();
    void LockCode(bool locked);

    // steps
    // What the step panel shows of a path, read before anything changes: its live steps
    // and the positions of the first step's department.
    struct StepsRead {
        QList<ExpensePathData::Step> steps;
        QList<ExpensePathData::Post> firstPosts;
    };
    StepsRead ReadSteps(qint64 pathId) const;
    void ShowSteps(const StepsRead& read);
    void FillStepGrid(const QList<ExpensePathData::Step>& steps);
    // The steps of the path read again after a save refused: what is typed stays.
    void RefreshSteps();
    // A step as its row shows it: as read, or as saved.
    ExpensePathData::Step StepOfRow(int row) const;
    void LoadStepGrid();
    void LoadDepartments();
    void FillPostCombo(const QList<ExpensePathData::Post>& posts);
    QList<ExpensePathData::Post> PostsOfStep(int row) const;
    // Reads the positions of a step's department, then shows the step.
    void ClickStep(int row);
    void ShowStep(int row, const QList<ExpensePathData::Post>& posts);
    void PressOnNoStep();
    void comSAdd_Click();
    void comSSave_Click();
    void comSDel_Click();
    void Check2_Click();
    void Command1_Click();
    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void DepartmentGone();
    void PositionGone();
    void CategoryGone();
    void MoveStep(bool up);
    void SetStepAdding(bool on);
    int StepRowOf(qint64 id) const;
    qint64 StepId(int row) const;

    FlexGrid* grid1_ = nullptr;
    FlexGrid* grid2_ = nullptr;
    QGroupBox* frame2_ = nullptr;
    QComboBox* cobLB_ = nullptr;
    QComboBox* cobBX_ = nullptr;
    QComboBox* cobGW_ = nullptr;
    QLineEdit* code_ = nullptr;     // Text1(0)
    QLineEdit* name_ = nullptr;     // Text1(1)
    QLineEdit* lower_ = nullptr;    // Text1(2)
    QLineEdit* upper_ = nullptr;    // Text1(3)
    QPlainTextEdit* remark_ = nullptr;  // Text1(4)
    QCheckBox* check1_ = nullptr;
    QLineEdit* headLevel_ = nullptr;    // Text4
    QLineEdit* number_ = nullptr;       // txtLinkNumber
    QLineEdit* level_ = nullptr;        // Text3
    QCheckBox* check2_ = nullptr;
    QLineEdit* department_ = nullptr;   // Text2
    TreeView* tree_ = nullptr;
    DeptPostTree* deptTree_ = nullptr;
    PanelStatusBar* statusBar_ = nullptr;
    AddMode addMode_;       // path add mode
    AddMode stepAddMode_;   // step add mode

    qint64 selectedPath_ = 0;  // the path of the step panel
    qint64 editedPath_ = 0;    // the path shown in the header editors
    // That path as read (or as saved since): an edit writes only what the editors changed
    // from it, over it.
    std::optional<ExpensePathData::Path> shownPath_;
    int proposedNumber_ = 0;   // the number 新增 proposed for a new step
    bool stepBegunTicked_ = false;  // the ledger tick as 新增 began the new step
    qint64 selectedStep_ = 0;  // the step shown in the step editors
};
