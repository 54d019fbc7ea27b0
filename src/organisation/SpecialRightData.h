#pragma once
// Special rights (专项审核权限表): named rights held by a department and one of its
// positions.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace SpecialRightData {

// One right of a type, with the names of its department, position and holder.
struct Right {
    qint64 id = 0;
    QString deptCode;    // 部门代号
    QString deptName;    // 职能部门名称
    QString postCode;    // 岗位代号
    QString postName;    // 岗位名称
    QString holderName;  // 姓名 of the position's holder; empty when vacant
};

// A position of a department offered by the position picker.
struct Post {
    QString code;        // 岗位代号
    QString name;        // 岗位名称
    QString holderName;  // 姓名; empty when vacant
};

// The distinct types that rights exist for, in order.
QStringList LoadTypes();

// The rights of a type whose department and position still exist (ended ones
// included), ordered by the position's code.
QList<Right> LoadRights(const QString& type);

// The positions of a department that are valid on the given day: started on or
// before it and not ended by it.
QList<Post> LoadCurrentPosts(const QString& deptCode, const QDate& day);

// A stored right as the window read it (or last saved it).
struct RightRead {
    QString type;        // 类型
    QString deptCode;    // 部门代号
    QString postCode;    // 岗位代号
};

enum class SaveResult {
    Saved,
    BlankType,         // the type is empty
    Duplicate,         // another row already gives this type to this department and position
    PostNotInDept,     // the position does not belong to the department
    ChangedMeanwhile,  // another administrator changed the right meanwhile: nothing written
    Gone,              // the right is no longer stored (another deleted it): nothing written
    DepartmentGone,    // the department is no longer stored, or has ended: nothing written
    PostGone,          // the position is no longer stored, or has ended: nothing written
};

// Saves a right. A new one (id 0) is inserted and id set to its key. A stored one is
// written over what the window read of it (`read`): only what the user changed is
// written; a department or position another administrator changed meanwhile refuses
// the save (a department and its position are one choice: the half the user kept must
// still be as read), and a right deleted meanwhile is not written again. Refuses a blank
// type, a department or position another deleted or ended, a duplicate and a position of another
// department, as stored when the save runs (read held in the save's transaction).
// Throws DbError on a database failure.
SaveResult SaveRight(qint64& id, const QString& type, const QString& deptCode, const QString& postCode, const RightRead& read);

enum class DeleteResult {
    Deleted,
    ChangedMeanwhile,  // another gave the right another type, department or position: nothing deleted
    Gone,              // no right has the key any more (another deleted it): nothing deleted
};
// Deletes the right id only while it is stored as the window read it (`read`).
DeleteResult DeleteRight(qint64 id, const RightRead& read);

// True when the type is blank (empty or only blanks).
bool IsBlankType(const QString& type);
}
