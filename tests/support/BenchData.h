#pragma once
// Bulk rows shared by the benchmarks.
#include "db/Sql.h"

#include <QList>
#include <QSqlQuery>
#include <QStringList>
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

// `n` charge items, their subjects spread over the chart.
inline void PopulateChargeItems(int n) {
    Sql::Transaction tx;
    Sql::Prepared insert(QStringLiteral("INSERT INTO SetupSFXM (DH, XM, 对应科目, 显示名称, 收费类别, 票据类型, 税率, 应税科目)"
                                        " VALUES (?, ?, ?, ?, '日常收费', '发票', 0.06, ?)"));
    for (int i = 0; i < n; ++i)
        insert.Run({QString::number(i + 1), QStringLiteral("收费项目") + QString::number(i + 1),
                    QString::number(1001 + i % 60), QStringLiteral("显示") + QString::number(i), QString::number(1001 + (i * 7) % 60)});
    tx.Commit();
}

// `offices` offices; the first `withSettings` of them hold a setting for each of `items` items.
inline void PopulateOffices(int offices, int withSettings, int items) {
    Sql::Transaction tx;
    Sql::Prepared office(QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES (?, ?)"));
    for (int i = 0; i < offices; ++i)
        office.Run({QStringLiteral("GL%1").arg(i + 1, 4, 10, QLatin1Char('0')), QStringLiteral("项目%1").arg(i + 1)});
    Sql::Prepared setting(QStringLiteral("INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理)"
                                         " VALUES (?, ?, ?, ?, ?, '6', '免税')"));
    for (int o = 0; o < withSettings; ++o)
        for (int i = 0; i < items; ++i)
            setting.Run({QStringLiteral("GL%1").arg(o + 1, 4, 10, QLatin1Char('0')), QString::number(i + 1),
                         QString::number(1001 + (i * 7) % 60), QString::number(3040000 + i), QStringLiteral("税控项目%1").arg(i)});
    tx.Commit();
}

// `n` invoicing terminals, one for every tenth department.
inline void PopulateTerminals(int n) {
    Sql::Transaction tx;
    Sql::Prepared row(QStringLiteral(
        "INSERT INTO 开票部门对应开票终端设置 (部门代号, 部门名称, 开票终端代码, 电票终端代码, 百望云机构代码, 百望云机构名称,"
        " 开户银行及账号, 营业地址及电话) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= n; ++i)
        row.Run({QStringLiteral("D%1").arg(i * 10, 6, 10, QLatin1Char('0')), QStringLiteral("部门%1").arg(i * 10),
                 QStringLiteral("T%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("E%1").arg(i, 8, 10, QLatin1Char('0')),
                 QStringLiteral("91440300%1").arg(i, 10, 10, QLatin1Char('0')), QStringLiteral("某某物业管理有限公司第%1分公司").arg(i),
                 QStringLiteral("中国工商银行某某支行 4000 0210 0900 %1").arg(i, 4, 10, QLatin1Char('0')),
                 QStringLiteral("某市某区某某路%1号 0755-8600%2").arg(i).arg(i % 10000, 4, 10, QLatin1Char('0'))});
    tx.Commit();
}

// A handler on every tenth position, every 25th handler ended.
inline int PopulateHandlers(int positions) {
    Sql::Transaction tx;
    Sql::Prepared handler(QStringLiteral("INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期, 终止日期)"
                                         " SELECT 职能部门代号, 岗位代号, 1, 1, '2026-01-01', ? FROM 岗位信息new WHERE 岗位代号 = ?"));
    int n = 0;
    for (int p = 0; p < positions; p += 10, ++n)
        handler.Run({n % 25 == 0 ? QVariant(QStringLiteral("2026-02-01")) : Sql::NullText(),
                     QStringLiteral("P%1").arg(p + 1, 7, 10, QLatin1Char('0'))});
    tx.Commit();
    return n;
}

// Three urgency levels; the second exempts 50 current positions spread over the
// organisation. Returns the number of current positions.
inline int PopulateUrgency() {
    QList<QString> codes, names;
    QSqlQuery q = Sql::Query(QStringLiteral("SELECT 岗位代号, 岗位名称 FROM 岗位信息new WHERE 终止日期 IS NULL ORDER BY 岗位代号"));
    while (q.next()) {
        codes << q.value(0).toString();
        names << q.value(1).toString();
    }
    const int current = int(codes.size());
    QStringList exemptCodes, exemptNames;
    for (int i = 0; i < 50 && current > 0; ++i) {
        const int at = i * (current / 50);
        exemptCodes << codes.at(at);
        exemptNames << names.at(at);
    }
    Sql::Execute(QStringLiteral("INSERT INTO XZ紧急程度 (紧急程度, 时限, 序) VALUES ('特急', 4, 1)"));
    Sql::Execute(QStringLiteral("INSERT INTO XZ紧急程度 (紧急程度, 时限, 岗位, 岗位编号, 序) VALUES ('紧急', 24, ?, ?, 2)"),
                 {exemptNames.join(QLatin1Char('|')), exemptCodes.join(QLatin1Char('|'))});
    Sql::Execute(QStringLiteral("INSERT INTO XZ紧急程度 (紧急程度, 时限, 序) VALUES ('一般', 0, 3)"));
    return current;
}
}
