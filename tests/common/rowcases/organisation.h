#pragma once
#include "RowCase.h"

inline QList<RowCase> OrganisationRowCases() {
    return {};
}
