#pragma once
// Web-page templates: the markup of a page's body and the pictures it names, read with
// libxml2's HTML parser, which honours the charset the page declares. Nothing is
// fetched and no script is run.
#include <QString>
#include <QStringList>

namespace HtmlPage {
// The markup inside <body> of a page file (UTF-8 text); empty for a page without a
// body or a file that cannot be read. ok (when given) tells whether the file was read.
QString BodyOfFile(const QString& path, bool* ok = nullptr);
// The same for page text held in memory.
QString BodyOfText(const QString& html);
// The "src" of every <img> of the markup that has a non-empty one, in document order,
// once per tag (a picture used twice is named twice). Letter case of tags and
// attributes, quoting and unclosed tags do not matter.
QStringList ImageSources(const QString& markup);
}
