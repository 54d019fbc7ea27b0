#pragma once
#include "RowCase.h"

inline QList<RowCase> ApprovalRowCases() {
    return {};
}
