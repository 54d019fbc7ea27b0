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
    // The accounting subject is stored and in use, held until the insert commits.
    if (!Sql::CodesNotStored(QStringLiteral("财务科目"), QStringLiteral("科目代号"), {c.subjectCode}, Sql::Holding::LiveRow).isEmpty())
        return SaveResult::SubjectGone;
    Sql::Execute(QStringLiteral("INSERT INTO 票据科目转换 (") + kColumns +
                     QStringLiteral(", CzyDH, Updatedate) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {c.code, c.name, c.subjectCode, c.subjectName, c.remark, CurrentUserNo, Sql::AuditNow()});
    tx.Commit();
    return SaveResult::Saved;
}

namespace {
// The columns a save may change: as the window read them and as its boxes hold them now.
QList<Sql::Field> Fields(const Conversion& read, const Conversion& now) {
    using Sql::As;
    return {
        {QStringLiteral("发票科目名称"), As::Text, read.name, now.name, now.name.trimmed()},
        {QStringLiteral("会计科目代号"), As::Text, read.subjectCode, now.subjectCode},
        {QStringLiteral("会计科目名称"), As::Text, read.subjectName, now.subjectName},
        {QStringLiteral("备注"), As::Lines, read.remark, now.remark, Sql::WithCrLf(now.remark.trimmed())},
    };
}
}

SaveResult UpdateConversion(const Conversion& read, const Conversion& now) {
    Sql::Transaction tx;
    // An accounting subject the user chose anew is stored and in use, held until the save
    // commits; the one kept as read is not looked at.
    if (now.subjectCode != read.subjectCode &&
        !Sql::CodesNotStored(QStringLiteral("财务科目"), QStringLiteral("科目代号"), {now.subjectCode}, Sql::Holding::LiveRow).isEmpty())
        return SaveResult::SubjectGone;
    const Sql::Update update = Sql::UpdateChanged(QStringLiteral("票据科目转换"), QStringLiteral("发票科目代号 = ?"), {read.code}, Fields(read, now),
                               {{QStringLiteral("CzyDH"), CurrentUserNo}, {QStringLiteral("Updatedate"), Sql::AuditNow()}});
    tx.Commit();
    switch (update) {
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: return SaveResult::Saved;
    case Sql::Update::ChangedMeanwhile: return SaveResult::ChangedMeanwhile;
    case Sql::Update::Gone: return SaveResult::NotFound;
    }
    return SaveResult::NotFound;
}

bool DeleteConversion(const Conversion& read) {
    // The code is all that keys a row, and another may give it again: the row is the one
    // shown only while what the window read is stored.
    return Sql::DeleteAsRead(QStringLiteral("票据科目转换"), QStringLiteral("发票科目代号 = ?"), {read.code}, Fields(read, read)) ==
           Sql::Update::Saved;
}
}
