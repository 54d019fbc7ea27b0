#pragma once
// The charge items (SetupSFXM). An item is found by its code DH, unique over the whole
// table (deposit items included). Every function runs on the shared connection and
// throws DbError on failure.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace ChargeItemData {

struct ChargeItem {
    QString code;                     // DH
    QString name;                     // XM
    QString remark;                   // bz (empty ↔ null)
    QString subject;                  // 对应科目: the posting subject's code
    QString displayName;              // 显示名称
    std::optional<QString> category;  // 收费类别; nothing: not written (a new item gets null)
    std::optional<QString> billKind;  // 票据类型 ("发票" or "收据"); nothing: not written
    std::optional<double> rate;       // 税率; null when read, 0 when written empty
    QString taxSubject;               // 应税科目: the tax subject's code (empty ↔ null)
};

// The orders of the list: by the length of the column's text, then by the text.
enum class Order { Code, Name, Subject, Category, BillKind };
// The ORDER BY list of an order (by text length, then text), for every list of SetupSFXM.
QString OrderBy(Order order);

// CodeTaken: the code was found before writing; DuplicateKey: the database refused the
// code (another user inserted it in between); ChangedMeanwhile: a field the user changed
// holds another administrator's value now (nothing written).
// SubjectGone: a subject written (对应科目, 应税科目) is no longer stored; nothing was
// written.
enum class SaveResult { Saved, CodeTaken, DuplicateKey, NotFound, ChangedMeanwhile, SubjectGone };

// The subjects an item's save writes, empty ones aside: both on a new item, those the
// user changed on a stored one. Each must be stored when the save writes it.
QStringList SubjectsWritten(const QString& readSubject, const QString& nowSubject, const QString& readTax,
                            const QString& nowTax, bool adding);
enum class DeleteResult { Deleted, NotFound, InUse };

// Every item, deposit and ended items included.
QList<ChargeItem> LoadChargeItems(Order order);
// Inserts the item unless its code is taken.
SaveResult AddChargeItem(const ChargeItem& item);
// Writes into the row of the code `code` the columns the user changed: `now` against
// `read`, the item as the window read it (the item's own code is not changed; the codes
// of read and now are not read). A column the user left as read keeps what is stored,
// a remark stored with CR LF included; a changed remark is written with CR LF. A category
// or bill kind that is not given keeps its stored value. A column the user changed that
// another changed meanwhile refuses the save (ChangedMeanwhile); NotFound when no row
// has the code. Nothing is written unless Saved.
SaveResult UpdateChargeItem(const QString& code, const ChargeItem& read, const ChargeItem& now);
// Deletes the item the window read (`read`, found by its code) unless a posting subject per
// collection period still names the code; NotFound (nothing deleted) when no item has the
// code, or the one stored under it is not the one read (changed, or deleted and stored anew
// by another).
DeleteResult DeleteChargeItem(const ChargeItem& read);

}
