#pragma once
// The few places where SQL Server and SQLite differ. SQL text is written once in the
// common subset; SQLite gets the T-SQL functions we use registered as functions.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace Dialect {
enum class Kind { SqlServer, Sqlite };
Kind Of(const QSqlDatabase& db);
bool IsSqlite(const QSqlDatabase& db);

// Called after every open: registers LEN, GETDATE and CHARINDEX on SQLite; nothing
// on SQL Server. (ISNULL is a keyword in SQLite: write COALESCE, which both know.)
void Prepare(QSqlDatabase& db);

// String concatenation of SQL expressions: a + b on SQL Server, a || b on SQLite.
QString Concat(const QSqlDatabase& db, const QStringList& parts);
// Turns SQL Server DDL (statements separated by GO lines) into statements for db,
// without their "--" comments (a "--" inside a quoted text or name stays).
QStringList DdlStatements(const QSqlDatabase& db, const QString& sqlServerDdl);
}
