#include "documents/AttachmentData.h"

#include "common/Session.h"
#include "db/Sql.h"

#include <QDateTime>

namespace AttachmentData {
namespace {
QString NoBlanks(const QString& s) { return s.trimmed(); }
QVariant Now() { return Sql::DateTimeValue(QDateTime::currentDateTime()); }
QVariant Content(const QByteArray& bytes) { return bytes.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(bytes); }
}

QList<Attachment> LoadAttachments(const QString& kindCode) {
    return Sql::List(QStringLiteral("SELECT ID, 文件编号, 模板标题, 模板文件类型 FROM XZ文件附件模板 WHERE 文件编号 = ? ORDER BY ID"),
                     {kindCode}, [](const Sql::Row& r) { return Attachment{r.Long(0), r.Text(1), r.Text(2), r.Text(3)}; });
}

qint64 AddAttachment(qint64 kindId, const QString& kindCode, const QString& title, const QString& type,
                     const QByteArray& content) {
    return Sql::InsertGetId(QStringLiteral("INSERT INTO XZ文件附件模板 (行政文件ID, 文件编号, 模板标题, 模板文件类型, 模板内容, CzyDH, Updatedate)"
                                           " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                            {kindId, NoBlanks(kindCode), NoBlanks(title), NoBlanks(type), Content(content), CurrentUserNo, Now()},
                            QStringLiteral("ID"));
}

bool ReplaceAttachment(qint64 id, const QString& title, const QString& type, const QByteArray& content) {
    if (content.isEmpty())
        return Sql::Execute(QStringLiteral("UPDATE XZ文件附件模板 SET 模板标题 = ?, 模板文件类型 = ?, CzyDH = ?, Updatedate = ? WHERE ID = ?"),
                            {NoBlanks(title), NoBlanks(type), CurrentUserNo, Now(), id}) > 0;
    return Sql::Execute(QStringLiteral("UPDATE XZ文件附件模板 SET 模板标题 = ?, 模板文件类型 = ?, 模板内容 = ?, CzyDH = ?, Updatedate = ?"
                                       " WHERE ID = ?"),
                        {NoBlanks(title), NoBlanks(type), content, CurrentUserNo, Now(), id}) > 0;
}

std::optional<QByteArray> AttachmentContent(qint64 id) {
    const auto content = Sql::First(QStringLiteral("SELECT 模板内容 FROM XZ文件附件模板 WHERE ID = ?"), {id},
                                    [](const Sql::Row& r) { return r.IsNull(0) ? QByteArray() : r.Value(0).toByteArray(); });
    if (!content || content->isEmpty()) return std::nullopt;
    return content;
}

bool DeleteAttachment(qint64 id) {
    return Sql::Execute(QStringLiteral("DELETE FROM XZ文件附件模板 WHERE ID = ?"), {id}) > 0;
}

}
