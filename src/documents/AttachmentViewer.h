#pragma once
// Viewing a stored attachment: its bytes are written to the user's cache folder,
// named by the row's ID and its type, and handed to the desktop to open. Only document
// and picture types are opened, so a stored file can never make the desktop run a
// program. Folder and opener can be replaced (tests use a temporary folder and a fake).
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

namespace AttachmentViewer {

// The folder the files are written to: "attachments" in the user's cache location.
QString CacheFolder();
// Another folder; an empty path restores the default.
void SetCacheFolder(const QString& folder);

// Opens a local file with the desktop; true when the desktop took it.
using Opener = std::function<bool(const QUrl&)>;
// Another opener; an empty one restores QDesktopServices::openUrl.
void SetOpener(Opener opener);

// True for the types that may be opened (letter case ignored).
bool AllowedType(const QString& type);

enum class ViewResult { Opened, TypeRefused, WriteFailed, OpenFailed };
// Writes the bytes to <folder>/<id>.<type> (replacing an earlier copy), without
// execute permission, and opens it. path receives the file's path.
ViewResult View(qint64 id, const QString& type, const QByteArray& content, QString* path = nullptr);

}
