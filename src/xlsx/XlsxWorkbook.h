#pragma once
// Writing a grid into one worksheet of an .xlsx workbook.
//
// The sheet is written with libxlsxwriter in constant-memory mode (rows stream to
// disk as they are written). A new file gets that workbook as it is. When the file
// already holds a workbook, the package is edited instead: the written cell styles
// join the workbook's; a worksheet of the same name keeps everything but its cells (its
// rows, merges and used range are the written ones, the written columns get their
// widths; its views, page set-up, drawings, charts, comments, other column widths and
// relationships stay), else the written sheet is added after the last one; every other
// part of the package is copied byte for byte. Either way the result is assembled in a
// temporary file beside the target and only then moved over it, so a failure never leaves
// half a file behind. The XML the console composes or edits in an existing workbook (its
// workbook, relationships, content types and styles parts, and a sheet whose cells are
// replaced) is checked to be well-formed with libxml2 as it is written; what libxlsxwriter
// writes is taken as it is, the texts handed to it being made safe first (CellUtf8,
// SheetNameProblem).
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QVector>
#include <functional>

class FlexGrid;

namespace Xlsx {

// Column letters of a zero-based column: 0 "A", 25 "Z", 26 "AA", 701 "ZZ", 702 "AAA".
// Empty for a negative column.
QString ColumnLetters(int column);

// True when the text reads as a plain decimal number (sign, digits with optional
// thousands separators, decimals, exponent), the way a spreadsheet turns typed text
// into a number; value receives it.
bool ReadsAsNumber(const QString& text, double* value);

// A cell as the worksheet holds it: a number, or a text (empty = blank cell).
struct CellValue {
    bool isNumber = false;
    double number = 0;
    QString text;
    bool operator==(const CellValue& o) const {
        return isNumber == o.isNumber && (isNumber ? number == o.number : text == o.text);
    }
    bool operator!=(const CellValue& o) const { return !(*this == o); }
};
// The value a grid text becomes in a number-formatted (numeric) or text-formatted column.
CellValue ToCellValue(const QString& text, bool numericColumn);

// A cell text as libxlsxwriter takes it: UTF-8, a NUL and the characters XML does not
// allow (U+FFFE, U+FFFF) written as escapes ("_x0000_", "_xFFFE_"), and a text that
// looks like such an escape kept as typed. The writer escapes control characters; what
// it writes is then well-formed, whatever the text.
QByteArray CellUtf8(const QString& text);
// The same into out (its memory reused from call to call: nothing is allocated once it
// is large enough), as a C string that stays valid until out changes.
const char* CellUtf8(QStringView text, QByteArray& out);

// Why a name cannot be a worksheet's name (empty when it can): empty, longer than 31
// characters, one of [ ] : * ? / \, a leading or trailing single quote, a control
// character, a surrogate without its other half, U+FFFE or U+FFFF.
QString SheetNameProblem(const QString& name);

// A rectangle of merged cells, 1-based, inclusive.
struct Merge {
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    bool operator==(const Merge& o) const { return row1 == o.row1 && col1 == o.col1 && row2 == o.row2 && col2 == o.col2; }
};

// Merges of a two-row grid header written in worksheet rows 4 and 5 (columns 1..n):
// neighbouring equal values of the first header row are merged across (the later
// cells of the run emptied), and a column whose two header values are equal is
// merged down (its second value emptied). A merge is never planned over a cell that
// already belongs to another merge. first and second are changed in place.
QVector<Merge> PlanHeaderMerges(QVector<CellValue>& first, QVector<CellValue>& second);

// Rewrites the style indexes (s="n") inside the tags of a worksheet part as it streams
// through in chunks: index i becomes map[i]. An index past the map is left as written.
class StyleRemapper {
public:
    explicit StyleRemapper(const QVector<int>& map) : map_(map) {}
    // Appends the next chunk, rewritten, to out (an index cut by the chunk's end is
    // written with the next chunk).
    void Feed(const char* p, qint64 n, QByteArray& out);

private:
    const QVector<int>& map_;
    bool inTag_ = false, inDigits_ = false;
    int match_ = 0;
    qint64 value_ = 0;   // the index read so far; stops growing once past the map
    QByteArray digits_;  // its digits as written
};

struct GridSheet {
    const FlexGrid* grid = nullptr;
    QVector<int> columns;   // source columns to write, in order
    QString sheetName;
    QString title;          // A1
    QString subtitle;       // A2
    QString printDate;      // A3
};

// Writes the grid into the workbook at path: row 1 title, row 2 subtitle, row 3 the
// print date (each merged across the written columns), the grid from row 4 with every
// row (header rows included), column widths of ColWidth / 100, number format "0.00_ "
// for right-aligned and general columns and "@" for the others, thin borders, and
// for two fixed rows the merged header. An existing workbook keeps its other sheets.
// Returns an empty text on success, else the reason; the file at path is then as it was.
QString WriteGridSheet(const QString& path, const GridSheet& sheet);

// Writes a new workbook at path through a temporary file beside it: write fills the
// temporary file (given its name; returns the reason of a failure, else an empty
// text), and only then is it moved over path. A failure leaves path as it was and no
// temporary file behind.
QString WriteNewWorkbook(const QString& path, const std::function<QString(const QString& file)>& write);

}  // namespace Xlsx
