// The invoicing-items screen (menu item "增票开票项目设置") on 20,000 subjects, 2,000
// charge items, 2,000 offices and 36,000 stored settings (2,000 in each of 18 offices):
// opening the screen (subject tree, offices, item list) and choosing an office (read,
// merge, grid refresh) next to the bare read of the same rows; saving one changed row
// of an office with 2,000 settings (保存) next to the bare update of that row and read
// of the office; a copy of 2,000 settings to 100 offices; and a copy of one setting to
// the 1,999 other offices (应用到其他项目), 17 of them holding 2,000 settings, next to
// the bare deletes and inserts of it, also from the window of the earlier screen.
#include "BenchData.h"
#include "BenchSupport.h"
#include "TestSupport.h"

#include "common/FlexGrid.h"
#include "common/MsgBox.h"
#include "common/Screens.h"
#include "common/SubjectTree.h"
#include "common/SubjectTreeData.h"
#include "db/Sql.h"
#include "invoicing/InvoicingItemData.h"
#include "invoicing/frm开票项目设置New.h"

#include <QApplication>
#include <QCheckBox>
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

// The settings the company was written with (BenchData::PopulateOffices): for each of
// `items` items in each of the first `offices` offices.
void WriteSettings(int offices, int items) {
    Sql::Transaction tx;
    Sql::Prepared setting(QStringLiteral("INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理)"
                                         " VALUES (?, ?, ?, ?, ?, '6', '免税')"));
    for (int o = 0; o < offices; ++o)
        for (int i = 0; i < items; ++i)
            setting.Run({QStringLiteral("GL%1").arg(o + 1, 4, 10, QLatin1Char('0')), QString::number(i + 1),
                         QString::number(1001 + (i * 7) % 60), QString::number(3040000 + i), QStringLiteral("税控项目%1").arg(i)});
    tx.Commit();
}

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

    // 保存 with one row changed: the office of the first entry, 2,000 settings; the rate of
    // its 1,000th row alternates between two values, so that every save changes it.
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    QApplication::processEvents();
    auto* grid = Find<FlexGrid>(w, "MSFlexGrid1");
    constexpr int kRow = 1000;
    const qint64 rowId = grid->TextMatrix(kRow, frm开票项目设置New::kId).toLongLong();
    DialogHooks::Enable(true);
    int saves = 0;
    bool savedEach = true;
    const auto [save, saveBare] = InTurns(runs + 6, [&] {
        grid->setTextMatrix(kRow, frm开票项目设置New::kRate, saves++ % 2 ? QStringLiteral("6") : QStringLiteral("9"));
        DialogHooks::Clear();
        DialogHooks::QueueAnswer(vbYes);
        ClickButton(w, QStringLiteral("Command1"));
        QApplication::processEvents();
        savedEach = savedEach && DialogHooks::Messages().value(1).contains(QStringLiteral("保存成功"));
    }, [&] {
        Sql::Transaction tx;
        Sql::Execute(QStringLiteral("UPDATE 税控盘收费项目设置 SET 税率 = ? WHERE ID = ?"), {QStringLiteral("6"), rowId});
        tx.Commit();
        InvoicingItemData::LoadSettings(codes[0]);
    });
    PrintPair("save one changed row of 2,000 (保存)", save, saveBare);
    std::printf("  (the bare figure is the update of that row and the read of the office)\n");
    if (!savedEach) std::printf("  unexpected: a save did not say it was saved\n");
    DialogHooks::Enable(false);

    // The copies are of an office's settings as a window reads them: GL0001's 2,000
    // settings, or its first alone (a window listing that one item).
    QStringList items;
    for (int i = 0; i < 2000; ++i) items << QString::number(i + 1);
    const auto readOf = [](const QString& office, const QStringList& listed) {
        const QList<InvoicingItemData::Setting> settings = InvoicingItemData::LoadSettings(office);
        const QList<int> filledBy = InvoicingItemData::Match(listed, settings);
        QList<InvoicingItemData::Row> read;
        for (int i = 0; i < listed.size(); ++i) {
            InvoicingItemData::Row r;
            r.item = listed[i];
            if (filledBy[i] >= 0) {
                const InvoicingItemData::Setting& t = settings[filledBy[i]];
                r = {t.id, t.item, t.storedSubject, t.skdh, t.skxm, t.rate, t.special, t.constraintCode, t.zeroRate};
            }
            read << r;
        }
        return read;
    };
    const QList<InvoicingItemData::Row> rows = readOf(codes[0], items);
    QStringList targets;
    for (int i = 101; i <= 200; ++i) targets << QStringLiteral("GL%1").arg(i, 4, 10, QLatin1Char('0'));
    const Figures copy = Measure(3, [&] { InvoicingItemData::ApplyToOffices(codes[0], rows, rows, targets); });
    Print("copy 2000 settings to 100 offices (replace each)", copy);
    QList<InvoicingItemData::Row> first = readOf(codes[0], items.mid(0, 1));
    const Figures one = Measure(3, [&] { InvoicingItemData::ApplyToOffices(codes[0], first, first, targets); });
    Print("copy 1 setting to 100 offices (the transactions alone)", one);

    // 应用到其他项目: one setting to every other office (1,999), 17 of which hold 2,000
    // settings each before every run (written again untimed), as the company was written.
    QStringList others;
    for (int i = 2; i <= 2000; ++i) others << QStringLiteral("GL%1").arg(i, 4, 10, QLatin1Char('0'));
    // The settings written anew, and GL0001's first one read again as a window reads it.
    const auto restore = [&] {
        Sql::Transaction tx;
        Sql::Execute(QStringLiteral("DELETE FROM 税控盘收费项目设置"));
        tx.Commit();
        WriteSettings(18, 2000);
        first = readOf(codes[0], items.mid(0, 1));
    };
    QList<double> applied, appliedBare;
    for (int run = 0; run < runs + 6; ++run) {
        applied << Measure(1, [&] { InvoicingItemData::ApplyToOffices(codes[0], first, first, others); }, restore).best;
        appliedBare << Measure(1, [&] {
            Sql::Transaction tx;
            Sql::Prepared remove(QStringLiteral("DELETE FROM 税控盘收费项目设置 WHERE 管理处 = ?"));
            Sql::Prepared insert(QStringLiteral(
                "INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理, 特定约束类型代码, 零税率标识)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            const InvoicingItemData::Row& r = first[0];
            for (const QString& office : others) {
                remove.Run({office});
                insert.Run({office, r.item, r.subject, r.skdh, r.skxm, r.rate, Sql::NullText(), Sql::NullText(), Sql::NullText()});
            }
            tx.Commit();
        }, restore).best;
    }
    PrintPair("copy 1 setting to the 1,999 other offices", Bench::FromRuns(applied, {}), Bench::FromRuns(appliedBare, {}));
    std::printf("  (the bare figure is the same deletes (34,000 settings) and inserts alone)\n");

    // The earlier screen (开票项目设置): 应用 from its window, the office GL0019 (one
    // setting) applied to every other office (选择全部), 17 of which hold 2,000 settings;
    // the office chosen, the panel opened and every office ticked untimed before each run.
    Screens::Get(screen)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString earlier = QStringLiteral("frm开票项目设置");
    QWidget* e = Screens::Show(earlier);
    QApplication::processEvents();
    auto* offices = Find<QComboBox>(e, "Combo1");
    const QString source = QStringLiteral("GL0019");
    QStringList rest;
    for (int i = 1; i <= 2000; ++i)
        if (i != 19) rest << QStringLiteral("GL%1").arg(i, 4, 10, QLatin1Char('0'));
    const auto ready = [&] {
        restore();
        Sql::Transaction tx;
        Sql::Execute(QStringLiteral("INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率) VALUES (?, '1', '1001', '304', '税控项目', '6')"),
                     {source});
        tx.Commit();
        const int at = offices->findText(source, Qt::MatchStartsWith);
        offices->setCurrentIndex(at);
        emit offices->activated(at);
        ClickButton(e, QStringLiteral("Label2(0)"));
        Find<QCheckBox>(e, "Check1")->setChecked(false);
        Find<QCheckBox>(e, "Check1")->setChecked(true);
        QApplication::processEvents();
    };
    DialogHooks::Enable(true);
    bool appliedEach = true;
    QList<double> fromWindow, fromWindowBare;
    for (int run = 0; run < runs + 2; ++run) {
        fromWindow << Measure(1, [&] {
            DialogHooks::Clear();
            DialogHooks::QueueAnswer(vbYes);
            ClickButton(e, QStringLiteral("Command4"));
            QApplication::processEvents();
            appliedEach = appliedEach && DialogHooks::Messages().value(1) == QStringLiteral("应用到其他项目完成！");
        }, ready).best;
        fromWindowBare << Measure(1, [&] {
            Sql::Transaction tx;
            Sql::Prepared remove(QStringLiteral("DELETE FROM 税控盘收费项目设置 WHERE 管理处 = ?"));
            Sql::Prepared insert(QStringLiteral(
                "INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理, 特定约束类型代码, 零税率标识)"
                " VALUES (?, '1', '1001', '304', '税控项目', '6', ?, ?, ?)"));
            for (const QString& office : rest) {
                remove.Run({office});
                insert.Run({office, Sql::NullText(), Sql::NullText(), Sql::NullText()});
            }
            tx.Commit();
        }, restore).best;
    }
    DialogHooks::Enable(false);
    PrintPair("8.108 应用 from the window to the 1,999 other offices", Bench::FromRuns(fromWindow, {}),
              Bench::FromRuns(fromWindowBare, {}));
    std::printf("  (the bare figure is the same deletes (34,000 settings) and inserts alone)\n");
    if (!appliedEach) std::printf("  unexpected: an apply did not say it was done\n");
    return 0;
}
