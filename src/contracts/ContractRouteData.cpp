/*
 * Reads and writes the contract countersign routes of each contract type, and the administrative
 * file kind a route is linked to, through the Sql helpers. Adding checks for blank fields first.
 * Then, in one transaction, it confirms the type is still stored and takes either the typed number
 * or a generated one. Changes, ends, restores and links are all given the route as it was read,
 * and they report a row that has changed or gone rather than overwrite it.
 */
#include "contracts/ContractRouteData.h"

#include "db/Saving.h"
#include "db/Sql.h"

namespace ContractRouteData {
namespace {
// Looks across routes of every type, not only the one being added.
bool NumberTaken(const QString& number) {
    return Sql::Exists(QStringLiteral("SELECT ID FROM ") + Sql::Locked(QStringLiteral("合同会签路径设置")) + QStringLiteral(" WHERE 路径编号 = ?"),
                       {number});
}

// Pads the serial to at least four digits without cutting it: type code "HT" with serial 7 gives
// "HT-0007", and with 12345 gives "HT-12345".
QString FormatNumber(const QString& typeCode, qint64 serial) {
    return typeCode + QLatin1Char('-') + QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
}
}

// Column 6 gives both the ended flag and the date. Columns 7 and 8 give only whether they are set,
// and the last field records a null note so that ChangeRoute can write it back the same way.
QList<Route> LoadRoutes(const QString& typeCode, bool withTerminated) {
    QString sql = QStringLiteral(
        "SELECT ID, 路径编号, 路径名称, 路径说明, 单级流转, 主管, 终止日期, 印章名称, 对应行政文件编号 "
        "FROM 合同会签路径设置 WHERE 合同类型编号 = ?");
    if (!withTerminated) sql += QStringLiteral(" AND 终止日期 IS NULL");
    sql += QStringLiteral(" ORDER BY 路径编号");
    return Sql::List(sql, {typeCode}, [](const Sql::Row& r) {
        return Route{r.Long(0), r.Text(1), r.Text(2), r.Text(3), r.Flag(4), r.Flag(5), !r.IsNull(6), r.Date(6), !r.IsNull(7), !r.IsNull(8),
                     r.IsNull(3)};
    });
}

Added AddRoute(const NewRoute& route, const QString& userNo, const QDate& today) {
    if (!route.generate && route.number.trimmed().isEmpty()) return {AddResult::NumberBlank};
    // Only a generated route has its name checked here; a typed route has its name checked after
    // its number (see 390), so a taken number is reported before a blank name.
    if (route.name.trimmed().isEmpty() && route.generate) return {AddResult::NameBlank};

    Sql::Transaction tx;
    // A route of a type another deleted meanwhile would belong to nothing. The type, the
    // serial and the numbers read stay so until the insert commits: another console adding
    // a route at the same moment waits, then takes the next number.
    if (!Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("合同类型")) + QStringLiteral(" WHERE 合同类型编号 = ?"),
                     {route.typeCode}))
        return {AddResult::TypeGone};
    QString number = route.number;
    // A typed number stores serial 0 in LSH, so it never raises the MAX that later generated
    // numbers start from.
    qint64 serial = 0;
    if (route.generate) {
        const QVariant max = Sql::Scalar(QStringLiteral("SELECT MAX(LSH) FROM ") + Sql::Locked(QStringLiteral("合同会签路径设置")) +
                                             QStringLiteral(" WHERE 合同类型编号 = ?"),
                                         {route.typeCode});
        // One past the type's highest LSH, or 1 when it has none: a maximum of 12 gives "HT-0013".
        // The loop steps past numbers already used, such as typed ones, and keeps serial in step
        // with the number stored.
        serial = max.isNull() ? 1 : max.toLongLong() + 1;
        number = FormatNumber(route.typeCode, serial);
        while (NumberTaken(number)) number = FormatNumber(route.typeCode, ++serial);
    } else {
        if (NumberTaken(number)) return {AddResult::NumberTaken};
        if (route.name.trimmed().isEmpty()) return {AddResult::NameBlank};
    }
    const qint64 id = Sql::InsertGetId(
        QStringLiteral("INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 路径说明, 单级流转, 开始日期, 修改日期, 修改人, 主管, LSH) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {number, route.name, route.typeCode, route.note, route.single ? 1 : 0, Sql::DateValue(today), Sql::DateValue(today), userNo,
         route.supervisor ? 1 : 0, serial},
        QStringLiteral("ID"));
    // Every earlier return leaves the transaction uncommitted.
    tx.Commit();
    return {AddResult::Added, id, number};
}

ChangeResult ChangeRoute(const Route& read, const QString& name, const QString& note, bool single, bool supervisor) {
    if (name.trimmed().isEmpty()) return ChangeResult::NameBlank;
    const QString table = QStringLiteral("合同会签路径设置");
    // Each field gives the column, how it is compared, the value read, the new value and, where it
    // differs, the value written.
    switch (Sql::UpdateChanged(table, QStringLiteral("ID = ?"), {read.id},
                               {{QStringLiteral("路径名称"), Sql::As::Trimmed, read.name, name.trimmed()},
                                // A blank note is stored as null (an empty one read is written so too).
                                {QStringLiteral("路径说明"), Sql::As::Value, read.noteNull ? QVariant() : QVariant(read.note),
                                 note.trimmed().isEmpty() ? QVariant() : QVariant(note), note.trimmed().isEmpty() ? Sql::NullText() : QVariant(note)},
                                {QStringLiteral("单级流转"), Sql::As::Flag, read.single, single, single ? 1 : 0},
                                {QStringLiteral("主管"), Sql::As::Flag, read.supervisor, supervisor, supervisor ? 1 : 0}})) {
    case Sql::Update::ChangedMeanwhile: return ChangeResult::ChangedMeanwhile;
    case Sql::Update::Gone: return ChangeResult::Gone;
    // Every outcome other than ChangedMeanwhile and Gone is reported as Changed.
    default: return ChangeResult::Changed;
    }
}

namespace {
// The route as its row shows it: an end or restore goes only while it is stored so.
QList<Sql::Field> Shown(const Route& read) {
    // Only the end date is written; these columns must still match the row as read.
    return {{QStringLiteral("路径编号"), Sql::As::Text, read.number},
            {QStringLiteral("路径名称"), Sql::As::Trimmed, read.name},
            {QStringLiteral("路径说明"), Sql::As::Text, read.note},
            {QStringLiteral("单级流转"), Sql::As::Flag, read.single},
            {QStringLiteral("主管"), Sql::As::Flag, read.supervisor}};
}

Sql::Update SetEnded(const Route& read, const QDate& ended, const QString& userNo, const QDate& today) {
    return Sql::UpdateAsRead(QStringLiteral("合同会签路径设置"), QStringLiteral("ID = ?"), {read.id}, Shown(read),
                             {{QStringLiteral("终止日期"), Sql::As::Date, read.ended, ended}},
                             {{QStringLiteral("修改日期"), Sql::DateValue(today)}, {QStringLiteral("修改人"), userNo}});
}
}

Sql::Update TerminateRoute(const Route& read, const QString& userNo, const QDate& today) {
    return SetEnded(read, today, userNo, today);
}

Sql::Update RestoreRoute(const Route& read, const QString& userNo, const QDate& today) {
    // An invalid QDate takes the place of the date that TerminateRoute writes.
    return SetEnded(read, QDate(), userNo, today);
}

QList<DocumentKind> LoadDocumentKinds() {
    return Sql::List(QStringLiteral("SELECT n.文件编号, n.文件名称 FROM XZ文件类型 t INNER JOIN XZ文件名称 n ON t.类型编号 = n.文件类型 "
                                    "WHERE n.撤消日期 IS NULL ORDER BY n.文件编号"),
                     {}, [](const Sql::Row& r) { return DocumentKind{r.Text(0), r.Text(1)}; });
}

std::optional<DocumentKind> RouteDocument(const QString& routeNo) {
    auto kind = Sql::First(QStringLiteral("SELECT 对应行政文件编号, 对应行政文件名称 FROM 合同会签路径设置 WHERE 路径编号 = ?"), {routeNo},
                           [](const Sql::Row& r) { return std::make_pair(r.IsNull(0), DocumentKind{r.Text(0), r.Text(1)}); });
    // Gives nullopt both when no route has the number and when its document code is null.
    if (!kind || kind->first) return std::nullopt;
    return kind->second;
}

Link LinkDocument(qint64 id, const std::optional<DocumentKind>& read, const DocumentKind& kind) {
    // An absent read compares as an empty kind, so linking a route that has none treats both
    // columns as changing from empty.
    const DocumentKind before = read.value_or(DocumentKind{});
    Sql::Transaction tx;
    // A kind picked anew must still be in use (not withdrawn), held until the link commits.
    if (!kind.code.isEmpty() && !Sql::Same(Sql::As::Text, before.code, kind.code) &&
        !Sql::CodesNotStored(QStringLiteral("XZ文件名称"), QStringLiteral("文件编号"), {kind.code}, Sql::Holding::LiveRow).isEmpty())
        return Link::KindGone;
    // An empty code or name is written through Sql::TextOrNull.
    const Sql::Update u = Sql::UpdateChanged(QStringLiteral("合同会签路径设置"), QStringLiteral("ID = ?"), {id},
                                             {{QStringLiteral("对应行政文件编号"), Sql::As::Text, before.code, kind.code, Sql::TextOrNull(kind.code)},
                                              {QStringLiteral("对应行政文件名称"), Sql::As::Text, before.name, kind.name, Sql::TextOrNull(kind.name)}});
    switch (u) {
    case Sql::Update::Gone: return Link::RouteGone;
    case Sql::Update::ChangedMeanwhile: return Link::ChangedMeanwhile;
    default: break;
    }
    // Committed only when the update neither lost the row nor met a change made meanwhile.
    tx.Commit();
    return Link::Saved;
}

}
