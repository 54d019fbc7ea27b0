#include "invoicing/InvoicingItemData.h"

#include "db/Sql.h"

namespace InvoicingItemData {
namespace {
QString NoLineBreaks(QString text) { return text.remove(QStringLiteral("\r\n")); }

const QString kInsert = QStringLiteral(
    "INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理, 特定约束类型代码, 零税率标识)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");

QVariantList InsertValues(const QString& office, const Row& r) {
    return {office, r.item, Sql::TextOrNull(r.subject), r.skdh, r.skxm, r.rate,
            Sql::TextOrNull(r.special), Sql::TextOrNull(r.constraintCode), Sql::TextOrNull(r.zeroRate)};
}

bool Empty(const Row& r) { return r.skdh.isEmpty() && r.skxm.isEmpty() && r.rate.isEmpty(); }
}

QList<Office> LoadOffices(ListOrder order) {
    const QString sql = order == ListOrder::Stored
                            ? QStringLiteral("SELECT GYD_DH, GYD_Name FROM 设置管理处 ORDER BY GYD_ID")
                            : QStringLiteral("SELECT GYD_DH, GYD_Name FROM 设置管理处 ORDER BY LEN(GYD_DH), GYD_DH");
    return Sql::List(sql, {}, [](const Sql::Row& r) { return Office{r.Text(0), r.Text(1)}; });
}

QList<ChargeItem> LoadChargeItems(DefaultSubject from, ListOrder order) {
    // The subject column comes from this fixed pair only.
    const QString column = from == DefaultSubject::TaxSubject ? QStringLiteral("应税科目") : QStringLiteral("对应科目");
    auto item = [](const Sql::Row& r) {
        ChargeItem t;
        t.code = r.Text(0);
        t.name = r.Text(1);
        t.displayName = r.Text(2);
        t.subject = r.Text(3);
        return t;
    };
    if (order == ListOrder::Code) {
        const QString sql = QStringLiteral(
            "SELECT s.DH, s.XM, s.显示名称, s.%1, k.科目代号, k.科目名称 FROM SetupSFXM s"
            " LEFT JOIN 财务科目 k ON s.%1 = k.科目代号"
            " WHERE s.终止日期 IS NULL ORDER BY LEN(s.DH), s.DH").arg(column);
        return Sql::List(sql, {}, [&item](const Sql::Row& r) {
            ChargeItem t = item(r);
            t.subjectKnown = !r.IsNull(4);
            t.subjectName = NoLineBreaks(r.Text(5));
            return t;
        });
    }
    // In stored order: the items are read by a scan of SetupSFXM alone, so that no
    // join can reorder them, and the subjects' names by a second query.
    QList<ChargeItem> items = Sql::List(
        QStringLiteral("SELECT DH, XM, 显示名称, %1 FROM SetupSFXM WHERE 终止日期 IS NULL").arg(column), {}, item);
    QHash<QString, QString> names;
    const auto subjects = Sql::List(
        QStringLiteral("SELECT 科目代号, 科目名称 FROM 财务科目"
                       " WHERE 科目代号 IN (SELECT %1 FROM SetupSFXM WHERE 终止日期 IS NULL)").arg(column),
        {}, [](const Sql::Row& r) { return std::pair(r.Text(0), NoLineBreaks(r.Text(1))); });
    for (const auto& [code, name] : subjects) names.insert(code, name);
    for (ChargeItem& t : items) {
        const auto it = names.constFind(t.subject);
        t.subjectKnown = !t.subject.isEmpty() && it != names.constEnd();
        if (t.subjectKnown) t.subjectName = *it;
    }
    return items;
}

QList<Setting> LoadSettings(const QString& office) {
    return Sql::List(
        "SELECT t.ID, t.DH, k.科目代号, k.科目名称, t.SKDH, t.SKXM, t.税率, t.增值税特殊管理, t.特定约束类型代码, t.零税率标识"
        " FROM 税控盘收费项目设置 t LEFT JOIN 财务科目 k ON t.应税科目 = k.科目代号"
        " WHERE t.管理处 = ? ORDER BY t.ID",
        {office}, [](const Sql::Row& r) {
            Setting s;
            s.id = r.Long(0);
            s.item = r.Text(1);
            s.subject = r.Text(2);
            s.subjectName = NoLineBreaks(r.Text(3));
            s.skdh = r.Text(4);
            s.skxm = r.Text(5);
            s.rate = r.Text(6);
            s.special = r.Text(7);
            s.constraintCode = r.Text(8);
            s.zeroRate = r.Text(9);
            return s;
        });
}

ItemRows IndexItems(const QStringList& itemCodes) {
    ItemRows items;
    items.count = int(itemCodes.size());
    items.rowOf.reserve(itemCodes.size());
    for (int i = items.count - 1; i >= 0; --i) items.rowOf.insert(itemCodes[i], i);  // the first row of a code wins
    return items;
}

QList<int> Match(const ItemRows& items, const QList<Setting>& settings) {
    QList<int> filledBy(items.count, -1);
    for (int s = 0; s < settings.size(); ++s) {
        const auto it = items.rowOf.constFind(settings[s].item);
        if (it != items.rowOf.constEnd()) filledBy[*it] = s;
    }
    return filledBy;
}

QList<int> Match(const QStringList& itemCodes, const QList<Setting>& settings) {
    return Match(IndexItems(itemCodes), settings);
}

int FirstIncompleteRow(const QList<Row>& rows) {
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const int filled = int(!r.skdh.isEmpty()) + int(!r.skxm.isEmpty()) + int(!r.rate.isEmpty());
        if (filled != 0 && filled != 3) return i;
    }
    return -1;
}

SaveCounts SaveSettings(const QString& office, const QList<Row>& rows) {
    SaveCounts counts;
    counts.ids.reserve(rows.size());
    Sql::Transaction tx;
    Sql::Prepared update(
        "UPDATE 税控盘收费项目设置 SET 应税科目 = ?, SKDH = ?, SKXM = ?, 税率 = ?, 增值税特殊管理 = ?,"
        " 特定约束类型代码 = ?, 零税率标识 = ? WHERE ID = ? AND 管理处 = ?");
    Sql::Prepared remove("DELETE FROM 税控盘收费项目设置 WHERE ID = ? AND 管理处 = ?");
    for (const Row& r : rows) {
        if (r.skdh.isEmpty()) {
            if (r.id != 0 && Empty(r)) {
                const int before = remove.Affected();
                remove.Run({r.id, office});
                if (remove.Affected() > before) ++counts.deleted;
                counts.ids << 0;
            } else {
                counts.ids << r.id;
            }
            continue;
        }
        if (r.id != 0) {
            const int before = update.Affected();
            update.Run({Sql::TextOrNull(r.subject), r.skdh, r.skxm, r.rate, Sql::TextOrNull(r.special),
                        Sql::TextOrNull(r.constraintCode), Sql::TextOrNull(r.zeroRate), r.id, office});
            if (update.Affected() > before) {
                ++counts.updated;
                counts.ids << r.id;
                continue;
            }
            // The stored row is gone (the office was replaced meanwhile): the row is
            // written anew so that the save keeps what the grid shows.
        }
        counts.ids << Sql::InsertGetId(kInsert, InsertValues(office, r), QStringLiteral("ID"));
        ++counts.inserted;
    }
    tx.Commit();
    return counts;
}

int ApplyToOffices(const QList<Row>& rows, const QStringList& targetOffices) {
    QList<Row> stored;
    for (const Row& r : rows)
        if (r.id != 0) stored.append(r);
    if (stored.isEmpty()) return 0;
    // Every office or none: one transaction holds the deletes and inserts of them all.
    Sql::Transaction tx;
    Sql::Prepared remove("DELETE FROM 税控盘收费项目设置 WHERE 管理处 = ?");
    Sql::Prepared insert(kInsert);
    for (const QString& office : targetOffices) {
        remove.Run({office});
        for (const Row& r : stored) insert.Run(InsertValues(office, r));
    }
    tx.Commit();
    return int(targetOffices.size());
}

}
