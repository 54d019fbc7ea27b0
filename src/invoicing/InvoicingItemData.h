#pragma once
// The tax-control invoicing items of the management offices (税控盘收费项目设置): for
// each office and charge item the taxable subject, the number and name of the item
// on the tax-control device, the tax rate and the three VAT columns. Every function
// runs on the shared connection and throws DbError on failure; writes that belong
// together run in one transaction and leave nothing behind when they fail.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace InvoicingItemData {

// The order of the office list and of the item rows.
enum class ListOrder {
    Code,    // by the length of the code and then the code
    Stored,  // as the rows are stored: offices by their key GYD_ID, items as the
             // table holds them (SetupSFXM has no key; a scan returns the rows in the
             // order they were added)
};

// An office of the office list (设置管理处, ended offices included).
struct Office {
    QString code;  // GYD_DH
    QString name;  // GYD_Name ("" when null)
};
// Every office, in the given order.
QList<Office> LoadOffices(ListOrder order = ListOrder::Code);
// The office list's entry: code + " " + name.
inline QString OfficeEntry(const Office& o) { return o.code + QLatin1Char(' ') + o.name; }

// Where an item's default taxable subject comes from.
enum class DefaultSubject {
    PostingSubject,  // SetupSFXM.对应科目
    TaxSubject,      // SetupSFXM.应税科目
};
// An active charge item (终止日期 null) with its default subject.
struct ChargeItem {
    QString code;           // DH
    QString name;           // XM
    QString displayName;    // 显示名称 ("" when null)
    QString subject;        // the default subject's code as stored ("" when null)
    bool subjectKnown = false;  // the code names a subject of 财务科目
    QString subjectName;    // that subject's 科目名称, line breaks (CR LF) removed
};
// The active items, in the given order.
QList<ChargeItem> LoadChargeItems(DefaultSubject from = DefaultSubject::PostingSubject,
                                  ListOrder order = ListOrder::Code);

// A stored setting of one office, as read.
struct Setting {
    qint64 id = 0;
    QString item;           // DH
    QString subject;        // 应税科目 when it names a subject of 财务科目, else ""
    QString subjectName;    // its 科目名称, line breaks (CR LF) removed
    QString skdh, skxm, rate;
    QString special;        // 增值税特殊管理
    QString constraintCode; // 特定约束类型代码
    QString zeroRate;       // 零税率标识
};
// The office's stored settings, in the order the database returns them.
QList<Setting> LoadSettings(const QString& office);

// Where each stored setting goes among the listed items: for every item index the
// index of the setting that fills it (-1: none). A setting whose item is not listed
// (an ended item, or no charge item any more) goes nowhere; of two settings for one
// item the later one wins. Linear in items + settings.
QList<int> Match(const QStringList& itemCodes, const QList<Setting>& settings);
// The listed items by code, made once for the Match of many offices: the first row of
// a code stands for it.
struct ItemRows {
    QHash<QString, int> rowOf;
    int count = 0;
};
ItemRows IndexItems(const QStringList& itemCodes);
// Match against items indexed once; linear in the settings.
QList<int> Match(const ItemRows& items, const QList<Setting>& settings);

// One row of the screen's grid to be saved or copied; "" is an empty cell.
struct Row {
    qint64 id = 0;          // the stored row's ID (0: none)
    QString item;           // DH
    QString subject;        // 应税科目 ("" writes Null)
    QString skdh, skxm, rate;
    QString special, constraintCode, zeroRate;  // "" writes Null
};

// The index of the first row in which some but not all of SKDH, SKXM and the rate
// are filled, or -1 when every row is complete or empty.
int FirstIncompleteRow(const QList<Row>& rows);

struct SaveCounts {
    int inserted = 0, updated = 0, deleted = 0;
    QList<qint64> ids;  // for each row given, in order: the ID of its stored row now (0: none)
};
// Writes the office's rows in one transaction: a row with SKDH is updated by its ID
// (inserted when it has none, or when its stored row is gone); a row with an ID whose
// SKDH, SKXM and rate are all empty deletes its stored row; other rows are skipped.
// An ID is only ever used together with the office, so a row of another office is
// never touched. Check FirstIncompleteRow first.
SaveCounts SaveSettings(const QString& office, const QList<Row>& rows);

// Replaces the settings of each target office with the rows that have an ID (its rows
// deleted, the copies inserted), every office in one transaction: a failure at any
// office rolls them all back and throws, so that no office is changed. Nothing is done
// (0) when no row has an ID. Returns the number of offices replaced.
int ApplyToOffices(const QList<Row>& rows, const QStringList& targetOffices);

}
