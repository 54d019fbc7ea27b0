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

namespace {
const QString kPositions = QStringLiteral("岗位信息new");
const QString kPairs = QStringLiteral("报销部门设置");

// The position stored and in use, and its department stored and in use, read in the
// write's transaction and held to its commit.
bool PositionInUse(const QString& postCode) {
    if (!Sql::CodesNotStored(QStringLiteral("岗位信息new"), QStringLiteral("岗位代号"), {postCode}, Sql::Holding::LiveRow).isEmpty())
        return false;
    const auto dept = Sql::First(QStringLiteral("SELECT 职能部门代号 FROM ") + Sql::Locked(kPositions) + QStringLiteral(" WHERE 岗位代号 = ?"),
                                 {postCode}, [](const Sql::Row& r) { return r.Text(0); });
    return dept && Sql::CodesNotStored(QStringLiteral("职能部门new"), QStringLiteral("职能部门编号"), {*dept}, Sql::Holding::LiveRow).isEmpty();
}

// The preparer as the window lists it: its name, its department and its flag. Ending it
// writes only the flag, over these.
QList<Sql::Field> AsListed(const PreparerShown& preparer) {
    return {{QStringLiteral("岗位名称"), Sql::As::Text, preparer.postName, {}},
            {QStringLiteral("职能部门代号"), Sql::As::Text, preparer.deptCode, {}},
            {QStringLiteral("非本部门制单"), Sql::As::Number, 1, {}}};
}

// The preparer's departments that the window would list, read held.
QList<PreparerDepartment> StoredDepartments(const QString& postCode) {
    return Sql::List(QStringLiteral("SELECT 报销部门设置.部门编号, 职能部门new.职能部门名称 FROM ") + Sql::Locked(kPairs) +
                         QStringLiteral(" INNER JOIN 职能部门new ON 报销部门设置.部门编号 = 职能部门new.职能部门编号"
                                        " WHERE 报销部门设置.岗位编号 = ?"),
                     {postCode}, [](const Sql::Row& r) { return PreparerDepartment{r.Text(0), r.Text(1)}; });
}
}

MakeResult MakePreparer(const QString& postCode, const QString& postName) {
    Sql::Transaction tx;
    // Only a position in use, in a department in use, becomes a preparer.
    if (!PositionInUse(postCode)) return MakeResult::PositionGone;
    if (IsPreparer(postCode)) return MakeResult::AlreadyPreparer;
    // The flag of the position the tree shows, by its name: one another renamed meanwhile
    // is not flagged.
    const Sql::Update done =
        Sql::UpdateAsRead(kPositions, QStringLiteral("岗位代号 = ?"), {postCode},
                          {{QStringLiteral("岗位名称"), Sql::As::Text, postName, {}}},
                          {{QStringLiteral("非本部门制单"), Sql::As::Number, 0, 1}});
    switch (done) {
    case Sql::Update::Saved: tx.Commit(); return MakeResult::Made;
    case Sql::Update::Unchanged:
    case Sql::Update::ChangedMeanwhile:
    case Sql::Update::Gone: break;
    }
    return MakeResult::PositionGone;
}

Ended EndPreparer(const PreparerShown& preparer, const QStringList& listed) {
    const QString post = preparer.postCode;
    Sql::Transaction tx;
    if (!IsPreparer(post)) return {EndResult::Gone, {}};
    // The preparer as the window lists it: its name and department.
    const QList<Sql::Field> shown = AsListed(preparer);
    switch (Sql::HeldAsRead(kPositions, QStringLiteral("岗位代号 = ?"), {post}, shown)) {
    case Sql::Update::Saved: break;
    case Sql::Update::Gone: return {EndResult::Gone, {}};
    case Sql::Update::ChangedMeanwhile:
    case Sql::Update::Unchanged: return {EndResult::ChangedMeanwhile, {}};
    }
    // Only the departments the window listed go: one another added meanwhile stays.
    for (const QString& dept : listed)
        Sql::DeleteAsRead(kPairs, QStringLiteral("岗位编号 = ? AND 部门编号 = ?"), {post, dept},
                          {{QStringLiteral("部门编号"), Sql::As::Text, dept, {}}});
    const QList<PreparerDepartment> remaining = StoredDepartments(post);
    if (!remaining.isEmpty()) {
        tx.Commit();
        return {EndResult::DepartmentsRemain, remaining};
    }
    const Sql::Update cleared = Sql::UpdateAsRead(kPositions, QStringLiteral("岗位代号 = ?"), {post}, shown,
                                                  {{QStringLiteral("非本部门制单"), Sql::As::Number, 1, 0}});
    if (cleared != Sql::Update::Saved) return {EndResult::ChangedMeanwhile, {}};
    tx.Commit();
    return {EndResult::Ended, {}};
}

bool HasDepartment(const QString& postCode, const QString& deptCode) {
    return Sql::Exists(QStringLiteral("SELECT 1 FROM 报销部门设置 WHERE 岗位编号 = ? AND 部门编号 = ?"), {postCode, deptCode});
}

AddResult AddDepartment(const QString& postCode, const QString& deptCode) {
    // The department goes under a position that is a preparer and in use now, only while
    // the department is stored and in use, and only once: all read in the insert's
    // transaction and held to its commit, so that another console adding the same
    // department at the same moment waits and finds it.
    Sql::Transaction tx;
    if (!IsPreparer(postCode)) return AddResult::PreparerGone;
    if (!Sql::CodesNotStored(QStringLiteral("岗位信息new"), QStringLiteral("岗位代号"), {postCode}, Sql::Holding::LiveRow).isEmpty())
        return AddResult::PositionEnded;
    if (!Sql::CodesNotStored(QStringLiteral("职能部门new"), QStringLiteral("职能部门编号"), {deptCode}, Sql::Holding::LiveRow).isEmpty())
        return AddResult::DepartmentGone;
    if (Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(kPairs) + QStringLiteral(" WHERE 岗位编号 = ? AND 部门编号 = ?"),
                    {postCode, deptCode}))
        return AddResult::AlreadyThere;
    Sql::Execute(QStringLiteral("INSERT INTO 报销部门设置 (岗位编号, 部门编号) VALUES (?, ?)"), {postCode, deptCode});
    tx.Commit();
    return AddResult::Added;
}

bool RemoveDepartment(const QString& postCode, const QString& deptCode) {
    return Sql::DeleteAsRead(kPairs, QStringLiteral("岗位编号 = ? AND 部门编号 = ?"), {postCode, deptCode},
                             {{QStringLiteral("部门编号"), Sql::As::Text, deptCode, {}}}) == Sql::Update::Saved;
}

}
