#pragma once
// The deposit items: the charge items (SetupSFXM) with 押金 = 1 and the category
// "押金". Their codes are shared with the ordinary charge items (DH is unique over the
// whole table); an update or a delete never reaches a row that is not a deposit item.
// Every function runs on the shared connection and throws DbError on failure.
#include "charges/ChargeItemData.h"

#include <QList>
#include <QString>
#include <optional>

namespace DepositItemData {

struct DepositItem {
    QString code;                     // DH
    QString name;                     // XM (empty ↔ null)
    QString displayName;              // 显示名称 (empty ↔ null)
    QString category;                 // 收费类别 as stored; written as "押金"
    QString subject;                  // 对应科目: the posting subject's code (empty ↔ null)
    std::optional<QString> billKind;  // 票据类型; nothing: read null / not written
    std::optional<double> rate;       // 税率; null when read, 0 when written empty
    QString taxSubject;               // 应税科目 (empty ↔ null)
    QString remark;                   // bz (empty ↔ null)
};

// The orders of the list: by the length of the column's text, then by the text.
// The list orders are the charge items' own.
using Order = ChargeItemData::Order;

// ChangedMeanwhile: a field the user changed holds another administrator's value now
// (nothing written).
// SubjectGone: a subject written (对应科目, 应税科目) is no longer stored; nothing was
// written.
enum class SaveResult { Saved, CodeTaken, NotFound, ChangedMeanwhile, SubjectGone };

inline const QString kCategory = QStringLiteral("押金");

QList<DepositItem> LoadDepositItems(Order order);

// The code proposed for a new item: one more than the highest all-digit code of all
// charge items (deposit or not; the highest by length, then text), at least two
// digits, and moved on past codes already taken. "01" when there is no such code.
QString NewItemCode();

// Inserts a deposit item (category "押金", 押金 = 1) unless its code is taken by any
// charge item.
SaveResult AddDepositItem(const DepositItem& item);
// Writes into the deposit item with the code `code` the columns the user changed: `now`
// against `read`, the item as the window read it (the item's own code is not changed;
// the codes of read and now are not read). A column the user left as read keeps what is
// stored, a remark stored with CR LF included; a changed remark is written with CR LF.
// A bill kind that is not given keeps its stored value; an item whose category is not
// "押金" is given it. A column the user changed that another changed meanwhile refuses
// the save (ChangedMeanwhile); NotFound when no deposit item has that code. Nothing is
// written unless Saved.
SaveResult UpdateDepositItem(const QString& code, const DepositItem& read, const DepositItem& now);
// Deletes the deposit item the window read (`read`, found by its code) while it is stored as
// read; false (nothing deleted) when no deposit item has the code, or the one stored under
// it is not the one read (changed, or deleted and stored anew by another).
bool DeleteDepositItem(const DepositItem& read);

}
