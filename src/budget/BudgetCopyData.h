#pragma once
// Copying a budget system: a new 预算体系索引 row from the fields handed over, and,
// from the source system as stored, its active detail items in their stored order
// (the copies numbered 序 = 1, 2, 3 …, so that every formula names the same items in
// the copy as in the source), the formulas of the items marked as having one, and
// the plan approval steps. The adjustment routes and the profit formula are not
// copied. One transaction: after a failure none of the new rows stays.
//
// Every written row carries the operator (CurrentUserNo) and the time. Throws
// DbError on a database failure.
#include <QString>

namespace BudgetCopyData {

// The new system's own fields. Texts are stored as handed over, an empty one as null,
// except the start date, which is stored as given.
struct NewSystem {
    QString code;
    QString name;
    QString planWord;
    QString categoryCode;
    QString budgetType;
    QString control;
    QString note;
    QString start;
};

// Copied; nothing written when the source no longer exists, another took the new code or
// name, or the category given is no longer stored, by the time the copy runs (decided
// inside the copy's transaction).
enum class CopyResult { Copied, SourceGone, CodeTaken, NameTaken, CategoryGone };

struct Copied {
    CopyResult result = CopyResult::Copied;
    qint64 id = 0;
    bool parallel = false;  // taken over from the source
    int items = 0;
    int formulas = 0;
    int steps = 0;
};

// Copies system sourceId.
Copied CopySystem(qint64 sourceId, const NewSystem& in);

}
