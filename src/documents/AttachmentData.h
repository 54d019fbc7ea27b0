#pragma once
// Attachment sample files of a document kind (XZ文件附件模板). The list reads the
// descriptions only; the bytes are read when one file is viewed. Every function runs
// on the shared connection and throws DbError.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace AttachmentData {

struct Attachment {
    qint64 id = 0;
    QString code;   // 文件编号 of the kind
    QString title;  // 模板标题
    QString type;   // 模板文件类型, used as the file extension when viewing
};

// The files of a kind, in the order they were stored.
QList<Attachment> LoadAttachments(const QString& kindCode);
// Stores a new file for the kind (an empty file leaves the content null); returns its ID.
// Title and type are stored with blanks removed, stamped with the session's operator.
qint64 AddAttachment(qint64 kindId, const QString& kindCode, const QString& title, const QString& type,
                     const QByteArray& content);
// Replaces name, type and stamp of a stored file, and its bytes unless content is empty.
// False when the row does not exist.
bool ReplaceAttachment(qint64 id, const QString& title, const QString& type, const QByteArray& content);
// The stored bytes, or nothing when the row is gone or holds no content.
std::optional<QByteArray> AttachmentContent(qint64 id);
// False when the row does not exist.
bool DeleteAttachment(qint64 id);

}
