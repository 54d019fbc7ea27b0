#include "documents/UrgencyData.h"

#include "common/NextCode.h"
#include "db/OrderOverStored.h"
#include "db/Saving.h"
#include "db/Sql.h"

#include <QSet>

namespace UrgencyData {
namespace {
QVariant PostsValue(const QString& text) { return Sql::TextOrNull(text); }
// The codes are stored only together with names: without names both are Null.
QVariant CodesValue(const Level& level) { return level.posts.isEmpty() ? Sql::NullText() : Sql::TextOrNull(level.codes); }
// The positions among those given (each stored) whose department is no longer stored or
// in use, the positions and their departments read held until the save commits: a
// position is offered, and kept, only under a department in use.
QStringList UnderDepartmentsGone(const QStringList& positions) {
    QHash<QString, QStringList> byDepartment;
    for (qsizetype at = 0; at < positions.size(); at += kCodesPerQuery) {
        const QStringList chunk = positions.mid(at, kCodesPerQuery);
        QSqlQuery q = Sql::Query(QStringLiteral("SELECT 岗位代号, 职能部门代号 FROM ") + Sql::Locked(QStringLiteral("岗位信息new")) +
                                     QStringLiteral(" WHERE 岗位代号 IN (") + Sql::Placeholders(int(chunk.size())) + QStringLiteral(")"),
                                 QVariantList(chunk.cbegin(), chunk.cend()));
        while (q.next()) byDepartment[q.value(1).toString()] << q.value(0).toString();
    }
    if (byDepartment.isEmpty()) return {};
    QStringList gone;
    for (const QString& dept :
         Sql::CodesNotStored(QStringLiteral("职能部门new"), QStringLiteral("职能部门编号"), byDepartment.keys(), Sql::Holding::LiveRow))
        gone << byDepartment.value(dept);
    return gone;
}

// The positions a level gains (codes joined with "|") that are no longer stored or in use,
// read held until the save commits: another console's end or delete of one waits.
QStringList PositionsGone(const QString& readCodes, const Level& level) {
    if (level.posts.isEmpty()) return {};
    const QStringList before = readCodes.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList added;
    for (const QString& c : level.codes.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        if (!before.contains(c) && !added.contains(c)) added << c;
    if (added.isEmpty()) return {};
    QStringList gone = Sql::CodesNotStored(QStringLiteral("岗位信息new"), QStringLiteral("岗位代号"), added, Sql::Holding::LiveRow);
    return gone.isEmpty() ? UnderDepartmentsGone(added) : gone;
}
bool NameTaken(const QString& name) {
    return Sql::Exists(QStringLiteral("SELECT ID FROM ") + Sql::Locked(QStringLiteral("XZ紧急程度")) + QStringLiteral(" WHERE 紧急程度 = ?"),
                       {name});
}
// The levels in their order as stored, held until the save commits.
QList<std::pair<qint64, int>> StoredOrder() {
    return Sql::List(QStringLiteral("SELECT ID, 序 FROM ") + Sql::Locked(QStringLiteral("XZ紧急程度")) + QStringLiteral(" ORDER BY 序, ID"),
                     {}, [](const Sql::Row& r) { return std::pair<qint64, int>(r.Long(0), r.IsNull(1) ? -1 : r.Int(1)); });
}
Position PositionRow(const Sql::Row& r) { return Position{r.Text(2), r.Text(1), r.Text(0)}; }
}

QList<Level> LoadLevels() {
    return Sql::List(QStringLiteral("SELECT ID, 紧急程度, 时限, 岗位, 岗位编号, 序 FROM XZ紧急程度 ORDER BY 序, ID"), {},
                     [](const Sql::Row& r) {
                         return Level{r.Long(0), r.Text(1), r.Double(2), r.Text(3), r.Text(4), r.Int(5)};
                     });
}

LevelSave AddLevel(Level& level) {
    Sql::Transaction tx;
    // The name and the last place as stored, both held until the insert commits: another
    // console adding a level at the same moment waits, then takes the next place.
    if (NameTaken(level.name)) return LevelSave::NameTaken;
    if (!PositionsGone(QString(), level).isEmpty()) return LevelSave::PositionGone;
    const int order = NextCode::NextNumber(
        Sql::Scalar(QStringLiteral("SELECT MAX(序) FROM ") + Sql::Locked(QStringLiteral("XZ紧急程度"))), QStringLiteral("序"));
    level.id = Sql::InsertGetId(
        QStringLiteral("INSERT INTO XZ紧急程度 (序, 紧急程度, 时限, 岗位, 岗位编号) VALUES (?, ?, ?, ?, ?)"),
        {order, level.name, level.hours, PostsValue(level.posts), CodesValue(level)}, QStringLiteral("ID"));
    tx.Commit();
    level.order = order;
    return LevelSave::Saved;
}

LevelSave UpdateLevel(const Level& read, const Level& level) {
    const QString codes = level.posts.isEmpty() ? QString() : level.codes;
    Sql::Transaction tx;
    // A position the user ticked anew must be stored and in use.
    if (!PositionsGone(read.codes, level).isEmpty()) return LevelSave::PositionGone;
    const Sql::Update u = Sql::UpdateChanged(QStringLiteral("XZ紧急程度"), QStringLiteral("ID = ?"), {read.id},
                               {{QStringLiteral("时限"), Sql::As::Number, read.hours, level.hours},
                                {QStringLiteral("岗位"), Sql::As::Text, read.posts, level.posts, PostsValue(level.posts)},
                                {QStringLiteral("岗位编号"), Sql::As::Text, read.codes, codes, CodesValue(level)}});
    tx.Commit();
    switch (u) {
    case Sql::Update::Gone: return LevelSave::NotFound;
    case Sql::Update::ChangedMeanwhile: return LevelSave::ChangedMeanwhile;
    default: return LevelSave::Saved;
    }
}

Sql::Update DeleteLevel(const Level& read) {
    Sql::Transaction tx;
    // The level as the window shows it; its number 序 is its place, which the delete
    // renumbers over the order as stored.
    const Sql::Update deleted =
        Sql::DeleteAsRead(QStringLiteral("XZ紧急程度"), QStringLiteral("ID = ?"), {read.id},
                          {{QStringLiteral("紧急程度"), Sql::As::Text, read.name, read.name},
                           {QStringLiteral("时限"), Sql::As::Number, read.hours, read.hours},
                           {QStringLiteral("岗位"), Sql::As::Text, read.posts, read.posts},
                           {QStringLiteral("岗位编号"), Sql::As::Text, read.codes, read.codes}});
    if (deleted != Sql::Update::Saved) {
        tx.Commit();
        return deleted;
    }
    const QList<std::pair<qint64, int>> rest = StoredOrder();
    Sql::Prepared renumber(QStringLiteral("UPDATE XZ紧急程度 SET 序 = ? WHERE ID = ?"));
    for (int i = 0; i < rest.size(); ++i)
        if (rest[i].second != i + 1) renumber.Run({i + 1, rest[i].first});
    tx.Commit();
    return Sql::Update::Saved;
}

Moved MoveLevel(qint64 id, qint64 neighbourId, bool up) {
    Sql::Transaction tx;
    // The user moves the level past the one the list shows next to it, in the order as
    // stored now; when another put a level between them or moved one of them, the move
    // would not be the one asked for.
    const Sql::PlaceMove move = Sql::MoveOnePlace(StoredOrder(), id, neighbourId, up);
    if (move.outcome == Sql::PlaceMove::Gone) return {Sql::Update::Gone};
    if (move.outcome == Sql::PlaceMove::NotNext) return {Sql::Update::ChangedMeanwhile};
    // Every level holds its place as its 序.
    Sql::Prepared place(QStringLiteral("UPDATE XZ紧急程度 SET 序 = ? WHERE ID = ?"));
    for (const auto& [level, number] : move.renumber) place.Run({number, level});
    tx.Commit();
    return {Sql::Update::Saved, move.place};
}

QList<Position> DepartmentPositions(const QString& departmentCode) {
    return Sql::List(QStringLiteral("SELECT 岗位名称, 岗位代号, 职能部门代号 FROM 岗位信息new"
                                    " WHERE 职能部门代号 = ? AND 终止日期 IS NULL ORDER BY 岗位代号"),
                     {departmentCode}, PositionRow);
}

QStringList DepartmentsWithPositions() {
    return Sql::List(QStringLiteral("SELECT d.职能部门编号 FROM 职能部门new d WHERE d.终止日期 IS NULL AND EXISTS"
                                    " (SELECT 1 FROM 岗位信息new p WHERE p.职能部门代号 = d.职能部门编号 AND p.终止日期 IS NULL)"),
                     {}, [](const Sql::Row& r) { return r.Text(0); });
}

namespace {
// The current positions that carry a code of a current position of the departments the
// condition picks (on q.职能部门代号): those departments whole, and beside them every
// other current position with one of their codes.
QList<Position> ReadAround(const QString& departmentCondition, const QVariantList& params) {
    return Sql::List(QStringLiteral("SELECT p.岗位名称, p.岗位代号, p.职能部门代号 FROM 岗位信息new p"
                                    " WHERE p.终止日期 IS NULL AND p.岗位代号 IN (SELECT q.岗位代号 FROM 岗位信息new q"
                                    " WHERE q.终止日期 IS NULL AND q.职能部门代号 ") +
                         departmentCondition + QStringLiteral(") ORDER BY p.岗位代号, p.ID"),
                     params, PositionRow);
}

// Adds the rows of one query to read: the departments in `whole` with all their rows,
// and the departments carrying each code. A query holds every current position of
// each code it returns, so what an earlier query gave stays.
void Take(PositionRead& read, const QList<Position>& rows, const QSet<QString>& whole) {
    QHash<QString, QList<Position>> departments;
    QHash<QString, QStringList> holders;
    for (const QString& d : whole) departments.insert(d, {});
    for (const Position& p : rows) {
        holders[p.code].append(p.department);
        if (whole.contains(p.department)) departments[p.department].append(p);
    }
    for (auto it = departments.begin(); it != departments.end(); ++it)
        if (!read.departments.contains(it.key())) read.departments.insert(it.key(), std::move(it.value()));
    for (auto it = holders.begin(); it != holders.end(); ++it)
        if (!read.holders.contains(it.key())) read.holders.insert(it.key(), std::move(it.value()));
}
}

PositionRead ReadDepartment(const QString& departmentCode) {
    PositionRead read;
    Take(read, ReadAround(QStringLiteral("= ?"), {departmentCode}), {departmentCode});
    return read;
}

PositionRead ReadDepartmentsOfCodes(const QStringList& codes) {
    PositionRead read;
    QStringList unique;
    QSet<QString> seen;
    for (const QString& c : codes)
        if (!seen.contains(c)) {
            seen.insert(c);
            unique << c;
        }
    for (qsizetype at = 0; at < unique.size(); at += kCodesPerQuery) {
        const QStringList chunk = unique.mid(at, kCodesPerQuery);
        const QSet<QString> asked(chunk.begin(), chunk.end());
        QVariantList params;
        params.reserve(chunk.size());
        for (const QString& c : chunk) params << c;
        const QList<Position> rows = ReadAround(
            QStringLiteral("IN (SELECT r.职能部门代号 FROM 岗位信息new r WHERE r.终止日期 IS NULL AND r.岗位代号 IN (") +
                Sql::Placeholders(int(chunk.size())) + QStringLiteral("))"),
            params);
        // The departments of the asked codes came whole; a position without a
        // department does not name one.
        QSet<QString> whole;
        for (const Position& p : rows)
            if (asked.contains(p.code) && !p.department.isEmpty()) whole.insert(p.department);
        Take(read, rows, whole);
    }
    for (const QString& c : unique)
        if (!read.holders.contains(c)) read.holders.insert(c, {});
    return read;
}

QStringList InCodeOrder(const QStringList& codes) {
    QStringList unique;
    QSet<QString> wanted;
    for (const QString& c : codes)
        if (!wanted.contains(c)) {
            wanted.insert(c);
            unique << c;
        }
    if (unique.isEmpty()) return {};
    // A list too long to bind is ordered by reading every code in order.
    QSqlQuery q;
    if (unique.size() <= kCodesPerQuery) {
        QVariantList params;
        params.reserve(unique.size());
        for (const QString& c : unique) params << c;
        q = Sql::Query(QStringLiteral("SELECT 岗位代号 FROM 岗位信息new WHERE 岗位代号 IN (") +
                           Sql::Placeholders(int(unique.size())) + QStringLiteral(") ORDER BY 岗位代号"),
                       params);
    } else {
        q = Sql::Query(QStringLiteral("SELECT 岗位代号 FROM 岗位信息new ORDER BY 岗位代号"));
    }
    QStringList ordered;
    ordered.reserve(unique.size());
    QSet<QString> placed;
    while (q.next()) {
        const QString c = Sql::Text(q.value(0));
        if (wanted.contains(c) && !placed.contains(c)) {
            placed.insert(c);
            ordered << c;
        }
    }
    for (const QString& c : unique)
        if (!placed.contains(c)) ordered << c;
    return ordered;
}

Periods LoadPeriods() {
    Periods p;
    p.urgent.hours = p.normal.hours = QStringLiteral("0");
    QSqlQuery q = Sql::Query(QStringLiteral(
        "SELECT 紧急程度时间段设置.名称, 紧急程度时间段设置.时间长度, 紧急程度时间段设置.岗位, 岗位信息new.岗位名称"
        " FROM 紧急程度时间段设置 LEFT JOIN 岗位信息new ON 紧急程度时间段设置.岗位 = 岗位信息new.岗位代号"));
    while (q.next()) {
        const Sql::Row r(q);
        Period& target = r.Text(0) == QStringLiteral("紧急") ? p.urgent : p.normal;
        target.hours = r.Text(1);
        target.post = r.Text(2);
        target.postName = r.Text(3);
    }
    return p;
}

PeriodSave SavePeriods(const Periods& read, const Periods& now) {
    Sql::Transaction tx;
    // A position picked anew must be stored and in use, held until the save commits.
    QStringList picked;
    for (const auto& [r, n] : {std::pair(read.urgent, now.urgent), std::pair(read.normal, now.normal)})
        if (!n.post.isEmpty() && !Sql::Same(Sql::As::Text, r.post, n.post) && !picked.contains(n.post)) picked << n.post;
    if (!picked.isEmpty() &&
        (!Sql::CodesNotStored(QStringLiteral("岗位信息new"), QStringLiteral("岗位代号"), picked, Sql::Holding::LiveRow).isEmpty() ||
         !UnderDepartmentsGone(picked).isEmpty()))
        return PeriodSave::PositionGone;
    const auto save = [](const QString& name, const Period& read, const Period& now) {
        const QList<Sql::Field> fields{
            {QStringLiteral("时间长度"), Sql::As::Number, read.hours, now.hours, now.hours.trimmed().toInt()},
            {QStringLiteral("岗位"), Sql::As::Text, read.post, now.post, Sql::TextOrNull(now.post)}};
        Sql::Update u = Sql::UpdateChanged(QStringLiteral("紧急程度时间段设置"), QStringLiteral("名称 = ?"), {name}, fields);
        if (u != Sql::Update::Gone) return u;
        // A missing row is created with what the window holds, unless another created it
        // meanwhile: then it is saved over what the window read, as any stored row.
        // The check holds the place of the row until the save commits, so that a second
        // console creating it at the same moment waits and then saves over this one's.
        if (Sql::Execute(QStringLiteral("INSERT INTO 紧急程度时间段设置 (名称, 时间长度, 岗位) SELECT ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM ") +
                             Sql::Locked(QStringLiteral("紧急程度时间段设置")) + QStringLiteral(" WHERE 名称 = ?)"),
                         {name, now.hours.trimmed().toInt(), Sql::TextOrNull(now.post), name}) > 0)
            return Sql::Update::Saved;
        return Sql::UpdateChanged(QStringLiteral("紧急程度时间段设置"), QStringLiteral("名称 = ?"), {name}, fields);
    };
    if (save(QStringLiteral("紧急"), read.urgent, now.urgent) == Sql::Update::ChangedMeanwhile) return PeriodSave::ChangedMeanwhile;
    if (save(QStringLiteral("一般"), read.normal, now.normal) == Sql::Update::ChangedMeanwhile) return PeriodSave::ChangedMeanwhile;
    tx.Commit();
    return PeriodSave::Saved;
}

}
