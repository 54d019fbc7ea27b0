#pragma once
// Positions allowed to prepare expense claims for other departments (the flag
// 岗位信息new.非本部门制单) and the departments each may prepare them for
// (报销部门设置). Codes are carried as text, exactly as stored.
// Every function runs on the shared connection and throws DbError on failure.
#include <QList>
#include <QString>
#include <QStringList>

namespace PreparerData {

struct Preparer {
    QString postCode;   // 岗位代号
    QString postName;   // 岗位名称
    QString deptCode;   // 职能部门代号 of the position
    QString deptName;   // 职能部门名称
};
struct PreparerDepartment {
    QString code;       // 部门编号
    QString name;       // 职能部门名称
};

// Every flagged position whose department has a 职能部门new row, by position code
// (end dates are not looked at).
QList<Preparer> LoadPreparers();
// The preparer's departments that have a 职能部门new row, in the order the database gives.
QList<PreparerDepartment> LoadPreparerDepartments(const QString& postCode);

bool IsPreparer(const QString& postCode);
enum class MakeResult { Made, AlreadyPreparer, PositionGone };
// Sets the flag of the position the tree shows (its code and name) to 1, while the
// position and its department are stored and in use, as read in the write's
// transaction; nothing is written when it is a preparer already, or ended, deleted or
// renamed by another meanwhile (PositionGone).
MakeResult MakePreparer(const QString& postCode, const QString& postName);

// The preparer as the window lists it: its position's code, name and department.
struct PreparerShown {
    QString postCode;
    QString postName;
    QString deptCode;
};
enum class EndResult {
    Ended,              // the departments listed deleted, then the flag set to 0
    DepartmentsRemain,  // the departments listed deleted; others remain, and the flag with them
    Gone,               // no longer a preparer (another ended it, or the position was deleted): nothing written
    ChangedMeanwhile,   // another renamed the position or moved it to another department: nothing written
};
struct Ended {
    EndResult result = EndResult::Ended;
    QList<PreparerDepartment> remaining;  // DepartmentsRemain: the departments another added meanwhile
};
// Ends the preparer the window shows: deletes the departments the window listed for it
// (`listed`, their codes), and then, when no department of it remains, sets its flag to 0,
// in one transaction. A department another added meanwhile stays, and so does the flag.
Ended EndPreparer(const PreparerShown& preparer, const QStringList& listed);

bool HasDepartment(const QString& postCode, const QString& deptCode);
enum class AddResult {
    Added,
    AlreadyThere,
    PreparerGone,     // the position is no longer a preparer: nothing written
    PositionEnded,    // the preparer's position has ended or was deleted: nothing written
    DepartmentGone,   // the department has ended or was deleted: nothing written
};
// Adds a department to a preparer. The position must still be a preparer and in use, the
// department stored and in use, and the pair not yet stored, as read in the insert's
// transaction; otherwise nothing is written.
AddResult AddDepartment(const QString& postCode, const QString& deptCode);
// Takes a department the window listed from a preparer; false when the pair was no longer
// stored.
bool RemoveDepartment(const QString& postCode, const QString& deptCode);

}
