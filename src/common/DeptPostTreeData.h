#pragma once
// Reading the organisation for the department and position tree.
#include <QList>
#include <QString>
#include <QStringList>

namespace DeptPostData {
// Which link row of 上级部门new names a department's current superior.
enum SuperiorRule {
    LatestSuperior,  // the row with the latest 起始日期, whatever its 终止日期
    OpenSuperior,    // the row without 终止日期; a department with only ended rows drops out
};
// The order of the departments (top-level nodes and the children of each node).
enum DepartmentOrder {
    BySerial,           // 序号
    ByDisplayPosition,  // 显示协调位置
    ByCodeLength,       // length of 职能部门编号, then 职能部门编号 (9 before 10)
    ByCode,             // 职能部门编号 as text
};

// One row of the department query.
struct DepartmentEntry {
    QString code;
    QString name;       // cleaned when the tree asks for clean names; null gives ""
    QString superior;   // "" when the department has no superior
    bool operator==(const DepartmentEntry&) const = default;
};
}
// Rows of text only: a list of tens of thousands of them grows in place, without a copy
// of every row each time it doubles.
Q_DECLARE_TYPEINFO(DeptPostData::DepartmentEntry, Q_RELOCATABLE_TYPE);
namespace DeptPostData {

// The active departments with their current superior under the rule, in the order
// asked for (OpenSuperior always by the code's length, then the code), leaving out the
// excluded codes. Names are as stored (null gives ""); a null superior gives "".
//
// Read from the database at each call, never from a copy kept between calls. Under
// LatestSuperior one statement reads the departments with their dated links, the rows
// of a department together, and each department's latest link is picked here as the
// rows go by: starts are compared as the moments they name, in whatever form they were
// stored (the one reader of stored dates); a start that names no date counts as none.
// Links that tie on the latest start give the department a row each, by superior code
// (a null superior first); a department without a dated link has no superior. Throws
// DbError when the read fails.
QList<DepartmentEntry> ReadDepartments(SuperiorRule rule, DepartmentOrder order,
                                      const QStringList& excluded = {});

struct PositionRow {
    QString department;  // 职能部门编号
    QString code;        // 岗位代号
    QString name;        // 岗位名称
    QString holder;      // 姓名 of the holder; "" when vacant or not asked for
};
}
Q_DECLARE_TYPEINFO(DeptPostData::PositionRow, Q_RELOCATABLE_TYPE);
namespace DeptPostData {
// The active positions of one active department, by 岗位代号. Positions whose category
// or whose department's category is missing are left out.
QList<PositionRow> ReadPositions(const QString& departmentCode, bool withHolder);
// The same for every active department at once, by 岗位代号.
QList<PositionRow> ReadAllPositions(bool withHolder);
}
