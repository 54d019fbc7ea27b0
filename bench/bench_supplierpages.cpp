// The departments page of the supplier register on the bulk organisation (20,000
// departments) with a supplier serving 5,000 of them: the bare read of the department
// rows next to opening the screen (which builds the tree), and the bare read of the
// supplier's 5,000 rows next to choosing the supplier (the pages cleared, then details,
// services and ticks loaded), and saving its unchanged ticks; then 确定 with a branch of
// 4,681 departments ticked and taken off again, each next to its bare SQL.
#include "common/Heap.h"
#include "BenchSupport.h"
#include "Driver.h"

#include "common/DeptPostTreeData.h"
#include "db/Connection.h"
#include "db/Saving.h"
#include "db/Sql.h"
#include "shell/DemoData.h"
#include "suppliers/SupplierPagesData.h"

#include <QApplication>
#include <QTreeWidgetItemIterator>
#include <cstdio>
#include <functional>

namespace {
using Bench::Figures;
using Bench::Measure;
using Bench::Print;
using Bench::PrintPair;

// Supplier S1 serves the first 5,000 departments by code; S2 serves none.
void AddSuppliers(int served) {
    Sql::Transaction tx;
    Sql::Execute(QStringLiteral("INSERT INTO 供方信息 (供应商编号, 供应商名称, 开始日期) VALUES ('S1', '大供方', '2015-01-01')"));
    Sql::Execute(QStringLiteral("INSERT INTO 供方信息 (供应商编号, 供应商名称, 开始日期) VALUES ('S2', '小供方', '2015-01-01')"));
    const QList<DeptPostData::DepartmentEntry> departments =
        DeptPostData::ReadDepartments(DeptPostData::LatestSuperior, DeptPostData::ByCode);
    Sql::Prepared row(QStringLiteral("INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES ('S1', ?)"));
    for (int i = 0; i < served && i < departments.size(); ++i) row.Run({departments[i].code});
    tx.Commit();
}

int RowOf(QWidget* f, const QString& code) { return int(Drive::GridColumn(f, "MSFlexGrid1", 1).indexOf(code)) + 1; }
}

int main(int argc, char** argv) {
    // The heap grows as the console's does (what a screen costs depends on it).
    Heap::SetUp(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSupport::InitEnvironment();
    TestDb db;
    DemoData::BulkSize size;
    DemoData::PopulateBulk(DbConnection(), size);
    const int served = 5000;
    AddSuppliers(served);
    std::printf("bulk data: %d departments; a supplier serving %d of them\n", size.departments, served);
    const int runs = 5;

    int rows = 0;
    const Figures read = Measure(runs, [&] {
        rows = int(DeptPostData::ReadDepartments(DeptPostData::LatestSuperior, DeptPostData::ByCode).size());
    });
    Print("read the department rows alone", read);
    QWidget* screen = nullptr;
    const Figures open = Measure(runs, [&] {
        screen = Drive::Open(QStringLiteral("frm供应商设置"));
        // The department tree is built when its page is first shown.
        if (screen) Drive::Get<QTabWidget>(screen, "SSTab1")->setCurrentIndex(3);
        QApplication::processEvents();
    }, [&] { Drive::CloseAll(); });
    Print("open the supplier screen and show its departments page (tree built)", open);
    if (!screen) {
        std::printf("the supplier screen did not open\n");
        return 1;
    }
    auto* tree = Drive::Get<TreeView>(screen, "TreeView1");
    std::printf("  %d rows, %d nodes; open / bare read = %.2f (best), %.2f (median)\n", rows, tree ? tree->Count() : 0,
                open.best / read.best, open.median / read.median);

    int stored = 0;
    const Figures readTicks = Measure(runs, [&] { stored = int(SupplierPagesData::LoadServedDepartments("S1").size()); });
    Print("read the supplier's department rows alone", readTicks);
    auto* tabs = Drive::Get<QTabWidget>(screen, "SSTab1");
    tabs->setCurrentIndex(0);
    const int big = RowOf(screen, "S1"), small = RowOf(screen, "S2");
    const Figures choose = Measure(runs, [&] { Drive::ClickCell(screen, "MSFlexGrid1", big, 1); },
                                   [&] { Drive::ClickCell(screen, "MSFlexGrid1", small, 1); });
    Print("choose the supplier (pages cleared, ticks set by key)", choose);
    int ticked = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) ticked += TreeView::Checked(*it) ? 1 : 0;
    std::printf("  %d rows stored, %d nodes ticked; choice - bare read = %.1f ms (best)\n", stored, ticked,
                choose.best - readTicks.best);

    tabs->setCurrentIndex(3);
    const Figures save = Measure(runs, [&] { Drive::Click(screen, "Command12"); });
    Print("save the unchanged ticks", save);
    // One department ticked, then one taken off again: each a save of one change among the
    // 5,000 stored rows.
    QString spare;
    for (QTreeWidgetItemIterator it(tree); *it && spare.isEmpty(); ++it)
        if (!TreeView::Checked(*it) && (*it)->childCount() == 0) spare = TreeView::Key(*it);
    bool on = false;
    const Figures saveOne = Measure(runs, [&] { Drive::Click(screen, "Command12"); }, [&] {
        on = !on;
        Drive::TickNode(screen, "TreeView1", spare, on);
    });
    Print("save one department ticked or taken off", saveOne);

    // 确定 for S2 with a whole branch ticked (one tick given to the 4,681 departments below
    // and with D000002), and with the branch taken off again; each next to the bare SQL
    // of the same save: the supplier held, its rows read, the departments counted stored
    // and live, and the rows written (deleted) 250 a statement.
    tabs->setCurrentIndex(0);
    Drive::ClickCell(screen, "MSFlexGrid1", small, 1);
    tabs->setCurrentIndex(3);
    const QString branch = QStringLiteral("$D000002");
    QStringList codes;
    std::function<void(QTreeWidgetItem*)> collect = [&](QTreeWidgetItem* node) {
        codes << TreeView::Key(node).mid(1);
        for (int i = 0; i < node->childCount(); ++i) collect(node->child(i));
    };
    collect(tree->Node(branch));
    const auto bare = [&](bool on) {
        Sql::Transaction tx;
        Sql::Exists(QStringLiteral("SELECT ID FROM 供方信息 WITH (UPDLOCK, HOLDLOCK) WHERE 供应商编号 = 'S3'"));
        QList<qint64> ids;
        Sql::Reader r(QStringLiteral("SELECT ID, 职能部门编号 FROM 供方对应部门 WITH (UPDLOCK, HOLDLOCK) WHERE 供应商编号 = 'S3' ORDER BY ID"));
        while (r.Next()) ids << r.Current().Long(0);
        if (on) {
            Sql::CodesNotStored(QStringLiteral("职能部门new"), QStringLiteral("职能部门编号"), codes, Sql::Holding::LiveRow);
            for (qsizetype at = 0; at < codes.size(); at += 250) {
                const qsizetype n = qMin<qsizetype>(250, codes.size() - at);
                Sql::Prepared(QStringLiteral("INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) SELECT DISTINCT 'S3', 职能部门编号"
                                             " FROM 职能部门new WHERE 职能部门编号 IN (%1)").arg(Sql::Placeholders(int(n))))
                    .Run(QVariantList(codes.cbegin() + at, codes.cbegin() + at + n));
            }
        } else {
            for (qsizetype at = 0; at < ids.size(); at += 250) {
                const qsizetype n = qMin<qsizetype>(250, ids.size() - at);
                Sql::Prepared(QStringLiteral("DELETE FROM 供方对应部门 WHERE ID IN (%1)").arg(Sql::Placeholders(int(n))))
                    .Run(QVariantList(ids.cbegin() + at, ids.cbegin() + at + n));
            }
        }
        tx.Commit();
    };
    QList<double> tickedOn, tickedOnBare, tickedOff, tickedOffBare;
    bool storedEach = true;
    for (int run = 0; run < runs; ++run) {
        tickedOn << Measure(1, [&] { Drive::Click(screen, "Command12"); }, [&] { Drive::TickNode(screen, "TreeView1", branch, true); }).best;
        storedEach = storedEach && SupplierPagesData::LoadServedDepartments("S2").size() == codes.size();
        tickedOff << Measure(1, [&] { Drive::Click(screen, "Command12"); }, [&] { Drive::TickNode(screen, "TreeView1", branch, false); }).best;
        storedEach = storedEach && SupplierPagesData::LoadServedDepartments("S2").isEmpty();
        tickedOnBare << Measure(1, [&] { bare(true); }).best;
        tickedOffBare << Measure(1, [&] { bare(false); }).best;
    }
    std::printf("a branch of %d departments:\n", int(codes.size()));
    PrintPair("确定 with the branch ticked", Bench::FromRuns(tickedOn, {}), Bench::FromRuns(tickedOnBare, {}));
    PrintPair("确定 with the branch taken off", Bench::FromRuns(tickedOff, {}), Bench::FromRuns(tickedOffBare, {}));
    std::printf("  (the bare figure is the save's own statements: the supplier and its rows read, the departments\n"
                "   counted, the rows written or deleted 250 a statement)\n");
    if (!storedEach) std::printf("  unexpected: a save did not store the branch as ticked\n");
    Drive::CloseAll();
    return 0;
}
