#pragma once
// The one error type of the database layer. It carries what a box shows; the layer
// itself never shows anything (see common/Errors.h for the boxes).
#include <QList>
#include <QString>
#include <stdexcept>

class DbError : public std::runtime_error {
public:
    // What the failure means for the administrator: another user or program holds the
    // database, so that nothing was done and the same action works again in a moment
    // (Busy); the connection to the database server is gone (Lost); anything else.
    enum class Kind { Other, Busy, Lost };

    DbError(const QString& number, const QString& description, Kind kind = Kind::Other);
    QString number;       // native error code, or "-1"
    QString description;
    Kind kind = Kind::Other;

    // The kind of a failure of the embedded database, from SQLite's result code, primary
    // or extended (SQLITE_BUSY and SQLITE_LOCKED with all their extended codes are Busy).
    static Kind OfSqlite(int code);
    // The kind of a failure reported through ODBC (SQL Server), from the native code and
    // the text as Qt's ODBC driver gives them: one native code (the last diagnostic
    // record's) and the records' texts joined by blanks, or, from Qt versions that report
    // every record, the native codes joined by ";" and the texts followed by ", " and the
    // records' SQLSTATEs joined by ";".
    static Kind OfOdbc(const QString& number, const QString& description);

    // One diagnostic record that a failed ODBC call left: the server's or the driver's
    // own number, the SQLSTATE and the text.
    struct OdbcRecord {
        int native = 0;
        QString state;
        QString text;
    };
    // The kind of a failure reported through ODBC, from every record it left: busy or lost
    // when any of them says so, whatever follows (a deadlock, 1205, or a lock time-out,
    // 1222, is followed by "The statement has been terminated.", 3621).
    static Kind OfOdbc(const QList<OdbcRecord>& records);
};
