#pragma once
// Checks that the parts of a workbook about to be saved are well-formed XML.
//
// A streaming checker: the text is fed in chunks as it is written, so a sheet of a
// hundred thousand rows is checked without being held in memory. It checks what a
// reading program needs: UTF-8 that decodes to XML characters, matching start and end
// tags, one root element, attributes quoted and not repeated, known entity and valid
// character references, comments, CDATA sections and processing instructions closed,
// and element and attribute prefixes declared. Document type declarations are refused
// (a workbook part never has one). Names are checked loosely: ASCII letters, digits,
// "_", "-", ".", ":" and any non-ASCII character.
#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace Xlsx {

class XmlCheck {
public:
    // Feeds the next bytes; false once an error was found.
    bool Feed(const char* data, qint64 size);
    bool Feed(const QByteArray& data) { return Feed(data.constData(), data.size()); }
    // Ends the text; true when the whole of it was well-formed.
    bool Finish();
    // What was wrong and where (byte offset), empty while nothing is.
    QString Error() const { return error_; }

    // The whole text at once.
    static QString Problem(const QByteArray& xml);

private:
    enum State {
        Start, Text, Lt, StartName, InTag, AttrName, AfterAttrName, BeforeValue, Value, EmptyClose,
        EndName, AfterEndName, Ref, EntityName, CharRefStart, CharRefDec, CharRefHex,
        Bang, Comment, CommentDash, CommentDashDash, CData, CDataBracket, CDataBrackets, Pi, PiQuestion,
    };
    bool Fail(const char* what);
    bool Byte(unsigned char c);
    bool Character(char32_t c);
    bool EndStartTag(bool empty);
    bool EndElement();
    bool Declared(const std::string& qname, bool element) const;

    State state_ = Start;
    State refReturn_ = Text;  // where a reference goes back to
    char quote_ = 0;
    bool sawSpace_ = false;
    bool rootSeen_ = false, rootClosed_ = false;
    bool atStart_ = false, piAtStart_ = false;  // a "<?" at the very beginning
    int utf8Need_ = 0, utf8Len_ = 0;
    char32_t utf8Value_ = 0, utf8Min_ = 0;
    char utf8Bytes_[4] = {};
    char32_t charRef_ = 0;
    int charRefDigits_ = 0;
    int textBrackets_ = 0;  // "]" before a ">" in text
    qint64 offset_ = 0;
    std::string name_, attr_, ref_;
    std::vector<std::string> attrs_;         // attribute names of the open start tag
    std::vector<std::string> newPrefixes_;   // prefixes the open start tag declares
    std::vector<std::string> stack_;         // open elements
    std::vector<size_t> prefixMarks_;        // prefixes_ size when each element opened
    std::vector<std::string> prefixes_;      // declared prefixes in scope
    std::string piTarget_;
    bool piTargetDone_ = false;
    QString error_;
};

}  // namespace Xlsx
