// The urgency-level screen on the bulk organisation (20,000 departments, 100,000
// positions): opening it (levels, department tree, and which departments have
// positions) next to the bare read of the same rows, and each of those reads alone;
// opening a department of the position picker next to the read of its positions; the
// picker opening on a row of 50 exempt positions spread over the organisation (their
// departments read, the codes ticked by key) next to that read; and confirming the
// picker (the ticked codes put in order and the row saved) next to the ordering read.
// Prints the best and the median of a few runs.
#include "BenchSupport.h"
#include "Driver.h"

#include "common/DeptPostTree.h"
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
    const QList<QSqlRecord> positions =
        db.Rows("SELECT 岗位代号, 岗位名称 FROM 岗位信息new WHERE 终止日期 IS NULL ORDER BY 岗位代号");
    QStringList codes, names;
    for (int i = 0; i < 50; ++i) {
        const QSqlRecord& p = positions.at(i * (positions.size() / 50));
        codes << p.value(0).toString();
        names << p.value(1).toString();
    }
    db.Exec("INSERT INTO XZ紧急程度 (紧急程度, 时限, 序) VALUES ('特急', 4, 1)");
    db.Exec("INSERT INTO XZ紧急程度 (紧急程度, 时限, 岗位, 岗位编号, 序) VALUES ('紧急', 24, ?, ?, 2)", {names.join('|'), codes.join('|')});
    db.Exec("INSERT INTO XZ紧急程度 (紧急程度, 时限, 序) VALUES ('一般', 0, 3)");
    std::printf("bulk data: %d departments, %d positions; %d current positions\n", size.departments, size.positions,
                int(positions.size()));

    const int runs = 5;
    const QString screen = QStringLiteral("frm文件紧急程度及处理时限设置");
    const Bench::Figures open = Measure(runs, [&] {
        Drive::Open(screen);
        QApplication::processEvents();
    }, {}, [] { Drive::CloseAll(); });
    // The reads after the openings: the first timing of a run pays for the heap's growth.
    const Bench::Figures read = Measure(runs, [] {
        UrgencyData::LoadLevels();
        DeptPostData::ReadDepartments(DeptPostData::LatestSuperior, DeptPostData::ByDisplayPosition);
        UrgencyData::DepartmentsWithPositions();
    });
    PrintPair("open the screen (levels, tree, which have positions)", open, read);
    Print("  of it: the levels", Measure(runs, [] { UrgencyData::LoadLevels(); }));
    Print("  of it: the departments",
          Measure(runs, [] { DeptPostData::ReadDepartments(DeptPostData::LatestSuperior, DeptPostData::ByDisplayPosition); }));
    Print("  of it: the departments with positions", Measure(runs, [] { UrgencyData::DepartmentsWithPositions(); }));

    // A department of the picker opened by the user: its positions are read and appear.
    QWidget* w = nullptr;
    QTreeWidgetItem* dept = nullptr;
    int children = 0;
    w = Drive::Open(screen);
    const QString firstDept = DeptPostTree::Code(Drive::Get<TreeView>(w, "TreeView1")->topLevelItem(0));
    Drive::CloseAll();
    const Bench::Figures readDept = Measure(runs, [&] { UrgencyData::ReadDepartment(firstDept); });
    const Bench::Figures openDept = Measure(runs, [&] { dept->setExpanded(true); }, [&] {
        w = Drive::Open(screen);
        dept = Drive::Get<TreeView>(w, "TreeView1")->topLevelItem(0);
    }, [&] {
        children = int(dept->childCount());
        Drive::CloseAll();
    });
    PrintPair("picker: open the first department (its positions)", openDept, readDept);
    std::printf("  %d children under the first department\n", children);

    // The picker opened on the row of 50 codes: their departments are read and made,
    // and the codes ticked.
    QWidget* f = nullptr;
    auto openOnRow = [&] {
        f = Drive::Open(screen);
        Drive::ClickCell(f, "MSFlexGrid1", 2, 3);
    };
    const Bench::Figures readCodes = Measure(runs, [&] { UrgencyData::ReadDepartmentsOfCodes(codes); });
    const Bench::Figures picker = Measure(runs, [&] { Drive::Click(f, "Command7"); }, openOnRow, [&] {
        int ticked = 0;
        for (const QString& c : codes)
            if (TreeView::Checked(Drive::Get<TreeView>(f, "TreeView1")->Node("G" + c))) ++ticked;
        if (ticked != 50) std::printf("the picker ticked %d of 50 positions\n", ticked);
        Drive::CloseAll();
    });
    PrintPair("picker: open on the row of 50 codes", picker, readCodes);

    // Confirming: the 50 ticked codes put in order, the row saved.
    const Bench::Figures order = Measure(runs, [&] { UrgencyData::InCodeOrder(codes); });
    const Bench::Figures confirm = Measure(runs, [&] { Drive::Click(f, "Command1"); }, [&] {
        openOnRow();
        Drive::Click(f, "Command7");
    }, [&] {
        if (db.Value("SELECT 岗位编号 FROM XZ紧急程度 WHERE 紧急程度 = '紧急'").toString() != codes.join('|'))
            std::printf("the picker lost positions or their order\n");
        Drive::CloseAll();
    });
    PrintPair("picker: confirm the 50 codes and save the row", confirm, order);
    return 0;
}
