#include "common/DeptPostTreeData.h"

#include "db/Connection.h"
#include "db/Dialect.h"
#include "db/Sql.h"

#include <QSet>
#include <algorithm>
#include <vector>

namespace DeptPostData {
namespace {
// The order asked for; rows that tie keep a fixed order (by code, then superior), so
// that the first row of a department given twice is always the same one.
QString OrderClause(SuperiorRule rule, DepartmentOrder order) {
    const QString superior = QStringLiteral("上级部门new.上级部门编号");
    if (rule == OpenSuperior) order = ByCodeLength;
    switch (order) {
    case BySerial:
        return QStringLiteral(" order by 职能部门new.序号,职能部门new.职能部门编号,") + superior;
    case ByDisplayPosition:
        return QStringLiteral(" order by 职能部门new.显示协调位置,职能部门new.职能部门编号,") + superior;
    case ByCode:
        return QStringLiteral(" order by 职能部门new.职能部门编号,") + superior;
    case ByCodeLength: break;
    }
    return QStringLiteral(" order by len(职能部门new.职能部门编号),职能部门new.职能部门编号,") + superior;
}

QString PositionSelect(bool withHolder) {
    QString sql = QStringLiteral(
        "select 职能部门new.职能部门编号, 岗位信息new.岗位代号, 岗位信息new.岗位名称");
    if (withHolder) sql += QStringLiteral(", 员工档案.姓名");
    sql += QStringLiteral(
        " from 职能部门new inner join 岗位信息new on 职能部门new.职能部门编号 = 岗位信息new.职能部门代号"
        " inner join 职能部门类别 on 职能部门new.职能部门类别代号 = 职能部门类别.部门类别代号"
        " inner join 岗位类别 on 岗位信息new.岗位类别代号 = 岗位类别.岗位类别编号");
    if (withHolder) sql += QStringLiteral(" left join 员工档案 on 员工档案.工号 = 岗位信息new.工号");
    sql += QStringLiteral(" where 职能部门new.终止日期 is null and 岗位信息new.终止日期 is null");
    return sql;
}

QList<PositionRow> ReadPositionRows(const QString& sql, const QVariantList& params, bool withHolder) {
    Sql::Reader q(sql, params);
    QList<PositionRow> rows;
    while (q.Next()) {
        const Sql::Row row = q.Current();
        PositionRow r;
        r.department = row.Text(0);
        r.code = row.Text(1);
        r.name = row.Text(2);
        if (withHolder) r.holder = row.Text(3);
        rows.append(std::move(r));
    }
    return rows;
}
}

namespace {
// The departments as stored now, read.
QList<DepartmentEntry> ReadStored(SuperiorRule rule, DepartmentOrder order) {
    QString sql;
    if (rule == LatestSuperior) {
        // Each department with the link rows of its latest start (several when they tie,
        // none when no link has a start): two index look-ups per department, on the
        // index of 上级部门new by department, start and superior.
        sql = QStringLiteral(
            "select 职能部门new.职能部门编号,职能部门new.职能部门名称,上级部门new.上级部门编号 from 职能部门new"
            " left join 上级部门new on 上级部门new.职能部门编号 = 职能部门new.职能部门编号"
            " and 上级部门new.起始日期 = (select max(table1.起始日期) from 上级部门new as table1"
            " where table1.职能部门编号 = 职能部门new.职能部门编号)"
            " where 职能部门new.终止日期 is null");
    } else {
        sql = QStringLiteral(
            "select 职能部门new.职能部门编号,职能部门new.职能部门名称,上级部门new.上级部门编号"
            " from 职能部门new"
            " left join 上级部门new on 职能部门new.职能部门编号=上级部门new.职能部门编号"
            " where 职能部门new.终止日期 is null"
            " and 上级部门new.终止日期 is null");
    }
    sql += OrderClause(rule, order);
    Sql::Reader q(sql);
    QList<DepartmentEntry> rows;
    while (q.Next()) {
        const Sql::Row row = q.Current();
        DepartmentEntry e;
        e.code = row.Text(0);
        e.name = row.Text(1);
        e.superior = row.Text(2);
        rows.append(std::move(e));
    }
    return rows;
}

// What tells whether the organisation may have changed since a read, in one small
// statement: the departments and their superior links counted; on SQLite the database's
// own counters besides (a commit by any other connection, a change of its tables, a row
// written through this connection: any of them counts as a change), on SQL Server a
// checksum of the columns the read takes from each table.
struct Stamp {
    QString database;  // the connection it was read on
    QVariantList values;
    bool operator==(const Stamp&) const = default;
};

Stamp ReadStamp() {
    QSqlDatabase db = DbConnection();
    Stamp stamp;
    stamp.database = db.databaseName() + QLatin1Char('\x1f') + QString::number(quintptr(db.driver()));
    const bool sqlite = Dialect::IsSqlite(db);
    const QString sql =
        sqlite
            ? QStringLiteral("select (select count(*) from 职能部门new), (select count(*) from 上级部门new),"
                             " (select data_version from pragma_data_version), (select schema_version from pragma_schema_version),"
                             " total_changes()")
            : QStringLiteral("select (select count(*) from 职能部门new), (select count(*) from 上级部门new),"
                             " (select checksum_agg(binary_checksum(职能部门编号, 职能部门名称, 终止日期)) from 职能部门new),"
                             " (select checksum_agg(binary_checksum(职能部门编号, 上级部门编号, 起始日期, 终止日期)) from 上级部门new)");
    Sql::Reader r(sql);
    if (r.Next())
        for (int i = 0; i < (sqlite ? 5 : 4); ++i) stamp.values << r.Current().Value(i);
    return stamp;
}

// The last read of each rule and order, with the stamp read just before it.
struct Shared {
    SuperiorRule rule;
    DepartmentOrder order;
    Stamp stamp;
    QList<DepartmentEntry> rows;
};
std::vector<Shared>& SharedReads() {
    static std::vector<Shared> reads;
    return reads;
}
}

QList<DepartmentEntry> ReadDepartments(SuperiorRule rule, DepartmentOrder order, const QStringList& excluded) {
    if (rule == OpenSuperior) order = ByCodeLength;
    // The stamp is read first: a change made between it and the read is read again the
    // next time.
    Stamp stamp = ReadStamp();
    std::vector<Shared>& reads = SharedReads();
    auto at = std::find_if(reads.begin(), reads.end(), [&](const Shared& r) { return r.rule == rule && r.order == order; });
    if (at == reads.end() || at->stamp != stamp) {
        QList<DepartmentEntry> rows = ReadStored(rule, order);
        if (at == reads.end()) at = reads.insert(reads.end(), Shared{rule, order, std::move(stamp), std::move(rows)});
        else *at = Shared{rule, order, std::move(stamp), std::move(rows)};
    }
    if (excluded.isEmpty()) return at->rows;
    const QSet<QString> left(excluded.cbegin(), excluded.cend());
    QList<DepartmentEntry> rows;
    rows.reserve(at->rows.size());
    for (const DepartmentEntry& e : at->rows)
        if (!left.contains(e.code)) rows.append(e);
    return rows;
}


QList<PositionRow> ReadPositions(const QString& departmentCode, bool withHolder) {
    const QString sql = PositionSelect(withHolder) +
                        QStringLiteral(" and 职能部门new.职能部门编号 = ? order by 岗位信息new.岗位代号");
    return ReadPositionRows(sql, {departmentCode}, withHolder);
}

QList<PositionRow> ReadAllPositions(bool withHolder) {
    return ReadPositionRows(PositionSelect(withHolder) + QStringLiteral(" order by 岗位信息new.岗位代号"), {}, withHolder);
}
}
