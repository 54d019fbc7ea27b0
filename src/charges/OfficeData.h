#pragma once
// The management offices (设置管理处, the console's "管理项目") and their property-data
// lock (房产信息编辑设定). Other tables refer to an office by its code GYD_DH, so an
// office's code is written once, when the office is created, and never changed.
// Every function runs on the shared connection and throws DbError on failure.
#include "db/Saving.h"

#include <QList>
#include <QString>
#include <optional>

namespace OfficeData {

// One row of the office list: the active offices with their department's name.
struct ListRow {
    qint64 id = 0;           // GYD_ID
    QString code;            // GYD_DH
    QString name;            // GYD_Name
    QString address;         // 办公地址
    QString departmentName;  // 职能部门名称 of the stored department code ("" when none)
    QString head;            // GYD_fzrName
    QString tel;             // GYD_tel
    QString repairTel;       // GYD_wxtel
    QString fax;             // 传真
    QString phone1;          // 联系电话1
    QString phone2;          // 联系电话2
};

// Every column the office screen shows or writes. A null QString stands for Null: a
// save writes Null for it, a read gives it for a null column.
struct Office {
    qint64 id = 0;                     // GYD_ID (0 before the insert)
    QString code;                      // GYD_DH
    QString name;                      // GYD_Name
    QString nameEng;                   // GYD_Name_eng
    QString head;                      // GYD_fzrName
    QString tel;                       // GYD_tel
    QString repairTel;                 // GYD_wxtel
    QString departmentCode;            // 对应部门代号
    QString departmentName;            // read only: the department's name
    QString fax;                       // 传真
    QString phone1;                    // 联系电话1
    QString phone2;                    // 联系电话2
    QString description;               // 管理处基本情况
    QString address;                   // 办公地址
    QString addressEng;                // 办公地址_eng
    std::optional<double> settlementBase;  // 结帐差额基数
    QString settlementBaseText;        // read only: 结帐差额基数 as the database gives it ("" when null)
    QString accountHolder;             // 单位名称
    QString bank;                      // 开户银行: the bank, a blank, the account
    QString account;                   // 银行账号
    QString estateAddress;             // 不动产地址
    QString estateDetail;              // 不动产详细地址
    std::optional<int> projectType;    // 商用物业: 0 居住物业, 1 商用物业, 2 公租物业
    bool interfaceCalls = false;       // 接口调用 (read only here; null reads as false)
};

// ChangedMeanwhile: a field the user changed holds another administrator's value now;
// nothing was written.
// DepartmentGone: the office's department is no longer stored, or was ended; nothing
// was written.
enum class SaveResult { Saved, CodeTaken, NotFound, ChangedMeanwhile, DepartmentGone };

// The active offices in the text order of their codes; one query.
QList<ListRow> LoadOffices();
// The list row of one office (also an ended one), or nothing.
std::optional<ListRow> LoadListRow(qint64 id);
std::optional<Office> LoadOffice(qint64 id);
// Inserts the office unless any office, ended ones included, has its code; sets id.
// 开始日期 becomes today, 终止日期 Null, the stamp the session's employee and now. Its
// department must be stored and in use (DepartmentGone).
SaveResult AddOffice(Office& office);
// Writes the columns of the office read.id whose value the user changed: `now` against
// `read`, the office as the window read it. A column the user left as read keeps what
// is stored (another administrator may have changed it meanwhile: an end date, a phone);
// a column the user changed that another changed meanwhile refuses the whole save
// (ChangedMeanwhile, nothing written). The code, 开始日期 and 终止日期 are not written;
// the stamp only when a column is. NotFound when the row no longer exists; a department
// written anew must be stored and in use (DepartmentGone).
SaveResult UpdateOffice(const Office& read, const Office& now);
// The property-data lock of an office.
enum class Lock { Clear = 0, Locked = 1, None = 2 };
struct LockRow {
    Lock state = Lock::None;
    qint64 id = 0;           // 0 when the office has no lock row
};

// Deletes the office `read` (found by its ID) together with its lock row, only while the
// office is stored as the window read it (every column it shows, 接口调用 included) and
// its lock is the one the window shows (`lock`: no lock row, or the row read with its
// state): ChangedMeanwhile when another changed the office or its lock meanwhile (a lock
// row another stored included), Gone when the office is no longer stored; nothing
// deleted then. Saved when deleted.
Sql::Update DeleteOffice(const Office& read, const LockRow& lock);
LockRow LoadLock(const QString& officeCode);
// Stores the lock state on the office's lock row as stored now (the one LoadLock reads),
// or inserts it when the office has none, for the office the window shows (`officeId`
// under `officeCode`). Returns the row's ID, or 0 (nothing written) when that office is no
// longer stored or was ended (also when another gave its code to a new office).
qint64 WriteLock(qint64 officeId, const QString& officeCode, bool locked);
// Sets 接口调用 of the office `read` (0 or 1) only while it is stored as the window read it
// (every column it shows): ChangedMeanwhile when another changed it, Gone when it is no
// longer stored; nothing written then.
Sql::Update WriteInterfaceCalls(const Office& read, bool allowed);

// The bank columns from the two boxes: blanks and line breaks removed; 开户银行 is the
// bank, one blank and the account (null when both are empty), 银行账号 the account
// (null when empty).
struct BankColumns {
    QString bank;
    QString account;
};
BankColumns JoinBank(const QString& bankBox, const QString& accountBox);
// The two boxes from the stored columns: a 开户银行 holding a blank is cut at its first
// blank, the bank before it and everything after it as the account; otherwise the
// bank box shows 开户银行 and the account box 银行账号.
BankColumns SplitBank(const QString& bank, const QString& account);

}
