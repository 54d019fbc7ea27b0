// "导出Excel" of the invoicing-items screen on a grid of many items: the whole click
// (grid walk, progress bar, workbook written) against the bare write of the same
// report, and what the export adds to the peak memory.
// Usage: bench_invoicingexport [items=10000]
#include "TestSupport.h"

#include "common/FlexGrid.h"
#include "common/MsgBox.h"
#include "common/Screens.h"
#include "db/Sql.h"
#include "xlsx/XlsxReport.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

namespace {
long PeakKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

void Populate(int items) {
    Sql::Transaction tx;
    Sql::Prepared subject(QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES (?, ?)"));
    for (int i = 0; i < 100; ++i) subject.Run({QString::number(600100 + i), QStringLiteral("收入%1").arg(i)});
    Sql::Prepared item(QStringLiteral("INSERT INTO SetupSFXM (DH, XM, 显示名称, 对应科目) VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < items; ++i)
        item.Run({QString::number(i + 1), QStringLiteral("收费项目%1").arg(i + 1), QStringLiteral("显示%1").arg(i + 1),
                  QString::number(600100 + i % 100)});
    Sql::Execute(QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('GL001', '项目1')"));
    Sql::Prepared setting(QStringLiteral("INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理)"
                                         " VALUES ('GL001', ?, ?, ?, ?, '6', ?)"));
    for (int i = 0; i < items; ++i)
        setting.Run({QString::number(i + 1), QString::number(600100 + (i * 7) % 100),
                     QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("税控项目%1").arg(i),
                     i % 2 ? QStringLiteral("3") : QStringLiteral("免税")});
    tx.Commit();
}
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSupport::InitEnvironment();
    DialogHooks::Enable(true);
    const int items = argc > 1 ? atoi(argv[1]) : 10000;
    TestDb db;
    Populate(items);

    QWidget* w = Screens::Show(QStringLiteral("frm开票项目设置New"));
    QApplication::processEvents();
    auto* combo = Find<QComboBox>(w, "Combo1");
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    QApplication::processEvents();
    auto* grid = Find<FlexGrid>(w, "MSFlexGrid1");
    std::printf("grid: %d rows, %d columns\n", grid->Rows() - 1, grid->Cols() - 1);

    QTemporaryDir dir;
    const long before = PeakKb();
    DialogHooks::QueuePath(dir.filePath(QStringLiteral("items.xlsx")));
    QElapsedTimer t;
    t.start();
    Find<QPushButton>(w, "Command16")->click();
    const double click = t.nsecsElapsed() / 1e6;
    const long after = PeakKb();
    if (DialogHooks::Messages().value(0) != QStringLiteral("税控项目设置表导出成功！")) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(DialogHooks::Messages().value(0)));
        return 1;
    }

    QVector<int> columns;
    for (int c = 0; c < grid->Cols() - 1; ++c) columns << c;
    const Xlsx::Report report = Xlsx::ReportFromGrid(grid, columns);
    t.restart();
    Xlsx::WriteReport(dir.filePath(QStringLiteral("bare.xlsx")), report);
    const double bare = t.nsecsElapsed() / 1e6;

    std::printf("export click (walk, progress, write)   %8.1f ms\n", click);
    std::printf("bare write of the same report          %8.1f ms\n", bare);
    std::printf("  click / bare write = %.2f\n", click / bare);
    std::printf("peak memory (VmHWM) before %ld MB, after %ld MB: the export added %ld MB (%.0f bytes per row)\n",
                before / 1024, after / 1024, (after - before) / 1024, (after - before) * 1024.0 / items);
    return 0;
}
