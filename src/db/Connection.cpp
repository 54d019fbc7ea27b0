/*
 * Builds an OLE DB connection text from stored settings (or takes one given), maps it onto Qt's
 * SQLite or ODBC driver, and opens the one named shared connection. ConnectDatabase sets
 * ConnectionString and calls OpenConnection, which drops any earlier connection of that name, maps
 * the text through ConnStr::Map, opens it and runs Prepare; ReopenConnection closes and reopens
 * the existing connection object instead. The file-level busyWait and lost values are shared by
 * these functions: busyWait feeds the SQLite busy option before each open and the SQL Server lock
 * wait after it. The driver's open-failure text is passed through Scrub with the password before
 * it is returned.
 */
#include "db/Connection.h"

#include "common/Settings.h"
#include "db/Dialect.h"
#include "db/Odbc.h"
#include "db/Sql.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {
const QString kSection = QStringLiteral("DBConfig");

// A value needs quoting when a parser would trim blanks at its ends, or when it holds a separator,
// a quote or a brace; an empty value stays bare.
bool NeedsQuoting(const QString& v) {
    if (v.isEmpty()) return false;
    if (v.front().isSpace() || v.back().isSpace()) return true;
    return v.contains(';') || v.contains('\'') || v.contains('"') || v.contains('{') || v.contains('}');
}
// Doubles every double quote inside, so a"b becomes "a""b", which Parse reads back as a"b.
QString QuoteValue(const QString& v) {
    QString q = v;
    q.replace('"', "\"\"");
    return '"' + q + '"';
}
// Database and server are single-quoted whether they need it or not; an embedded ' is doubled.
QString SingleQuoted(const QString& v) {
    QString q = v;
    q.replace('\'', "''");
    return '\'' + q + '\'';
}
}

namespace ConnStr {
// Example: password pa;ss gives Password="pa;ss", so the semicolon cannot start a new keyword.
QString Build(const QString& password, const QString& user, const QString& database, const QString& server) {
    const QString pwd = NeedsQuoting(password) ? QuoteValue(password) : password;
    const QString uid = NeedsQuoting(user) ? QuoteValue(user) : user;
    return QStringLiteral("Provider=SQLOLEDB.1;Password=") + pwd +
           QStringLiteral(";Persist Security Info=False;User ID=") + uid +
           QStringLiteral(";Initial Catalog=") + SingleQuoted(database) +
           QStringLiteral(";Data Source=") + SingleQuoted(server);
}

QString BuildFromSettings() {
    DbEdition = GetSetting("Tarnwick2011", kSection, "Edition", "2000");
    const QString svr = GetSetting("Tarnwick2011", kSection, "Svr", "");
    const QString uid = GetSetting("Tarnwick2011", kSection, "UID", "");
    const QString pwd = GetSetting("Tarnwick2011", kSection, "PWD", "");
    const QString db = GetSetting("Tarnwick2011", kSection, "DBname", "");
    // The warning is given at most once per run, and only when a password is stored and the
    // settings file is readable by other users.
    static bool warned = false;
    if (!pwd.isEmpty() && !warned && ReadableByOthers("Tarnwick2011")) {
        warned = true;
        qWarning("%s holds the database password and can be read by other users; restrict it with chmod 600",
                 qPrintable(SettingsFile("Tarnwick2011")));
    }
    return Build(pwd, uid, db, svr);
}

QMap<QString, QString> Parse(const QString& text) {
    QMap<QString, QString> out;
    int i = 0;
    const int n = text.size();
    // Each pass reads one keyword=value pair after skipping separators and blanks; a segment with
    // no '=' ends parsing and drops the rest of the text.
    while (i < n) {
        while (i < n && (text[i].isSpace() || text[i] == ';')) ++i;
        if (i >= n) break;
        int eq = text.indexOf('=', i);
        if (eq < 0) break;
        const QString key = text.mid(i, eq - i).trimmed().toLower();
        i = eq + 1;
        while (i < n && text[i].isSpace() && text[i] != ';') ++i;
        QString value;
        // In a quoted value a doubled quote stands for one quote character, so 'O''Brien' gives
        // O'Brien; an unclosed quote takes the value to the end of the text.
        if (i < n && (text[i] == '\'' || text[i] == '"')) {
            const QChar quote = text[i++];
            while (i < n) {
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) { value += quote; i += 2; continue; }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            while (i < n && text[i] != ';') ++i;  // ignore anything after the closing quote
        } else {
            // An unquoted value runs to the next ';' (or the end) and is trimmed.
            const int semi = text.indexOf(';', i);
            const int end = semi < 0 ? n : semi;
            value = text.mid(i, end - i).trimmed();
            i = end;
        }
        // Empty keywords are dropped and a repeated keyword keeps its first value:
        // Password=a;Password=b yields a.
        if (!key.isEmpty() && !out.contains(key)) out.insert(key, value);
    }
    return out;
}

QString OdbcQuote(const QString& value) {
    static const QString special = QStringLiteral(";{}=[]()',!@");
    // An empty value, blanks at its ends or any listed special character makes the value
    // brace-quoted with each } doubled, so a}b becomes {a}}b}.
    bool plain = !value.isEmpty() && !value.front().isSpace() && !value.back().isSpace();
    for (QChar c : value)
        if (special.contains(c)) { plain = false; break; }
    if (plain) return value;
    QString v = value;
    v.replace('}', "}}");
    return '{' + v + '}';
}

QString Scrub(QString text, const QString& secret) {
    if (!secret.isEmpty()) text.replace(secret, QStringLiteral("***"));
    return text;
}

Target Map(const QString& oleDb, const QString& odbcDriver) {
    const auto kv = Parse(oleDb);
    Target t;
    const QString provider = kv.value("provider");
    // Each keyword has a synonym, and the OLE DB spelling wins when both are present (Data Source
    // over Server, Password over PWD).
    const QString source = kv.contains("data source") ? kv.value("data source") : kv.value("server");
    const QString lowerSource = source.toLower();
    t.password = kv.contains("password") ? kv.value("password") : kv.value("pwd");
    // SQLite is chosen by a provider name starting with sqlite or by the data source's file
    // extension, compared in lower case.
    if (provider.startsWith("sqlite", Qt::CaseInsensitive) || lowerSource.endsWith(".db") ||
        lowerSource.endsWith(".sqlite") || lowerSource.endsWith(".sqlite3")) {
        t.driver = QStringLiteral("QSQLITE");
        t.databaseName = source;
        if (source.isEmpty()) t.error = QStringLiteral("未指定数据库文件");
        return t;
    }
    t.driver = QStringLiteral("QODBC");
    QString driver = kv.value("driver");
    // Braces around the driver name are stripped so that OdbcQuote adds them back only when the
    // name needs them.
    if (driver.startsWith('{') && driver.endsWith('}')) driver = driver.mid(1, driver.size() - 2);
    // The driver falls back from the string's Driver keyword to odbcDriver, then to FreeTDS.
    if (driver.isEmpty()) driver = odbcDriver.isEmpty() ? QStringLiteral("FreeTDS") : odbcDriver;
    const QString database = kv.contains("initial catalog") ? kv.value("initial catalog") : kv.value("database");
    const QString user = kv.contains("user id") ? kv.value("user id") : kv.value("uid");
    QString server = source;
    QString port;
    const bool freeTds = driver.contains("FreeTDS", Qt::CaseInsensitive);
    // Only for FreeTDS is "host,1433" split into SERVER=host and PORT=1433; other drivers get the
    // data source unchanged.
    if (freeTds && server.contains(',')) {
        port = server.section(',', 1).trimmed();
        server = server.section(',', 0, 0).trimmed();
    }
    QString s = QStringLiteral("DRIVER=") + OdbcQuote(driver) + QStringLiteral(";SERVER=") + OdbcQuote(server);
    if (!port.isEmpty()) s += QStringLiteral(";PORT=") + OdbcQuote(port);
    s += QStringLiteral(";DATABASE=") + OdbcQuote(database);
    s += QStringLiteral(";UID=") + OdbcQuote(user) + QStringLiteral(";PWD=") + OdbcQuote(t.password);
    if (freeTds) s += QStringLiteral(";ClientCharset=UTF-8");
    t.databaseName = s;
    return t;
}
}

// Passing false means the connection is looked up without being opened.
QSqlDatabase DbConnection() { return QSqlDatabase::database(kConnectionName, false); }

namespace {
int busyWait = 5000;
// Set when a reopen fails; only a successful open or reopen clears it.
bool lost = false;  // found gone; not opened again since

// Qt's own SQLite busy time-out, for a driver whose SQLite the console cannot reach: set
// before each open. (Where it can, the console's busy handler replaces it after the open.)
void SetDriverBusyTimeout(QSqlDatabase& db) {
    if (Dialect::IsSqlite(db)) db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyWait));
}

// On SQL Server: the server gives up waiting for a row that another session holds after
// BusyWait(), and the statement fails as busy (lock time-out, 1222), instead of waiting
// as long as the other session holds it. Nothing on any other database.
void LimitLockWait(const QSqlDatabase& db) {
    // Nothing is sent while the connection is closed; the wait is applied by Prepare after the
    // next open.
    if (!db.isOpen() || !db.driver()) return;
    const QString statement = Odbc::LockTimeoutStatement(db.driver()->dbmsType(), busyWait);
    if (statement.isEmpty()) return;
    // A failure here leaves the server's own lock wait; the query time-out of every
    // statement still ends it.
    QSqlQuery q(db);
    q.exec(statement);
}

// After every open: the T-SQL functions, and the waits for a held database.
void Prepare(QSqlDatabase& db) {
    Dialect::Prepare(db);
    Sql::WatchWaits(db);
    LimitLockWait(db);
}
}

void SetBusyWait(int ms) {
    // A negative wait becomes zero, and the new wait is applied to the open connection at once.
    busyWait = std::max(0, ms);
    LimitLockWait(DbConnection());
}
int BusyWait() { return busyWait; }

static bool Failed(QString* error, const QString& description) {
    if (error) *error = description;
    return false;
}

bool OpenConnection(QString* error) {
    // The old handle lives in its own block so that it is gone before removeDatabase, which warns
    // about a connection still in use.
    if (QSqlDatabase::contains(kConnectionName)) {
        {
            QSqlDatabase old = QSqlDatabase::database(kConnectionName, false);
            old.close();
        }
        QSqlDatabase::removeDatabase(kConnectionName);
    }
    const QString odbcDriver = GetSetting("Tarnwick2011", "DBConfig", "OdbcDriver", "");
    const ConnStr::Target target = ConnStr::Map(ConnectionString, odbcDriver);
    QSqlDatabase db = QSqlDatabase::addDatabase(target.driver, kConnectionName);
    // The connection is registered before this check, so a text that cannot be mapped still leaves
    // a named, unopened connection behind.
    if (!target.error.isEmpty()) return Failed(error, target.error);
    // A missing SQLite file is refused here, because opening it with QSQLITE would create an empty
    // database.
    if (target.driver == "QSQLITE" && !QFileInfo(target.databaseName).isFile())
        return Failed(error, QStringLiteral("数据库文件不存在：") + target.databaseName);
    db.setDatabaseName(target.databaseName);
    if (target.driver == "QODBC") db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=30"));
    SetDriverBusyTimeout(db);
    if (!db.open()) {
        const QSqlError e = db.lastError();
        QString text = e.driverText();
        if (!e.databaseText().isEmpty()) text += ' ' + e.databaseText();
        return Failed(error, ConnStr::Scrub(text.trimmed(), target.password));
    }
    Prepare(db);
    // A failed OpenConnection does not set lost; ReopenConnection does that for its own failures.
    lost = false;
    return true;
}

bool ConnectionLost() { return lost; }
void MarkConnectionLost() { lost = true; }

bool ReopenConnection(QString* error) {
    QSqlDatabase db = DbConnection();
    // With no usable connection object (never added, or without a database name), the reopen falls
    // back to a full OpenConnection.
    if (!db.isValid() || db.databaseName().isEmpty()) {
        if (OpenConnection(error)) return true;
        lost = true;
        return false;
    }
    db.close();
    // Connect options take effect only at open, so the busy time-out is set again before
    // reopening.
    SetDriverBusyTimeout(db);
    if (!db.open()) {
        lost = true;
        // The text is mapped again only to learn the password to scrub from the error.
        const ConnStr::Target target = ConnStr::Map(ConnectionString);
        return Failed(error, ConnStr::Scrub(db.lastError().text(), target.password));
    }
    Prepare(db);
    lost = false;
    return true;
}

bool ConnectDatabase(const QString& connectionText, QString* error) {
    // An empty text rebuilds the string from the settings store, which also sets DbEdition.
    ConnectionString = connectionText.isEmpty() ? ConnStr::BuildFromSettings() : connectionText;
    return OpenConnection(error);
}
