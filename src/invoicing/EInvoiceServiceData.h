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
};

// The row (the first one the table returns); all empty when the table is empty.
Settings LoadSettings();
// Writes the trimmed values into every row of the table, or inserts the row when the
// table is empty, in one transaction, with the session's employee and now.
void SaveSettings(const Settings& s);

}  // namespace EInvoiceServiceData
