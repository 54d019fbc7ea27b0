#pragma once
// Positions allowed to prepare expense claims for other departments (the flag
// 岗位信息new.非本部门制单) and the departments each may prepare them for
// (报销部门设置). Codes are carried as text, exactly as stored.
// Every function runs on the shared connection and throws DbError on failure.
#include <QList>
#include <QString>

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
// Sets the flag to 1, unless the position is a preparer already or no longer stored
// (nothing written then).
MakeResult MakePreparer(const QString& postCode);
// Deletes the preparer's departments, then sets its flag to 0, in one transaction; false,
// with nothing written, when the position is no longer a preparer (another administrator
// ended it, or the position was deleted).
bool EndPreparer(const QString& postCode);

bool HasDepartment(const QString& postCode, const QString& deptCode);
enum class AddResult { Added, AlreadyThere, PreparerGone };
// Adds a department to a preparer. The position must still be a preparer and the pair
// not yet stored, as the insert itself finds them; otherwise nothing is written.
AddResult AddDepartment(const QString& postCode, const QString& deptCode);
// False when the pair was no longer stored.
bool RemoveDepartment(const QString& postCode, const QString& deptCode);

}
