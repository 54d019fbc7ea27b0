#pragma once
// What the console asks of the ODBC driver manager itself, beside Qt's ODBC driver: every
// diagnostic record of a failed call.
#include <QList>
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
}
