/*
 * Sets the session's ProjectAuditRight flag from 专项审核权限表 rows of type 项目管理.
 */
#include "organisation/OrganisationData.h"

#include "common/Session.h"
#include "db/Sql.h"

namespace OrganisationData {
void LoadProjectAuditRight() {
    ProjectAuditRight = Sql::Exists(
        "SELECT ID FROM 专项审核权限表 WHERE 部门代号 = ? AND 岗位代号 = ? AND 类型 = ?",
        {CurrentDeptNo, CurrentPostCode, QStringLiteral("项目管理")});
}
}
