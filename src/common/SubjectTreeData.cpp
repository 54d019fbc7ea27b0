/*
 * Reads every subject row, or only those with no 终止日期, into Subject values ordered by code length
 * and then code, which is the order the tree builds in.
 */
#include "common/SubjectTreeData.h"

#include "db/Sql.h"

namespace SubjectTreeData {
QList<SubjectTree::Subject> ReadSubjects(SubjectTree::Filter filter) {
    // Any filter other than ActiveSubjects reads every row.
    const QString sql = filter == SubjectTree::ActiveSubjects
        ? QStringLiteral("SELECT 科目代号, 科目名称, 上级科目代号 FROM 财务科目 WHERE 终止日期 IS NULL ORDER BY LEN(科目代号), 科目代号")
        : QStringLiteral("SELECT 科目代号, 科目名称, 上级科目代号 FROM 财务科目 ORDER BY LEN(科目代号), 科目代号");
    return Sql::List(sql, {}, [](const Sql::Row& r) { return SubjectTree::Subject{r.Text(0), r.Text(1), r.Text(2)}; });
}
}
