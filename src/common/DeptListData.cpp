#include "common/DeptListData.h"

#include "db/Sql.h"

#include <QRegularExpression>

namespace DeptListData {
namespace {
// A table or column name of the configuration, bracket-quoted; anything but a plain
// name (letters, digits, underscore) is refused.
QString Name(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^\\w+$"), QRegularExpression::UseUnicodePropertiesOption);
    if (!plain.match(name).hasMatch()) throw DbError(QStringLiteral("0"), QStringLiteral("invalid name in a list configuration: ") + name);
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// The key as it is bound: a text, or a whole number for a whole-number key column
// (invalid when the text is not one).
QVariant KeyValue(const Table& t, const QString& key) {
    if (!t.integerKey) return key;
    bool ok = false;
    const qint64 n = key.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}
}

QList<Entry> Load(const Table& t, const QString& key) {
    const QString table = Name(t.table), lookup = Name(t.lookupTable);
    QString sql = QStringLiteral("SELECT %1.ID, %1.%2, %3.%4 FROM %1 INNER JOIN %3 ON %1.%2 = %3.%5 WHERE %1.%6 = ?")
                      .arg(table, Name(t.codeColumn), lookup, Name(t.lookupName), Name(t.lookupCode), Name(t.keyColumn));
    if (t.openRowsOnly) sql += QStringLiteral(" AND %1.终止日期 IS NULL").arg(table);
    sql += QStringLiteral(" ORDER BY %1.ID").arg(table);
    const QVariant keyValue = KeyValue(t, key);
    if (!keyValue.isValid()) return {};
    return Sql::List(sql, {keyValue}, [](const Sql::Row& r) { return Entry{r.Long(0), r.Text(1), r.Text(2)}; });
}

QList<qint64> Save(const Table& t, const QString& key, const QList<Pending>& rows, const QDate& today) {
    QList<qint64> written(rows.size(), 0);
    const QVariant keyValue = KeyValue(t, key);
    if (key.trimmed().isEmpty() || !keyValue.isValid() || rows.isEmpty()) return written;
    const QString table = Name(t.table), code = Name(t.codeColumn);
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(table, code);
    const QString insert = t.startDateColumn.isEmpty()
                               ? QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(table, Name(t.keyColumn), code)
                               : QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                                     .arg(table, Name(t.keyColumn), code, Name(t.startDateColumn));
    Sql::Transaction tx;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Pending& p = rows[i];
        if (p.code.isEmpty()) continue;
        if (p.id != 0) {
            Sql::Execute(update, {p.code, p.id});
            written[i] = p.id;
        } else if (t.startDateColumn.isEmpty()) {
            written[i] = Sql::InsertGetId(insert, {keyValue, p.code}, QStringLiteral("ID"));
        } else {
            written[i] = Sql::InsertGetId(insert, {keyValue, p.code, Sql::DateValue(today)}, QStringLiteral("ID"));
        }
    }
    tx.Commit();
    return written;
}

bool Delete(const Table& t, qint64 id) {
    return Sql::Execute(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(Name(t.table)), {id}) > 0;
}

}
