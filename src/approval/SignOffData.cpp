#include "approval/SignOffData.h"

#include "common/NextCode.h"
#include "db/Saving.h"
#include "db/OrderOverStored.h"
#include "db/Sql.h"

#include <QHash>
#include <QSet>

namespace SignOffData {

QList<Category> LoadCategories() {
    return Sql::List(QStringLiteral("SELECT 部门类别代号, 部门类别名称 FROM 职能部门类别"
                                    " WHERE 终止日期 IS NULL ORDER BY 部门类别代号"),
                     {}, [](const Sql::Row& r) { return Category{r.Text(0), r.Text(1)}; });
}

QList<Flow> LoadFlows(const QString& type) {
    return Sql::List(QStringLiteral("SELECT ID, 流程代号, 流程名称, 签报类别, 部门类别, 设置日期, 终止日期 FROM 签报流程"
                                    " WHERE 签报类别 = ? AND 终止日期 IS NULL ORDER BY 流程代号"),
                     {type}, [](const Sql::Row& r) {
                         return Flow{r.Long(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4), r.Date(5), r.Date(6)};
                     });
}

bool IsValidCode(const QString& code) {
    if (code.isEmpty()) return false;
    for (QChar ch : code)
        if (ch.isSpace()) return false;
    return true;
}

AddResult AddFlow(Flow& flow) {
    Sql::Transaction tx;
    if (Sql::Exists(QStringLiteral("SELECT ID FROM ") + Sql::Locked(QStringLiteral("签报流程")) + QStringLiteral(" WHERE 流程代号 = ?"),
                    {flow.code}))
        return AddResult::CodeTaken;
    // The category list offers the live categories only: one ended or deleted since is not
    // written.
    if (!Sql::CodesNotStored(QStringLiteral("职能部门类别"), QStringLiteral("部门类别代号"), {flow.category}, Sql::Holding::LiveRow)
             .isEmpty())
        return AddResult::CategoryGone;
    flow.id = Sql::InsertGetId(QStringLiteral("INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期)"
                                              " VALUES (?, ?, ?, ?, ?)"),
                               {flow.code, flow.name, flow.type, flow.category, Sql::DateValue(flow.setUp)},
                               QStringLiteral("ID"));
    tx.Commit();
    flow.ended = QDate();
    return AddResult::Added;
}

Sql::Update EditFlow(const Flow& read, const QString& name, const QDate& setUp) {
    return Sql::UpdateChanged(QStringLiteral("签报流程"), QStringLiteral("ID = ?"), {read.id},
                              {{QStringLiteral("流程名称"), Sql::As::Text, read.name, name},
                               {QStringLiteral("设置日期"), Sql::As::Date, read.setUp, setUp}});
}

namespace {
QVariant DateOrNull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }
// The columns of a flow the window shows, as read.
QList<Sql::Field> FlowShown(const Flow& read) {
    using Sql::As;
    return {{QStringLiteral("流程代号"), As::Text, read.code, read.code},
            {QStringLiteral("流程名称"), As::Text, read.name, read.name},
            {QStringLiteral("部门类别"), As::Text, read.category, read.category},
            {QStringLiteral("设置日期"), As::Date, DateOrNull(read.setUp), DateOrNull(read.setUp)}};
}
}

Sql::Update TerminateFlow(const Flow& read, const QDate& end) {
    return Sql::UpdateAsRead(QStringLiteral("签报流程"), QStringLiteral("ID = ?"), {read.id}, FlowShown(read),
                             {{QStringLiteral("终止日期"), Sql::As::Date, DateOrNull(read.ended), end}});
}

QList<Position> LoadPositions(const QString& deptCode) {
    return Sql::List(
        QStringLiteral("SELECT 职能部门new.职能部门编号, 职能部门new.职能部门名称, 岗位信息new.岗位代号, 岗位信息new.岗位名称, 员工档案.姓名"
                       " FROM 职能部门new INNER JOIN 岗位信息new ON 职能部门new.职能部门编号 = 岗位信息new.职能部门代号"
                       " LEFT JOIN 员工档案 ON 员工档案.工号 = 岗位信息new.工号"
                       " WHERE 职能部门new.职能部门编号 = ? AND 职能部门new.终止日期 IS NULL AND 岗位信息new.终止日期 IS NULL"
                       " ORDER BY LEN(岗位信息new.岗位代号), 岗位信息new.岗位代号"),
        {deptCode}, [](const Sql::Row& r) { return Position{r.Text(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4)}; });
}

QList<Node> LoadNodes(const QString& flowCode) {
    return Sql::List(
        QStringLiteral("SELECT s.ID, s.部门编号, s.岗位编号, s.顺序, d.职能部门编号, d.职能部门名称, p.岗位代号, p.岗位名称, e.姓名"
                       " FROM 签报流程设置 s"
                       " LEFT JOIN 职能部门new d ON s.部门编号 = d.职能部门编号"
                       " LEFT JOIN 岗位信息new p ON s.岗位编号 = p.岗位代号"
                       " LEFT JOIN 员工档案 e ON p.工号 = e.工号"
                       " WHERE s.流程代号 = ? ORDER BY s.顺序, s.ID"),
        {flowCode}, [](const Sql::Row& r) {
            Node n;
            n.id = r.Long(0);
            n.dept = r.Text(1);
            n.post = r.Text(2);
            n.order = r.Int(3);
            n.deptName = r.IsNull(4) ? n.dept : r.Text(5);
            n.postName = r.IsNull(6) ? n.post : r.Text(7);
            n.holder = r.Text(8);
            return n;
        });
}

Sql::Update DeleteFlow(const Flow& read, const QList<Node>& nodes) {
    Sql::Transaction tx;
    // The flow first, then its nodes, as a node's write holds them; both held to the commit.
    QList<Sql::Field> shown = FlowShown(read);
    shown << Sql::Field{QStringLiteral("终止日期"), Sql::As::Date, DateOrNull(read.ended), DateOrNull(read.ended)};
    if (const Sql::Update flow = Sql::HeldAsRead(QStringLiteral("签报流程"), QStringLiteral("ID = ?"), {read.id}, shown);
        flow != Sql::Update::Saved)
        return flow;
    // The nodes stored now must be those the window lists, as it lists them.
    struct Stored {
        qint64 id;
        QString dept, post;
        bool operator==(const Stored&) const = default;
    };
    const QList<Stored> stored = Sql::List(QStringLiteral("SELECT ID, 部门编号, 岗位编号 FROM ") + Sql::Locked(QStringLiteral("签报流程设置")) +
                                               QStringLiteral(" WHERE 流程代号 = ? ORDER BY 顺序, ID"),
                                           {read.code}, [](const Sql::Row& r) { return Stored{r.Long(0), r.Text(1), r.Text(2)}; });
    QList<Stored> listed;
    listed.reserve(nodes.size());
    for (const Node& n : nodes) listed << Stored{n.id, n.dept, n.post};
    if (stored != listed) return Sql::Update::ChangedMeanwhile;
    if (Sql::Execute(QStringLiteral("DELETE FROM 签报流程 WHERE ID = ?"), {read.id}) < 1) return Sql::Update::Gone;
    // The nodes go with the flow, but never those of a flow stored under the code now.
    Sql::Execute(QStringLiteral("DELETE FROM 签报流程设置 WHERE 流程代号 = ? AND NOT EXISTS (SELECT 1 FROM ") +
                     Sql::Locked(QStringLiteral("签报流程")) + QStringLiteral(" WHERE 流程代号 = ?)"),
                 {read.code, read.code});
    tx.Commit();
    return Sql::Update::Saved;
}

namespace {
// The flow the window read (its ID, under its code) is stored, and stays so until the save
// commits: another console's delete of it waits for this save (and then takes its nodes
// with it). A flow another stored under the code of one deleted meanwhile is not it.
bool FlowStored(qint64 flowId, const QString& flowCode) {
    return Sql::Exists(QStringLiteral("SELECT ID FROM ") + Sql::Locked(QStringLiteral("签报流程")) +
                           QStringLiteral(" WHERE ID = ? AND 流程代号 = ?"),
                       {flowId, flowCode});
}
}

NodeAdd AddNode(qint64 flowId, const QString& flowCode, const QString& type, const QString& dept, const QString& post) {
    NodeAdd out;
    Sql::Transaction tx;
    // A node is stored only under a flow that is stored: never an orphan.
    if (!FlowStored(flowId, flowCode)) {
        out.result = NodeResult::FlowGone;
        return out;
    }
    // The department and the position picked are stored and in use, and stay so until the
    // node is: one another ended or deleted since the pick is not written.
    if (!Sql::CodesNotStored(QStringLiteral("职能部门new"), QStringLiteral("职能部门编号"), {dept}, Sql::Holding::LiveRow).isEmpty()) {
        out.result = NodeResult::DepartmentGone;
        return out;
    }
    if (!Sql::CodesNotStored(QStringLiteral("岗位信息new"), QStringLiteral("岗位代号"), {post}, Sql::Holding::LiveRow).isEmpty()) {
        out.result = NodeResult::PositionGone;
        return out;
    }
    // The last place comes from the nodes stored now, not from those the window listed;
    // another console adding a node at the same moment waits for this one's commit.
    out.order = NextCode::NextNumber(
        Sql::Scalar(QStringLiteral("SELECT MAX(顺序) FROM ") + Sql::Locked(QStringLiteral("签报流程设置")) +
                        QStringLiteral(" WHERE 流程代号 = ?"),
                    {flowCode}),
        QStringLiteral("顺序"));
    out.id = Sql::InsertGetId(QStringLiteral("INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称)"
                                             " VALUES (?, ?, ?, ?, ?)"),
                              {flowCode, dept, post, out.order, type}, QStringLiteral("ID"));
    tx.Commit();
    return out;
}

namespace {
// The nodes of a flow as stored now: their IDs and 顺序, in the stored order.
struct StoredNode {
    qint64 id;
    int order;
};
QList<StoredNode> StoredNodes(const QString& flowCode) {
    return Sql::List(QStringLiteral("SELECT ID, 顺序 FROM ") + Sql::Locked(QStringLiteral("签报流程设置")) +
                         QStringLiteral(" WHERE 流程代号 = ? ORDER BY 顺序, ID"),
                     {flowCode},
                     [](const Sql::Row& r) { return StoredNode{r.Long(0), r.Int(1)}; });
}
// Numbers the nodes 1 … n in the order given, writing only the numbers that change.
void Number(const QList<StoredNode>& nodes) {
    Sql::Prepared number(QStringLiteral("UPDATE 签报流程设置 SET 顺序 = ? WHERE ID = ?"));
    for (int i = 0; i < nodes.size(); ++i)
        if (nodes[i].order != i + 1) number.Run({i + 1, nodes[i].id});
}
}

NodeRemove RemoveNode(qint64 flowId, const QString& flowCode, const Node& read) {
    using Sql::As;
    Sql::Transaction tx;
    if (!FlowStored(flowId, flowCode)) return NodeRemove::FlowGone;
    // Deleted only while it is the node the window lists: of this flow, at the department
    // and position read.
    switch (Sql::DeleteAsRead(QStringLiteral("签报流程设置"), QStringLiteral("ID = ?"), {read.id},
                              {{QStringLiteral("流程代号"), As::Text, flowCode, flowCode},
                               {QStringLiteral("部门编号"), As::Text, read.dept, read.dept},
                               {QStringLiteral("岗位编号"), As::Text, read.post, read.post}})) {
    case Sql::Update::Gone: return NodeRemove::NodeGone;
    case Sql::Update::ChangedMeanwhile: return NodeRemove::NodeChanged;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    Number(StoredNodes(flowCode));
    tx.Commit();
    return NodeRemove::Removed;
}

OrderSave SaveOrder(qint64 flowId, const QString& flowCode, const QList<qint64>& read, const QList<qint64>& ids) {
    OrderSave out;
    Sql::Transaction tx;
    if (!FlowStored(flowId, flowCode)) {
        out.flowGone = true;
        return out;
    }
    const QList<StoredNode> stored = StoredNodes(flowCode);
    QList<qint64> storedIds;
    storedIds.reserve(stored.size());
    QHash<qint64, StoredNode> byId;
    for (const StoredNode& n : stored) {
        storedIds << n.id;
        byId.insert(n.id, n);
    }
    out.listChanged = storedIds != read;
    const Sql::StoredOrder order = Sql::OrderOverStored(storedIds, read, ids);
    if (order.changedMeanwhile) {
        out.changedMeanwhile = true;
        return out;
    }
    QList<StoredNode> ordered;
    ordered.reserve(stored.size());
    for (qint64 id : order.order) ordered << byId.value(id);
    Number(ordered);
    tx.Commit();
    return out;
}

}
