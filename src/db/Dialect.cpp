#include "db/Dialect.h"

#include <QSqlQuery>

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <atomic>
#include <sqlite3.h>
#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
#endif

namespace Dialect {
Kind Of(const QSqlDatabase& db) { return db.driverName() == "QSQLITE" ? Kind::Sqlite : Kind::SqlServer; }
bool IsSqlite(const QSqlDatabase& db) { return Of(db) == Kind::Sqlite; }

namespace {
std::optional<bool> sharesOverride;

// Whether the library the driver's code was loaded from resolves SQLite to the very
// library the console calls: the same sqlite3_open_v2 and the same version. Anything
// that cannot be told (no dynamic loader, a driver built into the program) counts as
// a SQLite of its own.
bool LoadedFromSharedSqlite(const QSqlDriver* driver) {
#if __has_include(<dlfcn.h>)
    Dl_info where{};
    if (!dladdr(static_cast<const void*>(driver->metaObject()), &where) || !where.dli_fname) return false;
    void* library = dlopen(where.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return false;
    void* open = dlsym(library, "sqlite3_open_v2");
    const auto version = reinterpret_cast<int (*)()>(dlsym(library, "sqlite3_libversion_number"));
    const bool same = open && open == reinterpret_cast<void*>(&sqlite3_open_v2) && version &&
                      version() == sqlite3_libversion_number();
    dlclose(library);
    return same;
#else
    Q_UNUSED(driver);
    return false;
#endif
}
}

bool DriverSharesSqlite(const QSqlDatabase& db) {
    if (sharesOverride) return *sharesOverride;
    if (!IsSqlite(db) || !db.driver()) return false;
    // The driver is loaded once per run: the first SQLite connection tells for all.
    static std::atomic<int> shares{-1};
    if (shares.load(std::memory_order_relaxed) < 0) shares = LoadedFromSharedSqlite(db.driver()) ? 1 : 0;
    return shares.load(std::memory_order_relaxed) == 1;
}

void OverrideDriverSharesSqlite(std::optional<bool> shares) { sharesOverride = shares; }

sqlite3* DirectSqlite(const QSqlDatabase& db) {
    if (!IsSqlite(db) || !db.driver() || !DriverSharesSqlite(db)) return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.metaType().name(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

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
    // A driver with a SQLite of its own gets the statements rewritten instead (ForDriver).
    sqlite3* h = DirectSqlite(db);
    if (!h) return;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(h, "LEN", 1, flags, nullptr, SqlLen, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "GETDATE", 0, SQLITE_UTF8, nullptr, SqlGetDate, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "CHARINDEX", 2, flags, nullptr, SqlCharIndex, nullptr, nullptr, nullptr);
}

namespace {
// The index just past the quoted text ('…'), quoted name ("…", `…`, […]) or comment that
// starts at i, or i when none starts there. A doubled closing quote stands for itself.
qsizetype SkipQuoted(QStringView s, qsizetype i) {
    const qsizetype n = s.size();
    const QChar c = s[i];
    if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
        while (i < n && s[i] != u'\n') ++i;
        return i;
    }
    if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
        const qsizetype end = s.indexOf(u"*/", i + 2);
        return end < 0 ? n : end + 2;
    }
    QChar close;
    if (c == u'\'' || c == u'"' || c == u'`') close = c;
    else if (c == u'[') close = u']';
    else return i;
    ++i;
    while (i < n) {
        if (s[i++] != close) continue;
        if (i < n && s[i] == close) {
            ++i;
            continue;
        }
        break;
    }
    return i;
}

bool WordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() >= 0x80; }

// The arguments of the call whose "(" is at open, split at its own commas, and the
// index of its ")"; false when the call is not closed.
bool Arguments(QStringView s, qsizetype open, QList<QStringView>& args, qsizetype& close) {
    int depth = 0;
    qsizetype start = open + 1;
    for (qsizetype i = open + 1; i < s.size();) {
        const qsizetype past = SkipQuoted(s, i);
        if (past != i) {
            i = past;
            continue;
        }
        const QChar c = s[i];
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (depth == 0) {
                args << s.sliced(start, i - start);
                close = i;
                return true;
            }
            --depth;
        } else if (c == u',' && depth == 0) {
            args << s.sliced(start, i - start);
            start = i + 1;
        }
        ++i;
    }
    return false;
}

QString WithSqliteFunctions(QStringView s) {
    QString out;
    qsizetype i = 0, copied = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const qsizetype past = SkipQuoted(s, i);
        if (past != i) {
            i = past;
            continue;
        }
        if (!WordChar(s[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && WordChar(s[end])) ++end;
        const QStringView word = s.sliced(i, end - i);
        const bool after = i > 0 && s[i - 1] == u'.';  // a column of a table, never a function
        const int arity = after ? -1
                          : word.compare(u"LEN", Qt::CaseInsensitive) == 0       ? 1
                          : word.compare(u"GETDATE", Qt::CaseInsensitive) == 0   ? 0
                          : word.compare(u"CHARINDEX", Qt::CaseInsensitive) == 0 ? 2
                                                                                  : -1;
        qsizetype open = end;
        while (open < n && s[open].isSpace()) ++open;
        QList<QStringView> args;
        qsizetype close = 0;
        if (arity < 0 || open >= n || s[open] != u'(' || !Arguments(s, open, args, close)) {
            i = end;
            continue;
        }
        if (args.size() == 1 && args[0].trimmed().isEmpty()) args.clear();
        if (args.size() != arity) {
            i = end;
            continue;
        }
        out += s.sliced(copied, i - copied);
        if (arity == 1) {
            out += QStringLiteral("length(rtrim(") + WithSqliteFunctions(args[0]) + QStringLiteral(", ' '))");
        } else if (arity == 0) {
            out += QStringLiteral("datetime('now', 'localtime')");
        } else {
            out += QStringLiteral("instr(lower(") + WithSqliteFunctions(args[1]) + QStringLiteral("), lower(") +
                   WithSqliteFunctions(args[0]) + QStringLiteral("))");
        }
        i = copied = close + 1;
    }
    if (copied == 0) return s.toString();
    out += s.sliced(copied);
    return out;
}
}

QString ForDriver(const QSqlDatabase& db, const QString& sql) {
    if (!IsSqlite(db) || DriverSharesSqlite(db)) return sql;
    return WithSqliteFunctions(sql);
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
