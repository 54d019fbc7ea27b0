#pragma once
// The invoicing terminals of each invoicing department (开票部门对应开票终端设置, one
// row per department) and the management-office data they default from and write back
// to (设置管理处). Every function runs on the shared connection and throws DbError.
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

// The office whose 对应部门代号 is the department (the last of several, by GYD_ID).
std::optional<Office> LoadOffice(const QString& deptCode);
// The department's row (the first, by ID).
std::optional<Terminal> LoadTerminal(const QString& deptCode);

enum class SaveResult {
    Saved,
    CodeExists,   // a new row: the paper code is stored in some row already
    CodeUsedBy,   // an existing row: another department holds the paper code
};
struct SaveOutcome {
    SaveResult result = SaveResult::Saved;
    QString usedBy;   // 部门名称 of the row holding the code (CodeUsedBy)
    qint64 id = 0;    // the saved row
};
// Saves the department's row and writes address and bank back into the office, in one
// transaction. t.id 0 inserts (department, office code and name as given); otherwise
// the row t.id is updated (inserted again when it has gone meanwhile). Every text is
// trimmed; bank and address lose their CR LF pairs; empty paper code, place and
// e-invoice code are stored as Null. The office is updated only when officeId is set.
// The stamp is the session's employee and now.
SaveOutcome SaveTerminal(const Terminal& t, qint64 officeId);

// Deletes the row; false when it was not there.
bool DeleteTerminal(qint64 id);

// Every row by 部门名称, CR LF removed from bank and address.
QList<ListRow> LoadList();

}  // namespace TerminalData
