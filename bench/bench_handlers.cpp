// The contract-affair handler screen on 10,000 handlers over 500 departments: the bare
// read of the handlers, and the screen's reload of its grid.
#include "BenchSupport.h"
#include "TestSupport.h"

#include "common/Screens.h"
#include "contracts/HandlerData.h"
#include "contracts/frm合同事务处理人设置.h"
#include "db/Sql.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
using Bench::Figures;
using Bench::Measure;
using Bench::Print;

// 500 departments of 20 positions each; every position held but every tenth, and a
// handler on every position, every 25th ended.
void Populate() {
    Sql::Transaction tx;
    Sql::Prepared dept(QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES (?, ?, ?)"));
    Sql::Prepared post(QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES (?, ?, ?, ?)"));
    Sql::Prepared emp(QStringLiteral("INSERT INTO 员工档案 (工号, 姓名) VALUES (?, ?)"));
    Sql::Prepared handler(QStringLiteral("INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期, 终止日期) VALUES (?, ?, 1, 1, '2026-01-01', ?)"));
    int n = 0;
    for (int d = 0; d < 500; ++d) {
        const QString code = QStringLiteral("D%1").arg(d, 4, 10, QLatin1Char('0'));
        dept.Run({code, QStringLiteral("部门") + code, d});
        for (int p = 0; p < 20; ++p, ++n) {
            const QString pc = QStringLiteral("P%1").arg(n, 6, 10, QLatin1Char('0'));
            const bool held = n % 10 != 0;
            const QString no = QStringLiteral("E%1").arg(n, 6, 10, QLatin1Char('0'));
            if (held) emp.Run({no, QStringLiteral("员工") + QString::number(n)});
            post.Run({pc, QStringLiteral("岗位") + pc, code, held ? QVariant(no) : Sql::NullText()});
            handler.Run({code, pc, n % 25 == 0 ? QVariant(QStringLiteral("2026-02-01")) : Sql::NullText()});
        }
    }
    tx.Commit();
}
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSupport::InitEnvironment();
    TestDb db;
    Populate();
    std::printf("bulk data: 500 departments, 10000 positions, 10000 handlers\n");
    const int runs = 7;
    const Figures read = Measure(runs, [] { HandlerData::LoadHandlers(true); });
    Print("read the handlers alone", read);

    const QString screen = QStringLiteral("frm合同事务处理人设置");
    Screens::Show(screen);
    QApplication::processEvents();
    auto* w = Screens::Get<frm合同事务处理人设置>("frm合同事务处理人设置");
    const Figures list = Measure(runs, [&] {
        w->列表(true);
        QApplication::processEvents();
    });
    Print("reload the handler grid (10,000 rows)", list);
    std::printf("  reload / bare read = %.2f (best), %.2f (median)\n", list.best / read.best, list.median / read.median);
    return 0;
}
