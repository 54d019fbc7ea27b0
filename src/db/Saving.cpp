/*
 * Saves a window's edits only where the stored record still holds what the window read. Each check
 * reads the record's columns under lock hints inside a Transaction, compares them with Same, and
 * only then writes or deletes by the key, so nothing can change the row between the comparison and
 * the write. UpdateChanged writes the changed fields, DeleteAsRead deletes, and HeldAsRead only
 * compares; UpdateAsRead runs HeldAsRead and UpdateChanged in one transaction. CodesNotStored
 * reports codes missing from a table, in batches.
 */
#include "db/Saving.h"

#include "db/StoredDate.h"

#include <QDateTime>
#include <QSet>

namespace Sql {
namespace {
// CRLF is replaced before lone CR, so "a\r\nb" becomes one line break and not two.
QString Normal(const QString& lines) {
    QString t = lines;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// A text as a window shows it: its line breaks in one form and no blanks after its end
// (SQL Server compares texts so too).
QString Shown(const QVariant& v) {
    // Only trailing blanks go: space, the ideographic space U+3000 and tab. Leading blanks and
    // blank lines in the middle stay.
    QString t = Normal(Text(v));
    qsizetype n = t.size();
    while (n > 0 && (t[n - 1] == QLatin1Char(' ') || t[n - 1] == QChar(0x3000) || t[n - 1] == QLatin1Char('\t'))) --n;
    t.truncate(n);
    return t;
}

double NumberOf(const QVariant& v) {
    if (v.isNull()) return 0;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (v.metaType().id() == QMetaType::QString) return ok ? d : 0;
    return v.toDouble();
}

// A string is true for "true", for "是" or for a number other than 0. Any other text, "false"
// included, is false.
bool FlagOf(const QVariant& v) {
    if (v.isNull()) return false;
    switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        if (t == QLatin1String("true") || t == QStringLiteral("是")) return true;
        bool ok = false;
        const double d = t.toDouble(&ok);
        return ok && d != 0;
    }
    default: return v.toDouble() != 0;
    }
}

// What a changed field writes.
QVariant Written(const Field& f) {
    // An explicit write value wins. Otherwise dates pass through StoredDateTime, and Lines are
    // stored with CRLF breaks, while a null Lines value stays null.
    if (f.write.isValid()) return f.write;
    switch (f.as) {
    case As::Date: return DateValue(StoredDateTime(f.now).date());
    case As::DateTime: return DateTimeValue(StoredDateTime(f.now));
    case As::Stamp: return StampValue(StoredDateTime(f.now));
    case As::Lines: return f.now.isNull() ? f.now : QVariant(WithCrLf(f.now.toString()));
    default: return f.now;
    }
}

QString Bracketed(const QString& name) { return QLatin1Char('[') + name + QLatin1Char(']'); }
}

// Normalising first keeps existing CRLF from turning into CR CR LF: "a\r\nb\rc" becomes
// "a\r\nb\r\nc".
QString WithCrLf(const QString& text) { return Normal(text).replace(QLatin1Char('\n'), QLatin1String("\r\n")); }

// DateTime compares to the second and Stamp to the millisecond. Two unreadable dates count as the
// same, and one unreadable against a valid date differs. Value treats two nulls as equal and a
// null against a value as different.
bool Same(As as, const QVariant& a, const QVariant& b) {
    switch (as) {
    case As::Text:
    case As::Lines: return Shown(a) == Shown(b);
    case As::Trimmed: return Normal(Text(a)).trimmed() == Normal(Text(b)).trimmed();
    case As::Number: return NumberOf(a) == NumberOf(b);
    case As::Flag: return FlagOf(a) == FlagOf(b);
    case As::Date: return StoredDateTime(a).date() == StoredDateTime(b).date();
    case As::DateTime: {
        const QDateTime x = StoredDateTime(a), y = StoredDateTime(b);
        if (!x.isValid() || !y.isValid()) return x.isValid() == y.isValid();
        return x.toSecsSinceEpoch() == y.toSecsSinceEpoch();
    }
    case As::Stamp: {
        const QDateTime x = StoredDateTime(a), y = StoredDateTime(b);
        if (!x.isValid() || !y.isValid()) return x.isValid() == y.isValid();
        return x.toMSecsSinceEpoch() == y.toMSecsSinceEpoch();
    }
    case As::Value:
        if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
        return a == b;
    }
    return false;
}

// A null Number reads as 0.0, the same as NumberOf gives, so a stored null and a shown 0 compare
// equal.
QVariant ReadAs(As as, const Row& row, int column) {
    switch (as) {
    case As::Text:
    case As::Lines: return row.Text(column);
    case As::Trimmed: return row.Trimmed(column);
    case As::Number: return row.IsNull(column) ? 0.0 : row.Double(column);
    case As::Flag: return row.Flag(column);
    case As::Date: return row.Date(column);
    case As::DateTime:
    case As::Stamp: return row.DateTime(column);
    case As::Value: return row.Value(column);
    }
    return {};
}

Update UpdateChanged(const QString& table, const QString& keyWhere, const QVariantList& key, const QList<Field>& fields,
                     const QList<QPair<QString, QVariant>>& stamps) {
    // A field counts as changed where the user's value differs from the one the window read.
    QList<int> changed;
    for (int i = 0; i < fields.size(); ++i)
        if (!Same(fields[i].as, fields[i].read, fields[i].now)) changed << i;

    QStringList columns;
    for (int i : changed) columns << Bracketed(fields[i].column);

    // The row is read and written in one transaction that holds it from the read to the
    // commit (on SQL Server an update lock kept to the end; on the embedded database the
    // transaction holds the database for writing): no other write can come between, so
    // what is compared here is what the update replaces, whatever form the database
    // stores it in, and the update needs no condition of its own beyond the key.
    Transaction tx;
    QList<int> toWrite;
    {
        // With nothing changed the statement selects the constant 1, which still checks under the
        // lock that the row exists. Column k of the row is the field changed[k].
        Reader r(SelectText(columns.isEmpty() ? QStringLiteral("1") : columns.join(QStringLiteral(", ")), Locked(table), keyWhere),
                 key);
        // The row is gone: commit, with nothing written.
        if (!r.Next()) {
            tx.Commit();
            return Update::Gone;
        }
        const Row row = r.Current();
        for (int k = 0; k < changed.size(); ++k) {
            const Field& f = fields[changed[k]];
            const QVariant now = ReadAs(f.as, row, k);
            // Already what the user wants (another made the same change): nothing to write.
            if (Same(f.as, now, f.now)) continue;
            // The stored value matches neither what was read nor what the user wants, so another
            // console changed it. Only the first row of the key is compared, and the rest are read
            // through.
            if (!Same(f.as, now, f.read)) {
                while (r.Next()) {
                }
                tx.Commit();
                return Update::ChangedMeanwhile;
            }
            toWrite << changed[k];
        }
        while (r.Next()) {
        }
    }
    // When every changed field already holds the user's value, the result is Saved, yet nothing is
    // written and the stamps are not set.
    if (changed.isEmpty() || toWrite.isEmpty()) {
        tx.Commit();
        return changed.isEmpty() ? Update::Unchanged : Update::Saved;
    }

    QStringList sets;
    QVariantList params;
    for (int i : toWrite) {
        sets << Bracketed(fields[i].column) + QStringLiteral(" = ?");
        params << Written(fields[i]);
    }
    // Stamps are set only with a real write, after the fields.
    for (const auto& [column, value] : stamps) {
        sets << Bracketed(column) + QStringLiteral(" = ?");
        params << value;
    }
    // The key parameters come last, because keyWhere follows the SET list in the statement.
    params << key;
    const int n = Execute(UpdateText(table, sets.join(QStringLiteral(", ")), keyWhere), params);
    tx.Commit();
    // No row affected means the row went away before the update.
    return n > 0 ? Update::Saved : Update::Gone;
}

// Every field given is compared, not only the changed ones, on every row of the key.
Update DeleteAsRead(const QString& table, const QString& keyWhere, const QVariantList& key, const QList<Field>& fields) {
    QStringList columns;
    for (const Field& f : fields) columns << Bracketed(f.column);
    Transaction tx;
    {
        Reader r(SelectText(columns.isEmpty() ? QStringLiteral("1") : columns.join(QStringLiteral(", ")), Locked(table), keyWhere),
                 key);
        if (!r.Next()) {
            tx.Commit();
            return Update::Gone;
        }
        // Every row of the key (a table without a unique key may hold one twice) must be
        // the record read: the delete takes them all.
        bool asRead = true;
        // Once one field differs, comparing stops, but the rows are still read to their end.
        do {
            const Row row = r.Current();
            for (int k = 0; k < fields.size() && asRead; ++k)
                asRead = Same(fields[k].as, ReadAs(fields[k].as, row, k), fields[k].read);
        } while (r.Next());
        if (!asRead) {
            tx.Commit();
            return Update::ChangedMeanwhile;
        }
    }
    const int n = Execute(DeleteText(table, keyWhere), key);
    tx.Commit();
    return n > 0 ? Update::Saved : Update::Gone;
}

// Opens no transaction of its own, so its lock lasts only as long as the caller's transaction.
// Saved here means that every row still matches and nothing was written.
Update HeldAsRead(const QString& table, const QString& keyWhere, const QVariantList& key, const QList<Field>& fields) {
    QStringList columns;
    for (const Field& f : fields) columns << Bracketed(f.column);
    Reader r(SelectText(columns.isEmpty() ? QStringLiteral("1") : columns.join(QStringLiteral(", ")), Locked(table), keyWhere), key);
    if (!r.Next()) return Update::Gone;
    bool asRead = true;
    do {
        const Row row = r.Current();
        for (int k = 0; k < fields.size() && asRead; ++k)
            asRead = Same(fields[k].as, ReadAs(fields[k].as, row, k), fields[k].read);
    } while (r.Next());
    return asRead ? Update::Saved : Update::ChangedMeanwhile;
}

// First checks that the whole record is still as shown, then writes the changed fields.
// UpdateChanged opens its own Transaction inside this one.
Update UpdateAsRead(const QString& table, const QString& keyWhere, const QVariantList& key, const QList<Field>& shown,
                    const QList<Field>& fields, const QList<QPair<QString, QVariant>>& stamps) {
    Transaction tx;
    const Update held = HeldAsRead(table, keyWhere, key, shown);
    if (held != Update::Saved) {
        tx.Commit();  // nothing written
        return held;
    }
    const Update written = UpdateChanged(table, keyWhere, key, fields, stamps);
    tx.Commit();
    return written;
}

// A row counts as live while this column is NULL. Tables not in the table end by 终止日期.
QString LiveEndColumn(const QString& table) {
    // The tables whose rows end by another column than 终止日期.
    static const QHash<QString, QString> ends = {{QStringLiteral("员工档案"), QStringLiteral("离职日期")},
                                                 {QStringLiteral("XZ文件名称"), QStringLiteral("撤消日期")}};
    return ends.value(table, QStringLiteral("终止日期"));
}

// Dialect::ForDriver drops these hints on SQLite.
QString Locked(const QString& table) { return table + QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)"); }

// Returns the codes with no stored row, in their given order and each only once. With LiveRow,
// only rows whose end column is NULL count as stored.
QStringList CodesNotStored(const QString& table, const QString& column, const QStringList& codes, Holding holding) {
    constexpr qsizetype kCodesAStatement = 1000;
    const QString also = holding == Holding::LiveRow ? QStringLiteral(" AND %1 IS NULL").arg(LiveEndColumn(table)) : QString();
    QStringList gone;
    QSet<QString> named;
    // Codes go in batches of 1000 placeholders, so 2500 codes take three batches of 1000, 1000 and
    // 500.
    for (qsizetype at = 0; at < codes.size(); at += kCodesAStatement) {
        const qsizetype n = qMin(kCodesAStatement, codes.size() - at);
        const QVariantList values(codes.cbegin() + at, codes.cbegin() + at + n);
        const QString list = Placeholders(int(n));
        const auto counted = Sql::List(QStringLiteral("SELECT COUNT(DISTINCT %1) FROM %2 WHERE %1 IN (%3)%4").arg(column, Sql::Locked(table), list, also),
                                  values, [](const Row& r) { return r.Long(0); });
        // When the distinct count equals the batch size, every code is stored and the second query
        // is skipped. A code repeated within the batch lowers the count and falls through to the
        // full check.
        if (counted.value(0) == n) continue;
        QSet<QString> stored;
        for (const QString& code : Sql::List(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3)%4").arg(column, Sql::Locked(table), list, also), values,
                                        [](const Row& r) { return r.Text(0); }))
            stored.insert(code);
        // named keeps a code that repeats across batches from being reported twice.
        for (qsizetype k = at; k < at + n; ++k)
            if (!stored.contains(codes[k]) && !named.contains(codes[k])) {
                named.insert(codes[k]);
                gone << codes[k];
            }
    }
    return gone;
}
}
