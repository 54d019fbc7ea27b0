#pragma once
// A small setting for the expense-path tests: department categories 01 … 03 and an
// ended 09; expense categories 办公费 and 差旅费; departments 01 总公司 over 0101 财务部;
// positions P1 (01, 王一), P2 (0101, 李二), P3 (0101, vacant), P4 (0101, ended, 张三).
#include "TestSupport.h"

#include <QStringList>

inline void LoadExpenseSetting(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '公司本部');\n"
        "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('02', '职能部门');\n"
        "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('03', '管理处');\n"
        "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称, 终止日期) VALUES ('09', '撤销类别', '2019-12-31');\n"
        "INSERT INTO 科目类别 (类别, 终止) VALUES ('办公费', 0);\n"
        "INSERT INTO 科目类别 (类别, 终止) VALUES ('差旅费', 1);\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('01', '总公司');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0101', '财务部');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0101', '01', '2015-01-01');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES ('P1', '总经理', '01', 'E1');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES ('P2', '会计', '0101', 'E2');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P3', '出纳', '0101');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号, 终止日期) VALUES ('P4', '稽核', '0101', 'E3', '2020-01-01');\n"
        "INSERT INTO 员工档案 (工号, 姓名) VALUES ('E1', '王一');\n"
        "INSERT INTO 员工档案 (工号, 姓名) VALUES ('E2', '李二');\n"
        "INSERT INTO 员工档案 (工号, 姓名) VALUES ('E3', '张三');\n"));
}

// A live header "code:category:claim:lower:upper" with the given ID (0: the next one).
inline void AddExpensePath(const TestDb& db, const QString& path, qint64 id = 0, const QString& ended = QString()) {
    const QStringList p = path.split(':');
    db.Exec("INSERT INTO 报销审批路径设置 (ID, 审批路径代号, 审批路径名称, 报销部门类别代号, 报销类别, 金额下限, 金额上限,"
            " 本部门主管审批, 备注, 终止日期) VALUES (?, ?, ?, ?, ?, ?, ?, 0, '', ?)",
            {id ? QVariant(id) : QVariant(QMetaType(QMetaType::LongLong)), p[0], p[0] + QStringLiteral("路径"), p[1], p[2],
             p[3], p[4], ended.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(ended)});
}

// Steps "ID:number:department:position", live unless the number ends in "x".
inline void AddExpenseSteps(const TestDb& db, qint64 pathId, const QStringList& steps) {
    for (const QString& s : steps) {
        const QStringList p = s.split(':');
        const bool ended = p[1].endsWith('x');
        db.Exec("INSERT INTO 报销审批路径 (ID, 报销审批ID, 审批环节序号, 部门代号, 岗位代号, 终止日期) VALUES (?, ?, ?, ?, ?, ?)",
                {p[0].toLongLong(), pathId, QString(p[1]).remove('x').toInt(), p[2], p[3],
                 ended ? QVariant(QStringLiteral("2024-01-01")) : QVariant(QMetaType(QMetaType::QString))});
    }
}

// Stored step numbers of a path as "ID=number", by ID.
inline QStringList StoredStepNumbers(const TestDb& db, qint64 pathId) {
    QStringList out;
    for (const auto& r : db.Rows("SELECT ID, 审批环节序号 FROM 报销审批路径 WHERE 报销审批ID = ? ORDER BY ID", {pathId}))
        out << r.value(0).toString() + '=' + r.value(1).toString();
    return out;
}
