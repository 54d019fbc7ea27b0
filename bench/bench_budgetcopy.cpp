// Copying a budget system with 20,000 detail items (half of them with a formula) and
// 50 plan steps: the bare read of the source rows next to the copy itself, and the
// copy as the administrator starts it from the copy panel.
#include "BenchSupport.h"
#include "Driver.h"

#include "budget/BudgetCopyData.h"
#include "db/Sql.h"

#include <QApplication>
#include <cstdio>

namespace {
using Bench::Figures;
using Bench::Measure;
using Bench::Print;

// Populate writes everything in one transaction and reuses two prepared inserts; the items and
// steps name system 1 directly, so they belong to 'B1' only if that index row is the first one in
// 预算体系索引.
void Populate(int items, int steps) {
    Sql::Transaction tx;
    Sql::Execute(QStringLiteral("INSERT INTO 预算体系索引 (体系编号, 体系名称, 平行审批) VALUES ('B1', '大体系', 1)"));
    Sql::Prepared item(QStringLiteral("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式, 数据来源,"
                                      " 月度预算输入方式, 起始日期) VALUES (1, ?, ?, ?, ?, '支出(报销)管理', '按月输入', '2024-01-01')"));
    // Only even places get 是否有公式 = 1, so 20,000 items give the 10,000 formulas the printout
    // reports as items / 2.
    for (int i = 1; i <= items; ++i)
        item.Run({i, QString::number(600000 + i), QStringLiteral("预算项目%1").arg(i), i % 2 == 0 ? 1 : 0});
    // One INSERT…SELECT gives every formula item the same formula, and it finds those items among
    // the rows just written, so it has to run after the item loop.
    Sql::Execute(QStringLiteral("INSERT INTO 公式表 (体系明细ID, 公式, 起始日期) SELECT ID, 'R1E+R3E*2', '2024-01-02'"
                                " FROM 预算体系明细表 WHERE 是否有公式 = 1"));
    Sql::Prepared step(QStringLiteral("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号, 起始日期) VALUES (1, ?, '0102', 'P1', '2024-01-05')"));
    for (int i = 1; i <= steps; ++i) step.Run({i});
    tx.Commit();
}
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScreenFixture fx;
    const int items = 20000, steps = 50, runs = 5;
    Populate(items, steps);
    std::printf("bulk data: one budget system with %d items, %d formulas, %d plan steps\n", items, items / 2, steps);

    // These are the three SELECTs the copy reads its source from; adding up the length of column 1
    // touches a value in every row that is stepped.
    const Figures read = Measure(runs, [] {
        int n = 0;
        for (const char* sql : {"SELECT * FROM 预算体系明细表 WHERE 体系ID = 1 AND 终止日期 IS NULL ORDER BY 序, ID",
                                "SELECT F.* FROM 公式表 F INNER JOIN 预算体系明细表 D ON F.体系明细ID = D.ID WHERE D.体系ID = 1",
                                "SELECT * FROM 预算审核路径设置 WHERE 体系ID = 1"}) {
            QSqlQuery q = Sql::Query(QString::fromUtf8(sql));
            while (q.next()) n += q.value(1).toString().size();
        }
    });
    Print("bare read of the source rows", read);

    // The counter gives each copy its own code and name (C0, C1, …), so the runs do not reuse one
    // code.
    int run = 0;
    const Figures copy = Measure(runs, [&] {
        BudgetCopyData::CopySystem(1, {QStringLiteral("C%1").arg(run), QStringLiteral("复制%1").arg(run), QStringLiteral("字"),
                                       QString(), QString(), QString(), QString(), QStringLiteral("2024-01-01")});
        ++run;
    });
    Print("copy of the system (data)", copy);
    // The median is in milliseconds, so a median of 2,000 ms gives 20000 / 2.0 = 10,000 items/s.
    std::printf("%-55s %9.0f items/s (median)\n", "", items / (copy.median / 1000.0));

    QWidget* f = Drive::Open(QStringLiteral("Frm预算计划体系设置"));
    Drive::ClickCell(f, QStringLiteral("MSFlexGrid1"), 1, 2);
    // This is timed once only, because the panel copy types the fixed code P1 every time it runs.
    const Figures screen = Measure(1, [&] {
        Drive::Click(f, QStringLiteral("Command16"));
        Drive::Type(f, QStringLiteral("Text1(7)"), QStringLiteral("P1"));
        Drive::Type(f, QStringLiteral("Text1(6)"), QStringLiteral("面板复制"));
        Drive::Type(f, QStringLiteral("Text1(8)"), QStringLiteral("字"));
        Drive::Type(f, QStringLiteral("Combo13"), QStringLiteral("公司本部"));
        Drive::Type(f, QStringLiteral("Text1(9)"), QStringLiteral("2024-01-01"));
        Drive::Click(f, QStringLiteral("Command17"));
    });
    Print("copy from the panel (typing included)", screen);
    // Subtracting the source rows leaves what all the copies added; six complete copies (five data
    // runs and the panel) would show 120,000 items, 60,000 formulas and 300 steps.
    std::printf("copied rows in the database: %d items, %d formulas, %d steps\n",
                fx.db.Count(QStringLiteral("预算体系明细表")) - items, fx.db.Count(QStringLiteral("公式表")) - items / 2,
                fx.db.Count(QStringLiteral("预算审核路径设置")) - steps);
    return 0;
}
