#pragma once
// The menu grants of a position: the privilege rows of every permission group bound
// to the position (授权 = 1) for one program, denials first.
#include <QList>
#include <QString>

namespace MenuPermissions {
// The program name of this console's grants.
QString ModuleName();
struct Grant {
    QString formName;  // a menu control name
    bool popedom = false;
};
// Throws DbError on a database error or on a row with a null menu name or grant.
QList<Grant> LoadGrants(const QString& postCode, const QString& moduleName);
}
