#include "documents/UrgencyData.h"

#include "common/NextCode.h"
#include "db/Sql.h"

namespace UrgencyData {
namespace {
QVariant PostsValue(const QString& text) { return Sql::TextOrNull(text); }
// The codes are stored only together with names: without names both are Null.
QVariant CodesValue(const Level& level) { return level.posts.isEmpty() ? Sql::NullText() : Sql::TextOrNull(level.codes); }
bool NameTaken(const QString& name) {
    return Sql::Exists(QStringLiteral("SELECT ID FROM XZ紧急程度 WHERE 紧急程度 = ?"), {name});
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
    if (NameTaken(level.name)) return LevelSave::NameTaken;
    const int order = NextCode::NextNumber(Sql::Scalar(QStringLiteral("SELECT MAX(序) FROM XZ紧急程度")), QStringLiteral("序"));
    level.id = Sql::InsertGetId(
        QStringLiteral("INSERT INTO XZ紧急程度 (序, 紧急程度, 时限, 岗位, 岗位编号) VALUES (?, ?, ?, ?, ?)"),
        {order, level.name, level.hours, PostsValue(level.posts), CodesValue(level)}, QStringLiteral("ID"));
    tx.Commit();
    level.order = order;
    return LevelSave::Saved;
}

LevelSave UpdateLevel(const Level& level) {
    const int n = Sql::Execute(
        QStringLiteral("UPDATE XZ紧急程度 SET 时限 = ?, 序 = ?, 岗位 = ?, 岗位编号 = ? WHERE ID = ?"),
        {level.hours, level.order, PostsValue(level.posts), CodesValue(level), level.id});
    return n == 0 ? LevelSave::NotFound : LevelSave::Saved;
}

bool DeleteLevel(qint64 id) {
    Sql::Transaction tx;
    if (Sql::Execute(QStringLiteral("DELETE FROM XZ紧急程度 WHERE ID = ?"), {id}) == 0) return false;
    const QList<std::pair<qint64, int>> rest = Sql::List(
        QStringLiteral("SELECT ID, 序 FROM XZ紧急程度 ORDER BY 序, ID"), {},
        [](const Sql::Row& r) { return std::pair<qint64, int>(r.Long(0), r.IsNull(1) ? -1 : r.Int(1)); });
    Sql::Prepared renumber(QStringLiteral("UPDATE XZ紧急程度 SET 序 = ? WHERE ID = ?"));
    for (int i = 0; i < rest.size(); ++i)
        if (rest[i].second != i + 1) renumber.Run({i + 1, rest[i].first});
    tx.Commit();
    return true;
}

bool SwapOrder(qint64 firstId, int firstOrder, qint64 secondId, int secondOrder) {
    Sql::Transaction tx;
    const QString sql = QStringLiteral("UPDATE XZ紧急程度 SET 序 = ? WHERE ID = ?");
    if (Sql::Execute(sql, {firstOrder, firstId}) == 0) return false;
    if (Sql::Execute(sql, {secondOrder, secondId}) == 0) return false;
    tx.Commit();
    return true;
}

QList<Position> CurrentPositions() {
    return Sql::List(QStringLiteral("SELECT 岗位名称, 岗位代号, 职能部门代号 FROM 岗位信息new"
                                    " WHERE 终止日期 IS NULL ORDER BY 岗位代号"),
                     {}, PositionRow);
}

QList<Position> DepartmentPositions(const QString& departmentCode) {
    return Sql::List(QStringLiteral("SELECT 岗位名称, 岗位代号, 职能部门代号 FROM 岗位信息new"
                                    " WHERE 职能部门代号 = ? AND 终止日期 IS NULL ORDER BY 岗位代号"),
                     {departmentCode}, PositionRow);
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

void SavePeriods(int urgentHours, const QString& urgentPost, int normalHours, const QString& normalPost) {
    Sql::Transaction tx;
    const auto save = [](const QString& name, int hours, const QString& post) {
        const QVariant postValue = Sql::TextOrNull(post);
        if (Sql::Execute(QStringLiteral("UPDATE 紧急程度时间段设置 SET 时间长度 = ?, 岗位 = ? WHERE 名称 = ?"),
                         {hours, postValue, name}) == 0)
            Sql::Execute(QStringLiteral("INSERT INTO 紧急程度时间段设置 (名称, 时间长度, 岗位) VALUES (?, ?, ?)"),
                         {name, hours, postValue});
    };
    save(QStringLiteral("紧急"), urgentHours, urgentPost);
    save(QStringLiteral("一般"), normalHours, normalPost);
    tx.Commit();
}

}
