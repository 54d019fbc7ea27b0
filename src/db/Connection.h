#pragma once
// The one database connection of the run and the text it was opened from.
#include <QMap>
#include <QSqlDatabase>
#include <QString>

// OLE DB form of the connection string last set by ConnectDatabase.
inline QString ConnectionString;
// Database edition setting ("Edition"); kept, read by nothing.
inline QString DbEdition;

// The shared connection (an invalid QSqlDatabase until the first OpenConnection).
QSqlDatabase DbConnection();
inline const char kConnectionName[] = "DbConnection";

// Creates a new connection from ConnectionString and opens it. On failure returns
// false and puts the reason (never the password) into error. Shows nothing.
bool OpenConnection(QString* error = nullptr);
// Closes and reopens the existing connection with ConnectionString. A failure leaves the
// connection lost: the next action's first statement tries to open it again.
bool ReopenConnection(QString* error = nullptr);

// The connection was found gone (a statement's failure said so, or opening it again
// failed) and has not been opened again since. The one place that knows it: the
// statements of the next action open it again first (see Sql::ActionScope).
bool ConnectionLost();
void MarkConnectionLost();

// How long, in milliseconds, a statement waits for a database, a table or a row that
// another user or program holds before it fails as busy (DbError::Kind::Busy): 5000
// unless set. Takes effect at once on the open connection and on every connection opened
// later (where Qt's driver carries a SQLite of its own, from the next open). On SQL Server
// it is the session's lock time-out (SET LOCK_TIMEOUT, set after every open and on every
// change), and every statement of the console gets a query time-out of the same wait,
// in whole seconds (at least one).
void SetBusyWait(int ms);
int BusyWait();

// Sets ConnectionString from the given text, or from the settings store when the text
// is empty, and opens the connection (failure as OpenConnection).
bool ConnectDatabase(const QString& connectionText, QString* error = nullptr);

namespace ConnStr {
// Builds the OLE DB string from the four settings. Plain values keep the classic form;
// a value holding a quote or ";" (or leading/trailing blanks) is quoted, so that no
// value can add or change a keyword.
QString Build(const QString& password, const QString& user, const QString& database, const QString& server);
// Builds the string from the settings store; sets DbEdition.
QString BuildFromSettings();
// Splits a connection string into keyword/value pairs (keywords lower-cased;
// quoted values unquoted; the first occurrence of a keyword wins).
QMap<QString, QString> Parse(const QString& text);

struct Target {
    QString driver;          // "QSQLITE" or "QODBC"
    QString databaseName;    // file path, or the ODBC connection string
    QString password;        // kept only to scrub it from error texts
    QString error;           // non-empty when the string cannot be used
};
// Maps an OLE DB string onto a Qt SQL driver. A data source naming a SQLite file
// (.db, .sqlite, .sqlite3) or Provider=SQLite opens QSQLITE; anything else goes to
// SQL Server through ODBC with the driver named by odbcDriver (FreeTDS by default).
Target Map(const QString& oleDb, const QString& odbcDriver = QString());
// Brace-quotes an ODBC attribute value that holds a character ODBC gives a meaning
// to (or blanks at its ends, or nothing); plain values stay as they are.
QString OdbcQuote(const QString& value);
// Removes every occurrence of secret from text.
QString Scrub(QString text, const QString& secret);
}
