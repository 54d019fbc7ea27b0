#include "charges/PeriodSubjectData.h"

#include "db/Saving.h"
#include "db/Sql.h"

namespace PeriodSubjectData {
namespace {
// No nature is written and compared as an empty text, never as null.
QString Nature(const QString& nature) { return nature.isEmpty() ? QStringLiteral("") : nature; }

// A row without a nature (null, from elsewhere) counts as the empty nature.
bool Taken(const QString& itemCode, const QString& nature, qint64 exceptId) {
    return Sql::Exists("SELECT 1 FROM " + Sql::Locked("收款年月性质对应科目设置") +
                           " WHERE 收费项目代号 = ? AND COALESCE(性质, '') = ? AND ID <> ?",
                       {itemCode, Nature(nature), exceptId});
}

// The columns of a mapping, as the window read them (`read`) and holds them (`now`).
QList<Sql::Field> Fields(const Mapping& read, const Mapping& now) {
    using Sql::As;
    return {
        {"收费项目代号", As::Text, read.itemCode, now.itemCode},
        {"性质", As::Text, read.nature, now.nature, Nature(now.nature)},
        {"对应科目代号", As::Text, read.subjectCode, now.subjectCode},
        {"收费项目名称", As::Text, read.storedName, now.storedName},
    };
}

// The charge item is stored, and stays so until the save commits.
bool ItemStored(const QString& itemCode) {
    return Sql::Exists("SELECT 1 FROM " + Sql::Locked("SetupSFXM") + " WHERE DH = ?", {itemCode});
}
}

QList<Item> LoadItems(const QString& category) {
    return Sql::List("SELECT DH, XM FROM SetupSFXM WHERE 收费类别 = ? ORDER BY LEN(DH), DH", {category},
                     [](const Sql::Row& r) { return Item{r.Text(0), r.Text(1)}; });
}

QList<Mapping> LoadMappings(const QString& category) {
    return Sql::List(
        "SELECT m.ID, m.收费项目代号, s.XM, m.性质, m.对应科目代号, k.科目名称, m.收费项目名称"
        " FROM 收款年月性质对应科目设置 m"
        " INNER JOIN SetupSFXM s ON m.收费项目代号 = s.DH"
        " INNER JOIN 财务科目 k ON m.对应科目代号 = k.科目代号"
        " WHERE s.收费类别 = ? ORDER BY m.收费项目代号, m.ID",
        {category}, [](const Sql::Row& r) {
            return Mapping{r.Long(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4), r.Text(5), r.Text(6)};
        });
}

std::optional<QString> SubjectName(const QString& code) {
    return Sql::First("SELECT 科目名称 FROM 财务科目 WHERE 科目代号 = ?", {code},
                      [](const Sql::Row& r) { return r.Text(0); });
}

SaveResult AddMapping(Mapping& m) {
    Sql::Transaction tx;
    if (!ItemStored(m.itemCode)) return SaveResult::ItemGone;
    // The subject, stored and in use, held to the commit.
    if (!Sql::CodesNotStored("财务科目", "科目代号", {m.subjectCode}, Sql::Holding::LiveRow).isEmpty())
        return SaveResult::SubjectGone;
    if (Taken(m.itemCode, m.nature, 0)) return SaveResult::Duplicate;
    m.id = Sql::InsertGetId(
        "INSERT INTO 收款年月性质对应科目设置 (收费项目代号, 收费项目名称, 性质, 对应科目代号) VALUES (?, ?, ?, ?)",
        {m.itemCode, m.itemName, Nature(m.nature), m.subjectCode}, QStringLiteral("ID"));
    tx.Commit();
    return SaveResult::Saved;
}

SaveResult UpdateMapping(const Mapping& read, const Mapping& now) {
    const QList<Sql::Field> fields = Fields(read, now);
    Sql::Transaction tx;
    if (!ItemStored(now.itemCode)) return SaveResult::ItemGone;
    // A subject written anew, stored and in use, held to the commit.
    if (!Sql::Same(Sql::As::Text, read.subjectCode, now.subjectCode) &&
        !Sql::CodesNotStored("财务科目", "科目代号", {now.subjectCode}, Sql::Holding::LiveRow).isEmpty())
        return SaveResult::SubjectGone;
    if (!Sql::Exists("SELECT 1 FROM " + Sql::Locked("收款年月性质对应科目设置") + " WHERE ID = ?", {read.id})) return SaveResult::NotFound;
    // The pair the user changed must be free among the rows stored by now.
    if ((now.itemCode != read.itemCode || now.nature != read.nature) && Taken(now.itemCode, now.nature, read.id))
        return SaveResult::Duplicate;
    switch (Sql::UpdateChanged("收款年月性质对应科目设置", "ID = ?", {read.id}, fields,
                               {{"收历年", 0}, {"收当年", 0}, {"预收当年", 0}, {"预收明年", 0}})) {
    case Sql::Update::Gone: return SaveResult::NotFound;
    case Sql::Update::ChangedMeanwhile: return SaveResult::ChangedMeanwhile;
    default: break;
    }
    tx.Commit();
    return SaveResult::Saved;
}

Sql::Update DeleteMapping(const Mapping& read) {
    return Sql::DeleteAsRead("收款年月性质对应科目设置", "ID = ?", {read.id}, Fields(read, read));
}

}
