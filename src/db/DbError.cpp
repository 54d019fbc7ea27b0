#include "db/DbError.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

DbError::DbError(const QString& num, const QString& desc, Kind k)
    : std::runtime_error(desc.toStdString()), number(num.isEmpty() ? QStringLiteral("-1") : num), description(desc),
      kind(k) {}

DbError::Kind DbError::OfSqlite(int code) {
    if (code <= 0) return Kind::Other;
    // The low byte is the primary code: SQLITE_BUSY (5) with SQLITE_BUSY_RECOVERY (261),
    // SQLITE_BUSY_SNAPSHOT (517), SQLITE_BUSY_TIMEOUT (773); SQLITE_LOCKED (6) with
    // SQLITE_LOCKED_SHAREDCACHE (262), SQLITE_LOCKED_VTAB (518).
    switch (code & 0xFF) {
    case 5:
    case 6: return Kind::Busy;
    default: return Kind::Other;
    }
}

namespace {
// SQL Server's own numbers for a statement that could not get its locks in time: lock
// request time-out (1222) and deadlock victim (1205).
bool BusyNative(int code) { return code == 1222 || code == 1205; }
// FreeTDS's own numbers for a connection to the server that failed or went away:
// connection failed (20002), read from / write to the server failed (20004, 20006),
// unable to connect (20009), unexpected end of the data from the server (20017).
bool LostNative(int code) {
    return code == 20002 || code == 20004 || code == 20006 || code == 20009 || code == 20017;
}
// Time-outs (HYT00 a statement, HYT01 the connection; S1T00 where the connection speaks
// ODBC 2, as Qt's ODBC driver asks unless told otherwise) and a deadlock (40001) are a
// wait that ran out; the connection-exception class 08 (08S01 communication link
// failure, 08001, 08003, 08007, …) is a connection gone.
bool BusyState(const QString& s) {
    return s == QLatin1String("HYT00") || s == QLatin1String("HYT01") || s == QLatin1String("S1T00") ||
           s == QLatin1String("40001");
}
bool LostState(const QString& s) { return s.startsWith(QLatin1String("08")); }

// The SQLSTATEs the text ends with (", 08S01;01000"), or none.
QStringList States(const QString& description) {
    const qsizetype comma = description.lastIndexOf(QLatin1String(", "));
    if (comma < 0) return {};
    static const QRegularExpression state(QStringLiteral("^[0-9A-Z]{5}$"));
    const QStringList states = description.mid(comma + 2).trimmed().split(QLatin1Char(';'));
    for (const QString& s : states)
        if (!state.match(s).hasMatch()) return {};
    return states;
}

// Busy or lost from the native codes, the SQLSTATEs and the texts of the records.
DbError::Kind Classify(const QList<int>& codes, const QStringList& states, const QStringList& texts) {
    // The drivers' own words for the same, right after their source in brackets
    // ("[Microsoft][ODBC Driver 18 for SQL Server]Communication link failure",
    // "[FreeTDS][SQL Server]Timeout expired"), never inside a message of the server.
    static const QRegularExpression lostWords(QStringLiteral("\\]\\s*Communication link failure"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression busyWords(QStringLiteral("\\]\\s*(Query )?Timeout expired"),
                                              QRegularExpression::CaseInsensitiveOption);
    const auto says = [&texts](const QRegularExpression& words) {
        return std::any_of(texts.begin(), texts.end(), [&words](const QString& t) { return words.match(t).hasMatch(); });
    };
    if (std::any_of(codes.begin(), codes.end(), LostNative) || std::any_of(states.begin(), states.end(), LostState) ||
        says(lostWords))
        return DbError::Kind::Lost;
    if (std::any_of(codes.begin(), codes.end(), BusyNative) || std::any_of(states.begin(), states.end(), BusyState) ||
        says(busyWords))
        return DbError::Kind::Busy;
    return DbError::Kind::Other;
}
}

DbError::Kind DbError::OfOdbc(const QString& number, const QString& description) {
    QList<int> codes;
    for (const QString& part : number.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int code = part.trimmed().toInt(&ok);
        if (ok) codes << code;
    }
    return Classify(codes, States(description), {description});
}

DbError::Kind DbError::OfOdbc(const QList<OdbcRecord>& records) {
    QList<int> codes;
    QStringList states, texts;
    for (const OdbcRecord& r : records) {
        codes << r.native;
        states << r.state.trimmed().toUpper();
        texts << r.text;
    }
    return Classify(codes, states, texts);
}
