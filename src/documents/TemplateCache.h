#pragma once
// The cache folder of body templates: web pages are written here so that the browser
// shows them and their relative picture paths resolve; pictures live in "fileimg"
// below it. The folder is per user ("HTMLTemplate" in the user's local data folder)
// and can be moved elsewhere (tests use a temporary folder). Nothing is deleted here.
#include <QString>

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
QString Inside(const QString& folder, const QString& relative);

// Writes a page into the cache folder as UTF-8 text followed by CR LF, replacing the
// file; returns its full path, or the empty text when the name is not a plain file
// name inside the folder or the file cannot be written.
QString WritePage(const QString& name, const QString& text);
}
