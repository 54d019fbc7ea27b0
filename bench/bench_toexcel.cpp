// Export of a large grid to an .xlsx file: time, rows per second and peak memory.
// Usage: bench_toexcel [rows=100000] [cols=20] [file]   (an existing file is edited:
// the cells of its sheet "导出" rewritten, the other sheets kept)
#include "common/FlexGrid.h"
#include "xlsx/XlsxWorkbook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {
long StatusKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    return -1;
}
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 100000;
    const int cols = argc > 2 ? atoi(argv[2]) : 20;
    QTemporaryDir dir;
    const QString path = argc > 3 ? QString::fromLocal8Bit(argv[3]) : dir.filePath(QStringLiteral("bench.xlsx"));
    const bool existing = QFileInfo::exists(path);

    const long before = StatusKb("VmHWM:");
    FlexGrid grid;
    grid.setRedraw(false);
    grid.setCols(cols);
    grid.setRows(rows + 1);
    grid.setFixedCols(0);
    for (int c = 0; c < cols; ++c) {
        grid.setTextMatrix(0, c, QStringLiteral("列%1").arg(c + 1));
        grid.setColAlignment(c, c % 2 ? flexAlignRightCenter : flexAlignLeftCenter);
        grid.setColWidth(c, 1200);
    }
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < cols; ++c)
            grid.setTextMatrix(r, c, c % 2 ? QString::number(r * 1.25 + c, 'f', 2)
                                           : QStringLiteral("管理处%1-%2").arg(r).arg(c));
    const long gridPeak = StatusKb("VmHWM:");

    Xlsx::GridSheet sheet;
    sheet.grid = &grid;
    for (int c = 0; c < cols; ++c) sheet.columns << c;
    sheet.sheetName = QStringLiteral("导出");
    sheet.title = QStringLiteral("基准测试");
    sheet.printDate = QStringLiteral("打印日期：2026年01月01日");

    QElapsedTimer t;
    t.start();
    const QString error = Xlsx::WriteGridSheet(path, sheet);
    const double secs = t.nsecsElapsed() / 1e9;
    const long exportPeak = StatusKb("VmHWM:");
    if (!error.isEmpty()) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("rows %d, columns %d, %s\n", rows, cols, existing ? "into an existing workbook" : "new file");
    std::printf("export time        %.3f s\n", secs);
    std::printf("rows per second    %.0f\n", rows / secs);
    std::printf("file size          %.1f MB\n", QFileInfo(path).size() / 1e6);
    std::printf("peak memory (VmHWM) before grid %ld MB, with grid %ld MB, after export %ld MB\n", before / 1024,
                gridPeak / 1024, exportPeak / 1024);
    std::printf("export added to the peak: %ld MB\n", (exportPeak - gridPeak) / 1024);
    return 0;
}
