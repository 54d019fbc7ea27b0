#include "budget/BudgetFormulaData.h"

#include "budget/BudgetFormula.h"
#include "db/Saving.h"
#include "db/Sql.h"

namespace BudgetFormulaData {

namespace {
// The active items of a system in stored order, with their keys and each item's first
// formula; read with the rows held to the end of the save's transaction, when `held`.
struct SystemFormulas {
    QList<qint64> ids;
    QList<BudgetFormula::Item> items;
};
SystemFormulas ReadSystemFormulas(qint64 systemId, bool held = false) {
    const QString items = QStringLiteral("预算体系明细表 D"), formulas = QStringLiteral("公式表 F");
    struct Row { qint64 id; BudgetFormula::Item item; };
    const QList<Row> rows = Sql::List(
        QStringLiteral("SELECT D.ID, D.明细科目代号, D.科目名称, F.公式 FROM ") + (held ? Sql::Locked(items) : items) +
            QStringLiteral(" LEFT JOIN ") + (held ? Sql::Locked(formulas) : formulas) +
            QStringLiteral(" ON F.体系明细ID = D.ID WHERE D.体系ID = ? AND D.终止日期 IS NULL ORDER BY D.序, D.ID, F.ID"),
        {systemId}, [](const Sql::Row& r) { return Row{r.Long(0), {r.Text(1), r.Text(2), r.Text(3)}}; });
    SystemFormulas out;
    for (const Row& row : rows) {
        if (!out.ids.isEmpty() && row.id == out.ids.last()) continue;  // an item's first formula row counts
        out.ids.append(row.id);
        out.items.append(row.item);
    }
    return out;
}
}

QList<BudgetFormula::Item> LoadSystemFormulas(qint64 systemId) { return ReadSystemFormulas(systemId).items; }

ProfitSave SaveProfitFormula(qint64 systemId, qint64 itemId, const QString& subjectCode, const QString& read,
                             const QList<qint64>& order) {
    ProfitSave out;
    Sql::Transaction tx;
    // The system first, then its items and their formulas (BudgetSystemData.h).
    const std::optional<QString> stored =
        Sql::First(Sql::SelectText(QStringLiteral("利润计算公式"), Sql::Locked(QStringLiteral("预算体系索引")), QStringLiteral("ID = ?")),
                   {systemId}, [](const Sql::Row& r) { return r.Text(0); });
    // The total item's subject, stored with the system, is stored and in use, held until
    // the save commits (after the system, before the items: the lock order).
    const bool subjectGone =
        stored && !subjectCode.isEmpty() &&
        !Sql::CodesNotStored(QStringLiteral("财务科目"), QStringLiteral("科目代号"), {subjectCode}, Sql::Holding::LiveRow).isEmpty();
    const SystemFormulas now = ReadSystemFormulas(systemId, true);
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
    if (out.result == SaveResult::Saved && subjectGone) out.result = SaveResult::SubjectGone;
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
