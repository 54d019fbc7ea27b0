#pragma once
// Rich text of body templates in RTF, the form the suite's document programs read.
//
// Kept: text, font names and sizes, bold, italic, underline, colours, paragraph
// alignment (left, centre, right) and protected text. Not kept: pictures, tables,
// lists and styles (a picture or table in a read file is skipped, its text kept).
//
// Text is written as rich-text boxes write it: under \ansicpg936, characters of the
// GBK code page as \'hh bytes and every other character as \uN. The reader takes what
// other programs write: \'hh bytes in the code page of the current font's \fcharset or
// of \ansicpg, \uN with \ucN, and it skips destinations it does not know.
#include <QString>
#include <QTextFormat>

class QTextDocument;

namespace RtfCodec {
// The character-format property of protected text (a bool).
inline constexpr int ProtectedProperty = QTextFormat::UserProperty + 1;

// The document as RTF text.
QString Write(const QTextDocument& doc);
// Replaces the document's content with the RTF text. Text that is not RTF (it does
// not start with "{\rtf") leaves the document untouched and returns false.
bool Read(const QString& rtf, QTextDocument& doc);
// True when the text starts as RTF does.
bool LooksLikeRtf(const QString& text);
}
