// The detail items of a budget system with 5,000 items, about a third of them with a
// formula: the bare read of the rows next to selecting the system (both item lists
// filled and measured) and next to "保存序号" after the first item was moved to the end
// (every place changes, every formula is rewritten).
#include "BenchSupport.h"
#include "Driver.h"

#include "budget/BudgetAdjustData.h"
#include "budget/BudgetItemData.h"
#include "budget/BudgetRouteData.h"
#include "db/Sql.h"

#include <QApplication>
#include <cstdio>

namespace {
using Bench::Figures;
using Bench::Measure;
using Bench::Print;
using Bench::PrintPair;

void Populate(int items) {
    Sql::Transaction tx;
    Sql::Execute(QStringLiteral("INSERT INTO 预算体系索引 (体系编号, 体系名称, 利润计算公式) VALUES ('B1', '大体系', 'R1E-R2E')"));
    const qint64 system = Sql::Scalar(QStringLiteral("SELECT MAX(ID) FROM 预算体系索引")).toLongLong();
    Sql::Prepared item(QStringLiteral("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式, 数据来源,"
                                      " 月度预算输入方式, 起始日期) VALUES (?, ?, ?, ?, ?, '支出(报销)管理', '按月输入', '2024-01-01')"));
    for (int i = 1; i <= items; ++i) {
        const QString code = i % 10 == 1 ? QString::number(6000 + i / 10) : QString::number(600000 + i);
        item.Run({system, i, code, QStringLiteral("预算项目%1").arg(i), i % 3 == 0 ? 1 : 0});
    }
    Sql::Prepared formula(QStringLiteral("INSERT INTO 公式表 (体系明细ID, 公式) SELECT ID, ? FROM 预算体系明细表 WHERE 序 = ?"));
    for (int i = 3; i <= items; i += 3)
        formula.Run({QStringLiteral("R%1E+R%2E*2").arg(i - 1).arg(i - 2), i});
    tx.Commit();
}
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScreenFixture fx;
    const int items = 5000;
    Populate(items);
    std::printf("bulk data: one budget system with %d items, %d formulas\n", items, items / 3);
    const int runs = 9;

    const Figures read = Measure(runs, [&] {
        int n = 0;
        QSqlQuery q = Sql::Query(QStringLiteral("SELECT * FROM 预算体系明细表 WHERE 体系ID = 1 AND 终止日期 IS NULL ORDER BY 序, ID"));
        while (q.next()) n += q.value(3).toString().size();
    });
    Print("bare read of the items", read);
    // What choosing the system reads: its items, its route and its adjustment routes.
    const Figures selectRead = Measure(runs, [&] {
        BudgetItemData::LoadActiveItems(1);
        BudgetRouteData::LoadRoute(1);
        BudgetAdjustData::LoadRoutes(QStringLiteral("B1"));
    });

    QWidget* f = Drive::Open(QStringLiteral("Frm预算计划体系设置"));
    const Figures select = Measure(runs, [&] {
        Drive::ClickCell(f, QStringLiteral("MSFlexGrid1"), 1, 2);
        QApplication::processEvents();
    });
    PrintPair("select the system (both item lists filled)", select, selectRead);

    Drive::Click(f, QStringLiteral("Command6"));
    auto* grid = Drive::Get<FlexGrid>(f, QStringLiteral("MSFlexGrid2"));
    const Figures save = Measure(runs, [&] { Drive::Click(f, QStringLiteral("Command28")); }, [&] {
        // The first item goes to the end: every place changes.
        const int last = grid->Rows() - 1;
        for (int c = 0; c < grid->Cols(); ++c) {
            const QString first = grid->TextMatrix(1, c);
            for (int r = 1; r < last; ++r) grid->setTextMatrix(r, c, grid->TextMatrix(r + 1, c));
            grid->setTextMatrix(last, c, first);
        }
    });
    Print("保存序号 with every place changed", save);
    std::printf("select / bare read = %.1f, 保存序号 / bare read = %.1f (median)\n", select.median / read.median,
                save.median / read.median);
    std::printf("formula of item 3 now: %s\n",
                qPrintable(Sql::Text(Sql::Scalar(QStringLiteral("SELECT 公式 FROM 公式表 F JOIN 预算体系明细表 D ON F.体系明细ID = D.ID"
                                                                " WHERE D.科目名称 = '预算项目3'")))));
    return 0;
}
