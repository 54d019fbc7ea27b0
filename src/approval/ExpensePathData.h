#pragma once
// Expense-claim approval paths. A path applies to claims of one department category,
// one expense category and one amount range; its approval steps are numbered 1 … n,
// each a department and one of its positions, optionally with a level name.
#include "db/Saving.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace ExpensePathData {
// The fixed expense category offered after the categories of the chart of accounts.
inline const QString kSettlementRefund = QStringLiteral("结账退款");
// The level of the auxiliary-ledger step, set only through its tick.
inline const QString kLedgerLevel = QStringLiteral("金蝶辅助账");

// Amounts are held in cents, as the columns keep them (DECIMAL(18,2)). A typed amount
// is a decimal number ("1234", "-5", "1234.5", ".5", "20000.456"); like the database it
// is rounded to two decimals, half away from zero, and it must then fit the column:
// at most sixteen digits before the point.
inline constexpr int kAmountWholeDigits = 16;
inline constexpr qint64 kAmountMaxCents = 999999999999999999;  // 9999999999999999.99
enum class AmountCheck { Valid, NotNumber, TooLarge };
struct TypedAmount {
    AmountCheck check = AmountCheck::NotNumber;
    qint64 cents = 0;  // when valid
};
TypedAmount ParseAmount(const QString& typed);
// An amount as the screen shows it: at least one digit before the point, exactly two
// after it, no grouping ("1234.50", "0.00", "-5.00").
QString AmountText(qint64 cents);
// A stored amount (a number or a decimal text) in cents; nothing when the cents do
// not fit in 64 bits (the loaders then refuse the row with a DbError).
std::optional<qint64> StoredCents(const QVariant& value);

struct DeptCategory {
    QString code;
    QString name;
};
// Every department category, ended ones included, by code.
QList<DeptCategory> LoadDeptCategories();

struct ClaimCategory {
    qint64 id = 0;
    QString name;
};
// Every expense category, terminated ones included, in the order they were created.
QList<ClaimCategory> LoadClaimCategories();

struct Path {
    qint64 id = 0;
    QString code;
    QString name;
    QString deptCategory;      // code
    QString deptCategoryName;
    QString claimCategory;     // category name or "结账退款"
    qint64 lower = 0;          // cents
    qint64 upper = 0;          // cents
    bool headApproves = false; // the head of the claimant's own department approves
    QString level;             // the level that corresponds to the department head
    QString remark;
    QDate ended;               // 终止日期; invalid while the path is live
};
// The live paths whose department category exists, grouped by department category.
QList<Path> LoadPaths();
// One path by ID (live or not), when its department category exists.
std::optional<Path> LoadPath(qint64 id);

// What the header editor writes.
struct PathFields {
    QString code;
    QString name;
    QString deptCategory;
    QString claimCategory;
    qint64 lower = 0;
    qint64 upper = 0;
    bool headApproves = false;
    QString level;  // empty is stored as null
    QString remark;
};
enum class SaveResult {
    Saved,
    CodeTaken,
    NotFound,
    CategoryGone,  // the department category is no longer stored: nothing written
};
struct PathSave {
    SaveResult result = SaveResult::Saved;
    qint64 id = 0;
};
// Adds a path; refused when a live path already has the code, or when its department
// category is no longer stored (CategoryGone). Start date today.
PathSave InsertPath(const PathFields& fields);
// What a save of a path's header came to: as Sql::Update, or CategoryGone when the
// department category chosen anew is no longer stored (nothing written).
enum class PathUpdate { Saved, Unchanged, ChangedMeanwhile, Gone, CategoryGone };
// Saves the path the window read (`read`, found by its ID) with what its editors hold
// now: only the fields the user changed are written (never the code), with the start
// date today and the audit stamp. A changed field that another changed meanwhile refuses
// the save; a path no longer stored is Gone; a category chosen anew that is no longer
// stored is CategoryGone.
PathUpdate UpdatePath(const Path& read, const PathFields& now);

// True when the path has a step without an end date.
bool HasLiveSteps(qint64 pathId);
enum class DeleteResult { Deleted, HasSteps, NotFound, ChangedMeanwhile };
// Deletes the path the window read (`read`), unless it has a live step (steps with an
// end date stay as they are): HasSteps when it has one, another's added meanwhile too;
// ChangedMeanwhile (nothing deleted) when another changed the path meanwhile; NotFound
// when it is no longer stored.
DeleteResult DeletePath(const Path& read);

struct Step {
    qint64 id = 0;
    int number = 0;
    QString level;
    QString department;
    QString departmentName;  // "" when the department is gone
    QString position;
    QString positionName;    // "" when the position is gone
    QString holder;          // "" when the position has no holder
};
// The live steps of a path by number, also those whose position has no holder or
// whose department or position is gone.
QList<Step> LoadSteps(qint64 pathId);
// The number a new step of the path is offered: the highest live number + 1.
int NextStepNumber(qint64 pathId);

// An active position of a department with its holder.
struct Post {
    QString code;
    QString name;
    QString holder;
};
// The active positions of a department that have a holder, by position code.
QList<Post> LoadPosts(const QString& department);

struct StepFields {
    // The step's number as typed; for a new step 0 gives the number after the path's
    // highest live one, decided from what is stored when the step is.
    int number = 0;
    QString level;  // empty is stored as null
    QString department;
    QString position;
};
enum class StepResult {
    Saved,
    PathGone,
    NotFound,
    ChangedMeanwhile,
    DepartmentGone,  // the department picked is no longer stored, or ended: nothing written
    PositionGone,    // the position picked is no longer stored, or ended: nothing written
};
struct StepSave {
    StepResult result = StepResult::Saved;
    qint64 id = 0;
    int number = 0;  // the number stored
};
// Adds a step to a live path, the live path and the step's department and position (each
// stored and not ended) checked together with the insert.
StepSave AddStep(qint64 pathId, const StepFields& fields);
// Saves a live step the window read (`read`) with what its editors hold now: only the
// fields the user changed among number, level, department and position are written, with
// the start date today, the remark emptied and the audit stamp. A changed field that
// another changed meanwhile refuses the save (ChangedMeanwhile); a step ended or no longer
// stored is NotFound; a department or position written that is no longer stored, or ended,
// is DepartmentGone or PositionGone (checked with the write).
StepResult UpdateStep(const Step& read, const StepFields& now);
// Deletes the live step of path `pathId` the window read (`read`: its number, level,
// department and position) and lowers by one the number of every later step of its path,
// ended ones included, together. NotFound when the step is gone; ChangedMeanwhile
// (nothing deleted) when another changed it meanwhile.
StepResult DeleteStep(qint64 pathId, const Step& read);
// Moves a live step one place up or down past otherId, the step the window lists next
// to it: the two change places, and every live step of the path then holds its place as its
// number (1 … n), together. NotFound when either is not a
// live step of the path; ChangedMeanwhile (nothing written) when otherId is no longer the
// live step next to it on that side as stored (another moved one of them, or put a step
// between them).
StepResult SwapSteps(qint64 id, qint64 otherId, bool up);
}
