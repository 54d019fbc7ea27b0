#pragma once
// Data access of the supplier register (供方信息) and the supplier categories (供方类别).
// Dates are kept as the text "yyyy-MM-dd"; a supplier is terminated when its end date
// is not later than today. Every function runs on the shared connection and throws
// DbError on failure.
#include "db/Saving.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace SupplierData {

// ---- dates ----
// Today as "yyyy-MM-dd".
QString Today();
// A typed or stored date: any form Sql::StoredDate reads (yyyy-M-d, yyyy/M/d, with a
// time or not) or the locale's short date (blanks around it ignored); invalid when the
// text is none of these.
QDate ParseDate(const QString& text);
// The "yyyy-MM-dd" form of a date text; a text that is not a date is returned as is.
QString DateText(const QString& text);
// True when the end date names a date (ParseDate) not later than today ("yyyy-MM-dd");
// an end date that names no date is no end.
bool IsTerminated(const QString& endDate, const QString& today);
// How a save compares a stored date with what the window read: as a date, in whatever
// form another program stored it; a stored text that is no date at all (nor empty) is
// compared as the text it is, so that a box showing no date for it writes its change.
Sql::As DateAs(const QString& read);
// The date a save compares and writes: the text read when the box shows the same day as
// it (ParseDate, which also reads the desktop's short form), else what the box shows. A
// date the user did not change is then no change, whatever form it is stored in.
QString DateNow(const QString& read, const QString& now);

// ---- categories as the register offers them ----
struct CategoryEntry {
    QString code;  // 供方类别编号
    QString name;  // 类别名称
};
// Every category, in the order the database returns them.
QList<CategoryEntry> LoadCategoryEntries();

// ---- suppliers ----
struct Supplier {
    qint64 id = 0;
    QString code;          // 供应商编号
    QString name;          // 供应商名称
    QString category;      // 类别 (empty when Null)
    QString categoryName;  // 类别名称 of the category (empty when none)
    QString start;         // 开始日期
    QString end;           // 结束日期
    QString note;          // 备注
};
// The active suppliers (no end date, or one later than today), or the terminated
// ones (an end date not later than today: IsTerminated), in the order the database
// returns them.
QList<Supplier> LoadSuppliers(bool terminated, const QString& today);

// What a save writes; empty category, end date and note are stored as Null.
struct SupplierInput {
    QString code;
    QString name;
    QString category;
    QString start;  // "yyyy-MM-dd"
    QString end;    // "yyyy-MM-dd" or empty
    QString note;
};
// The supplier with this ID as stored now, or nothing when it is gone.
std::optional<Supplier> LoadSupplier(qint64 id);
// True when any supplier, terminated ones included, has this code.
bool CodeTaken(const QString& code);
// Inserts a supplier and returns its ID; nothing written when a supplier with that code
// is stored by then (CodeTaken), or the category chosen is no longer stored (CategoryGone,
// another renamed or removed it), which the insert's own transaction checks.
struct Added {
    enum Outcome { Saved, CodeTaken, CategoryGone } outcome = Saved;
    qint64 id = 0;
};
Added InsertSupplier(const SupplierInput& in);
// The fields of a supplier as the window read them (a row of the list).
SupplierInput AsRead(const Supplier& s);
// Writes the fields of the supplier that the user changed from what the window read
// (`read`) to what the boxes hold (`now`): name, category, dates and note, never the
// code. A date typed in another form of the same day is no change. A field another
// changed meanwhile that the user changed too refuses the save (nothing written); a
// supplier no longer stored is Gone. A category chosen anew must be stored, checked with
// the write (CategoryGone, nothing written).
enum class SupplierSave { Saved, Unchanged, ChangedMeanwhile, Gone, CategoryGone };
SupplierSave UpdateSupplier(qint64 id, const SupplierInput& read, const SupplierInput& now);
// Gives the supplier today as its end date, over the supplier as the window read it
// (`read`: code, name, category, dates and note); refused (nothing written) when another
// changed any of them meanwhile, Gone when the supplier is no longer stored.
Sql::Update TerminateSupplier(qint64 id, const SupplierInput& read, const QString& today);

// ---- the category screen ----
struct Category {
    qint64 id = 0;  // 0: not stored yet
    QString code;
    QString name;
    bool goods = false;    // 物资
    bool service = false;  // 服务
};
// Every category ordered by code.
QList<Category> LoadCategories();

struct CategorySave {
    enum Outcome {
        Saved,
        CodeTaken,
        NotFound,          // an edited category is no longer stored
        ChangedMeanwhile,  // a value the user changed of an edited category holds another's value now
    } outcome = Saved;
    int index = -1;          // the category the outcome is about
    QList<qint64> ids;       // on Saved: the ID of every category given, new ones included
};
// Writes the given categories (`now`) in one transaction: new ones (id 0) are inserted;
// of the others only what the user changed over what the window read (`read`, at the
// same places; ignored for new ones) is written, a value another changed meanwhile that
// the user left alone staying. A code the user changed is carried to the suppliers of
// that category. Refused, nothing written, when a code ends up on two categories, an
// edited category no longer exists, or another changed meanwhile a value the user changed.
CategorySave SaveCategories(const QList<Category>& read, const QList<Category>& now);

}
