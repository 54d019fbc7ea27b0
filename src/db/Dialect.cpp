#include "db/Dialect.h"

#include <QSqlQuery>

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <sqlite3.h>

namespace Dialect {
Kind Of(const QSqlDatabase& db) { return db.driverName() == "QSQLITE" ? Kind::Sqlite : Kind::SqlServer; }
bool IsSqlite(const QSqlDatabase& db) { return Of(db) == Kind::Sqlite; }

namespace {
// LEN: characters without trailing blanks, like SQL Server.
void SqlLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    int n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    sqlite3_result_int64(ctx, n);
}
void SqlGetDate(sqlite3_context* ctx, int, sqlite3_value**) {
    const QByteArray now = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toUtf8();
    sqlite3_result_text(ctx, now.constData(), now.size(), SQLITE_TRANSIENT);
}
// CHARINDEX(find, text): 1-based position, 0 when absent.
void SqlCharIndex(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString find = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])));
    sqlite3_result_int64(ctx, text.indexOf(find, 0, Qt::CaseInsensitive) + 1);
}
}

void Prepare(QSqlDatabase& db) {
    if (!IsSqlite(db)) {
        // Affected-row counts decide branches (an update that hit nothing): make sure the
        // server reports them whatever the login's default. A server that does not know
        // the statement (the SQLite ODBC driver in the tests) simply keeps its counts.
        QSqlQuery q(db);
        q.exec(QStringLiteral("SET NOCOUNT OFF"));
        return;
    }
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return;
    sqlite3* h = *static_cast<sqlite3* const*>(v.data());
    if (!h) return;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(h, "LEN", 1, flags, nullptr, SqlLen, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "GETDATE", 0, SQLITE_UTF8, nullptr, SqlGetDate, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "CHARINDEX", 2, flags, nullptr, SqlCharIndex, nullptr, nullptr, nullptr);
}

QString Concat(const QSqlDatabase& db, const QStringList& parts) {
    return parts.join(IsSqlite(db) ? QStringLiteral(" || ") : QStringLiteral(" + "));
}

namespace {
// The statement without its "--" comments: a "--" inside a quoted text ('…'), a quoted
// name ("…") or a bracketed name ([…]) is kept.
QString WithoutLineComments(const QString& sql) {
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
            continue;
        }
        QChar close;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) close = c;
        else if (c == QLatin1Char('[')) close = QLatin1Char(']');
        out += c;
        ++i;
        if (close.isNull()) continue;
        // Up to the closing quote; a doubled one stands for itself.
        while (i < n) {
            out += sql[i];
            if (sql[i++] != close) continue;
            if (i < n && sql[i] == close) {
                out += sql[i++];
                continue;
            }
            break;
        }
    }
    return out;
}
}

QStringList DdlStatements(const QSqlDatabase& db, const QString& ddl) {
    QStringList out;
    static const QRegularExpression goLine(QStringLiteral("^\\s*GO\\s*$"), QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    const bool sqlite = IsSqlite(db);
    static const QRegularExpression identity(QStringLiteral("\\b(BIG)?INT\\s+IDENTITY\\s*\\(\\s*1\\s*,\\s*1\\s*\\)\\s+(NOT\\s+NULL\\s+)?PRIMARY\\s+KEY"), QRegularExpression::CaseInsensitiveOption);
    for (QString stmt : ddl.split(goLine)) {
        stmt = WithoutLineComments(stmt).trimmed();
        if (stmt.isEmpty()) continue;
        if (sqlite) {
            stmt.replace(identity, QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"));
            stmt.replace(QStringLiteral("(MAX)"), QString(), Qt::CaseInsensitive);
        }
        out << stmt;
    }
    return out;
}
}
