#pragma once
// The bill types (票据类型) that the suite takes into stock and issues. A bill type is
// addressed by its row key ID; its code is unique by check. Every function runs on the
// shared connection and throws DbError on failure.
#include "db/Saving.h"

#include <QList>
#include <QString>
#include <optional>

namespace BillTypeData {

struct BillType {
    qint64 id = 0;                     // ID (0 before the first save)
    QString code;                      // 票据类型代号, as typed
    QString name;                      // 票据类型
    bool fixedAmount = false;          // 定额 (null reads as false)
    std::optional<double> faceValue;   // 面值 (empty: null when read, 0 when written)
    std::optional<qint64> copies;      // 份数 per book or box
    std::optional<double> maxAmount;   // 最大额 (empty: null when read, 0 when written)
    QString purpose;                   // 说明 (empty ↔ null)
    QString kind;                      // 类别: "发票", "收据" or any text typed
    std::optional<qint64> lines;       // 行数; 0 = unlimited (empty: null when read, 0 when written)
    bool noNumber = false;             // 无票据编号: taken into stock without numbers
};

// ChangedMeanwhile: a field the user changed holds another administrator's value now;
// nothing was written.
enum class SaveResult { Saved, CodeTaken, NotFound, ChangedMeanwhile };

// Every bill type in the text order of its code.
QList<BillType> LoadBillTypes();
std::optional<BillType> LoadBillType(qint64 id);
// Inserts the bill type unless its code is taken; sets id on success.
SaveResult AddBillType(BillType& billType);
// Writes into the row read.id the columns the user changed: `now` against `read`, the
// bill type as the window read it. A column the user left as read keeps what is stored
// now (an empty amount read as Null stays Null); a changed empty amount or line count is
// written as 0, an emptied purpose as Null. A column both the user and another
// administrator changed refuses the save (ChangedMeanwhile). A changed code is refused
// when another row stores it by then (CodeTaken); NotFound when the row no longer
// exists. Nothing is written unless Saved.
SaveResult UpdateBillType(const BillType& read, const BillType& now);
// Deletes the bill type `read` (found by its ID) only while every column is stored as the
// window read it: ChangedMeanwhile when another changed it meanwhile, Gone when the row is
// no longer stored; nothing deleted then. Saved when deleted.
Sql::Update DeleteBillType(const BillType& read);

}
