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
#include <string>
#include <string_view>
#include <unordered_map>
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
// A stored start as one number that orders as the moments it names do (the day and the
// time of day, to the millisecond), read by the one reader of stored dates; nothing for
// a start that names no date (null, empty, a text the reader cannot read). A link table
// repeats few distinct starts: each stored text is read once, looked up by its bytes
// without making a text of each row's.
class Moments {
public:
    std::optional<qint64> Of(const Sql::Row& row, int column) {
        const std::optional<QByteArrayView> bytes = row.StoredText(column);
        if (!bytes) return Read(row.Value(column));
        const std::string_view key(bytes->data(), size_t(bytes->size()));
        const auto at = byBytes_.find(key);
        if (at != byBytes_.end()) return at->second;
        const std::optional<qint64> m = Read(row.Value(column));
        byBytes_.emplace(std::string(key), m);
        return m;
    }

private:
    std::optional<qint64> Read(const QVariant& v) {
        if (v.metaType().id() != QMetaType::QString) return Moment(Sql::StoredDateTime(v));
        const QString text = v.toString();
        const auto at = byText_.constFind(text);
        if (at != byText_.constEnd()) return *at;
        const std::optional<qint64> m = Moment(Sql::StoredDateTime(v));
        byText_.insert(text, m);
        return m;
    }
    static std::optional<qint64> Moment(const QDateTime& dt) {
        if (!dt.isValid()) return std::nullopt;
        return dt.date().toJulianDay() * qint64(86400000) + dt.time().msecsSinceStartOfDay();
    }
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::optional<qint64>, Hash, std::equal_to<>> byBytes_;
    QHash<QString, std::optional<qint64>> byText_;
};

// The order asked for, on 职能部门new, closed by the row key: the rows a department's
// links give it come together.
QString DepartmentOrderClause(DepartmentOrder order) {
    switch (order) {
    case BySerial: return QStringLiteral(" order by 职能部门new.序号,职能部门new.职能部门编号,职能部门new.职能部门ID");
    case ByDisplayPosition:
        return QStringLiteral(" order by 职能部门new.显示协调位置,职能部门new.职能部门编号,职能部门new.职能部门ID");
    case ByCode: return QStringLiteral(" order by 职能部门new.职能部门编号,职能部门new.职能部门ID");
    case ByCodeLength: break;
    }
    return QStringLiteral(" order by len(职能部门new.职能部门编号),职能部门new.职能部门编号,职能部门new.职能部门ID");
}

// The departments joined with their dated links, in the order asked for: a row for each
// dated link of a department, or one with a null start when it has none.
QString LatestSuperiorSql(DepartmentOrder order) {
    return QStringLiteral(
               "select 职能部门new.职能部门编号,职能部门new.职能部门名称,上级部门new.上级部门编号,上级部门new.起始日期,"
               "职能部门new.职能部门ID from 职能部门new"
               " left join 上级部门new on 上级部门new.职能部门编号 = 职能部门new.职能部门编号 and 上级部门new.起始日期 is not null"
               " where 职能部门new.终止日期 is null") +
           DepartmentOrderClause(order);
}

// One pass over the departments and their links: a department's code and name are taken
// at its first row, and of its links only the superiors of the latest start so far.
QList<DepartmentEntry> ReadLatestSuperiors(DepartmentOrder order) {
    QList<DepartmentEntry> rows;
    Moments moments;
    Sql::Reader q(LatestSuperiorSql(order));
    bool any = false;
    qint64 id = 0;
    DepartmentEntry department;
    std::optional<qint64> latest;
    QString superior;       // "" for a null 上级部门编号
    QStringList tied;       // further superiors of the same start
    const auto keep = [&] {
        if (!latest) {
            rows.append(std::move(department));  // no dated link: no superior
            return;
        }
        if (tied.isEmpty()) {
            department.superior = std::move(superior);
            rows.append(std::move(department));
            return;
        }
        // Links that tie on the latest start give a row each, by superior code (a null
        // one first), so that the first row of the department is always the same one.
        std::vector<QByteArray> superiors{superior.toUtf8()};
        for (const QString& s : std::as_const(tied)) superiors.push_back(s.toUtf8());
        std::sort(superiors.begin(), superiors.end());
        for (const QByteArray& s : superiors) {
            DepartmentEntry tie = department;
            tie.superior = QString::fromUtf8(s);
            rows.append(std::move(tie));
        }
    };
    while (q.Next()) {
        const Sql::Row row = q.Current();
        const qint64 rowId = row.Long(4);
        if (!any || rowId != id) {
            if (any) keep();
            any = true;
            id = rowId;
            department = DepartmentEntry{row.Text(0), row.Text(1), QString()};
            latest.reset();
            superior.clear();
            tied.clear();
        }
        if (row.IsNull(3)) continue;  // no dated link
        const std::optional<qint64> at = moments.Of(row, 3);
        if (!at) continue;
        if (!latest || *at > *latest) {
            latest = at;
            superior = row.Text(2);
            tied.clear();
        } else if (*at == *latest) {
            tied << row.Text(2);
        }
    }
    if (any) keep();
    return rows;
}

// The departments as stored now, read.
QList<DepartmentEntry> ReadStored(SuperiorRule rule, DepartmentOrder order) {
    if (rule == LatestSuperior) return ReadLatestSuperiors(order);
    QList<DepartmentEntry> rows;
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
