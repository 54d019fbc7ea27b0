#include "documents/BodyTemplateData.h"

#include "db/Saving.h"
#include "db/Sql.h"
#include "documents/DocumentKindData.h"

// Deleting a kind takes its template along, the pictures first.
REGISTER_KIND_DEPENDENT_VIA(XZ文件模板图片, TemplatID, XZ文件模板, 行政文件ID, ById);
REGISTER_KIND_DEPENDENT(XZ文件模板, 行政文件ID, ById);

namespace BodyTemplateData {

QByteArray EncodeContent(const QString& text) {
    QByteArray out("", 0);  // zero bytes, never null
    out.resize(text.size() * 2);
    char* p = out.data();
    for (const QChar c : text) {
        *p++ = static_cast<char>(c.unicode() & 0xFF);
        *p++ = static_cast<char>(c.unicode() >> 8);
    }
    return out;
}

QString DecodeContent(const QVariant& column) {
    if (column.isNull()) return QString();
    if (column.typeId() == QMetaType::QString) return column.toString();
    const QByteArray bytes = column.toByteArray();
    QString out;
    out.resize(bytes.size() / 2);  // an odd last byte is no code unit
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = QChar(static_cast<char16_t>(b[2 * i] | (b[2 * i + 1] << 8)));
    return out;
}

std::optional<Template> LoadTemplate(qint64 kindId) {
    return Sql::First(
        QStringLiteral("SELECT ID, 行政文件ID, 模板标题, 模板文件类型, 模板内容 FROM XZ文件模板 WHERE 行政文件ID = ? ORDER BY ID"),
        {kindId}, [](const Sql::Row& r) {
            return Template{r.Long(0), r.Long(1), r.Text(2), r.Trimmed(3), DecodeContent(r.Value(4)), r.Value(4)};
        });
}

std::optional<Template> LoadTemplateHead(qint64 kindId) {
    return Sql::First(
        QStringLiteral("SELECT ID, 行政文件ID, 模板标题, 模板文件类型 FROM XZ文件模板 WHERE 行政文件ID = ? ORDER BY ID"), {kindId},
        [](const Sql::Row& r) { return Template{r.Long(0), r.Long(1), r.Text(2), r.Trimmed(3), QString()}; });
}

QList<Picture> LoadPictures(qint64 templateId) {
    return Sql::List(QStringLiteral("SELECT ImageName, Image FROM XZ文件模板图片 WHERE TemplatID = ? ORDER BY ID"),
                     {templateId}, [](const Sql::Row& r) { return Picture{r.Text(0), r.Value(1).toByteArray()}; });
}

namespace {
// The content column as the dialog read it, for a comparison in the database: an empty
// content, whether read as null or as zero bytes (a zero-byte value reads back as a null
// array on the embedded database), matches a stored null and a stored empty value alike.
struct ReadContent {
    QVariant value;      // bound for "模板内容 = ?"
    int empty = 0;       // 1: a stored null matches too
};
ReadContent AsRead(const QVariant& stored) {
    const bool empty = stored.isNull() || (stored.typeId() == QMetaType::QString ? stored.toString().isEmpty() : stored.toByteArray().isEmpty());
    if (empty) return {QVariant(QByteArray("", 0)), 1};
    return {stored, 0};
}
}

Saved SaveTemplate(const SaveRequest& request, const std::optional<Template>& read) {
    const QByteArray content = EncodeContent(request.content);
    const bool html = request.type == kHtml;
    const QVariant title = request.title.isEmpty() ? Sql::NullText() : QVariant(request.title);
    Sql::Transaction tx;
    // A template of a kind another deleted meanwhile would belong to nothing. The kind and
    // its template as stored now are held until the save commits: another console saving
    // the kind's first template at the same moment waits, then finds this one.
    if (!Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("XZ文件名称")) + QStringLiteral(" WHERE ID = ?"),
                     {request.kindId}))
        return {TemplateSave::KindGone};
    const QVariant stored = Sql::Scalar(QStringLiteral("SELECT MIN(ID) FROM ") + Sql::Locked(QStringLiteral("XZ文件模板")) +
                                            QStringLiteral(" WHERE 行政文件ID = ?"),
                                        {request.kindId});
    qint64 id = 0;
    if (!read) {
        // None was read: a template another stored meanwhile is not written over.
        if (!stored.isNull()) return {TemplateSave::ChangedMeanwhile};
        id = Sql::InsertGetId(
            QStringLiteral("INSERT INTO XZ文件模板 (行政文件ID, 模板标题, 模板文件类型, 模板内容) VALUES (?, ?, ?, ?)"),
            {request.kindId, html ? title : Sql::NullText(), request.type, content}, QStringLiteral("ID"));
    } else {
        id = read->id;
        // The content is written only over the one the dialog read (or one already as the
        // user saves it), compared by the database, so that a large content is not read
        // back; the write that changes nothing holds the row for the rest of the transaction.
        const ReadContent asRead = AsRead(read->stored);
        if (Sql::Execute(QStringLiteral("UPDATE XZ文件模板 SET 模板文件类型 = 模板文件类型 WHERE ID = ? AND 行政文件ID = ?"
                                        " AND (模板内容 = ? OR 模板内容 = ? OR (模板内容 IS NULL AND ? = 1))"),
                         {id, request.kindId, asRead.value, content, asRead.empty}) == 0)
            return {Sql::Exists(QStringLiteral("SELECT 1 FROM XZ文件模板 WHERE ID = ? AND 行政文件ID = ?"), {id, request.kindId})
                        ? TemplateSave::ChangedMeanwhile
                        : TemplateSave::Gone};
        if (html && !request.title.isEmpty())
            Sql::Execute(QStringLiteral("UPDATE XZ文件模板 SET 模板标题 = ?, 模板文件类型 = ?, 模板内容 = ? WHERE ID = ?"),
                         {request.title, request.type, content, id});
        else
            Sql::Execute(QStringLiteral("UPDATE XZ文件模板 SET 模板文件类型 = ?, 模板内容 = ? WHERE ID = ?"),
                         {request.type, content, id});
    }
    Sql::Execute(QStringLiteral("DELETE FROM XZ文件模板图片 WHERE TemplatID = ?"), {id});
    if (html && !request.pictures.isEmpty()) {
        Sql::Prepared insert(QStringLiteral("INSERT INTO XZ文件模板图片 (TemplatID, ImageName, Image) VALUES (?, ?, ?)"));
        const QVariant noBytes{QMetaType(QMetaType::QByteArray)};
        for (const Picture& p : request.pictures)
            insert.Run({id, p.name, p.bytes.isEmpty() ? noBytes : QVariant(p.bytes)});
    }
    tx.Commit();
    return {TemplateSave::Saved, id};
}

TemplateDelete DeleteTemplate(const Template& read) {
    Sql::Transaction tx;
    // The row held until the delete commits, its name and type compared as the dialog
    // read them, its content compared by the database (a large content is not read back).
    const auto stored = Sql::First(QStringLiteral("SELECT 模板标题, 模板文件类型 FROM ") + Sql::Locked(QStringLiteral("XZ文件模板")) +
                                       QStringLiteral(" WHERE ID = ? AND 行政文件ID = ?"),
                                   {read.id, read.kindId}, [](const Sql::Row& r) {
                                       return std::pair<QVariant, QVariant>(Sql::ReadAs(Sql::As::Text, r, 0),
                                                                            Sql::ReadAs(Sql::As::Trimmed, r, 1));
                                   });
    if (!stored) {
        tx.Commit();
        return TemplateDelete::Gone;
    }
    const ReadContent content = AsRead(read.stored);
    const bool asRead = Sql::Same(Sql::As::Text, stored->first, read.title) && Sql::Same(Sql::As::Trimmed, stored->second, read.type) &&
                        Sql::Exists(QStringLiteral("SELECT 1 FROM XZ文件模板 WHERE ID = ? AND (模板内容 = ? OR (模板内容 IS NULL AND ? = 1))"),
                                    {read.id, content.value, content.empty});
    if (!asRead) {
        tx.Commit();
        return TemplateDelete::ChangedMeanwhile;
    }
    Sql::Execute(QStringLiteral("DELETE FROM XZ文件模板图片 WHERE TemplatID = ?"), {read.id});
    Sql::Execute(QStringLiteral("DELETE FROM XZ文件模板 WHERE ID = ?"), {read.id});
    tx.Commit();
    return TemplateDelete::Deleted;
}

}
