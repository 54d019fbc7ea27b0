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

// The template `read` held until the save or delete commits, while it is stored as the
// dialog read it: its type, and its name where `withTitle` (a delete, or a save that
// writes the name), compared as the dialog shows them; its content compared by the
// database (a large content is not read back), or already `content` where one is given
// (what the user saves). Gone when the kind has it no more.
Sql::Update TemplateAsRead(const Template& read, bool withTitle, const std::optional<QByteArray>& content = std::nullopt) {
    QList<Sql::Field> shown{{QStringLiteral("模板文件类型"), Sql::As::Trimmed, read.type, read.type}};
    if (withTitle) shown.append({QStringLiteral("模板标题"), Sql::As::Text, read.title, read.title});
    const Sql::Update held = Sql::HeldAsRead(QStringLiteral("XZ文件模板"), QStringLiteral("ID = ? AND 行政文件ID = ?"), {read.id, read.kindId}, shown);
    if (held != Sql::Update::Saved) return held;
    // The write that changes nothing tells by its count whether the content is as read.
    const ReadContent asRead = AsRead(read.stored);
    const bool same = Sql::Execute(QStringLiteral("UPDATE XZ文件模板 SET 模板文件类型 = 模板文件类型 WHERE ID = ?"
                                                  " AND (模板内容 = ? OR 模板内容 = ? OR (模板内容 IS NULL AND ? = 1))"),
                                   {read.id, asRead.value, content ? QVariant(*content) : asRead.value, asRead.empty}) > 0;
    return same ? Sql::Update::Saved : Sql::Update::ChangedMeanwhile;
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
    // A first template goes only under a kind in use: one another withdrew (撤消日期)
    // meanwhile gets none.
    if (!read && !Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("XZ文件名称")) +
                                  QStringLiteral(" WHERE ID = ? AND 撤消日期 IS NULL"),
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
        // Written only over the template the dialog read (its content, or one already as the
        // user saves it): one another renamed, converted or saved meanwhile is not written over.
        Template asRead = *read;
        asRead.kindId = request.kindId;
        switch (TemplateAsRead(asRead, html && !request.title.isEmpty(), content)) {
        case Sql::Update::Saved: break;
        case Sql::Update::Gone: return {TemplateSave::Gone};
        case Sql::Update::ChangedMeanwhile:
        case Sql::Update::Unchanged: return {TemplateSave::ChangedMeanwhile};
        }
        if (html && !request.title.isEmpty())
            Sql::Execute(QStringLiteral("UPDATE XZ文件模板 SET 模板标题 = ?, 模板文件类型 = ?, 模板内容 = ? WHERE ID = ?"),
                         {request.title, request.type, content, id});
        else
            Sql::Execute(QStringLiteral("UPDATE XZ文件模板 SET 模板文件类型 = ?, 模板内容 = ? WHERE ID = ?"),
                         {request.type, content, id});
    }
    // The pictures go with the template held above (read as the dialog read it, or stored
    // just now).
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
    // The row held until the delete commits, while it is the template the dialog read.
    switch (TemplateAsRead(read, true)) {
    case Sql::Update::Saved: break;
    case Sql::Update::Gone: tx.Commit(); return TemplateDelete::Gone;
    case Sql::Update::ChangedMeanwhile:
    case Sql::Update::Unchanged: tx.Commit(); return TemplateDelete::ChangedMeanwhile;
    }
    Sql::Execute(QStringLiteral("DELETE FROM XZ文件模板图片 WHERE TemplatID = ?"), {read.id});
    Sql::Execute(QStringLiteral("DELETE FROM XZ文件模板 WHERE ID = ?"), {read.id});
    tx.Commit();
    return TemplateDelete::Deleted;
}

}
