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
};

struct Entry {
    qint64 id = 0;
    QString code;
    QString name;
};

// The rows of the key whose code is in the lookup table, in stored order (ID); none
// for a whole-number key that is not a whole number.
QList<Entry> Load(const Table& t, const QString& key);

// One row of the list as the dialog saves it: id 0 for a new row.
struct Pending {
    qint64 id = 0;
    QString code;
};
// Updates the code of every stored row and inserts every new row under the key, in
// one transaction. Nothing is written when the key is blank (or, for a whole-number
// key, not a whole number). Returns the ID of every row given, in order: its own for a
// stored row, the new one for an inserted row, 0 for a row not written.
QList<qint64> Save(const Table& t, const QString& key, const QList<Pending>& rows,
                   const QDate& today = QDate::currentDate());
// Deletes one row; false when it was not there.
bool Delete(const Table& t, qint64 id);

}
