#include "accounts/SubjectConversionData.h"

#include "common/Session.h"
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
    if (Sql::Exists(QStringLiteral("SELECT 1 FROM 票据科目转换 WHERE 发票科目代号 = ?"), {c.code})) return SaveResult::CodeTaken;
    Sql::Execute(QStringLiteral("INSERT INTO 票据科目转换 (") + kColumns +
                     QStringLiteral(", CzyDH, Updatedate) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {c.code, c.name, c.subjectCode, c.subjectName, c.remark, CurrentUserNo, Sql::AuditNow()});
    tx.Commit();
    return SaveResult::Saved;
}

SaveResult UpdateConversion(const Conversion& c) {
    const int changed = Sql::Execute(
        QStringLiteral("UPDATE 票据科目转换 SET 发票科目名称 = ?, 会计科目代号 = ?, 会计科目名称 = ?, 备注 = ?,"
                       " CzyDH = ?, Updatedate = ? WHERE 发票科目代号 = ?"),
        {c.name, c.subjectCode, c.subjectName, c.remark, CurrentUserNo, Sql::AuditNow(), c.code});
    return changed > 0 ? SaveResult::Saved : SaveResult::NotFound;
}

bool DeleteConversion(const QString& code) {
    return Sql::Execute(QStringLiteral("DELETE FROM 票据科目转换 WHERE 发票科目代号 = ?"), {code}) > 0;
}
}
