#pragma once
// The e-invoice service account and the taxpayer data of the invoicing company
// (开票服务器及纳税人设置): a table of one row. The secret, the salt and the password
// are kept as typed, for the invoicing programs that sign in to the service with them;
// nothing here logs or shows them. Functions throw DbError.
#include <QString>

namespace EInvoiceServiceData {

struct Settings {
    QString serverAddress;   // 开票服务器域名
    QString appKey;
    QString appSecret;
    QString userSalt;
    QString userName;        // UserName
    QString password;        // Password
    QString taxpayerNo;      // 纳税人识别号
    QString taxpayerName;    // 纳税人名称
    QString taxpayerAddress; // 纳税人地址电话
    QString taxpayerBank;    // 纳税人银行账号
    QString orgCode;         // 百望云机构代码 (empty: Null)
    bool stored = false;     // read from a stored row (the table was not empty)
};

// The row (the first one the table returns); all empty when the table is empty.
Settings LoadSettings();

enum class SaveResult {
    Saved,
    ChangedMeanwhile,  // a value the user changed holds another administrator's value now
    Gone,              // the row read was deleted meanwhile
};
// Saves the settings over what the window read (`read`), in one transaction, with the
// session's employee and now. Read from the empty table, the row is inserted while the
// table is still empty; a row another administrator added meanwhile is then saved over
// as over a blank row. Otherwise the values the user changed (compared trimmed) are
// written, trimmed, into every row of the table; a value both the user and another
// changed refuses the save. Nothing is written unless Saved.
SaveResult SaveSettings(const Settings& read, const Settings& now);

}  // namespace EInvoiceServiceData
