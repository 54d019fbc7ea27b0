#include "contracts/RouteStepData.h"

#include "db/OrderOverStored.h"
#include "db/Saving.h"
#include "db/Sql.h"

namespace RouteStepData {

QList<Step> LoadSteps(const QString& routeNo) {
    return Sql::List(
        QStringLiteral("SELECT s.ID, s.部门编号, d.职能部门名称, s.岗位编号, p.岗位名称, e.姓名, s.决策权, s.环节序号 "
                       "FROM 合同类型流转路径设置 s "
                       "LEFT JOIN 职能部门new d ON s.部门编号 = d.职能部门编号 "
                       "LEFT JOIN 岗位信息new p ON s.岗位编号 = p.岗位代号 "
                       "LEFT JOIN 员工档案 e ON p.工号 = e.工号 "
                       "WHERE s.路径编号 = ? ORDER BY s.环节序号, s.ID"),
        {routeNo}, [](const Sql::Row& r) {
            return Step{r.Long(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4), r.Text(5), r.Flag(6), r.Int(7)};
        });
}

QList<Position> LoadPositions(const QString& deptCode) {
    return Sql::List(QStringLiteral("SELECT p.岗位代号, p.岗位名称, e.姓名 FROM 岗位信息new p LEFT JOIN 员工档案 e ON p.工号 = e.工号 "
                                    "WHERE p.职能部门代号 = ? AND p.终止日期 IS NULL ORDER BY p.岗位代号"),
                     {deptCode}, [](const Sql::Row& r) { return Position{r.Text(0), r.Text(1), r.Text(2)}; });
}

namespace {
// The route is stored, and stays so until the save commits: another console's delete of
// it waits for this save.
bool RouteStored(const QString& routeNo) {
    return Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("合同会签路径设置")) + QStringLiteral(" WHERE 路径编号 = ?"),
                       {routeNo});
}

// The route's steps in their order as stored: ID and number, held until the save commits.
QList<std::pair<qint64, int>> StoredOrder(const QString& routeNo) {
    return Sql::List(QStringLiteral("SELECT ID, 环节序号 FROM ") + Sql::Locked(QStringLiteral("合同类型流转路径设置")) +
                         QStringLiteral(" WHERE 路径编号 = ? ORDER BY 环节序号, ID"),
                     {routeNo},
                     [](const Sql::Row& r) { return std::pair<qint64, int>(r.Long(0), r.IsNull(1) ? -1 : r.Int(1)); });
}

// The department and position of a step are stored and in use, held until the save
// commits: another console's end or delete of either waits for this save.
StepSave ParentsLive(const Step& step, bool dept = true, bool post = true) {
    if (dept && !Sql::CodesNotStored(QStringLiteral("职能部门new"), QStringLiteral("职能部门编号"), {step.dept}, Sql::Holding::LiveRow).isEmpty())
        return StepSave::DepartmentGone;
    if (post && !Sql::CodesNotStored(QStringLiteral("岗位信息new"), QStringLiteral("岗位代号"), {step.post}, Sql::Holding::LiveRow).isEmpty())
        return StepSave::PositionGone;
    return StepSave::Saved;
}

qsizetype IndexOf(const QList<std::pair<qint64, int>>& order, qint64 id) {
    for (qsizetype i = 0; i < order.size(); ++i)
        if (order[i].first == id) return i;
    return -1;
}
}

StepSave AddStep(const QString& routeNo, bool single, Step& step) {
    Sql::Transaction tx;
    if (!RouteStored(routeNo)) return StepSave::RouteGone;
    if (const StepSave parents = ParentsLive(step); parents != StepSave::Saved) return parents;
    // The route's steps as stored now, held until the save commits: another console adding
    // the same position, or a step at the same moment, waits and then finds this one.
    if (Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("合同类型流转路径设置")) +
                        QStringLiteral(" WHERE 路径编号 = ? AND 岗位编号 = ?"),
                    {routeNo, step.post}))
        return StepSave::PositionTaken;
    step.number = single ? 0
                         : Sql::Scalar(QStringLiteral("SELECT COALESCE(MAX(环节序号), 0) + 1 FROM ") +
                                           Sql::Locked(QStringLiteral("合同类型流转路径设置")) + QStringLiteral(" WHERE 路径编号 = ?"),
                                       {routeNo})
                               .toInt();
    step.id = Sql::InsertGetId(
        QStringLiteral("INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES (?, ?, ?, ?, ?)"),
        {routeNo, step.dept, step.post, step.decision ? 1 : 0, step.number}, QStringLiteral("ID"));
    tx.Commit();
    return StepSave::Saved;
}

StepSave UpdateStep(const QString& routeNo, const Step& read, const Step& step) {
    Sql::Transaction tx;
    if (!RouteStored(routeNo)) return StepSave::RouteGone;
    // A department or position picked anew must be in use; a step left under its own
    // (ended since) keeps it.
    if (const StepSave parents =
            ParentsLive(step, !Sql::Same(Sql::As::Text, read.dept, step.dept), !Sql::Same(Sql::As::Text, read.post, step.post));
        parents != StepSave::Saved)
        return parents;
    switch (Sql::UpdateChanged(QStringLiteral("合同类型流转路径设置"), QStringLiteral("ID = ? AND 路径编号 = ?"), {step.id, routeNo},
                               {{QStringLiteral("部门编号"), Sql::As::Text, read.dept, step.dept},
                                {QStringLiteral("岗位编号"), Sql::As::Text, read.post, step.post},
                                {QStringLiteral("决策权"), Sql::As::Flag, read.decision, step.decision, step.decision ? 1 : 0},
                                {QStringLiteral("环节序号"), Sql::As::Number, read.number, step.number}})) {
    case Sql::Update::Gone: return StepSave::StepGone;
    case Sql::Update::ChangedMeanwhile: return StepSave::ChangedMeanwhile;
    default: break;
    }
    tx.Commit();
    return StepSave::Saved;
}

StepSave DeleteStep(const QString& routeNo, const Step& read, bool single) {
    Sql::Transaction tx;
    const QList<std::pair<qint64, int>> order = StoredOrder(routeNo);
    const qsizetype at = IndexOf(order, read.id);
    if (at < 0) return StepSave::StepGone;
    switch (Sql::DeleteAsRead(QStringLiteral("合同类型流转路径设置"), QStringLiteral("ID = ? AND 路径编号 = ?"), {read.id, routeNo},
                              {{QStringLiteral("部门编号"), Sql::As::Text, read.dept},
                               {QStringLiteral("岗位编号"), Sql::As::Text, read.post},
                               {QStringLiteral("决策权"), Sql::As::Flag, read.decision}})) {
    case Sql::Update::Gone: return StepSave::StepGone;
    case Sql::Update::ChangedMeanwhile: return StepSave::ChangedMeanwhile;
    default: break;
    }
    if (!single) {
        // The steps after it move up a place; every step holds its place as its number
        // (only a step whose number is out of line is written).
        Sql::Prepared renumber(QStringLiteral("UPDATE 合同类型流转路径设置 SET 环节序号 = ? WHERE ID = ?"));
        for (qsizetype k = 0; k < order.size(); ++k) {
            if (k == at) continue;
            const int place = int(k < at ? k + 1 : k);
            if (order[k].second != place) renumber.Run({place, order[k].first});
        }
    }
    tx.Commit();
    return StepSave::Saved;
}

Moved MoveStep(const QString& routeNo, qint64 id, qint64 neighbourId, bool up) {
    Sql::Transaction tx;
    if (!RouteStored(routeNo)) return {StepSave::RouteGone};
    // The user moves the step past the neighbour the window shows, in the route's order as
    // stored now; when another put a step between them or moved one of them, the move
    // would not be the one asked for.
    const Sql::PlaceMove move = Sql::MoveOnePlace(StoredOrder(routeNo), id, neighbourId, up);
    if (move.outcome == Sql::PlaceMove::Gone) return {StepSave::StepGone};
    if (move.outcome == Sql::PlaceMove::NotNext) return {StepSave::ChangedMeanwhile};
    // Every step holds its place as its number.
    Sql::Prepared place(QStringLiteral("UPDATE 合同类型流转路径设置 SET 环节序号 = ? WHERE ID = ?"));
    for (const auto& [step, number] : move.renumber) place.Run({number, step});
    tx.Commit();
    return {StepSave::Saved, move.place};
}

}
