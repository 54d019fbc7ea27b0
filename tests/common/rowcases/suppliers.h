#pragma once
#include "RowCase.h"

inline QList<RowCase> SuppliersRowCases() {
    return {};
}
