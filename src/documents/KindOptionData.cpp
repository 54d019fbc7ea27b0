#include "documents/KindOptionData.h"

#include "db/Saving.h"
#include "db/Sql.h"
#include "documents/DocumentKindData.h"

// Deleting a kind takes its options along.
REGISTER_KIND_DEPENDENT(XZ文件辅助选项, 文件编号, ByCode);

namespace KindOptionData {

QList<Option> LoadOptions(const QString& kindCode) {
    return Sql::List(QStringLiteral("SELECT ID, 选项 FROM XZ文件辅助选项 WHERE 文件编号 = ? ORDER BY ID"), {kindCode},
                     [](const Sql::Row& r) { return Option{r.Long(0), r.Text(1)}; });
}

Added AddOption(const QString& kindCode, const QString& text) {
    Sql::Transaction tx;
    // An option of a kind another deleted or withdrawn (撤消日期) meanwhile would belong to
    // nothing in use. The kind and its options as stored now are held until the insert
    // commits: another console adding the same option at the same moment waits, then finds it.
    if (!Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("XZ文件名称")) +
                         QStringLiteral(" WHERE 文件编号 = ? AND 撤消日期 IS NULL"),
                     {kindCode}))
        return {Addition::KindGone};
    if (Sql::Exists(QStringLiteral("SELECT ID FROM ") + Sql::Locked(QStringLiteral("XZ文件辅助选项")) +
                        QStringLiteral(" WHERE 文件编号 = ? AND 选项 = ?"),
                    {kindCode, text}))
        return {Addition::Taken};
    const qint64 id = Sql::InsertGetId(QStringLiteral("INSERT INTO XZ文件辅助选项 (文件编号, 选项) VALUES (?, ?)"),
                                       {kindCode, text}, QStringLiteral("ID"));
    tx.Commit();
    return {Addition::Added, Option{id, text}};
}

Sql::Update UpdateOption(const Option& read, const QString& text) {
    return Sql::UpdateChanged(QStringLiteral("XZ文件辅助选项"), QStringLiteral("ID = ?"), {read.id},
                              {{QStringLiteral("选项"), Sql::As::Text, read.text, text}});
}

}
