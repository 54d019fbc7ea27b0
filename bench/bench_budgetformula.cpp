// The expansion of a system's total item on a doubling chain of 16 items (item k =
// R(k+1)E+R(k+1)E, the last one a number): the bare read of the system's formulas next
// to "解析计算公式" (read, expand, store) on the budget plan screen.
#include "BenchSupport.h"
#include "Driver.h"

#include "budget/BudgetFormulaData.h"
#include "db/Sql.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
using Bench::Figures;
using Bench::Measure;
using Bench::Print;
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScreenFixture fx;
    const int items = 16;
    {
        Sql::Transaction tx;
        Sql::Execute(QStringLiteral("INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('B1', '倍增体系')"));
        // Item k's formula doubles item k+1: for example k = 15 gives R16E+R16E, and item 16 is
        // the number 1. Expanding item 1 by substitution therefore repeats the next item's text
        // twice at each level down the chain.
        for (int k = 1; k <= items; ++k) {
            Sql::Execute(QStringLiteral("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称) VALUES (1, ?, ?, ?)"),
                         {k, QString::number(600000 + k), QStringLiteral("项目%1").arg(k)});
            const QString formula = k < items ? QStringLiteral("R%1E+R%1E").arg(k + 1) : QStringLiteral("1");
            // MAX(ID) picks the item inserted just above, so each formula has to be written right
            // after its own item, inside this loop.
            Sql::Execute(QStringLiteral("INSERT INTO 公式表 (体系明细ID, 公式) SELECT MAX(ID), ? FROM 预算体系明细表"), {formula});
        }
        tx.Commit();
    }
    const int runs = 5;
    // This times only the read of the formulas, to set beside the click below that reads, expands
    // and stores them.
    Print("bare read of the system's formulas", Measure(runs, [] { BudgetFormulaData::LoadSystemFormulas(1); }));

    QWidget* f = Drive::Open(QStringLiteral("Frm预算计划体系设置"));
    Drive::ClickCell(f, QStringLiteral("MSFlexGrid1"), 1, 2);
    Drive::Click(f, QStringLiteral("Command6"));
    Drive::Click(f, QStringLiteral("Command7"));
    // 600001 is the code of item 1 (600000 + 1), the head of the chain.
    Drive::Type(f, QStringLiteral("Text10"), QStringLiteral("600001"));
    Print("解析计算公式 on a doubling chain of 16 items",
          Measure(runs, [&] { Drive::Click(f, QStringLiteral("Command43(0)")); }));
    // The expansion is stored in the 利润计算公式 column of system 1, and its length shows how far the
    // text grew.
    const QString stored = Sql::Text(Sql::Scalar(QStringLiteral("SELECT 利润计算公式 FROM 预算体系索引 WHERE ID = 1")));
    std::printf("expanded formula: %lld characters, messages: %lld\n", qlonglong(stored.size()),
                qlonglong(Drive::Messages().size()));
    return 0;
}
