#pragma once
// The invoicing terminals of each invoicing department (开票部门对应开票终端设置, one
// row per department) and the management-office data they default from and write back
// to (设置管理处). Every function runs on the shared connection and throws DbError.
#include "db/Saving.h"

#include <QList>
#include <QString>
#include <optional>

namespace TerminalData {

// The department's management office: the defaults of a department without a row.
struct Office {
    qint64 id = 0;        // GYD_ID
    QString code;         // GYD_DH
    QString name;         // GYD_Name
    QString orgCode;      // 百望云机构代码
    QString bank;         // 开户银行 with 银行账号 (see BankText)
    QString address;      // 办公地址
    QString bankColumn;   // 开户银行 as stored (null reads as empty)
};

// A department's stored row. Texts of null columns are null QStrings.
struct Terminal {
    qint64 id = 0;
    QString deptCode, deptName, officeCode, officeName;   // written on insert only
    QString paperCode;    // 开票终端代码
    QString orgCode;      // 百望云机构代码
    QString orgName;      // 百望云机构名称
    QString bank;         // 开户银行及账号
    QString address;      // 营业地址及电话
    QString place;        // 开票机器地点
    QString einvoiceCode; // 电票终端代码
};

// One line of the terminal list.
struct ListRow {
    QString deptName, paperCode, einvoiceCode, orgCode, orgName, bank, address;
};

// The bank text an office offers: 开户银行, then a blank and 银行账号 unless the
// account is empty or 开户银行 already ends with it.
QString BankText(const QString& bank, const QString& account);

// The session's own department for a tree without the special right: its rows of the
// department query (active, without an ended superior link), names without CR LF.
struct Department {
    QString code, name;
};
QList<Department> LoadOwnDepartment(const QString& deptCode);

// The department's name as stored, while it is in use (终止日期 null); none when it was
// ended or deleted. CR LF removed, as the tree shows it.
std::optional<QString> LoadDepartmentName(const QString& deptCode);

// The office whose 对应部门代号 is the department (the last of several, by GYD_ID).
std::optional<Office> LoadOffice(const QString& deptCode);
// The department's row (the first, by ID).
std::optional<Terminal> LoadTerminal(const QString& deptCode);

enum class SaveResult {
    Saved,
    CodeExists,        // a new row: the paper code is stored in some row already
    CodeUsedBy,        // an existing row: another department holds the paper code
    ChangedMeanwhile,  // a field the user changed holds another administrator's value now
    RowGone,           // the department's row was deleted meanwhile
    OfficeGone,        // the management office read with the department is stored no more
    DepartmentGone,    // the department was ended or deleted meanwhile
};
struct SaveOutcome {
    SaveResult result = SaveResult::Saved;
    QString usedBy;   // 部门名称 of the row holding the code (CodeUsedBy)
    qint64 id = 0;    // the saved row
};
// Saves the department's row and writes address and bank back into its office, in one
// transaction; anything but Saved writes nothing.
// - The department must be stored and in use (终止日期 null), checked and held in the
//   save's transaction (DepartmentGone otherwise); a new row takes its name as stored now.
// - `read` is the department's row as the window read it (read.id 0: it had none) and
//   `now` the row as the user left it. A new row is inserted with the department, the
//   office's code and name as given, unless the department has a row by now (another
//   administrator added it meanwhile): that row is then saved over a row read blank.
//   The office of a new row is the one read with the department, while it is still stored,
//   in use and the department's: its code and name are written as stored now.
//   A stored row is written where the user changed it, over what was read: a field
//   another changed meanwhile that the user changed too refuses the save
//   (ChangedMeanwhile), a row deleted meanwhile too (RowGone). The stamp (启用日期,
//   删除日期 Null, the session's employee and now) goes with every row written.
// - Every text is trimmed; bank and address lose their CR LF pairs; empty paper code,
//   place and e-invoice code are stored as Null.
// - The office (`office`, as read; `officeNow` with the address and the bank text the
//   user typed for it) gets its 办公地址 and 开户银行 only where they changed, over what
//   was read; an office gone meanwhile refuses a save that would write it or name it in a
//   new row (OfficeGone).
SaveOutcome SaveTerminal(const Terminal& read, const Terminal& now, const std::optional<Office>& office,
                         const std::optional<Office>& officeNow);

// Deletes the department's row (`read.id`) only while it is the row the window read:
// each column read still holds what was read (blanks around a text aside). Gone when the
// row is no longer stored (deleted, or deleted and stored anew under another ID);
// ChangedMeanwhile when another changed it: nothing deleted. Saved when deleted.
Sql::Update DeleteTerminal(const Terminal& read);

// Every row by 部门名称, CR LF removed from bank and address.
QList<ListRow> LoadList();

}  // namespace TerminalData
