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
    QString storedSubject;  // 应税科目 as stored ("" when null), a subject or not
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

// A row as the save writes it: each cell the user left as it showed (`shown`, the
// grid's row as the office was read) keeps the value read (`read`: a subject shown in
// place of a stored Null or of a code that is no subject stays as stored); a cell the
// user changed gives the grid's value (`grid`).
Row Changed(const Row& read, const Row& shown, const Row& grid);
// True when the user changed a cell of the row: the grid's value differs from what it
// showed. Only such rows go to the save.
bool Edited(const Row& shown, const Row& grid);
// True when the save would write something for the row: a cell differs from `read`.
bool Differs(const Row& read, const Row& now);

// A row the user changed, for the save: its index among the window's rows, the row as
// the window read it (a row without a setting as blank, with the subject the window shows
// for it), and the row as the save writes it (Changed).
struct Edit {
    int row = -1;
    Row read;
    Row now;
};

// How a save ended. Anything but Saved wrote nothing at all.
enum class SaveOutcome {
    Saved,
    ChangedMeanwhile,  // a cell the user changed holds another administrator's value now
    SettingGone,       // a row the user changed lost its stored setting meanwhile
    ItemGone,          // a row the user filled is for a charge item no longer stored
    OfficeGone,        // the office is no longer stored
    SubjectGone,       // a row's taxable subject written is no longer stored, or was ended
};
struct SaveCounts {
    SaveOutcome outcome = SaveOutcome::Saved;
    int row = -1;  // the row refused (ChangedMeanwhile, SettingGone, ItemGone): its Edit::row
    int inserted = 0, updated = 0, deleted = 0;
    QList<qint64> ids;  // for each edit given, in order: the ID of its stored row now (0: none)
};
// Writes the rows the user changed (`edits`, each compared once with what was read) to
// the office in one transaction, over what the window read; the rows the user left alone
// are not looked at, whatever another administrator did to their settings meanwhile
// (changed, or deleted: it stays deleted). An edit that comes back to what was read
// writes nothing. A changed row with an ID writes the cells the user changed over what is
// stored: a cell another changed meanwhile refuses the save (ChangedMeanwhile), a setting
// deleted meanwhile refuses it too (SettingGone); a row emptied (SKDH, SKXM and the rate)
// deletes its setting. A row without an ID and with SKDH is added: unless the office
// stores a setting for its item by now (added by another meanwhile), which it then
// updates as above, so that an item never gets a second setting. The office, the charge
// items of the rows added and their settings stored by now are read inside the save's
// transaction and held to its commit (OfficeGone, ItemGone), a few reads for all the rows.
// An ID is only ever used together with the office. Check FirstIncompleteRow first.
SaveCounts SaveSettings(const QString& office, const QList<Edit>& edits);

// Copies the settings of the office `source` to each target office: each target's
// settings are replaced (its rows deleted, the copies inserted), every office in one
// transaction: a failure at any office rolls them all back and throws, so that no office
// is changed. What is copied is what the window shows of the source: `read` holds, for
// each item listed, the source's setting as the window read it (id 0: it read none), and
// `shown` the same rows as the window shows them, of which those read with a setting are
// copied. The source's settings are read as stored in the copy's transaction and held to
// its commit: when they are no longer what the window read (another changed, added or
// deleted a setting of a listed item meanwhile), nothing is written (`sourceChanged`).
// The target offices are read as stored in the same transaction and held to its commit
// (a few reads for all of them): when one is no longer stored, nothing is written to any
// of them, and `gone` names those offices, each once. Nothing is ever written under the
// source's own code, though it be named among the targets. Nothing is done (0 replaced)
// when no row was read with a setting.
struct ApplyOutcome {
    int replaced = 0;            // the offices whose settings were replaced
    QStringList gone;            // the target offices no longer stored or ended (then nothing was written)
    QStringList subjectsGone;    // taxable subjects copied that are no longer stored or ended (nothing written)
    bool sourceChanged = false;  // the source's settings are not what the window read (nothing written)
};
ApplyOutcome ApplyToOffices(const QString& source, const QList<Row>& read, const QList<Row>& shown,
                            const QStringList& targetOffices);

}
