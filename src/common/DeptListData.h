#pragma once
// The rows of a keyed list dialog (DeptListDialog): a table that holds, under one key,
// a list of codes (usually department codes) with their names read from a lookup table.
// Table and column names come from the dialog's fixed configuration in the code and are
// checked to be plain names; every value is bound.
#include <QDate>
#include <QList>
#include <QString>

namespace DeptListData {

// Where a keyed list is stored.
struct Table {
    QString table;          // e.g. 文件使用部门设置
    QString keyColumn;      // the dialog's key, e.g. 文件编号
    QString codeColumn;     // the listed code, e.g. 部门
    bool openRowsOnly = false;   // list only rows whose 终止日期 is null
    bool integerKey = false;     // the key column holds a whole number (a row's ID elsewhere)
    QString startDateColumn;     // when set, an insert writes today's date there
    QString lookupTable = QStringLiteral("职能部门New");   // where the code's name is read
    QString lookupCode = QStringLiteral("职能部门编号");
    QString lookupName = QStringLiteral("职能部门名称");
    // The lookup's rows end (a department's 终止日期): a code is written only while its
    // row is stored and in use. False for a lookup whose rows never end (contract types):
    // a code is written while its row is stored.
    bool lookupEnds = true;
    // The record the list belongs to (a document kind, a contract type, a route, a
    // handler): a save writes only while a row of parentTable has the key in parentColumn.
    QString parentTable = {};
    QString parentColumn = {};
};

struct Entry {
    qint64 id = 0;
    QString code;
    QString name;
};

// The rows of the key whose code is in the lookup table, in stored order (ID); none
// for a whole-number key that is not a whole number.
QList<Entry> Load(const Table& t, const QString& key);

// One row of the list as the dialog saves it: id 0 for a new row; a stored row carries
// the code the window read for it.
struct Pending {
    qint64 id = 0;
    QString code;
    QString read = {};
};
enum class Outcome {
    Saved,             // the user's changes were written
    ChangedMeanwhile,  // a stored row the user gave another code holds another's code now: nothing written
    ParentGone,        // the record the list belongs to is no longer stored: nothing written
    CodesGone,         // a code the save would write is no longer stored (or has ended): nothing written
};
struct Saved {
    Outcome outcome = Outcome::Saved;
    QList<qint64> ids;  // per row given: its own ID, the new one, or 0 for a row not written
    QStringList gone = {};  // CodesGone: the codes another deleted or ended meanwhile
};
// Saves what the user changed of the list, over what the window read, in one
// transaction; the rows another administrator added, changed or removed meanwhile are
// left as they are:
// - a stored row whose code the user changed is updated, only while it still holds the
//   code the window read (another's code there refuses the whole save); a row another
//   removed meanwhile has its new code added as a new row;
// - a new row is inserted, unless another stored the same code meanwhile (the list holds
//   more rows of that code than the window read): the other's row stands for it;
// - a stored row the user left as read is not written.
// The record the list belongs to is checked in the same transaction: when it is gone,
// nothing is written. So are the codes the save writes (new rows, rows given another
// code) in the lookup table: one another deleted, or ended where the lookup's rows end,
// refuses the save (CodesGone, nothing written). Nothing is written when the key is blank (or, for a whole-number
// key, not a whole number).
Saved Save(const Table& t, const QString& key, const QList<Pending>& rows, const QDate& today = QDate::currentDate());
enum class Removal { Deleted, Gone, ChangedMeanwhile };
// Deletes one stored row, only while it holds the code the window read (empty: whatever it
// holds).
Removal Delete(const Table& t, qint64 id, const QString& read = QString());
}
