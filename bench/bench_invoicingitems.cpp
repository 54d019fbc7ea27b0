// The invoicing-items screen with 5,000 charge items: choosing an office that stores
// 5,000 settings (read, merge, grid refresh) against the bare read of the same rows,
// and a copy of 2,000 stored settings to 100 offices.
#include "BenchSupport.h"
#include "TestSupport.h"

#include "common/Screens.h"
#include "db/Sql.h"
#include "invoicing/InvoicingItemData.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
using Bench::Figures;
using Bench::Measure;
using Bench::Print;

void Populate(int items, int offices) {
    Sql::Transaction tx;
    Sql::Prepared subject(QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES (?, ?)"));
    for (int i = 0; i < 100; ++i) subject.Run({QString::number(600100 + i), QStringLiteral("收入%1").arg(i)});
    Sql::Prepared item(QStringLiteral("INSERT INTO SetupSFXM (DH, XM, 显示名称, 对应科目) VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < items; ++i)
        item.Run({QString::number(i + 1), QStringLiteral("收费项目%1").arg(i + 1), QStringLiteral("显示%1").arg(i + 1),
                  QString::number(600100 + i % 100)});
    Sql::Prepared office(QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES (?, ?)"));
    for (int i = 0; i < offices; ++i) office.Run({QStringLiteral("GL%1").arg(i + 1, 3, 10, QLatin1Char('0')), QStringLiteral("项目%1").arg(i + 1)});
    Sql::Prepared setting(QStringLiteral("INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理)"
                                         " VALUES (?, ?, ?, ?, ?, '6', '免税')"));
    for (const QString& o : {QStringLiteral("GL001"), QStringLiteral("GL002")})
        for (int i = 0; i < items; ++i)
            setting.Run({o, QString::number(i + 1), QString::number(600100 + (i * 7) % 100), QString::number(3040000 + i),
                         QStringLiteral("税控项目%1").arg(i)});
    tx.Commit();
}
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSupport::InitEnvironment();
    TestDb db;
    Populate(5000, 102);
    std::printf("bulk data: 5000 charge items, 102 offices, 5000 settings in each of GL001 and GL002\n");
    const int runs = 7;

    const Figures read = Measure(runs, [] { InvoicingItemData::LoadSettings(QStringLiteral("GL001")); });
    Print("read one office's 5000 settings alone", read);

    const QString screen = QStringLiteral("frm开票项目设置New");
    QWidget* w = Screens::Show(screen);
    QApplication::processEvents();
    auto* combo = Find<QComboBox>(w, "Combo1");
    int n = 0;
    const Figures choice = Measure(runs, [&] {
        combo->setCurrentIndex(n++ % 2);
        emit combo->activated(combo->currentIndex());
        QApplication::processEvents();
    });
    Print("choose an office (read, merge, grid, paint)", choice);
    std::printf("  choice / bare read = %.2f (best), %.2f (median)\n", choice.best / read.best, choice.median / read.median);

    QList<InvoicingItemData::Row> rows;
    for (int i = 0; i < 2000; ++i)
        rows.append({.id = i + 1, .item = QString::number(i + 1), .subject = QStringLiteral("600101"),
                     .skdh = QString::number(i), .skxm = QStringLiteral("名称%1").arg(i), .rate = QStringLiteral("6")});
    QStringList targets;
    for (int i = 3; i <= 102; ++i) targets << QStringLiteral("GL%1").arg(i, 3, 10, QLatin1Char('0'));
    const Figures copy = Measure(3, [&] { InvoicingItemData::ApplyToOffices(rows, targets); });
    Print("copy 2000 settings to 100 offices (replace each)", copy);
    const Figures one = Measure(3, [&] { InvoicingItemData::ApplyToOffices(rows.mid(0, 1), targets); });
    Print("copy 1 setting to 100 offices (the transactions alone)", one);
    return 0;
}
