#include "organisation/AuthorisationData.h"

#include "db/Connection.h"
#include "organisation/OrganisationData.h"
#include "db/Saving.h"
#include "db/Sql.h"

#include <QHash>
#include <optional>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace AuthorisationData {
namespace {
// The two grant tables differ only in their names; both come from this fixed list.
struct GrantTable {
    const char* table;
    const char* codeColumn;
    const char* nameColumn;  // the name stored at the grant; none for an office grant
};
constexpr GrantTable kDepartmentGrants{"授权部门", "部门代号", "部门名称"};
constexpr GrantTable kOfficeGrants{"授权小区", "管理处代号", nullptr};

// The department grants written by one INSERT: 250 rows of 5 values.
constexpr qsizetype kGrantsAStatement = 250;

// Whether the code was not in the set yet; it is now.
bool Added(QSet<QString>& set, const QString& code) {
    const qsizetype before = set.size();
    set.insert(code);
    return set.size() != before;
}

// The employee still in the archive, read in the write's transaction and held to its
// commit (Locked): the grants are never written for an employee removed meanwhile.
bool EmployeeStored(const QString& employeeNo) {
    if (employeeNo.isEmpty()) return false;
    return Sql::Exists(QStringLiteral("SELECT 1 FROM %1 WHERE 工号 = ?").arg(Sql::Locked(QStringLiteral("员工档案"))), {employeeNo});
}

// The employee in the archive and employed (no 离职日期), read in the grant's transaction
// and held to its commit: nothing is granted to an employee who has left.
bool EmployeeEmployed(const QString& employeeNo) {
    return Sql::CodesNotStored(QStringLiteral("员工档案"), QStringLiteral("工号"), {employeeNo}, Sql::Holding::LiveRow).isEmpty();
}

// The codes the employee is granted, read in the grant's transaction and held to its
// commit (Locked): another console granting the same employee at the same moment waits,
// and then finds these, so that no code is granted twice.
QSet<QString> GrantedCodes(const GrantTable& t, const QString& employeeNo) {
    QSet<QString> codes;
    for (const QString& code : Sql::List(QStringLiteral("SELECT %1 FROM %2 WHERE 工号 = ?").arg(t.codeColumn, Sql::Locked(t.table)),
                                         {employeeNo}, [](const Sql::Row& r) { return r.Text(0); }))
        codes.insert(code);
    return codes;
}

WriteResult Revoke(const GrantTable& t, const QString& employeeNo, const QList<GrantRow>& grants) {
    Sql::Transaction tx;
    WriteResult result;
    result.employeeKnown = EmployeeStored(employeeNo);
    if (!result.employeeKnown) return result;
    // Each row goes by its key only while it is the grant the list read: the employee's,
    // of the code (and name) shown.
    QSet<QString> said;
    for (const GrantRow& g : grants) {
        QList<Sql::Field> shown = {{QStringLiteral("工号"), Sql::As::Text, employeeNo, {}},
                                   {QString::fromUtf8(t.codeColumn), Sql::As::Text, g.code, {}}};
        if (t.nameColumn) shown << Sql::Field{QString::fromUtf8(t.nameColumn), Sql::As::Text, g.name, {}};
        if (Sql::DeleteAsRead(QString::fromUtf8(t.table), QStringLiteral("ID = ?"), {g.id}, shown) == Sql::Update::Saved)
            ++result.changed;
        else if (Added(said, g.code))
            // Another revoked or changed it meanwhile: said once.
            result.gone << g.code;
    }
    tx.Commit();
    return result;
}
}

QList<EmployeeHit> FindEmployees(const QString& text) {
    return Sql::List(QStringLiteral(
        "SELECT 员工档案.工号, 员工档案.姓名, 职能部门new.职能部门名称, 职能部门new.职能部门编号"
        " FROM 员工档案"
        " INNER JOIN 岗位信息new ON 员工档案.岗位编号 = 岗位信息new.岗位代号"
        " INNER JOIN 职能部门new ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
        " WHERE (员工档案.姓名 = ? OR 员工档案.工号 = ?)"
        " AND 员工档案.离职日期 IS NULL"
        " AND 员工档案.岗位编号 IS NOT NULL"
        " ORDER BY LEN(员工档案.工号), 员工档案.工号"), {text, text},
                     [](const Sql::Row& r) { return EmployeeHit{r.Text(0), r.Text(1), r.Text(2), r.Text(3)}; });
}

QList<DepartmentEmployee> DepartmentEmployees(const QString& deptCode) {
    return Sql::List(QStringLiteral(
        "SELECT 员工档案.工号, 员工档案.姓名, 岗位信息new.岗位名称"
        " FROM 员工档案"
        " INNER JOIN 岗位信息new ON 员工档案.工号 = 岗位信息new.工号"
        " INNER JOIN 职能部门new ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
        " WHERE 岗位信息new.职能部门代号 = ?"
        " AND 员工档案.离职日期 IS NULL"
        " AND 员工档案.岗位编号 IS NOT NULL"
        " ORDER BY LEN(员工档案.工号), 员工档案.工号"), {deptCode},
                     [](const Sql::Row& r) { return DepartmentEmployee{r.Text(0), r.Text(1), r.Text(2)}; });
}

bool EmployeeExists(const QString& employeeNo) {
    if (employeeNo.isEmpty()) return false;
    return Sql::Exists(QStringLiteral("SELECT 1 FROM 员工档案 WHERE 工号 = ?"), {employeeNo});
}

QList<DepartmentGrant> DepartmentGrants(const QString& employeeNo) {
    return Sql::List(QStringLiteral(
        "SELECT ID, 部门代号, 部门名称 FROM 授权部门 WHERE 工号 = ? ORDER BY LEN(部门代号), 部门代号"), {employeeNo},
                     [](const Sql::Row& r) { return DepartmentGrant{r.Long(0), r.Text(1), r.Text(2)}; });
}

QList<Department> OwnDepartments(const QString& employeeNo) {
    return Sql::List(QStringLiteral("SELECT 职能部门new.职能部门编号, 职能部门new.职能部门名称") +
                                 OrganisationData::kCurrentPositionsFrom, {employeeNo},
                     [](const Sql::Row& r) { return Department{r.Text(0), r.Text(1)}; });
}

WriteResult GrantDepartments(const QString& employeeNo, const QList<Department>& departments,
                             const QString& operatorNo, const QDateTime& when) {
    Sql::Transaction tx;
    WriteResult result;
    result.employeeKnown = EmployeeStored(employeeNo);
    if (!result.employeeKnown) return result;
    result.employeeLeft = !EmployeeEmployed(employeeNo);
    if (result.employeeLeft) return result;
    // The departments not granted yet, each once, in the order given.
    QSet<QString> granted = GrantedCodes(kDepartmentGrants, employeeNo);
    QList<const Department*> toGrant;
    QStringList codes;
    for (const Department& d : departments)
        if (Added(granted, d.code)) {
            toGrant << &d;
            codes << d.code;
        }
    // Only a department stored and live is granted: one another ended or deleted since
    // the tree was read refuses the batch.
    result.gone = Sql::CodesNotStored(QStringLiteral("职能部门new"), QStringLiteral("职能部门编号"), codes, Sql::Holding::LiveRow);
    if (!result.gone.isEmpty()) return result;
    // Many grants a statement: a few statements for thousands of departments. A statement
    // of kGrantsAStatement rows stays well below the 2,100 values SQL Server takes, and
    // small enough that the embedded database prepares it quickly.
    const QVariant stamp = Sql::DateTimeValue(when);
    const qsizetype total = toGrant.size();
    std::optional<Sql::Prepared> full;  // the statement of a whole group, prepared once
    for (qsizetype at = 0; at < total; at += kGrantsAStatement) {
        const qsizetype n = qMin(kGrantsAStatement, total - at);
        QVariantList values;
        values.reserve(n * 5);
        for (qsizetype k = at; k < at + n; ++k) values << employeeNo << toGrant[k]->code << toGrant[k]->name << operatorNo << stamp;
        if (n == kGrantsAStatement && full) {
            full->Run(values);
            continue;
        }
        QString rows = QStringLiteral("(?, ?, ?, ?, ?)");
        for (qsizetype k = 1; k < n; ++k) rows += QStringLiteral(", (?, ?, ?, ?, ?)");
        const QString sql = QStringLiteral("INSERT INTO 授权部门 (工号, 部门代号, 部门名称, CzyDH, Updatedate) VALUES %1").arg(rows);
        if (n == kGrantsAStatement) {
            full.emplace(sql);
            full->Run(values);
        } else {
            Sql::Prepared(sql).Run(values);
        }
    }
    result.changed = int(total);
    tx.Commit();
    return result;
}

WriteResult RevokeDepartments(const QString& employeeNo, const QList<GrantRow>& grants) {
    return Revoke(kDepartmentGrants, employeeNo, grants);
}

QList<Office> OfferedOffices(const QString& deptCode) {
    return Sql::List(QStringLiteral(
        "SELECT GYD_ID, GYD_DH, GYD_Name FROM 设置管理处"
        " WHERE 终止日期 IS NULL"
        " AND GYD_DH NOT IN (SELECT 设置管理处.GYD_DH FROM 职能部门new"
        " INNER JOIN 设置管理处 ON 职能部门new.职能部门编号 = 设置管理处.对应部门代号"
        " WHERE 职能部门new.职能部门编号 = ?)"
        " ORDER BY LEN(GYD_DH), GYD_DH"), {deptCode}, [](const Sql::Row& r) { return Office{r.Long(0), r.Text(1), r.Text(2)}; });
}

QList<OfficeGrant> OfficeGrants(const QString& employeeNo) {
    // Every grant row is listed, also when its office has ended or is gone, so that
    // it can still be revoked. Should two office rows carry one code, the live one names it.
    QList<OfficeGrant> rows;
    QHash<qint64, int> byId;
    QSqlQuery q = Sql::Query(QStringLiteral(
        "SELECT 授权小区.ID, 授权小区.管理处代号, 设置管理处.GYD_Name, 设置管理处.终止日期, 设置管理处.GYD_ID"
        " FROM 授权小区"
        " LEFT JOIN 设置管理处 ON 授权小区.管理处代号 = 设置管理处.GYD_DH"
        " WHERE 授权小区.工号 = ?"
        " ORDER BY LEN(授权小区.管理处代号), 授权小区.管理处代号, 授权小区.ID"), {employeeNo});
    while (q.next()) {
        OfficeGrant g;
        g.id = q.value(0).toLongLong();
        g.code = Sql::Text(q.value(1));
        g.name = Sql::Text(q.value(2));
        g.missing = q.value(4).isNull();
        g.ended = !g.missing && !q.value(3).isNull();
        auto it = byId.constFind(g.id);
        if (it == byId.constEnd()) {
            byId.insert(g.id, int(rows.size()));
            rows << g;
        } else if (rows[*it].ended && !g.ended) {
            rows[*it] = g;
        }
    }
    return rows;
}

WriteResult GrantOffices(const QString& employeeNo, const QStringList& officeCodes,
                         const QString& operatorNo, const QDateTime& when) {
    Sql::Transaction tx;
    WriteResult result;
    result.employeeKnown = EmployeeStored(employeeNo);
    if (!result.employeeKnown) return result;
    result.employeeLeft = !EmployeeEmployed(employeeNo);
    if (result.employeeLeft) return result;
    // The offices not granted yet, each once, in the order given.
    QSet<QString> granted = GrantedCodes(kOfficeGrants, employeeNo);
    QStringList toGrant;
    for (const QString& code : officeCodes)
        if (Added(granted, code)) toGrant << code;
    // Only offices in use are offered: one another ended or removed since is not granted.
    result.gone = Sql::CodesNotStored(QStringLiteral("设置管理处"), QStringLiteral("GYD_DH"), toGrant, Sql::Holding::LiveRow);
    if (!result.gone.isEmpty()) return result;
    Sql::Prepared insert(QStringLiteral("INSERT INTO 授权小区 (工号, 管理处代号, CzyDH, Updatedate) VALUES (?, ?, ?, ?)"));
    const QVariant stamp = Sql::DateTimeValue(when);
    for (const QString& code : std::as_const(toGrant)) insert.Run({employeeNo, code, operatorNo, stamp});
    result.changed = int(toGrant.size());
    tx.Commit();
    return result;
}

WriteResult RevokeOffices(const QString& employeeNo, const QList<GrantRow>& grants) {
    return Revoke(kOfficeGrants, employeeNo, grants);
}
}
