// Subject tree on a large chart of accounts (20,000 subjects, five levels): the bare
// read of the subject rows, the tree build into a shown tree view, and the opening of
// the chart-of-accounts editor (both of its subject trees and the category list).
#include "BenchData.h"
#include "BenchSupport.h"
#include "TestSupport.h"

#include "common/Screens.h"
#include "common/SubjectTree.h"
#include "common/SubjectTreeData.h"
#include "common/TreeView.h"
#include "db/Connection.h"
#include "db/Sql.h"

#include <QApplication>
#include <cstdio>
#include <memory>

namespace {
using Bench::Figures;
using Bench::Measure;
using Bench::Print;
using BenchData::PopulateSubjects;
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSupport::InitEnvironment();
    TestDb db;
    const int subjects = PopulateSubjects(20000);
    std::printf("bulk chart: %d subjects, five levels\n", subjects);
    const int runs = 7;

    int rows = 0;
    const Figures read = Measure(runs, [&] { rows = SubjectTreeData::ReadSubjects(SubjectTree::AllSubjects).size(); });
    Print("read the subject rows alone", read);

    std::unique_ptr<TreeView> view;
    auto prepare = [&] {
        view = std::make_unique<TreeView>();
        view->resize(400, 600);
        view->show();
    };
    int nodes = 0;
    auto cleanup = [&] { nodes = view->Count(); view.reset(); };
    const Figures build = Measure(runs, [&] { SubjectTree::Load(view.get(), SubjectTree::AllSubjects); }, prepare, cleanup);
    Print("SubjectTree::Load (read + build) into a shown tree", build);
    std::printf("  %d rows, %d nodes; build / bare read = %.2f (best), %.2f (median)\n", rows, nodes,
                build.best / read.best, build.median / read.median);

    const Figures open = Measure(runs, [&] {
        QWidget* w = Screens::Show(QStringLiteral("frm会计科目设置"));
        if (!w) std::printf("the editor did not open\n");
        QApplication::processEvents();  // its first paint
    }, {}, [&] {
        if (QWidget* w = Screens::Get(QStringLiteral("frm会计科目设置"))) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    Print("open the chart-of-accounts editor (load, show, paint)", open);
    return 0;
}
