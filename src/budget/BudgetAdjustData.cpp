/*
 * Reads and writes budget-adjustment approval routes, their numbered steps and the adjustment
 * subject categories through the Sql helpers. Each multi-step write opens a Sql::Transaction,
 * makes its checks inside it with locked reads, and reaches Commit only on the success path. Edits
 * pass the values the window read together with the new ones, so Sql::UpdateChanged, UpdateAsRead,
 * HeldAsRead and DeleteAsRead can report Gone or ChangedMeanwhile, which Outcome maps onto
 * SaveResult. Locks are taken in one order: the route row, then its steps, then departments and
 * positions.
 */
#include "budget/BudgetAdjustData.h"

#include "budget/BudgetSystemData.h"
#include "common/NextCode.h"
#include "db/Saving.h"
#include "db/Sql.h"

namespace BudgetAdjustData {

// ---- routes ----

QList<Route> LoadRoutes(const QString& systemCode) {
    // Rows come in ID order, so routes appear in the order they were added; ended routes are not
    // filtered out.
    return Sql::List(
        QStringLiteral("SELECT ID, 体系编号, 审批路径编号, 审批路径名称, 上限, 下限, 科目类别, 说明, 设置日期, 终止日期"
                       " FROM 预算调整审批路径设置 WHERE 体系编号 = ? ORDER BY ID"),
        {systemCode}, [](const Sql::Row& r) {
            Route route;
            route.id = r.Long(0);
            route.systemCode = r.Text(1);
            // The braces follow RouteInput's member order (code, name, upper, lower, category,
            // note), so SELECT columns 2 to 7 must stay in that order, with 科目类别 before 说明.
            route.fields = {r.Text(2), r.Text(3), r.Double(4), r.Double(5), r.Text(6), r.Text(7)};
            route.set = r.Date(8);
            route.end = r.Date(9);
            return route;
        });
}

namespace {
// The route is stored, and stays so until the save commits: another console's delete of
// it waits for this save.
bool RouteStored(const QString& routeCode) {
    // The lookup does not filter by 体系编号, so a code counts as taken when any system's route has
    // it.
    return Sql::Exists(QStringLiteral("SELECT ID FROM ") + Sql::Locked(QStringLiteral("预算调整审批路径设置")) +
                           QStringLiteral(" WHERE 审批路径编号 = ?"),
                       {routeCode});
}
}

Added AddRoute(const QString& systemCode, const RouteInput& in) {
    // The system check, the code check and the insert share this transaction, so nothing can take
    // the code between the check and the insert.
    Sql::Transaction tx;
    // The system is stored, held until the save commits. The first tab lists ended systems
    // too (显示所有体系) and every tab works on the one selected, so a system stored, ended
    // or not, takes the route.
    if (!Sql::CodesNotStored(QStringLiteral("预算体系索引"), QStringLiteral("体系编号"), {systemCode}, Sql::Holding::AnyRow).isEmpty())
        return {SaveResult::NotFound, 0};
    // A taken code returns before the insert, so nothing is written.
    if (RouteStored(in.code)) return {SaveResult::CodeTaken, 0};
    // 终止日期 is not part of the insert, and 设置日期 is today's date.
    const qint64 id = Sql::InsertGetId(
        QStringLiteral("INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 上限, 下限, 说明, 设置日期, 体系编号, 科目类别)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {in.code, in.name, in.upper, in.lower, Sql::TextOrNull(in.note), Sql::DateValue(QDate::currentDate()), systemCode,
         in.category},
        QStringLiteral("ID"));
    tx.Commit();
    return {SaveResult::Saved, id};
}

namespace {
// Unchanged is reported as Saved, so a save in which the user changed nothing still counts as a
// success.
SaveResult Outcome(Sql::Update u) {
    switch (u) {
    case Sql::Update::Gone: return SaveResult::NotFound;
    case Sql::Update::ChangedMeanwhile: return SaveResult::ChangedMeanwhile;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    return SaveResult::Saved;
}
}

// Each entry gives the column, how to compare it, the value as read and the new value. The
// optional fifth value is what gets written, so an empty note is stored as null. Code, system and
// dates are not listed, so they are never written here.
SaveResult UpdateRoute(qint64 id, const RouteInput& read, const RouteInput& now) {
    return Outcome(Sql::UpdateChanged(
        QStringLiteral("预算调整审批路径设置"), QStringLiteral("ID = ?"), {id},
        {{QStringLiteral("审批路径名称"), Sql::As::Text, read.name, now.name},
         {QStringLiteral("上限"), Sql::As::Number, read.upper, now.upper},
         {QStringLiteral("下限"), Sql::As::Number, read.lower, now.lower},
         {QStringLiteral("说明"), Sql::As::Text, read.note, now.note, Sql::TextOrNull(now.note)},
         {QStringLiteral("科目类别"), Sql::As::Text, read.category, now.category}}));
}

SaveResult StopRoute(const Route& read, const QDate& day) {
    using Sql::As;
    // An invalid QDate becomes a null QVariant, so a null stored date is compared as null.
    const auto date = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
    // Stopped only while it is the route the window shows, as read.
    const QVariant set = date(read.set);
    // Each column in the first list is given the same value as both read and new, so it only has
    // to match the stored row. The single write is 终止日期, from the end date as read (null while in
    // force) to the given day.
    return Outcome(Sql::UpdateAsRead(QStringLiteral("预算调整审批路径设置"), QStringLiteral("ID = ?"), {read.id},
                                     {{QStringLiteral("审批路径编号"), As::Text, read.fields.code, read.fields.code},
                                      {QStringLiteral("审批路径名称"), As::Text, read.fields.name, read.fields.name},
                                      {QStringLiteral("体系编号"), As::Text, read.systemCode, read.systemCode},
                                      {QStringLiteral("上限"), As::Number, read.fields.upper, read.fields.upper},
                                      {QStringLiteral("下限"), As::Number, read.fields.lower, read.fields.lower},
                                      {QStringLiteral("科目类别"), As::Text, read.fields.category, read.fields.category},
                                      {QStringLiteral("说明"), As::Text, read.fields.note, read.fields.note},
                                      {QStringLiteral("设置日期"), As::Date, set, set}},
                                     {{QStringLiteral("终止日期"), As::Date, date(read.end), date(day), Sql::DateValue(day)}}));
}

namespace {
// This is the same mapping as the lambda in StopRoute: an invalid date becomes null.
QVariant DateOrNull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }
}

SaveResult DeleteRoute(const Route& read, const QList<Step>& steps) {
    using Sql::As;
    Sql::Transaction tx;
    // The route as the window read it, held to the commit, then its steps (the lock order).
    const QVariant set = DateOrNull(read.set), end = DateOrNull(read.end);
    // Every column of the route must still match the row as read. Both Saved and Unchanged mean
    // that it matched, and the row is then held until the commit.
    switch (Sql::HeldAsRead(
        QStringLiteral("预算调整审批路径设置"), QStringLiteral("ID = ?"), {read.id},
        {{QStringLiteral("审批路径编号"), As::Text, read.fields.code, read.fields.code},
         {QStringLiteral("审批路径名称"), As::Text, read.fields.name, read.fields.name},
         {QStringLiteral("体系编号"), As::Text, read.systemCode, read.systemCode},
         {QStringLiteral("上限"), As::Number, read.fields.upper, read.fields.upper},
         {QStringLiteral("下限"), As::Number, read.fields.lower, read.fields.lower},
         {QStringLiteral("科目类别"), As::Text, read.fields.category, read.fields.category},
         {QStringLiteral("说明"), As::Text, read.fields.note, read.fields.note},
         {QStringLiteral("设置日期"), As::Date, set, set},
         {QStringLiteral("终止日期"), As::Date, end, end}})) {
    case Sql::Update::Gone: return SaveResult::NotFound;
    case Sql::Update::ChangedMeanwhile: return SaveResult::ChangedMeanwhile;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    // The steps under its code are the ones the window lists, as it lists them: a step
    // another added, changed or removed meanwhile is not deleted unseen.
    QHash<qint64, Step> listed;
    // The listed steps are keyed by ID, so each stored row can be matched to what the window
    // shows.
    for (const Step& st : steps) listed.insert(st.id, st);
    qsizetype matched = 0;
    bool asRead = true;
    {
        // The steps are read with a lock after the route row is held, which keeps the lock order.
        Sql::Reader r(Sql::SelectText(QStringLiteral("ID, 审批序号, 部门编号, 岗位编号"), Sql::Locked(QStringLiteral("预算调整审批路径")),
                                      QStringLiteral("审批路径编号 = ?")),
                      {read.fields.code});
        while (r.Next()) {
            const Sql::Row row = r.Current();
            const auto it = listed.constFind(row.Long(0));
            // A stored step the window does not list, or whose number, department or position
            // differs from the listed one, means the steps are not as read.
            if (it == listed.constEnd() || row.Int(1) != it->number || row.Text(2) != it->deptCode || row.Text(3) != it->postCode)
                asRead = false;
            else
                ++matched;
        }
    }
    // The count catches a listed step that is no longer stored. For example, the window lists IDs
    // 10 and 11, and another user deleted 11: only 10 matches, so matched is 1 against a size of
    // 2, and the result is ChangedMeanwhile.
    if (!asRead || matched != listed.size()) return SaveResult::ChangedMeanwhile;
    // The row was held above, so fewer than one deleted row is reported as NotFound, before any
    // step is touched.
    if (Sql::Execute(QStringLiteral("DELETE FROM 预算调整审批路径设置 WHERE ID = ?"), {read.id}) < 1) return SaveResult::NotFound;
    // The route row was just deleted in this transaction. Its steps therefore go unless another
    // route row still carries the same code.
    Sql::Execute(QStringLiteral("DELETE FROM 预算调整审批路径 WHERE 审批路径编号 = ? AND NOT EXISTS"
                                " (SELECT ID FROM 预算调整审批路径设置 WHERE 审批路径编号 = ?)"),
                 {read.fields.code, read.fields.code});
    tx.Commit();
    return SaveResult::Saved;
}

// ---- steps ----

QList<Step> LoadSteps(const QString& routeCode) {
    // The LEFT JOINs keep steps whose department or position row is missing; their names then come
    // back empty. Ordering by ID after the number breaks ties between equal numbers.
    return Sql::List(
        QStringLiteral("SELECT A.ID, A.审批序号, A.部门编号, B.职能部门名称, A.岗位编号, C.岗位名称"
                       " FROM 预算调整审批路径 A LEFT JOIN 职能部门new B ON A.部门编号 = B.职能部门编号"
                       " LEFT JOIN 岗位信息new C ON A.岗位编号 = C.岗位代号"
                       " WHERE A.审批路径编号 = ? ORDER BY A.审批序号, A.ID"),
        {routeCode},
        [](const Sql::Row& r) { return Step{r.Long(0), r.Int(1), r.Text(2), r.Text(3), r.Text(4), r.Text(5)}; });
}

namespace {
// The department is stored and not ended, and stays so until the save commits: held last
// in the lock order.
bool LiveDepartment(const QString& deptCode) {
    // An empty list of codes not stored means the department was found as a live row and is now
    // held.
    return Sql::CodesNotStored(QStringLiteral("职能部门new"), QStringLiteral("职能部门编号"), {deptCode}, Sql::Holding::LiveRow)
        .isEmpty();
}
// The same for a position (岗位信息new, not ended).
bool LivePosition(const QString& postCode) {
    return Sql::CodesNotStored(QStringLiteral("岗位信息new"), QStringLiteral("岗位代号"), {postCode}, Sql::Holding::LiveRow).isEmpty();
}
}

AddedStep AddStep(const QString& routeCode, const QString& deptCode, const QString& postCode) {
    Sql::Transaction tx;
    // The route is held first, then the step rows through the locked MAX, and then the department
    // and the position, following the lock order.
    if (!RouteStored(routeCode)) return {0, 0, SaveResult::NotFound};
    // The next number follows the route's highest one. For example, if the steps are numbered 1, 2
    // and 3, MAX is 3 and the new step gets 4.
    const int number = NextCode::NextNumber(
        Sql::Scalar(QStringLiteral("SELECT MAX(审批序号) FROM ") + Sql::Locked(QStringLiteral("预算调整审批路径")) +
                        QStringLiteral(" WHERE 审批路径编号 = ?"),
                    {routeCode}),
        QStringLiteral("审批序号"));
    // The department and position checks come after the number is read, so the steps are locked
    // before them.
    if (!LiveDepartment(deptCode)) return {0, 0, SaveResult::DepartmentGone};
    if (!LivePosition(postCode)) return {0, 0, SaveResult::PositionGone};
    const qint64 id = Sql::InsertGetId(
        QStringLiteral("INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES (?, ?, ?, ?)"),
        {routeCode, number, deptCode, postCode}, QStringLiteral("ID"));
    tx.Commit();
    // The result member is not given here, so it keeps its default, Saved.
    return {id, number};
}

SaveResult UpdateStep(const QString& routeCode, qint64 id, const QString& readDept, const QString& readPost,
                      const QString& deptCode, const QString& postCode) {
    Sql::Transaction tx;
    // This returns RouteGone rather than NotFound, so the caller can tell a missing route from a
    // missing step.
    if (!RouteStored(routeCode)) return SaveResult::RouteGone;
    // The step held first (the lock order: the steps before the departments and positions).
    if (!Sql::Exists(Sql::SelectText(QStringLiteral("ID"), Sql::Locked(QStringLiteral("预算调整审批路径")),
                                     QStringLiteral("ID = ? AND 审批路径编号 = ?")),
                     {id, routeCode}))
        return SaveResult::NotFound;
    // A department or position the step is pointed to anew must be stored and not ended,
    // checked before the write, so a refusal writes nothing (the ones the step keeps are
    // not looked at).
    if (deptCode != readDept && !LiveDepartment(deptCode)) return SaveResult::DepartmentGone;
    // Checks are made only for a department or position that changed, so a step may keep one that
    // has since ended.
    if (postCode != readPost && !LivePosition(postCode)) return SaveResult::PositionGone;
    // The route code is part of the condition, so only a step filed under this route is written.
    const SaveResult result =
        Outcome(Sql::UpdateChanged(QStringLiteral("预算调整审批路径"), QStringLiteral("ID = ? AND 审批路径编号 = ?"),
                                   {id, routeCode},
                                   {{QStringLiteral("部门编号"), Sql::As::Text, readDept, deptCode},
                                    {QStringLiteral("岗位编号"), Sql::As::Text, readPost, postCode}}));
    // The commit runs whatever UpdateChanged reported, and that outcome is then returned.
    tx.Commit();
    return result;
}

SaveResult DeleteStep(const QString& routeCode, const Step& read) {
    Sql::Transaction tx;
    // Deleted only while it is the step of the route the window shows, as read.
    const SaveResult deleted = Outcome(Sql::DeleteAsRead(QStringLiteral("预算调整审批路径"), QStringLiteral("ID = ?"), {read.id},
                                                         {{QStringLiteral("审批路径编号"), Sql::As::Text, routeCode, routeCode},
                                                          {QStringLiteral("审批序号"), Sql::As::Number, read.number, read.number},
                                                          {QStringLiteral("部门编号"), Sql::As::Text, read.deptCode, read.deptCode},
                                                          {QStringLiteral("岗位编号"), Sql::As::Text, read.postCode, read.postCode}}));
    // A refusal returns before the renumbering and the commit.
    if (deleted != SaveResult::Saved) return deleted;
    // The numbers are closed up after the removed step. For example, deleting step 2 of steps 1 to
    // 4 turns 3 and 4 into 2 and 3.
    Sql::Execute(QStringLiteral("UPDATE 预算调整审批路径 SET 审批序号 = 审批序号 - 1 WHERE 审批路径编号 = ? AND 审批序号 > ?"),
                 {routeCode, read.number});
    tx.Commit();
    return SaveResult::Saved;
}

QList<Position> LoadPositions(const QString& deptCode) {
    // Positions with an end date are left out, and DISTINCT lists each code once. Only the
    // positions are checked for an end date, not the department.
    return Sql::List(QStringLiteral("SELECT DISTINCT A.岗位代号, A.岗位名称 FROM 岗位信息new A INNER JOIN 职能部门new B"
                                    " ON A.职能部门代号 = B.职能部门编号"
                                    " WHERE B.职能部门编号 = ? AND A.终止日期 IS NULL ORDER BY A.岗位代号"),
                     {deptCode}, [](const Sql::Row& r) { return Position{r.Text(0), r.Text(1)}; });
}

// ---- categories ----

QList<Category> LoadCategories() {
    // Categories come in ID order, so they appear in the order they were added.
    return Sql::List(QStringLiteral("SELECT ID, 科目类别, 说明 FROM 预算调整科目类别 ORDER BY ID"), {},
                     [](const Sql::Row& r) { return Category{r.Long(0), r.Text(1), r.Text(2)}; });
}

Added AddCategory(const QString& name, const QString& note) {
    Sql::Transaction tx;
    // The name check and the insert share this transaction, and the lookup is locked.
    if (Sql::Exists(QStringLiteral("SELECT ID FROM ") + Sql::Locked(QStringLiteral("预算调整科目类别")) +
                        QStringLiteral(" WHERE 科目类别 = ?"),
                    {name}))
        return {SaveResult::NameTaken, 0};
    const qint64 id = Sql::InsertGetId(QStringLiteral("INSERT INTO 预算调整科目类别 (科目类别, 说明) VALUES (?, ?)"),
                                       {name, Sql::TextOrNull(note)}, QStringLiteral("ID"));
    tx.Commit();
    return {SaveResult::Saved, id};
}

SaveResult UpdateCategory(qint64 id, const Category& read, const QString& name, const QString& note) {
    Sql::Transaction tx;
    // The category's own ID is excluded, so keeping its current name does not count as taken.
    if (Sql::Exists(QStringLiteral("SELECT ID FROM ") + Sql::Locked(QStringLiteral("预算调整科目类别")) +
                        QStringLiteral(" WHERE 科目类别 = ? AND ID <> ?"),
                    {name, id}))
        return SaveResult::NameTaken;
    // The note is compared as Lines and the name as Text. The fifth value writes an empty note as
    // null.
    const SaveResult result = Outcome(Sql::UpdateChanged(
        QStringLiteral("预算调整科目类别"), QStringLiteral("ID = ?"), {id},
        {{QStringLiteral("科目类别"), Sql::As::Text, read.name, name},
         {QStringLiteral("说明"), Sql::As::Lines, read.note, note, Sql::TextOrNull(note)}}));
    tx.Commit();
    return result;
}

// This is a single DeleteAsRead with no transaction of its own here. The stored name and note must
// still match what was read.
SaveResult DeleteCategory(const Category& read) {
    return Outcome(Sql::DeleteAsRead(QStringLiteral("预算调整科目类别"), QStringLiteral("ID = ?"), {read.id},
                                     {{QStringLiteral("科目类别"), Sql::As::Text, read.name, read.name},
                                      {QStringLiteral("说明"), Sql::As::Lines, read.note, read.note}}));
}

}
