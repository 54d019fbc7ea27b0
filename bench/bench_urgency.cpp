// The urgency-level screen on the bulk organisation (20,000 departments, 100,000
// positions): opening it (levels, department tree and every current position) next to
// the bare read of the same rows (levels, departments, positions), opening a department
// of the position picker, and the picker opening on a row of 50 exempt positions,
// ticking them by key, and confirming (which saves the row). Prints the best and the
// median of a few runs.
#include "BenchSupport.h"
#include "Driver.h"

#include "common/DeptPostTreeData.h"
#include "common/TreeView.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "documents/UrgencyData.h"
#include "shell/DemoData.h"

#include <QApplication>
#include <cstdio>

namespace {
using Bench::Measure;
using Bench::Print;
using Bench::PrintPair;
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSupport::InitEnvironment();
    TestDb db;
    DemoData::BulkSize size;
    DemoData::PopulateBulk(DbConnection(), size);
    // Three levels; the second exempts 50 positions spread over the organisation.
    QStringList codes, names;
    const auto positions = UrgencyData::CurrentPositions();
    for (int i = 0; i < 50; ++i) {
        const auto& p = positions.at(i * (positions.size() / 50));
        codes << p.code;
        names << p.name;
    }
    db.Exec("INSERT INTO XZ紧急程度 (紧急程度, 时限, 序) VALUES ('特急', 4, 1)");
    db.Exec("INSERT INTO XZ紧急程度 (紧急程度, 时限, 岗位, 岗位编号, 序) VALUES ('紧急', 24, ?, ?, 2)", {names.join('|'), codes.join('|')});
    db.Exec("INSERT INTO XZ紧急程度 (紧急程度, 时限, 序) VALUES ('一般', 0, 3)");
    std::printf("bulk data: %d departments, %d positions; %d current positions\n", size.departments, size.positions,
                int(positions.size()));

    const int runs = 5;
    const QString screen = QStringLiteral("frm文件紧急程度及处理时限设置");
    const Bench::Figures read = Measure(runs, [] {
        UrgencyData::LoadLevels();
        DeptPostData::ReadDepartments(DeptPostData::LatestSuperior, DeptPostData::ByDisplayPosition);
        UrgencyData::CurrentPositions();
    });
    const Bench::Figures open = Measure(runs, [&] {
        Drive::Open(screen);
        QApplication::processEvents();
    }, {}, [] { Drive::CloseAll(); });
    PrintPair("open the screen (levels, tree, all positions)", open, read);

    // A department of the picker opened by the user: its positions appear.
    QWidget* w = Drive::Open(screen);
    auto* tree = Drive::Get<TreeView>(w, "TreeView1");
    QTreeWidgetItem* dept = tree->topLevelItem(0);
    Print("picker: open the first department (its positions)", Measure(1, [&] { dept->setExpanded(true); }));
    std::printf("  %d children under it\n", int(dept->childCount()));
    Drive::CloseAll();

    QWidget* f = nullptr;
    Print("picker: open, tick 50 codes, confirm and save", Measure(runs, [&] {
        Drive::Click(f, "Command7");
        Drive::Click(f, "Command1");
    }, [&] {
        f = Drive::Open(screen);
        Drive::ClickCell(f, "MSFlexGrid1", 2, 3);
    }, [&] {
        if (db.Value("SELECT 岗位编号 FROM XZ紧急程度 WHERE 紧急程度 = '紧急'").toString().split('|').size() != 50)
            std::printf("the picker lost positions\n");
        Drive::CloseAll();
    }));
    return 0;
}
