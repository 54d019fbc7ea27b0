#pragma once
// What the console asks of the ODBC driver manager itself, beside Qt's ODBC driver: every
// diagnostic record of a failed call, and how long a statement may wait on SQL Server.
#include <QList>
#include <QSqlDriver>
#include <QString>

#include "db/DbError.h"

class QSqlDatabase;
class QSqlQuery;

namespace Odbc {
// Every diagnostic record that the statement's last call left on its ODBC handle, in
// order; none when the statement is not on an ODBC connection. The records last until
// the next call on the statement: read them right after it failed.
QList<DbError::OdbcRecord> StatementRecords(const QSqlQuery& q);
// The same from the connection's own handle, where a transaction that could not begin or
// commit leaves them; read before anything else (a rollback) runs on the connection.
QList<DbError::OdbcRecord> ConnectionRecords(const QSqlDatabase& db);

// The query time-out, in whole seconds, for a wait of ms milliseconds: rounded up, and at
// least one (ODBC reads 0 as no limit at all).
int QueryTimeoutSeconds(int ms);
// Gives an ODBC statement, prepared and not yet run, a query time-out of that many
// seconds; false when the statement is not on an ODBC connection or the driver refused.
bool SetQueryTimeout(const QSqlQuery& q, int seconds);

// The statement that makes the database give up waiting for a row another session holds
// after ms milliseconds, for a database of that kind (as Qt's driver reports it): SET
// LOCK_TIMEOUT on SQL Server; nothing (empty) on any other database.
QString LockTimeoutStatement(QSqlDriver::DbmsType dbms, int ms);
}
