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

enum class SaveResult {
    Saved,
    NotFound,          // the system is no longer stored
    ItemGone,          // the total item is no longer an active item of the system
    NoFormula,         // the total item has no formula (as stored)
    NotExpanded,       // the expansion failed (its error is given)
    ChangedMeanwhile,  // another stored another profit formula meanwhile
    SubjectGone,       // the total item's subject is no longer stored, or has ended
};
struct ProfitSave {
    SaveResult result = SaveResult::Saved;
    BudgetFormula::Expansion expansion;  // what was stored, or why it could not be made
};
// Expands the formula of the total item (itemId) over the system's items and formulas as
// stored, and stores the expansion and the item's code with the system, in one
// transaction that holds what it read. `read` is the profit formula as the window read
// it, over the list of the active items `order` (their keys, place 1 first): when another
// stored another profit formula since (other than one renumbered for a move of items),
// nothing is written.
ProfitSave SaveProfitFormula(qint64 systemId, qint64 itemId, const QString& subjectCode, const QString& read,
                             const QList<qint64>& order);

}
