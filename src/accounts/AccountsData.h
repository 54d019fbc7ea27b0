#pragma once
// The chart of accounts (财务科目) and the expense category of a subject (科目类别).
// A subject is known everywhere by its code, a category by its name. Every function
// runs on the shared connection and throws DbError on failure.
#include "common/SubjectTree.h"
#include "db/Saving.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace AccountsData {

struct Subject {
    QString code;          // 科目代号
    QString name;          // 科目名称
    QString parent;        // 上级科目代号; "" at the top level
    bool budget = false;        // 预算
    bool nonBudget = false;     // 非预算
    bool other = false;         // 其他
    bool expenseItem = false;   // 支出项
    QString remark;        // 备注
    QString category;      // 费用类别 as stored ("" when none), whether or not it names a category
};

// A category's tax subject: its code and the subject's name ("" when no subject has
// the code); both "" when the category has none.
struct TaxSubject {
    QString code;
    QString name;
};
// A subject as the editor shows it, with its expense category: the category only when
// 费用类别 names an existing one ("" otherwise), and that category's tax subject.
struct SubjectRecord {
    Subject subject;
    QString category;
    TaxSubject tax;
};
std::optional<SubjectRecord> LoadSubject(const QString& code);

// Every subject for the editor's trees, in the order of the subject tree (the code's
// length, then the code), with which of them have ended (终止日期 set), so that the tree
// of the active subjects is made from the same read.
struct Chart {
    QList<SubjectTree::Subject> subjects;
    std::vector<bool> ended;
    // The subjects that have not ended, in the same order.
    QList<SubjectTree::Subject> Active() const;
};
Chart ReadChart();
bool SubjectExists(const QString& code);
// The 科目名称 of a code; "" when there is no such subject.
QString SubjectName(const QString& code);
// True when a code is made only of digits, "." and "-" (and is not empty).
bool ValidSubjectCode(const QString& code);

enum class AddResult {
    Added,
    CodeTaken,   // a subject with the code is stored (another may just have added it)
    ParentGone,  // the parent subject is no longer stored, or has ended: nothing was written
};
// Inserts a subject with the session's audit stamp and no expense category. The code and
// the parent are checked as stored, together with the insert.
AddResult AddSubject(const Subject& s);
// Saves the subject the window read (`read`, found by its code) with what its boxes hold
// now: only the fields the user changed among name, parent, flags, remark and expense
// category (empty gives Null) are written, with the audit stamp; the code itself is never
// changed (its children refer to it). A changed field that another changed meanwhile
// refuses the save; a subject no longer stored is Gone. A parent given anew must be stored
// and in use, checked with the write (ParentGone, nothing written).
enum class UpdateResult { Saved, Unchanged, ChangedMeanwhile, Gone, ParentGone };
UpdateResult UpdateSubject(const Subject& read, const Subject& now);

enum class DeleteResult { Deleted, HasChildren, NotFound };
// Deletes the subject the window read (`read`, found by its code) when no subject names it
// as its parent; NotFound (nothing deleted) when no subject has the code, or the one stored
// under it is not the one read (changed, or deleted and stored anew by another).
DeleteResult DeleteSubject(const Subject& read);

// ---- expense categories ----
// Names of the categories in use (终止 = 0), by name.
QStringList LoadCategoryNames();
// The tax subject of a category (empty when it has none); nothing when no category has
// that name (an active one is preferred over a terminated one of the same name).
std::optional<TaxSubject> CategoryTaxSubject(const QString& name);

enum class CategorySave {
    Saved,
    CategoryMissing,   // no category has that name (it was renamed or removed meanwhile)
    NameTaken,         // a new category's name exists already
    SubjectMissing,    // the subject to link has gone; nothing was written
    TaxSubjectGone,    // the tax subject chosen is no longer stored, or has ended: nothing was written
    ChangedMeanwhile,  // another changed the tax subject or the subject's category the user
                       // changed: nothing was written
};
// What the category panel saves: the category named in its box with the tax subject its
// box holds, and the subject linked to that category when the panel's category changed.
struct CategoryPanel {
    QString name;         // the category
    QString taxRead;      // the tax subject's code the panel showed for it ("" none)
    QString taxNow;       // the code its box holds now ("" none)
    bool create = false;  // a new category of that name, with taxNow
    QString linkSubject;  // the subject whose 费用类别 becomes the category ("" none)
    QString linkRead;     // that subject's 费用类别 as the window read it
};
// Writes the category's tax subject when the user changed it (empty gives Null), or with
// create a new category under that name; then, when linkSubject is not empty, sets that
// subject's 费用类别 to the category. Each is written over what the window read: a value
// another changed meanwhile refuses the save. Both writes happen together or not at all.
CategorySave SaveCategory(const CategoryPanel& panel);
// Sets the subject's 费用类别, read as `read`, to Null: Gone when the subject has gone,
// ChangedMeanwhile when another gave it another category meanwhile.
Sql::Update ClearSubjectCategory(const QString& code, const QString& read);
}
