#pragma once
#include "RowCase.h"

inline QList<RowCase> BudgetRowCases() {
    return {};
}
