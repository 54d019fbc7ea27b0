#pragma once
// Rows of the chart of accounts for the tests of the accounts screens.
#include "TestSupport.h"

#include "db/Sql.h"

#include <QStringList>

namespace AccountsFixture {
// Subjects as "code>parent" (no ">": top level; a trailing "!" ends the subject), blank
// separated; each is named "名" + code.
inline void Subjects(const QString& codes) {
    for (QString t : codes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool ended = t.endsWith(QLatin1Char('!'));
        if (ended) t.chop(1);
        const QString code = t.section(QLatin1Char('>'), 0, 0);
        const QString parent = t.section(QLatin1Char('>'), 1);
        Sql::Execute(QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号, 预算, 非预算, 其他, 支出项, 备注, 终止日期)"
                                    " VALUES (?, ?, ?, 1, 0, 0, 0, '', ?)"),
                     {code, QStringLiteral("名") + code, t.contains(QLatin1Char('>')) ? QVariant(parent) : Sql::NullText(),
                      ended ? QVariant(QStringLiteral("2025-12-31")) : Sql::NullText()});
    }
}
inline void Category(const QString& name, const QString& taxSubject, bool terminated = false) {
    Sql::Execute(QStringLiteral("INSERT INTO 科目类别 (类别, 税额科目, 终止) VALUES (?, ?, ?)"),
                 {name, Sql::TextOrNull(taxSubject), terminated ? 1 : 0});
}
inline void SetCategory(const QString& code, const QString& category) {
    Sql::Execute(QStringLiteral("UPDATE 财务科目 SET 费用类别 = ? WHERE 科目代号 = ?"), {Sql::TextOrNull(category), code});
}
}
