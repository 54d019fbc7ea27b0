#pragma once
// Group policy: permission groups, the positions bound to each group, and the module
// and menu tree on which a group's menu grants are ticked.
#include "common/AddMode.h"
#include "common/DeptPostTreeData.h"
#include "common/EditedRecord.h"
#include "common/Screens.h"
#include "shell/RoleData.h"

#include <QHash>
#include <QStringList>

#include <optional>

class QGroupBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidgetItem;
class DeptPostTree;
class PanelStatusBar;
class TreeView;

class frmRole : public Form {
    Q_OBJECT
public:
    explicit frmRole(QWidget* parent = nullptr);
    void Form_Load() override;

    // Fills List3 with the positions bound to the group shown.
    void 对应岗位(const QList<RoleData::BoundPosition>& positions);
    // Adds a department's positions under its node of TreeView2.
    void 添加岗位信息(const QString& departmentKey);
    // Ticks the nodes the group shown has grant rows for.
    void 权限(const QList<RoleData::Grant>& grants);

    // The group of the selected line of List1; empty when none is selected.
    QString SelectedGroupId() const;
    bool InAddMode() const { return addMode_.On(); }

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct ModuleEntry {
        qint64 uniqueId = 0;
        QString name;
        QString moduleId;
        QString memo;
        QString superior;
        bool ticked = false;   // the tick the node shows, as last set or saved
    };

    void BuildControls();
    void Form_Resize();
    // The groups, the module tree and the department tree, from the rows read.
    void LoadGroups(const QList<RoleData::GroupRow>& groups);
    void BuildModuleTree(const QList<RoleData::ModuleRow>& rows);
    void ReloadDepartments(QList<DeptPostData::DepartmentEntry> departments);
    // What a line's group shows, read before anything of it is shown.
    RoleData::GroupShown ReadGroup(int row) const;
    void ShowGroup(int row, const RoleData::GroupShown& shown);
    void ClearTicks();
    void SetTick(QTreeWidgetItem* node, bool on);
    void LeaveAddMode();
    int SelectedRow() const;
    // The line of the group the fields, ticks and List3 show: the group that 确定, 删除,
    // a tick and 保存 act on; -1 when none is shown.
    int ShownRow() const;
    bool GroupReadyForWrites(const QString& action);
    // The group shown is no longer stored (or, with no message, was changed by another
    // meanwhile): says so and reads the group list again.
    void GroupGone(const QString& message);

    // The group of a line chosen by the user (see the list's follower).
    void ChooseRow(int row);
    void TreeView2_NodeClick(QTreeWidgetItem* node);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void TreeView1_NodeCheck(QTreeWidgetItem* node);
    void TreeView1_BeforeLabelEdit(QTreeWidgetItem* node, bool& cancel);
    void TreeView1_AfterLabelEdit(QTreeWidgetItem* node, const QString& newText, bool& cancel);
    void TreeView1_MouseUp();
    QTreeWidgetItem* AddModuleNode(QTreeWidgetItem* parent, const ModuleEntry& entry);
    // True when a node of the window's tree has this label (of the program, for a menu item).
    bool ShowsLabel(const QString& label, const QString* program) const;
    // The tree read again from what is stored, with the grants of the group shown.
    void ReadModuleTree();

    // Group side.
    QGroupBox* Frame1 = nullptr;
    QListWidget* List1 = nullptr;
    QFrame* Picture1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPlainTextEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    // Module and menu tree.
    QLabel* Label5 = nullptr;
    TreeView* TreeView1 = nullptr;
    // Positions.
    QGroupBox* Frame2 = nullptr;
    TreeView* TreeView2 = nullptr;
    QListWidget* List3 = nullptr;
    QFrame* Picture2 = nullptr;
    QLineEdit* Text5 = nullptr;
    PanelStatusBar* StatusBar2 = nullptr;

    DeptPostTree* deptTree_ = nullptr;
    QStringList GroupIds;                          // GroupID of each line of List1
    AddMode addMode_;
    QHash<QTreeWidgetItem*, ModuleEntry> ModuleEntries;
    QList<QTreeWidgetItem*> moduleNodes_;          // nodes in the order they were added
    // What is typed and not saved: the group's fields (saved by 确定) and the lines of
    // List3 (saved by 保存).
    enum { kFieldsPart = EditedRecord::kFirstPart, kBindingsPart = 2 };
    EditedRecord* record_ = nullptr;
    int bindings_ = -1;   // the codes List3 lists
    // What the window read of the group shown (none when its row was not found), and the
    // codes of its bound positions as read or last saved: a save writes what the user
    // changed over these.
    std::optional<RoleData::GroupRow> groupRead_;
    QStringList boundRead_;
};
