#include "contracts/ContractRouteData.h"

#include "db/Sql.h"

namespace ContractRouteData {
namespace {
void MustHit(int changed, qint64 id) {
    if (changed == 0) throw DbError(QStringLiteral("-1"), QStringLiteral("审批（会签）路径（ID=%1）已不存在。").arg(id));
}

bool NumberTaken(const QString& number) {
    return Sql::Exists(QStringLiteral("SELECT ID FROM 合同会签路径设置 WHERE 路径编号 = ?"), {number});
}

QString FormatNumber(const QString& typeCode, qint64 serial) {
    return typeCode + QLatin1Char('-') + QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
}
}

QList<Route> LoadRoutes(const QString& typeCode, bool withTerminated) {
    QString sql = QStringLiteral(
        "SELECT ID, 路径编号, 路径名称, 路径说明, 单级流转, 主管, 终止日期, 印章名称, 对应行政文件编号 "
        "FROM 合同会签路径设置 WHERE 合同类型编号 = ?");
    if (!withTerminated) sql += QStringLiteral(" AND 终止日期 IS NULL");
    sql += QStringLiteral(" ORDER BY 路径编号");
    return Sql::List(sql, {typeCode}, [](const Sql::Row& r) {
        return Route{r.Long(0), r.Text(1), r.Text(2), r.Text(3), r.Flag(4), r.Flag(5), !r.IsNull(6), !r.IsNull(7), !r.IsNull(8)};
    });
}

Added AddRoute(const NewRoute& route, const QString& userNo, const QDate& today) {
    if (!route.generate && route.number.trimmed().isEmpty()) return {AddResult::NumberBlank};
    if (route.name.trimmed().isEmpty() && route.generate) return {AddResult::NameBlank};

    Sql::Transaction tx;
    QString number = route.number;
    qint64 serial = 0;
    if (route.generate) {
        const QVariant max = Sql::Scalar(QStringLiteral("SELECT MAX(LSH) FROM 合同会签路径设置 WHERE 合同类型编号 = ?"), {route.typeCode});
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
    tx.Commit();
    return {AddResult::Added, id, number};
}

ChangeResult ChangeRoute(qint64 id, const QString& name, const QString& note, bool single, bool supervisor) {
    if (name.trimmed().isEmpty()) return ChangeResult::NameBlank;
    MustHit(Sql::Execute(QStringLiteral("UPDATE 合同会签路径设置 SET 路径名称 = ?, 路径说明 = ?, 单级流转 = ?, 主管 = ? WHERE ID = ?"),
                         {name.trimmed(), note.trimmed().isEmpty() ? Sql::NullText() : QVariant(note), single ? 1 : 0, supervisor ? 1 : 0, id}),
            id);
    return ChangeResult::Changed;
}

void TerminateRoute(qint64 id, const QString& userNo, const QDate& today) {
    MustHit(Sql::Execute(QStringLiteral("UPDATE 合同会签路径设置 SET 终止日期 = ?, 修改日期 = ?, 修改人 = ? WHERE ID = ?"),
                         {Sql::DateValue(today), Sql::DateValue(today), userNo, id}),
            id);
}

void RestoreRoute(qint64 id, const QString& userNo, const QDate& today) {
    MustHit(Sql::Execute(QStringLiteral("UPDATE 合同会签路径设置 SET 终止日期 = NULL, 修改日期 = ?, 修改人 = ? WHERE ID = ?"),
                         {Sql::DateValue(today), userNo, id}),
            id);
}

QList<DocumentKind> LoadDocumentKinds() {
    return Sql::List(QStringLiteral("SELECT n.文件编号, n.文件名称 FROM XZ文件类型 t INNER JOIN XZ文件名称 n ON t.类型编号 = n.文件类型 "
                                    "WHERE n.撤消日期 IS NULL ORDER BY n.文件编号"),
                     {}, [](const Sql::Row& r) { return DocumentKind{r.Text(0), r.Text(1)}; });
}

std::optional<DocumentKind> RouteDocument(const QString& routeNo) {
    auto kind = Sql::First(QStringLiteral("SELECT 对应行政文件编号, 对应行政文件名称 FROM 合同会签路径设置 WHERE 路径编号 = ?"), {routeNo},
                           [](const Sql::Row& r) { return std::make_pair(r.IsNull(0), DocumentKind{r.Text(0), r.Text(1)}); });
    if (!kind || kind->first) return std::nullopt;
    return kind->second;
}

void LinkDocument(qint64 id, const DocumentKind& kind) {
    MustHit(Sql::Execute(QStringLiteral("UPDATE 合同会签路径设置 SET 对应行政文件编号 = ?, 对应行政文件名称 = ? WHERE ID = ?"),
                         {Sql::TextOrNull(kind.code), Sql::TextOrNull(kind.name), id}),
            id);
}

}
