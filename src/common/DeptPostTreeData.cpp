#include "common/DeptPostTreeData.h"

#include "db/Connection.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/StoredDate.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>
#include <vector>

namespace DeptPostData {
namespace {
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
// The order of the department rows asked for, on 职能部门new alone; rows that tie keep a
// fixed order by code.
QString DepartmentOrderClause(DepartmentOrder order) {
    switch (order) {
    case BySerial: return QStringLiteral(" order by 序号,职能部门编号");
    case ByDisplayPosition: return QStringLiteral(" order by 显示协调位置,职能部门编号");
    case ByCode: return QStringLiteral(" order by 职能部门编号");
    case ByCodeLength: break;
    }
    return QStringLiteral(" order by len(职能部门编号),职能部门编号");
}

// A stored start as one number that orders as the moments it names do (the day and the
// time of day, to the millisecond), read by the one reader of stored dates; nothing for
// a start that names no date (null, empty, a text the reader cannot read). A link table
// repeats few distinct starts: each text is read once.
class Moments {
public:
    std::optional<qint64> Of(const QVariant& v) {
        if (v.metaType().id() != QMetaType::QString) return Moment(Sql::StoredDateTime(v));
        const QString text = v.toString();
        const auto at = byText_.constFind(text);
        if (at != byText_.constEnd()) return *at;
        const std::optional<qint64> m = Moment(Sql::StoredDateTime(v));
        byText_.insert(text, m);
        return m;
    }

private:
    static std::optional<qint64> Moment(const QDateTime& dt) {
        if (!dt.isValid()) return std::nullopt;
        return dt.date().toJulianDay() * qint64(86400000) + dt.time().msecsSinceStartOfDay();
    }
    QHash<QString, std::optional<qint64>> byText_;
};

// The superiors of each department's link rows with the latest start: one in the common
// case, several when starts tie on the same moment.
struct Latest {
    qint64 at = 0;
    QString superior;  // "" for a null 上级部门编号
    QStringList tied;  // further superiors of the same start
};

QHash<QString, Latest> ReadLatestLinks() {
    QHash<QString, Latest> latest;
    Moments moments;
    Sql::Reader q(QStringLiteral("select 职能部门编号,上级部门编号,起始日期 from 上级部门new where 起始日期 is not null"));
    while (q.Next()) {
        const Sql::Row row = q.Current();
        const std::optional<qint64> at = moments.Of(row.Value(2));
        if (!at) continue;
        const QString code = row.Text(0);
        auto it = latest.find(code);
        if (it == latest.end()) {
            latest.insert(code, Latest{*at, row.Text(1), {}});
        } else if (*at > it->at) {
            *it = Latest{*at, row.Text(1), {}};
        } else if (*at == it->at) {
            it->tied << row.Text(1);
        }
    }
    return latest;
}

// The departments as stored now, read.
QList<DepartmentEntry> ReadStored(SuperiorRule rule, DepartmentOrder order) {
    QList<DepartmentEntry> rows;
    if (rule == LatestSuperior) {
        // The links first, then the departments: a department stored between the two
        // reads stands at the top until the next read, and none that was shown vanishes.
        const QHash<QString, Latest> latest = ReadLatestLinks();
        Sql::Reader q(QStringLiteral("select 职能部门编号,职能部门名称 from 职能部门new where 终止日期 is null") +
                      DepartmentOrderClause(order));
        rows.reserve(latest.size() + 16);
        while (q.Next()) {
            const Sql::Row row = q.Current();
            DepartmentEntry e;
            e.code = row.Text(0);
            e.name = row.Text(1);
            const auto at = latest.constFind(e.code);
            if (at == latest.constEnd()) {
                rows.append(std::move(e));  // no dated link: no superior
                continue;
            }
            if (at->tied.isEmpty()) {
                e.superior = at->superior;
                rows.append(std::move(e));
                continue;
            }
            // Links that tie on the latest start give a row each, by superior code (a null
            // one first), so that the first row of the department is always the same one.
            std::vector<QByteArray> superiors{at->superior.toUtf8()};
            for (const QString& s : at->tied) superiors.push_back(s.toUtf8());
            std::sort(superiors.begin(), superiors.end());
            for (const QByteArray& s : superiors) {
                DepartmentEntry tie = e;
                tie.superior = QString::fromUtf8(s);
                rows.append(std::move(tie));
            }
        }
        return rows;
    }
    const QString sql = QStringLiteral(
                            "select 职能部门new.职能部门编号,职能部门new.职能部门名称,上级部门new.上级部门编号"
                            " from 职能部门new"
                            " left join 上级部门new on 职能部门new.职能部门编号=上级部门new.职能部门编号"
                            " where 职能部门new.终止日期 is null"
                            " and 上级部门new.终止日期 is null"
                            // Rows of one department (two open links) come by superior code.
                            " order by len(职能部门new.职能部门编号),职能部门new.职能部门编号,上级部门new.上级部门编号");
    Sql::Reader q(sql);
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
}

QList<DepartmentEntry> ReadDepartments(SuperiorRule rule, DepartmentOrder order, const QStringList& excluded) {
    if (rule == OpenSuperior) order = ByCodeLength;
    QList<DepartmentEntry> rows = ReadStored(rule, order);
    if (excluded.isEmpty()) return rows;
    const QSet<QString> left(excluded.cbegin(), excluded.cend());
    rows.removeIf([&](const DepartmentEntry& e) { return left.contains(e.code); });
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
