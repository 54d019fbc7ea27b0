#include "contracts/ContractTypeData.h"

#include "db/Sql.h"

namespace ContractTypeData {
namespace {
void MustHit(int changed, qint64 id) {
    if (changed == 0) throw DbError(QStringLiteral("-1"), QStringLiteral("合同类型（ID=%1）已不存在。").arg(id));
}
QVariant SubjectValue(const std::optional<QString>& subject) {
    return subject ? QVariant(*subject) : Sql::NullText();
}
}

QList<ContractType> LoadContractTypes() {
    return Sql::List(
        QStringLiteral("SELECT t.ID, t.合同类型编号, t.合同类型, t.合同类别, t.字, t.对应科目, s.科目名称, t.公用 "
                       "FROM 合同类型 t LEFT JOIN 财务科目 s ON t.对应科目 = s.科目代号 ORDER BY t.ID"),
        {}, [](const Sql::Row& r) {
            return ContractType{r.Long(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4), r.Text(5), r.Text(6),
                                r.IsNull(7) || r.Flag(7)};
        });
}

AddResult AddContractType(ContractType& type, const std::optional<QString>& subject) {
    Sql::Transaction tx;
    if (Sql::Exists(QStringLiteral("SELECT ID FROM 合同类型 WHERE 合同类型编号 = ?"), {type.code})) return AddResult::CodeTaken;
    type.id = Sql::InsertGetId(
        QStringLiteral("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 对应科目, 字, 公用) VALUES (?, ?, ?, ?, ?, 1)"),
        {type.code, type.name, type.category, SubjectValue(subject), type.character}, QStringLiteral("ID"));
    tx.Commit();
    type.isPublic = true;
    return AddResult::Added;
}

void UpdateContractType(const ContractType& type, const std::optional<QString>& subject) {
    const int changed =
        subject ? Sql::Execute(QStringLiteral("UPDATE 合同类型 SET 合同类型 = ?, 合同类别 = ?, 对应科目 = ?, 字 = ? WHERE ID = ?"),
                               {type.name, type.category, *subject, type.character, type.id})
                : Sql::Execute(QStringLiteral("UPDATE 合同类型 SET 合同类型 = ?, 合同类别 = ?, 字 = ? WHERE ID = ?"),
                               {type.name, type.category, type.character, type.id});
    MustHit(changed, type.id);
}

void SetPublic(qint64 id, bool on) {
    MustHit(Sql::Execute(QStringLiteral("UPDATE 合同类型 SET 公用 = ? WHERE ID = ?"), {on ? 1 : 0, id}), id);
}

DeleteResult DeleteContractType(qint64 id) {
    Sql::Transaction tx;
    if (Sql::Exists(QStringLiteral("SELECT c.ID FROM 合同信息 c INNER JOIN 合同类型 t ON c.合同类型 = t.合同类型编号 WHERE t.ID = ?"), {id}))
        return DeleteResult::InUse;
    MustHit(Sql::Execute(QStringLiteral("DELETE FROM 合同类型 WHERE ID = ?"), {id}), id);
    tx.Commit();
    return DeleteResult::Deleted;
}

QList<ContractType> LoadTypesByCategory() {
    return Sql::List(QStringLiteral("SELECT ID, 合同类型编号, 合同类型, 合同类别 FROM 合同类型 ORDER BY 合同类别, 合同类型编号"), {},
                     [](const Sql::Row& r) { return ContractType{r.Long(0), r.Text(1), r.Text(2), r.Text(3)}; });
}

}
