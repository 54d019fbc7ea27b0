#pragma once
// Query helpers on the shared connection. Every value from outside goes in as a
// bound parameter (positional "?"); table and column names come from the code.
// Through ODBC (SQL Server) every statement runs with a query time-out of BusyWait()
// (Connection.h), and a failure is classed from every diagnostic record it left.
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "db/DbError.h"

struct sqlite3_stmt;  // a statement on the embedded database's own handle

namespace Sql {
// Told when a statement of the console starts waiting for a database that another user
// or program holds (waiting true, at its first retry; a statement that gets its lock at
// once says nothing) and when that statement has ended (false), whether it then ran or
// failed. The layer shows nothing itself: the program sets the hook once at start-up.
// Only the embedded database reports its waits: a SQL Server statement waits inside
// the ODBC driver, which tells nothing until it ends. Returns the hook set before.
using WaitHook = std::function<void(bool waiting)>;
WaitHook SetWaitHook(WaitHook hook);
// For the connection layer, on every open: a statement on the embedded database waits
// for a held database in small steps, for up to BusyWait() (Connection.h) in all, and
// reports its wait to the hook. Nothing on other databases, nor where Qt's driver
// carries a SQLite of its own (its busy time-out is set when it opens).
void WatchWaits(const QSqlDatabase& db);

// One action of the administrator: a click, a key, a window being opened, a screen's
// handler run for them (the screens' layer marks them, see common/Action.h). The first
// statement of an action that finds the database busy or the connection lost ends the
// action: every later statement of it fails at once with the same error, without a
// wait of its own, so that one action waits once and says it once. A connection that
// was lost is opened again, quietly and once, by the first statement of a later action
// (failing, that statement fails as lost). Scopes of one event-loop level nest into
// one action; an action of a window run modally meanwhile (a deeper level) is an action
// of its own, and the action it interrupted goes on after it.
struct ActionState {
    int level = 0;                    // the event-loop level it runs at
    int depth = 0;                    // scopes open on it
    std::optional<DbError> failure;   // the busy or lost failure that ended it
    bool reopenTried = false;         // a lost connection has been opened again in it
    bool said = false;                // a failure of it has been shown in a box
    int opening = 0;                  // windows being opened in it (see common/Action.h)
};
class ActionScope {
public:
    ActionScope();
    ~ActionScope();
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;
};
// The action under way at the current event-loop level, or null outside any.
ActionState* CurrentAction();
// The action under way at a given event-loop level (one that a window run modally
// meanwhile interrupted), or null.
ActionState* ActionAtLevel(int level);
// The connection was lost and has not been opened again since.
bool ConnectionLost();

// Prepares, binds and executes; throws DbError on failure. Forward-only.
QSqlQuery Query(const QString& sql, const QVariantList& params = {}, QSqlDatabase db = QSqlDatabase());
// Executes a statement and returns the number of rows it changed itself (never the
// count a table's trigger reports for its own statements).
int Execute(const QString& sql, const QVariantList& params = {}, QSqlDatabase db = QSqlDatabase());
// First column of the first row, or an invalid QVariant when there is no row.
QVariant Scalar(const QString& sql, const QVariantList& params = {}, QSqlDatabase db = QSqlDatabase());
bool Exists(const QString& sql, const QVariantList& params = {}, QSqlDatabase db = QSqlDatabase());
// All rows as records.
QList<QSqlRecord> Rows(const QString& sql, const QVariantList& params = {}, QSqlDatabase db = QSqlDatabase());
// Executes an INSERT of one row and returns the identity column idColumn of the new
// row, read in the same round trip and never from a trigger's own insert into another
// table: on SQLite the statement's RETURNING clause; on SQL Server (2000 and later, and
// also on a table with triggers) a batch of the insert and SCOPE_IDENTITY() on the same
// connection, whose row-count results are stepped past. Throws DbError when no row was
// inserted. idColumn is a name from the code, never from input.
qint64 InsertGetId(const QString& sql, const QVariantList& params, const QString& idColumn,
                   QSqlDatabase db = QSqlDatabase());
// The text InsertGetId sends for the connection's dialect (any connection that is not
// SQLite gets the SQL Server batch).
QString InsertReturning(const QString& insertSql, const QString& idColumn, const QSqlDatabase& db);

// One row of a result, with null-safe typed reads (a null reads as empty, 0 or false).
// The row of a QSqlQuery, or the current row of a Reader.
class Row {
public:
    explicit Row(const QSqlQuery& q) : q_(&q) {}
    QVariant Value(int i) const;        // as QSqlQuery::value gives it
    bool IsNull(int i) const;
    QString Text(int i) const;          // null -> empty
    QString Trimmed(int i) const { return Text(i).trimmed(); }
    int Int(int i) const;
    qint64 Long(int i) const;
    double Double(int i) const;
    bool Flag(int i) const;             // numbers: non-zero; texts "1"/"true"/"是"
    QDate Date(int i) const;            // a date, date-time or "yyyy-MM-dd…" text; invalid when null
    QDateTime DateTime(int i) const;
    // The stored bytes of a text cell, read where they lie on the embedded database and
    // valid until the reader steps on; nothing for a cell of any other kind or connection
    // (read its Value then). Two cells of the same bytes read as the same value.
    std::optional<QByteArrayView> StoredText(int i) const;
private:
    friend class Reader;
    explicit Row(::sqlite3_stmt* s) : s_(s) {}
    const QSqlQuery* q_ = nullptr;
    ::sqlite3_stmt* s_ = nullptr;
};

// A statement prepared on the embedded database's own handle, finalized with its owner.
struct FinalizeStatement {
    void operator()(::sqlite3_stmt* s) const;
};
using Statement = std::unique_ptr<::sqlite3_stmt, FinalizeStatement>;

// A forward-only read of a SELECT: Reader r(sql, params); while (r.Next()) use(r.Current());
// The statement runs, up to its first row, when the reader is made: a read that cannot
// start (a locked database, a missing table) throws there, before the caller has changed
// anything; a failure at a later row throws from Next, never taken for the end of the rows.
// On the embedded database, when Qt's driver runs on the console's own SQLite, the
// statement is stepped on the connection's own handle and each cell is read where it
// lies (texts from their stored UTF-8), with the values bound and read exactly as
// QSqlQuery binds and reads them; otherwise it is a QSqlQuery.
// Throws DbError when the statement does not prepare, bind or step.
class Reader {
public:
    explicit Reader(const QString& sql, const QVariantList& params = {}, QSqlDatabase db = QSqlDatabase());
    bool Next();
    Row Current() const { return s_ ? Row(s_.get()) : Row(*q_); }
private:
    bool Step();
    std::optional<QSqlQuery> q_;
    Statement s_;
    bool first_ = false;  // the first row, stepped when the reader was made, not handed out yet
    bool done_ = false;   // stepped to its end or failed: a further step would run it again
};

// Runs a query and maps every row: List(sql, params, [](const Sql::Row& r) { return T{…}; }).
template <class Map>
auto List(const QString& sql, const QVariantList& params, Map&& map, QSqlDatabase db = QSqlDatabase())
    -> QList<std::decay_t<std::invoke_result_t<Map, const Row&>>> {
    QList<std::decay_t<std::invoke_result_t<Map, const Row&>>> out;
    Reader r(sql, params, db);
    while (r.Next()) out.append(map(r.Current()));
    return out;
}
// The first row mapped, or nothing.
template <class Map>
auto First(const QString& sql, const QVariantList& params, Map&& map, QSqlDatabase db = QSqlDatabase())
    -> std::optional<std::decay_t<std::invoke_result_t<Map, const Row&>>> {
    Reader r(sql, params, db);
    if (!r.Next()) return std::nullopt;
    return map(r.Current());
}
// "?, ?, ?" for n bound values (an IN list).
QString Placeholders(int n);

// Values for parameters.
QVariant NullText();                       // a typed null text
QVariant TextOrNull(const QString& text);  // empty text -> null
QVariant DateValue(const QDate& d);        // null when invalid; stored as a date (text yyyy-MM-dd on SQLite)
QVariant DateTimeValue(const QDateTime& dt);
QString AuditNow();                        // current time as "yyyy/MM/dd HH:mm:ss"
QString Text(const QVariant& v);           // a column as text; null -> empty

// One statement prepared once and run for many rows (inside a transaction, for speed).
// On the embedded database, when Qt's driver runs on the console's own SQLite, the
// statement runs on the connection's own handle with the values bound exactly as
// QSqlQuery binds them (as Reader does); otherwise it is a QSqlQuery.
class Prepared {
public:
    explicit Prepared(const QString& sql, QSqlDatabase db = QSqlDatabase());
    // Binds the values in order and runs the statement; throws DbError on failure.
    void Run(const QVariantList& params);
    // Rows changed by all runs so far.
    int Affected() const { return affected_; }
private:
    std::optional<QSqlQuery> q_;
    Statement s_;
    int affected_ = 0;
};

// A transaction that rolls back unless committed. One made while another is open (not
// yet committed) on the same connection joins it: its Commit leaves the commit to the
// outer one, and when it ends uncommitted (a failure, or a return that gave its part of the save up), the outer
// one can no longer commit: its Commit rolls everything back and throws. On the embedded
// database it takes the database for writing at its start (BEGIN IMMEDIATE), so that what
// a save checks stays so until it commits: another console's save waits for it, within
// the usual bound, and then reads what this one wrote.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db = QSqlDatabase());
    ~Transaction();
    void Commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
private:
    void Close();
    QSqlDatabase db_;
    bool done_ = false;
    bool joined_ = false;
    quint64 generation_ = 0;
};
}
