#pragma once
// The payment methods (收款方式列表), each with an optional handling fee: a rate and
// the posting subject of the fee. A payment method is found by its ID. Every function
// runs on the shared connection and throws DbError on failure.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace PaymentMethodData {

struct PaymentMethod {
    qint64 id = 0;
    QString name;                 // 收款方式, stored as typed (never changed after the insert)
    bool fee = false;             // 手续费
    std::optional<double> rate;   // 费率; null without a fee
    QString subject;              // 对应科目: the fee's subject code; empty ↔ null
    std::optional<QString> remark;  // 备注; nothing ↔ null
    // The name of the subject in the chart of accounts (财务科目) with the code
    // `subject`, from the first row entered with that code ("" for a null name); nothing
    // when the chart has no such subject.
    std::optional<QString> subjectName;
};

// What a save writes besides the name.
struct Fee {
    bool charged = false;
    double rate = 0;  // written only when charged
    QString subject;  // written only when charged
};

enum class SaveResult { Saved, NotFound };

// Every payment method with the name of its fee subject, in the order the database
// gives them.
QList<PaymentMethod> LoadPaymentMethods();
// Inserts a payment method (an empty remark is stored as null) and returns its ID.
qint64 AddPaymentMethod(const QString& name, const Fee& fee, const QString& remark);
// Writes the fee and the remark (as typed, also when empty) of the payment method id;
// NotFound when no row has that ID.
SaveResult UpdatePaymentMethod(qint64 id, const Fee& fee, const QString& remark);
// Deletes the payment method id; false when no row had that ID.
bool DeletePaymentMethod(qint64 id);

}
