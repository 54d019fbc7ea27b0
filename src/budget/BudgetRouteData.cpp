#include "budget/BudgetRouteData.h"

#include "common/NextCode.h"
#include "db/OrderOverStored.h"
#include "db/Saving.h"
#include "db/Sql.h"

#include <QDate>

namespace BudgetRouteData {

QList<Step> LoadRoute(qint64 systemId) {
    return Sql::List(
        QStringLiteral("SELECT A.ID, A.环节序号, A.部门编号, B.职能部门名称, A.岗位编号, C.岗位名称, A.备注"
                       " FROM 预算审核路径设置 A LEFT JOIN 职能部门new B ON A.部门编号 = B.职能部门编号"
                       " LEFT JOIN 岗位信息new C ON A.岗位编号 = C.岗位代号"
                       " WHERE A.体系ID = ? ORDER BY A.环节序号, A.ID"),
        {systemId}, [](const Sql::Row& r) {
            return Step{r.Long(0), r.Int(1), r.Text(2), r.Text(3), r.Text(4), r.Text(5), r.Text(6)};
        });
}

QList<Entry> Departments() {
    return Sql::List(QStringLiteral("SELECT 职能部门编号, 职能部门名称 FROM 职能部门new ORDER BY 职能部门编号"), {},
                     [](const Sql::Row& r) { return Entry{r.Text(0), r.Text(1)}; });
}

QList<Entry> Posts(const QString& deptCode) {
    return Sql::List(
        QStringLiteral("SELECT 岗位代号, 岗位名称 FROM 岗位信息new WHERE 职能部门代号 = ? ORDER BY 岗位代号"), {deptCode},
        [](const Sql::Row& r) { return Entry{r.Text(0), r.Text(1)}; });
}

Appended AppendStep(qint64 systemId, const QString& deptCode, const QString& postCode, const QString& note) {
    Sql::Transaction tx;
    Appended out;
    // The system and the last step as stored, both held until this save commits: another
    // console adding a step at the same moment waits and numbers after this one.
    if (!Sql::Exists(QStringLiteral("SELECT ID FROM ") + Sql::Locked(QStringLiteral("预算体系索引")) + QStringLiteral(" WHERE ID = ?"),
                     {systemId})) {
        out.outcome = Appended::SystemGone;
        return out;
    }
    out.number = NextCode::NextNumber(
        Sql::Scalar(QStringLiteral("SELECT MAX(环节序号) FROM ") + Sql::Locked(QStringLiteral("预算审核路径设置")) +
                        QStringLiteral(" WHERE 体系ID = ?"),
                    {systemId}),
        QStringLiteral("环节序号"));
    out.id = Sql::InsertGetId(
        QStringLiteral("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号, 起始日期, 备注)"
                       " VALUES (?, ?, ?, ?, ?, ?)"),
        {systemId, out.number, deptCode, postCode, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
         Sql::TextOrNull(note)},
        QStringLiteral("ID"));
    tx.Commit();
    return out;
}

std::optional<int> DeleteStep(qint64 id) {
    Sql::Transaction tx;
    struct Row { qint64 systemId; int number; };
    const std::optional<Row> step =
        Sql::First(Sql::SelectText(QStringLiteral("体系ID, 环节序号"), Sql::Locked(QStringLiteral("预算审核路径设置")),
                                   QStringLiteral("ID = ?")),
                   {id},
                   [](const Sql::Row& r) { return Row{r.Long(0), r.Int(1)}; });
    if (!step) return std::nullopt;
    if (Sql::Execute(QStringLiteral("DELETE FROM 预算审核路径设置 WHERE ID = ?"), {id}) < 1) return std::nullopt;
    Sql::Execute(QStringLiteral("UPDATE 预算审核路径设置 SET 环节序号 = 环节序号 - 1 WHERE 体系ID = ? AND 环节序号 > ?"),
                 {step->systemId, step->number});
    tx.Commit();
    return step->number;
}

Moved MoveStep(qint64 systemId, qint64 id, qint64 neighbourId, bool up) {
    Sql::Transaction tx;
    // The route as stored now, steps another added or moved meanwhile included. The user
    // moves the step past the one the list shows next to it; when another put a step
    // between them or moved one of them, the move would not be the one asked for.
    const Sql::PlaceMove move = Sql::MoveOnePlace(
        Sql::List(Sql::SelectText(QStringLiteral("ID, 环节序号"), Sql::Locked(QStringLiteral("预算审核路径设置")),
                                  QStringLiteral("体系ID = ? ORDER BY 环节序号, ID")),
                  {systemId}, [](const Sql::Row& r) { return std::pair<qint64, int>(r.Long(0), r.IsNull(1) ? -1 : r.Int(1)); }),
        id, neighbourId, up);
    if (move.outcome != Sql::PlaceMove::Moved) {
        tx.Commit();  // nothing written
        return {move.outcome == Sql::PlaceMove::Gone ? Sql::Update::Gone : Sql::Update::ChangedMeanwhile};
    }
    // Every step holds its place as its number.
    Sql::Prepared place(QStringLiteral("UPDATE 预算审核路径设置 SET 环节序号 = ? WHERE ID = ?"));
    for (const auto& [step, number] : move.renumber) place.Run({number, step});
    tx.Commit();
    return {Sql::Update::Saved, move.place};
}

bool SetParallel(qint64 systemId, bool parallel) {
    return Sql::Execute(QStringLiteral("UPDATE 预算体系索引 SET 平行审批 = ? WHERE ID = ?"), {parallel ? 1 : 0, systemId}) > 0;
}

}
