#pragma once
// Dates as the suite's programs store them, read by one reader, and the time stamps that
// stand for a version of a row.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace Sql {
// A date or date-time as stored, in whatever form the suite's programs store it: a date
// or date-time value (ODBC), or a text "yyyy-MM-dd", "yyyy/M/d", "yyyy.M.d", the month and
// day padded or not, with or without a time ("H:mm", "HH:mm:ss", a fraction of a second
// such as SQL Server's ".997", after a blank or a 'T'). Null, empty and a text it cannot
// read are no date (invalid). Every reader of a stored date reads it through this one:
// the windows (Row::Date, Row::DateTime), the saves' comparison of what was read with
// what is stored (Saving.h), and the readers of a date shown as the text it is stored in.
QDateTime StoredDateTime(const QVariant& v);
QDate StoredDate(const QVariant& v);

// A stored date in SQL, compared and ordered as the date it names (`expression` is a
// column from the code, or "?" for a bound date): the expression itself on SQL Server,
// where a DATETIME column compares as a date; on the embedded database the date as the
// reader above reads it, written "yyyy-MM-dd HH:mm:ss.zzz", or Null where it names no
// date (Null, empty, a text it cannot read). Both sides of a comparison go through it:
//   StoredDateSql("终止日期") + " >= " + StoredDateSql("?"), bound with DateValue(day).
// On SQL Server a text column stays a text: there a date kept as text is compared in
// memory, read by the reader above.
QString StoredDateSql(const QString& expression);

// A time stamp that stands for a version of a row (when a file was stored): the current
// time at the precision the database keeps a DATETIME (SQL Server: steps of 1/300 s,
// read back as .000, .003 or .007; the embedded database: milliseconds), so that the
// stamp a window keeps for what it wrote is the one read back. StampValue binds one with
// its milliseconds.
QDateTime StampNow();
QVariant StampValue(const QDateTime& dt);
}
