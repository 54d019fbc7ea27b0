#include "invoicing/EInvoiceServiceData.h"

#include "common/Session.h"
#include "db/Sql.h"

#include <QDateTime>

namespace EInvoiceServiceData {

Settings LoadSettings() {
    const auto row = Sql::First(
        "select 开票服务器域名, appKey, appSecret, userSalt, UserName, Password, 纳税人识别号, 纳税人名称,"
        " 纳税人地址电话, 纳税人银行账号, 百望云机构代码 from 开票服务器及纳税人设置",
        {}, [](const Sql::Row& r) {
            return Settings{r.Text(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4), r.Text(5),
                            r.Text(6), r.Text(7), r.Text(8), r.Text(9), r.Text(10)};
        });
    return row.value_or(Settings{});
}

void SaveSettings(const Settings& s) {
    const QVariant now = Sql::DateTimeValue(QDateTime::currentDateTime());
    const QVariantList params{s.serverAddress.trimmed(), s.appKey.trimmed(),      s.appSecret.trimmed(),
                              s.userSalt.trimmed(),      s.userName.trimmed(),    s.password.trimmed(),
                              s.taxpayerNo.trimmed(),    s.taxpayerName.trimmed(), s.taxpayerAddress.trimmed(),
                              s.taxpayerBank.trimmed(),  Sql::TextOrNull(s.orgCode.trimmed()), CurrentUserNo, now};
    Sql::Transaction tx;
    const int updated = Sql::Execute(
        "update 开票服务器及纳税人设置 set 开票服务器域名 = ?, appKey = ?, appSecret = ?, userSalt = ?, UserName = ?,"
        " Password = ?, 纳税人识别号 = ?, 纳税人名称 = ?, 纳税人地址电话 = ?, 纳税人银行账号 = ?, 百望云机构代码 = ?,"
        " CzyDH = ?, Updatedate = ?",
        params);
    if (updated == 0)
        Sql::Execute(
            "insert into 开票服务器及纳税人设置 (开票服务器域名, appKey, appSecret, userSalt, UserName, Password, 纳税人识别号,"
            " 纳税人名称, 纳税人地址电话, 纳税人银行账号, 百望云机构代码, CzyDH, Updatedate)"
            " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            params);
    tx.Commit();
}

}  // namespace EInvoiceServiceData
