#pragma once
// The default routing path of one document kind: its steps (a position of a
// department each), and the kind's switches "允许起草人修改路径" and "部门主管审批".
//
// One instance, opened modelessly by the kinds screen's "流程设置" and re-keyed by it:
// the opener writes the routing mode into the tag of Label1(0) ("0" multi-level, "1"
// single-level) and the title into its caption, enables or disables the arrows (and
// for a single-level kind puts a disabled "1" into Text14), then the kind's code into
// the screen's Tag, and shows the screen. The screen reads its key, its steps, the
// switches and the department tree before it shows: a screen that cannot read them does
// not open. Open, it reads its key, steps and switches again when it becomes the active
// window: after being keyed anew, or when the administrator comes back to it from
// another window; not when one of its own message boxes closes. A read that fails then
// leaves it on the kind it showed, keyed as it was for that kind (key, title, arrows and
// step box). The department tree behind ▼ shows the departments as stored each time ▼
// opens it and when the administrator comes back to the screen with it open: the ticks,
// the open nodes, the node selected and the positions shown stay on what is still stored.
// After a pick refused as gone the positions are read again when their department is
// clicked (those of a department with a ticked position at once).
#include "common/DeptPostTree.h"
#include "common/Screens.h"
#include "documents/DocumentRouteData.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <utility>

class FlexGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;
class TreeView;

class frmXZ文件默认流转路径设置 : public Form {
public:
    frmXZ文件默认流转路径设置();
    void Form_Load() override;
    void Form_Open() override;

private:
    enum class AddCaption { New, Cancel, Choose };  // Command6: "新增", "取消", "选择"

    void ScheduleActivate();
    void Form_Activate();
    void LoadDepartments(const QList<DeptPostTree::DepartmentEntry>& departments);
    void LoadSteps();
    void ShowSteps(const QList<DocumentRouteData::Step>& steps);
    // What the opener keyed the screen with, as the last activation that read its kind
    // found it.
    struct KeyedLook {
        QString tag, title, mode;
        bool arrows = true;
        QString step;
        bool stepEnabled = true;
    };
    KeyedLook CurrentLook() const;
    void ShowKeyedLook(const KeyedLook& look);
    // The positions ticked in the tree, by key.
    QStringList TickedPositions() const;
    void CommitTicked();
    void EndChoosing();
    void WidenColumns(int row, int lastCol);
    void PutStepRow(int row, const DocumentRouteData::Step& s);
    // Shows the step of row r in the boxes.
    void ShowStep(int r);
    void PressOnNoStep();
    // Empties the boxes: no step is shown.
    void ClearBoxes();
    // The step as the boxes hold it.
    DocumentRouteData::StepValues ShownValues() const;
    bool HasSteps() const;
    qint64 RowId(int row) const;
    int RowOf(qint64 id) const;
    int StepCount() const;
    void SetAddCaption(AddCaption c);
    void SetSaveCancels(bool on);

    void Command6_Click();
    void Command9_Click();
    void Command8_Click();
    void Command32_Click(int index);
    void Command10_Click();
    void Check1_Click();
    void Check3_Click();
    void KindGone();
    void SwitchRefused(Sql::Update u);
    // A department or position picked for a step is gone or ended: said (named as the
    // boxes or the tree show it), and the department tree read again, the positions still
    // live keeping their ticks. Nothing else changes: what is typed stays.
    void SayPickedGone(const DocumentRouteData::PickedGone& gone);
    // What the department tree shows, read: the departments, and the positions of each
    // department that holds a ticked position (positionsShown: of each department that
    // shows its positions).
    struct PickerRead {
        QList<DeptPostTree::DepartmentEntry> departments;
        QList<std::pair<QString, QList<DeptPostData::PositionRow>>> positions;  // by department key
    };
    PickerRead ReadPicker(bool positionsShown) const;
    // The tree brought up to what was read: ticks, open nodes and the node selected kept
    // where they are still shown.
    void ShowPicker(PickerRead read);
    // The department tree read again; ticked positions still shown stay ticked.
    void ReadPickerAgain();
    void TreeView1_DblClick();
    void TreeView1_NodeCheck(QTreeWidgetItem* node);

    FlexGrid* grid_ = nullptr;
    TreeView* tree_ = nullptr;
    DeptPostTree* depts_ = nullptr;
    QLabel* title_ = nullptr;
    QLineEdit *dept_ = nullptr, *post_ = nullptr, *step_ = nullptr;
    QCheckBox *check1_ = nullptr, *check2_ = nullptr, *check3_ = nullptr;
    QPushButton *command6_ = nullptr, *command9_ = nullptr, *command8_ = nullptr;

    QString key_;          // the kind's 文件编号, as read at the last activation
    bool single_ = false;  // single-level route (tag of Label1(0) reads 1)
    AddCaption add_ = AddCaption::New;
    int proposedNumber_ = -1;  // the step number 新增 proposed from the list
    bool saveCancels_ = false;  // Command9 reads "取消" while positions are being chosen
    bool treeBuilt_ = false;
    bool activatePending_ = false;
    KeyedLook shownLook_;
    qint64 shownStep_ = 0;                     // the step the boxes show (its row may be gone)
    DocumentRouteData::StepValues shownRead_;  // that step as the boxes were filled from it
    QHash<qint64, bool> singleOf_;             // 单级流转 of each step listed, as read
    int ticked_ = -1;  // the positions ticked while choosing, as the record's value
};
