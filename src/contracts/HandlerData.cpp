#include "contracts/HandlerData.h"

#include "db/Sql.h"

namespace HandlerData {

namespace {
// The handlers with the names their rows show, before any condition.
QString HandlersFrom() {
    return "SELECT H.ID, H.部门, H.岗位, H.起草, H.查看, H.终止日期, D.职能部门名称, P.岗位名称, E.姓名, E.工号 "
           "FROM 合同事务处理人 H INNER JOIN 职能部门new D ON H.部门 = D.职能部门编号 "
           "INNER JOIN 岗位信息new P ON H.岗位 = P.岗位代号 LEFT JOIN 员工档案 E ON P.工号 = E.工号";
}

QString HandlersSql(bool includeEnded) {
    QString sql = HandlersFrom();
    if (!includeEnded) sql += " WHERE H.终止日期 IS NULL";
    sql += " ORDER BY H.部门";
    return sql;
}

void ReadHandler(const Sql::Row& r, Handler& h) {
    h.id = r.Long(0);
    h.dept = r.Text(1);
    h.post = r.Text(2);
    h.draft = r.Flag(3);
    h.view = r.Flag(4);
    h.ended = !r.IsNull(5);
    h.deptName = r.Text(6);
    h.postName = r.Text(7);
    h.holderKnown = !r.IsNull(8);
    h.holderName = r.Text(8);
    h.holderNo = r.Text(9);
}
}

QList<Handler> LoadHandlers(bool includeEnded) {
    QList<Handler> out;
    ReadHandlers(includeEnded, [&out](const Handler& h) { out.append(h); });
    return out;
}

void ReadHandlers(bool includeEnded, const std::function<void(const Handler&)>& each) {
    Sql::Reader q(HandlersSql(includeEnded));
    Handler h;
    while (q.Next()) {
        ReadHandler(q.Current(), h);
        each(h);
    }
}

std::optional<Handler> LoadHandler(qint64 id) {
    return Sql::First(HandlersFrom() + " WHERE H.ID = ?", {id}, [](const Sql::Row& r) {
        Handler h;
        ReadHandler(r, h);
        return h;
    });
}

namespace {
// The department is stored and not ended, and stays so until the save commits: another
// console's end or delete of it waits for this save. The department is taken before the
// handler, in every save of a handler.
bool DepartmentLive(const QString& dept) {
    return Sql::CodesNotStored("职能部门new", "职能部门编号", {dept}, Sql::Holding::LiveRow).isEmpty();
}
// The position is stored, held the same way. The picker lists a department's positions
// ended ones included, as the position table holds them, so an ended one may be picked:
// only one another deleted meanwhile is refused.
bool PositionStored(const QString& post) {
    return Sql::CodesNotStored("岗位信息new", "岗位代号", {post}, Sql::Holding::AnyRow).isEmpty();
}
}

SaveResult InsertHandler(const QString& dept, const QString& post, bool draft, bool view, qint64& id) {
    Sql::Transaction tx;
    if (!DepartmentLive(dept)) return SaveResult::DepartmentGone;
    if (!PositionStored(post)) return SaveResult::PositionGone;
    id = Sql::InsertGetId("INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期) VALUES (?, ?, ?, ?, ?)",
                          {dept, post, draft ? 1 : 0, view ? 1 : 0, Sql::DateValue(QDate::currentDate())}, "ID");
    tx.Commit();
    return SaveResult::Saved;
}

SaveResult UpdateHandler(const Handler& read, const QString& dept, const QString& post, bool draft, bool view) {
    Sql::Transaction tx;
    if (!Sql::Same(Sql::As::Text, read.dept, dept) && !DepartmentLive(dept)) return SaveResult::DepartmentGone;
    if (!Sql::Same(Sql::As::Text, read.post, post) && !PositionStored(post)) return SaveResult::PositionGone;
    const Sql::Update outcome = Sql::UpdateChanged("合同事务处理人", "ID = ?", {read.id},
                                                   {{"部门", Sql::As::Text, read.dept, dept},
                                                    {"岗位", Sql::As::Text, read.post, post},
                                                    {"起草", Sql::As::Flag, read.draft, draft, draft ? 1 : 0},
                                                    {"查看", Sql::As::Flag, read.view, view, view ? 1 : 0}});
    tx.Commit();
    switch (outcome) {
    case Sql::Update::ChangedMeanwhile: return SaveResult::ChangedMeanwhile;
    case Sql::Update::Gone: return SaveResult::Gone;
    default: return SaveResult::Saved;
    }
}

namespace {
// The handler as the row shows it: its department, position and rights. An end or
// restore goes only while the handler is stored so.
QList<Sql::Field> Shown(const Handler& read) {
    return {{"部门", Sql::As::Text, read.dept},
            {"岗位", Sql::As::Text, read.post},
            {"起草", Sql::As::Flag, read.draft},
            {"查看", Sql::As::Flag, read.view}};
}
}

Sql::Update EndHandler(const Handler& read, const QDate& day) {
    // Read as active: another's end meanwhile (on another day) refuses it too.
    const Sql::Update u = Sql::UpdateAsRead("合同事务处理人", "ID = ?", {read.id}, Shown(read),
                                            {{"终止日期", Sql::As::Date, QDate(), day}});
    return u == Sql::Update::Unchanged ? Sql::Update::ChangedMeanwhile : u;
}

Sql::Update RestoreHandler(const Handler& read) {
    Sql::Transaction tx;
    // The handler as the row shows it, held to the commit; the end date the row does not
    // show, so any end is restored.
    if (const Sql::Update held = Sql::HeldAsRead("合同事务处理人", "ID = ?", {read.id}, Shown(read)); held != Sql::Update::Saved)
        return held;
    if (Sql::Execute("UPDATE 合同事务处理人 SET 终止日期 = NULL WHERE ID = ? AND 终止日期 IS NOT NULL", {read.id}) == 0)
        return Sql::Update::ChangedMeanwhile;  // another restored it already
    tx.Commit();
    return Sql::Update::Saved;
}

QList<Attribute> LoadAttributes() {
    return Sql::List("SELECT 岗位属性, 岗位属性名称 FROM 岗位属性 ORDER BY 岗位属性", {},
                     [](const Sql::Row& r) { return Attribute{r.Text(0), r.Text(1)}; });
}

QList<Post> LoadPosts(const QString& dept, const QStringList& attributes) {
    if (attributes.isEmpty()) return {};
    QVariantList params;
    for (const QString& a : attributes) params << a;
    params << dept;
    return Sql::List(
        "SELECT E.工号, E.姓名, P.岗位名称, P.岗位代号 FROM 岗位属性 A "
        "INNER JOIN 岗位类别 C ON A.岗位属性 = C.岗位属性 "
        "INNER JOIN 岗位信息new P ON C.岗位类别编号 = P.岗位类别代号 "
        "LEFT OUTER JOIN 员工档案 E ON P.工号 = E.工号 "
        "WHERE A.岗位属性 IN (" + Sql::Placeholders(int(attributes.size())) + ") AND P.职能部门代号 = ?",
        params, [](const Sql::Row& r) { return Post{r.Text(3), r.Text(2), r.IsNull(0) ? QString() : r.Text(0), r.Text(1)}; });
}

}
