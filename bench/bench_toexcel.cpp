// Export of a large grid to an .xlsx file, against libxlsxwriter alone writing the same
// cells (the same numbers and texts, prepared beforehand, in the same formats and the
// same constant-memory mode) in the same run: best and median time of each, their
// ratio, and what each adds to the peak memory of the process. Run it with two sizes:
// memory flat in rows means the same few MB added at both.
// Usage: bench_toexcel [rows=100000] [cols=20] [runs=5] [file]   (an existing file is
// edited: the cells of its sheet "导出" rewritten, the other sheets kept)
#include "BenchSupport.h"

#include "common/FlexGrid.h"
#include "xlsx/XlsxWorkbook.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <malloc.h>
#include <variant>
#include <vector>

#include <xlsxwriter.h>

namespace {
using Bench::AddedPeakKb;

// The cells as the export writes them: a number, or a text in UTF-8.
using Cell = std::variant<double, QByteArray>;

// libxlsxwriter alone: the same sheet (headings merged over the columns, the grid with
// its header row, widths, the export's formats) from cells prepared beforehand.
bool WriteBare(const QString& path, const std::vector<Cell>& cells, int rows, int cols, const QByteArray& sheetName) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    if (!wb) return false;
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.constData());
    auto format = [&](double size, uint8_t align, bool vcentre, bool border, const char* numFmt) {
        lxw_format* f = workbook_add_format(wb);
        format_set_font_size(f, size);
        if (align != LXW_ALIGN_NONE) format_set_align(f, align);
        if (vcentre) format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        if (border) format_set_border(f, LXW_BORDER_THIN);
        if (numFmt) format_set_num_format(f, numFmt);
        return f;
    };
    lxw_format* title = format(18, LXW_ALIGN_CENTER, true, false, nullptr);
    lxw_format* subtitle = format(12, LXW_ALIGN_CENTER, true, false, nullptr);
    lxw_format* date = format(10, LXW_ALIGN_RIGHT, true, false, nullptr);
    lxw_format* head[2] = {format(10.5, LXW_ALIGN_CENTER, true, true, "@"), format(10.5, LXW_ALIGN_CENTER, true, true, "0.00_ ")};
    lxw_format* body[2] = {format(10.5, LXW_ALIGN_NONE, false, true, "@"), format(10.5, LXW_ALIGN_NONE, false, true, "0.00_ ")};
    for (int c = 0; c < cols; ++c) worksheet_set_column(ws, c, c, 12, nullptr);
    worksheet_set_row(ws, 0, 24, title);
    worksheet_merge_range(ws, 0, 0, 0, cols - 1, "基准测试", title);
    worksheet_set_row(ws, 1, 16.5, subtitle);
    worksheet_merge_range(ws, 1, 0, 1, cols - 1, "", subtitle);
    worksheet_set_row(ws, 2, LXW_DEF_ROW_HEIGHT, date);
    worksheet_merge_range(ws, 2, 0, 2, cols - 1, "打印日期：2026年01月01日", date);
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const Cell& cell = cells[size_t(r) * cols + c];
            lxw_format* f = (r == 0 ? head : body)[c % 2];
            if (const double* d = std::get_if<double>(&cell)) worksheet_write_number(ws, r + 3, c, *d, f);
            else worksheet_write_string(ws, r + 3, c, std::get<QByteArray>(cell).constData(), f);
        }
    return workbook_close(wb) == LXW_NO_ERROR;
}
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 100000;
    const int cols = argc > 2 ? atoi(argv[2]) : 20;
    const int runs = argc > 3 ? qMax(1, atoi(argv[3])) : 5;
    QTemporaryDir dir;
    const QString given = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    const bool existing = !given.isEmpty() && QFileInfo::exists(given);

    FlexGrid grid;
    grid.setRedraw(false);
    grid.setCols(cols);
    grid.setRows(rows + 1);
    grid.setFixedCols(0);
    std::vector<Cell> cells;
    cells.reserve(size_t(rows + 1) * cols);
    for (int c = 0; c < cols; ++c) {
        grid.setTextMatrix(0, c, QStringLiteral("列%1").arg(c + 1));
        grid.setColAlignment(c, c % 2 ? flexAlignRightCenter : flexAlignLeftCenter);
        grid.setColWidth(c, 1200);
        cells.emplace_back(QStringLiteral("列%1").arg(c + 1).toUtf8());
    }
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const double number = r * 1.25 + c;
            const QString text = c % 2 ? QString::number(number, 'f', 2) : QStringLiteral("管理处%1-%2").arg(r).arg(c);
            grid.setTextMatrix(r, c, text);
            if (c % 2) cells.emplace_back(number);
            else cells.emplace_back(text.toUtf8());
        }

    Xlsx::GridSheet sheet;
    sheet.grid = &grid;
    for (int c = 0; c < cols; ++c) sheet.columns << c;
    sheet.sheetName = QStringLiteral("导出");
    sheet.title = QStringLiteral("基准测试");
    sheet.printDate = QStringLiteral("打印日期：2026年01月01日");

    // Each run writes a new file, or edits a fresh copy of the given one.
    const QString target = dir.filePath(QStringLiteral("export.xlsx"));
    QString error;
    auto prepare = [&] {
        QFile::remove(target);
        if (existing) QFile::copy(given, target);
    };
    auto exportRun = [&] {
        const QString e = Xlsx::WriteGridSheet(target, sheet);
        if (!e.isEmpty()) error = e;
    };
    auto bareRun = [&] {
        if (!WriteBare(dir.filePath(QStringLiteral("bare.xlsx")), cells, rows, cols, "导出")) error = QStringLiteral("bare write failed");
    };

    prepare();
    const long exportKb = AddedPeakKb(exportRun);
    const long bareKb = AddedPeakKb(bareRun);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
        return 1;
    }
    // Interleaved, so that a slower stretch of a shared machine weighs on both alike.
    QList<double> exportMs, bareMs;
    for (int i = 0; i < runs; ++i) {
        const Bench::Figures e = Bench::Measure(1, exportRun, prepare);
        const Bench::Figures b = Bench::Measure(1, bareRun);
        exportMs << e.best;
        bareMs << b.best;
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
        return 1;
    }
    auto figures = [](QList<double> ms) {
        std::sort(ms.begin(), ms.end());
        return Bench::Figures{ms.first(), ms.at(ms.size() / 2)};
    };
    const Bench::Figures e = figures(exportMs), b = figures(bareMs);
    std::printf("rows %d, columns %d, %s, %d runs\n", rows, cols, existing ? "into an existing workbook" : "new file", runs);
    Bench::Print("export (WriteGridSheet)", e);
    Bench::Print("libxlsxwriter alone, the same cells", b);
    std::printf("  export / libxlsxwriter alone: best %.2f, median %.2f\n", e.best / b.best, e.median / b.median);
    std::printf("  rows per second (export, median) %.0f\n", rows / (e.median / 1000));
    std::printf("  file size %.1f MB\n", QFileInfo(target).size() / 1e6);
    std::printf("peak memory added: by the export %ld KB (%.1f bytes per row), by libxlsxwriter alone %ld KB\n", exportKb,
                exportKb * 1024.0 / rows, bareKb);
    return 0;
}
