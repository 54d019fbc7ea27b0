#pragma once
// Query helpers on the shared connection. Every value from outside goes in as a
// bound parameter (positional "?"); table and column names come from the code.
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <stdexcept>

class DbError : public std::runtime_error {
public:
    DbError(const QString& number, const QString& description);
    QString number;       // native error code, or "-1"
    QString description;
};

namespace Sql {
// Prepares, binds and executes; throws DbError on failure. Forward-only.
QSqlQuery Query(const QString& sql, const QVariantList& params = {}, QSqlDatabase db = QSqlDatabase());
// Executes a statement and returns the number of rows it changed.
int Execute(const QString& sql, const QVariantList& params = {}, QSqlDatabase db = QSqlDatabase());
// First column of the first row, or an invalid QVariant when there is no row.
QVariant Scalar(const QString& sql, const QVariantList& params = {}, QSqlDatabase db = QSqlDatabase());
bool Exists(const QString& sql, const QVariantList& params = {}, QSqlDatabase db = QSqlDatabase());
// All rows as records.
QList<QSqlRecord> Rows(const QString& sql, const QVariantList& params = {}, QSqlDatabase db = QSqlDatabase());
// Executes an INSERT and returns the identity of the new row.
qint64 InsertGetId(const QString& sql, const QVariantList& params = {}, QSqlDatabase db = QSqlDatabase());

// Values for parameters.
QVariant NullText();                       // a typed null text
QVariant TextOrNull(const QString& text);  // empty text -> null
QVariant DateValue(const QDate& d);        // null when invalid; stored as a date (text yyyy-MM-dd on SQLite)
QVariant DateTimeValue(const QDateTime& dt);
QString AuditNow();                        // current time as "yyyy/MM/dd HH:mm:ss"
QString Text(const QVariant& v);           // a column as text; null -> empty

// One statement prepared once and run for many rows (inside a transaction, for speed).
class Prepared {
public:
    explicit Prepared(const QString& sql, QSqlDatabase db = QSqlDatabase());
    // Binds the values in order and runs the statement; throws DbError on failure.
    void Run(const QVariantList& params);
    // Rows changed by all runs so far.
    int Affected() const { return affected_; }
private:
    QSqlQuery q_;
    int affected_ = 0;
};

// A transaction that rolls back unless committed.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db = QSqlDatabase());
    ~Transaction();
    void Commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
private:
    QSqlDatabase db_;
    bool done_ = false;
};
}
