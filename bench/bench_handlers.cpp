// The contract-affair handler screen on the bulk organisation (20,000 departments,
// 100,000 positions) with 10,000 handlers: opening the screen (department tree,
// position attributes, handler list) next to the bare read of the same rows, and the
// reload of the handler grid next to the read of the handlers alone.
#include "BenchData.h"
#include "BenchSupport.h"
#include "Driver.h"

#include "common/DeptPostTreeData.h"
#include "common/Screens.h"
#include "contracts/HandlerData.h"
#include "contracts/frm合同事务处理人设置.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "shell/DemoData.h"

#include <QApplication>
#include <cstdio>

namespace {
using Bench::Figures;
using Bench::Measure;
using Bench::Print;
using Bench::PrintPair;
using BenchData::PopulateHandlers;

}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSupport::InitEnvironment();
    TestDb db;
    DemoData::BulkSize size;
    DemoData::PopulateBulk(DbConnection(), size);
    const int handlers = PopulateHandlers(size.positions);
    std::printf("bulk data: %d departments, %d positions, %d handlers\n", size.departments, size.positions, handlers);
    const int runs = 5;

    const QString screen = QStringLiteral("frm合同事务处理人设置");
    const Figures read = Measure(runs, [] {
        DeptPostData::ReadDepartments(DeptPostData::LatestSuperior, DeptPostData::ByDisplayPosition);
        HandlerData::LoadAttributes();
        HandlerData::LoadHandlers(false);
    });
    const Figures open = Measure(runs, [&] {
        Drive::Open(screen);
        QApplication::processEvents();
    }, {}, [] { Drive::CloseAll(); });
    PrintPair("open the screen (tree, attributes, handler list)", open, read);

    const Figures readList = Measure(runs, [] { HandlerData::LoadHandlers(true); });
    Drive::Open(screen);
    QApplication::processEvents();
    auto* w = Screens::Get<frm合同事务处理人设置>("frm合同事务处理人设置");
    const Figures list = Measure(runs, [&] {
        w->列表(true);
        QApplication::processEvents();
    });
    PrintPair("reload the handler grid with the ended ones", list, readList);
    return 0;
}
