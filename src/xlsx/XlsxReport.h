#pragma once
// A report workbook: one sheet laid out as the invoicing screens print their lists.
//
//     row 1   the title, merged over every column, 微软雅黑 bold, centred
//     row 2   empty
//     row 3   a fixed line (" 公司：…", " 管理处：…"), merged over columns A to C
//     row 4   the column headers, centred, filled RGB (192, 192, 255)
//     row 5…  one row per data line
//
// Rows 2 onwards use 微软雅黑 9 pt; each column is as wide as its grid column
// (twips / 110); with borders, the header and data cells get thin borders. A cell of a
// Text column stays text as given (a code "0012" stays "0012"); an AsTyped cell
// becomes a number when it reads as one, as a spreadsheet takes typed input; a
// WholeNumber cell is a number rounded to a whole one (format "#0") when it reads as
// one, else its text.
//
// The data lines are not copied: the writer asks the report's row source for each
// line in turn while it writes, and the sheet streams to disk row by row
// (libxlsxwriter's constant-memory mode, texts stored in their cells), so memory does
// not grow with the rows. The source is called once per line, in order from 0, until
// the last line or a failure.
//
// The workbook is always new: it replaces a file at the path, through the temporary
// file of XlsxWorkbook.h, so a failure leaves the file as it was.
//
//     Xlsx::Report r = Xlsx::ReportFromGrid(grid, {0, 1, 2, 3});   // reads the grid while written
//     r.sheetName = "…"; r.title = "…"; r.fixedLine = " 公司：…";
//     r.columns[2].kind = Xlsx::ReportColumn::Text;
//     if (Xlsx::ReportFailure f = Xlsx::WriteReport(Xlsx::ReportPath(chosen), r)) show(f.number, f.description);
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class FlexGrid;

namespace Xlsx {

struct ReportColumn {
    enum Kind { AsTyped, Text, WholeNumber };
    QString header;
    int widthTwips = 0;
    Kind kind = AsTyped;
};

struct Report {
    QString sheetName;
    QString title;
    QString fixedLine;
    bool borders = false;
    QVector<ReportColumn> columns;
    int rowCount = 0;                       // data lines
    std::function<QStringList(int)> row;    // data line 0 … rowCount - 1, one text per column
};

// The headers (row 0) and widths of the grid's columns, in the order given, every
// column AsTyped; the data lines are the grid's rows below its fixed rows, read from
// the grid when the report is written (the grid must outlive the report).
Report ReportFromGrid(const FlexGrid* grid, const QVector<int>& gridColumns);

// The file a chosen name is saved as: ".xlsx" is appended unless the name ends in
// ".xlsx"; a final ".xls" becomes ".xlsx". Dots elsewhere (folders, the name) stay.
QString ReportPath(const QString& chosen);

// Why a report was not written: the number of the workbook writer's error (or, for a
// failure of the file itself, the writer's "cannot create the file" number) and the
// reason. Converts to true when there was a failure.
struct ReportFailure {
    int number = 0;
    QString description;
    explicit operator bool() const { return !description.isEmpty(); }
};

ReportFailure WriteReport(const QString& path, const Report& report);

}  // namespace Xlsx
