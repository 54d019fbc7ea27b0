#include "db/Sql.h"

#include "db/Connection.h"
#include "db/Dialect.h"

#include <QSqlError>

DbError::DbError(const QString& num, const QString& desc)
    : std::runtime_error(desc.toStdString()), number(num.isEmpty() ? QStringLiteral("-1") : num), description(desc) {}

namespace Sql {
namespace {
QSqlDatabase Use(QSqlDatabase db) { return db.isValid() ? db : DbConnection(); }
[[noreturn]] void Throw(const QSqlError& e) {
    QString text = e.databaseText();
    if (text.isEmpty()) text = e.text();
    throw DbError(e.nativeErrorCode(), text.trimmed());
}
}

QSqlQuery Query(const QString& sql, const QVariantList& params, QSqlDatabase db) {
    db = Use(db);
    if (!db.isOpen()) throw DbError("-1", QStringLiteral("数据库连接未打开"));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) Throw(q.lastError());
    for (const QVariant& p : params) q.addBindValue(p);
    if (!q.exec()) Throw(q.lastError());
    return q;
}

int Execute(const QString& sql, const QVariantList& params, QSqlDatabase db) {
    QSqlQuery q = Query(sql, params, db);
    return q.numRowsAffected();
}

QVariant Scalar(const QString& sql, const QVariantList& params, QSqlDatabase db) {
    QSqlQuery q = Query(sql, params, db);
    return q.next() ? q.value(0) : QVariant();
}

bool Exists(const QString& sql, const QVariantList& params, QSqlDatabase db) {
    QSqlQuery q = Query(sql, params, db);
    return q.next();
}

QList<QSqlRecord> Rows(const QString& sql, const QVariantList& params, QSqlDatabase db) {
    QSqlQuery q = Query(sql, params, db);
    QList<QSqlRecord> out;
    while (q.next()) out << q.record();
    return out;
}

QString InsertReturning(const QString& insertSql, const QString& idColumn, const QSqlDatabase& db) {
    if (Dialect::IsSqlite(db)) return insertSql + QStringLiteral(" RETURNING [") + idColumn + QLatin1Char(']');
    // SCOPE_IDENTITY() is the identity this batch inserted, whatever the table's triggers
    // insert elsewhere (@@IDENTITY would give theirs). An OUTPUT clause is refused on a
    // table with a trigger and needs SQL Server 2005.
    return insertSql + QStringLiteral("; SELECT CAST(SCOPE_IDENTITY() AS BIGINT)");
}

qint64 InsertGetId(const QString& sql, const QVariantList& params, const QString& idColumn, QSqlDatabase db) {
    db = Use(db);
    Q_ASSERT(!idColumn.contains(QLatin1Char(']')));
    QSqlQuery q = Query(InsertReturning(sql, idColumn, db), params, db);
    // SQL Server answers the batch with the insert's row count (and those of any trigger)
    // before the result set holding the identity, which the batch selects last.
    QVariant id;
    do {
        if (q.isSelect() && q.next()) id = q.value(0);
    } while (q.nextResult());
    if (q.lastError().isValid()) Throw(q.lastError());
    if (!id.isValid() || id.isNull()) throw DbError("-1", QStringLiteral("the insert returned no identity"));
    return id.toLongLong();
}

QString Row::Text(int i) const { return q_.isNull(i) ? QString() : q_.value(i).toString(); }

bool Row::Flag(int i) const {
    const QVariant v = q_.value(i);
    if (v.isNull()) return false;
    // Numbers and booleans as they come; only a text is read as text.
    switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return v.toLongLong() != 0;
    case QMetaType::Double:
    case QMetaType::Float: return v.toDouble() != 0;
    default: break;
    }
    const QString t = v.toString().trimmed();
    if (t == QLatin1String("true") || t == QStringLiteral("是")) return true;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok && d != 0;
}

QDateTime Row::DateTime(int i) const {
    const QVariant v = q_.value(i);
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().startOfDay();
    const QString t = v.toString().trimmed().replace(QLatin1Char('/'), QLatin1Char('-'));
    for (const char* f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid()) return dt;
    }
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-M-d"));
    return d.isValid() ? d.startOfDay() : QDateTime();
}

QDate Row::Date(int i) const { return DateTime(i).date(); }

QString Placeholders(int n) {
    QString s;
    s.reserve(n * 3);
    for (int k = 0; k < n; ++k) s += k ? QStringLiteral(", ?") : QStringLiteral("?");
    return s;
}

QVariant NullText() { return QVariant(QMetaType::fromType<QString>()); }
QVariant TextOrNull(const QString& text) { return text.isEmpty() ? NullText() : QVariant(text); }

QVariant DateValue(const QDate& d) {
    if (!d.isValid()) return QVariant(QMetaType::fromType<QDate>());
    if (Dialect::IsSqlite(DbConnection())) return d.toString("yyyy-MM-dd");
    return d;
}
QVariant DateTimeValue(const QDateTime& dt) {
    if (!dt.isValid()) return QVariant(QMetaType::fromType<QDateTime>());
    if (Dialect::IsSqlite(DbConnection())) return dt.toString("yyyy-MM-dd HH:mm:ss");
    return dt;
}
QString AuditNow() { return QDateTime::currentDateTime().toString("yyyy/MM/dd HH:mm:ss"); }
QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

Prepared::Prepared(const QString& sql, QSqlDatabase db) : q_(Use(db)) {
    if (!q_.prepare(sql)) Throw(q_.lastError());
}

void Prepared::Run(const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i) q_.bindValue(i, params[i]);
    if (!q_.exec()) Throw(q_.lastError());
    const int n = q_.numRowsAffected();
    if (n > 0) affected_ += n;
}

Transaction::Transaction(QSqlDatabase db) : db_(Use(db)) {
    if (!db_.transaction()) Throw(db_.lastError());
}
Transaction::~Transaction() {
    if (!done_) db_.rollback();
}
void Transaction::Commit() {
    if (!db_.commit()) {
        const QSqlError e = db_.lastError();
        db_.rollback();
        done_ = true;
        Throw(e);
    }
    done_ = true;
}
}
