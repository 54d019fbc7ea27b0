// The screen 开票部门对应开票终端设置 on the bulk organisation (20,000 departments) with
// 2,000 terminal rows: opening the screen (its department tree) and opening its terminal
// list (2,000 rows of 8 columns, each column widened to its widest text), each next to
// the bare read of the same rows.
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

void PopulateTerminals(int n) {
    Sql::Transaction tx;
    Sql::Prepared row(QStringLiteral(
        "INSERT INTO 开票部门对应开票终端设置 (部门代号, 部门名称, 开票终端代码, 电票终端代码, 百望云机构代码, 百望云机构名称,"
        " 开户银行及账号, 营业地址及电话) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= n; ++i)
        row.Run({QStringLiteral("D%1").arg(i * 10, 6, 10, QLatin1Char('0')), QStringLiteral("部门%1").arg(i * 10),
                 QStringLiteral("T%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("E%1").arg(i, 8, 10, QLatin1Char('0')),
                 QStringLiteral("91440300%1").arg(i, 10, 10, QLatin1Char('0')), QStringLiteral("某某物业管理有限公司第%1分公司").arg(i),
                 QStringLiteral("中国工商银行某某支行 4000 0210 0900 %1").arg(i, 4, 10, QLatin1Char('0')),
                 QStringLiteral("某市某区某某路%1号 0755-8600%2").arg(i).arg(i % 10000, 4, 10, QLatin1Char('0'))});
    tx.Commit();
}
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
