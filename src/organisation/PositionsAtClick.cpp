/*
 * Fills a department tree with its departments, or one department's positions, as the database
 * stores them now. Read fetches the departments and that department's positions before it touches
 * the tree. It then refreshes the departments, replaces the position nodes under that department,
 * and tags the node "OK". The tree's options decide which departments are read and how a
 * position's text reads.
 */
#include "organisation/PositionsAtClick.h"

#include "common/DeptPostTree.h"
#include "common/DeptPostTreeData.h"
#include "common/TreeView.h"

#include <QSignalBlocker>

namespace PositionsAtClick {
namespace {
// Holder names are read only for the two text styles that show them.
bool WithHolder(DeptPostTree::PositionText t) {
    return t == DeptPostTree::PostNameHolder || t == DeptPostTree::PostCodeNameHolder;
}
QString NodeText(DeptPostTree::PositionText t, const DeptPostData::PositionRow& r) {
    switch (t) {
    case DeptPostTree::PostNameHolder: return r.name + QLatin1Char(' ') + r.holder;
    case DeptPostTree::PostCodeName: return r.code + QLatin1Char(' ') + r.name;
    case DeptPostTree::PostCodeNameHolder: return r.code + QLatin1Char(' ') + r.name + QLatin1Char(' ') + r.holder;
    case DeptPostTree::PostName: break;
    }
    return r.name;
}
QList<DeptPostData::DepartmentEntry> Departments(const DeptPostTree* tree) {
    return DeptPostData::ReadDepartments(tree->options.superiorRule, tree->options.order, tree->options.excludedDepartments);
}
}

void ReadDepartments(DeptPostTree* tree) { tree->Refresh(Departments(tree)); }

bool Read(DeptPostTree* depts, const QString& departmentKey) {
    TreeView* tree = depts->Tree();
    // A department key starts with '$', and the rest is the department code, so "$0102" reads the
    // positions of "0102".
    if (!tree || !departmentKey.startsWith(QLatin1Char('$'))) return false;
    // Everything is read before the tree changes.
    QList<DeptPostData::DepartmentEntry> rows = Departments(depts);
    const QList<DeptPostData::PositionRow> positions =
        DeptPostData::ReadPositions(departmentKey.mid(1), WithHolder(depts->options.positionText));
    depts->Refresh(std::move(rows));
    QTreeWidgetItem* node = tree->Node(departmentKey);
    // The department may be gone after the refresh; then no positions are added and nothing is
    // tagged.
    if (!node) return false;
    for (int i = node->childCount() - 1; i >= 0; --i)
        if (DeptPostTree::IsPosition(node->child(i))) tree->Remove(node->child(i));
    {
        TreeView::Batch batch(tree);
        for (const DeptPostData::PositionRow& r : positions) {
            const QString key = DeptPostTree::PositionKey(r.code);
            // A position another moved from a department shown before is shown here only.
            if (QTreeWidgetItem* before = tree->MadeNode(key)) tree->Remove(before);
            batch.Add(node, key, NodeText(depts->options.positionText, r), QStringLiteral("2"));
        }
    }
    // A tag is no tick: the tree does not report it as one.
    const QSignalBlocker quiet(tree);
    TreeView::SetTag(node, QStringLiteral("OK"));
    return true;
}
}
