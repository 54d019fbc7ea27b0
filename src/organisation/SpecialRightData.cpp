#include "organisation/SpecialRightData.h"

#include "db/Sql.h"

namespace SpecialRightData {

bool IsBlankType(const QString& type) { return type.trimmed().isEmpty(); }

QStringList LoadTypes() {
    return Sql::List("SELECT DISTINCT 类型 FROM 专项审核权限表 WHERE 类型 IS NOT NULL ORDER BY 类型", {},
                     [](const Sql::Row& r) { return r.Text(0); });
}

QList<Right> LoadRights(const QString& type) {
    return Sql::List(
        "SELECT 专项审核权限表.ID, 专项审核权限表.部门代号, 职能部门new.职能部门名称,"
        " 专项审核权限表.岗位代号, 岗位信息new.岗位名称, 员工档案.姓名"
        " FROM 专项审核权限表"
        " INNER JOIN 职能部门new ON 专项审核权限表.部门代号 = 职能部门new.职能部门编号"
        " INNER JOIN 岗位信息new ON 专项审核权限表.岗位代号 = 岗位信息new.岗位代号"
        " LEFT JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
        " WHERE 专项审核权限表.类型 = ?"
        " ORDER BY 专项审核权限表.岗位代号",
        {type}, [](const Sql::Row& r) {
            Right right;
            right.id = r.Long(0);
            right.deptCode = r.Text(1);
            right.deptName = r.Text(2);
            right.postCode = r.Text(3);
            right.postName = r.Text(4);
            right.holderName = r.Text(5);
            return right;
        });
}

QList<Post> LoadCurrentPosts(const QString& deptCode, const QDate& day) {
    // Started before the next day (so any time of the day counts) and ending after the day.
    return Sql::List(
        "SELECT 岗位信息new.岗位代号, 岗位信息new.岗位名称, 员工档案.姓名"
        " FROM 岗位信息new LEFT JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
        " WHERE 岗位信息new.职能部门代号 = ?"
        " AND 岗位信息new.起始日期 < ?"
        " AND (岗位信息new.终止日期 IS NULL OR 岗位信息new.终止日期 >= ?)",
        {deptCode, Sql::DateValue(day.addDays(1)), Sql::DateValue(day.addDays(1))},
        [](const Sql::Row& r) { return Post{r.Text(0), r.Text(1), r.Text(2)}; });
}

SaveResult SaveRight(qint64& id, const QString& type, const QString& deptCode, const QString& postCode) {
    if (IsBlankType(type)) return SaveResult::BlankType;
    if (!Sql::Exists("SELECT 1 FROM 岗位信息new WHERE 岗位代号 = ? AND 职能部门代号 = ?", {postCode, deptCode}))
        return SaveResult::PostNotInDept;

    Sql::Transaction tx;
    if (Sql::Exists("SELECT 1 FROM 专项审核权限表 WHERE 类型 = ? AND 部门代号 = ? AND 岗位代号 = ? AND ID <> ?",
                    {type, deptCode, postCode, id}))
        return SaveResult::Duplicate;
    const bool exists = id > 0 && Sql::Exists("SELECT 1 FROM 专项审核权限表 WHERE ID = ?", {id});
    if (exists)
        Sql::Execute("UPDATE 专项审核权限表 SET 类型 = ?, 部门代号 = ?, 岗位代号 = ? WHERE ID = ?", {type, deptCode, postCode, id});
    else
        id = Sql::InsertGetId("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES (?, ?, ?)", {type, deptCode, postCode},
                              QStringLiteral("ID"));
    tx.Commit();
    return SaveResult::Saved;
}

void DeleteRight(qint64 id) { Sql::Execute("DELETE FROM 专项审核权限表 WHERE ID = ?", {id}); }
}
