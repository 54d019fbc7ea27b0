#pragma once
// The few places where SQL Server and SQLite differ. SQL text is written once in the
// common subset; SQLite gets the T-SQL functions we use registered as functions.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

struct sqlite3;

namespace Dialect {
enum class Kind { SqlServer, Sqlite };
Kind Of(const QSqlDatabase& db);
bool IsSqlite(const QSqlDatabase& db);

// How Qt's SQLite driver stands to the SQLite library the console links. Found once per
// run, from the library the driver was loaded from.
enum class DriverSqlite {
    // The console's own library (one library, as on Debian): the console may call it on
    // the driver's handle, and reads the embedded database through it directly.
    Shared,
    // A SQLite of its own that still offers its calls by name (a driver linked to another
    // SQLite library): read through QtSql; the functions below are registered through it.
    Own,
    // A SQLite of its own whose calls are out of reach (Qt's own builds carry one built
    // into the driver with its names hidden; a static Qt), or one that cannot be told:
    // read through QtSql, the functions below written with SQLite's own (see ForDriver).
    Sealed,
};
// Sealed for anything that is no SQLite database.
DriverSqlite DriverSqliteOf(const QSqlDatabase& db);
bool DriverSharesSqlite(const QSqlDatabase& db);
// Tests: answer DriverSqliteOf as given (as if the driver carried a SQLite of its own, or
// a sealed one), or, with nullopt, as found.
void OverrideDriverSqlite(std::optional<DriverSqlite> kind);
// The embedded database's own handle where the driver shares the console's SQLite, else null.
sqlite3* DirectSqlite(const QSqlDatabase& db);

// Called after every open: registers LEN, GETDATE and CHARINDEX on SQLite, through the
// driver's own SQLite library (unless it is sealed), and STOREDDATE, a stored date as the
// one reader of stored dates reads it (Sql::StoredDateSql); nothing on SQL Server. (ISNULL
// is a keyword in SQLite: write COALESCE, which both know.)
void Prepare(QSqlDatabase& db);
// The text db runs for sql: unchanged on SQL Server. Elsewhere the table hints that hold
// what a save reads until it commits (WITH (UPDLOCK, HOLDLOCK) after a table name; see
// db/Saving.h) are dropped: SQLite knows none, and a save's transaction there holds the
// whole database for writing from its start. On SQLite whose driver's SQLite is sealed,
// where the functions cannot be registered, LEN(x) is written length(rtrim(x, ' ')),
// GETDATE() datetime('now', 'localtime') and STOREDDATE(x) as the same reading of x with
// SQLite's own functions. CHARINDEX is not written there: SQLite's own
// functions match letters of other case only in ASCII and would give a wrong position, so
// a statement that calls it fails ("no such function: CHARINDEX").
QString ForDriver(const QSqlDatabase& db, const QString& sql);
// True for a database that takes SQL Server's table hints (SQL Server itself, whatever
// ODBC driver reaches it).
bool TakesLockHints(const QSqlDatabase& db);
// sql without its lock hints (WITH (UPDLOCK, HOLDLOCK) and the like).
QString WithoutLockHints(const QString& sql);

// String concatenation of SQL expressions: a + b on SQL Server, a || b on SQLite.
QString Concat(const QSqlDatabase& db, const QStringList& parts);
// Turns SQL Server DDL (statements separated by GO lines) into statements for db,
// without their "--" comments (a "--" inside a quoted text or name stays).
QStringList DdlStatements(const QSqlDatabase& db, const QString& sqlServerDdl);
}
