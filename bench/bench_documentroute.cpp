// Opening the default route screen and the usage-department dialog of a document kind
// on the bulk organisation (20,000 departments): from the opener's call to the screen
// shown with its tree and its list, next to the bare read of the department rows.
#include "BenchSupport.h"
#include "Driver.h"

#include "common/DeptPostTree.h"
#include "common/DeptPostTreeData.h"
#include "db/Connection.h"
#include "shell/DemoData.h"
#include "documents/FrmXZ文件类型及名称设置.h"

#include <QApplication>
#include <QLabel>
#include <cstdio>

namespace {
using Bench::Measure;
using Bench::Print;
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScreenFixture fx;
    DemoData::BulkSize size;
    DemoData::PopulateBulk(DbConnection(), size);
    fx.db.Exec("INSERT INTO XZ文件名称 (文件编号, 文件名称, 流程类型, 公用) VALUES ('B1', '发文', '多级', 0)");
    for (int i = 0; i < 20; ++i)
        fx.db.Exec("INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号) VALUES ('B1', '01', ?, ?)",
                   {QString::number(100001 + i), i + 1});
    std::printf("bulk data: %d departments, %d positions\n", size.departments, size.positions);
    const int runs = 5;

    Print("read the department rows alone", Measure(runs, [] {
        DeptPostData::ReadDepartments(DeptPostTree::LatestSuperior, DeptPostTree::ByDisplayPosition);
    }));

    Print("route screen: load, key, show, tree and steps", Measure(runs, [] {
        QWidget* w = Screens::Load("frmXZ文件默认流转路径设置");
        if (auto* l = Find<QLabel>(w, "Label1(0)")) KeyedDialog::SetTag(l, "0");
        KeyedDialog::SetTag(w, "B1");
        Screens::Show("frmXZ文件默认流转路径设置");
        while (Drive::GridColumn(w, "MSFlexGrid2", 1).size() < 20) QApplication::processEvents();
    }, {}, [] { Drive::CloseAll(); }));

    Print("usage dialog: load, key, show, tree and list", Measure(runs, [] {
        QWidget* w = Screens::Load("frm文件类型的使用部门");
        if (auto* l = Find<QLabel>(w, "Label1")) KeyedDialog::SetTag(l, "B1");
        Screens::Show("frm文件类型的使用部门");
        QApplication::processEvents();
    }, {}, [] { Drive::CloseAll(); }));
    return 0;
}
