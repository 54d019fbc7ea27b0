#include "budget/BudgetRouteData.h"

#include "budget/BudgetSystemData.h"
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
    // console adding a step at the same moment waits and numbers after this one. The first
    // tab lists ended systems too (显示所有体系) and every tab works on the one selected, so
    // a system stored, ended or not, takes the step.
    if (!Sql::CodesNotStored(QStringLiteral("预算体系索引"), QStringLiteral("ID"), {QString::number(systemId)}, Sql::Holding::AnyRow)
             .isEmpty()) {
        out.outcome = Appended::SystemGone;
        return out;
    }
    out.number = NextCode::NextNumber(
        Sql::Scalar(QStringLiteral("SELECT MAX(环节序号) FROM ") + Sql::Locked(QStringLiteral("预算审核路径设置")) +
                        QStringLiteral(" WHERE 体系ID = ?"),
                    {systemId}),
        QStringLiteral("环节序号"));
    // The department and the position are stored, held until the insert commits: a step
    // is never stored under one another deleted (an orphan). The tab offers ended
    // departments and positions too, so an ended one is accepted: stored is the rule.
    if (!Sql::CodesNotStored(QStringLiteral("职能部门new"), QStringLiteral("职能部门编号"), {deptCode}, Sql::Holding::AnyRow)
             .isEmpty()) {
        out.outcome = Appended::DepartmentGone;
        return out;
    }
    if (!Sql::CodesNotStored(QStringLiteral("岗位信息new"), QStringLiteral("岗位代号"), {postCode}, Sql::Holding::AnyRow).isEmpty()) {
        out.outcome = Appended::PositionGone;
        return out;
    }
    out.id = Sql::InsertGetId(
        QStringLiteral("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号, 起始日期, 备注)"
                       " VALUES (?, ?, ?, ?, ?, ?)"),
        {systemId, out.number, deptCode, postCode, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
         Sql::TextOrNull(note)},
        QStringLiteral("ID"));
    tx.Commit();
    return out;
}

Sql::Update DeleteStep(qint64 systemId, const Step& read) {
    using Sql::As;
    Sql::Transaction tx;
    // Deleted only while it is the step of the system the window lists, as read.
    const Sql::Update deleted = Sql::DeleteAsRead(QStringLiteral("预算审核路径设置"), QStringLiteral("ID = ?"), {read.id},
                                                  {{QStringLiteral("体系ID"), As::Number, systemId, systemId},
                                                   {QStringLiteral("环节序号"), As::Number, read.number, read.number},
                                                   {QStringLiteral("部门编号"), As::Text, read.deptCode, read.deptCode},
                                                   {QStringLiteral("岗位编号"), As::Text, read.postCode, read.postCode},
                                                   {QStringLiteral("备注"), As::Text, read.note, read.note}});
    if (deleted != Sql::Update::Saved) return deleted;
    Sql::Execute(QStringLiteral("UPDATE 预算审核路径设置 SET 环节序号 = 环节序号 - 1 WHERE 体系ID = ? AND 环节序号 > ?"),
                 {systemId, read.number});
    tx.Commit();
    return Sql::Update::Saved;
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

Sql::Update SetParallel(qint64 systemId, bool read, bool parallel) {
    Sql::Transaction tx;
    // The tick acts on the flag the window shows: the system's row, held first (the lock
    // order), must still hold it.
    const Sql::Update held = Sql::HeldAsRead(QStringLiteral("预算体系索引"), QStringLiteral("ID = ?"), {systemId},
                                                          {{QStringLiteral("平行审批"), Sql::As::Flag, read, read}});
    if (held != Sql::Update::Saved) return held;
    if (Sql::Execute(QStringLiteral("UPDATE 预算体系索引 SET 平行审批 = ? WHERE ID = ?"), {parallel ? 1 : 0, systemId}) < 1)
        return Sql::Update::Gone;
    tx.Commit();
    return Sql::Update::Saved;
}

}
