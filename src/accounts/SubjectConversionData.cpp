#include "accounts/SubjectConversionData.h"

#include "common/Session.h"
#include "db/Saving.h"
#include "db/Sql.h"

namespace SubjectConversionData {
namespace {
const QString kColumns = QStringLiteral("发票科目代号, 发票科目名称, 会计科目代号, 会计科目名称, 备注");
Conversion Read(const Sql::Row& r) { return {r.Text(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4)}; }
}

QList<Conversion> LoadConversions() {
    return Sql::List(QStringLiteral("SELECT ") + kColumns +
                         QStringLiteral(" FROM 票据科目转换 ORDER BY LEN(发票科目代号), 发票科目代号"),
                     {}, Read);
}

std::optional<Conversion> LoadConversion(const QString& code) {
    return Sql::First(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM 票据科目转换 WHERE 发票科目代号 = ?"),
                      {code}, Read);
}

SaveResult AddConversion(const Conversion& c) {
    Sql::Transaction tx;
    // Held until the insert commits: another console adding the same code at the same
    // moment waits, then finds it taken.
    if (Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("票据科目转换")) + QStringLiteral(" WHERE 发票科目代号 = ?"),
                    {c.code}))
        return SaveResult::CodeTaken;
    Sql::Execute(QStringLiteral("INSERT INTO 票据科目转换 (") + kColumns +
                     QStringLiteral(", CzyDH, Updatedate) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {c.code, c.name, c.subjectCode, c.subjectName, c.remark, CurrentUserNo, Sql::AuditNow()});
    tx.Commit();
    return SaveResult::Saved;
}

SaveResult UpdateConversion(const Conversion& read, const Conversion& now) {
    using Sql::As;
    const QList<Sql::Field> fields = {
        {QStringLiteral("发票科目名称"), As::Text, read.name, now.name, now.name.trimmed()},
        {QStringLiteral("会计科目代号"), As::Text, read.subjectCode, now.subjectCode},
        {QStringLiteral("会计科目名称"), As::Text, read.subjectName, now.subjectName},
        {QStringLiteral("备注"), As::Lines, read.remark, now.remark, Sql::WithCrLf(now.remark.trimmed())},
    };
    switch (Sql::UpdateChanged(QStringLiteral("票据科目转换"), QStringLiteral("发票科目代号 = ?"), {read.code}, fields,
                               {{QStringLiteral("CzyDH"), CurrentUserNo}, {QStringLiteral("Updatedate"), Sql::AuditNow()}})) {
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: return SaveResult::Saved;
    case Sql::Update::ChangedMeanwhile: return SaveResult::ChangedMeanwhile;
    case Sql::Update::Gone: return SaveResult::NotFound;
    }
    return SaveResult::NotFound;
}

bool DeleteConversion(const QString& code) {
    return Sql::Execute(QStringLiteral("DELETE FROM 票据科目转换 WHERE 发票科目代号 = ?"), {code}) > 0;
}
}
