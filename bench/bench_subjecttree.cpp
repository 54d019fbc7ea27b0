// Subject tree on a large chart of accounts (20,000 subjects, five levels): the bare
// read of the subject rows, the tree build into a shown tree view, the opening of the
// chart-of-accounts editor (both of its subject trees and the category list) and of the
// subject picker from the contract-type screen, each next to the bare read of its rows.
#include "BenchData.h"
#include "BenchSupport.h"
#include "TestSupport.h"

#include "accounts/AccountsData.h"
#include "common/Screens.h"
#include "common/SubjectTree.h"
#include "common/SubjectTreeData.h"
#include "common/TreeView.h"
#include "db/Connection.h"
#include "db/Sql.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {
using Bench::Figures;
using Bench::Measure;
using Bench::Print;
using Bench::PrintPair;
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

    const Figures editorRead = Measure(runs, [] {
        SubjectTreeData::ReadSubjects(SubjectTree::AllSubjects);
        AccountsData::LoadCategoryNames();
        SubjectTreeData::ReadSubjects(SubjectTree::ActiveSubjects);
    });
    const Figures open = Measure(runs, [&] {
        QWidget* w = Screens::Show(QStringLiteral("frm会计科目设置"));
        if (!w) std::printf("the editor did not open\n");
        QApplication::processEvents();  // its first paint
    }, {}, [&] {
        if (QWidget* w = Screens::Get(QStringLiteral("frm会计科目设置"))) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    PrintPair("open the chart-of-accounts editor (load, show, paint)", open, editorRead);

    // The picker is modal: it is timed until it has been shown and painted, and then closed.
    QWidget* types = Screens::Show(QStringLiteral("frm合同类型设置"));
    QApplication::processEvents();
    QElapsedTimer clock;
    QList<double> shown;
    const Figures whole = Measure(runs, [&] {
        clock.start();
        QTimer::singleShot(0, [&] {
            QApplication::processEvents();
            shown << clock.nsecsElapsed() / 1e6;
            if (QWidget* w = Screens::Get(QStringLiteral("frm会计科目浏览"))) w->close();
        });
        QMetaObject::invokeMethod(types->findChild<QObject*>(QStringLiteral("Command5")), "click");
    }, {}, [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
    PrintPair("open the subject picker from 合同类型设置 (Command5)", Bench::FromRuns(shown, whole), read);
    return 0;
}
