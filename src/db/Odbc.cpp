#include "db/Odbc.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

#include <algorithm>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace Odbc {
namespace {
// The ODBC handle Qt's ODBC driver hands out (its statement's or its connection's), or
// null for any other driver's.
SQLHANDLE HandleOf(const QVariant& v) {
    if (!v.isValid() || v.metaType() != QMetaType::fromType<SQLHANDLE>()) return nullptr;
    return *static_cast<const SQLHANDLE*>(v.constData());
}

bool IsOdbc(const QSqlDriver* driver) {
    return driver && QLatin1String(driver->metaObject()->className()) == QLatin1String("QODBCDriver");
}

// A text of the driver manager, up to its end or its first null.
QString Utf16(const SQLWCHAR* s, qsizetype most) {
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC passes texts as UTF-16");
    qsizetype n = 0;
    while (n < most && s[n]) ++n;
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(s), n);
}

// Every record on the handle, as the driver manager gives them (texts in UTF-16).
QList<DbError::OdbcRecord> Records(SQLSMALLINT type, SQLHANDLE h) {
    QList<DbError::OdbcRecord> out;
    if (!h) return out;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        // The length of the text first, then the text in full.
        SQLRETURN r = SQLGetDiagRecW(type, h, i, state, &native, nullptr, 0, &length);
        if (!SQL_SUCCEEDED(r)) break;
        QList<SQLWCHAR> text(std::clamp<qsizetype>(length, 0, 32766) + 1, 0);
        r = SQLGetDiagRecW(type, h, i, state, &native, text.data(), SQLSMALLINT(text.size()), &length);
        if (!SQL_SUCCEEDED(r)) break;
        out << DbError::OdbcRecord{int(native), Utf16(state, SQL_SQLSTATE_SIZE),
                                   Utf16(text.constData(), std::clamp<qsizetype>(length, 0, text.size() - 1)).trimmed()};
    }
    return out;
}
}

QList<DbError::OdbcRecord> StatementRecords(const QSqlQuery& q) {
    if (!IsOdbc(q.driver()) || !q.result()) return {};
    return Records(SQL_HANDLE_STMT, HandleOf(q.result()->handle()));
}

QList<DbError::OdbcRecord> ConnectionRecords(const QSqlDatabase& db) {
    if (!IsOdbc(db.driver())) return {};
    return Records(SQL_HANDLE_DBC, HandleOf(db.driver()->handle()));
}

int QueryTimeoutSeconds(int ms) { return std::max(1, (std::max(0, ms) + 999) / 1000); }

bool SetQueryTimeout(const QSqlQuery& q, int seconds) {
    if (!IsOdbc(q.driver()) || !q.result()) return false;
    const SQLHANDLE h = HandleOf(q.result()->handle());
    if (!h) return false;
    const SQLULEN value = SQLULEN(std::max(1, seconds));
    return SQL_SUCCEEDED(SQLSetStmtAttr(h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(value), SQL_IS_UINTEGER));
}

QString LockTimeoutStatement(QSqlDriver::DbmsType dbms, int ms) {
    if (dbms != QSqlDriver::MSSqlServer) return {};
    return QStringLiteral("SET LOCK_TIMEOUT %1").arg(std::max(0, ms));
}
}
