#include "budget/BudgetItemData.h"

#include "budget/BudgetFormula.h"
#include "budget/BudgetSystemData.h"
#include "common/Session.h"
#include "db/Saving.h"
#include "db/OrderOverStored.h"
#include "db/Sql.h"

#include <QSet>

namespace BudgetItemData {

namespace {
const QString kItemSelect = QStringLiteral(
    "SELECT ID, 体系ID, 序, 明细科目代号, 科目名称, 是否有公式, 数据来源, 对应数据代号, 对应数据名称,"
    " 月度预算输入方式, 起始日期, 终止日期, 备注 FROM 预算体系明细表");

Item ReadItem(const Sql::Row& r) {
    Item it;
    it.id = r.Long(0);
    it.systemId = r.Long(1);
    it.order = r.Int(2);
    it.fields = {r.Flag(5), r.Text(3), r.Text(4), r.Text(6), r.Text(7), r.Text(8), r.Text(9), r.Text(10), r.Text(12)};
    it.end = r.DateTime(11);
    return it;
}

// The values of the columns a save writes, in the order of kFieldColumns.
QVariantList Values(const ItemInput& in) {
    return {Sql::TextOrNull(in.code),     Sql::TextOrNull(in.name),     in.hasFormula ? 1 : 0,
            Sql::TextOrNull(in.source),   Sql::TextOrNull(in.dataName), Sql::TextOrNull(in.dataCode),
            Sql::TextOrNull(in.monthly),  Sql::TextOrNull(in.note),     in.start,
            Sql::AuditNow(),              CurrentUserNo};
}

// The active items of a system in stored order, with their stored 序.
struct Active {
    QList<qint64> ids;
    QHash<qint64, int> stored;
    int PlaceOf(qint64 id) const { return int(ids.indexOf(id)) + 1; }  // 0 when not active
};

// Read with the rows held to the end of the save's transaction, when `held`: the order
// a save stores over.
Active ReadActive(qint64 systemId, bool held = false) {
    Active a;
    const QString table = QStringLiteral("预算体系明细表");
    Sql::Reader r(Sql::SelectText(QStringLiteral("ID, 序"), held ? Sql::Locked(table) : table,
                                  QStringLiteral("体系ID = ? AND 终止日期 IS NULL ORDER BY 序, ID")),
                  {systemId});
    while (r.Next()) {
        const Sql::Row row = r.Current();
        const qint64 id = row.Long(0);
        a.ids.append(id);
        a.stored.insert(id, row.IsNull(1) ? 0 : row.Int(1));
    }
    return a;
}

// The order to store: the user's moves over the order as stored now (see Inserted).
struct Merged {
    bool changedMeanwhile = false;
    bool listChanged = false;
    QList<qint64> order;  // every active item, in the order to store
};
Merged MergeOrder(const Active& stored, const QList<qint64>& read, const QList<qint64>& shown) {
    const Sql::StoredOrder o = Sql::OrderOverStored(stored.ids, read, shown);
    return {o.changedMeanwhile, stored.ids != read, o.order};
}

// Rewrites the references of the formulas of the system's active items and of its
// profit formula.
void RewriteFormulas(qint64 systemId, const Places& places) {
    if (places.isEmpty()) return;
    struct Row { qint64 id; QString text; };
    // Read held to the end of the save's transaction: a formula another saves meanwhile
    // is renumbered as stored, never overwritten by a renumbered older text.
    const QList<Row> rows = Sql::List(
        QStringLiteral("SELECT 公式表.ID, 公式表.公式 FROM ") + Sql::Locked(QStringLiteral("公式表")) +
            QStringLiteral(" INNER JOIN 预算体系明细表 ON 公式表.体系明细ID = 预算体系明细表.ID"
                           " WHERE 预算体系明细表.体系ID = ? AND 预算体系明细表.终止日期 IS NULL AND 公式表.公式 IS NOT NULL"),
        {systemId}, [](const Sql::Row& r) { return Row{r.Long(0), r.Text(1)}; });
    std::optional<Sql::Prepared> update;
    for (const Row& row : rows) {
        const QString text = BudgetFormula::Renumber(row.text, places);
        if (text == row.text) continue;
        if (!update) update.emplace(QStringLiteral("UPDATE 公式表 SET 公式 = ? WHERE ID = ?"));
        update->Run({text, row.id});
    }
    const QString profit = Sql::Text(Sql::Scalar(
        Sql::SelectText(QStringLiteral("利润计算公式"), Sql::Locked(QStringLiteral("预算体系索引")), QStringLiteral("ID = ?")),
        {systemId}));
    const QString renumbered = BudgetFormula::Renumber(profit, places);
    if (renumbered != profit)
        Sql::Execute(QStringLiteral("UPDATE 预算体系索引 SET 利润计算公式 = ? WHERE ID = ?"), {renumbered, systemId});
}

// Gives the items of `order` 序 = their place and renumbers the formulas of the system;
// returns the changed places of the active items as they were (before), every one of
// which `order` holds.
Places StoreOrder(qint64 systemId, const Active& before, const QList<qint64>& order) {
    Sql::Prepared write(QStringLiteral("UPDATE 预算体系明细表 SET 序 = ? WHERE ID = ?"));
    for (int j = 0; j < order.size(); ++j)
        if (before.stored.value(order[j], 0) != j + 1) write.Run({j + 1, order[j]});
    const Places places = BudgetFormula::PlacesMoved(before.ids, order);
    RewriteFormulas(systemId, places);
    return places;
}

// The texts naming what refers to the item at place of its system: items whose
// formula refers to it (the item itself excepted) and the profit formula.
QStringList Referrers(qint64 systemId, qint64 itemId, int place) {
    QStringList names;
    QSqlQuery q = Sql::Query(
        QStringLiteral("SELECT D.明细科目代号, D.科目名称, F.公式 FROM ") + Sql::Locked(QStringLiteral("公式表 F")) +
            QStringLiteral(" INNER JOIN 预算体系明细表 D"
                           " ON F.体系明细ID = D.ID WHERE D.体系ID = ? AND D.终止日期 IS NULL AND D.ID <> ?"
                           " AND F.公式 IS NOT NULL ORDER BY D.序, D.ID"),
        {systemId, itemId});
    while (q.next())
        if (BudgetFormula::RefersTo(Sql::Text(q.value(2)), place)) {
            const QString name = (Sql::Text(q.value(0)) + QLatin1Char(' ') + Sql::Text(q.value(1))).trimmed();
            if (!names.contains(name)) names << name;
        }
    const QString profit = Sql::Text(
        Sql::Scalar(QStringLiteral("SELECT 利润计算公式 FROM 预算体系索引 WHERE ID = ?"), {systemId}));
    if (BudgetFormula::RefersTo(profit, place)) names << QStringLiteral("利润计算公式");
    return names;
}

// The system of an item, held with the item in the lock order (BudgetSystemData.h): the
// item's system is read first without holding it (an item never changes its system), the
// system's row is held, and then the item, still stored under it. Nothing when the item
// or its system is gone.
std::optional<qint64> HoldItemAndSystem(qint64 itemId) {
    const std::optional<qint64> systemId = Sql::First(QStringLiteral("SELECT 体系ID FROM 预算体系明细表 WHERE ID = ?"), {itemId},
                                                      [](const Sql::Row& r) { return r.Long(0); });
    if (!systemId || !BudgetSystemData::HoldSystem(*systemId)) return std::nullopt;
    if (!Sql::Exists(Sql::SelectText(QStringLiteral("ID"), Sql::Locked(QStringLiteral("预算体系明细表")), QStringLiteral("ID = ? AND 体系ID = ?")),
                     {itemId, *systemId}))
        return std::nullopt;
    return systemId;
}

// The item's fields as the window read them (`read`) and as they are to be written (`now`):
// what a save compares and writes, and what a delete or an end compares.
QList<Sql::Field> ItemFieldsOf(const ItemInput& read, const ItemInput& now) {
    const auto text = [](const char* column, const QString& was, const QString& is, Sql::As as = Sql::As::Text) {
        return Sql::Field{QString::fromUtf8(column), as, was, is, Sql::TextOrNull(is)};
    };
    return {text("明细科目代号", read.code, now.code), text("科目名称", read.name, now.name, Sql::As::Trimmed),
            {QStringLiteral("是否有公式"), Sql::As::Flag, read.hasFormula, now.hasFormula, now.hasFormula ? 1 : 0},
            text("数据来源", read.source, now.source), text("对应数据名称", read.dataName, now.dataName),
            text("对应数据代号", read.dataCode, now.dataCode), text("月度预算输入方式", read.monthly, now.monthly),
            text("备注", read.note, now.note, Sql::As::Trimmed),
            // The start date is written as handed over, an empty text too, and compared as a date.
            BudgetSystemData::StartDateField(read.start, now.start)};
}

// Deletes or ends an item when nothing refers to it, then renumbers the places. With
// `read`, only while the item is stored as the window read it.
Removal Remove(qint64 id, bool deleting, const ItemInput* read) {
    Removal out;
    Sql::Transaction tx;
    const std::optional<qint64> systemId = HoldItemAndSystem(id);
    if (!systemId) return out;
    if (read) {
        switch (Sql::HeldAsRead(QStringLiteral("预算体系明细表"), QStringLiteral("ID = ?"), {id},
                                             ItemFieldsOf(*read, *read))) {
        case Sql::Update::Gone: return out;
        case Sql::Update::ChangedMeanwhile:
            out.result = RemoveResult::ChangedMeanwhile;
            return out;
        case Sql::Update::Saved:
        case Sql::Update::Unchanged: break;
        }
    }
    // The order held to the commit: the places renumbered are those stored.
    const Active before = ReadActive(*systemId, true);
    const int place = before.PlaceOf(id);
    if (!deleting && place == 0) {
        tx.Commit();  // nothing written
        out.result = RemoveResult::AlreadyEnded;
        return out;
    }
    if (place > 0) {
        out.referrers = Referrers(*systemId, id, place);
        if (!out.referrers.isEmpty()) {
            out.result = RemoveResult::Referenced;
            return out;
        }
    }
    const int n = deleting
        ? Sql::Execute(QStringLiteral("DELETE FROM 预算体系明细表 WHERE ID = ?"), {id})
        : Sql::Execute(QStringLiteral("UPDATE 预算体系明细表 SET 终止日期 = ?, updatedate = ?, CzyDH = ? WHERE ID = ?"
                                      " AND 终止日期 IS NULL"),
                       {Sql::DateTimeValue(QDateTime::currentDateTime()), Sql::AuditNow(), CurrentUserNo, id});
    if (n < 1) return out;
    if (place > 0) {
        for (int i = place; i < before.ids.size(); ++i) out.places.insert(i + 1, i);
        RewriteFormulas(*systemId, out.places);
    }
    tx.Commit();
    out.result = RemoveResult::Done;
    return out;
}
}

QList<QStringList> LoadSubjects() {
    QList<QStringList> out(2);
    Sql::Reader r(QStringLiteral("SELECT 科目代号, 科目名称 FROM 财务科目 WHERE 终止日期 IS NULL ORDER BY ID"));
    while (r.Next()) {
        out[0] << r.Current().Text(0);
        out[1] << r.Current().Text(1);
    }
    return out;
}

QList<Item> LoadActiveItems(qint64 systemId) {
    return Sql::List(kItemSelect + QStringLiteral(" WHERE 体系ID = ? AND 终止日期 IS NULL ORDER BY 序, ID"), {systemId},
                     ReadItem);
}

QList<Item> LoadItems(qint64 systemId, qint64 itemId) {
    if (itemId > 0)
        return Sql::List(kItemSelect + QStringLiteral(" WHERE 体系ID = ? AND ID = ?"), {systemId, itemId}, ReadItem);
    return Sql::List(kItemSelect + QStringLiteral(" WHERE 体系ID = ? ORDER BY ID"), {systemId}, ReadItem);
}

Inserted InsertItem(qint64 systemId, const ItemInput& in, const QList<qint64>& read, const QList<qint64>& order) {
    Sql::Transaction tx;
    Inserted out;
    // The system's row first (the lock order). The first tab lists ended systems too and
    // every tab works on the one selected, so a system stored, ended or not, takes the item.
    if (!Sql::CodesNotStored(QStringLiteral("预算体系索引"), QStringLiteral("ID"), {QString::number(systemId)}, Sql::Holding::AnyRow)
             .isEmpty()) {
        tx.Commit();  // nothing written
        out.systemGone = true;
        return out;
    }
    // The item's subject is stored and in use, held until the insert commits (after the
    // system, before the items: the lock order).
    if (!Sql::CodesNotStored(QStringLiteral("财务科目"), QStringLiteral("科目代号"), {in.code}, Sql::Holding::LiveRow).isEmpty()) {
        tx.Commit();  // nothing written
        out.subjectGone = true;
        return out;
    }
    const Active before = ReadActive(systemId, true);
    const qsizetype slot = order.indexOf(0);
    QList<qint64> shown = order;
    if (slot >= 0) shown.removeAt(slot);
    Merged merged = MergeOrder(before, read, shown);
    out.listChanged = merged.listChanged;
    if (merged.changedMeanwhile) {
        tx.Commit();  // nothing written
        out.changedMeanwhile = true;
        return out;
    }
    QVariantList params{systemId};
    params << Values(in);
    out.id = Sql::InsertGetId(
        QStringLiteral("INSERT INTO 预算体系明细表 (体系ID, 明细科目代号, 科目名称, 是否有公式, 数据来源, 对应数据名称,"
                       " 对应数据代号, 月度预算输入方式, 备注, 起始日期, updatedate, CzyDH)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        params, QStringLiteral("ID"));
    // The new item goes right after the item shown before it that is still listed.
    qsizetype at = merged.order.size();
    if (slot >= 0 && slot < order.size() - 1) {
        QHash<qint64, qsizetype> place;
        for (qsizetype k = 0; k < merged.order.size(); ++k) place.insert(merged.order[k], k);
        at = 0;
        for (qsizetype k = slot - 1; k >= 0; --k)
            if (const auto found = place.constFind(order[k]); found != place.constEnd()) {
                at = *found + 1;
                break;
            }
    }
    merged.order.insert(at, out.id);
    out.places = StoreOrder(systemId, before, merged.order);
    tx.Commit();
    return out;
}

SaveResult UpdateItem(qint64 id, const ItemInput& read, const ItemInput& now) {
    Sql::Transaction tx;
    // A subject the user chose anew is stored and in use, held until the save commits; the
    // one kept as read is not looked at.
    if (now.code != read.code &&
        !Sql::CodesNotStored(QStringLiteral("财务科目"), QStringLiteral("科目代号"), {now.code}, Sql::Holding::LiveRow).isEmpty())
        return SaveResult::SubjectGone;
    const Sql::Update update = Sql::UpdateChanged(QStringLiteral("预算体系明细表"), QStringLiteral("ID = ?"), {id}, ItemFieldsOf(read, now),
                               {{QStringLiteral("updatedate"), Sql::AuditNow()}, {QStringLiteral("CzyDH"), CurrentUserNo}});
    tx.Commit();
    switch (update) {
    case Sql::Update::Gone: return SaveResult::NotFound;
    case Sql::Update::ChangedMeanwhile: return SaveResult::ChangedMeanwhile;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    return SaveResult::Saved;
}

OrderSave SaveOrder(qint64 systemId, const QList<qint64>& read, const QList<qint64>& order) {
    Sql::Transaction tx;
    OrderSave out;
    // The system's row first, then its items (BudgetSystemData.h); a system gone has no
    // active items to order.
    BudgetSystemData::HoldSystem(systemId);
    const Active before = ReadActive(systemId, true);
    const Merged merged = MergeOrder(before, read, order);
    out.listChanged = merged.listChanged;
    out.changedMeanwhile = merged.changedMeanwhile;
    if (!merged.changedMeanwhile) out.places = StoreOrder(systemId, before, merged.order);
    tx.Commit();
    return out;
}

Removal DeleteItem(qint64 id, const ItemInput* read) { return Remove(id, true, read); }
Removal StopItem(qint64 id, const ItemInput* read) { return Remove(id, false, read); }

QStringList Formulas(qint64 itemId) {
    return Sql::List(QStringLiteral("SELECT 公式 FROM 公式表 WHERE 体系明细ID = ? ORDER BY ID"), {itemId},
                     [](const Sql::Row& r) { return r.Text(0); });
}

QString Formula(qint64 itemId) {
    const QStringList texts = Formulas(itemId);
    return texts.isEmpty() ? QString() : texts.first();
}

FormulaSave SaveFormula(qint64 itemId, const QString& read, const QString& formula, const QList<qint64>& order) {
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    FormulaSave out;
    Sql::Transaction tx;
    const std::optional<qint64> systemId = HoldItemAndSystem(itemId);
    // The formula tab lists the items in use: one another ended meanwhile takes no formula.
    if (!systemId ||
        !Sql::CodesNotStored(QStringLiteral("预算体系明细表"), QStringLiteral("ID"), {QString::number(itemId)}, Sql::Holding::LiveRow)
             .isEmpty()) {
        out.result = SaveResult::NotFound;
        return out;
    }
    // The places as stored and the item's formula as stored, both held until the commit.
    const Active stored = ReadActive(*systemId, true);
    out.orderChanged = stored.ids != order;
    const QString storedFormula = Sql::Text(Sql::Scalar(
        Sql::SelectText(QStringLiteral("公式"), Sql::Locked(QStringLiteral("公式表")), QStringLiteral("体系明细ID = ? ORDER BY ID")),
        {itemId}));
    // The formula as the window read it, its places followed to the order as stored (a move
    // of another's renumbers the stored formulas so).
    const QString readNow = BudgetFormula::Renumber(read, BudgetFormula::PlacesMoved(order, stored.ids));
    if (storedFormula == formula || formula == read) {
        // Nothing to write: the same formula stored, or nothing changed by the user.
        if (formula == read && storedFormula != readNow) out.result = SaveResult::ChangedMeanwhile;
        tx.Commit();  // nothing written
        return out;
    }
    // Another changed the formula meanwhile, or a place the formula names holds another item
    // as stored than in the list the user picked it from: nothing written.
    if (storedFormula != readNow || !BudgetFormula::NamesSameItems(formula, order, stored.ids)) {
        out.result = SaveResult::ChangedMeanwhile;
        tx.Commit();  // nothing written
        return out;
    }
    Sql::Execute(QStringLiteral("DELETE FROM 公式表 WHERE 体系明细ID = ?"), {itemId});
    Sql::Execute(QStringLiteral("INSERT INTO 公式表 (体系明细ID, 公式, 起始日期, updatedate, CzyDH) VALUES (?, ?, ?, ?, ?)"),
                 {itemId, Sql::TextOrNull(formula), today, Sql::AuditNow(), CurrentUserNo});
    tx.Commit();
    return out;
}

}
