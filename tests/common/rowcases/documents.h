#pragma once
#include "RowCase.h"

inline QList<RowCase> DocumentsRowCases() {
    return {};
}
