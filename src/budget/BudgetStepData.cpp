#include "budget/BudgetStepData.h"

#include "common/Session.h"
#include "db/Saving.h"
#include "db/Sql.h"

#include <QDate>

namespace BudgetStepData {

namespace {
QString Today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
}

QList<Step> LoadSteps(qint64 systemId, qint64 stepId) {
    QString sql = QStringLiteral(
        "SELECT A.ID, A.体系ID, A.环节序号, A.部门编号, B.职能部门名称, C.岗位代号, C.岗位名称, A.起始日期, A.备注"
        " FROM 预算审核路径设置 A INNER JOIN 职能部门new B ON A.部门编号 = B.职能部门编号"
        " INNER JOIN 岗位信息new C ON A.岗位编号 = C.岗位代号 WHERE A.体系ID = ?");
    QVariantList params{systemId};
    if (stepId > 0) {
        sql += QStringLiteral(" AND A.ID = ?");
        params << stepId;
    }
    sql += QStringLiteral(" ORDER BY A.环节序号, A.ID");
    return Sql::List(sql, params, [](const Sql::Row& r) {
        return Step{r.Long(0), r.Long(1), r.Int(2), r.Text(3), r.Text(4), r.Text(5), r.Text(6), r.Text(7), r.Text(8)};
    });
}

bool NumberTaken(int number, qint64 exceptId) {
    return Sql::Exists(QStringLiteral("SELECT ID FROM 预算审核路径设置 WHERE 环节序号 = ? AND ID <> ?"),
                       {number, exceptId});
}

namespace {
// The system, department and position a step names are stored, held until the save
// commits: no step is written under one another deleted (an orphan). The route tab offers
// ended systems, departments and positions, so a stored one, ended or not, is taken; a
// code the step keeps is not looked at (empty: none).
// The tables are taken in the budget system's lock order (BudgetSystemData::LockOrder()):
// the system, its steps (`heldSteps`: those of the system, or the one step), then the
// department and the position.
bool ParentsStored(qint64 systemId, const QString& heldSteps, qint64 stepsOf, const QString& deptCode, const QString& postCode) {
    if (systemId > 0 &&
        !Sql::CodesNotStored(QStringLiteral("预算体系索引"), QStringLiteral("ID"), {QString::number(systemId)}, Sql::Holding::AnyRow).isEmpty())
        return false;
    static_cast<void>(Sql::Exists(Sql::SelectText(QStringLiteral("ID"), Sql::Locked(QStringLiteral("预算审核路径设置")), heldSteps), {stepsOf}));
    if (!deptCode.isEmpty() &&
        !Sql::CodesNotStored(QStringLiteral("职能部门new"), QStringLiteral("职能部门编号"), {deptCode}, Sql::Holding::AnyRow).isEmpty())
        return false;
    return postCode.isEmpty() ||
           Sql::CodesNotStored(QStringLiteral("岗位信息new"), QStringLiteral("岗位代号"), {postCode}, Sql::Holding::AnyRow).isEmpty();
}

// The columns of a step the list shows, as read and as held now.
QList<Sql::Field> StepFields(const Step& read, const StepInput& now) {
    using Sql::As;
    return {{QStringLiteral("环节序号"), As::Number, read.number, now.number},
            {QStringLiteral("部门编号"), As::Text, read.deptCode, now.deptCode, Sql::TextOrNull(now.deptCode)},
            {QStringLiteral("岗位编号"), As::Text, read.postCode, now.postCode, Sql::TextOrNull(now.postCode)},
            {QStringLiteral("备注"), As::Text, read.note, now.note, Sql::TextOrNull(now.note)}};
}
StepInput AsInput(const Step& s) { return {s.number, s.deptCode, s.postCode, s.note}; }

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

qint64 InsertStep(qint64 systemId, const StepInput& in) {
    Sql::Transaction tx;
    if (!ParentsStored(systemId, QStringLiteral("体系ID = ?"), systemId, in.deptCode, in.postCode)) return 0;
    const qint64 id = Sql::InsertGetId(
        QStringLiteral("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号, 起始日期, 备注, updatedate, CzyDH)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {systemId, in.number, Sql::TextOrNull(in.deptCode), Sql::TextOrNull(in.postCode), Today(),
         Sql::TextOrNull(in.note), Sql::AuditNow(), CurrentUserNo},
        QStringLiteral("ID"));
    tx.Commit();
    return id;
}

SaveResult UpdateStep(const Step& read, const StepInput& in) {
    Sql::Transaction tx;
    if (!ParentsStored(0, QStringLiteral("ID = ?"), read.id, in.deptCode != read.deptCode ? in.deptCode : QString(),
                       in.postCode != read.postCode ? in.postCode : QString()))
        return SaveResult::ParentGone;
    // Only what changed from the step as read is written; the start date becomes today.
    const Sql::Update updated =
        Sql::UpdateChanged(QStringLiteral("预算审核路径设置"), QStringLiteral("ID = ?"), {read.id}, StepFields(read, in),
                           {{QStringLiteral("起始日期"), Today()}, {QStringLiteral("updatedate"), Sql::AuditNow()},
                            {QStringLiteral("CzyDH"), CurrentUserNo}});
    tx.Commit();  // written only when Saved
    return Outcome(updated);
}

SaveResult DeleteStep(const Step& read) {
    // Only the step as read: one another changed or deleted meanwhile stays as it is.
    return Outcome(Sql::DeleteAsRead(QStringLiteral("预算审核路径设置"), QStringLiteral("ID = ?"), {read.id},
                                     StepFields(read, AsInput(read))));
}

void SwapSteps(int number, qint64 id, qint64 nextId, bool up) {
    const int other = up ? number - 1 : number + 1;
    Sql::Transaction tx;
    // The step moved still carries the number the window read, held until the swap
    // commits; otherwise neither step changes. The neighbour changes only while it carries
    // the number expected of it.
    if (Sql::HeldAsRead(QStringLiteral("预算审核路径设置"), QStringLiteral("ID = ?"), {id},
                        {{QStringLiteral("环节序号"), Sql::As::Number, number, number}}) != Sql::Update::Saved)
        return;
    Sql::Execute(QStringLiteral("UPDATE 预算审核路径设置 SET 环节序号 = ? WHERE ID = ? AND 环节序号 = ?"), {other, id, number});
    Sql::Execute(QStringLiteral("UPDATE 预算审核路径设置 SET 环节序号 = ? WHERE ID = ? AND 环节序号 = ?"),
                 {number, nextId, other});
    tx.Commit();
}

}
