#pragma once
// Detail items of a budget system and their formulas.
//
// Table 预算体系明细表, one row per detail item:
//   ID                key (64-bit)
//   体系ID            the owning system (预算体系索引.ID)
//   序                the item's place in the system's list; lists read "ORDER BY 序, ID"
//   明细科目代号, 科目名称   copies of an accounting subject's code and name
//   是否有公式        bit: the item is computed by a formula
//   数据来源, 对应数据代号, 对应数据名称, 月度预算输入方式, 备注   texts
//   起始日期          the start date, the text the screen hands over (stored unchanged)
//   终止日期          date-time; null while the item is active
//   CzyDH, updatedate operator and time ("yyyy/MM/dd HH:mm:ss") of the last write
// Table 公式表: the formula of an item (体系明细ID), one row per item.
//
// A formula names other items by their place among the system's active items in
// stored order (R1E is the first). Every write that changes those places (storing a
// new order, adding an item at a place, deleting or ending an item) rewrites the
// references in the formulas of the system's active items and in the system's profit
// formula (预算体系索引.利润计算公式) in the same transaction, and hands back the
// old → new map so that the screen can renumber the copies it shows. An item that a
// formula refers to can be neither deleted nor ended.
//
// Texts go in as handed over; an empty text is stored as null, except the start date,
// which is stored as given. Every function throws DbError on a database failure.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace Sql { class Row; }

namespace BudgetItemData {

// What a save writes.
struct ItemInput {
    bool hasFormula = false;
    QString code;
    QString name;
    QString source;
    QString dataCode;
    QString dataName;
    QString monthly;
    QString start;
    QString note;
};

struct Item {
    qint64 id = 0;
    qint64 systemId = 0;
    int order = 0;          // 序; 0 when not stored
    ItemInput fields;
    QDateTime end;          // invalid while the item is active
};

// Old place → new place of every active item whose place changed.
using Places = QHash<int, int>;

// The active items of a system in stored order (序, then key).
QList<Item> LoadActiveItems(qint64 systemId);
// Every item of a system (itemId 0) or that one item, ended ones included, in key order.
QList<Item> LoadItems(qint64 systemId, qint64 itemId = 0);

// The order the user gives the items is stored over the order the window read: the
// user's moves (read → shown) are applied to the order as stored now, an item another
// added meanwhile keeping its place among them and an item another removed dropping out.
// When the user moved items and another moved items of the list meanwhile to another
// order, nothing is stored (ChangedMeanwhile): a move of another's is never undone
// unseen. With no move of the user's, the stored order stays as it is.
struct Inserted {
    qint64 id = 0;
    Places places;
    bool systemGone = false;        // the system is no longer stored: nothing was written
    bool changedMeanwhile = false;  // another moved items while the user's moves wait: nothing was written
    bool listChanged = false;       // the stored list differs from the one read (another added, removed or moved items)
    bool subjectGone = false;       // the item's subject is no longer stored, or has ended: nothing was written
};
// Adds an item, once the system is found stored in the same transaction, and stores
// the order shown over the order read (`read`: the keys of the system's active items
// as the window read them, in that order): `order` holds the keys of the listed items
// as shown with one 0 where the new item stands; it goes right after the item shown
// before it (first when it stands first), last when the 0 is last or missing. Every
// active item then gets 序 = its place.
Inserted InsertItem(qint64 systemId, const ItemInput& in, const QList<qint64>& read, const QList<qint64>& order);

// SubjectGone: the subject the user chose is no longer stored, or has ended (nothing written).
enum class SaveResult { Saved, NotFound, ChangedMeanwhile, SubjectGone };
// Every subject in use (终止日期 null): its code and its name, in the order of their keys;
// entry n of one list belongs to entry n of the other.
QList<QStringList> LoadSubjects();
// Writes the fields of an item the user changed from what the window read (`read`) to
// what it holds (`now`), and only those (the owner and the order stay); one another
// changed meanwhile that the user changed too refuses the save (nothing written).
SaveResult UpdateItem(qint64 id, const ItemInput& read, const ItemInput& now);

struct OrderSave {
    bool changedMeanwhile = false;  // another moved items while the user's moves wait: nothing was written
    bool listChanged = false;       // the stored list differs from the one read
    Places places;                  // the places that changed
};
// Stores the order shown over the order read (as InsertItem, without a new item).
OrderSave SaveOrder(qint64 systemId, const QList<qint64>& read, const QList<qint64>& order);

enum class RemoveResult {
    Done,
    NotFound,
    Referenced,
    AlreadyEnded,  // a stop of an item another ended meanwhile: its end stays, nothing written
    ChangedMeanwhile,  // another changed the item the window read meanwhile: nothing written
};
struct Removal {
    RemoveResult result = RemoveResult::NotFound;
    QStringList referrers;  // "code name" of each item whose formula names it, and "利润计算公式"
    Places places;
};
// Deletes the item row (its formula row stays) / ends the item now; refused while a
// formula of another active item or the system's profit formula refers to it. Only an
// item in use is ended: one another ended keeps its date (AlreadyEnded). With `read` (the
// item as the window lists it) it acts only on the item as read: one another changed
// meanwhile is ChangedMeanwhile, nothing written.
Removal DeleteItem(qint64 id, const ItemInput* read = nullptr);
Removal StopItem(qint64 id, const ItemInput* read = nullptr);

// The formula texts of an item (normally one; null reads as "").
QStringList Formulas(qint64 itemId);
// The item's formula ("" when it has none or it is null).
QString Formula(qint64 itemId);
// Replaces the item's formula rows by one row (an empty formula is stored as null), in
// one transaction, over the formula the window read (`read`) and the list the user picked
// its references from (`order`: the keys of the system's active items, place 1 first).
// Nothing is written when the item is no longer stored (NotFound), when another changed
// its formula meanwhile (other than by renumbering it for a move), or when a place the new
// formula names holds another item as stored (ChangedMeanwhile). The same formula stored
// already, or one the user left as read, writes nothing (saved, unless another changed it).
struct FormulaSave {
    SaveResult result = SaveResult::Saved;
    bool orderChanged = false;  // the active items as stored differ from `order`
};
FormulaSave SaveFormula(qint64 itemId, const QString& read, const QString& formula, const QList<qint64>& order);

}
