#include "common/DeptListData.h"

#include "db/Saving.h"
#include "db/Sql.h"

#include <QHash>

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

Saved Save(const Table& t, const QString& key, const QList<Pending>& rows, const QDate& today) {
    Saved out;
    out.ids = QList<qint64>(rows.size(), 0);
    const QVariant keyValue = KeyValue(t, key);
    if (key.trimmed().isEmpty() || !keyValue.isValid() || rows.isEmpty()) return out;
    const QString table = Name(t.table), code = Name(t.codeColumn), keyColumn = Name(t.keyColumn);
    const QString open = t.openRowsOnly ? QStringLiteral(" AND 终止日期 IS NULL") : QString();
    Sql::Transaction tx;
    // Rows under a record another removed meanwhile would belong to nothing. The record and
    // the list as read here stay so until the save commits: another console's delete of
    // the record, or its save of the same list, waits for this one.
    if (!t.parentTable.isEmpty() &&
        !Sql::Exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(Sql::Locked(Name(t.parentTable)), Name(t.parentColumn)),
                     {keyValue})) {
        out.outcome = Outcome::ParentGone;
        return out;
    }
    // The codes written go only under rows of the lookup stored and in use, held until
    // the save commits: another console's end or delete of one waits for this save.
    QStringList written;
    for (const Pending& p : rows)
        if (!p.code.isEmpty() && (p.id == 0 || p.code != p.read) && !written.contains(p.code)) written << p.code;
    if (!written.isEmpty()) {
        static_cast<void>(Name(t.lookupTable));  // plain names only
        static_cast<void>(Name(t.lookupCode));
        // A lookup whose rows never end (contract types) holds a code while it is stored.
        out.gone = Sql::CodesNotStored(t.lookupTable, t.lookupCode, written,
                                       t.lookupEnds ? Sql::Holding::LiveRow : Sql::Holding::AnyRow);
        if (!out.gone.isEmpty()) {
            out.outcome = Outcome::CodesGone;
            return out;
        }
    }
    // How many rows of each code the window read, and how many the list holds now.
    QHash<QString, int> read, stored;
    for (const Pending& p : rows)
        if (p.id != 0 && !p.code.isEmpty()) ++read[p.read];
    for (const QString& c : Sql::List(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(code, Sql::Locked(table), keyColumn) + open,
                                      {keyValue},
                                      [](const Sql::Row& r) { return r.Text(0); }))
        ++stored[c];
    // A stored row given another code: written only over the code the window read.
    QList<qsizetype> added;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Pending& p = rows[i];
        if (p.code.isEmpty()) continue;
        if (p.id == 0) {
            added << i;
            continue;
        }
        // A row the user left as read is not written, whatever another did with it.
        if (p.code == p.read) {
            out.ids[i] = p.id;
            continue;
        }
        switch (Sql::UpdateChanged(table, QStringLiteral("ID = ?") + open, {p.id}, {{t.codeColumn, Sql::As::Text, p.read, p.code}})) {
        case Sql::Update::ChangedMeanwhile:
            out.outcome = Outcome::ChangedMeanwhile;
            out.ids.fill(0);
            return out;  // nothing written: the transaction goes back
        case Sql::Update::Gone:
            added << i;  // removed by another: its new code is added
            break;
        default:
            out.ids[i] = p.id;
        }
    }
    // The new rows, under the record and the codes checked above.
    const QString insert = t.startDateColumn.isEmpty()
                               ? QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(table, keyColumn, code)
                               : QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                                     .arg(table, keyColumn, code, Name(t.startDateColumn));
    // The rows of a code another stored meanwhile stand for as many of the user's new ones.
    QHash<QString, int> othersAdded;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) othersAdded[it.key()] = qMax(0, it.value() - read.value(it.key()));
    for (qsizetype i : added) {
        const QString& c = rows[i].code;
        if (othersAdded.value(c) > 0) {
            --othersAdded[c];
            continue;
        }
        out.ids[i] = t.startDateColumn.isEmpty()
                         ? Sql::InsertGetId(insert, {keyValue, c}, QStringLiteral("ID"))
                         : Sql::InsertGetId(insert, {keyValue, c, Sql::DateValue(today)}, QStringLiteral("ID"));
    }
    tx.Commit();
    return out;
}

Removal Delete(const Table& t, qint64 id, const QString& read) {
    const QString table = Name(t.table);
    const QString open = t.openRowsOnly ? QStringLiteral(" AND 终止日期 IS NULL") : QString();
    // The row goes only while it holds the code the window read (a row the list no longer
    // lists, ended meanwhile, is not there for it).
    QList<Sql::Field> shown;
    if (!read.isEmpty()) shown.append({t.codeColumn, Sql::As::Text, read});
    switch (Sql::DeleteAsRead(table, QStringLiteral("ID = ?") + open, {id}, shown)) {
    case Sql::Update::Gone: return Removal::Gone;
    case Sql::Update::ChangedMeanwhile: return Removal::ChangedMeanwhile;
    default: return Removal::Deleted;
    }
}

}
