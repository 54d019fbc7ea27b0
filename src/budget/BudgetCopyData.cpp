#include "budget/BudgetCopyData.h"

#include "budget/BudgetSystemData.h"
#include "common/Session.h"
#include "db/Saving.h"
#include "db/Sql.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QVariantList>

namespace BudgetCopyData {

namespace {
// The item columns copied as stored, in this order.
const QString kItemColumns = QStringLiteral(
    "明细科目代号, 科目名称, 是否有公式, 数据来源, 对应数据代号, 对应数据名称, 月度预算输入方式, 起始日期, 终止日期, 备注");
constexpr int kItemColumnCount = 10;
}

Copied CopySystem(qint64 sourceId, const NewSystem& in) {
    Sql::Transaction tx;
    Copied out;
    const std::optional<bool> parallel =
        Sql::First(QStringLiteral("SELECT 平行审批 FROM ") + Sql::Locked(QStringLiteral("预算体系索引")) + QStringLiteral(" WHERE ID = ?"),
                   {sourceId}, [](const Sql::Row& r) { return r.Flag(0); });
    if (!parallel) {
        out.result = CopyResult::SourceGone;
        return out;
    }
    // The code and the name as stored now: another may have taken them since the panel
    // checked them.
    if (BudgetSystemData::CodeTaken(in.code, 0)) {
        out.result = CopyResult::CodeTaken;
        return out;
    }
    if (BudgetSystemData::NameTaken(in.name, 0)) {
        out.result = CopyResult::NameTaken;
        return out;
    }
    // The new system's department category is stored, held until the copy commits; the
    // panel's box lists every category, ended ones too, so a category stored is taken.
    if (!in.categoryCode.trimmed().isEmpty() &&
        !Sql::CodesNotStored(QStringLiteral("职能部门类别"), QStringLiteral("部门类别代号"), {in.categoryCode}, Sql::Holding::AnyRow)
             .isEmpty()) {
        out.result = CopyResult::CategoryGone;
        return out;
    }
    const QString stamp = Sql::AuditNow();

    out.parallel = *parallel;
    out.id = Sql::InsertGetId(
        QStringLiteral("INSERT INTO 预算体系索引 (体系编号, 体系名称, 预算计划字, 部门类别代号, 预算类型, 预算控制, 备注,"
                       " 起始日期, 平行审批, updatedate, CzyDH) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {Sql::TextOrNull(in.code), Sql::TextOrNull(in.name), Sql::TextOrNull(in.planWord),
         Sql::TextOrNull(in.categoryCode), Sql::TextOrNull(in.budgetType), Sql::TextOrNull(in.control),
         Sql::TextOrNull(in.note), in.start, out.parallel ? 1 : 0, stamp, CurrentUserNo},
        QStringLiteral("ID"));

    // Every source row is read in full before the copies are written, so that no
    // result stays open while the connection writes; each read holds the rows it read
    // until the copy commits, so that the items, their formulas and the steps copied are
    // of one moment (a move of the source's items meanwhile waits for the copy).
    // The items: the source's active items in stored order become 序 1 … n.
    struct SourceItem { qint64 id; QVariantList values; };
    const QList<SourceItem> items = Sql::List(
        QStringLiteral("SELECT ID, ") + kItemColumns +
            QStringLiteral(" FROM ") + Sql::Locked(QStringLiteral("预算体系明细表")) +
            QStringLiteral(" WHERE 体系ID = ? AND 终止日期 IS NULL ORDER BY 序, ID"),
        {sourceId}, [](const Sql::Row& r) {
            SourceItem item{r.Long(0), {}};
            item.values.reserve(kItemColumnCount);
            for (int c = 1; c <= kItemColumnCount; ++c) item.values << r.Value(c);
            return item;
        });
    QHash<qint64, int> placeOfSource;
    placeOfSource.reserve(items.size());
    {
        Sql::Prepared insert(QStringLiteral("INSERT INTO 预算体系明细表 (体系ID, 序, ") + kItemColumns +
                             QStringLiteral(", updatedate, CzyDH) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        QVariantList values;
        for (const SourceItem& item : items) {
            ++out.items;
            placeOfSource.insert(item.id, out.items);
            values.clear();
            values << out.id << out.items << item.values << stamp << CurrentUserNo;
            insert.Run(values);
        }
    }

    // The formulas of the items marked as having one: the first formula row of each,
    // its text unchanged (the places it names are the same in the copy).
    if (out.items > 0) {
        struct Formula { qint64 itemId; QVariant text; QVariant start; };
        const QList<Formula> formulas = Sql::List(
            QStringLiteral("SELECT F.体系明细ID, F.公式, F.起始日期 FROM ") + Sql::Locked(QStringLiteral("公式表 F")) +
                QStringLiteral(" INNER JOIN ") + Sql::Locked(QStringLiteral("预算体系明细表 D")) +
                QStringLiteral(" ON F.体系明细ID = D.ID WHERE D.体系ID = ? AND D.终止日期 IS NULL AND D.是否有公式 = 1"
                               " ORDER BY F.ID"),
            {sourceId}, [](const Sql::Row& r) { return Formula{r.Long(0), r.Value(1), r.Value(2)}; });
        QHash<int, qint64> newIdAt;
        newIdAt.reserve(out.items);
        for (const auto& [place, id] : Sql::List(QStringLiteral("SELECT 序, ID FROM 预算体系明细表 WHERE 体系ID = ?"), {out.id},
                                                 [](const Sql::Row& r) { return std::pair{r.Int(0), r.Long(1)}; }))
            newIdAt.insert(place, id);
        Sql::Prepared insert(QStringLiteral(
            "INSERT INTO 公式表 (体系明细ID, 公式, 起始日期, updatedate, CzyDH) VALUES (?, ?, ?, ?, ?)"));
        QSet<qint64> done;
        for (const Formula& f : formulas) {
            // Only items copied above: a formula never hangs on no item.
            if (done.contains(f.itemId) || !placeOfSource.contains(f.itemId)) continue;
            done.insert(f.itemId);
            insert.Run({newIdAt.value(placeOfSource.value(f.itemId)), f.text, f.start, stamp, CurrentUserNo});
            ++out.formulas;
        }
    }

    // The plan approval steps, numbers unchanged.
    const QList<QVariantList> steps = Sql::List(
        QStringLiteral("SELECT 环节序号, 部门编号, 岗位编号, 起始日期, 备注 FROM ") +
            Sql::Locked(QStringLiteral("预算审核路径设置")) + QStringLiteral(" WHERE 体系ID = ? ORDER BY 环节序号, ID"),
        {sourceId}, [](const Sql::Row& r) {
            return QVariantList{r.Value(0), r.Value(1), r.Value(2), r.Value(3), r.Value(4)};
        });
    if (!steps.isEmpty()) {
        Sql::Prepared insert(QStringLiteral(
            "INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号, 起始日期, 备注, updatedate, CzyDH)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const QVariantList& step : steps) {
            insert.Run(QVariantList{out.id} << step << stamp << CurrentUserNo);
            ++out.steps;
        }
    }
    tx.Commit();
    return out;
}

}
