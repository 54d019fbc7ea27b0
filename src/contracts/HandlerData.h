#pragma once
// The contract-affair handlers (合同事务处理人) and the positions their picker offers.
#include "db/Saving.h"

#include <QDate>
#include <QList>
#include <functional>
#include <optional>
#include <QString>
#include <QStringList>

namespace HandlerData {

struct Handler {
    qint64 id = 0;
    QString dept, post;          // 部门, 岗位 codes
    QString deptName, postName;  // 职能部门名称, 岗位名称
    QString holderNo, holderName;  // 工号, 姓名 of the holder; empty when the position is vacant
    bool holderKnown = false;    // the position has a holder on file
    bool draft = false, view = false;
    bool ended = false;
};

// Handlers whose department and position exist, in department order.
QList<Handler> LoadHandlers(bool includeEnded);
// The same handlers, each handed to each as it is read (one Handler, filled anew for
// every row): for a caller that keeps only what it makes of them.
void ReadHandlers(bool includeEnded, const std::function<void(const Handler&)>& each);
// One handler as it is stored now, as the list reads it (nothing when it is gone, or its
// department or position row is missing).
std::optional<Handler> LoadHandler(qint64 id);

enum class SaveResult {
    Saved,             // written (or the user changed nothing)
    ChangedMeanwhile,  // a value the user changed holds another's value now: nothing written
    Gone,              // the handler is no longer stored: nothing written
    DepartmentGone,    // the department picked is ended or no longer stored: nothing written
    PositionGone,      // the position picked is no longer stored: nothing written
};
// Inserts a handler started today under a department stored and live, checked and held
// in the insert's transaction; sets id. DepartmentGone when another ended or deleted the
// department meanwhile, PositionGone when another deleted the position.
SaveResult InsertHandler(const QString& dept, const QString& post, bool draft, bool view, qint64& id);
// Writes what the user changed of the handler `read` (its ID, department, position and
// rights as the window read them), each only while it still holds what was read:
// ChangedMeanwhile when another changed one of them, Gone when the handler was deleted.
// A department the user picked anew must be stored and live (checked and held in the
// same transaction): DepartmentGone otherwise; a position picked anew must be stored
// (PositionGone).
SaveResult UpdateHandler(const Handler& read, const QString& dept, const QString& post, bool draft, bool view);
// Ends an active handler on `day`, or restores an ended one, only while it is stored as
// the row shows it (`read`: its ID, department, position and rights); ChangedMeanwhile
// when another changed one of them, or ended or restored it meanwhile; Gone when it was
// deleted. Nothing is written then.
Sql::Update EndHandler(const Handler& read, const QDate& day);
Sql::Update RestoreHandler(const Handler& read);

struct Attribute {
    QString code, name;  // 岗位属性, 岗位属性名称
};
QList<Attribute> LoadAttributes();

struct Post {
    QString code, name, holderNo, holderName;  // holderNo empty for a vacant position
};
// The positions of a department whose category carries one of the attributes.
QList<Post> LoadPosts(const QString& dept, const QStringList& attributes);

}
