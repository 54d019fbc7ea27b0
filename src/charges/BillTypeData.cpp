#include "charges/BillTypeData.h"

#include "db/Sql.h"

namespace BillTypeData {
namespace {
const QString kColumns = QStringLiteral(
    "ID, 票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, 说明, 类别, 行数, 无票据编号");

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
    return Sql::Exists("SELECT 1 FROM 票据类型 WHERE 票据类型代号 = ? AND ID <> ?", {code, exceptId});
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

SaveResult UpdateBillType(const BillType& t) {
    Sql::Transaction tx;
    if (CodeTaken(t.code, t.id)) return SaveResult::CodeTaken;
    QVariantList params = Values(t);
    params << t.id;
    const int n = Sql::Execute(
        "UPDATE 票据类型 SET 票据类型代号 = ?, 票据类型 = ?, 定额 = ?, 面值 = ?, 份数 = ?, 最大额 = ?,"
        " 说明 = ?, 类别 = ?, 行数 = ?, 无票据编号 = ? WHERE ID = ?",
        params);
    if (n == 0) return SaveResult::NotFound;
    tx.Commit();
    return SaveResult::Saved;
}

bool DeleteBillType(qint64 id) { return Sql::Execute("DELETE FROM 票据类型 WHERE ID = ?", {id}) > 0; }

}
