/*
 * Writes an attachment's bytes to a file in a cache folder, named by its ID and type, and opens it
 * with the opener set through SetOpener or else the desktop's default application. The folder
 * override and the opener are function-local statics shared by every call, so a setting holds for
 * all later views.
 */
#include "documents/AttachmentViewer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace AttachmentViewer {
namespace {
QString& FolderOverride() {
    static QString folder;
    return folder;
}
Opener& CurrentOpener() {
    static Opener opener;
    return opener;
}
}

QString CacheFolder() {
    // An empty override counts as none, giving the cache location's "attachments" folder.
    if (!FolderOverride().isEmpty()) return FolderOverride();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("attachments"));
}

void SetCacheFolder(const QString& folder) { FolderOverride() = folder; }

void SetOpener(Opener opener) { CurrentOpener() = std::move(opener); }

bool AllowedType(const QString& type) {
    static const QStringList allowed{
        QStringLiteral("txt"), QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("xls"),
        QStringLiteral("xlsx"), QStringLiteral("rtf"), QStringLiteral("pdf"), QStringLiteral("wps"),
        QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
        QStringLiteral("png"),
    };
    // The type is trimmed and lower-cased first, so " PDF " is allowed as "pdf".
    return allowed.contains(type.trimmed().toLower());
}

ViewResult View(qint64 id, const QString& type, const QByteArray& content, QString* path) {
    if (!AllowedType(type)) return ViewResult::TypeRefused;
    const QString folder = CacheFolder();
    // ID 12 with type " Docx" gives "12.docx"; a later view of the same ID writes over it.
    const QString file = QDir(folder).filePath(QString::number(id) + QLatin1Char('.') + type.trimmed().toLower());
    // The path is handed out before writing, so the caller knows the file even when writing fails.
    if (path) *path = file;
    if (!QDir().mkpath(folder)) return ViewResult::WriteFailed;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an earlier copy in place.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size()) {
        out.cancelWriting();
        return ViewResult::WriteFailed;
    }
    if (!out.commit()) return ViewResult::WriteFailed;
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const Opener& opener = CurrentOpener();
    const QUrl url = QUrl::fromLocalFile(file);
    // With no opener set, the file goes to the system's default application for its type.
    const bool opened = opener ? opener(url) : QDesktopServices::openUrl(url);
    return opened ? ViewResult::Opened : ViewResult::OpenFailed;
}

}
