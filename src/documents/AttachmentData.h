#pragma once
// Attachment sample files of a document kind (XZ文件附件模板). The list reads the
// descriptions only; the bytes are read when one file is viewed. Every function runs
// on the shared connection and throws DbError.
#include "db/Saving.h"
#include "db/StoredDate.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace AttachmentData {

struct Attachment {
    qint64 id = 0;
    QString code;   // 文件编号 of the kind
    QString title;  // 模板标题
    QString type;   // 模板文件类型, used as the file extension when viewing
    QDateTime stamp;  // Updatedate: when the file was last stored (none when unknown), as
                      // stored (Sql::StampNow): it stands for the stored bytes
};

// The files of a kind, in the order they were stored.
QList<Attachment> LoadAttachments(const QString& kindCode);

struct Added {
    bool kindGone = false;  // the kind is no longer stored: nothing written
    qint64 id = 0;
};
// Stores a new file for the kind (an empty file leaves the content null), only while
// the kind (its row ID with its code) is still stored, checked in the same transaction.
// Title and type are stored with blanks removed, stamped with the session's operator.
Added AddAttachment(qint64 kindId, const QString& kindCode, const QString& title, const QString& type,
                    const QByteArray& content, const QDateTime& stamp = Sql::StampNow());
// Replaces the file `read` (as the list read it) by the name, type and bytes given (the
// bytes only when content is not empty), stamped with the operator and `stamp`: a name
// or type the user left as read is not written, and one another changed meanwhile
// refuses the replacement. The stored file stands for the bytes: one another replaced
// (its stamp is no longer the one read) refuses it too. Gone when the row was deleted.
Sql::Update ReplaceAttachment(const Attachment& read, const QString& title, const QString& type, const QByteArray& content,
                              const QDateTime& stamp = Sql::StampNow());
// The stored bytes, or nothing when the row is gone or holds no content.
std::optional<QByteArray> AttachmentContent(qint64 id);
// Deletes the file `read` (found by its ID) only while it is stored as the list read it:
// its kind, name and type, and its stamp (one another replaced meanwhile is another
// version). ChangedMeanwhile when another changed or replaced it, Gone when the row no
// longer exists; nothing deleted then. Saved when deleted.
Sql::Update DeleteAttachment(const Attachment& read);

}
