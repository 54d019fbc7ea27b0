#pragma once
// What the formula tab of the budget plan screen reads and writes besides the item
// formulas themselves (BudgetItemData::SaveFormula): the formulas of a whole system,
// read at once for the expansion of the total item, and the stored expansion.
//
// 预算体系索引.利润计算公式 holds the expanded formula of the system's profit or
// expense total item and 利润计算对应科目 that item's subject code.
// Every function throws DbError on a database failure.
#include "budget/BudgetFormulaParser.h"

#include <QList>

namespace BudgetFormulaData {

// The system's active items in stored order (place n is entry n - 1), each with its
// formula (the first formula row of the item; empty when it has none or it is null).
QList<BudgetFormula::Item> LoadSystemFormulas(qint64 systemId);

enum class SaveResult { Saved, NotFound };
// Stores the expanded formula and the total item's code with the system.
SaveResult SaveProfitFormula(qint64 systemId, const QString& formula, const QString& subjectCode);

}
