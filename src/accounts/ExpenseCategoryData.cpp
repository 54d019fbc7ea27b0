#include "accounts/ExpenseCategoryData.h"

#include "db/Saving.h"
#include "db/Sql.h"

namespace ExpenseCategoryData {

namespace {
// The categories with their tax subject's name, looked up per category, so that a code
// stored twice in the chart never lists a category twice.
const QString kCategorySelect = QStringLiteral(
    "SELECT c.ID, c.类别, c.终止, c.税额科目,"
    " (SELECT MIN(s.科目名称) FROM 财务科目 s WHERE s.科目代号 = c.税额科目)"
    " FROM 科目类别 c");
Category CategoryOf(const Sql::Row& r) { return Category{r.Long(0), r.Text(1), r.Text(3), r.Text(4), r.Flag(2)}; }
}

QList<Category> LoadCategories(bool withTerminated) {
    QString sql = kCategorySelect;
    if (!withTerminated) sql += QStringLiteral(" WHERE COALESCE(c.终止, 0) = 0");
    sql += QStringLiteral(" ORDER BY c.类别, c.ID");
    return Sql::List(sql, {}, CategoryOf);
}

std::optional<QString> CategoryName(qint64 id) {
    return Sql::First(QStringLiteral("SELECT 类别 FROM 科目类别 WHERE ID = ?"), {id},
                      [](const Sql::Row& r) { return r.Text(0); });
}

std::optional<Category> LoadCategory(qint64 id) {
    return Sql::First(kCategorySelect + QStringLiteral(" WHERE c.ID = ?"), {id}, CategoryOf);
}

SaveResult SaveCategory(qint64 id, const Entry& read, const Entry& now) {
    Sql::Transaction tx;
    const bool renamed = id == 0 || read.name != now.name;
    // Held until the save commits: another console giving a category the same name at the
    // same moment waits, then finds it taken.
    if (renamed && Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("科目类别")) +
                                   QStringLiteral(" WHERE 类别 = ? AND ID <> ?"),
                               {now.name, id}))
        return {SaveOutcome::NameTaken, id};
    // A tax subject the user chose (a new category's too) is stored and in use, held until
    // the save commits; one kept as read is not looked at.
    if (!now.taxCode.isEmpty() && (id == 0 || now.taxCode != read.taxCode) &&
        !Sql::CodesNotStored(QStringLiteral("财务科目"), QStringLiteral("科目代号"), {now.taxCode}, Sql::Holding::LiveRow).isEmpty())
        return {SaveOutcome::TaxSubjectGone, id};
    if (id == 0) {
        const qint64 newId = Sql::InsertGetId(QStringLiteral("INSERT INTO 科目类别 (类别, 税额科目) VALUES (?, ?)"),
                                              {now.name, Sql::TextOrNull(now.taxCode)}, QStringLiteral("ID"));
        tx.Commit();
        return {SaveOutcome::Saved, newId};
    }
    switch (Sql::UpdateChanged(QStringLiteral("科目类别"), QStringLiteral("ID = ?"), {id},
                               {{QStringLiteral("类别"), Sql::As::Text, read.name, now.name},
                                {QStringLiteral("税额科目"), Sql::As::Text, read.taxCode, now.taxCode,
                                 Sql::TextOrNull(now.taxCode)}})) {
    case Sql::Update::Gone: return {SaveOutcome::NotFound, id};
    case Sql::Update::ChangedMeanwhile: return {SaveOutcome::ChangedMeanwhile, id};
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    // The subjects assigned under the name read go with the category to its new name.
    if (renamed)
        Sql::Execute(QStringLiteral("UPDATE 科目类别对应科目 SET 类别 = ? WHERE 类别 = ?"), {now.name, read.name});
    tx.Commit();
    return {SaveOutcome::Saved, id};
}

Sql::Update SetTerminated(const Category& read, bool terminated) {
    // Ended or restored only while it is the category the window shows: its name, its tax
    // subject as stored when read, and its state (one another ended or restored meanwhile
    // is said, not passed over).
    return Sql::UpdateAsRead(QStringLiteral("科目类别"), QStringLiteral("ID = ?"), {read.id},
                             {{QStringLiteral("类别"), Sql::As::Text, read.name, read.name},
                              {QStringLiteral("税额科目"), Sql::As::Text, read.taxCode, read.taxCode},
                              {QStringLiteral("终止"), Sql::As::Flag, read.terminated, read.terminated}},
                             {{QStringLiteral("终止"), Sql::As::Flag, read.terminated, terminated, terminated ? 1 : 0}});
}

QList<AssignedSubject> LoadAssignedSubjects(const QString& category) {
    return Sql::List(QStringLiteral("SELECT ID, 科目代号, 科目名称 FROM 科目类别对应科目 WHERE 类别 = ?"
                                    " ORDER BY LEN(科目代号), 科目代号, ID"),
                     {category}, [](const Sql::Row& r) { return AssignedSubject{r.Long(0), r.Text(1), r.Text(2)}; });
}

AssignResult AssignSubject(qint64 categoryId, const QString& code, const QString& name) {
    Sql::Transaction tx;
    // The category and its subjects as stored now, held until the insert commits: another
    // console's delete or rename of the category, or its assignment of the same subject,
    // waits for this one.
    const std::optional<QString> category =
        Sql::First(QStringLiteral("SELECT 类别 FROM ") + Sql::Locked(QStringLiteral("科目类别")) + QStringLiteral(" WHERE ID = ?"),
                   {categoryId}, [](const Sql::Row& r) { return r.Text(0); });
    if (!category) return {AssignOutcome::CategoryMissing, 0};
    if (Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("科目类别对应科目")) +
                        QStringLiteral(" WHERE 类别 = ? AND 科目代号 = ?"),
                    {*category, code}))
        return {AssignOutcome::CodeTaken, 0};
    // The subject is stored and in use, held until the insert commits.
    if (!Sql::CodesNotStored(QStringLiteral("财务科目"), QStringLiteral("科目代号"), {code}, Sql::Holding::LiveRow).isEmpty())
        return {AssignOutcome::SubjectGone, 0};
    const qint64 id = Sql::InsertGetId(QStringLiteral("INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称) VALUES (?, ?, ?)"),
                                       {*category, code, name}, QStringLiteral("ID"));
    tx.Commit();
    return {AssignOutcome::Assigned, id};
}

Sql::Update RemoveAssignedSubject(const AssignedSubject& read, const QString& category) {
    return Sql::DeleteAsRead(QStringLiteral("科目类别对应科目"), QStringLiteral("ID = ?"), {read.id},
                             {{QStringLiteral("类别"), Sql::As::Text, category, category},
                              {QStringLiteral("科目代号"), Sql::As::Text, read.code, read.code},
                              {QStringLiteral("科目名称"), Sql::As::Text, read.name, read.name}});
}
}
