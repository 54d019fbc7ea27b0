#include "budget/BudgetFormulaData.h"

#include "db/Sql.h"

namespace BudgetFormulaData {

QList<BudgetFormula::Item> LoadSystemFormulas(qint64 systemId) {
    QList<BudgetFormula::Item> items;
    qint64 last = 0;
    QSqlQuery q = Sql::Query(
        QStringLiteral("SELECT D.ID, D.明细科目代号, D.科目名称, F.公式 FROM 预算体系明细表 D"
                       " LEFT JOIN 公式表 F ON F.体系明细ID = D.ID"
                       " WHERE D.体系ID = ? AND D.终止日期 IS NULL ORDER BY D.序, D.ID, F.ID"),
        {systemId});
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        if (!items.isEmpty() && id == last) continue;  // an item's first formula row counts
        last = id;
        items.append({Sql::Text(q.value(1)), Sql::Text(q.value(2)), Sql::Text(q.value(3))});
    }
    return items;
}

SaveResult SaveProfitFormula(qint64 systemId, const QString& formula, const QString& subjectCode) {
    const int n = Sql::Execute(QStringLiteral("UPDATE 预算体系索引 SET 利润计算公式 = ?, 利润计算对应科目 = ? WHERE ID = ?"),
                               {Sql::TextOrNull(formula), Sql::TextOrNull(subjectCode), systemId});
    return n > 0 ? SaveResult::Saved : SaveResult::NotFound;
}

}
