#pragma once
// Data access of the permission-group screen: permission groups, the positions bound
// to them, the module and menu tree and the groups' menu grants.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace RoleData {

// ---- permission groups ----
struct GroupRow {
    qint64 uniqueId = 0;
    QString groupId;
    QString groupName;
    QString memo;
    QVariant fileLevel;   // null when the column is null
};

// Every group, in the order the database returns them.
QList<GroupRow> LoadGroups();
std::optional<GroupRow> GroupByUniqueId(qint64 uniqueId);

// The four fields of a group as typed.
struct GroupInput {
    QString number;      // Text1
    QString name;        // Text2
    QString memo;        // Text3
    QString fileLevel;   // Text4
};

enum class GroupCheck { Ok, EmptyNumber, NumberTooLong, EmptyName, EmptyFileLevel, FileLevelOutOfRange, NumberTaken, NameTaken };
// The checks before a group is stored, in their order. selectedGroupId is the number
// of the group being edited (outside add mode).
GroupCheck CheckGroup(const GroupInput& in, bool adding, const QString& selectedGroupId = QString());
QString CheckMessage(GroupCheck check);

// The number a text begins with (leading blanks skipped); 1 when there is none or it is 0.
QVariant FileLevelValue(const QString& text);
// False when the number a text begins with does not fit the file-level column (beyond
// the range of a whole number of the database, or not finite).
bool FileLevelFits(const QString& text);

// True when another permission group (another number) already has this name.
bool GroupNameTaken(const QString& groupNo, const QString& groupName);
// True when a permission group already has this number.
bool GroupIdTaken(const QString& groupNo);

// The text the file-level box shows for a stored level (0 for none).
QString LevelShown(const QVariant& fileLevel);

// Inserts a group (fields trimmed, audit stamp) and returns its UniqueID; 0, with nothing
// written, when its number or name is another group's as stored when the insert runs
// (`taken` then says which).
qint64 InsertGroup(const GroupInput& in, GroupCheck* taken = nullptr);
enum class GroupSave {
    Saved,             // the fields the user changed were written (or already held that)
    Unchanged,         // nothing was changed: nothing written
    ChangedMeanwhile,  // a field the user changed was changed by another meanwhile: nothing written
    Gone,              // the group's row is no longer stored: nothing written
    NameTaken,         // the new name is another group's now: nothing written
};
// Stores the fields of the group the window read (`read`) that the user changed (`now`
// as typed), with the stamp, over what the window read: a field the user left is not
// written, so that another administrator's change to it stays.
GroupSave UpdateGroup(const GroupRow& read, const GroupInput& now);
// The group as the window holds it after a save of `now` over `read`.
GroupRow AfterSave(const GroupRow& read, const GroupInput& now);
// Removes the group the window read (its UniqueID, and its number, name, description and
// file level as read), its menu grants and its bound positions, all or nothing; Gone when
// that row is no longer stored (another administrator deleted it: what it left under its
// number goes all the same), ChangedMeanwhile when another changed what the window shows
// of it: nothing deleted then. Grants and positions
// of the number go only while no group holds it: a new group another stored under the
// number keeps its own.
enum class GroupDelete { Deleted, Gone, ChangedMeanwhile };
GroupDelete DeleteGroup(const GroupRow& read);

// A write made under a group: done, or nothing written because the group is gone.
// NodeGone: the module or menu item ticked is no longer stored as the tree read it.
// PositionGone: a position bound, or its department, is no longer stored or has ended.
enum class UnderGroup { Written, GroupGone, NodeGone, PositionGone };

// ---- positions bound to a group ----
struct BoundPosition {
    QString postCode;
    QString postName;
    QString deptCode;
    QString deptName;
    QString holder;      // empty when the position has no holder
};
QList<BoundPosition> BoundPositions(const QString& groupId);
// A position's own name (trimmed) and its holder's name, for a line of the list;
// nothing when the position, or its department, is no longer stored or has ended.
struct PositionLine {
    QString postName;
    QString holder;      // empty when the position has no holder
};
std::optional<PositionLine> PositionForLine(const QString& postCode);
// Saves the positions the user bound to the group and took from it (the codes listed as
// read, and as listed now), all or nothing: a binding another administrator made or
// removed meanwhile is left as it is. Nothing is written when the group is gone, or when a
// position bound here, or its department, is no longer stored or has ended (`gone` names
// those positions).
UnderGroup SaveBoundPositions(const QString& groupId, const QStringList& read, const QStringList& now,
                              QStringList* gone = nullptr);
// The list line of a bound position: position and department parts padded to 30 and
// 50 (two per character), then "·" and the holder.
QString BoundLine(const QString& positionPart, const QString& deptPart, const QString& holder);

// ---- module and menu tree ----
struct ModuleRow {
    qint64 uniqueId = 0;
    QString moduleId;    // ApplicationModuleID: the label
    QString name;        // identity of the node for grants
    QString superior;    // SuperiorModuleID; empty for a module
    QString memo;        // the program
    bool isModule = false;
};
// Modules ordered by label, then menu items ordered by name.
QList<ModuleRow> LoadModules();
// Index of each row's parent in rows (-1: top level). A menu item hangs under the first
// node of its own program whose name is its superior; a link that would close a
// circle is not made, and the item stays at the top level.
QList<int> ModuleParents(const QList<ModuleRow>& rows);

struct Grant {
    QString formName;
    QString memo;
    bool granted = false;
};
// The group's grants that name a program.
QList<Grant> GroupGrants(const QString& groupId);
// Everything the screen shows of a group, read before any of it is shown: its row
// (none when another console deleted it), its grants and its bound positions.
struct GroupShown {
    std::optional<GroupRow> group;
    QList<Grant> grants;
    QList<BoundPosition> positions;
};
GroupShown ReadGroupShown(qint64 uniqueId, const QString& groupId);

// Sets the one grant row of (group, program, name), adding it when absent, for the node
// `nodeId` (its UniqueID) the tree read under that name and program; nothing is written
// when the group is gone (GroupGone) or the node is no longer stored as read (NodeGone).
UnderGroup SaveGroupPrivilege(const QString& groupId, qint64 nodeId, const QString& formName, const QString& program, bool granted);

// A change to the module and menu tree, made over the node as the window read it (its
// label, name and program) and checked against the tree as stored when it is written: the
// rows the check reads stay so until the change commits, so that another console adding,
// renaming or deleting a node at the same moment waits, then finds it.
enum class NodeChange {
    Done,
    LabelTaken,        // another node has the label (a module's in the whole tree, a menu item's in its program): nothing written
    HasChildren,       // menu items hang under the node: nothing deleted
    Gone,              // the node (or the node added under) is no longer stored: nothing written
    ChangedMeanwhile,  // another renamed the node (or moved it to another program) meanwhile: nothing written
};
// True when a stored node other than `except` has exactly this label: any node for a
// module (`program` none), a node of the program for a menu item.
bool LabelTaken(const QString& label, const std::optional<QString>& program, qint64 except = 0);

// Renames a node: its label and name, the superior of the rows below it and the
// grants made under its old name (as stored), all or nothing. A stale grant already held
// under the new name in the same program is dropped so that each group keeps one row.
NodeChange RenameModuleNode(qint64 uniqueId, const QString& oldLabel, const QString& oldName, const QString& program,
                            const QString& newText);
// A node added: its UniqueID, and the label of the node it hangs under (a menu item) as
// stored; the id is 0 unless the change is Done.
struct NodeAdded {
    NodeChange change = NodeChange::Done;
    qint64 uniqueId = 0;
    QString superior;
};
// Adds a module (label, name and program all the given name).
NodeAdded AddModule(const QString& name);
// Adds a menu item under a node (its label and program as stored).
NodeAdded AddMenuItem(const QString& name, qint64 parentId);
// Deletes a node that no menu item hangs under and, unless another node has the same name
// in the same program, its grants.
NodeChange DeleteModuleNode(qint64 uniqueId, const QString& name, const QString& program);
}
