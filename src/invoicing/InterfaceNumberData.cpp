/*
 * Reads and saves an office's numbering prefix and start number in 设置管理处. LoadNumbering returns
 * the texts to show, "888" and "1" for Null columns, and keeps the stored numbers apart, so that
 * SaveNumbering can tell what was read from what is typed. SaveNumbering, in one transaction,
 * refuses a prefix another office holds, reads the office's row locked, refuses a lowered start
 * under the same prefix, and then writes only the numbers that differ from those read.
 */
#include "invoicing/InterfaceNumberData.h"

#include "db/Saving.h"
#include "db/Sql.h"

namespace InterfaceNumberData {

std::optional<Numbering> LoadNumbering(const QString& office) {
    return Sql::First("SELECT 编号字, 起始编号 FROM 设置管理处 WHERE GYD_DH = ?", {office}, [](const Sql::Row& r) {
        // A Null column shows its default while storedPrefix or storedStart stays empty, so a
        // default left as shown is saved as Null again.
        Numbering n{r.IsNull(0) ? QStringLiteral("888") : r.Text(0), r.IsNull(1) ? QStringLiteral("1") : r.Text(1)};
        if (!r.IsNull(0)) n.storedPrefix = r.Long(0);
        if (!r.IsNull(1)) n.storedStart = r.Long(1);
        return n;
    });
}

SaveOutcome SaveNumbering(const QString& office, const Numbering& read, qint64 prefix, qint64 start) {
    Sql::Transaction tx;
    // Held until the save commits: another console giving the same prefix to another
    // office at the same moment waits, then finds it taken.
    if (Sql::Exists("SELECT GYD_DH FROM " + Sql::Locked("设置管理处") + " WHERE GYD_DH <> ? AND 编号字 = ?", {office, prefix}))
        return {SaveResult::PrefixTaken};
    struct Stored {
        std::optional<qint64> prefix;
        qint64 start = 1;
    };
    const std::optional<Stored> stored =
        Sql::First("SELECT 编号字, 起始编号 FROM " + Sql::Locked("设置管理处") + " WHERE GYD_DH = ?", {office}, [](const Sql::Row& r) {
            Stored s;
            if (!r.IsNull(0)) s.prefix = r.Long(0);
            if (!r.IsNull(1)) s.start = r.Long(1);
            return s;
        });
    if (!stored) return {SaveResult::NoOffice};
    // Stored prefix 5 and start 100: saving prefix 5 with start 50 gives StartTooLow with 100,
    // while saving prefix 6 accepts any start.
    if (stored->prefix == prefix && start < stored->start) return {SaveResult::StartTooLow, stored->start};
    // A number left as the panel offered it keeps what was read.
    const auto value = [](const std::optional<qint64>& v) { return v ? QVariant(*v) : QVariant(); };
    const QVariant readPrefix = value(read.storedPrefix), readStart = value(read.storedStart);
    const QList<Sql::Field> fields = {
        {"编号字", Sql::As::Number, readPrefix, read.prefix.toLongLong() == prefix ? readPrefix : QVariant(prefix)},
        {"起始编号", Sql::As::Number, readStart, read.start.toLongLong() == start ? readStart : QVariant(start)},
    };
    switch (Sql::UpdateChanged("设置管理处", "GYD_DH = ?", {office}, fields)) {
    case Sql::Update::Gone: return {SaveResult::NoOffice};
    case Sql::Update::ChangedMeanwhile: return {SaveResult::ChangedMeanwhile};
    default: break;
    }
    // Only this path commits; every earlier return leaves the transaction uncommitted.
    tx.Commit();
    return {SaveResult::Saved};
}

}
