#include "charges/PaymentMethodData.h"

#include "db/Saving.h"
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
            m.storedRate = r.Value(3);
            m.storedSubject = r.Value(4);
            return m;
        });
}

qint64 AddPaymentMethod(const QString& name, const Fee& fee, const QString& remark) {
    Sql::Transaction tx;
    // The names stored when it is added, whoever added them. A database that compares
    // texts without case or trailing blanks gives the candidates; the name must be the
    // same exactly.
    const QList<QString> same = Sql::List("SELECT 收款方式 FROM " + Sql::Locked("收款方式列表") + " WHERE 收款方式 = ?", {name},
                                          [](const Sql::Row& r) { return r.Text(0); });
    if (same.contains(name)) return 0;
    // The fee's subject, stored, held to the commit. Any row: the screen's tree offers
    // ended subjects to choose.
    if (fee.charged && !fee.subject.isEmpty() &&
        !Sql::CodesNotStored("财务科目", "科目代号", {fee.subject}, Sql::Holding::AnyRow).isEmpty())
        return kSubjectGone;
    QVariantList params{name};
    params << FeeValues(fee) << Sql::TextOrNull(remark);
    const qint64 id = Sql::InsertGetId("INSERT INTO 收款方式列表 (收款方式, 手续费, 费率, 对应科目, 备注) VALUES (?, ?, ?, ?, ?)",
                                       params, "ID");
    tx.Commit();
    return id;
}

SaveResult UpdatePaymentMethod(const PaymentMethod& read, const Fee& fee, const QString& remark) {
    using Sql::As;
    // The rate and the subject are compared as the window shows them (a Null rate as 0,
    // a Null subject as an empty one); a fee taken off writes Null rate and subject. A
    // value the user left as read is the stored one.
    const QVariant noRate(QMetaType::fromType<double>());
    const QVariant rate = !fee.charged                    ? noRate
                          : read.rate && *read.rate == fee.rate ? read.storedRate
                                                                : QVariant(fee.rate);
    const QVariant subject = !fee.charged                 ? Sql::NullText()
                             : fee.subject == read.subject ? read.storedSubject
                                                           : QVariant(fee.subject);
    // An emptied remark is stored as an empty text (a null text would bind as null).
    const QVariant remarkWritten = remark.isEmpty() ? QVariant(QStringLiteral("")) : QVariant(Sql::WithCrLf(remark));
    const QList<Sql::Field> fields = {
        {"手续费", As::Flag, read.fee, fee.charged, fee.charged ? 1 : 0},
        {"费率", As::Number, read.storedRate, rate, rate},
        {"对应科目", As::Text, read.storedSubject, subject, subject},
        {"备注", As::Lines, read.remark ? QVariant(*read.remark) : Sql::NullText(), remark, remarkWritten},
    };
    Sql::Transaction tx;
    // A subject written anew must be stored, held to the commit (ended ones too: the
    // screen's tree offers them).
    if (fee.charged && !fee.subject.isEmpty() && !Sql::Same(As::Text, read.storedSubject, subject) &&
        !Sql::CodesNotStored("财务科目", "科目代号", {fee.subject}, Sql::Holding::AnyRow).isEmpty())
        return SaveResult::SubjectGone;
    switch (Sql::UpdateChanged("收款方式列表", "ID = ?", {read.id}, fields)) {
    case Sql::Update::Saved:
    case Sql::Update::Unchanged:
        // The fee taken off: no rate or subject stays behind it, also one stored as 0 or as
        // an empty text (which the window shows as none).
        if (read.fee && !fee.charged)
            Sql::Execute("UPDATE 收款方式列表 SET 费率 = NULL, 对应科目 = NULL WHERE ID = ? AND 手续费 = 0", {read.id});
        tx.Commit();
        return SaveResult::Saved;
    case Sql::Update::ChangedMeanwhile: return SaveResult::ChangedMeanwhile;
    case Sql::Update::Gone: return SaveResult::NotFound;
    }
    return SaveResult::NotFound;
}

Sql::Update DeletePaymentMethod(const PaymentMethod& read) {
    using Sql::As;
    // Every column the window shows, compared as it shows them (a Null rate as 0, a Null
    // subject or remark as empty).
    const QVariant remark = read.remark ? QVariant(*read.remark) : Sql::NullText();
    return Sql::DeleteAsRead("收款方式列表", "ID = ?", {read.id},
                             {{"收款方式", As::Text, read.name, read.name},
                              {"手续费", As::Flag, read.fee, read.fee},
                              {"费率", As::Number, read.storedRate, read.storedRate},
                              {"对应科目", As::Text, read.storedSubject, read.storedSubject},
                              {"备注", As::Lines, remark, remark}});
}

}
