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

// Whether Qt's SQLite driver runs on the SQLite library the console itself links (one
// library, as on Debian), so that the console may call that library on the driver's
// handle. A driver that carries a SQLite of its own (Qt's own builds, a static Qt) is
// left to QtSql alone. Found once per run, from the library the driver was loaded from.
bool DriverSharesSqlite(const QSqlDatabase& db);
// Tests: answer DriverSharesSqlite as given (false: as if the driver carried its own
// SQLite), or, with nullopt, as found.
void OverrideDriverSharesSqlite(std::optional<bool> shares);
// The embedded database's own handle when the console may call it (see above), else null.
sqlite3* DirectSqlite(const QSqlDatabase& db);

// Called after every open: registers LEN, GETDATE and CHARINDEX on SQLite (where the
// driver's SQLite is the console's; otherwise the statements are rewritten, see
// ForDriver); nothing on SQL Server. (ISNULL is a keyword in SQLite: write COALESCE,
// which both know.)
void Prepare(QSqlDatabase& db);
// The text db runs for sql: unchanged, except on SQLite whose driver carries its own
// SQLite, where LEN, GETDATE and CHARINDEX cannot be registered: there their calls are
// written with SQLite's own functions (LEN(x): length(rtrim(x, ' ')); GETDATE():
// datetime('now', 'localtime'); CHARINDEX(a, b): instr(lower(b), lower(a))).
QString ForDriver(const QSqlDatabase& db, const QString& sql);

// String concatenation of SQL expressions: a + b on SQL Server, a || b on SQLite.
QString Concat(const QSqlDatabase& db, const QStringList& parts);
// Turns SQL Server DDL (statements separated by GO lines) into statements for db,
// without their "--" comments (a "--" inside a quoted text or name stays).
QStringList DdlStatements(const QSqlDatabase& db, const QString& sqlServerDdl);
}
