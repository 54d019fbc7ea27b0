#include "documents/SealData.h"

#include "db/Saving.h"
#include "db/Sql.h"

#include <QRandomGenerator>

namespace SealData {
namespace {
// Every seal with the names of its department and position and the holder's name;
// outer joins, so that no seal drops out of the list.
const QString kSelect = QStringLiteral(
    "SELECT XZ印章设置.ID, XZ印章设置.编号, XZ印章设置.名称, XZ印章设置.高度, XZ印章设置.宽度, "
    "XZ印章设置.部门, 职能部门new.职能部门名称, XZ印章设置.岗位, 岗位信息new.岗位名称, 员工档案.姓名, "
    "XZ印章设置.作废日期, XZ印章设置.作废原因 "
    "FROM XZ印章设置 "
    "LEFT JOIN 职能部门new ON XZ印章设置.部门 = 职能部门new.职能部门编号 "
    "LEFT JOIN 岗位信息new ON XZ印章设置.岗位 = 岗位信息new.岗位代号 "
    "LEFT JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号");

Seal ReadSeal(const Sql::Row& r) {
    Seal s;
    s.id = r.Long(0);
    s.code = r.Text(1);
    s.name = r.Text(2);
    s.height = r.Double(3);
    s.width = r.Double(4);
    s.dept = r.Text(5);
    s.deptName = r.Text(6);
    s.post = r.Text(7);
    s.postName = r.Text(8);
    s.keeper = r.Text(9);
    s.terminated = r.Date(10);
    s.reason = r.Text(11);
    return s;
}

std::function<QString()>& Generator() {
    static std::function<QString()> generator;
    return generator;
}

// Table and key column of each owner of a seal (fixed names).
struct OwnerTable {
    const char* table;
    const char* key;
};
OwnerTable TableOf(Owner owner) {
    return owner == Owner::DocumentKind ? OwnerTable{"XZ文件名称", "文件编号"} : OwnerTable{"合同会签路径设置", "路径编号"};
}
}

QList<Seal> ListSeals(const Filter& f) {
    QStringList where;
    QVariantList params;
    if (!f.showTerminated) where << QStringLiteral("XZ印章设置.作废日期 IS NULL");
    if (f.byDept && !f.deptCode.isEmpty()) {
        where << QStringLiteral("XZ印章设置.部门 = ?");
        params << f.deptCode;
    }
    if (f.byKeeper) {
        where << QStringLiteral("员工档案.姓名 = ?");
        params << f.keeper;
    }
    QString sql = kSelect;
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY XZ印章设置.部门, XZ印章设置.ID");
    return Sql::List(sql, params, ReadSeal);
}

std::optional<Seal> LoadSeal(qint64 id) {
    return Sql::First(kSelect + QStringLiteral(" WHERE XZ印章设置.ID = ?"), {id}, ReadSeal);
}

QByteArray LoadPicture(qint64 id) {
    return Sql::Scalar(QStringLiteral("SELECT 文件 FROM XZ印章设置 WHERE ID = ?"), {id}).toByteArray();
}

// Read in the add's transaction, what these find stays so until it commits: another
// console adding a seal of the same name or code at the same moment waits, then finds it.
bool NameTaken(const QString& name) {
    return Sql::Exists(QStringLiteral("SELECT ID FROM ") + Sql::Locked(QStringLiteral("XZ印章设置")) + QStringLiteral(" WHERE 名称 = ?"),
                       {name});
}

bool CodeTaken(const QString& code) {
    return Sql::Exists(QStringLiteral("SELECT ID FROM ") + Sql::Locked(QStringLiteral("XZ印章设置")) + QStringLiteral(" WHERE 编号 = ?"),
                       {code});
}

QString RandomCode() {
    QRandomGenerator* rng = QRandomGenerator::global();
    QString code;
    code.reserve(15);
    for (int i = 0; i < 15; ++i) {
        switch (rng->bounded(3)) {
        case 0: code += QChar('0' + rng->bounded(10)); break;
        case 1: code += QChar('a' + rng->bounded(26)); break;
        default: code += QChar('A' + rng->bounded(26)); break;
        }
    }
    return code;
}

void SetCodeGenerator(std::function<QString()> generator) { Generator() = std::move(generator); }

QString NewCode() {
    const auto& g = Generator();
    QString code = g ? g() : RandomCode();
    while (CodeTaken(code)) code = g ? g() : RandomCode();
    return code;
}

namespace {
// The seal's department is stored and in use, its position stored (the register lists a
// department's positions ended ones included, so an ended one may be kept; only one
// another deleted is refused), each held until the save commits.
bool DepartmentLive(const QString& dept) {
    return Sql::CodesNotStored(QStringLiteral("职能部门new"), QStringLiteral("职能部门编号"), {dept}, Sql::Holding::LiveRow).isEmpty();
}
bool PositionStored(const QString& post) {
    return Sql::CodesNotStored(QStringLiteral("岗位信息new"), QStringLiteral("岗位代号"), {post}, Sql::Holding::AnyRow).isEmpty();
}
}

AddResult AddSeal(const NewSeal& s, qint64* id, QString* code) {
    Sql::Transaction tx;
    if (NameTaken(s.name)) return AddResult::NameTaken;
    if (!DepartmentLive(s.dept)) return AddResult::DepartmentGone;
    if (!PositionStored(s.post)) return AddResult::PositionGone;
    const QString newCode = NewCode();
    const qint64 newId = Sql::InsertGetId(
        QStringLiteral("INSERT INTO XZ印章设置 (编号, 名称, 高度, 宽度, 部门, 岗位, 文件) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {newCode, s.name, s.height, s.width, s.dept, s.post, s.picture}, QStringLiteral("ID"));
    tx.Commit();
    if (id) *id = newId;
    if (code) *code = newCode;
    return AddResult::Added;
}

SealSave UpdateSeal(qint64 id, const SealEdit& read, const SealEdit& now) {
    using Sql::As;
    Sql::Transaction tx;
    // A department or position picked anew must still be there (the department in use).
    if (!Sql::Same(As::Text, read.dept, now.dept) && !DepartmentLive(now.dept)) return SealSave::DepartmentGone;
    if (!Sql::Same(As::Text, read.post, now.post) && !PositionStored(now.post)) return SealSave::PositionGone;
    const Sql::Update u = Sql::UpdateChanged(QStringLiteral("XZ印章设置"), QStringLiteral("ID = ?"), {id},
                              {{QStringLiteral("高度"), As::Number, read.height, now.height},
                               {QStringLiteral("宽度"), As::Number, read.width, now.width},
                               {QStringLiteral("部门"), As::Text, read.dept, now.dept},
                               {QStringLiteral("岗位"), As::Text, read.post, now.post}});
    tx.Commit();
    switch (u) {
    case Sql::Update::Gone: return SealSave::Gone;
    case Sql::Update::ChangedMeanwhile: return SealSave::ChangedMeanwhile;
    default: return SealSave::Saved;
    }
}

Termination TerminateSeal(qint64 id, const QString& name, const SealEdit& read, const QDate& day, const QString& reason) {
    using Sql::As;
    Sql::Transaction tx;
    const std::optional<bool> inUse =
        Sql::First(Sql::SelectText(QStringLiteral("作废日期"), Sql::Locked(QStringLiteral("XZ印章设置")), QStringLiteral("ID = ?")),
                   {id}, [](const Sql::Row& r) { return r.IsNull(0); });
    if (!inUse || !*inUse) {
        tx.Commit();  // nothing written
        return inUse ? Termination::AlreadyTerminated : Termination::Gone;
    }
    // The seal as the window shows it: one another renamed, resized or moved meanwhile is
    // not ended unseen.
    const Sql::Update shown = Sql::HeldAsRead(QStringLiteral("XZ印章设置"), QStringLiteral("ID = ?"), {id},
                                              {{QStringLiteral("名称"), As::Text, name, name},
                                               {QStringLiteral("高度"), As::Number, read.height, read.height},
                                               {QStringLiteral("宽度"), As::Number, read.width, read.width},
                                               {QStringLiteral("部门"), As::Text, read.dept, read.dept},
                                               {QStringLiteral("岗位"), As::Text, read.post, read.post}});
    if (shown != Sql::Update::Saved) {
        tx.Commit();  // nothing written
        return shown == Sql::Update::Gone ? Termination::Gone : Termination::ChangedMeanwhile;
    }
    // Only a seal in use is ended: a date and reason another gave it stay.
    if (Sql::Execute(QStringLiteral("UPDATE XZ印章设置 SET 作废日期 = ?, 作废原因 = ? WHERE ID = ? AND 作废日期 IS NULL"),
                     {Sql::DateValue(day), reason, id}) < 1)
        return Termination::AlreadyTerminated;
    tx.Commit();
    return Termination::Terminated;
}

QList<Position> PositionsOf(const QString& deptCode) {
    return Sql::List(QStringLiteral("SELECT 岗位信息new.岗位代号, 岗位信息new.岗位名称, 员工档案.姓名 "
                                    "FROM 岗位信息new LEFT JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号 "
                                    "WHERE 岗位信息new.职能部门代号 = ? ORDER BY 岗位信息new.岗位代号"),
                     {deptCode}, [](const Sql::Row& r) { return Position{r.Text(0), r.Text(1), r.Text(2)}; });
}

QList<ActiveSeal> ActiveSeals() {
    return Sql::List(QStringLiteral("SELECT ID, 名称, 高度, 宽度 FROM XZ印章设置 WHERE 作废日期 IS NULL ORDER BY 名称, ID"), {},
                     [](const Sql::Row& r) { return ActiveSeal{r.Long(0), r.Text(1), r.Double(2), r.Double(3)}; });
}

std::optional<QString> StoredSealName(Owner owner, const QString& key) {
    const OwnerTable t = TableOf(owner);
    return Sql::First(QStringLiteral("SELECT 印章名称 FROM %1 WHERE %2 = ?").arg(QString::fromUtf8(t.table), QString::fromUtf8(t.key)),
                      {key}, [](const Sql::Row& r) { return r.Text(0); });
}

SealChoice SetSealName(Owner owner, const QString& key, const QString& read, const QString& name) {
    const OwnerTable t = TableOf(owner);
    Sql::Transaction tx;
    // The seal chosen is still in use: held so until the choice is stored.
    if (!name.isEmpty() &&
        !Sql::Exists(Sql::SelectText(QStringLiteral("ID"), Sql::Locked(QStringLiteral("XZ印章设置")),
                                     QStringLiteral("名称 = ? AND 作废日期 IS NULL")),
                     {name})) {
        tx.Commit();  // nothing written
        return SealChoice::SealNotInUse;
    }
    const Sql::Update written = Sql::UpdateChanged(
        QString::fromUtf8(t.table), QString::fromUtf8(t.key) + QStringLiteral(" = ?"), {key},
        {{QStringLiteral("印章名称"), Sql::As::Text, read, name, Sql::TextOrNull(name)}});
    tx.Commit();
    switch (written) {
    case Sql::Update::Gone: return SealChoice::OwnerGone;
    case Sql::Update::ChangedMeanwhile: return SealChoice::ChangedMeanwhile;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    return SealChoice::Saved;
}

}
