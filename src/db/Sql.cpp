#include "db/Sql.h"
#include "db/StatementHook.h"
#include "db/StoredDate.h"

#include "db/Connection.h"
#include "db/Dialect.h"
#include "db/Odbc.h"
#include "db/Saving.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <exception>
#include <sqlite3.h>
#include <thread>
#include <utility>

namespace Sql {
namespace {
QSqlDatabase Use(QSqlDatabase db) { return db.isValid() ? db : DbConnection(); }

// ---- Actions ----
// The actions under way, innermost last: one per event-loop level at most.
QList<ActionState>& Actions() {
    static QList<ActionState> actions;
    return actions;
}
int LoopLevel() {
    QThread* t = QThread::currentThread();
    return t ? t->loopLevel() : 0;
}
// Drops the actions of event loops that have ended (a modal window closed).
void Prune() {
    QList<ActionState>& a = Actions();
    const int level = LoopLevel();
    while (!a.isEmpty() && a.last().level > level) a.removeLast();
}

// Every failure of a statement passes here: a busy database or a lost connection ends
// the action under way.
[[noreturn]] void Raise(const DbError& e) {
    if (e.kind != DbError::Kind::Other) {
        if (ActionState* a = CurrentAction(); a && !a->failure) a->failure = e;
        if (e.kind == DbError::Kind::Lost) MarkConnectionLost();
    }
    throw e;
}

// Before every statement: an action that a busy or lost failure ended runs no more
// statements; a connection lost in an earlier action is opened again, once per action.
void Start() {
    ActionState* a = CurrentAction();
    if (a && a->failure) throw *a->failure;
    if (!::ConnectionLost() || (a && a->reopenTried)) return;
    if (a) a->reopenTried = true;
    QString error;
    if (ReopenConnection(&error)) return;
    Raise(DbError("-1", error, DbError::Kind::Lost));
}

// SQLite's result code for its own words, where the driver gives no code: "database is
// locked" is SQLITE_BUSY, "database table is locked" (or "… schema is locked") SQLITE_LOCKED.
int SqliteCodeOfWords(const QString& text) {
    if (text.startsWith(QLatin1String("database is locked"))) return SQLITE_BUSY;
    if (text.startsWith(QLatin1String("database table is locked")) ||
        text.startsWith(QLatin1String("database schema is locked")))
        return SQLITE_LOCKED;
    return 0;
}

// A failure as the driver reported it, with the database's own words. Its kind is read
// from SQLite's code on the embedded database (sqliteCode where the driver gave none, else
// the code its words stand for); through ODBC from every diagnostic record the failed call
// left (records), and from the driver's codes and words where they say more.
DbError Failure(const QSqlError& e, const QSqlDriver* driver, const QList<DbError::OdbcRecord>& records = {},
                int sqliteCode = 0) {
    QString text = e.databaseText();
    // Qt's SQLite driver words a refusal of its own (several statements at a time) with
    // SQLite's text for no error: the driver's words then.
    if (text == QLatin1String("not an error")) text = e.driverText();
    if (text.isEmpty()) text = e.text();
    text = text.trimmed();
    QString number = e.nativeErrorCode();
    if (driver && driver->dbmsType() == QSqlDriver::SQLite) {
        int code = number.toInt();
        if (code <= 0) code = sqliteCode > 0 ? sqliteCode : SqliteCodeOfWords(text);
        if (code > 0) number = QString::number(code);
        return DbError(number, text, DbError::OfSqlite(code));
    }
    DbError::Kind kind = DbError::OfOdbc(records);
    if (kind == DbError::Kind::Other) kind = DbError::OfOdbc(number, text);
    return DbError(number, text, kind);
}

// The failure of a statement that has just failed to prepare, run or give its next row,
// with every diagnostic record its ODBC handle holds (read before anything else runs on it).
DbError ClassifyFailure(const QSqlQuery& q) { return Failure(q.lastError(), q.driver(), Odbc::StatementRecords(q)); }
[[noreturn]] void Throw(const QSqlQuery& q) { Raise(ClassifyFailure(q)); }

// The failure of the connection's last call, a transaction's begin or commit, read before
// anything else (a rollback) runs on it: on the embedded database SQLite's extended code
// from the connection's own handle where the console reaches it (Qt's driver gives none
// for these); through ODBC every record on the connection's handle.
DbError ClassifyFailure(const QSqlDatabase& db) {
    sqlite3* h = Dialect::DirectSqlite(db);
    return Failure(db.lastError(), db.driver(), Odbc::ConnectionRecords(db), h ? sqlite3_extended_errcode(h) : 0);
}

StatementHook statementHook;

// A statement of the console, prepared with the text its database runs. On an ODBC
// connection it gets a query time-out of BusyWait(), so that a statement that waits for
// a held row or runs on and on ends as busy instead of holding the console.
void PrepareStatement(QSqlQuery& q, const QSqlDatabase& db, const QString& sql) {
    if (statementHook) statementHook(sql);
    if (!q.prepare(Dialect::ForDriver(db, sql))) Throw(q);
    Odbc::SetQueryTimeout(q, Odbc::QueryTimeoutSeconds(BusyWait()));
}

[[noreturn]] void ThrowSqlite(sqlite3* h, int rc) {
    Raise(DbError(QString::number(rc), QString::fromUtf8(sqlite3_errmsg(h)).trimmed(), DbError::OfSqlite(rc)));
}

[[noreturn]] void ThrowNotOpen() {
    Raise(DbError("-1", QStringLiteral("数据库连接未打开"), DbError::Kind::Lost));
}

WaitHook waitHook;
int underWay = 0;      // statements of the console under way (one may run inside another)
bool waiting = false;  // one of them has waited for a held database, and the hook was told

// A statement of the console under way, from its prepare to its first row or its end.
// When it ends, ran or thrown, after having waited for a held database, the hook hears
// that the wait is over.
class Running {
public:
    Running() { ++underWay; }
    ~Running() {
        if (--underWay > 0 || !waiting) return;
        waiting = false;
        if (waitHook) waitHook(false);
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

// SQLite's busy handler on the console's connection: called when a lock is refused,
// count being the retries so far. Keeps on retrying, in small and then larger steps,
// until BusyWait() has passed since the first refusal; the first retry of a statement of
// the console tells the hook that it waits.
int OnBusy(void*, int count) {
    using Clock = std::chrono::steady_clock;
    static Clock::time_point since;
    if (count == 0) since = Clock::now();
    const Clock::duration limit = std::chrono::milliseconds(std::max(0, BusyWait()));
    const Clock::duration waited = Clock::now() - since;
    if (waited >= limit) return 0;
    if (underWay > 0 && !waiting) {
        waiting = true;
        if (waitHook) waitHook(true);
    }
    static constexpr int steps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const int step = steps[std::min<size_t>(size_t(count), std::size(steps) - 1)];
    std::this_thread::sleep_for(std::min<Clock::duration>(std::chrono::milliseconds(step), limit - waited));
    return 1;
}

// Whether QSqlQuery binds the value as NULL.
bool BindsNull(const QVariant& v) {
    if (v.isNull()) return true;
    switch (v.metaType().id()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDate: return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime: return static_cast<const QTime*>(v.constData())->isNull();
    case QMetaType::QDateTime: return static_cast<const QDateTime*>(v.constData())->isNull();
    default: return false;
    }
}

int BindText(sqlite3_stmt* s, int at, const QString& t) {
    return sqlite3_bind_text16(s, at, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

// Binds as the Qt SQLite driver binds: the same stored types and texts.
int Bind(sqlite3_stmt* s, int at, const QVariant& v) {
    if (BindsNull(v)) return sqlite3_bind_null(s, at);
    switch (v.metaType().id()) {
    case QMetaType::QByteArray: {
        const QByteArray* b = static_cast<const QByteArray*>(v.constData());
        return sqlite3_bind_blob(s, at, b->constData(), int(b->size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool: return sqlite3_bind_int(s, at, v.toInt());
    case QMetaType::Double: return sqlite3_bind_double(s, at, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong: return sqlite3_bind_int64(s, at, v.toLongLong());
    case QMetaType::QDateTime: return BindText(s, at, v.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime: return BindText(s, at, v.toTime().toString(u"hh:mm:ss.zzz"));
    case QMetaType::QString: return BindText(s, at, *static_cast<const QString*>(v.constData()));
    default: return BindText(s, at, v.toString());
    }
}

// One statement prepared on the connection's own handle, with the text its database
// runs; throws as QSqlQuery's prepare fails (nothing to run, several statements).
Statement PrepareDirect(sqlite3* h, const QSqlDatabase& db, const QString& sql) {
    if (statementHook) statementHook(sql);
    const QByteArray text = Dialect::ForDriver(db, sql).toUtf8();
    const char* tail = nullptr;
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(h, text.constData(), int(text.size()), &stmt, &tail);
    Statement owned(stmt);
    if (rc != SQLITE_OK) ThrowSqlite(h, rc);
    if (!stmt) throw DbError("-1", QStringLiteral("No query"));
    if (tail && !QByteArrayView(tail, text.constData() + text.size() - tail).trimmed().isEmpty())
        throw DbError("-1", QStringLiteral("Unable to execute multiple statements at a time"));
    return owned;
}

// Binds the values in order, one for each of the statement's parameters.
void BindAll(sqlite3_stmt* s, const QVariantList& params) {
    if (sqlite3_bind_parameter_count(s) != params.size()) throw DbError("-1", QStringLiteral("Parameter count mismatch"));
    for (int k = 0; k < params.size(); ++k)
        if (const int rc = Bind(s, k + 1, params[k]); rc != SQLITE_OK) ThrowSqlite(sqlite3_db_handle(s), rc);
}

// A failed step: the statement's own error, read before it is reset.
[[noreturn]] void ThrowStep(sqlite3_stmt* s, int rc) {
    sqlite3* h = sqlite3_db_handle(s);
    const int code = sqlite3_extended_errcode(h);
    const QString why = QString::fromUtf8(sqlite3_errmsg(h)).trimmed();
    sqlite3_reset(s);
    Raise(DbError(QString::number(code ? code : rc), why, DbError::OfSqlite(code ? code : rc)));
}

// A cell of the current row, or null for a column the statement does not have. The
// connection is used from one thread only, so its values are read in place.
sqlite3_value* Cell(sqlite3_stmt* s, int i) {
    return i >= 0 && i < sqlite3_column_count(s) ? sqlite3_column_value(s, i) : nullptr;
}

// Whether Qt may have decoded the UTF-8 of a text otherwise than SQLite does: a U+FFFD
// (where Qt replaced bytes that are not valid UTF-8), a U+FFFE or U+FFFF (which SQLite
// replaces), or a byte-order mark at the start (which Qt drops and SQLite keeps).
bool MayReadOtherwise(const char* utf8, int bytes, const QString& decoded) {
    if (bytes >= 3 && uchar(utf8[0]) == 0xEF && uchar(utf8[1]) == 0xBB && uchar(utf8[2]) == 0xBF) return true;
    for (const QChar c : decoded)
        if (c.unicode() >= 0xFFFD) return true;
    return false;
}

// A text cell as QtSql reads it (SQLite's own conversion to UTF-16). Valid UTF-8 is
// decoded by Qt, which gives the same characters, faster; bytes that are not valid
// UTF-8 (written by another program: a Latin-1 "©", a name cut inside a character) are
// read as SQLite converts them, from a copy, so that the cell itself keeps its bytes.
QString Utf8Text(sqlite3_value* v) {
    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int bytes = sqlite3_value_bytes(v);
    QString text = QString::fromUtf8(t, bytes);
    if (!MayReadOtherwise(t, bytes, text)) return text;
    sqlite3_value* copy = sqlite3_value_dup(v);
    if (!copy) return text;
    if (const void* utf16 = sqlite3_value_text16(copy))
        text = QString(static_cast<const QChar*>(utf16), sqlite3_value_bytes16(copy) / qsizetype(sizeof(QChar)));
    sqlite3_value_free(copy);
    return text;
}
}

ActionScope::ActionScope() {
    Prune();
    QList<ActionState>& a = Actions();
    const int level = LoopLevel();
    if (a.isEmpty() || a.last().level < level) {
        ActionState state;
        state.level = level;
        a.append(state);
    }
    ++a.last().depth;
}

ActionScope::~ActionScope() {
    Prune();
    QList<ActionState>& a = Actions();
    if (a.isEmpty() || a.last().level != LoopLevel()) return;
    if (--a.last().depth <= 0) a.removeLast();
}

ActionState* CurrentAction() {
    Prune();
    QList<ActionState>& a = Actions();
    return !a.isEmpty() && a.last().level == LoopLevel() ? &a.last() : nullptr;
}

ActionState* ActionAtLevel(int level) {
    Prune();
    for (ActionState& a : Actions())
        if (a.level == level) return &a;
    return nullptr;
}

bool ConnectionLost() { return ::ConnectionLost(); }

WaitHook SetWaitHook(WaitHook hook) { return std::exchange(waitHook, std::move(hook)); }
StatementHook SetStatementHook(StatementHook hook) { return std::exchange(statementHook, std::move(hook)); }

void WatchWaits(const QSqlDatabase& db) {
    if (sqlite3* h = Dialect::DirectSqlite(db)) sqlite3_busy_handler(h, &OnBusy, nullptr);
}

void FinalizeStatement::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

Reader::Reader(const QString& sql, const QVariantList& params, QSqlDatabase db) {
    Start();
    Running running;
    db = Use(db);
    if (!db.isOpen()) ThrowNotOpen();
    sqlite3* h = Dialect::DirectSqlite(db);
    if (!h) {
        q_.emplace(Query(sql, params, db));
        return;
    }
    s_ = PrepareDirect(h, db, sql);
    BindAll(s_.get(), params);
    // Run up to the first row now, as QSqlQuery::exec does.
    first_ = Step();
}

bool Reader::Next() {
    if (!s_) {
        Running running;
        if (q_->next()) return true;
        // A row that fails to come is an error, not the end of the rows.
        if (q_->lastError().isValid()) Throw(*q_);
        return false;
    }
    if (first_) {
        first_ = false;
        return true;
    }
    return Step();
}

bool Reader::Step() {
    if (done_) return false;
    Running running;
    const int rc = sqlite3_step(s_.get());
    if (rc == SQLITE_ROW) return true;
    done_ = true;
    if (rc == SQLITE_DONE) return false;
    ThrowStep(s_.get(), rc);
}

QSqlQuery Query(const QString& sql, const QVariantList& params, QSqlDatabase db) {
    Start();
    Running running;
    db = Use(db);
    if (!db.isOpen()) ThrowNotOpen();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    PrepareStatement(q, db, sql);
    for (const QVariant& p : params) q.addBindValue(p);
    if (!q.exec()) Throw(q);
    return q;
}

namespace {
// The rows the statement itself changed. On SQL Server a table's trigger that does not
// set NOCOUNT sends the counts of its own statements first, each as a result of its own,
// and the statement's count comes last: the results are stepped to their end.
int OwnRowCount(QSqlQuery& q) {
    int n = q.numRowsAffected();
    if (!q.driver() || q.driver()->dbmsType() == QSqlDriver::SQLite) return n;
    while (q.nextResult())
        if (!q.isSelect()) n = q.numRowsAffected();
    if (q.lastError().isValid()) Throw(q);
    return n;
}
}

int Execute(const QString& sql, const QVariantList& params, QSqlDatabase db) {
    QSqlQuery q = Query(sql, params, db);
    return OwnRowCount(q);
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
    Running running;
    db = Use(db);
    Q_ASSERT(!idColumn.contains(QLatin1Char(']')));
    QSqlQuery q = Query(InsertReturning(sql, idColumn, db), params, db);
    // SQL Server answers the batch with the insert's row count (and those of any trigger)
    // before the result set holding the identity, which the batch selects last.
    QVariant id;
    do {
        if (q.isSelect() && q.next()) id = q.value(0);
    } while (q.nextResult());
    if (q.lastError().isValid()) Throw(q);
    if (!id.isValid() || id.isNull()) throw DbError("-1", QStringLiteral("the insert returned no identity"));
    return id.toLongLong();
}

QVariant Row::Value(int i) const {
    if (!s_) return q_->value(i);
    sqlite3_value* v = Cell(s_, i);
    if (!v) return {};
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL: return NullText();
    case SQLITE_BLOB: return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default: return QVariant(Utf8Text(v));
    }
}

bool Row::IsNull(int i) const {
    if (!s_) return q_->isNull(i);
    sqlite3_value* v = Cell(s_, i);
    return !v || sqlite3_value_type(v) == SQLITE_NULL;
}

// The common cells are read straight from the statement; the rest as their QVariant.
QString Row::Text(int i) const {
    if (!s_) return q_->isNull(i) ? QString() : q_->value(i).toString();
    sqlite3_value* v = Cell(s_, i);
    if (!v) return {};
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return {};
    case SQLITE_TEXT: return Utf8Text(v);
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
    default: return Value(i).toString();
    }
}

std::optional<QByteArrayView> Row::StoredText(int i) const {
    sqlite3_value* v = s_ ? Cell(s_, i) : nullptr;
    if (!v || sqlite3_value_type(v) != SQLITE_TEXT) return std::nullopt;
    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QByteArrayView(t, sqlite3_value_bytes(v));
}

int Row::Int(int i) const {
    if (sqlite3_value* v = s_ ? Cell(s_, i) : nullptr) {
        const int type = sqlite3_value_type(v);
        if (type == SQLITE_INTEGER) return int(sqlite3_value_int64(v));
        if (type == SQLITE_NULL) return 0;
    }
    return Value(i).toInt();
}

qint64 Row::Long(int i) const {
    if (sqlite3_value* v = s_ ? Cell(s_, i) : nullptr) {
        const int type = sqlite3_value_type(v);
        if (type == SQLITE_INTEGER) return sqlite3_value_int64(v);
        if (type == SQLITE_NULL) return 0;
    }
    return Value(i).toLongLong();
}

double Row::Double(int i) const {
    if (sqlite3_value* v = s_ ? Cell(s_, i) : nullptr) {
        const int type = sqlite3_value_type(v);
        if (type == SQLITE_FLOAT) return sqlite3_value_double(v);
        if (type == SQLITE_INTEGER) return double(sqlite3_value_int64(v));
        if (type == SQLITE_NULL) return 0;
    }
    return Value(i).toDouble();
}

bool Row::Flag(int i) const {
    if (sqlite3_value* v = s_ ? Cell(s_, i) : nullptr) {
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: return false;
        case SQLITE_INTEGER: return sqlite3_value_int64(v) != 0;
        case SQLITE_FLOAT: return sqlite3_value_double(v) != 0;
        default: break;
        }
    }
    const QVariant v = Value(i);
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

// Dates and date-times in any form stored (StoredDate.h).
QDateTime Row::DateTime(int i) const { return StoredDateTime(Value(i)); }

namespace {
// Reads a number of 1 to `most` digits at `at`, moving past it; -1 when there is none.
int Digits(QStringView t, qsizetype& at, int most) {
    int n = 0, value = 0;
    while (at < t.size() && n < most && t[at].isDigit() && t[at].unicode() < 128) {
        value = value * 10 + (t[at].unicode() - '0');
        ++at;
        ++n;
    }
    return n ? value : -1;
}
bool Skip(QStringView t, qsizetype& at, QChar c) {
    if (at >= t.size() || t[at] != c) return false;
    ++at;
    return true;
}
}

QDateTime StoredDateTime(const QVariant& v) {
    if (BindsNull(v)) return {};
    switch (v.metaType().id()) {
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QDate: return v.toDate().startOfDay();
    default: break;
    }
    const QString text = v.toString().trimmed();
    const QStringView t(text);
    qsizetype at = 0;
    // The date: a year of four digits, then the month and the day, padded or not, after
    // one separator used twice.
    const int year = Digits(t, at, 4);
    if (year < 0 || at != 4 || at >= t.size()) return {};
    const QChar sep = t[at];
    if (sep != QLatin1Char('-') && sep != QLatin1Char('/') && sep != QLatin1Char('.')) return {};
    ++at;
    const int month = Digits(t, at, 2);
    if (month < 0 || !Skip(t, at, sep)) return {};
    const int day = Digits(t, at, 2);
    const QDate date(year, month, day);
    if (day < 0 || !date.isValid()) return {};
    if (at == t.size()) return date.startOfDay();
    // The time: hours and minutes, the seconds and a fraction of a second if given.
    if (!Skip(t, at, QLatin1Char(' ')) && !Skip(t, at, QLatin1Char('T'))) return {};
    while (Skip(t, at, QLatin1Char(' '))) {
    }
    const int hour = Digits(t, at, 2);
    if (hour < 0 || !Skip(t, at, QLatin1Char(':'))) return {};
    const int minute = Digits(t, at, 2);
    int second = 0, ms = 0;
    if (minute < 0) return {};
    if (Skip(t, at, QLatin1Char(':'))) {
        second = Digits(t, at, 2);
        if (second < 0) return {};
        if (Skip(t, at, QLatin1Char('.'))) {
            // Milliseconds from the first three digits; further digits (datetime2) below them.
            const qsizetype from = at;
            ms = Digits(t, at, 3);
            if (ms < 0) return {};
            for (qsizetype k = at - from; k < 3; ++k) ms *= 10;
            while (at < t.size() && t[at].isDigit()) ++at;
        }
    }
    const QTime time(hour, minute, second, ms);
    if (at != t.size() || !time.isValid()) return {};
    return QDateTime(date, time);
}

QDate StoredDate(const QVariant& v) { return StoredDateTime(v).date(); }

// The embedded database reads it with STOREDDATE, registered on it, or written with
// SQLite's own functions where the driver's SQLite is sealed (Dialect::ForDriver).
QString StoredDateSql(const QString& expression) {
    if (!Dialect::IsSqlite(DbConnection())) return expression;
    return QStringLiteral("STOREDDATE(") + expression + QLatin1Char(')');
}

QDate Row::Date(int i) const { return DateTime(i).date(); }

QString SelectText(const QString& columns, const QString& table, const QString& where) {
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + where;
}
QString UpdateText(const QString& table, const QString& sets, const QString& where) {
    return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets + QStringLiteral(" WHERE ") + where;
}
QString DeleteText(const QString& table, const QString& where) {
    return QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + where;
}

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

QDateTime StampNow() {
    const QDateTime now = QDateTime::currentDateTime();
    if (Dialect::IsSqlite(DbConnection())) return now;
    // SQL Server's datetime counts 1/300 s, rounded half up, and gives each count back
    // as its nearest millisecond.
    const int ms = now.time().msec();
    const int steps = (ms * 3 + 5) / 10;
    return now.addMSecs((steps * 10 + 1) / 3 - ms);
}
QVariant StampValue(const QDateTime& dt) {
    if (!dt.isValid()) return QVariant(QMetaType::fromType<QDateTime>());
    if (Dialect::IsSqlite(DbConnection())) return dt.toString("yyyy-MM-dd HH:mm:ss.zzz");
    return dt;
}
QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

Prepared::Prepared(const QString& sql, QSqlDatabase db) {
    Start();
    Running running;
    db = Use(db);
    sqlite3* h = db.isOpen() ? Dialect::DirectSqlite(db) : nullptr;
    if (!h) {
        q_.emplace(db);
        PrepareStatement(*q_, db, sql);
        return;
    }
    s_ = PrepareDirect(h, db, sql);
}

void Prepared::Run(const QVariantList& params) {
    Start();
    Running running;
    if (!s_) {
        for (int i = 0; i < params.size(); ++i) q_->bindValue(i, params[i]);
        if (!q_->exec()) Throw(*q_);
        const int n = OwnRowCount(*q_);
        if (n > 0) affected_ += n;
        return;
    }
    sqlite3_stmt* s = s_.get();
    sqlite3_reset(s);
    BindAll(s, params);
    // A statement that gives rows (a RETURNING clause) is run to its end.
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) ThrowStep(s, rc);
    affected_ += sqlite3_changes(sqlite3_db_handle(s));
    sqlite3_reset(s);
}

namespace {
// The transactions open on each connection: how deep, and whether a joined one ended
// without its commit.
struct OpenTransaction {
    int depth = 0;
    bool spoilt = false;
    quint64 generation = 0;  // which outer transaction: one begun after it ended is another
};
QHash<QString, OpenTransaction>& OpenTransactions() {
    static QHash<QString, OpenTransaction> open;
    return open;
}
}

Transaction::Transaction(QSqlDatabase db) : db_((Start(), Use(db))) {
    OpenTransaction& open = OpenTransactions()[db_.connectionName()];
    if (open.depth > 0) {
        joined_ = true;
        generation_ = open.generation;
        ++open.depth;
        return;
    }
    Running running;
    if (Dialect::IsSqlite(db_)) {
        // The embedded database is taken for writing at the start: a save reads what it
        // checks and then writes, and a second console's save waits (within the bound)
        // until this one has committed, instead of reading the same and failing at its
        // first write.
        QSqlQuery begin(db_);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) Throw(begin);
    } else if (!db_.transaction()) {
        Raise(ClassifyFailure(db_));
    }
    static quint64 generations = 0;
    generation_ = ++generations;
    open = OpenTransaction{1, false, generation_};
}
Transaction::~Transaction() {
    OpenTransaction& open = OpenTransactions()[db_.connectionName()];
    const bool outerOpen = open.depth > 0 && open.generation == generation_;
    if (joined_) {
        if (!outerOpen) return;
        --open.depth;
        // Ended without its commit, by a failure or by a return that gave the save up
        // after some of its writes: the outer one must not commit them.
        if (!done_) open.spoilt = true;
        return;
    }
    // Committed (or given up by its Commit), it was closed there.
    if (done_) return;
    if (outerOpen) open = OpenTransaction{};
    Running running;
    db_.rollback();
}

// The transaction is over on its connection from now on: one made after it, also in the
// same scope, begins its own instead of joining it.
void Transaction::Close() {
    done_ = true;
    OpenTransaction& open = OpenTransactions()[db_.connectionName()];
    if (open.generation == generation_) open = OpenTransaction{};
}
void Transaction::Commit() {
    if (joined_) {
        done_ = true;
        return;
    }
    const bool spoilt = OpenTransactions().value(db_.connectionName()).spoilt;
    if (ActionState* a = CurrentAction(); a && a->failure) {
        db_.rollback();
        Close();
        throw *a->failure;
    }
    if (spoilt) {
        db_.rollback();
        Close();
        throw DbError("-1", QStringLiteral("a part of the transaction failed; nothing was written"));
    }
    Running running;
    if (!db_.commit()) {
        // What the database said, before the rollback speaks on the same connection.
        const DbError failure = ClassifyFailure(db_);
        db_.rollback();
        Close();
        Raise(failure);
    }
    Close();
}
}
