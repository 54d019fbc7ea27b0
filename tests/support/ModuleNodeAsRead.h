#pragma once
// A change of the module and menu tree made by a window that read the node as it is
// stored now (a node already gone is passed as nothing: the change finds it gone).
#include "db/Sql.h"
#include "shell/RoleData.h"

#include <QString>

namespace ModuleNodeAsRead {
struct Node {
    QString label, name, program;
};
inline Node Read(qint64 uniqueId) {
    return Sql::First("SELECT ApplicationModuleID, Name, Memo FROM ApplicationModule WHERE UniqueID = ?", {uniqueId},
                      [](const Sql::Row& r) { return Node{r.Text(0), r.Text(1), r.Text(2)}; })
        .value_or(Node{});
}
inline RoleData::NodeChange Rename(qint64 uniqueId, const QString& newText) {
    const Node n = Read(uniqueId);
    return RoleData::RenameModuleNode(uniqueId, n.label, n.name, n.program, newText);
}
inline RoleData::NodeChange Delete(qint64 uniqueId) {
    const Node n = Read(uniqueId);
    return RoleData::DeleteModuleNode(uniqueId, n.name, n.program);
}
}
