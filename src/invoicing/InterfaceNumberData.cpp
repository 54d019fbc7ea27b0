#include "invoicing/InterfaceNumberData.h"

#include "db/Sql.h"

namespace InterfaceNumberData {

std::optional<Numbering> LoadNumbering(const QString& office) {
    return Sql::First("SELECT 编号字, 起始编号 FROM 设置管理处 WHERE GYD_DH = ?", {office}, [](const Sql::Row& r) {
        return Numbering{r.IsNull(0) ? QStringLiteral("888") : r.Text(0), r.IsNull(1) ? QStringLiteral("1") : r.Text(1)};
    });
}

SaveOutcome SaveNumbering(const QString& office, qint64 prefix, qint64 start) {
    Sql::Transaction tx;
    if (Sql::Exists("SELECT GYD_DH FROM 设置管理处 WHERE GYD_DH <> ? AND 编号字 = ?", {office, prefix}))
        return {SaveResult::PrefixTaken};
    struct Stored {
        std::optional<qint64> prefix;
        qint64 start = 1;
    };
    const std::optional<Stored> stored =
        Sql::First("SELECT 编号字, 起始编号 FROM 设置管理处 WHERE GYD_DH = ?", {office}, [](const Sql::Row& r) {
            Stored s;
            if (!r.IsNull(0)) s.prefix = r.Long(0);
            if (!r.IsNull(1)) s.start = r.Long(1);
            return s;
        });
    if (!stored) return {SaveResult::NoOffice};
    if (stored->prefix == prefix && start < stored->start) return {SaveResult::StartTooLow, stored->start};
    Sql::Execute("UPDATE 设置管理处 SET 编号字 = ?, 起始编号 = ? WHERE GYD_DH = ?", {prefix, start, office});
    tx.Commit();
    return {SaveResult::Saved};
}

}
