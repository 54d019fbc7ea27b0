#include "documents/KindOptionData.h"

#include "db/Sql.h"
#include "documents/DocumentKindData.h"

// Deleting a kind takes its options along.
REGISTER_KIND_DEPENDENT(XZ文件辅助选项, 文件编号, ByCode);

namespace KindOptionData {
namespace {
std::optional<Option> LoadOption(qint64 id) {
    return Sql::First(QStringLiteral("SELECT ID, 选项 FROM XZ文件辅助选项 WHERE ID = ?"), {id},
                      [](const Sql::Row& r) { return Option{r.Long(0), r.Text(1)}; });
}
}

QList<Option> LoadOptions(const QString& kindCode) {
    return Sql::List(QStringLiteral("SELECT ID, 选项 FROM XZ文件辅助选项 WHERE 文件编号 = ? ORDER BY ID"), {kindCode},
                     [](const Sql::Row& r) { return Option{r.Long(0), r.Text(1)}; });
}

std::optional<Option> AddOption(const QString& kindCode, const QString& text) {
    Sql::Transaction tx;
    if (Sql::Exists(QStringLiteral("SELECT ID FROM XZ文件辅助选项 WHERE 文件编号 = ? AND 选项 = ?"), {kindCode, text}))
        return std::nullopt;
    const qint64 id = Sql::InsertGetId(QStringLiteral("INSERT INTO XZ文件辅助选项 (文件编号, 选项) VALUES (?, ?)"),
                                       {kindCode, text}, QStringLiteral("ID"));
    tx.Commit();
    return LoadOption(id);
}

std::optional<Option> UpdateOption(qint64 id, const QString& text) {
    if (Sql::Execute(QStringLiteral("UPDATE XZ文件辅助选项 SET 选项 = ? WHERE ID = ?"), {text, id}) == 0) return std::nullopt;
    return LoadOption(id);
}

}
