#pragma once
#include "RowCase.h"

inline QList<RowCase> ContractRoutesRowCases() {
    return {};
}
