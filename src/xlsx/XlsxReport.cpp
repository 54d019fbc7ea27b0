/*
 * Writes a one-sheet report workbook from a Report, whose columns give a header, a width and a
 * kind and whose data lines come from a callback. WriteReport checks the report and the target
 * path, then passes WriteReportFile to WriteNewWorkbook, which writes a temporary file and puts it
 * over the target only when no reason comes back. WriteReportFile opens the workbook in
 * constant-memory mode, so cells go out strictly in row order: title, fixed line, headers, then
 * each data line asked of the row source in turn. A failure carries the writer's error number and
 * a reason that names the cell.
 */
#include "xlsx/XlsxReport.h"

#include "common/FlexGrid.h"
#include "xlsx/XlsxWorkbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

#include <xlsxwriter.h>

namespace Xlsx {

Report ReportFromGrid(const FlexGrid* grid, const QVector<int>& gridColumns) {
    Report r;
    if (!grid) return r;
    // Headers always come from grid row 0, whatever the number of fixed rows; widths stay in twips
    // until the sheet is written.
    for (int c : gridColumns) r.columns.append({grid->TextMatrix(0, c), grid->ColWidth(c), ReportColumn::AsTyped});
    const int fixed = grid->FixedRows();
    r.rowCount = qMax(0, grid->Rows() - fixed);
    // The source keeps the grid pointer and its own copy of the column list; it reads the grid
    // only when the writer calls it.
    r.row = [grid, gridColumns, fixed](int i) {
        QStringList line;
        line.reserve(gridColumns.size());
        for (int c : gridColumns) line << grid->TextMatrix(fixed + i, c);
        return line;
    };
    return r;
}

QString ReportPath(const QString& chosen) {
    // Case-insensitive: "a.xlsx" stays, "a.XLS" becomes "a.XLSx", "a" becomes "a.xlsx".
    if (chosen.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) return chosen;
    if (chosen.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) return chosen + QLatin1Char('x');
    return chosen + QStringLiteral(".xlsx");
}

namespace {
// The longest text a cell takes; checked here so that the reason can name the cell.
constexpr int kMaxCellText = 32767;
constexpr int kFirstDataRow = 4;  // zero-based: sheet row 5

struct Formats {
    lxw_format* title;
    lxw_format* line;
    lxw_format* head;
    // Indexed by the Kind value: AsTyped 0, Text 1, WholeNumber 2.
    lxw_format* body[3];  // by ReportColumn::Kind
};

lxw_format* Font9(lxw_workbook* wb, bool border) {
    lxw_format* f = workbook_add_format(wb);
    format_set_font_name(f, "微软雅黑");
    format_set_font_size(f, 9);
    if (border) format_set_border(f, LXW_BORDER_THIN);
    return f;
}

Formats MakeFormats(lxw_workbook* wb, bool borders) {
    Formats f{};
    f.title = workbook_add_format(wb);
    format_set_font_name(f.title, "微软雅黑");
    format_set_bold(f.title);
    format_set_align(f.title, LXW_ALIGN_CENTER);
    format_set_align(f.title, LXW_ALIGN_VERTICAL_CENTER);
    f.line = Font9(wb, false);
    f.head = Font9(wb, borders);
    format_set_align(f.head, LXW_ALIGN_CENTER);
    format_set_pattern(f.head, LXW_PATTERN_SOLID);
    format_set_bg_color(f.head, 0xC0C0FF);  // RGB 192, 192, 255
    // Without borders a plain body cell looks as the fixed line does: one format for both,
    // since the writer looks a format up again on every cell when another equals it.
    f.body[ReportColumn::AsTyped] = borders ? Font9(wb, true) : f.line;
    f.body[ReportColumn::Text] = Font9(wb, borders);
    format_set_num_format(f.body[ReportColumn::Text], "@");
    f.body[ReportColumn::WholeNumber] = Font9(wb, borders);
    format_set_num_format(f.body[ReportColumn::WholeNumber], "#0");
    return f;
}

struct WriterError {
    lxw_error code = LXW_NO_ERROR;
    QString reason;
};

WriterError CellError(lxw_error e, int row0, int col0) {
    // Zero-based row and column to a sheet address: row 4, column 2 gives "C5".
    const QString address = ColumnLetters(col0) + QString::number(row0 + 1);
    if (e == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        return {e, QStringLiteral("单元格%1的文字超过%2个字符").arg(address).arg(kMaxCellText)};
    return {e, QStringLiteral("写单元格%1出错: %2").arg(address, QString::fromUtf8(lxw_strerror(e)))};
}

// utf8: a buffer reused from cell to cell.
lxw_error WriteText(lxw_worksheet* ws, int row, int col, const QString& text, lxw_format* f, QByteArray& utf8) {
    // An empty text writes a blank cell only when there is a format to show; without one the cell
    // is left unwritten.
    if (text.isEmpty()) return f ? worksheet_write_blank(ws, row, col, f) : LXW_NO_ERROR;
    if (text.size() > kMaxCellText) return LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED;
    return worksheet_write_string(ws, row, col, CellUtf8(text, utf8), f);
}

lxw_error WriteDataCell(lxw_worksheet* ws, int row, int col, const QString& text, ReportColumn::Kind kind, lxw_format* f,
                        QByteArray& utf8) {
    double d = 0;
    // Text cells are never converted. In an AsTyped column "0012" becomes 12; in a WholeNumber
    // column "1,234.5" becomes 1235 and "-2.5" becomes -3.
    if (kind != ReportColumn::Text && ReadsAsNumber(text, &d)) {
        if (kind == ReportColumn::WholeNumber) d = std::round(d);  // halves away from zero
        return worksheet_write_number(ws, row, col, d, f);
    }
    return WriteText(ws, row, col, text, f, utf8);
}

// Writes the sheet into a new workbook file, row after row (the constant-memory mode
// takes no cell above the row being written).
WriterError WriteReportFile(const QString& file, const Report& r) {
    const QByteArray fileName = QFile::encodeName(file);
    const QByteArray tmpdir = QFile::encodeName(QDir::toNativeSeparators(QDir::tempPath()));
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // The temporary files of constant-memory mode go to the system's temporary folder; tmpdir is
    // declared before closer, so it lives until the workbook is closed.
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    lxw_workbook* wb = workbook_new_opt(fileName.constData(), &options);
    if (!wb) return {LXW_ERROR_CREATING_XLSX_FILE, QStringLiteral("不能创建文件%1").arg(QDir::toNativeSeparators(file))};
    // Closes the workbook on every early return; the normal path calls Close() itself to learn
    // whether writing the file failed.
    struct Closer {
        lxw_workbook* wb;
        bool closed = false;
        lxw_error Close() { closed = true; return workbook_close(wb); }
        ~Closer() { if (!closed) workbook_close(wb); }
    } closer{wb};

    const QByteArray sheetName = r.sheetName.toUtf8();
    // An empty name lets the writer choose its default sheet name.
    const char* name = sheetName.isEmpty() ? nullptr : sheetName.constData();
    if (name && workbook_validate_sheet_name(wb, name) != LXW_NO_ERROR)
        return {LXW_ERROR_SHEETNAME_ALREADY_USED, QStringLiteral("不能添加工作表“%1”").arg(r.sheetName)};
    // Characters the writer would copy into its XML as they are.
    if (name)
        if (const QString problem = SheetNameProblem(r.sheetName); !problem.isEmpty())
            return {LXW_ERROR_INVALID_SHEETNAME_CHARACTER, problem};
    // With a valid name, only the sheet's temporary file can fail.
    lxw_worksheet* ws = workbook_add_worksheet(wb, name);
    if (!ws)
        return {LXW_ERROR_CREATING_TMPFILE,
                QStringLiteral("不能在%1创建临时文件").arg(QDir::toNativeSeparators(QDir::tempPath()))};

    const Formats f = MakeFormats(wb, r.borders);
    const int n = int(r.columns.size());
    for (int c = 0; c < n; ++c)
        worksheet_set_column(ws, c, c, r.columns[c].widthTwips / 110.0, nullptr);

    QByteArray utf8;
    // Row 1: the title across every column; row 3: the fixed line across A to C.
    auto merged = [&](int row, int lastCol, const QString& text, lxw_format* fmt) -> lxw_error {
        if (text.size() > kMaxCellText) return LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED;
        // A merge needs at least two columns; with one column the text is written into A alone.
        // For five columns the fixed line spans A3:C3.
        if (lastCol >= 1) return worksheet_merge_range(ws, row, 0, row, lastCol, CellUtf8(text, utf8), fmt);
        return WriteText(ws, row, 0, text, fmt, utf8);
    };
    // Rows must go out in increasing order, since constant-memory mode cannot go back to an
    // earlier row.
    if (lxw_error e = merged(0, n - 1, r.title, f.title)) return CellError(e, 0, 0);
    if (lxw_error e = merged(2, qMin(n, 3) - 1, r.fixedLine, f.line)) return CellError(e, 2, 0);

    for (int c = 0; c < n; ++c)
        if (lxw_error e = WriteText(ws, 3, c, r.columns[c].header, f.head, utf8)) return CellError(e, 3, c);

    for (int i = 0; i < r.rowCount; ++i) {
        // The row source is called once per line, in order; the first failure stops the calls.
        const QStringList line = r.row(i);
        const int row = kFirstDataRow + i;
        for (int c = 0; c < n; ++c) {
            const ReportColumn::Kind kind = r.columns[c].kind;
            // A short line is filled out with empty cells, and texts past the last column are
            // ignored.
            const QString text = c < line.size() ? line[c] : QString();
            if (lxw_error e = WriteDataCell(ws, row, c, text, kind, f.body[kind], utf8)) return CellError(e, row, c);
        }
    }
    // Closing writes the file, so a failure to save shows up only here.
    if (lxw_error e = closer.Close())
        return {e, QStringLiteral("保存文件出错: %1").arg(QString::fromUtf8(lxw_strerror(e)))};
    return {};
}
}  // namespace

ReportFailure WriteReport(const QString& path, const Report& report) {
    // Failures found before the writer runs are reported with the writer's "cannot create the
    // file" number.
    const int fileError = LXW_ERROR_CREATING_XLSX_FILE;
    if (report.columns.isEmpty()) return {fileError, QStringLiteral("没有要输出的列")};
    if (report.rowCount < 0 || (report.rowCount > 0 && !report.row)) return {fileError, QStringLiteral("没有数据行的来源")};
    // The sheet has 1048576 rows and the data starts at row 5, so at most 1048572 lines fit.
    if (report.rowCount > 1048576 - kFirstDataRow) return {fileError, QStringLiteral("输出的行数超过工作表的上限")};
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) return {fileError, QStringLiteral("%1不是文件").arg(QDir::toNativeSeparators(path))};
    if (!target.absoluteDir().exists())
        return {fileError, QStringLiteral("文件夹%1不存在").arg(QDir::toNativeSeparators(target.absolutePath()))};

    WriterError writer;
    // The writer's error code is captured so that it can be reported; a failure of the temporary
    // file or of the replacement leaves it at zero and takes the file number instead.
    const QString reason = WriteNewWorkbook(path, [&](const QString& file) {
        writer = WriteReportFile(file, report);
        return writer.reason;
    });
    if (reason.isEmpty()) return {};
    return {writer.code != LXW_NO_ERROR ? int(writer.code) : fileError, reason};
}

}  // namespace Xlsx
