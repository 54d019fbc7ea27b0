#pragma once
// Expense categories (科目类别) and the subjects assigned to each (科目类别对应科目).
// Other tables refer to a category by its name; this screen addresses a category row by
// its ID. Every function runs on the shared connection and throws DbError on failure.
#include "db/Saving.h"

#include <QList>
#include <QString>
#include <optional>

namespace ExpenseCategoryData {

struct Category {
    qint64 id = 0;
    QString name;        // 类别
    QString taxCode;     // 税额科目 ("" when none)
    QString taxName;     // that subject's 科目名称 ("" when none or not found)
    bool terminated = false;  // 终止 (a null counts as in use)
};
// The categories by name; terminated ones only when asked for.
QList<Category> LoadCategories(bool withTerminated);
// The stored name of a category; nothing when the row has gone.
std::optional<QString> CategoryName(qint64 id);
// One category as stored; nothing when the row has gone.
std::optional<Category> LoadCategory(qint64 id);

// What a category row holds for its save: the name and the tax subject's code.
struct Entry {
    QString name;
    QString taxCode;  // "" when none
};
enum class SaveOutcome {
    Saved,
    NameTaken,         // another category (terminated ones included) has that name
    NotFound,          // the category has gone
    ChangedMeanwhile,  // another changed what the user changed: nothing written
    TaxSubjectGone,    // the tax subject chosen is no longer stored, or has ended: nothing written
};
struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Saved;
    qint64 id = 0;  // the category's ID (the new one after an insert)
};
// Stores a category: an insert of `now` when id is 0 (the tax subject empty gives Null),
// otherwise the row as the window read it (`read`) saved with what the row holds `now`:
// only the name or tax subject the user changed is written, and refused when another
// changed it meanwhile. A name written is checked against every stored category, and
// carried to the category's assigned subjects, in the same transaction.
SaveResult SaveCategory(qint64 id, const Entry& read, const Entry& now);
// Sets or clears 终止 of the category the window shows, as it read it (`read`: its name,
// tax subject's code as stored and state): ChangedMeanwhile (nothing written) when another changed any of
// them meanwhile, ended or restored it included; Gone when no row has its ID.
Sql::Update SetTerminated(const Category& read, bool terminated);

struct AssignedSubject {
    qint64 id = 0;
    QString code;  // 科目代号
    QString name;  // 科目名称 as it was picked
};
// The subjects assigned to a category name, by the code's length and then the code.
QList<AssignedSubject> LoadAssignedSubjects(const QString& category);

enum class AssignOutcome {
    Assigned,
    CodeTaken,        // the category has that subject already
    CategoryMissing,  // the category has gone
    SubjectGone,      // the subject is no longer stored, or has ended: nothing written
};
struct AssignResult {
    AssignOutcome outcome = AssignOutcome::Assigned;
    qint64 id = 0;
};
// Assigns a subject to the category with that ID, under its current name.
AssignResult AssignSubject(qint64 categoryId, const QString& code, const QString& name);
// Removes an assigned subject of the category named `category`, as the window read it:
// ChangedMeanwhile (nothing deleted) when another changed its row meanwhile, Gone when
// the row is no longer stored.
Sql::Update RemoveAssignedSubject(const AssignedSubject& read, const QString& category);
}
