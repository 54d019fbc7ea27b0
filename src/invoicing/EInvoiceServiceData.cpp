#include "invoicing/EInvoiceServiceData.h"

#include "common/Session.h"
#include "db/Saving.h"
#include "db/Sql.h"

#include <QDateTime>

namespace EInvoiceServiceData {
namespace {
// The columns, in the order of the settings' texts (the organisation code last).
const char* const kColumns[] = {"开票服务器域名", "appKey",     "appSecret",      "userSalt",       "UserName",      "Password",
                                "纳税人识别号",   "纳税人名称", "纳税人地址电话", "纳税人银行账号", "百望云机构代码"};

QList<QString> Texts(const Settings& s) {
    return {s.serverAddress, s.appKey,       s.appSecret,       s.userSalt,     s.userName, s.password,
            s.taxpayerNo,    s.taxpayerName, s.taxpayerAddress, s.taxpayerBank, s.orgCode};
}

// A value as written: trimmed; an empty organisation code as Null.
QVariant Written(int column, const QString& text) {
    return column == 10 ? Sql::TextOrNull(text.trimmed()) : QVariant(text.trimmed());
}
}

Settings LoadSettings() {
    const auto row = Sql::First(
        "select 开票服务器域名, appKey, appSecret, userSalt, UserName, Password, 纳税人识别号, 纳税人名称,"
        " 纳税人地址电话, 纳税人银行账号, 百望云机构代码 from 开票服务器及纳税人设置",
        {}, [](const Sql::Row& r) {
            return Settings{r.Text(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4), r.Text(5),
                            r.Text(6), r.Text(7), r.Text(8), r.Text(9), r.Text(10), true};
        });
    return row.value_or(Settings{});
}

SaveResult SaveSettings(const Settings& read, const Settings& now) {
    const QVariant time = Sql::DateTimeValue(QDateTime::currentDateTime());
    const QList<QString> before = Texts(read), after = Texts(now);
    QVariantList values;
    QList<Sql::Field> fields;
    for (int i = 0; i < after.size(); ++i) {
        values << Written(i, after[i]);
        fields.append({QString::fromUtf8(kColumns[i]), Sql::As::Trimmed, before[i], after[i], Written(i, after[i])});
    }
    Sql::Transaction tx;
    if (!read.stored) {
        // The first row, while the table is still empty: a second console saving its first
        // row at the same moment waits, then updates this one.
        QVariantList params = values;
        params << CurrentUserNo << time;
        const int n = Sql::Execute(
            "insert into 开票服务器及纳税人设置 (开票服务器域名, appKey, appSecret, userSalt, UserName, Password, 纳税人识别号,"
            " 纳税人名称, 纳税人地址电话, 纳税人银行账号, 百望云机构代码, CzyDH, Updatedate)"
            " select ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? where not exists (select 1 from " +
                Sql::Locked("开票服务器及纳税人设置") + ")",
            params);
        if (n > 0) {
            tx.Commit();
            return SaveResult::Saved;
        }
    }
    // The row the window showed: the table's first row (it has no key), found by what it
    // holds now; a second row another program wrote keeps what it holds.
    QStringList columns;
    for (const char* c : kColumns) columns << QLatin1Char('[') + QString::fromUtf8(c) + QLatin1Char(']');
    const auto shown = Sql::First(Sql::SelectText(columns.join(QStringLiteral(", ")), Sql::Locked("开票服务器及纳税人设置"),
                                                  QStringLiteral("1 = 1")),
                                  {}, [n = columns.size()](const Sql::Row& r) {
                                      QVariantList values;
                                      for (int i = 0; i < n; ++i) values << r.Value(i);
                                      return values;
                                  });
    if (!shown) return SaveResult::Gone;
    QStringList where;
    QVariantList key;
    for (int i = 0; i < columns.size(); ++i) {
        if (shown->at(i).isNull()) {
            where << columns[i] + QStringLiteral(" IS NULL");
        } else {
            where << columns[i] + QStringLiteral(" = ?");
            key << shown->at(i);
        }
    }
    switch (Sql::UpdateChanged("开票服务器及纳税人设置", where.join(QStringLiteral(" AND ")), key, fields,
                               {{"CzyDH", CurrentUserNo}, {"Updatedate", time}})) {
    case Sql::Update::ChangedMeanwhile: return SaveResult::ChangedMeanwhile;
    case Sql::Update::Gone: return SaveResult::Gone;
    default: break;
    }
    tx.Commit();
    return SaveResult::Saved;
}

}  // namespace EInvoiceServiceData
