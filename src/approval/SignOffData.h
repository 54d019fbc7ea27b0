#pragma once
// Sign-off request flows (签报流程) and their approval nodes (签报流程设置).
// A flow's code 流程代号 is unique over all flows, live or ended, of every sign-off type; a
// node belongs to its flow through that code. A write acts on the flow the window read, by
// its ID: another may delete a flow and store a new one under the same code.
// Every function runs on the shared connection and throws DbError on failure.
#include "db/Saving.h"

#include <QDate>
#include <QList>
#include <QString>

namespace SignOffData {

// A live department category of 职能部门类别.
struct Category {
    QString code;   // 部门类别代号
    QString name;   // 部门类别名称
};
// The live categories, by code.
QList<Category> LoadCategories();

struct Flow {
    qint64 id = 0;
    QString code;       // 流程代号
    QString name;       // 流程名称
    QString type;       // 签报类别
    QString category;   // 部门类别 (a category code)
    QDate setUp;        // 设置日期
    QDate ended;        // 终止日期; invalid while live
};
// The live flows of one sign-off type, by code.
QList<Flow> LoadFlows(const QString& type);

// A flow code holds no blank: the screen shows code and name as one text and reads
// the code back as the text before the first blank.
bool IsValidCode(const QString& code);

enum class AddResult { Added, CodeTaken, CategoryGone };
// Inserts a new flow (code, name, type, category, set-up date) unless any flow already
// has the code, or the category is no longer stored or has ended (CategoryGone); the tests
// and the insert run in one transaction. Sets flow.id.
AddResult AddFlow(Flow& flow);
// Saves the flow the window read (`read`, found by its ID) with the name and set-up date
// its boxes hold now: only what the user changed is written. A changed field that another
// changed meanwhile refuses the save; a flow no longer stored is Gone.
Sql::Update EditFlow(const Flow& read, const QString& name, const QDate& setUp);
// Ends the flow the window read (found by its ID) on the given date, only while it is the
// flow the window shows (code, name, category, set-up date and end date as read): Gone when
// the flow is no longer stored (also when another stored a new flow under its code),
// ChangedMeanwhile (nothing written) when another renamed or ended it meanwhile.
Sql::Update TerminateFlow(const Flow& read, const QDate& end);

// A position that can be made a node: an active position of an active department.
struct Position {
    QString dept;       // 职能部门编号
    QString deptName;   // 职能部门名称
    QString post;       // 岗位代号
    QString postName;   // 岗位名称
    QString holder;     // 姓名 of the holder; "" when vacant
};
// The active positions of one active department, by the code's length, then the code.
QList<Position> LoadPositions(const QString& deptCode);

struct Node {
    qint64 id = 0;
    QString dept;       // 部门编号
    QString deptName;   // the department's name; its code when the department row is gone
    QString post;       // 岗位编号
    QString postName;   // the position's name; its code when the position row is gone
    QString holder;     // 姓名 of the position's holder; "" when none
    int order = 0;      // 顺序
};
// Every node of the flow, by 顺序 (then by ID), also those whose department or
// position no longer exists.
QList<Node> LoadNodes(const QString& flowCode);

// Deletes the flow the window read with the nodes it lists (`nodes`: in their stored order
// as read), together, only while both are as read: the flow's code, name, category and
// dates, and its nodes (each one's department and position, none added, removed or moved).
// The administrator confirmed the flow as the window shows it; one another changed
// meanwhile, or gave a node, is not deleted unseen (ChangedMeanwhile, nothing deleted).
// Gone (nothing deleted) when the flow is no longer stored: a new flow another stored
// under its code keeps its nodes.
Sql::Update DeleteFlow(const Flow& read, const QList<Node>& nodes);

enum class NodeResult {
    Added,
    FlowGone,
    DepartmentGone,  // the department picked is no longer stored, or ended: nothing written
    PositionGone,    // the position picked is no longer stored, or ended: nothing written
};
struct NodeAdd {
    NodeResult result = NodeResult::Added;
    qint64 id = 0;
    int order = 0;  // the 顺序 stored
};
// The writes of a flow's nodes act on the flow the window read: `flowId` under `flowCode`.
// FlowGone (nothing written) when it is no longer stored, also when another stored a new
// flow under its code.
//
// Appends a node to a stored flow: after the flow's highest stored 顺序, the flow, the
// department and the position (each stored and not ended) and the number read together
// with the insert.
NodeAdd AddNode(qint64 flowId, const QString& flowCode, const QString& type, const QString& dept, const QString& post);
enum class NodeRemove { Removed, NodeGone, FlowGone, NodeChanged };
// Deletes the node the window read (`read`: its ID, department and position) and numbers
// the remaining nodes of the flow 1 … n in their stored order, in one transaction; nothing
// is written when the flow or the node has gone, or when another re-pointed the node to
// another department or position meanwhile (NodeChanged).
NodeRemove RemoveNode(qint64 flowId, const QString& flowCode, const Node& read);
struct OrderSave {
    bool flowGone = false;          // the flow is no longer stored: nothing written
    bool changedMeanwhile = false;  // the user and another both moved nodes: nothing written
    bool listChanged = false;       // the stored order is not the one the window read
};
// Stores the user's moves of a flow's nodes over their stored order, in one transaction:
// `read` is the order the window read, `ids` the order the user left. The nodes the window
// and the database both know take the places they hold as stored, in the user's order;
// nodes another added meanwhile keep their places; only the 顺序 that changes is written.
// When another moved nodes meanwhile and the user moved them to another order, nothing is
// written (changedMeanwhile).
OrderSave SaveOrder(qint64 flowId, const QString& flowCode, const QList<qint64>& read, const QList<qint64>& ids);

}
