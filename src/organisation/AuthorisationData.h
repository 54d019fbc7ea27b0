#pragma once
// Reads and writes of the two employee-authorisation screens: the departments
// (授权部门) and the management offices (授权小区) an employee may handle besides
// those of the employee's own positions, and the employee look-ups both screens share.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace AuthorisationData {

// ---- finding the employee ----

// A search hit: an employed employee with the department of the main position.
struct EmployeeHit {
    QString no;
    QString name;
    QString deptName;
    QString deptCode;
};
// Employed employees whose name or number equals text exactly (untrimmed), whose
// main position names an existing position of an existing department; by number.
QList<EmployeeHit> FindEmployees(const QString& text);

// An employee holding a position of a department (once per position held).
struct DepartmentEmployee {
    QString no;
    QString name;
    QString postName;
};
// Employed employees with a main position who hold a position of the department.
QList<DepartmentEmployee> DepartmentEmployees(const QString& deptCode);

// True when the employee archive holds the number. Every write checks it first.
bool EmployeeExists(const QString& employeeNo);

// What a batch grant or revocation did.
struct WriteResult {
    bool employeeKnown = false;  // false: the employee is not in the archive; nothing was written
    bool employeeLeft = false;   // a grant: the employee has left (离职日期); nothing was written
    int changed = 0;             // rows inserted or deleted
    // A grant: the departments or offices no longer stored, which it would have granted
    // (in the order given); when there are any, nothing was written. A revocation: the
    // codes of which no grant was left to remove as the list read it (another revoked or
    // changed them meanwhile).
    QStringList gone;
};

// A grant row as a list read it: its key, code and (a department grant) the name stored
// at the grant.
struct GrantRow {
    qint64 id = 0;
    QString code;
    QString name;
};

// ---- departments ----

struct DepartmentGrant {
    qint64 id = 0;
    QString code;
    QString name;  // the name stored at the grant
};
// The employee's department grants, by code length and then code.
QList<DepartmentGrant> DepartmentGrants(const QString& employeeNo);

struct Department {
    QString code;
    QString name;
};
// The departments of the employee's current positions, one per position held.
QList<Department> OwnDepartments(const QString& employeeNo);

// Grants the departments to the employee in one transaction, while the employee is
// employed (no 离职日期; else employeeLeft, nothing written). Departments already
// granted (or named twice) are passed over and keep their stored name and stamp. The
// employee, the grants already held and the departments are read as stored in the
// transaction of the inserts and held to its commit (a few reads for the whole batch): a
// department another removed meanwhile refuses the batch (WriteResult::gone).
// Any failure rolls the whole batch back and throws DbError.
WriteResult GrantDepartments(const QString& employeeNo, const QList<Department>& departments,
                             const QString& operatorNo, const QDateTime& when = QDateTime::currentDateTime());
// Removes the grant rows of the employee as the list read them (key, code and name), in
// one transaction; a row another removed or changed meanwhile is not touched (`gone`).
WriteResult RevokeDepartments(const QString& employeeNo, const QList<GrantRow>& grants);

// ---- management offices ----

struct Office {
    qint64 id = 0;
    QString code;
    QString name;
};
// Live offices, except those linked (live or ended) to the department; by code length, code.
QList<Office> OfferedOffices(const QString& deptCode);

struct OfficeGrant {
    qint64 id = 0;      // grant row
    QString code;       // 管理处代号
    QString name;       // the office's current name; empty when the office is gone
    bool ended = false; // the office carries an end date
    bool missing = false; // no office row has the code any more
};
// The employee's office grants, one per grant row, by code length and then code;
// grants of ended or deleted offices are included and flagged.
QList<OfficeGrant> OfficeGrants(const QString& employeeNo);

// Grants the offices to the employee in one transaction, passing over those already
// granted; checked as GrantDepartments checks (an employee who has left is refused). An
// office another removed meanwhile
// refuses the batch (WriteResult::gone).
// Any failure rolls the whole batch back and throws DbError.
WriteResult GrantOffices(const QString& employeeNo, const QStringList& officeCodes,
                         const QString& operatorNo, const QDateTime& when = QDateTime::currentDateTime());
// Removes the office grant rows of the employee as the list read them (key and code), in
// one transaction; a row another removed or changed meanwhile is not touched (`gone`).
WriteResult RevokeOffices(const QString& employeeNo, const QList<GrantRow>& grants);
}
