/*
 * Reads and writes special approval rights, where each row of 专项审核权限表 ties a type to a department
 * and a position. The loaders list the stored types, the rights of one type, and the positions of
 * a department current on a given day, so a window can pick from them. SaveRight inserts a new
 * right or updates a shown one in a single transaction, after held reads check the department, the
 * position and duplicates. DeleteRight removes a right only while it is stored as the window read
 * it, and both writes report their outcome as an enum value.
 */
#include "organisation/SpecialRightData.h"

#include "db/Saving.h"
#include "db/Sql.h"
#include "db/StoredDate.h"

namespace SpecialRightData {

// Whitespace-only text such as "  " counts as blank, the same as empty text.
bool IsBlankType(const QString& type) { return type.trimmed().isEmpty(); }

QStringList LoadTypes() {
    // Null types are left out and DISTINCT lists each type once, so several rights of one type
    // give one entry.
    return Sql::List("SELECT DISTINCT 类型 FROM 专项审核权限表 WHERE 类型 IS NOT NULL ORDER BY 类型", {},
                     [](const Sql::Row& r) { return r.Text(0); });
}

QList<Right> LoadRights(const QString& type) {
    // The inner joins drop a right whose department or position row is missing. The left join
    // keeps a right whose position has no employee, and holderName is then empty.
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

// The same next-day value is bound twice, once for each %3 in the query.
QList<Post> LoadCurrentPosts(const QString& deptCode, const QDate& day) {
    // Started before the next day (so any time of the day counts) and ending after the day,
    // each date compared as the date it names, in whatever form another program stored it;
    // an end date that names no date is no end.
    return Sql::List(
        QStringLiteral("SELECT 岗位信息new.岗位代号, 岗位信息new.岗位名称, 员工档案.姓名"
                       " FROM 岗位信息new LEFT JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
                       " WHERE 岗位信息new.职能部门代号 = ?"
                       " AND %1 < %3"
                       " AND (%2 IS NULL OR %2 >= %3)")
            .arg(Sql::StoredDateSql(QStringLiteral("岗位信息new.起始日期")),
                 Sql::StoredDateSql(QStringLiteral("岗位信息new.终止日期")), Sql::StoredDateSql(QStringLiteral("?"))),
        {deptCode, Sql::DateValue(day.addDays(1)), Sql::DateValue(day.addDays(1))},
        [](const Sql::Row& r) { return Post{r.Text(0), r.Text(1), r.Text(2)}; });
}

SaveResult SaveRight(qint64& id, const QString& type, const QString& deptCode, const QString& postCode, const RightRead& read) {
    // A blank type is refused before the transaction opens, so nothing is read or held.
    if (IsBlankType(type)) return SaveResult::BlankType;

    Sql::Transaction tx;
    // The department, the position and the rights as stored now, held until the save
    // commits: a department another ended or deleted is never given a right (its list,
    // which joins the departments, would never show it), and another console saving the
    // same right at the same moment waits, then finds this one.
    if (!Sql::CodesNotStored(QStringLiteral("职能部门new"), QStringLiteral("职能部门编号"), {deptCode}, Sql::Holding::LiveRow).isEmpty())
        return SaveResult::DepartmentGone;
    if (!Sql::CodesNotStored(QStringLiteral("岗位信息new"), QStringLiteral("岗位代号"),
                             {postCode}, Sql::Holding::LiveRow)
             .isEmpty())
        return SaveResult::PostGone;
    // Both codes are already known to be stored here, so PostNotInDept means only that the
    // position now belongs to another department.
    if (!Sql::Exists("SELECT 1 FROM " + Sql::Locked("岗位信息new") + " WHERE 岗位代号 = ? AND 职能部门代号 = ?", {postCode, deptCode}))
        return SaveResult::PostNotInDept;
    // The ID <> ? test leaves out the row being edited, so saving a right with its own type,
    // department and position is not a duplicate.
    if (Sql::Exists("SELECT 1 FROM " + Sql::Locked("专项审核权限表") + " WHERE 类型 = ? AND 部门代号 = ? AND 岗位代号 = ? AND ID <> ?",
                    {type, deptCode, postCode, id}))
        return SaveResult::Duplicate;
    // An id of zero or below marks a new right. The id is set to the generated ID before commit.
    if (id <= 0) {
        id = Sql::InsertGetId("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES (?, ?, ?)", {type, deptCode, postCode},
                              QStringLiteral("ID"));
        tx.Commit();
        return SaveResult::Saved;
    }
    // A field the user kept is not compared by UpdateChanged, so the stored row is checked here.
    // For example, if the department is changed A to B with position P kept, and another moved the
    // row to Q meanwhile, the save would leave (B, Q), a pair the checks above never saw.
    const bool deptKept = read.deptCode == deptCode;
    const bool postKept = read.postCode == postCode;
    if (!deptKept || !postKept) {
        const auto stored = Sql::First("SELECT 部门代号, 岗位代号 FROM " + Sql::Locked("专项审核权限表") + " WHERE ID = ?", {id},
                                       [](const Sql::Row& r) { return RightRead{QString(), r.Text(0), r.Text(1)}; });
        // The row was deleted after the window read it.
        if (!stored) return SaveResult::Gone;
        if ((deptKept && stored->deptCode != read.deptCode) || (postKept && stored->postCode != read.postCode))
            return SaveResult::ChangedMeanwhile;
    }
    const Sql::Update done = Sql::UpdateChanged(QStringLiteral("专项审核权限表"), QStringLiteral("ID = ?"), {id},
                                                {
                                                    {QStringLiteral("类型"), Sql::As::Text, read.type, type},
                                                    {QStringLiteral("部门代号"), Sql::As::Text, read.deptCode, deptCode},
                                                    {QStringLiteral("岗位代号"), Sql::As::Text, read.postCode, postCode},
                                                });
    // Unchanged still commits and reports Saved. Gone falls through without a commit.
    switch (done) {
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: tx.Commit(); return SaveResult::Saved;
    case Sql::Update::ChangedMeanwhile: return SaveResult::ChangedMeanwhile;
    case Sql::Update::Gone: break;
    }
    return SaveResult::Gone;
}

DeleteResult DeleteRight(qint64 id, const RightRead& read) {
    // The row is deleted only while its type, department and position are as read. Unchanged is
    // reported as Gone.
    switch (Sql::DeleteAsRead(QStringLiteral("专项审核权限表"), QStringLiteral("ID = ?"), {id},
                              {
                                  {QStringLiteral("类型"), Sql::As::Text, read.type, {}},
                                  {QStringLiteral("部门代号"), Sql::As::Text, read.deptCode, {}},
                                  {QStringLiteral("岗位代号"), Sql::As::Text, read.postCode, {}},
                              })) {
    case Sql::Update::Saved: return DeleteResult::Deleted;
    case Sql::Update::ChangedMeanwhile: return DeleteResult::ChangedMeanwhile;
    case Sql::Update::Gone:
    case Sql::Update::Unchanged: break;
    }
    return DeleteResult::Gone;
}
}
