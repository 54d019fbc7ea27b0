// Department and position tree on the bulk organisation (20,000 departments, 100,000
// positions): the bare SQL of the department rows (its statement run and every row and
// column stepped, nothing else), the department read (the same statement and each
// department's latest superior picked), the whole tree build into a real tree view, and
// all positions at once; then a check tree shown without an employee's departments
// after another's (the same rows read, changed in place). Prints the best and the
// median of a few runs.
#include "BenchSupport.h"
#include "TestSupport.h"

#include "common/DeptPostTree.h"
#include "common/DeptPostTreeData.h"
#include "common/Heap.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "shell/DemoData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>

namespace {
using Bench::Figures;
using Bench::Measure;
using Bench::Print;

// Runs a statement, steps every row and reads every column as the department read does.
int Step(const QString& sql, int columns) {
    Sql::Reader r(sql);
    int rows = 0;
    while (r.Next()) {
        const Sql::Row row = r.Current();
        for (int c = 0; c < columns; ++c) (void)row.Value(c);
        ++rows;
    }
    return rows;
}

// The bare SQL of the department read, by code length then code.
int BareRead(DeptPostTree::SuperiorRule rule) {
    if (rule == DeptPostTree::LatestSuperior)
        return Step(QStringLiteral("select 职能部门new.职能部门编号,职能部门new.职能部门名称,上级部门new.上级部门编号,"
                                   "上级部门new.起始日期,职能部门new.职能部门ID from 职能部门new"
                                   " left join 上级部门new on 上级部门new.职能部门编号 = 职能部门new.职能部门编号"
                                   " and 上级部门new.起始日期 is not null where 职能部门new.终止日期 is null"
                                   " order by len(职能部门new.职能部门编号),职能部门new.职能部门编号,职能部门new.职能部门ID"),
                    5);
    return Step(QStringLiteral("select 职能部门new.职能部门编号,职能部门new.职能部门名称,上级部门new.上级部门编号"
                               " from 职能部门new"
                               " left join 上级部门new on 职能部门new.职能部门编号=上级部门new.职能部门编号"
                               " where 职能部门new.终止日期 is null"
                               " and 上级部门new.终止日期 is null"
                               " order by len(职能部门new.职能部门编号),职能部门new.职能部门编号,上级部门new.上级部门编号"),
                3);
}

// The statements the latest superiors were read with before, for comparison: the links
// and the departments apart (each link made into strings and hashed by department), and
// each department's latest start looked up in SQL.
int FormerTwoStatements() {
    return Step(QStringLiteral("select 职能部门编号,上级部门编号,起始日期 from 上级部门new where 起始日期 is not null"), 3) +
           Step(QStringLiteral("select 职能部门编号,职能部门名称 from 职能部门new where 终止日期 is null"
                               " order by len(职能部门编号),职能部门编号"),
                2);
}
int FormerLatestRead() {
    return Step(QStringLiteral("select 职能部门new.职能部门编号,职能部门new.职能部门名称,上级部门new.上级部门编号 from 职能部门new"
                               " left join 上级部门new on 上级部门new.职能部门编号 = 职能部门new.职能部门编号"
                               " and 上级部门new.起始日期 = (select max(table1.起始日期) from 上级部门new as table1"
                               " where table1.职能部门编号 = 职能部门new.职能部门编号)"
                               " where 职能部门new.终止日期 is null"
                               " order by len(职能部门new.职能部门编号),职能部门new.职能部门编号,上级部门new.上级部门编号"),
                3);
}
}

int main(int argc, char** argv) {
    // The heap set up as the console sets it up.
    Heap::SetUp(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSupport::InitEnvironment();
    TestDb db;
    DemoData::BulkSize size;
    QElapsedTimer fill;
    fill.start();
    DemoData::PopulateBulk(DbConnection(), size);
    std::printf("bulk data: %d departments, %d levels, %d positions (filled in %.1f s)\n", size.departments, size.levels,
                size.positions, fill.elapsed() / 1000.0);
    const int runs = 5;
    Figures bareOpen;

    for (auto rule : {DeptPostTree::LatestSuperior, DeptPostTree::OpenSuperior}) {
        const char* name = rule == DeptPostTree::LatestSuperior ? "LatestSuperior" : "OpenSuperior";
        std::printf("\n%s, order by code length then code\n", name);
        int rows = 0;
        const Figures read = Measure(runs, [&] { BareRead(rule); });
        Print("bare SQL of the department rows", read);
        if (rule == DeptPostTree::OpenSuperior) bareOpen = read;
        const Figures picked = Measure(runs, [&] { rows = DeptPostData::ReadDepartments(rule, DeptPostTree::ByCodeLength).size(); });
        Print("department read (ReadDepartments)", picked);
        std::printf("  read / bare SQL = %.2f (best), %.2f (median)\n", picked.best / read.best, picked.median / read.median);
        if (rule == DeptPostTree::LatestSuperior) {
            Print("former bare SQL (links and departments apart)", Measure(runs, [&] { FormerTwoStatements(); }));
            Print("former statement (latest start looked up in SQL)", Measure(runs, [&] { FormerLatestRead(); }));
        }

        std::unique_ptr<TreeView> view;
        std::unique_ptr<DeptPostTree> tree;
        int nodes = 0;
        auto prepare = [&] {
            view = std::make_unique<TreeView>();
            view->resize(400, 600);
            view->show();
            tree = std::make_unique<DeptPostTree>(view.get(), nullptr);
            tree->options.superiorRule = rule;
            tree->options.order = DeptPostTree::ByCodeLength;
            tree->options.expandFirstNode = true;
        };
        auto cleanup = [&] { nodes = view->Count(); tree.reset(); view.reset(); };
        const Figures build = Measure(runs, [&] { tree->LoadDepartments(); }, prepare, cleanup);
        Print("LoadDepartments into a shown tree view", build);
        std::printf("  %d rows, %d nodes; build / bare read = %.2f (best), %.2f (median)\n", rows, nodes,
                    build.best / read.best, build.median / read.median);

        prepare();
        tree->LoadDepartments();
        QElapsedTimer paint;
        paint.start();
        QApplication::processEvents();
        std::printf("  first paint of the built tree: %.1f ms\n", paint.nsecsElapsed() / 1e6);
        cleanup();
    }

    {
        // A check tree (open superiors) shown without one employee's departments after
        // another's: a department deep down, two side by side, a department at the top.
        std::printf("\nCheck tree without an employee's departments (OpenSuperior, check boxes)\n");
        const QList<DeptPostTree::DepartmentEntry> rows = DeptPostData::ReadDepartments(DeptPostTree::OpenSuperior, DeptPostTree::ByCodeLength);
        const QList<QStringList> sets = {{rows.value(rows.size() - 100).code},
                                         {rows.value(5000).code, rows.value(5001).code},
                                         {rows.value(0).code}};
        TreeView view;
        view.resize(400, 600);
        view.show();
        DeptPostTree tree(&view, nullptr);
        tree.options.superiorRule = DeptPostTree::OpenSuperior;
        tree.options.cleanNames = true;
        tree.options.expandFirstNode = true;
        tree.options.childImage = 2;
        tree.options.checkBoxes = true;
        tree.options.cascadeChecks = true;
        tree.ShowExcluding(rows, {}, false);
        QApplication::processEvents();
        int step = 0;
        const Figures inPlace = Measure(9, [&] { tree.ShowExcluding(rows, sets[step++ % sets.size()], false); },
                                        {}, [] { QApplication::processEvents(); });
        Print("another employee's departments left out, in place", inPlace);
        const Figures withRead = Measure(9, [&] {
            tree.ShowExcluding(DeptPostData::ReadDepartments(DeptPostTree::OpenSuperior, DeptPostTree::ByCodeLength),
                               sets[step++ % sets.size()], false);
        }, {}, [] { QApplication::processEvents(); });
        Print("the same with the departments read", withRead);
        const Figures anew = Measure(9, [&] {
            view.ClearNodes();
            tree.options.excludedDepartments = sets[step++ % sets.size()];
            tree.LoadDepartments(rows);
        }, {}, [] { QApplication::processEvents(); });
        Print("the tree built anew instead", anew);
        std::printf("  read and changed in place / bare read = %.2f (best), %.2f (median)\n", withRead.best / bareOpen.best,
                    withRead.median / bareOpen.median);
    }

    std::printf("\nPositions (LatestSuperior tree, text = name + holder)\n");
    const Figures readPos = Measure(runs, [&] { DeptPostData::ReadAllPositions(true); });
    Print("read all position rows alone", readPos);
    std::unique_ptr<TreeView> view;
    std::unique_ptr<DeptPostTree> tree;
    int nodes = 0;
    auto prepare = [&] {
        view = std::make_unique<TreeView>();
        view->show();
        tree = std::make_unique<DeptPostTree>(view.get(), nullptr);
        tree->options.positionText = DeptPostTree::PostNameHolder;
        tree->LoadDepartments();
    };
    auto cleanup = [&] { nodes = view->Count(); tree.reset(); view.reset(); };
    const Figures all = Measure(runs, [&] { tree->AddAllPositions(); }, prepare, cleanup);
    Print("AddAllPositions (all positions at once)", all);
    std::printf("  %d nodes in the tree afterwards\n", nodes);
    const Figures build = Measure(runs, [&] { tree->LoadDepartments(); }, [&] {
        view = std::make_unique<TreeView>();
        view->show();
        tree = std::make_unique<DeptPostTree>(view.get(), nullptr);
        tree->options.positionNodes = DeptPostTree::AllPositionsAtOnce;
        tree->options.positionText = DeptPostTree::PostNameHolder;
    }, cleanup);
    Print("LoadDepartments with AllPositionsAtOnce", build);

    // Positions of one department on its first click.
    prepare();
    tree->options.positionNodes = DeptPostTree::PositionsOnFirstClick;
    const QStringList keys = tree->AddedKeys();
    QTreeWidgetItem* node = view->Node(keys.value(keys.size() / 2));
    QElapsedTimer click;
    click.start();
    emit view->itemClicked(node, 0);
    std::printf("%-55s %9.2f ms (%d positions)\n", "first click on a department (its positions)", click.nsecsElapsed() / 1e6,
                int(node->childCount()));
    cleanup();
    return 0;
}
