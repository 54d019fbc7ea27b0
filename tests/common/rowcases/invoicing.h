#pragma once
#include "RowCase.h"

inline QList<RowCase> InvoicingRowCases() {
    return {};
}
