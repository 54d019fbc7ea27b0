#include "charges/PaymentMethodData.h"

#include "db/Sql.h"

namespace PaymentMethodData {
namespace {
QVariantList FeeValues(const Fee& fee) {
    if (!fee.charged) return {0, QVariant(QMetaType::fromType<double>()), Sql::NullText()};
    return {1, fee.rate, fee.subject};
}
}

QList<PaymentMethod> LoadPaymentMethods() {
    // A code entered more than once in the chart names the subject entered first.
    return Sql::List(
        "SELECT m.ID, m.收款方式, m.手续费, m.费率, m.对应科目, m.备注, s.ID, s.科目名称 FROM 收款方式列表 m"
        " LEFT JOIN 财务科目 s ON s.ID = (SELECT MIN(f.ID) FROM 财务科目 f WHERE f.科目代号 = m.对应科目)",
        {}, [](const Sql::Row& r) {
            PaymentMethod m;
            m.id = r.Long(0);
            m.name = r.Text(1);
            m.fee = r.Flag(2);
            if (!r.IsNull(3)) m.rate = r.Double(3);
            m.subject = r.Text(4);
            if (!r.IsNull(5)) m.remark = r.Text(5);
            if (!r.IsNull(6)) m.subjectName = r.Text(7);
            return m;
        });
}

qint64 AddPaymentMethod(const QString& name, const Fee& fee, const QString& remark) {
    QVariantList params{name};
    params << FeeValues(fee) << Sql::TextOrNull(remark);
    return Sql::InsertGetId("INSERT INTO 收款方式列表 (收款方式, 手续费, 费率, 对应科目, 备注) VALUES (?, ?, ?, ?, ?)",
                            params, "ID");
}

SaveResult UpdatePaymentMethod(qint64 id, const Fee& fee, const QString& remark) {
    QVariantList params = FeeValues(fee);
    // An empty remark stays an empty text here (a null text would bind as null).
    params << (remark.isNull() ? QStringLiteral("") : remark) << id;
    const int n = Sql::Execute("UPDATE 收款方式列表 SET 手续费 = ?, 费率 = ?, 对应科目 = ?, 备注 = ? WHERE ID = ?", params);
    return n > 0 ? SaveResult::Saved : SaveResult::NotFound;
}

bool DeletePaymentMethod(qint64 id) { return Sql::Execute("DELETE FROM 收款方式列表 WHERE ID = ?", {id}) > 0; }

}
