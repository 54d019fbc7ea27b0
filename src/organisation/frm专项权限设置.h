#pragma once
// Special rights: the department and position pairs that hold each named right.
// A type is chosen in Combo1; its pairs are listed in the grid and edited with a
// department tree and a position list laid over the grid's cells. Choosing a
// position saves the row.
#include "common/AddMode.h"
#include "common/DeptPostTreeData.h"
#include "common/Screens.h"
#include "organisation/SpecialRightData.h"

#include <QHash>
#include <QString>

class DeptPostTree;
class FlexGrid;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidgetItem;
class TreeView;

// (No Q_OBJECT: moc cannot read the class name; every connection is a lambda.)
class frm专项权限设置 : public Form {
public:
    frm专项权限设置();
    void Form_Load() override;

    // Fills List1 with the positions, valid today, of the department selected in TreeView1
    // (read first: a read that fails leaves List1 as it was).
    void DataTolist1();

    // Grid columns.
    enum Column { ColNo = 0, ColDept = 1, ColPost = 2, ColDeptCode = 3, ColPostCode = 4, ColId = 5, ColCount = 6 };

private:
    void Combo1_Activated();
    void Combo1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void MSFlexGrid1_Click();
    void MSFlexGrid1_Scroll();
    void TreeView1_DblClick();
    void List1_DblClick();

    void HidePickers();
    void HidePicker(QWidget* picker);
    int ButtonRow(const QPushButton* button) const;
    void ResetGridToHeader();
    // Lists the rights of a type read before: the grid, the type shown and 新增权限.
    void ShowRights(const QString& type, const QList<SpecialRightData::Right>& rights);
    // Places a picker button at the right end of the current cell and its picker
    // below the cell (above it when there is no room below).
    void PlacePicker(QPushButton* button, QWidget* picker);
    // The active departments as stored now, and the department tree made anew from them.
    QList<DeptPostData::DepartmentEntry> ReadDepartments() const;
    void ShowDepartments(QList<DeptPostData::DepartmentEntry> departments);
    // Selects the department node of the code with its ancestors expanded; false when absent.
    bool SelectDepartmentNode(const QString& code);
    void ClearPositionList();
    // The rows whose department was chosen and differs from the one stored, waiting for
    // the position that saves them.
    QStringList WaitingRows() const;
    // The rights of the type shown read again (a save or delete found its right gone),
    // the rows waiting for their position kept.
    void ReadRightsAgain();

    QComboBox* combo1_;
    FlexGrid* grid_;
    QPushButton* command2_;
    QPushButton* command5_;
    QPushButton* command6_;
    QPushButton* command7_;
    TreeView* treeView1_;
    DeptPostTree* deptTree_;
    QListWidget* list1_;

    AddMode newType_;  // a new type is being typed in Combo1
    // Department whose positions List1 holds (empty when the list holds none).
    QString listDeptCode_;
    QString typeShown_;    // the type whose rights the grid lists: the type a position saves
    QString typedType_;    // the new type as typed in new-type mode
    // Each right listed as read or last saved, by its key: a save writes over it.
    QHash<QString, SpecialRightData::RightRead> stored_;
    int waitingRows_ = -1;  // what is typed: the rows waiting for their position,
    int newTypeTyped_ = -1; // and the new type typed in Combo1
};
