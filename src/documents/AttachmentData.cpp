#include "documents/AttachmentData.h"

#include "common/Session.h"
#include "db/Saving.h"
#include "db/Sql.h"

namespace AttachmentData {
namespace {
QString NoBlanks(const QString& s) { return s.trimmed(); }
QVariant Content(const QByteArray& bytes) { return bytes.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(bytes); }
}

QList<Attachment> LoadAttachments(const QString& kindCode) {
    return Sql::List(
        QStringLiteral("SELECT ID, 文件编号, 模板标题, 模板文件类型, Updatedate FROM XZ文件附件模板 WHERE 文件编号 = ? ORDER BY ID"),
        {kindCode}, [](const Sql::Row& r) { return Attachment{r.Long(0), r.Text(1), r.Text(2), r.Text(3), r.DateTime(4)}; });
}

Added AddAttachment(qint64 kindId, const QString& kindCode, const QString& title, const QString& type,
                    const QByteArray& content, const QDateTime& stamp) {
    Sql::Transaction tx;
    // A file under a kind another deleted or withdrawn (撤消日期) meanwhile would belong to
    // nothing in use; the kind stays stored until the file is, another console's delete of
    // it waiting for this save.
    if (!Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("XZ文件名称")) +
                         QStringLiteral(" WHERE ID = ? AND 文件编号 = ? AND 撤消日期 IS NULL"),
                     {kindId, NoBlanks(kindCode)}))
        return {true, 0};
    const qint64 id = Sql::InsertGetId(
        QStringLiteral("INSERT INTO XZ文件附件模板 (行政文件ID, 文件编号, 模板标题, 模板文件类型, 模板内容, CzyDH, Updatedate)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {kindId, NoBlanks(kindCode), NoBlanks(title), NoBlanks(type), Content(content), CurrentUserNo,
         Sql::StampValue(stamp)},
        QStringLiteral("ID"));
    tx.Commit();
    return {false, id};
}

Sql::Update ReplaceAttachment(const Attachment& read, const QString& title, const QString& type, const QByteArray& content,
                              const QDateTime& stamp) {
    Sql::Transaction tx;
    // The stamp is written with every replacement; the row must still hold the one read,
    // to the precision stored: a replacement another made within the same second is
    // another version.
    const Sql::Update u = Sql::UpdateChanged(QStringLiteral("XZ文件附件模板"), QStringLiteral("ID = ?"), {read.id},
                                             {{QStringLiteral("模板标题"), Sql::As::Trimmed, read.title, NoBlanks(title)},
                                              {QStringLiteral("模板文件类型"), Sql::As::Trimmed, read.type, NoBlanks(type)},
                                              {QStringLiteral("Updatedate"), Sql::As::Stamp, read.stamp, stamp}},
                                             {{QStringLiteral("CzyDH"), CurrentUserNo}});
    if (u == Sql::Update::ChangedMeanwhile || u == Sql::Update::Gone) return u;
    // The row is the one read (written by this save, or stored within the second read,
    // name and type unchanged): its bytes and stamp follow.
    if (!content.isEmpty())
        Sql::Execute(QStringLiteral("UPDATE XZ文件附件模板 SET 模板内容 = ?, CzyDH = ?, Updatedate = ? WHERE ID = ?"),
                     {content, CurrentUserNo, Sql::StampValue(stamp), read.id});
    tx.Commit();
    return Sql::Update::Saved;
}

std::optional<QByteArray> AttachmentContent(qint64 id) {
    const auto content = Sql::First(QStringLiteral("SELECT 模板内容 FROM XZ文件附件模板 WHERE ID = ?"), {id},
                                    [](const Sql::Row& r) { return r.IsNull(0) ? QByteArray() : r.Value(0).toByteArray(); });
    if (!content || content->isEmpty()) return std::nullopt;
    return content;
}

Sql::Update DeleteAttachment(const Attachment& read) {
    return Sql::DeleteAsRead(QStringLiteral("XZ文件附件模板"), QStringLiteral("ID = ?"), {read.id},
                             {{QStringLiteral("文件编号"), Sql::As::Text, read.code, read.code},
                              {QStringLiteral("模板标题"), Sql::As::Trimmed, read.title, read.title},
                              {QStringLiteral("模板文件类型"), Sql::As::Trimmed, read.type, read.type},
                              {QStringLiteral("Updatedate"), Sql::As::Stamp, read.stamp, read.stamp}});
}

}
