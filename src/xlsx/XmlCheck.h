#pragma once
// Checks that an XML part the console composes or edits (the parts of an existing
// workbook it changes) is well-formed before the workbook is saved, with libxml2's push
// parser: the text is fed in chunks as it is written, so a sheet of a hundred thousand
// rows is checked without being held in memory. Nothing is built from the text, no
// entity is expanded, nothing is fetched; a document type declaration is refused (a
// workbook part never has one), and so are undeclared namespace prefixes.
#include <QByteArray>
#include <QString>

namespace Xlsx {

class XmlCheck {
public:
    XmlCheck();
    ~XmlCheck();
    XmlCheck(const XmlCheck&) = delete;
    XmlCheck& operator=(const XmlCheck&) = delete;
    // Feeds the next bytes (of any length: the parser gets them a megabyte at a time);
    // false once an error was found.
    bool Feed(const char* data, qint64 size);
    bool Feed(const QByteArray& data) { return Feed(data.constData(), data.size()); }
    // Ends the text; true when the whole of it was well-formed.
    bool Finish();
    // What was wrong and where (line and column), empty while nothing is.
    QString Error() const { return error_; }

    // The whole text, handed to the parser in pieces as Feed does with any text.
    static QString Problem(const QByteArray& xml);

private:
    bool Failed();
    void* ctxt_ = nullptr;  // the libxml2 parser context
    bool documentType_ = false;
    bool finished_ = false;
    QString error_;
};

}  // namespace Xlsx
