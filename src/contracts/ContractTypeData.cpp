#include "contracts/ContractTypeData.h"

#include "db/Saving.h"
#include "db/Sql.h"

namespace ContractTypeData {
namespace {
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
                                r.IsNull(7) || r.Flag(7), r.IsNull(5)};
        });
}

namespace {
// The subject picked is stored and in use, held until the save commits: another
// console's end or delete of it waits for this save.
bool SubjectLive(const QString& subject) {
    return Sql::CodesNotStored(QStringLiteral("财务科目"), QStringLiteral("科目代号"), {subject}, Sql::Holding::LiveRow).isEmpty();
}

// The type as the window shows it: a tick of its flag goes only while it is stored so.
QList<Sql::Field> Shown(const ContractType& read) {
    return {{QStringLiteral("合同类型编号"), Sql::As::Text, read.code},
            {QStringLiteral("合同类型"), Sql::As::Trimmed, read.name},
            {QStringLiteral("合同类别"), Sql::As::Trimmed, read.category},
            {QStringLiteral("字"), Sql::As::Trimmed, read.character},
            // Shown empty whether stored null or empty.
            {QStringLiteral("对应科目"), Sql::As::Text, read.subject}};
}
}

AddResult AddContractType(ContractType& type, const std::optional<QString>& subject) {
    Sql::Transaction tx;
    if (subject && !subject->isEmpty() && !SubjectLive(*subject)) return AddResult::SubjectGone;
    // Held until the insert commits: another console adding the same code at the same
    // moment waits, then finds it taken.
    if (Sql::Exists(QStringLiteral("SELECT ID FROM ") + Sql::Locked(QStringLiteral("合同类型")) + QStringLiteral(" WHERE 合同类型编号 = ?"),
                    {type.code}))
        return AddResult::CodeTaken;
    type.id = Sql::InsertGetId(
        QStringLiteral("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 对应科目, 字, 公用) VALUES (?, ?, ?, ?, ?, 1)"),
        {type.code, type.name, type.category, SubjectValue(subject), type.character}, QStringLiteral("ID"));
    tx.Commit();
    type.isPublic = true;
    return AddResult::Added;
}

TypeSave UpdateContractType(const ContractType& read, const ContractType& type, const std::optional<QString>& subject) {
    QList<Sql::Field> fields{{QStringLiteral("合同类型"), Sql::As::Trimmed, read.name, type.name},
                             {QStringLiteral("合同类别"), Sql::As::Trimmed, read.category, type.category},
                             {QStringLiteral("字"), Sql::As::Trimmed, read.character, type.character}};
    // The subject is written only when the window holds one (an empty one over a null
    // too); the window shows a null and an empty one alike.
    if (subject) fields.append({QStringLiteral("对应科目"), Sql::As::Text, read.subject, *subject, QVariant(*subject)});
    Sql::Transaction tx;
    // A subject picked anew must be in use.
    if (subject && !subject->isEmpty() && !Sql::Same(Sql::As::Text, read.subject, *subject) && !SubjectLive(*subject))
        return TypeSave::SubjectGone;
    const Sql::Update u = Sql::UpdateChanged(QStringLiteral("合同类型"), QStringLiteral("ID = ?"), {read.id}, fields);
    tx.Commit();
    switch (u) {
    case Sql::Update::Gone: return TypeSave::Gone;
    case Sql::Update::ChangedMeanwhile: return TypeSave::ChangedMeanwhile;
    case Sql::Update::Unchanged: return TypeSave::Unchanged;
    default: return TypeSave::Saved;
    }
}

Sql::Update SetPublic(const ContractType& read, bool on) {
    Sql::Transaction tx;
    // The type as the window shows it, held to the commit: a tick over another's rename
    // or a new type under the same ID is refused.
    if (const Sql::Update held = Sql::HeldAsRead(QStringLiteral("合同类型"), QStringLiteral("ID = ?"), {read.id}, Shown(read));
        held != Sql::Update::Saved)
        return held;
    if (read.isPublic == on) return Sql::Update::Unchanged;
    // One statement checks the flag as read (a null one reads as public) and writes it.
    // None written: another made the same change, the flag is what the user wants.
    Sql::Execute(QStringLiteral("UPDATE 合同类型 SET 公用 = ? WHERE ID = ? AND "
                                "(CASE WHEN 公用 IS NULL OR 公用 <> 0 THEN 1 ELSE 0 END) = ?"),
                 {on ? 1 : 0, read.id, read.isPublic ? 1 : 0});
    tx.Commit();
    return Sql::Update::Saved;
}

DeleteResult DeleteContractType(const ContractType& read) {
    Sql::Transaction tx;
    // The public flag as read (a null one reads as public), held to the commit.
    const auto isPublic = Sql::First(QStringLiteral("SELECT 公用 FROM ") + Sql::Locked(QStringLiteral("合同类型")) + QStringLiteral(" WHERE ID = ?"),
                                     {read.id}, [](const Sql::Row& r) { return r.IsNull(0) || r.Flag(0); });
    if (!isPublic) return DeleteResult::Gone;
    if (*isPublic != read.isPublic) return DeleteResult::ChangedMeanwhile;
    if (Sql::Exists(QStringLiteral("SELECT c.ID FROM ") + Sql::Locked(QStringLiteral("合同信息 c")) + QStringLiteral(" INNER JOIN ") +
                        Sql::Locked(QStringLiteral("合同类型 t")) + QStringLiteral(" ON c.合同类型 = t.合同类型编号 WHERE t.ID = ?"),
                    {read.id}))
        return DeleteResult::InUse;
    switch (Sql::DeleteAsRead(QStringLiteral("合同类型"), QStringLiteral("ID = ?"), {read.id},
                              {{QStringLiteral("合同类型编号"), Sql::As::Text, read.code},
                               {QStringLiteral("合同类型"), Sql::As::Trimmed, read.name},
                               {QStringLiteral("合同类别"), Sql::As::Trimmed, read.category},
                               {QStringLiteral("字"), Sql::As::Trimmed, read.character},
                               // Shown empty whether stored null or empty.
                               {QStringLiteral("对应科目"), Sql::As::Text, read.subject}})) {
    case Sql::Update::Gone: return DeleteResult::Gone;
    case Sql::Update::ChangedMeanwhile: return DeleteResult::ChangedMeanwhile;
    default: break;
    }
    tx.Commit();
    return DeleteResult::Deleted;
}

QList<ContractType> LoadTypesByCategory() {
    return Sql::List(QStringLiteral("SELECT ID, 合同类型编号, 合同类型, 合同类别 FROM 合同类型 ORDER BY 合同类别, 合同类型编号"), {},
                     [](const Sql::Row& r) { return ContractType{r.Long(0), r.Text(1), r.Text(2), r.Text(3)}; });
}

}
