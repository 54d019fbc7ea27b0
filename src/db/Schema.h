#pragma once
// Creates the console's tables. The console itself never creates tables: the
// demo-database tool, the tests and the benchmarks do.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace Schema {
// Names of the DDL files, in the order they run.
QStringList Files();
// Runs every DDL file on db (throws DbError).
void Create(QSqlDatabase db);
// Runs one script of statements separated by GO lines.
void RunScript(QSqlDatabase db, const QString& script);
// Runs a script stored with the program (":/demo/xxx.sql" and the like).
void RunResource(QSqlDatabase db, const QString& resourcePath);
// Creates a new SQLite file (replacing an existing one) with every table.
bool CreateSqliteFile(const QString& path, QString* error = nullptr);
}
