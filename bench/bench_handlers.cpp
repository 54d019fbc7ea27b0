// The contract-affair handler screen on the bulk organisation (20,000 departments,
// 100,000 positions) with 10,000 handlers: opening the screen (position attributes,
// handler list) next to the bare read of the same rows; the first and a later opening of
// its picker (the department tree read and its top level made each time) next to the read
// of the departments; the reload of the handler grid next to the read of the handlers alone; and the dialog of a
// handler's covered departments: opened from the grid next to the read of its list, its
// department tree shown the first time next to the read of the departments.
#include "common/Heap.h"
#include "BenchData.h"
#include "BenchSupport.h"
#include "Driver.h"

#include "common/DeptListData.h"
#include "common/DeptPostTreeData.h"
#include "common/KeyedDialog.h"
#include "common/Screens.h"
#include "contracts/HandlerData.h"
#include "contracts/frm合同事务处理人设置.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "shell/DemoData.h"

#include <QApplication>
#include <QLabel>
#include <cstdio>

namespace {
using Bench::Figures;
using Bench::Measure;
using Bench::Print;
using Bench::PrintPair;
using BenchData::PopulateHandlers;

// The rows that the picker's tree is made of, stepped through: the department read's own
// statement (the active departments in their order with their dated links).
int ReadDepartmentTables() {
    int n = 0;
    Sql::Reader r(QStringLiteral("SELECT 职能部门new.职能部门编号, 职能部门new.职能部门名称, 上级部门new.上级部门编号, 上级部门new.起始日期,"
                                 " 职能部门new.职能部门ID FROM 职能部门new LEFT JOIN 上级部门new"
                                 " ON 上级部门new.职能部门编号 = 职能部门new.职能部门编号 AND 上级部门new.起始日期 IS NOT NULL"
                                 " WHERE 职能部门new.终止日期 IS NULL"
                                 " ORDER BY 职能部门new.显示协调位置, 职能部门new.职能部门编号, 职能部门new.职能部门ID"));
    while (r.Next()) n += int(r.Current().Text(0).size() > 0) + int(r.Current().Text(2).size() > 0);
    return n;
}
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
    const int handlers = PopulateHandlers(size.positions);
    std::printf("bulk data: %d departments, %d positions, %d handlers\n", size.departments, size.positions, handlers);
    const int runs = 5;

    const QString screen = QStringLiteral("frm合同事务处理人设置");
    const Figures read = Measure(runs, [] {
        HandlerData::LoadAttributes();
        HandlerData::LoadHandlers(false);
    });
    const Figures open = Measure(runs, [&] {
        Drive::Open(screen);
        QApplication::processEvents();
    }, {}, [] { Drive::CloseAll(); });
    PrintPair("open the screen (attributes, handler list)", open, read);

    QWidget* f = nullptr;
    // The picker's bare read is the SQL itself: the active departments in their order with
    // their dated links, as the department read reads them.
    const Figures readDepartments = Measure(runs, [] { ReadDepartmentTables(); });
    const Figures picker = Measure(runs, [&] {
        Drive::Click(f, "Command1");
        QApplication::processEvents();
    }, [&] { f = Drive::Open(screen); }, [] { Drive::CloseAll(); });
    PrintPair("open the picker the first time (department tree)", picker, readDepartments);
    // Each opening reads the departments as stored: a later one costs what the first does.
    const Figures pickerAgain = Measure(runs, [&] {
        Drive::Click(f, "Command1");
        QApplication::processEvents();
    }, [&] {
        f = Drive::Open(screen);
        Drive::Click(f, "Command1");
        Drive::Click(f, "Command1");
    }, [] { Drive::CloseAll(); });
    PrintPair("open the picker again (department tree read anew)", pickerAgain, readDepartments);

    // The covered departments of handler 2, ten of them spread over the organisation.
    for (int i = 0; i < 10; ++i)
        Sql::Execute(QStringLiteral("INSERT INTO 合同事务处理人覆盖部门 (处理人ID, 部门) VALUES (2, ?)"),
                     {QStringLiteral("D%1").arg(1 + i * 1000, 6, 10, QLatin1Char('0'))});
    const QString dialog = QStringLiteral("frm合同事务处理人覆盖部门设置");
    const DeptListData::Table covered{.table = QStringLiteral("合同事务处理人覆盖部门"), .keyColumn = QStringLiteral("处理人ID"),
                                      .codeColumn = QStringLiteral("部门"), .openRowsOnly = true, .integerKey = true};
    auto openDialog = [&] {
        QWidget* d = Screens::Load(dialog);
        KeyedDialog::SetTag(::Find<QLabel>(d, "Label1"), QStringLiteral("2"));
        return Drive::Open(dialog);
    };
    const Figures readCovered = Measure(runs, [&] { DeptListData::Load(covered, QStringLiteral("2")); });
    const Figures openCovered = Measure(runs, [&] {
        openDialog();
        QApplication::processEvents();
    }, {}, [] { Drive::CloseAll(); });
    PrintPair("covered departments: open the dialog (its list)", openCovered, readCovered);
    QWidget* d = nullptr;
    const Figures readByLength = Measure(runs, [] {
        DeptPostData::ReadDepartments(DeptPostData::LatestSuperior, DeptPostData::ByCodeLength);
    });
    const Figures coveredTree = Measure(runs, [&] {
        Drive::Click(d, "Command5");
        QApplication::processEvents();
    }, [&] {
        d = openDialog();
        Drive::Click(d, "Command1");
    }, [] { Drive::CloseAll(); });
    PrintPair("covered departments: show the tree the first time", coveredTree, readByLength);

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
