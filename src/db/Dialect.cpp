#include "db/Dialect.h"

#include "db/StoredDate.h"

#include <QSqlQuery>

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <sqlite3.h>
#include <type_traits>
#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
#endif

namespace Dialect {
Kind Of(const QSqlDatabase& db) { return db.driverName() == "QSQLITE" ? Kind::Sqlite : Kind::SqlServer; }
bool IsSqlite(const QSqlDatabase& db) { return Of(db) == Kind::Sqlite; }

namespace {
std::optional<DriverSqlite> kindOverride;

// The calls the registered functions make, all into one SQLite library: the one the
// driver runs on, whose contexts and values they are handed.
struct SqliteCalls {
    decltype(&sqlite3_create_function_v2) createFunction = nullptr;
    decltype(&sqlite3_value_type) valueType = nullptr;
    decltype(&sqlite3_value_text) valueText = nullptr;
    decltype(&sqlite3_result_null) resultNull = nullptr;
    decltype(&sqlite3_result_int64) resultInt64 = nullptr;
    decltype(&sqlite3_result_text) resultText = nullptr;
};

struct DriverLibrary {
    DriverSqlite kind = DriverSqlite::Sealed;
    SqliteCalls calls;
};

// The SQLite the library the driver's code was loaded from resolves to: the console's
// own when it gives the very sqlite3_open_v2 the console calls, of the same version; a
// SQLite of its own whose calls are found by name otherwise; sealed when they are not
// (a SQLite built into the driver with its names hidden), or when it cannot be told (no
// dynamic loader, a driver built into the program).
DriverLibrary Find(const QSqlDriver* driver) {
    DriverLibrary found;
#if __has_include(<dlfcn.h>)
    Dl_info where{};
    if (!dladdr(static_cast<const void*>(driver->metaObject()), &where) || !where.dli_fname) return found;
    void* library = dlopen(where.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return found;
    const auto find = [library](auto& call, const char* name) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
        return call != nullptr;
    };
    SqliteCalls& c = found.calls;
    decltype(&sqlite3_open_v2) open = nullptr;
    decltype(&sqlite3_libversion_number) version = nullptr;
    if (!find(c.createFunction, "sqlite3_create_function_v2") || !find(c.valueType, "sqlite3_value_type") ||
        !find(c.valueText, "sqlite3_value_text") || !find(c.resultNull, "sqlite3_result_null") ||
        !find(c.resultInt64, "sqlite3_result_int64") || !find(c.resultText, "sqlite3_result_text") ||
        !find(open, "sqlite3_open_v2") || !find(version, "sqlite3_libversion_number")) {
        dlclose(library);
        return DriverLibrary{};
    }
    found.kind = open == &sqlite3_open_v2 && version() == sqlite3_libversion_number() ? DriverSqlite::Shared : DriverSqlite::Own;
    // The library is kept loaded (not closed here) while its calls may be made.
#else
    Q_UNUSED(driver);
#endif
    return found;
}

// The driver is loaded once per run: the first SQLite connection tells for all.
const DriverLibrary& Library(const QSqlDatabase& db) {
    static const DriverLibrary found = Find(db.driver());
    return found;
}

// The driver's SQLite calls where the console may make them, else null.
const SqliteCalls* Callable(const QSqlDatabase& db) {
    if (DriverSqliteOf(db) == DriverSqlite::Sealed) return nullptr;
    const DriverLibrary& library = Library(db);
    return library.kind == DriverSqlite::Sealed ? nullptr : &library.calls;
}

// The driver's own handle of the embedded database, else null.
sqlite3* Handle(const QSqlDatabase& db) {
    if (!IsSqlite(db) || !db.driver()) return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.metaType().name(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}
}

DriverSqlite DriverSqliteOf(const QSqlDatabase& db) {
    if (!IsSqlite(db) || !db.driver()) return DriverSqlite::Sealed;
    if (kindOverride) return *kindOverride;
    return Library(db).kind;
}

bool DriverSharesSqlite(const QSqlDatabase& db) { return DriverSqliteOf(db) == DriverSqlite::Shared; }

void OverrideDriverSqlite(std::optional<DriverSqlite> kind) { kindOverride = kind; }

sqlite3* DirectSqlite(const QSqlDatabase& db) { return DriverSharesSqlite(db) ? Handle(db) : nullptr; }

namespace {
// The calls of the library the functions below are registered on (one per run).
const SqliteCalls* calls = nullptr;

// LEN: characters without trailing blanks, like SQL Server.
void SqlLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (calls->valueType(argv[0]) == SQLITE_NULL) { calls->resultNull(ctx); return; }
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(calls->valueText(argv[0])));
    int n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    calls->resultInt64(ctx, n);
}
void SqlGetDate(sqlite3_context* ctx, int, sqlite3_value**) {
    const QByteArray now = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toUtf8();
    calls->resultText(ctx, now.constData(), now.size(), SQLITE_TRANSIENT);
}
// CHARINDEX(find, text): 1-based position, 0 when absent; letters match whatever their case.
void SqlCharIndex(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (calls->valueType(argv[0]) == SQLITE_NULL || calls->valueType(argv[1]) == SQLITE_NULL) {
        calls->resultNull(ctx);
        return;
    }
    const QString find = QString::fromUtf8(reinterpret_cast<const char*>(calls->valueText(argv[0])));
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(calls->valueText(argv[1])));
    calls->resultInt64(ctx, text.indexOf(find, 0, Qt::CaseInsensitive) + 1);
}
// STOREDDATE(x): the date x names, as the one reader of stored dates reads it, written
// "yyyy-MM-dd HH:mm:ss.zzz" so that two of them compare and sort as dates; Null when x
// names no date.
void SqlStoredDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (calls->valueType(argv[0]) == SQLITE_NULL) {
        calls->resultNull(ctx);
        return;
    }
    const QDateTime d = Sql::StoredDateTime(QString::fromUtf8(reinterpret_cast<const char*>(calls->valueText(argv[0]))));
    if (!d.isValid()) {
        calls->resultNull(ctx);
        return;
    }
    const QByteArray text = d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
    calls->resultText(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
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
    // Registered through the driver's own SQLite, whichever library that is; a sealed one
    // gets the statements rewritten instead (ForDriver).
    const SqliteCalls* c = Callable(db);
    sqlite3* h = Handle(db);
    if (!c || !h) return;
    calls = c;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    c->createFunction(h, "LEN", 1, flags, nullptr, SqlLen, nullptr, nullptr, nullptr);
    c->createFunction(h, "GETDATE", 0, SQLITE_UTF8, nullptr, SqlGetDate, nullptr, nullptr, nullptr);
    c->createFunction(h, "CHARINDEX", 2, flags, nullptr, SqlCharIndex, nullptr, nullptr, nullptr);
    c->createFunction(h, "STOREDDATE", 1, flags, nullptr, SqlStoredDate, nullptr, nullptr, nullptr);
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

// STOREDDATE(x) written with SQLite's own functions: the same reading of x step by step
// (x named once, so that a bound "?" keeps its place), each step a column of the query
// around it: t the text without the blanks around it; s the separator after the year, p
// where the next one stands after the month; dl the day's digits; mo and d the month and
// the day; tt the time after a blank or a 'T' ("0:0" when there is none); q its colon;
// h and nl the hour and the minute's digits; mi, v the minute and what follows it; sec
// and w the seconds and the fraction of a second. The date must be one of the calendar,
// the time one of the day.
QString StoredDateOwnSql(const QString& x) {
    return QStringLiteral(
               "(SELECT CASE WHEN t GLOB '[0-9][0-9][0-9][0-9]?*' AND s IN ('-', '/', '.') AND substr(t, 1, 4) <> '0000'"
               " AND p IN (2, 3) AND mo NOT GLOB '*[^0-9]*' AND d GLOB '[0-9]*' AND d NOT GLOB '*[^0-9]*'"
               " AND q IN (2, 3) AND h NOT GLOB '*[^0-9]*' AND mi GLOB '[0-9]*' AND mi NOT GLOB '*[^0-9]*'"
               " AND sec GLOB '[0-9]*' AND sec NOT GLOB '*[^0-9]*' AND (w = '' OR (w GLOB '.[0-9]*' AND w NOT GLOB '.*[^0-9]*'))"
               " AND CAST(h AS INTEGER) < 24 AND CAST(mi AS INTEGER) < 60 AND CAST(sec AS INTEGER) < 60"
               " AND date(ymd, '+0 days') IS ymd"
               " THEN ymd || printf(' %02d:%02d:%02d.', h, mi, sec) || substr(substr(w, 2) || '000', 1, 3) END"
               " FROM (SELECT *, printf('%s-%02d-%02d', substr(t, 1, 4), mo, d) AS ymd,"
               " CASE WHEN v = '' THEN '0' WHEN substr(v, 1, 1) = ':' THEN substr(v, 2, sl) END AS sec,"
               " CASE WHEN v = '' THEN '' WHEN substr(v, 1, 1) = ':' THEN substr(v, 2 + sl) END AS w"
               " FROM (SELECT *, substr(tt, q + 1, nl) AS mi, substr(tt, q + 1 + nl) AS v,"
               " CASE WHEN substr(tt, q + 3 + nl, 1) GLOB '[0-9]' THEN 2 ELSE 1 END AS sl"
               " FROM (SELECT *, substr(tt, 1, q - 1) AS h, CASE WHEN substr(tt, q + 2, 1) GLOB '[0-9]' THEN 2 ELSE 1 END AS nl"
               " FROM (SELECT *, instr(tt, ':') AS q"
               " FROM (SELECT *, substr(t, 6, p - 1) AS mo, substr(t, 6 + p, dl) AS d,"
               " CASE WHEN substr(t, 6 + p + dl) = '' THEN '0:0' WHEN substr(t, 6 + p + dl, 1) IN (' ', 'T')"
               " THEN ltrim(substr(t, 7 + p + dl), ' ') END AS tt"
               " FROM (SELECT *, CASE WHEN substr(t, 7 + p, 1) GLOB '[0-9]' THEN 2 ELSE 1 END AS dl"
               " FROM (SELECT t, substr(t, 5, 1) AS s, instr(substr(t, 6), substr(t, 5, 1)) AS p"
               " FROM (SELECT trim(") +
           x +
           // The blanks QString::trimmed drops, as the reader does.
           QStringLiteral(", char(32, 9, 10, 11, 12, 13, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199,"
                          " 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288)) AS t)))))))))");
}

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
        const bool storedDate = !after && word.compare(u"STOREDDATE", Qt::CaseInsensitive) == 0;
        const int arity = after ? -1
                          : word.compare(u"LEN", Qt::CaseInsensitive) == 0     ? 1
                          : word.compare(u"GETDATE", Qt::CaseInsensitive) == 0 ? 0
                          : storedDate                                         ? 1
                                                                                : -1;
        if (arity < 0) {
            i = end;
            continue;
        }
        // Blanks and comments may stand between the name and its bracket.
        qsizetype open = end;
        while (open < n) {
            const qsizetype past = s[open] == u'-' || s[open] == u'/' ? SkipQuoted(s, open) : open;
            if (past != open) open = past;
            else if (s[open].isSpace()) ++open;
            else break;
        }
        QList<QStringView> args;
        qsizetype close = 0;
        if (open >= n || s[open] != u'(' || !Arguments(s, open, args, close)) {
            i = end;
            continue;
        }
        if (args.size() == 1 && args[0].trimmed().isEmpty()) args.clear();
        if (args.size() != arity) {
            i = end;
            continue;
        }
        out += s.sliced(copied, i - copied);
        if (storedDate) out += StoredDateOwnSql(WithSqliteFunctions(args[0]));
        else if (arity == 1) out += QStringLiteral("length(rtrim(") + WithSqliteFunctions(args[0]) + QStringLiteral(", ' '))");
        else out += QStringLiteral("datetime('now', 'localtime')");
        i = copied = close + 1;
    }
    if (copied == 0) return s.toString();
    out += s.sliced(copied);
    return out;
}
}

bool TakesLockHints(const QSqlDatabase& db) {
    if (IsSqlite(db) || !db.driver()) return false;
    return db.driver()->dbmsType() == QSqlDriver::MSSqlServer;
}

QString WithoutLockHints(const QString& sql) {
    if (!sql.contains(QLatin1String("LOCK"), Qt::CaseInsensitive)) return sql;
    static const QRegularExpression hint(
        QStringLiteral("\\s+WITH\\s*\\(\\s*(?:UPDLOCK|HOLDLOCK|ROWLOCK|XLOCK|SERIALIZABLE)"
                       "(?:\\s*,\\s*(?:UPDLOCK|HOLDLOCK|ROWLOCK|XLOCK|SERIALIZABLE))*\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    // Only outside quoted texts and names.
    QString out;
    qsizetype i = 0, copied = 0;
    const QStringView s(sql);
    while (i < s.size()) {
        const qsizetype past = SkipQuoted(s, i);
        if (past != i) {
            i = past;
            continue;
        }
        if (s[i].isSpace()) {
            // The hint is looked for only where a word beginning with W follows the blanks:
            // a statement with a long IN list of values has a blank before each of them.
            qsizetype word = i;
            while (word < s.size() && s[word].isSpace()) ++word;
            if (word < s.size() && s[word].toUpper() == QLatin1Char('W')) {
                const QRegularExpressionMatch m = hint.match(sql, i, QRegularExpression::NormalMatch,
                                                             QRegularExpression::AnchorAtOffsetMatchOption);
                if (m.hasMatch()) {
                    out += s.sliced(copied, i - copied);
                    i = copied = m.capturedEnd();
                    continue;
                }
            }
            i = word;
            continue;
        }
        ++i;
    }
    if (copied == 0) return sql;
    out += s.sliced(copied);
    return out;
}

QString ForDriver(const QSqlDatabase& db, const QString& sql) {
    if (TakesLockHints(db)) return sql;
    const QString text = WithoutLockHints(sql);
    if (!IsSqlite(db) || Callable(db)) return text;
    return WithSqliteFunctions(text);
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
