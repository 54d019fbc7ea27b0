#pragma once
#include "RowCase.h"

inline QList<RowCase> AccountsRowCases() {
    return {};
}
