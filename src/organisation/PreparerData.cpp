#include "organisation/PreparerData.h"

#include "db/Saving.h"
#include "db/Sql.h"

namespace PreparerData {

QList<Preparer> LoadPreparers() {
    return Sql::List(QStringLiteral(
        "SELECT 岗位信息new.岗位代号, 岗位信息new.岗位名称, 岗位信息new.职能部门代号, 职能部门new.职能部门名称"
        " FROM 岗位信息new INNER JOIN 职能部门new ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
        " WHERE 岗位信息new.非本部门制单 = 1 ORDER BY 岗位信息new.岗位代号"), {},
                     [](const Sql::Row& r) { return Preparer{r.Text(0), r.Text(1), r.Text(2), r.Text(3)}; });
}

QList<PreparerDepartment> LoadPreparerDepartments(const QString& postCode) {
    return Sql::List(QStringLiteral("SELECT 报销部门设置.部门编号, 职能部门new.职能部门名称 FROM 报销部门设置"
                                    " INNER JOIN 职能部门new ON 报销部门设置.部门编号 = 职能部门new.职能部门编号"
                                    " WHERE 报销部门设置.岗位编号 = ?"),
                     {postCode}, [](const Sql::Row& r) { return PreparerDepartment{r.Text(0), r.Text(1)}; });
}

bool IsPreparer(const QString& postCode) {
    return Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("岗位信息new")) +
                           QStringLiteral(" WHERE 岗位代号 = ? AND 非本部门制单 = 1"),
                       {postCode});
}

MakeResult MakePreparer(const QString& postCode) {
    if (Sql::Execute(QStringLiteral("UPDATE 岗位信息new SET 非本部门制单 = 1 WHERE 岗位代号 = ? AND COALESCE(非本部门制单, 0) <> 1"),
                     {postCode}) > 0)
        return MakeResult::Made;
    return IsPreparer(postCode) ? MakeResult::AlreadyPreparer : MakeResult::PositionGone;
}

bool EndPreparer(const QString& postCode) {
    Sql::Transaction tx;
    if (!IsPreparer(postCode)) return false;
    Sql::Execute(QStringLiteral("DELETE FROM 报销部门设置 WHERE 岗位编号 = ?"), {postCode});
    Sql::Execute(QStringLiteral("UPDATE 岗位信息new SET 非本部门制单 = 0 WHERE 岗位代号 = ?"), {postCode});
    tx.Commit();
    return true;
}

bool HasDepartment(const QString& postCode, const QString& deptCode) {
    return Sql::Exists(QStringLiteral("SELECT 1 FROM 报销部门设置 WHERE 岗位编号 = ? AND 部门编号 = ?"), {postCode, deptCode});
}

AddResult AddDepartment(const QString& postCode, const QString& deptCode) {
    // The department goes under a position that is a preparer now, never under one
    // another administrator has ended or deleted meanwhile, and only once: the check and
    // the insert are one statement, which holds what it checked until it is done, so that
    // another console adding the same department at the same moment waits and finds it.
    if (Sql::Execute(QStringLiteral("INSERT INTO 报销部门设置 (岗位编号, 部门编号) SELECT ?, ? WHERE EXISTS (SELECT 1 FROM ") +
                         Sql::Locked(QStringLiteral("岗位信息new")) +
                         QStringLiteral(" WHERE 岗位代号 = ? AND 非本部门制单 = 1) AND NOT EXISTS (SELECT 1 FROM ") +
                         Sql::Locked(QStringLiteral("报销部门设置")) + QStringLiteral(" WHERE 岗位编号 = ? AND 部门编号 = ?)"),
                     {postCode, deptCode, postCode, postCode, deptCode}) > 0)
        return AddResult::Added;
    return IsPreparer(postCode) ? AddResult::AlreadyThere : AddResult::PreparerGone;
}

bool RemoveDepartment(const QString& postCode, const QString& deptCode) {
    return Sql::Execute(QStringLiteral("DELETE FROM 报销部门设置 WHERE 岗位编号 = ? AND 部门编号 = ?"), {postCode, deptCode}) > 0;
}

}
