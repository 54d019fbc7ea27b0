#include "budget/BudgetStepData.h"

#include "common/Session.h"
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

qint64 InsertStep(qint64 systemId, const StepInput& in) {
    return Sql::InsertGetId(
        QStringLiteral("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号, 起始日期, 备注, updatedate, CzyDH)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {systemId, in.number, Sql::TextOrNull(in.deptCode), Sql::TextOrNull(in.postCode), Today(),
         Sql::TextOrNull(in.note), Sql::AuditNow(), CurrentUserNo},
        QStringLiteral("ID"));
}

SaveResult UpdateStep(qint64 id, const StepInput& in) {
    const int n = Sql::Execute(
        QStringLiteral("UPDATE 预算审核路径设置 SET 环节序号 = ?, 部门编号 = ?, 岗位编号 = ?, 起始日期 = ?, 备注 = ?,"
                       " updatedate = ?, CzyDH = ? WHERE ID = ?"),
        {in.number, Sql::TextOrNull(in.deptCode), Sql::TextOrNull(in.postCode), Today(), Sql::TextOrNull(in.note),
         Sql::AuditNow(), CurrentUserNo, id});
    return n > 0 ? SaveResult::Saved : SaveResult::NotFound;
}

void DeleteStep(qint64 id) { Sql::Execute(QStringLiteral("DELETE FROM 预算审核路径设置 WHERE ID = ?"), {id}); }

void SwapSteps(int number, qint64 id, qint64 nextId, bool up) {
    const int other = up ? number - 1 : number + 1;
    Sql::Transaction tx;
    Sql::Execute(QStringLiteral("UPDATE 预算审核路径设置 SET 环节序号 = ? WHERE ID = ? AND 环节序号 = ?"), {other, id, number});
    Sql::Execute(QStringLiteral("UPDATE 预算审核路径设置 SET 环节序号 = ? WHERE ID = ? AND 环节序号 = ?"),
                 {number, nextId, other});
    tx.Commit();
}

}
