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

qint64 InsertGetId(const QString& sql, const QVariantList& params, QSqlDatabase db) {
    db = Use(db);
    QSqlQuery q = Query(sql, params, db);
    if (Dialect::IsSqlite(db)) {
        const QVariant id = q.lastInsertId();
        if (id.isValid()) return id.toLongLong();
    }
    q.finish();  // free the statement before the next one runs on the connection
    return Scalar(Dialect::IdentityQuery(db), {}, db).toLongLong();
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
