#pragma once
// Bulk rows shared by the benchmarks.
#include "db/Sql.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace BenchData {
// A chart of `total` subjects over five levels: 4-digit classes, then two digits a
// level, each level holding about four times the one above; every 50th subject ended.
// Returns the number of subjects written.
inline int PopulateSubjects(int total) {
    Sql::Transaction tx;
    Sql::Prepared insert(QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号, 预算, 非预算, 其他, 支出项, 备注, 终止日期)"
                                        " VALUES (?, ?, ?, 1, 0, 0, 1, '', ?)"));
    const int perLevel[] = {60, 240, 960, 3840};  // levels 1-4; level 5 takes the rest
    QList<QString> level{};
    QList<QString> next;
    int n = 0;
    auto add = [&](const QString& code, const QString& parent) {
        insert.Run({code, QStringLiteral("科目") + code, parent.isEmpty() ? Sql::NullText() : QVariant(parent),
                    n % 50 == 49 ? QVariant(QStringLiteral("2025-12-31")) : Sql::NullText()});
        ++n;
    };
    for (int i = 0; i < perLevel[0]; ++i) {
        const QString code = QString::number(1001 + i);
        add(code, QString());
        level << code;
    }
    for (int l = 1; l < 5 && n < total; ++l) {
        next.clear();
        const int want = l < 4 ? perLevel[l] : total - n;
        for (int i = 0; i < want && n < total; ++i) {
            const QString& parent = level[i % level.size()];
            const QString code = parent + QStringLiteral("%1").arg(i / level.size() + 1, 2, 10, QLatin1Char('0'));
            add(code, parent);
            next << code;
        }
        level = next;
    }
    tx.Commit();
    return n;
}
}
