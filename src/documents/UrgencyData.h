#pragma once
// Urgency levels of administrative documents (XZ紧急程度) with their handling time
// limits and exempt positions, the two urgency time periods (紧急程度时间段设置), and
// the current positions offered as exempt. Every function runs on the shared
// connection and throws DbError.
#include "db/Saving.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QString>
#include <optional>

namespace UrgencyData {

// One urgency level. The exempt positions are kept as two texts joined with "|": the
// names and the codes (岗位代号), at the same places in both.
struct Level {
    qint64 id = 0;
    QString name;   // 紧急程度; never changes once stored
    double hours = 0;  // 时限; 0 = no limit
    QString posts;  // 岗位; "" when there is none
    QString codes;  // 岗位编号; "" when there is none
    int order = 0;  // 序
};

// Every level, by 序 (then by ID).
QList<Level> LoadLevels();

enum class LevelSave {
    Saved,
    NameTaken,
    NotFound,          // the level is no longer stored: nothing written
    ChangedMeanwhile,  // a value the user changed holds another's value now: nothing written
    PositionGone,      // a position ticked anew was ended or deleted meanwhile: nothing written
};
// Inserts a level at the end of the list (序 = the largest 序 + 1); level.id and
// level.order receive the stored values. NameTaken: a level of that name exists.
// Empty posts store Null in both position columns.
LevelSave AddLevel(Level& level);
// Saves what the user changed of the hours and the exempt positions of the stored level
// `read` (as the window read it; its name and order stay as stored), each only while it
// still holds what was read. Empty posts store Null in both position columns.
LevelSave UpdateLevel(const Level& read, const Level& level);
// Deletes the level `read` (found by its ID) and numbers the remaining levels 1..n in
// their order, in one transaction, only while its name, hours and exempt positions are
// stored as the window read them (its place in the order may have changed):
// ChangedMeanwhile when another changed them meanwhile, Gone when the level is no longer
// stored; nothing written then. Saved when deleted.
Sql::Update DeleteLevel(const Level& read);
struct Moved {
    Sql::Update result = Sql::Update::Saved;  // Saved, Gone or ChangedMeanwhile
    int position = 0;                         // its place in the stored order afterwards, from 1
};
// Moves a level one place up or down, past `neighbourId` (the level next to it as the
// list shows them), in the order as stored when it is moved: the two take their new
// places (1..n) as their 序 (and so does any other level whose 序 is out of line), in
// one transaction. Gone when either level is no longer stored; ChangedMeanwhile when the
// two are no longer next to each other as stored (another moved one or put a level
// between them). Nothing is written unless Saved.
Moved MoveLevel(qint64 id, qint64 neighbourId, bool up);

// A current position (终止日期 null) with its department.
struct Position {
    QString department;  // 职能部门代号
    QString code;        // 岗位代号
    QString name;        // 岗位名称
};
// The current positions of one department, by 岗位代号.
QList<Position> DepartmentPositions(const QString& departmentCode);

// The active departments (终止日期 null) that have at least one current position.
QStringList DepartmentsWithPositions();

// Current positions read a few departments at a time for the position picker.
struct PositionRead {
    // Each department read whole: all its current positions, by 岗位代号 (then ID).
    QHash<QString, QList<Position>> departments;
    // Each code of those positions, and each code asked for: the departments of the
    // current positions that carry it, by ID (empty when none does). A code carried by
    // more than one current position is told apart by these.
    QHash<QString, QStringList> holders;
};
// One department read whole.
PositionRead ReadDepartment(const QString& departmentCode);
// Every department that holds a current position with one of the codes, read whole.
// Long lists of codes are read a bounded number of codes per query.
PositionRead ReadDepartmentsOfCodes(const QStringList& codes);
// The codes in ascending 岗位代号 as the database orders them, each once; a code that
// no position carries any more comes last, in the order given.
QStringList InCodeOrder(const QStringList& codes);
// The most codes bound in one query.
inline constexpr int kCodesPerQuery = 500;

// The two time periods: urgent documents ("紧急") and normal documents ("一般").
struct Period {
    QString hours;     // 时间长度 as text; "0" when the row is missing
    QString post;      // 岗位: the exempt position's code; "" when none
    QString postName;  // its 岗位名称, whatever its end date; "" when unknown
};
struct Periods {
    Period urgent;
    Period normal;
};
// Reads the rows; a row named "紧急" fills the urgent period, any other the normal one
// (a later row of a class overwrites an earlier one).
Periods LoadPeriods();
// Writes what the user changed of both rows (a missing row is created) in one
// transaction: 时间长度 and 岗位 (Null when post is empty), each only while it still holds
// what the window read (`read`; a missing row reads as "0" and no post). Other columns
// are left as they are. ChangedMeanwhile, and nothing written, when another changed a
// value the user changed; PositionGone when a position picked anew is no longer stored
// or in use (checked and held in the save's transaction).
enum class PeriodSave { Saved, ChangedMeanwhile, PositionGone };
PeriodSave SavePeriods(const Periods& read, const Periods& now);

}
