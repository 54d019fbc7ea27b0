#pragma once
// Budget systems and the lookups of the budget plan screen.
//
// Table 预算体系索引, one row per budget system:
//   ID              key (64-bit); items, formulas and plan steps hang on it
//   体系编号         code, unique over all systems, ended ones included
//   体系名称         name, unique over all systems
//   预算计划字       plan word
//   部门类别代号     code of a department category (职能部门类别.部门类别代号); may be
//                   empty or name no category: such a system is still listed
//   预算类型         "预算主表" or "预算附表"
//   预算控制         "月度控制" or "年度控制"
//   起始日期         start date, the text the screen hands over (written unchanged)
//   终止日期         end date (date-time); null while the system is active
//   备注             note
//   平行审批         bit: plan steps approve in parallel; a new system starts at 0
//   利润计算公式     expanded formula of the profit or cost-total item
//   利润计算对应科目 the subject code that formula belongs to
//   CzyDH, updatedate  operator and time ("yyyy/MM/dd HH:mm:ss") of the last write
//
// Budget-adjustment routes (预算调整审批路径设置) hang on a system's code, not on its
// key: changing a system's code moves its routes along in the same transaction, and a
// system whose code any route carries cannot be deleted. Its items (预算体系明细表),
// their formulas (公式表) and its plan steps (预算审核路径设置) stay in their tables
// when the system row is deleted; they carry its key, which is never given again.
//
// One lock order. The saves of a budget system (here, and of its items, formulas, plan
// steps and adjustment routes in the other Budget*Data files) hold the tables they check
// and write in the order of LockOrder(): the system's row (预算体系索引) first, then its
// items (预算体系明细表), their formulas (公式表), its plan steps (预算审核路径设置), its
// adjustment routes (预算调整审批路径设置) and their steps (预算调整审批路径). A save
// takes a table of the list only before those after it (it may hold again one it holds
// already), so that two administrators' saves never each hold what the other waits for
// (on SQL Server a deadlock, one of the two refused as busy). A save of an item, its
// formula or the order of the items holds the system's row first (HoldSystem), even when
// it writes only the items. A save that names a department (a step of an adjustment
// route) holds the department's row (职能部门new) last, to find it stored and not ended.
//
// Text values go in as they are handed over (trimming is the caller's business); an
// empty text is stored as null, except the start date, which is stored as given.
// Every function throws DbError on a database failure and never shows a box.
#include "db/Saving.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

namespace Sql { class Row; }

namespace BudgetSystemData {

// The tables of a budget system in the order its saves hold them (see above).
const QStringList& LockOrder();
// Holds the system's row to the end of the save's transaction (Sql::Locked), the first
// of the lock order; false when the system is no longer stored.
bool HoldSystem(qint64 id);
// A start date (起始日期) as the screens hand it over, a text written as it is: compared
// with what is stored as a date (any form the suite's programs store a date in), unless
// the window read or holds a text that is no date, which is compared as a text.
Sql::Field StartDateField(const QString& read, const QString& now);

// One budget system with the name of its department category (empty when the
// category is missing).
struct BudgetSystem {
    qint64 id = 0;
    QString code;
    QString name;
    QString planWord;
    QString categoryCode;
    QString categoryName;
    QString budgetType;
    QString control;
    QString start;
    QDate end;              // invalid while the system is active
    QString note;
    bool parallel = false;
    QString profitFormula;
    QString profitSubject;
};

// What a save writes.
struct SystemInput {
    QString code;
    QString name;
    QString categoryCode;
    QString budgetType;
    QString control;
    QString start;
    QString note;
    QString planWord;
};

// The select list and joins that read BudgetSystem rows (alias A for the system);
// ReadSystem maps one row of it.
QString SystemSelect();
BudgetSystem ReadSystem(const Sql::Row& r);

// Every system (id 0) or the one with this key, in key order, ended ones included.
QList<BudgetSystem> LoadSystems(qint64 id = 0);
// The systems of the screen's list in key order: all, or the active ones only.
QList<BudgetSystem> LoadSystemList(bool showAll);

// True when another system (any but exceptId; 0 = none excepted) has this code / name.
bool CodeTaken(const QString& code, qint64 exceptId);
bool NameTaken(const QString& name, qint64 exceptId);


enum class SaveResult { Saved, NotFound, ChangedMeanwhile, CodeTaken, NameTaken, CategoryGone };
struct Inserted {
    SaveResult result;
    qint64 id = 0;
};
// Adds a system; its key, with Saved, or nothing written and CodeTaken / NameTaken when
// another system has the code or the name by then (checked in the insert's own
// transaction).
Inserted InsertSystem(const SystemInput& in);
// The fields of a system as the window read it.
SystemInput AsRead(const BudgetSystem& s);
// Writes the fields the user changed, from what the window read (`read`) to what it
// holds now (`now`), and only those: a field another changed meanwhile that the user did
// not change keeps the other's value; one both changed refuses the save
// (ChangedMeanwhile, nothing written). A changed code or name that another system has
// by then refuses it too (CodeTaken, NameTaken), checked in the save's own transaction;
// a changed code takes the system's adjustment routes along (the same transaction).
SaveResult UpdateSystem(qint64 id, const SystemInput& read, const SystemInput& now);
// Sets the end date (an invalid date makes the system active again) of the system as the
// window read it (`read`: what its list row shows, the end date included): refused
// (ChangedMeanwhile) when another changed any of it meanwhile.
SaveResult SetSystemEnd(const BudgetSystem& read, const QDate& end);

enum class DeleteResult { Deleted, NotFound, HasRoutes, ChangedMeanwhile };
// Deletes the system the window shows (`read`: what its list row shows) unless
// adjustment routes carry its code: ChangedMeanwhile (nothing deleted) when another
// changed one of those fields meanwhile, NotFound when it is no longer stored.
DeleteResult DeleteSystem(const BudgetSystem& read);

// ---- lookups ----
// The tables and columns the lookups may read; anything else is refused with a
// DbError before any SQL runs.
bool LookupAllowed(const QString& table, const QString& column);

// One column of every row of a listed table, ordered by orderBy (a listed column or
// "ID"); indexText non-empty adds "index_text = indexText". A null reads as "".
QStringList ColumnValues(const QString& table, const QString& column, const QString& orderBy,
                         const QString& indexText = QString());
// Several columns of every row of a listed table in one read, ordered by orderBy: one
// list per column asked for, in that order (a column asked for twice gets the same
// values twice). A null reads as "".
QList<QStringList> ColumnsValues(const QString& table, const QStringList& columns, const QString& orderBy,
                                 const QString& indexText = QString());
// Column returnField of the first row (by key) whose field equals value; "" when none.
QString FindValue(const QString& table, const QString& field, const QString& value, const QString& returnField);
// The row of a listed table with the next larger (next) or smaller key, as its ID and
// the table's lookup columns; empty when none.
QList<QSqlRecord> Neighbour(const QString& table, qint64 id, bool next);

}
