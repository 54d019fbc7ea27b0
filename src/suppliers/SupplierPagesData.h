#pragma once
// Data access of the supplier register's pages 1 to 3: a supplier's company details
// (供方单位基本信息), the services it provides (供方服务内容信息) and the departments it
// serves (供方对应部门), each found by the supplier's code. Every function runs on the
// shared connection and throws DbError on failure.
#include "db/Saving.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace SupplierPagesData {

// ---- company details ----
// The text columns of the details, in the order of the page's boxes Text8 to Text21.
const QStringList& DetailTextColumns();
// Index of 注册资金 in DetailTextColumns.
constexpr int kCapitalIndex = 4;

struct Details {
    qint64 id = 0;       // the details row
    QStringList texts;   // DetailTextColumns order; Null as "", 注册资金 as CapitalText
    QString registered;  // 注册日期 as stored ("" when Null)
    QString kind;        // 企业类型 ("" when Null)
};
// The details row of a supplier (the first one when there are several), or nothing.
std::optional<Details> LoadDetails(const QString& supplier);
// True when the supplier has a details row.
bool DetailsStored(const QString& supplier);

// 注册资金 as the page shows it: "" for Null, else two decimals without a leading zero
// below 1 (0 -> ".00", 1234.5 -> "1234.50"); a stored value that is not a number as is.
QString CapitalText(const QVariant& value);
// A typed registered capital: empty (blanks only included) or a finite number.
bool CapitalAccepted(const QString& text);

// What a save writes. Texts follow the page's rule: Null when empty, else trimmed (so a
// box of blanks writes an empty text); 注册资金 Null when empty after trimming, else the
// number; 企业类型 likewise Null or trimmed.
struct DetailsInput {
    QStringList texts;   // the boxes in DetailTextColumns order, as typed
    QString registered;  // "yyyy-MM-dd", or "" for Null
    QString kind;        // the combo box's text, as typed
};
enum class DetailsSave {
    Saved,
    ChangedMeanwhile,  // a field the user changed another changed too, or another stored details meanwhile
    SupplierGone,      // the supplier is no longer stored
    Gone,              // the details row is no longer stored
};
// Stores the details of a supplier shown without any: checks in the insert's own
// transaction that the supplier is still stored and that no details were stored for it
// meanwhile; nothing is written otherwise.
DetailsSave InsertDetails(const QString& supplier, const DetailsInput& in);
// Writes the fields the user changed from the details as the page read them (`read`,
// with its row's ID) to what the page holds (`now`), and only those; a field another
// changed meanwhile that the user changed too refuses the save.
DetailsSave UpdateDetails(const Details& read, const DetailsInput& now);

// ---- services ----
struct Service {
    qint64 id = 0;
    QString supplier;      // 供应商编号
    QString supplierName;  // 供应商名称 from 供方信息
    QString content;       // 服务内容
    QString start;         // 开始日期
    QString end;           // 结束日期 ("" when Null)
    QString note;          // 备注 ("" when Null)
};
// The services of a supplier, ended ones included, in the order they were entered.
QList<Service> LoadServices(const QString& supplier);

struct ServiceInput {
    QString content;  // trimmed
    QString start;    // "yyyy-MM-dd"
    QString end;      // "yyyy-MM-dd" or "" for Null
    QString note;     // trimmed, "" for Null
};
// Adds a service and returns its key; nothing (nothing written) when the supplier is no
// longer stored, which the insert's own transaction checks.
std::optional<qint64> InsertService(const QString& supplier, const ServiceInput& in);
// Writes what the user changed of content, dates and note (never the supplier), from
// the service as listed (`read`) to what the boxes hold (`now`); a date typed in another
// form of the same day is no change.
Sql::Update UpdateService(qint64 id, const ServiceInput& read, const ServiceInput& now);
// Sets the end date of the service as listed (`read`: content, dates and note); refused
// (nothing written) when another changed any of them meanwhile.
Sql::Update EndService(qint64 id, const ServiceInput& read, const QString& today);

// ---- served departments ----
// The department codes stored for a supplier, in the order they were stored.
QStringList LoadServedDepartments(const QString& supplier);
// Stores the user's change of the departments ticked for a supplier: `read` as the
// page showed them ticked, `now` as the user left them. A department the user unticked
// loses its row, one the user ticked gets one unless it has one already; the rows of
// every other department, those another added or removed meanwhile among them, stay
// as they are. Checks in the same transaction that the supplier is still stored, and
// that each department the save gives a row is stored and live (not ended): when the
// supplier is gone, or a department is, nothing is written (`gone`, when given, then
// names the departments gone, each once, in the order of `now`). The rows are written
// and deleted several a statement. `others`, when given, receives how what is stored
// once the save is done differs from `now`: the departments another ticked (added) or
// unticked (removed) meanwhile.
enum class ServedSave { Saved, SupplierGone, DepartmentsGone };
ServedSave SaveServedDepartments(const QString& supplier, const QStringList& read, const QStringList& now,
                                 Sql::Difference<QString>* others = nullptr, QStringList* gone = nullptr);

// ---- all three pages ----
// What pages 1 to 3 show for a supplier, read together before any of them is shown.
struct Pages {
    std::optional<Details> details;
    QList<Service> services;
    QStringList served;
};
Pages LoadPages(const QString& supplier);

}
