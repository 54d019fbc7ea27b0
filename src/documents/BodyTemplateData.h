#pragma once
// Body templates of document kinds (XZ文件模板) and the pictures of web-page templates
// (XZ文件模板图片). A template belongs to a kind by the kind's row ID (行政文件ID).
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace BodyTemplateData {

inline const QString kHtml = QStringLiteral("HTML");
inline const QString kRtf = QStringLiteral("RTF");

struct Template {
    qint64 id = 0;
    qint64 kindId = 0;
    QString title;    // file name of a cached web page (name and extension)
    QString type;     // kHtml or kRtf
    QString content;  // page body markup or RTF text
    QVariant stored = {};  // the content column as read (what a save writes over)
};

struct Picture {
    QString name;      // the "src" of the picture, relative to the cache folder
    QByteArray bytes;  // empty: the file could not be read (stored as null)
};

// The stored form of a template's text: UTF-16 code units, low byte first, no
// byte-order mark; the empty text is zero bytes.
QByteArray EncodeContent(const QString& text);
// Back from the stored form. A value stored as text (by a hand-written script) is
// taken as the text itself; a null value is the empty text.
QString DecodeContent(const QVariant& column);

// The kind's template (the first row when there are several), or nothing.
std::optional<Template> LoadTemplate(qint64 kindId);
// The same row without its content (left empty), for what only needs to know whether
// and of which type the kind has a template.
std::optional<Template> LoadTemplateHead(qint64 kindId);
// The pictures of a template, in the order they were stored.
QList<Picture> LoadPictures(qint64 templateId);

struct SaveRequest {
    qint64 kindId = 0;
    QString type;             // the mode the template is saved in: kHtml or kRtf
    QString title;            // web pages: the cached file name; empty keeps the stored one
    QString content;
    QList<Picture> pictures;  // web pages: one per picture tag; replaces the stored ones
};
enum class TemplateSave {
    Saved,
    KindGone,          // the kind is no longer stored: nothing written
    ChangedMeanwhile,  // another stored another template meanwhile: nothing written
    Gone,              // the template the dialog read was deleted meanwhile: nothing written
};
struct Saved {
    TemplateSave result = TemplateSave::Saved;
    qint64 id = 0;  // the template's ID when saved
};
// Stores the kind's template in one transaction, over the template `read` as the dialog
// read it (nothing: the kind had none): inserts the row or updates that one (content,
// type and, for a web page, title), and replaces its pictures by the request's (none for
// rich text). Decided from what is stored within the transaction: the kind must still be
// there; a template another stored where none was read, or whose content another changed
// since it was read (to anything but what the request holds), refuses the save.
Saved SaveTemplate(const SaveRequest& request, const std::optional<Template>& read = std::nullopt);

enum class TemplateDelete {
    Deleted,
    Gone,              // the template the dialog read is no longer stored: nothing deleted
    ChangedMeanwhile,  // another saved it since it was read (another content, type or name)
};
// Deletes the template `read` (as the dialog read it) and its pictures in one transaction,
// only while it is stored as read: its kind, type and name, and its content (compared by
// the database).
TemplateDelete DeleteTemplate(const Template& read);

}
