#pragma once
// Bulk rows shared by the benchmarks.
#include "db/Connection.h"
#include "db/Sql.h"
#include "shell/DemoData.h"
#include "shell/MDIForm1.h"

#include <QList>
#include <optional>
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

// Codes of the bulk organisation (DemoData::PopulateBulk).
inline QString DeptCode(int i) { return QStringLiteral("D%1").arg(i, 6, 10, QLatin1Char('0')); }        // 1-based
inline QString PostCode(int i) { return QStringLiteral("P%1").arg(i, 7, 10, QLatin1Char('0')); }        // 1-based
inline QString ContractTypeCode(int i) { return QStringLiteral("HT%1").arg(i, 3, 10, QLatin1Char('0')); }  // 1-based

// `n` expense categories, every tenth one terminated, each with a tax subject.
inline void PopulateExpenseCategories(int n) {
    Sql::Transaction tx;
    Sql::Prepared row(QStringLiteral("INSERT INTO 科目类别 (类别, 税额科目, 终止) VALUES (?, ?, ?)"));
    for (int i = 1; i <= n; ++i) row.Run({QStringLiteral("费用类别%1").arg(i), QString::number(1001 + i % 60), i % 10 == 0 ? 1 : 0});
    tx.Commit();
}

// `n` payment methods; every third one carries a handling fee posted to a subject.
inline void PopulatePaymentMethods(int n) {
    Sql::Transaction tx;
    Sql::Prepared row(QStringLiteral("INSERT INTO 收款方式列表 (收款方式, 手续费, 费率, 对应科目, 备注) VALUES (?, ?, ?, ?, ?)"));
    for (int i = 1; i <= n; ++i) {
        const bool fee = i % 3 == 0;
        row.Run({QStringLiteral("收款方式%1").arg(i), fee ? 1 : 0, fee ? QVariant(0.006) : Sql::NullText(),
                 fee ? QVariant(QString::number(1001 + i % 60)) : Sql::NullText(), QString()});
    }
    tx.Commit();
}

// `types` contract types and `routes` approval and countersign routes spread over them,
// each route with three to six steps on positions of the organisation and five covered
// departments; every twentieth route ended.
inline void PopulateContractRoutes(int types, int routes, int positions, int departments) {
    Sql::Transaction tx;
    Sql::Prepared type(QStringLiteral("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 对应科目, 字, 公用) VALUES (?, ?, ?, ?, ?, ?)"));
    const QStringList kinds{QStringLiteral("收款合同"), QStringLiteral("付款合同"), QStringLiteral("其他")};
    for (int t = 1; t <= types; ++t)
        type.Run({ContractTypeCode(t), QStringLiteral("合同类型%1").arg(t), kinds[t % 3], QString::number(1001 + t % 60),
                  QStringLiteral("字%1").arg(t), t % 4 != 0});
    Sql::Prepared route(QStringLiteral("INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 路径说明, 单级流转, 开始日期, 终止日期,"
                                       " 修改日期, 修改人, 主管, LSH) VALUES (?, ?, ?, ?, 0, '2020-01-01', ?, '2024-01-01', '8001', 1, ?)"));
    Sql::Prepared step(QStringLiteral("INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES (?, ?, ?, ?, ?)"));
    Sql::Prepared covered(QStringLiteral("INSERT INTO 合同会签路径覆盖范围 (合同会签路径编号, 部门编号, 开始日期) VALUES (?, ?, '2020-01-01')"));
    for (int r = 0; r < routes; ++r) {
        const int t = 1 + r % types, lsh = 1 + r / types;
        const QString code = ContractTypeCode(t) + QStringLiteral("-%1").arg(lsh, 4, 10, QLatin1Char('0'));
        route.Run({code, QStringLiteral("审批路径%1").arg(r + 1), ContractTypeCode(t), QStringLiteral("合同金额分级审批"),
                   r % 20 == 19 ? QVariant(QStringLiteral("2025-06-30")) : Sql::NullText(), lsh});
        const int steps = 3 + r % 4;
        for (int s = 1; s <= steps; ++s) {
            const int p = 1 + (r * 37 + s * 1009) % positions;
            step.Run({code, DeptCode(1 + (p - 1) % departments), PostCode(p), s == steps ? 1 : 0, s});
        }
        for (int d = 0; d < 5; ++d) covered.Run({code, DeptCode(1 + (r * 5 + d) % departments)});
    }
    tx.Commit();
}

// `paths` expense-claim approval paths over the department categories, the expense
// categories and three amount ranges, each with four to six steps on positions of the
// organisation; every twentieth path ended.
inline void PopulateExpensePaths(int paths, int categories, int positions, int departments) {
    Sql::Transaction tx;
    Sql::Prepared path(QStringLiteral("INSERT INTO 报销审批路径设置 (审批路径代号, 审批路径名称, 报销部门类别代号, 报销类别, 金额下限, 金额上限,"
                                      " 起始日期, 终止日期, 本部门主管审批, 层次, 备注, CzyDH, Updatedate)"
                                      " VALUES (?, ?, ?, ?, ?, ?, '2020-01-01', ?, 1, '部门', '', '8001', '2024/01/02 09:00:00')"));
    Sql::Prepared step(QStringLiteral("INSERT INTO 报销审批路径 (报销审批ID, 审批环节序号, 层次, 部门代号, 岗位代号, 起始日期)"
                                      " SELECT ID, ?, ?, ?, ?, '2020-01-01' FROM 报销审批路径设置 WHERE 审批路径代号 = ?"));
    const double lower[] = {0, 5000, 50000}, upper[] = {5000, 50000, 99999999};
    const QStringList levels{QStringLiteral("部门"), QStringLiteral("分公司"), QStringLiteral("公司")};
    for (int i = 0; i < paths; ++i) {
        const int range = i % 3;
        const QString code = QStringLiteral("BX%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        path.Run({code, QStringLiteral("报销审批路径%1").arg(i + 1), QStringLiteral("0%1").arg(1 + (i / 3) % 4),
                  QStringLiteral("费用类别%1").arg(1 + (i / 12) % categories), lower[range], upper[range],
                  i % 20 == 19 ? QVariant(QStringLiteral("2025-06-30")) : Sql::NullText()});
        const int steps = 4 + i % 3;
        for (int s = 1; s <= steps; ++s) {
            const int p = 1 + (i * 53 + s * 7919) % positions;
            step.Run({s, levels[qMin(2, (s - 1) / 2)], DeptCode(1 + (p - 1) % departments), PostCode(p), code});
        }
    }
    tx.Commit();
}

// `n` suppliers in 30 categories, each with its company details, two services and
// three served departments; every 25th supplier ended.
inline void PopulateSuppliers(int n, int departments) {
    Sql::Transaction tx;
    Sql::Prepared category(QStringLiteral("INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES (?, ?, ?, ?)"));
    for (int c = 1; c <= 30; ++c)
        category.Run({QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0')), QStringLiteral("供方类别%1").arg(c), c % 2, 1 - c % 2});
    Sql::Prepared supplier(QStringLiteral("INSERT INTO 供方信息 (供应商编号, 供应商名称, 类别, 开始日期, 结束日期, 备注) VALUES (?, ?, ?, ?, ?, ?)"));
    Sql::Prepared details(QStringLiteral(
        "INSERT INTO 供方单位基本信息 (供应商编号, 中文名称, 公司所在地, 详细地址, 注册资金, 业务范围, 总经理, 联系人, 联系人电话, 公司电话,"
        " 开户行, 帐号, 注册日期, 企业类型) VALUES (?, ?, '广东深圳', ?, 1000000, '物业服务相关', '张经理', '李先生', ?, ?, '中国工商银行某某支行', ?,"
        " '2010-05-01', '有限责任公司')"));
    Sql::Prepared service(QStringLiteral("INSERT INTO 供方服务内容信息 (供应商编号, 服务内容, 开始日期) VALUES (?, ?, '2015-01-01')"));
    Sql::Prepared served(QStringLiteral("INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES (?, ?)"));
    for (int i = 1; i <= n; ++i) {
        const QString code = QStringLiteral("GF%1").arg(i, 5, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("某某供应商%1有限公司").arg(i);
        supplier.Run({code, name, QStringLiteral("%1").arg(1 + i % 30, 2, 10, QLatin1Char('0')), QStringLiteral("2015-01-01"),
                      i % 25 == 0 ? QVariant(QStringLiteral("2024-12-31")) : Sql::NullText(), QString()});
        details.Run({code, name, QStringLiteral("某市某区某某路%1号").arg(i), QStringLiteral("1380000%1").arg(i, 4, 10, QLatin1Char('0')),
                     QStringLiteral("0755-8800%1").arg(i % 10000, 4, 10, QLatin1Char('0')), QStringLiteral("4000 0210 0900 %1").arg(i)});
        service.Run({code, QStringLiteral("保洁服务")});
        service.Run({code, QStringLiteral("设备维修")});
        for (int d = 0; d < 3; ++d) served.Run({code, DeptCode(1 + (i * 3 + d) % departments)});
    }
    tx.Commit();
}

// 30 budget systems over the department categories: the first with `items` detail
// items, the others with 50; a third of the items carry a formula. Each system has an
// eight-step plan route; 20 adjustment routes of three steps over 10 subject categories,
// and 200 provided data lines.
inline int PopulateBudget(int items, int positions, int departments) {
    Sql::Transaction tx;
    Sql::Prepared system(QStringLiteral("INSERT INTO 预算体系索引 (体系编号, 体系名称, 预算计划字, 部门类别代号, 预算类型, 预算控制, 起始日期, 终止日期,"
                                        " 备注, 利润计算公式) VALUES (?, ?, ?, ?, '预算主表', '月度控制', '2024-01-01', ?, '', 'R1E-R2E')"));
    Sql::Prepared item(QStringLiteral("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式, 数据来源, 月度预算输入方式, 起始日期)"
                                      " SELECT ID, ?, ?, ?, ?, '支出(报销)管理', '按月输入', '2024-01-01' FROM 预算体系索引 WHERE 体系编号 = ?"));
    Sql::Prepared formula(QStringLiteral("INSERT INTO 公式表 (体系明细ID, 公式, 起始日期) SELECT m.ID, ?, '2024-01-01' FROM 预算体系明细表 m"
                                         " INNER JOIN 预算体系索引 s ON m.体系ID = s.ID WHERE s.体系编号 = ? AND m.序 = ?"));
    Sql::Prepared step(QStringLiteral("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号, 起始日期)"
                                      " SELECT ID, ?, ?, ?, '2024-01-01' FROM 预算体系索引 WHERE 体系编号 = ?"));
    int written = 0;
    for (int s = 1; s <= 30; ++s) {
        const QString code = QStringLiteral("YS%1").arg(s, 3, 10, QLatin1Char('0'));
        system.Run({code, QStringLiteral("预算体系%1").arg(s), QStringLiteral("预%1").arg(s), QStringLiteral("0%1").arg(1 + s % 4),
                    s % 10 == 0 ? QVariant(QStringLiteral("2023-12-31")) : Sql::NullText()});
        const int count = s == 1 ? items : 50;
        for (int i = 1; i <= count; ++i, ++written) {
            const QString subject = i % 10 == 1 ? QString::number(6000 + i / 10) : QString::number(600000 + i);
            item.Run({i, subject, QStringLiteral("预算项目%1").arg(i), i % 3 == 0 ? 1 : 0, code});
            if (i % 3 == 0) formula.Run({QStringLiteral("R%1E+R%2E*2").arg(i - 1).arg(i - 2), code, i});
        }
        for (int k = 1; k <= 8; ++k) {
            const int p = 1 + (s * 131 + k * 977) % positions;
            step.Run({k, DeptCode(1 + (p - 1) % departments), PostCode(p), code});
        }
    }
    Sql::Prepared category(QStringLiteral("INSERT INTO 预算调整科目类别 (科目类别, 说明) VALUES (?, '')"));
    for (int c = 1; c <= 10; ++c) category.Run({QStringLiteral("调整科目类别%1").arg(c)});
    Sql::Prepared route(QStringLiteral("INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 体系编号, 上限, 下限, 科目类别, 设置日期)"
                                       " VALUES (?, ?, 'YS001', ?, ?, ?, '2024-01-01')"));
    Sql::Prepared routeStep(QStringLiteral("INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES (?, ?, ?, ?)"));
    for (int r = 1; r <= 20; ++r) {
        const QString code = QStringLiteral("TZ%1").arg(r, 3, 10, QLatin1Char('0'));
        route.Run({code, QStringLiteral("预算调整路径%1").arg(r), 10000.0 * r, 10000.0 * (r - 1), QStringLiteral("调整科目类别%1").arg(1 + r % 10)});
        for (int k = 1; k <= 3; ++k) {
            const int p = 1 + (r * 211 + k * 613) % positions;
            routeStep.Run({code, k, DeptCode(1 + (p - 1) % departments), PostCode(p)});
        }
    }
    Sql::Prepared data(QStringLiteral("INSERT INTO 数据提供 (提供数据编号, 提供数据名称) VALUES (?, ?)"));
    for (int d = 1; d <= 200; ++d) data.Run({QStringLiteral("SJ%1").arg(d, 3, 10, QLatin1Char('0')), QStringLiteral("提供数据%1").arg(d)});
    tx.Commit();
    return written;
}

// The line of the administrators' group in the group list.
inline constexpr const char* kAdminGroupLine = "01 ";

// The permission groups of a large company: the module and menu tree of this console
// and of eleven other programs of the suite (ten menus of ten items each), 200 groups,
// and every current position bound to one of them. Group 01, the administrators,
// grants every item of every program and holds the first position (which also holds
// the special right "项目管理"); every other group grants the items of one to three
// programs, three in four of them allowed. Returns the number of menu nodes.
inline int PopulatePermissions(int positions) {
    Sql::Transaction tx;
    const QString program = DemoData::kModuleName;
    const QString stamp = QStringLiteral("2024/01/02 09:00:00");
    Sql::Prepared node(QStringLiteral("INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES (?, ?, ?, ?)"));
    // Per program: its menu items (name, superior).
    QList<QPair<QString, QList<QPair<QString, QString>>>> programs;
    {
        QList<QPair<QString, QString>> own;
        for (const MDIForm1::MenuItem& m : MDIForm1::MenuItems())
            if (!m.separator) own.append({m.name, m.parent.isEmpty() ? program : m.parent});
        programs.append({program, own});
    }
    for (int p = 1; p <= 11; ++p) {
        const QString name = QStringLiteral("业务系统%1").arg(p);
        QList<QPair<QString, QString>> items;
        for (int m = 1; m <= 10; ++m) {
            const QString menu = QStringLiteral("%1菜单%2").arg(name).arg(m);
            items.append({menu, name});
            for (int i = 1; i <= 10; ++i) items.append({QStringLiteral("%1项%2").arg(menu).arg(i), menu});
        }
        programs.append({name, items});
    }
    int nodes = 0;
    for (const auto& [name, items] : programs) {
        node.Run({name, name, Sql::NullText(), name});
        ++nodes;
        for (const auto& [item, superior] : items) {
            node.Run({item, item, superior, name});
            ++nodes;
        }
    }
    Sql::Prepared group(QStringLiteral("INSERT INTO [Group] (GroupID, GroupName, Memo, FileLevel, CzyDH, Updatedate) VALUES (?, ?, ?, ?, '8001', ?)"));
    Sql::Prepared grant(QStringLiteral("INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES (?, ?, ?, ?, '8001', ?)"));
    const int groups = 200;
    for (int g = 1; g <= groups; ++g) {
        const QString id = QStringLiteral("%1").arg(g, 2, 10, QLatin1Char('0'));
        group.Run({id, g == 1 ? QStringLiteral("系统管理员组") : QStringLiteral("权限组%1").arg(g), QStringLiteral("组策略%1").arg(g), 1 + g % 5, stamp});
        const int count = g == 1 ? int(programs.size()) : 1 + g % 3;
        for (int k = 0; k < count; ++k) {
            const auto& [name, items] = programs[g == 1 ? k : (g + k * 5) % programs.size()];
            for (int i = 0; i < items.size(); ++i)
                grant.Run({id, items[i].first, name, g == 1 || (i + g) % 4 != 0 ? 1 : 0, stamp});
        }
    }
    Sql::Prepared bind(QStringLiteral("INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES (?, ?, 1)"));
    for (int p = 1; p <= positions; ++p)
        bind.Run({p == 1 ? QStringLiteral("01") : QStringLiteral("%1").arg(2 + p % (groups - 1), 2, 10, QLatin1Char('0')), PostCode(p)});
    // The administrators' group holds a few hundred positions, as the busiest group does.
    for (int p = 2; p <= positions; p += positions / 400) bind.Run({QStringLiteral("01"), PostCode(p)});
    // The special right "项目管理" of the administrator's position and of every 500th other one.
    Sql::Prepared right(QStringLiteral("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) SELECT '项目管理', 职能部门代号, 岗位代号"
                                       " FROM 岗位信息new WHERE 岗位代号 = ?"));
    for (int p = 1; p <= positions; p += 500) right.Run({PostCode(p)});
    tx.Commit();
    return nodes;
}

// The administrator a benchmark signs in as: the holder of the first position, which
// group 01 grants every menu item.
struct Administrator {
    QString employeeNo, employeeName, deptNo, deptName, postCode, postName;
};
inline std::optional<Administrator> FindAdministrator() {
    return Sql::First(QStringLiteral("SELECT e.工号, e.姓名, d.职能部门编号, d.职能部门名称, p.岗位代号, p.岗位名称 FROM 岗位信息new p"
                                     " INNER JOIN 员工档案 e ON p.工号 = e.工号 INNER JOIN 职能部门new d ON p.职能部门代号 = d.职能部门编号"
                                     " WHERE p.岗位代号 = ?"),
                      {PostCode(1)}, [](const Sql::Row& r) {
                          return Administrator{r.Text(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4), r.Text(5)};
                      });
}

struct LargeCompany {
    int departments = 0, positions = 0, subjects = 0, chargeItems = 0, offices = 0, invoicingSettings = 0, terminals = 0;
    int suppliers = 0, handlers = 0, contractRoutes = 0, expensePaths = 0, budgetItems = 0, groups = 0, menuNodes = 0;
};

// The large company of the first-opening benchmark, written into the open database.
inline LargeCompany PopulateLargeCompany() {
    LargeCompany c;
    DemoData::BulkSize size;
    DemoData::PopulateBulk(DbConnection(), size);
    c.departments = size.departments;
    c.positions = size.positions;
    c.subjects = PopulateSubjects(20000);
    c.chargeItems = 2000;
    PopulateChargeItems(c.chargeItems);
    c.offices = 2000;
    PopulateOffices(c.offices, 18, c.chargeItems);
    c.invoicingSettings = 18 * c.chargeItems;
    c.terminals = 2000;
    PopulateTerminals(c.terminals);
    c.handlers = PopulateHandlers(size.positions);
    c.suppliers = 5000;
    PopulateSuppliers(c.suppliers, size.departments);
    c.contractRoutes = 2000;
    PopulateContractRoutes(60, c.contractRoutes, size.positions, size.departments);
    PopulateExpenseCategories(40);
    c.expensePaths = 2000;
    PopulateExpensePaths(c.expensePaths, 40, size.positions, size.departments);
    PopulatePaymentMethods(30);
    c.budgetItems = 5000;
    PopulateBudget(c.budgetItems, size.positions, size.departments);
    c.groups = 200;
    c.menuNodes = PopulatePermissions(size.positions);
    return c;
}
}
