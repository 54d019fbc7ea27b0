#include "shell/RoleData.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "common/Session.h"
#include "db/Saving.h"
#include "db/Sql.h"

#include <QHash>
#include <QRegularExpression>

namespace RoleData {

// Inside a save's transaction, the groups read stay so until it commits: another console
// taking the same number or name at the same moment waits, then finds it taken.
bool GroupNameTaken(const QString& groupNo, const QString& groupName) {
    return Sql::Exists("select 1 from " + Sql::Locked("[Group]") + " where GroupName=? and GroupID<>?", {groupName, groupNo});
}

bool GroupIdTaken(const QString& groupNo) {
    return Sql::Exists("select 1 from " + Sql::Locked("[Group]") + " where GroupID=?", {groupNo});
}

namespace {
// The read of groups, its columns in the order ToGroup takes them.
const char* const kGroupSelect = "SELECT UniqueID, GroupID, GroupName, Memo, FileLevel FROM [Group]";
GroupRow ToGroup(const Sql::Row& r) {
    GroupRow g;
    g.uniqueId = r.Long(0);
    g.groupId = r.Text(1);
    g.groupName = r.Text(2);
    g.memo = r.Text(3);
    g.fileLevel = r.Value(4);
    return g;
}
}

// ---- permission groups ----

QList<GroupRow> LoadGroups() { return Sql::List(kGroupSelect, {}, ToGroup); }

std::optional<GroupRow> GroupByUniqueId(qint64 uniqueId) {
    return Sql::First(QString::fromLatin1(kGroupSelect) + QStringLiteral(" WHERE UniqueID = ?"), {uniqueId}, ToGroup);
}

GroupCheck CheckGroup(const GroupInput& in, bool adding, const QString& selectedGroupId) {
    if (in.number.trimmed().isEmpty()) return GroupCheck::EmptyNumber;
    if (in.number.size() > 10) return GroupCheck::NumberTooLong;
    if (in.name.trimmed().isEmpty()) return GroupCheck::EmptyName;
    if (in.fileLevel.isEmpty()) return GroupCheck::EmptyFileLevel;
    if (!FileLevelFits(in.fileLevel)) return GroupCheck::FileLevelOutOfRange;
    const QString number = adding ? in.number.trimmed() : selectedGroupId;
    if (adding && GroupIdTaken(number)) return GroupCheck::NumberTaken;
    if (GroupNameTaken(number, in.name.trimmed())) return GroupCheck::NameTaken;
    return GroupCheck::Ok;
}

QString CheckMessage(GroupCheck check) {
    switch (check) {
    case GroupCheck::EmptyNumber: return QStringLiteral("编号不能为空!");
    case GroupCheck::NumberTooLong: return QStringLiteral("类别编号不能超过10个字符");
    case GroupCheck::EmptyName: return QStringLiteral("名称不能为空!");
    case GroupCheck::EmptyFileLevel: return QStringLiteral("文件级别不能为空!");
    case GroupCheck::FileLevelOutOfRange: return QStringLiteral("文件级别超出范围,请输入-2147483648至2147483647之间的数字!");
    case GroupCheck::NumberTaken: return QStringLiteral("编号已存在,不能重复！");
    case GroupCheck::NameTaken: return QStringLiteral("名称已存在,不能重复！");
    case GroupCheck::Ok: break;
    }
    return QString();
}

namespace {
// The number a text begins with, as its text; empty when there is none.
QString LeadingNumberText(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[ \\t]*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const auto m = number.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}
}

bool FileLevelFits(const QString& text) {
    const QString n = LeadingNumberText(text);
    if (n.isEmpty()) return true;  // stored as 1
    bool ok = false;
    const double v = n.toDouble(&ok);
    return ok && std::isfinite(v) && v >= -2147483648.0 && v <= 2147483647.0;
}

QVariant FileLevelValue(const QString& text) {
    const QString n = LeadingNumberText(text);
    if (n.isEmpty()) return 1;
    const double v = n.toDouble();
    if (v == 0 || !std::isfinite(v)) return 1;
    if (v == qint64(v) && qAbs(v) < 1e15) return qint64(v);
    return v;
}

qint64 InsertGroup(const GroupInput& in, GroupCheck* taken) {
    const QString number = in.number.trimmed();
    const QString name = in.name.trimmed();
    Sql::Transaction tx;
    // The number and the name are checked against the groups stored now, within the insert.
    const GroupCheck check = GroupIdTaken(number)             ? GroupCheck::NumberTaken
                             : GroupNameTaken(number, name) ? GroupCheck::NameTaken
                                                            : GroupCheck::Ok;
    if (taken) *taken = check;
    if (check != GroupCheck::Ok) return 0;
    const qint64 id = Sql::InsertGetId(
        "INSERT INTO [Group] (GroupID, GroupName, Memo, CzyDH, Updatedate, FileLevel) VALUES (?, ?, ?, ?, ?, ?)",
        {number, name, in.memo.trimmed(), CurrentUserNo, Sql::AuditNow(), FileLevelValue(in.fileLevel)}, QStringLiteral("UniqueID"));
    tx.Commit();
    return id;
}

QString LevelShown(const QVariant& fileLevel) { return fileLevel.isNull() ? QStringLiteral("0") : fileLevel.toString(); }

namespace {
// The file level the window holds: what it read while the box shows that unchanged (a
// level of none shows 0, which would be stored as 1), else the number typed.
QVariant LevelNow(const GroupRow& read, const GroupInput& now) {
    return now.fileLevel == LevelShown(read.fileLevel) ? read.fileLevel : FileLevelValue(now.fileLevel);
}
}

GroupSave UpdateGroup(const GroupRow& read, const GroupInput& now) {
    const QVariant level = LevelNow(read, now);
    const QString name = now.name.trimmed();
    Sql::Transaction tx;
    // A new name is checked against the groups stored now, within the save.
    if (!Sql::Same(Sql::As::Trimmed, read.groupName, name) && GroupNameTaken(read.groupId, name)) return GroupSave::NameTaken;
    const Sql::Update done = Sql::UpdateChanged(
        QStringLiteral("[Group]"), QStringLiteral("UniqueID = ?"), {read.uniqueId},
        {
            {QStringLiteral("GroupName"), Sql::As::Trimmed, read.groupName, name},
            // The description keeps its line breaks as stored unless the user changed it.
            {QStringLiteral("Memo"), Sql::As::Lines, read.memo, now.memo, Sql::WithCrLf(now.memo.trimmed())},
            {QStringLiteral("FileLevel"), Sql::As::Number, read.fileLevel, level},
        },
        {{QStringLiteral("CzyDH"), CurrentUserNo}, {QStringLiteral("Updatedate"), Sql::AuditNow()}});
    tx.Commit();
    switch (done) {
    case Sql::Update::Saved: return GroupSave::Saved;
    case Sql::Update::Unchanged: return GroupSave::Unchanged;
    case Sql::Update::ChangedMeanwhile: return GroupSave::ChangedMeanwhile;
    case Sql::Update::Gone: break;
    }
    return GroupSave::Gone;
}

GroupRow AfterSave(const GroupRow& read, const GroupInput& now) {
    GroupRow g = read;
    if (!Sql::Same(Sql::As::Trimmed, read.groupName, now.name)) g.groupName = now.name.trimmed();
    if (!Sql::Same(Sql::As::Lines, read.memo, now.memo)) g.memo = Sql::WithCrLf(now.memo.trimmed());
    g.fileLevel = LevelNow(read, now);
    return g;
}

GroupDelete DeleteGroup(const GroupRow& read) {
    const QString groupId = read.groupId;
    Sql::Transaction tx;
    // The group as the window shows it: its number, name, description and file level.
    const Sql::Update deleted = Sql::DeleteAsRead(QStringLiteral("[Group]"), QStringLiteral("UniqueID = ?"), {read.uniqueId},
                                                  {
                                                      {QStringLiteral("GroupID"), Sql::As::Text, read.groupId, {}},
                                                      {QStringLiteral("GroupName"), Sql::As::Text, read.groupName, {}},
                                                      {QStringLiteral("Memo"), Sql::As::Lines, read.memo, {}},
                                                      {QStringLiteral("FileLevel"), Sql::As::Number, read.fileLevel, {}},
                                                  });
    if (deleted == Sql::Update::ChangedMeanwhile) return GroupDelete::ChangedMeanwhile;
    // The grants and bound positions go with the group, but never those of a group stored
    // under its number now (a new group that took the number of one another deleted).
    const QString noGroup = " AND NOT EXISTS (SELECT 1 FROM " + Sql::Locked("[Group]") + " WHERE GroupID = ?)";
    Sql::Execute("DELETE FROM GroupPrivilege WHERE GroupID = ?" + noGroup, {groupId, groupId});
    Sql::Execute("DELETE FROM 岗位权限设置 WHERE 组代号 = ?" + noGroup, {groupId, groupId});
    tx.Commit();
    // A group another deleted meanwhile is said gone; what it left under its number went
    // with this delete all the same, while no group holds the number.
    return deleted == Sql::Update::Saved ? GroupDelete::Deleted : GroupDelete::Gone;
}

// ---- positions bound to a group ----

QList<BoundPosition> BoundPositions(const QString& groupId) {
    QList<BoundPosition> out;
    auto q = Sql::Query(
        "SELECT 岗位权限设置.岗位代号, 岗位信息new.岗位名称, 职能部门new.职能部门编号, 职能部门new.职能部门名称, 员工档案.姓名"
        " FROM 岗位权限设置 INNER JOIN 岗位信息new ON 岗位权限设置.岗位代号 = 岗位信息new.岗位代号"
        " INNER JOIN 职能部门new ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
        " LEFT JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
        " WHERE 岗位权限设置.组代号 = ? AND 岗位权限设置.授权 = 1",
        {groupId});
    while (q.next()) {
        BoundPosition p;
        p.postCode = Sql::Text(q.value(0));
        p.postName = Sql::Text(q.value(1)).trimmed();
        p.deptCode = Sql::Text(q.value(2));
        p.deptName = Sql::Text(q.value(3));
        p.holder = Sql::Text(q.value(4));
        out << p;
    }
    return out;
}

std::optional<PositionLine> PositionForLine(const QString& postCode) {
    return Sql::First(
        "SELECT 岗位信息new.岗位名称, 员工档案.姓名 FROM 岗位信息new"
        " INNER JOIN 职能部门new ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
        " LEFT JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号 WHERE 岗位信息new.岗位代号 = ?"
        " AND 岗位信息new.终止日期 IS NULL AND 职能部门new.终止日期 IS NULL",
        {postCode}, [](const Sql::Row& r) { return PositionLine{r.Trimmed(0), r.Text(1)}; });
}

namespace {
// The group is stored, and stays so until the save commits: another console's delete of
// it waits for this save (and then takes what it wrote under the group with it).
bool GroupStored(const QString& groupId) {
    return Sql::Exists("SELECT 1 FROM " + Sql::Locked("[Group]") + " WHERE GroupID = ?", {groupId});
}
}

UnderGroup SaveBoundPositions(const QString& groupId, const QStringList& read, const QStringList& now, QStringList* gone) {
    const Sql::Difference<QString> change = Sql::DifferenceOf(read, now);
    Sql::Transaction tx;
    if (!GroupStored(groupId)) return UnderGroup::GroupGone;
    // A position is bound only while it is in use in a department in use, as stored now
    // and held until the save commits: one another ended or deleted meanwhile, or whose
    // department another ended, refuses the save.
    QStringList ended = Sql::CodesNotStored(QStringLiteral("岗位信息new"), QStringLiteral("岗位代号"), change.added, Sql::Holding::LiveRow);
    if (ended.isEmpty() && !change.added.isEmpty()) {
        QHash<QString, QStringList> byDepartment;
        for (qsizetype at = 0; at < change.added.size(); at += 1000) {
            const QStringList some = change.added.mid(at, 1000);
            const QString marks = QStringList(some.size(), QStringLiteral("?")).join(QStringLiteral(", "));
            for (const auto& [post, dept] :
                 Sql::List("SELECT 岗位代号, 职能部门代号 FROM " + Sql::Locked("岗位信息new") + " WHERE 岗位代号 IN (" + marks + ")",
                           QVariantList(some.cbegin(), some.cend()), [](const Sql::Row& r) { return std::pair(r.Text(0), r.Text(1)); }))
                byDepartment[dept] << post;
        }
        const QStringList departments = byDepartment.keys();
        for (const QString& dept : Sql::CodesNotStored(QStringLiteral("职能部门new"), QStringLiteral("职能部门编号"), departments,
                                                       Sql::Holding::LiveRow))
            ended << byDepartment.value(dept);
    }
    if (!ended.isEmpty()) {
        // Named in the order the user listed them.
        if (gone)
            for (const QString& code : change.added)
                if (ended.contains(code)) *gone << code;
        return UnderGroup::PositionGone;
    }
    // A binding taken out goes as the list read it: in force, of the group and position
    // shown; one another removed meanwhile is passed over.
    for (const QString& code : change.removed)
        Sql::DeleteAsRead(QStringLiteral("岗位权限设置"), QStringLiteral("组代号 = ? AND 岗位代号 = ? AND 授权 = 1"), {groupId, code},
                          {{QStringLiteral("岗位代号"), Sql::As::Text, code, {}}});
    // A position another administrator bound meanwhile is bound once: the insert finds
    // their binding, and holds the place of one until the save commits, so that a binding
    // another console makes at the same moment waits and then finds this one. Each insert
    // finds the group itself too.
    for (const QString& code : change.added)
        if (Sql::Execute("INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) SELECT ?, ?, 1"
                         " WHERE EXISTS (SELECT 1 FROM " + Sql::Locked("[Group]") + " WHERE GroupID = ?)"
                         " AND NOT EXISTS (SELECT 1 FROM " + Sql::Locked("岗位权限设置") +
                             " WHERE 组代号 = ? AND 岗位代号 = ? AND 授权 = 1)",
                         {groupId, code, groupId, groupId, code}) <= 0 &&
            !GroupStored(groupId))
            return UnderGroup::GroupGone;
    tx.Commit();
    return UnderGroup::Written;
}

QString BoundLine(const QString& positionPart, const QString& deptPart, const QString& holder) {
    auto pad = [](const QString& part, int width) {
        const int bytes = int(part.size()) * 2;
        return bytes < width ? part + QString(width - bytes, QLatin1Char(' ')) : part;
    };
    QString line = pad(positionPart, 30) + pad(deptPart, 50);
    if (!holder.isEmpty()) line += QStringLiteral("·") + holder;
    return line;
}

// ---- module and menu tree ----

QList<ModuleRow> LoadModules() {
    QList<ModuleRow> out = Sql::List(
        "SELECT DISTINCT UniqueID, ApplicationModuleID, Name, Memo FROM ApplicationModule"
        " WHERE SuperiorModuleID IS NULL ORDER BY ApplicationModuleID",
        {}, [](const Sql::Row& r) {
            ModuleRow m;
            m.uniqueId = r.Long(0);
            m.moduleId = r.Text(1);
            m.name = r.Text(2);
            m.memo = r.Text(3);
            m.isModule = true;
            return m;
        });
    out << Sql::List(
        "SELECT DISTINCT UniqueID, SuperiorModuleID, Name, ApplicationModuleID, Memo FROM ApplicationModule"
        " WHERE NOT SuperiorModuleID IS NULL ORDER BY Name",
        {}, [](const Sql::Row& r) {
            ModuleRow m;
            m.uniqueId = r.Long(0);
            m.superior = r.Text(1);
            m.name = r.Text(2);
            m.moduleId = r.Text(3);
            m.memo = r.Text(4);
            return m;
        });
    return out;
}

QList<int> ModuleParents(const QList<ModuleRow>& rows) {
    const int n = int(rows.size());
    QList<int> parent(n, -1);
    // First node of each (program, name).
    QHash<QPair<QString, QString>, int> byName;
    for (int i = 0; i < n; ++i) {
        const auto key = qMakePair(rows[i].memo, rows[i].name);
        if (!byName.contains(key)) byName.insert(key, i);
    }
    for (int i = 0; i < n; ++i) {
        if (rows[i].superior.isEmpty()) continue;
        const int j = byName.value(qMakePair(rows[i].memo, rows[i].superior), -1);
        if (j < 0) continue;
        // Refuse a link that would put i above itself.
        bool circle = false;
        for (int k = j; k >= 0; k = parent[k])
            if (k == i) { circle = true; break; }
        if (!circle) parent[i] = j;
    }
    return parent;
}

QList<Grant> GroupGrants(const QString& groupId) {
    QList<Grant> out;
    auto q = Sql::Query("SELECT FormName, Memo, Popedom FROM GroupPrivilege WHERE GroupID = ? AND NOT Memo IS NULL", {groupId});
    while (q.next()) {
        Grant g;
        g.formName = Sql::Text(q.value(0));
        g.memo = Sql::Text(q.value(1));
        g.granted = !q.value(2).isNull() && q.value(2).toInt() != 0;
        out << g;
    }
    return out;
}

GroupShown ReadGroupShown(qint64 uniqueId, const QString& groupId) {
    GroupShown shown;
    shown.group = GroupByUniqueId(uniqueId);
    shown.grants = GroupGrants(groupId);
    shown.positions = BoundPositions(groupId);
    return shown;
}

namespace {
// A node as stored, held until the change commits.
struct StoredNode {
    QString label;     // ApplicationModuleID
    QString name;
    QString program;   // Memo; empty when null
    bool isModule = false;
};
std::optional<StoredNode> NodeStored(qint64 uniqueId) {
    return Sql::First("SELECT ApplicationModuleID, Name, SuperiorModuleID, Memo FROM " + Sql::Locked("ApplicationModule") +
                          " WHERE UniqueID = ?",
                      {uniqueId}, [](const Sql::Row& r) { return StoredNode{r.Text(0), r.Text(1), r.Text(3), r.Text(2).isEmpty()}; });
}

// Whether the node is still the one the tree read, held until the save commits: its name
// (and its label, where the window read one) exactly as the tree shows them, and its
// program (no program stored reads as none). Gone when no node has the key.
Sql::Update NodeAsRead(qint64 uniqueId, const std::optional<QString>& label, const QString& name, const QString& program) {
    QList<Sql::Field> shown;
    if (label) shown.append({QStringLiteral("ApplicationModuleID"), Sql::As::Value, *label, *label});
    shown.append({QStringLiteral("Name"), Sql::As::Value, name, name});
    const Sql::Update held = Sql::HeldAsRead(QStringLiteral("ApplicationModule"), QStringLiteral("UniqueID = ?"), {uniqueId}, shown);
    if (held != Sql::Update::Saved) return held;
    // The program told apart exactly too, as the tree shows it.
    const std::optional<StoredNode> node = NodeStored(uniqueId);
    if (!node) return Sql::Update::Gone;
    return node->program == program ? Sql::Update::Saved : Sql::Update::ChangedMeanwhile;
}
}

UnderGroup SaveGroupPrivilege(const QString& groupId, qint64 nodeId, const QString& formName, const QString& program, bool granted) {
    Sql::Transaction tx;
    if (!GroupStored(groupId)) return UnderGroup::GroupGone;
    // The node ticked, as the tree read it, held until the save commits: no grant is written
    // for a node another deleted (or renamed, or moved to another program) meanwhile, and
    // another's delete of it waits for this save, then takes its grants along.
    if (NodeAsRead(nodeId, std::nullopt, formName, program) != Sql::Update::Saved) return UnderGroup::NodeGone;
    // The item's grant row as stored now, held until the save commits: two consoles
    // granting the same item at once write one row, the second over the first's.
    const bool stored = Sql::Exists("SELECT 1 FROM " + Sql::Locked("GroupPrivilege") + " WHERE GroupID = ? AND Memo = ? AND FormName = ?",
                                    {groupId, program, formName});
    if (stored)
        Sql::Execute(
            "UPDATE GroupPrivilege SET Popedom = ?, czydh = ?, updatedate = ? WHERE GroupID = ? AND Memo = ? AND FormName = ?",
            {granted ? 1 : 0, CurrentUserNo, Sql::AuditNow(), groupId, program, formName});
    else
        Sql::Execute("INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES (?, ?, ?, ?, ?, ?)",
                     {groupId, formName, program, granted ? 1 : 0, CurrentUserNo, Sql::AuditNow()});
    tx.Commit();
    return UnderGroup::Written;
}

namespace {
// True when a stored node other than `except` holds exactly `value` in `column` (one of
// the node's own columns, named by the code), of `program` when one is given. Values are
// told apart exactly, as the tree shows them: the server's comparison (which may ignore
// letter case and trailing blanks) only finds the candidates.
bool StoredExactly(const QString& column, const QString& value, const std::optional<QString>& program, qint64 except) {
    const auto nodes = Sql::List("SELECT UniqueID, " + column + ", Memo FROM " + Sql::Locked("ApplicationModule") + " WHERE " +
                                     column + " = ?",
                                 {value}, [](const Sql::Row& r) { return std::tuple{r.Long(0), r.Text(1), r.Text(2)}; });
    return std::any_of(nodes.cbegin(), nodes.cend(), [&](const auto& n) {
        const auto& [id, nodeValue, nodeProgram] = n;
        return id != except && nodeValue == value && (!program || nodeProgram == *program);
    });
}
}

bool LabelTaken(const QString& label, const std::optional<QString>& program, qint64 except) {
    return StoredExactly(QStringLiteral("ApplicationModuleID"), label, program, except);
}

NodeChange RenameModuleNode(qint64 uniqueId, const QString& oldLabel, const QString& oldName, const QString& program,
                            const QString& newText) {
    Sql::Transaction tx;
    // The node as the window read it, compared exactly, and the labels as stored now, all
    // within the rename: renamed or moved by another meanwhile, or deleted, its children
    // and grants are not touched.
    switch (NodeAsRead(uniqueId, oldLabel, oldName, program)) {
    case Sql::Update::Gone: return NodeChange::Gone;
    case Sql::Update::ChangedMeanwhile: return NodeChange::ChangedMeanwhile;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    const std::optional<StoredNode> node = NodeStored(uniqueId);
    if (!node) return NodeChange::Gone;
    if (LabelTaken(newText, node->isModule ? std::nullopt : std::optional(node->program), uniqueId)) return NodeChange::LabelTaken;
    Sql::Execute("UPDATE ApplicationModule SET Name = ?, ApplicationModuleID = ? WHERE UniqueID = ?", {newText, newText, uniqueId});
    Sql::Execute("UPDATE ApplicationModule SET SuperiorModuleID = ? WHERE SuperiorModuleID = ? AND COALESCE(Memo, '') = ?",
                 {newText, node->label, node->program});
    if (node->name != newText) {
        // Under a case-insensitive collation (the server's usual one) a new name that
        // differs only in letter case matches the node's own rows: those are renamed,
        // never dropped.
        Sql::Execute("DELETE FROM GroupPrivilege WHERE FormName = ? AND Memo = ? AND NOT FormName = ?",
                     {newText, node->program, node->name});
        Sql::Execute("UPDATE GroupPrivilege SET FormName = ? WHERE FormName = ? AND Memo = ?", {newText, node->name, node->program});
    }
    tx.Commit();
    return NodeChange::Done;
}

NodeAdded AddModule(const QString& name) {
    Sql::Transaction tx;
    if (LabelTaken(name, std::nullopt)) return {NodeChange::LabelTaken};
    const qint64 id = Sql::InsertGetId("INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo) VALUES (?, ?, ?)",
                                       {name, name, name}, QStringLiteral("UniqueID"));
    tx.Commit();
    return {NodeChange::Done, id, QString()};
}

NodeAdded AddMenuItem(const QString& name, qint64 parentId) {
    Sql::Transaction tx;
    // The item hangs under its node as stored now (its label, its program), which stays
    // until the add commits: another console's delete of it waits, then finds the item.
    const std::optional<StoredNode> parent = NodeStored(parentId);
    if (!parent) return {NodeChange::Gone};
    if (LabelTaken(name, parent->program)) return {NodeChange::LabelTaken};
    const qint64 id = Sql::InsertGetId(
        "INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES (?, ?, ?, ?)",
        {name, name, parent->label, parent->program}, QStringLiteral("UniqueID"));
    tx.Commit();
    return {NodeChange::Done, id, parent->label};
}

NodeChange DeleteModuleNode(qint64 uniqueId, const QString& name, const QString& program) {
    Sql::Transaction tx;
    // Only the node as the window read it: renamed or moved by another meanwhile, nothing
    // is deleted.
    switch (NodeAsRead(uniqueId, std::nullopt, name, program)) {
    case Sql::Update::Gone: return NodeChange::Gone;
    case Sql::Update::ChangedMeanwhile: return NodeChange::ChangedMeanwhile;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    const std::optional<StoredNode> node = NodeStored(uniqueId);
    if (!node) return NodeChange::Gone;
    // A menu item hangs under the first node of its program whose name is its superior:
    // the node keeps its items unless another node of its name and program would take them.
    if (StoredExactly(QStringLiteral("SuperiorModuleID"), node->name, node->program, uniqueId) &&
        !StoredExactly(QStringLiteral("Name"), node->name, node->program, uniqueId))
        return NodeChange::HasChildren;
    Sql::Execute("DELETE FROM ApplicationModule WHERE UniqueID = ?", {uniqueId});
    Sql::Execute(
        "DELETE FROM GroupPrivilege WHERE FormName = ? AND Memo = ?"
        " AND NOT EXISTS (SELECT 1 FROM " + Sql::Locked("ApplicationModule") + " WHERE Name = ? AND COALESCE(Memo, '') = ?)",
        {node->name, node->program, node->name, node->program});
    tx.Commit();
    return NodeChange::Done;
}

}
