#pragma once
// Sign-off request flows: the flows of each sign-off type with their header (code,
// name, department category, set-up date), and the ordered approval nodes of the
// selected flow, each a department and one of its positions.
#include "approval/SignOffData.h"
#include "common/AddMode.h"
#include "common/DeptPostTreeData.h"
#include "common/Screens.h"

#include <QHash>
#include <QList>
#include <QString>

class BlankDateBox;
class DeptPostTree;
class EditedRecord;
class FlexGrid;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidgetItem;
class TreeView;

class frm签报流程设置 : public Form {
public:
    frm签报流程设置();
    void Form_Load() override;

    // Fills the department-category list with the live categories.
    void 部门类别类别();
    // Builds the department tree, or brings it up to date with the departments as stored.
    void LoadDepartments();
    // The tree and the positions listed read again, as stored now.
    void ReadDepartmentsAgain();
    // Lists the active positions of the department whose node key is given.
    void 添加岗位信息(const QString& departmentKey);
    // Reads the nodes of the flow whose code is in the code box into the node list.
    void LoadFlowNodes();

private:
    // Flow header.
    void Combo1_Click();
    // Shows the flow of a grid row in the header boxes with its nodes; the save, end,
    // delete and the node panel then act on it.
    void ShowFlow(int row);
    void Command7_Click();
    void Command6_Click();
    void Command8_Click();
    void Command9_Click();
    // Nodes.
    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void Command1_Click();
    void Command2_Click();
    void Move(int step);
    void Command10_Click();

    // Lists the flows read (the type's live flows, by code).
    void FillFlowGrid(const QList<SignOffData::Flow>& flows);
    // The type's flows read again after a write was refused: the flow shown keeps its
    // place and what is typed for it; a flow gone leaves the boxes showing no flow.
    void RelistFlows();
    void EnterAddMode(bool clearCategory);
    void ResetEditors();
    void ClearNodeLists();
    void ShowNodes(const QList<SignOffData::Node>& nodes);
    // The code of the flow shown (its grid row), which the save, end, delete and the node
    // panel act on; "" when none is shown.
    QString ShownCode() const;
    qint64 ShownId() const;  // the ID of the flow the boxes show; 0 when none
    // The node IDs as listed.
    QList<qint64> ListedOrder() const;
    void WriteFlowRow(int row, const SignOffData::Flow& flow, const QString& categoryText);
    void WidenColumns(int row);
    // The departments the tree shows, read now.
    QList<DeptPostData::DepartmentEntry> ReadDepartments() const;
    // The nodes listed, as read: in their stored order, each as stored when read or added.
    QList<SignOffData::Node> NodesAsRead() const;
    void PickGone(const QString& message, const QString& department);

    FlexGrid* grid_ = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QDateEdit* DTPicker1 = nullptr;
    BlankDateBox* setUpBox_ = nullptr;  // DTPicker1, which can show no date
    QDateEdit* DTPicker2 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    TreeView* TreeView1 = nullptr;
    QListWidget* List1 = nullptr;
    QListWidget* List2 = nullptr;
    DeptPostTree* deptTree_ = nullptr;
    AddMode addMode_;
    // The order of the flow's nodes moved with ↑ / ↓ and not yet stored with "OK".
    EditedRecord* nodeOrder_ = nullptr;
    int nodeOrderValue_ = -1;     // its watched value: the nodes listed in their stored order
    QList<qint64> storedOrder_;   // the node IDs in their stored order
    int typeIndex_ = -1;  // the sign-off type whose flows are listed
    // The flows as read (or as saved since), by ID: an edit writes only what the boxes
    // changed from the flow read, over it.
    QHash<qint64, SignOffData::Flow> listed_;

    QList<SignOffData::Position> positions_;  // parallel to List1
    QList<SignOffData::Node> nodes_;          // parallel to List2
};
