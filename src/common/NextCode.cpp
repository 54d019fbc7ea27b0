#include "common/NextCode.h"

#include "db/Saving.h"
#include "db/Sql.h"

#include <QSet>

#include <cmath>
#include <limits>

namespace NextCode {
QString Format(const QString& prefix, qint64 serial, int digits) {
    return prefix + QStringLiteral("%1").arg(serial, digits, 10, QLatin1Char('0'));
}

int NextNumber(const QVariant& max, const QString& what) {
    if (!max.isValid() || max.isNull()) return 1;
    bool number = false;
    const double highest = max.toDouble(&number);
    if (!number) return 1;
    // Whole numbers of an INT column are exact in a double. A maximum that is not finite
    // (a stored "nan" or "inf" reads as one) has no number after it.
    const double next = std::floor(highest) + 1;
    if (!std::isfinite(next) || next > std::numeric_limits<int>::max() || next < std::numeric_limits<int>::min())
        throw DbError(QStringLiteral("-1"), QStringLiteral("%1已达到最大值%2，不能再增加")
                                                .arg(what)
                                                .arg(std::numeric_limits<int>::max()));
    return int(next);
}

namespace {
// A LIKE pattern matching the texts that begin with prefix (escape character "\").
QString StartsWithPattern(const QString& prefix) {
    QString p;
    for (const QChar c : prefix) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            p += QLatin1Char('\\');
        p += c;
    }
    return p + QLatin1Char('%');
}
}

Code Next(const QString& table, const QString& serialColumn, const QString& codeColumn, const QString& prefix,
          int digits) {
    // Read in the insert's transaction and held until it commits: another console taking
    // the next code at the same moment waits, then reads this one's.
    const QVariant max = Sql::Scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(serialColumn, Sql::Locked(table)));
    qint64 serial = (max.isValid() && !max.isNull()) ? max.toLongLong() + 1 : 1;
    const QString first = Format(prefix, serial, digits);
    // The codes from the first candidate on, read once: bumping past them needs no
    // further query.
    QSet<QString> taken;
    const auto codes = Sql::List(
        QStringLiteral("SELECT %1 FROM %2 WHERE %1 LIKE ? ESCAPE '\\' AND %1 >= ?").arg(codeColumn, Sql::Locked(table)),
        {StartsWithPattern(prefix), first}, [](const Sql::Row& r) { return r.Text(0); });
    for (const QString& c : codes) taken.insert(c.toCaseFolded());  // keys may ignore letter case
    QString code = first;
    while (taken.contains(code.toCaseFolded())) code = Format(prefix, ++serial, digits);
    return {code, serial};
}
}
