#pragma once
#include "RowCase.h"

inline QList<RowCase> ContractsRowCases() {
    return {};
}
