#pragma once
// Saving records that other administrators change at the same time. Several consoles
// (and the suite's other programs) write the same tables: a window's save writes only
// what its user changed, and only over what the window read.
// - A record's update (UpdateChanged) writes the fields whose value the user changed and
//   leaves the others as they are stored now. A changed field that another changed
//   meanwhile refuses the save: nothing is written. The check and the write are one
//   transaction that holds the row from the read to the commit, on both databases.
// - A write under a parent checks the parent in the same transaction (an Exists over
//   Locked(parent) inside the save's Transaction); numbers and "already exists" checks are
//   read inside the save's transaction too, the same way, never from the window's list.
// - A list of children is saved as the user's difference (DifferenceOf): what the user
//   added and removed; a child another added or removed meanwhile is left as it is.
#include "db/Sql.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>

namespace Sql {

// How a column is read for the window, and so how what is stored is compared with what
// the window read:
// - Text: a null reads as empty; compared as the window shows it, whatever its line
//   breaks (CR LF, LF or CR) and blanks after its end (as SQL Server compares texts);
// - Trimmed: the same, blanks at both ends dropped;
// - Lines: a multi-line text, compared as Text; a changed one is written with CR LF, as
//   the suite's programs store a line break;
// - Number: a number (a null reads as 0), compared as a number;
// - Flag: a yes/no (Row::Flag);
// - Date / DateTime: a date, or a date and time to the second (a null reads as no date),
//   in any form it is stored in (StoredDateTime);
// - Stamp: a time that stands for a version of the row (when a file was stored),
//   compared exactly, at the precision the database keeps it (a stamp from StampNow is
//   stored as it is and read back the same), and written with its milliseconds;
// - Value: the value as read, compared as it is.
enum class As { Text, Trimmed, Lines, Number, Flag, Date, DateTime, Stamp, Value };

// One column of a record: what the window read, and what it holds now.
struct Field {
    QString column;     // a name from the code, never from input
    As as = As::Text;
    QVariant read;      // as the window read it
    QVariant now;       // as the window holds it now
    // The value to write when the field changed, where it is not `now` as such (a text
    // written as null when empty, a number written as its text). Dates and date-times are
    // written as date values without it.
    QVariant write = {};
};

// Whether two values of a column mean the same, read as `as` reads them.
bool Same(As as, const QVariant& a, const QVariant& b);
// The value a column holds, read from a row as `as` reads it.
QVariant ReadAs(As as, const Row& row, int column);

enum class Update {
    Saved,             // the changed fields were written
    Unchanged,         // the user changed nothing: nothing written, the record is there
    ChangedMeanwhile,  // a field the user changed holds another's value now: nothing written
    Gone,              // the record is no longer stored: nothing written
};

// Writes the fields of one row of `table` (found by `keyWhere`, "UniqueID = ?", with
// `key`) whose `now` differs from what was `read`, and then `stamps` (the audit columns:
// operator and time), only when some field is written. Each field written must still hold
// what the window read (or already what the user wants). The row is read and written in
// one transaction (the caller's, when one is open: a record saved with its links) that
// holds it from the read to the commit (Locked), so the comparison made here, in the
// terms the window reads the column in, is the only one: no other write can come between
// it and the update, whatever form the database stores the value in. Table and column
// names come from the code.
Update UpdateChanged(const QString& table, const QString& keyWhere, const QVariantList& key, const QList<Field>& fields,
                     const QList<QPair<QString, QVariant>>& stamps = {});

// Deletes the row of `table` found by `keyWhere` with `key` only while it is the record
// the window read: each field's stored value, read as `as` reads it, still the field's
// `read` (its `now` is not used). For a table whose key is a code another may give again
// (no identity of its own), this is what marks the row as the one shown. Gone when no row
// has the key; ChangedMeanwhile when a field holds another value now (another changed the
// record, or deleted it and stored a new one under the same code): nothing deleted. Saved
// when deleted. The row is read and deleted in one transaction that holds it (the
// caller's, when one is open).
Update DeleteAsRead(const QString& table, const QString& keyWhere, const QVariantList& key, const QList<Field>& fields);

// Holds the row of `table` found by `keyWhere` with `key` to the end of the caller's
// transaction (Locked) and tells whether it is still the record the window read: Saved
// when each field's stored value, read as its `as` reads it, is the field's `read` (every
// row of the key, where a table holds one twice); Gone when no row has the key;
// ChangedMeanwhile otherwise. Nothing is written. Call it inside the write's Transaction.
Update HeldAsRead(const QString& table, const QString& keyWhere, const QVariantList& key, const QList<Field>& fields);

// An end, switch or tick of a record: writes `fields` as UpdateChanged writes them, only
// while each field of `shown` (the record as the window shows it: its code, name and the
// other columns the user sees) is still what the window read. Another's rename of the
// record, or a new record stored under its key, refuses it (ChangedMeanwhile); nothing is
// written then. One transaction (the caller's, when one is open) holds the row from the
// check to the write.
Update UpdateAsRead(const QString& table, const QString& keyWhere, const QVariantList& key, const QList<Field>& shown,
                    const QList<Field>& fields, const QList<QPair<QString, QVariant>>& stamps = {});

// The children the user added to a list and those removed from it, from the list as the
// window read it and as the user left it; each in the order of its own list.
template <class T> struct Difference {
    QList<T> added;
    QList<T> removed;
    bool IsEmpty() const { return added.isEmpty() && removed.isEmpty(); }
};
template <class T> Difference<T> DifferenceOf(const QList<T>& read, const QList<T>& now) {
    Difference<T> d;
    const QSet<T> before(read.cbegin(), read.cend());
    const QSet<T> after(now.cbegin(), now.cend());
    QSet<T> seen;
    for (const T& t : now)
        if (!before.contains(t) && !seen.contains(t)) {
            d.added << t;
            seen.insert(t);
        }
    seen.clear();
    for (const T& t : read)
        if (!after.contains(t) && !seen.contains(t)) {
            d.removed << t;
            seen.insert(t);
        }
    return d;
}

// Line breaks as the suite's programs store them (CR LF), from a text typed with LF.
QString WithCrLf(const QString& text);

// A table named in a save's check, held from the read to the save's commit: on SQL Server
// "table WITH (UPDLOCK, HOLDLOCK)" (an update lock on the rows read, and on the range where
// a row would be, kept to the end of the transaction; another console's check waits, its
// reads do not); elsewhere the hint is dropped when the statement is prepared, the
// embedded database's save transaction holding the whole database for writing. A check
// whose answer a save's insert or update relies on (a next number, "already exists", a
// parent still there) reads its table this way, inside the save's Transaction.
QString Locked(const QString& table);

// The codes among those given that no row of `table` holds in `column` any more (each
// once, in the order given), read inside the save's Transaction and held to its commit
// (Locked), so that none can be removed before the save writes under them. The codes are
// counted by the column's index, at most 1,000 a statement (SQL Server takes 2,100 values
// a statement, and a lock per code read stays below the count at which it would lock the
// whole table), never one statement a code nor the whole table; only a statement that
// finds fewer codes than it asked for (or was given one twice) is read again, by code, to
// name those gone. Table and column come from the code, never from input.
// Which rows of the table hold a code for CodesNotStored: any row, or only a live one (a
// department, position, office or subject whose 终止日期 is null, an employee whose 离职日期
// is null, a document kind whose 撤消日期 is null: one another ended meanwhile counts as
// gone, as one deleted does). LiveEndColumn names the column that ends a row of a table.
enum class Holding { AnyRow, LiveRow };
QString LiveEndColumn(const QString& table);
QStringList CodesNotStored(const QString& table, const QString& column, const QStringList& codes,
                           Holding holding = Holding::AnyRow);

// The text of a SELECT, an UPDATE or a DELETE over a table and columns that the code names
// (never input): "SELECT columns FROM table WHERE where", "UPDATE table SET sets WHERE
// where", "DELETE FROM table WHERE where".
QString SelectText(const QString& columns, const QString& table, const QString& where);
QString UpdateText(const QString& table, const QString& sets, const QString& where);
QString DeleteText(const QString& table, const QString& where);
}
