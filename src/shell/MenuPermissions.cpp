/*
 * Reads a position's menu grants for one program from every permission group bound to it, as
 * menu-name and allowed pairs, with denials ordered first.
 */
#include "shell/MenuPermissions.h"

#include "db/Sql.h"

#include "Version.h"

namespace MenuPermissions {
QString ModuleName() { return QStringLiteral(CONSOLE_MODULE_NAME); }

QList<Grant> LoadGrants(const QString& postCode, const QString& moduleName) {
    QSqlQuery q = Sql::Query(
        QStringLiteral("SELECT DISTINCT 岗位权限设置.ID, 岗位权限设置.组代号, 岗位权限设置.岗位代号, 岗位权限设置.授权,"
                       " GroupPrivilege.FormName, GroupPrivilege.Popedom"
                       " FROM 岗位权限设置 INNER JOIN GroupPrivilege ON 岗位权限设置.组代号 = GroupPrivilege.GroupID"
                       " WHERE 岗位权限设置.授权 = 1 AND 岗位权限设置.岗位代号 = ? AND GroupPrivilege.Memo = ?"
                       " ORDER BY GroupPrivilege.Popedom"),
        {postCode, moduleName});
    QList<Grant> out;
    while (q.next()) {
        const QVariant name = q.value(4);
        const QVariant popedom = q.value(5);
        // One null name or flag aborts the whole read, so a caller never gets a partial grant
        // list.
        if (name.isNull() || popedom.isNull()) throw DbError(QStringLiteral("94"), QStringLiteral("无效使用 Null"));
        out.append({name.toString(), popedom.toBool()});
    }
    return out;
}
}
