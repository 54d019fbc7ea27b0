#include "invoicing/InterfaceAddressData.h"

#include "db/Saving.h"
#include "db/Sql.h"

namespace InterfaceAddressData {

std::optional<Address> Load(const QString& name) {
    const std::optional<qint64> first =
        Sql::First("SELECT MIN(ID) FROM 系统设置表 WHERE 名称 = ?", {name},
                   [](const Sql::Row& r) { return r.IsNull(0) ? qint64(0) : r.Long(0); });
    if (!first || *first == 0) return std::nullopt;
    return Sql::First("SELECT ID, 值 FROM 系统设置表 WHERE ID = ?", {*first},
                      [](const Sql::Row& r) { return Address{r.Long(0), r.Text(1)}; });
}

std::optional<qint64> Insert(const QString& name, const QString& value) {
    // Only while no row of the name is stored, checked and written in one transaction that
    // holds the check: two consoles setting the first address at once store one row.
    Sql::Transaction tx;
    if (Sql::Exists("SELECT 1 FROM " + Sql::Locked("系统设置表") + " WHERE 名称 = ?", {name})) {
        tx.Commit();
        return std::nullopt;
    }
    const qint64 id = Sql::InsertGetId("INSERT INTO 系统设置表 (名称, 值) VALUES (?, ?)", {name, value}, "ID");
    tx.Commit();
    return id;
}

UpdateResult Update(qint64 id, const QString& read, const QString& now) {
    switch (Sql::UpdateChanged("系统设置表", "ID = ?", {id}, {{"值", Sql::As::Lines, read, now}})) {
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: return UpdateResult::Saved;
    case Sql::Update::ChangedMeanwhile: return UpdateResult::ChangedMeanwhile;
    case Sql::Update::Gone: return UpdateResult::Gone;
    }
    return UpdateResult::Gone;
}

UpdateResult Remove(qint64 id, const QString& name, const QString& read) {
    // The row the screen read: its name and its value, compared as the screen shows them
    // and held until the delete commits.
    switch (Sql::DeleteAsRead("系统设置表", "ID = ?", {id},
                              {{"名称", Sql::As::Text, name, name}, {"值", Sql::As::Lines, read, read}})) {
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: return UpdateResult::Saved;
    case Sql::Update::ChangedMeanwhile: return UpdateResult::ChangedMeanwhile;
    case Sql::Update::Gone: return UpdateResult::Gone;
    }
    return UpdateResult::Gone;
}

}
