#pragma once
// Reads about the organisation that several screens share: an employee's current
// positions and the session's special rights.
#include <QString>

namespace OrganisationData {
// FROM and WHERE of an employee's current positions: assignments not ended, of an
// employed person, joined to the position, its department, the position category and
// the department category. One parameter: the employee number.
inline const QString kCurrentPositionsFrom = QStringLiteral(
    " FROM 岗位员工new"
    " INNER JOIN 岗位信息new ON 岗位员工new.岗位代号 = 岗位信息new.岗位代号"
    " INNER JOIN 职能部门new ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
    " INNER JOIN 岗位类别 ON 岗位信息new.岗位类别代号 = 岗位类别.岗位类别编号"
    " INNER JOIN 职能部门类别 ON 职能部门new.职能部门类别代号 = 职能部门类别.部门类别代号"
    " INNER JOIN 员工档案 ON 岗位员工new.员工代号 = 员工档案.工号"
    " WHERE 岗位员工new.员工代号 = ? AND 员工档案.离职日期 IS NULL AND 岗位员工new.离岗日期 IS NULL");

// Sets ProjectAuditRight from 专项审核权限表 for the session's department and position.
void LoadProjectAuditRight();
}
