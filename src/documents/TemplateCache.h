#pragma once
// The cache folder of body templates: web pages are written here so that the browser
// shows them and their relative picture paths resolve; pictures live in "fileimg"
// below it. The folder is per user ("HTMLTemplate" in the user's local data folder)
// and can be moved elsewhere (tests use a temporary folder). Nothing is deleted here.
#include <QByteArray>
#include <QString>
#include <optional>

namespace TemplateCache {
// The cache folder ("…/HTMLTemplate"), and another one (empty: the default).
QString Root();
void SetRoot(const QString& folder);
// Its picture folder ("…/HTMLTemplate/fileimg").
QString PictureFolder();
// Creates the cache folder and its picture folder when missing; false when it cannot.
bool Ensure();

// The full path of a name relative to a folder, or the empty text when the name could
// leave the folder or is no plain relative path: empty, absolute ("/x", "\x", "C:x"),
// any ".." part, or a scheme such as "http:". Back-slashes count as folder separators.
// The name is judged as written and percent-decoded too ("%2e%2e/x" is refused), since
// a page's picture name is decoded by the browser that shows it.
QString Inside(const QString& folder, const QString& relative);

// The largest picture a template page shows.
inline constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;

// The bytes of a picture that a page shown from folder names, given as the local path
// the browser resolved it to (percent-decoded, against the page's folder). Read only
// when the path, its ".." parts and symbolic links followed, is a regular file inside
// folder of at most kMaxPictureBytes; nothing otherwise (a file elsewhere, a device, a
// pipe, a folder, a missing or larger file). Never waits on what it opens.
std::optional<QByteArray> ReadPicture(const QString& folder, const QString& path);

// Writes a page into the cache folder as UTF-8 text followed by CR LF, replacing the
// file; returns its full path, or the empty text when the name is not a plain file
// name inside the folder or the file cannot be written.
QString WritePage(const QString& name, const QString& text);
}
