// The invoicing-items screen (menu item "增票开票项目设置") on 20,000 subjects, 2,000
// charge items, 2,000 offices and 36,000 stored settings (2,000 in each of 18 offices):
// opening the screen (subject tree, offices, item list) and choosing an office (read,
// merge, grid refresh) next to the bare read of the same rows, and a copy of 2,000
// settings to 100 offices.
#include "BenchData.h"
#include "BenchSupport.h"
#include "TestSupport.h"

#include "common/Screens.h"
#include "common/SubjectTree.h"
#include "common/SubjectTreeData.h"
#include "db/Sql.h"
#include "invoicing/InvoicingItemData.h"

#include <QApplication>
#include <QComboBox>
#include <cstdio>
#include <functional>
#include <utility>

namespace {
using Bench::Figures;
using Bench::InTurns;
using Bench::Measure;
using Bench::Print;
using Bench::PrintPair;

void Populate(int items, int offices, int officesWithSettings) {
    Sql::Transaction tx;
    Sql::Prepared item(QStringLiteral("INSERT INTO SetupSFXM (DH, XM, 显示名称, 对应科目) VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < items; ++i)
        item.Run({QString::number(i + 1), QStringLiteral("收费项目%1").arg(i + 1), QStringLiteral("显示%1").arg(i + 1),
                  QString::number(1001 + i % 60)});
    tx.Commit();
    BenchData::PopulateOffices(offices, officesWithSettings, items);
}
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSupport::InitEnvironment();
    TestDb db;
    const int subjects = BenchData::PopulateSubjects(20000);
    Populate(2000, 2000, 18);
    std::printf("bulk data: %d subjects, 2000 charge items, 2000 offices, 36000 settings (18 offices)\n", subjects);
    const int runs = 5;

    const QString screen = QStringLiteral("frm开票项目设置New");
    const auto [open, openRead] = InTurns(runs, [&] {
        if (!Screens::Show(screen)) std::printf("the screen did not open\n");
        QApplication::processEvents();
    }, [] {
        SubjectTreeData::ReadSubjects(SubjectTree::AllSubjects);
        InvoicingItemData::LoadOffices();
        InvoicingItemData::LoadChargeItems(InvoicingItemData::DefaultSubject::PostingSubject);
    }, [&] {
        if (QWidget* w = Screens::Get(screen)) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    PrintPair("open the screen (subject tree, offices, items)", open, openRead);

    // The choice alternates between two offices of 2,000 settings each; its bare read
    // is the read of the office's settings.
    QWidget* w = Screens::Show(screen);
    QApplication::processEvents();
    auto* combo = Find<QComboBox>(w, "Combo1");
    // The office of each entry: its text before the first blank.
    const QString codes[2] = {combo->itemText(0).section(QLatin1Char(' '), 0, 0),
                              combo->itemText(1).section(QLatin1Char(' '), 0, 0)};
    int n = 0;
    const auto [choice, read] = InTurns(15, [&] {
        combo->setCurrentIndex(n % 2);
        emit combo->activated(combo->currentIndex());
        QApplication::processEvents();
    }, [&] { InvoicingItemData::LoadSettings(codes[n++ % 2]); });
    PrintPair("choose an office (read, merge, grid, paint)", choice, read);

    QList<InvoicingItemData::Row> rows;
    for (int i = 0; i < 2000; ++i)
        rows.append({.id = i + 1, .item = QString::number(i + 1), .subject = QStringLiteral("1001"),
                     .skdh = QString::number(i), .skxm = QStringLiteral("名称%1").arg(i), .rate = QStringLiteral("6")});
    QStringList targets;
    for (int i = 101; i <= 200; ++i) targets << QStringLiteral("GL%1").arg(i, 4, 10, QLatin1Char('0'));
    const Figures copy = Measure(3, [&] { InvoicingItemData::ApplyToOffices(rows, targets); });
    Print("copy 2000 settings to 100 offices (replace each)", copy);
    const Figures one = Measure(3, [&] { InvoicingItemData::ApplyToOffices(rows.mid(0, 1), targets); });
    Print("copy 1 setting to 100 offices (the transactions alone)", one);
    return 0;
}
