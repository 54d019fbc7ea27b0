// The screen 开票部门对应开票终端设置 on the bulk organisation (20,000 departments) with
// 2,000 terminal rows: opening the screen (its department tree) and opening its terminal
// list (2,000 rows of 8 columns, each column widened to its widest text), each next to
// the bare read of the same rows.
#include "BenchData.h"
#include "BenchSupport.h"
#include "Driver.h"

#include "common/DeptPostTreeData.h"
#include "common/Session.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "invoicing/TerminalData.h"
#include "shell/DemoData.h"

#include <QApplication>
#include <cstdio>

namespace {
using Bench::Figures;
using Bench::Measure;
using Bench::PrintPair;
using BenchData::PopulateTerminals;

}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScreenFixture fx;
    CurrentUserNo = kMasterUserNo;  // every department is shown
    DemoData::BulkSize size;
    DemoData::PopulateBulk(DbConnection(), size);
    PopulateTerminals(2000);
    std::printf("bulk data: %d departments, 2000 terminal rows\n", size.departments);
    const int runs = 5;

    const QString screen = QStringLiteral("frm开票部门对应开票终端设置");
    const Figures openRead = Measure(runs, [] { DeptPostData::ReadDepartments(DeptPostData::OpenSuperior, DeptPostData::ByCodeLength); });
    const Figures open = Measure(runs, [&] {
        Drive::Open(screen);
        QApplication::processEvents();
    }, {}, [] { Drive::CloseAll(); });
    PrintPair("open the screen (department tree)", open, openRead);

    const Figures listRead = Measure(runs, [] { TerminalData::LoadList(); });
    QWidget* w = nullptr;
    const Figures list = Measure(runs, [&] {
        Drive::Click(w, "Command4");
        QApplication::processEvents();
    }, [&] { w = Drive::Open(screen); }, [] { Drive::CloseAll(); });
    PrintPair("open the terminal list (Command4)", list, listRead);
    return 0;
}
