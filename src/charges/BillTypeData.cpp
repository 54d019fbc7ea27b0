/*
 * Reads and writes the bill-type table. Map turns a selected row, in kColumns order, into a
 * BillType. Values gives the ten written columns, and Fields pairs each column's read, current and
 * written value for the compare-and-write helpers. Add and update run in a transaction that checks
 * the code first and commits only at the end, so any early return skips Commit. A delete passes
 * the read values to DeleteAsRead, which removes the row only while they still match.
 */
#include "charges/BillTypeData.h"

#include "db/Saving.h"
#include "db/Sql.h"

namespace BillTypeData {
namespace {
// The order here fixes the indexes Map reads: 0 is ID, 1 the code, and so on up to 10, the
// no-number flag.
const QString kColumns = QStringLiteral(
    "ID, 票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, 说明, 类别, 行数, 无票据编号");

// Null, or a value that does not parse as a number, reads as empty rather than as 0.
std::optional<double> Decimal(const Sql::Row& r, int i) {
    if (r.IsNull(i)) return std::nullopt;
    bool ok = false;
    const double v = r.Value(i).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}
std::optional<qint64> Whole(const Sql::Row& r, int i) {
    if (r.IsNull(i)) return std::nullopt;
    bool ok = false;
    const qint64 v = r.Value(i).toLongLong(&ok);
    if (ok) return v;
    // A value that is not a whole number is read as a double and truncated; e.g. 12.7 gives 12.
    const double d = r.Value(i).toDouble(&ok);
    return ok ? std::optional<qint64>(qint64(d)) : std::nullopt;
}

BillType Map(const Sql::Row& r) {
    BillType t;
    t.id = r.Long(0);
    t.code = r.Text(1);
    t.name = r.Text(2);
    t.fixedAmount = r.Flag(3);
    t.faceValue = Decimal(r, 4);
    t.copies = Whole(r, 5);
    t.maxAmount = Decimal(r, 6);
    t.purpose = r.Text(7);
    t.kind = r.Text(8);
    t.lines = Whole(r, 9);
    t.noNumber = r.Flag(10);
    return t;
}

// The ten written columns, in the order a save writes them.
QVariantList Values(const BillType& t) {
    // Empty face value, maximum and line count are written as 0, while empty copies stays Null.
    // The index of each entry must match the written[] index used in Fields.
    return {t.code,
            t.name,
            t.fixedAmount ? 1 : 0,
            t.faceValue.value_or(0.0),
            t.copies ? QVariant(*t.copies) : QVariant(),
            t.maxAmount.value_or(0.0),
            Sql::TextOrNull(t.purpose),
            t.kind,
            t.lines.value_or(0),
            t.noNumber ? 1 : 0};
}

bool CodeTaken(const QString& code, qint64 exceptId) {
    // exceptId leaves out the row being updated. The table is read through Sql::Locked inside the
    // caller's transaction.
    return Sql::Exists("SELECT 1 FROM " + Sql::Locked("票据类型") + " WHERE 票据类型代号 = ? AND ID <> ?", {code, exceptId});
}

// The columns of a bill type, as the window read them (`read`) and holds them (`now`).
QList<Sql::Field> Fields(const BillType& read, const BillType& now) {
    using Sql::As;
    // number turns an empty optional into Null, so a Null read and an empty now compare as
    // unchanged. written[] still carries the 0 that Values writes.
    const auto number = [](const auto& v) { return v ? QVariant(*v) : QVariant(); };
    // Written in the order of Values.
    const QVariantList written = Values(now);
    return {
        {"票据类型代号", As::Text, read.code, now.code, written[0]},
        {"票据类型", As::Text, read.name, now.name, written[1]},
        {"定额", As::Flag, read.fixedAmount, now.fixedAmount, written[2]},
        {"面值", As::Number, number(read.faceValue), number(now.faceValue), written[3]},
        {"份数", As::Number, number(read.copies), number(now.copies), written[4]},
        {"最大额", As::Number, number(read.maxAmount), number(now.maxAmount), written[5]},
        {"说明", As::Text, Sql::TextOrNull(read.purpose), Sql::TextOrNull(now.purpose), written[6]},
        {"类别", As::Text, read.kind, now.kind, written[7]},
        {"行数", As::Number, number(read.lines), number(now.lines), written[8]},
        {"无票据编号", As::Flag, read.noNumber, now.noNumber, written[9]},
    };
}
}

QList<BillType> LoadBillTypes() {
    return Sql::List("SELECT " + kColumns + " FROM 票据类型 ORDER BY 票据类型代号", {}, Map);
}

std::optional<BillType> LoadBillType(qint64 id) {
    return Sql::First("SELECT " + kColumns + " FROM 票据类型 WHERE ID = ?", {id}, Map);
}

SaveResult AddBillType(BillType& t) {
    Sql::Transaction tx;
    if (CodeTaken(t.code, 0)) return SaveResult::CodeTaken;
    t.id = Sql::InsertGetId(
        "INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, 说明, 类别, 行数, 无票据编号)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        Values(t), QStringLiteral("ID"));
    tx.Commit();
    return SaveResult::Saved;
}

SaveResult UpdateBillType(const BillType& read, const BillType& now) {
    Sql::Transaction tx;
    // A code the user changed must be free among the codes stored by now.
    if (now.code != read.code && CodeTaken(now.code, read.id)) return SaveResult::CodeTaken;
    // Gone and ChangedMeanwhile return before Commit, so nothing is written. Every other update
    // result falls through and commits.
    switch (Sql::UpdateChanged("票据类型", "ID = ?", {read.id}, Fields(read, now))) {
    case Sql::Update::Gone: return SaveResult::NotFound;
    case Sql::Update::ChangedMeanwhile: return SaveResult::ChangedMeanwhile;
    default: break;
    }
    tx.Commit();
    return SaveResult::Saved;
}

// Fields(read, read) puts the read value on both sides of every column, so the delete compares the
// whole row as read. It opens no transaction of its own.
Sql::Update DeleteBillType(const BillType& read) { return Sql::DeleteAsRead("票据类型", "ID = ?", {read.id}, Fields(read, read)); }

}
