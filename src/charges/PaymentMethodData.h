#pragma once
// The payment methods (收款方式列表), each with an optional handling fee: a rate and
// the posting subject of the fee. A payment method is found by its ID. Every function
// runs on the shared connection and throws DbError on failure.
#include "db/Saving.h"

#include <QList>
#include <QString>
#include <QVariant>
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
    // 费率 and 对应科目 as the database gave them (Null kept apart from 0 and from an
    // empty text), for a save over what was read.
    QVariant storedRate, storedSubject;
};

// What a save writes besides the name.
struct Fee {
    bool charged = false;
    double rate = 0;  // written only when charged
    QString subject;  // written only when charged
};

// ChangedMeanwhile: a field the user changed holds another administrator's value now;
// nothing was written.
// SubjectGone: the fee's subject is no longer stored: nothing was written.
enum class SaveResult { Saved, NotFound, ChangedMeanwhile, SubjectGone };

// Every payment method with the name of its fee subject, in the order the database
// gives them.
QList<PaymentMethod> LoadPaymentMethods();
// Inserts a payment method (an empty remark is stored as null) and returns its ID; 0,
// with nothing written, when a stored payment method has the same name (compared
// exactly, blanks and case as typed) when it is added; kSubjectGone, with nothing written,
// when a fee's subject is no longer stored or was ended.
constexpr qint64 kSubjectGone = -1;
qint64 AddPaymentMethod(const QString& name, const Fee& fee, const QString& remark);
// Writes the fee and the remark of the payment method `read.id` where the user changed
// them: `fee` and `remark` against `read`, the payment method as the window read it. A
// field the user left as read keeps what is stored now; a remark changed is written as
// typed (empty text when emptied), a fee taken off writes Null rate and subject. A field
// both the user and another administrator changed refuses the save (ChangedMeanwhile);
// NotFound when no row has that ID; a subject written anew (not the one read) must be
// stored and in use (SubjectGone). Nothing is written unless Saved.
SaveResult UpdatePaymentMethod(const PaymentMethod& read, const Fee& fee, const QString& remark);
// Deletes the payment method `read` (found by its ID) only while it is stored as the
// window read it (name, fee, rate, subject and remark): ChangedMeanwhile when another
// changed it meanwhile, Gone when it is no longer stored; nothing deleted then. Saved when
// deleted.
Sql::Update DeletePaymentMethod(const PaymentMethod& read);

}
