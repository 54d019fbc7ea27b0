// The management-office screen on 2,000 offices among 20,000 departments: opening it
// (list, first office, department tree) and BMSZCL on the open screen (read with
// department names, fill and fit the list, show the first office, paint), each next to
// the bare read of the same statements.
#include "BenchSupport.h"
#include "TestSupport.h"

#include "charges/OfficeData.h"
#include "charges/frm管理处设置.h"
#include "common/DeptPostTree.h"
#include "common/DeptPostTreeData.h"
#include "common/Screens.h"
#include "db/Sql.h"

#include <QApplication>
#include <cstdio>
#include <functional>
#include <utility>

namespace {
using Bench::Figures;
using Bench::InTurns;
using Bench::Measure;
using Bench::PrintPair;

// departments flat under one root; every tenth runs an office.
void Populate(int departments, int offices) {
    Sql::Transaction tx;
    Sql::Prepared dept(QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES (?, ?)"));
    Sql::Prepared link(QStringLiteral("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES (?, ?, '2015-01-01')"));
    dept.Run({QStringLiteral("D"), QStringLiteral("总公司")});
    for (int i = 1; i <= departments; ++i) {
        const QString code = QStringLiteral("D%1").arg(i, 5, 10, QLatin1Char('0'));
        dept.Run({code, QStringLiteral("部门%1").arg(i)});
        link.Run({code, QStringLiteral("D")});
    }
    Sql::Prepared office(QStringLiteral(
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 办公地址, 对应部门代号, GYD_fzrName, GYD_tel, GYD_wxtel, 传真, 联系电话1, 联系电话2, 商用物业)"
        " VALUES (?, ?, ?, ?, '负责人', '0755-86000000', '0755-86000001', '0755-86000002', '13800000000', '13900000000', 0)"));
    for (int i = 1; i <= offices; ++i)
        office.Run({QStringLiteral("GL%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("第%1管理处项目").arg(i),
                    QStringLiteral("某市某区某路%1号").arg(i), QStringLiteral("D%1").arg(i * 10, 5, 10, QLatin1Char('0'))});
    tx.Commit();
}
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSupport::InitEnvironment();
    TestDb db;
    Populate(20000, 2000);
    std::printf("bulk data: 2,000 offices, 20,000 departments\n");
    const int runs = 7;

    // The statements BMSZCL runs, alone: the list with department names, then the
    // first office and its lock row.
    int rows = 0;
    auto readList = [&] {
        const QList<OfficeData::ListRow> offices = OfficeData::LoadOffices();
        rows = int(offices.size());
        if (offices.isEmpty()) return;
        OfficeData::LoadOffice(offices.first().id);
        OfficeData::LoadLock(offices.first().code);
    };
    const QString name = QStringLiteral("frm管理处设置");

    // Opening the screen: the list as above and the department tree of the picker.
    const auto [open, openRead] = InTurns(runs, [&] {
        if (!Screens::Show(name)) std::printf("the office screen did not open\n");
        QApplication::processEvents();  // its paint
    }, [&] {
        readList();
        DeptPostData::ReadDepartments(DeptPostTree::LatestSuperior, DeptPostTree::ByCode);
    }, [&] {
        if (QWidget* w = Screens::Get(name)) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    PrintPair("open the screen (list, first office, department tree)", open, openRead);

    auto* screen = dynamic_cast<frm管理处设置*>(Screens::Show(name));
    if (!screen) {
        std::printf("the office screen did not open\n");
        return 1;
    }
    QApplication::processEvents();
    const auto [fill, read] = InTurns(11, [&] {
        screen->BMSZCL();
        QApplication::processEvents();  // its paint
    }, readList);
    PrintPair("BMSZCL (list with department names, first office)", fill, read);
    std::printf("  %d offices listed\n", rows);
    return 0;
}
