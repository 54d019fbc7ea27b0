// "导出Excel" of the invoicing-items screen on a grid of many items: the whole click
// (grid walk, progress bar, workbook written) against the bare write of the same
// report, and what each adds to the peak memory of the process. Run it with two
// sizes (10000 and 40000): memory flat in rows means the same few MB added at both.
// Usage: bench_invoicingexport [items=10000]
#include "BenchSupport.h"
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
#include <malloc.h>

namespace {
using Bench::AddedPeakKb;

// Writes, in one transaction, 100 subjects (600100 to 600199), `items` charge items with item i on
// subject 600100 + i % 100, the office GL001, and one tax setting per item. Setting i takes
// subject 600100 + (i * 7) % 100, so i = 15 gives 600105.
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
    // A missing argument gives 10000 items, and a non-numeric one gives 0 through atoi.
    const int items = argc > 1 ? atoi(argv[1]) : 10000;
    TestDb db;
    Populate(items);

    QWidget* w = Screens::Show(QStringLiteral("frm开票项目设置New"));
    QApplication::processEvents();
    auto* combo = Find<QComboBox>(w, "Combo1");
    // setCurrentIndex does not emit activated, so the signal is sent by hand to run the screen's
    // office handler and fill the grid with GL001's settings.
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    QApplication::processEvents();
    auto* grid = Find<FlexGrid>(w, "MSFlexGrid1");
    std::printf("grid: %d rows, %d columns\n", grid->Rows() - 1, grid->Cols() - 1);

    QTemporaryDir dir;
    auto* button = Find<QPushButton>(w, "Command16");
    int clicks = 0;
    bool failed = false;
    // Each click queues a new file name (items1.xlsx, items2.xlsx and so on) as the save dialog's
    // answer. The export counts as successful only when the first message box shows the success
    // text.
    auto click = [&] {
        DialogHooks::Clear();
        DialogHooks::QueuePath(dir.filePath(QStringLiteral("items%1.xlsx").arg(++clicks)));
        button->click();
        if (DialogHooks::Messages().value(0) != QStringLiteral("税控项目设置表导出成功！")) {
            std::fprintf(stderr, "export failed: %s\n", qPrintable(DialogHooks::Messages().value(0)));
            failed = true;
        }
    };
    QVector<int> columns;
    // Columns 0 to Cols() - 2 are the same count the grid line above prints.
    for (int c = 0; c < grid->Cols() - 1; ++c) columns << c;
    auto bare = [&] { Xlsx::WriteReport(dir.filePath(QStringLiteral("bare.xlsx")), Xlsx::ReportFromGrid(grid, columns)); };

    QElapsedTimer t;
    t.start();
    // The first click is timed around the peak-memory measure, before the repeated runs reuse the
    // warm screen.
    const long clickKb = AddedPeakKb(click);
    const double firstClick = t.nsecsElapsed() / 1e6;
    if (failed) return 1;
    const long bareKb = AddedPeakKb(bare);
    const Bench::Figures clickTimes = Bench::Measure(3, click);
    const Bench::Figures bareTimes = Bench::Measure(3, bare);
    // Checked again because any of the three timed clicks can also fail.
    if (failed) return 1;

    std::printf("first export click (walk, progress, write): %.1f ms (%s 1 s)\n", firstClick, firstClick < 1000 ? "under" : "OVER");
    Bench::Print("export click (walk, progress, write)", clickTimes);
    Bench::Print("bare write of the same report", bareTimes);
    // With click and bare medians of 300 and 100 ms, this prints 3.00.
    std::printf("  click / bare write (median) = %.2f\n", clickTimes.median / bareTimes.median);
    // Per row, 4096 KB added over 10000 items is 4096 * 1024 / 10000, about 419 bytes.
    std::printf("peak memory added: by the click %ld KB (%.0f bytes per row), by the bare write %ld KB (%.0f bytes per row)\n",
                clickKb, clickKb * 1024.0 / items, bareKb, bareKb * 1024.0 / items);
    return 0;
}
