#pragma once
// Reading the organisation for the department and position tree.
#include <QList>
#include <QString>
#include <QStringList>

#include "common/DeptPostTree.h"

namespace DeptPostData {
// The active departments with their current superior under the rule, in the order
// asked for (OpenSuperior always by the code's length, then the code), leaving out the
// excluded codes. Names are as stored (null gives ""); a null superior gives "".
QList<DeptPostTree::DepartmentEntry> ReadDepartments(DeptPostTree::SuperiorRule rule, DeptPostTree::DepartmentOrder order,
                                                     const QStringList& excluded = {});

struct PositionRow {
    QString department;  // 职能部门编号
    QString code;        // 岗位代号
    QString name;        // 岗位名称
    QString holder;      // 姓名 of the holder; "" when vacant or not asked for
};
// The active positions of one active department, by 岗位代号. Positions whose category
// or whose department's category is missing are left out.
QList<PositionRow> ReadPositions(const QString& departmentCode, bool withHolder);
// The same for every active department at once, by 岗位代号.
QList<PositionRow> ReadAllPositions(bool withHolder);
}
