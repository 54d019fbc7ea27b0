#include "accounts/ExpenseCategoryData.h"

#include "db/Sql.h"

namespace ExpenseCategoryData {

QList<Category> LoadCategories(bool withTerminated) {
    // The tax subject's name is looked up per category, so a code stored twice in the
    // chart never lists a category twice.
    QString sql = QStringLiteral(
        "SELECT c.ID, c.类别, c.终止, c.税额科目,"
        " (SELECT MIN(s.科目名称) FROM 财务科目 s WHERE s.科目代号 = c.税额科目)"
        " FROM 科目类别 c");
    if (!withTerminated) sql += QStringLiteral(" WHERE COALESCE(c.终止, 0) = 0");
    sql += QStringLiteral(" ORDER BY c.类别, c.ID");
    return Sql::List(sql, {}, [](const Sql::Row& r) {
        return Category{r.Long(0), r.Text(1), r.Text(3), r.Text(4), r.Flag(2)};
    });
}

std::optional<QString> CategoryName(qint64 id) {
    return Sql::First(QStringLiteral("SELECT 类别 FROM 科目类别 WHERE ID = ?"), {id},
                      [](const Sql::Row& r) { return r.Text(0); });
}

SaveResult SaveCategory(qint64 id, const QString& name, const QString& taxCode) {
    Sql::Transaction tx;
    if (Sql::Exists(QStringLiteral("SELECT 1 FROM 科目类别 WHERE 类别 = ? AND ID <> ?"), {name, id}))
        return {SaveOutcome::NameTaken, id};
    if (id == 0) {
        const qint64 newId = Sql::InsertGetId(QStringLiteral("INSERT INTO 科目类别 (类别, 税额科目) VALUES (?, ?)"),
                                              {name, Sql::TextOrNull(taxCode)}, QStringLiteral("ID"));
        tx.Commit();
        return {SaveOutcome::Saved, newId};
    }
    const std::optional<QString> old = CategoryName(id);
    if (!old) return {SaveOutcome::NotFound, id};
    if (Sql::Execute(QStringLiteral("UPDATE 科目类别 SET 类别 = ?, 税额科目 = ? WHERE ID = ?"),
                     {name, Sql::TextOrNull(taxCode), id}) == 0)
        return {SaveOutcome::NotFound, id};
    if (*old != name)
        Sql::Execute(QStringLiteral("UPDATE 科目类别对应科目 SET 类别 = ? WHERE 类别 = ?"), {name, *old});
    tx.Commit();
    return {SaveOutcome::Saved, id};
}

bool SetTerminated(qint64 id, bool terminated) {
    return Sql::Execute(QStringLiteral("UPDATE 科目类别 SET 终止 = ? WHERE ID = ?"), {terminated ? 1 : 0, id}) > 0;
}

QList<AssignedSubject> LoadAssignedSubjects(const QString& category) {
    return Sql::List(QStringLiteral("SELECT ID, 科目代号, 科目名称 FROM 科目类别对应科目 WHERE 类别 = ?"
                                    " ORDER BY LEN(科目代号), 科目代号, ID"),
                     {category}, [](const Sql::Row& r) { return AssignedSubject{r.Long(0), r.Text(1), r.Text(2)}; });
}

AssignResult AssignSubject(qint64 categoryId, const QString& code, const QString& name) {
    Sql::Transaction tx;
    const std::optional<QString> category = CategoryName(categoryId);
    if (!category) return {AssignOutcome::CategoryMissing, 0};
    if (Sql::Exists(QStringLiteral("SELECT 1 FROM 科目类别对应科目 WHERE 类别 = ? AND 科目代号 = ?"), {*category, code}))
        return {AssignOutcome::CodeTaken, 0};
    const qint64 id = Sql::InsertGetId(QStringLiteral("INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称) VALUES (?, ?, ?)"),
                                       {*category, code, name}, QStringLiteral("ID"));
    tx.Commit();
    return {AssignOutcome::Assigned, id};
}

bool RemoveAssignedSubject(qint64 id) {
    return Sql::Execute(QStringLiteral("DELETE FROM 科目类别对应科目 WHERE ID = ?"), {id}) > 0;
}
}
