#include "budget/BudgetFormulaData.h"

#include "budget/BudgetFormula.h"
#include "db/Saving.h"
#include "db/Sql.h"

#include <QSqlQuery>

namespace BudgetFormulaData {

namespace {
// The active items of a system in stored order, with their keys, from a read of
// "D.ID, D.明细科目代号, D.科目名称, F.公式" ordered by D.序, D.ID, F.ID.
struct SystemFormulas {
    QList<qint64> ids;
    QList<BudgetFormula::Item> items;
};
SystemFormulas Gather(QSqlQuery& q) {
    SystemFormulas out;
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        if (!out.ids.isEmpty() && id == out.ids.last()) continue;  // an item's first formula row counts
        out.ids.append(id);
        out.items.append({Sql::Text(q.value(1)), Sql::Text(q.value(2)), Sql::Text(q.value(3))});
    }
    q.finish();  // no result stays open while the save writes
    return out;
}
}

QList<BudgetFormula::Item> LoadSystemFormulas(qint64 systemId) {
    QSqlQuery q = Sql::Query(QStringLiteral("SELECT D.ID, D.明细科目代号, D.科目名称, F.公式 FROM 预算体系明细表 D"
                                            " LEFT JOIN 公式表 F ON F.体系明细ID = D.ID"
                                            " WHERE D.体系ID = ? AND D.终止日期 IS NULL ORDER BY D.序, D.ID, F.ID"),
                             {systemId});
    return Gather(q).items;
}

ProfitSave SaveProfitFormula(qint64 systemId, qint64 itemId, const QString& subjectCode, const QString& read,
                             const QList<qint64>& order) {
    ProfitSave out;
    Sql::Transaction tx;
    // The items and their formulas first, then the system, as the saves of items hold them.
    QSqlQuery q = Sql::Query(QStringLiteral("SELECT D.ID, D.明细科目代号, D.科目名称, F.公式 FROM ") +
                                 Sql::Locked(QStringLiteral("预算体系明细表 D")) + QStringLiteral(" LEFT JOIN ") +
                                 Sql::Locked(QStringLiteral("公式表 F")) +
                                 QStringLiteral(" ON F.体系明细ID = D.ID WHERE D.体系ID = ? AND D.终止日期 IS NULL"
                                                " ORDER BY D.序, D.ID, F.ID"),
                             {systemId});
    const SystemFormulas now = Gather(q);
    const std::optional<QString> stored =
        Sql::First(Sql::SelectText(QStringLiteral("利润计算公式"), Sql::Locked(QStringLiteral("预算体系索引")), QStringLiteral("ID = ?")),
                   {systemId}, [](const Sql::Row& r) { return r.Text(0); });
    const qsizetype place = now.ids.indexOf(itemId);
    out.result = !stored                                     ? SaveResult::NotFound
                 : place < 0                                 ? SaveResult::ItemGone
                 : now.items[place].formula.trimmed().isEmpty() ? SaveResult::NoFormula
                                                             : SaveResult::Saved;
    if (out.result == SaveResult::Saved) {
        out.expansion = BudgetFormula::Expand(now.items[place].formula, now.items);
        if (!out.expansion.ok()) out.result = SaveResult::NotExpanded;
    }
    // The profit formula as the window read it, its places followed to the order as stored.
    if (out.result == SaveResult::Saved && *stored != out.expansion.text &&
        *stored != BudgetFormula::Renumber(read, BudgetFormula::PlacesMoved(order, now.ids)))
        out.result = SaveResult::ChangedMeanwhile;
    if (out.result != SaveResult::Saved) {
        tx.Commit();  // nothing written
        return out;
    }
    Sql::Execute(QStringLiteral("UPDATE 预算体系索引 SET 利润计算公式 = ?, 利润计算对应科目 = ? WHERE ID = ?"),
                 {Sql::TextOrNull(out.expansion.text), Sql::TextOrNull(subjectCode), systemId});
    tx.Commit();
    return out;
}

}
