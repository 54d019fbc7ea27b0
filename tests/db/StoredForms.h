#pragma once
// The forms in which the suite's programs store a date, and the date each names as the
// one reader of stored dates reads it (db/StoredDate.h); an invalid date-time where the
// form names no date.
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

struct StoredForm {
    const char* name;
    QVariant stored;
    QDateTime reads;
};

inline QList<StoredForm> StoredForms() {
    const QDate day(2020, 1, 15);
    const QDateTime none;
    return {
        {"ISO date", "2020-01-15", day.startOfDay()},
        {"unpadded", "2020-1-15", day.startOfDay()},
        {"slash", "2020/01/15", day.startOfDay()},
        {"unpadded slash", "2020/1/5", QDate(2020, 1, 5).startOfDay()},
        {"a program's Now on a Chinese desktop", "2020/1/15 10:20:30", QDateTime(day, QTime(10, 20, 30))},
        {"unpadded with a time", "2020-1-15 10:20:30", QDateTime(day, QTime(10, 20, 30))},
        {"unpadded hour, no seconds", "2020-1-15 8:05", QDateTime(day, QTime(8, 5))},
        {"with milliseconds", "2020-01-15 10:20:30.123", QDateTime(day, QTime(10, 20, 30, 123))},
        {"SQL Server's datetime text", "2020-01-15 10:20:30.997", QDateTime(day, QTime(10, 20, 30, 997))},
        {"SQL Server's datetime2 text", "2020-01-15 10:20:30.9970000", QDateTime(day, QTime(10, 20, 30, 997))},
        {"T separator", "2020-01-15T10:20:30", QDateTime(day, QTime(10, 20, 30))},
        {"T separator with milliseconds", "2020-01-15T10:20:30.500", QDateTime(day, QTime(10, 20, 30, 500))},
        {"blanks around", "  2020/1/15  ", day.startOfDay()},
        {"empty", "", none},
        {"null", QVariant(), none},
        {"not a date", "明天", none},
        {"no such day", "2020/2/30", none},
        {"no such time", "2020-01-15 25:00:00", none},
    };
}

// Through ODBC a DATETIME column holds date-time values only (as on SQL Server): the
// other forms reach the reader through a text column. (The SQLite ODBC driver that stands
// in for SQL Server parses a text in a DATETIME column itself, and reads past its buffer
// on some of them.)
inline bool IsValueForm(const StoredForm& f) {
    static const QSet<QString> valueForms = {"ISO date", "with milliseconds", "SQL Server's datetime text", "null"};
    return valueForms.contains(QString::fromUtf8(f.name));
}
