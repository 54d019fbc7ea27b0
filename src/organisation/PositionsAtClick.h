#pragma once
// A department and position tree whose positions are read each time their department is
// clicked: the departments as stored now (a department another added, renamed, moved or
// ended shows as it is), and under the department clicked its active positions as stored
// now. The tree takes no copy of the organisation from one click to the next.
#include <QString>

class DeptPostTree;

namespace PositionsAtClick {
// Reads the departments and the positions of the department keyed `departmentKey`
// ("$" + code), then shows both: the tree brought up to date (DeptPostTree::Refresh) and
// the department's position nodes replaced by those read, its tag "OK". A read that fails
// throws DbError and leaves the tree as it was. False when the department is no longer
// shown (ended or deleted meanwhile).
bool Read(DeptPostTree* tree, const QString& departmentKey);
// The departments as stored now, the positions shown under them left as they are.
void ReadDepartments(DeptPostTree* tree);
}
