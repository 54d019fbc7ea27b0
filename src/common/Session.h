#pragma once
// The ten session values of the signed-in administrator. Only the sign-in window
// writes them; any screen may read them.
#include <QString>
#include <QStringList>

inline QString CurrentUserNo;        // employee number; "超级用户" after the master sign-in
inline QString CurrentUserName;
inline QString CurrentDeptNo;
inline QString CurrentDeptName;
inline QString CurrentPostCode;      // key of the menu permissions
inline QString CurrentPostName;
inline QString CurrentDeptClassCode;
inline QString CurrentDeptClassName;
inline QString CurrentPostClassNo;
inline QString CurrentPostClassName;

// Employee whose archive rows the employee-archive class changes; set by its caller.
inline QString ArchiveEmployeeNo;

// True when the session's department and position hold the special right "项目管理";
// set by LoadProjectAuditRight, reset whenever the session values are set anew.
inline bool ProjectAuditRight = false;

inline const QString kMasterUserNo = QStringLiteral("超级用户");

namespace Session {
void Clear();                                   // empties all ten values (and ProjectAuditRight)
void SetAll(const QStringList& tenValues);      // in the order of the list above (missing values empty)
QStringList All();
bool IsMasterUser();
}
